/*
 * Fills the player's profile model from one profile record and answers questions about it.
 * UpdateFromData spreads the record over plain fields, observables, keyed collections and lists
 * matched by position, reusing nested models where it can, and the describe body shows the results
 * to the type registry. The query methods are const and read what the last update left, some of
 * them together with game data from the registries. Card lookups go through GetCard, while the
 * validity checks compare stored values with what the game data implies.
 */
#include "profile/model/ProfileModel.h"

#include "core/util/CommonExtensions.h"
#include "core/util/KLogger.h"
#include "core/util/TimeUtils.h"
#include "data/meta/MetaRegistryData.h"
#include "data/meta/TrophyRoadServerData.h"
#include "data/records/CardServerData.h"
#include "data/records/CardUpgradeServerData.h"
#include "data/records/PlayerServerData.h"
#include "data/records/RecordsRegistryData.h"
#include "data/registry/RegistryData.h"
#include "engine/math/Random.h"
#include "engine/reflect/TypeBuilder.h"
#include "profile/model/ModelUtils.h"

#include <algorithm>

namespace VT {

namespace DC = DataContainers;

// The entries read members in three ways: VT_FIELD names a public field, VT_OBSERVED takes the
// present value out of a private observable, and VT_PROPERTY goes through an accessor. The
// registered name is what registry readers such as the profile converter see, so renaming an entry
// changes what they get even though the C++ still builds.
VT_DESCRIBE(ProfileModel) {
    VT_FIELD(UserId);
    VT_FIELD(UpdatedAt);
    VT_FIELD(CreatedAt);
    VT_FIELD(UpdateVersion);
    VT_FIELD(CommitId);
    VT_FIELD(SerializationVersion);
    VT_FIELD(DeltaLocalTime);
    VT_FIELD(DPUTime);
    VT_FIELD(FirstAppOpen);
    VT_FIELD(FirstInApp);
    VT_FIELD(NameIsChanged);
    VT_FIELD(GameRated);
    VT_FIELD(NotificationRequested);
    VT_FIELD(CollectionSortModeId);
    VT_FIELD(LastDateTimeInApp);
    VT_OBSERVED(Cheats, _cheats);
    VT_FIELD(IsFakeProfile);
    VT_PROPERTY(FakeProfileData, FakeProfileData);
    VT_PROPERTY(Analytics, Analytics);

    VT_OBSERVED(AvatarId, _avatarId);
    VT_OBSERVED(Nickname, _nickname);
    VT_OBSERVED(Level, _level);
    VT_OBSERVED(Experience, _experience);
    VT_PROPERTY(OwnedAvatarsId, OwnedAvatarsId);
    VT_PROPERTY(Equipment, Equipment);
    VT_FIELD(SkinList);
    VT_FIELD(IsInitialCustomizationShown);
    VT_OBSERVED(Customization, _customization);
    VT_OBSERVED(Inventory, _inventory);
    VT_PROPERTY(CustomizationOffers, CustomizationOffers);
    VT_PROPERTY(CustomizationOfferReceivedDateTime, CustomizationOfferReceivedDateTime);
    VT_PROPERTY(CustomizationOfferPools, CustomizationOfferPools);
    VT_PROPERTY(CustomizationChosenRecolors, CustomizationChosenRecolors);

    VT_OBSERVED(RealRating, _realRating);
    VT_FIELD(Rating);
    VT_FIELD(MaximumTypedRating);
    VT_FIELD(RealRatingUpdatedTime);
    VT_FIELD(BotRating);
    VT_FIELD(WinStreakForBotRating);
    VT_FIELD(TeamWinStreakForBotRating);
    VT_OBSERVED(TrophyRoadRating, _trophyRoadRating);
    VT_OBSERVED(League, _league);
    VT_FIELD(MaxAchievedLeagueId);
    VT_FIELD(LeagueTopNumber);
    VT_FIELD(LeagueTopIds);
    VT_FIELD(LeagueTopSavedDateTime);
    VT_FIELD(HighestPlaceInGlobalTop);
    VT_FIELD(PreviousSeasonRealRating);
    VT_FIELD(CurrentSeasonId);
    VT_PROPERTY(SeasonsHistory, SeasonsHistory);
    VT_OBSERVED(TeamBattleUnlocked, _teamBattleUnlocked);
    VT_FIELD(TeamBattleButtonAnimated);
    VT_PROPERTY(TeamBattleType, TeamBattleType);
    VT_OBSERVED(TournamentModeIsActive, _tournamentModeIsActive);

    VT_FIELD(LastBattleMode);
    VT_FIELD(LastBattleDateTime);
    VT_FIELD(PrevKills);
    VT_OBSERVED(Kills, _kills);
    VT_OBSERVED(KillsForChest, _killsForChest);
    VT_FIELD(WinCount);
    VT_FIELD(TodayWinCoinCount);
    VT_FIELD(TodayWinCount);
    VT_FIELD(WinCountDateTime);
    VT_FIELD(LastThreeDuelResults);
    VT_FIELD(LastProcessedMatchReportId);

    VT_OBSERVED(Monet, _monet);
    VT_OBSERVED(Gems, _gems);
    VT_OBSERVED(CurrentChestKeys, _currentChestKeys);
    VT_OBSERVED(QuestPoints, _questPoints);

    VT_OBSERVED(ActiveCardsIds, _activeCardsIds);
    VT_PROPERTY(ActiveCardsSet, ActiveCardsSet);
    VT_OBSERVED(ActiveSetIndex, _activeSetIndex);
    VT_OBSERVED(CardsIds, _cardsIds);

    VT_FIELD(ChestDataVersion);
    VT_FIELD(TomeNotified);
    VT_FIELD(FreeTomesOpen);
    VT_FIELD(StartTomesOpen);
    VT_FIELD(DateOfOpeningOfTheLastTome);
    VT_FIELD(TomesGottenCount);
    VT_FIELD(RankedChestsUnlocked);
    VT_PROPERTY(OpeningChest, OpeningChest);
    VT_PROPERTY(OpeningChestList, OpeningChestList);
    VT_FIELD(AnimatedChests);
    VT_OBSERVED(Chests, _chests);
    VT_OBSERVED(BoughtChests, _boughtChests);
    VT_OBSERVED(ChestsForKills, _chestsForKills);
    VT_OBSERVED(FreeTome, _freeTome);
    VT_OBSERVED(QuestChest, _questChest);
    VT_OBSERVED(DailyGiftChest, _dailyGiftChest);
    VT_FIELD(RandomSeed);
    VT_FIELD(RandomChestOffset);
    VT_FIELD(RandomRankedChestOffset);
    VT_FIELD(RandomLegendaryChestOffset);
    VT_FIELD(RandomSeedFreeTome);
    VT_FIELD(RandomFreeTomeOffSet);
    VT_FIELD(QuestChestRandomSeed);
    VT_FIELD(QuestChestRandomOffset);
    VT_FIELD(StartQuestChestOpen);

    VT_FIELD(RepeatingDailyQuestsGetDateTime);
    VT_FIELD(DailyQuestsGetDateTime);
    VT_FIELD(DailyQuestsReRollDateTime);
    VT_OBSERVED(CurrentDailyQuestList, _currentDailyQuestList);
    VT_FIELD(CompletedBasicQuestList);
    VT_PROPERTY(CurrentDailyQuestPool, CurrentDailyQuestPool);
    VT_PROPERTY(CurrentDifficultiesPool, CurrentDifficultiesPool);
    VT_PROPERTY(CurrentRewardPool, CurrentRewardPool);
    VT_PROPERTY(CurrentGiftPool, CurrentGiftPool);
    VT_FIELD(CompletedQuestCount);
    VT_FIELD(DailyGiftGetDateTime);
    VT_FIELD(DailyGiftClaimDateTime);
    VT_FIELD(TotalGiftsCount);
    VT_OBSERVED(CurrentDailyGiftList, _currentDailyGiftList);

    VT_FIELD(DailyOfferGiftPrevRange);
    VT_FIELD(DailyOfferSpecialGiftPrevRange);
    VT_FIELD(DailyOfferReceivedDateTime);
    VT_PROPERTY(DailyOfferRaritySlotList, DailyOfferRaritySlotList);
    VT_PROPERTY(DailyOfferCurrentList, DailyOfferCurrentList);
    VT_PROPERTY(DailyOfferPrevList, DailyOfferPrevList);
    VT_PROPERTY(DailyOfferCardList, DailyOfferCardList);
    VT_PROPERTY(DailyOfferGiftList, DailyOfferGiftList);
    VT_PROPERTY(DailyOfferSpecialGiftList, DailyOfferSpecialGiftList);
    VT_PROPERTY(DailyOfferSpecialCardList, DailyOfferSpecialCardList);
    VT_PROPERTY(SpecialOffers, SpecialOffers);
    VT_FIELD(UsedSpecialOffers);
    VT_PROPERTY(IAPTransactions, IAPTransactions);

    VT_FIELD(PrevSquadId);
    VT_FIELD(PrevClanId);
    VT_OBSERVED(ClanId, _clanId);
    VT_FIELD(ClanName);
    VT_FIELD(PreferredMap);
    VT_FIELD(PreferredTeam);
    VT_FIELD(AllowsSendInvite);
    VT_FIELD(AllowsAddThroughProfile);
    VT_FIELD(AllowsFindProfileInSearch);
    VT_FIELD(AllowsFriendsSeeActivity);
    VT_FIELD(NextHelpRequestDateTime);
    VT_FIELD(DonateCount);
    VT_FIELD(NextDonateCountResetDateTime);
    VT_FIELD(SentGiftToFriends);
    VT_FIELD(FriendsGiftsResetTime);
    VT_FIELD(TotalGaveGiftsToFriends);
    VT_FIELD(GaveGiftsToFriendsThisWeek);
    VT_FIELD(GaveGiftsPerDay);

    VT_OBSERVED(TutorialBigState, _tutorialBigState);
    VT_FIELD(UITutorialStep);
    VT_FIELD(TutorialFinishingDate);
    VT_FIELD(LastCriticalNewsPublicationDateTime);
    VT_FIELD(LastNewsPublicationDateTime);
    VT_FIELD(PptosAcceptanceDate);
    VT_OBSERVED(LatestAcceptedPptosVersion, _latestAcceptedPptosVersion);
    VT_FIELD(AcquiredLoginRewardDay);
    VT_FIELD(LastLrWindowShowDate);
    VT_FIELD(UnlockedLoginRewardDay);
}

namespace {

// UpdateFromData leaves exactly this many customization offers and received times in the model,
// whatever the length of the record's lists.
constexpr std::size_t CustomizationOfferCount = 3;

// The comparison handed to the text observables and to the list of active card ids; it is exact,
// so a difference in case counts as a difference.
bool SameText(const std::string& a, const std::string& b) {
    return a == b;
}

std::string ChestGuid(const Models::ChestModel& chest) {
    return chest.GUID;
}
// Has to yield the same identity as ChestGuid does for a model filled from this record. The
// collection compares the two, and a new model whose key matched no record would be removed in the
// same update that added it.
std::string ChestDataGuid(const DC::IChestData& chest) {
    return chest.GetGUID();
}

// Creation and update times: an empty (or absent) text is the current local time.
DateTime StampOrNow(const std::string& text) {
    return text.empty() ? DateTime::Now() : TimeUtils::InnerTimeToUtc(text);
}

// For times that may not have happened yet: both an empty text and the literal word null give no
// value, and other text is converted to UTC.
std::optional<DateTime> OptionalTime(const std::string& text) {
    if (text.empty() || text == "null") {
        return std::nullopt;
    }
    return TimeUtils::InnerTimeToUtc(text);
}

// For members that hold a plain list: an absent list and an empty one become the same here.
template <class T> std::vector<T> ListOrEmpty(const DC::NullableList<T>& list) {
    return list ? *list : std::vector<T>();
}

std::int32_t LargestVersion(const std::vector<DC::PptosAcceptanceDateData>& acceptances) {
    // Starting at 0 makes 0 the answer for a player who has accepted nothing. Keys 2, 5 and 3 give
    // 5, whatever their order.
    std::int32_t largest = 0;
    for (const auto& acceptance : acceptances) {
        largest = std::max(largest, acceptance.Key);
    }
    return largest;
}

} // namespace

// Chooses the key by which each collection recognises its elements across updates: the item id for
// inventory, Id for cards and quests, GUID for chests and gifts. Each pair of functions must read
// the same identity from model and record, or models would be replaced instead of updated and
// views bound to them would lose their source. Two records with one key end up in a single model,
// which holds the later record's data.
ProfileModel::ProfileModel()
    : _nickname(SameText, std::string()),
      _inventory([](const Models::ProfileInventoryItemModel& item) { return item.ItemId; },
                 [](const DC::IProfileInventoryItemData& item) { return item.GetItemId(); }),
      _activeCardsIds(SameText), _cardsIds([](const Models::CardModel& card) { return card.Id; },
                                           [](const DC::ICardData& card) { return card.GetId(); }),
      _chests(ChestGuid, ChestDataGuid), _boughtChests(ChestGuid, ChestDataGuid),
      _chestsForKills(ChestGuid, ChestDataGuid),
      _currentDailyQuestList([](const Models::DailyQuestModel& quest) { return quest.Id; },
                             [](const DC::IDailyQuestData& quest) { return quest.GetId(); }),
      _currentDailyGiftList([](const Models::DailyQuestGiftModel& gift) { return gift.GUID; },
                            [](const DC::IDailyQuestGiftData& gift) { return gift.GetGUID(); }),
      _clanId(SameText, std::string()) {}

// Overwrites the model from the record, top to bottom. The collections raise their events while
// this runs, so a handler that reads other members can meet values from before the update in those
// assigned further down. Times are handled in two ways: some are converted to UTC here, while
// others, such as WinCountDateTime, are copied as the record gives them and are left for their
// readers to convert.
void ProfileModel::UpdateFromData(const DC::IProfileData& data) {
    UserId = data.GetUserId();
    UpdatedAt = StampOrNow(data.GetUpdatedAt());
    CreatedAt = StampOrNow(data.GetCreatedAt());
    UpdateVersion = data.GetUpdateVersion();
    _avatarId.Value(data.GetAvatarId());
    _nickname.Value(data.GetNickname());
    PrevSquadId = data.GetPrevSquadId();
    PrevClanId = data.GetPrevClanId();
    LastBattleMode = data.GetLastBattleMode();
    DeltaLocalTime = data.GetDeltaLocalTime();
    DPUTime = data.GetDPUTime();
    FirstAppOpen = data.GetFirstAppOpen();
    FirstInApp = data.GetFirstInApp();
    NameIsChanged = data.GetNameIsChanged();
    GameRated = data.GetGameRated();
    NotificationRequested = data.GetNotificationRequested();
    CollectionSortModeId = data.GetCollectionSortModeId();
    PrevKills = data.GetPrevKills();
    BotRating = data.GetBotRating();
    WinCount = data.GetWinCount();
    WinStreakForBotRating = data.GetWinStreakForBotRating();
    TeamWinStreakForBotRating = data.GetTeamWinStreakForBotRating();
    LastThreeDuelResults = data.GetLastThreeDuelResults();
    LastDateTimeInApp = TimeUtils::InnerTimeToUtc(data.GetLastDateTimeInApp());
    TodayWinCoinCount = data.GetTodayWinCoinCount();
    TodayWinCount = data.GetTodayWinCount();
    WinCountDateTime = data.GetWinCountDateTime();
    LastBattleDateTime = TimeUtils::InnerTimeToUtc(data.GetLastBattleDataTime());
    SerializationVersion = data.GetSerializationVersion();
    _kills.Value(data.GetKills());
    _killsForChest.Value(data.GetKillsForChest());
    _cheats.Value(data.GetCheats());
    _tournamentModeIsActive.Value(data.GetTournamentModeIsActive());
    _level.Value(data.GetLevel());
    _experience.Value(data.GetExperience());
    _activeSetIndex.Value(data.GetActiveSetIndex());
    _questPoints.Value(data.GetQuestPoints());
    _clanId.Value(data.GetClanId());
    ClanName = data.GetClanName();
    PreferredMap = data.GetPreferredMap();
    PreferredTeam = data.GetPreferredTeam();
    AllowsSendInvite = data.GetAllowsSendInvite();
    AllowsAddThroughProfile = data.GetAllowsAddThroughProfile();
    AllowsFindProfileInSearch = data.GetAllowsFindProfileInSearch();
    AllowsFriendsSeeActivity = data.GetAllowsFriendsSeeActivity();
    // The active ids are set before the cards, so a handler of the card collection's events
    // already sees which cards are active.
    _activeCardsIds.SetData(ListOrEmpty(data.GetActiveCardsIds()));
    ModelUtils::UpdateList(_activeCardsSet, data.GetActiveCardsSet());
    _cardsIds.UpdateFromData(data.GetCardsIds());
    ChestDataVersion = data.GetChestDataVersion();
    TomeNotified = data.GetTomeNotified();
    FreeTomesOpen = data.GetFreeTomesOpen();
    StartTomesOpen = data.GetStartTomesOpen();
    DateOfOpeningOfTheLastTome = data.GetDateOfOpeningOfTheLastTome();
    TomesGottenCount = data.GetTomesGottenCount();
    RankedChestsUnlocked = data.GetRankedChestsUnlocked();
    // This model is a direct member and is updated in place, so it exists even when no chest is
    // being opened. The free, quest and daily gift chests below sit in holders that can be empty.
    _openingChest.UpdateFrom(data.GetOpeningChest());
    ModelUtils::UpdateList(_openingChestList, data.GetOpeningChestList());
    _chests.UpdateFromData(data.GetChests());
    AnimatedChests = ListOrEmpty(data.GetAnimatedChests());
    _boughtChests.UpdateFromData(data.GetBoughtChests());
    _chestsForKills.UpdateFromData(data.GetChestsForKills());
    _freeTome.UpdateFromData(data.GetFreeTome());
    _questChest.UpdateFromData(data.GetQuestChest());
    _dailyGiftChest.UpdateFromData(data.GetDailyGiftChest());
    RandomSeed = data.GetRandomSeed();
    RandomChestOffset = data.GetRandomChestOffset();
    RandomRankedChestOffset = data.GetRandomRankedChestOffset();
    RandomLegendaryChestOffset = data.GetRandomLegendaryChestOffset();
    RandomSeedFreeTome = data.GetRandomSeedFreeTome();
    RandomFreeTomeOffSet = data.GetRandomFreeTomeOffSet();
    LeagueTopNumber = data.GetLeagueTopNumber();
    LeagueTopIds = data.GetLeagueTopIds();
    LeagueTopSavedDateTime = data.GetLeagueTopSavedDateTime();
    // The record and the model name this value differently, as they do for LastBattleDateTime and
    // DailyOfferReceivedDateTime, so a search for the model's name alone misses the getter.
    HighestPlaceInGlobalTop = data.GetHigherPlaceInGlobalTop();
    // A record without a league leaves the holder empty, which is why LeagueDataIsValid tests for
    // null before it reads the number.
    _league.UpdateFromData(data.GetLeague());
    IsInitialCustomizationShown = data.GetIsInitialCustomizationShown();
    _equipment.UpdateFrom(data.GetEquipment());
    SkinList = data.GetSkinList();
    ModelUtils::UpdateList(_iapTransactions, data.GetIAPTransactionData());
    _tutorialBigState.Value(data.GetTutorial_Big_State());
    UITutorialStep = data.GetUITutorialStep();
    TutorialFinishingDate = OptionalTime(data.GetTutorialFinishingDate());
    NextHelpRequestDateTime = TimeUtils::InnerTimeToUtc(data.GetNextHelpRequestDateTime());
    DonateCount = data.GetDonateCount();
    NextDonateCountResetDateTime = data.GetNextDonateCountResetDateTime();
    SentGiftToFriends = ListOrEmpty(data.GetSentGiftToFriends());
    FriendsGiftsResetTime = TimeUtils::InnerTimeToUtc(data.GetFriendsGiftsResetTime());
    TotalGaveGiftsToFriends = data.GetTotalGaveGiftsToFriends();
    GaveGiftsToFriendsThisWeek = data.GetGaveGiftsToFriendsThisWeek();
    GaveGiftsPerDay = data.GetGaveGiftsPerDay();
    _analytics.UpdateFrom(data.GetProfileAnalyticsData());
    MaxAchievedLeagueId = data.GetMaxAchievedLeagueId();
    DailyOfferGiftPrevRange = data.GetDailyOfferGiftPrevRange();
    DailyOfferSpecialGiftPrevRange = data.GetDailyOfferSpecialGiftPrevRange();
    DailyOfferReceivedDateTime = data.GetDailyOfferGottenDateTime();
    ModelUtils::UpdateList(_dailyOfferRaritySlotList, data.GetDailyOfferRaritySlotList());
    ModelUtils::UpdateList(_dailyOfferCurrentList, data.GetDailyOfferCurrentList());
    ModelUtils::UpdateList(_dailyOfferPrevList, data.GetDailyOfferPrevList());
    ModelUtils::UpdateList(_dailyOfferCardList, data.GetDailyOfferCardList());
    ModelUtils::UpdateList(_dailyOfferGiftList, data.GetDailyOfferGiftList());
    ModelUtils::UpdateList(_dailyOfferSpecialGiftList, data.GetDailyOfferSpecialGiftList());
    ModelUtils::UpdateList(_dailyOfferSpecialCardList, data.GetDailyOfferSpecialCardList());
    ModelUtils::UpdateList(_specialOffers, data.GetSpecialOffers());
    UsedSpecialOffers = data.GetUsedSpecialOffers();
    RepeatingDailyQuestsGetDateTime = data.GetRepeatingDailyQuestsGetDateTime();
    DailyQuestsGetDateTime = data.GetDailyQuestsGetDateTime();
    // Kept in the record's own form; CanRetakeQuestForFree converts it to UTC each time it is
    // asked.
    DailyQuestsReRollDateTime = data.GetDailyQuestsReRollDateTime();
    _currentDailyQuestList.UpdateFromData(data.GetCurrentDailyQuestList());
    CompletedBasicQuestList = data.GetCompletedBasicQuestList();
    _currentDailyQuestPool.UpdateFrom(data.GetCurrentDailyQuestPool());
    _currentDifficultiesPool.UpdateFrom(data.GetCurrentDifficultiesPool());
    _currentRewardPool.UpdateFrom(data.GetCurrentRewardPool());
    CompletedQuestCount = data.GetCompletedQuestCount();
    QuestChestRandomSeed = data.GetQuestChestRandomSeed();
    QuestChestRandomOffset = data.GetQuestChestRandomOffset();
    StartQuestChestOpen = data.GetStartQuestChestOpen();
    DailyGiftGetDateTime = data.GetDailyGiftGetDateTime();
    DailyGiftClaimDateTime = data.GetDailyGiftClaimDateTime();
    TotalGiftsCount = data.GetTotalGiftsCount();
    _currentDailyGiftList.UpdateFromData(data.GetCurrentDailyGiftList());
    _currentGiftPool.UpdateFrom(data.GetCurrentGiftPool());
    LastCriticalNewsPublicationDateTime = TimeUtils::InnerTimeToUtc(data.GetLastCriticalNewsPublicationDateTime());
    LastNewsPublicationDateTime = TimeUtils::InnerTimeToUtc(data.GetLastNewsPublicationDateTime());
    _monet.Value(data.GetMonet());
    _gems.Value(data.GetGems());
    _currentChestKeys.Value(data.GetCurrentChestKeys());
    Rating = data.GetRating();
    MaximumTypedRating = data.GetMaximumTypedRating();
    _realRating.Value(data.GetRealRating());
    RealRatingUpdatedTime = TimeUtils::InnerTimeToUtc(data.GetRealRatingUpdatedTime());
    _teamBattleUnlocked.Value(data.GetTeamBattleUnlocked());
    CommitId = data.GetCommitId();
    TeamBattleButtonAnimated = data.GetTeamBattleButtonAnimated();
    IsFakeProfile = data.GetIsFakeProfile();
    _fakeProfileData.UpdateFrom(data.GetFakeProfileData());
    LastProcessedMatchReportId = data.GetLastProcessedMatchReportId();
    PptosAcceptanceDate = data.GetPptosAcceptanceDate();
    // Reads the field assigned on the line above, so the two must stay in this order; otherwise
    // the version would come from the previous record's acceptances.
    _latestAcceptedPptosVersion.Value(LargestVersion(PptosAcceptanceDate));
    // The getter returns a reference, so the pointer passed on is never null and the customization
    // cannot be cleared the way the league or a single chest can.
    _customization.UpdateFromData(&data.GetCustomization());
    _inventory.UpdateFromData(data.GetInventory());
    ModelUtils::UpdateList(_customizationOffers, data.GetCustomizationOffers());
    // Only ever shortens: with five records the last two models are dropped, and with two records
    // the size stays at two. Growing by resize would add null pointers, so the loop below fills
    // the gap with real default models.
    _customizationOffers.resize(std::min(_customizationOffers.size(), CustomizationOfferCount));
    while (_customizationOffers.size() < CustomizationOfferCount) {
        // With two records this adds one blank offer. UpdateList trims that blank again on the
        // next update with two records and a new one is made, so only the models backed by a
        // record keep their identity.
        _customizationOffers.push_back(std::make_shared<Models::DailyOfferModel>());
    }
    _customizationOfferReceivedDateTime = data.GetCustomizationOfferReceivedDateTime();
    // Brings the times to the same length as the offers, so that an index valid for one is valid
    // for the other; missing entries are default values.
    _customizationOfferReceivedDateTime.resize(CustomizationOfferCount);
    ModelUtils::UpdateList(_customizationOfferPools, data.GetCustomizationOfferPools());
    _customizationChosenRecolors = data.GetCustomizationChosenRecolors();
    PreviousSeasonRealRating = data.GetPreviousSeasonRealRating();
    CurrentSeasonId = data.GetCurrentSeasonId();
    ModelUtils::UpdateList(_seasonsHistory, data.GetSeasonsHistory());
    // Must run after both CurrentSeasonId and the history have been updated, since it matches one
    // against the other.
    auto current = std::find_if(_seasonsHistory.begin(), _seasonsHistory.end(),
                                [&](const auto& season) { return season->Id == CurrentSeasonId; });
    // Shares the model held in the history instead of copying it, so both show the same data. When
    // no season has the current id, the value is none.
    _currentSeason.Value(current != _seasonsHistory.end() ? *current : nullptr);
    _trophyRoadRating.Value(data.GetTrophyRoadRating());
    AcquiredLoginRewardDay = data.GetAcquiredLoginRewardDay();
    LastLrWindowShowDate = OptionalTime(data.GetLastLrWindowShowDate());
    UnlockedLoginRewardDay = data.GetUnlockedLoginRewardDay();
    _ownedAvatarsId = data.GetOwnedAvatarsId();
}

// Stages 0 and 1 count as the hard part. Stage 2 is still within the tutorial for TutorialIsActive
// but no longer hard, and a negative stage or one above 2 is outside both.
bool ProfileModel::HardTutorialIsActive() const {
    const std::int32_t stage = _tutorialBigState.Value();
    return stage == 0 || stage == 1;
}

bool ProfileModel::TutorialIsActive() const {
    const std::int32_t stage = _tutorialBigState.Value();
    return stage >= 0 && stage <= 2;
}

bool ProfileModel::IsFirstRun() const {
    return _tutorialBigState.Value() == 0;
}

// Finds a card among those the player has, by a linear search on its id. Null means that the
// player does not have it, which says nothing about whether the game knows such a card.
std::shared_ptr<Models::CardModel> ProfileModel::GetCard(std::string_view cardId) const {
    for (const auto& card : _cardsIds.Value()) {
        if (card->Id == cardId) {
            return card;
        }
    }
    return nullptr;
}

// A card the player does not have answers 0, so callers need no null check but cannot tell that
// case from a stored level of 0.
std::int32_t ProfileModel::GetCardLevel(std::string_view cardId) const {
    auto card = GetCard(cardId);
    return card ? card->Level().Value() : 0;
}

std::int32_t ProfileModel::GetCardCount(std::string_view cardId) const {
    auto card = GetCard(cardId);
    return card ? card->Count().Value() : 0;
}

bool ProfileModel::IsActiveCard(std::string_view cardId) const {
    const auto& active = _activeCardsIds.Value();
    return std::find(active.begin(), active.end(), cardId) != active.end();
}

// Tells whether the card could go up one level if addedCount more copies were added to those held.
// It looks at copies and the level cap only, not at any price. A card the player does not have
// answers false, however many copies would be added.
bool ProfileModel::IsCanCardUpgrade(std::string_view id, std::int32_t addedCount) const {
    auto card = GetCard(id);
    if (!card) {
        return false;
    }
    auto record = RegistryData::GetDataById<DC::CardServerData>(id);
    auto balance = RecordsRegistryData::CardUpgradeBalance();
    if (!record || !balance) {
        KLogger::LogErrorFormat("[ProfileModel] card \"{0}\" has no game data or upgrade balance", id);
        return false;
    }
    const std::int32_t level = card->Level().Value();
    // Checked before the cost is looked up, so the balance is never asked for a level beyond the
    // rarity's maximum.
    if (level >= balance->GetMaxLevel(record->Rarity())) {
        return false;
    }
    // The cost is that of the next level, hence level + 1. If that level needs 10 copies, 8 held
    // with 2 added are enough, while 8 with 1 added are not.
    return card->Count().Value() + addedCount >= balance->GetCardCountToUpgrade(record->Rarity(), level + 1);
}

// Relies on each card's own CanUpgrade and not on IsCanCardUpgrade. The first match is by
// collection order, in which surviving cards keep their places and new ones are appended, so it
// can differ from the order in the latest record.
std::shared_ptr<Models::CardModel> ProfileModel::GetFirstUpgradableCard() const {
    for (const auto& card : _cardsIds.Value()) {
        if (card->CanUpgrade()) {
            return card;
        }
    }
    return nullptr;
}

std::shared_ptr<Models::CardModel> ProfileModel::GetRandomNotActiveCard() const {
    std::vector<std::shared_ptr<Models::CardModel>> candidates;
    for (const auto& card : _cardsIds.Value()) {
        if (!IsActiveCard(card->Id)) {
            candidates.push_back(card);
        }
    }
    // Without candidates there is no valid index to draw, so this has to come before the random
    // pick.
    if (candidates.empty()) {
        return nullptr;
    }
    // The size is passed as the upper bound, so the pick relies on Range leaving that bound out:
    // with three candidates the index must be 0, 1 or 2.
    return candidates[static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int>(candidates.size())))];
}

