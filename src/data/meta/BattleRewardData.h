#pragma once

// What a match pays: keys and gold by place with a daily gold limit and doubled rewards, and the rating
// factors of free-for-all, duel and team results.

#include "core/util/DateTime.h"
#include "data/profile/RecordView.h"
#include "engine/json/DataAsset.h"
#include "engine/math/VectorInt.h"
#include "engine/reflect/Reflect.h"

#include <cstdint>
#include <memory>
#include <string>

namespace VT::DataContainers {

class RewardData {
    VT_REFLECTABLE(RewardData);

public:
    // Chest keys for a place.
    std::int32_t KeyCount = 0;
};

class RewardCoins {
    VT_REFLECTABLE(RewardCoins);

public:
    // The league it is meant for (so spelled).
    std::string LigueName;
    std::int32_t Reward = 0;
};

class RatingRange {
    VT_REFLECTABLE(RatingRange);

public:
    // Inclusive bounds.
    std::uint64_t x1 = 0;
    std::uint64_t x2 = 0;
    float winCoeff = 0;
    float loseCoeff = 0;
};

class RewardIncreaseRatio {
    VT_REFLECTABLE(RewardIncreaseRatio);

public:
    // Doubled rewards per day.
    std::int32_t WinsCount = 0;
    float IncreaseRatio = 0;
};

class BattleRewardData : public Engine::DataAsset {
    VT_REFLECTABLE(BattleRewardData);

public:
    class RewardGoldsData {
        VT_REFLECTABLE(RewardGoldsData);

    public:
        std::int32_t Gold = 0;
        // The extra gold of a doubled reward, or a cut at the daily limit.
        std::int32_t Bonus = 0;
        std::int32_t DoublersLeft = 0;
        bool DailyGoldLimitExceeded = false;
    };

    std::string GUID;
    // May be absent: no doubled rewards.
    std::shared_ptr<RewardIncreaseRatio> _rewardIncreaseRatio;
    // By place.
    NullableList<RewardData> _rewards;
    // By global league stage.
    NullableList<RewardCoins> _rewardsCoins;
    std::vector<std::int32_t> _rewardCoinsTeamBattle;
    // Daily gold limit by global league stage.
    std::vector<std::int32_t> _rewardsCoinsLimits;

    std::int32_t GetDailyWinGoldLimit(std::int32_t league) const;
    bool CanReward(std::int32_t place) const;
    std::int32_t GetReward(std::int32_t place) const;
    // In a team match only the winning team (place 0) earns gold; otherwise only place 0.
    std::int32_t GetRewardCoin(std::int32_t league, std::int32_t place, bool teamBattle) const;
    float GetIncreaseRatio(std::int32_t todayWinsCount) const;
    std::int32_t GetDoublersLeftCount(std::int32_t todayWinsCount) const;
    RewardGoldsData GetRewardGoldsData(const DateTime& now, const DateTime& winCountDateTime,
                                       std::int32_t todayWinCount, std::int32_t todayWinCoinCount, std::int32_t place,
                                       bool isTeamBattle, std::int32_t leagueNumber, std::int32_t leagueStage) const;
};

// Free-for-all and duel ratings.
class RatingServerData : public Engine::DataAsset {
    VT_REFLECTABLE(RatingServerData);

public:
    std::string GUID;
    // The rating scale of the formula.
    float Sigma = 0;
    // The score of each place.
    NullableList<float> Points;
    NullableList<RatingRange> RatingRangeList;
    std::int32_t TournamentRating = 1500;
    // A rating at or above it never falls below it through a match.
    std::uint64_t MasterLeagueBottom = 3300;

    // The win factor for place 0, the lose factor otherwise, of the first range (the last one excluded)
    // holding the rating; else the last range's win factor for every place. 0 without ranges.
    float GetCoefficient(std::uint64_t rating, std::int32_t place) const;
};

class TeamRatingServerData : public Engine::DataAsset {
    VT_REFLECTABLE(TeamRatingServerData);

public:
    class CoefficientData {
        VT_REFLECTABLE(CoefficientData);

    public:
        std::uint64_t Coefficient = 50;
        // x <= rating < y.
        Engine::Vector2Int MinMaxRating;
    };

    std::string GUID;
    NullableList<CoefficientData> WinCoefficients;
    NullableList<CoefficientData> LoseCoefficients;
    std::uint64_t _sigma = 0;
    std::uint64_t MasterLeagueBottom = 2700;

    std::uint64_t Sigma() const { return _sigma; }
    // The coefficient of the first entry whose range holds the rating (taken as 32 bits), else of the last
    // entry; 0 for an empty list.
    float GetCoefficient(std::uint64_t rating, bool winner) const;
    static bool InRange(std::int32_t value, const Engine::Vector2Int& range);
};

} // namespace VT::DataContainers
