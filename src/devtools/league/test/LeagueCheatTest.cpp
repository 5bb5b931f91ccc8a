/*
 * Checks that LeagueCheat::AddRating queues one rating request carrying the given delta, by
 * installing a queue that records operations instead of processing them.
 */
#include "devtools/league/LeagueCheat.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/time/Clock.h"
#include "profile/operations/AUpdateProfileOperation.h"
#include "profile/operations/SimpleProfileOperations.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace VT::DevTools {
namespace {

struct OperationRecorder final : Requests::IProfileOperationQueue {
    std::vector<std::shared_ptr<Requests::AUpdateProfileOperation>> operations;
    // Holds on to the operation for later inspection and ignores both callbacks, so neither is
    // called.
    void QueueForProcessing(std::shared_ptr<Requests::AUpdateProfileOperation> operation,
                            Requests::ProfileUpdatedCallback, Requests::PersistedCallback) override {
        operations.push_back(std::move(operation));
    }
};

TEST(LeagueCheatTest, AddingRatingRunsTheProfilesRatingOperationWithTheDelta) {
    Engine::Runtime runtime{std::make_shared<Engine::ManualClock>()};
    OperationRecorder recorder;
    Requests::ProfileOperationQueue::Install(recorder);
    auto* cheat = Engine::GameObject::Create("Debug").AddComponent<LeagueCheat>();
    cheat->AddRating(-120);
    // Uninstalled before the assertions, because a failing ASSERT leaves the test at once and
    // would skip this call while the recorder goes out of scope.
    Requests::ProfileOperationQueue::Uninstall(recorder);
    ASSERT_EQ(recorder.operations.size(), 1U);
    auto* change = dynamic_cast<Requests::PlayerChangeRatingRequest*>(recorder.operations[0].get());
    ASSERT_NE(change, nullptr);
    EXPECT_EQ(change->Delta, -120);
}

} // namespace
} // namespace VT::DevTools
