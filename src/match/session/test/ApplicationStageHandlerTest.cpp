/*
 * Follows the handler as it turns the stage machine's published states into start, progress and
 * finish events. A transition is active while its progress is below its total, and it ends when
 * the two meet. The tests differ mainly in what exists when the handler is built: a transition
 * under way, one already complete, or no machine at all. Subscribers write into one shared list,
 * so both the events and their order are compared.
 */
#include "match/session/ApplicationStageHandler.h"

#include "app/ApplicationStageController.h"
#include "app/StageTransitions.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/time/Clock.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace VT {
namespace {

struct ApplicationStageHandlerTest : ::testing::Test {
    Engine::World world{std::make_shared<Engine::ManualClock>(), "client"};
    ApplicationStageController* controller = nullptr;
    std::vector<std::string> seen;

    // Kept out of a common set-up so that a test can build the handler before any machine exists.
    void MakeMachine() {
        Engine::GameObject& holder = Engine::GameObject::Create("StageMachine");
        controller = holder.AddComponent<ApplicationStageController>();
        holder.AddComponent<ApplicationStageControllerSingleton>();
    }
    // Needs MakeMachine first, since it uses the controller directly. The stages stay fixed
    // because only progress and total decide what the handler reports.
    void Publish(float progress, int total) {
        controller->TransitionState(std::make_shared<const ApplicationStageTransitionState>(
            ApplicationStageTransitionState{.From = ApplicationStage::MainMenu,
                                            .To = ApplicationStage::RemoteBattle,
                                            .Progress = progress,
                                            .Total = total}));
    }
    void Listen(ApplicationStageHandler& handler) {
        handler.OnTransitionStart.Subscribe([this](ApplicationStage, ApplicationStage) { seen.push_back("start"); });
        handler.OnTransitionProgressStatus.Subscribe([this](ApplicationStage, ApplicationStage, float progress) {
            // Progress is written in tenths to keep the fraction, so 2.5 becomes "progress 25".
            seen.push_back("progress " + std::to_string(static_cast<int>(progress * 10)));
        });
        handler.OnTransitionFinish.Subscribe([this](ApplicationStage, ApplicationStage) { seen.push_back("finish"); });
        handler.TransitionFinished.Subscribe([this] { seen.push_back("ready"); });
    }
};

TEST_F(ApplicationStageHandlerTest, FlushedMidTransitionReportsTheStartAtOnceAndStaysActiveUntilTheTotal) {
    world.Run([&] {
        MakeMachine();
        Publish(1.5F, 3);
        // Built with true, the handler takes in the state published before it existed and is
        // active as soon as the constructor returns. Listen subscribes only afterwards, which is
        // why the list below holds no start.
        ApplicationStageHandler handler(true);
        EXPECT_TRUE(handler.IsTransitionActive());
        Listen(handler);
        Publish(2.5F, 3);
        EXPECT_TRUE(handler.IsTransitionActive());
        // Reaching the total still reports progress first. Finish follows, and the event without
        // arguments comes last.
        Publish(3.0F, 3);
        EXPECT_FALSE(handler.IsTransitionActive());
        EXPECT_EQ(seen, (std::vector<std::string>{"progress 25", "progress 30", "finish", "ready"}));
    });
}

TEST_F(ApplicationStageHandlerTest, FlushedAfterTheLastStateFinishesAtOnceAndAZeroTotalNeverStarts) {
    world.Run([&] {
        MakeMachine();
        Publish(3.0F, 3);
        int starts = 0;
        // The state taken in is already at 3 of 3, so the handler does not remain active.
        ApplicationStageHandler handler(true);
        handler.OnTransitionStart.Subscribe([&](ApplicationStage, ApplicationStage) { ++starts; });
        EXPECT_FALSE(handler.IsTransitionActive());
        Listen(handler);
        // With a total of 0, a progress of 0 already meets it. The state is reported and finished
        // in one go, without a start.
        Publish(0.0F, 0);
        EXPECT_EQ(starts, 0);
        EXPECT_EQ(seen, (std::vector<std::string>{"progress 0", "finish", "ready"}));
    });
}

TEST_F(ApplicationStageHandlerTest, WithoutAHolderItIsInertUntilOneComesAndDisposeKeepsProgressSubscribers) {
    world.Run([&] {
        ApplicationStageHandler handler(true);
        Listen(handler);
        EXPECT_FALSE(handler.IsTransitionActive());
        // The machine appears after the handler, which must still pick it up without being
        // rebuilt.
        MakeMachine();
        Publish(0.5F, 2);
        EXPECT_TRUE(handler.IsTransitionActive());
        // These subscribers were there before the first state, so this time the start is heard,
        // ahead of the progress.
        EXPECT_EQ(seen, (std::vector<std::string>{"start", "progress 5"}));
        seen.clear();
        // Dispose stops following the machine and drops the start and finish subscribers, but
        // keeps those for progress.
        handler.Dispose();
        int progress = 0;
        handler.OnTransitionProgressStatus.Subscribe([&](ApplicationStage, ApplicationStage, float) { ++progress; });
        // A full 2 of 2 would give progress, finish and ready if the handler were still listening.
        Publish(2.0F, 2);
        EXPECT_TRUE(seen.empty()) << "no longer following the machine";
        // The progress subscribers stay: a direct report still reaches them, the dropped start and finish
        // subscribers do not hear it.
        handler.OnTransitionProgressStatus.Invoke(ApplicationStage::MainMenu, ApplicationStage::RemoteBattle, 1.0F);
        EXPECT_EQ(seen, (std::vector<std::string>{"progress 10"}));
        // One call reaches both the subscriber from before Dispose and the one added after it.
        EXPECT_EQ(progress, 1);
        handler.OnTransitionFinish.Invoke(ApplicationStage::MainMenu, ApplicationStage::RemoteBattle);
        // The list still holds just the progress entry, so the finish went unheard.
        EXPECT_EQ(seen.size(), 1U);
    });
}

} // namespace
} // namespace VT
