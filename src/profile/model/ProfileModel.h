#pragma once

#include "core/observables/ObservableCollection.h"
#include "core/observables/ReadOnlyObservable.h"
#include "core/util/DateTime.h"
#include "data/profile/ProfileData.h"
#include "engine/reflect/Reflect.h"
#include "profile/model/ACachedModel.h"
#include "profile/model/CardModels.h"
#include "profile/model/ChestModel.h"
#include "profile/model/CustomizationModels.h"
#include "profile/model/DailyQuestModels.h"
#include "profile/model/LeagueModel.h"
#include "profile/model/ObservableModel.h"
#include "profile/model/ObservableModelCollection.h"
#include "profile/model/ObservedMembers.h"
#include "profile/model/OfferModels.h"
#include "profile/model/ProfileSubModels.h"
#include "profile/model/TimedPoolModel.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace VT {

// A player's profile as the client shows it: an observable model filled from the profile record, for the
// current player and for other players' profiles. It changes only through UpdateFrom, which brings every
// member to the record's value in a fixed order (an observer of one member sees the members before it
// already updated), reusing every element model, list and observable so that bound views stay attached and
// only real changes notify; the keyed collections raise their collection-changed event on every update, and
// OnChanged follows every update.
//
// Its public members carry the record's member names (the model's names where the record renames them
// through its convertible marks) and are registered under them, because the persistence side builds a
// record from a model by name. Observables are registered as their values.
//
// Lists the record shares in the original (SkinList, LastThreeDuelResults, AnimatedChests, ...) are copies
// here: a model never refers into the record it was filled from.
class ProfileModel : public ACachedModel<DataContainers::IProfileData>, public ObservedMembers<ProfileModel> {
    VT_REFLECTABLE(ProfileModel);

public:
    template <class M> using ModelList = std::vector<std::shared_ptr<M>>;
    template <class M, class D> using KeyedModels = ObservableModelCollection<std::string, M, D>;
    template <class M> using ModelCollection = ReadOnlyObservableCollection<std::shared_ptr<M>>;
    template <class M> using ModelValue = ReadOnlyObservable<std::shared_ptr<M>>;

    static constexpr std::string_view TeamBattleTypeName = "TEAM3x3";

    ProfileModel();

    // Identity, times and housekeeping.
    std::string UserId;
    DateTime UpdatedAt;
    DateTime CreatedAt;
    std::string UpdateVersion;
    std::optional<std::int32_t> CommitId;
    std::int32_t SerializationVersion = 0;
    double DeltaLocalTime = 0;
    std::string DPUTime;
    bool FirstAppOpen = false;
    bool FirstInApp = false;
    bool NameIsChanged = false;
    bool GameRated = false;
    bool NotificationRequested = false;
    std::int32_t CollectionSortModeId = 0;
    DateTime LastDateTimeInApp;
    ReadOnlyObservable<bool>& Cheats() { return _cheats; }
    const ReadOnlyObservable<bool>& Cheats() const { return _cheats; }
    bool IsFakeProfile = false;
    const FakeProfileModel& FakeProfileData() const { return _fakeProfileData; }
    const ProfileAnalyticsModel& Analytics() const { return _analytics; }

    // Appearance and belongings.
    ReadOnlyObservable<std::int32_t>& AvatarId() { return _avatarId; }
    const ReadOnlyObservable<std::int32_t>& AvatarId() const { return _avatarId; }
    ReadOnlyObservable<std::string>& Nickname() { return _nickname; }
    const ReadOnlyObservable<std::string>& Nickname() const { return _nickname; }
    ReadOnlyObservable<std::int32_t>& Level() { return _level; }
    const ReadOnlyObservable<std::int32_t>& Level() const { return _level; }
    ReadOnlyObservable<std::int32_t>& Experience() { return _experience; }
    const ReadOnlyObservable<std::int32_t>& Experience() const { return _experience; }
    const std::vector<std::string>& OwnedAvatarsId() const { return _ownedAvatarsId; }
    const EquipmentModel& Equipment() const { return _equipment; }
    DataContainers::NullableList<std::string> SkinList;
    bool IsInitialCustomizationShown = false;
    ModelValue<Models::ProfileCustomizationModel>& Customization() { return _customization; }
    const ModelValue<Models::ProfileCustomizationModel>& Customization() const { return _customization; }
    ModelCollection<Models::ProfileInventoryItemModel>& Inventory() { return _inventory; }
    const ModelCollection<Models::ProfileInventoryItemModel>& Inventory() const { return _inventory; }
    const ModelList<Models::DailyOfferModel>& CustomizationOffers() const { return _customizationOffers; }
    const std::vector<std::string>& CustomizationOfferReceivedDateTime() const {
        return _customizationOfferReceivedDateTime;
    }
    const ModelList<Models::TimedPoolModel>& CustomizationOfferPools() const { return _customizationOfferPools; }
    const std::map<std::string, std::string>& CustomizationChosenRecolors() const {
        return _customizationChosenRecolors;
    }

