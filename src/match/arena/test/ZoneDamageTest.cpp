/*
 * Runs a server with two clients through the arena's zone damage, from the pure tick calculation
 * to the effects seen on a client. The fixture's Begin starts the match, fixes the safe circle at
 * 5 m, gives both players 100 health and records hits and zone changes on the server. Each match
 * test then teleports a player 10 m out or back inside, steps the harness past a one-second tick
 * and checks what was recorded. Steps are frames at 60 a second, so 65 frames cover one tick with
 * a small margin. Engine objects are read and changed inside the Run of the peer that owns them.
 */
#include "match/arena/LavaBehaviourServer.h"

#include "engine/audio/AudioEmitter.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/render/ParticleSystem.h"
#include "engine/resources/Resources.h"
#include "match/arena/BaseLava.h"
#include "match/arena/LevelConfigurator.h"
#include "match/arena/PlayerLavaBehaviour.h"
#include "match/arena/RingHexSystemModel.h"
#include "match/arena/SyncTransformTeleportator.h"
#include "match/session/damage/DamageAgent.h"
#include "testing/match/ArenaMatch.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace VT::ArenaTest {
namespace {

using Engine::Vector3;
using Engine::Testing::Peer;
using Gameplay::Model::AttackData;
using Gameplay::Model::DamageAgent;

// The damage is perSecond percent of full health times the period, with fractions dropped and a
// floor of 1. For 33 %/s over 0.3 s on 95 health that is 9.9 % or 9.405, so 9; 0.4 % of 100 would
// be 0 and becomes 1. Even a rate of zero costs 1.
TEST(ZoneDamageRule, EachTickTakesAShareOfFullHealthAndAtLeastOne) {
    struct Case {
        float perSecond;
        float period;
        std::int32_t fullHealth;
        std::int32_t damage;
    };
    for (const Case& c : {Case{8, 1, 100, 8}, Case{0.4F, 1, 100, 1}, Case{8, 0.5F, 1000, 40}, Case{33, 0.3F, 95, 9},
                          Case{8, 1, 1, 1}, Case{0, 1, 100, 1}}) {
        EXPECT_EQ(LavaBehaviourServer::TickDamage(c.perSecond, c.period, c.fullHealth), c.damage)
            << c.perSecond << " %/s, " << c.period << " s, " << c.fullHealth;
    }
}

// Holds the two clients and what the server reported. The recording lambdas capture this, so the
// vectors belong to the fixture and outlive a single harness.
struct ZoneDamageTest : ArenaMatch {
    Peer* first = nullptr;
    Peer* second = nullptr;
    // One entry per change, in order: the unit's net id, then true for entering the zone and false
    // for leaving it.
    std::vector<std::pair<std::uint32_t, bool>> changes;
    // Filled from the agents of both players, so a test that expects one victim must check
    // TargetId as well.
    std::vector<AttackData> hits;

    void SetUp() override { Engine::Resources::SetRoot(std::string(VT_SOURCE_DIR) + "/resources"); }
    void TearDown() override { Engine::Resources::SetRoot({}); }

