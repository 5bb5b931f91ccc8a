#pragma once

#include "profile/operations/AUpdateProfileOperation.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace VT::Requests {

// Runs several operations as one: applied and saved together, or not at all. The inner operations' after-
// save actions never run.
class PlayerSendCombinedRequests : public AUpdateProfileOperation {
public:
    struct Request {
        std::shared_ptr<AUpdateProfileOperation> QueuedRequest;
        // Just before the operation runs; may be absent.
        std::function<void()> OnPrevAction;
        // After it succeeded; may be absent.
        std::function<void()> OnAfterAction;
    };

    std::vector<Request> Requests;
    std::function<void()> OnComplete;

    // The class names of the operations run so far, separated by single blanks.
    std::optional<std::string> SenderType() const override { return _requestIds; }
    std::optional<Engine::Task<>> UpdateProfile(DataContainers::ProfileData& rod, UpdateComplete onComplete) override;
    void OnOperationComplete(bool success) override;

private:
    Engine::Task<> Run(DataContainers::ProfileData& rod, UpdateComplete onComplete);

    std::string _requestIds;
};

} // namespace VT::Requests
