/*
 * Holds the whole player profile as one value record and shows it to readers through a read-only
 * interface. Fields are changed directly on ProfileData; an IProfileData getter returns the field
 * itself, a list of element interfaces, a pointer that is null for an absent record, or a value
 * computed on the call. Some getters carry another name than the field they return.
 * DefaultPlayerProfile owns one such document as a data asset and gives out references to it.
 * References to fields and pointers to optional records lead into the profile object and must not
 * outlive it.
 */
#pragma once

// The persisted profile document, its read-only view and the default profile of a new account.

#include "core/util/DateTime.h"
#include "data/profile/CardData.h"
#include "data/profile/ChestData.h"
#include "data/profile/DailyOfferData.h"
#include "data/profile/DailyQuestData.h"
#include "data/profile/IAPTransactionData.h"
#include "data/profile/LeagueData.h"
#include "data/profile/ProfileAnalyticsData.h"
#include "data/profile/ProfileCustomizationData.h"
#include "data/profile/RecordView.h"
#include "engine/json/DataAsset.h"
#include "engine/reflect/Reflect.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace VT::DataContainers {

// One entry of PptosAcceptanceDate: a version of the privacy policy and terms (Key) and when it was accepted (Value).
class PptosAcceptanceDateData {
    VT_REFLECTABLE(PptosAcceptanceDateData);

public:
    // The entries sit in a vector in ProfileData, so the container enforces neither an order nor
    // the uniqueness of Key; finding a version means searching the entries.
    std::int32_t Key = 0;
    DateTime Value = DateTime();
};