    // Rating, league and seasons.
    ReadOnlyObservable<std::int64_t>& RealRating() { return _realRating; }
    const ReadOnlyObservable<std::int64_t>& RealRating() const { return _realRating; }
    // The displayed rating the record derives from RealRating.
    std::int64_t Rating = 0;
    std::int64_t MaximumTypedRating = 0;
    DateTime RealRatingUpdatedTime;
    std::int32_t BotRating = 0;
    std::int32_t WinStreakForBotRating = 0;
    std::int32_t TeamWinStreakForBotRating = 0;
    ReadOnlyObservable<std::int32_t>& TrophyRoadRating() { return _trophyRoadRating; }
    const ReadOnlyObservable<std::int32_t>& TrophyRoadRating() const { return _trophyRoadRating; }
    ModelValue<LeagueModel>& League() { return _league; }
    const ModelValue<LeagueModel>& League() const { return _league; }
    std::int32_t MaxAchievedLeagueId = 0;
    std::int32_t LeagueTopNumber = 0;
    std::string LeagueTopIds;
    std::string LeagueTopSavedDateTime;
    std::int32_t HighestPlaceInGlobalTop = 0;
    std::int32_t PreviousSeasonRealRating = 0;
    std::string CurrentSeasonId;
    const ModelList<SeasonModel>& SeasonsHistory() const { return _seasonsHistory; }
    // The entry of SeasonsHistory whose Id is CurrentSeasonId; none when no entry has it.
    ModelValue<SeasonModel>& CurrentSeason() { return _currentSeason; }
    const ModelValue<SeasonModel>& CurrentSeason() const { return _currentSeason; }
    ReadOnlyObservable<bool>& TeamBattleUnlocked() { return _teamBattleUnlocked; }
    const ReadOnlyObservable<bool>& TeamBattleUnlocked() const { return _teamBattleUnlocked; }
    bool TeamBattleButtonAnimated = false;
    // Always "TEAM3x3", whatever the record says (so every record made from a model carries it).
    std::string TeamBattleType() const { return std::string(TeamBattleTypeName); }
    ReadOnlyObservable<bool>& TournamentModeIsActive() { return _tournamentModeIsActive; }
    const ReadOnlyObservable<bool>& TournamentModeIsActive() const { return _tournamentModeIsActive; }

    // Battle statistics.
    std::int32_t LastBattleMode = 0;
    DateTime LastBattleDateTime;
    std::int32_t PrevKills = 0;
    ReadOnlyObservable<std::int32_t>& Kills() { return _kills; }
    const ReadOnlyObservable<std::int32_t>& Kills() const { return _kills; }
    ReadOnlyObservable<std::int32_t>& KillsForChest() { return _killsForChest; }
    const ReadOnlyObservable<std::int32_t>& KillsForChest() const { return _killsForChest; }
    std::int32_t WinCount = 0;
    std::int32_t TodayWinCoinCount = 0;
    std::int32_t TodayWinCount = 0;
    std::string WinCountDateTime;
    DataContainers::NullableList<bool> LastThreeDuelResults;
    std::string LastProcessedMatchReportId;

    // Currencies: gold (Monet) and gems.
    ReadOnlyObservable<std::int32_t>& Monet() { return _monet; }
    const ReadOnlyObservable<std::int32_t>& Monet() const { return _monet; }
    ReadOnlyObservable<std::int32_t>& Gems() { return _gems; }
    const ReadOnlyObservable<std::int32_t>& Gems() const { return _gems; }
    ReadOnlyObservable<std::int32_t>& CurrentChestKeys() { return _currentChestKeys; }
    const ReadOnlyObservable<std::int32_t>& CurrentChestKeys() const { return _currentChestKeys; }
    ReadOnlyObservable<std::int32_t>& QuestPoints() { return _questPoints; }
    const ReadOnlyObservable<std::int32_t>& QuestPoints() const { return _questPoints; }

