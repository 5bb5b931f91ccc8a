/*
 * Charges a beam by holding the aim, fires it on release, and checks charge, damage, obstacles and
 * presentation. Aim works the scripted hand on the owner's client, and the charge it builds is
 * then read on the server or on other clients. Fire runs the whole order of mana, aim, wait,
 * release and cast, and returns when the beam is done. Two fixtures build on this: one raises
 * barriers for both sides, the other registers the charge sound and reads the aim line and
 * particles.
 */
#include "testing/match/SpellFixture.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/ParticleSystem.h"
#include "match/arena/LevelConfigurator.h"
#include "match/combat/BuffElements.h"
#include "match/session/damage/DamageAgent.h"
#include "match/spells/ChildObject.h"
#include "match/spells/area/LaserShotAbility.h"
#include "match/spells/area/LaserShotView.h"
#include "match/spells/area/ShieldAbility.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace VT::SpellMatch {
namespace {

namespace Exp = Gameplay::Model::Modifiers::Experimental;

constexpr const char* LaserCard = "200052";

struct LaserShotAbilityTest : SpellFixture {
    LaserShotAbilityTest() {
        Engine::LayerMask::SetLayerName(LevelConfigurator::WALL_LAYER, "Wall");
        cardFiles = {"200052_LaserShot"};
    }
    // Each peer has its own copy of the spell, so the peer has to be named and the copy used
    // inside that peer's Run.
    Ab::LaserShotAbility* LaserOn(Peer& peer) { return SpellOf<Ab::LaserShotAbility>(peer, Owner, LaserCard); }
    void Aim(bool aim) {
        HandTest::ScriptedHand* hand = HandIn(*c1, Owner);
        c1->Run([&] { hand->AimAbility(LaserCard, aim); });
        // Two steps carry the aim from the client to the server, and the charge already grows
        // during them.
        harness->Step(2);
    }
    float ChargeOn(Peer& peer) {
        Ab::LaserShotAbility* laser = LaserOn(peer);
        return peer.Run([&] { return laser->_chargeAmount.Get(); });
    }
    int SlowsOnServer() {
        auto* modifiers = ModifiersOn(*server, IdOf(Owner));
        // Counts the speed modifiers on the caster; the tests expect one while aiming and none
        // after.
        return OnServer([&] { return modifiers->BuffContainer.Count<Exp::IMoveSpeedBuff>(); });
    }
    // Charges for that long, releases and fires at the point.
    void Fire(float charge, Vector3 target, bool autoAimed = false) {
        SetMana(u1, 10);
        Aim(true);
        // 2 s is more than the 1.5 s charge time and gives a full charge; 0 leaves just the few
        // steps that Aim takes.
        Wait(charge);
        Aim(false);
        ASSERT_TRUE(Cast(LaserCard, target, autoAimed));
        Wait(1.0F);
    }
};

TEST_F(LaserShotAbilityTest, TheChargeRisesFromTheInitialLengthToFullOverTheChargeTimeSlowingTheCaster) {
    StartSpells({LaserCard});
    Aim(true);
    EXPECT_EQ(SlowsOnServer(), 1);
    Wait(0.6F);
    // 0.35 to 1 over 1.5 s.
    const float charge = ChargeOn(*server);
    // After 0.6 s the charge should be 0.35 + 0.65 * 0.4 = 0.61. The window runs from 0.56 to
    // about 0.78, the value at 1 s, to leave room for the steps spent in Aim and on the way to the
    // server.
    EXPECT_GT(charge, 0.35F + 0.65F * 0.6F / 1.5F - 0.05F);
    EXPECT_LT(charge, 0.35F + 0.65F * 1.0F / 1.5F);
    Wait(0.4F);
    EXPECT_GT(ChargeOn(*c2), charge) << "other clients see the charge grow";
    Wait(1.0F);
    // About 2 s have passed, more than the charge time, so the charge must stop at exactly 1.
    EXPECT_FLOAT_EQ(ChargeOn(*server), 1.0F);
    Aim(false);
    EXPECT_EQ(SlowsOnServer(), 0) << "releasing the aim ends the slow before any cast";
}

TEST_F(LaserShotAbilityTest, TheDamageFollowsTheChargeBetweenTheInitialShareAndTheFullDamageAndHitsOncePerSweep) {
    StartSpells({LaserCard});
    // Stands in the beam between caster and enemy, so it would be hit if sides did not matter.
    PlaceUser(Mate, {0.3F, 0, 3});
    // A second collider on the enemy: still one hit.
    Player* enemy = PlayerOf(Enemy);
    OnServer([&] {
        // The child's collider belongs to the same unit. If hits were counted per collider, the
        // enemy would lose 600 instead of 300.
        Ab::CreateChild(enemy->gameObject(), "Shoulder").AddComponent<Engine::SphereCollider>()->setRadius(0.3F);
    });
    Fire(2.0F, {0, 0, 5});
    EXPECT_EQ(Health(Enemy), 700) << "a full charge: the card's 300";
    EXPECT_EQ(HealthOn(*c2, IdOf(Enemy)), 700);
    EXPECT_EQ(Health(Mate), 1000) << "team-mates in the beam are spared";

    Fire(0.0F, {0, 0, 5}, true);
    // 30 % of 300 is 90, and 700 - 90 = 610. The little charge gathered in the aiming steps adds
    // nothing.
    EXPECT_EQ(Health(Enemy), 610) << "auto-aimed: the initial 30 %";
}

TEST_F(LaserShotAbilityTest, AWallThatBlocksProjectilesCutsTheBeamAMetreBeforeIt) {
    StartSpells({LaserCard});
    // The wall is not a networked object, so it is built in each peer's world by hand.
    for (const auto& peer : harness->Peers()) {
        peer->Run([] {
            Engine::GameObject& wall = Engine::GameObject::Create("Blocking wall");
            wall.setLayer(LevelConfigurator::WALL_LAYER);
            // The tag marks the wall as one that stops projectiles; the layer alone says only that
            // it is a wall.
            wall.setTag("BlockProjectiles");
            wall.transform().setPosition({0, 0, 4});
            wall.AddComponent<Engine::BoxCollider>()->setSize({4, 3, 0.2F});
        });
    }
    PlaceUser(Mate, {6, 0, -6});
    PlaceUser(Enemy, {0, 0, 3.5F});
    Fire(2.0F, {0, 0, 5});
    EXPECT_EQ(Health(Enemy), 700) << "at 3.5 m";
    PlaceUser(Enemy, {0, 0, 4.5F});
    Fire(2.0F, {0, 0, 5});
    // Health is not refilled, so 700 again means that the second shot missed. The enemy now stands
    // beyond the wall's far face at z = 4.1.
    EXPECT_EQ(Health(Enemy), 700) << "at 4.5 m, behind the cut";
}

} // namespace
} // namespace VT::SpellMatch

