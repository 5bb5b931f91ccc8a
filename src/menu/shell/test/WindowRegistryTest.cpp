/*
 * These tests drive the window registry by switching window objects on and off and comparing what
 * it reports with a recorded event log. The fixture builds one registry per test and subscribes to
 * its events, and a window registers through its RegisteringWindow component when its object
 * becomes active. Later tests add the match-window tracker and the access component, whose window
 * amount includes match windows. The last two contrast how the two singletons treat a second
 * instance.
 */
#include "menu/shell/GameplayWindowsManager.h"
#include "menu/shell/RegisteringPanelController.h"
#include "menu/shell/test/ShellFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"

#include <string>
#include <vector>

namespace VT::Shell {
namespace {

// A window closed by disabling its object; it can close others with it.
class TestWindow : public Engine::MonoBehaviour, public IRegisteringWindow {
public:
    // Counts calls to HideWindow alone. A window switched off directly through SetActive leaves it
    // unchanged, which is how the tests tell a hide from a side effect.
    int Hides = 0;
    std::vector<Engine::GameObject*> AlsoCloses;
    bool CanBeHided() const override { return true; }
    void HideWindow() override {
        ++Hides;
        // The others are switched off without their own HideWindow, and before this window, so the
        // registry sees their closing while this one is still open.
        for (Engine::GameObject* other : AlsoCloses) {
            other->SetActive(false);
        }
        gameObject().SetActive(false);
    }
};

struct WindowRegistryTest : Testing::ShellFixture {
    RegisteringPanelController* registry =
        Engine::GameObject::Create("Registry").AddComponent<RegisteringPanelController>();
    // One log for several events, so a test can check the order between different events and not
    // just within one.
    std::vector<std::string> events;

    WindowRegistryTest() {
        registry->OnWindowOpened += [this](Engine::GameObject* w, bool) { events.push_back("opened " + w->name()); };
        registry->OnWindowClosed += [this](Engine::GameObject* w, bool) { events.push_back("closed " + w->name()); };
        registry->OnCurrentWindowChanged += [this](Engine::GameObject* w) { events.push_back("current " + w->name()); };
        registry->OnCurrentWindowTryChange += [this] { events.push_back("try"); };
        // Logged as "first" when a window opens while none was open; its counterpart "empty" comes
        // when the last one closes.
        registry->_onWindowOpened.AddListener([this] { events.push_back("first"); });
        registry->_onWindowClosed.AddListener([this] { events.push_back("empty"); });
    }