    // Cards.
    ReadOnlyObservableCollection<std::string>& ActiveCardsIds() { return _activeCardsIds; }
    const ReadOnlyObservableCollection<std::string>& ActiveCardsIds() const { return _activeCardsIds; }
    const ModelList<Models::CardSetModel>& ActiveCardsSet() const { return _activeCardsSet; }
    ReadOnlyObservable<std::int32_t>& ActiveSetIndex() { return _activeSetIndex; }
    const ReadOnlyObservable<std::int32_t>& ActiveSetIndex() const { return _activeSetIndex; }
    ModelCollection<Models::CardModel>& CardsIds() { return _cardsIds; }
    const ModelCollection<Models::CardModel>& CardsIds() const { return _cardsIds; }

    // Chests and tomes.
    std::int32_t ChestDataVersion = 0;
    bool TomeNotified = false;
    std::int32_t FreeTomesOpen = 0;
    std::int32_t StartTomesOpen = 0;
    std::string DateOfOpeningOfTheLastTome;
    std::int32_t TomesGottenCount = 0;
    bool RankedChestsUnlocked = false;
    const Models::OpeningChestModel& OpeningChest() const { return _openingChest; }
    const ModelList<Models::OpeningChestModel>& OpeningChestList() const { return _openingChestList; }
    std::vector<std::string> AnimatedChests;
    ModelCollection<Models::ChestModel>& Chests() { return _chests; }
    const ModelCollection<Models::ChestModel>& Chests() const { return _chests; }
    ModelCollection<Models::ChestModel>& BoughtChests() { return _boughtChests; }
    const ModelCollection<Models::ChestModel>& BoughtChests() const { return _boughtChests; }
    ModelCollection<Models::ChestModel>& ChestsForKills() { return _chestsForKills; }
    const ModelCollection<Models::ChestModel>& ChestsForKills() const { return _chestsForKills; }
    ModelValue<Models::ChestModel>& FreeTome() { return _freeTome; }
    const ModelValue<Models::ChestModel>& FreeTome() const { return _freeTome; }
    ModelValue<Models::ChestModel>& QuestChest() { return _questChest; }
    const ModelValue<Models::ChestModel>& QuestChest() const { return _questChest; }
    ModelValue<Models::ChestModel>& DailyGiftChest() { return _dailyGiftChest; }
    const ModelValue<Models::ChestModel>& DailyGiftChest() const { return _dailyGiftChest; }
    std::int32_t RandomSeed = 0;
    std::int32_t RandomChestOffset = 0;
    std::int32_t RandomRankedChestOffset = 0;
    std::int32_t RandomLegendaryChestOffset = 0;
    std::int32_t RandomSeedFreeTome = 0;
    std::int32_t RandomFreeTomeOffSet = 0;
    std::int32_t QuestChestRandomSeed = 0;
    std::int32_t QuestChestRandomOffset = 0;
    std::uint8_t StartQuestChestOpen = 0;

    // Quests and daily gifts.
    std::string RepeatingDailyQuestsGetDateTime;
    std::string DailyQuestsGetDateTime;
    std::string DailyQuestsReRollDateTime;
    ModelCollection<Models::DailyQuestModel>& CurrentDailyQuestList() { return _currentDailyQuestList; }
    const ModelCollection<Models::DailyQuestModel>& CurrentDailyQuestList() const { return _currentDailyQuestList; }
    DataContainers::NullableList<std::string> CompletedBasicQuestList;
    const Models::TimedPoolModel& CurrentDailyQuestPool() const { return _currentDailyQuestPool; }
    const Models::TimedPoolModel& CurrentDifficultiesPool() const { return _currentDifficultiesPool; }
    const Models::TimedPoolModel& CurrentRewardPool() const { return _currentRewardPool; }
    const Models::TimedPoolModel& CurrentGiftPool() const { return _currentGiftPool; }
    std::int32_t CompletedQuestCount = 0;
    std::string DailyGiftGetDateTime;
    std::string DailyGiftClaimDateTime;
    std::int32_t TotalGiftsCount = 0;
    ModelCollection<Models::DailyQuestGiftModel>& CurrentDailyGiftList() { return _currentDailyGiftList; }
    const ModelCollection<Models::DailyQuestGiftModel>& CurrentDailyGiftList() const { return _currentDailyGiftList; }

