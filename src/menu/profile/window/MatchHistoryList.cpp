/*
 * Asks the matchmaking service for the observed player's past matches, shows each as an entry in a
 * scrolling column, and opens a stored match when its entry is pressed. Enable hooks the handlers
 * and sets the profile, and a change of user id clears the list and starts a load whose answer
 * comes back through a callback. The binding number ties each answer to the profile it was asked
 * for, so late ones are dropped. The list of entries also steers the load: its size goes with each
 * request, picks the spinner and ends further loading once a full pack is held. The functions at
 * the end build the object tree these methods work on.
 */
#include "menu/profile/window/MatchHistoryList.h"

#include "backend/client/ServiceManager.h"
#include "core/util/DateTime.h"
#include "core/util/KLogger.h"
#include "core/util/TextFormat.h"
#include "core/util/TimeUtils.h"
#include "data/balance/BalanceRegistryData.h"
#include "data/localization/Localization.h"
#include "data/localization/LocalizedText.h"
#include "data/messages/MatchHistoryData.h"
#include "data/records/GameModeType.h"
#include "data/records/MapRecords.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/json/Json.h"
#include "engine/math/Random.h"
#include "engine/resources/Resources.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiChild.h"
#include "menu/match/MatchHistoryWindow.h"
#include "menu/profile/history/ProfileMatchHistory.h"
#include "menu/services/MatchRecords.h"
#include "menu/services/MatchmakingPushService.h"
#include "menu/shell/BaseTweenAnimations.h"
#include "menu/shell/widgets/ScrollRectEx.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"

#include <algorithm>
#include <initializer_list>

