/*
 * Tests the steps that stage transitions share: fixed waits, scene loads, following a networked
 * load, completing the load, and the physics and resource steps. A small transition turns a list
 * of such steps into one restorable sequence; the fixture runs it as a task and collects results
 * and progress, while the tests move the manual clock to either side of each step's end. A
 * sequence can be executed again after a failure. Collected results have to be cleared before a
 * further run, since only the first one is read.
 */
#include "app/ApplicationStageTransitionBase.h"
#include "app/Application.h"
#include "app/LoadOperation.h"
#include "app/NetworkManager.h"
#include "app/test/AppFixture.h"
#include "app/test/TransportDoubles.h"

#include "core/commands/RestorableCommandsSequence.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/log/Log.h"
#include "engine/physics/PhysicsWorld.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace VT {
namespace {

using Engine::SceneManager;

// A load the test finishes by hand.
struct ScriptedLoad final : ILoadOperation {
    float progress = 0.0F;
    bool done = false;
    float Progress() const override { return progress; }
    bool IsDone() const override { return done; }
};

// A connection manager whose networked scene load the test scripts.
class ScriptedManager final : public Testing::TestNetworkManager {
public:
    // Null means that no networked load is under way; the test may set it while a step is waiting.
    std::shared_ptr<ScriptedLoad> load;
    std::shared_ptr<const ILoadOperation> NetworkSceneLoad() const override { return load; }
};

// Runs the shared steps it is given, in order, as one sequence.
class SharedSteps final : public ApplicationStageTransitionBase {
public:
    using Step = Engine::Task<> (ApplicationStageTransitionBase::*)(IRestorableCommand&, std::vector<std::string>&);
    // Read when the sequence is made, so a later change does not reach a sequence that already
    // exists.
    std::vector<Step> steps;
    std::shared_ptr<const ILoadOperation> doneLoad; // when set, loads are done when they start

    ApplicationStage From() const override { return ApplicationStage::MainMenu; }
    ApplicationStage To() const override { return ApplicationStage::LocalBattle; }
    std::unique_ptr<RestorableCommandsSequence> SequenceFabric() override {
        std::vector<RestorableCommandBodyDelegate> bodies;
        for (Step step : steps) {
            // The delegate is bound to this object, so the transition has to outlive the sequence.
            bodies.emplace_back(static_cast<ApplicationStageTransitionBase*>(this), step);
        }
        return std::make_unique<RestorableCommandsSequence>(bodies);
    }

    static constexpr Step WaitForSeconds = &SharedSteps::WaitForSeconds;
    static constexpr Step WaitForSecond = &SharedSteps::WaitForSecond;
    static constexpr Step LoadMainMenu = &SharedSteps::LoadMainMenu;
    static constexpr Step LoadEmpty = &SharedSteps::LoadEmpty;
    static constexpr Step WaitNetworkingSceneLoad = &SharedSteps::WaitNetworkingSceneLoad;
    static constexpr Step CompleteLoading = &SharedSteps::CompleteLoading;
    static constexpr Step EnableAutoPhysics = &SharedSteps::EnableAutoPhysics;
    static constexpr Step DisableAutoPhysics = &SharedSteps::DisableAutoPhysics;
    static constexpr Step UnloadUnusedResources = &SharedSteps::UnloadUnusedResources;

protected:
    std::shared_ptr<const ILoadOperation> StartLoading(std::string_view sceneName,
                                                       Engine::LoadSceneMode mode) override {
        // A load that is set is handed back for whatever scene is asked for, and nothing is
        // loaded; otherwise the real loading runs.
        return doneLoad ? doneLoad : ApplicationStageTransitionBase::StartLoading(sceneName, mode);
    }
};

struct TransitionBaseTest : Testing::AppFixture {
    SharedSteps* transition = nullptr;
    std::unique_ptr<RestorableCommandsSequence> sequence;
    std::vector<RestorableCommandState> results;
    std::vector<float> progress;

