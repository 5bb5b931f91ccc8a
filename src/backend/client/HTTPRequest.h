#pragma once

#include "engine/http/HttpTypes.h"

#include <functional>
#include <optional>
#include <string>

namespace VT {

// A backend request built by RequestManager::CreateRequest, not yet sent, and after sending its outcome.
// The calling service installs one finish callback (installing another replaces it); it runs on the main
// thread once the request has ended, never before the frame after SendRequest.
class HTTPRequest {
public:
    using FinishCallback = std::function<void(const HTTPRequest& request)>;

    HTTPRequest(std::string method, std::string uri);

    const std::string& MethodName() const { return _http.Method; }
    const std::string& Uri() const { return _http.Url; }
    // The wire request: headers, body, cookies, time-outs.
    Engine::HttpRequest& Http() { return _http; }
    const Engine::HttpRequest& Http() const { return _http; }
    // The body text as sent (empty without one).
    const std::string& BodyText() const { return _http.Body; }
    bool HasBody() const { return _hasBody; }

    void SetFinishCallback(FinishCallback callback) { _onFinished = std::move(callback); }

    bool IsFinished() const { return _finished; }
    // Null when the request ended without an answer (network failure, time-out, TLS refusal, refusal).
    const Engine::HttpResponse* Response() const { return _response ? &*_response : nullptr; }
    // Why it ended without an answer; empty when it was answered.
    const std::string& ExceptionMessage() const { return _exceptionMessage; }
    // True when the request manager did not send it (ban gate, or request data that could not be written).
    bool IsRefused() const { return _refused; }

    // For the request manager.
    void SetBody(std::string body);
    void Refuse(std::string reason);
    // Records the outcome and runs the finish callback once; later calls change nothing.
    void Finish(const Engine::HttpResponse* response, std::string exceptionMessage);

private:
    Engine::HttpRequest _http;
    bool _hasBody = false;
    bool _finished = false;
    bool _refused = false;
    std::optional<Engine::HttpResponse> _response;
    std::string _exceptionMessage;
    FinishCallback _onFinished;
};

// A response exists and its status is 200 to 299 or exactly 304.
bool IsSuccessfulResponse(const Engine::HttpResponse* response);

} // namespace VT
