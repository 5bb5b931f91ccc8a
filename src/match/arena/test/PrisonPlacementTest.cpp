/*
 * Checks where a prison is put when its wanted place is blocked. The detector answers from a grid
 * of spots 2 m apart, which exists once SetupLevel has run, and passes over spots near obstacles
 * or active prisons; a separate wall detector searches by sphere casts without the grid. Begin
 * puts an obstacle down and steps the harness before SetupLevel, so that the grid can mark it.
 */
#include "match/arena/PrisonPlacement.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "match/arena/LevelConfigurator.h"
#include "testing/match/ArenaMatch.h"

#include <gtest/gtest.h>

namespace VT::ArenaTest {
namespace {

using Engine::Vector3;

constexpr int ObstacleLayer = 20;

class TestPrison final : public APrison {
public:
    bool Active = true;
    bool IsPrisonActive() const override { return Active; }
};

struct PrisonPlacementTest : ArenaMatch {
    PrisonCollisionDetector* detector = nullptr;

    void Begin(bool configure = true) {
        StartMatch();
        detector = server->Run([] {
            auto* made = Engine::GameObject::Create("Prisons").AddComponent<PrisonCollisionDetector>();
            // Obstacle puts its objects on the same layer; with another bit here the grid would
            // miss them.
            made->_sphereCastMask = 1 << ObstacleLayer;
            return made;
        });
        Obstacle({-20, 0, -20}, {1, 1, 1});
        harness->Step(2);
        if (configure) {
            server->Run([] { LevelConfigurator::Instance()->SetupLevel(0); });
        }
    }
    void Obstacle(const Vector3& at, const Vector3& size) {
        server->Run([&] {
            Engine::GameObject& object = Engine::GameObject::Create("Obstacle");
            object.setLayer(ObstacleLayer);
            object.transform().setPosition(at);
            object.AddComponent<Engine::BoxCollider>()->setSize(size);
        });
        // Gives physics a step to take in the new collider before anything casts against it.
        harness->Step(1);
    }
    TestPrison* PrisonAt(const Vector3& at, bool active = true) {
        TestPrison* prison = server->Run([&] {
            Engine::GameObject& object = Engine::GameObject::Create("Prison");
            object.transform().setPosition(at);
            auto* made = object.AddComponent<TestPrison>();
            made->Active = active;
            return made;
        });
        harness->Step(1);
        return prison;
    }
    Vector3 Place(const Vector3& desired) {
        return server->Run([&] { return detector->GetPositionForPrison(desired); });
    }
};

TEST_F(PrisonPlacementTest, TheGridRunsFromMinus25To23AroundTheCentreWithObstaclesMarkedOnce) {
    Begin();
    server->Run([&] {
        ASSERT_TRUE(detector->HasGrid());
        EXPECT_EQ(PrisonCollisionDetector::Instance(), detector);
        EXPECT_TRUE(detector->SpotAt(0, 0).Position.Equals({-25, 0, -25}));
        EXPECT_TRUE(detector->SpotAt(24, 24).Position.Equals({23, 0, 23}));
        // Spot (i, j) stands at (-25 + 2i, 0, -25 + 2j): 3 and 1 give -19 and -23. Spot (2, 2)
        // below is (-21, 0, -21), about 1.4 m from the obstacle.
        EXPECT_TRUE(detector->SpotAt(3, 1).Position.Equals({-19, 0, -23}));
        EXPECT_FALSE(detector->SpotAt(2, 2).IsInitiallyFree) << "within 4 m of the obstacle";
        EXPECT_TRUE(detector->SpotAt(12, 12).IsInitiallyFree);
    });
}

TEST_F(PrisonPlacementTest, ADesiredPositionNearAFreeSpotIsKeptAndOneFartherMovesToTheSpot) {
    Begin();
    // Spot (12, 12) stands at (-1, 0, -1); the desired height puts it exactly that far from the spot.
    struct Case {
        float height;
        bool kept;
    };
    // Height counts towards the distance, and the limit lies between 1.9 m and 2.1 m.
    for (const Case& c : {Case{1.9F, true}, Case{2.1F, false}}) {
        const Vector3 desired{-1, c.height, -1};
        const Vector3 placed = Place(desired);
        EXPECT_TRUE(placed.Equals(c.kept ? desired : Vector3{-1, 0, -1})) << c.height;
    }
}

TEST_F(PrisonPlacementTest, SpotsWithin6Point5MetresOfAnActivePrisonAreTaken) {
    Begin();
    struct Case {
        float distance;
        bool active;
        bool taken;
    };
    // The wanted place is itself a spot, so any move means that it was taken. With a prison 6.4 m
    // along x, a spot 2 m to the side is sqrt(6.4^2 + 2^2) = 6.7 m off and free.
    for (const Case& c : {Case{6.4F, true, true}, Case{6.6F, true, false}, Case{6.4F, false, false}}) {
        TestPrison* prison = PrisonAt({-1 + c.distance, 0, -1}, c.active);
        const Vector3 desired{-1, 0, -1};
        const Vector3 placed = Place(desired);
        EXPECT_EQ(!placed.Equals(desired), c.taken) << c.distance << " m, active " << c.active;
        if (c.taken) {
            EXPECT_NEAR((placed - desired).magnitude(), 2.0F, 1e-4F) << "a neighbouring spot";
        }
        // Removed here because a leftover prison would still take spots in the next case.
        server->Run([&] { Engine::Object::Destroy(&prison->gameObject()); });
        harness->Step(1);
    }
}

TEST_F(PrisonPlacementTest, BeforeTheGridExistsTheDesiredPositionIsTheAnswer) {
    Begin(false);
    EXPECT_TRUE(Place({7.3F, 0, 2.2F}).Equals({7.3F, 0, 2.2F}));
}

TEST_F(PrisonPlacementTest, TheWallDetectorDropsAPrisonSizedSphereAndSearchesAroundAWall) {
    Begin(false);
    Obstacle({0, 0.5F, 0}, {2, 1, 2});
    server->Run([&] {
        PrisonWallDetector walls(1 << ObstacleLayer, 10, 4);
        const Vector3 free{10, 0, 10};
        EXPECT_TRUE(walls.GetFreeSpace({}, free).Equals(free));
        EXPECT_EQ(walls.SphereCastCount(), 1);

        // Straight above the wall: no way out along the hit, so the eight directions ring by ring; the first
        // ring clear of the 1 m half-wall and the 2.15 m sphere is the third (4.5 m).
        const Vector3 onTop{0, 0, 0};
        const Vector3 out = walls.GetFreeSpace({}, onTop);
        EXPECT_TRUE(out.Equals({4.5F, 0, 0})) << out.x << " " << out.z;
        // The two eights are blocked rings; the closing 1 is +x, tried first in the third ring and
        // clear, since 4.5 m is more than 1 + 2.15 = 3.15 m.
        EXPECT_EQ(walls.SphereCastCount(), 1 + 6 + 8 + 8 + 1);
    });
}

} // namespace
} // namespace VT::ArenaTest