namespace VT::SpellMatch {
namespace {

struct LaserThroughBarriersTest : LaserShotAbilityTest {
    LaserThroughBarriersTest() {
        Engine::LayerMask::SetLayerName(21, "FriendlyShield");
        // Adds the shield card to those the base fixture loads, so both spells can be started
        // together.
        cardFiles.push_back("200058_Shield");
    }
    // Server: the user raises its barrier along the direction, as its own cast would.
    Ab::ShieldAbility* RaiseBarrier(const std::string& userId, Vector3 direction) {
        auto* shield = SpellOf<Ab::ShieldAbility>(*server, userId, "200058");
        // Starts the cast as a coroutine on the server's copy, without hand or mana. It advances
        // with the frames, so the barrier stands only after the steps below.
        OnServer([&] { shield->StartCoroutine(shield->Cast(direction, {}, false)); });
        harness->Step(2);
        return shield;
    }
    std::int32_t BarrierHealth(Ab::ShieldAbility* shield) {
        return OnServer([&] { return shield->DamageAgent()->RemainHealth.Get(); });
    }
};

TEST_F(LaserThroughBarriersTest, AnEnemyBarrierTakesTheBeamAndAnOwnSidesBarrierIsPassedUntouched) {
    StartSpells({LaserCard, "200058"});
    PlaceUser(Mate, {0, 0, 1.5F});
    // The mate's barrier stands nearer to the caster than the enemy's, so the beam has to pass it
    // first to reach the other.
    Ab::ShieldAbility* mates = RaiseBarrier(Mate, {0, 0, 1});
    Ab::ShieldAbility* enemys = RaiseBarrier(Enemy, {0, 0, -1});
    Fire(2.0F, {0, 0, 5});
    // 260 is a barrier's full health.
    EXPECT_EQ(BarrierHealth(mates), 260) << "the team-mate's barrier";
    // The beam's 300 exceeds the 260, and the health stops at 0 instead of going below it.
    EXPECT_EQ(BarrierHealth(enemys), 0) << "the enemy's barrier takes the full 300";
}

struct LaserShotViewTest : LaserShotAbilityTest {
    void StartWithSound() {
        StartSpells({LaserCard});
        // Each peer has its own audio system, so the event is registered in each, once StartSpells
        // has created the peers.
        for (const auto& peer : harness->Peers()) {
            peer->Run([] {
                Engine::AudioEventDescription sound;
                sound.path = Ab::LaserShotView::ChargeSoundPath;
                // The sound holds at this point while the charge lasts, until its cue lets it run
                // on or it is stopped.
                sound.sustainPoint = 0.5F;
                sound.length = 2.0F;
                sound.fadeOut = 0.2F;
                sound.parameters = {{"end", 0.0F}};
                Engine::AudioSystem::RegisterEvent(sound);
            });
        }
    }
    Ab::LaserShotView* ViewOn(Peer& peer) { return LaserOn(peer)->GetComponent<Ab::LaserShotView>(); }
    bool SoundPlaying(Peer& peer) {
        return peer.Run([] { return Engine::AudioSystem::IsPlaying(Ab::LaserShotView::ChargeSoundPath); });
    }
    int Cues(Peer& peer) {
        return peer.Run([] {
            return Engine::AudioSystem::Recorder().Count(Engine::AudioRecord::Kind::CueTriggered,
                                                         Ab::LaserShotView::ChargeSoundPath);
        });
    }
    void FaceOnOwnersClient(Vector3 direction) {
        auto* owner = c1->FindNetObject<Player>(IdOf(Owner));
        // The aim line follows the caster's facing, so turning the owner on its own client is
        // enough to point it at the wall or at open ground.
        c1->Run([&] { owner->transform().setRotation(Engine::Quaternion::LookRotation(direction)); });
    }
};

TEST_F(LaserShotViewTest, TheOwnersAimLineFollowsTheChargeShortenedByWallsWhileOthersSeeNoCharge) {
    StartWithSound();
    struct Case {
        const char* name;
        Vector3 facing;
        // The shown length for the charge shown; negative: the square of the charge (nothing in the way).
        float shown;
    };
    // The arena's wall face at x = -4.9 lies 4.3 m ahead of the charge point (0.6 m ahead of the caster),
    // whatever the charge once the reach passes it: 4.3 / 18.
    const std::vector<Case> cases = {
        {"open ground ahead", {0, 0, 1}, -1.0F},
        {"the wall ahead", {-1, 0, 0}, 4.3F / 18.0F},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FaceOnOwnersClient(c.facing);
        Aim(true);
        Wait(0.8F);
        auto* view = ViewOn(*c1);
        // The three values are read in one call, so they belong to the same frame; the charge
        // would grow between separate steps.
        const auto [charging, shown, charged] = c1->Run([&] {
            return std::make_tuple(view->IsCharging(), view->_chargeLine->transform().localScale().z,
                                   LaserOn(*c1)->ChargedDistance());
        });
        EXPECT_TRUE(charging);
        EXPECT_TRUE(SoundPlaying(*c1));
        EXPECT_GT(charged, 0.35F);
        EXPECT_LE(shown, charged);
        if (c.shown < 0) {
            // Drawn from the charge of the frame before, which grows by at most 0.05 a frame.
            EXPECT_GE(shown, (charged - 0.05F) * (charged - 0.05F) - 1e-4F);
            EXPECT_LE(shown, charged * charged + 1e-4F);
        } else {
            // After 0.8 s the charge is at least 0.35 + 0.65 * 0.8 / 1.5, about 0.70. Squared and
            // times 18 m that is over 8 m, well past the wall at 4.3 m, so the wall sets the
            // length, about 0.24.
            EXPECT_NEAR(shown, c.shown, 0.01F);
        }
        EXPECT_FALSE(c2->Run([&] { return ViewOn(*c2)->IsCharging(); })) << "the charge shows on the owner's client";
        EXPECT_FALSE(SoundPlaying(*c2));
        HandTest::ScriptedHand* hand = HandIn(*c1, Owner);
        // Cancelling ends the charge without a shot, which also leaves the hand free for the next
        // case.
        c1->Run([&] { hand->AimCancel(LaserCard); });
        harness->Step(3);
        EXPECT_FALSE(c1->Run([&] { return ViewOn(*c1)->IsCharging(); }));
        // Leaves time for the 0.2 s fade-out before the sound is expected to be gone.
        Wait(0.5F);
        EXPECT_FALSE(SoundPlaying(*c1)) << "a cancelled charge lets its sound go";
    }
}

TEST_F(LaserShotViewTest, EveryClientSeesTheReleaseAndTheBeamScaledToTheLengthFired) {
    StartWithSound();
    SetMana(u1, 10);
    Aim(true);
    Wait(0.6F);
    Aim(false);
    ASSERT_TRUE(Cast(LaserCard, {0, 0, 5}));
    // Waits for the cue on the watching client, the one that did not cast, so the release has
    // reached both before they are compared.
    ASSERT_TRUE(harness->StepUntil([&] { return Cues(*c2) > 0; }));
    for (Peer* peer : {c1, c2}) {
        EXPECT_TRUE(peer->Run([&] { return ViewOn(*peer)->IsReleased(); })) << peer->Name();
        EXPECT_GE(Cues(*peer), 1) << peer->Name() << ": the charge sound let go through its cue";
    }
    Wait(1.0F);
    EXPECT_LT(Health(Enemy), 1000);
    for (Peer* peer : {c1, c2}) {
        auto* view = ViewOn(*peer);
        peer->Run([&] {
            // This height serves as the measure for the rest: the blast's radius is twice it and
            // the speed factor equals it, so all three follow the length fired.
            const float beam = view->_beamParticles[0]->main().startSizeYMultiplier;
            EXPECT_GT(beam, 0.3F) << peer->Name() << ": the beam's height follows the length fired";
            EXPECT_NEAR(view->_blastParticles->shape().radius, 2.0F * beam, 1e-4F) << peer->Name();
            EXPECT_NEAR(view->_blastParticles->velocityOverLifetime().speedModifierMultiplier, beam, 1e-4F);
            EXPECT_TRUE(view->_shootParticles->isPlaying()) << peer->Name();
            EXPECT_TRUE(view->_endChargeParticles->isPlaying()) << peer->Name();
            // The charge effect may still have live particles, so the check is that it no longer
            // emits, not that it has vanished.
            EXPECT_FALSE(view->_chargeParticles->isEmitting()) << peer->Name();
            EXPECT_FALSE(view->_chargeParticles->main().ringBufferLoop) << peer->Name() << ": its own looping again";
            EXPECT_FALSE(view->IsCharging()) << peer->Name();
        });
    }
}

} // namespace
} // namespace VT::SpellMatch
