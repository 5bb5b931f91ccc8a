/*
 * Checks where caster and target stand after a swap shot, case by case. Each SwapCase arranges the
 * ground or the avatars, then a single test body casts from u1 and compares the server's event
 * list exactly and both positions on two peers. Without any arrangement u1 starts at the origin
 * and u2 at z 5, so a swap puts them in each other's place.
 */
#include "ProjectileTestSupport.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "match/spells/projectiles/SwapProjectileModel.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace VT::ProjectileTest {
namespace {

struct SwapCase {
    const char* Name;
    std::function<void(ProjectileFixture&)> Arrange;
    // Where u1 and u2 end up (x and z).
    Vector3 U1;
    Vector3 U2;
    std::vector<std::string> ServerEvents;
};

// Rows print as their names.
void PrintTo(const SwapCase& row, std::ostream* os) {
    *os << row.Name;
}

// Forbidden ground from z = from to z = to, across the lane.
void Forbidden(ProjectileFixture& f, float from, float to) {
    f.OnServer([&] {
        Engine::GameObject& hole = Engine::GameObject::Create("Hole");
        hole.setLayer(Gameplay::Model::SwapProjectileModel::SceneBoundsLayer);
        // The trigger box reaches from y -1.0 to 0.2, through ground level, and from x -3 to 3,
        // which leaves an avatar at x 8 clear of it.
        hole.transform().setPosition({0, -0.4F, (from + to) / 2});
        auto* box = hole.AddComponent<Engine::BoxCollider>();
        box->setIsTrigger(true);
        box->setSize({6, 1.2F, to - from});
    });
}

const std::vector<SwapCase>& SwapCases() {
    static const std::vector<SwapCase> cases = {
        {"AnEnemyAndTheCasterChangePlaces",
         [](ProjectileFixture&) {},
         {0, 0, 5},
         {0, 0, 0},
         {"shoot", "destroy explode hit"}},
        {"AnAllyAndTheCasterChangePlacesWithoutExplosion",
         [](ProjectileFixture& f) { f.JoinTeamOf("u2", "u1"); },
         {0, 0, 5},
         {0, 0, 0},
         {"shoot", "destroy"}},
        {"AMissSendsTheCasterWhereTheFlightEnded",
         [](ProjectileFixture& f) {
             f.Place("u2", {8, 0, 0});
         },
         {0, 0, 13},
         {8, 0, 0},
         {"shoot", "max distance", "destroy"}},
        {"OverForbiddenGroundTheCasterStepsBackAUnitAtATime",
         [](ProjectileFixture& f) {
             f.Place("u2", {8, 0, 0});
             // From the flight's end near z 13, steps of one unit give 12, 11 and 10, all within
             // 9.6 to 30; 9 is the first outside.
             Forbidden(f, 9.6F, 30);
         },
         {0, 0, 9},
         {8, 0, 0},
         {"shoot", "max distance", "destroy"}},
        {"WithForbiddenGroundAllTheWayBackTheCasterStaysPut",
         [](ProjectileFixture& f) {
             f.Place("u2", {8, 0, 0});
             // Covers the caster's own place at z 0 too, so no step back finds free ground.
             Forbidden(f, -0.5F, 30);
         },
         {0, 0, 0},
         {8, 0, 0},
         {"shoot", "max distance", "destroy"}},
    };
    return cases;
}

struct SwapProjectileTest : ProjectileFixture, ::testing::WithParamInterface<SwapCase> {
    SwapProjectileTest() : ProjectileFixture({"200039_Swap"}) { movingAvatars = true; }
};

// Positions compared to a tenth of a unit: the flight's end is a physics step's distance from the range.
void ExpectNear(Vector3 actual, Vector3 expected, const char* who) {
    // Height is not compared. A tolerance of 0.6 is under one step back, so a landing a full unit
    // from the expected place fails.
    EXPECT_NEAR(actual.x, expected.x, 0.6F) << who << " at " << Text(actual);
    EXPECT_NEAR(actual.z, expected.z, 0.6F) << who << " at " << Text(actual);
}

TEST_P(SwapProjectileTest, TheServerTeleportsAndEveryPeerSeesTheNewPlaces) {
    const SwapCase& row = GetParam();
    StartWith("200039");
    row.Arrange(*this);
    harness->Step(3);
    // The event list is compared whole, so anything the arrangement raised has to go first.
    ClearEvents();
    CastAt({0, 0, 5}, 25);
    EXPECT_EQ(EventsOn(*server), row.ServerEvents);
    for (Peer* peer : {server, c2}) {
        SCOPED_TRACE(peer->Name());
        ExpectNear(PositionOn(*peer, "u1"), row.U1, "u1");
        ExpectNear(PositionOn(*peer, "u2"), row.U2, "u2");
    }
}

// The row names become test names, so they must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Rules, SwapProjectileTest, ::testing::ValuesIn(SwapCases()),
                         [](const auto& row) { return std::string(row.param.Name); });

} // namespace
} // namespace VT::ProjectileTest
