/*
 * Checks how the base operation class is queued, completed and nested. Execute hands the operation
 * to the installed queue along with two callbacks, and the tests fire those callbacks by hand to
 * see when the result object completes. For nesting, ContractCaller awaits a ContractProbe through
 * ExecuteOther, and the probe can report in time, late or not at all. The rule under test is that
 * success means onComplete was invoked before the sequence ended.
 */
#include "profile/operations/AUpdateProfileOperation.h"
#include "profile/operations/test/OperationTesting.h"

#include "data/profile/ProfileData.h"
#include "engine/log/Log.h"
#include "engine/tasks/YieldInstruction.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace VT::Requests {

// Test operations live in the operations' namespace, so that their full names read as real ones do.
class ContractProbe : public AUpdateProfileOperation {
public:
    // How UpdateProfile reports: invoke onComplete now, after a frame of its sequence, after the sequence has
    // ended (too late), or never.
    enum class Report { Now, AfterAFrame, TooLate, Never };
    Report report = Report::Now;
    std::string nickname = "edited";
    // Not owned and may be null; a test that sets it keeps the vector alive while the probe can
    // still report steps.
    std::vector<std::string>* steps = nullptr;
    // Filled for TooLate alone, so that a test can invoke the callback after the sequence is over.
    UpdateComplete late;

    std::optional<Engine::Task<>> UpdateProfile(DataContainers::ProfileData& rod, UpdateComplete onComplete) override {
        // Written before any report, so the edit is in the record whatever the outcome.
        rod.Nickname = nickname;
        switch (report) {
        case Report::Now:
            onComplete();
            return std::nullopt;
        case Report::Never:
            // No sequence and no call: the operation is over at once without having reported.
            return std::nullopt;
        case Report::TooLate:
            late = std::move(onComplete);
            // The sequence gives the runner something to wait for, and it ends after a frame
            // without a report.
            return Frame();
        case Report::AfterAFrame:
            return FrameThen(std::move(onComplete));
        }
        // Each enumerator returns inside the switch; this line covers a value outside them.
        return std::nullopt;
    }
    void OnOperationComplete(bool success) override { Step(std::string("complete ") + (success ? "true" : "false")); }
    void OnOperationPersisted() override { Step("persisted"); }

private:
    void Step(std::string step) {
        if (steps) {
            steps->push_back(std::move(step));
        }
    }
    static Engine::Task<> Frame() { co_await Engine::NextFrame(); }
    // Takes the callback by value, so the coroutine owns it across the suspension, when
    // UpdateProfile has already returned.
    static Engine::Task<> FrameThen(UpdateComplete onComplete) {
        co_await Engine::NextFrame();
        onComplete();
    }
};

// Runs a nested operation and records what it reported.
class ContractCaller : public AUpdateProfileOperation {
public:
    std::shared_ptr<AUpdateProfileOperation> nested;
    std::vector<bool> reported;

    std::optional<Engine::Task<>> UpdateProfile(DataContainers::ProfileData& rod, UpdateComplete onComplete) override {
        return Run(rod, std::move(onComplete));
    }

private:
    // The record is held by reference and the lambda holds this, so both the record and the caller
    // have to outlive the sequence.
    Engine::Task<> Run(DataContainers::ProfileData& rod, UpdateComplete onComplete) {
        co_await ExecuteOther(nested, rod, [this](bool success) { reported.push_back(success); });
        // Called whatever the nested operation reported, so the caller succeeds even after a
        // failed one.
        onComplete();
    }
};

