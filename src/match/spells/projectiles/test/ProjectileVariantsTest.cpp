/*
 * Plays whole casts of the projectile cards that do more than fly and strike: blasts, bursts,
 * needles and a shell that splits. Tests start a match with one card, place units or walls around
 * the lane where needed, cast from u1 towards {0, 0, 5} and step enough frames for the flight to
 * end. Results are then read as health, pushes and recorded events. Expected healths are the full
 * 1000 less the damage of the hits, so an extra hit shows up as a lower number.
 */
#include "ProjectileTestSupport.h"

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "match/combat/ModifiersBehaviour.h"
#include "match/spells/projectiles/NeedlesAbility.h"
#include "match/spells/projectiles/ShrapnelAbilityModel.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace VT::ProjectileTest {
namespace {

struct ProjectileVariantsTest : ProjectileFixture {
    ProjectileVariantsTest()
        : ProjectileFixture(
              {"200026_Fireburst", "200031_Needles", "200032_Boulder", "200046_Megaburst", "200061_Shrapnel"},
              {"300066_Megaburst"}) {}
    bool Saw(Peer& peer, const std::string& event) {
        // Looks for the whole string, at any position and any number of times: "destroy explode"
        // does not match "destroy explode hit".
        const std::vector<std::string> events = EventsOn(peer);
        return std::find(events.begin(), events.end(), event) != events.end();
    }
    template <class T> T* SpellOfU1() {
        const std::uint32_t id = HandOn(*server, "u1")[0];
        return OnServer([&] { return server->Server()->FindLocalObject(id)->GetComponent<T>(); });
    }
};

TEST_F(ProjectileVariantsTest, APyroblazeHitDamagesOnlyThroughItsBlastPushingTheStruckAlongTheFlightAndOthersAway) {
    StartWith("200007");
    // A unit 3 to the side takes the same 320 as the struck avatar, 1000 to 680, so contact adds
    // nothing of its own; the one at z 12 is beyond the blast.
    DamageAgent* beside = SpawnUnit({3, 0, 4.5F});
    DamageAgent* far = SpawnUnit({0, 0, 12});
    CastAt({0, 0, 5}, 15);
    EXPECT_EQ(HealthOf(u2), 680) << "one blast, no contact damage";
    EXPECT_EQ(OnServer([&] { return beside->RemainHealth.Get(); }), 680);
    EXPECT_EQ(OnServer([&] { return far->RemainHealth.Get(); }), 1000);
    EXPECT_EQ(PushesOn(u2), std::vector<std::string>{"0,0,8 200007"});
    EXPECT_TRUE(Saw(*server, "destroy explode hit"));
    EXPECT_TRUE(Saw(*server, "impact")) << "the server's own impact notification of a blast that hit";
    EXPECT_TRUE(Saw(*c2, "destroy explode"));
}

TEST_F(ProjectileVariantsTest, APyroblazeExplodesAtItsRangeAndAWallShieldsAUnitFromTheBlast) {
    StartWith("200007");
    // Out of the way, so the avatar does not stop the projectile before its range.
    Place("u2", {0, 0, 40});
    DamageAgent* open = SpawnUnit({2, 0, 17});
    DamageAgent* covered = SpawnUnit({-2.5F, 0, 17});
    Engine::GameObject* wall = Wall({-1.2F, 0, 17});
    // Turned a quarter, the wall runs along z from 15.5 to 18.5 at x -1.2, between the lane and
    // the covered unit at x -2.5.
    OnServer([&] { wall->transform().setRotation(Engine::Quaternion::Euler(0, 90, 0)); });
    CastAt({0, 0, 5}, 20);
    EXPECT_EQ(OnServer([&] { return open->RemainHealth.Get(); }), 680);
    EXPECT_EQ(OnServer([&] { return covered->RemainHealth.Get(); }), 1000);
    EXPECT_TRUE(Saw(*server, "max distance"));
    EXPECT_TRUE(Saw(*server, "destroy explode hit"));
}

TEST_F(ProjectileVariantsTest, ABlastInsideAnEnemyShieldSpendsItselfOnTheShieldAndWhatIsBehindTheProjectile) {
    StartWith("200007");
    // An enemy's shield dome around the caster's muzzle.
    DamageAgent* shield = SpawnUnit({0, 0, 1.5F}, {4, 3, 4});
    OnServer([&] {
        shield->IsShield = true;
        shield->ShieldOwner = u2;
    });
    DamageAgent* behind = SpawnUnit({2, 0, -0.5F});
    // The dome covers z -0.5 to 3.5, so u2 at 3.2 stands inside it, as does part of the unit
    // behind the caster.
    Place("u2", {0, 0, 3.2F});
    CastAt({0, 0, 5}, 15);
    EXPECT_EQ(OnServer([&] { return shield->RemainHealth.Get(); }), 680);
    EXPECT_EQ(OnServer([&] { return behind->RemainHealth.Get(); }), 680);
    EXPECT_EQ(HealthOf(u2), 1000) << "within the blast's reach, but ahead of the projectile";
    EXPECT_EQ(HealthOf(u1), 1000);
}

TEST_F(ProjectileVariantsTest, AnExplodingBoltPushesEveryoneAlongItsFlightAndNeverItsOwnSide) {
    StartWith("200032");
    DamageAgent* beside = SpawnUnit({2, 0, 4.5F});
    CastAt({0, 0, 5}, 15);
    EXPECT_EQ(HealthOf(u2), 740);
    EXPECT_EQ(HealthOf(u1), 1000);
    EXPECT_EQ(OnServer([&] { return beside->RemainHealth.Get(); }), 740);
    EXPECT_EQ(PushesOn(u2), std::vector<std::string>{"0,0,11 200032"});
    EXPECT_TRUE(PushesOn(u1).empty());
}

TEST_F(ProjectileVariantsTest, AFireBurstFiresFiveShotsUnlessItsCasterDiesAndAMegaBurstGoesOnRegardless) {
    struct Case {
        const char* Card;
        bool KillAfterSecond;
        int Shots;
    };
    // Writing Alive as false on the second shot ends a 200026 burst at 2 of its 5 shots; 200046 is
    // expected to reach 10 in both rows.
    for (const Case& row :
         {Case{"200026", false, 5}, Case{"200026", true, 2}, Case{"200046", false, 10}, Case{"200046", true, 10}}) {
        SCOPED_TRACE(std::string(row.Card) + (row.KillAfterSecond ? " killed" : ""));
        StartWith(row.Card);
        Place("u2", {0, 0, 40});
        if (row.KillAfterSecond) {
            OnEachShot(u1, [this](int shots) {
                if (shots == 2) {
                    AgentOf(u1)->Alive = false;
                }
            });
        }
        CastAt({0, 0, 5}, 30);
        EXPECT_EQ(Shots(), row.Shots);
        // Ends this row's match; the next row starts its own on the same fixture.
        harness.reset();
    }
}

TEST_F(ProjectileVariantsTest, AMegaBurstPutsItsModifierOnTheCasterOnceAndStrikesEachEnemyOncePerBolt) {
    StartWith("200046");
    auto* modifiers = ModifiersOn(*server, OnServer([&] { return u1->AsNetId(); }));
    // The modifier is counted after 4 frames; with the 26 below the cast gets 30 in all, in which
    // 10 bolts at 38 take 380 and leave 620.
    CastAt({0, 0, 5}, 4);
    const std::vector<std::string> active = OnServer([&] { return modifiers->ActiveModifierIds(); });
    EXPECT_EQ(std::count(active.begin(), active.end(), "300066"), 1);
    harness->Step(26);
    EXPECT_EQ(Shots(), 10);
    EXPECT_EQ(HealthOf(u2), 1000 - 10 * 38) << "every bolt strikes once and flies on";
    EXPECT_TRUE(PushesOn(u2).empty());
}

TEST_F(ProjectileVariantsTest, ThreeNeedlesStrikeTheMiddleOneDoubleAndGiveManaOnATripleHit) {
    StartWith("200031");
    auto* needles = SpellOfU1<Ab::NeedlesAbility>();
    // Just the price of the cast, so what u1 has afterwards is not left over from a surplus.
    SetMana(u1, 3);
    CastAt({0, 0, 5}, 15);
    EXPECT_EQ(Shots(), 3);
    // The middle needle counts twice: 90 + 45 + 45 takes 180 and leaves 820.
    EXPECT_EQ(HealthOf(u2), 1000 - 2 * 45 - 45 - 45);
    EXPECT_GE(ManaOf(u1), 1) << "the cast spent 3, the triple hit gave 1";
    // The cast put the spell at the caster's feet: headings are measured from there.
    EXPECT_FLOAT_EQ(OnServer([&] { return needles->AimHeading({0, 0, 5}); }), 0.0F);
    EXPECT_LT(OnServer([&] { return needles->AimHeading({-3, 0, 5}); }), 0.0F);
    EXPECT_GT(OnServer([&] { return needles->AimHeading({3, 0, 5}); }), 0.0F);
}

TEST_F(ProjectileVariantsTest, AShrapnelShellBurstsAtItsRangeIntoFragmentsOfTheModulesDamageCreditedToItsOwner) {
    // The steps start at minus half the count, rounded down: 4 gives -2 to 1, one more on the
    // negative side, and 1 gives only 0.
    EXPECT_EQ(Ab::ShrapnelAbilityModel::SpreadSteps(5), (std::vector<std::int32_t>{-2, -1, 0, 1, 2}));
    EXPECT_EQ(Ab::ShrapnelAbilityModel::SpreadSteps(4), (std::vector<std::int32_t>{-2, -1, 0, 1}));
    EXPECT_EQ(Ab::ShrapnelAbilityModel::SpreadSteps(1), (std::vector<std::int32_t>{0}));

    StartWith("200061");
    auto* spell = SpellOfU1<Ab::ShrapnelAbilityModel>();
    EXPECT_EQ(OnServer([&] { return spell->ShrapnelPool()->Size(); }), 10);
    EXPECT_EQ(OnServer([&] { return spell->Pool()->Size(); }), 2) << "the shell's pool is the module's size, once";
    // Past the shell's range, so the shell itself cannot strike u2 and only a fragment reaches it.
    Place("u2", {0, 0, 20});
    CastAt({0, 0, 5}, 25);
    EXPECT_EQ(Shots(), 6) << "the shell and five fragments";
    EXPECT_EQ(HealthOf(u2), 955) << "the middle fragment: the shrapnel module's 45";
}

TEST_F(ProjectileVariantsTest, AShrapnelShellThatStrikesAnEnemyDoesNotBurst) {
    StartWith("200061");
    CastAt({0, 0, 5}, 20);
    // The shell alone is counted; with its five fragments this would be 6. The direct hit takes
    // 120.
    EXPECT_EQ(Shots(), 1);
    EXPECT_EQ(HealthOf(u2), 880);
}

} // namespace
} // namespace VT::ProjectileTest
