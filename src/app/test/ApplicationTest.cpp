/*
 * Drives one application object, supplied by the shared fixture, through starting, leaving and
 * resetting games, and checks what that does to the roles of the network manager, the stage and
 * the saved preferences. The fixture's trace records stage requests and stage changes in order, so
 * tests clear it after their own setup and compare it once the loop is idle. Other tests feed the
 * application from outside, through matchmaking states, a squad, the environment or the command
 * line. Where these must exist before start-up, the fixture's application is destroyed and a new
 * one made. The last tests hold real UDP ports to check how a port is drawn and retried.
 */
#include "app/test/ApplicationFixture.h"

#include "app/GameplayIndicator.h"
#include "app/Telemetry.h"
#include "app/test/TelemetryDoubles.h"
#include "backend/client/DefaultEndpoint.h"
#include "core/lifetime/DontDestroyOnLoadRegistry.h"
#include "core/util/KLogger.h"
#include "engine/core/Application.h"
#include "engine/log/Log.h"
#include "engine/math/Random.h"
#include "engine/resources/PlayerPrefs.h"
#include "engine/transport/UdpTransport.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace VT {
namespace {

using S = ApplicationStage;
using ApplicationTest = Testing::ApplicationFixture;

// Joins the two active flags, server first: a host runs both and reads "serverclient", a stopped
// manager reads as empty text.
std::string Role(VT::NetworkManager& manager) {
    return std::string(manager.IsServerActive() ? "server" : "") + (manager.IsClientActive() ? "client" : "");
}

TEST_F(ApplicationTest, OneApplicationLivesPerProcessUntilASoftReset) {
    EXPECT_EQ(Application::Instance(), application);
    EXPECT_EQ(ApplicationProxy::Application(), application);
    EXPECT_EQ(ApplicationSingleton::Instance()->Application(), application);
    EXPECT_EQ(ApplicationSingleton::Instance()->Matchmaking(), matchmaking);
    EXPECT_EQ(application->NetworkManager, manager);
    EXPECT_TRUE(DontDestroyOnLoadRegistry::Contains(application->gameObject()));

    // The first application is still alive here, so a second made from the same template has to
    // give way and leave the instance untouched.
    Engine::GameObject* second = Engine::Object::Instantiate(Application::TemplatePath);
    EXPECT_EQ(second, nullptr) << "the duplicate destroyed itself while being made";
    EXPECT_EQ(Application::Instance(), application);

    ResetUtility::Reset();
    EXPECT_EQ(Application::Instance(), nullptr);
    EXPECT_EQ(ApplicationProxy::Application(), nullptr);
}

TEST_F(ApplicationTest, GameModeAndSessionSettersAnnounceEveryWrite) {
    std::vector<std::string> heard;
    IApplication& app = *application;
    // Kept in a named variable because the same delegate is handed to the removal below. After
    // that the write of 1 is stored but not heard.
    const IApplication::GameModeChangedDelegate onMode([&](int mode) { heard.push_back(std::to_string(mode)); });
    app.AddOnGameModeChanged(onMode);
    application->AddOnLastGameLiftPlayerSessionIdChanged([&](std::string id) { heard.push_back(id); });
    application->GameMode(7);
    // Writing the value already held is announced again, which is why "7" is expected twice.
    application->GameMode(7);
    application->LastGameLiftPlayerSessionId("psess-1");
    app.RemoveOnGameModeChanged(onMode);
    application->GameMode(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"7", "7", "psess-1"}));
    EXPECT_EQ(app.GameMode(), 1);
}

// How leaving a game ends each role.
struct LeaveCase {
    const char* Role;
    S Stage;
    std::vector<std::string> Trace;
};

