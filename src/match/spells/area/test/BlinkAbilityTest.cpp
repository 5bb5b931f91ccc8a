/*
 * Casts the blink and checks its three parts: the caster vanishing under a modifier, the wave at
 * the place it left, and the arrival up to 7 m away. The arrival rule is also tested by itself, by
 * asking the server's ability for a target point without casting. BlinkViewTest adds animators,
 * sounds and effects and compares what two clients perceive during the absence and after it. The
 * view test reads its clients in that order, because the camera's state flips when the caster
 * returns.
 */
#include "testing/match/SpellFixture.h"

#include "SpellViewSupport.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/ParticleSystem.h"
#include "match/arena/LevelConfigurator.h"
#include "match/spells/area/BlinkAbility.h"
#include "match/spells/area/BlinkAbilityView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace VT::SpellMatch {
namespace {

constexpr const char* BlinkCard = "200041";

struct BlinkAbilityTest : SpellFixture {
    BlinkAbilityTest() {
        Engine::LayerMask::SetLayerName(LevelConfigurator::WALL_LAYER, "Wall");
        cardFiles = {"200041_Blink"};
        modifierFiles = {"300003_Blink"};
    }
    // Where the owner arrives when it blinks from `from` toward `aim`.
    Vector3 BlinkFrom(Vector3 from, Vector3 aim) {
        // Calls the target rule on the server's copy of the spell, so a case needs no mana, no
        // delay and no reset of positions.
        auto* blink = SpellOf<Ab::BlinkAbility>(*server, Owner, BlinkCard);
        return OnServer([&] { return blink->BlinkTarget(from, aim); });
    }
};

void ExpectAt(Vector3 actual, Vector3 expected, const std::string& what) {
    // Each axis is compared to within 1 cm, since arrivals are the result of float arithmetic.
    EXPECT_NEAR(actual.x, expected.x, 0.01F) << what;
    EXPECT_NEAR(actual.y, expected.y, 0.01F) << what;
    EXPECT_NEAR(actual.z, expected.z, 0.01F) << what;
}

TEST_F(BlinkAbilityTest, TheCasterVanishesUnderTheBlinkModifierAndArrivesAtMostTheMaximumDistanceAway) {
    StartSpells({BlinkCard});
    // Keeps the enemy off the z axis, along which the caster travels.
    PlaceUser(Enemy, {6, 0, 6});
    SetMana(u1, 10);
    ASSERT_TRUE(Cast(BlinkCard, {0, 0, 20}));
    // One step is enough for the modifier to reach both clients but too short for the move, which
    // shows that vanishing and arriving are separate moments.
    harness->Step(1);
    for (Peer* peer : {server, c1, c2}) {
        EXPECT_EQ(ModifiersOf(*peer, IdOf(Owner)), std::vector<std::string>{"300003"}) << peer->Name();
        ExpectAt(PositionOn(*peer, IdOf(Owner)), {0, 0, 0}, peer->Name() + ": not there yet");
    }
    Wait(0.4F);
    for (Peer* peer : {server, c1, c2, c3}) {
        EXPECT_TRUE(ModifiersOf(*peer, IdOf(Owner)).empty()) << peer->Name();
        ExpectAt(PositionOn(*peer, IdOf(Owner)), {0, 0, 7}, peer->Name() + ": the card's 7 m along the aim");
    }
}

TEST_F(BlinkAbilityTest, TheArrivalStepsBackOffObstaclesStaysInsideTheLevelAndKeepsTheDepartureHeight) {
    StartSpells({BlinkCard});
    // The arena's wall spans x from -5.1 to -4.9 across z from -2 to 2.
    struct Case {
        const char* name;
        Vector3 from;
        Vector3 aim;
        Vector3 arrival;
    };
    // In the wall case the aim at x = -5 lies inside the wall, and one metre back gives -4. At
    // -4.6 the point itself is free but only 0.3 m from the face at -4.9, so it moves 0.4 m to
    // -4.2. Near the edge the aim is exactly 7 m away, 15 to 22, so the distance rule would allow
    // it and the level's limit alone brings it to 20. The height in the aim is ignored: (0, 5, 20)
    // still gives (0, 0, 7).
    const std::vector<Case> cases = {
        {"a clear aim", {0, 0, 0}, {0, 0, 3}, {0, 0, 3}},
        {"farther than the maximum: 7 m along the flat aim", {0, 0, 0}, {0, 5, 20}, {0, 0, 7}},
        {"inside the wall: back a metre at a time", {0, 0, 0}, {-5, 0, 0}, {-4, 0, 0}},
        {"just short of the wall: 0.4 m more", {0, 0, 0}, {-4.6F, 0, 0}, {-4.2F, 0, 0}},
        {"near the edge: held the blink offset inside the level", {0, 0, 15}, {0, 0, 22}, {0, 0, 20}},
        {"from a height: arrives at that height", {0, 2, 0}, {3, 0, 0}, {3, 2, 0}},
    };
    for (const Case& c : cases) {
        ExpectAt(BlinkFrom(c.from, c.aim), c.arrival, c.name);
    }
}

TEST_F(BlinkAbilityTest, AnAutoAimedBlinkGoesTheFullDistanceAlongTheCastWhateverTheTarget) {
    StartSpells({BlinkCard});
    SetMana(u1, 10);
    // The last argument marks the cast as auto-aimed. A cast aimed by hand at z = 2 would stop
    // there; this one must reach 7.
    ASSERT_TRUE(Cast(BlinkCard, {0, 0, 2}, true));
    Wait(0.5F);
    ExpectAt(PositionOn(*server, IdOf(Owner)), {0, 0, 7}, "auto-aimed");
}

TEST_F(BlinkAbilityTest, TheWaveHitsEnemiesAtTheDeparturePointAfterTheActivationDelay) {
    StartSpells({BlinkCard});
    // The enemy stands 1 m from the departure and 6 m from the arrival, so a hit shows which end
    // the wave starts from.
    PlaceUser(Enemy, {0, 0, 1});
    PlaceUser(Mate, {1, 0, 0});
    SetMana(u1, 10);
    ASSERT_TRUE(Cast(BlinkCard, {0, 0, 7}));
    harness->Step(1);
    EXPECT_EQ(Health(Enemy), 1000) << "not before the card's 0.15 s";
    Wait(0.3F);
    EXPECT_EQ(Health(Enemy), 940) << "the card's damage, once";
    EXPECT_EQ(HealthOn(*c2, IdOf(Enemy)), 940);
    EXPECT_EQ(Health(Mate), 1000) << "team-mates are spared";
    // A second more would reveal a wave that strikes again.
    Wait(1.0F);
    EXPECT_EQ(Health(Enemy), 940);
}

constexpr const char* BlinkIn = "event:/PLAYER/ability/blink/blink_in";
constexpr const char* BlinkOut = "event:/PLAYER/ability/blink/blink_out";
constexpr const char* BlinkImpact = "event:/PLAYER/ability/blink/blink_impact";

struct BlinkViewTest : BlinkAbilityTest {
    // The blink trigger is read from the player's Animator, so the avatars need one before
    // BlinkTriggered can be called.
    BlinkViewTest() { GiveAvatarsAnimators(); }
    bool BlinkTriggered(Peer& peer) {
        auto* owner = peer.FindNetObject<Player>(IdOf(Owner));
        return peer.Run([&] { return owner->GetComponent<Engine::Animator>()->IsTriggerSet("Blink"); });
    }
    // Gives the place of the vanish or arrival effect in that peer's own world; the read runs
    // inside the peer because each has its own copy of the view.
    Vector3 EffectOn(Peer& peer, bool arrival) {
        auto* view = SpellOf(peer, Owner, BlinkCard)->GetComponent<Ab::BlinkAbilityView>();
        return peer.Run(
            [&] { return (arrival ? view->_blinkOutEffect : view->_blinkInEffect)->transform().position(); });
    }
};

TEST_F(BlinkViewTest, EveryClientSeesTheVanishingTheWaveAndTheArrivalAndOnlyTheCastersCameraHoldsStill) {
    StartSpells({BlinkCard});
    AddClientPresentation(*this, {BlinkIn, BlinkOut, BlinkImpact});
    PlaceUser(Enemy, {0, 0, 1});
    SetMana(u1, 10);
    ASSERT_TRUE(Cast(BlinkCard, {0, 0, 20}));
    // Waits for the sound itself instead of a fixed number of steps, so the checks below fall
    // between vanishing and arrival however long the cast takes to reach the client.
    ASSERT_TRUE(harness->StepUntil([&] { return !OneShotsOf(*c1, BlinkIn).empty(); }));
    harness->Step(1);
    for (Peer* peer : {c1, c2}) {
        const auto in = OneShotsOf(*peer, BlinkIn);
        ASSERT_FALSE(in.empty()) << peer->Name();
        ExpectAt(in.back(), {0, 0, 0}, peer->Name() + ": the vanishing sound at the departure");
        ExpectAt(EffectOn(*peer, false), {0, 2, 0}, peer->Name() + ": the vanish effect 2 m up");
        EXPECT_TRUE(BlinkTriggered(*peer)) << peer->Name();
        // An arrival sound at this point would mean that the client skipped the absence.
        EXPECT_TRUE(OneShotsOf(*peer, BlinkOut).empty()) << peer->Name();
    }
    EXPECT_FALSE(CameraOn(*c1).Follow()) << "the caster's camera holds still while it is away";
    EXPECT_TRUE(CameraOn(*c2).Follow()) << "nobody else's";

    Wait(0.5F);
    for (Peer* peer : {c1, c2}) {
        const auto out = OneShotsOf(*peer, BlinkOut);
        ASSERT_FALSE(out.empty()) << peer->Name();
        ExpectAt(out.back(), {0, 0, 7}, peer->Name() + ": the arrival sound where the caster lands");
        ExpectAt(EffectOn(*peer, true), {0, 2, 7}, peer->Name() + ": the arrival effect, after the wave's");
        const auto impacts = OneShotsOf(*peer, BlinkImpact);
        // The enemy at (0, 0, 1) is the one unit struck, so one impact is expected, at its place
        // and not at the caster's.
        ASSERT_EQ(impacts.size(), 1U) << peer->Name() << ": one unit hit";
        ExpectAt(impacts.back(), {0, 0, 1}, peer->Name());
    }
    EXPECT_TRUE(CameraOn(*c1).Follow()) << "following again once the caster is back";
    Wait(1.0F);
    EXPECT_EQ(OneShotsOf(*c2, BlinkIn).size(), 1U) << "one cast, one vanishing";
}

} // namespace
} // namespace VT::SpellMatch
