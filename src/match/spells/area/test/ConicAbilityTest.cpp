/*
 * Strikes with a cone-shaped wave and checks its wedge, what blocks it, its push, and how clients
 * show it. ConicAbilityTest tests the wedge directly on the server's model and the strikes through
 * Strike, reading health afterwards. ConicViewTest adds a second card that sweeps over several
 * frames and puts a loose crate into each peer's world, since the sweep over props runs on each
 * client by itself. The crates must be removed between rounds because they are found by name.
 */
#include "testing/match/SpellFixture.h"

#include "SpellViewSupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "match/arena/LevelConfigurator.h"
#include "match/combat/BuffElements.h"
#include "match/session/damage/DamageAgent.h"
#include "match/spells/area/ConicAbilityModel.h"
#include "match/spells/area/ConicAbilityView.h"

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
        // Masks are built from layer names, as in GetMask({"Wall"}) further down, so the names
        // have to be set before the spells start.
        Engine::LayerMask::SetLayerName(LevelConfigurator::WALL_LAYER, "Wall");
        Engine::LayerMask::SetLayerName(FriendlyShieldLayer, "FriendlyShield");
        // A test modifier that carries the astral trait and nothing else, so astral form can be
        // given to a player without casting the shift.
        records.push_back(CombatTest::ModifierRecord(
            "astral", CombatTest::DC::StackMode::RESTART, {100},
            {CombatTest::ProbeOf<Gameplay::Model::Modifiers::Experimental::IAstral>("astral")}));
    }
    void Strike(Vector3 target) {
        SetMana(u1, 10);
        ASSERT_TRUE(Cast(ConeCard, target));
        // Waits until the strike has landed, so callers can read health straight away.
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
            // The shield flag and the owner let the cone tell whose side the barrier is on.
            // IgnoreDamage keeps the barrier from being worn down, so the tests see just whether
            // the cone passes.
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
        // With the spell at the origin and unrotated, the points below can be read as x across and
        // z along the cone.
        cone->transform().setPosition({});
        cone->transform().setRotation(Engine::Quaternion::identity);
    });
    // Widths 1 and 5, distance 7: the edges run from x = -1 and 1 at the spell to -3 and 3 at z = 7.
    struct Case {
        const char* name;
        Vector3 point;
        bool inside;
    };
    // At z = 3.5, halfway, the half width is 1 + 2 * 3.5 / 7 = 2. The left edge at -2 counts as
    // outside and the right edge at 2 as inside; likewise z = 0 is inside and z = 7 outside. The
    // last point has z = 6.4 but lies sqrt(9 + 40.96), about 7.07 m, away, so height counts toward
    // the distance.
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
    // The mate stands in the wedge, so it is its side and not its place that spares it.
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
    // The first strike left 870. The same 870 here and after the astral strike means that neither
    // took anything more, as health is not refilled in between.
    EXPECT_EQ(Health(Enemy), 1000 - ConeDamage) << "behind the wall";
    EXPECT_EQ(HealthOn(*server, dummyId), 1000 - ConeDamage);
    EXPECT_EQ(HealthOn(*server, airdropId), 1000 - ConeDamage);

    PlaceUser(Enemy, {0, 0, 5});
    // The enemy is back in the open where the first strike hit it, so only the astral form can
    // protect it now.
    Apply(u2, "astral");
    Strike({0, 0, 5});
    EXPECT_EQ(Health(Enemy), 1000 - ConeDamage) << "astral";
}

TEST_F(ConicAbilityTest, OwnSidesBarriersLetTheConeThroughAndEnemiesBarriersStopIt) {
    StartSpells({ConeCard});
    // Moves the mate behind the caster, out of the cone.
    PlaceUser(Mate, {6, 0, -6});
    Engine::GameObject* own = BarrierOf(Mate, {0, 0, 2.5F});
    harness->Step(1);
    Strike({0, 0, 5});
    EXPECT_EQ(Health(Enemy), 1000 - ConeDamage) << "through a team-mate's barrier";
    // Removed at once, so that the second strike meets the enemy's barrier alone.
    OnServer([&] { Engine::Object::DestroyImmediate(own); });
    BarrierOf(Enemy, {0, 0, 2.5F});
    harness->Step(1);
    Strike({0, 0, 5});
    // Still the 870 from the first strike: the second one was stopped.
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
    // Taken before the strike, because the push can only be judged by how far the enemy moves.
    const Vector3 before = PositionOn(*server, IdOf(Enemy));
    Strike({0, 0, 5});
    EXPECT_EQ(Health(Enemy), 1000);
    // More than 1 cm along z, the cone's direction; damage and push are thus decided separately.
    EXPECT_GT(PositionOn(*server, IdOf(Enemy)).z, before.z + 0.01F) << "pushed along the cone";
}

constexpr const char* SweepingCone = "900209";
constexpr const char* ConeCastSound = "event:/PLAYER/ability/forcewave/forcewave_cast";
constexpr const char* ConeImpactSound = "event:/PLAYER/ability/forcewave/forcewave_impact";