namespace VT::MainMenuClasses::View::ProfileWindowClasses {

namespace {

constexpr const char* MapViewDataPath = "DataContainers/Application/Maps/MapViewData";
// Shared by the entries and the loading row at the list's end, so that row takes the same space as
// one entry.
constexpr float EntryHeight = 120.0F;

void SetActive(Engine::Component* component, bool active) {
    if (component) {
        component->gameObject().SetActive(active);
    }
}

// Null has two causes: no service manager exists yet, or the registered service is not the
// transport kind that can be asked for history. The cast turns the second case into null, so
// callers need one check only.
Transport::MatchmakingService* HistoryMatchmaking() {
    return ServiceManager::Instance()
               ? dynamic_cast<Transport::MatchmakingService*>(ServiceManager::GetService<MatchmakingService>().Get())
               : nullptr;
}

// No profile gives an empty id, so SetObservedProfile can compare a missing profile with a real
// one without a special case.
std::string UserIdOf(const std::shared_ptr<ProfileModel>& profile) {
    return profile ? profile->UserId : std::string();
}

// Switches only the drawing of each graphic; its game object stays active. Missing graphics are
// skipped, so callers can pass unassigned references.
void SetEnabled(std::initializer_list<Engine::Graphic*> graphics, bool enabled) {
    for (Engine::Graphic* graphic : graphics) {
        if (graphic) {
            graphic->setEnabled(enabled);
        }
    }
}

} // namespace

// ---- entry ----

void ProfileMatchHistoryItem::SetHistory(const std::string& mainPlayer,
                                         std::shared_ptr<const Models::MatchHistoryModel> match) {
    // The match is stored before any check because PanelClicked hands out this member. It also
    // keeps alive the raw pointers used below, which point into the model.
    _matchHistoryModel = std::move(match);
    const Models::MatchHistoryModel* history = _matchHistoryModel.get();
    const Models::PlayerReportModel* report = history ? history->GetReportById(mainPlayer) : nullptr;
    // Without a report for this player there is no place, score or rating to show, so the entry
    // keeps the state it was built with.
    if (!report) {
        return;
    }
    const bool duel = GameModeType::IsDuel(history->GameMode);
    if (history->GameMode == GameModeType::Team) {
        SetTeamModePlacement(*report, *history);
    } else if (duel) {
        SetDuelModePlacement(*report);
        // A duel entry cannot be pressed. Nothing here turns the button back on, and place texts
        // are only ever switched on, so an entry is meant for one match; the list makes a new one
        // for each.
        if (Engine::Button* button = _matchHistoryButton.Get()) {
            button->setInteractable(false);
        }
    } else {
        SetDeathmatchPlacement(*report);
    }
    if (Engine::Text* date = _dateText.Get()) {
        date->setText(VT::MainMenu::ProfileMatchHistory::GetMatchHistoryDateFormat(history->EndTime));
    }
    // With no map table, or a map id the table lacks, the map label is left as it was.
    if (const DataContainers::MapData* map = _mapViewData ? _mapViewData->GetById(history->Map) : nullptr) {
        if (Engine::Text* text = _mapText.Get()) {
            text->setText(Localization::GetText(map->LocalizationKey));
            text->setColor(map->MatchHistoryColor);
        }
    }
    if (duel) {
        EnableAmuletComponents();
        // The opponent is the first other report, told apart by address and not by player id. That
        // matters for the test duels, where both reports carry the same id.
        const Models::PlayerReportModel* opponent = nullptr;
        for (const auto& other : history->PlayerResults()) {
            if (other && other.get() != report) {
                opponent = other.get();
                break;
            }
        }
        if (Engine::Text* score = _amuletText.Get()) {
            // Own figure first: changes of 2 and 1 read "2-1". When the match holds no second
            // report, the player's own deaths stand in for the opponent's figure.
            score->setText(std::to_string(report->AmuletsChange) + "-" +
                           std::to_string(opponent ? opponent->AmuletsChange : report->Deaths));
        }
    } else {
        EnableDamageComponents();
        if (Engine::Text* damage = _damageText.Get()) {
            damage->setText(std::to_string(report->Damage));
        }
    }
    if (Engine::Text* rating = _ratingText.Get()) {
        // Only a gain needs a sign added, as to_string already writes the minus: 10 reads "+10",
        // -10 reads "-10" and 0 reads "0".
        const std::int32_t change = report->RatingChange;
        rating->setText((change > 0 ? "+" : "") + std::to_string(change));
    }
    // Hides the whole field, label included, but only for team matches while the balance data has
    // team rating switched off. Other modes keep it.
    if (Engine::GameObject* field = _ratingField.Get();
        field && history->GameMode == GameModeType::Team && !BalanceRegistryData::TeamBattleRatingEnabled()) {
        field->SetActive(false);
    }
}

void ProfileMatchHistoryItem::PanelClicked() {
    Clicked.Invoke(_matchHistoryModel);
}

// Enables one mode label and disables the other two. The choice is made by address, so the
// argument must be one of the three members itself; a copy of the reference would match none and
// leave all three disabled.
void ProfileMatchHistoryItem::EnableModeLabel(const Engine::Ref<Engine::Text>& label) {
    for (const Engine::Ref<Engine::Text>* mode : {&_deathMatchText, &_teamBattleText, &_duelModeText}) {
        if (Engine::Text* text = mode->Get()) {
            text->setEnabled(mode == &label);
        }
    }
}

// Reuses the place texts for a two-way result: a win shows on the first, a loss on the last. With
// the six texts MakeEntry creates, these are Place0 and Place5.
void ProfileMatchHistoryItem::ShowResult(bool won) {
    if (_placeTexts.empty()) {
        return;
    }
    Engine::Text* text = (won ? _placeTexts.front() : _placeTexts.back()).Get();
    if (text) {
        text->setText(Localization::GetText(won ? _winTextKey : _loseTextKey));
        text->gameObject().SetActive(true);
    }
}

void ProfileMatchHistoryItem::SetTeamModePlacement(const Models::PlayerReportModel& report,
                                                   const Models::MatchHistoryModel& match) {
    EnableModeLabel(_teamBattleText);
    ShowResult(report.Team == match.GetWinnerTeam());
}

// Places count from zero, so 0 is the winner of the duel.
void ProfileMatchHistoryItem::SetDuelModePlacement(const Models::PlayerReportModel& report) {
    EnableModeLabel(_duelModeText);
    ShowResult(report.Place == 0);
}

void ProfileMatchHistoryItem::SetDeathmatchPlacement(const Models::PlayerReportModel& report) {
    EnableModeLabel(_deathMatchText);
    // Must come before the clamp below: with no texts its upper bound would be -1, under the lower
    // bound 0, which std::clamp does not allow.
    if (_placeTexts.empty()) {
        return;
    }
    // The stored place counts from zero and the shown one from one, so a stored 2 is shown as 3
    // and looks up the suffix key ending in "_3".
    const std::int32_t shown = report.Place + 1;
    const std::string suffixKey =
        TryFormatValues("HUD_ENDGAME_TXT_YOUPLACED_PLURAL_{0}", shown).value_or(std::string());
    // A place without a suffix key of its own gets an empty suffix, so the number is still shown.
    const std::string suffix = Localization::GetKeyExists(suffixKey)
                                   ? TryFormatValues(Localization::GetText(suffixKey), shown).value_or(std::string())
                                   : std::string();
    // A place past the texts the entry holds shows on the last one rather than nowhere.
    const auto index = static_cast<std::size_t>(
        std::clamp<std::int32_t>(report.Place, 0, static_cast<std::int32_t>(_placeTexts.size()) - 1));
    // With six texts, a stored place of 7 is clamped to index 5, yet the text still reads as place
    // 8: only the position is limited, not the number. A format that fails falls back to the bare
    // number.
    if (Engine::Text* text = _placeTexts[index].Get()) {
        text->setText(TryFormatValues(_placeTextFormat, shown, suffix).value_or(std::to_string(shown)));
        text->gameObject().SetActive(true);
    }
}

// Amulets and damage exclude each other on an entry, so each of these two methods also turns the
// other pair off.
void ProfileMatchHistoryItem::EnableAmuletComponents() {
    SetEnabled({_amuletIcon.Get(), _amuletText.Get()}, true);
    SetEnabled({_damageIcon.Get(), _damageText.Get()}, false);
}

void ProfileMatchHistoryItem::EnableDamageComponents() {
    SetEnabled({_damageIcon.Get(), _damageText.Get()}, true);
    SetEnabled({_amuletIcon.Get(), _amuletText.Get()}, false);
}

// ---- list ----

void ProfileMatchHistory::OnDestroy() {
    // Unhooks the handlers that hold a pointer to this component before it goes away, and lets go
    // of the profile.
    Disable();
}

// Can be called again while enabled: the flag keeps the handlers from being added twice, so a drag
// or press would not start two loads, and the call then only swaps the profile.
void ProfileMatchHistory::Enable(std::shared_ptr<ProfileModel> profile) {
    if (!_handlersAdded) {
        if (ScrollRectEx* scroll = _matchHistoryScrollRect.Get()) {
            scroll->EndDrag.Subscribe({this, &ProfileMatchHistory::OnEndDrag});
        }
        if (Engine::Button* reconnect = _reconnectBtn.Get()) {
            reconnect->onClick().AddListener({this, &ProfileMatchHistory::LoadMatchHistory});
        }
        _handlersAdded = true;
    }
    SetObservedProfile(std::move(profile));
}

// Removes exactly the object and method pairs that Enable added, so the two lists of handlers have
// to change together. Without a preceding Enable only the profile step runs.
void ProfileMatchHistory::Disable() {
    if (_handlersAdded) {
        if (ScrollRectEx* scroll = _matchHistoryScrollRect.Get()) {
            scroll->EndDrag.Unsubscribe({this, &ProfileMatchHistory::OnEndDrag});
        }
        if (Engine::Button* reconnect = _reconnectBtn.Get()) {
            reconnect->onClick().RemoveListener({this, &ProfileMatchHistory::LoadMatchHistory});
        }
        _handlersAdded = false;
    }
    // Going from a profile with an id to none raises the binding and clears the entries. The load
    // that follows returns at once, as there is no profile to ask for.
    SetObservedProfile(nullptr);
}

// Only another profile object is a change, and only another user id clears and reloads the list.
void ProfileMatchHistory::SetObservedProfile(std::shared_ptr<ProfileModel> profile) {
    if (profile == _observedProfile) {
        return;
    }
    // Read before the assignment below, which replaces the profile the old id comes from.
    const std::string oldId = UserIdOf(_observedProfile);
    _observedProfile = std::move(profile);
    if (oldId != UserIdOf(_observedProfile)) {
        // The order counts. Raising the binding first makes pending answers stale and lets the new
        // request capture the new number. Clearing before loading makes the request go out with a
        // count of 0; otherwise eight entries of the previous player would send 8.
        ++_binding;
        Clear();
        LoadMatchHistory();
    }
}

// Serves the first load, the reconnect button and the pull past the end alike. The number of
// entries already held goes with the request, which is what tells a first load from a later one.
void ProfileMatchHistory::LoadMatchHistory() {
    if (!_observedProfile) {
        return;
    }
    Transport::MatchmakingService* matchmaking = HistoryMatchmaking();
    if (!matchmaking) {
        KLogger::LogError("[ProfileMatchHistory] There is no matchmaking service to ask for the match history");
        return;
    }
    // Started only after the checks above, because the stop comes from the answer; an early return
    // after this line would leave the spinner running.
    SetActiveLoading(true);
    matchmaking->DescribeMatchmakingHistory(
        MATCH_HISTORY_PACK_COUNT, static_cast<std::int32_t>(_items.size()),
        [self = Engine::Ref<ProfileMatchHistory>(this), binding = _binding](
            bool success, const Transport::MatchmakingService::ModelList<Models::MatchHistoryModel>& list) {
            // The answer can arrive after the component is gone or shows someone else. The profile
            // is checked apart from the binding, since replacing a profile that has an empty id
            // with none does not raise the binding, and the code below reads its id.
            ProfileMatchHistory* history = self.Get();
            if (!history || history->_binding != binding || !history->_observedProfile) {
                return;
            }
            // Entries are added before the spinner is stopped, and a null list is skipped, so the
            // notes below still get updated.
            if (list) {
                history->OnMatchHistoryRecieved(*list);
            }
            const std::string own = history->_observedProfile->UserId;
            // Looks for the same thing the receiving method filters by: a match that holds a
            // report for the observed player.
            const bool anyOwn = list && std::any_of(list->begin(), list->end(), [&](const auto& match) {
                                    return match && match->GetReportById(own);
                                });
            // The two notes cannot show together: "no matches" needs success, "failed" needs the
            // lack of it. A good answer after a reconnect therefore also hides the failure note.
            if (Engine::GameObject* none = history->_noMatchesGameObj.Get()) {
                none->SetActive(success && !anyOwn);
            }
            if (Engine::GameObject* failed = history->_failedGameObj.Get()) {
                failed->SetActive(!success);
            }
            history->SetActiveLoading(false);
        });
}

// Appends to the entries already shown. Loading more is allowed again on every answer and switched
// off when the total, not this answer alone, reaches the pack count: with two places left and five
// usable matches, two are added and the other three are dropped.
void ProfileMatchHistory::OnMatchHistoryRecieved(const std::vector<std::shared_ptr<Models::MatchHistoryModel>>& list) {
    _shouldLoadMore = true;
    Engine::Transform* holder = _matchHistoryItemsHolder.Get();
    const std::string own = UserIdOf(_observedProfile);
    for (const std::shared_ptr<Models::MatchHistoryModel>& match : list) {
        // A match without a report of the observed player gets no entry, since SetHistory could
        // fill nothing in.
        if (match && match->GetReportById(own) && holder && _matchHistoryItemTemplate) {
            if (ProfileMatchHistoryItem* item = _matchHistoryItemTemplate(*holder)) {
                item->SetHistory(own, match);
                // Subscribed without an instance, so the handler does not depend on this list
                // staying alive.
                item->Clicked.Subscribe({&ProfileMatchHistory::MatchHistoryItemClicked});
                _items.emplace_back(item);
            }
        }
        if (_items.size() >= static_cast<std::size_t>(MATCH_HISTORY_PACK_COUNT)) {
            _shouldLoadMore = false;
            break;
        }
    }
    // The new entries take their places now, so a pull right after the answer measures the whole list.
    if (auto* rect = dynamic_cast<Engine::RectTransform*>(holder)) {
        Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);
    }
}

