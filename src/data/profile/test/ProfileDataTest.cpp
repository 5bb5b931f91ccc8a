/*
 * Pins down how the profile records are stored as JSON and how the profile's interface presents
 * them. Write turns a record into text and Read turns text back, while RecordTesting fills records
 * and names the place where two of them differ. The expected names and defaults are spelled out by
 * hand here, so a change to a stored record shows up as a failure instead of passing silently.
 * Rating and LowerUsername are worked out when asked for: they are written but not taken from the
 * text. The rating curve is static state shared by the tests, so a test that installs one must
 * remove it.
 */
#include "data/profile/ProfileData.h"
#include "data/json/DataAssets.h"
#include "data/json/JsonSerializationExtension.h"
#include "data/profile/AvatarServerData.h"
#include "data/profile/SpecialOfferBalanceData.h"
#include "engine/json/Json.h"
#include "testing/RecordTesting.h"
#include "testing/RecordsTestSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace VT::DataContainers {
namespace {

using RecordTesting::WrittenNames;
using Testing::Read;
using Testing::Split;
using Testing::Write;

// The stored format: every member under its exact name (misspellings included), in declaration order.
TEST(ProfileRecords, AreWrittenUnderTheStoredNamesInOrder) {
    // Type is just the label shown on a failure. Written comes from a default-made record, so a
    // member holding no value must be listed as well.
    struct Case {
        std::string Type;
        std::vector<std::string> Written;
        std::string Expected;
    };
    // The expected names are one text built from adjacent literals, so each fragment that
    // continues on the next line needs its closing space. Without it, LastBattleMode and
    // DeltaLocalTime would join into the single name LastBattleModeDeltaLocalTime. Letter case
    // counts too: CardData ends in a lowercase name, while its other members start with a capital.
    const Case cases[] = {
        {"ProfileData", WrittenNames(ProfileData()),
         "UserId UpdatedAt CreatedAt UpdateVersion AvatarId Nickname PrevSquadId PrevClanId LastBattleMode "
         "DeltaLocalTime DPUTime FirstAppOpen FirstInApp NameIsChanged GameRated Notification_Requested "
         "CollectionSortModeId PrevKills BotRating WinCount WinStreakForBotRating TeamWinStreakForBotRating "
         "TodayWinCoinCount TodayWinCount WinCountDateTime LastBattleDataTime SerializationVersion "
         "LastThreeDuelResults LastDateTimeInApp Kills KillsForChest Cheats TournamentModeIsActive Level Experience "
         "ActiveSetIndex QuestPoints ClanId ClanName PreferredMap PreferredTeam AllowsSendInvite "
         "AllowsAddThroughProfile AllowsFindProfileInSearch AllowsFriendsSeeActivity ActiveCardsIds ActiveCardsSet "
         "CardsIds ChestDataVersion TomeNotificated FreeTomesOpen StartTomesOpen DateOfOpeningOfTheLastTome "
         "GettedTomesCount RankedChestsUnlocked OpeningChest OpeningChestList Chests AnimatedChests BoughtChests "
         "ChestsForKills FreeTome QuestChest DailyGiftChest RandomSeed RandomChestOffset RandomRankedChestOffset "
         "RandomLegendaryChestOffset RandomSeedFreeTome RandomFreeTomeOffSet LeagueTopNumber LeagueTopIds "
         "LeagueTopSavedDateTime HighterPlaceInGlobalTop LeagueData MaxAchievedLeagueId IsInitialCustomizationShown "
         "Equipment SkinList InAppPurchaseTransactionDatas UI_Tutorial_Step Tutorial_Big_State "
         "NextHelpRequestDateTime DonateCount NextDonateCountResetDateTime SentGiftToFriends FriendsGiftsResetTime "
         "TotalGaveGiftsToFriends GaveGiftsToFriendsThisWeek GaveGiftsPerDay AnalyticsData DailyOfferGiftPrevRange "
         "DailyOfferSpecialGiftPrevRange DailyOfferGettedDateTime DailyOfferRaritySlotList DailyOfferCurrentList "
         "DailyOfferPrevList DailyOfferCardList DailyOfferGiftList DailyOfferSpecialGiftList "
         "DailyOfferSpecialCardList SpecialOffers UsedSpecialOffers RepeatingDailyQuestsGetDateTime "
         "DailyQuestsGetDateTime DailyQuestsRerollDateTime CurrentDailyQuestList CompletedBasicQuestList "
         "CurrentDailyQuestPool CurrentDifficultiesPool CurrentRewardPool CompletedQuestCount QuestChestRandomSeed "
         "QuestChestRandomOffset StartQuestChestOpen DailyGiftGetDateTime DailyGiftClaimDateTime TotalGiftsCount "
         "CurrentDailyGiftList CurrentGiftPool LastCriticalNewsPublicationDateTime LastNewsPublicationDateTime Monet "
         "Gems CurrentChestKeys MaximumTypedRating RealRating RealRatingUpdatedTime TeamBattleUnlocked CommitId "
         "TeamBattleButtonAnimated TeamBattleType IsFakeProfile FakeProfileData LastProcessedMatchReportId "
         "PptosAcceptanceDate Customization Inventory CustomizationOffers CustomizationOfferReceivedDateTime "
         "CustomizationOfferPools CustomizationChosenRecolors PreviousSeasonRealRating CurrentSeasonId SeasonsHistory "
         "OwnedAvatarsId TrophyRoadRating AcquiredLoginRewardDay LastLrWindowShowDate UnlockedLoginRewardDay "
         "TutorialFinishingDate Rating LowerUsername"},
        {"CardData", WrittenNames(CardData()), "GUID Id RandomCardsDropped Count Level IsNew name"},
        {"CardSetData", WrittenNames(CardSetData()), "GUID Cards Name Locked"},
        {"CardItemData", WrittenNames(CardItemData()), "Id Count ContainsRare"},
        {"ChestData", WrittenNames(ChestData()),
         "GUID Id Level Animated RecievedAt NotAcquiredAt AcquiredAt UnlockedAt UnlockedAtForLocalPush HarvestedAt "
         "SoftCurrencyAmount HardCurrencyAmount ChestIndex Cards Source KeysCount State SourceId AnalyticsValue"},
        {"OpeningChestData", WrittenNames(OpeningChestData()), "ChestGUID ChestType"},
        {"DailyQuestData", WrittenNames(DailyQuestData()),
         "GUID Id DifficultyId Rewards CreatedAt LocalCompletedAt Retaken RetakenGUID RetakenForFree OldProgress "
         "PlayerLevel IsNew Recieved Completed Progress Claimed"},
        {"DailyQuestRewardData", WrittenNames(DailyQuestRewardData()), "Id Amount ItemId"},
        {"DailyQuestGiftData", WrittenNames(DailyQuestGiftData()),
         "GUID Id ItemId ReceivedAt AcquiredAt LeagueGlobalStageId State ClaimedAt"},
        {"TimedPoolData", WrittenNames(TimedPoolData()), "ItemsInQueue DelayedItems"},
        {"TimedPoolItemData", WrittenNames(TimedPoolItemData()), "Key TimeInPool HasBeenUsed"},
        {"LeagueData", WrittenNames(LeagueData()), "GUID Id MaxLeagueNumber MaxLeagueStageId Number StageId"},
        {"SeasonData", WrittenNames(SeasonData()), "id lastAcquiredRewardRating ratingAtEndOfSeason"},
        {"EquipmentData", WrittenNames(EquipmentData()), "BodyId WeaponId"},
        {"ProfileCustomizationData", WrittenNames(ProfileCustomizationData()),
         "SkinId WeaponId GhostId EmotesFFA EmotesTeam EmotesDuel RandomSkin RandomWeapon RandomGhost"},
        {"ProfileInventoryItemData", WrittenNames(ProfileInventoryItemData()), "ItemId UnlockedAt IsNew"},
        {"FakeProfileData", WrittenNames(FakeProfileData()),
         "PlayTime UnlockedCardsCount GivenGoldsCound CompletedQuestsCount TotalWinsCount FFAWinsCount KillsCount "
         "FavouriteSpell"},
        {"ProfileAnalyticsData", WrittenNames(ProfileAnalyticsData()),
         "AB_TestId AB_TestGroup MatchNum FFA_First FFA_Second FFA_Third FFA_Fourth FFA_Fifth FFA_Sixth FFA_Abandons "
         "FFA_Kills FFA_Assists FFA_Deaths TeamWins TeamLosses TeamAbandons TeamKills TeamAssists TeamDeaths "
         "SpentDollars SpentBank SpentOfferReal SpentOfferIngame CountBank CountOfferReal CountOfferIngame LastBank "
         "LastOfferReal LastOfferIngame PriceFirst PriceLast TotalDonations TotalRequests FirstClientVersion "
         "LastClientVersion IdleChestTimeUnix BankOpened NetworkName DeviceModel Country LastMatch MatchesWithBots"},
        {"PptosAcceptanceDateData", WrittenNames(PptosAcceptanceDateData()), "Key Value"},
        {"Price", WrittenNames(Price()), "Type Count"},
        {"DailyOfferData", WrittenNames(DailyOfferData()),
         "GUID ItemId UnselectCount RarityIndex OfferType Purchased LeagueGlobalStageId LeagueNumber FixedPrice IsNew"},
        {"DailyOfferSlotData", WrittenNames(DailyOfferSlotData()), "DailyOfferRarityList"},
        {"SpecialOfferData", WrittenNames(SpecialOfferData()), "GUID Id EndDate CellClientDatas IsNew"},
        {"SpecialOfferCellData", WrittenNames(SpecialOfferCellData()), "GUID Id AppStoreId League PurchasesLeft"},
        {"SpecialOfferBalanceData", WrittenNames(SpecialOfferBalanceData()),
         "id titleId descriptionId type startDate endDate duration destroy cells"},
        {"SpecialOfferCellBalanceData", WrittenNames(SpecialOfferCellBalanceData()),
         "id appStoreId localizationId localizationArgs priceCount priceType valueMultiplayer showValueMultiplier "
         "itemIds"},
        {"ItemData", WrittenNames(ItemData()), "GUID ItemId Count"},
        {"BonusData", WrittenNames(BonusData()), "GUID Id Count"},
        {"StoreBundleAnalyticsData", WrittenNames(StoreBundleAnalyticsData()), "Id ByOffer OfferId ReasonItemId"},
        {"IAPTransactionData", WrittenNames(IAPTransactionData()),
         "GUID TransactionId Status AnalyticsData InternalData Receipt VendorResponse"},
        {"IAPPurchaseAnalyticsData", WrittenNames(IAPPurchaseAnalyticsData()),
         "Price PriceType OfferType OfferId BundleId Amount LocalPrice"},
        {"ReceiptData", WrittenNames(ReceiptData()), "status"},
    };
    // An EXPECT inside the loop lets the remaining records be checked after one fails.
    for (const Case& c : cases) {
        // Vectors compare by length and then element by element, so an added, dropped, renamed or
        // moved member fails here.
        EXPECT_EQ(c.Written, Split(c.Expected)) << c.Type;
    }
}

TEST(ProfileData, NewDocumentCarriesItsDefaults) {
    // The text is kept because the layout, and the second writing at the end, are compared
    // character by character.
    const std::string text = Write(ProfileData());
    // Parsing drops white space, so the indentation has to be checked on the raw text: a line
    // break and exactly one tab before a top-level name.
    EXPECT_NE(text.find("\n\t\"UserId\": "), std::string::npos) << "one tab per level";
    // The parsed document is const, so operator[] cannot add a name that is not there. The library
    // requires the key to exist, which means a renamed member has to be renamed in the lists below
    // as well.
    const auto json = nlohmann::json::parse(text);
    // The default is -1 and not 0, so a bot rating that was never set can be told from a rating of
    // zero.
    EXPECT_EQ(json["BotRating"], -1);
    EXPECT_EQ(json["Nickname"], "Nickname");
    EXPECT_EQ(json["HighterPlaceInGlobalTop"], -1);
    // These two hold no value in a new profile, and that is written as null instead of 0 or an
    // empty text.
    EXPECT_TRUE(json["CommitId"].is_null());
    EXPECT_TRUE(json["AcquiredLoginRewardDay"].is_null());
    // A new profile has these lists, but empty, so they are written as [] and not as null. The
    // next groups show the other two forms: null for what is absent and an object for a nested
    // record.
    for (const char* emptyList :
         {"Chests", "BoughtChests", "ChestsForKills", "PptosAcceptanceDate", "Inventory", "CustomizationOffers",
          "CustomizationOfferReceivedDateTime", "CustomizationOfferPools", "SeasonsHistory", "OwnedAvatarsId"}) {
        EXPECT_EQ(json[emptyList], nlohmann::json::array()) << emptyList;
    }
    // Recolors are stored by key, so the empty form is {} where the lists above give [].
    EXPECT_EQ(json["CustomizationChosenRecolors"], nlohmann::json::object());
    // These start without a value, whether they are lists, such as CardsIds, or single records,
    // such as FreeTome. Turning one into an empty list or a default record would change the stored
    // document.
    for (const char* absent : {"ActiveCardsIds", "CardsIds", "OpeningChestList", "FreeTome", "LeagueData",
                               "SpecialOffers", "LastThreeDuelResults"}) {
        EXPECT_TRUE(json[absent].is_null()) << absent;
    }
    // These nested records exist from the start. The check covers their presence, not their
    // contents.
    for (const char* made : {"OpeningChest", "Equipment", "AnalyticsData", "CurrentDailyQuestPool", "CurrentGiftPool",
                             "FakeProfileData", "Customization"}) {
        EXPECT_TRUE(json[made].is_object()) << made;
    }
    // Both values are computed. The rating follows a real rating of 0 with no curve installed, and
    // the lower-case name comes from the default nickname. A curve left behind by another test
    // would change the first one.
    EXPECT_EQ(json["Rating"], 0);
    EXPECT_EQ(json["LowerUsername"], "nickname");
    // The texts a new document leaves absent are written as null, as the backend stores them.
    for (const char* absent : {"UserId",
                               "UpdatedAt",
                               "CreatedAt",
                               "UpdateVersion",
                               "PrevSquadId",
                               "PrevClanId",
                               "DPUTime",
                               "WinCountDateTime",
                               "LastBattleDataTime",
                               "LastDateTimeInApp",
                               "ClanId",
                               "ClanName",
                               "PreferredMap",
                               "PreferredTeam",
                               "DateOfOpeningOfTheLastTome",
                               "LeagueTopIds",
                               "LeagueTopSavedDateTime",
                               "UI_Tutorial_Step",
                               "NextHelpRequestDateTime",
                               "NextDonateCountResetDateTime",
                               "FriendsGiftsResetTime",
                               "DailyOfferGettedDateTime",
                               "RepeatingDailyQuestsGetDateTime",
                               "DailyQuestsGetDateTime",
                               "DailyQuestsRerollDateTime",
                               "DailyGiftGetDateTime",
                               "DailyGiftClaimDateTime",
                               "RealRatingUpdatedTime",
                               "TeamBattleType",
                               "LastProcessedMatchReportId",
                               "CurrentSeasonId",
                               "LastLrWindowShowDate",
                               "TutorialFinishingDate"}) {
        // The label names the member, since the same line checks the whole group.
        EXPECT_TRUE(json[absent].is_null()) << absent;
    }
    // Null is read into UserId as an empty text, and writing the profile again gives null once
    // more. Reading and saving an untouched profile therefore leaves the document the same,
    // character for character.
    const ProfileData read = Read<ProfileData>(text);
    EXPECT_EQ(read.UserId, "");
    EXPECT_EQ(Write(read), text);
}

TEST(ProfileData, FullDocumentReadsBackEqualMemberByMember) {
    ProfileData written;
    // Gives the members values other than their defaults, since a member the reader skipped would
    // otherwise still look equal.
    RecordTesting::FillAll(written);
    // These checks prove that the filling reached a plain member, the optional ones, a list and a
    // list inside a list element. Without them two nearly empty profiles could compare equal and
    // prove little. They are ASSERTs because the lines below go on to use the second chest and its
    // cards.
    ASSERT_NE(written.BotRating, -1);
    ASSERT_TRUE(written.LeagueData && written.FreeTome && written.CommitId);
    ASSERT_EQ(written.CardsIds->size(), 2U);
    ASSERT_TRUE(written.Chests[1].Cards);

    const std::string text = Write(written);
    const ProfileData read = Read<ProfileData>(text);
    // Difference gives the path of a member that differs, or an empty text when the two are equal,
    // so a failure names the member at once.
    EXPECT_EQ(RecordTesting::Difference(written, read), "");
    // The same text must come out again, which also covers the order and the number format that a
    // comparison of members cannot see.
    EXPECT_EQ(Write(read), text);

    // A counter-check of the comparison itself: one number three levels down is raised by 1, and
    // Difference has to notice it. If it did not look that deep, the equality found above would
    // mean little.
    ProfileData changed = read;
    (*changed.Chests[1].Cards)[0].Count += 1;
    // The path Chests[1].Cards[0].Count is 24 characters long. Cutting there leaves out whatever
    // follows the path in the message.
    EXPECT_EQ(RecordTesting::Difference(written, changed).substr(0, 24), "Chests[1].Cards[0].Count");
}

TEST(ProfileData, ReadingIgnoresTheComputedMembers) {
    const auto profile =
        Read<ProfileData>(R"({"Nickname": "Morgana", "Rating": 99, "LowerUsername": "zzz", "RealRating": 1500})");
    // The stored 99 is ignored. With no curve installed the rating is the real rating, 1500.
    EXPECT_EQ(profile.GetRating(), 1500);
    // Computed from Morgana, so the stored zzz has no effect.
    EXPECT_EQ(profile.GetLowerUsername(), "morgana");
}

TEST(ProfileData, RatingIsTheInstalledCurveOfTheRealRating) {
    ProfileData profile;
    // 2000 keeps the two results apart: 2000 without a curve and 2000 - 100 = 1900 with the one
    // installed below.
    profile.RealRating = 2000;
    EXPECT_EQ(profile.GetRating(), 2000) << "without a curve the real rating shows";
    // The curve belongs to the class and not to this profile, so from here on it applies to each
    // profile in the process, even one made earlier.
    ProfileData::SetFictitiousRating([](std::int64_t real) { return real - 100; });
    EXPECT_EQ(profile.GetRating(), 1900);
    // The written Rating passes through the curve as well, so the stored number depends on the
    // curve installed at the time of writing.
    EXPECT_EQ(nlohmann::json::parse(Write(profile))["Rating"], 1900);
    // Must stay at the end. With the curve left in place, a new profile would write Rating -100
    // instead of 0, and the test that reads a real rating of 1500 would get 1400.
    ProfileData::SetFictitiousRating(nullptr);
}

TEST(ProfileData, LowerUsernameLowersEveryScript) {
    // The names are given as UTF-8 bytes, so the result does not depend on the encoding of the
    // source. In the second case D0 A0 becomes D1 80: the first byte changes too, so lowering byte
    // by byte would not do. A byte that is not valid UTF-8 stays as it is, while the letters
    // around it are still lowered. That literal is split because B is a hex digit and would
    // otherwise be read as part of the escape \xFF.
    const std::pair<std::string, std::string> cases[] = {
        {"Nickname", "nickname"},
        {"\xD0\x98\xD0\xB3\xD0\xA0\xD0\xBE\xD0\x9A", "\xD0\xB8\xD0\xB3\xD1\x80\xD0\xBE\xD0\xBA"}, // ИгРоК
        {"\xC3\x84ON", "\xC3\xA4on"},                                                             // ÄON
        {"A\xFF"
         "B",
         "a\xFF"
         "b"}, // not UTF-8
        {"", ""},
    };
    for (const auto& [nickname, lower] : cases) {
        ProfileData profile;
        profile.Nickname = nickname;
        // The nickname serves as the label, so the failing case can be told from the others.
        EXPECT_EQ(profile.GetLowerUsername(), lower) << nickname;
    }
}

TEST(ProfileData, ViewReadsTheFieldsUnderItsOwnNames) {
    ProfileData profile;
    RecordTesting::FillAll(profile);
    // Fixed dates replace the filled ones so that the exact text can be compared below. One has
    // 125 milliseconds and the other none, which covers both forms of the text.
    profile.LastNewsPublicationDateTime = DateTime(2024, 3, 5, 7, 8, 9, 125, DateTimeKind::Utc);
    profile.LastCriticalNewsPublicationDateTime = DateTime(2024, 1, 2, 3, 4, 5, 0, DateTimeKind::Utc);
    // The getters are called through the interface, as its users do. The view is the profile
    // itself and not a copy, so the resets further down show through it.
    const IProfileData& view = profile;
    // The league comes back as a pointer to the record held in the profile, which lets a null
    // pointer stand for no league.
    EXPECT_EQ(view.GetLeague(), &*profile.LeagueData);
    // The interface uses its own spelling for members whose stored names must not change. Each
    // comparison ties one getter to its field, so a getter wired to a neighbouring field fails.
    EXPECT_EQ(view.GetTomesGottenCount(), profile.GettedTomesCount);
    EXPECT_EQ(view.GetNotificationRequested(), profile.Notification_Requested);
    EXPECT_EQ(view.GetTomeNotified(), profile.TomeNotificated);
    EXPECT_EQ(view.GetHigherPlaceInGlobalTop(), profile.HighterPlaceInGlobalTop);
    EXPECT_EQ(view.GetUITutorialStep(), profile.UI_Tutorial_Step);
    EXPECT_EQ(view.GetDailyOfferGottenDateTime(), profile.DailyOfferGettedDateTime);
    EXPECT_EQ(view.GetDailyQuestsReRollDateTime(), profile.DailyQuestsRerollDateTime);
    // Comparing addresses shows that the getter hands out the profile's own record; a copy with
    // equal values would fail.
    EXPECT_EQ(&view.GetProfileAnalyticsData(), &profile.AnalyticsData);
    // Milliseconds appear as .125 here and are left out in the next check, where they are 0. Z
    // marks the time as UTC.
    EXPECT_EQ(view.GetLastNewsPublicationDateTime(), "2024-03-05T07:08:09.125Z");
    EXPECT_EQ(view.GetLastCriticalNewsPublicationDateTime(), "2024-01-02T03:04:05Z");

    // Wraps the stored transactions as interface objects without copying them, so the addresses
    // compared below are those of the stored records.
    const ViewList<IIAPTransactionData> transactions = view.GetIAPTransactionData();
    ASSERT_EQ(transactions.Count(), 2U);
    EXPECT_EQ(&transactions[1], &(*profile.InAppPurchaseTransactionDatas)[1]);
    // The analytics are reached through a pointer, so the test stops here on null before the next
    // line follows it.
    ASSERT_NE(transactions[0].GetPurchaseAnalytics(), nullptr);
    EXPECT_EQ(transactions[0].GetPurchaseAnalytics()->GetBundleId(),
              (*profile.InAppPurchaseTransactionDatas)[0].AnalyticsData->BundleId);
    std::vector<std::string> ids;
    // Going through the list gives the cards as interface references in their stored order, which
    // the comparison with the first and second stored card relies on.
    for (const ICardData& card : view.GetCardsIds()) {
        ids.push_back(card.GetId());
    }
    EXPECT_EQ(ids, std::vector<std::string>({(*profile.CardsIds)[0].Id, (*profile.CardsIds)[1].Id}));

    // Takes the league and the cards away while the view is still in use, to show what a caller
    // gets for absent values.
    profile.LeagueData.reset();
    profile.CardsIds.reset();
    EXPECT_EQ(view.GetLeague(), nullptr);
    // IsNull tells an absent list from an empty one. Count is 0 for the absent list, so asking for
    // its size needs no check first.
    EXPECT_TRUE(view.GetCardsIds().IsNull());
    EXPECT_EQ(view.GetCardsIds().Count(), 0U);
}

// The profile conversion pairs these members with model members of other names, or leaves them out.
TEST(ProfileRecords, CarryTheConversionMarks) {
    // Member is the name in the C++ class, which can differ from the stored one: RewardData is
    // stored as Rewards, and ItemsInQueueData as ItemsInQueue.
    struct Case {
        const Engine::TypeInfo& Type;
        const char* Member;
        const char* ModelName; // nullptr: skipped by the conversion
    };
    // The first twelve rows belong to ProfileData, and the count below has to agree with them. The
    // last three rows have no model name and cover the members the conversion leaves out.
    const Case cases[] = {
        {Engine::TypeOf<ProfileData>(), "Notification_Requested", "NotificationRequested"},
        {Engine::TypeOf<ProfileData>(), "LastBattleDataTime", "LastBattleDateTime"},
        {Engine::TypeOf<ProfileData>(), "TomeNotificated", "TomeNotified"},
        {Engine::TypeOf<ProfileData>(), "GettedTomesCount", "TomesGottenCount"},
        {Engine::TypeOf<ProfileData>(), "HighterPlaceInGlobalTop", "HighestPlaceInGlobalTop"},
        {Engine::TypeOf<ProfileData>(), "LeagueData", "League"},
        {Engine::TypeOf<ProfileData>(), "InAppPurchaseTransactionDatas", "IAPTransactions"},
        {Engine::TypeOf<ProfileData>(), "UI_Tutorial_Step", "UITutorialStep"},
        {Engine::TypeOf<ProfileData>(), "Tutorial_Big_State", "TutorialBigState"},
        {Engine::TypeOf<ProfileData>(), "AnalyticsData", "Analytics"},
        {Engine::TypeOf<ProfileData>(), "DailyOfferGettedDateTime", "DailyOfferReceivedDateTime"},
        {Engine::TypeOf<ProfileData>(), "DailyQuestsRerollDateTime", "DailyQuestsReRollDateTime"},
        {Engine::TypeOf<DailyQuestData>(), "RewardData", "Rewards"},
        {Engine::TypeOf<TimedPoolData>(), "ItemsInQueueData", "ItemsInQueue"},
        {Engine::TypeOf<TimedPoolData>(), "DelayedItemsData", "DelayedItems"},
        {Engine::TypeOf<CardData>(), "Name", nullptr},
        {Engine::TypeOf<ChestData>(), "SourceId", nullptr},
        {Engine::TypeOf<DailyQuestGiftData>(), "ClaimedAt", nullptr},
    };
    // The table alone would not notice a mark on a member it does not list, so the marked members
    // of ProfileData are counted too. A new mark needs both a row above and a higher number here.
    int marked = 0;
    for (const Engine::MemberInfo& member : Engine::TypeOf<ProfileData>().Members()) {
        marked += member.ConvertibleName().empty() ? 0 : 1;
    }
    EXPECT_EQ(marked, 12);
    for (const Case& c : cases) {
        const Engine::MemberInfo* member = c.Type.FindMember(c.Member);
        // Stops the test when the name is not found, since the next checks use the pointer.
        ASSERT_NE(member, nullptr) << c.Member;
        // An empty name is not enough to tell that a member is skipped, because unmarked members
        // have an empty name as well. The ignored flag checked next makes the difference.
        EXPECT_EQ(member->ConvertibleName(), c.ModelName ? c.ModelName : "") << c.Member;
        EXPECT_EQ(member->IsConvertibleIgnored(), c.ModelName == nullptr) << c.Member;
    }
}

TEST(ProfileRecords, OnlyTheStoredSpellingFillsMisspelledMembers) {
    // The C++ member has the correct spelling and the stored name does not, so text with the
    // correct spelling leaves the member empty.
    EXPECT_EQ(Read<ChestData>(R"({"ReceivedAt": "t"})").ReceivedAt, "");
    EXPECT_EQ(Read<ChestData>(R"({"RecievedAt": "t"})").ReceivedAt, "t");
    // Letter case is ignored in reading, so recievedat still matches RecievedAt. The order of the
    // letters is not forgiven.
    EXPECT_EQ(Read<ChestData>(R"({"recievedat": "t"})").ReceivedAt, "t");
    EXPECT_FALSE(Read<DailyQuestData>(R"({"Received": true})").Received);
    EXPECT_TRUE(Read<DailyQuestData>(R"({"RECIEVED": true})").Received);
    // This record stores the correct spelling, so the misspelling must not be carried over to it.
    EXPECT_EQ(Read<DailyQuestGiftData>(R"({"ReceivedAt": "t"})").ReceivedAt, "t");
}

TEST(ProfileRecords, NewRecordsHoldTheirDefaults) {
    const ChestData chest;
    EXPECT_EQ(chest.State, ChestState::NotAcquired);
    EXPECT_EQ(chest.Source, ChestSource::Unknown);
    // The cards are absent, not an empty list, so code has to test the list before going through
    // it.
    EXPECT_FALSE(chest.Cards);
    EXPECT_TRUE(AvatarServerData().IsDefault);
}

TEST(DefaultPlayerProfile, ReadsItsDocumentFromTheAssetForm) {
    // The asset is made first and filled afterwards, so it already holds the defaults that the
    // last check looks for.
    DefaultPlayerProfile asset;
    // In the asset form the profile sits one level down, under _profile, and is read with the
    // settings for data assets. The document names three members and leaves the rest out.
    const auto status = Engine::Json::ReadInto(
        R"({"_profile": {"Nickname": "Hero", "BotRating": 5, "Customization": {"EmotesFFA": ["e1"]}}})", &asset,
        Engine::TypeOf<DefaultPlayerProfile>(), DataAssets::Settings());
    // The outcome is a status, so the test stops on a failure and shows its error before it looks
    // at the values.
    ASSERT_TRUE(status) << status.Error();
    EXPECT_EQ(asset.GetProfileData().Nickname, "Hero");
    EXPECT_EQ(asset.GetProfileData().BotRating, 5);
    // Customization is given in part, which shows that the reading goes down into nested records.
    EXPECT_EQ(asset.GetProfileData().Customization.EmotesFFA, std::vector<std::string>{"e1"});
    EXPECT_EQ(asset.GetProfileData().HighterPlaceInGlobalTop, -1) << "members the asset lacks keep their defaults";
}

} // namespace
} // namespace VT::DataContainers
