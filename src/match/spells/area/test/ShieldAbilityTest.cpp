/*
 * Casts the shield card in a match with one server and several clients, then checks where the
 * barrier stands, how much health it has, which layer it lies on and when it drops. The match is
 * started with StartSpells before a shield is looked up. Raise then pays for and makes the cast,
 * and the small readers fetch the given peer's shield and query it inside that peer's Run.
 * Comparing the same reading across peers is how the tests show that the server's barrier reached
 * the clients.
 */
#include "testing/match/SpellFixture.h"

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "match/arena/LevelConfigurator.h"
#include "match/combat/BuffElements.h"
#include "match/session/damage/DamageAgent.h"
#include "match/spells/area/ShieldAbility.h"
#include "match/spells/area/ShieldView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace VT::SpellMatch {
namespace {

using Ab::ShieldAbility;
namespace Exp = Gameplay::Model::Modifiers::Experimental;

constexpr const char* ShieldCard = "200058";
constexpr int FriendlyShieldLayer = 21;

// Carries nothing but a fraction to add to the barrier's health factor: 0.1 stands for a factor of
// 1.1. The callbacks are empty because the health test uses only the value.
class ShieldUp final : public Exp::IShieldIncreaseBuff {
public:
    explicit ShieldUp(float value) : _value(value) {}
    float GetValue() const override { return _value; }
    void OnActivate(const Exp::ModifierMessage&) override {}
    void OnUpdate(float) override {}
    void OnDeactivate() override {}

private:
    float _value;
};

// The layer names and card file are set in the constructor, so they are in place before a test
// calls StartSpells.
struct ShieldAbilityTest : SpellFixture {
    ShieldAbilityTest() {
        Engine::LayerMask::SetLayerName(LevelConfigurator::WALL_LAYER, "Wall");
        Engine::LayerMask::SetLayerName(FriendlyShieldLayer, "FriendlyShield");
        cardFiles = {"200058_Shield"};
    }
    ShieldAbility* ShieldOn(Peer& peer) { return SpellOf<ShieldAbility>(peer, Owner, ShieldCard); }
    Vector3 BarrierOn(Peer& peer) {
        ShieldAbility* shield = ShieldOn(peer);
        return peer.Run([&] { return shield->transform().position(); });
    }
    bool ActiveOn(Peer& peer) {
        ShieldAbility* shield = ShieldOn(peer);
        return peer.Run([&] { return shield->IsActive(); });
    }
    int LayerOn(Peer& peer) {
        ShieldAbility* shield = ShieldOn(peer);
        return peer.Run([&] { return shield->gameObject().layer(); });
    }
    // Mana is set first so that the cast can be paid for on every call. The ASSERT only leaves
    // this helper, so a test goes on after a refused cast and its later checks fail too. The three
    // steps give the clients time to receive the barrier.
    void Raise(Vector3 target = {3, 0, 0}) {
        SetMana(u1, 10);
        ASSERT_TRUE(Cast(ShieldCard, target));
        harness->Step(3);
    }
};

// Height is left out of the comparison: only x and z are checked, to within 5 cm.
void ExpectNear(Vector3 actual, Vector3 expected, const std::string& where) {
    EXPECT_NEAR(actual.x, expected.x, 0.05F) << where;
    EXPECT_NEAR(actual.z, expected.z, 0.05F) << where;
}

TEST_F(ShieldAbilityTest, TheBarrierStandsAheadAlongTheCastUntilItsDurationEndsThenGoesHome) {
    StartSpells({ShieldCard});
    Raise({0, 0, 3});
    for (Peer* peer : {server, c1, c2, c3}) {
        EXPECT_TRUE(ActiveOn(*peer)) << peer->Name();
        // The cast points 3 along z, yet the barrier stands 1.3 from the owner at the origin: the
        // target gives the direction, not the distance.
        ExpectNear(BarrierOn(*peer), {0, 0, 1.3F}, peer->Name());
    }
    ShieldAbility* shield = ShieldOn(*server);
    EXPECT_EQ(OnServer([&] { return shield->DamageAgent()->FullHealth.Get(); }), 260);
    EXPECT_EQ(OnServer([&] { return shield->DamageAgent()->RemainHealth.Get(); }), 260);

    // It keeps its offset along the cast direction whichever way the owner goes or turns.
    PlaceUser(Owner, {3, 0, -4});
    OnServer([&] { PlayerOf(Owner)->transform().setRotation(Engine::Quaternion::Euler(0, 90, 0)); });
    harness->Step(2);
    for (Peer* peer : {server, c1, c2}) {
        ExpectNear(BarrierOn(*peer), {3, 0, -2.7F}, peer->Name());
    }
    Wait(4.2F);
    for (Peer* peer : {server, c1, c2, c3}) {
        EXPECT_FALSE(ActiveOn(*peer)) << peer->Name() << ": down after the card's 4 s";
    }
    // Dropping and going home are separate steps: the barrier is inactive first and is back at the
    // origin only after this further wait.
    Wait(1.1F);
    ExpectNear(BarrierOn(*server), {0, 0, 0}, "at the origin a second later");
}

TEST_F(ShieldAbilityTest, TheBarrierHealthIsTheLevelsTimesEveryShieldBuffRoundedHalfToEven) {
    StartSpells({ShieldCard});
    ShieldAbility* shield = ShieldOn(*server);
    ShieldUp tenth(0.1F);
    ShieldUp fifth(0.2F);
    ShieldUp quarter(0.25F);
    struct Case {
        const char* name;
        int level;
        std::vector<ShieldUp*> buffs;
        int health;
    };
    // Each case tells two rules apart. Adding the two buffs would give 260 x 1.3 = 338 instead of
    // 343, and rounding halves up would give 373 instead of 372. Level 40 lies beyond the level
    // list and takes its last entry.
    const std::vector<Case> cases = {
        {"no buff", 0, {}, 260},
        {"two buffs multiply", 0, {&tenth, &fifth}, 343},        // 260 x 1.1 x 1.2 = 343.2
        {"a half goes to the even integer", 2, {&quarter}, 372}, // 298 x 1.25 = 372.5
        {"past the list's end the last level", 40, {}, 478},
    };
    auto* modifiers = ModifiersOn(*server, IdOf(Owner));
    for (const Case& c : cases) {
        // Level and buffs are set before the cast, since the health read right after Raise must
        // already include them.
        OnServer([&] {
            shield->OverrideCardLevel = c.level;
            for (ShieldUp* buff : c.buffs) {
                modifiers->BuffContainer.Add<Exp::IShieldIncreaseBuff>(buff);
            }
        });
        Raise();
        EXPECT_EQ(OnServer([&] { return shield->DamageAgent()->FullHealth.Get(); }), c.health) << c.name;
        EXPECT_EQ(HealthOn(*c2, OnServer([&] { return shield->DamageAgent()->AsNetId(); })), c.health)
            << c.name << ": every client sees it";
        // The same pointers that were added are removed, so that no buff carries over into the
        // next case.
        OnServer([&] {
            for (ShieldUp* buff : c.buffs) {
                modifiers->BuffContainer.Remove<Exp::IShieldIncreaseBuff>(buff);
            }
        });
        // Outlasts the card's 4 s, so the next case raises a fresh barrier instead of casting
        // while this one stands.
        Wait(4.5F);
    }
}

TEST_F(ShieldAbilityTest, TheBarrierCracksWithItsHealthAndDropsInTheFrameItIsGone) {
    StartSpells({ShieldCard});
    Raise();
    ShieldAbility* shield = ShieldOn(*server);
    auto* view = OnServer([&] { return shield->GetComponent<Ab::ShieldView>(); });
    ASSERT_NE(view, nullptr);
    EXPECT_FLOAT_EQ(OnServer([&] { return view->Crack(); }), 0.0F) << "whole at full health";
    const std::uint32_t barrier = OnServer([&] { return shield->DamageAgent()->AsNetId(); });
    int damaged = 0;
    // Subscribed before the first hit, so the count of 1 below covers that hit alone.
    OnServer([&] { shield->OnTakeDamage.Subscribe([&damaged] { ++damaged; }); });
    OnServer([&] {
        AgentOf(PlayerOf(Enemy))
            ->AttackOther(barrier, 195, "200002", DamageReason::Weapon, "test", {}, 0, {}, false, false);
    });
    harness->Step(1);
    EXPECT_EQ(damaged, 1);
    // The crack value is the health share minus one: 260 - 195 = 65 left, 65 / 260 = 0.25, and
    // 0.25 - 1 = -0.75. Full health therefore gives 0.
    EXPECT_FLOAT_EQ(OnServer([&] { return view->Crack(); }), -0.75F) << "a quarter of its health left";
    EXPECT_EQ(Health(Owner), 1000) << "the owner behind it is untouched";
    EXPECT_TRUE(ActiveOn(*server));
    // Far more than the 65 health left, so the barrier must break from damage; its 4 s have not
    // run out yet.
    OnServer([&] {
        AgentOf(PlayerOf(Enemy))
            ->AttackOther(barrier, 500, "200002", DamageReason::Weapon, "test", {}, 0, {}, false, false);
    });
    harness->Step(2);
    for (Peer* peer : {server, c1, c2}) {
        EXPECT_FALSE(ActiveOn(*peer)) << peer->Name();
    }
}

// The server's spell masks see every barrier; each client sees its own side's on the friendly layer only.
TEST_F(ShieldAbilityTest, EveryBarrierBlocksOnTheServerAndOwnSidesLieOnTheFriendlyLayerOfTheirClients) {
    StartSpells({ShieldCard});
    Raise({0, 0, 3});
    EXPECT_EQ(LayerOn(*server), FriendlyShieldLayer);
    EXPECT_EQ(LayerOn(*c1), FriendlyShieldLayer) << "the owner's own barrier";
    EXPECT_EQ(LayerOn(*c3), FriendlyShieldLayer) << "a team-mate's barrier";
    EXPECT_EQ(LayerOn(*c2), LevelConfigurator::WALL_LAYER) << "an enemy's barrier keeps the wall layer";

    ShieldAbility* shield = ShieldOn(*server);
    const bool blocked = OnServer([&] {
        Engine::RaycastHit hit;
        // The ray starts beyond the barrier at z 5 and runs 5 back toward the owner at the origin,
        // so it meets the barrier near z 1.3. The mask is the shield's own.
        const bool any = Engine::Physics::Raycast({0, 0.5F, 5}, {0, 0, -1}, hit, 5, shield->WallMaskLayer());
        // The hit is read only when the ray struck something, and comparing objects rules out any
        // other collider on the same mask.
        return any && hit.gameObject() == &shield->gameObject();
    });
    EXPECT_TRUE(blocked) << "the enemy's ray toward the owner stops at the barrier";
}

TEST_F(ShieldAbilityTest, AnOwnersLeavingKeepsTheOtherSubscribersOfTheShieldAnnouncement) {
    StartSpells({ShieldCard});
    // The announcement is reached through a static function, not through one shield, so a leaving
    // owner could take away other listeners. This empty subscriber stands for such a listener.
    OnServer([&] { ShieldAbility::OnInitialiseShield().Subscribe([](ShieldAbility*) {}); });
    OnServer([&] { Engine::Object::Destroy(&PlayerOf(Enemy)->gameObject()); });
    harness->Step(3);
    // Exactly one remains: zero would mean the test's own subscriber was dropped with the leaving
    // player.
    EXPECT_EQ(OnServer([] { return ShieldAbility::OnInitialiseShield().Count(); }), 1U);
}

} // namespace
} // namespace VT::SpellMatch

