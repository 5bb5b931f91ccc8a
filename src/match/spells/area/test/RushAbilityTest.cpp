/*
 * Checks a dash that carries its caster forward until a wall, an enemy or an enemy barrier stops
 * it, and then hits around the end point. The base fixture casts on the server's rules and reads
 * positions and modifiers; a second fixture adds barriers and a third adds animators, effects and
 * sounds. Units start on or near the dash's line, so tests move those out of the way that are not
 * meant to matter. The last test leaves the server out and calls the client's message handlers
 * directly, to see how a client moves the caster when placements are missing.
 */
#include "testing/match/SpellFixture.h"

#include "SpellViewSupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "match/arena/LevelConfigurator.h"
#include "match/spells/area/RushAbility.h"
#include "match/spells/area/RushAbilityView.h"
#include "match/spells/area/ShieldAbility.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace VT::SpellMatch {
namespace {

constexpr const char* DashCard = "200010";
// Well off the lines the tests dash along, so a unit parked here neither stops the dash nor takes
// its hit.
constexpr Vector3 FarAway{15, 0, -15};

struct RushAbilityTest : SpellFixture {
    RushAbilityTest() {
        Engine::LayerMask::SetLayerName(LevelConfigurator::WALL_LAYER, "Wall");
        Engine::LayerMask::SetLayerName(21, "FriendlyShield");
        cardFiles = {"200010_Dash"};
        modifierFiles = {"300036_Dash"};
    }
    // Returns right after the cast, without waiting, so that a test can look at the dash while it
    // is under way.
    void Dash(Vector3 target) {
        SetMana(u1, 10);
        ASSERT_TRUE(Cast(DashCard, target));
    }
    bool Dashing() {
        auto* rush = SpellOf<Ab::RushAbility>(*server, Owner, DashCard);
        return OnServer([&] { return rush->IsDashing(); });
    }
    // A wall in every world across the x axis at that x (the arena's own wall stands at x = -5).
    void WallAt(float x) {
        // Each peer has a world of its own, so a wall made on the server alone would be missing on
        // the clients.
        for (const auto& peer : harness->Peers()) {
            peer->Run([&] {
                Engine::GameObject& wall = Engine::GameObject::Create("Far wall");
                wall.setLayer(LevelConfigurator::WALL_LAYER);
                wall.transform().setPosition({x, 0, 0});
                wall.AddComponent<Engine::BoxCollider>()->setSize(WallSize);
            });
        }
        harness->Step(1);
    }
};

TEST_F(RushAbilityTest, WithNothingInTheWayTheDashCoversTheMaximumDistancePlusAMetreUnderTheDashModifier) {
    StartSpells({DashCard});
    PlaceUser(Enemy, FarAway);
    // The target at 7 m gives the maximum distance; the extra metre makes the dash end at z = 8.
    Dash({0, 0, 7});
    harness->Step(2);
    EXPECT_TRUE(Dashing());
    EXPECT_EQ(Modifiers(Owner), std::vector<std::string>{"300036"});
    // 8 m at 24 m/s is 16.7 physics steps of 0.02 s, rounded up to 17 equal steps.
    const float step = 8.0F / 17.0F;
    const float midway = PositionOn(*server, IdOf(Owner)).z;
    EXPECT_GT(midway, 0.0F);
    EXPECT_LT(midway, 7.5F);
    // The distance so far has to be a whole number of steps of 8 / 17 = 0.47 m. Three steps, for
    // example, give 1.41 m, and a dash in uneven steps would leave a fraction here.
    EXPECT_NEAR(midway / step, std::round(midway / step), 1e-3F) << midway;
    // Seventeen steps of 0.02 s last 0.34 s, so the dash is over well within this wait.
    Wait(0.6F);
    EXPECT_FALSE(Dashing());
    EXPECT_TRUE(Modifiers(Owner).empty());
    for (Peer* peer : {server, c1, c2}) {
        EXPECT_NEAR(PositionOn(*peer, IdOf(Owner)).z, 8.0F, 0.05F) << peer->Name();
        EXPECT_NEAR(PositionOn(*peer, IdOf(Owner)).x, 0.0F, 0.05F) << peer->Name();
    }
}

TEST_F(RushAbilityTest, TheDashStopsAMetreOffTheNearestWallTheSweepMeets) {
    StartSpells({DashCard});
    PlaceUser(Enemy, FarAway);
    PlaceUser(Mate, {2, 0, 3});
    // The added wall stands behind the arena's own on the same line. A sweep that took any hit
    // instead of the nearest could choose this one and end farther out.
    WallAt(-6.5F);
    Dash({-7, 0, 0});
    Wait(0.8F);
    // The arena's wall's face is at x = -4.9.
    EXPECT_NEAR(PositionOn(*server, IdOf(Owner)).x, -3.9F, 0.1F);
}

TEST_F(RushAbilityTest, AnEnemyOnTheWayStopsTheDashAMetreShortAndTakesTheHit) {
    StartSpells({DashCard});
    // The mate leaves the line of the dash, which leaves the enemy as the only unit on it.
    PlaceUser(Mate, {4, 0, 0});
    Dash({0, 0, 7});
    Wait(0.8F);
    const Vector3 at = PositionOn(*server, IdOf(Owner));
    EXPECT_NEAR(at.z, 4.0F, 0.3F) << "a metre short of the enemy at z = 5";
    EXPECT_EQ(Health(Enemy), 910) << "the card's 90";
    EXPECT_EQ(HealthOn(*c2, IdOf(Enemy)), 910);
    EXPECT_EQ(Health(Mate), 1000);
    EXPECT_TRUE(Modifiers(Owner).empty());
}

TEST_F(RushAbilityTest, AStunDuringTheDashEndsItWhereTheCasterStandsThenHitsThere) {
    StartSpells({DashCard});
    PlaceUser(Enemy, FarAway);
    Dash({0, 0, 7});
    harness->Step(2);
    // Fatal, because a stun after the dash has ended would prove nothing.
    ASSERT_TRUE(Dashing());
    Apply(u1, "stun");
    const float stopped = PositionOn(*server, IdOf(Owner)).z;
    EXPECT_FALSE(Dashing());
    // The full dash would end at z = 8, so a lower value means it was cut short.
    EXPECT_LT(stopped, 7.5F);
    Wait(0.6F);
    EXPECT_NEAR(PositionOn(*server, IdOf(Owner)).z, stopped, 0.05F);
    // An exact match of the list: the stun is there and the dash's own modifier is gone.
    EXPECT_TRUE(Modifiers(Owner) == std::vector<std::string>{"stun"});
}

} // namespace
} // namespace VT::SpellMatch

