#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshBuilder.h"
#include "engine/navigation/NavMeshDataImpl.h"
#include "engine/navigation/NavigationWorld.h"
#include "engine/time/Clock.h"

#include <gtest/gtest.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

namespace Engine {
namespace {

constexpr int MudArea = 3;

// A 20 × 20 m floor (top at y 0) with a wall across the middle from x -6 to 6 (z -0.5 to 0.5), a strip of
// "mud" (area 3) along x 8..10, and a 3 m high block at (-8, 1.5, 8) whose top cannot be reached.
NavMeshBuildGeometry Arena() {
    NavMeshBuildGeometry geometry;
    geometry.AddBox({-1, -0.5F, 0}, {18, 1, 20});
    geometry.AddBox({9, -0.5F, 0}, {2, 1, 20}, Quaternion::identity, MudArea);
    geometry.AddBox({0, 1, 0}, {12, 2, 1});
    geometry.AddBox({-8, 1.5F, 8}, {3, 3, 3});
    return geometry;
}

struct NavigationTest : ::testing::Test {
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    Runtime runtime{clock};
    NavigationWorld navigation{runtime.Loop()};

    NavigationTest() {
        auto data = NavMeshBuilder::BuildNavMeshData(NavMeshBuildSettings{}, Arena());
        EXPECT_NE(data, nullptr);
        EXPECT_TRUE(navigation.AddNavMeshData(data));
    }