    // Offers and purchases.
    std::int64_t DailyOfferGiftPrevRange = 0;
    std::int64_t DailyOfferSpecialGiftPrevRange = 0;
    std::string DailyOfferReceivedDateTime;
    const ModelList<Models::DailyOfferSlotModel>& DailyOfferRaritySlotList() const { return _dailyOfferRaritySlotList; }
    const ModelList<Models::DailyOfferModel>& DailyOfferCurrentList() const { return _dailyOfferCurrentList; }
    const ModelList<Models::DailyOfferModel>& DailyOfferPrevList() const { return _dailyOfferPrevList; }
    const ModelList<Models::DailyOfferModel>& DailyOfferCardList() const { return _dailyOfferCardList; }
    const ModelList<Models::DailyOfferModel>& DailyOfferGiftList() const { return _dailyOfferGiftList; }
    const ModelList<Models::DailyOfferModel>& DailyOfferSpecialGiftList() const { return _dailyOfferSpecialGiftList; }
    const ModelList<Models::DailyOfferModel>& DailyOfferSpecialCardList() const { return _dailyOfferSpecialCardList; }
    const ModelList<Models::SpecialOfferModel>& SpecialOffers() const { return _specialOffers; }
    DataContainers::NullableList<std::string> UsedSpecialOffers;
    const ModelList<Models::IAPTransactionModel>& IAPTransactions() const { return _iapTransactions; }

    // Social, clan and gifts to friends.
    std::string PrevSquadId;
    std::string PrevClanId;
    ReadOnlyObservable<std::string>& ClanId() { return _clanId; }
    const ReadOnlyObservable<std::string>& ClanId() const { return _clanId; }
    std::string ClanName;
    std::string PreferredMap;
    std::string PreferredTeam;
    bool AllowsSendInvite = false;
    bool AllowsAddThroughProfile = false;
    bool AllowsFindProfileInSearch = false;
    bool AllowsFriendsSeeActivity = false;
    DateTime NextHelpRequestDateTime;
    std::int32_t DonateCount = 0;
    std::string NextDonateCountResetDateTime;
    std::vector<std::string> SentGiftToFriends;
    DateTime FriendsGiftsResetTime;
    std::int32_t TotalGaveGiftsToFriends = 0;
    std::int32_t GaveGiftsToFriendsThisWeek = 0;
    DataContainers::NullableList<std::int32_t> GaveGiftsPerDay;

    // Tutorial, news, consent and login rewards.
    ReadOnlyObservable<std::int32_t>& TutorialBigState() { return _tutorialBigState; }
    const ReadOnlyObservable<std::int32_t>& TutorialBigState() const { return _tutorialBigState; }
    std::string UITutorialStep;
    std::optional<DateTime> TutorialFinishingDate;
    DateTime LastCriticalNewsPublicationDateTime;
    DateTime LastNewsPublicationDateTime;
    std::vector<DataContainers::PptosAcceptanceDateData> PptosAcceptanceDate;
    // The largest consent version of PptosAcceptanceDate; 0 when it is empty.
    ReadOnlyObservable<std::int32_t>& LatestAcceptedPptosVersion() { return _latestAcceptedPptosVersion; }
    const ReadOnlyObservable<std::int32_t>& LatestAcceptedPptosVersion() const { return _latestAcceptedPptosVersion; }
    std::optional<std::int32_t> AcquiredLoginRewardDay;
    std::optional<DateTime> LastLrWindowShowDate;
    std::int32_t UnlockedLoginRewardDay = 0;

    // Derived from TutorialBigState: stages 0-1, 0-2 and 0.
    bool HardTutorialIsActive() const;
    bool TutorialIsActive() const;
    bool IsFirstRun() const;

    // Queries.
    std::shared_ptr<Models::CardModel> GetCard(std::string_view cardId) const;
    // 0 when the card is not owned.
    std::int32_t GetCardLevel(std::string_view cardId) const;
    std::int32_t GetCardCount(std::string_view cardId) const;
    bool IsActiveCard(std::string_view cardId) const;
    // False for a card not owned or at its rarity's maximum level; otherwise whether its copies plus
    // addedCount reach what the next level asks.
    bool IsCanCardUpgrade(std::string_view id, std::int32_t addedCount) const;
    // The first owned card, in collection order, whose own upgrade test (CardModel::CanUpgrade) says yes.
    std::shared_ptr<Models::CardModel> GetFirstUpgradableCard() const;
    // One of the owned cards outside the active deck, each equally likely; none when every card is active.
    std::shared_ptr<Models::CardModel> GetRandomNotActiveCard() const;
    // Exactly 5 decks, none of them without a name.
    bool CardSetDataIsValid() const;
    // False as soon as a reward of a current quest names a card that is still coming soon.
    bool DailyQuestDataIsValid() const;
    // The league and stage the trophy road gives RealRating are League's.
    bool LeagueDataIsValid() const;
    // TeamBattleUnlocked says whether MaxAchievedLeagueId reaches the team-battle league.
    bool TeamBattleDataIsValid() const;
    bool GetChestAnimationStatus(std::string_view guid) const;
    bool IsOpeningChest(std::string_view guid) const;
    // Searched in Chests, ChestsForKills, BoughtChests, then FreeTome, QuestChest and DailyGiftChest.
    std::shared_ptr<Models::ChestModel> GetChest(std::string_view guid) const;
    // The last re-roll was on an earlier calendar date than `now` (in the time zone `now` is given in).
    bool CanRetakeQuestForFree(const DateTime& now) const;
    std::int32_t GetLatestAcceptedPptosVersion() const { return _latestAcceptedPptosVersion.Value(); }

protected:
    void UpdateFromData(const DataContainers::IProfileData& data) override;

private:
    ObservedProperty<bool> _cheats{false};
    FakeProfileModel _fakeProfileData;
    ProfileAnalyticsModel _analytics;

