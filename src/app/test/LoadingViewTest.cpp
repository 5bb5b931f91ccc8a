/*
 * Drives the loading view and the logo caption by setting transition states on the stage
 * controller and letting simulated time pass. A state whose two stages match the view's From and
 * To makes it show after a delay; a null state makes it hide, again after a delay. In between, the
 * progress on screen eases towards the state's progress divided by its total. That visual progress
 * is static, so it carries over from one transition to the next.
 */
#include "app/LoadingView.h"
#include "app/test/StageFixture.h"

#include "data/localization/Localization.h"
#include "data/profile/ProfileData.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"

#include <gtest/gtest.h>

#include <memory>

namespace VT {
namespace {

using S = ApplicationStage;

// With the default total of 10, a progress of 3 stands for the fraction 0.3.
std::shared_ptr<const ApplicationStageTransitionState> State(S from, S to, float progress, int total = 10) {
    return std::make_shared<const ApplicationStageTransitionState>(
        ApplicationStageTransitionState{from, to, progress, total});
}

// A Ready-to-MainMenu loading view with its bar, percentage and hidden view object.
struct LoadingViewTest : Testing::StageFixture {
    Engine::GameObject& object = Engine::GameObject::Create("Loading");
    Engine::GameObject& view = Engine::GameObject::Create("View");
    Engine::Image* bar = Engine::GameObject::Create("Bar").AddComponent<Engine::Image>();
    Engine::Text* text = Engine::GameObject::Create("Percent").AddComponent<Engine::Text>();
    LoadingView* loading = nullptr;

    LoadingViewTest() {
        view.SetActive(false);
        // Kept inactive while its fields are filled in, so that the view wakes with its stages and
        // its widgets already set.
        object.SetActive(false);
        loading = object.AddComponent<LoadingView>();
        loading->From = S::Ready;
        loading->To = S::MainMenu;
        loading->View = &view;
        loading->ProgressBar = bar;
        loading->ProgressText = text;
        object.SetActive(true);
    }

