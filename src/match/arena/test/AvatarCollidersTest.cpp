// The avatars' colliders around spawning: allies of a team battle pass through each other once the match
// runs while enemies still collide; a dead avatar shows up without colliders until it spawns again.
#include "testing/match/ArenaMatch.h"

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "match/session/PlayerPhysicsBehaviour.h"
#include "match/session/Team.h"

#include <gtest/gtest.h>

namespace VT::ArenaTest {
namespace {

struct AvatarCollidersTest : ArenaMatch {};

TEST_F(AvatarCollidersTest, AlliesIgnoreEachOthersCollidersOnEveryPeerWhileEnemiesDoNot) {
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

TEST_F(AvatarCollidersTest, ADeadAvatarJoinsALateViewWithItsCollidersOffUntilItSpawnsAgain) {
    StartMatch(false, 2);
    Join("u1");
    Join("u2");
    UntilInProgress();
    Player* u2 = AvatarOn(*server, "u2");
    server->Run([&] { static_cast<MatchTest::TestDamageAgent*>(u2->DamageAgent.Get())->Alive = false; });
    harness->Step(3);
    Engine::Testing::Peer& late = Join("late");
    harness->Step(10);
    auto colliderOn = [&] {
        Player* copy = AvatarOn(late, "u2");
        return late.Run([&] { return copy->GetComponent<Engine::Collider>()->enabled(); });
    };
    EXPECT_FALSE(colliderOn());
    server->Run([&] { u2->PlayerPhysicsBehaviour->Spawn({2, 0, 2}, Engine::Quaternion::identity); });
    harness->Step(3);
    EXPECT_TRUE(colliderOn());
}

} // namespace
} // namespace VT::ArenaTest
