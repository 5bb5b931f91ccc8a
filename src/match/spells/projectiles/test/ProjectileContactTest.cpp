/*
 * Runs one cast per table row and compares health and event order with what the row expects. A
 * row's Arrange changes the scene before the cast and may hand back a unit whose health is checked
 * too. The server's events are compared directly, while the list expected on c2 is derived from
 * them, so a row states its outcome once.
 */
#include "ProjectileTestSupport.h"

#include "engine/core/GameObject.h"
#include "match/arena/LevelConfigurator.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace VT::ProjectileTest {
namespace {

// The contact rules of a flying projectile, one case per row: u1 casts a fireball (200 damage) at u2
// standing 5 ahead; what the server decided and the events every peer saw.
struct ContactCase {
    const char* Name;
    // Leaves the unit null when the row places none; UnitHealth is then not looked at.
    std::function<void(ProjectileFixture&, DamageAgent*& unit)> Arrange;
    // -1: not checked.
    std::int32_t U2Health;
    // Compared in every row, unlike the other two, because the caster is hurt only when the bolt
    // is reflected.
    std::int32_t U1Health;
    // Health of the unit the row placed, when it placed one.
    std::int32_t UnitHealth;
    std::vector<std::string> ServerEvents;
};

// Rows print as their names.
void PrintTo(const ContactCase& row, std::ostream* os) {
    *os << row.Name;
}

// The three usual endings: a hit that deals damage, a stop that explodes without one, and a flight
// that runs out of range without an explosion.
const std::vector<std::string> HitEnd{"shoot", "destroy explode hit"};
const std::vector<std::string> BlockedEnd{"shoot", "destroy explode"};
const std::vector<std::string> FlewOn{"shoot", "max distance", "destroy"};

DamageAgent* Shield(ProjectileFixture& f, Player* owner, Vector3 at) {
    // Wide and high but only 0.2 deep, so the bolt cannot pass beside it. Its owner decides
    // whether the bolt is stopped.
    DamageAgent* shield = f.SpawnUnit(at, {3, 3, 0.2F});
    f.OnServer([&] {
        shield->IsShield = true;
        shield->ShieldOwner = owner;
    });
    return shield;
}

const std::vector<ContactCase>& Cases() {
    // The rows for the absorbers sit on both sides of the limit. A pool of ReflectPool + 1 sends
    // the bolt back, and u1 drops from 1000 to 800; a pool equal to the estimate does not reflect,
    // and u1 keeps 1000.
    static const std::vector<ContactCase> cases = {
        {"PlainHitDamagesThePushedEnemy", [](ProjectileFixture&, DamageAgent*&) {}, 800, 1000, -1, HitEnd},
        {"IgnoredTagsLetItThrough",
         [](ProjectileFixture& f, DamageAgent*& unit) {
             unit = f.SpawnUnit({0, 0, 3});
             // The unit stands between caster and target, so 1000 health on it and 800 on u2 show
             // that the bolt went through.
             f.OnServer([&] { unit->gameObject().setTag("IgnoreProjectiles"); });
         },
         800, 1000, 1000, HitEnd},
        {"AnEnemyShieldTakesTheHit",
         [](ProjectileFixture& f, DamageAgent*& unit) {
             unit = Shield(f, f.u2, {0, 0, 3});
         },
         1000, 1000, 800, HitEnd},
        {"AFriendlyShieldLetsItThrough",
         [](ProjectileFixture& f, DamageAgent*& unit) {
             unit = Shield(f, f.u1, {0, 0, 3});
         },
         800, 1000, 1000, HitEnd},
        {"BlockProjectilesStopsIt",
         [](ProjectileFixture& f, DamageAgent*&) {
             f.Wall({0, 0, 3}, "BlockProjectiles");
         },
         1000, 1000, -1, BlockedEnd},
        {"ADeadUnitBlocksLikeAWall",
         [](ProjectileFixture& f, DamageAgent*& unit) {
             unit = f.SpawnUnit({0, 0, 3});
             // Only the flag changes and the health stays at 1000, so the row shows that a dead
             // unit stops the bolt without taking damage.
             f.OnServer([&] { unit->Alive = false; });
         },
         1000, 1000, 1000, BlockedEnd},
        {"AGodlikeEnemyBlocksLikeAWall",
         [](ProjectileFixture& f, DamageAgent*&) {
             f.OnServer([&] { ProjectileFixture::AgentOf(f.u2)->IsGodlike = true; });
         },
         1000, 1000, -1, BlockedEnd},
        {"AnAllyIsPassed", [](ProjectileFixture& f, DamageAgent*&) { f.JoinTeamOf("u2", "u1"); }, 1000, 1000, -1,
         FlewOn},
        {"AnAstralAvatarIsPassed", [](ProjectileFixture& f, DamageAgent*&) { f.Apply(f.u2, AstralModifier); }, 1000,
         1000, -1, FlewOn},
        {"AbsorbersAboveTheEstimateReflectItToTheNearestEnemy",
         [](ProjectileFixture& f, DamageAgent*&) { f.Apply(f.u2, ReflectModifier(ReflectPool + 1)); },
         -1,
         800,
         -1,
         {"shoot", "reflect", "destroy explode hit"}},
        {"AbsorbersEqualToTheEstimateLetTheHitLand",
         [](ProjectileFixture& f, DamageAgent*&) { f.Apply(f.u2, ReflectModifier(ReflectPool)); }, -1, 1000, -1,
         HitEnd},
        {"PointBlankATargetBehindAWallIsIgnored",
         [](ProjectileFixture& f, DamageAgent*&) {
             // u2 is close and the wall stands between it and the caster. The bolt neither hits u2
             // nor explodes on the wall, but flies on to its range.
             f.Place("u2", {0, 0, 1.5F});
             f.Wall({0, 0, 0.5F});
         },
         1000, 1000, -1, FlewOn},
        {"PointBlankAFriendlyObjectOnTheWallLayerDoesNotHide",
         [](ProjectileFixture& f, DamageAgent*& unit) {
             f.Place("u2", {0, 0, 1.5F});
             unit = Shield(f, f.u1, {0, 0, 0.5F});
             // Same distances as the row above, but the object on the wall layer is u1's own
             // shield, so u2 is still struck.
             f.OnServer([&] { unit->gameObject().setLayer(LevelConfigurator::WALL_LAYER); });
         },
         800, 1000, 1000, HitEnd},
        {"BeyondTheCardsRangeItEndsWithoutExplosion",
         [](ProjectileFixture& f, DamageAgent*&) {
             // At 20 the target is out of reach, so the flight ends on its own before any contact.
             f.Place("u2", {0, 0, 20});
         },
         1000, 1000, -1, FlewOn},
    };
    return cases;
}

struct ProjectileContactTest : ProjectileFixture, ::testing::WithParamInterface<ContactCase> {};

TEST_P(ProjectileContactTest, TheServerDecidesAndEveryPeerSeesTheOutcome) {
    const ContactCase& row = GetParam();
    StartWith("200002");
    DamageAgent* unit = nullptr;
    row.Arrange(*this, unit);
    // Lets the arranged positions, tags and modifiers take effect; the events are cleared
    // afterwards so that only those of the cast are compared.
    harness->Step(2);
    ClearEvents();
    CastAt({0, 0, 5}, 20);
    // What a reflector's shield pool takes of the hit is the buff's business.
    if (row.U2Health >= 0) {
        EXPECT_EQ(HealthOf(u2), row.U2Health);
    }
    EXPECT_EQ(HealthOf(u1), row.U1Health);
    if (unit) {
        EXPECT_EQ(OnServer([&] { return unit->RemainHealth.Get(); }), row.UnitHealth);
    }
    EXPECT_EQ(EventsOn(*server), row.ServerEvents);
    // Clients never know whether their copy hit: they see the impact calls instead.
    std::vector<std::string> seen;
    // Turns the server's list into the client's. For example "shoot", "reflect", "destroy explode
    // hit" becomes "shoot", "reflect", "impact", "destroy explode"; other events pass unchanged.
    for (const std::string& event : row.ServerEvents) {
        seen.push_back(event == "destroy explode hit" ? "impact" : event);
        if (event == "destroy explode hit") {
            seen.push_back("destroy explode");
        }
    }
    EXPECT_EQ(EventsOn(*c2), seen);
}

// The row's name becomes part of the test's name, so names must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Rules, ProjectileContactTest, ::testing::ValuesIn(Cases()),
                         [](const auto& row) { return std::string(row.param.Name); });

} // namespace
} // namespace VT::ProjectileTest
