#include "tutorial/battle/TouchHints.h"
#include "tutorial/battle/BattleOperations.h"
#include "tutorial/battle/EventManager.h"
#include "tutorial/battle/GameplayTutorialAnalytics.h"
#include "tutorial/battle/GameplayTutorialHelperNew.h"
#include "tutorial/battle/TutorialBattleScene.h"
#include "tutorial/battle/test/TutorialHudFixture.h"

#include "core/lifetime/ResetUtility.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/resources/Resources.h"
#include "engine/time/Clock.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Input.h"
#include "match/hud/controls/AbilityButton.h"
#include "match/hud/controls/AbilityJoystick.h"
#include "match/hud/controls/ControlsHud.h"
#include "match/hud/controls/JoystickModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace VT::Tutorial {
namespace {

// The touch hints as the tutorial scene puts them on the match's real controls.
struct TouchHintsTest : TutorialHudFixture {
    Engine::PointerEventData data;

    // Each entry is the fingers' reports before one frame: "+N" puts finger N down, "-N" lifts it.
    void Play(const std::vector<std::string>& frames) {
        for (const std::string& frame : frames) {
            runtime.Run([&frame] {
                std::istringstream reports(frame);
                for (std::string report; reports >> report;) {
                    const int finger = std::stoi(report.substr(1));
                    if (report[0] == '+') {
                        Engine::Input::BeginTouch(finger, {10, 10});
                    } else {
                        Engine::Input::EndTouch(finger);
                    }
                }
            });
            runtime.RunFrames(1, 0.02);
        }
    }

    TouchCounter* Counter() {
        return runtime.Run([] { return TouchCounter::Instance(); });
    }

    // How often the trigger waits for a step: no step of this scene takes it.
    static long Held(const std::string& key) {
        const auto& keys = EventManager::Instance()->ProlongedKeys();
        return std::count(keys.begin(), keys.end(), key);
    }
};

TEST_F(TouchHintsTest, TheFirstDragOfTheStickAndAWantedTapBecomeTriggersOnce) {
    ASSERT_TRUE(helper->JoystickModel);
    auto* checker = helper->JoystickModel->GetComponent<TutorialTouchChecker>();
    ASSERT_TRUE(checker);
    runtime.Run([&] {
        checker->OnPointerDown(data);
        EXPECT_EQ(Held("Tap"), 0) << "no tap is wanted yet";
        checker->OnBeginDrag(data);
        EXPECT_EQ(Held("FirstTouch"), 1);
        EXPECT_TRUE(checker->FirstTouchReported());
        EXPECT_FALSE(checker->enabled());
    });
    runtime.RunFrames(1, 0.02);
    runtime.Run([&] {
        checker->SetTapMode();
        EXPECT_TRUE(checker->enabled());
        checker->OnBeginDrag(data);
        EXPECT_EQ(Held("FirstTouch"), 1) << "the first drag is reported once";
        checker->OnPointerDown(data);
        EXPECT_EQ(Held("Tap"), 1);
        EXPECT_FALSE(checker->TapWanted());
        EXPECT_FALSE(checker->enabled());
    });
}

TEST_F(TouchHintsTest, TheFingerRestsWhilePressedAndPlaysASecondAfterRelease) {
    auto* finger = Button(0).GetComponent<HintFingerStarter>();
    ASSERT_TRUE(finger && finger->_animator && finger->_abilityButton);
    Engine::Animator& animator = *finger->_animator;
    // The scene's finger taps from its default pose and drags once asked to.
    ASSERT_TRUE(animator.isInitialized());
    const auto playing = [&animator](std::string_view state) {
        return animator.GetCurrentAnimatorStateInfo(0).IsName(state);
    };
    EXPECT_TRUE(playing(HintFingerStarter::TapState));
    runtime.Run([&] {
        finger->SetTrueBoolAnimator("Drag");
        finger->SetTrueBoolAnimator("Drag");
        EXPECT_EQ(finger->_animatorBoolParameters.size(), 1U);
        EXPECT_TRUE(animator.enabled());
    });
    runtime.RunFrames(2, 0.02);
    EXPECT_TRUE(playing(HintFingerStarter::DragState));
    runtime.Run([&] {
        finger->OnPointerDown(data);
        EXPECT_FALSE(animator.enabled());
        EXPECT_TRUE(playing(HintFingerStarter::TapState)) << "pressed, the finger rests in its default pose";
        animator.SetBool("Drag", false);
        finger->OnPointerUp(data);
        EXPECT_TRUE(animator.GetBool("Drag")) << "a release sets the recorded parameters again";
    });
    runtime.RunFrames(45, 0.02);
    EXPECT_FALSE(animator.enabled());
    runtime.RunFrames(10, 0.02);
    EXPECT_TRUE(animator.enabled());

    // While the button swaps its card a press leaves the finger playing and the restart waits for the swap.
    finger->_abilityButton->IsMoving = true;
    runtime.Run([&] { finger->OnPointerDown(data); });
    EXPECT_TRUE(animator.enabled());
    runtime.Run([&] {
        finger->OnPointerDown(data);
        finger->_abilityButton->IsMoving = false;
        finger->OnPointerDown(data);
        finger->_abilityButton->IsMoving = true;
        finger->OnPointerUp(data);
    });
    runtime.RunFrames(60, 0.02);
    EXPECT_FALSE(animator.enabled());
    finger->_abilityButton->IsMoving = false;
    runtime.RunFrames(2, 0.02);
    EXPECT_TRUE(animator.enabled());
}

// The stick's finger waits hidden; the steps' calls that name the stick reach it, not the card button's finger.
TEST_F(TouchHintsTest, TheStepsShowTheSticksFingerDraggingAndHideItAgain) {
    ASSERT_TRUE(helper->JoystickModel);
    Engine::GameObject& stick = helper->JoystickModel->gameObject();
    auto* finger = stick.GetComponent<HintFingerStarter>();
    ASSERT_TRUE(finger && finger->_animator);
    EXPECT_FALSE(finger->_abilityButton);
    Engine::Animator& animator = *finger->_animator;
    Engine::Animator& cardFinger = *Button(0).GetComponent<HintFingerStarter>()->_animator;
    EXPECT_FALSE(finger->enabled());
    EXPECT_FALSE(animator.gameObject().activeSelf());
    const auto call = [&stick](const char* operation, ArgumentType type, Argument argument) {
        FindBattleOperation(operation, type)->Call(std::span(&argument, 1), stick.name());
    };
    runtime.Run([&] {
        call("HintFingerStarter.SetActive", ArgumentType::Bool, true);
        call("HintFingerStarter.SetTrueBoolAnimator", ArgumentType::String, std::string(HintFingerStarter::DragBool));
    });
    runtime.RunFrames(2, 0.02);
    EXPECT_TRUE(finger->enabled());
    EXPECT_TRUE(animator.isActiveAndEnabled());
    EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName(HintFingerStarter::DragState));
    EXPECT_FALSE(cardFinger.GetBool(HintFingerStarter::DragBool)) << "the card's finger still taps";
    // The player's own drag rests the finger; the lesson then hides it, and a later release starts nothing.
    runtime.Run([&] {
        finger->OnPointerDown(data);
        call("HintFingerStarter.SetActive", ArgumentType::Bool, false);
    });
    runtime.RunFrames(60, 0.02);
    EXPECT_FALSE(finger->enabled());
    EXPECT_FALSE(animator.gameObject().activeSelf());
    EXPECT_FALSE(animator.enabled());
    EXPECT_TRUE(cardFinger.gameObject().activeSelf());
}