TEST_F(ApplicationTest, LeavingAGameStopsTheRoleAndReturnsToTheMenuUnlessThisIsAServerAlone) {
    const LeaveCase cases[] = {
        {"host", S::LocalBattle, {"LocalBattleToMainMenu.0", "stage MainMenu"}},
        {"server", S::RemoteBattle, {}},
        {"client", S::RemoteBattle, {"RemoteBattleToMainMenu.0", "stage MainMenu"}},
    };
    for (const LeaveCase& c : cases) {
        SCOPED_TRACE(c.Role);
        // The row's name picks the start call. All rows share one fixture, so each pass has to end
        // with no role active before the next begins.
        if (std::string(c.Role) == "host") {
            application->StartHost(false);
        } else if (std::string(c.Role) == "server") {
            application->StartServer(0, false);
        } else {
            // A client needs something to connect to, so the match server starts first, and the
            // test goes on only once the connection stands.
            StartMatchServer();
            application->StartClient(false);
            ASSERT_TRUE(runtime.Loop().RunUntil([&] { return manager->IsClientConnected(); }, FrameTime, 20));
        }
        Frames(2);
        // Only the host's name differs from what the helper gives: its two roles read
        // "serverclient", while "server" and "client" match as they are.
        ASSERT_EQ(Role(*manager), c.Role == std::string("host") ? "serverclient" : c.Role);
        controller->Stage(c.Stage);
        // Setting the stage writes to the trace as well, so it is emptied here, leaving only what
        // the leave itself causes.
        trace.clear();
        // The key is removed and the removal saved, so that the value 1 found later was written by
        // this leave and not by an earlier row.
        Engine::PlayerPrefs::DeleteKey(Application::PREFKEY_INTENTIONAL_LEAVING);
        Engine::PlayerPrefs::Save();
        // A match to return to and the leaving flag are set by hand, so that the checks below can
        // see both being cleared.
        application->MatchForReconnect = std::make_shared<MatchmakingWaitingModel>();
        application->IsLeavingGame = true;
        int left = 0;
        // The handler refers to a counter that lives for this pass only. It is therefore cleared
        // at the end of the pass, which also keeps the next row from counting twice.
        application->OnLeaveGame.Subscribe([&] { ++left; });

        application->ExecuteLeaveGame();
        ASSERT_TRUE(RunUntilIdle());
        EXPECT_EQ(trace, c.Trace);
        EXPECT_EQ(Role(*manager), "");
        EXPECT_EQ(left, 1);
        // The saved text holds tab-separated entries with the key in the middle and the value
        // last. The check reads what was stored, not just what is held in memory.
        EXPECT_NE(SavedPreferences().find("i\tINTENTIONAL_LEAVING\t1\n"), std::string::npos);
        EXPECT_EQ(application->MatchForReconnect, nullptr);
        EXPECT_FALSE(application->IsLeavingGame);
        application->OnLeaveGame.Clear();
        // Stopped after each row, though only the client row started it, and two frames let the
        // shutdown settle before the next start.
        matchServer.Shutdown();
        Frames(2);
    }
}

TEST_F(ApplicationTest, LeavingTheTutorialEndsItsHostAndOutsideItOnlyFixesTheStage) {
    controller->Stage(S::MainMenu);
    trace.clear();
    // No tutorial runs yet, so this moves the stage from the menu straight to LocalBattle. The
    // trace shows the change without a transition entry before it.
    application->ExecuteLeaveTutorial();
    RunUntilIdle();
    EXPECT_EQ(trace, std::vector<std::string>{"stage LocalBattle"}) << "set directly, nothing requested";

    // The stage is still LocalBattle from the step above, so leaving from here gives the
    // LocalBattleToMainMenu transition expected below.
    application->StartTutorialHost(false);
    EXPECT_TRUE(application->InTutorial());
    EXPECT_EQ(Role(*manager), "serverclient");
    trace.clear();
    application->ExecuteLeaveTutorial();
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_EQ(trace, (std::vector<std::string>{"LocalBattleToMainMenu.0", "stage MainMenu"}));
    EXPECT_FALSE(application->InTutorial());
    EXPECT_EQ(Role(*manager), "");
}

