#pragma once

// Runs profile operations in tests the way the persistence queue does: one at a time on a record, an
// operation succeeding when it invoked onComplete before its sequence ended.

#include "backend/push/ServerTimeInformer.h"
#include "core/lifetime/ResetUtility.h"
#include "data/profile/ProfileData.h"
#include "engine/core/Runtime.h"
#include "engine/tasks/TaskScheduler.h"
#include "engine/time/Clock.h"
#include "profile/operations/AUpdateProfileOperation.h"
#include "profile/operations/RequestAnalyticCollector.h"
#include "profile/operations/ServerClock.h"
#include "profile/operations/test/FakeServerClock.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace VT::Requests::Testing {

// An engine for operations whose sequences wait for frames.
struct OperationRuntime {
    std::shared_ptr<Engine::ManualClock> clock = std::make_shared<Engine::ManualClock>();
    Engine::Runtime runtime{clock};

    // Runs the operation's UpdateProfile on the record to its end (at most `frames` frames) and tells
    // whether it reported success in time.
    bool Run(AUpdateProfileOperation& operation, DataContainers::ProfileData& record, int frames = 10) {
        auto completed = std::make_shared<bool>(false);
        auto ended = std::make_shared<bool>(false);
        std::optional<Engine::Task<>> sequence = operation.UpdateProfile(record, [completed, ended] {
            if (!*ended) {
                *completed = true;
            }
        });
        if (sequence) {
            runtime.Tasks().Start(Wrap(std::move(*sequence), ended));
            for (int i = 0; i < frames && !*ended; ++i) {
                runtime.RunFrame();
            }
            EXPECT_TRUE(*ended) << "the operation's sequence did not end";
        }
        *ended = true;
        return *completed;
    }

    static Engine::Task<> Wrap(Engine::Task<> sequence, std::shared_ptr<bool> ended) {
        co_await std::move(sequence);
        *ended = true;
    }
};

// Runs the entry's operation on the record to its end (its sequence's frames run by `frame`, at most ten), as the
// persistence queue runs one, then reports its outcome; `applied` runs first when it succeeded (the model's update).
inline void SettleEntry(ProfileOperationQueue::Entry entry, DataContainers::ProfileData& record,
                        Engine::TaskScheduler& tasks, const std::function<void()>& frame,
                        const std::function<void()>& applied) {
    auto done = std::make_shared<bool>(false);
    auto ended = std::make_shared<bool>(false);
    std::optional<Engine::Task<>> sequence = entry.Operation->UpdateProfile(record, [done, ended] { *done = !*ended; });
    if (sequence) {
        tasks.Start(OperationRuntime::Wrap(std::move(*sequence), ended));
        for (int i = 0; i < 10 && !*ended; ++i) {
            frame();
        }
    }
    *ended = true;
    if (*done && applied) {
        applied();
    }
    entry.ProfileUpdated(*done);
}

// A queue that keeps what Execute hands it, for the test to run and to accept.
class RecordingQueue : public IProfileOperationQueue {
public:
    std::vector<ProfileOperationQueue::Entry> Entries;

    RecordingQueue() { ProfileOperationQueue::Install(*this); }
    ~RecordingQueue() override { ProfileOperationQueue::Uninstall(*this); }

    void QueueForProcessing(std::shared_ptr<AUpdateProfileOperation> operation, ProfileUpdatedCallback profileUpdated,
                            PersistedCallback persisted) override {
        Entries.push_back({std::move(operation), std::move(profileUpdated), std::move(persisted)});
    }
};

// The statics the soft-reset registry holds (collectors and their subscribers, installed store and clock,
// the facade) fresh when a test starts and again when it ends: declare it as a fixture's first member.
struct StaticsReset {
    StaticsReset() { ResetUtility::Reset(); }
    ~StaticsReset() { ResetUtility::Reset(); }
    StaticsReset(const StaticsReset&) = delete;
    StaticsReset& operator=(const StaticsReset&) = delete;
};

// Every "stream_currency" record while it lives, members in order: as "name=value ..." and as "value ...".
struct CurrencyLog {
    std::vector<std::string> records;
    std::vector<std::string> values;

    CurrencyLog() { RequestAnalyticCollector::Instance().StreamCurrencyChangeTrigger += {this, &CurrencyLog::Record}; }
    ~CurrencyLog() { RequestAnalyticCollector::Instance().StreamCurrencyChangeTrigger -= {this, &CurrencyLog::Record}; }
    CurrencyLog(const CurrencyLog&) = delete;
    CurrencyLog& operator=(const CurrencyLog&) = delete;

    void Record(const std::string& /*eventName*/, const RequestAnalyticCollector::Properties& properties) {
        std::string named;
        std::string plain;
        for (const auto& [name, value] : properties) {
            named += (named.empty() ? "" : " ") + name + "=" + Engine::ToText(value);
            plain += (plain.empty() ? "" : " ") + Engine::ToText(value);
        }
        records.push_back(named);
        values.push_back(plain);
    }
};

} // namespace VT::Requests::Testing
