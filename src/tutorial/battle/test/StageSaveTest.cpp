/*
 * Calls the ends of tutorial steps on a built battle scene and checks which stage ids reach the
 * profile operation queue. A recording queue is installed before the scene is built, so saves land
 * in a list that the test compares after each round of calls. The switchboard and the facade are
 * driven in turn within one scene, so the second round starts from what the first left.
 */
#include "tutorial/battle/GameplayTutorialHelperNew.h"
#include "tutorial/battle/HelperHelper.h"
#include "tutorial/battle/TutorialBattleScene.h"

#include "core/lifetime/ResetUtility.h"
#include "data/profile/ProfileData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/time/Clock.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"
#include "profile/operations/AUpdateProfileOperation.h"
#include "profile/operations/TutorialOperations.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace VT::Tutorial {
namespace {

// Keeps the profile operations executed while installed, completing none.
struct SavedStages final : Requests::IProfileOperationQueue {
    std::vector<std::int32_t> stages;
    void QueueForProcessing(std::shared_ptr<Requests::AUpdateProfileOperation> operation,
                            Requests::ProfileUpdatedCallback, Requests::PersistedCallback) override {
        // Other kinds of profile operation cast to null and are passed over, so the list holds
        // big-step saves alone.
        if (auto* save = dynamic_cast<Requests::TutorialSaveBigStepRequest*>(operation.get())) {
            stages.push_back(save->StepId);
        }
    }
};

struct StageSaveTest : ::testing::Test {
    std::shared_ptr<Engine::ManualClock> clock = std::make_shared<Engine::ManualClock>();
    // Members are initialised in declaration order, so the clock has to stand above the runtime
    // that takes it.
    Engine::Runtime runtime{clock};
    SavedStages saved;

    void SetUp() override {
        runtime.Run([this] {
            ResetUtility::Reset();
            Requests::ProfileOperationQueue::Install(saved);
            DataContainers::ProfileData data;
            data.Tutorial_Big_State = 0;
            auto profile = std::make_shared<ProfileModel>();
            profile->UpdateFrom(data);
            Engine::GameObject::Create("Profile").AddComponent<Profile>()->CurrentProfile(profile);
            BuildTutorialBattle("{}");
        });
    }
    void TearDown() override {
        // The queue is a member of the fixture and dies with it, so it must be uninstalled before
        // then.
        runtime.Run([this] { Requests::ProfileOperationQueue::Uninstall(saved); });
    }
};

// The first battle's end saves big state 1 once, however many steps ask; the end of the tutorial shares the flag,
// and the facade's save has its own.
TEST_F(StageSaveTest, TheStageIsSavedOncePerSwitchboardAndOncePerFacade) {
    runtime.Run([] {
        auto* helper = GameplayTutorialHelperNew::Instance();
        helper->UpTutorialStep();
        helper->UpTutorialStep();
        helper->ToFinishTutorial();
    });
    EXPECT_EQ(saved.stages, std::vector<std::int32_t>{1});
    runtime.Run([] {
        auto* facade = Engine::Object::FindObjectOfType<HelperHelper>();
        facade->UpTutorialStep();
        facade->UpTutorialStep();
    });
    // The list is not cleared between rounds: the first 1 is the switchboard's, and the facade's
    // two calls add just one more. A flag shared by both would leave {1}, and no flag in the
    // facade would give {1, 1, 1}.
    EXPECT_EQ(saved.stages, (std::vector<std::int32_t>{1, 1}));
}

} // namespace
} // namespace VT::Tutorial
