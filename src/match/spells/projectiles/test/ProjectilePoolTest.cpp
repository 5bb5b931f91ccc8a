/*
 * Checks how projectile pools are made, shared, emptied and enlarged, by calling the pool directly
 * on the server and counting projectiles on the peers. Players who hold the same card reach one
 * pool through their own spell objects. Taking a projectile marks it busy, so repeated Get calls
 * without a shot are enough to use the pool up. The later tests take away the spell, the server or
 * the running session to see what the pool still needs from them.
 */
#include "ProjectileTestSupport.h"

#include "core/net/NetworkPeers.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "match/spells/projectiles/PooledProjectileAbility.h"

#include <gtest/gtest.h>

#include <set>

namespace VT::ProjectileTest {
namespace {

struct ProjectilePoolTest : ProjectileFixture {
    Ab::PooledProjectileAbility* SpellOf(Player* player, int slot) {
        // The slot is an index into the player's hand and must be within it. The result is null
        // when the server has no such object or the object is not a pooled spell.
        const std::uint32_t id = HandOn(*server, player->UserId())[static_cast<std::size_t>(slot)];
        return OnServer([&] {
            auto* object = server->Server()->FindLocalObject(id);
            return object ? object->GetComponent<Ab::PooledProjectileAbility>() : nullptr;
        });
    }
    int CountOn(Peer& peer) {
        return peer.Run(
            [&] { return static_cast<int>(Engine::Object::FindObjectsOfType<Ab::ProjectileModel>().size()); });
    }
};

TEST_F(ProjectilePoolTest, EveryCasterOfACardDrawsFromOnePoolOfTwiceTheModulesSizeThatTheClientsAlsoHold) {
    StartWith("200002");
    Ab::ProjectilePool* pool = SpellOf(u1, 0)->Pool();
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(SpellOf(u2, 0)->Pool(), pool);
    EXPECT_EQ(OnServer([&] { return pool->Size(); }), 6);
    EXPECT_EQ(OnServer([&] { return pool->PoolSize(); }), 6);
    EXPECT_EQ(CountOn(*server), 6);
    EXPECT_EQ(CountOn(*c1), 6);
    EXPECT_EQ(CountOn(*c2), 6);
    EXPECT_EQ(OnServer([&] { return pool->Projectiles()[0]->gameObject().name(); }), "Fireball");
    // The projectiles hang under one named container, so its child count must match the pool's
    // size.
    EXPECT_EQ(OnServer([&] {
                  auto* container = Engine::GameObject::Find(Ab::ProjectilePool::ContainerName);
                  return container ? container->transform().childCount() : 0;
              }),
              6);
}

TEST_F(ProjectilePoolTest, GetWalksRoundThePoolGrowsByOneWhenAllAreBusyAndACastFindingNoneMakesABatch) {
    StartWith("200002");
    Ab::ProjectilePool* pool = SpellOf(u1, 0)->Pool();
    std::vector<Ab::PooledProjectileModel*> handed = OnServer([&] {
        std::vector<Ab::PooledProjectileModel*> out;
        // The pool holds 6 and nothing is given back, so the seventh call has to make a new one.
        for (int i = 0; i < 7; ++i) {
            out.push_back(pool->Get());
        }
        return out;
    });
    std::vector<Ab::PooledProjectileModel*> made = OnServer([&] {
        std::vector<Ab::PooledProjectileModel*> out;
        for (const auto& projectile : pool->Projectiles()) {
            out.push_back(projectile.Get());
        }
        return out;
    });
    ASSERT_EQ(made.size(), 7U) << "the seventh Get found every projectile busy";
    // Compares the order as well as the content: the pool's own list, with the new projectile at
    // its end, is the order in which they were handed out.
    EXPECT_EQ(handed, made) << "round-robin from the first, then the new one";
    EXPECT_FALSE(OnServer([&] { return pool->PoolCapacityIsValid(1); }));

    CastAt({0, 0, 5}, 1);
    // 7 busy projectiles plus a batch of 6 make 13; a single Get would have added just one.
    EXPECT_EQ(OnServer([&] { return pool->Size(); }), 13) << "a cast finding none free makes a batch of 6";
}

TEST_F(ProjectilePoolTest, APoolStillGrowsOnceTheSpellThatMadeItIsGoneAndSaysWhenItHasNone) {
    StartWith("200002");
    Ab::PooledProjectileAbility* maker = SpellOf(u1, 0);
    Ab::ProjectilePool* pool = maker->Pool();
    // The pool is shared with u2's spell, so it is still in use once u1's spell has been
    // destroyed.
    ASSERT_EQ(SpellOf(u2, 0)->Pool(), pool);
    OnServer([&] {
        // As the running program names its peers.
        NetworkPeers::Use(server->Server(), nullptr);
        // Destroyed at once, not at the end of the frame, so the Get calls below already run
        // without the maker.
        Engine::Object::DestroyImmediate(&maker->gameObject());
        for (int i = 0; i < 7; ++i) {
            ASSERT_NE(pool->Get(), nullptr) << i;
        }
        EXPECT_EQ(pool->Size(), 7) << "the seventh was made without its maker";
    });
    harness->Step(2);
    EXPECT_EQ(CountOn(*c1), 7) << "spawned on the clients too";
    // Must exist before the failing Get, so that the message is captured.
    Engine::LogCapture capture;
    OnServer([&] {
        NetworkPeers::Use(nullptr, nullptr);
        EXPECT_EQ(pool->Get(), nullptr) << "all busy and no server to make one";
        // Puts back the usual way of finding the peers, so the null ones set above do not stay in
        // force.
        NetworkPeers::UseConnectionManager();
    });
    EXPECT_TRUE(capture.Contains("ProjectilePool ERROR - No projectile to shoot of card: [200002]"));
}

TEST_F(ProjectilePoolTest, TheTutorialMakesItsPoolsWhileTheSessionIsStillCreated) {
    // Without a session leaving Created the pools wait; the tutorial mode does not.
    StartHand({"200002"}, false);
    EXPECT_EQ(SpellOf(u1, 0)->Pool(), nullptr);
    // Set only after the missing pool was checked, so the mode is the one thing that changed; the
    // steps let the spell notice it.
    OnServer([&] { session->LocalGameModeType = 2; });
    harness->Step(3);
    ASSERT_NE(SpellOf(u1, 0)->Pool(), nullptr);
    // The session has not moved on, so it was the mode and not a change of state that let the pool
    // be made.
    EXPECT_EQ(OnServer([&] { return session->State.Get(); }), GameSessionState::Created);
}

} // namespace
} // namespace VT::ProjectileTest
