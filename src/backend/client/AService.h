#pragma once

#include "backend/client/HTTPRequest.h"
#include "core/util/EnumUtils.h"
#include "data/backend/AsyncOperation.h"
#include "data/json/JsonSerializationExtension.h"
#include "engine/reflect/TypeInfo.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace VT {

class RequestManager;

namespace Detail {
void LogUnreadableBody(const HTTPRequest& request, std::string_view typeName);
}

// The base of the backend services: the request manager, the current player's user id, and the finish
// callbacks that turn a finished request into a typed result. Each installer sets the request's single
// finish callback, replacing any other.
class AService {
public:
    virtual ~AService();
    AService(const AService&) = delete;
    AService& operator=(const AService&) = delete;

protected:
    // Takes the registry's request manager; services are made by the registry.
    AService();

    // The current profile's user id, read at each call; empty when there is none.
    std::string UserId() const;

    // Sends the request for its success alone: the operation completes with it, then the callback hears it.
    // Without a request or a request manager both hear a failure at once. `sender` names the service in the
    // request manager's log.
    std::shared_ptr<AsyncOperation<bool>> SendForSuccess(std::shared_ptr<HTTPRequest> request,
                                                         std::function<void(bool success)> callback, std::string sender,
                                                         bool readCookies = true);

    // Completes `op` with whether the request succeeded (answered with 2xx or 304), then calls back.
    static void SetSuccessCallback(HTTPRequest& request, std::shared_ptr<AsyncOperation<bool>> op,
                                   std::function<void(bool success)> callback);

    // Calls back with (success, data). Success is an answer with 2xx or 304; its body, unless the status is
    // 204 (or a 304 without a body), is read as a T. A body that does not read is logged and still a success.
    // Data is T's default whenever it was not read.
    template <class T>
    static void SetRequestCallback(HTTPRequest& request, std::function<void(bool success, T data)> callback,
                                   const Engine::JsonSettings* settings = nullptr) {
        request.SetFinishCallback([callback = std::move(callback), settings](const HTTPRequest& finished) {
            const Engine::HttpResponse* response = finished.Response();
            bool ok = IsSuccessfulResponse(response);
            T data{};
            // 204 has no body, and 304 only sometimes: nothing to read is not a failure.
            bool hasBody =
                response && response->StatusCode != 204 && !(response->StatusCode == 304 && response->Body.empty());
            if (ok && hasBody) {
                T read{};
                if (JsonSerializationExtension::TryDeserialize(response->Body, read, settings)) {
                    data = std::move(read);
                } else {
                    Detail::LogUnreadableBody(finished, Engine::TypeOf<T>().FullName());
                }
            }
            if (callback) {
                callback(ok, std::move(data));
            }
        });
    }
    template <class T>
    static void SetRequestCallback(HTTPRequest& request, const Engine::JsonSettings* settings,
                                   std::function<void(bool success, T data)> callback) {
        SetRequestCallback<T>(request, std::move(callback), settings);
    }

    // The body read as a text and matched to a member name of E, ignoring letter case; `defaultVal` when it
    // names none (success stays true) or the request failed.
    template <class E>
    static void SetEnumCallback(HTTPRequest& request, E defaultVal,
                                std::function<void(bool success, E value)> callback) {
        SetRequestCallback<std::string>(
            request, [defaultVal, callback = std::move(callback)](bool success, const std::string& text) {
                E value = success ? EnumUtils::StringToEnum<E>(text, true, defaultVal) : defaultVal;
                if (callback) {
                    callback(success, value);
                }
            });
    }

    RequestManager* _requestManager = nullptr;
};

} // namespace VT