    TransitionBaseTest() {
        // "Empty" is not registered here, so loading it fails until a test registers it.
        for (const char* name : {"MainMenu2d", "Boot"}) {
            SceneManager::RegisterScene(name, -1, [](const Engine::Scene&) {});
        }
        SceneManager::LoadScene("Boot");
        Frames(1);
        Engine::GameObject& holder = Engine::GameObject::Create("Transitions");
        // Keeps the transition alive when a step's load replaces the active scene.
        Engine::Object::DontDestroyOnLoad(&holder);
        transition = holder.AddComponent<SharedSteps>();
    }

    // Makes a fresh sequence from the steps and starts it. The steps run inside Start up to their
    // first wait, so a step that needs no frame has ended when this returns.
    void Run(std::vector<SharedSteps::Step> steps) {
        transition->steps = std::move(steps);
        sequence = transition->SequenceFabric();
        sequence->ProgressObservation().Subscribe(
            [this](RestorableCommandsSequence*, float, float value) { progress.push_back(value); });
        runtime.Tasks().Start(sequence->Execute([this](RestorableCommandState state) { results.push_back(state); }));
    }
    bool Ended() const { return !results.empty(); }
    RestorableCommandState Result() const { return results.empty() ? RestorableCommandState::Executing : results[0]; }
};

TEST_F(TransitionBaseTest, TheFixedWaitsLastThreeSecondsAndOneSecond) {
    Run({SharedSteps::WaitForSeconds, SharedSteps::WaitForSecond});
    // The checks fall at 2.9, 3.1, 3.9 and 4.1 s, on either side of the ends at 3 and 4 s.
    Seconds(2.9);
    EXPECT_EQ(progress, std::vector<float>{}) << "the first wait is still running";
    Seconds(0.2);
    EXPECT_EQ(progress, std::vector<float>{1.0F});
    Seconds(0.8);
    EXPECT_FALSE(Ended());
    Seconds(0.2);
    EXPECT_EQ(Result(), RestorableCommandState::Completed);
}

TEST_F(TransitionBaseTest, TheMenuLoadCompletesOnceTheSceneIsLoadedAndAtOnceWhenItIsThere) {
    Run({SharedSteps::LoadMainMenu});
    EXPECT_FALSE(Ended());
    Frames(2);
    EXPECT_EQ(Result(), RestorableCommandState::Completed);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "MainMenu2d");

    results.clear();
    progress.clear();
    // The menu is now the active scene, so the step ends without a single frame.
    Run({SharedSteps::LoadMainMenu});
    EXPECT_EQ(Result(), RestorableCommandState::Completed);
    EXPECT_EQ(progress, std::vector<float>{1.0F});
}

TEST_F(TransitionBaseTest, ASceneThatCannotBeLoadedFailsItsStepAndTheRerunStartsThere) {
    Engine::LogCapture log;
    std::vector<std::string> ids;
    transition->SubscribeCurrentStepId(
        [&](ApplicationStageTransitionBase*, std::string, std::string value) { ids.push_back(value); });
    Run({SharedSteps::WaitForSecond, SharedSteps::LoadEmpty});
    Seconds(1.1);
    EXPECT_EQ(Result(), RestorableCommandState::Failed) << "\"Empty\" is not registered";

    SceneManager::RegisterScene("Empty", -1, [](const Engine::Scene&) {});
    results.clear();
    // The same sequence is executed again, not one made by Run, which would begin at the wait. Two
    // frames, 40 ms, are then enough, far less than the second a repeated wait would take.
    runtime.Tasks().Start(sequence->Execute([this](RestorableCommandState state) { results.push_back(state); }));
    EXPECT_FALSE(Ended()) << "the wait is not run again";
    Frames(2);
    EXPECT_EQ(Result(), RestorableCommandState::Completed);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Empty");
    // Two attempts at the load give one id change, and the wait gives none.
    EXPECT_EQ(ids, std::vector<std::string>{"Unload main menu scene"});
}

TEST_F(TransitionBaseTest, ALoadDoneAtItsFirstCheckSucceedsWithFullProgress) {
    // A load made and finished beforehand stands for one that is done as soon as it starts.
    auto finished = SceneManager::LoadSceneAsync("Boot", Engine::LoadSceneMode::Additive);
    Frames(1);
    ASSERT_TRUE(finished->isDone());
    transition->doneLoad = std::make_shared<EngineLoadOperation>(finished);
    // Only "Boot" has been loaded, so the step does start a load and finds it done at the first
    // check.
    Run({SharedSteps::LoadMainMenu});
    EXPECT_EQ(Result(), RestorableCommandState::Completed);
    EXPECT_EQ(progress, std::vector<float>{1.0F});
}

