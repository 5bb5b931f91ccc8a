/*
 * Checks the show and hide animations of pop-ups and full-screen windows, the black loading
 * overlay and the dispatcher that the animators report to. An animator tells the dispatcher on its
 * own object when a state is entered and left, and the fixture's handlers write both down in
 * order. The tests step time to points before and after the end of a tween and compare positions,
 * opacity and the reports.
 */
#include "menu/shell/WindowAnimators.h"
#include "menu/shell/StateEventDispatcher.h"
#include "menu/shell/test/ShellFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <string>
#include <vector>

namespace VT::Shell {
namespace {

struct WindowAnimatorsTest : Testing::ShellFixture {
    Engine::GameObject& window = Engine::GameObject::Create("Window");
    StateEventDispatcher* dispatcher = window.AddComponent<StateEventDispatcher>();
    std::vector<std::string> reports;

    WindowAnimatorsTest() {
        for (const char* state : {"ShowWindow", "HideWindow"}) {
            const std::string name = state;
            // The handlers copy the name, since the loop's string is gone by the time a state is
            // reported.
            dispatcher->AddOnStateEnterEvent(name, [this, name] { reports.push_back("enter " + name); });
            dispatcher->AddOnStateExitEvent(name, [this, name] { reports.push_back("exit " + name); });
        }
    }
    // Puts the component on an object of its own, so that parts of the same type, such as the
    // titles' canvas groups, stay apart.
    template <class T> T* Part(const std::string& name) { return Engine::GameObject::Create(name).AddComponent<T>(); }
};

TEST_F(WindowAnimatorsTest, APopUpScalesInFromTheStartOfItsRangeAndReportsWhenDone) {
    auto* group = window.AddComponent<Engine::CanvasGroup>();
    auto* animator = window.AddComponent<PopupWindowAnimator>();
    auto params = std::make_shared<WindowAnimatorParams>();
    params->ScaleDuration = 0.4F;
    params->ScaleRange = {0.5F, 1.0F};
    params->FadeRange = {0.3F, 1.0F};
    animator->_params = params;
    animator->_window = &window.transform();
    animator->_canvasGroup = group;

    animator->ShowWindow();
    // The start values are set within ShowWindow itself, before a frame has run, so the window is
    // not seen at its old size first.
    EXPECT_FLOAT_EQ(window.transform().localScale().x, 0.5F);
    EXPECT_FLOAT_EQ(group->alpha(), 0.3F);
    Seconds(0.2);
    // The fade is finished after 0.2 s while the scale, at 0.4 s, is only halfway through its
    // time.
    EXPECT_FLOAT_EQ(group->alpha(), 1.0F);
    animator->ShowWindow(); // again: from the start, the first tween's end never reported
    EXPECT_FLOAT_EQ(window.transform().localScale().x, 0.5F);
    // 0.3 s into the second run the scale is still growing. The first run would have ended by now,
    // 0.5 s after its start, and would have added an exit report had it not been stopped.
    Seconds(0.3);
    const float during = window.transform().localScale().x;
    EXPECT_LT(during, 1.0F);
    Seconds(0.2);
    EXPECT_FLOAT_EQ(window.transform().localScale().x, 1.0F);
    EXPECT_EQ(reports, (std::vector<std::string>{"enter ShowWindow", "enter ShowWindow", "exit ShowWindow"}));

    reports.clear();
    animator->ShowWindow();
    Seconds(0.1);
    animator->HideWindow();
    // Hiding drops the opacity to zero at once and stops the scale tween. The interrupted show
    // therefore reports no exit, while hiding reports both its enter and its exit.
    const float stopped = window.transform().localScale().x;
    EXPECT_FLOAT_EQ(group->alpha(), 0.0F);
    Seconds(0.5);
    EXPECT_FLOAT_EQ(window.transform().localScale().x, stopped) << "the scale stays where it was";
    EXPECT_EQ(reports, (std::vector<std::string>{"enter ShowWindow", "enter HideWindow", "exit HideWindow"}));
}

TEST_F(WindowAnimatorsTest, AFullScreenWindowFadesItsTitlesInTurnThenOpens) {
    auto* animator = window.AddComponent<FullScreenWindowAnimator>();
    animator->_window = Part<Engine::CanvasGroup>("Group");
    animator->_title0 = Part<Engine::CanvasGroup>("Title0");
    animator->_title1 = Part<Engine::CanvasGroup>("Title1");
    animator->_title1Node = Part<Engine::RectTransform>("Title1Node");
    animator->_rightPanelNode = Part<Engine::RectTransform>("Right");
    int opened = 0;
    FullScreenWindowAnimator::OnFullScreenWindowOpened() += [&opened] { ++opened; };

    animator->ShowWindow();
    // Both nodes start a tenth off their place, the title to one side and the panel to the other,
    // and slide to 0.
    EXPECT_FLOAT_EQ(animator->_title1Node->anchorMin().x, -0.1F);
    EXPECT_FLOAT_EQ(animator->_rightPanelNode->anchorMin().x, 0.1F);
    // The two stages take 0.2 s each. At 0.2 s title 0 is done and nothing of the second stage has
    // moved; at 0.3 s the second stage is under way; at 0.42 s it is over and the window counts as
    // opened.
    Seconds(0.2);
    EXPECT_FLOAT_EQ(animator->_title0->alpha(), 1.0F) << "title 0 first";
    EXPECT_FLOAT_EQ(animator->_title1->alpha(), 0.0F);
    EXPECT_FLOAT_EQ(animator->_rightPanelNode->anchorMin().x, 0.1F) << "the panel slides with title 1";
    Seconds(0.1);
    EXPECT_EQ(opened, 0);
    Seconds(0.12);
    EXPECT_FLOAT_EQ(animator->_title1->alpha(), 1.0F);
    EXPECT_NEAR(animator->_title1Node->anchorMin().x, 0.0F, 1e-4);
    EXPECT_NEAR(animator->_rightPanelNode->anchorMin().x, 0.0F, 1e-4);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(reports, (std::vector<std::string>{"enter ShowWindow", "exit ShowWindow"}));

    // Without title 1's node the titles keep their opacity; only the panel slides, in the first 0.2 s.
    animator->_title1Node = nullptr;
    // 0.4 is a value that no fade would leave behind, so finding it unchanged proves that title 0
    // was not touched.
    animator->_title0->setAlpha(0.4F);
    reports.clear();
    animator->ShowWindow();
    // With just one stage left, 0.22 s is enough for the opened event to come a second time.
    Seconds(0.22);
    EXPECT_FLOAT_EQ(animator->_title0->alpha(), 0.4F);
    EXPECT_EQ(opened, 2);
    animator->HideWindow();
    EXPECT_FLOAT_EQ(animator->_window->alpha(), 0.0F);
    EXPECT_EQ(reports,
              (std::vector<std::string>{"enter ShowWindow", "exit ShowWindow", "enter HideWindow", "exit HideWindow"}));
}

TEST_F(WindowAnimatorsTest, TheLoadingTransitionSkipsTheFadeToBlackWhenAlreadyBlack) {
    auto* canvas = window.AddComponent<Engine::Canvas>();
    auto* image = window.AddComponent<Engine::Image>();
    auto* overlay = window.AddComponent<BlackOverlay>();
    overlay->_canvas = canvas;
    overlay->_overlay = image;
    overlay->_fadeDuration = 0.5F;
    overlay->_fadeDelay = 0.2F;
    std::vector<std::string> steps;
    // Makes a callback that notes its own name. The name is copied into it, while the list is
    // shared by reference and so has to outlive the transition.
    auto step = [&steps](std::string name) { return [&steps, name] { steps.push_back(name); }; };

    for (bool black : {false, true}) {
        steps.clear();
        image->setColor(black ? Engine::Color{0, 0, 0, 1} : Engine::Color{0, 0, 0, 0});
        overlay->ShowLoadingTransition(step("before"), step("between"), step("after"));
        Frames(1);
        const std::vector<std::string> atOnce =
            black ? std::vector<std::string>{"before", "between"} : std::vector<std::string>{"before"};
        EXPECT_EQ(steps, atOnce) << "black " << black;
        // Starting clear takes two fades and the delay, 0.5 + 0.2 + 0.5 = 1.2 s, which fits into
        // the 1.25 s. Starting black has to finish within 0.57 s, which is room for one fade but
        // not for the delay as well.
        Seconds(black ? 0.55 : 1.25);
        EXPECT_EQ(steps, (std::vector<std::string>{"before", "between", "after"})) << "black " << black;
        EXPECT_FLOAT_EQ(overlay->Alpha(), 0.0F);
    }
}

TEST_F(WindowAnimatorsTest, RemovingAnExitEventOfAnUnknownStateLogsAndAnEnterEventDoesNot) {
    Engine::LogCapture log;
    dispatcher->RemoveOnStateEnterEvent("Unknown", [] {});
    // Checked before the exit event is removed, since that removal is the one that logs.
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0U);
    dispatcher->RemoveOnStateExitEvent("Unknown", [] {});
    EXPECT_TRUE(log.Contains("GAME_LOG: Trying delete null event"));
    // Entering a state without handlers must neither fail nor run those of another state.
    dispatcher->OnStateEnter("Unknown");
    EXPECT_TRUE(reports.empty());
}

} // namespace
} // namespace VT::Shell
