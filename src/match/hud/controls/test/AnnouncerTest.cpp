// The announcer's strip and queue, on the manual clock.
#include "match/hud/controls/Announcer.h"
#include "match/hud/controls/JoystickGroupView.h"

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector2.h"
#include "engine/render/Sprite.h"
#include "engine/time/Clock.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace VT::Hud {
namespace {

// The strip on frames of 1/16 s: slides of 0.25 s (four frames) over 100 units at height 10, eased linearly,
// and a hold of 1.5 s.
struct AnnouncerTest : ::testing::Test {
    // 1/16 is exact in binary, so added frames meet the times without rounding: 4 frames are 0.25
    // s and 24 are 1.5 s. With a frame of 0.1 s the frame counts below could be off by one.
    static constexpr double Frame = 0.0625;
    std::shared_ptr<Engine::ManualClock> clock = std::make_shared<Engine::ManualClock>();
    // Members are built in the order of declaration, so the clock must stand above the runtime
    // that takes it.
    Engine::Runtime runtime{clock};
    std::shared_ptr<Engine::Sprite> normal = Engine::Sprite::Create("Normal", {10, 10});
    std::shared_ptr<Engine::Sprite> negative = Engine::Sprite::Create("Negative", {10, 10});
    Announcer* announcer = nullptr;

