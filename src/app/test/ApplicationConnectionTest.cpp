/*
 * Drives the application through a change of its match connection and through broadcasts heard
 * during a local search, and checks what it does in response. The connection cases first set up
 * role, scene and flags, then attach a listener holding the old status, and change that status
 * once; the outcome is read from the stage trace and the reset flag. The trace is cleared just
 * before the change, so that the setup leaves nothing in it. The search cases feed messages
 * straight to the discovery component and look at the mode, address and scene the client ends up
 * with.
 */
#include "app/test/ApplicationFixture.h"

#include "app/GameplayIndicator.h"
#include "app/GameplayScene.h"
#include "app/Telemetry.h"
#include "app/test/TelemetryDoubles.h"
#include "core/lifetime/ResetUtility.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

namespace VT {
namespace {

using S = ApplicationStage;
using C = ConnectionStatus;

// A change of the match connection seen in one situation, and what the application does about it.
struct ConnectionCase {
    const char* Name;
    bool Battle; // a battle scene is loaded
    bool Loaded; // the main menu has loaded once
    // "client", "host" or "tutorial"; with an empty role the test starts none of them.
    const char* Role;
    bool Leaving;
    C From;
    C To;
    const char* Expected; // "menu": MainMenu is requested; "reset": a soft reset starts; "": nothing
    bool GameOver = false; // the match's game-over windows are up
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in a failure
// instead of its raw bytes.
void PrintTo(const ConnectionCase& c, std::ostream* out) {
    *out << c.Name;
}

struct GameplayConnectionTest : Testing::ApplicationFixture, ::testing::WithParamInterface<ConnectionCase> {};

TEST_P(GameplayConnectionTest, AConnectionChangeLeadsToTheMenuOutsideBattlesAndToAResetWhenAClientLosesIt) {
    const ConnectionCase& c = GetParam();
    const std::string role = c.Role;
    if (role == "client") {
        StartMatchServer();
        application->StartClient(false);
        ASSERT_TRUE(runtime.Loop().RunUntil([&] { return manager->IsClientConnected(); }, FrameTime, 20));
    } else if (role == "host") {
        application->StartHost(false);
    } else if (role == "tutorial") {
        application->StartTutorialHost(false);
    }
    if (c.Battle) {
        Engine::GameObject::Create("Battle").AddComponent<GameplayIndicator>();
    }
    application->IsLoaded(c.Loaded);
    application->IsLeavingGame = c.Leaving;
    if (c.GameOver) {
        application->GameOverShown = [] { return true; };
    }
    Engine::GameObject& environment = Engine::GameObject::Create("Environment");
    Engine::Object::DontDestroyOnLoad(&environment);
    auto* telemetry = environment.AddComponent<Telemetry>();
    // Outlives the environment object, which goes after the test body.
    static Testing::FakeGameplayConnectionListener listener;
    // The listener is static and shared by the cases, so the old status is written anew before the
    // telemetry hands it out.
    listener.StatusValue.Value(c.From);
    telemetry->GameplayConnectionListener.Value(&listener);
    environment.AddComponent<EnvironmentSingleton>(); // taken up as it is: no change
    Frames(2);
    // From RemoteBattle a request for the main menu has a transition to run, and its first step is
    // what shows in the trace.
    controller->Stage(S::RemoteBattle);
    trace.clear();

    listener.StatusValue.Value(c.To);
    // Read before a frame runs: the soft reset ends within the frames below, and the flag would be
    // false by then.
    const bool reset = ResetUtility::IsResetInProgress();
    Frames(3); // a reset runs to its end
    RunUntilIdle();
    const bool menu = std::find(trace.begin(), trace.end(), "RemoteBattleToMainMenu.0") != trace.end();
    // Both outcomes are joined, so a case that led to the menu and to a reset gives "menureset"
    // and matches no expectation.
    EXPECT_EQ(std::string(menu ? "menu" : "") + (reset ? "reset" : ""), c.Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GameplayConnectionTest,
    ::testing::Values(ConnectionCase{"InMenu", false, true, "client", false, C::Yes, C::No, "menu"},
                      ConnectionCase{"BeforeTheMenu", false, false, "", false, C::No, C::Checking, "menu"},
                      ConnectionCase{"ClientLosesIt", true, true, "client", false, C::Yes, C::No, "reset"},
                      ConnectionCase{"ClientLosesItWhileChecking", true, true, "client", false, C::Checking, C::No,
                                     "reset"},
                      ConnectionCase{"ClientLeaving", true, true, "client", true, C::Yes, C::No, ""},
                      ConnectionCase{"ClientUnderTheGameOverWindows", true, true, "client", false, C::Yes, C::No, "",
                                     true},
                      ConnectionCase{"HostLosesIt", true, true, "host", false, C::Yes, C::No, ""},
                      ConnectionCase{"ClientGainsIt", true, true, "client", false, C::No, C::Yes, ""},
                      ConnectionCase{"Tutorial", false, true, "tutorial", false, C::Yes, C::No, ""}),
    [](const auto& testCase) { return std::string(testCase.param.Name); });

// A broadcast heard while searching, and whether this client joins it.
struct BroadcastCase {
    const char* Name;
    std::string Address;
    // The scene path is on the second line and the game mode on the third; the accepted row ends
    // in 7, which becomes the client's mode.
    std::string Message;
    const char* JoinedAddress; // null: ignored
};

using LocalSearchTest = Testing::ApplicationFixture;

TEST_F(LocalSearchTest, OnlyABroadcastOfABattleMapAndAJoinableModeMakesTheClientJoin) {
    const std::string castle(GameplaySceneHelper::CASTLE_ARENA);
    // The accepted row has to stay last: the rejected rows expect no client start and an empty
    // online scene, which a join would leave changed.
    const BroadcastCase cases[] = {
        {"a tutorial host", "192.168.1.5", "phone\n" + castle + "\n2", nullptr},
        {"a mode that is no number", "192.168.1.5", "phone\n" + castle + "\n1x", nullptr},
        {"a mode out of range", "192.168.1.5", "phone\n" + castle + "\n11", nullptr},
        {"a negative mode", "192.168.1.5", "phone\n" + castle + "\n-1", nullptr},
        {"a scene that is no battle map", "192.168.1.5", "phone\nMainMenu2d\n0", nullptr},
        {"a path that only differs in case", "192.168.1.5",
         "phone\nvt/common/scenes/assembledlevels/hex_castle_ready\n0", nullptr},
        {"too few lines", "192.168.1.5", "phone\n" + castle, nullptr},
        {"an IPv4-mapped address", "::ffff:192.168.1.5", "phone\n" + castle + "\n7", "192.168.1.5"},
    };
    int clientStarts = 0;
    application->AddOnClientStartLoading([&] { ++clientStarts; });
    for (const BroadcastCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Puts the mode back, so the 1 checked below comes from this row's search and not from the
        // row before.
        application->GameMode(0);
        application->StartLocalSearch(1);
        ASSERT_TRUE(discovery->IsSearching());
        discovery->OnBroadcastReceived.Invoke({BroadcastResult{c.Address, 0, c.Message}});
        if (!c.JoinedAddress) {
            EXPECT_TRUE(discovery->IsSearching()) << "the search goes on";
            EXPECT_EQ(application->GameMode(), 1);
            EXPECT_EQ(manager->onlineScene, "");
            EXPECT_EQ(clientStarts, 0);
            application->InvokeAbortSearch();
            continue;
        }
        EXPECT_FALSE(discovery->IsSearching());
        EXPECT_EQ(application->GameMode(), 7);
        // The ::ffff: prefix is gone: the address joined is the plain IPv4 form.
        EXPECT_EQ(manager->networkAddress, c.JoinedAddress);
        EXPECT_EQ(manager->onlineScene, castle);
        EXPECT_EQ(clientStarts, 1) << "the client starts for the host heard";
        // Joining also leaves no pending call that would abort the search later.
        EXPECT_FALSE(application->IsInvoking("InvokeAbortSearch"));
    }
}

TEST_F(LocalSearchTest, TheSearchEndsAfterItsTimeout) {
    application->StartLocalSearch(0);
    EXPECT_EQ(application->SearchType, GameSearchType::LocalSearch);
    // 495 frames of 20 ms make 9.9 s and ten more make 10.1 s, so the timeout lies between the two
    // checks.
    Seconds(9.9);
    EXPECT_TRUE(discovery->IsSearching());
    Seconds(0.2);
    EXPECT_FALSE(discovery->IsSearching());
}
} // namespace
} // namespace VT