namespace VT::SpellMatch {
namespace {

struct RushIntoBarriersTest : RushAbilityTest {
    // The base constructor has already listed the dash card, so the shield is appended; assigning
    // the list would drop the dash.
    RushIntoBarriersTest() { cardFiles.push_back("200058_Shield"); }
    // Server: the user raises its barrier along the direction, as its own cast would.
    void RaiseBarrier(const std::string& userId, Vector3 direction) {
        auto* shield = SpellOf<Ab::ShieldAbility>(*server, userId, "200058");
        // The cast runs as a coroutine on the server's own copy of the spell, past hand, mana and
        // card selection, so a user who is not the caster under test can raise a barrier.
        OnServer([&] { shield->StartCoroutine(shield->Cast(direction, {}, false)); });
        harness->Step(2);
    }
};

TEST_F(RushIntoBarriersTest, AnEnemyBarrierStopsTheDashLikeAWallAndAnOwnSidesBarrierIsPassed) {
    StartSpells({DashCard, "200058"});
    PlaceUser(Mate, {0, 0, 2});
    RaiseBarrier(Mate, {0, 0, 1});
    // Clears the enemy from the line, so that the mate's barrier is the only thing the dash could
    // stop at.
    PlaceUser(Enemy, {6, 0, -8});
    Dash({0, 0, 7});
    Wait(0.8F);
    EXPECT_NEAR(PositionOn(*server, IdOf(Owner)).z, 8.0F, 0.1F) << "through the team-mate's barrier at z = 3.3";

    PlaceUser(Owner, {0, 0, -4});
    PlaceUser(Enemy, {3, 0, 4});
    // The barrier rises 1.3 m ahead of its user: 3 - 1.3 = 1.7 along x.
    RaiseBarrier(Enemy, {-1, 0, 0});
    // The enemy's barrier stands at x = 1.7 across the dash along x from the owner at (-4, 0, 4).
    PlaceUser(Owner, {-4, 0, 4});
    Dash({4, 0, 4});
    Wait(0.8F);
    // Unhindered, the dash would run 8 m from x = -4 to x = 4. A metre off the barrier is about x
    // = 0.7.
    EXPECT_LT(PositionOn(*server, IdOf(Owner)).x, 1.0F) << "stopped a metre off the enemy's barrier";
}

} // namespace
} // namespace VT::SpellMatch