    // Creates a profile whose record holds the given state. The holder is not returned, as tests
    // reach the profile through Profile::Instance.
    void HardTutorial(int bigState) {
        Engine::GameObject& holder = Engine::GameObject::Create("Profile");
        Profile* profile = holder.AddComponent<Profile>();
        DataContainers::ProfileData record;
        record.Tutorial_Big_State = bigState;
        auto model = std::make_shared<ProfileModel>();
        model->UpdateFrom(record);
        profile->CurrentProfile(model);
    }
};

TEST_F(LoadingViewTest, ItShowsAndHidesOneAndAHalfSecondsLateAndEasesTowardsEachTarget) {
    controller->TransitionState(State(S::Ready, S::MainMenu, 0.0F));
    // The delay is 1.5 seconds: 1.4 falls short of it, and another 0.12 makes 1.52, just past it.
    Seconds(1.4);
    EXPECT_FALSE(view.activeSelf());
    Seconds(0.12);
    EXPECT_TRUE(view.activeSelf());
    EXPECT_TRUE(loading->IsActive());

    for (int step = 1; step <= 10; ++step) {
        // The target grows by a tenth at each step, ending at 1.0. As the visual progress never
        // passes a target, it lies below the next one when that is set, which is why it must grow
        // strictly each time.
        const float target = static_cast<float>(step) / 10.0F;
        controller->TransitionState(State(S::Ready, S::MainMenu, static_cast<float>(step)));
        const float before = LoadingView::VisualProgress();
        Frames(3);
        EXPECT_GT(LoadingView::VisualProgress(), before) << "step " << step;
        EXPECT_LE(LoadingView::VisualProgress(), target) << "never past the target";
        EXPECT_FLOAT_EQ(bar->fillAmount(), LoadingView::VisualProgress());
    }
    EXPECT_EQ(text->text(), LoadingView::FormatPercent(LoadingView::VisualProgress()));

    // No transition is left, so the target becomes full and the bar can go on filling while the
    // view waits to hide.
    controller->TransitionState(nullptr);
    EXPECT_FLOAT_EQ(loading->TargetProgress(), 1.0F);
    Seconds(1.4);
    EXPECT_TRUE(view.activeSelf()) << "hiding waits too";
    Seconds(0.12);
    EXPECT_FALSE(view.activeSelf());
    EXPECT_FALSE(loading->IsActive());

    // The next transition starts from the fraction on screen and drops at once to its lower first target.
    ASSERT_GT(LoadingView::VisualProgress(), 0.5F);
    controller->TransitionState(State(S::Ready, S::MainMenu, 0.0F));
    // The old fraction stands until the delay is over, so the drop to zero comes when the view
    // shows and not when the state changes.
    Seconds(1.4);
    EXPECT_GT(LoadingView::VisualProgress(), 0.5F);
    Seconds(0.12);
    EXPECT_FLOAT_EQ(LoadingView::VisualProgress(), 0.0F);
    EXPECT_EQ(text->text(), "0%");
}

TEST_F(LoadingViewTest, OtherTransitionsAndTheGameOverScreensLeaveItAlone) {
    controller->TransitionState(State(S::Ready, S::LocalBattle, 0.0F));
    // The state before this one starts at the right stage but ends at the wrong one, and this one
    // is the reverse. Both ends have to match.
    controller->TransitionState(State(S::MainMenu, S::MainMenu, 1.0F));
    Seconds(2);
    EXPECT_FALSE(view.activeSelf());

    controller->TransitionState(nullptr);
    bool gameOver = true;
    // While this function returns true the view stays hidden, even after two seconds, which is
    // well past the delay.
    loading->GameOverShown = [&gameOver] { return gameOver; };
    controller->TransitionState(State(S::Ready, S::MainMenu, 0.0F));
    Seconds(2);
    EXPECT_FALSE(view.activeSelf());
}

TEST_F(LoadingViewTest, OutOfAHardTutorialBattleItShowsAtOnceButStillHidesLate) {
    // Changed after the view has woken, so From has to be read at each transition and not stored
    // on waking.
    loading->From = S::LocalBattle;
    HardTutorial(1);
    controller->TransitionState(State(S::LocalBattle, S::MainMenu, 0.0F));
    // A single frame is enough here, where other transitions wait a second and a half.
    Frames(1);
    EXPECT_TRUE(view.activeSelf());
    controller->TransitionState(nullptr);
    Seconds(1.4);
    EXPECT_TRUE(view.activeSelf());
    Seconds(0.12);
    EXPECT_FALSE(view.activeSelf());

    // The same model is refilled with state 3, not replaced, so the view must read the profile
    // afresh for each transition. The record is built by a lambda that is called on the spot.
    Profile::Instance()->CurrentProfile()->UpdateFrom([] {
        DataContainers::ProfileData record;
        record.Tutorial_Big_State = 3;
        return record;
    }());
    controller->TransitionState(State(S::LocalBattle, S::MainMenu, 0.0F));
    Frames(1);
    EXPECT_FALSE(view.activeSelf()) << "past the hard tutorial the delay holds";
}

TEST(LoadingViewPercentTest, HalvesGoToTheEvenNeighbour) {
    // Both 0.125 and 0.375 are exact in binary, so 12.5 and 37.5 are true halves and go to 12 and
    // 38. The last two rows lie outside zero to one and are held to 0% and 100%.
    const std::pair<float, const char*> cases[] = {
        {0.994F, "99%"}, {0.996F, "100%"}, {0.125F, "12%"}, {0.375F, "38%"}, {-0.5F, "0%"}, {1.7F, "100%"},
    };
    for (auto [fraction, expected] : cases) {
        EXPECT_EQ(LoadingView::FormatPercent(fraction), expected) << fraction;
    }
}

using GameLogoControllerTest = Testing::StageFixture;

TEST_F(GameLogoControllerTest, CaptionsFollowThePhaseAndProgress) {
    Engine::GameObject& object = Engine::GameObject::Create("Logo");
    auto* text = object.AddComponent<Engine::Text>();
    // Switched off before the controller is added, so that InfoText is set by the time it wakes.
    object.SetActive(false);
    auto* logo = object.AddComponent<GameLogoController>();
    logo->InfoText = text;
    object.SetActive(true);

    // Out of 20, a progress of 14.9 still shows the first caption, while 15.0, exactly three
    // quarters, shows the second, so the boundary itself belongs to the later phase.
    controller->TransitionState(State(S::Initialization, S::Ready, 14.9F, 20));
    // The expected text comes from the same lookup by key, so the check does not depend on the
    // wording of a language.
    EXPECT_EQ(text->text(), Localization::GetText("ID_GAMELOGO_TXT_INITIALIZING"));
    controller->TransitionState(State(S::Initialization, S::Ready, 15.0F, 20));
    EXPECT_EQ(text->text(), Localization::GetText("ID_GAMELOGO_TXT_CHECK_UPDATE"));
    // A pair of stages without a caption of its own leaves the last text standing.
    controller->TransitionState(State(S::MainMenu, S::RemoteBattle, 1.0F));
    EXPECT_EQ(text->text(), Localization::GetText("ID_GAMELOGO_TXT_CHECK_UPDATE")) << "unchanged";
    controller->TransitionState(State(S::Ready, S::MainMenu, 1.0F));
    EXPECT_EQ(text->text(), Localization::GetText("ID_GAMELOGO_TXT_LOADING"));
}

} // namespace
} // namespace VT
