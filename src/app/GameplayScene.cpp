/*
 * Translates between GameplayScene values, scene paths and game modes by means of two constant
 * tables. SceneRows is indexed by the enum value and serves the way from scene to path and mode;
 * LookupOrder is searched from the top and serves the way from path to scene. The two are
 * maintained separately, so a new scene needs an entry in both. LobbyMapRemember at the end is
 * independent of them and keeps one map name until it is read.
 */
#include "app/GameplayScene.h"

#include "core/lifetime/ResetUtility.h"
#include "core/util/StringExtensions.h"
#include "data/records/GameModeRecords.h"
#include "engine/core/SceneManager.h"
#include "engine/reflect/TypeBuilder.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>
#include <utility>

namespace VT {

namespace {

// Ends in a slash because the scene's name is appended directly.
constexpr std::string_view ScenesFolder = "VT/Common/Scenes/AssembledLevels/";

using Helper = GameplaySceneHelper;

// A row left at its defaults keeps the place of an enum value that has no path, so that the rows
// after it stay at their index.
struct SceneRow {
    std::string_view Path; // empty: no scene of its own
    std::int32_t GameMode = -1;
};

// By GameplayScene value.
constexpr SceneRow SceneRows[] = {
    {Helper::CASTLE_ARENA, GameModeType::Duel},
    {Helper::MYSTIC_FOREST, GameModeType::Duel},
    {Helper::DRAGON_PEAK, GameModeType::Duel},
    {Helper::CASTLE_ARENA_3X3, GameModeType::Team},
    {Helper::MYSTIC_FOREST_3X3, GameModeType::Team},
    {Helper::DRAGON_PEAK_3X3, GameModeType::Team},
    {},
    {},
    {},
    {},
    {},
    {},
    {Helper::CASTLE_DUEL, GameModeType::Duel},
    {Helper::BENCHMARK, GameModeType::Duel},
    {Helper::TEMPLE_OF_FIRE, GameModeType::Team},
    {Helper::TEMPLE_OF_FIRE_NV, GameModeType::Team},
    {Helper::NAGAMO_VILLAGE_01, GameModeType::Duel},
    {Helper::NAGAMO_VILLAGE_02, GameModeType::Duel},
    {Helper::NAGAMO_VILLAGE_03, GameModeType::Duel},
};
// RowOf uses the enum value as the index, so the 19 rows must end exactly at NagamoVillage03,
// whose value is 18. An added or dropped row stops the build, but two swapped rows would not be
// noticed here.
static_assert(std::size(SceneRows) == static_cast<std::size_t>(GameplayScene::NagamoVillage03) + 1);

// The order in which ToType tries the paths.
constexpr std::pair<std::string_view, GameplayScene> LookupOrder[] = {
    {Helper::CASTLE_ARENA, GameplayScene::Castle},
    {Helper::MYSTIC_FOREST, GameplayScene::MysticForest},
    {Helper::DRAGON_PEAK, GameplayScene::DragonPeak},
    {Helper::CASTLE_ARENA_3X3, GameplayScene::Castle3x3},
    {Helper::MYSTIC_FOREST_3X3, GameplayScene::MysticForest3x3},
    {Helper::DRAGON_PEAK_3X3, GameplayScene::MysticForest3x3},
    {Helper::LOC_A_FFA, GameplayScene::LocA},
    {Helper::LOC_B_FFA, GameplayScene::LocB},
    {Helper::LOC_C_FFA, GameplayScene::LocC},
    {Helper::LOC_A_3X3, GameplayScene::LocA3x3},
    {Helper::LOC_B_3X3, GameplayScene::LocB3x3},
    {Helper::LOC_C_3X3, GameplayScene::LocC3x3},
    {Helper::BENCHMARK, GameplayScene::Benchmark},
    {Helper::CASTLE_DUEL, GameplayScene::CastleDuel},
    {Helper::TEMPLE_OF_FIRE, GameplayScene::TempleOfFire},
    {Helper::TEMPLE_OF_FIRE_NV, GameplayScene::TempleOfFireNV},
    {Helper::NAGAMO_VILLAGE_01, GameplayScene::NagamoVillage01},
    {Helper::NAGAMO_VILLAGE_02, GameplayScene::NagamoVillage02},
    {Helper::NAGAMO_VILLAGE_03, GameplayScene::NagamoVillage03},
};

// Throws std::out_of_range for a negative value, a value past the table and a row without a path.
// ToString and GetGameModeType both go through it, so the placeholder mode of -1 is not handed
// out.
const SceneRow& RowOf(GameplayScene gameplayScene) {
    const auto index = static_cast<std::int32_t>(gameplayScene);
    if (index < 0 || index >= static_cast<std::int32_t>(std::size(SceneRows)) || SceneRows[index].Path.empty()) {
        throw std::out_of_range("Specified argument was out of the range of valid values. (Parameter "
                                "'gameplayScene')");
    }
    return SceneRows[index];
}

} // namespace

std::string GameplaySceneHelper::GetCurrentScene() {
    return std::string(ScenesFolder) + Engine::SceneManager::GetActiveScene().name();
}

GameplayScene GameplaySceneHelper::ToType(std::string_view scenePath) {
    for (const auto& [path, scene] : LookupOrder) {
        if (StringExtensions::strcmpic(path, scenePath)) {
            return scene;
        }
    }
    // An unlisted path does not fail but counts as Castle. Callers that must tell the two apart
    // can ask IsGameplayScenePath first.
    return GameplayScene::Castle;
}

// Because of the fallback in ToType, asking for Castle also yields true while a scene outside the
// lookup list is active.
bool GameplaySceneHelper::CheckCurrentScene(GameplayScene scene) {
    return ToType(GetCurrentScene()) == scene;
}

std::string GameplaySceneHelper::ToString(GameplayScene gameplayScene) {
    return std::string(RowOf(gameplayScene).Path);
}

std::int32_t GameplaySceneHelper::GetGameModeType(GameplayScene gameplayScene) {
    return RowOf(gameplayScene).GameMode;
}

// Compares the full path exactly, so a difference in case is enough for false.
bool GameplaySceneHelper::IsGameplayScenePath(std::string_view scenePath) {
    return std::any_of(std::begin(LookupOrder), std::end(LookupOrder),
                       [&](const auto& entry) { return entry.first == scenePath; });
}

std::vector<std::string> GameplaySceneHelper::GameplayScenePaths() {
    std::vector<std::string> paths;
    for (const auto& entry : LookupOrder) {
        // Keeps the first occurrence only, so the result follows the lookup order and holds no
        // path twice even if two constants share a text.
        if (std::find(paths.begin(), paths.end(), entry.first) == paths.end()) {
            paths.emplace_back(entry.first);
        }
    }
    return paths;
}

std::optional<std::string> LobbyMapRemember::Map =
    ResetUtility::Register<LobbyMapRemember, std::optional<std::string>>("Map");

VT_DESCRIBE(LobbyMapRemember) {
    VT_FIELD(Map).Private();
}

// There is a single slot: a second call before the map is read replaces the first.
void LobbyMapRemember::SetMap(std::string map) {
    Map = std::move(map);
}

std::optional<std::string> LobbyMapRemember::GetMapOnce() {
    // Reading empties the slot in the same step. After SetMap("a") the first call returns "a" and
    // the next returns nullopt until a map is set again.
    return std::exchange(Map, std::nullopt);
}

} // namespace VT
