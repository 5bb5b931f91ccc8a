// The cast bar's timing on the manual clock.
#include "match/hud/controls/CastBar.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/time/Clock.h"

#include <gtest/gtest.h>

#include <memory>

namespace VT::Hud {
namespace {

struct CastBarTest : ::testing::Test {
    std::shared_ptr<Engine::ManualClock> clock = std::make_shared<Engine::ManualClock>();
    Engine::Runtime runtime{clock};
    CastBar* bar = Engine::GameObject::Create("CastBar").AddComponent<CastBar>();

    CastBarTest() {
        // A fixed round trip of 120 ms, so the average is known and adds 0.12 s to a cast.
        bar->RoundTrip = [] { return std::optional<int>(120); };
    }
    // Frames of 10 ms until the bar is full; the time it took.
    double FillTime() {
        double seconds = 0;
        // The limit of 5 s ends the count if the bar never fills.
        while (bar->Shown() && seconds < 5) {
            runtime.RunFrames(1, 0.01);
            seconds += 0.01;
        }
        return seconds;
    }
};

TEST_F(CastBarTest, TheBarFillsForThePreparationPlusTheAverageRoundTrip) {
    runtime.RunFrames(1, 0.01);
    // Within the first second there is no average yet.
    bar->StartCast(0.5F);
    // The tolerance is a little over one frame of 10 ms, the finest the count can resolve.
    EXPECT_NEAR(FillTime(), 0.5, 0.011);
    EXPECT_TRUE(bar->FinishShown());
    // One second lets the finish flash end and the first average form. The next cast then takes
    // 0.5 + 0.12 = 0.62 s.
    runtime.RunFrames(100, 0.01);
    EXPECT_FALSE(bar->FinishShown());
    EXPECT_NEAR(bar->AverageRtt(), 120, 1e-3);
    bar->StartCast(0.5F);
    EXPECT_NEAR(FillTime(), 0.62, 0.011);
}

TEST_F(CastBarTest, LosingCastControlHidesTheBarWithoutTheFlashAndTheNextCastStartsAfresh) {
    runtime.RunFrames(1, 0.01);
    bar->StartCast(1);
    // Half of the one-second cast, so the bar is partly filled when control is lost.
    runtime.RunFrames(50, 0.01);
    EXPECT_GT(bar->Width(), bar->_defaultSize.x);
    bar->OnCastControlLost();
    EXPECT_FALSE(bar->Shown());
    EXPECT_FALSE(bar->FinishShown());
    EXPECT_FLOAT_EQ(bar->Width(), bar->_defaultSize.x);
    bar->StartCast(0.3F);
    // Only 0.51 s had passed when this cast began, too early for an average, so it takes its bare
    // 0.3 s.
    EXPECT_NEAR(FillTime(), 0.3, 0.011);
}

} // namespace
} // namespace VT::Hud