struct ConicViewTest : ConicAbilityTest {
    // The variant takes its own Id, so both cards can be in the owner's hand in one match and be
    // cast in turn.
    ConicViewTest() {
        // The card sweeps nothing (its acceleration is 0); this one sweeps at 20 m/s.
        AddCardVariant("200009_Forcewave",
                       R"({"Id": "900209", "_physicsModule": {"_acceleration": 20.0, "_explosionForce": 12.0}})");
    }
    // A loose prop in every world, inside the wedge near its far end.
    void PlaceProps() {
        // The crate is a plain object that the network does not share, so each peer gets its own
        // and its movement tells what that peer did.
        for (const auto& peer : harness->Peers()) {
            peer->Run([&] {
                Engine::GameObject& prop = Engine::GameObject::Create("Crate");
                prop.setTag("Prop");
                // At z = 5.2 the half width is 1 + 2 * 5.2 / 7, about 2.5, so x = 1.5 is well
                // inside, yet clear of the enemy on the axis.
                prop.transform().setPosition({1.5F, 0, 5.2F});
                // Without gravity the crate stays at rest until something pushes it, which makes
                // its speed a sign of the sweep.
                prop.AddComponent<Engine::Rigidbody>()->setUseGravity(false);
                prop.AddComponent<Engine::SphereCollider>()->setRadius(0.3F);
            });
        }
        harness->Step(1);
    }
    float PropSpeedOn(Peer& peer) {
        return peer.Run([] {
            // Found by name, so there must be just one crate in the world when this is called.
            Engine::GameObject* prop = Engine::GameObject::Find("Crate");
            return prop->GetComponent<Engine::Rigidbody>()->velocity().z;
        });
    }
    Ab::ConicAbilityView* ViewOn(Peer& peer, const char* card) {
        return SpellOf(peer, Owner, card)->GetComponent<Ab::ConicAbilityView>();
    }
};

TEST_F(ConicViewTest, EveryClientHearsTheConeAndSweepsItsOwnPropsWhichTheServerLeavesAlone) {
    StartSpells({ConeCard, SweepingCone});
    AddClientPresentation(*this, {ConeCastSound, ConeImpactSound});
    EXPECT_EQ(c1->Run([&] { return ViewOn(*c1, ConeCard)->_castParticle->collision().collidesWith; }),
              Engine::LayerMask::GetMask({"Wall"}))
        << "the cast effect's particles collide with walls only";
    struct Case {
        const char* name;
        const char* card;
        // Frames after the cast sound at which the sweep still runs (the card without a speed jumps to its end).
        bool sweepsOverFrames;
    };
    const std::vector<Case> cases = {
        {"a card that sweeps at 20 m/s", SweepingCone, true},
        {"the card without a sweep speed: one frame at the end of each stage, never a stall", ConeCard, false},
    };
    // Recorded sounds add up over both rounds, so the counts are compared with the casts so far
    // and not with 1.
    int casts = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlaceUser(Enemy, {0, 0, 5});
        PlaceProps();
        SetMana(u1, 10);
        ASSERT_TRUE(Cast(c.card, {0, 0, 5}));
        ++casts;
        ASSERT_TRUE(harness->StepUntil([&] { return std::ssize(OneShotsOf(*c1, ConeCastSound)) == casts; }));
        // At 20 m/s the 7 m take 0.35 s, so two frames after the sound that sweep is still under
        // way, while the card without a speed has already finished.
        harness->Step(2);
        for (Peer* peer : {c1, c2}) {
            EXPECT_EQ(std::ssize(OneShotsOf(*peer, ConeCastSound)), casts) << peer->Name();
            EXPECT_EQ(peer->Run([&] { return ViewOn(*peer, c.card)->IsSweeping(); }), c.sweepsOverFrames)
                << peer->Name();
        }
        EXPECT_FALSE(server->Run([&] { return ViewOn(*server, c.card)->IsSweeping(); })) << "no sweep on the server";
        Wait(1.0F);
        for (Peer* peer : {c1, c2}) {
            EXPECT_FALSE(peer->Run([&] { return ViewOn(*peer, c.card)->IsSweeping(); })) << peer->Name();
            EXPECT_GT(PropSpeedOn(*peer), 0.0F) << peer->Name() << ": pushed along the cone";
            const auto impacts = OneShotsOf(*peer, ConeImpactSound);
            ASSERT_FALSE(impacts.empty()) << peer->Name();
            EXPECT_NEAR(impacts.back().z, 5.0F, 0.6F) << peer->Name() << ": at the enemy";
            // One enemy in the cone gives one impact per cast, on top of those from the round
            // before.
            EXPECT_EQ(std::ssize(impacts), casts) << peer->Name();
        }
        // An exact zero works because nothing on the server, not even gravity, has touched the
        // crate.
        EXPECT_EQ(PropSpeedOn(*server), 0.0F) << "the server's props stay put";
        for (const auto& peer : harness->Peers()) {
            // A crate left over from this round would already be moving and could be the one found
            // in the next. The step that follows lets the removal take effect.
            peer->Run([] { Engine::Object::Destroy(Engine::GameObject::Find("Crate")); });
        }
        harness->Step(1);
    }
}

} // namespace
} // namespace VT::SpellMatch
