// Passive regeneration on the server, cut by hits, added to by effects, switched off by a knock-down.
#include "match/session/damage/RegenerationBehaviour.h"
#include "match/session/damage/test/DamageTestSupport.h"

#include "engine/core/GameObject.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace VT::MatchTest {
namespace {

using namespace Gameplay::Model;

// Every check here is made on the second player's component on the server, and Attack supplies the
// hits that cut its healing.
struct RegenerationTest : DamageMatch {
    static constexpr int Second = 10;
    RegenerationBehaviour* regeneration = nullptr;
    std::vector<std::string> reports;

    void SetUp() override {
        Begin(0, true);
        regeneration = OnServer([&] { return second->GetComponent<RegenerationBehaviour>(); });
        ASSERT_NE(regeneration, nullptr);
        OnServer([&] {
            // Full health is 1000, so a share of 0.01 heals 10 a tick.
            regeneration->RegenerationValue = 0.01F;
            regeneration->PassiveRegenerationDelay = 3;
            DamageServices::Current().ReportAction = [&](const std::string& action, std::uint32_t target,
                                                         std::uint32_t caster, std::int32_t full, std::int32_t applied,
                                                         const std::string& reason) {
                // The first number is 1 when target and caster are the same unit, so a self-heal
                // reads as "heal 1 ...".
                reports.push_back(action + " " + std::to_string(target == caster) + " " + std::to_string(full) + " " +
                                  std::to_string(applied) + " " + reason);
            };
            // Starting at 500 leaves room to heal, so the gains below are not capped by full
            // health.
            AgentOf(second)->RemainHealth = 500;
        });
    }
    std::int32_t Health() {
        return OnServer([&] { return AgentOf(second)->RemainHealth.Get(); });
    }
    // Health gained over the next whole second.
    std::int32_t GainOverASecond() {
        const std::int32_t before = Health();
        harness->Step(Second);
        return Health() - before;
    }
};

TEST_F(RegenerationTest, TicksAShareOfFullHealthAndOneAfterAHitUntilTheDelayRunsOut) {
    EXPECT_EQ(GainOverASecond(), 10);
    Attack(first, second, 100);
    EXPECT_EQ(GainOverASecond(), 1);
    harness->Step(Second);
    // This hit lands 2 s after the first, inside its 3 s delay.
    Attack(first, second, 100);
    EXPECT_EQ(GainOverASecond(), 1) << "the second hit set the flag again";
    harness->Step(Second / 2);
    // By now 3.5 s have passed since the first hit but only 1.5 s since the second, so the full 10
    // shows that a later hit does not restart the delay.
    EXPECT_EQ(GainOverASecond(), 10) << "the first hit's delay cleared it";
    OnServer([&] {
        // The share is now 0.1 health, which is raised to 1. From 998 two ticks reach 1000 and the
        // third has nothing left to add.
        regeneration->RegenerationValue = 0.0001F;
        AgentOf(second)->RemainHealth = 998;
    });
    EXPECT_EQ(GainOverASecond(), 1) << "never below one";
    EXPECT_EQ(GainOverASecond(), 1);
    EXPECT_EQ(GainOverASecond(), 0) << "full";
}

TEST_F(RegenerationTest, EffectsAddToEachTickAndTheirTotalIsReportedOnceTheyEnd) {
    // The effect brings 25 a second on top of the passive 10.
    OnServer([&] { StatusOf(second)->Regenerations = {{5, 2}}; });
    EXPECT_EQ(GainOverASecond(), 35);
    EXPECT_EQ(GainOverASecond(), 35);
    EXPECT_TRUE(reports.empty());
    OnServer([&] { StatusOf(second)->Regenerations.clear(); });
    EXPECT_EQ(GainOverASecond(), 10);
    EXPECT_EQ(GainOverASecond(), 10);
    // Two seconds at 35 make the 70. The total includes the passive share healed while the effect
    // ran, but not the plain ticks after it ended.
    EXPECT_EQ(reports, std::vector<std::string>{"heal 1 70 70 300017"});
}

TEST_F(RegenerationTest, SwitchedOffHealsNothing) {
    // No hit has landed and health is 500, so a gain of 10 would be due if the switch had no
    // effect.
    OnServer([&] { regeneration->SetRegenerationActive(false); });
    EXPECT_EQ(GainOverASecond(), 0);
}

} // namespace
} // namespace VT::MatchTest
