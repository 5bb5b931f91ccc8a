/*
 * Casts the stomp at players and at a crate and follows it on the server and the clients: the
 * caster is rooted, the target marked, damaged, thrown over the caster and landed behind it. The
 * first fixture checks the rules, mostly on the server; the second builds on it and adds camera,
 * sound and particles for the clients. Both go through Stomp, which selects the target before
 * casting. The waits follow the stages of the ability: a few steps for the root and mark, 0.6 s
 * for the damage, another second for the landing.
 */
#include "testing/match/SpellFixture.h"

#include "SpellViewSupport.h"
#include "engine/audio/AudioSystem.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/ParticleSystem.h"
#include "match/arena/LevelConfigurator.h"
#include "match/arena/Movement.h"
#include "match/combat/ModifiersBehaviour.h"
#include "match/spells/AbilitySelector.h"
#include "match/spells/area/PowerStompAbilityModel.h"
#include "match/spells/area/PowerStompAbilityView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace VT::SpellMatch {
namespace {

constexpr const char* StompCard = "200056";

struct PowerStompAbilityTest : SpellFixture {
    PowerStompAbilityTest() {
        Engine::LayerMask::SetLayerName(LevelConfigurator::WALL_LAYER, "Wall");
        cardFiles = {"200056_PowerStomp"};
        modifierFiles = {"300069_PowerStompStun"};
    }
    bool Rooted() {
        auto* modifiers = ModifiersOn(*server, IdOf(Owner));
        return OnServer([&] { return !modifiers->CanMove(); });
    }
    // Takes a net id rather than a user id, so it can ask about any unit on the given peer.
    bool Marked(Peer& peer, std::uint32_t id) {
        const auto ids = ModifiersOf(peer, id);
        return std::find(ids.begin(), ids.end(), Ab::PowerStompAbilityModel::StompModifier) != ids.end();
    }
    void Stomp(std::uint32_t target) {
        SetMana(u1, 10);
        Select(target);
        // The cast point is read from the server at this moment, so units must be placed before
        // Stomp is called. A failed assertion leaves only this helper, not the test that called
        // it.
        ASSERT_TRUE(Cast(StompCard, PositionOn(*server, target)));
    }
};

TEST_F(PowerStompAbilityTest, TheTargetIsMarkedDamagedAndThrownOverTheRootedCasterToTheLandingPoint) {
    StartSpells({StompCard});
    Stomp(IdOf(Enemy));
    // Four steps are enough for the root and the mark to show on the peers, yet still fall within
    // the delay before the throw.
    harness->Step(4);
    EXPECT_TRUE(Rooted());
    for (Peer* peer : {server, c1, c2}) {
        EXPECT_TRUE(Marked(*peer, IdOf(Enemy))) << peer->Name();
    }
    Wait(0.6F);
    EXPECT_EQ(Health(Enemy), 850) << "the card's 150 after the pre-throw delay";
    Wait(1.0F);
    EXPECT_FALSE(Rooted()) << "free after the delay and the throw";
    EXPECT_FALSE(Marked(*server, IdOf(Enemy)));
    // The card lands it 3 m behind the caster, seen from the target.
    for (Peer* peer : {server, c2}) {
        // The caster stands at the origin and the enemy starts at z = 5, so the line from target
        // through caster runs towards negative z and 3 m past the caster is z = -3.
        const Vector3 landed = PositionOn(*peer, IdOf(Enemy));
        EXPECT_NEAR(landed.z, -3.0F, 0.1F) << peer->Name();
        EXPECT_NEAR(landed.x, 0.0F, 0.1F) << peer->Name();
    }
}

TEST_F(PowerStompAbilityTest, WithoutASuitableTargetTheCasterIsStillRootedForTheStomp) {
    StartSpells({StompCard});
    // A team-mate left in the selector, as a modified client's cast could leave it.
    auto* selector = OnServer([&] { return PlayerOf(Owner)->GetComponent<Gameplay::Model::AbilitySelector>(); });
    SetMana(u1, 10);
    ASSERT_TRUE(Cast(StompCard, {0, 0, 3}));
    harness->Step(1);
    // Written straight into the server's selector one step after the cast, so that the ability
    // meets a team-mate as its target while the delay is still running.
    OnServer([&] { selector->Target = AgentOf(PlayerOf(Mate)); });
    harness->Step(3);
    EXPECT_TRUE(Rooted());
    Wait(0.6F);
    EXPECT_FALSE(Marked(*server, IdOf(Mate)));
    // In the test above the enemy had lost its 150 by this time; here the full 1000 must remain.
    EXPECT_EQ(Health(Mate), 1000);
    Wait(1.0F);
    EXPECT_FALSE(Rooted());
}

} // namespace
} // namespace VT::SpellMatch

