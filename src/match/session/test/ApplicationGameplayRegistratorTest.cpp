/*
 * Checks how the registrator carries application events into the match: game mode, hosted session
 * id, leaving, connection errors and a loading view's scene id. Most tests put the real components
 * on one object, run a frame so they can find each other, then raise an event and read the match's
 * static state. The stress scenarios use a fake application and a counting registrator instead, so
 * passes can be counted without a real match. Time moves only when a test runs frames, which makes
 * the delays exact.
 */
#include "match/session/ApplicationGameplayRegistrator.h"

#include "app/Application.h"
#include "app/Aviarist.h"
#include "app/DialogWindowSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/time/Clock.h"
#include "engine/transport/NetworkError.h"
#include "match/session/GameSession.h"
#include "match/session/LoadingViewGameplayRegistrator.h"
#include "match/session/PlayerController.h"
#include "match/session/SessionServices.h"
#include "match/session/transport/NetworkManager.h"
#include "menu/shell/MenuShellInstaller.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace VT {
namespace {

// Matchmaking starts and stops as soon as asked: each pass of the first scenario reads it twice.
class FlickeringApplication final : public IApplication {
public:
    // Mutable because the const matchmaking query counts its own calls.
    mutable int Checks = 0;
    int Leaves = 0;
    void AddOnGameModeChanged(GameModeChangedDelegate) override {}
    void RemoveOnGameModeChanged(const GameModeChangedDelegate&) override {}
    void AddOnClientStartLoading(ClientStartLoadingDelegate) override {}
    void RemoveOnClientStartLoading(const ClientStartLoadingDelegate&) override {}
    void AddOnLastGameLiftPlayerSessionIdChanged(PlayerSessionIdChangedDelegate) override {}
    void RemoveOnLastGameLiftPlayerSessionIdChanged(const PlayerSessionIdChangedDelegate&) override {}
    void AddStressScenarioProvider(StressScenarioProvider) override {}
    void RemoveStressScenarioProvider(const StressScenarioProvider&) override {}
    // Answers true, false, true and so on, so a pass that waits for matchmaking to start and then
    // to stop uses up exactly two reads.
    bool IsMatchmakingStarted() const override { return Checks++ % 2 == 0; }
    bool IsMatchmakingRequested() const override { return false; }
    int GameMode() const override { return 0; }
    void ExecuteLeaveGame() override { ++Leaves; }
    void StartServer(int, bool) override {}
    void StopServer() override {}
};

// The scenarios with their preparation counted and skipped.
class CountingRegistrator : public ApplicationGameplayRegistrator {
public:
    int SetUps = 0;
    bool Done = false;
    // Gives the tests a way to start the scenario. Done is set only after the awaited scenario has
    // ended, so a scenario that hangs leaves it false.
    Engine::Task<> Run(int scenario, float n, float m, float k) {
        co_await StressTestingScenario(scenario, n, m, k);
        Done = true;
    }

protected:
    Engine::Task<> SetUp() override {
        ++SetUps;
        // Nothing is awaited, so the preparation completes without costing a frame.
        co_return;
    }
};

struct ApplicationGameplayRegistratorTest : ::testing::Test {
    // The manual clock advances only through RunFrames, never with real time.
    Engine::World world{std::make_shared<Engine::ManualClock>(), "client"};
};

TEST_F(ApplicationGameplayRegistratorTest, TheApplicationsModeAndHostedSessionIdReachTheMatch) {
    world.Run([&] {
        Engine::GameObject& object = Engine::GameObject::Create("Application");
        auto* registrator = object.AddComponent<ApplicationGameplayRegistrator>();
        auto* application = object.AddComponent<Application>();
        // The registrator was added before the Application, so the link between them is checked
        // only after a frame has run.
        world.RunFrames(1, 0.02);
        EXPECT_EQ(registrator->application, application);
        application->GameMode(7);
        EXPECT_EQ(GameSession::GameModeTypeStatic(), 7);
        application->LastGameLiftPlayerSessionId("psess-1");
        EXPECT_EQ(PlayerController::LastGameLiftPlayerSessionId(), "psess-1");
        ASSERT_TRUE(MatchServices::Current().MakeStageWatch);
        // The stage watch must work even though no stage machine was created here; it then reports
        // no transition.
        EXPECT_FALSE(MatchServices::Current().MakeStageWatch()->IsTransitionInProgress());
        application->OnNormalLeave.Invoke();
        EXPECT_TRUE(GameSession::NormalLeavingGame()) << "a leave forced on the player is a normal one";
        // Starting to load clears the mark, so a normal leave from one match does not carry over
        // into the next.
        registrator->OnClientStartLoading();
        EXPECT_FALSE(GameSession::NormalLeavingGame());
    });
}

// The client's match connection reporting an error: 3 s later the technical windows ask for the running
// match (there is no backend here, so none runs) and open the match-ended window.
TEST_F(ApplicationGameplayRegistratorTest, AMatchConnectionErrorOpensTheMatchEndedWindowWhenNoMatchRuns) {
    world.Run([&] {
        Engine::GameObject& dialogLayer = Engine::GameObject::Create("DialogWindows");
        // The client's dialog layer, as the menu shell makes it.
        Shell::RegisterDialogTemplates();
        Shell::AddDialogLayer(dialogLayer);
        DialogWindowSystem* dialogs = DialogWindowSystem::Instance();
        ASSERT_NE(dialogs, nullptr);
        dialogLayer.AddComponent<Aviarist>();
        Engine::GameObject& object = Engine::GameObject::Create("Application");
        auto* manager = object.AddComponent<Transport::NetworkManager>();
        object.AddComponent<ApplicationGameplayRegistrator>();
        object.AddComponent<Application>();
        world.RunFrames(1, 0.02);
        // The connection is null, so the error has to be handled from its code alone.
        manager->OnClientError(nullptr, static_cast<int>(Engine::NetworkError::Timeout));
        // 140 frames of 0.02 s make 2.8 s, just short of the delay. The next 20 bring it to 3.2 s,
        // just past it.
        world.RunFrames(140, 0.02);
        EXPECT_TRUE(dialogs->Dialogs().empty()) << "the question waits 3 s";
        world.RunFrames(20, 0.02);
        ASSERT_EQ(dialogs->Dialogs().size(), 1U);
        EXPECT_EQ(dialogs->Dialogs()[0]->Type, DialogWindowSystem::SERVER_LOST);
        EXPECT_EQ(dialogs->Dialogs()[0]->Caption, "ID_TECHWIN_MATCHEND_TXT_HEADER");
    });
}

TEST_F(ApplicationGameplayRegistratorTest, ScenarioNumbersAndPassCounts) {
    struct Case {
        int scenario;
        float k;
        int setUps;
        int passes;
    };
    // Scenarios 0 and 7 end without preparing anything. Scenario 1 prepares once even for zero
    // passes, and a fractional k rounds up: with 2.5, passes 0, 1 and 2 are below the limit, which
    // makes three.
    for (const Case& c : {Case{0, 5, 0, 0}, Case{7, 5, 0, 0}, Case{1, 0, 1, 0}, Case{1, 2.5F, 1, 3}, Case{1, 1, 1, 1},
                          Case{1, 2, 1, 2}}) {
        world.Run([&] {
            FlickeringApplication fake;
            auto* registrator = Engine::GameObject::Create("Registrator").AddComponent<CountingRegistrator>();
            // The registrator gets a plain pointer to a fake that lives only as long as this
            // lambda.
            registrator->application = &fake;
            registrator->StartCoroutine(registrator->Run(c.scenario, 5, 0, c.k));
            world.RunFrames(20, 0.02);
            EXPECT_TRUE(registrator->Done) << c.scenario << " " << c.k;
            EXPECT_EQ(registrator->SetUps, c.setUps) << c.scenario << " " << c.k;
            // Two reads make one pass, so three passes leave Checks at 6.
            EXPECT_EQ(fake.Checks / 2, c.passes) << c.scenario << " " << c.k;
            // The registrator is destroyed and a frame is run before the fake goes out of scope,
            // so nothing is left pointing at it when the next case begins.
            Engine::Object::Destroy(&registrator->gameObject());
            world.RunFrames(1, 0.02);
        });
    }
}

// Being both a component and a loading view lets the registrator find it on its own object.
class AnnouncingView final : public Engine::MonoBehaviour, public ILoadingView {};

TEST_F(ApplicationGameplayRegistratorTest, ALoadingViewsSceneIdReachesTheLobbyAndAnObjectWithoutOneHearsNothing) {
    world.Run([&] {
        Engine::GameObject& object = Engine::GameObject::Create("Loading");
        auto* view = object.AddComponent<AnnouncingView>();
        object.AddComponent<LoadingViewGameplayRegistrator>();
        // This object has no loading view. Its registrator must accept that and leave the lobby's
        // scene id alone.
        Engine::GameObject::Create("Plain").AddComponent<LoadingViewGameplayRegistrator>();
        view->OnSceneIdChanged.Invoke("Hex_Castle_ready");
        EXPECT_EQ(Lobby::LoadingSceneId(), "Hex_Castle_ready");
        Engine::Object::Destroy(&object);
        world.RunFrames(1, 0.02);
        // The id outlives the view that announced it, so destroying the loading object must not
        // clear it.
        EXPECT_EQ(Lobby::LoadingSceneId(), "Hex_Castle_ready");
    });
}

} // namespace
} // namespace VT
