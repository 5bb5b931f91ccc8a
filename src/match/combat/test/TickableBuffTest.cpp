/*
 * Checks a buff that repeatedly switches an inner buff on and off while its modifier lasts. Begin
 * applies the modifier with the given buff, Run steps frames and stamps the inner buff's log
 * entries, and End removes the modifier and marks whatever that causes with "end" instead of a
 * time. The status count shows whether the inner buff is on at that moment.
 */
#include "testing/match/CombatFixture.h"

#include "match/combat/Modifier.h"

#include <gtest/gtest.h>

#include <cmath>

namespace VT::CombatTest {
namespace {

// Times are in seconds. The inner data is moved in, so the caller's pointer gives up its share.
std::shared_ptr<DC::BuffData> Ticking(float startDelay, float tick, float tickDuration,
                                      std::shared_ptr<DC::BuffData> inner) {
    auto data = std::make_shared<DC::TickableBuffData>();
    data->StartDelay = startDelay;
    data->Tick = tick;
    data->TickDuration = tickDuration;
    data->BuffData = std::move(inner);
    return data;
}

// The tickable decorator on a dedicated server's avatar, in frames of 0.1 s; a tick falls due in the frame after
// its time is reached, since the frame's step is taken after the check.
struct TickableBuffTest : CombatFixture {
    ModifiersBehaviour* mods = nullptr;
    std::vector<std::string> timeline;
    int frames = 0;

    void Begin(std::shared_ptr<DC::BuffData> buff) {
        records = {ModifierRecord("dot", DC::StackMode::RESTART, {10}, {std::move(buff)})};
        StartCombat(false, 0.1);
        Client("u1");
        mods = ModifiersOn(*server, ServerPlayer("u1")->AsNetId());
        OnServer([&] {
            BuffLog().clear();
            mods->AddModifierOnServer("dot", 0, 0, "card");
        });
    }
    void Run(double seconds) {
        for (int i = 0, n = static_cast<int>(std::lround(seconds * 10)); i < n; ++i) {
            harness->Step(1);
            ++frames;
            OnServer([&] {
                for (const auto& entry : BuffLog()) {
                    // A frame is ten hundredths, so frame 11 is written as 110.
                    timeline.push_back(entry + "@" + std::to_string(frames * 10));
                }
                BuffLog().clear();
            });
        }
    }
    void End() {
        OnServer([&] {
            mods->RemoveModifierOnServer("dot");
            for (const auto& entry : BuffLog()) {
                timeline.push_back(entry + "@end");
            }
        });
    }
    int Count() {
        return OnServer([&] { return mods->Status.CheckCount<Exp::ICastDisable>(); });
    }
};

// Times are in hundredths of a second since the application.
TEST_F(TickableBuffTest, TicksStartEverySecondForHalfASecondAndTheEndFinishesTheRunningTickFirst) {
    struct Case {
        double EndAt;
        std::vector<std::string> Expected;
    };
    // At 2.2 s the second tick is still on, so the removal ends it and then starts and ends a last
    // one. At 2.7 s it has already ended at 250, which leaves only the last pair for the removal.
    for (const Case& c : {Case{2.2, {"+s t1@110", "-s@160", "+s t2@210", "-s@end", "+s t3@end", "-s@end"}},
                          Case{2.7, {"+s t1@110", "-s@160", "+s t2@210", "-s@250", "+s t3@end", "-s@end"}}}) {
        // Both cases run in one fixture, so the log and the clock have to start over.
        timeline.clear();
        frames = 0;
        Begin(Ticking(0, 1, 0.5f, Stun("s")));
        Run(c.EndAt);
        End();
        EXPECT_EQ(timeline, c.Expected) << "ended at " << c.EndAt;
        EXPECT_EQ(Count(), 0) << "the final tick leaves no count behind";
        EXPECT_TRUE(OnServer([&] { return mods->CanCast(); }));
    }
}

TEST_F(TickableBuffTest, AStartDelayPostponesTheFirstTickAndALongTickIsFinishedBeforeTheNext) {
    Begin(Ticking(0.5f, 1, 1.5f, Stun("s")));
    Run(3.6);
    // Delay and period make 1.5 s, seen one frame later at 160. Each tick would last 1.5 s but the
    // next is due after 1 s, so it is cut off at 260 and 360, in the very frame that starts its
    // successor. The count therefore never adds up to 2.
    EXPECT_EQ(timeline, (std::vector<std::string>{"+s t1@160", "-s@260", "+s t2@260", "-s@360", "+s t3@360"}));
    EXPECT_EQ(Count(), 1);
    End();
    EXPECT_EQ(Count(), 0);
}

} // namespace
} // namespace VT::CombatTest
