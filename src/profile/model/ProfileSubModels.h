#pragma once

// The small models the profile model is built from: the analytics block, the equipment, the fake-profile
// statistics and the seasons; and the match-side models of a player's progress and session.

#include "data/messages/MatchmakingTicketData.h"
#include "data/messages/PlayerProgressData.h"
#include "data/profile/LeagueData.h"
#include "data/profile/ProfileAnalyticsData.h"
#include "data/profile/ProfileCustomizationData.h"
#include "engine/reflect/Reflect.h"
#include "profile/model/IModel.h"

#include <cstdint>
#include <string>

namespace VT {

// The profile's analytics counters (the record's AnalyticsData); written by the analytics, match-report and
// store operations, only mirrored here.
class ProfileAnalyticsModel : public IModel<DataContainers::IProfileAnalyticsData> {
    VT_REFLECTABLE(ProfileAnalyticsModel);

public:
    std::string AB_TestId;
    std::string AB_TestGroup;
    std::int32_t MatchNum = 0;
    // Free-for-all finishes by place.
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
    std::int64_t IdleChestTimeUnix = 0;
    bool BankOpened = false;
    std::string NetworkName;
    std::string DeviceModel;
    std::string Country;
    std::int32_t LastMatch = 0;
    std::int32_t MatchesWithBots = 0;

    void UpdateFrom(const DataContainers::IProfileAnalyticsData& data) override;
};

class EquipmentModel : public IModel<DataContainers::IEquipmentData> {
    VT_REFLECTABLE(EquipmentModel);

public:
    std::string BodyId;
    std::string WeaponId;

    void UpdateFrom(const DataContainers::IEquipmentData& data) override;
};

// Statistics shown for a profile generated on the client (the entries that fill up a leaderboard).
class FakeProfileModel : public IModel<DataContainers::IFakeProfileData> {
    VT_REFLECTABLE(FakeProfileModel);

public:
    std::int32_t PlayTime = 0;
    std::int32_t UnlockedCardsCount = 0;
    // So spelled, as stored.
    std::int32_t GivenGoldsCound = 0;
    std::int32_t CompletedQuestsCount = 0;
    std::int32_t TotalWinsCount = 0;
    std::int32_t FFAWinsCount = 0;
    std::int32_t KillsCount = 0;
    std::string FavouriteSpell;

    void UpdateFrom(const DataContainers::IFakeProfileData& data) override;
};

class SeasonModel : public IModel<DataContainers::ISeasonData> {
    VT_REFLECTABLE(SeasonModel);

public:
    std::string Id;
    std::int32_t LastAcquiredRewardRating = 0;
    std::int32_t RatingAtEndOfSeason = 0;

    void UpdateFrom(const DataContainers::ISeasonData& data) override;
};

// Season models are equal when their ids and both ratings are.
class SeasonModelComparer {
public:
    static bool Equals(const SeasonModel& a, const SeasonModel& b);
    // ((hash of Id) * 397 ^ LastAcquiredRewardRating) * 397 ^ RatingAtEndOfSeason, wrapping in 32 bits.
    static std::int32_t GetHashCode(const SeasonModel& season);
};

// A player's progress in a match's progress report.
class PlayerProgressModel : public IModel<DataContainers::IPlayerProgressData> {
    VT_REFLECTABLE(PlayerProgressModel);

public:
    std::string Nickname;
    std::int32_t RealRating = 0;

    void UpdateFrom(const DataContainers::IPlayerProgressData& data) override;
};

// One matched player's session in a connection report.
class PlayerSessionModel : public IModel<DataContainers::IPlayerSessionData> {
    VT_REFLECTABLE(PlayerSessionModel);

public:
    std::string PlayerId;
    std::string PlayerSessionId;

    void UpdateFrom(const DataContainers::IPlayerSessionData& data) override;
};

} // namespace VT