struct NetworkingSceneTest : TransitionBaseTest {
    Engine::GameObject& app = Engine::GameObject::Create("Application");
    ScriptedManager* manager = app.AddComponent<ScriptedManager>();
};

TEST_F(NetworkingSceneTest, WithoutANetworkedLoadTheStepCompletesAfterItsWait) {
    // With no load to follow, the wait runs out at about 10 s: not yet at 9.9, but by 10.1.
    Run({SharedSteps::WaitNetworkingSceneLoad});
    Seconds(9.9);
    EXPECT_FALSE(Ended());
    Seconds(0.2);
    EXPECT_EQ(Result(), RestorableCommandState::Completed);
    EXPECT_EQ(progress.back(), 1.0F);
}

TEST_F(NetworkingSceneTest, ANetworkedLoadIsFollowedToItsEndOrLeftWhenItOverruns) {
    for (bool finishes : {true, false}) {
        SCOPED_TRACE(finishes);
        results.clear();
        progress.clear();
        // The second pass must not find the finished load of the first.
        manager->load = nullptr;
        Run({SharedSteps::WaitNetworkingSceneLoad});
        Seconds(3);
        manager->load = std::make_shared<ScriptedLoad>();
        Frames(1);
        manager->load->progress = 0.5F;
        // By now about 12.5 s have passed since the start but only 9.5 since the load appeared, so
        // the limit of about ten seconds is counted from the load. The 0.6 s below bring it to
        // 10.1 and past the limit.
        Seconds(9.5);
        EXPECT_FALSE(Ended());
        EXPECT_EQ(progress.back(), 0.5F);
        if (finishes) {
            manager->load->done = true;
            Frames(1);
            EXPECT_EQ(Result(), RestorableCommandState::Completed);
            EXPECT_EQ(progress.back(), 1.0F);
        } else {
            Seconds(0.6);
            EXPECT_EQ(Result(), RestorableCommandState::Leaved);
        }
    }
}

TEST_F(TransitionBaseTest, CompletingTheMenuLoadMarksTheApplicationLoadedThenAnnouncesIt) {
    Engine::GameObject& app = Engine::GameObject::Create("Application");
    app.AddComponent<Testing::TestNetworkManager>();
    auto* application = app.AddComponent<Application>();
    std::vector<bool> loadedWhenAnnounced;
    // The flag is read inside the announcement, which shows that it was set before.
    transition->OnCompleteInitialization.Subscribe([&] { loadedWhenAnnounced.push_back(application->IsLoaded()); });
    Run({SharedSteps::CompleteLoading});
    EXPECT_EQ(Result(), RestorableCommandState::Completed) << "the completion runs apart from the sequence";
    // In whole frames this is 1.46 s, and the next check comes at 1.56 s, so the delay ends
    // between the two.
    Seconds(1.45);
    EXPECT_FALSE(application->IsLoaded());
    Seconds(0.1);
    EXPECT_TRUE(application->IsLoaded());
    EXPECT_EQ(loadedWhenAnnounced, std::vector<bool>{true});
}

TEST_F(TransitionBaseTest, ThePhysicsStepsSwitchAutomaticSimulationAndUnloadingTakesAFrame) {
    Engine::PhysicsWorld physics(runtime.Loop());
    Run({SharedSteps::DisableAutoPhysics});
    EXPECT_FALSE(physics.autoSimulation());
    results.clear();
    // The switch takes effect while the sequence starts, so it shows before any frame has run; the
    // unloading is what keeps the sequence open.
    Run({SharedSteps::EnableAutoPhysics, SharedSteps::UnloadUnusedResources});
    EXPECT_TRUE(physics.autoSimulation());
    EXPECT_FALSE(Ended());
    Frames(1);
    EXPECT_EQ(Result(), RestorableCommandState::Completed);
}

} // namespace
} // namespace VT
