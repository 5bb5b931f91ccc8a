/*
 * Describes two records to the reflection system: the shown statistics of a generated profile and
 * the analytics counters. The entries match the members of the header one for one, so a member
 * added there needs an entry here too.
 */
#include "data/profile/ProfileAnalyticsData.h"

#include "engine/reflect/TypeBuilder.h"

namespace VT::DataContainers {

VT_DESCRIBE(FakeProfileData) {
    VT_FIELD(PlayTime);
    VT_FIELD(UnlockedCardsCount);
    VT_FIELD(GivenGoldsCound);
    VT_FIELD(CompletedQuestsCount);
    VT_FIELD(TotalWinsCount);
    VT_FIELD(FFAWinsCount);
    VT_FIELD(KillsCount);
    VT_FIELD(FavouriteSpell);
}

VT_DESCRIBE(ProfileAnalyticsData) {
    VT_FIELD(AB_TestId);
    VT_FIELD(AB_TestGroup);
    VT_FIELD(MatchNum);
    VT_FIELD(FFA_First);
    VT_FIELD(FFA_Second);
    VT_FIELD(FFA_Third);
    VT_FIELD(FFA_Fourth);
    VT_FIELD(FFA_Fifth);
    VT_FIELD(FFA_Sixth);
    VT_FIELD(FFA_Abandons);
    VT_FIELD(FFA_Kills);
    VT_FIELD(FFA_Assists);
    VT_FIELD(FFA_Deaths);
    VT_FIELD(TeamWins);
    VT_FIELD(TeamLosses);
    VT_FIELD(TeamAbandons);
    VT_FIELD(TeamKills);
    VT_FIELD(TeamAssists);
    VT_FIELD(TeamDeaths);
    VT_FIELD(SpentDollars);
    VT_FIELD(SpentBank);
    VT_FIELD(SpentOfferReal);
    // The stored key is spelled with a small g, Ingame, while the member has InGame; without the
    // explicit name the two spellings would no longer be told apart. CountOfferInGame and
    // LastOfferInGame follow the same pattern.
    VT_FIELD(SpentOfferInGame).JsonName("SpentOfferIngame");
    VT_FIELD(CountBank);
    VT_FIELD(CountOfferReal);
    VT_FIELD(CountOfferInGame).JsonName("CountOfferIngame");
    VT_FIELD(LastBank);
    VT_FIELD(LastOfferReal);
    VT_FIELD(LastOfferInGame).JsonName("LastOfferIngame");
    VT_FIELD(PriceFirst);
    VT_FIELD(PriceLast);
    VT_FIELD(TotalDonations);
    VT_FIELD(TotalRequests);
    VT_FIELD(FirstClientVersion);
    VT_FIELD(LastClientVersion);
    VT_FIELD(IdleChestTimeUnix);
    VT_FIELD(BankOpened);
    VT_FIELD(NetworkName);
    VT_FIELD(DeviceModel);
    VT_FIELD(Country);
    VT_FIELD(LastMatch);
    VT_FIELD(MatchesWithBots);
}

} // namespace VT::DataContainers
