/*
 * Keeps two flat value records and the read-only interfaces through which they are shown. Each
 * member is zero, false or empty until something sets it, so a new record starts with nothing
 * counted. The getters return numbers by value and strings by reference into the record. Nothing
 * here adds up or checks a counter: the records carry values, and keeping related ones in step is
 * left to the code that writes them.
 */
#pragma once

// Statistics of generated leaderboard profiles and the analytics counters of the profile document.

#include "data/profile/RecordView.h"
#include "engine/reflect/Reflect.h"

#include <cstdint>
#include <string>

namespace VT::DataContainers {

// The read side of the generated statistics. ProfileData returns it as a reference that is there
// for ordinary profiles too, so a reader has to look at IsFakeProfile before giving the numbers a
// meaning.
class IFakeProfileData {
public:
    virtual ~IFakeProfileData() = default;
    VT_VIEW(std::int32_t, PlayTime);
    VT_VIEW(std::int32_t, UnlockedCardsCount);
    // The spelling is shared by this getter, the member and its VT_FIELD entry. VT_VIEW_OF works
    // from a single name, so getter and member change together, or a VT_VIEW_AS has to join two
    // different names.
    VT_VIEW(std::int32_t, GivenGoldsCound);
    VT_VIEW(std::int32_t, CompletedQuestsCount);
    VT_VIEW(std::int32_t, TotalWinsCount);
    VT_VIEW(std::int32_t, FFAWinsCount);
    VT_VIEW(std::int32_t, KillsCount);
    VT_VIEW(const std::string&, FavouriteSpell);
};

// Statistics shown for a generated leaderboard profile.
class FakeProfileData : public IFakeProfileData {
    VT_REFLECTABLE(FakeProfileData);

public:
    std::int32_t PlayTime = 0;
    std::int32_t UnlockedCardsCount = 0;
    // So spelled, as stored.
    std::int32_t GivenGoldsCound = 0;
    std::int32_t CompletedQuestsCount = 0;
    std::int32_t TotalWinsCount = 0;
    // Stored separately from TotalWinsCount; the record does not derive one from the other.
    std::int32_t FFAWinsCount = 0;
    std::int32_t KillsCount = 0;
    std::string FavouriteSpell;

    VT_VIEW_OF(PlayTime)
    VT_VIEW_OF(UnlockedCardsCount)
    VT_VIEW_OF(GivenGoldsCound)
    VT_VIEW_OF(CompletedQuestsCount)
    VT_VIEW_OF(TotalWinsCount)
    VT_VIEW_OF(FFAWinsCount)
    VT_VIEW_OF(KillsCount)
    VT_VIEW_OF(FavouriteSpell)
};

// The getters need not follow the order of the stored fields: DeviceModel comes before NetworkName
// here and after it in the record. They are matched by name, so this order does not affect the
// record.
class IProfileAnalyticsData {
public:
    virtual ~IProfileAnalyticsData() = default;
    VT_VIEW(const std::string&, AB_TestId);
    VT_VIEW(const std::string&, AB_TestGroup);
    VT_VIEW(std::int32_t, MatchNum);
    VT_VIEW(std::int32_t, FFA_First);
    VT_VIEW(std::int32_t, FFA_Second);
    VT_VIEW(std::int32_t, FFA_Third);
    VT_VIEW(std::int32_t, FFA_Fourth);
    VT_VIEW(std::int32_t, FFA_Fifth);
    VT_VIEW(std::int32_t, FFA_Sixth);
    VT_VIEW(std::int32_t, FFA_Abandons);
    VT_VIEW(std::int32_t, FFA_Kills);
    VT_VIEW(std::int32_t, FFA_Assists);
    VT_VIEW(std::int32_t, FFA_Deaths);
    VT_VIEW(std::int32_t, TeamWins);
    VT_VIEW(std::int32_t, TeamLosses);
    VT_VIEW(std::int32_t, TeamAbandons);
    VT_VIEW(std::int32_t, TeamKills);
    VT_VIEW(std::int32_t, TeamAssists);
    VT_VIEW(std::int32_t, TeamDeaths);
    VT_VIEW(float, SpentDollars);
    VT_VIEW(float, SpentBank);
    VT_VIEW(float, SpentOfferReal);
    VT_VIEW(float, SpentOfferInGame);
    VT_VIEW(std::int32_t, CountBank);
    VT_VIEW(std::int32_t, CountOfferReal);
    VT_VIEW(std::int32_t, CountOfferInGame);
    VT_VIEW(std::int32_t, LastBank);
    VT_VIEW(std::int32_t, LastOfferReal);
    VT_VIEW(std::int32_t, LastOfferInGame);
    VT_VIEW(float, PriceFirst);
    VT_VIEW(float, PriceLast);
    VT_VIEW(std::int32_t, TotalDonations);
    VT_VIEW(std::int32_t, TotalRequests);
    VT_VIEW(const std::string&, FirstClientVersion);
    VT_VIEW(const std::string&, LastClientVersion);
    VT_VIEW(std::int64_t, IdleChestTimeUnix);
    VT_VIEW(bool, BankOpened);
    VT_VIEW(const std::string&, DeviceModel);
    VT_VIEW(const std::string&, NetworkName);
    VT_VIEW(const std::string&, Country);
    VT_VIEW(std::int32_t, LastMatch);
    VT_VIEW(std::int32_t, MatchesWithBots);
};

// Counters and attributes kept in the profile for analytics, in their stored order.
class ProfileAnalyticsData : public IProfileAnalyticsData {
    VT_REFLECTABLE(ProfileAnalyticsData);

public:
    std::string AB_TestId;
    std::string AB_TestGroup;
    std::int32_t MatchNum = 0;
    // The places are separate counters and MatchNum is not derived from them, so code that counts
    // a match has to raise each counter concerned.
    std::int32_t FFA_First = 0;
    std::int32_t FFA_Second = 0;
    std::int32_t FFA_Third = 0;
    std::int32_t FFA_Fourth = 0;
    std::int32_t FFA_Fifth = 0;
    std::int32_t FFA_Sixth = 0;
    std::int32_t FFA_Abandons = 0;
    std::int32_t FFA_Kills = 0;
    std::int32_t FFA_Assists = 0;
    std::int32_t FFA_Deaths = 0;
    std::int32_t TeamWins = 0;
    std::int32_t TeamLosses = 0;
    std::int32_t TeamAbandons = 0;
    std::int32_t TeamKills = 0;
    std::int32_t TeamAssists = 0;
    std::int32_t TeamDeaths = 0;
    // The Spent values are floats with 24 bits of precision, so sums should be compared with a
    // tolerance: 0.1f added ten times in float does not give exactly 1.
    float SpentDollars = 0;
    float SpentBank = 0;
    float SpentOfferReal = 0;
    float SpentOfferInGame = 0;
    std::int32_t CountBank = 0;
    std::int32_t CountOfferReal = 0;
    std::int32_t CountOfferInGame = 0;
    std::int32_t LastBank = 0;
    std::int32_t LastOfferReal = 0;
    std::int32_t LastOfferInGame = 0;
    float PriceFirst = 0;
    float PriceLast = 0;
    std::int32_t TotalDonations = 0;
    std::int32_t TotalRequests = 0;
    std::string FirstClientVersion;
    std::string LastClientVersion;
    // Has 64 bits, so it can hold values above 2147483647, where the int32 counters around it end.
    // A local copy needs the same width.
    std::int64_t IdleChestTimeUnix = 0;
    bool BankOpened = false;
    std::string NetworkName;
    std::string DeviceModel;
    std::string Country;
    std::int32_t LastMatch = 0;
    std::int32_t MatchesWithBots = 0;

