/*
 * Drives the stage transitions into and out of a remote battle from end to end, with a loopback
 * match server, the test backend and a hand-set internet status. A test puts the controller at a
 * starting stage, sets up matchmaking, a stored match or the backend's running match, and then
 * requests the next stage. Frames run until the machine is idle or a soft reset begins. The
 * outcome is read from the recorded stages, loaded scenes, step ids, raised events and backend
 * requests, and often from the game time that passed.
 */
#include "app/RemoteBattleTransitions.h"
#include "app/ConnectionListeners.h"
#include "app/GameplayIndicator.h"
#include "app/StageTransitions.h"
#include "app/Telemetry.h"
#include "app/test/ApplicationFixture.h"
#include "app/test/TelemetryDoubles.h"
#include "backend/client/ServiceManager.h"
#include "backend/push/WebSocketClient.h"
#include "backend/push/WebSocketHandler.h"
#include "core/lifetime/ResetUtility.h"
#include "data/records/GameModeRecords.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/http/HttpClient.h"
#include "engine/log/Log.h"
#include "engine/net/NetworkMessage.h"
#include "engine/net/NetworkWriter.h"
#include "engine/resources/PlayerPrefs.h"
#include "engine/time/Time.h"
#include "testbackend/StartupRoutes.h"
#include "testbackend/TestBackend.h"
#include "testing/FramePump.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace VT {
namespace {

using S = ApplicationStage;
using Engine::SceneManager;

constexpr const char* BattleScene = "Arena";
// Adjacent literals join into one JSON text. The tests check that its match id, session id,
// balance version and match type arrive in the application and in matchmaking.
constexpr const char* FoundMatch =
    R"({"MatchId": "m-9", "IpAddress": "127.0.0.1", "Port": 7777, "PlayerSessionId": "ps-9",)"
    R"( "BalanceVersion": 41, "MatchType": "Team", "Map": "Castle"})";

// Handed to the base fixture's constructor, so that the transitions are on the holder when this
// fixture's constructor looks them up.
void AddRemoteBattleTransitions(Engine::GameObject& holder) {
    holder.AddComponent<ReadyToMainMenu>();
    holder.AddComponent<ReadyToRemoteBattle>();
    holder.AddComponent<MainMenuToRemoteBattle>();
    holder.AddComponent<RemoteBattleToMainMenu>();
}

// The three transitions on the stage machine, the application with its loopback connection manager, a match
// server on the same loopback that tells each client to load the battle scene, the test backend answering
// the running match, and the internet status set by hand.
struct RemoteBattleTransitionsTest : Testing::ApplicationFixture {
    Engine::LogCapture log;
    TestBackend backend;
    std::unique_ptr<StartupRoutes> routes;
    // Outlives the environment object, which goes after the test body.
    static inline Testing::FakeInternetConnectionProbe internet;
    MainMenuToRemoteBattle* toBattle = nullptr;
    ReadyToRemoteBattle* reconnect = nullptr;
    RemoteBattleToMainMenu* toMenu = nullptr;
    // Scene names in the order in which they were loaded, filled by the callbacks registered in
    // the constructor.
    std::vector<std::string> loaded;
    std::vector<std::string> stepIds;
    int failedToDeploy = 0;
    // Read at the moment a client connects, so a test must set it before the connection is made.
    bool serverSendsScene = true;