namespace VT::SpellMatch {
namespace {

TEST_F(RushIntoBarriersTest, ABarrierThatIsDownStopsNoDash) {
    StartSpells({DashCard, "200058"});
    RaiseBarrier(Enemy, {0, 0, -1});
    // Long enough for the barrier to come down before the dash starts.
    Wait(5.5F);
    // The enemy's barrier waits at the world's origin.
    PlaceUser(Enemy, {6, 0, -8});
    PlaceUser(Mate, {-6, 0, -8});
    // The dash from z = -4 to z = 4 crosses the origin halfway, right where the lowered barrier
    // rests.
    PlaceUser(Owner, {0, 0, -4});
    Dash({0, 0, 4});
    Wait(0.8F);
    EXPECT_NEAR(PositionOn(*server, IdOf(Owner)).z, 4.0F, 0.1F);
}

} // namespace
} // namespace VT::SpellMatch

namespace VT::SpellMatch {
namespace {

constexpr const char* DashImpact = "event:/PLAYER/ability/dash/dash_impact";

struct RushViewTest : RushAbilityTest {
    // The look of the dash includes a flag on the avatar's animator, which needs an animator to be
    // read from.
    RushViewTest() { GiveAvatarsAnimators(); }
    Ab::RushAbility* RushOn(Peer& peer) { return SpellOf<Ab::RushAbility>(peer, Owner, DashCard); }
    // What the peer shows of the owner's dash: the dash flag, the effects riding on the caster and playing.
    struct Look {
        bool dashFlag = false;
        bool onCaster = false;
        bool emitting = false;
    };
    Look LookOn(Peer& peer) {
        auto* owner = peer.FindNetObject<Player>(IdOf(Owner));
        auto* view = RushOn(peer)->GetComponent<Ab::RushAbilityView>();
        return peer.Run([&] {
            return Look{owner->GetComponent<Engine::Animator>()->GetBool("IsDash"),
                        view->_effects->transform().parent() == &owner->transform(), view->_effects->isEmitting()};
        });
    }
    float OwnerZOn(Peer& peer) { return PositionOn(peer, IdOf(Owner)).z; }
};

TEST_F(RushViewTest, EveryClientShowsTheDashOnTheCasterUntilItEndsAndHearsItsHitAtTheCaster) {
    StartSpells({DashCard});
    AddClientPresentation(*this, {DashImpact});
    // Within 2 m of the dash's end at (0, 0, 8), beyond its span: it never stops the dash.
    PlaceUser(Enemy, {1.5F, 0, 9.2F});
    Dash({0, 0, 7});
    // The dash reaches a client only after its messages arrive, so the test steps until the other
    // client reports it, then once more before looking at the view.
    ASSERT_TRUE(harness->StepUntil([&] { return c2->Run([&] { return RushOn(*c2)->IsDashingHere(); }); }));
    harness->Step(1);
    for (Peer* peer : {c1, c2}) {
        const Look look = LookOn(*peer);
        EXPECT_TRUE(look.dashFlag) << peer->Name();
        EXPECT_TRUE(look.onCaster) << peer->Name();
        EXPECT_TRUE(look.emitting) << peer->Name();
        // The impact belongs to the end of the dash, so no sound may have played yet.
        EXPECT_TRUE(OneShotsOf(*peer, DashImpact).empty()) << peer->Name();
    }
    Wait(0.8F);
    for (Peer* peer : {c1, c2}) {
        const Look look = LookOn(*peer);
        EXPECT_FALSE(look.dashFlag) << peer->Name();
        EXPECT_FALSE(look.onCaster) << peer->Name() << ": left where the dash ended";
        EXPECT_FALSE(look.emitting) << peer->Name();
        const auto impacts = OneShotsOf(*peer, DashImpact);
        // Exactly one impact per client; the check is fatal because the position of the last one
        // is read next.
        ASSERT_EQ(impacts.size(), 1U) << peer->Name();
        EXPECT_NEAR(impacts.back().z, 8.0F, 0.1F) << peer->Name();
        EXPECT_FALSE(peer->Run([&] { return RushOn(*peer)->IsDashingHere(); })) << peer->Name();
    }
    EXPECT_LT(Health(Enemy), 1000);
}

TEST_F(RushViewTest, AnotherClientCarriesTheCasterOnByOneStepWhenTheServersPlacementsFailToArrive) {
    StartSpells({DashCard});
    PlaceUser(Enemy, FarAway);
    PlaceUser(Owner, {0, 0, 20});
    // The dash's start and step as the server announces them; no placement follows.
    auto announce = [&](Peer& peer, Engine::Vector2 step) {
        auto* rush = RushOn(peer);
        peer.Run([&] {
            rush->RpcOnActivate();
            rush->RpcSetStep(step);
        });
    };
    // Stands for the arrival of a placement: the handler runs, but the position is whatever the
    // test has set on that client.
    auto placement = [&](Peer& peer) {
        auto* rush = RushOn(peer);
        peer.Run([&] { rush->RpcDiscardVelocity(); });
    };
    for (Peer* peer : {c1, c2}) {
        announce(*peer, {0, 0.5F});
    }
    harness->Step(12);
    // Twelve steps leave room for many moves of 0.5 m. Stopping at 20.5 shows the client fills in
    // one missing step and does not run on by guesswork.
    EXPECT_NEAR(OwnerZOn(*c2), 20.5F, 1e-3F) << "one step along the caster's facing, then it waits";
    EXPECT_NEAR(OwnerZOn(*c1), 20.0F, 1e-3F) << "never on the caster's own client";
    EXPECT_NEAR(OwnerZOn(*server), 20.0F, 1e-3F);

    struct Case {
        const char* name;
        float from;
        float step;
        float to;
    };
    const std::vector<Case> cases = {
        {"a placement arrives: one step more once two physics steps pass without another", 20.0F, 0.5F, 20.5F},
        {"held a metre inside the level of radius 26", 24.8F, 0.5F, 25.0F},
    };
    for (const Case& c : cases) {
        // Only this client's copy of the caster is moved, so the next position follows from the
        // local step alone. From 24.8 a step of 0.5 would reach 25.3, which is held at 26 - 1 =
        // 25.
        c2->Run([&] { c2->FindNetObject<Player>(IdOf(Owner))->transform().setPosition({0, 0, c.from}); });
        placement(*c2);
        harness->Step(12);
        EXPECT_NEAR(OwnerZOn(*c2), c.to, 1e-3F) << c.name;
    }

    // The end comes first and the placement after it, as a late message would; the caster has to
    // stay where it was put.
    c2->Run([&] { RushOn(*c2)->RpcOnDeactivate(); });
    c2->Run([&] { c2->FindNetObject<Player>(IdOf(Owner))->transform().setPosition({0, 0, 20}); });
    placement(*c2);
    harness->Step(12);
    EXPECT_NEAR(OwnerZOn(*c2), 20.0F, 1e-3F) << "nothing once the dash has ended";
}

} // namespace
} // namespace VT::SpellMatch
