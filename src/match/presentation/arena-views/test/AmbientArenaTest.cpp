// The arena's ambient life on its own: the water's alpha between the zone's stage heights, and the flock's waits.
#include "match/presentation/arena-views/AmbientArena.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/testing/WorldHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <vector>

namespace VT {
namespace {

// The alpha runs linearly from startAlpha at the lowest stage to endAlpha at the highest and is
// clamped beyond them. At height 0.5 between -1 and 2 the fraction is 1.5 / 3 = 0.5, so the alpha
// is 0.8 - 0.6 × 0.5 = 0.5. Equal stages give a range of 0, which must not end in a division by
// zero.
TEST(AmbientArenaTest, TheWatersAlphaFollowsItsHeightBetweenTheLowestAndHighestStageOnlyOnceItMoves) {
    constexpr Engine::Color Own{0.1F, 0.2F, 0.3F, 0.9F};
    struct Case {
        const char* name;
        float min;
        float max;
        float height;
        float alpha;
    };
    // Stages (-1, 0.5, 2) with alphas 0.8 low and 0.2 high; equal stages keep the low alpha.
    for (const Case& c : {Case{"between", -1, 2, 0.5F, 0.5F}, Case{"above the highest", -1, 2, 3, 0.2F},
                          Case{"below the lowest", -1, 2, -2, 0.8F}, Case{"flat stages", 1, 1, 4, 0.8F},
                          Case{"still", -1, 2, 0, Own.a}}) {
        SCOPED_TRACE(c.name);
        Engine::Testing::WorldHarness harness;
        Engine::Testing::Peer& world = harness.StartServer();
        WaterDepth* water = world.Run([&] {
            Engine::GameObject& object = Engine::GameObject::Create("Water");
            auto material = std::make_shared<Engine::Material>("Default", "Water");
            material->SetColor(WaterDepth::ColorProperty, Own);
            object.AddComponent<Engine::MeshRenderer>()->setSharedMaterial(material);
            auto* depth = object.AddComponent<WaterDepth>();
            depth->colorWithoutAlpha = {0.2F, 0.4F, 0.6F, 1};
            depth->startAlpha = 0.8F;
            depth->endAlpha = 0.2F;
            return depth;
        });
        // One frame passes before the stages are written by hand, so that the component has
        // started by then.
        harness.Step(1);
        world.Run([&] {
            // No ring system here: the stages as the ring data would give them.
            water->min = c.min;
            water->max = c.max;
            water->range = c.max - c.min;
            // The still case is recognised by expecting the material's own alpha: its object is
            // never moved, and the 0.9 set at creation has to survive.
            if (c.alpha != Own.a) {
                water->transform().setPosition({0, c.height, 0});
            }
        });
        harness.Step(1);
        world.Run([&] {
            EXPECT_NEAR(water->material->GetColor(WaterDepth::ColorProperty).a, c.alpha, 1e-5F);
            EXPECT_NE(water->GetComponent<Engine::Renderer>()->sharedMaterial(), nullptr);
        });
    }
}

// With a least delay of 3 and a most of 5, whole seconds leave 3 or 4, that is 30 or 40 frames of
// 0.1 s.
TEST(AmbientArenaTest, AFlockWaitsWholeSecondsFromItsLeastUpToButNotIncludingItsMost) {
    Engine::Testing::WorldHarness harness(Engine::Testing::WorldHarness::Options{.FrameTime = 0.1});
    Engine::Testing::Peer& world = harness.StartServer();
    Birds* birds = world.Run([] {
        Engine::GameObject& object = Engine::GameObject::Create("Birds");
        object.transform().setPosition({1, 9, 0});
        auto* flock = object.AddComponent<Birds>();
        flock->_minDelay = 3;
        flock->_maxDelay = 5;
        flock->_radiusTerrain = 20;
        return flock;
    });
    // Frames of 0.1 s: the frames between moves, each wait 3 or 4 s.
    std::set<int> waits;
    int since = 0;
    float z = 0;
    // 1200 frames are 120 s, room for about thirty waits even if they were all 4 s long, so both
    // lengths have many chances to appear.
    for (int frame = 0; frame < 1200; ++frame) {
        harness.Step(1);
        ++since;
        const Engine::Vector3 at = world.Run([&] { return birds->transform().position(); });
        // A changed z marks a move; x and y have to stay where the flock was placed, and z within
        // the terrain radius.
        if (at.z != z) {
            waits.insert(since);
            since = 0;
            z = at.z;
            EXPECT_FLOAT_EQ(at.x, 1);
            EXPECT_FLOAT_EQ(at.y, 9);
            EXPECT_LE(std::abs(at.z), 20.0F);
        }
    }
    ASSERT_FALSE(waits.empty());
    for (const int frames : waits) {
        // One frame of slack on either side allows for rounding in the summed frame times.
        EXPECT_TRUE(frames >= 29 && frames <= 41) << frames << " frames";
    }
    EXPECT_EQ(waits.count(50) + waits.count(51) + waits.count(49), 0U) << "never 5 s";
}

} // namespace
} // namespace VT