namespace VT::SpellMatch {
namespace {

TEST_F(PowerStompAbilityTest, ALandedCratePushesTheEnemiesWithinAMetreOfIt) {
    StartSpells({StompCard});
    PlaceUnit(airdropId, {0, 0, 4});
    // The crate should land at (0, 0, -3). The enemy stands 0.6 m from there and is within the
    // metre; the mate, 6 m off in x and 3 m in z, is about 6.7 m away.
    PlaceUser(Enemy, {0.6F, 0, -3});
    PlaceUser(Mate, {-6, 0, -6});
    // The arc turns at the caster's movement height: this arena's floor.
    OnServer([&] { PlayerOf(Owner)->GetComponent<Movement>()->YPosition = 0.0F; });
    Stomp(airdropId);
    Wait(2.5F);
    const Vector3 crate = PositionOn(*server, airdropId);
    EXPECT_NEAR(crate.z, -3.0F, 0.1F) << "thrown over the caster";
    EXPECT_NEAR(crate.y, 0.0F, 0.05F) << "at the caster's movement height";
    const Vector3 enemy = PositionOn(*server, IdOf(Enemy));
    // The enemy is on the positive x side of the landing point, so a push away from the crate
    // raises its x from 0.6.
    EXPECT_GT(enemy.x, 0.7F) << "pushed away from the crate along the ground";
    EXPECT_NEAR(PositionOn(*server, IdOf(Mate)).x, -6.0F, 0.05F) << "beyond the metre";
}

constexpr const char* StompCastSound = "event:/PLAYER/ability/powerstomp/powerstomp_cast";
constexpr const char* StompImpactSound = "event:/PLAYER/ability/powerstomp/powerstomp_impact";

struct PowerStompViewTest : PowerStompAbilityTest {
    void StartWithPresentation() {
        StartSpells({StompCard});
        AddClientPresentation(*this);
        for (const auto& peer : harness->Peers()) {
            // Registered inside each peer's Run, as Started and Playing also query the audio
            // system there.
            peer->Run([] {
                Engine::AudioSystem::RegisterEvent({.path = StompCastSound, .fadeOut = 0.2F});
                Engine::AudioSystem::RegisterEvent({.path = StompImpactSound, .length = 1.0F});
            });
        }
    }
    Ab::PowerStompAbilityView* ViewOn(Peer& peer) {
        return SpellOf(peer, Owner, StompCard)->GetComponent<Ab::PowerStompAbilityView>();
    }
    // Counts starts since recording began, so a sound that has already ended still counts, unlike
    // in Playing.
    int Started(Peer& peer, const char* sound) {
        return peer.Run(
            [&] { return Engine::AudioSystem::Recorder().Count(Engine::AudioRecord::Kind::Started, sound); });
    }
    bool Playing(Peer& peer, const char* sound) {
        return peer.Run([&] { return Engine::AudioSystem::IsPlaying(sound); });
    }
    bool HeightHeld(Peer& peer) {
        // Axis 1 is y. An override with a value means the camera's height is held; an empty one
        // means it follows its target.
        return peer.Run([] { return ACameraOperator::Instance()->targetAxisOverride(1).has_value(); });
    }
};

TEST_F(PowerStompViewTest, EveryClientSeesTheTrailRunToTheThrownUnitAndOnlyItsOwnCameraHoldsItsHeight) {
    StartWithPresentation();
    Stomp(IdOf(Enemy));
    ASSERT_TRUE(harness->StepUntil([&] { return Started(*c2, StompCastSound) > 0; }));
    // One more step moves the trail off its starting point, which the strict check for z above 0
    // needs.
    harness->Step(1);
    for (Peer* peer : {c1, c2}) {
        auto* view = ViewOn(*peer);
        peer->Run([&] {
            const Vector3 shake = view->_shakeStartParticle->transform().position();
            EXPECT_NEAR(shake.y, 0.1F, 1e-4F) << peer->Name() << ": the shake on the ground at the cast";
            EXPECT_NEAR(shake.z, 0.0F, 0.1F) << peer->Name();
            Engine::ParticleSystem* trail = view->_trailParticleTemplate.Get();
            EXPECT_TRUE(trail->isEmitting()) << peer->Name();
            const Vector3 at = trail->transform().position();
            EXPECT_NEAR(at.y, 0.25F, 1e-4F) << peer->Name();
            EXPECT_GT(at.z, 0.0F) << peer->Name() << ": on its way from the caster";
            EXPECT_LT(at.z, 5.0F) << peer->Name() << ": to the enemy";
            const Vector3 spike = view->_spikeParticleTemplate->transform().position();
            EXPECT_NEAR(spike.z, 5.0F, 0.1F) << peer->Name() << ": the spike under the target";
        });
        EXPECT_TRUE(Playing(*peer, StompCastSound)) << peer->Name();
        EXPECT_EQ(Started(*peer, StompImpactSound), 0) << peer->Name();
    }
    EXPECT_TRUE(HeightHeld(*c2)) << "the thrown player's camera keeps its height";
    EXPECT_FALSE(HeightHeld(*c1));
    // A second hit while the first trail and spike still play: the pools make more of them.
    auto* other = ViewOn(*c1);
    const std::uint32_t mate = IdOf(Mate);
    c1->Run([&] {
        // Counted with the same call before and after, so the difference is what SpawnSpike added:
        // one trail and one spike. With the first pair still running, four systems emit.
        const auto before = other->GetComponentsInChildren<Engine::ParticleSystem>(true).size();
        other->SpawnSpike(mate);
        const auto after = other->GetComponentsInChildren<Engine::ParticleSystem>(true);
        EXPECT_EQ(after.size(), before + 2);
        EXPECT_EQ(std::count_if(after.begin(), after.end(), [](auto* p) { return p->isEmitting(); }), 4);
    });

    Wait(0.6F);
    for (Peer* peer : {c1, c2}) {
        EXPECT_FALSE(Playing(*peer, StompCastSound)) << peer->Name();
        // The extra SpawnSpike ran on c1 alone, so two trails arrive there and one on c2.
        EXPECT_EQ(Started(*peer, StompImpactSound), peer == c1 ? 2 : 1)
            << peer->Name() << ": the impact once each trail arrives";
        EXPECT_FALSE(peer->Run([&] { return ViewOn(*peer)->_trailParticleTemplate->isEmitting(); })) << peer->Name();
    }
    EXPECT_TRUE(HeightHeld(*c2)) << "still in the air";
    Wait(1.0F);
    EXPECT_FALSE(HeightHeld(*c2)) << "the camera follows again once the throw has ended";
}

} // namespace
} // namespace VT::SpellMatch
