/*
 * Runs arcane missile volleys in a networked test match and checks them from the server and from
 * the client c2. StartVolley builds the match and places the units, Cast starts the spell and
 * waits until it is active, and the tests then step the harness and compare missiles, modifiers,
 * health and what the views recorded. Objects are read inside OnServer or a peer's Run, because
 * each peer has its own copies of them.
 */
#include "HomingFixture.h"

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "match/session/damage/DamageAgent.h"
#include "match/spells/catalogue/ArcaneMissiles.h"
#include "match/spells/catalogue/ArcaneViews.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace VT::HomingTest {
namespace {

using Gameplay::Abilities::Arcane;
using Gameplay::Abilities::ArcaneMissiles;

// u1 casts arcane missiles at the origin.
struct ArcaneMissilesTest : HomingFixture {
    // Damage to u2 as c2 hears it, in order: a plain hit of 90 is "90", a critical one of 180 is
    // "180 crit".
    std::vector<std::string> hitsOnC2;

    // Must come before Cast. The subscription is made on c2's own copy of u2, so it also shows
    // that the hits reach that client.
    void StartVolley(Vector3 enemy, int players = 2) {
        StartWith(ArcaneMissilesCard, false, players);
        Teleport("u1", {0, 0, 0});
        Teleport("u2", enemy);
        Player* seen = On(*c2, "u2");
        c2->Run([&] {
            AgentOf(seen)->OnDamageReceived.Subscribe([this](const Gameplay::Model::AttackData& data) {
                hitsOnC2.push_back(std::to_string(data.DamageDealt) + (data.IsCritical ? " crit" : ""));
            });
        });
    }
    ArcaneMissiles* Spell() { return SpellOf<ArcaneMissiles>(ArcaneMissilesCard, u1); }
    // u1's spell on the peer.
    ArcaneMissiles* SpellOn(Peer& peer) {
        // The net id is the link between the two worlds: it is read from the server's spell and
        // then looked up among the peer's own spells. The result is null if the peer has no such
        // spell.
        const std::uint32_t id = OnServer([&] { return Spell()->netId(); });
        return peer.Run([&]() -> ArcaneMissiles* {
            for (auto* spell : Engine::Object::FindObjectsOfType<ArcaneMissiles>()) {
                if (spell->netId() == id) {
                    return spell;
                }
            }
            return nullptr;
        });
    }
    void Cast() {
        CastFromU1(ArcaneMissilesCard, {0, 0, 3});
        ArcaneMissiles* spell = Spell();
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_TRUE(harness->StepUntil([&] { return OnServer([&] { return spell->IsActive(); }); }, 30));
    }
    // Missiles still parked; it falls by one with a release, so 2 means that the first is in
    // flight.
    std::size_t Ready() {
        ArcaneMissiles* spell = Spell();
        return OnServer([&] { return spell->ReadyArcanes().size(); });
    }
};

TEST_F(ArcaneMissilesTest, ThreeMissilesParkAroundTheCasterUnderItsModifierUntilTheVolleyRunsOut) {
    StartVolley({0, 0, 20});
    Cast();
    ArcaneMissiles* spell = Spell();
    const std::vector<Vector3> parked = OnServer([&] {
        std::vector<Vector3> locals;
        for (const auto& missile : spell->ReadyArcanes()) {
            locals.push_back(missile->transform().localPosition());
        }
        return locals;
    });
    ASSERT_EQ(parked.size(), 3U);
    // The places lie on a circle of radius 2, 120 degrees apart: the second is at x = 2 sin 120 =
    // 1.732 and z = 2 cos 120 = -1. The tolerance covers the rounding of 1.732.
    const std::vector<Vector3> expected = {{0, 0, 2}, {1.732F, 0, -1}, {-1.732F, 0, -1}};
    for (std::size_t index = 0; index < parked.size(); ++index) {
        EXPECT_NEAR((parked[index] - expected[index]).magnitude(), 0.0F, 1e-3) << index;
    }
    harness->Step(2);
    EXPECT_TRUE(HasModifier(*server, "u1", "300090"));
    EXPECT_TRUE(HasModifier(*c2, "u1", "300090"));
    // The missiles are noted while they are parked, because ReadyArcanes is empty once the volley
    // has ended and they could not be reached through it afterwards.
    std::vector<Arcane*> missiles = OnServer([&] {
        std::vector<Arcane*> list;
        for (const auto& missile : spell->ReadyArcanes()) {
            list.push_back(missile.Get());
        }
        return list;
    });

    // No enemy within reach: nothing is released and the volley ends when its time runs out.
    ASSERT_TRUE(harness->StepUntil([&] { return !OnServer([&] { return spell->IsActive(); }); }, 60));
    EXPECT_EQ(Ready(), 0U);
    EXPECT_FALSE(HasModifier(*server, "u1", "300090"));
    for (Arcane* missile : missiles) {
        // Ending and returning to the pool are two separate moments: right after the end a missile
        // counts as destroyed but may not be reused yet.
        EXPECT_TRUE(OnServer([&] { return missile->IsDestroyed() && !missile->IsAvailable(); }));
    }
    harness->Step(21);
    for (Arcane* missile : missiles) {
        EXPECT_TRUE(OnServer([&] { return missile->IsAvailable(); })) << "back in the pool 2 s after the end";
    }
    EXPECT_EQ(HealthOf("u2"), 1000);
}

TEST_F(ArcaneMissilesTest, TheThirdConsecutiveMissileOnOneEnemyIsDoubledAndCriticalAndTheVolleyEndsAnIntervalLater) {
    StartVolley({0, 0, 5}, 3);
    // A unit in the way that is never chosen (godlike) is passed through.
    Teleport("u3", {0, 0, 2.5F});
    OnServer([&] { AgentOf(ServerPlayer("u3"))->IsGodlike = true; });
    Cast();
    ASSERT_TRUE(harness->StepUntil([&] { return Ready() == 0; }, 30));
    EXPECT_FALSE(HasModifier(*server, "u1", "300090")) << "removed with the last release";
    EXPECT_TRUE(OnServer([&] { return Spell()->IsActive(); }));
    // The last release comes before the last hit, as the missiles need time to fly. The result of
    // the wait is not checked here; the comparison of the hits below fails if one is absent.
    harness->StepUntil([&] { return hitsOnC2.size() == 3; }, 30);
    const std::vector<std::string> hits = {"90", "90", "180 crit"};
    EXPECT_EQ(hitsOnC2, hits);
    // 90 + 90 + 180 = 360.
    EXPECT_EQ(HealthOf("u2"), 1000 - 360);
    EXPECT_EQ(HealthOf("u3"), 1000);
    EXPECT_EQ(OnServer([&] { return Spell()->AttackPoints(); }), 3);
    harness->Step(6);
    EXPECT_FALSE(OnServer([&] { return Spell()->IsActive(); })) << "the next release attempt ends the volley";
    // What the enemy's client showed: each missile parked, released and exploding on its hit; the spell's
    // "none left" at the activation's own ending of any earlier volley, at the last release and at the end.
    harness->Step(2);
    std::vector<std::vector<std::string>> missiles = c2->Run([&] {
        std::vector<std::vector<std::string>> shown;
        for (auto* view : Engine::Object::FindObjectsOfType<Gameplay::Abilities::ArcaneView>(true)) {
            if (!view->Shown.empty()) {
                shown.push_back(view->Shown);
            }
        }
        return shown;
    });
    ASSERT_EQ(missiles.size(), 3U);
    for (const auto& shown : missiles) {
        EXPECT_EQ(shown, (std::vector<std::string>{"activate", "attack", "explode"}));
    }
    auto* onC2 = SpellOn(*c2);
    EXPECT_EQ(c2->Run([&] { return onC2->GetComponent<Gameplay::Abilities::ArcaneMissilesAbilityView>()->Shown; }),
              (std::vector<std::string>{"empty", "parked", "empty", "empty"}));
}

TEST_F(ArcaneMissilesTest, AFlyingMissileEndsOnItsTargetsTeleportInvisibilityOrAstralFormButNotInABush) {
    struct Case {
        const char* Name;
        std::function<void(ArcaneMissilesTest&)> During;
        bool Hit;
    };
    const std::vector<Case> cases = {
        {"a teleport",
         [](ArcaneMissilesTest& t) {
             // Only one unit farther away than before, so it is the teleport itself that ends the
             // missile and not the distance.
             t.Teleport("u2", {0, 0, 6});
         },
         false},
        {"an invisibility", [](ArcaneMissilesTest& t) { t.Apply(t.u2, InvisibleModifier); }, false},
        {"an astral form", [](ArcaneMissilesTest& t) { t.Apply(t.u2, AstralModifier); }, false},
        {"an invisibility in a bush",
         [](ArcaneMissilesTest& t) {
             // The bush goes on first, so that u2 is at no moment invisible without it.
             t.Apply(t.u2, "300037");
             t.Apply(t.u2, InvisibleModifier);
         },
         true},
    };
    for (const Case& c : cases) {
        StartVolley({0, 0, 5});
        Cast();
        // The change must come while a missile is in flight: one has been released and two are
        // still parked.
        ASSERT_TRUE(harness->StepUntil([&] { return Ready() == 2; }, 10)) << c.Name;
        c.During(*this);
        harness->Step(4);
        EXPECT_EQ(HealthOf("u2") < 1000, c.Hit) << c.Name;
        // Each case gets a match of its own. The list belongs to the fixture and outlives the
        // harness, so it is emptied by hand.
        harness.reset();
        hitsOnC2.clear();
    }
}

} // namespace
} // namespace VT::HomingTest
