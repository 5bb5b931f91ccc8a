// Allies of a team battle pass through each other once the match runs; enemies still collide.
#include "testing/match/ArenaMatch.h"

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "match/session/Team.h"

#include <gtest/gtest.h>

namespace VT::ArenaTest {
namespace {

struct AllyCollisionTest : ArenaMatch {};

TEST_F(AllyCollisionTest, AlliesIgnoreEachOthersCollidersOnEveryPeerWhileEnemiesDoNot) {
    StartMatch(false, 4, 1, true);
    // The team battle takes newcomers in turn: u1 and u3 on one team, u2 and u4 on the other.
    Engine::Testing::Peer& u1 = Join("u1");
    Join("u2");
    Join("u3");
    Join("u4");
    UntilInProgress();
    harness->Step(5);
    for (Engine::Testing::Peer* peer : {server, &u1}) {
        SCOPED_TRACE(peer->Name());
        auto ignored = [&](const std::string& a, const std::string& b) {
            Player* first = AvatarOn(*peer, a);
            Player* second = AvatarOn(*peer, b);
            return peer->Run([&] {
                return peer->Physics()->GetIgnoreCollision(*first->GetComponent<Engine::Collider>(),
                                                           *second->GetComponent<Engine::Collider>());
            });
        };
        EXPECT_TRUE(ignored("u1", "u3"));
        EXPECT_TRUE(ignored("u2", "u4"));
        EXPECT_FALSE(ignored("u1", "u2"));
        EXPECT_FALSE(ignored("u3", "u4"));
    }
}

} // namespace
} // namespace VT::ArenaTest