namespace VT::SpellMatch {
namespace {

// A host is server and client at once: it raises the barrier once, and the clients see it as elsewhere.
TEST_F(ShieldAbilityTest, OnALocalHostTheBarrierRisesOnceAndEveryPeerSeesIt) {
    StartSpells({ShieldCard}, true);
    ShieldAbility* shield = ShieldOn(*server);
    int raised = 0;
    int dropped = 0;
    // Both counters are attached before the cast. If the host's server and client roles each
    // raised the barrier, the count would be 2.
    OnServer([&] {
        shield->OnActivateShield.Subscribe([&raised](Vector3) { ++raised; });
        shield->OnDeactivateShield.Subscribe([&dropped] { ++dropped; });
    });
    Raise({0, 0, 3});
    EXPECT_EQ(raised, 1);
    // The owner's client c1 is not listed because on a host it is the same peer as the server.
    for (Peer* peer : {server, c2, c3}) {
        EXPECT_TRUE(ActiveOn(*peer)) << peer->Name();
        // Measured from the owner's position on the same peer, so each peer's barrier is compared
        // with its own view of the owner. The length checks the distance, and the z check that it
        // lies on the cast's side.
        const Vector3 offset = BarrierOn(*peer) - PositionOn(*peer, IdOf(Owner));
        EXPECT_NEAR(Vector3(offset.x, 0, offset.z).magnitude(), 1.3F, 0.05F) << peer->Name();
        EXPECT_GT(offset.z, 1.0F) << peer->Name();
    }
    EXPECT_EQ(LayerOn(*server), FriendlyShieldLayer);
    Wait(4.5F);
    EXPECT_EQ(dropped, 1);
    EXPECT_FALSE(ActiveOn(*c2));
}

} // namespace
} // namespace VT::SpellMatch
