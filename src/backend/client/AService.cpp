/*
 * Gives backend services their shared way to send a request and report plain success.
 * SendForSuccess installs a finish callback and hands the request to the request manager; when the
 * request finishes, that callback completes the operation and then calls the caller back. The
 * other helpers supply the user id and log bodies that could not be read.
 */
#include "backend/client/AService.h"

#include "backend/client/RequestManager.h"
#include "backend/client/ServiceManager.h"
#include "core/util/KLogger.h"

namespace VT {

namespace Detail {
void LogUnreadableBody(const HTTPRequest& request, std::string_view typeName) {
    const Engine::HttpResponse* response = request.Response();
    // A missing response and an empty body are both logged as "null"; other text is redacted
    // before it reaches the log.
    std::string body =
        response && !response->Body.empty() ? RequestManager::RedactBody(response->Body) : std::string("null");
    KLogger::LogErrorFormat("[Service] SetRequestCallback was not able to deserialize json: \"{0}\" into {1}", body,
                            std::string(typeName));
}
} // namespace Detail

AService::AService() : _requestManager(ServiceManager::GetRequestManager()) {}

AService::~AService() = default;

std::string AService::UserId() const {
    // CurrentUserId may be unset, and calling an empty std::function throws, so it is tested
    // first.
    if (!_requestManager || !_requestManager->Settings().CurrentUserId) {
        return {};
    }
    return _requestManager->Settings().CurrentUserId();
}

void AService::SetSuccessCallback(HTTPRequest& request, std::shared_ptr<AsyncOperation<bool>> op,
                                  std::function<void(bool success)> callback) {
    // The lambda shares ownership of `op`, keeping it alive until the request finishes.
    request.SetFinishCallback([op = std::move(op), callback = std::move(callback)](const HTTPRequest& finished) {
        bool ok = IsSuccessfulResponse(finished.Response());
        if (op) {
            op->CompleteWithData(ok);
        }
        if (callback) {
            callback(ok);
        }
    });
}

std::shared_ptr<AsyncOperation<bool>> AService::SendForSuccess(std::shared_ptr<HTTPRequest> request,
                                                               std::function<void(bool success)> callback,
                                                               std::string sender, bool readCookies) {
    auto op = std::make_shared<AsyncOperation<bool>>();
    if (!_requestManager || !request) {
        op->CompleteWithData(false);
        if (callback) {
            callback(false);
        }
        return op;
    }
    // Installed before sending, so the finish cannot be missed.
    SetSuccessCallback(*request, op, std::move(callback));
    return _requestManager->SendRequest(request, op, true, true, readCookies, std::move(sender));
}

} // namespace VT