TEST_F(ApplicationTest, ASoftResetShutsTheNetworkDownAndStartsAgainFromTheFirstScene) {
    application->StartTutorialHost(false);
    application->ResetAll();
    EXPECT_FALSE(ResetUtility::IsResetInProgress()) << "ignored while the tutorial host runs";
    EXPECT_EQ(Role(*manager), "serverclient");

    // Leaving the tutorial lifts the block on resets. An ordinary host is then started, because
    // only the tutorial host holds a reset back.
    application->ExecuteLeaveTutorial();
    application->StartHost(false);
    application->gameObject().SendMessage("ResetAll"); // by name, as the developer panel's restart sends it
    EXPECT_EQ(Role(*manager), "") << "shut down at once";
    EXPECT_TRUE(ResetUtility::IsResetInProgress());
    // The reset has two phases: the network stops within the call, while the reset itself stays in
    // progress and finishes within these three frames.
    Frames(3);
    EXPECT_FALSE(ResetUtility::IsResetInProgress());
    EXPECT_EQ(Application::Instance(), nullptr) << "the persistent objects are gone";
    EXPECT_EQ(Engine::SceneManager::GetActiveScene().name(), "Boot");
}

TEST_F(ApplicationTest, NothingRestartsWhileTheApplicationQuits) {
    // The quit notice comes first. The same reset call that works in a running application then
    // starts nothing.
    Engine::Application::NotifyQuit();
    application->ResetAll();
    EXPECT_FALSE(ResetUtility::IsResetInProgress());
}

TEST_F(ApplicationTest, MatchmakingPlacementRequestsTheRemoteBattleAndSuccessKeepsTheMatch) {
    controller->Stage(S::MainMenu);
    trace.clear();
    // An old match is planted so that the start of a search can be seen to drop it.
    application->MatchForReconnect = std::make_shared<MatchmakingWaitingModel>();
    matchmaking->State(MatchmakingState::Searching);
    EXPECT_EQ(application->MatchForReconnect, nullptr) << "a new search forgets the old match";

    // Reaching Placing is enough to request the battle stage; no result, address or port has been
    // set at this point.
    matchmaking->State(MatchmakingState::Placing);
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_EQ(trace, (std::vector<std::string>{"MainMenuToRemoteBattle.0", "stage RemoteBattle"}));

    // Failure goes first on purpose of the checks: the session id, address and match must still be
    // unset after it, and a success before it would already have filled them.
    for (MatchmakingResult result : {MatchmakingResult::Failed, MatchmakingResult::Succeed}) {
        SCOPED_TRACE(Engine::ToText(result));
        matchmaking->Result = result;
        matchmaking->PlayerSessionId = "psess-9";
        matchmaking->MatchId = "match-4";
        matchmaking->Address = "10.0.0.8";
        matchmaking->Port = 7788;
        matchmaking->BalanceVersion = 31;
        matchmaking->TicketId = "ticket-2";
        // The state is written after the result fields, because the application reads them while
        // handling this change. The checks follow directly, without a frame in between.
        matchmaking->State(MatchmakingState::Complete);
        if (result == MatchmakingResult::Failed) {
            EXPECT_EQ(application->MatchForReconnect, nullptr);
            EXPECT_EQ(application->LastGameLiftPlayerSessionId(), "");
            EXPECT_EQ(manager->networkAddress, "localhost");
        } else {
            EXPECT_EQ(application->LastGameLiftPlayerSessionId(), "psess-9");
            EXPECT_EQ(application->LastGameLiftMatchId, "match-4");
            EXPECT_EQ(manager->networkAddress, "10.0.0.8");
            EXPECT_EQ(manager->networkPort, 7788);
            EXPECT_EQ(application->BalanceVersion, 31);
            // The match kept for a reconnect is a model of its own, filled with the same address,
            // port, ids and balance version.
            ASSERT_NE(application->MatchForReconnect, nullptr);
            const MatchmakingWaitingModel& match = *application->MatchForReconnect;
            EXPECT_EQ(match.IpAddress, "10.0.0.8");
            EXPECT_EQ(match.Port, 7788);
            EXPECT_EQ(match.MatchId, "match-4");
            EXPECT_EQ(match.PlayerSessionId, "psess-9");
            EXPECT_EQ(match.BalanceVersion, 31);
            // The single ticket id turns up as a list with one entry.
            EXPECT_EQ(match.Tickets, std::vector<std::string>{"ticket-2"});
        }
        matchmaking->State(MatchmakingState::Placing); // leave Complete without a new search
    }
}