// The position runs from 1 at the top to 0 at the bottom. A value below 0 means the list was let
// go while pulled past its end, for example at -0.05; resting exactly at the bottom loads nothing.
void ProfileMatchHistory::OnEndDrag(Engine::PointerEventData&) {
    const ScrollRectEx* scroll = _matchHistoryScrollRect.Get();
    if (_shouldLoadMore && scroll && scroll->verticalNormalizedPosition() < 0.0F) {
        LoadMatchHistory();
    }
}

void ProfileMatchHistory::ScrollToStart() {
    if (ScrollRectEx* scroll = _matchHistoryScrollRect.Get()) {
        scroll->setVerticalNormalizedPosition(1.0F);
    }
}

// The window opens from the stored record, not from the model, so an entry whose model lacks one
// is refused with a warning. A missing window is logged as an error and checked first.
void ProfileMatchHistory::MatchHistoryItemClicked(const std::shared_ptr<const Models::MatchHistoryModel>& match) {
    MatchHistoryWindowPresenter* window = MatchHistoryWindowPresenter::Instance();
    if (!window) {
        KLogger::LogError("[ProfileMatchHistory] There is no match history window to open");
        return;
    }
    if (!match || !match->Record) {
        KLogger::LogWarning("[ProfileMatchHistory] The entry holds no stored match to open");
        return;
    }
    window->SetData(match->Record);
}

