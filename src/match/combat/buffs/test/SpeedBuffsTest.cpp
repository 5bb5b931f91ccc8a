/*
 * Checks how speed modifiers combine into the movement's multiplier and how single speed buffs
 * change over time. The fixture gives the avatars a real Movement and registers the records before
 * Begin(). Multiplier() reads the combined result from that component, while SpeedOnServer() reads
 * the buffs' own speeds, for the curve and the charge. The needle and charge tests also count what
 * is triggered: the stun in the buff log and the "Break" event.
 */
#include "match/combat/buffs/test/BuffsTestSupport.h"

#include "engine/math/AnimationCurve.h"
#include "match/arena/Movement.h"
#include "match/combat/buffs/SpeedBuffs.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace VT::CombatTest {
namespace {

// The sign picks the kind and the magnitude is stored: -0.5 becomes IsPositive = false with a
// speed of 0.5.
std::shared_ptr<DC::BuffData> Speed(float speed) {
    return Buff<DC::MoveSpeedBuffData>([&](auto& d) {
        d.IsPositive = speed > 0;
        d.MoveSpeed = std::vector<float>{std::abs(speed)};
    });
}
// Takes the stun as a record of its own; "bigNeedle" passes null and has none.
std::shared_ptr<DC::BuffData> Needle(float slow, std::shared_ptr<DC::ModifierServerData> stun) {
    return Buff<DC::NeedleMoveSpeedBuffData>([&](auto& d) {
        d.MoveSpeed = std::vector<float>{slow};
        d.StunBuff = std::move(stun);
    });
}

// The avatars also carry the real movement, whose multiplier the speed buffs set.
struct SpeedBuffsTest : BuffMatch {
    SpeedBuffsTest() {
        AvatarExtras() = [](Engine::GameObject& root, Player&) { root.AddComponent<Movement>(); };
    }
    void SetUp() override {
        auto stun = ModifierRecord("needleStun", DC::StackMode::RESTART, {1}, {Stun("stunned")});
        records = {
            ModifierRecord("haste", DC::StackMode::RESTART, {100}, {Speed(0.3F)}),
            ModifierRecord("slow", DC::StackMode::RESTART, {100}, {Speed(-0.5F)}),
            ModifierRecord("chill", DC::StackMode::RESTART, {100}, {Speed(-0.3F)}),
            ModifierRecord("fading", DC::StackMode::RESTART, {2}, {Buff<DC::MoveSpeedBuffData>([](auto& d) {
                               d.MoveSpeed = std::vector<float>{0.5F};
                               // The factor falls from 1 to 0 over the modifier's relative time,
                               // so half way through its 2 s the slow is 0.5 * 0.5 = 0.25.
                               d.LifeTimeDynamic = Engine::AnimationCurve::Linear(0, 1, 1, 0);
                           })}),
            ModifierRecord("needle", DC::StackMode::SEPARATE, {100}, {Needle(0.3F, stun)}),
            ModifierRecord("bigNeedle", DC::StackMode::SEPARATE, {100}, {Needle(0.6F, nullptr)}),
            ModifierRecord("charge", DC::StackMode::RESTART, {100}, {Buff<DC::ChargeMoveSpeedBuffData>([](auto& d) {
                               d.Speed = 0.4F;
                               d.ActivateTimer = 2;
                           })}),
            ModifierRecord("stackedCharge", DC::StackMode::STACK, {100},
                           {Buff<DC::ChargeMoveSpeedBuffData>([](auto& d) {
                               d.Speed = 0.4F;
                               d.ActivateTimer = 2;
                           })}),
            stun,
        };
        Begin();
    }
    float Multiplier(Engine::Testing::Peer& peer) {
        return peer.Run([&] { return target->GetComponent<Movement>()->SpeedMultiplier(); });
    }
    // A plain sum over the speed buffs, without the rules by which hastes and slows combine. It
    // equals the effective change while a single speed buff is on the target, as in the tests that
    // use it.
    float SpeedOnServer() {
        return OnServer([&] {
            float speed = 0;
            Mods(target)->BuffContainer.ForEach<Exp::IMoveSpeedBuff>(
                [&](Exp::IMoveSpeedBuff* b) { speed += b->GetSpeed(); });
            return speed;
        });
    }
    void Clear() {
        OnServer([&] { Mods(target)->RemoveAllModifiersOnServer(); });
        harness->Step(2);
    }
};

TEST_F(SpeedBuffsTest, AHasteOverridesSlowsWhichDoNotAddUpButOneSendersNeedlesDo) {
    struct Applied {
        const char* Modifier;
        Player* Sender;
    };
    struct Case {
        const char* Name;
        std::vector<Applied> Modifiers;
        float Multiplier;
    };
    // The numbers start from 1. A haste of 0.3 hides the slow: 1.3. Of the slows 0.3 and 0.5 the
    // stronger counts: 0.5. Needles of one sender add up: 1 - 2 * 0.3 = 0.4, while those of two
    // senders do not: 1 - 0.3 = 0.7. Two needles of 0.6 would give -0.2 and stop at 0.
    const std::vector<Case> cases = {
        {"a haste and a slow", {{"haste", attacker}, {"slow", attacker}}, 1.3F},
        {"two casters' slows", {{"chill", attacker}, {"slow", target}}, 0.5F},
        {"one sender's two needles", {{"needle", attacker}, {"needle", attacker}}, 0.4F},
        {"two senders' needles", {{"needle", attacker}, {"needle", target}}, 0.7F},
        {"needles below -1", {{"bigNeedle", attacker}, {"bigNeedle", attacker}}, 0.0F},
    };
    for (const Case& c : cases) {
        for (const Applied& applied : c.Modifiers) {
            Apply(target, applied.Modifier, applied.Sender);
        }
        EXPECT_NEAR(Multiplier(*server), c.Multiplier, 1e-5) << c.Name;
        EXPECT_NEAR(Multiplier(*targetClient), c.Multiplier, 1e-5) << c.Name << ", on the owner's client";
        // A leftover modifier would shift the next case, so the return to 1 is checked as well.
        Clear();
        EXPECT_FLOAT_EQ(Multiplier(*server), 1.0F) << c.Name << " removed";
    }
}

TEST_F(SpeedBuffsTest, ASpeedFollowsItsCurveOverTheModifiersTime) {
    Apply(target, "fading");
    // The slow fades by 0.5 * 0.1 / 2 = 0.025 per step of 0.1 s, so the tolerance of 0.06 allows
    // for about two steps of offset.
    EXPECT_NEAR(SpeedOnServer(), -0.5F, 0.06F) << "full slow at the start";
    harness->Step(9);
    EXPECT_NEAR(SpeedOnServer(), -0.25F, 0.06F) << "half way";
    harness->Step(8);
    EXPECT_NEAR(SpeedOnServer(), 0.0F, 0.06F) << "no slow at the end";
}

TEST_F(SpeedBuffsTest, TheFourthNeedleOfOneSenderStunsOnce) {
    auto stuns = [&] {
        return OnServer([&] { return std::count(BuffLog().begin(), BuffLog().end(), std::string("+stunned t0")); });
    };
    OnServer([&] { BuffLog().clear(); });
    // Three needles of the attacker and one of the target make four on the avatar, but no sender
    // has four yet. The attacker's next one is its fourth and brings the stun.
    for (int i = 0; i < 3; ++i) {
        Apply(target, "needle", attacker);
    }
    Apply(target, "needle", target);
    EXPECT_EQ(stuns(), 0) << "three of one sender and one of another";
    Apply(target, "needle", attacker);
    EXPECT_EQ(stuns(), 1);
    EXPECT_TRUE(Active(target, "needleStun"));
    Apply(target, "needle", attacker);
    harness->Step(2);
    EXPECT_EQ(stuns(), 1) << "the fifth does not stun again";
}

TEST_F(SpeedBuffsTest, AChargeSpeedsUpAfterItsTimeWithoutFightingAndAHitDropsIt) {
    RecordEvents(target);
    Apply(target, "charge");
    harness->Step(16);
    EXPECT_FLOAT_EQ(SpeedOnServer(), 0.0F) << "1.8 s";
    harness->Step(4);
    EXPECT_FLOAT_EQ(SpeedOnServer(), 0.4F) << "just over 2 s";
    // The hit takes the gained speed back at once and raises "Break". After the removal another
    // hit must add no event, which shows that the buff no longer listens.
    Hit(1);
    EXPECT_FLOAT_EQ(SpeedOnServer(), 0.0F);
    harness->Step(2);
    EXPECT_EQ(events, std::vector<std::string>{"charge:Break"});
    Remove(target, "charge");
    Hit(1);
    harness->Step(2);
    EXPECT_EQ(events.size(), 1U) << "no reaction after the end";
}

TEST_F(SpeedBuffsTest, AStackedChargeReleasesEveryBindingAtItsEnd) {
    RecordEvents(target);
    Apply(target, "stackedCharge");
    // The second application stacks onto the first. One hit still gives one "Break", so the stack
    // shares one binding, and the last hit shows that this one is released too.
    Apply(target, "stackedCharge");
    Hit(1);
    harness->Step(2);
    EXPECT_EQ(events, std::vector<std::string>{"stackedCharge:Break"}) << "one binding, whatever the stacks";
    Remove(target, "stackedCharge");
    Hit(1);
    harness->Step(2);
    EXPECT_EQ(events.size(), 1U);
}

} // namespace
} // namespace VT::CombatTest