// The read side of the profile. Scalars come by value, stored strings and lists of simple values
// by const reference, nested records through their own interfaces, and lists of records as
// ViewList. A getter returning a reference stands for data that exists in each profile; one
// returning a pointer has to be tested for null first.
class IProfileData {
public:
    virtual ~IProfileData() = default;
    VT_VIEW(const std::string&, UserId);
    VT_VIEW(const std::string&, UpdatedAt);
    VT_VIEW(const std::string&, CreatedAt);
    VT_VIEW(const std::string&, UpdateVersion);
    VT_VIEW(std::int32_t, AvatarId);
    VT_VIEW(const std::string&, Nickname);
    VT_VIEW(const std::string&, PrevSquadId);
    VT_VIEW(const std::string&, PrevClanId);
    VT_VIEW(std::int32_t, LastBattleMode);
    VT_VIEW(double, DeltaLocalTime);
    VT_VIEW(const std::string&, DPUTime);
    VT_VIEW(bool, FirstAppOpen);
    VT_VIEW(bool, FirstInApp);
    VT_VIEW(bool, NameIsChanged);
    VT_VIEW(bool, GameRated);
    // Reads the member Notification_Requested; ProfileData joins the two names with VT_VIEW_AS.
    VT_VIEW(bool, NotificationRequested);
    VT_VIEW(std::int32_t, CollectionSortModeId);
    VT_VIEW(std::int32_t, PrevKills);
    VT_VIEW(std::int32_t, BotRating);
    VT_VIEW(std::int32_t, WinCount);
    VT_VIEW(std::int32_t, WinStreakForBotRating);
    VT_VIEW(std::int32_t, TeamWinStreakForBotRating);
    VT_VIEW(std::int32_t, TodayWinCoinCount);
    VT_VIEW(std::int32_t, TodayWinCount);
    VT_VIEW(const std::string&, WinCountDateTime);
    VT_VIEW(const std::string&, LastBattleDataTime);
    VT_VIEW(std::int32_t, SerializationVersion);
    VT_VIEW(const NullableList<bool>&, LastThreeDuelResults);
    VT_VIEW(const std::string&, LastDateTimeInApp);
    VT_VIEW(std::int32_t, Kills);
    VT_VIEW(std::int32_t, KillsForChest);
    VT_VIEW(bool, Cheats);
    VT_VIEW(bool, TournamentModeIsActive);
    VT_VIEW(std::int32_t, Level);
    VT_VIEW(std::int32_t, Experience);
    VT_VIEW(std::int32_t, ActiveSetIndex);
    VT_VIEW(std::int32_t, QuestPoints);
    VT_VIEW(const std::string&, ClanId);
    VT_VIEW(const std::string&, ClanName);
    VT_VIEW(const std::string&, PreferredMap);
    VT_VIEW(const std::string&, PreferredTeam);
    VT_VIEW(bool, AllowsSendInvite);
    VT_VIEW(bool, AllowsAddThroughProfile);
    VT_VIEW(bool, AllowsFindProfileInSearch);
    VT_VIEW(bool, AllowsFriendsSeeActivity);
    VT_VIEW(const NullableList<std::string>&, ActiveCardsIds);
    // ViewList presents the records by interface. In C++ a list of CardSetData is not a list of
    // ICardSetData, so the stored list could not be returned here by a plain reference.
    VT_VIEW(ViewList<ICardSetData>, ActiveCardsSet);
    VT_VIEW(ViewList<ICardData>, CardsIds);
    VT_VIEW(std::int32_t, ChestDataVersion);
    VT_VIEW(bool, TomeNotified);
    VT_VIEW(std::int32_t, FreeTomesOpen);
    VT_VIEW(std::int32_t, StartTomesOpen);
    VT_VIEW(const std::string&, DateOfOpeningOfTheLastTome);
    VT_VIEW(std::int32_t, TomesGottenCount);
    VT_VIEW(bool, RankedChestsUnlocked);
    // A reference, because the opening chest record is a plain member of the profile. It can be
    // read at once, but its presence alone does not tell whether a chest is being opened.
    VT_VIEW(const IOpeningChestData&, OpeningChest);
    VT_VIEW(ViewList<IOpeningChestData>, OpeningChestList);
    VT_VIEW(ViewList<IChestData>, Chests);
    VT_VIEW(const NullableList<std::string>&, AnimatedChests);
    VT_VIEW(ViewList<IChestData>, BoughtChests);
    VT_VIEW(ViewList<IChestData>, ChestsForKills);
    // Null while the optional in the record is empty; the next two getters work the same way. The
    // pointer leads into that optional, so it must not be kept across a reset of the optional or
    // beyond the life of the profile.
    VT_VIEW(const IChestData*, FreeTome);
    VT_VIEW(const IChestData*, QuestChest);
    VT_VIEW(const IChestData*, DailyGiftChest);
    VT_VIEW(std::int32_t, RandomSeed);
    VT_VIEW(std::int32_t, RandomChestOffset);
    VT_VIEW(std::int32_t, RandomRankedChestOffset);
    VT_VIEW(std::int32_t, RandomLegendaryChestOffset);
    VT_VIEW(std::int32_t, RandomSeedFreeTome);
    VT_VIEW(std::int32_t, RandomFreeTomeOffSet);
    VT_VIEW(std::int32_t, LeagueTopNumber);
    VT_VIEW(const std::string&, LeagueTopIds);
    VT_VIEW(const std::string&, LeagueTopSavedDateTime);
    VT_VIEW(std::int32_t, HigherPlaceInGlobalTop);
    // Null for a profile without a league record. The member behind it is the optional LeagueData.
    VT_VIEW(const ILeagueData*, League);
    VT_VIEW(std::int32_t, MaxAchievedLeagueId);
    VT_VIEW(bool, IsInitialCustomizationShown);
    VT_VIEW(const IEquipmentData&, Equipment);
    VT_VIEW(const NullableList<std::string>&, SkinList);
    // Named after the element type; the member behind it is InAppPurchaseTransactionDatas.
    VT_VIEW(ViewList<IIAPTransactionData>, IAPTransactionData);
    VT_VIEW(const std::string&, UITutorialStep);
    VT_VIEW(std::int32_t, Tutorial_Big_State);
    VT_VIEW(const std::string&, NextHelpRequestDateTime);
    VT_VIEW(std::int32_t, DonateCount);
    VT_VIEW(const std::string&, NextDonateCountResetDateTime);
    VT_VIEW(const NullableList<std::string>&, SentGiftToFriends);
    VT_VIEW(const std::string&, FriendsGiftsResetTime);
    VT_VIEW(std::int32_t, TotalGaveGiftsToFriends);
    VT_VIEW(std::int32_t, GaveGiftsToFriendsThisWeek);
    VT_VIEW(const NullableList<std::int32_t>&, GaveGiftsPerDay);
    // The member behind this getter is AnalyticsData.
    VT_VIEW(const IProfileAnalyticsData&, ProfileAnalyticsData);
    VT_VIEW(std::int64_t, DailyOfferGiftPrevRange);
    VT_VIEW(std::int64_t, DailyOfferSpecialGiftPrevRange);
    // The member says Getted and this getter says Gotten, so a search for one spelling does not
    // find the other.
    VT_VIEW(const std::string&, DailyOfferGottenDateTime);
    VT_VIEW(ViewList<IDailyOfferSlotData>, DailyOfferRaritySlotList);
    VT_VIEW(ViewList<IDailyOfferData>, DailyOfferCurrentList);
    VT_VIEW(ViewList<IDailyOfferData>, DailyOfferPrevList);
    VT_VIEW(ViewList<IDailyOfferData>, DailyOfferCardList);
    VT_VIEW(ViewList<IDailyOfferData>, DailyOfferGiftList);
    VT_VIEW(ViewList<IDailyOfferData>, DailyOfferSpecialGiftList);
    VT_VIEW(ViewList<IDailyOfferData>, DailyOfferSpecialCardList);
    VT_VIEW(ViewList<ISpecialOfferData>, SpecialOffers);
    VT_VIEW(const NullableList<std::string>&, UsedSpecialOffers);
    VT_VIEW(const std::string&, RepeatingDailyQuestsGetDateTime);
    VT_VIEW(const std::string&, DailyQuestsGetDateTime);
    VT_VIEW(const std::string&, DailyQuestsReRollDateTime);
    VT_VIEW(ViewList<IDailyQuestData>, CurrentDailyQuestList);
    VT_VIEW(const NullableList<std::string>&, CompletedBasicQuestList);
    VT_VIEW(const ITimedPoolData&, CurrentDailyQuestPool);
    VT_VIEW(const ITimedPoolData&, CurrentDifficultiesPool);
    VT_VIEW(const ITimedPoolData&, CurrentRewardPool);
    VT_VIEW(std::int32_t, CompletedQuestCount);
    VT_VIEW(std::int32_t, QuestChestRandomSeed);
    VT_VIEW(std::int32_t, QuestChestRandomOffset);
    VT_VIEW(std::uint8_t, StartQuestChestOpen);
    VT_VIEW(const std::string&, DailyGiftGetDateTime);
    VT_VIEW(const std::string&, DailyGiftClaimDateTime);
    VT_VIEW(std::int32_t, TotalGiftsCount);
    VT_VIEW(ViewList<IDailyQuestGiftData>, CurrentDailyGiftList);
    VT_VIEW(const ITimedPoolData&, CurrentGiftPool);
    // Returned by value because the text is made during the call from a DateTime; there is no
    // stored string to refer to.
    VT_VIEW(std::string, LastCriticalNewsPublicationDateTime);
    VT_VIEW(std::string, LastNewsPublicationDateTime);
    VT_VIEW(std::int32_t, Monet);
    VT_VIEW(std::int32_t, Gems);
    VT_VIEW(std::int32_t, CurrentChestKeys);
    VT_VIEW(std::int64_t, MaximumTypedRating);
    VT_VIEW(std::int64_t, RealRating);
    VT_VIEW(const std::string&, RealRatingUpdatedTime);
    VT_VIEW(bool, TeamBattleUnlocked);
    // Returns the optional itself, so a reader can tell a missing commit number from commit 0.
    // Test it before taking the value.
    VT_VIEW(const std::optional<std::int32_t>&, CommitId);
    VT_VIEW(bool, TeamBattleButtonAnimated);
    VT_VIEW(bool, IsFakeProfile);
    VT_VIEW(const IFakeProfileData&, FakeProfileData);
    VT_VIEW(const std::string&, LastProcessedMatchReportId);
    VT_VIEW(const std::vector<PptosAcceptanceDateData>&, PptosAcceptanceDate);
    VT_VIEW(const IProfileCustomizationData&, Customization);
    VT_VIEW(ViewList<IProfileInventoryItemData>, Inventory);
    VT_VIEW(ViewList<IDailyOfferData>, CustomizationOffers);
    VT_VIEW(const std::vector<std::string>&, CustomizationOfferReceivedDateTime);
    VT_VIEW(ViewList<ITimedPoolData>, CustomizationOfferPools);
    // Written without VT_VIEW because the map type contains a comma outside parentheses, which the
    // preprocessor would take as the start of another macro argument. The record's VT_VIEW_OF line
    // can still implement it, as that passes just the name.
    virtual const std::map<std::string, std::string>& GetCustomizationChosenRecolors() const = 0;
    VT_VIEW(std::int32_t, PreviousSeasonRealRating);
    VT_VIEW(const std::string&, CurrentSeasonId);
    VT_VIEW(ViewList<ISeasonData>, SeasonsHistory);
    VT_VIEW(const std::vector<std::string>&, OwnedAvatarsId);
    VT_VIEW(std::int32_t, TrophyRoadRating);
    // As with CommitId, the optional is passed on whole, so having no day and having day 0 remain
    // different answers.
    VT_VIEW(const std::optional<std::int32_t>&, AcquiredLoginRewardDay);
    VT_VIEW(const std::string&, LastLrWindowShowDate);
    VT_VIEW(std::int32_t, UnlockedLoginRewardDay);
    VT_VIEW(const std::string&, TutorialFinishingDate);
    // The displayed rating of RealRating.
    VT_VIEW(std::int64_t, Rating);
    // Nickname in lower case (culture-invariant).
    VT_VIEW(std::string, LowerUsername);
};