    // Leaves both players inside the circle with full health and an empty hit list. It can run
    // again in the same test once the previous harness has been reset.
    void Begin() {
        realDamage = true;
        // The health figures are exact: no passive regeneration adds to them.
        MatchTest::AvatarWithout().insert("RegenerationBehaviour");
        StartMatch();
        RingHexSystemModel* rings = SpawnZone();
        first = &Join("u1");
        second = &Join("u2");
        UntilInProgress();
        harness->Step(5);
        // Height 3 gives the 5 m radius: the circle shrinks from 25 m by 20/3 m per unit of
        // height, and 25 - 3 * 20/3 = 5.
        server->Run([&] {
            // A safe circle of 5 m (the zone at its top height).
            rings->GetComponent<BaseLava>()->Position(3);
            LavaBehaviourServer::OnLavaStateChange().Subscribe(
                [this](std::uint32_t id, bool in) { changes.emplace_back(id, in); });
        });
        for (const char* user : {"u1", "u2"}) {
            DamageAgent* agent = AgentOn(*server, user);
            server->Run([&] {
                // With a maximum of 100, percent and health points are the same number, so 8 % a
                // second shows up as hits of 8.
                agent->FullHealth = 100;
                agent->RemainHealth = 100;
                agent->OnDamageReceived.Subscribe([this](const AttackData& data) { hits.push_back(data); });
            });
            MoveTo(user, {0, 0, 1});
        }
        // More than one tick passes with both players inside, then any hit taken while the match
        // was being set up is dropped. The changes list is not cleared, so an entry made during
        // set-up would show in the tests.
        harness->Step(70);
        hits.clear();
    }
    // Teleports through the server's copy of the avatar. The zone reacts only as frames pass, so
    // callers step the harness before they check anything.
    void MoveTo(const std::string& user, const Vector3& position) {
        auto* teleport = PartOn<SyncTransformTeleportator>(*server, user);
        server->Run([&] { teleport->OnTeleport(position, Engine::Quaternion::identity, 0); });
    }
    std::uint32_t IdOf(const std::string& user) { return AvatarOn(*server, user)->netId(); }
    std::int32_t HealthOf(const std::string& user) {
        DamageAgent* agent = AgentOn(*server, user);
        return server->Run([&] { return agent->RemainHealth.Get(); });
    }
    bool InLavaOn(Peer& peer, const std::string& user) { return PartOn<PlayerLavaBehaviour>(peer, user)->InLava(); }
};

TEST_F(ZoneDamageTest, UnitsOutsideTheCircleAreHurtEachTickAndReportedEnteringAndLeavingOnce) {
    Begin();
    EXPECT_TRUE(hits.empty()) << "nobody outside, nobody hurt";
    MoveTo("u1", {10, 0, 0});
    // Three ticks fit into 185 frames; the 5 extra frames keep the third from falling just past
    // the end.
    harness->Step(60 * 3 + 5);
    EXPECT_EQ(hits.size(), 3U) << "once a second";
    for (const AttackData& hit : hits) {
        EXPECT_EQ(hit.TargetId, IdOf("u1"));
        EXPECT_EQ(hit.AttackerId, IdOf("u1")) << "never hit: the zone's damage is its own";
        EXPECT_EQ(hit.DamageDealt, 8) << "8 % of 100 per second";
        EXPECT_EQ(hit.Reason, DamageReason::DamageZone);
        EXPECT_EQ(hit.AbilityName, "Lava");
    }
    EXPECT_EQ(HealthOf("u1"), 100 - 24);
    EXPECT_EQ(HealthOf("u2"), 100);
    // Three ticks outside give a single entry, because only the crossing is reported and not each
    // tick.
    EXPECT_EQ(changes, (std::vector<std::pair<std::uint32_t, bool>>{{IdOf("u1"), true}}));
    for (Peer* peer : {first, second}) {
        EXPECT_TRUE(InLavaOn(*peer, "u1")) << peer->Name();
        EXPECT_FALSE(InLavaOn(*peer, "u2")) << peer->Name();
    }

    MoveTo("u1", {0, 0, -1});
    // Two more ticks inside must leave the health at 76 and add just the one leaving entry.
    harness->Step(60 * 2 + 5);
    EXPECT_EQ(changes, (std::vector<std::pair<std::uint32_t, bool>>{{IdOf("u1"), true}, {IdOf("u1"), false}}));
    EXPECT_EQ(HealthOf("u1"), 100 - 24);
    EXPECT_FALSE(InLavaOn(*first, "u1"));
}

// The last attacker is credited only while its id belongs to a unit in the match. Otherwise the
// victim's own id is used, as for a unit that was never hit.
TEST_F(ZoneDamageTest, ZoneDamageIsCreditedToTheLastAttackerStillInTheMatch) {
    Begin();
    DamageAgent* victim = AgentOn(*server, "u1");
    struct Case {
        const char* who;
        std::uint32_t lastAttacker;
        std::uint32_t credited;
    };
    // 99999 stands for an attacker whose unit is gone, so the credit falls back to u1.
    for (const Case& c :
         {Case{"the opponent who hit last", IdOf("u2"), IdOf("u2")}, Case{"one who has left", 99999, IdOf("u1")}}) {
        server->Run([&] { victim->LastAttackedNetId = c.lastAttacker; });
        hits.clear();
        MoveTo("u1", {10, 0, 0});
        harness->Step(65);
        ASSERT_FALSE(hits.empty()) << c.who;
        EXPECT_EQ(hits.back().AttackerId, c.credited) << c.who;
        // Going back inside between the cases makes the next one start with a fresh entry into the
        // zone.
        MoveTo("u1", {0, 0, 1});
        harness->Step(65);
    }
}

TEST_F(ZoneDamageTest, AKillInTheZoneGoesToTheLastAttackerWithThePushAwayFromTheCentre) {
    Begin();
    DamageAgent* victim = AgentOn(*server, "u1");
    std::vector<Gameplay::Model::DeathData> deaths;
    server->Run([&] {
        victim->LastAttackedNetId = IdOf("u2");
        // 5 health is less than the 8 of one tick, so the first tick kills and exactly one death
        // is expected.
        victim->RemainHealth = 5;
        victim->OnDied.Subscribe([&](const Gameplay::Model::DeathData& data) { deaths.push_back(data); });
    });
    MoveTo("u1", {10, 0, 0});
    harness->Step(65);
    ASSERT_EQ(deaths.size(), 1U);
    EXPECT_EQ(deaths[0].AttackerId, IdOf("u2")) << "the opponent who hit last scores the kill";
    EXPECT_EQ(deaths[0].Reason, DamageReason::DamageZone);
    // The victim stands on the positive x axis, so a push away from the centre has all of its 200
    // along x and none along z.
    EXPECT_NEAR(deaths[0].RagDollForce.x, 200, 1e-2F);
    EXPECT_NEAR(deaths[0].RagDollForce.z, 0, 1e-2F);
}

TEST_F(ZoneDamageTest, ShieldsAndUnitsWithoutHealthAreNeverHurtAndTheZoneStopsWithTheFight) {
    Begin();
    DamageAgent* agent = AgentOn(*server, "u2");
    MoveTo("u2", {10, 0, 0});
    struct Case {
        const char* unit;
        bool shield;
        std::int32_t health;
    };
    // No frame passes between the teleport above and the first case, so u2 is already a shield
    // when the zone first sees it outside. Neither case may cost health or report a zone change.
    for (const Case& c : {Case{"a shield", true, 100}, Case{"a unit below 1 health", false, 0}}) {
        server->Run([&] {
            agent->IsShield = c.shield;
            agent->RemainHealth = c.health;
        });
        harness->Step(65 * 2);
        EXPECT_EQ(HealthOf("u2"), c.health) << c.unit;
        EXPECT_TRUE(changes.empty()) << c.unit;
    }

    MoveTo("u1", {10, 0, 0});
    // The state changes before any frame is stepped, so u1 is never outside while the fight is
    // still on.
    server->Run([&] { session->State = GameSessionState::PreFinished; });
    harness->Step(65 * 2);
    EXPECT_EQ(HealthOf("u1"), 100) << "no zone damage once the match is being finished";
}

// Runs the whole match once per zone kind. Only MYSTIC_WATER may start the effect; LAVA is the
// counter-check with the same set-up.
TEST_F(ZoneDamageTest, WaterArenasPlayTheirEffectWhereZoneDamageLandsOnEveryClient) {
    for (BlueZoneType kind : {BlueZoneType::MYSTIC_WATER, BlueZoneType::LAVA}) {
        Begin();
        std::vector<Engine::ParticleSystem*> effects;
        for (const auto& peer : harness->Peers()) {
            auto* feedback = PartOn<PlayerLavaBehaviour>(*peer, "u1");
            effects.push_back(peer->Run([&] {
                LevelConfigurator::Instance()->BlueZone = kind;
                Engine::GameObject& effect = Engine::GameObject::Create("Mystic water");
                effect.transform().SetParent(&feedback->transform());
                auto* particles = effect.AddComponent<Engine::ParticleSystem>();
                // Stopped by hand, so that a playing effect later on can only have been started by
                // the feedback.
                particles->Stop();
                feedback->MysticWaterEffect = particles;
                return particles;
            }));
        }
        MoveTo("u1", {10, 0, 0});
        harness->Step(65);
        // The effects were gathered in the order of Peers(), so index i pairs each effect with the
        // peer that must read it.
        for (std::size_t i = 0; i < effects.size(); ++i) {
            Peer& peer = *harness->Peers()[i];
            EXPECT_EQ(peer.Run([&] { return effects[i]->isPlaying(); }), kind == BlueZoneType::MYSTIC_WATER)
                << peer.Name() << " zone " << static_cast<int>(kind);
        }
        MoveTo("u1", {0, 0, 1});
        harness->Step(65);
        EXPECT_FALSE(first->Run([&] { return effects[1]->isPlaying(); })) << "stopped on leaving";
        // The next round needs a new match. Begin clears the hits but not the changes, so those
        // are emptied here.
        harness.reset();
        changes.clear();
    }
}

// Both clients get an emitter on their own copy of u1's avatar, so the silence on the second
// client comes from ownership and not from a missing emitter.
TEST_F(ZoneDamageTest, OnlyTheOwnersClientPlaysTheBurnSoundAndEndsItOnLeaving) {
    constexpr const char* Burn = "event:/PLAYER/burn";
    Begin();
    std::vector<Engine::AudioEmitter*> emitters;
    for (Peer* peer : {first, second}) {
        auto* feedback = PartOn<PlayerLavaBehaviour>(*peer, "u1");
        emitters.push_back(peer->Run([&] {
            // The event starts with "end" at 0, which makes the later value of 1 a visible change.
            Engine::AudioSystem::RegisterEvent({.path = Burn, .parameters = {{"end", 0.0F}}});
            auto* emitter = feedback->gameObject().AddComponent<Engine::AudioEmitter>();
            emitter->setEventPath(Burn);
            feedback->SoundEmitter = emitter;
            return emitter;
        }));
    }
    MoveTo("u1", {10, 0, 0});
    harness->Step(65);
    EXPECT_TRUE(first->Run([&] { return emitters[0]->IsPlaying(); })) << "u1's own client";
    EXPECT_FALSE(second->Run([&] { return emitters[1]->IsPlaying(); })) << "another client";
    MoveTo("u1", {0, 0, 1});
    harness->Step(65);
    first->Run([&] {
        // Leaving sets the "end" parameter to 1 as the last recorded action, so the event can
        // finish by itself instead of being cut off.
        const auto& records = Engine::AudioSystem::Recorder().records();
        ASSERT_FALSE(records.empty());
        EXPECT_EQ(records.back().kind, Engine::AudioRecord::Kind::ParameterSet);
        EXPECT_EQ(records.back().parameter, "end");
        EXPECT_FLOAT_EQ(records.back().value, 1) << "the burn plays out";
    });
}

} // namespace
} // namespace VT::ArenaTest
