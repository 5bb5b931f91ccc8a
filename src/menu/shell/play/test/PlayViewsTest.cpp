/*
 * Drives three menu views directly: a test adds one view to the fixture's object, fills in the
 * fields or events it needs, calls the view's methods and checks what they changed. Only the timer
 * test runs frames, and it does so by hand, so the other checks see what a call did before it
 * returned.
 */
#include "menu/shell/play/PlayViews.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/time/Clock.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace VT::MainMenu {
namespace {

struct PlayViewsTest : ::testing::Test {
    // Declared before area because members are initialised in declaration order, so the runtime
    // exists by the time the object is created.
    Engine::Runtime runtime{std::make_shared<Engine::ManualClock>()};
    Engine::GameObject& area = Engine::GameObject::Create("PlayArea");
};

TEST_F(PlayViewsTest, TheTimerShowsMinutesAndSecondsOnlyAndSpinsOneRestartedTween) {
    auto* view = area.AddComponent<SearchTimerView>();
    view->_timerText = Engine::GameObject::Create("Timer").AddComponent<Engine::Text>();
    Engine::GameObject& marker = Engine::GameObject::Create("Marker");
    view->_loadingTransform = &marker.transform();
    // Hours are dropped: 3605 s is 60 minutes and 5 seconds, and the minutes wrap from 60 to 0,
    // which gives "0:05".
    for (auto [seconds, text] :
         {std::pair{0, "0:00"}, std::pair{65, "1:05"}, std::pair{75, "1:15"}, std::pair{3605, "0:05"}}) {
        view->SetTimeText(seconds);
        EXPECT_EQ(view->_timerText->text(), text) << seconds;
    }
    view->StopLoadingAnimation();
    EXPECT_EQ(view->RotateTweener(), nullptr) << "stopping before playing does nothing";
    view->PlayLoadingAnimation();
    const auto tween = view->RotateTweener();
    ASSERT_NE(tween, nullptr);
    // 25 frames of 0.02 s put half a second between the two plays; without them a tween that was
    // never restarted could also read zero below.
    runtime.RunFrames(25, 0.02);
    view->PlayLoadingAnimation();
    EXPECT_EQ(view->RotateTweener(), tween) << "one tween, restarted";
    EXPECT_NEAR(tween->Elapsed(), 0.0F, 1e-4);
}

TEST_F(PlayViewsTest, EachStateSwitchesItsOwnControlsOnAndEveryOtherOff) {
    auto* view = area.AddComponent<PlayButtonView>();
    std::vector<std::string> seen;
    auto record = [&seen](const char* name) {
        return [&seen, name](bool value) { seen.push_back(std::string(name) + (value ? "+" : "-")); };
    };
    view->_onCanReadyState += record("ready");
    view->_onCanUnreadyState += record("unready");
    view->_onCanPlayState += record("play");
    view->_onCanCancelState += record("cancel");
    view->_onMatchFoundState += record("found");
    view->SetViewState(PlayButtonState::MatchFound);
    // The comparison covers order and count as well: one call per event, with the four "off" calls
    // made although no state was set before.
    EXPECT_EQ(seen, (std::vector<std::string>{"ready-", "unready-", "play-", "cancel-", "found+"}));
}

TEST_F(PlayViewsTest, TheModeMarksChangeOnlyBetweenModesThatHaveOne) {
    auto* view = area.AddComponent<GameModePopupView>();
    view->_duelButtonCanvas = Engine::GameObject::Create("Duel").AddComponent<Engine::CanvasGroup>();
    view->_teamButtonCanvas = Engine::GameObject::Create("Team").AddComponent<Engine::CanvasGroup>();
    view->_duelButtonCanvas->setAlpha(1.0F);
    view->_teamButtonCanvas->setAlpha(0.0F);
    // A second argument of 7 is not enough by itself: with 3 first nothing changes, while with 1
    // first the two alphas swap.
    view->PlayModeChange(3, 7);
    view->PlayModeChange(-1, -1);
    EXPECT_EQ(view->_duelButtonCanvas->alpha(), 1.0F);
    view->PlayModeChange(1, 7);
    EXPECT_EQ(view->_duelButtonCanvas->alpha(), 0.0F);
    EXPECT_EQ(view->_teamButtonCanvas->alpha(), 1.0F);
    // Without an animator the window hides at once and reports it has closed.
    int closed = 0;
    view->OnClosed() += [&closed] { ++closed; };
    // The handler has to be subscribed by now, since the close is reported during this call and no
    // frame follows.
    view->HideWindow();
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(area.activeSelf());
}

} // namespace
} // namespace VT::MainMenu