// Fingers put down ('+') and lifted ('-') before each frame; a finger lifted is still on the screen in the frame
// after, so a free frame comes one frame later.
struct TouchScript {
    const char* Name;
    std::vector<std::string> Frames;
    int Counted;
};

// The scene's counter adds one each time the screen goes from free to touched: a handover without a free frame
// is one touch, with one free frame two.
TEST_F(TouchHintsTest, TheScenesCounterCountsTheTimesTheScreenGoesFromFreeToTouched) {
    const TouchScript scripts[] = {
        {"a long press", {"+1", "", "", "", "", "-1", ""}, 1},
        {"two quick taps", {"+1", "-1", "", "+1", "-1", ""}, 2},
        {"a second finger while one is down", {"+1", "+2", "-2", "", "-1", ""}, 1},
        {"a handover with no free frame", {"+1", "", "-1 +2", "", "-2", ""}, 1},
        {"a handover with one free frame", {"+1", "-1", "", "+2", "-2", ""}, 2},
        {"taps that end before their own frames", {"+1 -1", "", "", "+2 -2", "", ""}, 2},
    };
    ASSERT_TRUE(Counter());
    for (const TouchScript& script : scripts) {
        SCOPED_TRACE(script.Name);
        const int before = Counter()->TouchSumm();
        Play(script.Frames);
        runtime.RunFrames(2, 0.02);
        EXPECT_EQ(Counter()->TouchSumm() - before, script.Counted);
        EXPECT_EQ(runtime.Run(TouchCounter::GetTouchCount), 0);
    }
}

// A finger already down when a counter comes is not counted; a new counter resets the reports' remembered
// touches.
TEST_F(TouchHintsTest, ATouchDownWhenTheCounterComesIsNotCounted) {
    runtime.Run([] { GameplayTutorialAnalytics::_lastTouchCount() = 4; });
    Play({"+1", ""});
    EXPECT_EQ(runtime.Run(TouchCounter::GetTouchCount), 1);
    const TouchCounter* first = Counter();
    runtime.Run([] { Engine::GameObject::Create("LaterCounter").AddComponent<TouchCounter>(); });
    Play({"", "", "-1", "", "", "+1", "-1", ""});
    ASSERT_NE(Counter(), first);
    EXPECT_EQ(runtime.Run([] { return GameplayTutorialAnalytics::_lastTouchCount(); }), 0);
    EXPECT_EQ(Counter()->TouchSumm(), 1) << "only the tap after the held finger";
}

TEST_F(TouchHintsTest, TheCardKindLabelNamesEachKnownCard) {
    const struct {
        const char* Card;
        const char* Label;
    } cases[] = {{"200005", "<#B1E4FF>Slow</color>"},
                 {"200013", "<#FF3B3B>Damage</color>"},
                 {"tutorial_fireball", "<#FF3B3B>Damage</color>"},
                 {"200003", "<#FE8D1D>Control</color>"},
                 {"200012", "<#FFEE00>Shield</color>"},
                 {"200002", "<#fff>Unknown</color>"},
                 {"", "<#fff>Unknown</color>"}};
    for (const auto& c : cases) {
        EXPECT_EQ(TutorialAbilityTypeShower::LabelOf(c.Card), c.Label) << c.Card;
    }
    EXPECT_EQ(Button(0).GetComponentsInChildren<TutorialAbilityTypeShower>(true).size(), 1U);
}

} // namespace
} // namespace VT::Tutorial
