#pragma once

#include "engine/reflect/Reflect.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace VT {

// The battle maps. The Loc values have no scene of their own.
enum class GameplayScene : std::int32_t {
    Castle = 0,
    MysticForest = 1,
    DragonPeak = 2,
    Castle3x3 = 3,
    MysticForest3x3 = 4,
    DragonPeak3x3 = 5,
    LocA = 6,
    LocB = 7,
    LocC = 8,
    LocA3x3 = 9,
    LocB3x3 = 10,
    LocC3x3 = 11,
    CastleDuel = 12,
    Benchmark = 13,
    TempleOfFire = 14,
    TempleOfFireNV = 15,
    NagamoVillage01 = 16,
    NagamoVillage02 = 17,
    NagamoVillage03 = 18,
};
VT_ENUM(GameplayScene, Castle, MysticForest, DragonPeak, Castle3x3, MysticForest3x3, DragonPeak3x3, LocA, LocB, LocC,
        LocA3x3, LocB3x3, LocC3x3, CastleDuel, Benchmark, TempleOfFire, TempleOfFireNV, NagamoVillage01,
        NagamoVillage02, NagamoVillage03);

// Maps between battle scene paths, GameplayScene values and game modes.
class GameplaySceneHelper {
public:
    static constexpr std::string_view CASTLE_ARENA = "VT/Common/Scenes/AssembledLevels/Hex_Castle_ready";
    static constexpr std::string_view MYSTIC_FOREST = "VT/Common/Scenes/AssembledLevels/mystic_forrest_ready";
    static constexpr std::string_view DRAGON_PEAK = "VT/Common/Scenes/AssembledLevels/dragon_peak_ready";
    static constexpr std::string_view CASTLE_ARENA_3X3 = "VT/Common/Scenes/AssembledLevels/Hex_Castle_3x3_ready";
    static constexpr std::string_view MYSTIC_FOREST_3X3 = "VT/Common/Scenes/AssembledLevels/mystic_forrest_3x3_ready";
    static constexpr std::string_view DRAGON_PEAK_3X3 = "VT/Common/Scenes/AssembledLevels/dragon_peak_3x3_ready";
    static constexpr std::string_view LOC_A_FFA = "VT/Common/Scenes/AssembledLevels/LocA_FFA_ready";
    static constexpr std::string_view LOC_B_FFA = "VT/Common/Scenes/AssembledLevels/LocB_FFA_ready";
    static constexpr std::string_view LOC_C_FFA = "VT/Common/Scenes/AssembledLevels/LocC_FFA_ready";
    static constexpr std::string_view LOC_A_3X3 = "VT/Common/Scenes/AssembledLevels/LocA_3x3_ready";
    static constexpr std::string_view LOC_B_3X3 = "VT/Common/Scenes/AssembledLevels/LocB_3x3_ready";
    static constexpr std::string_view LOC_C_3X3 = "VT/Common/Scenes/AssembledLevels/LocC_3x3_ready";
    static constexpr std::string_view CASTLE_DUEL = CASTLE_ARENA;
    static constexpr std::string_view BENCHMARK = DRAGON_PEAK;
    static constexpr std::string_view TEMPLE_OF_FIRE = "VT/Common/Scenes/AssembledLevels/TempleOfFire_ready";
    static constexpr std::string_view TEMPLE_OF_FIRE_NV = "VT/Common/Scenes/AssembledLevels/TempleOfFireNV_ready";
    static constexpr std::string_view NAGAMO_VILLAGE_01 = "VT/Common/Scenes/AssembledLevels/Nagamo_village_01_ready";
    static constexpr std::string_view NAGAMO_VILLAGE_02 = "VT/Common/Scenes/AssembledLevels/Nagamo_village_02_ready";
    static constexpr std::string_view NAGAMO_VILLAGE_03 = "VT/Common/Scenes/AssembledLevels/Nagamo_village_03_ready";

    // The folder of the battle scenes followed by the name of the active scene.
    static std::string GetCurrentScene();
    // The first map whose path equals the given one, ignoring case, in a fixed order; Castle for any other
    // text. Shared paths make DragonPeak3x3, Benchmark and CastleDuel unreachable.
    static GameplayScene ToType(std::string_view scenePath);
    static bool CheckCurrentScene(GameplayScene scene);
    // The map's scene path and game mode (GameModeType). Both throw std::out_of_range naming the parameter
    // "gameplayScene" for the Loc values and for values outside the enumeration.
    static std::string ToString(GameplayScene gameplayScene);
    static std::int32_t GetGameModeType(GameplayScene gameplayScene);
    // Whether the path is one of the scene paths above, compared exactly; the maps a match may load.
    static bool IsGameplayScenePath(std::string_view scenePath);
    // Every one of those paths, once each.
    static std::vector<std::string> GameplayScenePaths();
};

// A one-shot memory of the map chosen for a lobby: the lobby takes it once when it starts.
class LobbyMapRemember {
    VT_REFLECTABLE(LobbyMapRemember);

public:
    static void SetMap(std::string map);
    // The stored map, which is then forgotten; none when there is none.
    static std::optional<std::string> GetMapOnce();

private:
    static std::optional<std::string> Map;
};

} // namespace VT
