#pragma once

// What the league info window tells about one league: its name and the next league's, its rating range,
// the gold of a won match and the daily limit, the spells it unlocks and its reward chests.

#include "data/adapter/IRegistryDataAdapter.h"
#include "data/records/CardServerData.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/di/Inject.h"
#include "profile/facade/PlayerClientDataAdapter.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Engine {
class Sprite;
}

namespace VT {
class IPlayerClientDataAdapter;
class IRegistryDataAdapter;
} // namespace VT

namespace VT::MainMenu {

struct LeagueInfoStatsData {
    std::int32_t DailyGoldLimit = 0;
    std::int32_t MatchGoldReward = 0;
};

struct LeagueInfoRankData {
    bool IsTutorialLeague = false;
    std::string LeagueName;
    // None for the last league.
    std::optional<std::string> NextLeagueName;
    std::pair<std::int32_t, std::int32_t> RatingRange;
    std::int32_t LeagueNumber = 0;
    std::int32_t StageNumber = 0;
};

struct LeagueInfoSpellData {
    std::string Id;
    DataContainers::CardRarity Rarity = DataContainers::CardRarity::Common;
    std::shared_ptr<Engine::Sprite> Sprite;
};

struct LeagueInfoRewardData {
    std::string Id;
    std::shared_ptr<Engine::Sprite> TomeSprite;
    std::int32_t Amount = 0;
};

struct LeagueInfoData {
    LeagueInfoStatsData Stats;
    LeagueInfoRankData Rank;
    std::vector<LeagueInfoSpellData> Spells;
    std::vector<LeagueInfoRewardData> Rewards;
};

class LeagueInfoWindowModel : public Engine::MonoBehaviour, public Engine::IInjectable {
    VT_INJECTABLE(LeagueInfoWindowModel);

public:
    static constexpr std::int32_t StagesPerLeague = 3;

    void Construct(IPlayerClientDataAdapter& profileAdapter, IRegistryDataAdapter& registryDataAdapter) {
        _profileAdapter = &profileAdapter;
        _registryDataAdapter = &registryDataAdapter;
    }

    LeagueInfoData GetLeagueData(std::int32_t leagueNumber, std::int32_t leagueStage, bool isTutorialLeague);
    std::vector<LeagueInfoSpellData> GetUnlockedSpells(std::int32_t leagueNumber, bool isTutorialLeague);
    // The league reward chests open at the global stage, by identifier, with their card counts.
    std::vector<LeagueInfoRewardData> GetRewards(std::int32_t rank);
    // The cards of a chest level: each expected count to the nearest whole card, halves to even.
    static std::int32_t CardCount(const std::vector<float>& distribution);

private:
    IPlayerClientDataAdapter* _profileAdapter = nullptr;
    IRegistryDataAdapter* _registryDataAdapter = nullptr;
};

} // namespace VT::MainMenu