void ProfileMatchHistory::AddTestDeathMatchHistory() {
    StartCoroutine(AddTestHistory(false));
}

void ProfileMatchHistory::AddTestDuelHistory() {
    StartCoroutine(AddTestHistory(true));
}

// Fills the list with random matches without asking the service, through the same receiving method
// as real answers. Since that method keeps only matches of the observed player, the entries appear
// only while the current player's own profile is the one shown.
Engine::Task<> ProfileMatchHistory::AddTestHistory(bool duel) {
    SetActiveLoading(true);
    co_await Engine::NextFrame();
    // Moves to the bottom, where the loading row sits when the list already holds entries.
    if (ScrollRectEx* scroll = _matchHistoryScrollRect.Get()) {
        scroll->setNormalizedPosition({0.0F, 0.0F});
    }
    co_await Engine::WaitForSeconds(2.0);
    const Profile* profile = Profile::Instance();
    const std::shared_ptr<ProfileModel> player = profile ? profile->CurrentProfile() : nullptr;
    const std::string playerId = player ? player->UserId : std::string();
    const int reports = duel ? 2 : 6;
    std::vector<std::shared_ptr<Models::MatchHistoryModel>> matches;
    for (int i = 0; i < MATCH_HISTORY_PACK_COUNT; ++i) {
        DataContainers::MatchHistoryData record;
        record.Type = duel ? "DUEL" : "";
        const TimeSpan age = TimeSpan::FromDays(Engine::Random::Range(0, 100)) +
                             TimeSpan::FromHours(Engine::Random::Range(0, 24)) +
                             TimeSpan::FromMinutes(Engine::Random::Range(0, 60));
        record.EndTime = TimeUtils::UtcToUnixSeconds(DateTime::Now() - age);
        // The result list is optional in the record and has to exist before reports can be pushed
        // into it.
        record.ResultData.emplace();
        for (int r = 0; r < reports; ++r) {
            DataContainers::PlayerReportData report;
            // All reports carry the same player id, so every made-up match holds one for the
            // current player. Places are drawn separately, so two reports of a match may share
            // one.
            report.PlayerId = playerId;
            report.Place = Engine::Random::Range(0, reports);
            if (player) {
                report.UsedCards = player->ActiveCardsIds().Value();
            }
            if (duel) {
                report.RatingChange = report.Place == 0 ? 10 : -10;
                // The statistics hold JSON values, so the number is written as text and parsed: 2
                // becomes "2" and then a JSON number.
                report.StatDictionary["amuletsChange"] =
                    Engine::JsonValue::Parse(std::to_string(Engine::Random::Range(0, 3))).Value();
            }
            record.ResultData->push_back(std::move(report));
        }
        auto match = std::make_shared<Models::MatchHistoryModel>();
        match->UpdateFrom(record);
        matches.push_back(std::move(match));
    }
    OnMatchHistoryRecieved(matches);
    SetActiveLoading(false);
}

