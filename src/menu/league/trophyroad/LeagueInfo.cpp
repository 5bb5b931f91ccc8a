#include "menu/league/trophyroad/LeagueInfo.h"

#include "data/adapter/IRegistryDataAdapter.h"
#include "data/meta/BattleRewardData.h"
#include "data/meta/ChestServerData.h"
#include "data/meta/MetaRegistryData.h"
#include "data/meta/TrophyRoadServerData.h"

#include <algorithm>
#include <cmath>

namespace VT::MainMenu {

namespace {

std::string LocalizedName(IRegistryDataAdapter& registry,
                          const DataContainers::TrophyRoad::NewLeagueServerData& league) {
    auto meta = registry.GetLeagueMetaDataById(league.GUID);
    return meta ? meta->GetLocalizedName() : std::string();
}

} // namespace

std::int32_t LeagueInfoWindowModel::CardCount(const std::vector<float>& distribution) {
    std::int32_t sum = 0;
    for (float expected : distribution) {
        // The default rounding mode goes to the even neighbour on a half.
        sum += static_cast<std::int32_t>(std::nearbyint(expected));
    }
    return sum;
}

LeagueInfoData LeagueInfoWindowModel::GetLeagueData(std::int32_t n, std::int32_t stage, bool tutorial) {
    LeagueInfoData data;
    auto road = _registryDataAdapter ? _registryDataAdapter->TrophyRoadServerData() : nullptr;
    if (!road) {
        return data;
    }
    auto league = tutorial ? road->TutorialLeague : road->GetLeagueServerData(n);
    auto next = road->GetLeagueServerData(tutorial ? n : n + 1);
    if (next == league) {
        next = nullptr;
    }
    data.Rank.IsTutorialLeague = tutorial;
    data.Rank.LeagueNumber = n;
    data.Rank.StageNumber = stage;
    if (league) {
        data.Rank.LeagueName = LocalizedName(*_registryDataAdapter, *league);
        data.Rank.RatingRange = league->GetRatingRange();
    }
    if (next) {
        data.Rank.NextLeagueName = LocalizedName(*_registryDataAdapter, *next);
    }
    const std::int32_t rank = stage + n * StagesPerLeague;
    if (auto rewards = MetaRegistryData::BattleRewardData()) {
        data.Stats.DailyGoldLimit = rewards->GetDailyWinGoldLimit(rank);
        data.Stats.MatchGoldReward = rewards->GetRewardCoin(n, 0, false);
    }
    data.Spells = GetUnlockedSpells(n, tutorial);
    data.Rewards = GetRewards(rank);
    return data;
}

std::vector<LeagueInfoSpellData> LeagueInfoWindowModel::GetUnlockedSpells(std::int32_t n, bool tutorial) {
    std::vector<LeagueInfoSpellData> spells;
    if (!_registryDataAdapter) {
        return spells;
    }
    for (const auto& card : _registryDataAdapter->GetDataList<DataContainers::CardServerData>()) {
        const bool shown = tutorial ? !card->Hide() && card->IsTutorialCard()
                                    : card->UnlockedInLeague() == n && !card->Hide() && !card->IsEmptyCard() &&
                                          !card->IsComingSoon() && !card->IsTutorialCard();
        if (!shown) {
            continue;
        }
        auto meta = _registryDataAdapter->GetCardMetaDataById(card->Id);
        spells.push_back({card->Id, card->Rarity(), meta ? meta->Sprite : nullptr});
    }
    return spells;
}

std::vector<LeagueInfoRewardData> LeagueInfoWindowModel::GetRewards(std::int32_t rank) {
    std::vector<LeagueInfoRewardData> rewards;
    if (!_registryDataAdapter) {
        return rewards;
    }
    auto chests = _registryDataAdapter->GetDataList<DataContainers::ChestServerData>();
    std::stable_sort(chests.begin(), chests.end(), [](const auto& a, const auto& b) { return a->Id < b->Id; });
    for (const auto& chest : chests) {
        const auto& levels = chest->CardsAquiringParametersPerLevel;
        if (!chest->IsLeagueReward || chest->MinLeagueStageId > rank || !levels || rank < 0 ||
            rank >= static_cast<std::int32_t>(levels->size())) {
            continue;
        }
        const auto& distribution = (*levels)[static_cast<std::size_t>(rank)].PackedRarityProbabilityDistibution;
        rewards.push_back({chest->Id, chest->Sprite, CardCount(distribution.value_or(std::vector<float>{}))});
    }
    return rewards;
}

} // namespace VT::MainMenu
