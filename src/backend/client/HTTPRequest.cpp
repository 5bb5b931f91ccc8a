/*
 * Records what a request will send and, later, how it ended. The first Finish call copies the
 * answer, so the caller's response need not outlive it, then runs the callback last, when it can
 * already read the whole outcome.
 */
#include "backend/client/HTTPRequest.h"

#include <utility>

namespace VT {

HTTPRequest::HTTPRequest(std::string method, std::string uri) {
    _http.Method = std::move(method);
    _http.Url = std::move(uri);
}

void HTTPRequest::SetBody(std::string body) {
    _http.Body = std::move(body);
    _hasBody = true;
}

void HTTPRequest::Refuse(std::string reason) {
    _refused = true;
    _exceptionMessage = std::move(reason);
}

void HTTPRequest::Finish(const Engine::HttpResponse* response, std::string exceptionMessage) {
    if (_finished) {
        return;
    }
    _finished = true;
    if (response) {
        _response = *response;
    }
    // A reason stored by Refuse wins over the message passed in here.
    if (!_refused) {
        _exceptionMessage = std::move(exceptionMessage);
    }
    // Moved out first: the callback may drop the last reference to its own captures' owner.
    FinishCallback callback = std::move(_onFinished);
    if (callback) {
        callback(*this);
    }
}

bool IsSuccessfulResponse(const Engine::HttpResponse* response) {
    if (!response || !response->HasResponse()) {
        return false;
    }
    int status = response->StatusCode;
    return (status >= 200 && status <= 299) || status == 304;
}

} // namespace VT
