/*
 * Runs health and mana regeneration modifiers on the target avatar of a test match and measures
 * their effect on the server. The fixture installs the real ManaBehaviour and fills the records
 * before Begin(), so a new record has to be added there too. Health is tested by difference: the
 * heal of one period with the modifier minus the heal without it, which keeps the avatar's passive
 * regeneration out of the expected numbers. Mana is tested by reading the multiplier, the cost
 * modifier, the amount and the pause flag directly.
 */
#include "match/combat/buffs/test/BuffsTestSupport.h"

#include "match/arena/ManaBehaviour.h"
#include "match/combat/buffs/RegenerationBuffs.h"
#include "match/session/damage/RegenerationBehaviour.h"

#include <gtest/gtest.h>

namespace VT::CombatTest {
namespace {

// The element type of the point list follows the argument, so callers spell it out:
// std::int32_t{5} gives a list of integers for health, 0.5F a list of floats for mana. Both lists
// get a single entry.
template <class Data> std::shared_ptr<DC::BuffData> PointsAndPercent(auto points, float percent) {
    return Buff<Data>([&](auto& d) {
        d.PointList = std::vector<decltype(points)>{points};
        d.PercentList = std::vector<float>{percent};
    });
}

// The avatars also carry the real mana (the health regeneration comes with the scene's avatar).
struct RegenerationBuffsTest : BuffMatch {
    RegenerationBuffsTest() {
        MatchTest::AvatarMana() = [](Engine::GameObject& root) -> AManaBehaviour* {
            return root.AddComponent<ManaBehaviour>();
        };
    }
    ~RegenerationBuffsTest() override {
        // The match goes first, while the hook is still set. The hook is reached through a
        // function and outlives the fixture, so it must be cleared here or later tests would find
        // it.
        harness.reset();
        MatchTest::AvatarMana() = nullptr;
    }
    void SetUp() override {
        records = {
            ModifierRecord("vitality", DC::StackMode::RESTART, {100},
                           {PointsAndPercent<DC::HealRegenerationBuffData>(std::int32_t{5}, 2)}),
            ModifierRecord("vitalityRune", DC::StackMode::RESTART, {100},
                           {PointsAndPercent<DC::EternalHealRegenerationBuffData>(std::int32_t{3}, 0)}),
            ModifierRecord("mystery", DC::StackMode::RESTART, {100},
                           {PointsAndPercent<DC::ManaRegenerationBuffData>(0.5F, 0)}),
            ModifierRecord("mysteryLess", DC::StackMode::RESTART, {100},
                           {PointsAndPercent<DC::ManaRegenerationBuffData>(0.25F, 0.1F)}),
            ModifierRecord("overload", DC::StackMode::RESTART, {100}, {Buff<DC::OverloadManaBuffData>()}),
            ModifierRecord("cheaper", DC::StackMode::RESTART, {100}, {Buff<DC::ManaCostModifierBuffData>([](auto& d) {
                               d.ManaCostModifierList = std::vector<std::int32_t>{-1};
                           })}),
            ModifierRecord("dearer", DC::StackMode::RESTART, {100}, {Buff<DC::ManaCostModifierBuffData>([](auto& d) {
                               d.ManaCostModifierList = std::vector<std::int32_t>{2};
                           })}),
        };
        Begin();
    }
    ManaBehaviour* Mana(Player* player) { return dynamic_cast<ManaBehaviour*>(player->ManaBehaviour.Get()); }
    // What one regeneration period heals on the server, from 500 of 1000.
    std::int32_t HealedInAPeriod() {
        // Starting again from 500 keeps an earlier heal out of the result and leaves room below
        // the maximum.
        SetHealth(target, 500);
        harness->Step(10);
        return Health(target) - 500;
    }
};

TEST_F(RegenerationBuffsTest, HealthRegenerationAddsItsPointsAndPercentToEveryStep) {
    harness->Step(10);
    const std::int32_t passive = HealedInAPeriod();
    Apply(target, "vitality");
    EXPECT_EQ(HealedInAPeriod() - passive, 25) << "5 + 2 % of 1000";
    EXPECT_TRUE(targetClient->Run(
        [&] { return ModifiersOn(*targetClient, target->AsNetId())->Status.Check<Exp::IVitalityFFA>(); }));
    Remove(target, "vitality");
    EXPECT_EQ(HealedInAPeriod(), passive);
    // Three starts at 3 points and 0 percent: 3 * 3 = 9 above the passive heal.
    for (int i = 0; i < 3; ++i) {
        Apply(target, "vitalityRune");
    }
    EXPECT_EQ(HealedInAPeriod() - passive, 9) << "3 per start, kept across restarts";
}

TEST_F(RegenerationBuffsTest, ManaBuffsSetTheRegenerationMultiplierTheCostAndTheOverload) {
    Apply(target, "mystery");
    Apply(target, "mysteryLess");
    EXPECT_NEAR(OnServer([&] { return Mana(target)->ManaRegenMultiplier(); }), 1.65F, 1e-5);
    Apply(target, "cheaper");
    // The two cost modifiers add up: -1 + 2 = 1.
    Apply(target, "dearer");
    EXPECT_EQ(OnServer([&] { return Mana(target)->CurrentManaCostModifier(); }), 1);
    // Lowered first, so that the jump to MaxMana under the overload is visible.
    OnServer([&] { Mana(target)->CurrentMana(2); });
    Apply(target, "overload");
    EXPECT_EQ(OnServer([&] { return Mana(target)->CurrentMana(); }), Mana(target)->MaxMana);
    EXPECT_TRUE(OnServer([&] { return Mana(target)->IsRegenPaused(); }));
    Remove(target, "overload");
    EXPECT_FALSE(OnServer([&] { return Mana(target)->IsRegenPaused(); }));
    Remove(target, "mystery");
    Remove(target, "mysteryLess");
    EXPECT_NEAR(OnServer([&] { return Mana(target)->ManaRegenMultiplier(); }), 1.0F, 1e-5);
}

} // namespace
} // namespace VT::CombatTest
