/*
 * Casts a shift that takes its target into astral form and ends in an explosion, and checks whom
 * the blast hurts, what prevents it and who may be shifted. A test calls Begin once to start the
 * match, places the units, and then calls Shift, which returns either while the modifier still
 * stands or after the blast. Results are read on the server, as health lost from 1000 or as the
 * modifiers a player carries.
 */
#include "testing/match/SpellFixture.h"

#include "match/session/damage/DamageAgent.h"
#include "match/spells/area/AstralShiftAbility.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace VT::SpellMatch {
namespace {

using Strings = std::vector<std::string>;
constexpr const char* AstralShiftCard = "200021";

// Radius 4, fall-off 6 m, 160 damage at level 0; the shift lasts 2.5 s.
struct AstralShiftTest : SpellFixture {
    AstralShiftTest() {
        cardFiles = {"200021_Astral"};
        modifierFiles = {"300001_AstralShift"};
    }
    void Begin() {
        StartSpells({AstralShiftCard});
        ASSERT_FALSE(HasFatalFailure());
    }
    void Shift(bool runOut = true) {
        SetMana(u1, 10);
        ASSERT_TRUE(Cast(AstralShiftCard, {0, 0, 3}));
        harness->Step(3);
        // The 3 s wait outlasts the 2.5 s shift, so the blast is over on return. With false the
        // caller gets control mid-shift and must wait itself if it wants the end.
        if (runOut) {
            Wait(3);
        }
    }
    // The units' losses since the last call.
    std::vector<std::int32_t> Losses() {
        std::vector<std::int32_t> losses;
        // The order must match Case::Losses. Refilling to 1000 keeps one case's damage out of the
        // next.
        for (std::uint32_t unit : {IdOf(Enemy), dummyId, airdropId, IdOf(Mate)}) {
            losses.push_back(1000 - HealthOn(*server, unit));
            SetHealth(unit, 1000);
        }
        return losses;
    }
};

// The owner explodes at (-2, 0, 0); the wall stands across x = -5.
TEST_F(AstralShiftTest, TheExplosionReachesEnemiesInSightAndDummiesAndAirdropsFartherThroughWalls) {
    Begin();
    struct Case {
        const char* Name;
        Vector3 Enemy, Dummy, Airdrop;
        std::vector<std::int32_t> Losses; // enemy, dummy, airdrop, mate
    };
    // Measured from the explosion, the enemy is hit at 4.4 m and missed at 4.6 m, the dummy hit at
    // 4.6 m and missed at 5.1 m, the airdrop hit at 5.9 m and missed at 6.1 m. In the last case
    // the enemy is only 3.5 m away, so nothing but the wall spares it.
    const std::vector<Case> cases = {
        {"just inside", {-2, 0, 4.4F}, {-6.6F, 0, 0}, {-2, 0, -5.9F}, {160, 160, 160, 0}},
        {"just outside", {-2, 0, 4.6F}, {-2, 0, -5.1F}, {-8.1F, 0, 0}, {0, 0, 0, 0}},
        {"behind the wall", {-5.5F, 0, 0}, {20, 0, 20}, {20, 0, -20}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        PlaceUser(Owner, {-2, 0, 0});
        PlaceUser(Mate, {-1, 0, 0});
        PlaceUser(Enemy, c.Enemy);
        PlaceUnit(dummyId, c.Dummy);
        PlaceUnit(airdropId, c.Airdrop);
        Shift();
        EXPECT_EQ(Losses(), c.Losses) << c.Name;
        EXPECT_TRUE(Modifiers(Owner).empty()) << c.Name;
    }
}

TEST_F(AstralShiftTest, OnlyAShiftThatRunsOutExplodesAndAnAstralEnemyIsSpared) {
    Begin();
    PlaceUser(Enemy, {0, 0, 2});
    Shift(false);
    EXPECT_EQ(Modifiers(Owner), Strings{"300001"});
    Remove(u1, "300001");
    // Waits past the moment the shift would have run out, so a late blast would show.
    Wait(3);
    EXPECT_EQ(Health(Enemy), 1000) << "removed before its time";

    Shift(false);
    // The enemy's own shift began after the owner's, so it still lasts when the owner's runs out.
    OnServer([&] { ModifiersOn(*server, IdOf(Enemy))->AddModifierOnServer("300001", 0, IdOf(Enemy), "test"); });
    Wait(3);
    EXPECT_EQ(Health(Enemy), 1000) << "in astral form itself";
}

TEST_F(AstralShiftTest, ASelectedMateIsShiftedAndTheBlastIsCreditedToItButAnEnemyIsNeverShifted) {
    Begin();
    PlaceUser(Mate, {1, 0, 0});
    PlaceUser(Enemy, {1, 0, 3});
    Select(IdOf(Mate));
    Shift(false);
    EXPECT_EQ(Modifiers(Mate), Strings{"300001"});
    EXPECT_TRUE(Modifiers(Owner).empty());
    Wait(3);
    // 1000 less the 160 at level 0.
    EXPECT_EQ(Health(Enemy), 840);
    EXPECT_EQ(OnServer([&] { return AgentOf(u2)->LastAttackedNetId.Get(); }), IdOf(Mate));

    Wait(1);
    Select(IdOf(Enemy));
    Shift(false);
    // With an enemy selected the shift falls back to the caster.
    EXPECT_EQ(Modifiers(Owner), Strings{"300001"});
    EXPECT_TRUE(Modifiers(Enemy).empty());
}

} // namespace
} // namespace VT::SpellMatch
