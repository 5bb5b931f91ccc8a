/*
 * Fills the panels of the profile window: player info, league rating, statistics, battle deck and
 * clan. Each panel takes a profile model, combines it with registry records and localized texts,
 * and writes the result through references that may be unset, in which case that label or image is
 * skipped. Most of the work finishes within the call, but the clan panel runs a coroutine that
 * waits for clan data and then for the leader's name. The deck panel also reads the viewing
 * player's own profile, since locks depend on the viewer.
 */
#include "menu/profile/window/ProfileViews.h"

#include "backend/client/ServiceManager.h"
#include "core/util/CollectionExtensions.h"
#include "core/util/DateTime.h"
#include "core/util/StringExtensions.h"
#include "core/util/TextFormat.h"
#include "data/adapter/RegistryDataAdapter.h"
#include "data/localization/Localization.h"
#include "data/localization/TimeHelper.h"
#include "data/meta/TrophyRoadServerData.h"
#include "data/records/CardServerData.h"
#include "data/records/PlayerServerData.h"
#include "data/records/RecordsRegistryData.h"
#include "data/records/ViewRecords.h"
#include "data/registry/RegistryData.h"
#include "engine/core/GameObject.h"
#include "engine/tasks/WaitUntil.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMarkup.h"
#include "menu/cards/collection/Decks.h"
#include "menu/cards/views/CompactCardViews.h"
#include "menu/league/trophyroad/UILeagueIcon.h"
#include "menu/profile/window/ProfileWindow.h"
#include "menu/services/ClanService.h"
#include "menu/services/MatchRecords.h"
#include "menu/shell/BaseTweenAnimations.h"
#include "menu/squads/clans/ClanInformationWindow.h"
#include "profile/model/CardModels.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"
#include "profile/model/ShortProfileModel.h"
#include "profile/service/ProfileService.h"

#include <algorithm>
#include <optional>
#include <set>