// Valid means exactly five sets, each with a name. The size is tested as well because none_of is
// true for an empty list.
bool ProfileModel::CardSetDataIsValid() const {
    return _activeCardsSet.size() == 5 && std::none_of(_activeCardsSet.begin(), _activeCardsSet.end(),
                                                       [](const auto& set) { return set->Name.empty(); });
}

// Fails as soon as one quest offers a card that is marked as coming soon. A reward whose id finds
// no card record is passed over, and an empty quest list is valid.
bool ProfileModel::DailyQuestDataIsValid() const {
    for (const auto& quest : _currentDailyQuestList.Value()) {
        for (const auto& reward : quest->Rewards()) {
            auto card = RegistryData::GetDataById<DC::CardServerData>(reward->ItemId);
            if (card && card->IsComingSoon()) {
                return false;
            }
        }
    }
    return true;
}

// Checks the stored league against the one that the trophy road gives for the player's real
// rating; both the league number and the stage have to agree.
bool ProfileModel::LeagueDataIsValid() const {
    auto road = MetaRegistryData::TrophyRoadServerData();
    if (!road) {
        KLogger::LogError("[ProfileModel] there is no trophy road data to check the league against");
        // Without the road nothing can be compared, so the data is let through with a logged error
        // instead of being reported as wrong. A missing league below is different: it counts as
        // invalid.
        return true;
    }
    const std::shared_ptr<LeagueModel>& league = _league.Value();
    if (!league) {
        return false;
    }
    const DC::TrophyRoad::League expected = road->GetLeague(CommonExtensions::SaturateToInt32(_realRating.Value()));
    return expected.Id == league->Number().Value() && expected.StageId == league->StageId().Value();
}