// An empty list uses the panel's spinner; a filled one uses the row at the end of the list, so the
// entries stay in view during the load.
void ProfileMatchHistory::SetActiveLoading(bool value) {
    if (value) {
        if (_items.empty()) {
            if (Shell::LoadingAnimation* loading = _loading.Get()) {
                loading->StartAnimation();
            }
        } else if (Shell::LoadingAnimation* more = _scrollLoadingItem.Get()) {
            // The row shares its parent with the entries, and those made since the last load were
            // added after it, so it has to be moved to the end again.
            more->transform().SetAsLastSibling();
            SetActive(more, true);
            more->StartAnimation();
        }
        return;
    }
    // Both spinners are stopped whatever the list holds now. A load that began on an empty list
    // has usually added entries by this point, so the size no longer tells which one was started.
    if (Shell::LoadingAnimation* more = _scrollLoadingItem.Get()) {
        more->StopAnimation();
        SetActive(more, false);
    }
    if (Shell::LoadingAnimation* loading = _loading.Get()) {
        loading->StopAnimation();
    }
}

// Entries already destroyed elsewhere are skipped. Subscribers are removed first, so an entry on
// its way out no longer opens a match, and the emptied list brings the count for the next request
// back to 0.
void ProfileMatchHistory::Clear() {
    for (const Engine::Ref<ProfileMatchHistoryItem>& entry : _items) {
        if (ProfileMatchHistoryItem* item = entry.Get()) {
            item->Clicked.Clear();
            Engine::Object::Destroy(&item->gameObject());
        }
    }
    _items.clear();
}