    // A closed window object that registers when activated.
    template <class W = TestWindow> Engine::GameObject& Window(const std::string& name) {
        Engine::GameObject& object = Engine::GameObject::Create(name);
        // The object is switched off before the components are added, so nothing registers until a
        // test calls SetActive(true).
        object.SetActive(false);
        object.AddComponent<W>();
        object.AddComponent<RegisteringWindow>();
        return object;
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (IRegisteringWindow* window : registry->OpenedWindowsList()) {
            names.push_back(WindowObject(window)->name());
        }
        return names;
    }
    // Gives "none" when the registry has no current window, as after the last step of the stack
    // order test.
    std::string Current() const {
        Engine::GameObject* current = WindowObject(registry->CurrentWindow());
        return current ? current->name() : "none";
    }
};

TEST_F(WindowRegistryTest, OpeningAndClosingRaiseTheirEventsInTheStackOrder) {
    Engine::GameObject& a = Window("A");
    Engine::GameObject& b = Window("B");
    struct Step {
        Engine::GameObject* window;
        bool active;
        std::vector<std::string> events;
        std::string current;
    };
    // The opening order acts as a stack. After A, B, closing A and opening it again, the stack is
    // B, A, so closing A makes B current. "first" appears in step one and "empty" in step six
    // because only those steps leave or reach an empty registry.
    const std::vector<Step> steps = {
        {&a, true, {"current A", "try", "opened A", "first"}, "A"},
        {&b, true, {"current B", "try", "opened B"}, "B"},
        {&a, false, {"closed A"}, "B"}, // below the top: the current window stays
        {&a, true, {"current A", "try", "opened A"}, "A"},
        {&a, false, {"closed A", "current B", "try"}, "B"},
        {&b, false, {"closed B", "try", "empty"}, "none"},
    };
    for (const Step& step : steps) {
        // Cleared per step so that the comparison covers just the events this step raised.
        events.clear();
        step.window->SetActive(step.active);
        EXPECT_EQ(events, step.events) << step.window->name() << (step.active ? " opened" : " closed");
        EXPECT_EQ(Current(), step.current);
    }
}

TEST_F(WindowRegistryTest, CloseAllWindowsPassesOverAnUnclosableWindowAndHidesNoneTwice) {
    Engine::GameObject& a = Window("A");
    Engine::GameObject& r = Window<RegisteredWindow>("R");
    Engine::GameObject& b = Window("B");
    Engine::GameObject& c = Window("C");
    // Opened bottom to top as A, R, B, C. R stands in the middle, so the walk has to get past it
    // to reach A.
    for (Engine::GameObject* window : {&a, &r, &b, &c}) {
        window->SetActive(true);
    }
    // C's hide closes B too: the walk goes on from the new top.
    c.GetComponent<TestWindow>()->AlsoCloses = {&b};
    registry->CloseAllWindows();
    EXPECT_EQ(Names(), std::vector<std::string>{"R"});
    EXPECT_EQ(Current(), "R");
    EXPECT_EQ(a.GetComponent<TestWindow>()->Hides, 1);
    // B was switched off inside C's HideWindow, so a walk over a list copied beforehand would have
    // hidden it a second time and counted 1 here.
    EXPECT_EQ(b.GetComponent<TestWindow>()->Hides, 0) << "closed by C, not hidden again";
    EXPECT_EQ(c.GetComponent<TestWindow>()->Hides, 1);
}

TEST_F(WindowRegistryTest, TheAccessClosesAllButTheStoreAndCountsAnOpenMatchWindow) {
    auto* tracker = Engine::GameObject::Create("Tracker").AddComponent<GameplayWindowsManager>();
    auto* access = Engine::GameObject::Create("Access").AddComponent<RegisteringPanelControllerAccess>();
    std::vector<int> amounts;
    access->OnWindowAmountChange() += [&amounts](int amount) { amounts.push_back(amount); };
    Frames(1);
    Engine::GameObject& a = Window("A");
    Engine::GameObject& store = Window("Store");
    Engine::GameObject& b = Window("B");
    Engine::GameObject& match = Engine::GameObject::Create("GameOver");
    // Inactive while the component is added, so the match window opens at the SetActive(true)
    // below, after the tracker exists.
    match.SetActive(false);
    match.AddComponent<RegisteringWindowGameplay>();
    match.SetActive(true);
    EXPECT_TRUE(tracker->IsHaveOpenedWindow());
    for (Engine::GameObject* window : {&a, &store, &b}) {
        window->SetActive(true);
    }
    // A, Store and B give three menu windows, and the match window makes four.
    EXPECT_EQ(amounts.back(), 4);
    b.SetActive(false);
    EXPECT_EQ(amounts.back(), 3) << "two menu windows and a match window";

    // B is opened again so that the store has a window below it, A, and one above it, B, when the
    // rest are closed.
    b.SetActive(true);
    *RegisteringPanelControllerAccess::IsStoreWindow = [&store](IRegisteringWindow* window) {
        return WindowObject(window) == &store;
    };
    // The predicate is reached through the class and refers to the local store, so it is reset
    // right after this call and does not outlast the test.
    access->CloseAllWindowWithoutStore();
    *RegisteringPanelControllerAccess::IsStoreWindow = nullptr;
    EXPECT_EQ(Names(), std::vector<std::string>{"Store"});
    EXPECT_EQ(access->GetCurrentWindow(), &store);
}

TEST_F(WindowRegistryTest, ARegistrationFindsTheWindowOnItsParentOverrideOrLogs) {
    Engine::GameObject& own = Window("Own");
    Engine::GameObject& other = Engine::GameObject::Create("Other");
    other.AddComponent<TestWindow>();
    // Own has a TestWindow too, but the override wins: the registry lists Other, although Own is
    // the object being activated.
    own.GetComponent<RegisteringWindow>()->_parent = &other;
    own.SetActive(true);
    EXPECT_EQ(Names(), std::vector<std::string>{"Other"});

    Engine::LogCapture log;
    Engine::GameObject& bare = Engine::GameObject::Create("Bare");
    bare.SetActive(false);
    bare.AddComponent<RegisteringWindow>();
    bare.SetActive(true);
    EXPECT_TRUE(log.Contains("Bare (RegisteringWindow) window is not IRegisteringWindow"));
    // The failed registration adds no entry. Other remains because Own, which registered it, is
    // still active.
    EXPECT_EQ(Names(), std::vector<std::string>{"Other"});
}

TEST_F(WindowRegistryTest, AnOlderTrackerLeavesTheInstanceOfANewerOneWhenDestroyed) {
    auto* first = Engine::GameObject::Create("First").AddComponent<GameplayWindowsManager>();
    auto* second = Engine::GameObject::Create("Second").AddComponent<GameplayWindowsManager>();
    // For this tracker the newest instance wins, so the destruction of the older one must not
    // clear the pointer.
    EXPECT_EQ(GameplayWindowsManager::Instance(), second);
    Engine::Object::DestroyImmediate(&first->gameObject());
    EXPECT_EQ(GameplayWindowsManager::Instance(), second);
}

TEST_F(WindowRegistryTest, ADuplicateRegistryIsLoggedAndItsEndLeavesTheFirstInPlace) {
    Engine::LogCapture log;
    auto* duplicate = Engine::GameObject::Create("Duplicate").AddComponent<RegisteringPanelController>();
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Duplicate instance of RegisteringPanelController singleton!"));
    // Unlike the tracker, the registry keeps its first instance. Destroying the duplicate leaves
    // it alone, and destroying the registered one resets Instance() to null.
    EXPECT_EQ(RegisteringPanelController::Instance(), registry);
    Engine::Object::DestroyImmediate(&duplicate->gameObject());
    EXPECT_EQ(RegisteringPanelController::Instance(), registry);
    Engine::Object::DestroyImmediate(&registry->gameObject());
    EXPECT_EQ(RegisteringPanelController::Instance(), nullptr);
}

} // namespace
} // namespace VT::Shell
