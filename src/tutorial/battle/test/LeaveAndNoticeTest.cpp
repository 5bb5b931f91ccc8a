/*
 * Checks two timed effects of the tutorial battle, leaving it and showing a notice, on small
 * hand-built objects instead of the whole scene. Each test builds its objects inside the runtime,
 * triggers the effect, then steps frames of 0.1 s to just before and just after the expected end
 * of a fade and reads the group's alpha.
 */
#include "tutorial/battle/TutorialLeaver.h"
#include "tutorial/battle/TutorialNotifier.h"

#include "core/lifetime/ResetUtility.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/time/Clock.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "match/flow/InterfaceSwitching.h"
#include "match/hud/controls/JoystickGroup.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace VT::Tutorial {
namespace {

struct LeaveAndNoticeTest : ::testing::Test {
    // Declared before the runtime because members are initialized in declaration order and the
    // runtime is built from it.
    std::shared_ptr<Engine::ManualClock> clock = std::make_shared<Engine::ManualClock>();
    Engine::Runtime runtime{clock};
};

// The end-of-game fade is switched off and replaced by the slow one; the listeners hear of the leave.
TEST_F(LeaveAndNoticeTest, LeavingFadesTheEndOfGamePiecesSlowlyAndTellsItsListeners) {
    Engine::CanvasGroup* group = nullptr;
    EndGameFadeOut* fade = nullptr;
    TutorialLeaver* leaver = nullptr;
    int heard = 0;
    runtime.Run([&] {
        ResetUtility::Reset();
        Engine::GameObject& hud = Engine::GameObject::Create("Hud");
        group = hud.AddComponent<Engine::CanvasGroup>();
        fade = hud.AddComponent<EndGameFadeOut>();
        leaver = Engine::GameObject::Create("Leaver").AddComponent<TutorialLeaver>();
        leaver->endGameFadeOuts.emplace_back(fade);
        // An empty entry in the list must not keep Leave from fading the real piece or telling its
        // listeners.
        leaver->endGameFadeOuts.emplace_back(nullptr);
        leaver->OnLeaved.Subscribe([&heard] { ++heard; });
        leaver->Leave();
    });
    // No frame has been stepped yet, so listeners hear of the leave at its start, not when the
    // fade is over.
    EXPECT_EQ(heard, 1);
    EXPECT_FALSE(fade->enabled());
    // 28 frames reach 2.8 s, when the group must still be visible; the four after them reach 3.2
    // s, past the end.
    runtime.RunFrames(28, 0.1);
    EXPECT_GT(group->alpha(), 0) << "the fade takes three seconds";
    runtime.RunFrames(4, 0.1);
    EXPECT_FLOAT_EQ(group->alpha(), 0);
}

// A notice on screen refuses the next one, even while fading out; once gone the next one shows.
TEST_F(LeaveAndNoticeTest, ANoticeOnScreenRefusesTheNextAndTheControlsHintsShow) {
    TutorialNotifier* notifier = nullptr;
    Hud::JoystickGroup* controls = nullptr;
    Engine::CanvasGroup* group = nullptr;
    Engine::Text* label = nullptr;
    runtime.Run([&] {
        ResetUtility::Reset();
        controls = Engine::GameObject::Create("Controls").AddComponent<Hud::JoystickGroup>();
        Engine::GameObject& object = Engine::GameObject::Create("Notice");
        group = object.AddComponent<Engine::CanvasGroup>();
        group->setAlpha(0);
        label = Engine::GameObject::Create("Text").AddComponent<Engine::Text>();
        // The object stays inactive until the notifier has its label and joystick group, so it
        // first becomes active with both in place. The hint sent through the controls then reaches
        // the label.
        object.SetActive(false);
        notifier = object.AddComponent<TutorialNotifier>();
        notifier->_text = label;
        notifier->_joystickGroup = controls;
        object.SetActive(true);
        controls->ShowHint("first");
    });
    EXPECT_EQ(label->text(), "first");
    runtime.RunFrames(28, 0.1); // 0.5 s in, 2 s held, 0.3 s into the fade-out
    EXPECT_GT(group->alpha(), 0);
    runtime.Run([&] { notifier->ShowNotify("second"); });
    EXPECT_EQ(label->text(), "first");
    // Now at 3.1 s, the notice is gone. The refused text neither restarted it nor waited in a
    // queue, and the next call is accepted.
    runtime.RunFrames(3, 0.1);
    EXPECT_FLOAT_EQ(group->alpha(), 0);
    runtime.Run([&] { notifier->Test(); });
    EXPECT_EQ(label->text(), TutorialNotifier::TestText);
}

} // namespace
} // namespace VT::Tutorial
