/*
 * Describes the balance records for battle rewards and rating changes, and computes results from
 * them. GetRewardGoldsData does the main work: it turns league and stage into one index, looks up
 * the coins and the daily limit, then adds a bonus while the day still has boosted wins left. The
 * two rating records each search a list of rating ranges for a factor and fall back to the last
 * entry. The methods are const and keep no state, so the caller supplies the day's counters.
 */
#include "data/meta/BattleRewardData.h"

#include "data/json/DataAssets.h"
#include "data/meta/LevelLists.h"
#include "engine/reflect/TypeBuilder.h"

#include <algorithm>

namespace VT::DataContainers {

VT_DESCRIBE(RewardData) {
    VT_FIELD(KeyCount);
}

VT_DESCRIBE(RewardCoins) {
    VT_FIELD(LigueName);
    VT_FIELD(Reward);
}

VT_DESCRIBE(RatingRange) {
    VT_FIELD(x1);
    VT_FIELD(x2);
    VT_FIELD(winCoeff);
    VT_FIELD(loseCoeff);
}

// WinsCount says how many wins a day are boosted and IncreaseRatio by how much; separate methods
// read them.
VT_DESCRIBE(RewardIncreaseRatio) {
    VT_FIELD(WinsCount);
    VT_FIELD(IncreaseRatio);
}

// Gold does not include Bonus, so the full payout is their sum.
VT_DESCRIBE(BattleRewardData::RewardGoldsData) {
    VT_FIELD(Gold);
    VT_FIELD(Bonus);
    VT_FIELD(DoublersLeft);
    VT_FIELD(DailyGoldLimitExceeded);
}

VT_DESCRIBE(BattleRewardData) {
    VT_BASE(Engine::DataAsset);
    VT_FIELD(GUID);
    VT_FIELD(_rewardIncreaseRatio);
    VT_FIELD(_rewards);
    VT_FIELD(_rewardsCoins);
    VT_FIELD(_rewardCoinsTeamBattle);
    VT_FIELD(_rewardsCoinsLimits);
}
VT_DATA_ASSET(BattleRewardData);

VT_DESCRIBE(RatingServerData) {
    VT_BASE(Engine::DataAsset);
    VT_FIELD(GUID);
    VT_FIELD(Sigma);
    VT_FIELD(Points);
    VT_FIELD(RatingRangeList);
    VT_FIELD(TournamentRating);
    VT_FIELD(MasterLeagueBottom);
}
VT_DATA_ASSET(RatingServerData);

VT_DESCRIBE(TeamRatingServerData::CoefficientData) {
    VT_FIELD(Coefficient);
    VT_FIELD(MinMaxRating);
}

VT_DESCRIBE(TeamRatingServerData) {
    VT_BASE(Engine::DataAsset);
    VT_FIELD(GUID);
    VT_FIELD(WinCoefficients);
    VT_FIELD(LoseCoefficients);
    VT_FIELD(_sigma);
    VT_FIELD(MasterLeagueBottom);
}
VT_DATA_ASSET(TeamRatingServerData);

std::int32_t BattleRewardData::GetDailyWinGoldLimit(std::int32_t league) const {
    return Detail::ClampedAt(_rewardsCoinsLimits, league);
}

bool BattleRewardData::CanReward(std::int32_t place) const {
    // The cast keeps the comparison signed; without it a place of -1 would turn into a huge
    // unsigned number. With three rewards, places 0 to 2 pass and 3 does not.
    return place < static_cast<std::int32_t>(Detail::CountOf(_rewards));
}

std::int32_t BattleRewardData::GetReward(std::int32_t place) const {
    // A negative place is read as place 0.
    return Detail::ClampedAt(_rewards, std::max(0, place)).KeyCount;
}

std::int32_t BattleRewardData::GetRewardCoin(std::int32_t league, std::int32_t place, bool teamBattle) const {
    if (teamBattle) {
        // Team battles pay place 0 and nobody else. Outside them any place below 1 is paid,
        // negative ones included.
        return place == 0 ? Detail::ClampedAt(_rewardCoinsTeamBattle, league) : 0;
    }
    return place < 1 ? Detail::ClampedAt(_rewardsCoins, league).Reward : 0;
}

// The ratio is the same for every win; the limit on boosted wins comes from GetDoublersLeftCount.
// Without a ratio record the factor is 1, which gives no bonus.
float BattleRewardData::GetIncreaseRatio(std::int32_t /*todayWinsCount*/) const {
    return _rewardIncreaseRatio ? _rewardIncreaseRatio->IncreaseRatio : 1.0F;
}

std::int32_t BattleRewardData::GetDoublersLeftCount(std::int32_t todayWinsCount) const {
    if (!_rewardIncreaseRatio) {
        return 0;
    }
    const std::int32_t wins = _rewardIncreaseRatio->WinsCount;
    // With a WinsCount of 5, 2 wins leave 3 and 7 wins leave 0. The inner max stops the upper
    // bound from going below 0, since std::clamp is undefined when its bounds are reversed.
    return std::clamp(wins - todayWinsCount, 0, std::max(wins, 0));
}

BattleRewardData::RewardGoldsData
BattleRewardData::GetRewardGoldsData(const DateTime& now, const DateTime& winCountDateTime, std::int32_t todayWinCount,
                                     std::int32_t todayWinCoinCount, std::int32_t place, bool isTeamBattle,
                                     std::int32_t leagueNumber, std::int32_t leagueStage) const {
    // Each league takes three slots in the lists, so league 2 at stage 1 reads index 7.
    const std::int32_t stage = leagueNumber * 3 + leagueStage;
    const std::int32_t limit = GetDailyWinGoldLimit(stage);
    std::int32_t gold = GetRewardCoin(stage, place, isTeamBattle);
    // The stored counters belong to the day of winCountDateTime; on any other date the wins and
    // coins start from 0.
    const bool sameDay = now.Date() == winCountDateTime.Date();
    const std::int32_t wins = sameDay ? todayWinCount : 0;
    const std::int32_t coins = sameDay ? todayWinCoinCount : 0;
    const std::int32_t left = GetDoublersLeftCount(wins);
    std::int32_t bonus = 0;
    if (left >= 1) {
        // The bonus is just the part above the base, with fractions cut off: 15 gold at 1.5 gives
        // 22, so the bonus is 7.
        bonus = static_cast<std::int32_t>(GetIncreaseRatio(wins) * static_cast<float>(gold)) - gold;
    }
    RewardGoldsData result;
    // This battle uses up one boosted win, so 3 left becomes 2, and 0 stays 0.
    result.DoublersLeft = std::max(0, left - 1);
    // The over-limit amount counts the coins as passed, also on a new day.
    const std::int32_t over = std::max(0, todayWinCoinCount + gold - limit);
    if (coins >= limit) {
        gold = std::max(0, gold - over);
        if (coins + gold >= limit) {
            bonus = std::min(bonus, limit - coins - gold);
        }
        result.DailyGoldLimitExceeded = true;
    }
    result.Gold = gold;
    result.Bonus = bonus;
    return result;
}

float RatingServerData::GetCoefficient(std::uint64_t rating, std::int32_t place) const {
    // An empty list gives 0 and must be caught here, because back() on it would be undefined.
    if (Detail::CountOf(RatingRangeList) == 0) {
        return 0;
    }
    const auto& ranges = *RatingRangeList;
    // Both bounds are inclusive, so a rating on a bound shared by two ranges takes the earlier
    // one. The loop stops before the last range.
    for (std::size_t i = 0; i + 1 < ranges.size(); ++i) {
        if (ranges[i].x1 <= rating && rating <= ranges[i].x2) {
            return place == 0 ? ranges[i].winCoeff : ranges[i].loseCoeff;
        }
    }
    // The last range is the catch-all: its factor applies to every place, and its bounds are not read.
    return ranges.back().winCoeff;
}

// The upper bound is exclusive here, unlike in RatingServerData: a range of 1000 to 2000 takes
// 1000 but not 2000, so neighbours can share a bound without overlapping.
bool TeamRatingServerData::InRange(std::int32_t value, const Engine::Vector2Int& range) {
    return range.x <= value && value < range.y;
}

float TeamRatingServerData::GetCoefficient(std::uint64_t rating, bool winner) const {
    const NullableList<CoefficientData>& list = winner ? WinCoefficients : LoseCoefficients;
    if (Detail::CountOf(list) == 0) {
        return 0;
    }
    const auto value = static_cast<std::int32_t>(rating);
    // The last entry is checked against its range like the others, and also serves as the fallback
    // for a rating that fits none, whether too low, too high or in a gap.
    for (const CoefficientData& entry : *list) {
        if (InRange(value, entry.MinMaxRating)) {
            return static_cast<float>(entry.Coefficient);
        }
    }
    return static_cast<float>(list->back().Coefficient);
}

} // namespace VT::DataContainers