// The player's persisted profile as one JSON document: what the backend stores and sends back, what a save writes, and
// what a new account starts from.
class ProfileData : public IProfileData {
    VT_REFLECTABLE(ProfileData);

public:
    // An unset identifier or time stamp in this record is an empty string. The description marks
    // these fields AbsentWhenEmpty, so code that parses one has to expect empty text first.
    std::string UserId;
    std::string UpdatedAt;
    std::string CreatedAt;
    std::string UpdateVersion;
    std::int32_t AvatarId = 0;
    // A fresh record carries this text until a nickname is read or set, so a test for an empty
    // string does not find a profile that was never named.
    std::string Nickname = "Nickname";
    std::string PrevSquadId;
    std::string PrevClanId;
    std::int32_t LastBattleMode = 0;
    // Milliseconds the gift cooldowns add to a UTC midnight to reach the player's local midnight.
    double DeltaLocalTime = 0;
    std::string DPUTime;
    bool FirstAppOpen = false;
    bool FirstInApp = false;
    bool NameIsChanged = false;
    bool GameRated = false;
    bool Notification_Requested = false;
    std::int32_t CollectionSortModeId = 0;
    std::int32_t PrevKills = 0;
    // Starts at -1, unlike the counters around it, so a test for 0 does not match a fresh record.
    std::int32_t BotRating = -1;
    std::int32_t WinCount = 0;
    std::int32_t WinStreakForBotRating = 0;
    std::int32_t TeamWinStreakForBotRating = 0;
    std::int32_t TodayWinCoinCount = 0;
    std::int32_t TodayWinCount = 0;
    std::string WinCountDateTime;
    std::string LastBattleDataTime;
    // The document's format version; the profile upgrade raises it step by step to the balance's
    // ActualSerializationVersion.
    std::int32_t SerializationVersion = 0;
    NullableList<bool> LastThreeDuelResults;
    std::string LastDateTimeInApp;
    std::int32_t Kills = 0;
    std::int32_t KillsForChest = 0;
    bool Cheats = false;
    bool TournamentModeIsActive = false;
    std::int32_t Level = 0;
    std::int32_t Experience = 0;
    std::int32_t ActiveSetIndex = 0;
    std::int32_t QuestPoints = 0;
    std::string ClanId;
    std::string ClanName;
    std::string PreferredMap;
    std::string PreferredTeam;
    bool AllowsSendInvite = false;
    bool AllowsAddThroughProfile = false;
    bool AllowsFindProfileInSearch = false;
    bool AllowsFriendsSeeActivity = false;
    NullableList<std::string> ActiveCardsIds;
    NullableList<CardSetData> ActiveCardsSet;
    // Holds CardData records, not identifiers, despite the name; ActiveCardsIds above is the list
    // of plain strings.
    NullableList<CardData> CardsIds;
    std::int32_t ChestDataVersion = 0;
    bool TomeNotificated = false;
    std::int32_t FreeTomesOpen = 0;
    std::int32_t StartTomesOpen = 0;
    std::string DateOfOpeningOfTheLastTome;
    // The view offers this as GetTomesGottenCount, and TomeNotificated above as GetTomeNotified.
    std::int32_t GettedTomesCount = 0;
    bool RankedChestsUnlocked = false;
    // A value member, default-constructed together with the profile, so unlike the optional chests
    // below it cannot be missing.
    OpeningChestData OpeningChest;
    NullableList<OpeningChestData> OpeningChestList;
    // A vector keeps its elements in one block: adding a chest may move the others, so references
    // and pointers to single chests must not be held across an insertion. The same goes for the
    // other vectors of the record.
    std::vector<ChestData> Chests;
    NullableList<std::string> AnimatedChests;
    std::vector<ChestData> BoughtChests;
    std::vector<ChestData> ChestsForKills;
    // Empty until assigned. An absent chest is a state of its own and differs from a
    // default-constructed ChestData, which the view would return as a non-null pointer.
    std::optional<ChestData> FreeTome;
    std::optional<ChestData> QuestChest;
    std::optional<ChestData> DailyGiftChest;
    std::int32_t RandomSeed = 0;
    std::int32_t RandomChestOffset = 0;
    std::int32_t RandomRankedChestOffset = 0;
    std::int32_t RandomLegendaryChestOffset = 0;
    std::int32_t RandomSeedFreeTome = 0;
    std::int32_t RandomFreeTomeOffSet = 0;
    std::int32_t LeagueTopNumber = 0;
    // The identifiers of the last saved league top list, joined by ",".
    std::string LeagueTopIds;
    std::string LeagueTopSavedDateTime;
    // Starts at -1 like BotRating, so a fresh record does not hold 0. A place read from here has
    // to be checked for that start value before it is compared with another one.
    std::int32_t HighterPlaceInGlobalTop = -1;
    // The type is qualified because the member has the same name: inside the class the plain name
    // LeagueData means this member, so the unqualified type could not be used in its declaration.
    // Empty means that there is no league record, and GetLeague then returns null.
    std::optional<DataContainers::LeagueData> LeagueData;
    std::int32_t MaxAchievedLeagueId = 0;
    bool IsInitialCustomizationShown = false;
    EquipmentData Equipment;
    NullableList<std::string> SkinList;
    NullableList<IAPTransactionData> InAppPurchaseTransactionDatas;
    std::string UI_Tutorial_Step;
    // Unlike UI_Tutorial_Step, this one keeps its underscores in the view, where the getter is
    // GetTutorial_Big_State.
    std::int32_t Tutorial_Big_State = 0;
    std::string NextHelpRequestDateTime;
    std::int32_t DonateCount = 0;
    std::string NextDonateCountResetDateTime;
    NullableList<std::string> SentGiftToFriends;
    std::string FriendsGiftsResetTime;
    std::int32_t TotalGaveGiftsToFriends = 0;
    std::int32_t GaveGiftsToFriendsThisWeek = 0;
    NullableList<std::int32_t> GaveGiftsPerDay;
    // Stored by value, so its counters can be raised in place on the record, while readers of the
    // view see the same object through a const reference.
    ProfileAnalyticsData AnalyticsData;
    std::int64_t DailyOfferGiftPrevRange = 0;
    std::int64_t DailyOfferSpecialGiftPrevRange = 0;
    std::string DailyOfferGettedDateTime;
    NullableList<DailyOfferSlotData> DailyOfferRaritySlotList;
    // This list and the five after it share one element type, so the compiler does not notice an
    // offer put into the wrong one; the member name is what tells them apart.
    NullableList<DailyOfferData> DailyOfferCurrentList;
    NullableList<DailyOfferData> DailyOfferPrevList;
    NullableList<DailyOfferData> DailyOfferCardList;
    NullableList<DailyOfferData> DailyOfferGiftList;
    NullableList<DailyOfferData> DailyOfferSpecialGiftList;
    NullableList<DailyOfferData> DailyOfferSpecialCardList;
    NullableList<SpecialOfferData> SpecialOffers;
    NullableList<std::string> UsedSpecialOffers;
    std::string RepeatingDailyQuestsGetDateTime;
    std::string DailyQuestsGetDateTime;
    std::string DailyQuestsRerollDateTime;
    NullableList<DailyQuestData> CurrentDailyQuestList;
    NullableList<std::string> CompletedBasicQuestList;
    // The pools are value members, as is CurrentGiftPool further down, so the view can return
    // references to them without a null case.
    TimedPoolData CurrentDailyQuestPool;
    TimedPoolData CurrentDifficultiesPool;
    TimedPoolData CurrentRewardPool;
    std::int32_t CompletedQuestCount = 0;
    std::int32_t QuestChestRandomSeed = 0;
    std::int32_t QuestChestRandomOffset = 0;
    // One unsigned byte with the range 0 to 255: adding 1 at 255 and storing the result back gives
    // 0.
    std::uint8_t StartQuestChestOpen = 0;
    std::string DailyGiftGetDateTime;
    std::string DailyGiftClaimDateTime;
    std::int32_t TotalGiftsCount = 0;
    NullableList<DailyQuestGiftData> CurrentDailyGiftList;
    TimedPoolData CurrentGiftPool;
    // Written in the JSON date form; the view gives them as inner time text.
    DateTime LastCriticalNewsPublicationDateTime = DateTime();
    // These two are the only DateTime members directly in the profile; its other time stamps are
    // strings, and comparing with one of those needs a conversion first.
    DateTime LastNewsPublicationDateTime = DateTime();
    std::int32_t Monet = 0;
    std::int32_t Gems = 0;
    std::int32_t CurrentChestKeys = 0;
    std::int64_t MaximumTypedRating = 0;
    // The displayed Rating is derived from this value on each read, so after a change here there
    // is no second field to update for it.
    std::int64_t RealRating = 0;
    std::string RealRatingUpdatedTime;
    bool TeamBattleUnlocked = false;
    // The commit number under which the backend accepted the last save; none yet when absent.
    std::optional<std::int32_t> CommitId;
    bool TeamBattleButtonAnimated = false;
    // Carried in the document, not in the view.
    std::string TeamBattleType;
    // True only for generated leaderboard profiles, whose shown statistics FakeProfileData holds.
    bool IsFakeProfile = false;
    // The type is qualified for the same reason as that of LeagueData. The record exists in an
    // ordinary profile too, with zero counts and an empty spell.
    DataContainers::FakeProfileData FakeProfileData;
    std::string LastProcessedMatchReportId;
    std::vector<PptosAcceptanceDateData> PptosAcceptanceDate;
    ProfileCustomizationData Customization;
    std::vector<ProfileInventoryItemData> Inventory;
    std::vector<DailyOfferData> CustomizationOffers;
    std::vector<std::string> CustomizationOfferReceivedDateTime;
    std::vector<TimedPoolData> CustomizationOfferPools;
    // One value for each key: assigning to an existing key overwrites it. Looking a key up with
    // operator[] would add an empty entry for a missing one, so a lookup that must leave the
    // profile alone uses find.
    std::map<std::string, std::string> CustomizationChosenRecolors;
    std::int32_t PreviousSeasonRealRating = 0;
    std::string CurrentSeasonId;
    std::vector<SeasonData> SeasonsHistory;
    // The identifiers are strings here, while AvatarId is a number, so checking whether the
    // current avatar is owned needs a conversion.
    std::vector<std::string> OwnedAvatarsId;
    std::int32_t TrophyRoadRating = 0;
    // Empty and 0 are different states, so test for a value before reading it.
    // UnlockedLoginRewardDay has no such state and starts at 0.
    std::optional<std::int32_t> AcquiredLoginRewardDay;
    std::string LastLrWindowShowDate;
    std::int32_t UnlockedLoginRewardDay = 0;
    std::string TutorialFinishingDate;