TEST_F(ApplicationTest, ChangingTheSquadClosesTheSearch) {
    // The squad singleton is there before the application starts.
    Engine::Object::DestroyImmediate(&application->gameObject());
    auto* squad = Engine::GameObject::Create("Squad").AddComponent<Squad>();
    DataContainers::SquadData record;
    record.Id = "s1";
    record.Players = std::vector<std::string>{"me"};
    squad->SetCurrentSquad(SquadModel::FromRecord(record), "me");
    Engine::GameObject* object = Engine::Object::Instantiate(Application::TemplatePath);
    // The fixture's pointer belonged to the application destroyed above, so it is taken again from
    // the new object before use.
    matchmaking = object->GetComponent<Matchmaking>();
    Frames(1);

    std::vector<MatchmakingState> states;
    // Subscribed after the first frame, so the list holds only the states written from here on.
    Subscribe(matchmaking->StateObservation(),
              [&](Matchmaking*, MatchmakingState, MatchmakingState state) { states.push_back(state); });
    // Placing, where the squad's own rules leave the search alone.
    matchmaking->State(MatchmakingState::Placing);
    // A new model built from the same record counts as the same squad, so the search goes on and
    // no state is added.
    squad->SetCurrentSquad(SquadModel::FromRecord(record), "me");
    EXPECT_EQ(states, std::vector<MatchmakingState>{MatchmakingState::Placing}) << "the same squad";
    // Losing the squad ends the search in two steps: Complete, carrying the Closed result, and
    // then None.
    squad->SetCurrentSquad(nullptr, "me");
    EXPECT_EQ(matchmaking->Result, MatchmakingResult::Closed);
    EXPECT_EQ(states, (std::vector<MatchmakingState>{MatchmakingState::Placing, MatchmakingState::Complete,
                                                     MatchmakingState::None}));
}

TEST_F(ApplicationTest, TheEnvironmentNamesTheBackendEndpoint) {
    // The endpoint is static and outlives this test, so the earlier value is kept and put back at
    // the end.
    const std::string before = DefaultEndpoint::Endpoint();
    Engine::GameObject& environment = Engine::GameObject::Create("Environment");
    auto* telemetry = environment.AddComponent<Telemetry>();
    Testing::FakeBuildInformationProbe build;
    build.EnvironmentValue.Value("backend.test");
    // The telemetry holds a pointer to a local probe. The environment object is destroyed further
    // down, before that probe goes out of scope.
    telemetry->BuildInformationProbe.Value(&build);
    environment.AddComponent<EnvironmentSingleton>();
    EXPECT_EQ(DefaultEndpoint::Endpoint(), "backend.test") << "taken up at once";
    // Only the probe's value changes here. The endpoint follows it without the environment being
    // set up again.
    build.EnvironmentValue.Value("other.test");
    EXPECT_EQ(DefaultEndpoint::Endpoint(), "other.test");
    Engine::Object::DestroyImmediate(&environment);
    EXPECT_EQ(DefaultEndpoint::Endpoint(), "");
    DefaultEndpoint::SetEndpoint(before);
}

TEST_F(ApplicationTest, AStressRunGetsItsCountAndFactorsFromTheCommandLine) {
    // Expected holds the count and then the three factors n, m and k, separated by spaces, in the
    // form the provider below writes them.
    struct StressCase {
        std::vector<std::string> Arguments;
        std::string Expected;
    };
    // Defaults are a count of 1 and factors of 5. The second row shows that the option ignores
    // case, takes 3 and 2.5, and falls back to 5 for the unreadable "x". In the third, "many" is
    // no number, so the count stays 1 while m becomes 0.5.
    const StressCase cases[] = {
        {{"-stress"}, "1 5 5 5"},
        {{"-STRESS", "3", "-n", "2.5", "-k", "x"}, "3 2.5 5 5"},
        {{"-stress", "many", "-m", "0.5"}, "1 5 0.5 5"},
    };
    for (const StressCase& c : cases) {
        // The arguments are set before the new application is made, and the old one is destroyed
        // first, since a second beside it would destroy itself.
        Application::SetCommandLineArguments(c.Arguments);
        Engine::Object::DestroyImmediate(&application->gameObject());
        Engine::GameObject* object = Engine::Object::Instantiate(Application::TemplatePath);
        application = object->GetComponent<Application>();
        std::string seen;
        int frames = 0;
        // The provider is a coroutine that does not end by itself. It notes its arguments once and
        // then counts each resumption, so two or more show that it is kept running from frame to
        // frame.
        application->AddStressScenarioProvider([&](int count, float n, float m, float k) -> Engine::Task<> {
            seen = std::to_string(count) + " " + ToDisplayText(n) + " " + ToDisplayText(m) + " " + ToDisplayText(k);
            for (;;) {
                ++frames;
                co_await Engine::NextFrame();
            }
        });
        Frames(3);
        EXPECT_EQ(seen, c.Expected);
        EXPECT_GE(frames, 2) << "its task runs on the application";
    }
    // The arguments are static too; without this, applications made by later tests in the process
    // would see the last row's stress options.
    Application::SetCommandLineArguments({});
}

