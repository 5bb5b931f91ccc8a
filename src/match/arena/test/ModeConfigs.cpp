/*
 * Builds game-mode data in memory and puts it into the registry slot where that record type is
 * looked up by path, so a test can choose a mode's objectives. RemoveModeConfigs takes the slot
 * out again.
 */
#include "ModeConfigs.h"

#include "data/records/GameModeRecords.h"
#include "data/registry/RegistryData.h"
#include "testing/RecordsTestSupport.h"

#include <memory>
#include <typeindex>
#include <vector>

namespace VT::ArenaTest {

namespace {
constexpr const char* ModesPath = "DataContainers/Server/GameModeServerData";
}

void PutModeConfig(std::int32_t mode, bool runes, bool airdrops, const std::optional<Detail::MagicBoxSettings>& boxes) {
    namespace DC = DataContainers;
    DC::GameModeConfig config;
    config.Mode = mode;
    config.Feature.RuneSystem = runes;
    config.Feature.MagicBox = airdrops;
    // Without box settings MagicBoxPoint keeps its default; with them the objective is enabled and
    // the spawn-time pairs are converted one by one, in order.
    if (boxes) {
        auto data = std::make_shared<DC::MagicBoxPointData>();
        data->Enable = true;
        data->CaptureRadius = boxes->CaptureRadius;
        data->CaptureDuration = boxes->CaptureDuration;
        std::vector<DC::AI::MinMaxInt> times;
        for (const auto& [min, max] : boxes->SpawnTime) {
            times.push_back({.Min = min, .Max = max});
        }
        data->SpawnTime = times;
        config.Feature.MagicBoxPoint = data;
    }
    auto modes = std::make_shared<DC::GameModeServerData>();
    DC::Testing::SetMember(*modes, "Configs", std::vector<DC::GameModeConfig>{config});
    // Assigning to the slot replaces its previous data, so after two calls just the second mode is
    // configured.
    RegistryData::Holder().Slots[{std::type_index(typeid(DC::GameModeServerData)), ModesPath}] = modes;
}

// Erases by the same type and path that PutModeConfig uses; the two keys must stay equal.
void RemoveModeConfigs() {
    RegistryData::Holder().Slots.erase({std::type_index(typeid(DataContainers::GameModeServerData)), ModesPath});
}

} // namespace VT::ArenaTest
