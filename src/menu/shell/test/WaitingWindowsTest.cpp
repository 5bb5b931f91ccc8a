/*
 * Checks the queue that shows menu pop-ups one after another. Pop-ups join through TryShow, the
 * queue calls ShowWindow on the one it picks, and a test lets it go on by setting that pop-up's
 * opened flag to false. Nothing is shown until the menu has loaded and the home screen's animation
 * is complete, and an open connection warning holds the queue as well. The order of showing and
 * the reported queue lengths are gathered in two lists that the tests compare.
 */
#include "menu/shell/BadConnectionWindow.h"
#include "menu/shell/BlurImageGenerator.h"
#include "menu/shell/WaitingWindowsManager.h"
#include "menu/shell/WindowAnimators.h"
#include "menu/shell/home/HomeScreenAnimation.h"
#include "menu/shell/test/MenuFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

#include <string>
#include <vector>

namespace VT::Shell {
namespace {

// A queued pop-up that records when it is shown; the test closes it.
class RecordedPopup : public Engine::MonoBehaviour, public IWaitingWindow {
public:
    Shell::Priority Kind = Shell::Priority::LevelUpWindow;
    std::vector<std::string>* Shown = nullptr;

    Shell::Priority Priority() const override { return Kind; }
    bool Opened() const override { return _opened; }
    void Opened(bool value) override { _opened = value; }
    void TryShow() override { WaitingWindowsManager::Instance()->AddWindow(*this); }
    // Records the call and leaves the opened flag alone; Shown must have been set by then, since
    // it is used without a check.
    void ShowWindow() override { Shown->push_back(std::string(PriorityName(Kind))); }

private:
    bool _opened = false;
};

struct WaitingWindowsTest : Testing::MenuFixture {
    std::vector<std::string> shown;
    std::vector<int> counts;

