/*
 * Casts arcane bolts through u1's hand and checks u2's lost health, the card icon on the caster's
 * client and the boost flag behind both. A hit with a normal bolt sets the boost for the next one,
 * and a boosted bolt spends it whether it hits or misses. The flag is read through the ability,
 * found on a peer by net id, and through a static map keyed by the caster's net id. Later casts
 * depend on the boost the earlier ones left, so their order matters.
 */
#include "ProjectileTestSupport.h"

#include "core/lifetime/ResetUtility.h"
#include "engine/core/GameObject.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/NetworkServer.h"
#include "match/spells/projectiles/ArcaneBoltAbility.h"

#include <gtest/gtest.h>

namespace VT::ProjectileTest {
namespace {

struct ArcaneBoltTest : ProjectileFixture {
    ArcaneBoltTest() : ProjectileFixture({"200060_ArcaneBolt", "200060_2_ArcaneBoltBoosted"}) {}
    Ab::ArcaneBoltAbility* BoltOn(Peer& peer) {
        // The net id of the first card in u1's hand names the same spell object on server and
        // client, so one lookup serves both kinds of peer.
        const std::uint32_t id = HandOn(peer, "u1")[0];
        return peer.Run([&]() -> Ab::ArcaneBoltAbility* {
            Engine::GameObject* object =
                peer.Server() ? peer.Server()->FindLocalObject(id) : peer.Client()->FindLocalObject(id);
            return object ? object->GetComponent<Ab::ArcaneBoltAbility>() : nullptr;
        });
    }
    // u1 casts at the point; the damage u2 took.
    std::int32_t Bolt(Vector3 target = {0, 0, 5}) {
        const std::int32_t before = HealthOf(u2);
        CastAt(target, 15);
        return before - HealthOf(u2);
    }
    std::string IconOn(Peer& peer) {
        Ab::ArcaneBoltAbility* bolt = BoltOn(peer);
        return peer.Run([&] { return bolt->BattleIconId(); });
    }
};

TEST_F(ArcaneBoltTest, HitsAlternateNormalAndBoostedBoltsAndAMissOrTheCastersDeathClearsTheBoost) {
    StartWith("200060");
    Ab::ArcaneBoltAbility* bolt = BoltOn(*server);
    // The hits below add up to 241 + 361 + 241 + 241 = 1084, more than 1000 health would survive.
    OnServer([&] {
        AgentOf(u2)->FullHealth = 5000;
        AgentOf(u2)->RemainHealth = 5000;
    });
    // At this level the boost is 241 x 1.5 = 361.5, truncated.
    OnServer([&] { bolt->OverrideCardLevel = 8; });
    EXPECT_EQ(Bolt(), 241);
    EXPECT_EQ(IconOn(*c1), "200060_2") << "the caster's hand shows the boosted card";
    EXPECT_EQ(Bolt(), 361);
    EXPECT_EQ(IconOn(*c1), "200060");
    EXPECT_EQ(Bolt(), 241);
    EXPECT_EQ(Bolt({5, 0, 0}), 0) << "a boosted bolt that misses";
    EXPECT_EQ(Bolt(), 241) << "the miss cleared the boost";
    EXPECT_TRUE(OnServer([&] { return bolt->IsBoosted(); }));
    // The last normal hit left the boost set, so the knock-down has something to clear; the two
    // steps carry the change to c1.
    OnServer([&] { AgentOf(u1)->OnKnockDown.Invoke({}); });
    harness->Step(2);
    EXPECT_FALSE(OnServer([&] { return bolt->IsBoosted(); }));
    Ab::ArcaneBoltAbility* seen = BoltOn(*c1);
    EXPECT_FALSE(c1->Run([&] { return seen->IsBoosted(); }));
    EXPECT_EQ(IconOn(*c1), "200060");
}

TEST_F(ArcaneBoltTest, TheBoostBelongsToTheMatchAndIsEmptiedWhenItEndsOrOnASoftReset) {
    StartWith("200060");
    EXPECT_EQ(Bolt(), 140);
    const std::uint32_t caster = OnServer([&] { return u1->AsNetId(); });
    EXPECT_TRUE(OnServer([&] { return Ab::ArcaneBoltAbility::PLAYER_BOOST_STATUS_DICT().at(caster); }));
    EXPECT_TRUE(c2->Run([] { return Ab::ArcaneBoltAbility::PLAYER_BOOST_STATUS_DICT().empty(); }))
        << "only the server keeps the map";
    OnServer([&] { session->OnGameFinishedOnServer.Invoke(); });
    EXPECT_TRUE(OnServer([] { return Ab::ArcaneBoltAbility::PLAYER_BOOST_STATUS_DICT().empty(); }));

    // The end of the game has just emptied the map, so an entry is put back to give the reset
    // something to remove.
    OnServer([&] { Ab::ArcaneBoltAbility::PLAYER_BOOST_STATUS_DICT()[caster] = true; });
    OnServer([] { ResetUtility::Reset(); });
    EXPECT_TRUE(OnServer([] { return Ab::ArcaneBoltAbility::PLAYER_BOOST_STATUS_DICT().empty(); }));
}

} // namespace
} // namespace VT::ProjectileTest
