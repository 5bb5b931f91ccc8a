/*
 * Describes the profile document and the default profile asset to reflection and computes the
 * values that are not plain fields. The description names the stored members first and then two
 * properties, Rating and LowerUsername, which are worked out from RealRating and Nickname on each
 * read. Rating goes through one process-wide function pointer, so the function has to be installed
 * before the first read that should show the converted number. The two news dates are kept as
 * DateTime and become text in their getters.
 */
#include "data/profile/ProfileData.h"

#include "core/util/TimeUtils.h"
#include "data/json/DataAssets.h"
#include "engine/json/Json.h"
#include "engine/reflect/TypeBuilder.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

namespace VT::DataContainers {

VT_DESCRIBE(PptosAcceptanceDateData) {
    VT_FIELD(Key);
    VT_FIELD(Value);
}

// The entries follow the members of the header in the same order, and a member added there needs
// an entry here. AbsentWhenEmpty is put on string fields only; numbers, flags, lists, optionals
// and nested records carry no such mark.
VT_DESCRIBE(ProfileData) {
    VT_FIELD(UserId).AbsentWhenEmpty();
    VT_FIELD(UpdatedAt).AbsentWhenEmpty();
    VT_FIELD(CreatedAt).AbsentWhenEmpty();
    VT_FIELD(UpdateVersion).AbsentWhenEmpty();
    VT_FIELD(AvatarId);
    // The one plain string member without AbsentWhenEmpty; its default is the text Nickname, not
    // an empty string.
    VT_FIELD(Nickname);
    VT_FIELD(PrevSquadId).AbsentWhenEmpty();
    VT_FIELD(PrevClanId).AbsentWhenEmpty();
    VT_FIELD(LastBattleMode);
    VT_FIELD(DeltaLocalTime);
    VT_FIELD(DPUTime).AbsentWhenEmpty();
    VT_FIELD(FirstAppOpen);
    VT_FIELD(FirstInApp);
    VT_FIELD(NameIsChanged);
    VT_FIELD(GameRated);
    // Convertible gives the member a second name, here the one the view uses too. That is not so
    // for each field: LastBattleDataTime gets LastBattleDateTime here but keeps its own spelling
    // in the view.
    VT_FIELD(Notification_Requested).Convertible("NotificationRequested");
    VT_FIELD(CollectionSortModeId);
    VT_FIELD(PrevKills);
    VT_FIELD(BotRating);
    VT_FIELD(WinCount);
    VT_FIELD(WinStreakForBotRating);
    VT_FIELD(TeamWinStreakForBotRating);
    VT_FIELD(TodayWinCoinCount);
    VT_FIELD(TodayWinCount);
    VT_FIELD(WinCountDateTime).AbsentWhenEmpty();
    VT_FIELD(LastBattleDataTime).Convertible("LastBattleDateTime").AbsentWhenEmpty();
    VT_FIELD(SerializationVersion);
    VT_FIELD(LastThreeDuelResults);
    VT_FIELD(LastDateTimeInApp).AbsentWhenEmpty();
    VT_FIELD(Kills);
    VT_FIELD(KillsForChest);
    VT_FIELD(Cheats);
    VT_FIELD(TournamentModeIsActive);
    VT_FIELD(Level);
    VT_FIELD(Experience);
    VT_FIELD(ActiveSetIndex);
    VT_FIELD(QuestPoints);
    VT_FIELD(ClanId).AbsentWhenEmpty();
    VT_FIELD(ClanName).AbsentWhenEmpty();
    VT_FIELD(PreferredMap).AbsentWhenEmpty();
    VT_FIELD(PreferredTeam).AbsentWhenEmpty();
    VT_FIELD(AllowsSendInvite);
    VT_FIELD(AllowsAddThroughProfile);
    VT_FIELD(AllowsFindProfileInSearch);
    VT_FIELD(AllowsFriendsSeeActivity);
    VT_FIELD(ActiveCardsIds);
    VT_FIELD(ActiveCardsSet);
    VT_FIELD(CardsIds);
    VT_FIELD(ChestDataVersion);
    VT_FIELD(TomeNotificated).Convertible("TomeNotified");
    VT_FIELD(FreeTomesOpen);
    VT_FIELD(StartTomesOpen);
    VT_FIELD(DateOfOpeningOfTheLastTome).AbsentWhenEmpty();
    VT_FIELD(GettedTomesCount).Convertible("TomesGottenCount");
    VT_FIELD(RankedChestsUnlocked);
    VT_FIELD(OpeningChest);
    VT_FIELD(OpeningChestList);
    VT_FIELD(Chests);
    VT_FIELD(AnimatedChests);
    VT_FIELD(BoughtChests);
    VT_FIELD(ChestsForKills);
    VT_FIELD(FreeTome);
    VT_FIELD(QuestChest);
    VT_FIELD(DailyGiftChest);
    VT_FIELD(RandomSeed);
    VT_FIELD(RandomChestOffset);
    VT_FIELD(RandomRankedChestOffset);
    VT_FIELD(RandomLegendaryChestOffset);
    VT_FIELD(RandomSeedFreeTome);
    VT_FIELD(RandomFreeTomeOffSet);
    VT_FIELD(LeagueTopNumber);
    VT_FIELD(LeagueTopIds).AbsentWhenEmpty();
    VT_FIELD(LeagueTopSavedDateTime).AbsentWhenEmpty();
    // Three spellings exist for this value: Highter in the member, Highest as the second name and
    // Higher in the view. Search for all of them when tracing it.
    VT_FIELD(HighterPlaceInGlobalTop).Convertible("HighestPlaceInGlobalTop");
    VT_FIELD(LeagueData).Convertible("League");
    VT_FIELD(MaxAchievedLeagueId);
    VT_FIELD(IsInitialCustomizationShown);
    VT_FIELD(Equipment);
    VT_FIELD(SkinList);
    VT_FIELD(InAppPurchaseTransactionDatas).Convertible("IAPTransactions");
    VT_FIELD(UI_Tutorial_Step).Convertible("UITutorialStep").AbsentWhenEmpty();
    VT_FIELD(Tutorial_Big_State).Convertible("TutorialBigState");
    VT_FIELD(NextHelpRequestDateTime).AbsentWhenEmpty();
    VT_FIELD(DonateCount);
    VT_FIELD(NextDonateCountResetDateTime).AbsentWhenEmpty();
    VT_FIELD(SentGiftToFriends);
    VT_FIELD(FriendsGiftsResetTime).AbsentWhenEmpty();
    VT_FIELD(TotalGaveGiftsToFriends);
    VT_FIELD(GaveGiftsToFriendsThisWeek);
    VT_FIELD(GaveGiftsPerDay);
    VT_FIELD(AnalyticsData).Convertible("Analytics");
    VT_FIELD(DailyOfferGiftPrevRange);
    VT_FIELD(DailyOfferSpecialGiftPrevRange);
    VT_FIELD(DailyOfferGettedDateTime).Convertible("DailyOfferReceivedDateTime").AbsentWhenEmpty();
    VT_FIELD(DailyOfferRaritySlotList);
    VT_FIELD(DailyOfferCurrentList);
    VT_FIELD(DailyOfferPrevList);
    VT_FIELD(DailyOfferCardList);
    VT_FIELD(DailyOfferGiftList);
    VT_FIELD(DailyOfferSpecialGiftList);
    VT_FIELD(DailyOfferSpecialCardList);
    VT_FIELD(SpecialOffers);
    VT_FIELD(UsedSpecialOffers);
    VT_FIELD(RepeatingDailyQuestsGetDateTime).AbsentWhenEmpty();
    VT_FIELD(DailyQuestsGetDateTime).AbsentWhenEmpty();
    VT_FIELD(DailyQuestsRerollDateTime).Convertible("DailyQuestsReRollDateTime").AbsentWhenEmpty();
    VT_FIELD(CurrentDailyQuestList);
    VT_FIELD(CompletedBasicQuestList);
    VT_FIELD(CurrentDailyQuestPool);
    VT_FIELD(CurrentDifficultiesPool);
    VT_FIELD(CurrentRewardPool);
    VT_FIELD(CompletedQuestCount);
    VT_FIELD(QuestChestRandomSeed);
    VT_FIELD(QuestChestRandomOffset);
    VT_FIELD(StartQuestChestOpen);
    VT_FIELD(DailyGiftGetDateTime).AbsentWhenEmpty();
    VT_FIELD(DailyGiftClaimDateTime).AbsentWhenEmpty();
    VT_FIELD(TotalGiftsCount);
    VT_FIELD(CurrentDailyGiftList);
    VT_FIELD(CurrentGiftPool);
    VT_FIELD(LastCriticalNewsPublicationDateTime);
    VT_FIELD(LastNewsPublicationDateTime);
    VT_FIELD(Monet);
    VT_FIELD(Gems);
    VT_FIELD(CurrentChestKeys);
    VT_FIELD(MaximumTypedRating);
    VT_FIELD(RealRating);
    VT_FIELD(RealRatingUpdatedTime).AbsentWhenEmpty();
    VT_FIELD(TeamBattleUnlocked);
    VT_FIELD(CommitId);
    VT_FIELD(TeamBattleButtonAnimated);
    VT_FIELD(TeamBattleType).AbsentWhenEmpty();
    VT_FIELD(IsFakeProfile);
    VT_FIELD(FakeProfileData);
    VT_FIELD(LastProcessedMatchReportId).AbsentWhenEmpty();
    VT_FIELD(PptosAcceptanceDate);
    VT_FIELD(Customization);
    VT_FIELD(Inventory);
    VT_FIELD(CustomizationOffers);
    VT_FIELD(CustomizationOfferReceivedDateTime);
    VT_FIELD(CustomizationOfferPools);
    VT_FIELD(CustomizationChosenRecolors);
    VT_FIELD(PreviousSeasonRealRating);
    VT_FIELD(CurrentSeasonId).AbsentWhenEmpty();
    VT_FIELD(SeasonsHistory);
    VT_FIELD(OwnedAvatarsId);
    VT_FIELD(TrophyRoadRating);
    VT_FIELD(AcquiredLoginRewardDay);
    VT_FIELD(LastLrWindowShowDate).AbsentWhenEmpty();
    VT_FIELD(UnlockedLoginRewardDay);
    VT_FIELD(TutorialFinishingDate).AbsentWhenEmpty();
    // A property names a getter, not a member, so there is no storage behind it; the number to
    // change is RealRating.
    VT_PROPERTY(Rating, GetRating);
    VT_PROPERTY(LowerUsername, GetLowerUsername);
}

VT_DESCRIBE(DefaultPlayerProfile) {
    VT_BASE(Engine::DataAsset);
    // The member is private in the class, hence the mark; other code reaches the document through
    // GetProfileData.
    VT_FIELD(_profile).Private();
}
VT_ASSET_SERIALIZED(DefaultPlayerProfile, _profile);
VT_DATA_ASSET(DefaultPlayerProfile);

namespace {

// Keeps the installed function in a local static that is ready at the first call, so an installer
// that runs during static initialization does not depend on the order of the source files.
// Returning a reference lets the setter and GetRating share one slot.
ProfileData::FictitiousRatingFunction& FictitiousRating() {
    static ProfileData::FictitiousRatingFunction function = nullptr;
    return function;
}

} // namespace

// Replaces whatever was installed before, for all profiles at once. Passing nullptr brings back
// the plain real rating.
void ProfileData::SetFictitiousRating(FictitiousRatingFunction function) {
    FictitiousRating() = function;
}

// Copies the pointer once, then tests and calls that same copy. With nothing installed a
// RealRating of 1200 is returned as 1200; otherwise the result is what the function returns for
// 1200, and RealRating stays unchanged.
std::int64_t ProfileData::GetRating() const {
    const FictitiousRatingFunction function = FictitiousRating();
    return function ? function(RealRating) : RealRating;
}

// Simple case mapping, code point by code point, as the invariant culture lowers text; bytes that are not
// UTF-8 are kept as they are.
std::string ProfileData::GetLowerUsername() const {
    const std::string& text = Nickname;
    std::string lower;
    // Only a starting size, since lowering can change the byte count: the Kelvin sign takes three
    // bytes and its lower case k one, while U+023A grows from two bytes to three.
    lower.reserve(text.size());
    // The ICU macro gets an explicit length, so a zero byte is handled like any other character
    // instead of ending the text.
    const auto length = static_cast<std::int32_t>(text.size());
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    // There is no increment here because U8_NEXT moves i past the sequence it reads, by at least
    // one byte. For the bytes C3 84 42 (ÄB) i goes 0, 2, 3 and the output is C3 A4 62 (äb). An
    // empty nickname skips the loop and gives an empty string.
    for (std::int32_t i = 0; i < length;) {
        const std::int32_t start = i;
        UChar32 c = 0;
        U8_NEXT(bytes, i, length, c);
        // A negative value means an ill-formed sequence, and i already stands behind it. Copying
        // from start up to i keeps those bytes: a lone FF at offset 0 leaves i at 1, so one byte
        // is copied.
        if (c < 0) {
            lower.append(text, static_cast<std::size_t>(start), static_cast<std::size_t>(i - start));
            continue;
        }
        std::uint8_t encoded[U8_MAX_LENGTH];
        // U8_APPEND writes at this index and advances it, so it has to start at 0 for each code
        // point; afterwards it is the number of bytes to append.
        std::int32_t size = 0;
        UBool failed = false;
        U8_APPEND(encoded, size, U8_MAX_LENGTH, u_tolower(c), failed);
        (void)failed; // a lowered code point always fits
        lower.append(reinterpret_cast<const char*>(encoded), static_cast<std::size_t>(size));
    }
    return lower;
}

// The text is made on each call and returned by value, so the caller owns it. The stored DateTime
// is not changed.
std::string ProfileData::GetLastCriticalNewsPublicationDateTime() const {
    return TimeUtils::UtcToInnerTime(LastCriticalNewsPublicationDateTime);
}

std::string ProfileData::GetLastNewsPublicationDateTime() const {
    return TimeUtils::UtcToInnerTime(LastNewsPublicationDateTime);
}

} // namespace VT::DataContainers
