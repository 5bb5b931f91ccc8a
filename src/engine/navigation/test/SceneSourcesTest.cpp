#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/math/Bounds.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshBuilder.h"
#include "engine/navigation/NavigationWorld.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/time/Clock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <utility>

namespace Engine {
namespace {

constexpr int FloorLayer = 0;
constexpr int WallLayer = 19;
constexpr int PropLayer = 20;
constexpr int Everything = -1;

// An arena laid out as colliders only: a 20 × 20 m floor box (top at y 0); a 4 × 20 m mesh floor beyond it
// (x 10..14) on its own layer; a wall across the middle (x -6..6, z -0.5..0.5), built as a unit box scaled
// and turned by its parent; a sphere and a capsule lying along x near z -6, both props. Around them lie
// things that never count: a trigger over the whole floor, a disabled box and an inactive box blocking the
// way east, and, in another scene, a wall across the way west.
struct SceneSourcesTest : ::testing::Test {
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    Runtime runtime{clock};
    PhysicsWorld physics{runtime.Loop()};
    NavigationWorld navigation{runtime.Loop()};

    SceneSourcesTest() {
        Box("Floor", {0, -0.5F, 0}, {20, 1, 20}, FloorLayer);

        GameObject& strip = GameObject::Create("Strip");
        strip.setLayer(PropLayer + 1);
        strip.transform().setPosition({12, 0, 0});
        strip.transform().setLocalScale({-1, 1, 1}); // mirrored: the faces must still face up
        auto quad = std::make_shared<PhysicsMesh>();
        quad->vertices = {{-2, 0, -10}, {-2, 0, 10}, {2, 0, 10}, {2, 0, -10}};
        quad->triangles = {0, 1, 2, 0, 2, 3};
        strip.AddComponent<MeshCollider>()->setSharedMesh(quad);

        GameObject& wallFrame = GameObject::Create("WallFrame");
        wallFrame.transform().setPosition({0, 1, 0});
        wallFrame.transform().setRotation(Quaternion::Euler(0, 90, 0));
        wallFrame.transform().setLocalScale({1, 2, 12}); // local z becomes world x
        GameObject& wall = GameObject::Create("Wall");
        wall.setLayer(WallLayer);
        wall.transform().SetParent(&wallFrame.transform(), false);
        wall.AddComponent<BoxCollider>();

        GameObject& ball = GameObject::Create("Ball");
        ball.setLayer(PropLayer);
        ball.transform().setPosition({-4, 1, -6});
        ball.AddComponent<SphereCollider>()->setRadius(1.5F);
        GameObject& log = GameObject::Create("Log");
        log.setLayer(PropLayer);
        log.transform().setPosition({4, 0.5F, -6});
        CapsuleCollider* capsule = log.AddComponent<CapsuleCollider>();
        capsule->setDirection(0);
        capsule->setRadius(1);
        capsule->setHeight(6);

        Box("Trigger", {0, 0, 0}, {20, 4, 20}, FloorLayer)->setIsTrigger(true);
        Box("Disabled", {8, 1, 0}, {1, 2, 20}, FloorLayer)->setEnabled(false);
        Box("Inactive", {9, 1, 0}, {1, 2, 20}, FloorLayer)->gameObject().SetActive(false);

        SceneManager::RegisterScene("Decoy", -1, [](const Scene&) { Box("OtherWall", {-8, 1, 0}, {1, 2, 20}, 0); });
        SceneManager::LoadScene("Decoy", LoadSceneMode::Additive);
        runtime.RunFrames(1, 0.02);
    }

    static BoxCollider* Box(const char* name, const Vector3& position, const Vector3& size, int layer) {
        GameObject& go = GameObject::Create(name);
        go.setLayer(layer);
        go.transform().setPosition(position);
        BoxCollider* box = go.AddComponent<BoxCollider>();
        box->setSize(size);
        return box;
    }

