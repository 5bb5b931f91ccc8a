/*
 * Checks how touches and time are measured for windows and panels. One global counter adds up
 * touches, and the window's timer and touch counter give the seconds and touches of a stay; the
 * panels holder passes such figures on when the user switches panels. Simulated touches only
 * register as frames run, so the expected values include the frames that the taps take.
 */
#include "menu/shell/WindowAnalytics.h"
#include "menu/shell/RegisteringPanelController.h"
#include "menu/shell/test/ShellFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/ui/Input.h"

#include <string>
#include <vector>

namespace VT::Shell {
namespace {

struct WindowAnalyticsTest : Testing::ShellFixture {
    GlobalTouchCounter* counter = Engine::GameObject::Create("Touches").AddComponent<GlobalTouchCounter>();

    // The frames after the lift give the counter a frame without fingers; without one, the next
    // touch would be taken as part of this one.
    void Tap(int finger = 0) {
        Engine::Input::BeginTouch(finger, {10.0F, 10.0F});
        Frames(1);
        Engine::Input::EndTouch(finger);
        Frames(2);
    }
};

TEST_F(WindowAnalyticsTest, EachTouchThatBeginsAfterAFrameWithoutFingersCountsOnce) {
    Frames(1);
    Engine::Input::BeginTouch(0, {1.0F, 1.0F});
    Seconds(1);
    EXPECT_EQ(counter->TouchSumm(), 1) << "held for a second";
    Engine::Input::EndTouch(0);
    Frames(2);
    Tap();
    EXPECT_EQ(counter->TouchSumm(), 2) << "lifted and touched again";
    Engine::Input::BeginTouch(1, {1.0F, 1.0F});
    Engine::Input::BeginTouch(2, {5.0F, 5.0F});
    Frames(1);
    Engine::Input::EndTouch(1);
    Engine::Input::EndTouch(2);
    Frames(2);
    EXPECT_EQ(counter->TouchSumm(), 3) << "two fingers down in one frame";
}

TEST_F(WindowAnalyticsTest, ADuplicateCounterIsLoggedAndItsEndLeavesTheFirstInPlace) {
    Engine::LogCapture log;
    Engine::GameObject& duplicate = Engine::GameObject::Create("MoreTouches");
    duplicate.AddComponent<GlobalTouchCounter>();
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "GlobalTouchCounter singleton duplication in MoreTouches"));
    Engine::Object::DestroyImmediate(&duplicate);
    EXPECT_EQ(GlobalTouchCounter::Instance(), counter);
    Engine::Object::DestroyImmediate(&counter->gameObject());
    EXPECT_EQ(GlobalTouchCounter::Instance(), nullptr);
}

TEST_F(WindowAnalyticsTest, EachSwitchToAPanelIsAStepWithTheTimeAndTouchesOnThePanelBefore) {
    Engine::GameObject::Create("Registry").AddComponent<RegisteringPanelController>();
    Frames(1);
    // The callback below keeps a reference to this local list, so it is cleared again before the
    // test ends.
    std::vector<std::string> steps;
    *RegisteringPanelsHolder::LogUsersFlowStep = [&steps](const std::string& type, const std::string& target,
                                                          float seconds, int touches) {
        // Seconds are turned into rounded tenths so that a frame more or less seldom matters: 0.56
        // s becomes 5.6 + 0.5, cut to 6.
        steps.push_back(type + " " + target + " " + std::to_string(static_cast<int>(seconds * 10.0F + 0.5F)) + " " +
                        std::to_string(touches));
    };
    Engine::GameObject& window = Engine::GameObject::Create("Window");
    // Kept inactive while it is put together, so that it first becomes active with its panels
    // already in the holder.
    window.SetActive(false);
    window.AddComponent<RegisteredWindow>();
    window.AddComponent<WindowAnalyticsTimer>();
    window.AddComponent<WindowTouchCounter>();
    auto* holder = window.AddComponent<RegisteringPanelsHolder>();
    std::vector<Engine::GameObject*> panels;
    // Both panel objects are called "Panel"; the names that appear in the steps are those of the
    // slots above them.
    for (const char* name : {"Cards", "Decks"}) {
        Engine::GameObject& slot = Engine::GameObject::Create(name);
        slot.transform().SetParent(&window.transform(), false);
        Engine::GameObject& panel = Engine::GameObject::Create("Panel");
        panel.transform().SetParent(&slot.transform(), false);
        holder->_penels.emplace_back(panel.AddComponent<RegisteringPanel>());
        panels.push_back(&panel);
    }
    panels[1]->SetActive(false);

    window.SetActive(true);
    EXPECT_EQ(window.name(), "Cards") << "named after its first panel's parent";
    Frames(1);
    Seconds(1);
    Tap();
    Tap();
    panels[0]->SetActive(false); // switching off reports nothing
    panels[1]->SetActive(true);
    Seconds(0.5);
    Tap();
    panels[0]->SetActive(true);
    // A step names the panel switched to but carries the figures of the one left: a good 1.1 s and
    // two taps on Cards, then 0.56 s and one tap on Decks.
    EXPECT_EQ(steps, (std::vector<std::string>{"menu Decks 11 2", "menu Cards 6 1"}));
    *RegisteringPanelsHolder::LogUsersFlowStep = nullptr;
}

TEST_F(WindowAnalyticsTest, AWindowCountsTheTouchesAndSecondsWhileItIsOpen) {
    Engine::GameObject& window = Engine::GameObject::Create("Window");
    window.SetActive(false);
    auto* timer = window.AddComponent<WindowAnalyticsTimer>();
    auto* touches = window.AddComponent<WindowTouchCounter>();
    Frames(1);
    window.SetActive(true);
    Tap();
    Tap();
    Tap();
    Seconds(0.5);
    window.SetActive(false);
    EXPECT_EQ(touches->TouchCount, 3);
    // Three taps of three frames at 0.02 s make 0.18 s, plus the 0.5 s. The tolerance leaves room
    // for one frame. Both readings are taken after closing, so they must outlast it.
    EXPECT_NEAR(timer->Seconds, 0.68F, 0.025F);
}

} // namespace
} // namespace VT::Shell