TEST_F(ApplicationTest, AServerStartLogsItsOutcomeAndBroadcastsItsMode) {
    Logger::SetShowLogs(true);
    Engine::LogCapture log;
    manager->onlineScene = std::string(GameplaySceneHelper::MYSTIC_FOREST);
    // The scene is registered under its short name together with its full path. The online scene
    // is set by path, while the active scene at the end is checked by the short name.
    Engine::SceneManager::RegisterScene(
        "mystic_forrest_ready", -1, [](const Engine::Scene&) {}, std::string(GameplaySceneHelper::MYSTIC_FOREST));
    application->StartServer(1, true);
    // 2.9 seconds is just short of the start delay and the further 0.2 passes it, so the server
    // comes up between 2.9 and 3.1 seconds.
    Seconds(2.9);
    EXPECT_FALSE(manager->IsServerActive()) << "after the start delay";
    Seconds(0.2);
    EXPECT_TRUE(manager->IsServerActive());
    EXPECT_EQ(application->GameMode(), 1);
    EXPECT_TRUE(log.Contains("StartServerInternal - NetworkManager is null = False"));
    EXPECT_TRUE(log.Contains("StartServerInternal - NetworkManager.StartServer() = True"));
    const std::string message = discovery->BroadcastingMessage();
    // The comparison starts at the first line break, leaving the first line of the message open.
    // What follows is the path of the online scene and then the game mode, 1.
    EXPECT_EQ(message.substr(message.find('\n')), "\nVT/Common/Scenes/AssembledLevels/mystic_forrest_ready\n1");
    Frames(2);
    EXPECT_EQ(Engine::SceneManager::GetActiveScene().name(), "mystic_forrest_ready");
}

TEST_F(ApplicationTest, APortIsDrawnFromTheRangeWithoutDisturbingTheMatchGenerator) {
    Engine::Random::InitState(42);
    // The state is copied before any draw and compared at the end. A single port drawn from the
    // shared generator would change it and fail the test.
    const Engine::Random::State seeded = Engine::Random::state();
    for (int i = 0; i < 200; ++i) {
        int port = 0;
        // Both ends of the range may be drawn, as the bounds checked below allow 7778 and 8888
        // themselves.
        ASSERT_TRUE(Application::GetRandomPort(7778, 8888, port));
        ASSERT_GE(port, 7778);
        ASSERT_LE(port, 8888);
    }
    int single = 0;
    Application::GetRandomPort(6000, 6000, single);
    EXPECT_EQ(single, 6000);
    EXPECT_EQ(Engine::Random::state(), seeded);
}

} // namespace
} // namespace VT

