/*
 * Feeds hand-made transition states to the stage machine, along with focus notices and service
 * status changes, and checks the login events that come out. One observer times loadings between
 * menu and match and returns to the app; the other times the start-up. Both send under the same
 * event id, so helpers pick events by id, by loading type or by position in the hub. The
 * environment with its telemetry and the stage machine must exist before the observers start. The
 * fixed frame step makes most durations exact.
 */
#include "analytics/observers/LoadingAnalyticObserver.h"
#include "analytics/observers/ApplicationRunObserver.h"
#include "analytics/observers/UsersFlowAnalyticObserver.h"
#include "analytics/observers/test/ObserverFixture.h"

#include "app/Application.h"
#include "app/ApplicationStageController.h"
#include "app/InitializationToReady.h"
#include "app/StageTransitions.h"
#include "app/Telemetry.h"
#include "core/lifetime/ResetUtility.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "match/session/GameSession.h"
#include "menu/shell/WindowAnalytics.h"
#include "testing/ManualRuntime.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace VT::AnalyticsClasses {
namespace {

using Stage = ApplicationStage;
using LoginTexts = std::vector<std::string>;

// One step of a transition as the tests write it. Progress runs from 0 to the total of 4 that
// Report fills in.
struct StageReport {
    Stage From;
    Stage To;
    float Progress;
};

// Both loading observers over a hub, the environment's telemetry and the stage machine, on a frame clock of
// 0.125 s, which float seconds hold exactly.
struct LoadingAnalyticObserverTest : Testing::ObserverFixture {
    LoadingAnalyticObserverTest() : ObserverFixture(0.125) {}

    VT::Testing::SourceResources resources;
    Testing::ServicesConnection services;
    ApplicationStageController* stages = nullptr;