// ---- assembly ----

namespace {

Engine::Text& AddEntryLabel(Engine::GameObject& parent, const char* name) {
    return *Engine::CreateUIChild(parent, name).AddComponent<Engine::Text>();
}

// One entry: the place texts of the six places of a deathmatch, the mode labels, the figures and the press area.
ProfileMatchHistoryItem* MakeEntry(Engine::Transform& holder) {
    Engine::GameObject& object = Engine::CreateUIChild(holder.gameObject(), "MatchHistoryItem");
    // The column does not stretch its children, so this preferred height is what gives the entry
    // its size.
    object.AddComponent<Engine::LayoutElement>()->setPreferredHeight(EntryHeight);
    auto* item = object.AddComponent<ProfileMatchHistoryItem>();
    constexpr int Places = 6;
    for (int place = 0; place < Places; ++place) {
        Engine::Text& text = AddEntryLabel(object, ("Place" + std::to_string(place)).c_str());
        // All place texts start hidden; SetHistory later turns on the single one that fits the
        // result.
        text.gameObject().SetActive(false);
        item->_placeTexts.emplace_back(&text);
    }
    item->_deathMatchText = &AddEntryLabel(object, "DeathMatch");
    item->_teamBattleText = &AddEntryLabel(object, "TeamBattle");
    item->_duelModeText = &AddEntryLabel(object, "Duel");
    item->_damageIcon = Engine::CreateUIChild(object, "DamageIcon").AddComponent<Engine::Image>();
    item->_amuletIcon = Engine::CreateUIChild(object, "AmuletIcon").AddComponent<Engine::Image>();
    item->_dateText = &AddEntryLabel(object, "Date");
    item->_mapText = &AddEntryLabel(object, "Map");
    item->_damageText = &AddEntryLabel(object, "Damage");
    item->_amuletText = &AddEntryLabel(object, "Amulets");
    Engine::GameObject& ratingField = Engine::CreateUIChild(object, "RatingField");
    item->_ratingField = &ratingField;
    // Placed under the rating field and not the entry, so hiding the field hides the number with
    // it.
    item->_ratingText = &AddEntryLabel(ratingField, "Rating");
    // The graphic on the entry's own object gives the button an area that can be hit across the
    // whole entry.
    object.AddComponent<Engine::Image>();
    auto* button = object.AddComponent<Engine::Button>();
    button->onClick().AddListener({item, &ProfileMatchHistoryItem::PanelClicked});
    item->_matchHistoryButton = button;
    // May come back null; SetHistory then leaves the map label alone.
    item->_mapViewData = Engine::Resources::Load<DataContainers::MapViewData>(MapViewDataPath);
    return item;
}

} // namespace

// This helper and the next two stand outside the unnamed namespace, so they can be linked from
// other source files as well.
void AddStateLabel(Engine::GameObject& state, const char* key) {
    Engine::GameObject& label = Engine::CreateUIChild(state, "Label");
    label.AddComponent<Engine::Text>();
    label.AddComponent<LocalizedText>(key);
}

