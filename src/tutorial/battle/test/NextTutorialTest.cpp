/*
 * Checks how the tutorial walks through its list of stages, and that a battle begins only after
 * its progress has been saved. Next moves a static index on by one pair: a menu stage goes
 * straight to the tutorial system's callback, while a battle stage queues a save. The fake queue
 * keeps each save's callback until Apply answers it, so a test can look at the state before, after
 * success and after failure. A started battle shows as game mode 2 and as the scene name on the
 * network manager.
 */
#include "tutorial/battle/NextTutorial.h"

#include "app/Application.h"
#include "app/ApplicationStageController.h"
#include "app/StageTransitions.h"
#include "core/lifetime/ResetUtility.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/time/Clock.h"
#include "match/session/transport/NetworkManager.h"
#include "profile/operations/AUpdateProfileOperation.h"
#include "profile/operations/TutorialOperations.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace VT::Tutorial {
namespace {

// Holds the big-state saves executed while installed; the test applies or fails them.
struct HeldSaves final : Requests::IProfileOperationQueue {
    // Filled in step with the callbacks: entry i of both lists belongs to the same save.
    std::vector<std::int32_t> stages;
    std::vector<Requests::ProfileUpdatedCallback> done;
    void QueueForProcessing(std::shared_ptr<Requests::AUpdateProfileOperation> operation,
                            Requests::ProfileUpdatedCallback updated, Requests::PersistedCallback) override {
        // Operations of other types are dropped without an answer, and the persisted callback is
        // never called.
        if (auto* save = dynamic_cast<Requests::TutorialSaveBigStepRequest*>(operation.get())) {
            stages.push_back(save->StepId);
            done.push_back(std::move(updated));
        }
    }
};

struct NextTutorialTest : ::testing::Test {
    std::shared_ptr<Engine::ManualClock> clock = std::make_shared<Engine::ManualClock>();
    Engine::Runtime runtime{clock};
    HeldSaves saves;
    std::vector<std::string> uiSteps;
    NextTutorial* next = nullptr;
    Application* application = nullptr;
    VT::NetworkManager* network = nullptr;

    void SetUp() override {
        runtime.Run([this] {
            ResetUtility::Reset();
            // The queue gets the fixture's own member, so TearDown must uninstall it before the
            // fixture is destroyed.
            Requests::ProfileOperationQueue::Install(saves);
            Engine::GameObject& app = Engine::GameObject::Create("Application");
            network = app.AddComponent<Transport::NetworkManager>();
            application = app.AddComponent<Application>();
            application->NetworkManager = network;
            Engine::GameObject& stages = Engine::GameObject::Create("Stages");
            stages.AddComponent<ApplicationStageController>();
            stages.AddComponent<ApplicationStageControllerSingleton>();
            next = Engine::GameObject::Create("Tutorial").AddComponent<NextTutorial>();
            next->sceneId = "Hex_Castle_Tutor_ready";
            // Keys are text for both types: a menu key is passed on as it is, a battle key must
            // read as a number.
            next->Pairs = {{NextTutorial::type::ui, "menu_1"},
                           {NextTutorial::type::gameplay, "2"},
                           {NextTutorial::type::gameplay, "3"}};
            next->SetTutorialSystem([this](const std::string& step) { uiSteps.push_back(step); });
        });
        runtime.RunFrames(1, 0.02);
    }
    void TearDown() override {
        runtime.Run([this] { Requests::ProfileOperationQueue::Uninstall(saves); });
    }
    void Next() {
        runtime.Run([this] { next->Next(); });
        runtime.RunFrames(2, 0.02);
    }
    // Takes the save's position in the queue, not its stage number; at() throws if no such save
    // was queued.
    void Apply(std::size_t save, bool success) {
        runtime.Run([&] { saves.done.at(save)(success); });
        runtime.RunFrames(2, 0.02);
    }
    int GameMode() {
        return runtime.Run([this] { return application->GameMode(); });
    }
    std::string OnlineScene() {
        return runtime.Run([this] { return network->onlineScene; });
    }
};

// A battle stage asks for its battle only once its big state is saved; a failed save starts nothing, and the
// walk goes on with the next pair either way.
TEST_F(NextTutorialTest, ABattleStageStartsOnlyAfterItsSaveIsApplied) {
    const int before = GameMode();
    // The battle's mode is 2, so the later checks would prove nothing if the application already
    // started in it.
    ASSERT_NE(before, 2);
    Next();
    EXPECT_EQ(uiSteps, std::vector<std::string>{"menu_1"});
    EXPECT_TRUE(saves.stages.empty()) << "a menu stage saves nothing";

    Next();
    EXPECT_EQ(saves.stages, std::vector<std::int32_t>{2});
    EXPECT_EQ(GameMode(), before) << "queued, not applied";
    Apply(0, false);
    EXPECT_EQ(GameMode(), before) << "failed";
    EXPECT_EQ(OnlineScene(), "") << "failed";

    // The failed stage 2 is not tried again; the walk moves on to stage 3.
    Next();
    EXPECT_EQ(saves.stages, (std::vector<std::int32_t>{2, 3}));
    Apply(1, true);
    EXPECT_EQ(GameMode(), 2);
    EXPECT_EQ(OnlineScene(), "Hex_Castle_Tutor_ready");
    // The index starts at -1, so three calls leave it at 2, the last pair.
    EXPECT_EQ(runtime.Run([] { return NextTutorial::index(); }), 2);

    Next(); // used up
    EXPECT_EQ(saves.stages.size(), 2U);
    EXPECT_EQ(uiSteps.size(), 1U);
    runtime.Run([] { ResetUtility::Reset(); });
    EXPECT_EQ(runtime.Run([] { return NextTutorial::index(); }), -1);
}

// Without the stage machine to ask, an applied save starts nothing (logged).
TEST_F(NextTutorialTest, WithoutTheStageMachineTheBattleDoesNotStart) {
    const int before = GameMode();
    runtime.Run([] { Engine::Object::DestroyImmediate(Engine::GameObject::Find("Stages")); });
    // The first call uses up the menu pair; the second queues the save for stage 2.
    Next();
    Next();
    ASSERT_EQ(saves.stages, std::vector<std::int32_t>{2});
    Apply(0, true);
    EXPECT_EQ(GameMode(), before);
}

// A battle stage whose key is no decimal big state saves nothing.
TEST_F(NextTutorialTest, AKeyThatIsNoNumberSavesNothing) {
    // The whole key must be digits. A lenient parser such as std::stoi would read both "2a" and "
    // 2" as 2.
    for (const char* key : {"", "x", "2a", " 2"}) {
        SCOPED_TRACE(std::string("key '") + key + "'");
        runtime.Run([&] {
            // The index is static and outlives each pass. Without this reset the second key would
            // lie past the end of the one-pair list, and the check would pass without the key
            // being read.
            NextTutorial::index() = -1;
            next->Pairs = {{NextTutorial::type::gameplay, key}};
        });
        Next();
        EXPECT_TRUE(saves.stages.empty());
    }
}

} // namespace
} // namespace VT::Tutorial
