/*
 * Checks the stage machine that moves the application between its stages by serving a queue of
 * requests, each with the transition found for the stage reached by then. Several tests script the
 * steps by length in frames and by outcome, request a switch, run until the machine is idle and
 * compare the trace of started steps and reached stages. Others look at the published progress,
 * the timeline, the approximate stage and the machine made from its template. Setting a stage
 * directly is traced too, so a test that wants only its requests in the trace clears it after
 * choosing the start.
 */
#include "app/test/StageFixture.h"

#include "app/Application.h"
#include "app/GameplayIndicator.h"
#include "app/NetworkManager.h"
#include "app/test/TransportDoubles.h"
#include "core/lifetime/DontDestroyOnLoadRegistry.h"
#include "engine/core/Object.h"
#include "engine/log/Log.h"
#include "engine/net/NetworkServer.h"
#include "engine/transport/LoopbackTransport.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace VT {
namespace {

using S = ApplicationStage;
using Testing::Outcome;
using Testing::ScriptedStep;
using Testing::ScriptedTransition;

using ApplicationStageControllerTest = Testing::StageFixture;

// Requests made one after another at a stage, against transitions whose one step ends as scripted.
struct QueueCase {
    const char* Name;
    S Start;
    std::vector<S> Requests;
    std::map<std::pair<S, S>, Outcome> Outcomes; // others complete
    std::vector<std::pair<S, S>> WithoutSequence;
    std::vector<std::string> Trace;
    S End;
};

TEST_F(ApplicationStageControllerTest, RequestsAreServedInOrderAgainstTheStageReachedByThen) {
    // In the fourth row RemoteBattle is asked for at Ready, where a transition to it exists, yet
    // it is looked up from LocalBattle, which has none, so it is dropped. In the fifth the left
    // transition keeps the stage at Ready, and LocalBattle is then reached from there.
    const QueueCase cases[] = {
        {"the current stage is dropped", S::Ready, {S::Ready}, {}, {}, {}, S::Ready},
        {"End is dropped",
         S::MainMenu,
         {S::End, S::LocalBattle, S::End},
         {},
         {},
         {"MainMenuToLocalBattle.0", "stage LocalBattle"},
         S::LocalBattle},
        {"one after another",
         S::Ready,
         {S::MainMenu, S::LocalBattle},
         {},
         {},
         {"ReadyToMainMenu.0", "stage MainMenu", "MainMenuToLocalBattle.0", "stage LocalBattle"},
         S::LocalBattle},
        {"no transition from the stage reached",
         S::Ready,
         {S::LocalBattle, S::RemoteBattle},
         {},
         {},
         {"ReadyToLocalBattle.0", "stage LocalBattle"},
         S::LocalBattle},
        {"a left transition keeps the stage for the next",
         S::Ready,
         {S::MainMenu, S::LocalBattle},
         {{{S::Ready, S::MainMenu}, Outcome::Leave}},
         {},
         {"ReadyToMainMenu.0", "ReadyToLocalBattle.0", "stage LocalBattle"},
         S::LocalBattle},
        {"a transition without a sequence is dropped",
         S::Ready,
         {S::MainMenu, S::RemoteBattle},
         {},
         {{S::Ready, S::MainMenu}},
         {"ReadyToRemoteBattle.0", "stage RemoteBattle"},
         S::RemoteBattle},
    };
    for (const QueueCase& c : cases) {
        SCOPED_TRACE(c.Name);
        trace.clear();
        controller->Stage(c.Start);
        trace.clear();
        // Every transition is scripted anew for each row, so an outcome from an earlier row cannot
        // carry over.
        for (auto* transition : transitions) {
            auto outcome = c.Outcomes.find({transition->from, transition->to});
            transition->steps = {ScriptedStep{1, {outcome == c.Outcomes.end() ? Outcome::Complete : outcome->second}}};
            transition->noSequence = std::find(c.WithoutSequence.begin(), c.WithoutSequence.end(),
                                               std::pair{transition->from, transition->to}) != c.WithoutSequence.end();
        }
        // The requests go in back to back with no frame between them, so the later ones wait in
        // the queue while the first is served.
        for (S request : c.Requests) {
            controller->SwitchTo(request);
        }
        ASSERT_TRUE(RunUntilIdle());
        EXPECT_EQ(trace, c.Trace);
        EXPECT_EQ(controller->Stage(), c.End);
        EXPECT_EQ(controller->TransitionState(), nullptr);
    }
}

TEST_F(ApplicationStageControllerTest, ARequestMadeDuringATransitionIsLookedUpWhenItsTurnComes) {
    controller->Stage(S::MainMenu);
    // Five frames keep the transition running past the two below, so the second request arrives in
    // the middle of it.
    Transition(S::MainMenu, S::LocalBattle).steps = {ScriptedStep{5}};
    controller->SwitchTo(S::LocalBattle);
    Frames(2);
    ASSERT_TRUE(controller->IsTransitioning());
    controller->SwitchTo(S::MainMenu); // no transition from MainMenu to MainMenu, but from LocalBattle
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_EQ(trace, (std::vector<std::string>{"stage MainMenu", "MainMenuToLocalBattle.0", "stage LocalBattle",
                                               "LocalBattleToMainMenu.0", "stage MainMenu"}));
}

TEST_F(ApplicationStageControllerTest, AFailedTransitionResumesAtTheFailedStepOnceForcedWaitingIsOff) {
    controller->Stage(S::Ready);
    ScriptedTransition& transition = Transition(S::Ready, S::MainMenu);
    // The middle step uses up one outcome per attempt: it fails twice and completes on the third.
    transition.steps = {ScriptedStep{1}, ScriptedStep{1, {Outcome::Fail, Outcome::Fail, Outcome::Complete}},
                        ScriptedStep{1}};
    trace.clear();
    controller->SwitchTo(S::MainMenu);
    Frames(2); // the first attempt of step 1 fails at its end
    EXPECT_EQ(trace, (std::vector<std::string>{"ReadyToMainMenu.0", "ReadyToMainMenu.1"}));
    Frames(1); // retried on the next frame, from the failed step
    EXPECT_EQ(trace.back(), "ReadyToMainMenu.1");
    EXPECT_EQ(trace.size(), 3u);

    // The second attempt has already started, so the flag does not stop it; it only keeps a third
    // from starting after the failure.
    controller->ForceWait = true;
    Frames(10); // failed again: held while forced waiting is on
    EXPECT_EQ(trace.size(), 3u);
    EXPECT_TRUE(controller->IsTransitioning());
    EXPECT_NE(controller->TransitionState(), nullptr);
    controller->ForceWait = false;
    ASSERT_TRUE(RunUntilIdle());
    // Step 0 appears once and step 1 three times: a retry does not go back past the failed step.
    EXPECT_EQ(trace, (std::vector<std::string>{"ReadyToMainMenu.0", "ReadyToMainMenu.1", "ReadyToMainMenu.1",
                                               "ReadyToMainMenu.1", "ReadyToMainMenu.2", "stage MainMenu"}));
}

TEST_F(ApplicationStageControllerTest, ASequenceThatResetsItselfRunsAgainFromItsFirstStep) {
    controller->Stage(S::Ready);
    // A reset differs from a failure in where the sequence goes on: step 0 runs a second time too.
    // The reset is used up on the first pass, so the second pass completes.
    Transition(S::Ready, S::MainMenu).steps = {ScriptedStep{1}, ScriptedStep{1, {Outcome::Reset, Outcome::Complete}}};
    trace.clear();
    controller->SwitchTo(S::MainMenu);
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_EQ(trace, (std::vector<std::string>{"ReadyToMainMenu.0", "ReadyToMainMenu.1", "ReadyToMainMenu.0",
                                               "ReadyToMainMenu.1", "stage MainMenu"}));
}

TEST_F(ApplicationStageControllerTest, ProgressIsPublishedBeforeTheFirstStepAndClearedAfterEveryTransition) {
    controller->Stage(S::Ready);
    std::vector<std::string> states;
    // Records each published state as text, with a null state as "none". The number is cut to
    // three characters, so 1.000000 reads 1.0.
    Subscribe(controller->TransitionStateObservation(),
              [&](ApplicationStageController*, auto, const std::shared_ptr<const ApplicationStageTransitionState>& s) {
                  states.push_back(s ? Engine::ToText(s->From) + ">" + Engine::ToText(s->To) + " " +
                                           std::to_string(s->Progress).substr(0, 3) + "/" + std::to_string(s->Total)
                                     : "none");
              });
    Transition(S::Ready, S::MainMenu).steps = {ScriptedStep{1}, ScriptedStep{1}};
    // A left transition must clear its state as well, so the second one ends this way.
    Transition(S::MainMenu, S::LocalBattle).steps = {ScriptedStep{1, {Outcome::Leave}}};
    controller->SwitchTo(S::MainMenu);
    // No frame has run yet: the state is published within the request itself.
    EXPECT_EQ(states, std::vector<std::string>{"Ready>MainMenu 0.0/2"}) << "before the first step has ended";
    ASSERT_NE(controller->GetCurrentTransitionStage(), nullptr);
    controller->SwitchTo(S::LocalBattle);
    ASSERT_TRUE(RunUntilIdle());
    // Progress counts completed steps, up to 2.0 of 2. The left transition goes from 0.0 straight
    // to "none", as its only step never counts as done.
    EXPECT_EQ(states, (std::vector<std::string>{"Ready>MainMenu 0.0/2", "Ready>MainMenu 1.0/2", "Ready>MainMenu 2.0/2",
                                                "none", "MainMenu>LocalBattle 0.0/1", "none"}));
    EXPECT_EQ(controller->GetCurrentTransitionStage(), nullptr);
}

TEST_F(ApplicationStageControllerTest, TheTimelineCountsFailedAttemptsIntoTheirStepAndEmptiesWhenTheQueueDrains) {
    controller->Stage(S::Ready);
    // Frames last 20 ms, so step 1 with its three frames gives the 60 expected below.
    Transition(S::Ready, S::MainMenu).steps = {ScriptedStep{2, {Outcome::Fail, Outcome::Complete}}, ScriptedStep{3}};
    Transition(S::MainMenu, S::LocalBattle).steps = {ScriptedStep{1}};
    controller->SwitchTo(S::MainMenu);
    // This second request keeps the queue from draining when the first transition ends, which
    // leaves the first one's timeline readable for a while.
    controller->SwitchTo(S::LocalBattle);
    std::vector<std::int64_t> seen;
    ASSERT_TRUE(runtime.Loop().RunUntil(
        [&] {
            // The timeline is copied the first time the stage is seen at MainMenu, because by the
            // end of the run it is empty.
            if (controller->Stage() == S::MainMenu && seen.empty()) {
                seen = controller->LastTransitionTimeline();
            }
            return !controller->IsTransitioning();
        },
        FrameTime, 100));
    // Step 0 took 40 ms failing and 40 ms completing; the wait between the attempts is not counted.
    EXPECT_EQ(seen, (std::vector<std::int64_t>{80, 60}));
    EXPECT_TRUE(controller->LastTransitionTimeline().empty());
}

TEST_F(ApplicationStageControllerTest, AClientConnectionSetsTheRemoteBattleStageDirectly) {
    Engine::LoopbackNetwork network;
    Engine::NetworkServer server;
    ASSERT_EQ(server.Listen(network.CreateTransport(), 7777), Engine::NetworkError::Ok);
    // The server has to be updated as the frames run, or it would not answer the client's attempt
    // to connect.
    runtime.Loop().AddSystem(
        Engine::PlayerLoopPhase::Input, [&] { server.Update(); }, -200);

    Engine::GameObject& app = Engine::GameObject::Create("Application");
    auto* manager = app.AddComponent<Testing::TestNetworkManager>();
    manager->transportFactory = [&](const Engine::ConnectionConfig& config) { return network.CreateTransport(config); };
    app.AddComponent<Application>();
    controller->Stage(S::MainMenu);
    // Twenty frames outlast the connection, which must come up within ten, so the stage is set
    // while this transition is still running.
    Transition(S::MainMenu, S::LocalBattle).steps = {ScriptedStep{20}};
    Frames(2); // the controller has found the connection manager
    controller->SwitchTo(S::LocalBattle);
    // The request has already started step 0 and traced it, so that entry is missing from the list
    // below.
    trace.clear();

    ASSERT_TRUE(manager->StartClient());
    ASSERT_TRUE(runtime.Loop().RunUntil([&] { return manager->IsClientConnected(); }, FrameTime, 10));
    EXPECT_EQ(controller->Stage(), S::RemoteBattle);
    EXPECT_TRUE(controller->IsTransitioning()) << "the queue and the running transition are untouched";
    ASSERT_TRUE(RunUntilIdle());
    // The connection sets RemoteBattle at once, and the running transition then sets its own
    // target when it completes, so LocalBattle comes last.
    EXPECT_EQ(trace, (std::vector<std::string>{"stage RemoteBattle", "stage LocalBattle"}));
    // The network and the server are locals and go with the test body, while the manager lives on
    // in the fixture's world, so the connection is closed first.
    manager->Shutdown();
    server.Shutdown();
}

TEST_F(ApplicationStageControllerTest, TheApproximateStageFollowsTheIndicatorAndTheLoadedApplication) {
    EXPECT_EQ(controller->ApplicationApproximateStage(), ApplicationApproximateStage::InitialLoading);
    Engine::GameObject& app = Engine::GameObject::Create("Application");
    app.AddComponent<Testing::TestNetworkManager>();
    auto* application = app.AddComponent<Application>();
    app.AddComponent<ApplicationSingleton>();
    EXPECT_EQ(controller->ApplicationApproximateStage(), ApplicationApproximateStage::InitialLoading);

    auto* battle = Engine::GameObject::Create("Battle").AddComponent<GameplayIndicator>();
    Frames(1);
    EXPECT_EQ(controller->ApplicationApproximateStage(), ApplicationApproximateStage::Gameplay);
    // Destroy is deferred, unlike DestroyImmediate, so a frame has to pass before the indicator is
    // gone.
    Engine::Object::Destroy(&battle->gameObject());
    Frames(1);
    EXPECT_EQ(controller->ApplicationApproximateStage(), ApplicationApproximateStage::InitialLoading);
    application->IsLoaded(true);
    EXPECT_EQ(controller->ApplicationApproximateStage(), ApplicationApproximateStage::Menu);
    Engine::GameObject::Create("Battle").AddComponent<GameplayIndicator>();
    Frames(1);
    // The indicator outranks the loaded flag, which is still true.
    EXPECT_EQ(controller->ApplicationApproximateStage(), ApplicationApproximateStage::Gameplay);
}

TEST_F(ApplicationStageControllerTest, ALoadedApplicationMadeBeforeTheControllerCountsAtOnce) {
    Engine::GameObject& app = Engine::GameObject::Create("Application");
    app.AddComponent<Testing::TestNetworkManager>();
    // The flag is set before the controller exists, so the controller sees no change to react to
    // and has to take up the current value itself.
    app.AddComponent<Application>()->IsLoaded(true);
    app.AddComponent<ApplicationSingleton>();
    Engine::GameObject& other = Engine::GameObject::Create("Other");
    other.AddComponent<Testing::ScriptedTransition>();
    auto* late = other.AddComponent<ApplicationStageController>();
    EXPECT_EQ(late->ApplicationApproximateStage(), ApplicationApproximateStage::Menu);
    Engine::Object::DestroyImmediate(&app);
    EXPECT_EQ(late->ApplicationApproximateStage(), ApplicationApproximateStage::InitialLoading);
}

TEST_F(ApplicationStageControllerTest, ATransitionSwitchesOnlyFromItsOwnSourceStage) {
    controller->Stage(S::Ready);
    trace.clear();
    Engine::LogCapture log;
    // Called on the transition itself, so no lookup by the current stage picks it; the call is
    // refused because its source is MainMenu while the machine is at Ready.
    Transition(S::MainMenu, S::LocalBattle).SwitchTo();
    EXPECT_TRUE(
        log.Contains(Engine::LogLevel::Error, "[ASC] - Cannot switch to LocalBattle from MainMenu while at Ready"));
    EXPECT_FALSE(controller->IsTransitioning());
    EXPECT_EQ(trace, std::vector<std::string>{});

    Transition(S::Ready, S::MainMenu).SwitchTo();
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_EQ(trace, (std::vector<std::string>{"ReadyToMainMenu.0", "stage MainMenu"}));
}

// Built on the plain fixture, with no scripted controller beside it, so the machine found is the
// one the singleton makes.
struct StageMachineTemplateTest : Testing::AppFixture {};

TEST_F(StageMachineTemplateTest, TheFirstAccessMakesOnePersistentMachineWithTheWholeTable) {
    ApplicationStageControllerSingleton::Initialize();
    ApplicationStageControllerSingleton* holder = ApplicationStageControllerSingleton::Instance();
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(ApplicationStageControllerSingleton::Instance(), holder);
    ApplicationStageController* machine = holder->ApplicationStageController();
    ASSERT_NE(machine, nullptr);
    EXPECT_EQ(ApplicationStageController::Current(), machine);
    EXPECT_TRUE(DontDestroyOnLoadRegistry::Contains(holder->gameObject()));
    const std::pair<ApplicationStageTransitionBase*, std::pair<S, S>> rows[] = {
        {holder->InitializationToReady(), {S::Initialization, S::Ready}},
        {holder->ReadyToMainMenu(), {S::Ready, S::MainMenu}},
        {holder->ReadyToLocalBattle(), {S::Ready, S::LocalBattle}},
        {holder->ReadyToRemoteBattle(), {S::Ready, S::RemoteBattle}},
        {holder->MainMenuToLocalBattle(), {S::MainMenu, S::LocalBattle}},
        {holder->MainMenuToRemoteBattle(), {S::MainMenu, S::RemoteBattle}},
        {holder->LocalBattleToMainMenu(), {S::LocalBattle, S::MainMenu}},
        {holder->RemoteBattleToMainMenu(), {S::RemoteBattle, S::MainMenu}},
    };
    // The lookup goes by the machine's current stage, so the stage is set to each row's source
    // before its target is asked for.
    for (const auto& [transition, pair] : rows) {
        ASSERT_NE(transition, nullptr);
        machine->Stage(pair.first);
        EXPECT_EQ(machine->GetTransition(pair.second), transition);
    }
    // The loop has left the machine at RemoteBattle, from which nothing leads to End.
    EXPECT_EQ(machine->GetTransition(S::End), nullptr);

    // After a soft reset the next access makes a new machine, back at the start.
    ResetUtility::Reset();
    ApplicationStageController* fresh = ApplicationStageController::Current();
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, machine);
    // The old machine stood at RemoteBattle, so this shows that its stage is not carried over.
    EXPECT_EQ(fresh->Stage(), S::Initialization);
}

} // namespace
} // namespace VT
