#include "testbackend/IapRoutes.h"

#include "testbackend/TestBackend.h"

#include <deque>
#include <mutex>

namespace VT {

struct IapRoutes::State {
    mutable std::mutex Lock;
    std::deque<Answer> Verify;
    std::deque<Answer> Consume;
    std::vector<std::string> Verified;
    std::vector<std::string> Consumed;
    std::vector<std::string> ConsumeUsers;
};

namespace {

BackendResponse Reply(std::deque<IapRoutes::Answer>& script, std::string defaultBody) {
    IapRoutes::Answer answer{200, std::move(defaultBody)};
    if (!script.empty()) {
        answer = std::move(script.front());
        script.pop_front();
    }
    return BackendResponse{answer.Status, {{"Content-Type", "application/json"}}, std::move(answer.Body)};
}

} // namespace

IapRoutes::IapRoutes(TestBackend& backend) : _state(std::make_shared<State>()) {
    std::shared_ptr<State> state = _state;
    backend.Route("POST", "/iap/v1/receipt", [state](const BackendRequest& request) {
        std::lock_guard lock(state->Lock);
        state->Verified.push_back(request.Body);
        return Reply(state->Verify, R"({"status": "paid"})");
    });
    backend.Route("POST", "/iap/v2/consume", [state](const BackendRequest& request) {
        std::lock_guard lock(state->Lock);
        state->Consumed.push_back(request.Body);
        state->ConsumeUsers.push_back(request.QueryParameter("userId").value_or(""));
        return Reply(state->Consume, "\"fulfilled\"");
    });
}

IapRoutes::~IapRoutes() = default;

void IapRoutes::AddVerifyAnswer(Answer answer) {
    std::lock_guard lock(_state->Lock);
    _state->Verify.push_back(std::move(answer));
}

void IapRoutes::AddConsumeAnswer(Answer answer) {
    std::lock_guard lock(_state->Lock);
    _state->Consume.push_back(std::move(answer));
}

std::vector<std::string> IapRoutes::VerifiedReceipts() const {
    std::lock_guard lock(_state->Lock);
    return _state->Verified;
}

std::vector<std::string> IapRoutes::ConsumedReceipts() const {
    std::lock_guard lock(_state->Lock);
    return _state->Consumed;
}

std::vector<std::string> IapRoutes::ConsumeUserIds() const {
    std::lock_guard lock(_state->Lock);
    return _state->ConsumeUsers;
}

} // namespace VT