    // Each line turns one field into the getter the interface demands. Leaving one out keeps the
    // class abstract, so the omission shows up where the record is created.
    VT_VIEW_OF(AB_TestId)
    VT_VIEW_OF(AB_TestGroup)
    VT_VIEW_OF(MatchNum)
    VT_VIEW_OF(FFA_First)
    VT_VIEW_OF(FFA_Second)
    VT_VIEW_OF(FFA_Third)
    VT_VIEW_OF(FFA_Fourth)
    VT_VIEW_OF(FFA_Fifth)
    VT_VIEW_OF(FFA_Sixth)
    VT_VIEW_OF(FFA_Abandons)
    VT_VIEW_OF(FFA_Kills)
    VT_VIEW_OF(FFA_Assists)
    VT_VIEW_OF(FFA_Deaths)
    VT_VIEW_OF(TeamWins)
    VT_VIEW_OF(TeamLosses)
    VT_VIEW_OF(TeamAbandons)
    VT_VIEW_OF(TeamKills)
    VT_VIEW_OF(TeamAssists)
    VT_VIEW_OF(TeamDeaths)
    VT_VIEW_OF(SpentDollars)
    VT_VIEW_OF(SpentBank)
    VT_VIEW_OF(SpentOfferReal)
    VT_VIEW_OF(SpentOfferInGame)
    VT_VIEW_OF(CountBank)
    VT_VIEW_OF(CountOfferReal)
    VT_VIEW_OF(CountOfferInGame)
    VT_VIEW_OF(LastBank)
    VT_VIEW_OF(LastOfferReal)
    VT_VIEW_OF(LastOfferInGame)
    VT_VIEW_OF(PriceFirst)
    VT_VIEW_OF(PriceLast)
    VT_VIEW_OF(TotalDonations)
    VT_VIEW_OF(TotalRequests)
    VT_VIEW_OF(FirstClientVersion)
    VT_VIEW_OF(LastClientVersion)
    VT_VIEW_OF(IdleChestTimeUnix)
    VT_VIEW_OF(BankOpened)
    VT_VIEW_OF(DeviceModel)
    VT_VIEW_OF(NetworkName)
    VT_VIEW_OF(Country)
    VT_VIEW_OF(LastMatch)
    VT_VIEW_OF(MatchesWithBots)
};

} // namespace VT::DataContainers