    AnnouncerTest() {
        Engine::GameObject& strip = Engine::CreateUIObject("Announcer");
        // The strip stays inactive while its parts and timings are filled in. It is switched on
        // once the announcer is complete, and one frame runs before a test begins.
        strip.SetActive(false);
        announcer = strip.AddComponent<Announcer>();
        announcer->_rect = &dynamic_cast<Engine::RectTransform&>(strip.transform());
        announcer->_canvasGroup = strip.AddComponent<Engine::CanvasGroup>();
        announcer->_background = Engine::CreateUIObject("Background", &strip.transform()).AddComponent<Engine::Image>();
        announcer->_tMesh = Engine::CreateUIObject("Text", &strip.transform()).AddComponent<Engine::Text>();
        announcer->_appearTime = 0.25F;
        announcer->_duration = 1.5F;
        announcer->_offsetX = 100;
        announcer->_offsetY = 10;
        // With a straight line from 0 to 1 the eased progress equals the share of time gone, so
        // half the slide's time is half its way.
        announcer->_animationCurve = Engine::AnimationCurve::Linear(0, 0, 1, 1);
        announcer->_backgroundSprite = normal;
        announcer->_negativeBackgroundSprite = negative;
        strip.SetActive(true);
        runtime.RunFrames(1, Frame);
    }
    std::string Text() const { return announcer->_tMesh->text(); }
    float Alpha() const { return announcer->_canvasGroup->alpha(); }
    Engine::Vector2 At() const { return announcer->_rect->anchoredPosition(); }
    // The texts the strip puts on screen over the seconds, each once, and only while it is not faded out.
    std::vector<std::string> Shown(double seconds) {
        // Only a text that differs from the last one recorded is added. A text that returns after
        // another is listed again, while the same text twice in a row counts once. Three seconds
        // are 48 frames.
        std::vector<std::string> shown;
        for (int i = 0; i < static_cast<int>(seconds / Frame); ++i) {
            runtime.RunFrames(1, Frame);
            if (Alpha() > 0 && (shown.empty() || shown.back() != Text())) {
                shown.push_back(Text());
            }
        }
        return shown;
    }
    // Frames until the show has ended.
    int UntilIdle() {
        int frames = 0;
        // The limit of 200 frames, 12.5 s, ends the loop when a show never finishes, so the
        // caller's checks fail instead of the test hanging.
        while (announcer->IsShowing() && frames < 200) {
            runtime.RunFrames(1, Frame);
            ++frames;
        }
        return frames;
    }
};

TEST_F(AnnouncerTest, ANoticeSlidesInStaysAndSlidesOutOnItsBackground) {
    announcer->Enqueue("A", true);
    // No frame has run since Enqueue: an idle strip takes the text and the background at once.
    EXPECT_EQ(Text(), "A");
    EXPECT_EQ(announcer->_background->sprite(), negative);
    std::vector<float> alphas;
    std::vector<float> xs;
    // Four frames of 1/16 s are the whole slide-in, so the last sample must be fully opaque and at
    // x = 0.
    for (int i = 0; i < 4; ++i) {
        runtime.RunFrames(1, Frame);
        alphas.push_back(Alpha());
        xs.push_back(At().x);
        EXPECT_FLOAT_EQ(At().y, 10) << "at the slide's height";
    }
    EXPECT_TRUE(std::is_sorted(alphas.begin(), alphas.end()));
    EXPECT_FLOAT_EQ(alphas.back(), 1);
    EXPECT_LT(xs.front(), 0) << "from the left";
    EXPECT_FLOAT_EQ(xs.back(), 0);
    // It holds for the duration, then slides out to the right.
    runtime.RunFrames(20, Frame);
    EXPECT_FLOAT_EQ(Alpha(), 1);
    EXPECT_FLOAT_EQ(At().x, 0);
    // The 4 frames of the slide and the 20 of the hold make 24, or 1.5 s. The whole show is 2 s,
    // 32 frames, so about 8 are left to count here.
    const int frames = 24 + UntilIdle();
    EXPECT_NEAR(frames * Frame, 0.25 + 1.5 + 0.25, Frame) << "in, hold, out";
    EXPECT_FLOAT_EQ(Alpha(), 0);
    EXPECT_FLOAT_EQ(At().x, 100);
    EXPECT_TRUE(announcer->Queue().empty());
    announcer->Enqueue("B", false);
    EXPECT_EQ(announcer->_background->sprite(), normal);
}

TEST_F(AnnouncerTest, NoticesShowInOrderAndADuplicateCountsUntilItsSlideOutEnds) {
    announcer->Enqueue("A", true);
    // These repeats are dropped because A is still in the queue while it is on screen. The queue
    // then holds A, B and C.
    for (int i = 0; i < 3; ++i) {
        announcer->Enqueue("A", true);
    }
    announcer->Enqueue("B", true);
    announcer->Enqueue("C", false);
    EXPECT_EQ(announcer->Queue().size(), 3U);
    // Into A's slide-out: raised again, it is still the one on screen.
    while (At().x <= 0) {
        // The slide-in comes from negative x and the hold stands at 0, so a positive x means that
        // the slide-out has begun.
        runtime.RunFrames(1, Frame);
    }
    ASSERT_EQ(announcer->Queue().front().Text, "A");
    announcer->Enqueue("A", true);
    EXPECT_EQ(announcer->Queue().size(), 3U);
    // A has less than its slide-out left and B and C take 2 s each, so 6 s are enough for the
    // queue to run empty.
    EXPECT_EQ(Shown(6), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_TRUE(announcer->Queue().empty());
    EXPECT_FALSE(announcer->IsShowing());
    // Once it has left the strip the same text shows again, also behind another notice.
    announcer->Enqueue("A", true);
    EXPECT_EQ(Shown(3), std::vector<std::string>{"A"});
    announcer->Enqueue("B", true);
    announcer->Enqueue("A", true);
    EXPECT_EQ(Shown(5), (std::vector<std::string>{"B", "A"}));
}

// A slide runs while time is left of it: a slide of exactly four frames takes four, a hair longer takes five.
TEST_F(AnnouncerTest, ASlideTakesTheFramesItsTimeFills) {
    // Runs frames until the condition holds and returns their number, or 200 if it never does.
    const auto framesUntil = [this](const std::function<bool()>& done) {
        int frames = 0;
        while (!done() && frames < 200) {
            runtime.RunFrames(1, Frame);
            ++frames;
        }
        return frames;
    };
    struct Timing {
        int UntilSlideOut;
        int SlideOut;
    };
    std::vector<Timing> timings;
    // In frames of 0.0625 s these are 3.84, 4 and 4.16 frames. The first two fill four frames and
    // the last needs a fifth.
    for (const float appear : {0.24F, 0.25F, 0.26F}) {
        announcer->_appearTime = appear;
        announcer->Enqueue("A", true);
        // Counts the slide-in, the hold and the step into the slide-out. The hold is the same in
        // each round, so a difference between rounds comes from the slide-in. The second count
        // runs until the strip is idle, which also lets the next round queue the same text.
        const int untilOut = framesUntil([this] { return At().x > 0; });
        timings.push_back({untilOut, framesUntil([this] { return !announcer->IsShowing(); })});
    }
    EXPECT_EQ(timings[0].UntilSlideOut, timings[1].UntilSlideOut);
    EXPECT_EQ(timings[2].UntilSlideOut, timings[1].UntilSlideOut + 1);
    EXPECT_EQ(timings[0].SlideOut, timings[1].SlideOut);
    EXPECT_EQ(timings[2].SlideOut, timings[1].SlideOut + 1);
}

TEST_F(AnnouncerTest, ASuperMessageHoldsTheStripAndANoticeRaisedMeanwhileIsLost) {
    announcer->Enqueue("A", true);
    announcer->ShowSuperMessage("Super", false);
    EXPECT_TRUE(announcer->Queue().empty()) << "the notice on screen goes";
    EXPECT_EQ(Text(), "Super");
    EXPECT_EQ(announcer->_background->sprite(), normal);
    // 60 frames are 3.75 s, well past the 2 s a notice would take.
    runtime.RunFrames(60, Frame);
    EXPECT_EQ(Text(), "Super");
    EXPECT_FLOAT_EQ(Alpha(), 1) << "it stays past a notice's time";
    EXPECT_FLOAT_EQ(At().x, 0);
    // While a super message is up a notice is dropped, not put aside for later. The empty strip
    // after the slide-out confirms it.
    announcer->Enqueue("B", true);
    EXPECT_TRUE(announcer->Queue().empty());
    announcer->HideSuperMessage();
    EXPECT_TRUE(announcer->IsShowingSuperMessage()) << "until its slide-out ends";
    // Four frames are one slide of 0.25 s: hiding starts the slide-out at once, with no hold left
    // to wait for.
    EXPECT_EQ(UntilIdle(), 4);
    EXPECT_FALSE(announcer->IsShowingSuperMessage());
    EXPECT_FLOAT_EQ(Alpha(), 0);
    EXPECT_EQ(Shown(3), std::vector<std::string>{}) << "B was not kept";
    announcer->Enqueue("C", true);
    EXPECT_EQ(Shown(3), std::vector<std::string>{"C"});
    // Hidden while it still slides in: it turns and slides out.
    announcer->ShowSuperMessage("Super", true);
    EXPECT_EQ(announcer->_background->sprite(), negative);
    // Two frames are half the slide-in, so the strip is still left of the centre. One frame after
    // hiding it must already be on the right.
    runtime.RunFrames(2, Frame);
    announcer->HideSuperMessage();
    runtime.RunFrames(1, Frame);
    EXPECT_GT(At().x, 0) << "sliding out to the right";
    UntilIdle();
    EXPECT_FLOAT_EQ(Alpha(), 0);
    // Hiding without a super message changes nothing.
    announcer->Enqueue("D", true);
    // Eight frames put D into its hold. The four after the call would be a full slide-out, so an
    // alpha of 1 shows that D was left alone.
    runtime.RunFrames(8, Frame);
    announcer->HideSuperMessage();
    runtime.RunFrames(4, Frame);
    EXPECT_FLOAT_EQ(Alpha(), 1);
}

TEST_F(AnnouncerTest, StopEndsTheShowWhereItIsAndLaterNoticesShowAsUsual) {
    announcer->Enqueue("A", true);
    announcer->Enqueue("B", true);
    // Stops half way through the slide-in, where the alpha lies between its end values and any
    // later movement would show.
    runtime.RunFrames(2, Frame);
    const float alpha = Alpha();
    announcer->Stop();
    EXPECT_TRUE(announcer->Queue().empty());
    EXPECT_FALSE(announcer->IsShowing());
    runtime.RunFrames(10, Frame);
    EXPECT_FLOAT_EQ(Alpha(), alpha) << "the strip keeps its look";
    EXPECT_EQ(Text(), "A");
    // Stop has emptied the queue, so A is no duplicate although its text is still on the strip.
    announcer->Enqueue("A", true);
    EXPECT_EQ(Shown(3), std::vector<std::string>{"A"});
}

TEST_F(AnnouncerTest, AStripWithoutABackgroundStillShowsNotices) {
    // The object is destroyed through the field, so the field can be cleared only afterwards.
    Engine::Object::DestroyImmediate(&announcer->_background->gameObject());
    announcer->_background = nullptr;
    announcer->Enqueue("A", true);
    EXPECT_EQ(Shown(3), std::vector<std::string>{"A"});
}

TEST_F(AnnouncerTest, TheDeveloperEntriesQueueNegativeTestNotices) {
    announcer->TestNoticeSeries();
    std::vector<std::string> texts;
    for (const auto& notice : announcer->Queue()) {
        texts.push_back(notice.Text);
        EXPECT_TRUE(notice.IsNegative);
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"Test 1", "Test 2"})) << "each text queued once";
    // Empties the queue so that the random notice is the only one in it.
    announcer->Stop();
    announcer->TestRandomNotice();
    ASSERT_EQ(announcer->Queue().size(), 1U);
    const std::string text = announcer->Queue().front().Text;
    // rfind with position 0 tests for the prefix. It must hold before the number is read, since
    // std::stoi throws on text without one. "Test 42" gives "42" from index 5.
    ASSERT_EQ(text.rfind("Test ", 0), 0U) << text;
    const int number = std::stoi(text.substr(5));
    EXPECT_GE(number, 0);
    EXPECT_LE(number, 99);
    EXPECT_TRUE(announcer->Queue().front().IsNegative);
}

