/*
 * Checks how map values relate to scene paths and game modes, a memory that hands out a map name
 * once, and the indicator that marks a running match. Two pairs of maps share a path, so a path
 * does not always lead back to the value it came from. The map memory and the indicator's instance
 * are static, and ResetUtility::Reset clears both. An indicator is published when it starts, so
 * the tests run a frame before they expect to find it.
 */
#include "app/GameplayScene.h"
#include "app/GameplayIndicator.h"
#include "app/test/AppFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace VT {
namespace {

using Helper = GameplaySceneHelper;

TEST(GameplaySceneHelper, EachMapHasItsPathAndModeAndTheLocValuesHaveNone) {
    struct Row {
        GameplayScene Scene;
        std::string_view Path;
        int Mode;
    };
    // CastleDuel has the same path and mode as Castle, and Benchmark the same as DragonPeak, so
    // neither can be told from its twin by the path.
    const Row rows[] = {
        {GameplayScene::Castle, "VT/Common/Scenes/AssembledLevels/Hex_Castle_ready", 7},
        {GameplayScene::MysticForest, "VT/Common/Scenes/AssembledLevels/mystic_forrest_ready", 7},
        {GameplayScene::DragonPeak, "VT/Common/Scenes/AssembledLevels/dragon_peak_ready", 7},
        {GameplayScene::Castle3x3, "VT/Common/Scenes/AssembledLevels/Hex_Castle_3x3_ready", 1},
        {GameplayScene::MysticForest3x3, "VT/Common/Scenes/AssembledLevels/mystic_forrest_3x3_ready", 1},
        {GameplayScene::DragonPeak3x3, "VT/Common/Scenes/AssembledLevels/dragon_peak_3x3_ready", 1},
        {GameplayScene::CastleDuel, "VT/Common/Scenes/AssembledLevels/Hex_Castle_ready", 7},
        {GameplayScene::Benchmark, "VT/Common/Scenes/AssembledLevels/dragon_peak_ready", 7},
        {GameplayScene::TempleOfFire, "VT/Common/Scenes/AssembledLevels/TempleOfFire_ready", 1},
        {GameplayScene::TempleOfFireNV, "VT/Common/Scenes/AssembledLevels/TempleOfFireNV_ready", 1},
        {GameplayScene::NagamoVillage01, "VT/Common/Scenes/AssembledLevels/Nagamo_village_01_ready", 7},
        {GameplayScene::NagamoVillage02, "VT/Common/Scenes/AssembledLevels/Nagamo_village_02_ready", 7},
        {GameplayScene::NagamoVillage03, "VT/Common/Scenes/AssembledLevels/Nagamo_village_03_ready", 7},
    };
    for (const Row& row : rows) {
        // Adds the map's value to any failure message, as the checks are the same for every row.
        SCOPED_TRACE(static_cast<int>(row.Scene));
        EXPECT_EQ(Helper::ToString(row.Scene), row.Path);
        EXPECT_EQ(Helper::GetGameModeType(row.Scene), row.Mode);
        EXPECT_TRUE(Helper::IsGameplayScenePath(row.Path));
    }
    // None of these values has a path or a mode. The cast can also produce values such as -1, so
    // both functions must refuse what they do not know rather than return a default.
    for (int value : {6, 7, 8, 9, 10, 11, -1, 19}) {
        SCOPED_TRACE(value);
        const auto scene = static_cast<GameplayScene>(value);
        // Written out instead of EXPECT_THROW because the message is checked too: it must contain
        // the argument's name in quotes. An exception of another type is not caught here and fails
        // the test.
        try {
            Helper::ToString(scene);
            ADD_FAILURE() << "no error";
        } catch (const std::out_of_range& e) {
            EXPECT_NE(std::string(e.what()).find("'gameplayScene'"), std::string::npos);
        }
        EXPECT_THROW(Helper::GetGameModeType(scene), std::out_of_range);
    }
}

TEST(GameplaySceneHelper, ToTypeTakesTheFirstMatchIgnoringCaseElseCastle) {
    // The first and third rows differ from the paths in the table above only in the case of their
    // letters. An empty path, a map that is not in that table and a scene name without its folder
    // all give Castle, so a result of Castle does not prove that the path was known.
    const std::pair<std::string_view, GameplayScene> cases[] = {
        {"vt/common/scenes/assembledlevels/hex_castle_ready", GameplayScene::Castle},
        {"VT/Common/Scenes/AssembledLevels/mystic_forrest_ready", GameplayScene::MysticForest},
        {"VT/COMMON/SCENES/ASSEMBLEDLEVELS/DRAGON_PEAK_READY", GameplayScene::DragonPeak},
        {"VT/Common/Scenes/AssembledLevels/Hex_Castle_3x3_ready", GameplayScene::Castle3x3},
        {"VT/Common/Scenes/AssembledLevels/dragon_peak_3x3_ready", GameplayScene::MysticForest3x3},
        {"VT/Common/Scenes/AssembledLevels/LocB_3x3_ready", GameplayScene::LocB3x3},
        {"VT/Common/Scenes/AssembledLevels/TempleOfFireNV_ready", GameplayScene::TempleOfFireNV},
        {"VT/Common/Scenes/AssembledLevels/Nagamo_village_02_ready", GameplayScene::NagamoVillage02},
        {"", GameplayScene::Castle},
        {"VT/Common/Scenes/AssembledLevels/Hex_Castle_Tutor_ready", GameplayScene::Castle},
        {"Hex_Castle_ready", GameplayScene::Castle},
    };
    for (const auto& [path, scene] : cases) {
        EXPECT_EQ(Helper::ToType(path), scene) << path;
    }
    // Unlike ToType, this check minds the case: the lower-case path that gave Castle above is
    // refused.
    EXPECT_FALSE(Helper::IsGameplayScenePath("vt/common/scenes/assembledlevels/hex_castle_ready"));
    EXPECT_FALSE(Helper::IsGameplayScenePath("MainMenu2d"));
}

TEST(LobbyMapRemember, GivesTheMapOnce) {
    // The memory is static, so this first check also needs earlier tests to have left nothing in
    // it.
    EXPECT_EQ(LobbyMapRemember::GetMapOnce(), std::nullopt);
    LobbyMapRemember::SetMap("hex_castle_ready");
    EXPECT_EQ(LobbyMapRemember::GetMapOnce(), "hex_castle_ready");
    // Reading takes the value out, so the second read finds nothing.
    EXPECT_EQ(LobbyMapRemember::GetMapOnce(), std::nullopt);
    LobbyMapRemember::SetMap("kept");
    // This map has not been read yet, and the reset must drop it all the same, so that it cannot
    // carry over into what follows.
    ResetUtility::Reset();
    EXPECT_EQ(LobbyMapRemember::GetMapOnce(), std::nullopt);
}

using GameplayIndicatorTest = Testing::AppFixture;

TEST_F(GameplayIndicatorTest, TheLastToStartIsTheInstanceUntilItGoes) {
    std::vector<std::string> changes;
    // The observation passes null when there is no instance. Writing it as none lets the list show
    // the first arrival and the last departure as well.
    auto name = [](GameplayIndicator* indicator) { return indicator ? indicator->gameObject().name() : "none"; };
    Subscribe(GameplayIndicator::InstanceObservation(),
              [&](GameplayIndicator*, GameplayIndicator* oldValue, GameplayIndicator* newValue) {
                  changes.push_back(name(oldValue) + "->" + name(newValue));
              });
    auto* first = Engine::GameObject::Create("First").AddComponent<GameplayIndicator>();
    EXPECT_EQ(GameplayIndicator::Instance(), nullptr) << "published when it starts";
    Frames(1);
    auto* second = Engine::GameObject::Create("Second").AddComponent<GameplayIndicator>();
    Frames(1);
    EXPECT_EQ(GameplayIndicator::Instance(), second);
    // The second indicator has already taken its place, so removing the first must raise no
    // change. The list at the end therefore has three entries, not four.
    Engine::Object::Destroy(&first->gameObject());
    Frames(1);
    EXPECT_EQ(GameplayIndicator::Instance(), second);
    EXPECT_FALSE(second->BattleEnded());
    second->MarkBattleEnded();
    EXPECT_TRUE(second->BattleEnded());
    Engine::Object::Destroy(&second->gameObject());
    Frames(1);
    EXPECT_EQ(GameplayIndicator::Instance(), nullptr);
    EXPECT_EQ(changes, (std::vector<std::string>{"none->First", "First->Second", "Second->none"}));
}

TEST_F(GameplayIndicatorTest, ASoftResetClearsTheInstanceAndTellsItsFollowers) {
    Engine::GameObject::Create("Battle").AddComponent<GameplayIndicator>();
    Frames(1);
    ASSERT_NE(GameplayIndicator::Instance(), nullptr);
    int told = 0;
    // Adds one only for a change to null, so a count of one means that the clearing was announced
    // exactly once.
    Subscribe(
        GameplayIndicator::InstanceObservation(),
        [&](GameplayIndicator*, GameplayIndicator*, GameplayIndicator* newValue) { told += newValue == nullptr; });
    ResetUtility::Reset();
    EXPECT_EQ(GameplayIndicator::Instance(), nullptr);
    EXPECT_EQ(told, 1);
}

TEST_F(GameplayIndicatorTest, CurrentSceneIsTheActiveSceneInTheBattleFolder) {
    Engine::SceneManager::RegisterScene("mystic_forrest_ready", -1, [](const Engine::Scene&) {});
    Engine::SceneManager::LoadScene("mystic_forrest_ready");
    Frames(1);
    // The scene was registered under its bare name. The folder is put in front of it, which gives
    // the path that ToString has for MysticForest.
    EXPECT_EQ(Helper::GetCurrentScene(), "VT/Common/Scenes/AssembledLevels/mystic_forrest_ready");
    EXPECT_TRUE(Helper::CheckCurrentScene(GameplayScene::MysticForest));
    EXPECT_FALSE(Helper::CheckCurrentScene(GameplayScene::Castle));
}

} // namespace
} // namespace VT