    // The menu is loaded first because Queue() dereferences the instance, which the menu brings
    // with it.
    WaitingWindowsTest() {
        LoadMenu();
        Queue().OnWindowCountChange += [this](int count) { counts.push_back(count); };
    }
    static WaitingWindowsManager& Queue() {
        return *dynamic_cast<WaitingWindowsManager*>(WaitingWindowsManager::Instance());
    }
    static const IHomeScreenAnimationPresenter& Animation() {
        return *Engine::Object::FindObjectOfType<HomeScreenAnimationPresenter>();
    }
    // Priority and list are filled in before TryShow, as the queue may use both from the moment
    // the pop-up joins.
    RecordedPopup& Popup(Priority kind) {
        auto* popup = Engine::GameObject::Create(std::string(PriorityName(kind))).AddComponent<RecordedPopup>();
        popup->Kind = kind;
        popup->Shown = &shown;
        popup->TryShow();
        return *popup;
    }
    // Lets the menu finish loading and the home screen slide in.
    void MenuReady() {
        MenuLoaded();
        Seconds(0.5);
    }
    // Closes whatever is shown, frame by frame, until the queue is empty.
    void CloseAll(std::vector<RecordedPopup*> popups) {
        // The limit of 100 frames turns a queue that never empties into a failed comparison
        // instead of an endless loop. Clearing the flag of a pop-up that is waiting or already
        // closed changes nothing, so the whole list can be passed; its pop-ups must still exist.
        for (int guard = 0; guard < 100 && Queue().IsHaveWindows(); ++guard) {
            for (RecordedPopup* popup : popups) {
                popup->Opened(false);
            }
            Frames(1);
        }
    }
};

TEST_F(WaitingWindowsTest, PicksTheFirstEntryThatBeatsTheHead) {
    using P = Priority;
    struct Case {
        std::vector<P> queue;
        std::vector<std::string> order;
    };
    // The pick compares entries with the head and takes the first that beats it, not the best of
    // all. In the first case GiftWindow beats the head LevelUpWindow and is taken, though
    // WelcomeScreen would beat GiftWindow, as the second case shows. WelcomeScreen then beats the
    // same head and LevelUpWindow comes last. In the fourth case the equal MatchReportWindow does
    // not beat the head, so the search goes on to GameReviewsWindow.
    const std::vector<Case> cases = {
        {{P::LevelUpWindow, P::GiftWindow, P::WelcomeScreen}, {"GiftWindow", "WelcomeScreen", "LevelUpWindow"}},
        {{P::GiftWindow, P::LevelUpWindow, P::WelcomeScreen}, {"WelcomeScreen", "GiftWindow", "LevelUpWindow"}},
        {{P::WelcomeScreen, P::LoginReward}, {"WelcomeScreen", "LoginReward"}},
        {{P::MatchReportWindow, P::MatchReportWindow, P::GameReviewsWindow},
         {"GameReviewsWindow", "MatchReportWindow", "MatchReportWindow"}},
    };
    for (const Case& test : cases) {
        shown.clear();
        std::vector<RecordedPopup*> popups;
        // Queued while the home screen is still sliding in, so all take part in the first pick.
        for (P kind : test.queue) {
            popups.push_back(&Popup(kind));
        }
        MenuReady();
        CloseAll(popups);
        EXPECT_EQ(shown, test.order);
        // The next case's run waits for a replay of the show animation.
        FullScreenWindowAnimator::OnFullScreenWindowClosed().Invoke();
    }
}

TEST_F(WaitingWindowsTest, OpensNothingBeforeTheMenuAndTheHomeAnimationAreReadyThenOneAtATime) {
    RecordedPopup& gift = Popup(Priority::GiftWindow);
    EXPECT_EQ(counts, (std::vector<int>{1}));
    Seconds(1);
    EXPECT_TRUE(shown.empty()) << "the menu has not loaded";
    MenuLoaded();
    Frames(2);
    EXPECT_FALSE(Animation().IsAnimationComplete());
    EXPECT_TRUE(shown.empty()) << "the home screen is still sliding in";
    Seconds(0.5);
    ASSERT_TRUE(Animation().IsAnimationComplete());
    EXPECT_EQ(shown, (std::vector<std::string>{"GiftWindow"}));

    // One joining while another is shown waits for it, then opens with no new wait.
    RecordedPopup& level = Popup(Priority::LevelUpWindow);
    Frames(3);
    EXPECT_EQ(shown.size(), 1U);
    EXPECT_EQ(Queue().WindowsIds(), (std::vector<std::string>{"GiftWindow", "LevelUpWindow"}));
    gift.Opened(false);
    Frames(2);
    EXPECT_EQ(shown, (std::vector<std::string>{"GiftWindow", "LevelUpWindow"}));
    level.Opened(false);
    Frames(2);
    EXPECT_FALSE(Queue().IsHaveWindows());
    // The lengths follow gift joining, level joining, gift closing and level closing. A pop-up on
    // show still counts until it is closed, which is why the second join reports 2.
    EXPECT_EQ(counts, (std::vector<int>{1, 2, 1, 0}));
}

TEST_F(WaitingWindowsTest, AnOpenBadConnectionWarningHoldsTheQueueUntilItCloses) {
    MenuReady();
    BadConnectionWindow* warning = BadConnectionWindow::Instance();
    ASSERT_NE(warning, nullptr);
    // The warning is not in the queue; its opened flag alone is enough to hold the queue back.
    warning->Opened(true);
    Popup(Priority::LoginReward);
    Seconds(1);
    EXPECT_TRUE(shown.empty());
    warning->HideWindow();
    Frames(2);
    EXPECT_EQ(shown, (std::vector<std::string>{"LoginReward"}));
}

TEST_F(WaitingWindowsTest, APopupDestroyedWhileShownIsPassedOverAndADuplicateLeavesTheInstance) {
    MenuReady();
    RecordedPopup& first = Popup(Priority::GiftWindow);
    RecordedPopup& second = Popup(Priority::LevelUpWindow);
    Frames(2);
    // The pop-up goes without its flag ever being cleared, so the queue has to notice that the
    // entry is gone rather than wait for it to close. The reference is dangling from here on,
    // which is why CloseAll gets just the second pop-up.
    Engine::Object::DestroyImmediate(&first.gameObject());
    Frames(2);
    EXPECT_EQ(shown, (std::vector<std::string>{"GiftWindow", "LevelUpWindow"}));
    CloseAll({&second});

    // A second queue takes the instance over on wake; the first one's end leaves it in place.
    IWaitingWindowsManager* menuQueue = WaitingWindowsManager::Instance();
    auto* other = Engine::GameObject::Create("OtherQueue").AddComponent<WaitingWindowsManager>();
    EXPECT_EQ(WaitingWindowsManager::Instance(), other);
    // The interface pointer was taken before the second queue woke, as Instance() no longer leads
    // to the first one. The cast is needed to reach its game object.
    Engine::Object::DestroyImmediate(&dynamic_cast<WaitingWindowsManager*>(menuQueue)->gameObject());
    EXPECT_EQ(WaitingWindowsManager::Instance(), other);
    Engine::Object::DestroyImmediate(&other->gameObject());
    EXPECT_EQ(WaitingWindowsManager::Instance(), nullptr);
}

} // namespace
} // namespace VT::Shell