TEST(JoystickGroupViewTest, EachCardDrawnQueuesOneMoreReloadTime) {
    auto clock = std::make_shared<Engine::ManualClock>();
    Engine::Runtime runtime{clock};
    auto* view = Engine::GameObject::Create("Cards").AddComponent<JoystickGroupView>();
    runtime.RunFrames(1, 0.1);
    // After the view's start, which takes the balance's reload time when the records are loaded.
    view->CooldownTime = 3;
    // Asking for the wait also books a card: it returns the time left on the timer, then adds one
    // reload time. The first call returns 0 and leaves 3.
    EXPECT_FLOAT_EQ(view->GetWaitTime(), 0);
    EXPECT_FLOAT_EQ(view->CooldownTimer(), 3);
    runtime.RunFrames(10, 0.1);
    // After 1 s the timer has gone from 3 to 2. The call returns that 2 and raises the timer to 5.
    EXPECT_NEAR(view->GetWaitTime(), 2, 1e-4F);
    EXPECT_NEAR(view->CooldownTimer(), 5, 1e-4F);
    runtime.RunFrames(5, 0.1);
    EXPECT_TRUE(view->CountdownShown());
    // The second card was told to wait 2 s and 0.5 s have passed, so 1.5 s remain for it and the
    // countdown shows 2.
    EXPECT_EQ(view->CountdownSeconds(), 2);
    // With no reload time cards come at once and nothing counts down.
    view->CooldownTime = 0;
    // Five seconds outlast the 4.5 s still on the timer, so nothing is left over from the cards
    // drawn before.
    runtime.RunFrames(50, 0.1);
    EXPECT_FLOAT_EQ(view->GetWaitTime(), 0);
    EXPECT_FALSE(view->CountdownShown());
}

} // namespace
} // namespace VT::Hud
