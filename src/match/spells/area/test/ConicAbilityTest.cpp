#include "testing/match/SpellFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "match/arena/LevelConfigurator.h"
#include "match/combat/BuffElements.h"
#include "match/session/damage/DamageAgent.h"
#include "match/spells/area/ConicAbilityModel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace VT::SpellMatch {
namespace {

constexpr const char* ConeCard = "200009";
constexpr int FriendlyShieldLayer = 21;
constexpr std::int32_t ConeDamage = 130;

struct ConicAbilityTest : SpellFixture {
    ConicAbilityTest() {
        Engine::LayerMask::SetLayerName(LevelConfigurator::WALL_LAYER, "Wall");
        Engine::LayerMask::SetLayerName(FriendlyShieldLayer, "FriendlyShield");
        records.push_back(CombatTest::ModifierRecord(
            "astral", CombatTest::DC::StackMode::RESTART, {100},
            {CombatTest::ProbeOf<Gameplay::Model::Modifiers::Experimental::IAstral>("astral")}));
    }
    void Strike(Vector3 target) {
        SetMana(u1, 10);
        ASSERT_TRUE(Cast(ConeCard, target));
        Wait(0.6F);
    }
    // A barrier of the user between the owner and the enemy, on the server.
    Engine::GameObject* BarrierOf(const std::string& userId, Vector3 at) {
        Player* owner = PlayerOf(userId);
        return OnServer([&] {
            Engine::GameObject& object = Engine::GameObject::Create("Barrier");
            object.transform().setPosition(at);
            object.setLayer(FriendlyShieldLayer);
            object.AddComponent<Engine::BoxCollider>()->setSize({4, 3, 0.5F});
            auto* agent = object.AddComponent<Gameplay::Model::DamageAgent>();
            agent->IsShield = true;
            agent->ShieldOwner = owner;
            agent->IgnoreDamage = true;
            return &object;
        });
    }
};

TEST_F(ConicAbilityTest, TheWedgeRunsFromHalfTheMinimumToHalfTheMaximumWidthPlusHalfAMetreUpToTheMaximumDistance) {
    StartSpells({ConeCard});
    auto* cone = SpellOf<Ab::ConicAbilityModel>(*server, Owner, ConeCard);
    OnServer([&] {
        cone->transform().setPosition({});
        cone->transform().setRotation(Engine::Quaternion::identity);
    });
    // Widths 1 and 5, distance 7: the edges run from x = -1 and 1 at the spell to -3 and 3 at z = 7.
    struct Case {
        const char* name;
        Vector3 point;
        bool inside;
    };
    const std::vector<Case> cases = {
        {"ahead", {0, 0, 3}, true},
        {"on the left edge", {-2, 0, 3.5F}, false},
        {"on the right edge", {2, 0, 3.5F}, true},
        {"beyond the right edge", {2.2F, 0, 3.5F}, false},
        {"level with the spell", {0.5F, 0, 0}, true},
        {"a hair behind", {0, 0, -0.01F}, false},
        {"at the maximum distance", {0, 0, 7}, false},
        {"just inside it", {0, 0, 6.99F}, true},
        {"above, at the maximum distance in three dimensions", {0, 3, 6.4F}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(OnServer([&] { return cone->IsAgentInDamageField(c.point); }), c.inside) << c.name;
    }
}

TEST_F(ConicAbilityTest, EnemiesInTheWedgeAreStruckOnceUnlessAWallOrAnAstralFormStandsInTheWay) {
    StartSpells({ConeCard});
    PlaceUser(Mate, {0, 0, 3});
    Strike({0, 0, 5});
    EXPECT_EQ(Health(Enemy), 1000 - ConeDamage);
    EXPECT_EQ(HealthOn(*c2, IdOf(Enemy)), 1000 - ConeDamage);
    EXPECT_EQ(Health(Mate), 1000) << "team-mates are spared";

    // Toward the arena's wall at x = -5: an enemy behind it is safe, the dummy and the airdrop are not.
    PlaceUser(Enemy, {-6.5F, 0, 0});
    PlaceUnit(dummyId, {-6, 0, 1});
    PlaceUnit(airdropId, {-6, 0, -1});
    Strike({-5, 0, 0});
    EXPECT_EQ(Health(Enemy), 1000 - ConeDamage) << "behind the wall";
    EXPECT_EQ(HealthOn(*server, dummyId), 1000 - ConeDamage);
    EXPECT_EQ(HealthOn(*server, airdropId), 1000 - ConeDamage);

    PlaceUser(Enemy, {0, 0, 5});
    Apply(u2, "astral");
    Strike({0, 0, 5});
    EXPECT_EQ(Health(Enemy), 1000 - ConeDamage) << "astral";
}

TEST_F(ConicAbilityTest, OwnSidesBarriersLetTheConeThroughAndEnemiesBarriersStopIt) {
    StartSpells({ConeCard});
    PlaceUser(Mate, {6, 0, -6});
    Engine::GameObject* own = BarrierOf(Mate, {0, 0, 2.5F});
    harness->Step(1);
    Strike({0, 0, 5});
    EXPECT_EQ(Health(Enemy), 1000 - ConeDamage) << "through a team-mate's barrier";
    OnServer([&] { Engine::Object::DestroyImmediate(own); });
    BarrierOf(Enemy, {0, 0, 2.5F});
    harness->Step(1);
    Strike({0, 0, 5});
    EXPECT_EQ(Health(Enemy), 1000 - ConeDamage) << "behind its own barrier";
}

} // namespace
} // namespace VT::SpellMatch

namespace VT::SpellMatch {
namespace {

TEST_F(ConicAbilityTest, AGodlikeEnemyTakesNoDamageButIsStillPushedAway) {
    StartSpells({ConeCard});
    PlaceUser(Mate, {6, 0, -6});
    OnServer([&] { AgentOf(PlayerOf(Enemy))->IsGodlike = true; });
    const Vector3 before = PositionOn(*server, IdOf(Enemy));
    Strike({0, 0, 5});
    EXPECT_EQ(Health(Enemy), 1000);
    EXPECT_GT(PositionOn(*server, IdOf(Enemy)).z, before.z + 0.01F) << "pushed along the cone";
}

} // namespace
} // namespace VT::SpellMatch