    // Loads the mesh built from the active scene's colliders on the layers of the mask.
    int Build(int mask) {
        navigation.RemoveAllNavMeshData();
        NavMeshBuildGeometry geometry;
        const int collected =
            NavMeshBuilder::CollectSources(SceneManager::GetActiveScene(), mask, NavMeshAreas::Walkable, geometry);
        auto data = NavMeshBuilder::BuildNavMeshData(NavMeshBuildSettings{}, geometry);
        EXPECT_NE(data, nullptr);
        navigation.AddNavMeshData(std::move(data));
        return collected;
    }

    bool StraightLine(const Vector3& from, const Vector3& to) {
        NavMeshHit hit;
        return !navigation.Raycast(from, to, hit, {});
    }
};

TEST_F(SceneSourcesTest, TheMeshFollowsTheCollidersOnTheChosenLayers) {
    struct Case {
        const char* name;
        int mask;
        int collected;
        bool acrossTheWall; // straight from z -3 to 3 at x 0
        bool pastTheProps;  // straight along z -6 from x -9 to 9
        bool ontoTheStrip;  // a complete path to (12, 0, 0)
    };
    const Case cases[] = {
        {"everything", Everything, 5, false, false, true},
        {"floor only", 1 << FloorLayer, 1, true, true, false},
        {"floor and wall", (1 << FloorLayer) | (1 << WallLayer), 2, false, true, false},
        {"floor and props", (1 << FloorLayer) | (1 << PropLayer), 3, true, false, false},
        {"floor and strip", (1 << FloorLayer) | (1 << (PropLayer + 1)), 2, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Build(c.mask), c.collected);
        EXPECT_EQ(StraightLine({0, 0, -3}, {0, 0, 3}), c.acrossTheWall);
        EXPECT_EQ(StraightLine({-9, 0, -6}, {9, 0, -6}), c.pastTheProps);
        NavMeshPath path;
        navigation.CalculatePath({0, 0, -3}, {12, 0, 0}, {}, path);
        EXPECT_EQ(path.status() == NavMeshPathStatus::PathComplete, c.ontoTheStrip);
        // Whatever is left out, the way east and west stays open.
        EXPECT_TRUE(StraightLine({-9, 0, 5}, {9, 0, 5}));
    }

    // With every layer, a path from one side of the wall to the other goes round its end.
    Build(Everything);
    NavMeshPath path;
    ASSERT_TRUE(navigation.CalculatePath({0, 0, -3}, {0, 0, 3}, {}, path));
    EXPECT_EQ(path.status(), NavMeshPathStatus::PathComplete);
    bool roundTheEnd = false;
    for (const Vector3& corner : path.corners()) {
        roundTheEnd = roundTheEnd || std::fabs(corner.x) >= 6.0F;
    }
    EXPECT_TRUE(roundTheEnd);
}

TEST_F(SceneSourcesTest, TheAreaGoesOnEveryCollectedTriangle) {
    NavMeshBuildGeometry geometry;
    EXPECT_EQ(NavMeshBuilder::CollectSources(SceneManager::GetActiveScene(), 1 << WallLayer, 5, geometry), 1);
    ASSERT_FALSE(geometry.areas().empty());
    for (int area : geometry.areas()) {
        EXPECT_EQ(area, 5);
    }
    // The wall's corners as its transforms place them.
    const Bounds bounds{geometry.vertices().front(), Vector3::zero};
    Bounds all = bounds;
    for (const Vector3& v : geometry.vertices()) {
        all.Encapsulate(v);
    }
    EXPECT_TRUE(all.min() == Vector3(-6, 0, -0.5F));
    EXPECT_TRUE(all.max() == Vector3(6, 2, 0.5F));

    LogCapture log;
    NavMeshBuildGeometry refused;
    EXPECT_EQ(NavMeshBuilder::CollectSources(SceneManager::GetActiveScene(), Everything, 16, refused), 0);
    EXPECT_TRUE(refused.triangles().empty());
    EXPECT_EQ(log.Count(LogLevel::Error), 1U);
}

} // namespace
} // namespace Engine
