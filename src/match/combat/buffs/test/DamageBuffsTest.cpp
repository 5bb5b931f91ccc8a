/*
 * Checks damage, resist, healing and immortality buffs through exact health figures in a running
 * match. SetUp fills the record list with small named modifiers and then begins the match, which
 * leaves both avatars at 1000 health. Tests apply modifiers by id on the server, strike through
 * the attacker's damage agent and read the health left. Health and active modifiers carry over
 * from one step of a test to the next, so each expected number depends on the steps before it.
 */
#include "match/combat/buffs/test/BuffsTestSupport.h"

#include "engine/core/Transform.h"
#include "match/combat/buffs/DamageBuffs.h"
#include "match/combat/hand/MeleeBehaviourModel.h"
#include "match/session/damage/DamageAgent.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace VT::CombatTest {
namespace {

// The value is the share added to a hit: 0.2 turns 100 into 120. The one-entry list serves level
// 0, at which these tests apply their modifiers.
std::shared_ptr<DC::BuffData> Damage(float value) {
    return Buff<DC::DamageBuffData>([&](auto& d) { d.DamageMultiplier = std::vector<float>{value}; });
}
// Here the value is a step that each activation adds to a stored bonus.
std::shared_ptr<DC::BuffData> Eternal(float value) {
    return Buff<DC::EternalDamageBuffData>([&](auto& d) { d.DamageMultiplier = std::vector<float>{value}; });
}
// The value is the share of the damage that still gets through, not the share taken off: 0.7 lets
// 70 of 100 pass.
std::shared_ptr<DC::BuffData> Resist(float value) {
    return Buff<DC::DamageResistBuffData>([&](auto& d) { d.DamageResistMultiplier = std::vector<float>{value}; });
}

struct DamageBuffsTest : BuffMatch {
    void SetUp() override {
        // The health figures are exact: no passive regeneration adds to them.
        MatchTest::AvatarWithout().insert("RegenerationBehaviour");
        // The records have to be in place before Begin, which starts the match.
        records = {
            ModifierRecord("rage", DC::StackMode::RESTART, {100}, {Damage(0.2F)}),
            ModifierRecord("fury", DC::StackMode::RESTART, {100}, {Damage(0.5F)}),
            ModifierRecord("resist", DC::StackMode::RESTART, {100}, {Resist(0.7F)}),
            ModifierRecord("rune", DC::StackMode::RESTART, {100}, {Eternal(0.1F)}),
            ModifierRecord("runeHalf", DC::StackMode::RESTART, {100}, {Eternal(0.5F)}),
            ModifierRecord("heal", DC::StackMode::RESTART, {100},
                           {Ticking(1, Buff<DC::ChangeHitPointValueBuffData>([](auto& d) {
                                        d.IsPositive = true;
                                        // The tick decorator multiplies this by the number of the
                                        // tick, so the heals are 10, 20, 30.
                                        d.ValueList = std::vector<std::int32_t>{10};
                                    }))}),
            ModifierRecord("flatOnce", DC::StackMode::RESTART, {100},
                           {Buff<DC::ChangeHitPointValueBuffData>([](auto& d) {
                               // The same change without the decorator, to show that a flat value
                               // then heals nothing.
                               d.IsPositive = true;
                               d.ValueList = std::vector<std::int32_t>{10};
                           })}),
            ModifierRecord("relative", DC::StackMode::RESTART, {100},
                           {Buff<DC::ChangeHitPointValueBuffData>([](auto& d) {
                               d.IsPositive = true;
                               d.UseRelativeValue = true;
                               d.Percent = 15;
                           })}),
            ModifierRecord("burn", DC::StackMode::RESTART, {100}, {Buff<DC::ChangeHitPointValueBuffData>([](auto& d) {
                               // IsPositive is left at its default here, which makes the change a
                               // hit instead of a heal.
                               d.ValueList = std::vector<std::int32_t>{30};
                           })}),
            ModifierRecord("walk", DC::StackMode::RESTART, {100}, {Buff<DC::DamageByMoveDistanceBuffData>([](auto& d) {
                               d.CheckRate = 0.2F;
                               d.TriggerDistance = std::vector<float>{2};
                               // The total is dealt in TickCount parts, one per TriggerDistance
                               // covered: 100 / 10 = 10 damage for every 2 units.
                               d.TotalDamage = std::vector<std::int32_t>{100};
                               d.TickCount = std::vector<std::int32_t>{10};
                           })}),
            ModifierRecord("extra", DC::StackMode::RESTART, {100}, {Buff<DC::AdditionalDamageBuffData>([](auto& d) {
                               d.Id = "extraHit";
                               d.AdditionalDamageList = std::vector<std::int32_t>{7};
                           })}),
            ModifierRecord("extraEvery", DC::StackMode::RESTART, {100},
                           {Buff<DC::AdditionalDamageBuffData>([](auto& d) {
                               d.Id = "extraEveryHit";
                               d.IsOneOff = false;
                               d.AdditionalDamageList = std::vector<std::int32_t>{7};
                           })}),
            ModifierRecord("sharp", DC::StackMode::RESTART, {100}, {Buff<DC::MeleeDamageBuffData>([](auto& d) {
                               d.IsPositive = true;
                               d.Damage = std::vector<std::int32_t>{5};
                           })}),
            ModifierRecord("immortal", DC::StackMode::RESTART, {100}, {Buff<DC::ImmortalityBuffData>([](auto& d) {
                               // This damage is not dealt while the modifier lasts but when it
                               // ends.
                               d.DamageList = std::vector<std::int32_t>{40};
                           })}),
            ModifierRecord("godlike", DC::StackMode::RESTART, {100}, {Buff<DC::GodLikeBuffData>()}),
            ModifierRecord("halfHeal", DC::StackMode::RESTART, {100},
                           {Buff<DC::HealMultiplierBuffData>([](auto& d) { d.Multiplier = 0.5F; })}),
        };
        Begin();
    }
    void Move(Player* player, Engine::Vector3 to) {
        OnServer([&] { player->transform().setPosition(to); });
    }
};

TEST_F(DamageBuffsTest, DamageBuffsMultiplyOutgoingHitsAndAResistKeepsItsShareWhileClientsSeeTheStatus) {
    EXPECT_EQ(Hit(100), 100);
    Apply(attacker, "rage");
    Apply(attacker, "fury");
    // The multipliers compound: 100 x 1.2 x 1.5 = 180, where adding the two bonuses would give
    // 170.
    EXPECT_EQ(Hit(100), 180) << "1.2 x 1.5";
    Apply(target, "resist");
    EXPECT_EQ(Hit(100), 126) << "70 % of 180";
    // Each client looks at both avatars, so the status must reach the other player's client as
    // well as the carrier's own.
    for (Engine::Testing::Peer* client : {attackerClient, targetClient}) {
        EXPECT_TRUE(client->Run([&] {
            auto* mods = ModifiersOn(*client, attacker->AsNetId());
            return mods->Status.Check<Exp::IDamageBuff>() && mods->Status.Check<Exp::IRageFFA>();
        }));
        EXPECT_TRUE(client->Run(
            [&] { return ModifiersOn(*client, target->AsNetId())->Status.Check<Exp::IDamageResistBuff>(); }));
    }
    Remove(attacker, "rage");
    Remove(attacker, "fury");
    Remove(target, "resist");
    EXPECT_EQ(Hit(100), 100);
    // With all three modifiers gone, a buff still counted here would have been left behind in a
    // container by its modifier.
    EXPECT_EQ(
        OnServer([&] { return Mods(attacker)->BuffContainer.TotalCount() + Mods(target)->BuffContainer.TotalCount(); }),
        0U);
}

TEST_F(DamageBuffsTest, AnEternalDamageBuffGrowsWithEveryActivationAndKeepsItsValue) {
    for (int i = 0; i < 3; ++i) {
        Apply(attacker, "rune");
    }
    EXPECT_EQ(OnServer([&] { return Mods(attacker)->DamageBuffValues().size(); }), 1U);
    // Three activations of 0.1 make 0.3, held in a single entry and not in one entry per
    // activation.
    EXPECT_NEAR(OnServer([&] { return Mods(attacker)->DamageBuffValues().at(0); }), 0.3F, 1e-5);
    Remove(attacker, "rune");
    Apply(attacker, "rune");
    // Removal does not reset the growth: the new activation adds 0.1 to the kept 0.3.
    EXPECT_NEAR(OnServer([&] { return Mods(attacker)->DamageBuffValues().at(0); }), 0.4F, 1e-5);
}

TEST_F(DamageBuffsTest, ATickingHealGrowsWithEachTickTimesTheRuneFactorAndARelativeHealAsksItsPercent) {
    struct Case {
        bool Rune;
        std::vector<std::int32_t> Healed;
    };
    // The factor of the rune is 1 + 0.5, so 10, 20, 30 become 15, 30, 45.
    for (const Case& c : {Case{false, {10, 20, 30}}, Case{true, {15, 30, 45}}}) {
        if (c.Rune) {
            Apply(target, "runeHalf");
        }
        // Starting at 500 leaves room below the full 1000, so no heal is cut short.
        SetHealth(target, 500);
        Apply(target, "heal", target);
        std::vector<std::int32_t> healed;
        std::int32_t before = Health(target);
        for (int tick = 0; tick < 3; ++tick) {
            harness->Step(10);
            healed.push_back(Health(target) - before);
            // Moving the baseline makes each figure the heal of one tick and not the sum so far.
            before = Health(target);
        }
        EXPECT_EQ(healed, c.Healed) << (c.Rune ? "with" : "without") << " the rune";
        Remove(target, "heal");
    }
    SetHealth(target, 500);
    Apply(target, "flatOnce", target);
    EXPECT_EQ(Health(target), 500) << "outside the tick decorator the tick count is 0";
    Apply(target, "relative", target);
    // The rune from the second case is still active, yet the heal is exactly 150, so a relative
    // heal does not take the rune's factor.
    EXPECT_EQ(Health(target), 650) << "15 % of 1000";
    Apply(target, "halfHeal");
    // The heal came with the activation, so the modifier is taken off and applied again for the
    // multiplier to act on a new one: 150 x 0.5 = 75, and 650 + 75 = 725.
    Remove(target, "relative");
    Apply(target, "relative", target);
    EXPECT_EQ(Health(target), 725) << "the carrier's heal multiplier halves it";
}

TEST_F(DamageBuffsTest, ANegativeChangeHitsTheCarrierFromTheSender) {
    Apply(target, "burn", attacker);
    EXPECT_EQ(Health(target), 970);
}

TEST_F(DamageBuffsTest, EachRunReportsOnlyTheStatsItsBuffsWroteWithThisRunsValues) {
    std::vector<std::string> reports;
    OnServer([&] {
        Mods(target)->OnModifierDeactivate.Subscribe(
            [&](std::uint32_t, std::uint32_t, std::string id, std::string, bool, std::map<std::string, float> stats) {
                std::string report = id;
                // The map is sorted by name, with capitals before small letters, which fixes the
                // order within a report. Values are rounded, so a duration of a few frames prints
                // as 0.
                for (const auto& [name, value] : stats) {
                    report += " " + name + "=" + std::to_string(std::lround(value));
                }
                reports.push_back(report);
            });
    });
    for (int run = 0; run < 2; ++run) {
        Apply(target, "burn", attacker);
        Remove(target, "burn");
    }
    Apply(target, "relative", target);
    Remove(target, "relative");
    // The second burn reports 30 and not 60, so the stats start afresh with each run, and the
    // heal's report has no damage entries. The two burns left the target at 940, so of the 150
    // asked for only the missing 60 counts as healed.
    EXPECT_EQ(reports, (std::vector<std::string>{
                           "burn DAMAGE_AMOUNT=30 DAMAGE_DEALED=30 balance_duration=100 duration=0",
                           "burn DAMAGE_AMOUNT=30 DAMAGE_DEALED=30 balance_duration=100 duration=0",
                           "relative HEAL_DEALED=60 balance_duration=100 duration=0",
                       }));
}

TEST_F(DamageBuffsTest, WalkingDealsItsPartsPerTriggerDistanceKeepsTheRestAndEndsAtTheTotal) {
    Move(target, {0, 0, 0});
    Apply(target, "walk", attacker);
    Move(target, {5, 3, 0});
    harness->Step(3);
    EXPECT_EQ(Health(target), 980) << "5 units: two parts of 10, 1 unit kept (the height is not counted)";
    Move(target, {5.05F, 0, 0});
    harness->Step(3);
    // The short step must not move the point from which distance is measured. Measured from 5,
    // this move adds 1 to the 1 unit kept and completes a part; measured from 5.05 it would give
    // 1.95, short of the 2 needed.
    Move(target, {6, 0, 0});
    harness->Step(3);
    EXPECT_EQ(Health(target), 970) << "1 kept + 1 walked (the 0.05 step was not counted)";
    // These 24 units would be worth 12 parts, but 3 of the 10 are spent, so the remaining 7 take
    // 970 down to 900 and the modifier ends by itself.
    Move(target, {30, 0, 0});
    harness->Step(3);
    EXPECT_EQ(Health(target), 900) << "never more than the total";
    EXPECT_FALSE(Active(target, "walk"));
}

TEST_F(DamageBuffsTest, AnAdditionalHitFollowsTheFirstHitOnlyWhenOneOff) {
    Apply(attacker, "extra");
    // The return value covers the weapon hit alone; the extra 7 shows up only in the health.
    EXPECT_EQ(Hit(10), 10);
    EXPECT_EQ(Health(target), 983) << "10 and the extra 7";
    Hit(10);
    EXPECT_EQ(Health(target), 973) << "the one-off hit fired already";
    // The spent buff no longer reports its kind, although the test has not removed the modifier.
    EXPECT_FALSE(OnServer([&] { return Mods(attacker)->Status.Check<Exp::IAdditionalDamageBuff>(); }));
}

TEST_F(DamageBuffsTest, AnAdditionalHitThatIsNotOneOffFollowsEveryHitButItsOwn) {
    Apply(attacker, "extraEvery");
    Hit(10);
    EXPECT_EQ(Health(target), 983) << "10 and 7, which does not trigger itself";
    // The buff must recognise its own hit, since skipping all damage with the Modifier reason
    // would miss this one. Both hits cost 17: 1000, 983, 966.
    Hit(10, DamageReason::Modifier);
    EXPECT_EQ(Health(target), 966) << "another modifier's damage triggers it";
}

// The avatars also carry melee.
struct MeleeDamageBuffTest : DamageBuffsTest {
    // The extras are set in the constructor because the inherited SetUp goes on to start the match
    // and needs them by then.
    MeleeDamageBuffTest() {
        AvatarExtras() = [](Engine::GameObject& root, Player&) {
            root.AddComponent<Gameplay::Model::MeleeBehaviourModel>();
        };
    }
};

TEST_F(MeleeDamageBuffTest, AMeleeBonusAddsToEverySwingWhileItLasts) {
    auto bonus = [&] {
        return OnServer([&] { return attacker->GetComponent<Gameplay::Model::MeleeBehaviourModel>()->BonusDamage; });
    };
    Apply(attacker, "sharp");
    EXPECT_EQ(bonus(), 5);
    // The bonus is a plain sum on the melee component, so a restart that only added again would
    // leave 10.
    Apply(attacker, "sharp");
    EXPECT_EQ(bonus(), 5) << "a restart takes it back first";
    Remove(attacker, "sharp");
    EXPECT_EQ(bonus(), 0);
}

TEST_F(DamageBuffsTest, ImmortalityTurnsAwayHitsAndAnEnemysEndsWithItsHit) {
    Apply(target, "godlike");
    EXPECT_EQ(Hit(100), 0);
    EXPECT_TRUE(
        targetClient->Run([&] { return Gameplay::Model::DamageAgent::Find(target->AsNetId())->IsGodlike.Get(); }));
    Remove(target, "godlike");
    // The first hit that lands takes the target to 900, the base for the last figure.
    EXPECT_EQ(Hit(100), 100);
    Apply(target, "immortal", attacker);
    EXPECT_EQ(Hit(100), 0);
    // Ending the modifier clears the immortality first and deals the 40 afterwards, giving 900 -
    // 40 = 860. In the other order the target would turn the hit away and stay at 900.
    Remove(target, "immortal");
    EXPECT_EQ(Health(target), 860) << "the enemy's 40 lands once the flag is cleared";
}

} // namespace
} // namespace VT::CombatTest