    // Computed on every read; written after the fields, ignored when a document is read.
    std::int64_t GetRating() const override;
    // The result is independent text; a later change of Nickname does not reach a string obtained
    // earlier.
    std::string GetLowerUsername() const override;

    // The displayed rating of a real rating: the hero balance's curve, installed by the balance records
    // when they are linked in. Until one is installed the real rating is shown.
    using FictitiousRatingFunction = std::int64_t (*)(std::int64_t realRating);
    // Static, so one function serves all profiles. The pointer type accepts a plain function or a
    // lambda without captures, as it has no room for state of its own.
    static void SetFictitiousRating(FictitiousRatingFunction function);

    // The getters come in three forms. VT_VIEW_OF serves a field that shares its name with the
    // getter, VT_VIEW_AS joins a getter to a field of another name, and those written out return
    // another type than the field has: an interface, a ViewList or a pointer.
    VT_VIEW_OF(UserId)
    VT_VIEW_OF(UpdatedAt)
    VT_VIEW_OF(CreatedAt)
    VT_VIEW_OF(UpdateVersion)
    VT_VIEW_OF(AvatarId)
    VT_VIEW_OF(Nickname)
    VT_VIEW_OF(PrevSquadId)
    VT_VIEW_OF(PrevClanId)
    VT_VIEW_OF(LastBattleMode)
    VT_VIEW_OF(DeltaLocalTime)
    VT_VIEW_OF(DPUTime)
    VT_VIEW_OF(FirstAppOpen)
    VT_VIEW_OF(FirstInApp)
    VT_VIEW_OF(NameIsChanged)
    VT_VIEW_OF(GameRated)
    VT_VIEW_AS(NotificationRequested, Notification_Requested)
    VT_VIEW_OF(CollectionSortModeId)
    VT_VIEW_OF(PrevKills)
    VT_VIEW_OF(BotRating)
    VT_VIEW_OF(WinCount)
    VT_VIEW_OF(WinStreakForBotRating)
    VT_VIEW_OF(TeamWinStreakForBotRating)
    VT_VIEW_OF(TodayWinCoinCount)
    VT_VIEW_OF(TodayWinCount)
    VT_VIEW_OF(WinCountDateTime)
    VT_VIEW_OF(LastBattleDataTime)
    VT_VIEW_OF(SerializationVersion)
    VT_VIEW_OF(LastThreeDuelResults)
    VT_VIEW_OF(LastDateTimeInApp)
    VT_VIEW_OF(Kills)
    VT_VIEW_OF(KillsForChest)
    VT_VIEW_OF(Cheats)
    VT_VIEW_OF(TournamentModeIsActive)
    VT_VIEW_OF(Level)
    VT_VIEW_OF(Experience)
    VT_VIEW_OF(ActiveSetIndex)
    VT_VIEW_OF(QuestPoints)
    VT_VIEW_OF(ClanId)
    VT_VIEW_OF(ClanName)
    VT_VIEW_OF(PreferredMap)
    VT_VIEW_OF(PreferredTeam)
    VT_VIEW_OF(AllowsSendInvite)
    VT_VIEW_OF(AllowsAddThroughProfile)
    VT_VIEW_OF(AllowsFindProfileInSearch)
    VT_VIEW_OF(AllowsFriendsSeeActivity)
    VT_VIEW_OF(ActiveCardsIds)
    ViewList<ICardSetData> GetActiveCardsSet() const override { return ActiveCardsSet; }
    // The return type does the work: the stored list of CardData is converted to a ViewList of the
    // interface on return. The other list getters written this way follow the same pattern.
    ViewList<ICardData> GetCardsIds() const override { return CardsIds; }
    VT_VIEW_OF(ChestDataVersion)
    VT_VIEW_AS(TomeNotified, TomeNotificated)
    VT_VIEW_OF(FreeTomesOpen)
    VT_VIEW_OF(StartTomesOpen)
    VT_VIEW_OF(DateOfOpeningOfTheLastTome)
    VT_VIEW_AS(TomesGottenCount, GettedTomesCount)
    VT_VIEW_OF(RankedChestsUnlocked)
    const IOpeningChestData& GetOpeningChest() const override { return OpeningChest; }
    ViewList<IOpeningChestData> GetOpeningChestList() const override { return OpeningChestList; }
    ViewList<IChestData> GetChests() const override { return Chests; }
    VT_VIEW_OF(AnimatedChests)
    ViewList<IChestData> GetBoughtChests() const override { return BoughtChests; }
    ViewList<IChestData> GetChestsForKills() const override { return ChestsForKills; }
    // The optional is tested first because dereferencing an empty one is undefined. The &* then
    // yields the address of the chest inside the optional, which converts to a pointer to its
    // interface; no copy is made.
    const IChestData* GetFreeTome() const override { return FreeTome ? &*FreeTome : nullptr; }
    const IChestData* GetQuestChest() const override { return QuestChest ? &*QuestChest : nullptr; }
    const IChestData* GetDailyGiftChest() const override { return DailyGiftChest ? &*DailyGiftChest : nullptr; }
    VT_VIEW_OF(RandomSeed)
    VT_VIEW_OF(RandomChestOffset)
    VT_VIEW_OF(RandomRankedChestOffset)
    VT_VIEW_OF(RandomLegendaryChestOffset)
    VT_VIEW_OF(RandomSeedFreeTome)
    VT_VIEW_OF(RandomFreeTomeOffSet)
    VT_VIEW_OF(LeagueTopNumber)
    VT_VIEW_OF(LeagueTopIds)
    VT_VIEW_OF(LeagueTopSavedDateTime)
    VT_VIEW_AS(HigherPlaceInGlobalTop, HighterPlaceInGlobalTop)
    const ILeagueData* GetLeague() const override { return LeagueData ? &*LeagueData : nullptr; }
    VT_VIEW_OF(MaxAchievedLeagueId)
    VT_VIEW_OF(IsInitialCustomizationShown)
    const IEquipmentData& GetEquipment() const override { return Equipment; }
    VT_VIEW_OF(SkinList)
    ViewList<IIAPTransactionData> GetIAPTransactionData() const override { return InAppPurchaseTransactionDatas; }
    VT_VIEW_AS(UITutorialStep, UI_Tutorial_Step)
    VT_VIEW_OF(Tutorial_Big_State)
    VT_VIEW_OF(NextHelpRequestDateTime)
    VT_VIEW_OF(DonateCount)
    VT_VIEW_OF(NextDonateCountResetDateTime)
    VT_VIEW_OF(SentGiftToFriends)
    VT_VIEW_OF(FriendsGiftsResetTime)
    VT_VIEW_OF(TotalGaveGiftsToFriends)
    VT_VIEW_OF(GaveGiftsToFriendsThisWeek)
    VT_VIEW_OF(GaveGiftsPerDay)
    const IProfileAnalyticsData& GetProfileAnalyticsData() const override { return AnalyticsData; }
    VT_VIEW_OF(DailyOfferGiftPrevRange)
    VT_VIEW_OF(DailyOfferSpecialGiftPrevRange)
    VT_VIEW_AS(DailyOfferGottenDateTime, DailyOfferGettedDateTime)
    ViewList<IDailyOfferSlotData> GetDailyOfferRaritySlotList() const override { return DailyOfferRaritySlotList; }
    ViewList<IDailyOfferData> GetDailyOfferCurrentList() const override { return DailyOfferCurrentList; }
    ViewList<IDailyOfferData> GetDailyOfferPrevList() const override { return DailyOfferPrevList; }
    ViewList<IDailyOfferData> GetDailyOfferCardList() const override { return DailyOfferCardList; }
    ViewList<IDailyOfferData> GetDailyOfferGiftList() const override { return DailyOfferGiftList; }
    ViewList<IDailyOfferData> GetDailyOfferSpecialGiftList() const override { return DailyOfferSpecialGiftList; }
    ViewList<IDailyOfferData> GetDailyOfferSpecialCardList() const override { return DailyOfferSpecialCardList; }
    ViewList<ISpecialOfferData> GetSpecialOffers() const override { return SpecialOffers; }
    VT_VIEW_OF(UsedSpecialOffers)
    VT_VIEW_OF(RepeatingDailyQuestsGetDateTime)
    VT_VIEW_OF(DailyQuestsGetDateTime)
    VT_VIEW_AS(DailyQuestsReRollDateTime, DailyQuestsRerollDateTime)
    ViewList<IDailyQuestData> GetCurrentDailyQuestList() const override { return CurrentDailyQuestList; }
    VT_VIEW_OF(CompletedBasicQuestList)
    const ITimedPoolData& GetCurrentDailyQuestPool() const override { return CurrentDailyQuestPool; }
    const ITimedPoolData& GetCurrentDifficultiesPool() const override { return CurrentDifficultiesPool; }
    const ITimedPoolData& GetCurrentRewardPool() const override { return CurrentRewardPool; }
    VT_VIEW_OF(CompletedQuestCount)
    VT_VIEW_OF(QuestChestRandomSeed)
    VT_VIEW_OF(QuestChestRandomOffset)
    VT_VIEW_OF(StartQuestChestOpen)
    VT_VIEW_OF(DailyGiftGetDateTime)
    VT_VIEW_OF(DailyGiftClaimDateTime)
    VT_VIEW_OF(TotalGiftsCount)
    ViewList<IDailyQuestGiftData> GetCurrentDailyGiftList() const override { return CurrentDailyGiftList; }
    const ITimedPoolData& GetCurrentGiftPool() const override { return CurrentGiftPool; }
    // Declared here and defined in the source file, which includes TimeUtils. VT_VIEW_OF would not
    // do, since the field is a DateTime and the view promises text.
    std::string GetLastCriticalNewsPublicationDateTime() const override;
    std::string GetLastNewsPublicationDateTime() const override;
    VT_VIEW_OF(Monet)
    VT_VIEW_OF(Gems)
    VT_VIEW_OF(CurrentChestKeys)
    VT_VIEW_OF(MaximumTypedRating)
    VT_VIEW_OF(RealRating)
    VT_VIEW_OF(RealRatingUpdatedTime)
    VT_VIEW_OF(TeamBattleUnlocked)
    VT_VIEW_OF(CommitId)
    VT_VIEW_OF(TeamBattleButtonAnimated)
    VT_VIEW_OF(IsFakeProfile)
    const IFakeProfileData& GetFakeProfileData() const override { return FakeProfileData; }
    VT_VIEW_OF(LastProcessedMatchReportId)
    VT_VIEW_OF(PptosAcceptanceDate)
    const IProfileCustomizationData& GetCustomization() const override { return Customization; }
    ViewList<IProfileInventoryItemData> GetInventory() const override { return Inventory; }
    // These offers use the same interface as the daily offer lists, so code that reads an
    // IDailyOfferData works on both.
    ViewList<IDailyOfferData> GetCustomizationOffers() const override { return CustomizationOffers; }
    VT_VIEW_OF(CustomizationOfferReceivedDateTime)
    ViewList<ITimedPoolData> GetCustomizationOfferPools() const override { return CustomizationOfferPools; }
    VT_VIEW_OF(CustomizationChosenRecolors)
    VT_VIEW_OF(PreviousSeasonRealRating)
    VT_VIEW_OF(CurrentSeasonId)
    ViewList<ISeasonData> GetSeasonsHistory() const override { return SeasonsHistory; }
    VT_VIEW_OF(OwnedAvatarsId)
    VT_VIEW_OF(TrophyRoadRating)
    VT_VIEW_OF(AcquiredLoginRewardDay)
    VT_VIEW_OF(LastLrWindowShowDate)
    VT_VIEW_OF(UnlockedLoginRewardDay)
    VT_VIEW_OF(TutorialFinishingDate)
};

// The data asset holding the document a new profile starts from. The profile service sends it as the starting progress
// of a new account and of a progress reset (writing the current user into it first), so it is shared and changed in
// place.
class DefaultPlayerProfile : public Engine::DataAsset {
    VT_REFLECTABLE(DefaultPlayerProfile);

public:
    // The path is given without a file extension. As a constexpr view of a literal it stays valid
    // for the whole run and needs no instance of the asset.
    static constexpr std::string_view ResourcePath = "DataContainers/Client/DefaultPlayerClientData";

    // Gives the asset's own document, not a copy: a user written into it is still there for the
    // next caller. Copy the record first when a change is meant for a single use.
    DataContainers::ProfileData& GetProfileData() { return _profile; }
    // The overload for a const asset; a caller holding a non-const reference gets the changeable
    // one even for reading.
    const DataContainers::ProfileData& GetProfileData() const { return _profile; }

private:
    // Owned by value, so the document and the references given out by GetProfileData last as long
    // as the asset.
    DataContainers::ProfileData _profile;
};

} // namespace VT::DataContainers
