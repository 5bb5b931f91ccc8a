/*
 * Places three scene settings components, for shadows, quality presets and multi-touch, in a world
 * on a manual clock, runs a frame and checks what they changed. The shadow and preset components
 * read a stored choice from PlayerPrefs, so those tests write it before the component becomes
 * active. The fixture points the persistent data path at a temporary directory for the length of
 * each test.
 */
#include "match/session/MatchSceneSettings.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Light.h"
#include "engine/resources/Paths.h"
#include "engine/resources/PlayerPrefs.h"
#include "engine/time/Clock.h"
#include "engine/ui/Input.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace VT {
namespace {

// Members are destroyed in reverse order, so the world goes before the temporary directory it may
// still be using. Keep data declared first.
struct MatchSceneSettingsTest : ::testing::Test {
    Engine::Testing::TempDir data;
    Engine::World world{std::make_shared<Engine::ManualClock>(), "client"};

    MatchSceneSettingsTest() { Engine::Paths::SetPersistentDataPath(data.Path().string()); }
    // The path is static and would otherwise still name this test's directory when the next test
    // begins.
    ~MatchSceneSettingsTest() override { Engine::Paths::SetPersistentDataPath({}); }
};

TEST_F(MatchSceneSettingsTest, DirectionalLightsFollowTheShadowSetting) {
    struct Case {
        std::optional<int> stored;
        Engine::LightShadows expected;
    };
    // Soft shadows come from a stored 1 or from no value at all. The case for 2 shows that the
    // setting is not a plain non-zero check.
    for (const Case& c : {Case{std::nullopt, Engine::LightShadows::Soft}, Case{1, Engine::LightShadows::Soft},
                          Case{0, Engine::LightShadows::None}, Case{2, Engine::LightShadows::None}}) {
        world.Run([&] {
            // The cases share one set of preferences; without this a value stored by an earlier
            // case would hide the "nothing stored" one.
            Engine::PlayerPrefs::DeleteAll();
            if (c.stored) {
                Engine::PlayerPrefs::SetInt(GameplayShadows::ShadowQualityKey, *c.stored);
            }
            auto* sun = Engine::GameObject::Create("Sun").AddComponent<Engine::Light>();
            sun->setType(Engine::LightType::Directional);
            // Hard is never an expected result for the sun, so any other value was written by the
            // component. The lamp is not made directional and has to keep Hard.
            sun->setShadows(Engine::LightShadows::Hard);
            auto* lamp = Engine::GameObject::Create("Lamp").AddComponent<Engine::Light>();
            lamp->setShadows(Engine::LightShadows::Hard);
            Engine::GameObject::Create("Settings").AddComponent<GameplayShadows>();
            world.RunFrames(1, 0.02);
            EXPECT_EQ(sun->shadows(), c.expected) << c.stored.value_or(-1);
            EXPECT_EQ(lamp->shadows(), Engine::LightShadows::Hard);
            // The world outlives this pass, so both lights are removed, and a frame run, before
            // the next case adds its own pair.
            Engine::Object::Destroy(&sun->gameObject());
            Engine::Object::Destroy(&lamp->gameObject());
            world.RunFrames(1, 0.02);
        });
    }
}

TEST_F(MatchSceneSettingsTest, PresetsOnlySwitchTheirOwnListOff) {
    // 3 and -1 match no list, so all three objects stay on for them.
    for (int preset : {0, 1, 2, 3, -1}) {
        world.Run([&] {
            Engine::PlayerPrefs::SetInt(QualityPresetSettings::PresetQualityKey, preset);
            Engine::GameObject& low = Engine::GameObject::Create("Low");
            Engine::GameObject& middle = Engine::GameObject::Create("Middle");
            Engine::GameObject& high = Engine::GameObject::Create("High");
            // Left off by the scene: a preset never switches it on.
            Engine::GameObject& hidden = Engine::GameObject::Create("Hidden");
            hidden.SetActive(false);
            auto& object = Engine::GameObject::Create("Settings");
            // The component is added while its object is inactive, so it cannot act on empty
            // lists. Activating the object after the lists are filled lets it start with all three
            // in place.
            object.SetActive(false);
            auto* settings = object.AddComponent<QualityPresetSettings>();
            settings->_lowList = {&low, &hidden};
            settings->_middleList = {&middle, &hidden};
            settings->_hihgList = {&high, &hidden};
            object.SetActive(true);
            world.RunFrames(1, 0.02);
            EXPECT_EQ(low.activeSelf(), preset != 0) << preset;
            EXPECT_EQ(middle.activeSelf(), preset != 1) << preset;
            EXPECT_EQ(high.activeSelf(), preset != 2) << preset;
            EXPECT_FALSE(hidden.activeSelf());
        });
    }
}

TEST_F(MatchSceneSettingsTest, MultiTouchIsSwitchedOnWhenTheSceneStarts) {
    world.Run([&] {
        Engine::Input::setMultiTouchEnabled(false);
        Engine::GameObject::Create("Input").AddComponent<GameplayMultitouchEnabler>();
        world.RunFrames(1, 0.02);
        EXPECT_TRUE(Engine::Input::multiTouchEnabled());
        // The flag is static and outlives this world, so it is switched off again for the tests
        // that follow.
        Engine::Input::setMultiTouchEnabled(false);
    });
}

} // namespace
} // namespace VT