bool ProfileModel::TeamBattleDataIsValid() const {
    auto application = RecordsRegistryData::PlayerApplicationData();
    if (!application) {
        KLogger::LogError("[ProfileModel] there is no player application data to check team battles against");
        return true;
    }
    // Compares both ways, so a flag that is set too early fails just like one that is missing.
    // With a required number of 4, an achieved 4 needs the flag set and an achieved 3 needs it
    // unset.
    return _teamBattleUnlocked.Value() == (MaxAchievedLeagueId >= application->TeamBattleRequiredLeagueNumber);
}

bool ProfileModel::GetChestAnimationStatus(std::string_view guid) const {
    return std::find(AnimatedChests.begin(), AnimatedChests.end(), guid) != AnimatedChests.end();
}

// An opening chest may be recorded in the single slot or in the list, so both are searched.
bool ProfileModel::IsOpeningChest(std::string_view guid) const {
    return _openingChest.GUID == guid || std::any_of(_openingChestList.begin(), _openingChestList.end(),
                                                     [&](const auto& chest) { return chest->GUID == guid; });
}

// Searches the three collections first and the three single chests after them, and returns the
// first match. The result is the model held by the profile, not a copy, so changes made through it
// show in the profile. Opening chests are not searched here; IsOpeningChest covers those.
std::shared_ptr<Models::ChestModel> ProfileModel::GetChest(std::string_view guid) const {
    // Looping over addresses avoids copying the collections, and it works only while all three
    // have the same type; a chest collection of another type would need its own loop.
    for (const auto* chests : {&_chests, &_chestsForKills, &_boughtChests}) {
        for (const auto& chest : chests->Value()) {
            if (chest->GUID == guid) {
                return chest;
            }
        }
    }
    for (const auto* single : {&_freeTome, &_questChest, &_dailyGiftChest}) {
        // A holder is empty when the record had no such chest, so the pointer is tested before its
        // GUID is read.
        if (const auto& chest = single->Value(); chest && chest->GUID == guid) {
            return chest;
        }
    }
    return nullptr;
}

// Compares calendar days, not elapsed hours: after a re-roll at 23:50, a call at 00:10 the next
// day answers true, while a second call on the same day answers false. The stored time is turned
// into UTC, so now has to be UTC too for the days to line up.
bool ProfileModel::CanRetakeQuestForFree(const DateTime& now) const {
    return TimeUtils::InnerTimeToUtc(DailyQuestsReRollDateTime).Date() < now.Date();
}

} // namespace VT
