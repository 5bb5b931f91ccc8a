/*
 * Checks which steps from screen to screen the observer sends and what each one carries, by
 * opening and closing windows in a small built world and reading the events a recording hub has
 * kept. Two clocks are in play: frames of 0.1 s drive the windows' own timers, while a wall clock
 * that stands still until a test moves it drives the match and loading times. The fixture sends
 * the opening step before a test body starts, so tests compare what follows it through Steps().
 * Expected times are sums of frames, including the frames run by the fixture's set-up and by each
 * tap.
 */
#include "analytics/observers/UsersFlowAnalyticObserver.h"
#include "analytics/observers/test/RecordingHub.h"

#include "app/ApplicationStageController.h"
#include "app/CanvasController.h"
#include "app/StageTransitions.h"
#include "core/lifetime/ResetUtility.h"
#include "core/scene/RegisteringWindowGameplay.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/resources/Paths.h"
#include "engine/resources/PlayerPrefs.h"
#include "engine/ui/Input.h"
#include "match/session/GameSession.h"
#include "menu/shell/RegisteringPanelController.h"
#include "menu/shell/WindowAnalytics.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"
#include "profile/operations/AUpdateProfileOperation.h"
#include "profile/operations/ProfileFlagOperations.h"
#include "testing/ManualRuntime.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace VT::AnalyticsClasses {
namespace {

using FlowTexts = std::vector<std::pair<std::string, std::string>>;

// Adds nothing to its base; it gives the menu windows built here a window component of a concrete
// type.
class FlowWindow : public Shell::RegisteredWindow {};

// The observer over a menu window registry and a home screen with its timer and counter, on the frame clock
// (0.1 s a frame) and a wall clock the test moves.
struct UsersFlowAnalyticObserverTest : ::testing::Test {
    Engine::Testing::TempDir data;
    std::unique_ptr<VT::Testing::ManualRuntime> world;
    std::unique_ptr<Testing::RecordingHub> hub;
    // Running frames does not advance this time, so a wall-clock duration in an event comes from a
    // test assigning to it.
    DateTime now = DateTime(2027, 1, 1, 12, 0, 0);
    // Borrowed: the component belongs to its game object, so the pointer is of no use once
    // TearDown has dropped the world.
    UsersFlowAnalyticObserver* observer = nullptr;