namespace VT {
namespace {

// A UDP socket holding a port of this machine's loopback address for as long as it lives.
struct HeldPort {
    // A failed socket call gives -1. The bind then fails as well and Port stays 0, which the tests
    // check before they rely on the held port.
    int Socket = ::socket(AF_INET, SOCK_DGRAM, 0);
    std::uint16_t Port = 0;
    // Binding with port 0 lets the system pick a free port. The number is known only afterwards,
    // so it is read back from the socket and converted from network byte order.
    HeldPort() {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);
        if (::bind(Socket, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
            ::getsockname(Socket, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
            Port = ntohs(address.sin_port);
        }
    }
    ~HeldPort() {
        if (Socket >= 0) {
            ::close(Socket);
        }
    }
    // A copy would share the descriptor and close it a second time, so copying is ruled out.
    HeldPort(const HeldPort&) = delete;
    HeldPort& operator=(const HeldPort&) = delete;
    // A port of the loopback address that was just held and is free again.
    static std::uint16_t Freed() { return HeldPort().Port; }
};

// A drawn port is one nothing holds: a range whose only port is taken answers false with that port.
TEST_F(ApplicationTest, ADrawnPortIsFreeAndARangeOfTakenPortsSaysSo) {
    HeldPort taken;
    // Drawn while the first port is still bound, so the system cannot give the same number twice.
    const std::uint16_t freePort = HeldPort::Freed();
    ASSERT_NE(taken.Port, 0);
    int port = 0;
    // With equal bounds the range has one port, so the answer depends on that port alone. It is
    // written to the output even when the answer is false.
    EXPECT_FALSE(Application::GetRandomPort(taken.Port, taken.Port, port));
    EXPECT_EQ(port, taken.Port);
    EXPECT_TRUE(Application::GetRandomPort(freePort, freePort, port));
    EXPECT_EQ(port, freePort);
    // Port 0 would bind any port, and a UDP port ends at 65535.
    EXPECT_FALSE(Application::GetRandomPort(0, 0, port));
    EXPECT_FALSE(Application::GetRandomPort(65536, 65536, port));
    // The highest port may be in use on the machine running the test, so it is tried only when
    // free.
    if (Engine::UdpTransport::PortFree(65535)) {
        EXPECT_TRUE(Application::GetRandomPort(65535, 65535, port));
    }
}

// The tutorial host listens over UDP on this machine's loopback address only, and while its port is taken draws
// another from its range; a range of taken ports fails visibly and leaves no host.
TEST_F(ApplicationTest, TheTutorialHostListensOnThisMachineOnlyAndDrawsAgainWhileItsPortIsTaken) {
    // Records each transport the manager asks for. The manager receives ownership, so these are
    // plain observers; they are read only while the host runs, or just counted.
    std::vector<Engine::UdpTransport*> made;
    manager->transportFactory = [&made](const Engine::ConnectionConfig& config) {
        auto transport = std::make_unique<Engine::UdpTransport>(config);
        made.push_back(transport.get());
        return transport;
    };
    HeldPort taken;
    const std::uint16_t freePort = HeldPort::Freed();
    ASSERT_NE(taken.Port, 0);

    Engine::LogCapture log;
    // The first attempt meets the held port. The range then offers a single free port, so the
    // second choice is fixed and can be compared exactly.
    manager->networkPort = taken.Port;
    application->TutorialHostPorts(freePort, freePort);
    application->StartTutorialHost(false);
    EXPECT_TRUE(application->InTutorial());
    EXPECT_EQ(Role(*manager), "serverclient");
    EXPECT_EQ(manager->networkPort, freePort);
    ASSERT_FALSE(made.empty());
    EXPECT_EQ(made.back()->ListenAddress(), std::string(Engine::ThisMachineAddress));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "cannot listen on port " + std::to_string(taken.Port)));
    // The restriction to this machine holds for the tutorial host's start only and is off again in
    // the manager's configuration afterwards.
    EXPECT_FALSE(manager->connectionConfig.ListenOnThisMachineOnly) << "a later server listens as usual";
    application->ExecuteLeaveTutorial();
    ASSERT_TRUE(RunUntilIdle());

    log.Clear();
    made.clear();
    // The first start left the free port in the manager, so the taken one is set again, and a
    // range of that same port makes every draw fail.
    manager->networkPort = taken.Port;
    application->TutorialHostPorts(taken.Port, taken.Port);
    application->StartTutorialHost(false);
    EXPECT_FALSE(application->InTutorial());
    EXPECT_EQ(Role(*manager), "");
    // Each attempt makes one transport, so the number made shows that the host gave up after
    // exactly the allowed attempts.
    EXPECT_EQ(made.size(), static_cast<std::size_t>(Application::TutorialHostAttempts));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "The tutorial host cannot start"));
}

} // namespace
} // namespace VT