Shell::LoadingAnimation& AddPanelSpinner(Engine::GameObject& parent, const char* name) {
    Engine::GameObject& spinner = Engine::CreateUIChild(parent, name);
    // Not a raycast target, so the spinner does not catch presses or drags meant for what lies
    // under it.
    spinner.AddComponent<Engine::Image>()->setRaycastTarget(false);
    auto* animation = spinner.AddComponent<Shell::LoadingAnimation>();
    animation->_loadingImage = &Engine::RectOf(spinner);
    spinner.SetActive(false);
    return *animation;
}

ScrollRectEx& AddTopDownScrollList(Engine::GameObject& panel, const char* name) {
    Engine::GameObject& scrollObject = Engine::CreateUIChild(panel, name);
    Engine::RectTransform& view = Engine::RectOf(scrollObject);
    // Anchors at opposite corners with no extra size make the view fill the panel and follow its
    // size.
    view.setAnchorMin({0, 0});
    view.setAnchorMax({1, 1});
    view.setSizeDelta({0, 0});
    auto* scroll = scrollObject.AddComponent<ScrollRectEx>();
    scroll->setHorizontal(false);
    Engine::GameObject& content = Engine::CreateUIChild(scrollObject, "Content");
    Engine::RectTransform& contentRect = Engine::RectOf(content);
    // The content spans the view's width and hangs from its top edge. With the pivot at the top as
    // well, added entries extend it downwards and the first one stays in place.
    contentRect.setAnchorMin({0, 1});
    contentRect.setAnchorMax({1, 1});
    contentRect.setPivot({0.5F, 1});
    contentRect.setSizeDelta({0, 0});
    auto* column = content.AddComponent<Engine::VerticalLayoutGroup>();
    // Together with the fitter below this makes the height the sum of what the children ask for:
    // three entries of 120 give 360, before any spacing or padding.
    column->setChildForceExpandHeight(false);
    content.AddComponent<Engine::ContentSizeFitter>()->setVerticalFit(
        Engine::ContentSizeFitter::FitMode::PreferredSize);
    scroll->setContent(&contentRect);
    return *scroll;
}

ProfileMatchHistory& AddMatchHistoryList(Engine::GameObject& panel) {
    auto* history = panel.AddComponent<ProfileMatchHistory>();
    ScrollRectEx& scroll = AddTopDownScrollList(panel, "MatchHistoryScroll");
    history->_matchHistoryScrollRect = &scroll;
    history->_matchHistoryItemsHolder = scroll.content();
    Engine::GameObject& content = scroll.content()->gameObject();
    history->_matchHistoryItemTemplate = &MakeEntry;
    history->_loading = &AddPanelSpinner(panel, "Loading");
    // The loading row lives among the entries but is not in the list's own collection, so Clear
    // leaves it in place and it does not add to the count sent with a request.
    Engine::GameObject& more = Engine::CreateUIChild(content, "ScrollLoading");
    more.AddComponent<Engine::LayoutElement>()->setPreferredHeight(EntryHeight);
    more.AddComponent<Engine::Image>()->setRaycastTarget(false);
    history->_scrollLoadingItem = more.AddComponent<Shell::LoadingAnimation>();
    history->_scrollLoadingItem->_loadingImage = &Engine::RectOf(more);
    more.SetActive(false);
    Engine::GameObject& failed = Engine::CreateUIChild(panel, "Failed");
    failed.SetActive(false);
    history->_failedGameObj = &failed;
    AddStateLabel(failed, "UI_PROFILE_HISTORY_TXT_FAILED");
    // A child of the failure note, so it can be pressed only while that note is shown. Its
    // listener is added by Enable, which means the button does nothing until then.
    auto* reconnect = Engine::CreateUIChild(failed, "Reconnect").AddComponent<Engine::Button>();
    history->_reconnectBtn = reconnect;
    Engine::GameObject& none = Engine::CreateUIChild(panel, "NoMatches");
    none.SetActive(false);
    AddStateLabel(none, "UI_PROFILE_HISTORY_TXT_NOMATCHES");
    history->_noMatchesGameObj = &none;
    return *history;
}

} // namespace VT::MainMenuClasses::View::ProfileWindowClasses