    void SetUp() override {
        ObserverFixture::SetUp();
        Engine::GameObject& environment = Engine::GameObject::Create("Environment");
        // The telemetry takes its connection state from services, so a test changes what the
        // observers see by setting StatusValue. It is attached before EnvironmentSingleton, so the
        // listener is in place once the environment can be found.
        environment.AddComponent<Telemetry>()->ServicesConnectionListener.Value(&services);
        environment.AddComponent<EnvironmentSingleton>();
        ApplicationStageControllerSingleton::Initialize();
        stages = ApplicationStageControllerSingleton::Instance()->ApplicationStageController();
        Engine::GameObject& observers = Engine::GameObject::Create("AnalyticObservers");
        observers.AddComponent<UsersFlowAnalyticObserver>();
        observers.AddComponent<LoadingAnalyticObserver>();
        // Two frames let the observers start and subscribe before the first report.
        Frames(2);
    }
    void Report(const StageReport& step) {
        // Sets the observed state directly, so no real transition runs and no stage is entered.
        // The last field is the total, which makes a progress of 4.0 the end of the loading.
        stages->TransitionStateObservation().Value(std::make_shared<const ApplicationStageTransitionState>(
            ApplicationStageTransitionState{step.From, step.To, step.Progress, 4}));
    }
    // The login events alone (the users flow observer beside them sends its own).
    std::vector<Sdk::RecordedEvent> LoginEvents() const {
        std::vector<Sdk::RecordedEvent> logins;
        for (const Sdk::RecordedEvent& event : hub->Events()) {
            if (event.EventId == "login") {
                logins.push_back(event);
            }
        }
        return logins;
    }
    // "screen type status" of each login event from the `from`th on.
    LoginTexts Logins(std::size_t from = 0) const {
        LoginTexts sent;
        const std::vector<Sdk::RecordedEvent> logins = LoginEvents();
        for (std::size_t i = from; i < logins.size(); ++i) {
            sent.push_back(logins[i].Property("screen_name") + " " + logins[i].Property("loading_type") + " " +
                           logins[i].Property("status"));
        }
        return sent;
    }
};

TEST_F(LoadingAnalyticObserverTest, LoadingsBetweenTheMenuAndAMatchStartFinishOrFail) {
    struct Case {
        const char* name;
        bool connected;
        std::vector<StageReport> steps;
        LoginTexts sent;
    };
    // A loading starts at progress 0 exactly and finishes at the total, so 3.99 and 0.01 do
    // neither. A running loading goes on while a new transition keeps its From or its To. Menu to
    // local battle keeps the From of menu to remote battle, so it can finish it. Ready to menu
    // changes both, and so fails it, even though the menu appears in each; the later 4.0 then
    // finds nothing to finish.
    const std::vector<Case> cases = {
        {"into a match",
         true,
         {{Stage::MainMenu, Stage::RemoteBattle, 0.0F},
          {Stage::MainMenu, Stage::RemoteBattle, 2.0F},
          {Stage::MainMenu, Stage::RemoteBattle, 4.0F}},
         {"match_starting normal start", "match_starting normal finish"}},
        {"back from a match",
         true,
         {{Stage::LocalBattle, Stage::MainMenu, 0.0F}, {Stage::LocalBattle, Stage::MainMenu, 4.0F}},
         {"match_ending normal start", "match_ending normal finish"}},
        {"back without the services",
         false,
         {{Stage::RemoteBattle, Stage::MainMenu, 0.0F}},
         {"match_disconnect normal start"}},
        {"a reconnect", true, {{Stage::Ready, Stage::RemoteBattle, 0.0F}}, {"match_reconnect normal start"}},
        {"a local battle from the start-up",
         true,
         {{Stage::Ready, Stage::LocalBattle, 0.0F}},
         {"match_starting normal start"}},
        {"the start-up is no such loading",
         true,
         {{Stage::Initialization, Stage::Ready, 0.0F},
          {Stage::Ready, Stage::MainMenu, 0.0F},
          {Stage::Ready, Stage::MainMenu, 4.0F}},
         {}},
        {"interrupted by two other stages",
         true,
         {{Stage::MainMenu, Stage::RemoteBattle, 0.0F},
          {Stage::Ready, Stage::MainMenu, 0.0F},
          {Stage::MainMenu, Stage::RemoteBattle, 4.0F}},
         {"match_starting normal start", "match_starting normal failed"}},
        {"a transition sharing a stage neither fails nor restarts it",
         true,
         {{Stage::MainMenu, Stage::RemoteBattle, 0.0F},
          {Stage::MainMenu, Stage::LocalBattle, 0.0F},
          {Stage::MainMenu, Stage::LocalBattle, 4.0F}},
         {"match_starting normal start", "match_starting normal finish"}},
        {"a finish only at the total",
         true,
         {{Stage::MainMenu, Stage::RemoteBattle, 0.0F},
          {Stage::MainMenu, Stage::RemoteBattle, 3.99F},
          {Stage::MainMenu, Stage::RemoteBattle, 0.01F}},
         {"match_starting normal start"}},
        {"no finish without a start", true, {{Stage::MainMenu, Stage::RemoteBattle, 4.0F}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The status has to be set before the steps are reported: it decides whether a return from
        // a remote battle is sent as match_ending or match_disconnect.
        services.StatusValue.Value(c.connected ? ConnectionStatus::Yes : ConnectionStatus::No);
        // Counted after the previous case's clean-up, whose dropped loading may have added a
        // failed event that does not belong to this case.
        const std::size_t from = LoginEvents().size();
        for (const StageReport& step : c.steps) {
            Report(step);
        }
        EXPECT_EQ(Logins(from), c.sent);
        // What a case leaves running is dropped by an unrelated transition.
        Report({Stage::Initialization, Stage::End, 0.0F});
        services.StatusValue.Value(ConnectionStatus::Yes);
    }
}

TEST_F(LoadingAnalyticObserverTest, ALoadingCarriesItsWholeMillisecondsAndTheStepsOnlyWhenFinished) {
    Report({Stage::MainMenu, Stage::RemoteBattle, 0.0F});
    // Twelve frames of 125 ms are the 1500 ms expected in the finish event.
    Frames(12);
    Report({Stage::MainMenu, Stage::RemoteBattle, 4.0F});
    const std::vector<Sdk::RecordedEvent> logins = LoginEvents();
    ASSERT_EQ(logins.size(), 2U);
    const Sdk::RecordedEvent& start = logins[0];
    const Sdk::RecordedEvent& finish = logins[1];
    // Collected in sending order, so the comparison below fixes the order of the keys as well as
    // their presence, with the step times last.
    std::vector<std::string> keys;
    for (const auto& [key, value] : finish.Properties) {
        keys.push_back(key);
    }
    EXPECT_EQ(keys,
              (std::vector<std::string>{"screen_name", "lang", "synchronized", "loading_type", "status", "loading_time",
                                        "device_model", "os_version", "cpu_cores", "core_frequency", "ram",
                                        "screen_size", "battery_level", "cheats_enabled", "loading_steps_time"}));
    EXPECT_EQ(start.Property("loading_time"), "0");
    EXPECT_FALSE(start.Has("loading_steps_time"));
    EXPECT_EQ(finish.Property("loading_time"), "1500");
    EXPECT_EQ(finish.Property("cheats_enabled"), "0");
    EXPECT_EQ(finish.Property("loading_steps_time"), "-1") << "the machine ran no steps";
    // Covers the events of the users flow observer too, as the hub notes the service of what both
    // send.
    for (int service : hub->Services) {
        EXPECT_EQ(service, IAnalyticsHub::KSTATS);
    }
}

TEST_F(LoadingAnalyticObserverTest, NothingIsSentBeforeTheEnvironmentExists) {
    // Throws away what SetUp built, including the environment. The hub and the stage machine are
    // then made anew, and stages is fetched again because the old pointer belongs to the discarded
    // machine. No environment is created, and that alone keeps the observer silent.
    ResetUtility::Reset();
    hub = std::make_unique<Testing::RecordingHub>();
    ApplicationStageControllerSingleton::Initialize();
    stages = ApplicationStageControllerSingleton::Instance()->ApplicationStageController();
    Engine::GameObject::Create("AnalyticObservers").AddComponent<LoadingAnalyticObserver>();
    Frames(2);
    Report({Stage::MainMenu, Stage::RemoteBattle, 0.0F});
    EXPECT_TRUE(LoginEvents().empty());
}

TEST_F(LoadingAnalyticObserverTest, AReturnToTheAppIsTimedUntilTheServicesAreBack) {
    Engine::GameObject::Create("HomeScreen").AddComponent<Shell::HomeScreenAnalyticTimerPresenter>();
    Engine::Application::NotifyFocus(true); // the first notice is the launch's own
    EXPECT_TRUE(LoginEvents().empty());
    // With the services gone the return cannot finish at once, so the start stands alone until the
    // status changes back.
    services.StatusValue.Value(ConnectionStatus::No);
    Engine::Application::NotifyFocus(false);
    Engine::Application::NotifyFocus(true);
    Frames(5);
    EXPECT_EQ(Logins(), (LoginTexts{"HomeScreen lost_focus start"}));
    services.StatusValue.Value(ConnectionStatus::Yes);
    Frames(2);
    ASSERT_EQ(Logins(), (LoginTexts{"HomeScreen lost_focus start", "HomeScreen lost_focus finish"}));
    // Five frames pass without the services and the finish goes out in the first frame after they
    // return: 6 times 125 ms is 750 ms. The second of the two frames no longer counts.
    EXPECT_EQ(LoginEvents()[1].Property("loading_time"), "750");
    EXPECT_FALSE(LoginEvents()[1].Has("loading_steps_time"));

    auto* session = Engine::GameObject::Create("Session").AddComponent<GameSession>();
    // With a session present its mode names the screen, here type 0 as "ffa", although the home
    // screen object still exists.
    session->LocalGameModeType = 0;
    // Gaining focus is enough to start a new timing, with no loss reported before it. The services
    // are connected, so start and finish both come within the two frames.
    Engine::Application::NotifyFocus(true);
    Frames(2);
    EXPECT_EQ(Logins(2), (LoginTexts{"ffa lost_focus start", "ffa lost_focus finish"}));
}

// The start-up observer as the client's first scene makes it.
struct ApplicationRunObserverTest : LoadingAnalyticObserverTest {
    // IsFirstTime is static, so its value is read when the fixture is constructed, before a Launch
    // can change it, and put back in TearDown.
    bool wasFirstTime = InitializationToReady::IsFirstTime;
    void TearDown() override {
        InitializationToReady::IsFirstTime = wasFirstTime;
        LoadingAnalyticObserverTest::TearDown();
    }
    void Launch(bool firstTime) {
        // The flag must be set before the observer is added, since it decides whether a start
        // event is sent.
        InitializationToReady::IsFirstTime = firstTime;
        ApplicationRunObserver::AddToFirstScene();
        Frames(2);
    }
    // The start-up observer's events alone.
    LoginTexts Runs() const {
        LoginTexts sent;
        for (const Sdk::RecordedEvent& event : hub->Events()) {
            // The other loading observer is alive here as well and sends login events of type
            // "normal" for the same reports, so the loading type is what tells them apart.
            if (event.Property("loading_type") == "login") {
                sent.push_back(event.Property("status"));
            }
        }
        return sent;
    }
};

TEST_F(ApplicationRunObserverTest, TheFirstStartIsTimedToTheMenuOrABattleOnceAndARestartSendsNoStart) {
    struct Case {
        const char* name;
        bool firstTime;
        std::vector<StageReport> steps;
        LoginTexts sent;
    };
    // The menu counts as reached at the total of 4, a battle already at progress 0, and only when
    // coming from Ready. The second 4.0 in the first case shows that the finish is sent once. On a
    // restart there is no start event, and a remote battle gives no finish either.
    const std::vector<Case> cases = {
        {"to the menu at its total",
         true,
         {{Stage::Ready, Stage::MainMenu, 0.0F},
          {Stage::Ready, Stage::MainMenu, 3.99F},
          {Stage::Ready, Stage::MainMenu, 4.0F},
          {Stage::Ready, Stage::MainMenu, 4.0F}},
         {"start", "finish"}},
        {"to a local battle at its beginning",
         true,
         {{Stage::Ready, Stage::LocalBattle, 0.01F}, {Stage::Ready, Stage::LocalBattle, 0.0F}},
         {"start", "finish"}},
        {"to a remote battle at its beginning", true, {{Stage::Ready, Stage::RemoteBattle, 0.0F}}, {"start", "finish"}},
        {"from any other stage",
         true,
         {{Stage::Initialization, Stage::Ready, 4.0F}, {Stage::MainMenu, Stage::LocalBattle, 0.0F}},
         {"start"}},
        {"again to the menu", false, {{Stage::Ready, Stage::MainMenu, 4.0F}}, {"finish"}},
        {"again to a local battle", false, {{Stage::Ready, Stage::LocalBattle, 0.0F}}, {"finish"}},
        {"again to a remote battle: a reconnect", false, {{Stage::Ready, Stage::RemoteBattle, 0.0F}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hub->Recorded.Clear();
        Launch(c.firstTime);
        for (const StageReport& step : c.steps) {
            Report(step);
        }
        EXPECT_EQ(Runs(), c.sent);
        // An observer that has sent its finish removes its object within this frame. One that has
        // not is still there and is destroyed by hand, so that it cannot answer the reports of the
        // next case.
        Frames(1);
        if (Engine::GameObject* run = Engine::GameObject::Find(std::string(ApplicationRunObserver::ObjectName))) {
            Engine::Object::DestroyImmediate(run);
        }
        // Ends the loading that the other observer may have begun on a step from Ready to a
        // battle, so it does not run on into the next case.
        Report({Stage::Initialization, Stage::End, 0.0F});
    }
}

TEST_F(ApplicationRunObserverTest, TheStartCarriesTheRealTimeAndTheFinishTheSteps) {
    Launch(true);
    Report({Stage::Ready, Stage::MainMenu, 4.0F});
    ASSERT_EQ(Runs(), (LoginTexts{"start", "finish"}));
    // Fixed positions work here because going from Ready to the menu is no loading for the other
    // observer, so these two are the only login events.
    const std::vector<Sdk::RecordedEvent> logins = LoginEvents();
    const Sdk::RecordedEvent& start = logins[0];
    const Sdk::RecordedEvent& finish = logins[1];
    EXPECT_EQ(start.Properties.back().first, "_time");
    EXPECT_FALSE(start.Has("loading_steps_time"));
    EXPECT_EQ(finish.Properties.back().first, "loading_steps_time");
    EXPECT_FALSE(finish.Has("_time"));
    EXPECT_TRUE(finish.Has("local_timestamp"));
    EXPECT_EQ(finish.Property("screen_name"), "login");
    // Only a lower bound is checked, not an exact time. stof throws if the text is not a number,
    // so the format is tested along with it.
    EXPECT_GE(std::stof(finish.Property("loading_time")), 0.0F);
    Frames(1);
    EXPECT_EQ(Engine::GameObject::Find(std::string(ApplicationRunObserver::ObjectName)), nullptr)
        << "its one finish sent, the object goes";
}

} // namespace
} // namespace VT::AnalyticsClasses
