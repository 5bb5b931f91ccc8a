#include "tutorial/battle/EventManager.h"
#include "tutorial/battle/HelperHelper.h"
#include "tutorial/battle/Step.h"
#include "tutorial/battle/TutorialBattleScene.h"
#include "tutorial/battle/TutorialTapChecker.h"

#include "core/lifetime/ResetUtility.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/resources/Resources.h"
#include "engine/time/Clock.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace VT::Tutorial {
namespace {

constexpr double GateFrame = 0.02;

// The battle's gate as the scene builds it, and a step waiting for "Tap".
struct TapCheckerTest : ::testing::Test {
    std::shared_ptr<Engine::ManualClock> clock = std::make_shared<Engine::ManualClock>();
    Engine::Runtime runtime{clock};
    TutorialTapChecker* checker = nullptr;

    void SetUp() override {
        // The gate's label reads the texts; without the resources the texts stay unloaded for later suites.
        Engine::Resources::SetRoot(std::string(VT_SOURCE_DIR) + "/resources");
        runtime.Run([this] {
            ResetUtility::Reset();
            Engine::Time::setFixedDeltaTime(static_cast<float>(GateFrame));
            BuildTutorialBattle(Script());
            Engine::GameObject::Find("Runner0")->GetComponent<StepsRunner>()->setEnabled(true);
        });
        Frames(1);
        checker = runtime.Run([] { return TutorialTapChecker::Instance(); });
        ASSERT_NE(checker, nullptr);
    }
    void TearDown() override { Engine::Resources::SetRoot({}); }
    virtual std::string Script() const {
        return R"({"Runners": [{"Index": 0, "Steps": [{"Name": "Tapped", "Trigger": "Tap"}]}]})";
    }
    void Frames(int count) { runtime.RunFrames(count, GateFrame); }
    void Tap() {
        runtime.Run([this] {
            Engine::PointerEventData data;
            checker->OnPointerDown(data);
        });
    }
    bool Tapped() {
        return runtime.Run([] { return Engine::GameObject::Find("TappedDONE") != nullptr; });
    }
    std::string Label() {
        return runtime.Run([this] { return checker->_timerText->text(); });
    }
};

// Armed by WaitTapAfter with 3 s, the gate counts 3, 2, 1 and swallows a tap until the countdown is over; the first
// tap after it fires "Tap" once and closes the gate, and a later tap fires nothing more.
TEST_F(TapCheckerTest, ATapBeforeTheCountdownEndsIsSwallowedTheFirstAfterItFires) {
    runtime.Run([] { Engine::Object::FindObjectOfType<HelperHelper>()->WaitTapAfter(3); });
    EXPECT_EQ(Label(), "3");
    Frames(60);
    EXPECT_EQ(Label(), "2");
    Frames(49);
    EXPECT_EQ(Label(), "1");
    Frames(40);
    EXPECT_FALSE(runtime.Run([this] { return checker->IsWaitingTap(); })) << "2.98 s";
    Tap();
    // The countdown subtracts float steps: it ends on the step at 3 s or, with the rounding left, the one after.
    Frames(2);
    EXPECT_FALSE(Tapped()) << "swallowed";
    EXPECT_TRUE(runtime.Run([this] { return checker->IsWaitingTap(); })) << "3.02 s";
    Tap();
    Frames(1);
    EXPECT_TRUE(Tapped());
    EXPECT_FALSE(runtime.Run([this] { return checker->gameObject().activeSelf(); })) << "closed";
    EXPECT_FALSE(runtime.Run([this] { return checker->IsWaitingTap(); }));
}

// Without a countdown the gate waits for the tap at once.
TEST_F(TapCheckerTest, AGateWithoutACountdownArmsAtOnce) {
    for (const float delay : {0.0F, -1.0F}) {
        runtime.Run([&] { checker->Activate("Tap", delay); });
        EXPECT_TRUE(runtime.Run([this] { return checker->IsWaitingTap(); })) << delay;
    }
    Tap();
    Frames(1);
    EXPECT_TRUE(Tapped());
}

// A countdown of a fraction shows its whole seconds until the next whole one is passed.
TEST_F(TapCheckerTest, AFractionalCountdownShowsItsWholeSecondsFirst) {
    runtime.Run([this] { checker->Activate("Tap", 2.5F); });
    EXPECT_EQ(Label(), "2");
    Frames(1);
    EXPECT_EQ(Label(), "2") << "2.48 s left";
    Frames(25);
    EXPECT_EQ(Label(), "2") << "1.98 s left";
    Frames(50);
    EXPECT_EQ(Label(), "1") << "0.98 s left";
}

// A countdown that reaches 0 exactly ends on that step.
TEST_F(TapCheckerTest, ACountdownReachingZeroExactlyEndsOnThatStep) {
    runtime.Run([this] {
        Engine::Time::setFixedDeltaTime(0.25F);
        checker->Activate("Tap", 0.5F);
    });
    runtime.RunFrames(1, 0.25);
    EXPECT_FALSE(runtime.Run([this] { return checker->IsWaitingTap(); })) << "0.25 s left";
    runtime.RunFrames(1, 0.25);
    EXPECT_TRUE(runtime.Run([this] { return checker->IsWaitingTap(); })) << "0 s left";
}

// The countdown ring pops in over 0.1 s while the fill runs over the delay; when the count is over the ring pops out
// and the prompt comes in over 1 s, then settles at 0.9 over the next second; the tap fades it out again.
TEST_F(TapCheckerTest, TheRingPopsInAndOutAndThePromptSettlesBelowFull) {
    const auto scale = [this] { return runtime.Run([this] { return checker->_timerTransform->localScale().x; }); };
    const auto prompt = [this] { return runtime.Run([this] { return checker->_tapToContinueGroup->alpha(); }); };
    const auto fill = [this] { return runtime.Run([this] { return checker->_progressImage->fillAmount(); }); };
    EXPECT_FLOAT_EQ(scale(), 0) << "idle";
    EXPECT_FALSE(runtime.Run([this] { return checker->_text->text().empty(); })) << "the prompt's label";
    runtime.Run([this] { checker->Activate("Tap", 1); });
    Frames(4);
    EXPECT_LT(scale(), 1) << "0.08 s";
    Frames(2);
    EXPECT_FLOAT_EQ(scale(), 1) << "0.12 s";
    EXPECT_NEAR(fill(), 0.12F, 0.03F);
    Frames(46);
    EXPECT_NEAR(fill(), 1, 0.05F) << "1.04 s";
    ASSERT_TRUE(runtime.Run([this] { return checker->IsWaitingTap(); }));
    Frames(6);
    EXPECT_FLOAT_EQ(scale(), 0) << "popped out";
    EXPECT_LT(prompt(), 1);
    Frames(50);
    EXPECT_GT(prompt(), 0.9F) << "came in, settling";
    Frames(50);
    EXPECT_FLOAT_EQ(prompt(), 0.9F) << "settled";
    Tap();
    Frames(25);
    EXPECT_LT(prompt(), 0.9F);
    Frames(30);
    EXPECT_FLOAT_EQ(prompt(), 0) << "faded out";
}

// A second gate in the scene is logged and the first keeps serving; a gate given no catcher takes the image on its
// own object, off until armed.
TEST_F(TapCheckerTest, ASecondGateIsASpare) {
    Engine::LogCapture log;
    Engine::Image* image = runtime.Run([] {
        Engine::GameObject& spare = Engine::GameObject::Create("Spare");
        auto* own = spare.AddComponent<Engine::Image>();
        spare.AddComponent<TutorialTapChecker>();
        return own;
    });
    Frames(1);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Duplicate instance of TutorialTapChecker singleton!"));
    EXPECT_EQ(runtime.Run([] { return TutorialTapChecker::Instance(); }), checker);
    runtime.Run([image] {
        const auto* spare = Engine::GameObject::Find("Spare")->GetComponent<TutorialTapChecker>();
        EXPECT_EQ(spare->graphic.Get(), image);
        EXPECT_FALSE(image->enabled());
    });
    // The spare's end leaves the live gate serving.
    runtime.Run([] { Engine::Object::Destroy(Engine::GameObject::Find("Spare")); });
    Frames(1);
    EXPECT_EQ(runtime.Run([] { return TutorialTapChecker::Instance(); }), checker);
}

// The prompt's lines sit tighter for Cyrillic text, as in the message box.
TEST_F(TapCheckerTest, TheRussianPromptSitsTighter) {
    const char* saved = std::getenv("LC_ALL");
    const std::string before = saved ? saved : "";
    for (const auto& [locale, spacing] :
         {std::pair{"ru_RU.UTF-8", -6.0F}, std::pair{"en_US.UTF-8", 0.0F}, std::pair{"th_TH.UTF-8", 0.0F}}) {
        setenv("LC_ALL", locale, 1);
        Engine::Text* prompt = runtime.Run([] {
            Engine::GameObject& object = Engine::GameObject::Create("LocaleGate");
            auto* gate = object.AddComponent<TutorialTapChecker>();
            gate->_text = object.AddComponent<Engine::Text>();
            return gate->_text.Get();
        });
        Frames(1);
        EXPECT_EQ(runtime.Run([prompt] { return prompt->lineSpacing(); }), spacing) << locale;
    }
    if (saved) {
        setenv("LC_ALL", before.c_str(), 1);
    } else {
        unsetenv("LC_ALL");
    }
}

// The script's data: a runner's start calls run before its first step (here holding "Go" for it), and a step may
// wait for the empty name, which a gate armed with a delay only fires.
struct TutorialScriptDataTest : TapCheckerTest {
    std::string Script() const override {
        return R"({"Runners": [{"Index": 0,
                                "OnStart": [{"Call": "EventFireer.FireProlongated", "Argument": "Go"}],
                                "Steps": [{"Name": "Started", "Trigger": "Go"},
                                          {"Name": "Tapped", "HasTrigger": true}]}]})";
    }
};

TEST_F(TutorialScriptDataTest, TheStartCallsRunFirstAndAStepMayWaitForTheEmptyName) {
    Frames(5);
    EXPECT_TRUE(runtime.Run([] { return Engine::GameObject::Find("StartedDONE") != nullptr; }));
    EXPECT_FALSE(Tapped()) << "waits for its trigger";
    runtime.Run([this] { checker->Activate(0.1F); });
    Frames(6);
    Tap();
    Frames(1);
    EXPECT_TRUE(Tapped());
}

} // namespace
} // namespace VT::Tutorial
