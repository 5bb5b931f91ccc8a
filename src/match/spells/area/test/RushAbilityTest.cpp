#include "testing/match/SpellFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "match/arena/LevelConfigurator.h"
#include "match/spells/area/RushAbility.h"
#include "match/spells/area/ShieldAbility.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace VT::SpellMatch {
namespace {

constexpr const char* DashCard = "200010";
constexpr Vector3 FarAway{15, 0, -15};

struct RushAbilityTest : SpellFixture {
    RushAbilityTest() {
        Engine::LayerMask::SetLayerName(LevelConfigurator::WALL_LAYER, "Wall");
        Engine::LayerMask::SetLayerName(21, "FriendlyShield");
        cardFiles = {"200010_Dash"};
        modifierFiles = {"300036_Dash"};
    }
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
    Dash({0, 0, 7});
    harness->Step(2);
    EXPECT_TRUE(Dashing());
    EXPECT_EQ(Modifiers(Owner), std::vector<std::string>{"300036"});
    // 8 m at 24 m/s is 16.7 physics steps of 0.02 s, rounded up to 17 equal steps.
    const float step = 8.0F / 17.0F;
    const float midway = PositionOn(*server, IdOf(Owner)).z;
    EXPECT_GT(midway, 0.0F);
    EXPECT_LT(midway, 7.5F);
    EXPECT_NEAR(midway / step, std::round(midway / step), 1e-3F) << midway;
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
    WallAt(-6.5F);
    Dash({-7, 0, 0});
    Wait(0.8F);
    // The arena's wall's face is at x = -4.9.
    EXPECT_NEAR(PositionOn(*server, IdOf(Owner)).x, -3.9F, 0.1F);
}

TEST_F(RushAbilityTest, AnEnemyOnTheWayStopsTheDashAMetreShortAndTakesTheHit) {
    StartSpells({DashCard});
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
    ASSERT_TRUE(Dashing());
    Apply(u1, "stun");
    const float stopped = PositionOn(*server, IdOf(Owner)).z;
    EXPECT_FALSE(Dashing());
    EXPECT_LT(stopped, 7.5F);
    Wait(0.6F);
    EXPECT_NEAR(PositionOn(*server, IdOf(Owner)).z, stopped, 0.05F);
    EXPECT_TRUE(Modifiers(Owner) == std::vector<std::string>{"stun"});
}

} // namespace
} // namespace VT::SpellMatch

namespace VT::SpellMatch {
namespace {

struct RushIntoBarriersTest : RushAbilityTest {
    RushIntoBarriersTest() { cardFiles.push_back("200058_Shield"); }
    // Server: the user raises its barrier along the direction, as its own cast would.
    void RaiseBarrier(const std::string& userId, Vector3 direction) {
        auto* shield = SpellOf<Ab::ShieldAbility>(*server, userId, "200058");
        OnServer([&] { shield->StartCoroutine(shield->Cast(direction, {}, false)); });
        harness->Step(2);
    }
};

TEST_F(RushIntoBarriersTest, AnEnemyBarrierStopsTheDashLikeAWallAndAnOwnSidesBarrierIsPassed) {
    StartSpells({DashCard, "200058"});
    PlaceUser(Mate, {0, 0, 2});
    RaiseBarrier(Mate, {0, 0, 1});
    PlaceUser(Enemy, {6, 0, -8});
    Dash({0, 0, 7});
    Wait(0.8F);
    EXPECT_NEAR(PositionOn(*server, IdOf(Owner)).z, 8.0F, 0.1F) << "through the team-mate's barrier at z = 3.3";

    PlaceUser(Owner, {0, 0, -4});
    PlaceUser(Enemy, {3, 0, 4});
    RaiseBarrier(Enemy, {-1, 0, 0});
    // The enemy's barrier stands at x = 1.7 across the dash along x from the owner at (-4, 0, 4).
    PlaceUser(Owner, {-4, 0, 4});
    Dash({4, 0, 4});
    Wait(0.8F);
    EXPECT_LT(PositionOn(*server, IdOf(Owner)).x, 1.0F) << "stopped a metre off the enemy's barrier";
}

} // namespace
} // namespace VT::SpellMatch

namespace VT::SpellMatch {
namespace {

TEST_F(RushIntoBarriersTest, ABarrierThatIsDownStopsNoDash) {
    StartSpells({DashCard, "200058"});
    RaiseBarrier(Enemy, {0, 0, -1});
    Wait(5.5F);
    // The enemy's barrier waits at the world's origin.
    PlaceUser(Enemy, {6, 0, -8});
    PlaceUser(Mate, {-6, 0, -8});
    PlaceUser(Owner, {0, 0, -4});
    Dash({0, 0, 4});
    Wait(0.8F);
    EXPECT_NEAR(PositionOn(*server, IdOf(Owner)).z, 4.0F, 0.1F);
}

} // namespace
} // namespace VT::SpellMatch
