// The menu under the match's game-over windows: its queue sees them through the results hooks, and a
// panel with the blocker takes no input until they are gone.
#include "menu/match/GameOverWindowBlocker.h"

#include "testing/MetaFixture.h"

#include "data/profile/ProfileData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/time/Clock.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "match/results/GameOverWindows.h"
#include "match/results/ResultsMenuHooks.h"
#include "match/results/gameover/GameOverWindow.h"
#include "match/results/rewards/GameOverNewRewardsWindow.h"
#include "match/results/views/GameOverResultWindow.h"
#include "menu/match/MatchResultsHooks.h"
#include "menu/shell/GameplayWindowsManager.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"

#include <gtest/gtest.h>

#include <memory>

namespace VT {
namespace {

// The clock is declared before the runtime because the runtime is constructed from it. Time moves
// only by the frames a test runs.
struct GameOverWindowBlockerTest : MetaTest::MetaFixture {
    std::shared_ptr<Engine::ManualClock> clock = std::make_shared<Engine::ManualClock>();
    Engine::Runtime runtime{clock};

    GameOverWindowBlockerTest() {
        DataContainers::ProfileData data;
        data.UserId = "me";
        data.Tutorial_Big_State = 4;
        auto profile = std::make_shared<ProfileModel>();
        profile->UpdateFrom(data);
        Engine::GameObject::Create("Profile").AddComponent<Profile>()->CurrentProfile(profile);
        MainMenu::InstallMatchResultsHooks();
    }
    // The hooks are shared by the whole process, so they are emptied here, or the next test would
    // inherit the ones installed above.
    ~GameOverWindowBlockerTest() override { ResultsMenuHooks::Current() = {}; }
    // Turns seconds into frames of 0.05 s. The added 0.5 rounds before the cast truncates, so 1.1
    // s gives 22 frames even if the division comes out slightly below 22.
    void Seconds(double seconds) { runtime.RunFrames(static_cast<int>(seconds / 0.05 + 0.5), 0.05); }
};

TEST_F(GameOverWindowBlockerTest, AMenuPanelMadeUnderTheGameOverWindowsWaitsForThemAndTheQueueSeesThem) {
    // Follows one sequence from start to end: the windows appear in the menu's slots, a panel made
    // meanwhile is blocked, and closing the sequence empties the slots and frees the panel.
    GameOverWindow& window = GameOverWindows::BuildSequence(Engine::CreateUIObject("HUD"));
    window.ShowFFA(nullptr, "", 0);
    Seconds(1.1);
    ASSERT_EQ(GameOverWindow::Instance(), &window);
    EXPECT_EQ(Shell::EndOfMatchWindows::GameOverWindow->Get(), &window.gameObject());
    ASSERT_NE(window.RewardsWindow(), nullptr);
    EXPECT_EQ(Shell::EndOfMatchWindows::GameOverNewRewardsWindow->Get(), &window.RewardsWindow()->gameObject());

    // The panel is made while the game-over window is already live, so the blocker has to act on a
    // state that it finds, not on an event still to come.
    Engine::GameObject& blocked = Engine::CreateUIObject("Menu");
    MainMenu::AddGameOverWindowBlocker(blocked);
    auto* group = blocked.GetComponent<Engine::CanvasGroup>();
    EXPECT_FALSE(group->interactable());
    // Ten more frames show that the block lasts while the window is open, rather than for the
    // first frame alone.
    Seconds(0.5);
    EXPECT_FALSE(group->interactable());

    window.Close();
    // Four frames are enough for the closed window to go and for the blocker to notice.
    Seconds(0.2);
    EXPECT_EQ(GameOverWindow::Instance(), nullptr);
    EXPECT_TRUE(group->interactable());
    EXPECT_EQ(Shell::EndOfMatchWindows::GameOverWindow->Get(), nullptr);
    EXPECT_EQ(Shell::EndOfMatchWindows::GameOverNewRewardsWindow->Get(), nullptr) << "it went with the chain";

    // Without game-over windows a new panel is left as it is.
    Engine::GameObject& free = Engine::CreateUIObject("Other");
    MainMenu::AddGameOverWindowBlocker(free);
    EXPECT_TRUE(free.GetComponent<Engine::CanvasGroup>()->interactable());
}

TEST_F(GameOverWindowBlockerTest, TheMenuSeesTheTeamResultsWindowAndTheTrackerCountsItWhileItShows) {
    auto* tracker = Engine::GameObject::Create("Menu").AddComponent<Shell::GameplayWindowsManager>();
    GameOverResultWindow& results = GameOverWindows::BuildResultWindow(Engine::CreateUIObject("HUD"));
    results.gameObject().SetActive(true);
    EXPECT_EQ(Shell::EndOfMatchWindows::GameOverResultWindow->Get(), &results.gameObject());
    EXPECT_TRUE(tracker->IsHaveOpenedWindow());
    // Hiding the window is enough for the tracker to stop counting it; the slot is checked for
    // null only after the object itself is destroyed.
    results.gameObject().SetActive(false);
    EXPECT_FALSE(tracker->IsHaveOpenedWindow());
    Engine::Object::DestroyImmediate(&results.gameObject());
    EXPECT_EQ(Shell::EndOfMatchWindows::GameOverResultWindow->Get(), nullptr);
}

TEST_F(GameOverWindowBlockerTest, TheTrackerCountsTheGameOverSequenceUntilItCloses) {
    // The tracker exists before the sequence is built, so it has to pick up windows that appear
    // later. Unlike the results window above, this one ends through Close and needs frames to
    // disappear.
    auto* tracker = Engine::GameObject::Create("Menu").AddComponent<Shell::GameplayWindowsManager>();
    GameOverWindow& window = GameOverWindows::BuildSequence(Engine::CreateUIObject("HUD"));
    window.ShowFFA(nullptr, "", 0);
    Seconds(1.1);
    EXPECT_TRUE(tracker->IsHaveOpenedWindow());
    window.Close();
    Seconds(0.2);
    EXPECT_FALSE(tracker->IsHaveOpenedWindow());
}

} // namespace
} // namespace VT
