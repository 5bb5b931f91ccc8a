#pragma once

#include "profile/operations/AUpdateProfileOperation.h"

#include <memory>
#include <utility>
#include <vector>

namespace VT::Testing {

// A profile operation queue that keeps the operations executed while it is installed, completing none.
struct OperationRecorder final : Requests::IProfileOperationQueue {
    std::vector<std::shared_ptr<Requests::AUpdateProfileOperation>> operations;
    void QueueForProcessing(std::shared_ptr<Requests::AUpdateProfileOperation> operation,
                            Requests::ProfileUpdatedCallback, Requests::PersistedCallback) override {
        operations.push_back(std::move(operation));
    }
};

} // namespace VT::Testing
