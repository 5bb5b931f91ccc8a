/*
 * Runs the queued operations one after another on the same profile record, with their optional
 * hooks around each. onComplete is reached only after the last one succeeds, so an entry without
 * an operation, or one that fails, ends the coroutine early and fails the whole edit. An empty
 * queue succeeds.
 */
#include "profile/operations/PlayerSendCombinedRequests.h"

#include "core/util/KLogger.h"

namespace VT::Requests {

std::optional<Engine::Task<>> PlayerSendCombinedRequests::UpdateProfile(DataContainers::ProfileData& rod,
                                                                        UpdateComplete onComplete) {
    return Run(rod, std::move(onComplete));
}

Engine::Task<> PlayerSendCombinedRequests::Run(DataContainers::ProfileData& rod, UpdateComplete onComplete) {
    _requestIds.clear();
    for (const Request& request : Requests) {
        if (!request.QueuedRequest) {
            KLogger::LogError("[PlayerSendCombinedRequests] a request without an operation: nothing is applied");
            co_return;
        }
        _requestIds += request.QueuedRequest->ClassName() + " ";
        if (request.OnPrevAction) {
            request.OnPrevAction();
        }
        bool succeeded = false;
        // The local starts false, so an operation that never reports counts as failed. The
        // callback may hold a reference to it because this frame stays suspended until the nested
        // run ends.
        co_await ExecuteOther(request.QueuedRequest, rod, [&succeeded](bool success) { succeeded = success; });
        if (!succeeded) {
            co_return;
        }
        if (request.OnAfterAction) {
            request.OnAfterAction();
        }
    }
    if (!_requestIds.empty()) {
        _requestIds.pop_back();
    }
    onComplete();
}

void PlayerSendCombinedRequests::OnOperationComplete(bool success) {
    if (success && OnComplete) {
        OnComplete();
    }
}

} // namespace VT::Requests