    RemoteBattleTransitionsTest() : ApplicationFixture(AddRemoteBattleTransitions) {
        toBattle = holder.GetComponent<MainMenuToRemoteBattle>();
        reconnect = holder.GetComponent<ReadyToRemoteBattle>();
        toMenu = holder.GetComponent<RemoteBattleToMainMenu>();
        for (std::string_view name : {ApplicationStageTransitionBase::MainMenuScene,
                                      ApplicationStageTransitionBase::EmptyScene, std::string_view(BattleScene)}) {
            SceneManager::RegisterScene(std::string(name), -1,
                                        [this](const Engine::Scene& scene) { loaded.push_back(scene.name()); });
        }
        // The server itself names the scene on connection, so the battle scene loads only through
        // the client's connection and not through anything the test does.
        matchServer.SetConnectedHandler([this](const std::shared_ptr<Engine::NetworkConnection>& connection) {
            if (!serverSendsScene) {
                return;
            }
            Engine::NetworkWriter message;
            message.StartMessage(Engine::MessageTypes::Scene);
            message.WriteString(BattleScene);
            message.FinishMessage();
            connection->SendWriter(message);
        });
        toBattle->SubscribeCurrentStepId(
            {[this](ApplicationStageTransitionBase*, std::string, std::string id) { stepIds.push_back(id); }});
        toBattle->OnServerFailToDeploy += [this] { ++failedToDeploy; };

        Engine::GameObject& environment = Engine::GameObject::Create("Environment");
        // The transitions change scenes, and the telemetry and its internet status must survive
        // those changes.
        Engine::Object::DontDestroyOnLoad(&environment);
        auto* telemetry = environment.AddComponent<Telemetry>();
        internet.StatusValue.Value(ConnectionStatus::Yes);
        telemetry->InternetConnectionProbe.Value(&internet);
        environment.AddComponent<EnvironmentSingleton>();
        // The flag is static and some tests here end with it set, so each test starts by clearing
        // it.
        ReadyToRemoteBattle::Reconnect = false;
    }

    void SetUp() override {
        // The backend starts here and not in the constructor because the ASSERT macros return from
        // the function, which a constructor does not allow.
        ASSERT_TRUE(backend.Start());
        routes = std::make_unique<StartupRoutes>(backend);
        BackendSettings settings;
        settings.Client = std::make_shared<Engine::HttpClient>(
            runtime.Loop().MainThread(), std::make_shared<Engine::CertificateStore>(backend.CaStore()));
        auto* registry = Engine::GameObject::Create("Services").AddComponent<ServiceManager>(settings);
        ASSERT_NE(registry, nullptr);
        registry->SetDefaultEndpoint(backend.Host());
        Frames(1);
    }

