/*
 * Checks how active modifiers change what a damage agent does, using the real agent and the real
 * modifiers component on the server. Each test applies or removes a modifier on the target, steps
 * the match, then reads the effect through a hit, a status query or a target search. The agent
 * asks the modifiers through the IDamageStatus interface, so the two must point at the same
 * object. The target's health is refilled before each hit to keep hits independent.
 */
#include "testing/match/CombatFixture.h"

#include "core/util/IdHelper.h"
#include "match/session/GameSession.h"
#include "match/session/damage/DamageAgent.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace VT::CombatTest {
namespace {

using Gameplay::Model::DamageAgent;
using Gameplay::Model::IDamageStatus;

// A running match of u1 and u2 (on two teams) whose real damage agents read the real modifiers.
struct DamageStatusTest : CombatFixture {
    Player* attacker = nullptr;
    Player* target = nullptr;

    void SetUp() override {
        // The astral probe carries the IAstral interface, while the haste probe is a plain one
        // that should change no damage. Invisibility uses the real buff data, since the target
        // search has to react to it.
        records = {ModifierRecord("astral", DC::StackMode::RESTART, {100}, {ProbeOf<Exp::IAstral>("astral")}),
                   ModifierRecord("haste", DC::StackMode::RESTART, {100}, {Probe("haste")}),
                   ModifierRecord("invis", DC::StackMode::RESTART, {100}, {std::make_shared<DC::InvisibleBuffData>()})};
        modes = {.Created = 100, .PreStart = 1, .Game = 1000, .MaximumPlayers = 2};
        StartCombat();
        Client("u1");
        Client("u2");
        ASSERT_TRUE(harness->StepUntil(
            [&] { return OnServer([&] { return session->State.Get(); }) == GameSessionState::InProgress; }, 200));
        attacker = ServerPlayer("u1");
        target = ServerPlayer("u2");
    }
    // Works on the target's server copy, with level 0 and sender 0. The two steps let the change
    // take effect before the caller looks.
    void Apply(const std::string& modifier) {
        OnServer([&] { ModifiersOn(*server, target->AsNetId())->AddModifierOnServer(modifier, 0, 0, "card"); });
        harness->Step(2);
    }
    void Remove(const std::string& modifier) {
        OnServer([&] { ModifiersOn(*server, target->AsNetId())->RemoveModifierOnServer(modifier); });
        harness->Step(2);
    }
    // What a hit of 10 on the target at full health deals.
    std::int32_t Hit(std::string_view dataId, DamageReason reason) {
        return OnServer([&] {
            // Refilled each time so that a row of hits cannot wear the target down and change a
            // later result. The return value is the damage AttackOther reports as dealt.
            AgentOf(target)->FullHealth = 1000;
            AgentOf(target)->RemainHealth = 1000;
            return AgentOf(attacker)->AttackOther(target->AsNetId(), 10, std::string(dataId), reason, "Card", {}, 0, {},
                                                  false, false);
        });
    }
};

TEST_F(DamageStatusTest, AnAstralModifierTurnsAwayEveryHitButTheZoneAndTheStarbeamUntilItEnds) {
    struct Case {
        const char* Name;
        std::string_view Id;
        DamageReason Reason;
        std::int32_t Astral;
    };
    // The last column is the damage expected in astral form. The zone differs from the weapon hit
    // only in its reason, and the starbeam only in its id, so each exception is tested by itself.
    const std::vector<Case> cases = {
        {"a weapon hit", "100001", DamageReason::Weapon, 0},
        {"a modifier's hit", "100001", DamageReason::Modifier, 0},
        {"the closing zone", "100001", DamageReason::DamageZone, 10},
        {"the starbeam", IdHelper::Ability::STARBEAM, DamageReason::Weapon, 10},
    };
    // Shows that each hit deals its full 10 without the modifier, so a 0 further down is the work
    // of the astral form.
    for (const Case& c : cases) {
        EXPECT_EQ(Hit(c.Id, c.Reason), 10) << c.Name << " before the modifier";
    }
    Apply("astral");
    EXPECT_TRUE(OnServer([&] { return AgentOf(target)->Status()->IsAstral(); }));
    for (const Case& c : cases) {
        EXPECT_EQ(Hit(c.Id, c.Reason), c.Astral) << c.Name << " in astral form";
    }
    // An explicit removal, as the modifier's 100 s would outlast the test.
    Remove("astral");
    for (const Case& c : cases) {
        EXPECT_EQ(Hit(c.Id, c.Reason), 10) << c.Name << " after the modifier";
    }
}

TEST_F(DamageStatusTest, TheAgentFindsTheModifiersAsItsStatusAndReadsWhichAreActive) {
    // Fetches the status anew on each call rather than keeping a pointer.
    auto status = [&] { return OnServer([&] { return AgentOf(target)->Status(); }); };
    // The cast turns the component's pointer into its interface part, so this compares object
    // identity: the agent reads the live component, not a copy.
    ASSERT_EQ(status(), static_cast<IDamageStatus*>(ModifiersOn(*server, target->AsNetId())));
    EXPECT_FALSE(OnServer([&] { return status()->IsModifierActive("haste"); }));
    Apply("haste");
    EXPECT_TRUE(OnServer([&] { return status()->IsModifierActive("haste"); }));
    // An id without a record counts as inactive; asking for it is no error.
    EXPECT_FALSE(OnServer([&] { return status()->IsModifierActive("unknown"); }));
    EXPECT_FALSE(OnServer([&] { return status()->IsAstral(); }));
    Remove("haste");
    EXPECT_FALSE(OnServer([&] { return status()->IsModifierActive("haste"); }));
    // No damage or resist buff yet: a hit deals what it is given.
    EXPECT_EQ(Hit("100001", DamageReason::Weapon), 10);
}

TEST_F(DamageStatusTest, AnInvisibleEnemyIsNoClosestTargetUntilARealHitShowsItForHalfASecond) {
    // With two players the target is the attacker's only candidate, so a null result means it was
    // passed over.
    auto closest = [&] { return OnServer([&] { return AgentOf(attacker)->FindClosestDamageAgent(true); }); };
    ASSERT_EQ(closest(), AgentOf(target));
    Apply("invis");
    EXPECT_EQ(closest(), nullptr) << "hidden from the attacker";
    // The hit must really land, since it is the damage that reveals the target. Invisibility hides
    // it from the search but does not protect it.
    ASSERT_EQ(Hit("100001", DamageReason::Weapon), 10);
    harness->Step(1);
    EXPECT_EQ(closest(), AgentOf(target)) << "the hit keeps it visible";
    // One step and then seven make 0.8 s since the hit, past the half second; the check above came
    // after only 0.1 s.
    harness->Step(7);
    EXPECT_EQ(closest(), nullptr) << "the half second ran out";
}

} // namespace
} // namespace VT::CombatTest
