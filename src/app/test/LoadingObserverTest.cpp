/*
 * Checks a static set of loaded scene names and the events raised when a name enters or leaves it.
 * The fixture registers three empty scenes and loads Menu; Follow subscribes two handlers that
 * write each change to a list with a plus or a minus, so that the order can be compared. A name is
 * held once, however many scenes carry it. A reset drops the subscribers and rebuilds the set from
 * the scenes then loaded, so Follow has to be called again after it.
 */
#include "app/LoadingObserver.h"
#include "app/test/AppFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace VT {
namespace {

using Engine::LoadSceneMode;
using Engine::SceneManager;

struct LoadingObserverTest : Testing::AppFixture {
    std::vector<std::string> events;

    LoadingObserverTest() {
        for (const char* name : {"Menu", "Arena", "Hud"}) {
            SceneManager::RegisterScene(name, -1, [](const Engine::Scene&) {});
        }
        SceneManager::LoadScene("Menu");
        Frames(1);
    }
    ~LoadingObserverTest() override {
        // The events are static and outlive the fixture, so both handlers come off here. This also
        // runs in tests that never called Follow, where there is nothing to remove.
        LoadingObserver::OnSceneLoad().Unsubscribe({this, &LoadingObserverTest::Loaded});
        LoadingObserver::OnSceneUnload().Unsubscribe({this, &LoadingObserverTest::Unloaded});
    }
    void Follow() {
        // A handler is given as an object and a method, so the destructor can name the same pair
        // to remove it.
        LoadingObserver::OnSceneLoad().Subscribe({this, &LoadingObserverTest::Loaded});
        LoadingObserver::OnSceneUnload().Subscribe({this, &LoadingObserverTest::Unloaded});
    }
    void Loaded(std::string name) { events.push_back("+" + name); }
    void Unloaded(std::string name) { events.push_back("-" + name); }
    void Load(const char* name, LoadSceneMode mode = LoadSceneMode::Additive) {
        SceneManager::LoadScene(name, mode);
        // The load completes in this frame, so its event has been written when Load returns.
        Frames(1);
    }
};

TEST_F(LoadingObserverTest, TheSetStartsFromTheLoadedScenesAndChangesOnlyByNewNames) {
    Follow();
    EXPECT_EQ(LoadingObserver::ActiveScenes(), std::vector<std::string>{"Menu"});
    Load("Arena");
    Load("Arena"); // a second scene of a name in the set
    EXPECT_EQ(events, std::vector<std::string>{"+Arena"});

    ASSERT_TRUE(SceneManager::UnloadScene("Arena"));
    ASSERT_TRUE(SceneManager::UnloadScene("Arena")); // its name left the set with the first
    // A single load replaces what is there, so Menu is reported as gone before Hud arrives.
    Load("Hud", LoadSceneMode::Single);
    EXPECT_EQ(events, (std::vector<std::string>{"+Arena", "-Arena", "-Menu", "+Hud"}));
    EXPECT_EQ(LoadingObserver::ActiveScenes(), std::vector<std::string>{"Hud"});
    EXPECT_TRUE(LoadingObserver::IsLoaded("Hud"));
    EXPECT_FALSE(LoadingObserver::IsLoaded("Menu"));
}

TEST_F(LoadingObserverTest, AOneShotHandlerHearsExactlyOneLoad) {
    std::vector<std::string> once;
    LoadingObserver::RegisterOnLoadOnce([&](std::string name) { once.push_back(name); });
    Load("Arena");
    Load("Hud");
    EXPECT_EQ(once, std::vector<std::string>{"Arena"});
    // Nobody else subscribes in this test, so zero shows that the handler was removed after Arena.
    EXPECT_EQ(LoadingObserver::OnSceneLoad().Count(), 0u);
}

TEST_F(LoadingObserverTest, ASoftResetStartsTheSetAgainFromTheScenesThenLoaded) {
    // Loaded before Follow, so Arena is in the set but not in the recorded events.
    Load("Arena");
    Follow();
    ResetUtility::Reset();
    EXPECT_EQ(LoadingObserver::ActiveScenes(), (std::vector<std::string>{"Menu", "Arena"}));
    EXPECT_EQ(LoadingObserver::OnSceneLoad().Count(), 0u) << "the reset dropped the subscribers";
    Follow();
    Load("Hud");
    EXPECT_EQ(events, std::vector<std::string>{"+Hud"}) << "one engine subscription, not two";
}

TEST_F(LoadingObserverTest, TheDebugViewDescribesTheLastChange) {
    auto* debug = Engine::GameObject::Create("Debug").AddComponent<LoadingObserverDebug>();
    // Menu is unloaded below and would otherwise take the view with it.
    Engine::Object::DontDestroyOnLoad(debug);
    Load("Arena");
    EXPECT_EQ(debug->Text(), "GAME_LOG: Scene Arena loaded\nActive Scenes:\nMenu\nArena\n");
    SceneManager::UnloadScene("Menu");
    // The text is replaced, not extended, and is already new without a frame.
    EXPECT_EQ(debug->Text(), "GAME_LOG: Scene Menu unloaded\nActive Scenes:\nArena\n");
    Engine::Object::DestroyImmediate(&debug->gameObject());
    EXPECT_EQ(LoadingObserver::OnSceneLoad().Count(), 0u);
}

} // namespace
} // namespace VT
