/*
 * Follows one sudden death effect from activation to its own switch-off. A small scene is wired
 * up, then stepped frame by frame while the test notes when the indicator is told, how the image's
 * alpha develops and when the effect's object goes inactive.
 */
#include "match/arena/SuddenDeathFireEffect.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/testing/WorldHarness.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"

#include <gtest/gtest.h>

#include <vector>

namespace VT {
namespace {

// Stores the time of each notification, so the test can check both that it came once and when.
class RecordingIndicator final : public ASuddenDeathIndicator {
public:
    std::vector<float> SwitchedAt;
    void OnSuddenDeath() override { SwitchedAt.push_back(Engine::Time::time()); }
};

TEST(SuddenDeathFireEffectTest, TheFireReachesTheIndicatorAfterItsDelayAndFlightThenSwellsAndFades) {
    Engine::Testing::WorldHarness harness;
    Engine::Testing::Peer& peer = harness.StartServer();
    struct Scene {
        RecordingIndicator* indicator = nullptr;
        SuddenDeathFireEffect* effect = nullptr;
        Engine::Image* image = nullptr;
        float startedAt = 0;
    };
    const Scene scene = peer.Run([] {
        Scene made;
        Engine::GameObject& hud = Engine::GameObject::Create("Hud");
        Engine::GameObject& amulets = Engine::GameObject::Create("Amulets");
        amulets.transform().setPosition({100, 50, 0});
        made.indicator = amulets.AddComponent<RecordingIndicator>();
        Engine::GameObject& start = Engine::GameObject::Create("Start");
        start.transform().setPosition({0, -40, 0});
        Engine::GameObject& fire = Engine::GameObject::Create("Fire");
        // Kept inactive while the components are added and their references assigned, so the
        // effect starts with a complete set when it is activated below.
        fire.SetActive(false);
        fire.transform().SetParent(&hud.transform());
        made.image = fire.AddComponent<Engine::Image>();
        made.effect = fire.AddComponent<SuddenDeathFireEffect>();
        made.effect->_target = &amulets.transform();
        made.effect->_amuletsIndicator = made.indicator;
        made.effect->_initialPositionTransform = &start.transform();
        made.effect->_newParent = &amulets.transform();
        made.startedAt = Engine::Time::time();
        fire.SetActive(true);
        return made;
    });
    EXPECT_FALSE(peer.Run([&] { return scene.image->enabled(); })) << "hidden through its delay";
    float goneAt = -1;
    // Starts above any normal alpha, so the first sample cannot fail the comparison.
    float lastAlpha = 2;
    bool fading = true;
    // The limit is 6 s, against an expected end at about 1.8 + 2.0 = 3.8 s. If the effect never
    // ends, goneAt stays -1 and the timing check fails.
    for (int frame = 0; frame < 60 * 6 && goneAt < 0; ++frame) {
        harness.Step(1);
        peer.Run([&] {
            if (!scene.effect->gameObject().activeSelf()) {
                goneAt = Engine::Time::time();
            } else if (!scene.indicator->SwitchedAt.empty()) {
                fading = fading && scene.image->color().a <= lastAlpha;
                lastAlpha = scene.image->color().a;
            }
        });
    }
    // Has to hold before front() is used on the list.
    ASSERT_EQ(scene.indicator->SwitchedAt.size(), 1U);
    EXPECT_NEAR(scene.indicator->SwitchedAt.front() - scene.startedAt, 1.8F, 0.05F);
    EXPECT_NEAR(goneAt - scene.indicator->SwitchedAt.front(), 2.0F, 0.05F);
    EXPECT_TRUE(fading);
    peer.Run([&] {
        // The swelling doubles the width while the depth scale remains at 1.
        EXPECT_NEAR(scene.effect->transform().localScale().x, 2, 0.05F);
        EXPECT_FLOAT_EQ(scene.effect->transform().localScale().z, 1);
    });
}

} // namespace
} // namespace VT