namespace VT::MainMenuClasses::View::ProfileWindowClasses {

namespace {

void Write(const Engine::Ref<Engine::Text>& label, const std::string& text) {
    if (Engine::Text* live = label.Get()) {
        live->setText(text);
    }
}

std::string Number(std::int64_t value) {
    return ToDisplayText(value);
}

// If the format cannot be applied, the first value is shown bare, so a faulty translation still
// leaves the number visible; the second value is lost in that case.
std::string Formatted(const std::string& format, const std::string& a, const std::string& b = {}) {
    const std::string args[] = {a, b};
    return TryFormat(format, args).value_or(a);
}

// A negative index reads entry 0, and an absent list is passed on as null. An index past the end
// is left to TryGetElementById.
std::int32_t ClampedEntry(const std::optional<std::vector<std::int32_t>>& list, std::int32_t index) {
    return ListExtensions::TryGetElementById(list ? &*list : nullptr, std::max(index, 0));
}

struct LeagueRecords {
    std::shared_ptr<DataContainers::TrophyRoad::NewLeagueServerData> League;
    // Present only with its league.
    std::shared_ptr<DataContainers::TrophyRoad::LeagueMetaData> Meta;
};

LeagueRecords FindLeague(std::int32_t leagueNumber) {
    const auto registry = RegistryDataAdapter::Instance();
    LeagueRecords records;
    records.League = registry ? registry->GetLeagueServerData(leagueNumber) : nullptr;
    // League can be non-null only if the registry exists, so testing League also covers the
    // registry call. The meta record is looked up by the league's GUID, not by its number.
    records.Meta = records.League ? registry->GetLeagueMetaDataById(records.League->GUID) : nullptr;
    return records;
}

} // namespace

// Only the opacity changes; the object stays active.
void ShowContent(const Engine::Ref<Engine::CanvasGroup>& group, bool shown) {
    if (Engine::CanvasGroup* live = group.Get()) {
        live->setAlpha(shown ? 1.0F : 0.0F);
    }
}

void ProfileInfoView::SetData(const ProfileModel& profile) {
    SetAvatar(profile.AvatarId().Value());
    SetNickname(profile.Nickname().Value());
    Write(_playerIdText, "#" + profile.UserId);
    const std::int32_t level = profile.Level().Value();
    if (Engine::Image* fill = _experienceFillImage.Get()) {
        const auto player = RecordsRegistryData::PlayerServerData();
        // Levels are stored from zero: for stored level 4 the label shows 5 and the bar reads
        // entry 5 of LevelupExperience. With 30 experience of 120 needed the bar fills to 0.25. A
        // zero entry or missing player record gives an empty bar instead of a division by zero.
        const std::int32_t needed = player ? ClampedEntry(player->LevelupExperience, level + 1) : 0;
        fill->setFillAmount(needed != 0 ? static_cast<float>(profile.Experience().Value()) / static_cast<float>(needed)
                                        : 0.0F);
    }
    Write(_levelText, Formatted(Localization::GetText("UI_PROFILE_PROFILE_TXT_LVL"), Number(level + 1)));
    SetLevel(level);
}

// Takes the stored, zero-based level, not the displayed one: displayed level 5 reads entry 4 of
// both lists. Without a player record both labels keep their text, and without melee values the
// attack label keeps its own.
void ProfileInfoView::SetLevel(std::int32_t level) {
    const auto player = RecordsRegistryData::PlayerServerData();
    if (!player) {
        return;
    }
    Write(_healthCountText, Number(ClampedEntry(player->Health, level)));
    if (_attackCountText && player->MeleeDamageAmount) {
        Write(_attackCountText, Number(ClampedEntry(player->MeleeDamageAmount, level)));
    }
}

void ProfileInfoView::SetAvatar(std::int32_t avatarId) {
    Engine::Image* image = _avatarImage.Get();
    const auto avatars = RecordsRegistryData::AvatarList();
    if (image && avatars) {
        image->setSprite(avatars->GetAvatar(avatarId));
    }
}

void ProfileInfoView::SetNickname(const std::string& nickname) {
    // A player's own text: shown as typed, never read as markup.
    Write(_nicknameText, Engine::TextMarkup::Escape(nickname));
}

// Gives an empty string when the league or its meta record is unknown. The stage numeral is left
// out only when the league lists exactly one stage, since it would tell nothing apart there; a
// league without a stage list still gets it.
std::string Rating::LeagueName(std::int32_t leagueNumber, std::int32_t stage) {
    const LeagueRecords records = FindLeague(leagueNumber);
    if (!records.Meta) {
        return {};
    }
    std::string name = Localization::GetText("UI_LEAGUE_LEAGUE_TXT_" + StringExtensions::ToUpper(records.Meta->NameId));
    if (!records.League->Stages || records.League->Stages->size() != 1) {
        name += " " + IntExtensions::StageToRomanString(stage);
    }
    return name;
}

void Rating::SetProfile(const ShortProfileModel& profile) {
    if (MainMenu::UILeagueIcon* icon = _leagueIcon.Get()) {
        icon->Init(profile.LeagueNumber, profile.LeagueStageId);
    }
    Write(_currentLeagueText, LeagueName(profile.LeagueNumber, profile.LeagueStageId));
    // The current league's name in its own colours; the highest league's keeps the text's.
    if (const LeagueRecords records = FindLeague(profile.LeagueNumber); records.Meta && _currentLeagueText) {
        MainMenu::ShowLeagueTextColors(*_currentLeagueText, records.Meta->Color.get());
    }
    const std::string rating = Formatted(_ratingTextFormat, Number(profile.RealRating));
    // Both labels show the same RealRating; there is no separate value for each mode.
    Write(_teamRatingText, rating);
    Write(_ffaRatingText, rating);
    Write(_maxLeagueText, LeagueName(profile.LeagueNumberMax, profile.LeagueStageIdMax));
}

void Rating::OnEnable() {
    _profileObservation.OnChanged() += {this, &Rating::ProfileObserved};
    // Changes made while the panel was disabled raised no call here, so the current value is
    // replayed after subscribing.
    ProfileObserved(nullptr, _profileObservation.Value());
}

void Rating::OnDisable() {
    // This removes the same object and method pair that OnEnable added; left in place, it would
    // run twice per change after the next enable.
    _profileObservation.OnChanged() -= {this, &Rating::ProfileObserved};
}

// A null new value is ignored, so the panel keeps showing the last profile.
void Rating::ProfileObserved(std::shared_ptr<ShortProfileModel>, std::shared_ptr<ShortProfileModel> newValue) {
    if (newValue) {
        SetProfile(*newValue);
    }
}

void Rating::SetRank(std::int32_t rank) {
    if (MainMenu::UILeagueIcon* icon = _leagueIcon.Get()) {
        icon->SetRank(rank);
    }
}

void ProfileRatingView::SetData(const ProfileModel& profile, std::int32_t rank) {
    if (Rating* rating = _profileRating.Get()) {
        rating->SetProfile(ShortProfileModel::FromProfileModel(profile));
        // The rank follows SetProfile because that call initialises the emblem the rank is set on.
        rating->SetRank(rank);
    }
}

void ProfileStatistics::SetData(const std::shared_ptr<ProfileModel>& profile,
                                const MatchmakingPlayerStatsModel* statistics) {
    Show(false);
    if (!profile) {
        return;
    }
    // Total wins include duel wins: 12 team wins and 5 duel wins show as 17 and 5. Null statistics
    // give zeros, while the figures taken from the profile are still shown.
    const std::int32_t wins = statistics ? statistics->TeamWins + statistics->DuelWins : 0;
    const std::int32_t duelWins = statistics ? statistics->DuelWins : 0;
    const std::int32_t kills = statistics ? statistics->TotalKills : 0;
    const Profile* current = Profile::Instance();
    // Ownership is decided by pointer identity: another model object of the same player does not
    // count as own and uses its own CreatedAt.
    const bool own = current && current->CurrentProfile() == profile;
    const DateTime createdAt = own ? current->CreatedAt : profile->CreatedAt;
    // The play time shown is the time passed since the account was created, not time spent in
    // matches.
    const std::string playTime = TimeHelper::FormatPlaytimeDuration(DateTime::UtcNow() - createdAt);

    std::set<std::string> owned;
    for (const auto& card : profile->CardsIds().Value()) {
        if (card) {
            owned.insert(card->Id);
        }
    }
    std::int32_t total = 0;
    std::int32_t unlocked = 0;
    for (const auto& record : RegistryData::GetDataList<DataContainers::CardServerData>()) {
        // Hidden and coming-soon cards count in neither number, even when owned, so unlocked
        // cannot exceed total. With ten records, two of them hidden, and five visible cards owned,
        // the numbers are 5 and 8.
        if (!record || record->Hide() || record->IsComingSoon()) {
            continue;
        }
        ++total;
        unlocked += owned.contains(record->Id) ? 1 : 0;
    }
    // The dash stays when there are no statistics, no favourite id, or no card record for that id.
    std::string spell = "-";
    if (statistics && !statistics->FavouriteCardId.empty()) {
        if (const auto card = RegistryData::GetDataById<DataContainers::CardServerData>(statistics->FavouriteCardId)) {
            spell = Localization::GetText(card->NameId());
        }
    }
    SetStatistics(playTime, Formatted(_cardsUnlockedCountFormat, Number(unlocked), Number(total)),
                  Number(profile->TotalGaveGiftsToFriends), Number(profile->CompletedQuestCount), Number(wins),
                  Number(duelWins), Number(kills), spell);
}

// The prepared values are written as they are: play time appears as a plain number rather than a
// formatted duration, and total wins are not summed.
void ProfileStatistics::SetFakeData(const ProfileModel& profile) {
    Show(false);
    const auto& fake = profile.FakeProfileData();
    SetStatistics(Number(fake.PlayTime), Number(fake.UnlockedCardsCount), Number(fake.GivenGoldsCound),
                  Number(fake.CompletedQuestsCount), Number(fake.TotalWinsCount), Number(fake.FFAWinsCount),
                  Number(fake.KillsCount), fake.FavouriteSpell);
}

// All eight parameters are strings, so swapped arguments still compile; callers must keep this
// order.
void ProfileStatistics::SetStatistics(const std::string& playTime, const std::string& unlockedCards,
                                      const std::string& givenGold, const std::string& completedQuests,
                                      const std::string& wins, const std::string& duelWins, const std::string& kills,
                                      const std::string& spellName) {
    Write(_totalPlaytimeText, playTime);
    Write(_cardsUnlockedCountText, unlockedCards);
    Write(_goldGivenCountText, givenGold);
    Write(_questCompletedCountText, completedQuests);
    Write(_totalWinsCountText, wins);
    Write(_totalDuelsWinsCountText, duelWins);
    Write(_totalKillsCountText, kills);
    Write(_favouriteSpellNameText, spellName);
}

void ProfileBattleDeck::SetData(const ProfileModel& profile) {
    const Profile* current = Profile::Instance();
    const std::shared_ptr<ProfileModel> viewer = current ? current->CurrentProfile() : nullptr;
    const std::int32_t maxLeague = viewer ? viewer->MaxAchievedLeagueId : 0;
    std::set<std::string> available;
    for (const auto& record : RegistryData::GetDataList<DataContainers::CardServerData>()) {
        // Availability follows the highest league the viewer has reached. Without a viewer the
        // limit is 0, which leaves only cards unlocked at league 0 or below.
        if (record && record->UnlockedInLeague() <= maxLeague && !record->Hide()) {
            available.insert(record->Id);
        }
    }
    const std::vector<std::string>& ids = profile.ActiveCardsIds().Value();
    for (std::size_t i = 0; i < ids.size() && i < cards.size(); ++i) {
        if (ids[i].empty()) {
            continue;
        }
        const auto record = RegistryData::GetDataById<DataContainers::WeaponCardServerData>(ids[i]);
        ::ProfileCardView* view = cards[i].Get();
        if (!record || !view) {
            continue;
        }
        // A card is locked only if the viewer neither owns it nor has reached its league. With a
        // highest league of 2, an unowned card from league 3 is locked; owning it lifts the lock.
        const bool locked = (!viewer || !viewer->GetCard(ids[i])) && !available.contains(ids[i]);
        view->Show();
        view->SetData(record, locked);
        // The same views are filled again on later calls. Without clearing, each refill would add
        // a handler and one click would be reported several times. Clearing also drops handlers
        // added from elsewhere.
        view->OnCardClick.Clear();
        view->OnCardClick.Subscribe({this, &ProfileBattleDeck::OnCardClicked});
    }
    // Views beyond the deck's length are hidden: six ids and eight views hide the views at index 6
    // and 7.
    for (std::size_t i = ids.size(); i < cards.size(); ++i) {
        if (::ProfileCardView* view = cards[i].Get()) {
            view->Hide();
        }
    }
    Write(_avgManaCount, MainMenu::ManaAverageText(MainMenu::ManaAverage(ids)));
    const auto& sets = profile.ActiveCardsSet();
    const std::int32_t index = profile.ActiveSetIndex().Value();
    std::string name = "-";
    // The index must lie within the list and point to a set that exists; otherwise the title shows
    // a dash. The name is escaped because it is placed inside markup, where a tag of its own would
    // change the title's look.
    if (index >= 0 && static_cast<std::size_t>(index) < sets.size() && sets[static_cast<std::size_t>(index)]) {
        name = Engine::TextMarkup::Escape(sets[static_cast<std::size_t>(index)]->Name);
    }
    Write(_titleText, Localization::GetText("UI_PROFILE_PROFILE_TXT_DECK") +
                          ": <font=\"NotoSans\\ASCII\\NotoSans-Bold SDF\"><color=#fceca1>" + name + "</color></font>");
}

void ProfileBattleDeck::OnCardClicked(::ProfileCardView* /*view*/,
                                      const std::shared_ptr<DataContainers::CardServerData>& card) {
    if (ProfileWindow* window = _profileWindow.Get()) {
        window->OnProfileCardClicked(card);
    }
    // The event is raised even when no profile window is there to take the click.
    _onDeckCardClicked.Invoke();
}

void ProfileClanView::SetProfile(const ProfileModel& /*profile*/) {
    // Stopping the earlier run keeps two ShowClan coroutines from writing to the same labels. The
    // clan shown comes from Clan::Instance, not from the profile passed in.
    StopAllCoroutines();
    StartCoroutine(ShowClan());
}

// Ending the load also turns the guild button on, so a caller that wants it hidden must hide it
// afterwards.
void ProfileClanView::Loading(bool value) {
    ShowContent(_contentCanvasGroup, !value);
    if (!value) {
        if (Engine::GameObject* button = __viewGuildButton.Get()) {
            button->SetActive(true);
        }
    }
    if (Shell::LoadingAnimation* loading = _loading.Get()) {
        loading->Play(value);
    }
}

Engine::Task<> ProfileClanView::ShowClan() {
    Loading(true);
    // Membership is read only after the clan data is ready; asked sooner, a clan member could be
    // taken for a player without a clan.
    Engine::WaitUntil ready([] { return Clan::IsReady; });
    co_await ready;
    const Clan* clan = Clan::Instance();
    if (!clan || !clan->IsUserInClan()) {
        Loading(false);
        // ShowEmpty has to come after Loading(false), which would otherwise switch the guild
        // button back on.
        ShowEmpty();
        co_return;
    }
    // The clan is kept in a member because OnViewGuildPressed needs it after this coroutine ends,
    // and because info below refers into it.
    _clan = clan->CurrentClan();
    if (!_clan) {
        Loading(false);
        co_return;
    }
    const Models::ClanInfoModel& info = _clan->Info;
    // A player-chosen name: shown as typed, never read as markup.
    Write(_clanNameText, Engine::TextMarkup::Escape(info.Name));
    Write(_clanMembersCountText,
          Formatted(_clanMembersCountTextFormat, Number(static_cast<std::int64_t>(info.Members.size())),
                    Number(Models::ClanInfoModel::MAX_MEMBERS_COUNT)));
    const auto banners = RecordsRegistryData::GuildBannerList();
    if (Engine::Image* banner = _clanIconImage.Get(); banner && banners) {
        banner->setSprite(banners->GetBanner(info.Emblem.Id));
    }
    // The leader's name arrives later, so the label is emptied first; a previous leader would
    // otherwise stand beside the new clan, and would stay there if the request failed.
    Write(_clanLeaderNameText, {});
    ProfileService* profiles =
        ServiceManager::Instance() ? ServiceManager::GetService<ProfileService>().Get() : nullptr;
    if (!profiles) {
        Loading(false);
        co_return;
    }
    const auto asked = profiles->GetShortProfiles(
        {info.Owner},
        [self = Engine::Ref<ProfileClanView>(this)](bool success, const IProfileService::ShortProfileList& found) {
            // The answer may come after the view is destroyed, so the callback resolves a
            // reference instead of using this.
            ProfileClanView* live = self.Get();
            if (!live) {
                return;
            }
            if (success && found && !found->empty() && found->front()) {
                Write(live->_clanLeaderNameText, Engine::TextMarkup::Escape(found->front()->Nickname));
            }
            // Loading ends on failure too; the clan then appears without its leader's name instead
            // of spinning on.
            live->Loading(false);
        });
    co_await *asked;
}

void ProfileClanView::ShowEmpty() {
    if (Shell::LoadingAnimation* loading = _loading.Get()) {
        loading->Play(false);
    }
    ShowContent(_contentCanvasGroup, true);
    Write(_clanNameText, Localization::GetText("UI_PROFILE_PROFILE_TXT_NOGUILD"));
    Write(_clanLeaderNameText, {});
    Write(_clanMembersCountText, {});
    if (Engine::GameObject* button = __viewGuildButton.Get()) {
        button->SetActive(false);
    }
    const auto banners = RecordsRegistryData::GuildBannerList();
    if (Engine::Image* banner = _clanIconImage.Get(); banner && banners) {
        banner->setSprite(banners->NoGuildSprite);
    }
}

// A press before any clan has been stored does nothing.
void ProfileClanView::OnViewGuildPressed() {
    if (!_clan) {
        return;
    }
    if (MainMenu::Clans::ClanInformationWindow* window = MainMenu::Clans::ClanInformationWindow::Instance()) {
        window->Open(_clan->Info);
    }
}

} // namespace VT::MainMenuClasses::View::ProfileWindowClasses