namespace {

using Testing::OperationRuntime;
using Testing::RecordingQueue;

TEST(AUpdateProfileOperation, ExecuteQueuesTheOperationAndCompletesAfterItsOwnCompletionAction) {
    RecordingQueue queue;
    std::vector<std::string> steps;
    auto operation = std::make_shared<ContractProbe>();
    operation->steps = &steps;

    auto result = operation->Execute();
    ASSERT_EQ(queue.Entries.size(), 1u);
    EXPECT_EQ(queue.Entries[0].Operation, operation);
    EXPECT_FALSE(result->IsComplete()) << "Execute only queues";

    // Plays the queue's verdict by hand; UpdateProfile does not run in this test.
    queue.Entries[0].ProfileUpdated(true);
    // IsComplete is tested first, so Data is read from a completed result only. The step is pushed
    // after ProfileUpdated returns, by which time the completion action has run and the result is
    // filled.
    steps.push_back(std::string("result ") + (result->IsComplete() && result->Data() ? "true" : "pending"));
    queue.Entries[0].Persisted();
    EXPECT_EQ(steps, (std::vector<std::string>{"complete true", "result true", "persisted"}));
}

TEST(AUpdateProfileOperation, AFailedOperationCompletesItsResultWithFalse) {
    RecordingQueue queue;
    std::vector<std::string> steps;
    auto operation = std::make_shared<ContractProbe>();
    operation->steps = &steps;

    auto result = operation->Execute();
    queue.Entries[0].ProfileUpdated(false);
    // A failure still completes the result, so code waiting on it goes on and reads false.
    EXPECT_TRUE(result->IsComplete());
    EXPECT_FALSE(result->Data());
    EXPECT_EQ(steps, (std::vector<std::string>{"complete false"}));
}

TEST(AUpdateProfileOperation, OperationsExecutedBeforeAQueueExistsWaitAndGoToItInOrder) {
    auto first = std::make_shared<ContractProbe>();
    auto second = std::make_shared<ContractProbe>();
    (void)first->Execute();
    (void)second->Execute();
    EXPECT_EQ(ProfileOperationQueue::WaitingCount(), 2u);

    // Constructing the queue installs it, and the install hands over the waiting operations with
    // no further Execute.
    RecordingQueue queue;
    ASSERT_EQ(queue.Entries.size(), 2u);
    EXPECT_EQ(queue.Entries[0].Operation, first);
    EXPECT_EQ(queue.Entries[1].Operation, second);
    EXPECT_EQ(ProfileOperationQueue::WaitingCount(), 0u);
}

TEST(AUpdateProfileOperation, AnOperationNotOwnedBySharedPointerIsRefusedWithAFalseResult) {
    RecordingQueue queue;
    Engine::LogCapture log;
    // A plain local, so there is no shared_ptr whose ownership a queue entry could share.
    ContractProbe operation;

    auto result = operation.Execute();
    EXPECT_TRUE(result->IsComplete());
    EXPECT_FALSE(result->Data());
    EXPECT_TRUE(queue.Entries.empty());
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "VT.Requests.ContractProbe was executed without"));
}

TEST(AUpdateProfileOperation, ExecuteOtherReportsWhetherTheNestedOperationSucceededBeforeItsSequenceEnded) {
    struct Case {
        ContractProbe::Report report;
        bool success;
    };
    const Case cases[] = {
        {ContractProbe::Report::Now, true},
        {ContractProbe::Report::AfterAFrame, true},
        {ContractProbe::Report::TooLate, false},
        {ContractProbe::Report::Never, false},
    };
    for (const Case& c : cases) {
        // Engine, log and record are fresh for each case, so an error logged for one cannot count
        // for the next.
        OperationRuntime engine;
        Engine::LogCapture log;
        std::vector<std::string> steps;
        auto nested = std::make_shared<ContractProbe>();
        nested->report = c.report;
        nested->steps = &steps;
        ContractCaller caller;
        caller.nested = nested;
        DataContainers::ProfileData record;

        EXPECT_TRUE(engine.Run(caller, record)) << "the caller decides its own outcome";
        // Set for TooLate only. Invoked after the run, it must not alter the single false already
        // in reported.
        if (nested->late) {
            nested->late();
        }

        EXPECT_EQ(caller.reported, std::vector<bool>{c.success}) << static_cast<int>(c.report);
        EXPECT_EQ(steps, std::vector<std::string>{c.success ? "complete true" : "complete false"})
            << "the nested completion action runs, its after-save action never does";
        EXPECT_EQ(record.Nickname, "edited") << "a nested edit stays in the caller's record, even when it failed";
        // The error is tied to failure both ways: expected for TooLate and Never, and expected to
        // be absent for Now and AfterAFrame.
        EXPECT_EQ(log.Contains(Engine::LogLevel::Error,
                               "AUpdateProfileOperation - Internal ExecuteOther exited early -->  "
                               "VT.Requests.ContractProbe -- called from ContractCaller."),
                  !c.success)
            << static_cast<int>(c.report);
    }
}

TEST(AUpdateProfileOperation, NamesAreTheNamespaceAndClassAsTheLogsSpellThem) {
    ContractProbe probe;
    // Scopes are spelled with dots: VT::Requests::ContractProbe becomes VT.Requests.ContractProbe.
    EXPECT_EQ(probe.FullClassName(), "VT.Requests.ContractProbe");
    EXPECT_EQ(probe.ClassName(), "ContractProbe");
    EXPECT_FALSE(probe.Fields().has_value()) << "the base saves the whole profile";
    EXPECT_FALSE(probe.SenderType().has_value());
}

} // namespace
} // namespace VT::Requests
