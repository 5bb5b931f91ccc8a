#pragma once

#include "backend/client/BackendSettings.h"
#include "backend/client/HTTPRequest.h"
#include "data/backend/AsyncOperation.h"
#include "data/json/JsonSerializationExtension.h"
#include "engine/http/HttpTypes.h"
#include "engine/reflect/HandlerList.h"
#include "engine/tasks/Task.h"

#include <concepts>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace VT {

class ServiceManager;

// The body of a request: none, a text sent as it is, or an object written as tab-indented JSON with
// defaults and nulls kept. An object that cannot be written leaves an error, and the request is refused.
class RequestData {
public:
    RequestData() = default;
    RequestData(std::nullptr_t) {}
    RequestData(std::string text) : _text(std::move(text)) {}
    RequestData(std::string_view text) : _text(std::string(text)) {}
    RequestData(const char* text) : _text(std::string(text)) {}
    template <class T>
    requires(!std::convertible_to<const T&, std::string_view> && !std::same_as<T, std::nullptr_t> &&
             !std::same_as<T, RequestData>) RequestData(const T& object) {
        auto written = JsonSerializationExtension::Serialize(object, false, false);
        if (written) {
            _text = std::move(written).Value();
        } else {
            _error = written.Error();
        }
    }

    const std::optional<std::string>& Text() const { return _text; }
    const std::string& Error() const { return _error; }

private:
    std::optional<std::string> _text;
    std::string _error;
};

// Builds and sends every REST request to the game backend: address, headers, JSON body, signature, the
// session cookies; refuses profile routes while the profile is banned; reports answers of the profile and
// chat routes for the ban service. Created by the service registry; main thread only.
class RequestManager {
public:
    static constexpr int BuildNumber = 2676;
    static constexpr std::string_view SessionCookieName = "orvanta";
    static constexpr double ConnectTimeoutSeconds = 20;

    RequestManager(ServiceManager& registry, BackendSettings settings);
    ~RequestManager();
    RequestManager(const RequestManager&) = delete;
    RequestManager& operator=(const RequestManager&) = delete;

    // (full address, ban id or none, is 403): after every answered request on a "/profile/" or "/chat/" path.
    Engine::Event<void(const std::string& route, const std::optional<std::string>& banId, bool is403)> OnIs403;
    // After every sent request: whether an answer arrived.
    Engine::Event<void(bool hasResponse)> OnHasResponse;

    // A request to "https://" + the registry's endpoint + url (a path that may carry its query), not sent.
    std::shared_ptr<HTTPRequest> CreateRequest(std::string method, std::string_view url,
                                               const RequestData& requestData = {}, std::string_view userId = {},
                                               bool applyCookies = false, bool setSignature = false);

    // Starts the send task and returns a new operation, or the given one. The request manager never
    // completes it: the finish callback the service installs does. A request the ban gate refuses (a
    // "/profile/" address while the profile is banned) is not sent; it ends without an answer in the
    // next frame, so its finish callback reports failure. `logBefore` has no effect.
    template <class T = bool>
    std::shared_ptr<AsyncOperation<T>> SendRequest(const std::shared_ptr<HTTPRequest>& request, bool logBefore,
                                                   bool logAfter, bool readCookies,
                                                   std::optional<std::string> senderType = std::nullopt) {
        return SendRequest<T>(request, std::make_shared<AsyncOperation<T>>(), logBefore, logAfter, readCookies,
                              std::move(senderType));
    }
    template <class T>
    std::shared_ptr<AsyncOperation<T>>
    SendRequest(const std::shared_ptr<HTTPRequest>& request, std::shared_ptr<AsyncOperation<T>> op, bool /*logBefore*/,
                bool logAfter, bool readCookies, std::optional<std::string> senderType = std::nullopt) {
        Send(request, logAfter, readCookies, std::move(senderType));
        return op;
    }

    // The value of the last stored cookie named "orvanta": the session token; none without one.
    std::optional<std::string> JWT() const;
    const std::vector<Engine::HttpCookie>& StoredCookies() const { return _cookies; }

    // MD5 hex of (MD5 hex of the body + the signing text).
    std::string GetSignature(std::string_view body) const;
    // The application version, "." and the build number; computed once.
    const std::string& BuildVersion();

    const BackendSettings& Settings() const { return _settings; }

    // Texts for the error log with cookies and token values masked. A body is masked by the names of its
    // secret members (tokens, keys, session ids, receipts: in a JSON document anywhere, in other text
    // where written `"name": value` or `name=value`) and by the secret values the log knows, whatever its
    // form.
    static std::string RedactHeaderValue(std::string_view name, std::string_view value);
    static std::string RedactBody(std::string_view body);

private:
    // False when the request was refused rather than sent.
    bool Send(const std::shared_ptr<HTTPRequest>& request, bool logAfter, bool readCookies,
              std::optional<std::string> senderType);
    Engine::Task<> SendTask(std::shared_ptr<HTTPRequest> request, bool logAfter, bool readCookies,
                            std::optional<std::string> senderType);
    Engine::Task<> RefuseTask(std::shared_ptr<HTTPRequest> request);
    bool IsProfileBanned() const;
    // A successful answer's cookies, when it set any, replace the stored ones.
    void ReadCookies(const Engine::HttpResponse& response);
    void LogAfter(const HTTPRequest& request, const std::optional<std::string>& senderType) const;

    ServiceManager& _registry;
    BackendSettings _settings;
    std::optional<std::string> _buildVersion;
    std::vector<Engine::HttpCookie> _cookies;
    // Finish callbacks reach services the registry owns: they run only while this lives.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

} // namespace VT