    // The order counts. The data path is set before the world is built, and the hub and the wall
    // clock are in place before the observer is created, so that its opening step is recorded.
    void SetUp() override {
        Engine::Paths::SetPersistentDataPath(data.Path().string());
        world = std::make_unique<VT::Testing::ManualRuntime>(0.1);
        hub = std::make_unique<Testing::RecordingHub>();
        // The lambda reads the member at each call, so a test moves the clock by assigning to it.
        // It also holds the fixture's address, which is why TearDown has to take it back.
        UsersFlowAnalyticObserver::SetWallClock([this] { return now; });
        Engine::GameObject::Create("Touches").AddComponent<Shell::GlobalTouchCounter>();
        Engine::GameObject::Create("Registry").AddComponent<Shell::RegisteringPanelController>();
        Engine::GameObject& home = Engine::GameObject::Create("HomeScreen");
        home.AddComponent<Shell::HomeScreenAnalyticTimerPresenter>();
        home.AddComponent<Shell::HomeScreenTouchCounterPresenter>();
        observer = Engine::GameObject::Create("AnalyticObservers").AddComponent<UsersFlowAnalyticObserver>();
        // These two frames already count as time on the home screen: the first step away from it
        // reports 200 ms more than the test's own frames add up to.
        Frames(2);
    }
    // Static state is reset while the world still exists, and the world goes after it. The wall
    // clock is cleared because its lambda would otherwise point to a destroyed fixture in the next
    // test.
    void TearDown() override {
        hub.reset();
        ResetUtility::Reset();
        world.reset();
        UsersFlowAnalyticObserver::SetWallClock(nullptr);
        Engine::Paths::SetPersistentDataPath({});
    }
    void Frames(int count) { world->runtime.RunFrames(count, 0.1); }
    // One touch costs three frames, one held and two after the release, so a tap adds 0.3 s to the
    // time of the window it falls on.
    void Tap() {
        Engine::Input::BeginTouch(0, {10.0F, 10.0F});
        Frames(1);
        Engine::Input::EndTouch(0);
        Frames(2);
    }
    // A closed menu window that registers when opened, with or without its timer and counter.
    Engine::GameObject& MenuWindow(const std::string& name, bool popup = false, bool measured = true) {
        Engine::GameObject& object = Engine::GameObject::Create(name);
        // Switched off before the components go on, so that they first become active at the test's
        // own SetActive(true), which is the opening being measured.
        object.SetActive(false);
        object.AddComponent<FlowWindow>();
        // The flag shows in the step's type: opening such a window is sent as "popup" where others
        // are sent as "window".
        object.AddComponent<Shell::RegisteringWindow>()->_isPopupWindow = popup;
        if (measured) {
            object.AddComponent<Shell::WindowAnalyticsTimer>();
            object.AddComponent<Shell::WindowTouchCounter>();
        }
        return object;
    }
    // The match counterpart of MenuWindow: it registers through the gameplay component and has its
    // timer and counter in all cases. With duelOnly set, the window is reported just in the duel
    // mode.
    Engine::GameObject& MatchWindow(const std::string& name, bool duelOnly = false) {
        Engine::GameObject& object = Engine::GameObject::Create(name);
        object.SetActive(false);
        object.AddComponent<Shell::WindowAnalyticsTimer>();
        object.AddComponent<Shell::WindowTouchCounter>();
        object.AddComponent<RegisteringWindowGameplay>()->_duelOnly = duelOnly;
        return object;
    }
    // The steps after the opening, as "type source>target ms touches".
    std::vector<std::string> Steps() const {
        std::vector<std::string> steps;
        // Starts at 1 to pass over the opening; with one event or none recorded the result is
        // empty. A test that clears the record has to put a filler event first, or its first real
        // step is lost here.
        for (std::size_t i = 1; i < hub->Events().size(); ++i) {
            const Sdk::RecordedEvent& e = hub->Events()[i];
            steps.push_back(e.Property("action_type") + " " + e.Property("source") + ">" + e.Property("target") + " " +
                            e.Property("source_time") + " " + e.Property("touch_num"));
        }
        return steps;
    }
};

// Also shows that the target decides what a repeat is: the second "Settings" differs in time and
// touches and is still dropped.
TEST_F(UsersFlowAnalyticObserverTest, TheOpeningHasNoSourceAndARepeatedTargetSendsNothing) {
    ASSERT_EQ(hub->Events().size(), 1U);
    EXPECT_EQ(hub->Events()[0].EventId, "users_flow");
    EXPECT_EQ(hub->Events()[0].Properties, (FlowTexts{{"action_type", "app"},
                                                  {"source", ""},
                                                  {"target", "open_app"},
                                                  {"source_time", "0"},
                                                  {"touch_num", "0"}}));
    EXPECT_EQ(hub->Services, (std::vector<int>{IAnalyticsHub::KSTATS}));
    observer->LogEvent("menu", std::string("Settings"), 1.2344F, 3);
    observer->LogEvent("menu", std::string("Settings"), 9.0F, 9);
    // The time arrives in seconds and leaves in whole milliseconds: 1.2344 s is 1234.4 ms and is
    // sent as 1234. The source is the target of the step before, here the opening's "open_app".
    EXPECT_EQ(Steps(), (std::vector<std::string>{"menu open_app>Settings 1234 3"}));
    // The last target is also kept in the player preferences, under the observer's own key.
    EXPECT_EQ(Engine::PlayerPrefs::GetString(UsersFlowAnalyticObserver::LastFocusKey), "Settings");
}

// A step describes the place being left, so each expected time belongs to the source and not to
// the target. The first is 2 set-up frames, 5 frames and a tap of 3, ten frames or 1000 ms. The
// second is 3 frames and two taps, nine frames or 900 ms.
TEST_F(UsersFlowAnalyticObserverTest, WindowsOverWindowsReportTheTimeAndTouchesOfThePlaceLeft) {
    Engine::GameObject& quests = MenuWindow("QuestsWindow");
    Engine::GameObject& confirm = MenuWindow("ConfirmPopup", true);
    Frames(5);
    Tap();
    quests.SetActive(true); // the home screen, never restarted: 1 s since the start, 1 touch
    Frames(3);
    Tap();
    Tap();
    confirm.SetActive(true); // quests: 0.9 s, 2 touches
    EXPECT_EQ(observer->GetCurrentWindowId(), "ConfirmPopup");
    Frames(4);
    confirm.SetActive(false); // the pop-up: 0.4 s, no touches
    Frames(2);
    // The return to this window started its time and touches afresh: the step carries 200 ms and 0
    // touches, not the 900 ms and 2 touches from before the pop-up on top.
    quests.SetActive(false); // quests again: 0.2 s
    EXPECT_EQ(observer->GetCurrentWindowId(), "HomeScreen");
    EXPECT_EQ(Steps(), (std::vector<std::string>{"window open_app>QuestsWindow 1000 1",
                                                 "popup QuestsWindow>ConfirmPopup 900 2",
                                                 "window ConfirmPopup>QuestsWindow 400 0",
                                                 "menu QuestsWindow>HomeScreen 200 0"}));
}

// The missing timer counts as -1 s, which the conversion to milliseconds turns into -1000, while
// the missing counter stays at -1. The step into the window is not compared, since its figures
// belong to the home screen.
TEST_F(UsersFlowAnalyticObserverTest, AWindowWithoutTimerOrCounterReportsMinusOne) {
    Engine::GameObject& bare = MenuWindow("BareWindow", false, false);
    bare.SetActive(true);
    bare.SetActive(false);
    ASSERT_EQ(Steps().size(), 2U);
    EXPECT_EQ(Steps()[1], "menu BareWindow>HomeScreen -1000 -1");
}

TEST_F(UsersFlowAnalyticObserverTest, DuelOnlyMatchWindowsCountOnlyInADuel) {
    struct Case {
        std::int32_t mode;
        bool reported;
    };
    for (const Case c : {Case{0, false}, Case{7, true}}) {
        SCOPED_TRACE(c.mode);
        // The mode is set both as the static one and on the session, so that the two agree
        // whichever is read.
        GameSession::GameModeTypeStatic(c.mode);
        auto* session = Engine::GameObject::Create("Session").AddComponent<GameSession>();
        session->LocalGameModeType = c.mode;
        // The record is emptied for each mode, so the count below covers this window alone: none
        // outside a duel, and two in it, one for opening and one for closing.
        hub->Recorded.Clear();
        hub->Recorded.Record({}); // stands in for the opening, which Steps() passes over
        Engine::GameObject& scores = MatchWindow("DuelScores" + std::to_string(c.mode), true);
        scores.SetActive(true);
        scores.SetActive(false);
        EXPECT_EQ(Steps().size(), c.reported ? 2U : 0U);
        Engine::Object::DestroyImmediate(&session->gameObject());
    }
}

// Closing the lobby gives two things to check: the key the mode is sent under, with modes 2 and 3
// sharing "pve", and the way the match is timed afterwards. For "ffa" and "teambattle" the step
// back carries the 30 s of the wall clock; for the others it carries the 0 s handed in.
TEST_F(UsersFlowAnalyticObserverTest, ClosingTheLobbyStartsTheMatchUnderItsModeKey) {
    struct Case {
        std::int32_t mode;
        const char* key;
        const char* returnTime; // the time of the step back to the menu
    };
    const std::vector<Case> cases = {
        {0, "ffa", "30000"}, {1, "teambattle", "30000"}, {7, "duel", "0"}, {3, "pve", "0"}, {2, "pve", "0"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        auto* session = Engine::GameObject::Create("Session").AddComponent<GameSession>();
        session->LocalGameModeType = c.mode;
        Engine::GameObject& lobby = MatchWindow("Lobby");
        lobby.SetActive(true);
        Frames(2);
        lobby.SetActive(false);
        ASSERT_FALSE(hub->Events().empty());
        EXPECT_EQ(hub->Events().back().Property("target"), c.key);
        // Two frames with the lobby open make 0.2 s, sent as 200.
        EXPECT_EQ(hub->Events().back().Property("source_time"), "200") << "the lobby's own timer";
        now = now + TimeSpan::FromSeconds(30);
        // The time handed in is 0, so an expected 30000 can come from nowhere but the wall clock
        // moved on the line before.
        observer->LogEvent("match", std::string("HomeScreen"), 0.0F, 0);
        EXPECT_EQ(hub->Events().back().Property("source_time"), c.returnTime);
        // Both objects go before the next mode, which creates a lobby and a session of its own
        // under the same names.
        Engine::Object::DestroyImmediate(&lobby);
        Engine::Object::DestroyImmediate(&session->gameObject());
    }
}

// The match's end sends the step back to the menu once the menu is loaded, also when the session's state went past
// PreFinished between two frames; a state that stays at the end sends it once.
TEST_F(UsersFlowAnalyticObserverTest, TheMatchsEndReturnsToTheMenuOnceItIsLoaded) {
    for (const GameSessionState end : {GameSessionState::PreFinished, GameSessionState::Finished}) {
        SCOPED_TRACE(static_cast<int>(end));
        auto* session = Engine::GameObject::Create("Session").AddComponent<GameSession>();
        session->LocalGameModeType = 7;
        session->State = GameSessionState::InProgress;
        // Makes "duel" the current target. Were it still "HomeScreen", the step back would be a
        // repeated target and would be dropped, and the test could not see it.
        observer->LogEvent("match", std::string("duel"), 0.0F, 0);
        Frames(2);
        session->State = end;
        Frames(2);
        // Counted after the session has reached its end but with no canvas there yet, so the
        // checks below tell the wait for the menu apart from the step itself.
        const std::size_t sent = hub->Events().size();
        auto* canvas = Engine::GameObject::Create("Canvas").AddComponent<CanvasController>();
        Frames(2);
        EXPECT_EQ(hub->Events().size(), sent) << "not before the menu is loaded";
        canvas->IsMainMenuLoaded(true);
        // The state moves on in the same go as the menu becomes loaded. The return must still be
        // sent, and two frames at this state must add one event, not two.
        session->State = GameSessionState::Ended;
        Frames(2);
        ASSERT_EQ(hub->Events().size(), sent + 1);
        EXPECT_EQ(Steps().back(), "match duel>HomeScreen 0 0");
        Engine::Object::DestroyImmediate(&canvas->gameObject());
        Engine::Object::DestroyImmediate(&session->gameObject());
        // A frame without a session or a canvas passes before the next end state is tried with new
        // ones.
        Frames(1);
    }
    // With the menu loaded all along, the states before the end send nothing.
    Engine::GameObject::Create("Canvas").AddComponent<CanvasController>()->IsMainMenuLoaded(true);
    auto* session = Engine::GameObject::Create("Session").AddComponent<GameSession>();
    // The current target is the match again, so a wrongly sent return to the menu would be a new
    // target and would raise the count.
    observer->LogEvent("match", std::string("duel"), 0.0F, 0);
    const std::size_t sent = hub->Events().size();
    for (const GameSessionState state : {GameSessionState::PreStart, GameSessionState::InProgress}) {
        session->State = state;
        Frames(2);
    }
    EXPECT_EQ(hub->Events().size(), sent);
}

TEST_F(UsersFlowAnalyticObserverTest, ARemoteMatchLoadingIsOneStepWhoseLeavingCarriesTheLoadingTime) {
    ApplicationStageControllerSingleton::Initialize();
    ApplicationStageController* stages = ApplicationStageControllerSingleton::Instance()->ApplicationStageController();
    Frames(1);
    // Builds a transition out of the main menu; the tests vary just the stage it leads to and its
    // progress.
    const auto state = [](ApplicationStage to, float progress) {
        return std::make_shared<const ApplicationStageTransitionState>(
            ApplicationStageTransitionState{ApplicationStage::MainMenu, to, progress, 4});
    };
    // Three states, one step expected: a local battle is not reported, the first remote one is,
    // and the same transition further on adds nothing.
    stages->TransitionStateObservation().Value(state(ApplicationStage::LocalBattle, 0.0F));
    stages->TransitionStateObservation().Value(state(ApplicationStage::RemoteBattle, 0.0F));
    stages->TransitionStateObservation().Value(state(ApplicationStage::RemoteBattle, 2.0F));
    ASSERT_EQ(Steps().size(), 1U);
    EXPECT_EQ(Steps()[0], "match open_app>loading 300 0") << "the home screen's three frames";
    now = now + TimeSpan::FromMilliseconds(4321);
    // The 99 s handed in must lose to the wall clock: leaving the loading reports the 4321 ms
    // since it began, not 99000.
    observer->LogEvent("match", std::string("ffa"), 99.0F, 0);
    EXPECT_EQ(hub->Events().back().Property("source_time"), "4321");
}

// With two windows open the valid indices are 0 and 1. Index 0 has nothing below it, index 1 has
// the first window, and index 2, equal to the length, has to give null and not the second window.
TEST_F(UsersFlowAnalyticObserverTest, OnlyAnIndexInsideTheListHasAWindowBelowIt) {
    Engine::GameObject& first = MatchWindow("First");
    Engine::GameObject& second = MatchWindow("Second");
    first.SetActive(true);
    second.SetActive(true);
    EXPECT_EQ(observer->GetUnderlyingWindow(0), nullptr);
    EXPECT_EQ(observer->GetUnderlyingWindow(1), &first);
    EXPECT_EQ(observer->GetUnderlyingWindow(2), nullptr) << "the list's length";
}

TEST_F(UsersFlowAnalyticObserverTest, AMatchStartWithTheCurrentWindowGoneSendsNothing) {
    Engine::GameObject& lobby = MatchWindow("Lobby");
    lobby.SetActive(true);
    lobby.SetActive(false);
    // Counted after the lobby has closed, so that what opening and closing it sent does not blur
    // the check.
    const std::size_t sent = hub->Events().size();
    Engine::Object::DestroyImmediate(&lobby);
    EXPECT_EQ(observer->GetCurrentWindowId(), "HomeScreen") << "the gone lobby is no longer tracked";
    observer->OnMatchStarted(1);
    EXPECT_EQ(hub->Events().size(), sent);
}

TEST_F(UsersFlowAnalyticObserverTest, TheFirstStoreOpeningIsRecordedOnceInTheProfile) {
    // Keeps the queued operations and neither runs them nor calls back, so the test can count them
    // afterwards.
    struct KeptOperations final : Requests::IProfileOperationQueue {
        std::vector<std::shared_ptr<Requests::AUpdateProfileOperation>> operations;
        void QueueForProcessing(std::shared_ptr<Requests::AUpdateProfileOperation> operation,
                                Requests::ProfileUpdatedCallback, Requests::PersistedCallback) override {
            operations.push_back(std::move(operation));
        }
    } queue;
    Requests::ProfileOperationQueue::Install(queue);
    Engine::GameObject& store = MenuWindow("StoreWindow");
    store.SetActive(true); // no profile yet: nothing to record
    store.SetActive(false);
    auto profile = std::make_shared<ProfileModel>();
    Engine::GameObject::Create("Profile").AddComponent<Profile>()->CurrentProfile(profile);
    // Together with the opening before the profile existed, the store opens three times. Just the
    // one with a profile whose BankOpened is false may queue a request, hence the single operation
    // expected.
    for (bool opened : {false, true}) {
        DataContainers::ProfileData record;
        record.AnalyticsData.BankOpened = opened;
        profile->UpdateFrom(record);
        store.SetActive(true);
        store.SetActive(false);
    }
    // Uninstalled before the assertion: a failing ASSERT leaves the test at once, and the queue on
    // this stack frame would then still be installed after it is gone.
    Requests::ProfileOperationQueue::Uninstall(queue);
    ASSERT_EQ(queue.operations.size(), 1U);
    EXPECT_NE(dynamic_cast<Requests::PlayerFirstBankOpenRequest*>(queue.operations[0].get()), nullptr);
}

} // namespace
} // namespace VT::AnalyticsClasses
