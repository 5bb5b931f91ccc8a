/*
 * Raises forced updates on a persistence manager and checks how the force updater beside it
 * reacts. Forced invokes the manager's event with a callback that counts resaves; in the main menu
 * the updater queues a request, which the recorder holds until TakeOver completes it. A true
 * result leads to a resave, a false one to a reset, provided the main menu is still the current
 * stage.
 */
#include "app/ForceUpdater.h"
#include "app/test/ApplicationFixture.h"
#include "app/test/OperationRecorder.h"

#include "core/lifetime/ResetUtility.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "profile/operations/AUpdateProfileOperation.h"
#include "profile/persistence/PersistenceManager.h"
#include "profile/recovery/ForceUpdateHandleRequest.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace VT {
namespace {

using S = ApplicationStage;

using Testing::OperationRecorder;

// The force updater beside the persistence manager, with the application and the stage machine; the
// take-over operations are recorded and completed by hand.
struct ForceUpdaterTest : Testing::ApplicationFixture {
    // Being a member, the capture is in place before the constructor body creates the components,
    // so it also catches what they log while waking. The inbox test relies on that.
    Engine::LogCapture log;
    OperationRecorder recorder;
    PersistenceManager* persistence = nullptr;
    ForceUpdater* updater = nullptr;
    int resaves = 0;

    ForceUpdaterTest() {
        Engine::GameObject& object = Engine::GameObject::Create("Persistence");
        persistence = object.AddComponent<PersistenceManager>();
        updater = object.AddComponent<ForceUpdater>();
        // After the persistence manager, which takes the queue's place when it wakes.
        Requests::ProfileOperationQueue::Install(recorder);
    }
    // The queue is static, so the recorder is taken out before it is destroyed with the other
    // members; otherwise the queue would be left with a dead object.
    ~ForceUpdaterTest() override { Requests::ProfileOperationQueue::Uninstall(recorder); }

    void Forced() {
        // The callback stands for saving again, and the count rises only when somebody calls it.
        persistence->OnForceUpdateReceived.Invoke([this] { ++resaves; });
    }
    // Completes the take-over the forced update started.
    void TakeOver(bool everythingIsFine) {
        ASSERT_EQ(recorder.operations.size(), 1U);
        // A null result means that some other kind of operation was queued. A failed assertion
        // returns from this helper only, not from the test that called it.
        auto* request = dynamic_cast<Requests::ForceUpdateHandleRequest*>(recorder.operations[0].get());
        ASSERT_NE(request, nullptr);
        request->OnRequestComplete.Invoke(everythingIsFine);
    }
};

TEST_F(ForceUpdaterTest, OutsideTheMainMenuAForcedUpdateIsLeftToThePersistenceManager) {
    for (S stage : {S::Ready, S::LocalBattle, S::RemoteBattle}) {
        controller->Stage(stage);
        Forced();
    }
    // Operations and resaves would pile up over the loop, so one check after it covers all three
    // stages.
    EXPECT_TRUE(recorder.operations.empty());
    EXPECT_EQ(resaves, 0);
}

TEST_F(ForceUpdaterTest, InTheMainMenuARatingOnlyUpdateIsTakenOverAndSavedAgain) {
    controller->Stage(S::MainMenu);
    Forced();
    TakeOver(true);
    EXPECT_EQ(resaves, 1);
    EXPECT_FALSE(ResetUtility::IsResetInProgress());
}

TEST_F(ForceUpdaterTest, InTheMainMenuAnUpdateOfOtherFieldsRestartsTheApplication) {
    controller->Stage(S::MainMenu);
    Forced();
    TakeOver(false);
    EXPECT_EQ(resaves, 0);
    EXPECT_TRUE(ResetUtility::IsResetInProgress());
}

TEST_F(ForceUpdaterTest, AnUpdateThatCannotBeTakenOverAfterTheMenuWasLeftDoesNothing) {
    controller->Stage(S::MainMenu);
    Forced();
    // The stage changes between the request and its answer, so the updater has to look at the
    // stage again when the answer arrives.
    controller->Stage(S::RemoteBattle);
    TakeOver(false);
    EXPECT_EQ(resaves, 0);
    EXPECT_FALSE(ResetUtility::IsResetInProgress());
}

TEST_F(ForceUpdaterTest, WithoutAnInboxServiceRescaleMessagesAreLoggedAndSkipped) {
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "There is no inbox service"));
    Services::RescaleMessageModel message;
    Services::TrophyRoadSeams::Inbox().OnDynamicRescaleMessageReceived().Invoke(message);
    EXPECT_TRUE(recorder.operations.empty());
    Engine::Object::Destroy(updater);
    // Destroy is carried out during a frame, so one must pass before the next update is raised.
    Frames(1);
    controller->Stage(S::MainMenu);
    Forced();
    EXPECT_TRUE(recorder.operations.empty()) << "a destroyed updater no longer follows the persistence manager";
}

} // namespace
} // namespace VT