    ObservedProperty<std::int32_t> _avatarId{0};
    CustomObservable<std::string> _nickname;
    ObservedProperty<std::int32_t> _level{0};
    ObservedProperty<std::int32_t> _experience{0};
    std::vector<std::string> _ownedAvatarsId;
    EquipmentModel _equipment;
    ObservableModel<Models::ProfileCustomizationModel, DataContainers::IProfileCustomizationData> _customization;
    KeyedModels<Models::ProfileInventoryItemModel, DataContainers::IProfileInventoryItemData> _inventory;
    ModelList<Models::DailyOfferModel> _customizationOffers;
    std::vector<std::string> _customizationOfferReceivedDateTime;
    ModelList<Models::TimedPoolModel> _customizationOfferPools;
    std::map<std::string, std::string> _customizationChosenRecolors;

    ObservedProperty<std::int64_t> _realRating{0};
    ObservedProperty<std::int32_t> _trophyRoadRating{0};
    ObservableModel<LeagueModel, DataContainers::ILeagueData> _league;
    ModelList<SeasonModel> _seasonsHistory;
    ObservedObject<std::shared_ptr<SeasonModel>> _currentSeason{nullptr};
    ObservedProperty<bool> _teamBattleUnlocked{false};
    ObservedProperty<bool> _tournamentModeIsActive{false};

    ObservedProperty<std::int32_t> _kills{0};
    ObservedProperty<std::int32_t> _killsForChest{0};

    ObservedProperty<std::int32_t> _monet{0};
    ObservedProperty<std::int32_t> _gems{0};
    ObservedProperty<std::int32_t> _currentChestKeys{0};
    ObservedProperty<std::int32_t> _questPoints{0};

    ObservableCollection<std::string> _activeCardsIds;
    ModelList<Models::CardSetModel> _activeCardsSet;
    ObservedProperty<std::int32_t> _activeSetIndex{0};
    KeyedModels<Models::CardModel, DataContainers::ICardData> _cardsIds;

    Models::OpeningChestModel _openingChest;
    ModelList<Models::OpeningChestModel> _openingChestList;
    KeyedModels<Models::ChestModel, DataContainers::IChestData> _chests;
    KeyedModels<Models::ChestModel, DataContainers::IChestData> _boughtChests;
    KeyedModels<Models::ChestModel, DataContainers::IChestData> _chestsForKills;
    ObservableModel<Models::ChestModel, DataContainers::IChestData> _freeTome;
    ObservableModel<Models::ChestModel, DataContainers::IChestData> _questChest;
    ObservableModel<Models::ChestModel, DataContainers::IChestData> _dailyGiftChest;

    KeyedModels<Models::DailyQuestModel, DataContainers::IDailyQuestData> _currentDailyQuestList;
    Models::TimedPoolModel _currentDailyQuestPool;
    Models::TimedPoolModel _currentDifficultiesPool;
    Models::TimedPoolModel _currentRewardPool;
    Models::TimedPoolModel _currentGiftPool;
    KeyedModels<Models::DailyQuestGiftModel, DataContainers::IDailyQuestGiftData> _currentDailyGiftList;

    ModelList<Models::DailyOfferSlotModel> _dailyOfferRaritySlotList;
    ModelList<Models::DailyOfferModel> _dailyOfferCurrentList;
    ModelList<Models::DailyOfferModel> _dailyOfferPrevList;
    ModelList<Models::DailyOfferModel> _dailyOfferCardList;
    ModelList<Models::DailyOfferModel> _dailyOfferGiftList;
    ModelList<Models::DailyOfferModel> _dailyOfferSpecialGiftList;
    ModelList<Models::DailyOfferModel> _dailyOfferSpecialCardList;
    ModelList<Models::SpecialOfferModel> _specialOffers;
    ModelList<Models::IAPTransactionModel> _iapTransactions;

    CustomObservable<std::string> _clanId;

    ObservedProperty<std::int32_t> _tutorialBigState{0};
    ObservedProperty<std::int32_t> _latestAcceptedPptosVersion{0};
};

} // namespace VT