    NavMeshAgent& Agent(const Vector3& position) {
        GameObject& go = GameObject::Create("Agent");
        go.transform().setPosition(position);
        return *go.AddComponent<NavMeshAgent>();
    }
};

// Whether the segment passes through the wall, kept clear by the agent's radius.
bool CrossesWall(const Vector3& a, const Vector3& b) {
    if ((a.z < 0.0F) == (b.z < 0.0F)) {
        return std::fabs(a.z) < 0.5F && std::fabs(a.x) < 6.0F;
    }
    const float t = a.z / (a.z - b.z);
    return std::fabs(a.x + (b.x - a.x) * t) < 6.0F;
}

// The point Detour itself finds nearest within the box, asked of a query of its own: nothing asked before counts.
std::optional<Vector3> DetourNearest(const NavMeshData& data, const Vector3& point, const Vector3& halfExtents,
                                     int areaMask) {
    dtNavMeshQuery query;
    if (dtStatusFailed(query.init(data.Impl().mesh.get(), 64))) {
        return std::nullopt;
    }
    dtQueryFilter filter;
    filter.setIncludeFlags(static_cast<unsigned short>(static_cast<unsigned>(areaMask) & 0xFFFFU));
    filter.setExcludeFlags(0);
    const float center[3] = {point.x, point.y, point.z};
    const float extents[3] = {halfExtents.x, halfExtents.y, halfExtents.z};
    dtPolyRef polygon = 0;
    float nearest[3];
    if (dtStatusFailed(query.findNearestPoly(center, extents, &filter, &polygon, nearest)) || polygon == 0) {
        return std::nullopt;
    }
    return Vector3{nearest[0], nearest[1], nearest[2]};
}

std::string Where(const Vector3& point) {
    return std::to_string(point.x) + ", " + std::to_string(point.y) + ", " + std::to_string(point.z);
}

bool SameBits(const Vector3& a, const Vector3& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

TEST(NavMeshBuilderTest, RefusesWhatItCannotBuildFrom) {
    LogCapture log;
    NavMeshBuildGeometry geometry;
    EXPECT_FALSE(geometry.AddTriangles({{0, 0, 0}, {1, 0, 0}}, {0, 1, 2}));
    EXPECT_FALSE(geometry.AddTriangles({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1}));
    EXPECT_FALSE(geometry.AddBox({0, 0, 0}, {1, 1, 1}, Quaternion::identity, 16));
    EXPECT_EQ(NavMeshBuilder::BuildNavMeshData({}, geometry), nullptr);  // nothing added
    geometry.AddTriangles({{0, 0, 0}, {0, 2, 0}, {0, 2, 2}}, {0, 1, 2}); // a wall: nothing to stand on
    EXPECT_EQ(NavMeshBuilder::BuildNavMeshData({}, geometry), nullptr);
    NavMeshBuildSettings bad;
    bad.agentRadius = -1;
    EXPECT_EQ(NavMeshBuilder::BuildNavMeshData(bad, Arena()), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 6U);

    auto data = NavMeshBuilder::BuildNavMeshData({}, Arena());
    ASSERT_NE(data, nullptr);
    EXPECT_GT(data->polygonCount(), 0);
}

TEST_F(NavigationTest, APathGoesRoundTheWall) {
    NavMeshPath path;
    ASSERT_TRUE(navigation.CalculatePath({0, 0, -5}, {0, 0, 5}, {}, path));
    EXPECT_EQ(path.status(), NavMeshPathStatus::PathComplete);
    const auto& corners = path.corners();
    ASSERT_GE(corners.size(), 3U);
    EXPECT_NEAR((corners.front() - Vector3{0, 0, -5}).magnitude(), 0.0F, 0.2F);
    EXPECT_NEAR((corners.back() - Vector3{0, 0, 5}).magnitude(), 0.0F, 0.2F);
    for (std::size_t i = 1; i < corners.size(); ++i) {
        EXPECT_FALSE(CrossesWall(corners[i - 1], corners[i])) << i;
    }

    // The same through the static facade, with the agent type and area mask spelled out.
    NavMeshPath again;
    EXPECT_TRUE(NavMesh::CalculatePath({0, 0, -5}, {0, 0, 5}, NavMesh::AllAreas, again));
    EXPECT_EQ(again.corners().size(), corners.size());
}

TEST_F(NavigationTest, PathsEndPartialOrFailAsTheTargetAllows) {
    NavMeshPath path;
    // The block's top is a walkable island nobody can climb to: the path ends below it.
    ASSERT_TRUE(navigation.CalculatePath({0, 0, -5}, {-8, 3, 8}, {}, path));
    EXPECT_EQ(path.status(), NavMeshPathStatus::PathPartial);
    EXPECT_LT(path.corners().back().y, 0.5F);

    // Off the mesh (inside the wall, far away, or in an excluded area): no path, no corners.
    EXPECT_FALSE(navigation.CalculatePath({0, 0, -5}, {0, 5, 0}, {}, path));
    EXPECT_EQ(path.status(), NavMeshPathStatus::PathInvalid);
    EXPECT_TRUE(path.corners().empty());
    EXPECT_FALSE(navigation.CalculatePath({0, 0, -5}, {50, 0, 0}, {}, path));
    EXPECT_FALSE(navigation.CalculatePath({0, 0, -5}, {9.5F, 0, 5}, {0, ~(1 << MudArea)}, path));
    EXPECT_TRUE(navigation.CalculatePath({0, 0, -5}, {9, 0, 5}, {}, path));

    // Another agent type has no mesh.
    LogCapture log;
    EXPECT_FALSE(navigation.CalculatePath({0, 0, -5}, {0, 0, 5}, {7, NavMesh::AllAreas}, path));
    EXPECT_FALSE(navigation.CalculatePath({0, 0, -5}, {0, 0, 5}, {7, NavMesh::AllAreas}, path));
    EXPECT_EQ(log.Count(LogLevel::Error), 1U);
}

TEST_F(NavigationTest, EachWorldQueriesAndMovesAgentsOnItsOwnMeshes) {
    World other(std::make_shared<ManualClock>());
    NavigationWorld otherNavigation(other.Loop());
    NavMeshHit hit;
    EXPECT_TRUE(NavMesh::SamplePosition({3, 1, -5}, hit, 2, NavMesh::AllAreas));
    LogCapture log;
    other.Run([&] {
        EXPECT_EQ(NavigationWorld::Current(), &otherNavigation);
        EXPECT_FALSE(NavMesh::SamplePosition({3, 1, -5}, hit, 2, NavMesh::AllAreas));
    });
    EXPECT_EQ(NavigationWorld::Current(), &navigation);

    NavMeshAgent& walker = Agent({0, 0, -5});
    NavMeshAgent& stranger = other.Run([this]() -> NavMeshAgent& { return Agent({0, 0, -5}); });
    EXPECT_TRUE(walker.SetDestination({0, 0, 5}));
    EXPECT_FALSE(other.Run([&] { return stranger.SetDestination({0, 0, 5}); }));
}

TEST_F(NavigationTest, SamplePositionFindsTheNearestPointWithinReach) {
    NavMeshHit hit;
    ASSERT_TRUE(navigation.SamplePosition({3, 1, -5}, hit, 2, {}));
    EXPECT_NEAR((hit.position - Vector3{3, 0, -5}).magnitude(), 0.0F, 0.1F);
    EXPECT_NEAR(hit.distance, 1.0F, 0.1F);
    EXPECT_EQ(hit.mask, 1 << 0);
    ASSERT_TRUE(navigation.SamplePosition({9, 0.2F, 5}, hit, 1, {}));
    EXPECT_EQ(hit.mask, 1 << MudArea);

    // Off the mesh: inside the wall, too far out, or outside the area mask.
    EXPECT_FALSE(navigation.SamplePosition({0, 1, 0}, hit, 0.5F, {}));
    EXPECT_FALSE(hit.hit);
    EXPECT_FALSE(navigation.SamplePosition({30, 0, 0}, hit, 5, {}));
    EXPECT_FALSE(navigation.SamplePosition({9.5F, 0, 5}, hit, 0.5F, {0, ~(1 << MudArea)}));
    ASSERT_TRUE(navigation.SamplePosition({0, 1, 0}, hit, 3, {}));
    EXPECT_GE(std::fabs(hit.position.z), 0.9F); // beside the wall, a radius off it
}

// A point is asked about within reach and with the agent's extents, in either order, and again on a mesh that
// replaced the first: each answer is Detour's own to the bit, whatever was asked before.
TEST_F(NavigationTest, NearestPointsAreDetoursWhateverWasAskedBefore) {
    const NavMeshBuildSettings settings;
    const Vector3 agentExtents{2.0F * settings.agentRadius, settings.agentHeight, 2.0F * settings.agentRadius};
    const Vector3 points[] = {
        {3, 0.1F, -5},     // over the floor within climbing height
        {3, 1.2F, -5},     // over the floor, above climbing height
        {0, 1, 0},         // inside the wall
        {0, 0.2F, 1.2F},   // beside the wall
        {8.05F, 0, 5},     // at the mud's edge
        {-8, 2.9F, 8},     // on the block's top
        {-6.2F, 0.5F, 8},  // between the block and the floor
        {9.99F, 0, 9.99F}, // the floor's corner
        {30, 0, 0},        // off the mesh
    };
    const int masks[] = {NavMesh::AllAreas, ~(1 << MudArea)};
    std::shared_ptr<const NavMeshData> data = NavMeshBuilder::BuildNavMeshData(settings, Arena());
    ASSERT_NE(data, nullptr);
    NavMeshAgent& agent = Agent({3, 0, -5});
    const auto check = [&](const Vector3& point, int mask, float reach) {
        const std::optional<Vector3> near = DetourNearest(*data, point, Vector3::one * reach, mask);
        NavMeshHit hit;
        const bool sampled = navigation.SamplePosition(point, hit, reach, {0, mask});
        if (near && Vector3::Distance(point, *near) <= reach) {
            EXPECT_TRUE(sampled && SameBits(hit.position, *near)) << Where(point) << " within " << reach;
        } else {
            EXPECT_FALSE(sampled) << Where(point) << " within " << reach;
        }
        const std::optional<Vector3> placed = DetourNearest(*data, point, agentExtents, mask);
        agent.setAreaMask(mask);
        EXPECT_EQ(agent.Warp(point), placed.has_value()) << Where(point);
        if (placed) {
            EXPECT_TRUE(SameBits(agent.nextPosition(), *placed)) << Where(point);
        }
    };
    for (int round = 0; round < 2; ++round) {
        for (const Vector3& point : points) {
            for (const int mask : masks) {
                for (const float reach : {0.1F, 0.5F, 3.0F}) {
                    SCOPED_TRACE(round);
                    check(point, mask, reach);
                    // The agent's extents first, then within reach, at the same point.
                    agent.setAreaMask(mask);
                    agent.Warp(point);
                    check(point, mask, reach);
                }
            }
        }
        // The same points on a mesh lifted by a step.
        NavMeshBuildGeometry lifted;
        lifted.AddBox({-1, -0.2F, 0}, {18, 1, 20});
        lifted.AddBox({9, -0.2F, 0}, {2, 1, 20}, Quaternion::identity, MudArea);
        lifted.AddBox({0, 1.3F, 0}, {12, 2, 1});
        lifted.AddBox({-8, 1.8F, 8}, {3, 3, 3});
        data = NavMeshBuilder::BuildNavMeshData(settings, lifted);
        ASSERT_NE(data, nullptr);
        // Swapped right after a question about where the agent stands, which it asks again on the new mesh.
        agent.setAreaMask(NavMesh::AllAreas);
        ASSERT_TRUE(agent.Warp(points[0]));
        const Vector3 standing = agent.nextPosition();
        NavMeshHit hit;
        navigation.SamplePosition(standing, hit, 3.0F, {});
        LogCapture log; // the agent is off any mesh in between
        navigation.RemoveAllNavMeshData();
        ASSERT_TRUE(navigation.AddNavMeshData(data));
        const std::optional<Vector3> moved = DetourNearest(*data, standing, agentExtents, NavMesh::AllAreas);
        ASSERT_TRUE(moved.has_value());
        EXPECT_TRUE(SameBits(agent.nextPosition(), *moved));
    }
}

// Sampled all over the arena and round it, on and off the floor, the wall, the mud and the block: each answer
// within reach, and where the agent is placed there after, is Detour's own to the bit.
TEST_F(NavigationTest, SamplesAreDetoursAllOverTheMesh) {
    const NavMeshBuildSettings settings;
    const Vector3 agentExtents{2.0F * settings.agentRadius, settings.agentHeight, 2.0F * settings.agentRadius};
    const std::shared_ptr<const NavMeshData> data = NavMeshBuilder::BuildNavMeshData(settings, Arena());
    ASSERT_NE(data, nullptr);
    NavMeshAgent& agent = Agent({3, 0, -5});
    int sampled = 0;
    for (const float reach : {0.0F, 0.1F, 0.45F, 1.0F}) {
        for (float x = -11.3F; x < 11.5F; x += 0.61F) {
            for (float z = -11.1F; z < 11.5F; z += 0.67F) {
                for (const float y : {-0.6F, 0.0F, 0.3F, 0.45F, 1.1F, 2.1F, 3.05F, 3.6F}) {
                    const Vector3 point{x, y, z};
                    const std::optional<Vector3> near = DetourNearest(*data, point, Vector3::one * reach, -1);
                    NavMeshHit hit;
                    if (near && Vector3::Distance(point, *near) <= reach) {
                        ++sampled;
                        ASSERT_TRUE(navigation.SamplePosition(point, hit, reach, {}) && SameBits(hit.position, *near))
                            << Where(point) << " within " << reach;
                    } else {
                        ASSERT_FALSE(navigation.SamplePosition(point, hit, reach, {})) << Where(point);
                    }
                    const std::optional<Vector3> placed = DetourNearest(*data, point, agentExtents, -1);
                    ASSERT_EQ(agent.Warp(point), placed.has_value()) << Where(point);
                    if (placed) {
                        ASSERT_TRUE(SameBits(agent.nextPosition(), *placed)) << Where(point);
                    }
                }
            }
        }
    }
    EXPECT_GT(sampled, 1000); // the grid meets the mesh within reach often enough to tell
}

// A box over more polygons than the closest points kept for one point: the rest are found as they come, and the
// answers stay Detour's.
TEST(NavigationWideTest, ABoxOverManyPolygonsFindsDetoursNearest) {
    auto clock = std::make_shared<ManualClock>();
    Runtime runtime{clock};
    NavigationWorld navigation{runtime.Loop()};
    NavMeshBuildGeometry islands; // 8 × 8 floors 1 m apart, each its own polygons
    for (int i = 0; i < 8; ++i) {
        for (int j = 0; j < 8; ++j) {
            islands.AddBox({-14.0F + 4.0F * static_cast<float>(i), -0.5F, -14.0F + 4.0F * static_cast<float>(j)},
                           {3, 1, 3});
        }
    }
    const std::shared_ptr<const NavMeshData> data = NavMeshBuilder::BuildNavMeshData({}, islands);
    ASSERT_NE(data, nullptr);
    ASSERT_GE(data->polygonCount(), 64);
    ASSERT_TRUE(navigation.AddNavMeshData(data));
    for (const Vector3& point : {Vector3{0.3F, 0.2F, -0.7F}, Vector3{13.9F, 1.0F, 14.2F}, Vector3{-20, 0, 0}}) {
        const std::optional<Vector3> near = DetourNearest(*data, point, Vector3::one * 40.0F, -1);
        ASSERT_TRUE(near.has_value());
        NavMeshHit hit;
        ASSERT_TRUE(navigation.SamplePosition(point, hit, 40.0F, {}));
        EXPECT_TRUE(SameBits(hit.position, *near)) << Where(point);
    }
}

// Two agent types' meshes asked about the same points in turn: each answer is its own mesh's.
TEST_F(NavigationTest, EachAgentTypeIsAnsweredFromItsOwnMesh) {
    NavMeshBuildSettings wide;
    wide.agentTypeID = 1;
    wide.agentRadius = 0.9F;
    // The fixture's mesh built again, to ask Detour about.
    const std::shared_ptr<const NavMeshData> first = NavMeshBuilder::BuildNavMeshData({}, Arena());
    const std::shared_ptr<const NavMeshData> second = NavMeshBuilder::BuildNavMeshData(wide, Arena());
    ASSERT_NE(second, nullptr);
    ASSERT_TRUE(navigation.AddNavMeshData(second));
    NavMeshAgent& agent = Agent({3, 0, -5});
    for (const Vector3& point : {Vector3{0, 0.2F, 1.1F}, Vector3{6.2F, 0, -1.2F}, Vector3{9.9F, 0.1F, -9.7F}}) {
        for (const int type : {0, 1, 0, 1}) {
            const NavMeshData& data = type == 0 ? *first : *second;
            const float radius = type == 0 ? 0.5F : wide.agentRadius;
            const std::optional<Vector3> near = DetourNearest(data, point, Vector3::one * 0.5F, -1);
            NavMeshHit hit;
            const bool sampled = navigation.SamplePosition(point, hit, 0.5F, {type, -1});
            EXPECT_EQ(sampled, near && Vector3::Distance(point, *near) <= 0.5F) << Where(point) << " type " << type;
            EXPECT_TRUE(!sampled || SameBits(hit.position, *near)) << Where(point) << " type " << type;
            const std::optional<Vector3> placed = DetourNearest(data, point, {2 * radius, 2, 2 * radius}, -1);
            agent.setAgentTypeID(type);
            ASSERT_EQ(agent.Warp(point), placed.has_value()) << Where(point) << " type " << type;
            EXPECT_TRUE(!placed || SameBits(agent.nextPosition(), *placed)) << Where(point) << " type " << type;
        }
    }
}

TEST_F(NavigationTest, RaycastOnTheMeshStopsAtEdges) {
    NavMeshHit hit;
    EXPECT_TRUE(navigation.Raycast({0, 0, -5}, {0, 0, 5}, hit, {}));
    EXPECT_TRUE(hit.hit);
    EXPECT_NEAR(hit.position.z, -1.0F, 0.2F); // the wall's face less the agent radius
    EXPECT_NEAR(hit.normal.z, -1.0F, 0.05F);
    EXPECT_FALSE(navigation.Raycast({-8, 0, -5}, {-8, 0, 5}, hit, {})); // past the wall's end
    EXPECT_FALSE(hit.hit);
    EXPECT_NEAR((hit.position - Vector3{-8, 0, 5}).magnitude(), 0.0F, 1e-4F);
    EXPECT_TRUE(navigation.Raycast({7, 0, 5}, {9.5F, 0, 5}, hit, {0, ~(1 << MudArea)})); // the mud's edge
    EXPECT_TRUE(navigation.Raycast({50, 0, 0}, {0, 0, 0}, hit, {}));                     // starts off the mesh
}

TEST_F(NavigationTest, AnAgentWalksRoundTheWallToItsDestination) {
    NavMeshAgent& agent = Agent({0, 0, -5});
    ASSERT_TRUE(agent.isOnNavMesh());
    ASSERT_TRUE(agent.SetDestination({0, 0, 5}));
    EXPECT_TRUE(agent.pathPending());
    EXPECT_EQ(agent.remainingDistance(), Mathf::Infinity);
    runtime.RunFrames(1, 0.02);
    EXPECT_FALSE(agent.pathPending());
    EXPECT_TRUE(agent.hasPath());
    const float length = agent.remainingDistance();
    EXPECT_GT(length, 15.0F); // round the wall, not through it

    int frames = 1;
    Vector3 last = agent.transform().position();
    while (agent.hasPath() && frames < 1000) {
        runtime.RunFrames(1, 0.02);
        ++frames;
        const Vector3 now = agent.transform().position();
        EXPECT_FALSE(CrossesWall(last, now)) << frames;
        EXPECT_LE((now - last).magnitude(), 3.5F * 0.02F + 1e-4F); // never faster than its speed
        last = now;
    }
    // About the path length at 3.5 m/s, plus the time to speed up and brake.
    EXPECT_GT(frames, static_cast<int>(length / 3.5F / 0.02F));
    EXPECT_LT(frames, static_cast<int>(length / 3.5F / 0.02F) + 60);
    EXPECT_NEAR((agent.transform().position() - Vector3{0, 0, 5}).magnitude(), 0.0F, 0.1F);
    EXPECT_TRUE(agent.velocity().Equals(Vector3::zero));
    EXPECT_EQ(agent.remainingDistance(), 0.0F);
    // It turned to face where it went.
    EXPECT_GT(Vector3::Dot(agent.transform().forward(), Vector3{0, 0, 1}), 0.5F);
}

TEST_F(NavigationTest, AnAgentStopsShortByItsStoppingDistanceAndHoldsWhenStopped) {
    NavMeshAgent& agent = Agent({-8, 0, -5});
    agent.setStoppingDistance(2);
    ASSERT_TRUE(agent.SetDestination({-8, 0, 3}));
    runtime.RunFrames(300, 0.02);
    EXPECT_NEAR(agent.transform().position().z, 1.0F, 0.1F);
    EXPECT_TRUE(agent.hasPath());
    EXPECT_LE(agent.remainingDistance(), 2.0F + 1e-3F);

    agent.setStoppingDistance(0);
    agent.setIsStopped(true);
    runtime.RunFrames(50, 0.02);
    EXPECT_NEAR(agent.transform().position().z, 1.0F, 0.1F);
    agent.setIsStopped(false);
    agent.setSpeed(0);
    runtime.RunFrames(50, 0.02);
    EXPECT_NEAR(agent.transform().position().z, 1.0F, 0.1F);
    agent.setSpeed(5);
    runtime.RunFrames(100, 0.02);
    EXPECT_NEAR(agent.transform().position().z, 3.0F, 0.1F);
}

TEST_F(NavigationTest, AgentsOffTheMeshWaitForAWarp) {
    LogCapture log;
    NavMeshAgent& agent = Agent({40, 0, 0});
    EXPECT_FALSE(agent.isOnNavMesh());
    EXPECT_FALSE(agent.SetDestination({0, 0, -5}));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "SetDestination"));
    EXPECT_FALSE(agent.Warp({0, 5, 0}));
    EXPECT_TRUE(agent.Warp({3, 0.3F, -4}));
    EXPECT_TRUE(agent.isOnNavMesh());
    EXPECT_NEAR((agent.transform().position() - Vector3{3, 0, -4}).magnitude(), 0.0F, 0.1F);

    // Moving the object moves the agent, and a path in progress is planned again from there.
    ASSERT_TRUE(agent.SetDestination({3, 0, -8}));
    runtime.RunFrames(5, 0.02);
    agent.transform().setPosition({-3, 0, -4});
    runtime.RunFrames(200, 0.02);
    EXPECT_NEAR((agent.transform().position() - Vector3{3, 0, -8}).magnitude(), 0.0F, 0.1F);
}

} // namespace
} // namespace Engine
