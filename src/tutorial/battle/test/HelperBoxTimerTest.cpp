#include "tutorial/battle/HelperBoxTimer.h"
#include "tutorial/battle/TutorialBattleScene.h"
#include "tutorial/battle/TutorialTextPanel.h"

#include "core/lifetime/ResetUtility.h"
#include "data/localization/Localization.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/resources/Resources.h"
#include "engine/time/Clock.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace VT::Tutorial {
namespace {

// The message box's countdown ring as the battle scene builds it, with the English texts.
struct HelperBoxTimerTest : ::testing::Test {
    std::shared_ptr<Engine::ManualClock> clock = std::make_shared<Engine::ManualClock>();
    Engine::Runtime runtime{clock};
    HelperBoxTimer* timer = nullptr;
    int ends = 0;

    void SetUp() override {
        Engine::Resources::SetRoot(std::string(VT_SOURCE_DIR) + "/resources");
        timer = runtime.Run([this] {
            ResetUtility::Reset();
            Localization::SetLanguage("English");
            BuildTutorialBattle("{}");
            auto* found = Engine::Object::FindObjectOfType<HelperBoxTimer>(true);
            if (found) {
                found->OnEndTimer.AddListener([this] { ++ends; });
            }
            return found;
        });
        ASSERT_NE(timer, nullptr);
        runtime.RunFrames(1, 0.1);
    }
    void TearDown() override { Engine::Resources::SetRoot({}); }

    struct Ring {
        float Alpha;
        std::string Seconds;
        float Fill;
        bool Background;
        bool Prompt;
    };
    Ring Now() {
        return runtime.Run([this] {
            return Ring{timer->GetComponent<Engine::CanvasGroup>()->alpha(), timer->_timerText->text(),
                        timer->_fillImage->fillAmount(), timer->_backgroundImage->enabled(),
                        timer->_tapText->enabled()};
        });
    }
    void Activate(std::uint32_t seconds) {
        runtime.Run([this, seconds] {
            timer->_time = seconds;
            timer->Activate();
        });
    }
};

// The ring is hidden until a step shows it, counts the tap gate's seconds and ends on the tap prompt, a panel of
// its own width in the player's language.
TEST_F(HelperBoxTimerTest, TheSceneBuildsItHiddenWithTheGatesSecondsAndThePrompt) {
    EXPECT_EQ(Now().Alpha, 0);
    runtime.Run([this] {
        EXPECT_EQ(timer->_time, 3U);
        EXPECT_EQ(timer->_tapText->text(), "Tap to continue");
        EXPECT_FALSE(timer->_tapText->enabled());
        auto* panel = timer->_tapText->GetComponent<TutorialTextPanel>();
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->GetComponent<Engine::RectTransform>()->rect().width, 600);
    });
}

// Counting 2 s in half-second frames: the label shows the seconds rounded up and changes when they do, the ring
// empties with the time left, and the end comes on the frame the time reaches 0, once.
TEST_F(HelperBoxTimerTest, TheCountShowsTheSecondsRoundedUpAndEndsWhenTheTimeIsUp) {
    Activate(2);
    const auto start = Now();
    EXPECT_EQ(start.Alpha, 1);
    EXPECT_EQ(start.Seconds, "2");
    EXPECT_EQ(start.Fill, 1);
    EXPECT_TRUE(start.Background);
    EXPECT_FALSE(start.Prompt);
    const struct {
        const char* Seconds;
        float Fill;
    } frames[] = {{"2", 0.75F}, {"1", 0.5F}, {"1", 0.25F}};
    for (const auto& frame : frames) {
        runtime.RunFrames(1, 0.5);
        const auto ring = Now();
        EXPECT_EQ(ring.Seconds, frame.Seconds) << frame.Fill;
        EXPECT_FLOAT_EQ(ring.Fill, frame.Fill);
        EXPECT_FALSE(ring.Prompt) << frame.Fill;
        EXPECT_EQ(ends, 0) << frame.Fill;
    }
    runtime.RunFrames(1, 0.5);
    const auto end = Now();
    EXPECT_EQ(end.Seconds, "");
    EXPECT_EQ(end.Fill, 0);
    EXPECT_FALSE(end.Background);
    EXPECT_TRUE(end.Prompt);
    EXPECT_EQ(ends, 1);
    runtime.RunFrames(4, 0.5);
    EXPECT_EQ(ends, 1) << "one end a count";
}

// The count runs in real time: a stopped game clock does not hold it.
TEST_F(HelperBoxTimerTest, TheCountRunsInRealTime) {
    runtime.Run([] { Engine::Time::setTimeScale(0); });
    Activate(1);
    runtime.RunFrames(1, 0.99);
    EXPECT_EQ(ends, 0);
    runtime.RunFrames(1, 0.02);
    EXPECT_EQ(ends, 1);
    runtime.Run([] { Engine::Time::setTimeScale(1); });
}

// Without seconds to count the prompt comes at once; a second start counts again from the full time, with one end;
// hiding the ring leaves its count running; a ring outside the scene's active part only shows.
TEST_F(HelperBoxTimerTest, ZeroEndsAtOnceARestartCountsAgainAndHidingKeepsCounting) {
    Activate(0);
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(Now().Prompt);

    Activate(2);
    runtime.RunFrames(3, 0.5);
    Activate(2);
    EXPECT_EQ(Now().Seconds, "2");
    runtime.RunFrames(3, 0.5);
    EXPECT_EQ(ends, 1) << "restarted, not ended";
    runtime.Run([this] { timer->Deactivate(); });
    EXPECT_EQ(Now().Alpha, 0);
    runtime.RunFrames(1, 0.5);
    EXPECT_EQ(ends, 2) << "the hidden ring ended its count";

    runtime.Run([this] {
        timer->gameObject().SetActive(false);
        timer->Deactivate();
    });
    Activate(2);
    EXPECT_EQ(Now().Alpha, 1);
    EXPECT_FALSE(runtime.Run([this] { return timer->Counting(); }));
}

// The panel sets its label when it has one, and its width without touching its height.
TEST(TutorialTextPanelTest, ItSetsItsLabelWhenItHasOneAndItsWidthKeepingItsHeight) {
    Engine::Runtime runtime{std::make_shared<Engine::ManualClock>()};
    runtime.Run([] {
        Engine::GameObject& object = Engine::CreateUIObject("Panel");
        auto* rect = object.GetComponent<Engine::RectTransform>();
        rect->setSizeDelta({300, 80});
        auto* panel = object.AddComponent<TutorialTextPanel>();
        panel->SetText("no label yet");
        panel->SetWidth(450);
        EXPECT_EQ(rect->rect().width, 450);
        EXPECT_EQ(rect->rect().height, 80);
        panel->_panelText = object.AddComponent<Engine::Text>();
        panel->SetText("Hello");
        EXPECT_EQ(panel->_panelText->text(), "Hello");
    });
}

} // namespace
} // namespace VT::Tutorial