    void From(S stage) {
        controller->Stage(stage);
        // Entering the starting stage leaves its own entries, so they are dropped and the trace
        // holds only what the test causes.
        trace.clear();
    }
    std::size_t FoundMatchRequests() const {
        std::size_t count = 0;
        for (const auto& request : backend.Requests()) {
            // Matches by prefix, so a request with a query string after the path counts too.
            count += request.Target.starts_with(StartupRoutes::FoundMatchPath) ? 1 : 0;
        }
        return count;
    }
    // Frames (with real time for the backend's answers) until the soft reset starts: the game time it took,
    // none when it did not start.
    std::optional<double> RunUntilReset() {
        const double start = Engine::Time::timeAsDouble();
        // An application instance that is gone counts as a reset as well, not only a reset still
        // in progress.
        if (!Testing::RunFramesUntil(
                runtime, [] { return ResetUtility::IsResetInProgress() || !Application::Instance(); }, 20, FrameTime)) {
            return std::nullopt;
        }
        return Engine::Time::timeAsDouble() - start;
    }
    // Frames (with real time for the backend's answers) until the machine is idle.
    bool RunUntilIdleWithBackend() {
        return Testing::RunFramesUntil(
            runtime, [this] { return !controller->IsTransitioning(); }, 20, FrameTime);
    }
    float Progress() const {
        // -1 stands for no running transition, which no real progress value can be mistaken for.
        auto state = controller->GetCurrentTransitionStage();
        return state ? state->Progress : -1.0F;
    }
    // Matchmaking goes from searching to placing (which requests the battle) and then completes.
    void Place() {
        matchmaking->State(MatchmakingState::Searching);
        // The change to Placing is what requests the battle, so tests that use this helper do not
        // call SwitchTo.
        matchmaking->State(MatchmakingState::Placing);
    }
    void Complete(MatchmakingResult result) {
        // The address, port, version and result are written before the state, because the change
        // of state is the signal on which they are read.
        matchmaking->Address = "127.0.0.1";
        matchmaking->Port = MatchPort;
        matchmaking->BalanceVersion = 41;
        matchmaking->Result = result;
        matchmaking->State(MatchmakingState::Complete);
    }
};

TEST_F(RemoteBattleTransitionsTest, APlacedMatchIsJoinedOverTheLoopbackAndReachesTheRemoteBattle) {
    StartMatchServer();
    From(S::MainMenu);
    Place();
    // Half of the fifteen-second wait for placement: the stage has not changed yet and the
    // progress reads 1 for the finished first step plus 0.5.
    Seconds(7.5);
    EXPECT_EQ(controller->Stage(), S::MainMenu);
    EXPECT_NEAR(Progress(), 1.5F, 0.02F) << "half of the placement wait, in its second step";
    Complete(MatchmakingResult::Succeed);
    ASSERT_TRUE(RunUntilIdleWithBackend());

    EXPECT_EQ(controller->Stage(), S::RemoteBattle);
    EXPECT_EQ(trace, std::vector<std::string>{"stage RemoteBattle"});
    EXPECT_TRUE(manager->IsClientConnected());
    EXPECT_EQ(manager->networkPort, MatchPort);
    EXPECT_EQ(application->BalanceVersion, 41);
    // The empty scene comes first, which unloads the main menu before the battle scene is loaded.
    EXPECT_EQ(loaded, (std::vector<std::string>{"Empty", BattleScene}));
    EXPECT_EQ(stepIds, (std::vector<std::string>{"Wait IP address", "Unload main menu scene",
                                                 "Start loading battle scene", "Wait complete loading battle scene",
                                                 "Check loaded battle scene", "Loading battle scene is complete"}));
    EXPECT_EQ(failedToDeploy, 0);
    // Being idle at the new stage is not enough for this flag: it is still false here and turns
    // true within the next second and a half.
    EXPECT_FALSE(toBattle->IsCompleteLoadingToBattle());
    Seconds(1.5);
    EXPECT_TRUE(toBattle->IsCompleteLoadingToBattle());
}

TEST_F(RemoteBattleTransitionsTest, AMatchPlacedBeforeTheTransitionStartsEndsTheWaitAtOnce) {
    StartMatchServer();
    From(S::MainMenu);
    // The state is already Complete when the transition begins, so no change of state will arrive
    // and the result must be read from the model at the start.
    Complete(MatchmakingResult::Succeed);
    controller->SwitchTo(S::RemoteBattle);
    ASSERT_TRUE(RunUntilIdleWithBackend());
    EXPECT_EQ(controller->Stage(), S::RemoteBattle);
    // Far below the fifteen seconds of the placement wait, which shows that the wait was skipped.
    EXPECT_LT(Engine::Time::timeAsDouble(), 2.0);
}

TEST_F(RemoteBattleTransitionsTest, AFailedPlacementRaisesTheEventAndRestartsASecondLater) {
    From(S::MainMenu);
    Place();
    // Lets the transition start and reach its wait, so that the failure arrives as a change from
    // Placing while it is listening.
    Frames(3);
    Complete(MatchmakingResult::Failed);
    const std::optional<double> reset = RunUntilReset();
    ASSERT_TRUE(reset.has_value());
    EXPECT_NEAR(*reset, 1.0, 0.1);
    EXPECT_EQ(failedToDeploy, 1);
    EXPECT_EQ(trace, std::vector<std::string>{}) << "never at RemoteBattle";
}

TEST_F(RemoteBattleTransitionsTest, ClosedAfterPlacingIsAFailureToo) {
    From(S::MainMenu);
    Place();
    Frames(3);
    Complete(MatchmakingResult::Closed);
    ASSERT_TRUE(RunUntilReset().has_value());
    EXPECT_EQ(failedToDeploy, 1);
}

TEST_F(RemoteBattleTransitionsTest, WithoutPlacementTheBackendsRunningMatchIsTakenOver) {
    StartMatchServer();
    routes->SetFoundMatch(FoundMatch);
    From(S::MainMenu);
    Place();
    // Just short of the fifteen-second wait: the backend must not be asked while a placement may
    // still arrive.
    Seconds(14.9);
    EXPECT_EQ(FoundMatchRequests(), 0U);
    ASSERT_TRUE(RunUntilIdleWithBackend());

    EXPECT_EQ(FoundMatchRequests(), 1U);
    EXPECT_EQ(controller->Stage(), S::RemoteBattle);
    EXPECT_EQ(failedToDeploy, 0);
    EXPECT_EQ(application->LastGameLiftMatchId, "m-9");
    EXPECT_EQ(application->LastGameLiftPlayerSessionId(), "ps-9");
    EXPECT_EQ(application->BalanceVersion, 41);
    EXPECT_EQ(matchmaking->GameMode, GameModeType::FromServices("Team"));
    EXPECT_TRUE(manager->IsClientConnected());
}

TEST_F(RemoteBattleTransitionsTest, WithoutPlacementNorARunningMatchTheEventIsRaisedAndTheAppRestarts) {
    From(S::MainMenu);
    Place();
    const std::optional<double> reset = RunUntilReset();
    ASSERT_TRUE(reset.has_value());
    // Fifteen seconds of waiting and one before the restart make 16. Only a lower bound is tested,
    // because frames keep running, and game time with them, until the backend has answered.
    EXPECT_GT(*reset, 16.0);
    EXPECT_EQ(FoundMatchRequests(), 1U);
    EXPECT_EQ(failedToDeploy, 1);
}

TEST_F(RemoteBattleTransitionsTest, WithoutPlacementOfflineOnlyARestartFollows) {
    internet.StatusValue.Value(ConnectionStatus::No);
    From(S::MainMenu);
    Place();
    const std::optional<double> reset = RunUntilReset();
    ASSERT_TRUE(reset.has_value());
    // With no backend request in between, the 15 + 1 seconds can be checked closely.
    EXPECT_NEAR(*reset, 16.0, 0.1);
    EXPECT_EQ(FoundMatchRequests(), 0U);
    EXPECT_EQ(failedToDeploy, 0);
}

TEST_F(RemoteBattleTransitionsTest, SearchingStraightToFailedIsNoPlacementResultSoTheWaitRunsOut) {
    From(S::MainMenu);
    matchmaking->State(MatchmakingState::Searching);
    // Matchmaking never reaches Placing here, so the battle is requested by hand.
    controller->SwitchTo(S::RemoteBattle);
    Frames(3);
    matchmaking->Result = MatchmakingResult::Failed;
    // The state goes from Searching to Complete, so the failed result is ignored: the event comes
    // only after the full wait, once the backend has no running match either.
    matchmaking->State(MatchmakingState::Complete);
    Seconds(10);
    EXPECT_EQ(failedToDeploy, 0) << "only a change from Placing is a failure";
    ASSERT_TRUE(RunUntilReset().has_value());
    EXPECT_EQ(FoundMatchRequests(), 1U);
    EXPECT_EQ(failedToDeploy, 1);
}

TEST_F(RemoteBattleTransitionsTest, AMatchSceneThatNeverStartsLoadingRestartsAfterTenSeconds) {
    serverSendsScene = false;
    StartMatchServer();
    From(S::MainMenu);
    Place();
    Frames(2);
    Complete(MatchmakingResult::Succeed);
    // The time is measured from the connection on, so the placement and the connecting do not
    // count towards the eleven seconds.
    ASSERT_TRUE(runtime.Loop().RunUntil([&] { return manager->IsClientConnected(); }, FrameTime, 200));
    const std::optional<double> reset = RunUntilReset();
    ASSERT_TRUE(reset.has_value());
    EXPECT_NEAR(*reset, 11.0, 0.3) << "ten seconds for the scene, one before the restart";
    EXPECT_EQ(failedToDeploy, 0);
}

TEST_F(RemoteBattleTransitionsTest, ReconnectAsksTheBackendWaitsThreeSecondsAndClearsTheFlag) {
    StartMatchServer();
    routes->SetFoundMatch(FoundMatch);
    From(S::MainMenu);
    manager->networkAddress = "127.0.0.1";
    toBattle->IsReconnect = true;
    controller->SwitchTo(S::RemoteBattle);
    // The three seconds are counted from the backend request, so the test first waits until that
    // request has arrived.
    ASSERT_TRUE(Testing::RunFramesUntil(
        runtime, [this] { return FoundMatchRequests() == 1U; }, 20, FrameTime));
    // Just short of three seconds, when not even the empty scene may have been loaded.
    Seconds(2.8);
    EXPECT_EQ(loaded, std::vector<std::string>{}) << "the three seconds first";
    ASSERT_TRUE(RunUntilIdleWithBackend());
    EXPECT_EQ(controller->Stage(), S::RemoteBattle);
    EXPECT_FALSE(toBattle->IsReconnect);
    EXPECT_EQ(FoundMatchRequests(), 1U);
}

TEST_F(RemoteBattleTransitionsTest, ReconnectWithoutAMatchWaitsTheFullTimeAndTakesOverALaterOne) {
    StartMatchServer();
    From(S::MainMenu);
    toBattle->IsReconnect = true;
    controller->SwitchTo(S::RemoteBattle);
    // The first answer is decided (no match) before the match appears on the backend.
    ASSERT_TRUE(Testing::RunFramesUntil(
        runtime, [this] { return routes->FoundMatchAnswers() == 1U; }, 20, FrameTime));
    routes->SetFoundMatch(FoundMatch);
    // Still inside the fifteen-second wait, so the match now on the backend has not been noticed;
    // the second request, at the end of the wait, finds it.
    Seconds(14);
    EXPECT_EQ(controller->Stage(), S::MainMenu);
    ASSERT_TRUE(RunUntilIdleWithBackend());
    EXPECT_EQ(FoundMatchRequests(), 2U);
    EXPECT_EQ(controller->Stage(), S::RemoteBattle);
    EXPECT_FALSE(toBattle->IsReconnect);
}

TEST_F(RemoteBattleTransitionsTest, SkipGoesFromTheEmptySceneStraightToTheStoredAddress) {
    StartMatchServer();
    From(S::MainMenu);
    // Skip takes no address from matchmaking or the backend, so the manager must already hold one.
    manager->networkAddress = "127.0.0.1";
    toBattle->Skip = true;
    controller->SwitchTo(S::RemoteBattle);
    ASSERT_TRUE(RunUntilIdleWithBackend());
    EXPECT_EQ(controller->Stage(), S::RemoteBattle);
    // Neither the fifteen-second placement wait nor the three seconds of a reconnection fit into
    // this time.
    EXPECT_LT(Engine::Time::timeAsDouble(), 2.0);
    EXPECT_TRUE(toBattle->Skip) << "nothing here clears it";
    EXPECT_EQ(FoundMatchRequests(), 0U);
}

// ---- back to the menu ----

struct ReturnCase {
    const char* Name;
    // The last client error reported by the network manager; Ok stands for a match that ended
    // normally.
    Engine::NetworkError Error;
    ConnectionStatus Internet;
    bool AuthorityLost;
    // Whether the backend still has the match, which decides between " match;" and " none;" in the
    // disconnect event.
    bool MatchRunning;
    const char* Expected; // the events in order
};

// GoogleTest finds this overload through the type's namespace and prints the case's name in place
// of its raw bytes.
void PrintTo(const ReturnCase& c, std::ostream* out) {
    *out << c.Name;
}

// A push connection that is closed from the start.
class ClosedConnection final : public IWebSocketConnection {
public:
    WebSocketClientState State() const override { return WebSocketClientState::Closed; }
    void Connect() override {}
    void Close() override {}
    void SendText(std::string) override {}
};

struct ReturnTest : RemoteBattleTransitionsTest, ::testing::WithParamInterface<ReturnCase> {};

TEST_P(ReturnTest, TheReturnToTheMenuTellsWhyTheMatchWasLeft) {
    const ReturnCase& c = GetParam();
    internet.StatusValue.Value(c.Internet);
    if (c.MatchRunning) {
        routes->SetFoundMatch(FoundMatch);
    }
    // The cast is not checked at run time: it relies on the base fixture creating its manager as a
    // TestNetworkManager.
    auto* testManager = static_cast<Testing::TestNetworkManager*>(manager);
    testManager->lastClientError = c.Error;
    Engine::GameObject& clients = Engine::GameObject::Create("Clients");
    Engine::Object::DontDestroyOnLoad(&clients);
    auto* client = clients.AddComponent<WebSocketClient>(
        [](const std::string&, WebSocketConnectionEvents) { return std::make_unique<ClosedConnection>(); });
    auto* handler = clients.AddComponent<WebSocketHandler>();
    clients.AddComponent<ClientsSingleton>();
    // The push connection is opened and closed before the message with the reason is delivered.
    // The ASSERT stops the case if authority was not lost, since the expected events would then
    // mean nothing.
    if (c.AuthorityLost) {
        client->Open();
        Frames(2);
        client->Close();
        Frames(2);
        handler->OnMessageReceived("", R"({"reason":"duplicate login"})");
        ASSERT_TRUE(handler->IsAuthorityLost().Value());
    }
    // Both handlers append to one string, so the comparison covers the order of the events as well
    // as their number and arguments.
    std::string events;
    toMenu->OnDuplicateLogin += [&] { events += "duplicate;"; };
    toMenu->OnClientDisconnect += [&](Engine::NetworkError error, bool withReconnect) {
        events += "disconnect " + std::string(Engine::ToString(error)) + (withReconnect ? " match;" : " none;");
    };
    From(S::RemoteBattle);
    controller->SwitchTo(S::MainMenu);
    ASSERT_TRUE(RunUntilIdleWithBackend());

    EXPECT_EQ(controller->Stage(), S::MainMenu);
    EXPECT_EQ(loaded, (std::vector<std::string>{"Empty", "MainMenu2d"}));
    EXPECT_EQ(events, c.Expected);
    // The backend is asked only after an error and with a confirmed connection; Checking counts
    // like No. A lost authority alone causes no request.
    const bool asked = c.Error != Engine::NetworkError::Ok && c.Internet == ConnectionStatus::Yes;
    EXPECT_EQ(FoundMatchRequests(), asked ? 1U : 0U);
}

// The cases that expect no event all have a match running on the backend, so the silence comes
// from the error or the internet status and not from a missing match.
INSTANTIATE_TEST_SUITE_P(
    Reasons, ReturnTest,
    ::testing::Values(
        ReturnCase{"EndedNormally", Engine::NetworkError::Ok, ConnectionStatus::Yes, false, true, ""},
        ReturnCase{"LostWithMatch", Engine::NetworkError::Timeout, ConnectionStatus::Yes, false, true,
                   "disconnect Timeout match;"},
        ReturnCase{"LostWithoutMatch", Engine::NetworkError::Timeout, ConnectionStatus::Yes, false, false,
                   "disconnect Timeout none;"},
        ReturnCase{"LostOffline", Engine::NetworkError::Timeout, ConnectionStatus::No, false, true, ""},
        ReturnCase{"LostChecking", Engine::NetworkError::Timeout, ConnectionStatus::Checking, false, true, ""},
        ReturnCase{"TakenOverOnly", Engine::NetworkError::Ok, ConnectionStatus::Yes, true, true, "duplicate;"},
        ReturnCase{"TakenOverAndLost", Engine::NetworkError::Timeout, ConnectionStatus::Yes, true, false,
                   "duplicate;disconnect Timeout none;"}),
    [](const ::testing::TestParamInfo<ReturnCase>& param) { return std::string(param.param.Name); });

// ---- reconnection at start-up ----

TEST_F(RemoteBattleTransitionsTest, AtStartUpTheStoredMatchIsJoinedAgain) {
    StartMatchServer();
    auto match = std::make_shared<MatchmakingWaitingModel>();
    // The id and the balance version differ from those in FoundMatch, so the checks below show
    // that the stored match was used and not the backend's.
    match->MatchId = "m-3";
    match->IpAddress = "127.0.0.1";
    match->Port = MatchPort;
    match->PlayerSessionId = "ps-3";
    match->BalanceVersion = 17;
    match->MatchType = "Team";
    // Must be stored before the switch, as it is the only source of the address, the port and the
    // version here.
    application->MatchForReconnect = match;
    From(S::Ready);
    controller->SwitchTo(S::RemoteBattle);
    ASSERT_TRUE(RunUntilIdleWithBackend());

    EXPECT_EQ(controller->Stage(), S::RemoteBattle);
    EXPECT_TRUE(ReadyToRemoteBattle::Reconnect);
    EXPECT_TRUE(manager->IsClientConnected());
    EXPECT_EQ(application->LastGameLiftMatchId, "m-3");
    EXPECT_EQ(application->BalanceVersion, 17);
    EXPECT_EQ(matchmaking->State(), MatchmakingState::Complete);
    EXPECT_EQ(matchmaking->Result, MatchmakingResult::Succeed);
    // Coming from start-up there is no menu to unload, so the empty scene is not loaded first.
    EXPECT_EQ(loaded, std::vector<std::string>{BattleScene});
}

struct GiveUpCase {
    const char* Name;
    bool StoredMatch;
    // 1 allows the reconnection and 0 switches it off, even with a stored match.
    int ReconnectPreference;
    bool ServerSendsScene;
    // An expected outcome, not an input: whether the attempt gets as far as starting the client.
    bool ClientStarted;
};

void PrintTo(const GiveUpCase& c, std::ostream* out) {
    *out << c.Name;
}

struct GiveUpTest : RemoteBattleTransitionsTest, ::testing::WithParamInterface<GiveUpCase> {};

TEST_P(GiveUpTest, AReconnectionThatCannotLoadTheMatchEndsInTheMainMenuWithinTwentySeconds) {
    const GiveUpCase& c = GetParam();
    serverSendsScene = c.ServerSendsScene;
    StartMatchServer();
    // The string must match the key the application reads letter for letter, or the switched-off
    // case would test nothing.
    Engine::PlayerPrefs::SetInt("MathcmakingReconnect", c.ReconnectPreference);
    if (c.StoredMatch) {
        auto match = std::make_shared<MatchmakingWaitingModel>();
        match->IpAddress = "127.0.0.1";
        match->Port = MatchPort;
        application->MatchForReconnect = match;
    }
    From(S::Ready);
    controller->SwitchTo(S::RemoteBattle);
    ASSERT_TRUE(RunUntilIdleWithBackend());

    EXPECT_EQ(controller->Stage(), S::MainMenu);
    // The stage machine marks the battle as soon as the client is connected; the way back follows then.
    const std::vector<std::string> stages = c.ClientStarted
                                                ? std::vector<std::string>{"stage RemoteBattle", "stage MainMenu"}
                                                : std::vector<std::string>{"stage MainMenu"};
    EXPECT_EQ(trace, stages);
    EXPECT_TRUE(ReadyToRemoteBattle::Reconnect) << "a failed reconnection keeps the flag";
    // A client that was started stays active after the return to the menu; in the other cases none
    // was ever started.
    EXPECT_EQ(manager->IsClientActive(), c.ClientStarted);
    EXPECT_LE(Engine::Time::timeAsDouble(), 11.0) << "the first wait for the scene ran out";
    EXPECT_FALSE(ResetUtility::IsResetInProgress()) << "no reset on this road";
}

// Each case takes away one condition: the stored match, the preference or the scene message. Only
// the last gets past the checks, so it alone starts a client and passes through the battle stage.
INSTANTIATE_TEST_SUITE_P(Roads, GiveUpTest,
                         ::testing::Values(GiveUpCase{"NoStoredMatch", false, 1, true, false},
                                           GiveUpCase{"ReconnectSwitchedOff", true, 0, true, false},
                                           GiveUpCase{"SceneNeverLoads", true, 1, false, true}),
                         [](const ::testing::TestParamInfo<GiveUpCase>& param) {
                             return std::string(param.param.Name);
                         });

} // namespace
} // namespace VT
