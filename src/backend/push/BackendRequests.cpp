/*
 * Carries the push library's backend calls over two routes. The server-time request goes straight
 * through the request manager, whose finish callback passes success and body on. Subscription
 * calls are wrapped in an entry and put on the request queue; when the queue executes the entry,
 * it builds the call, sends it with the HTTP client and waits for the answer. A subscription call
 * that is dropped or refused still reports false through its callback, because Subscriptions
 * counts outstanding calls and would otherwise go on waiting for it.
 */
#include "backend/push/BackendRequests.h"

#include "backend/client/HTTPRequest.h"
#include "backend/client/RequestManager.h"
#include "backend/client/RequestQueue.h"
#include "backend/client/ServiceManager.h"
#include "core/util/KLogger.h"
#include "engine/core/GameObject.h"
#include "engine/http/HttpClient.h"
#include "engine/http/HttpTypes.h"
#include "engine/tasks/WaitUntil.h"

#include <optional>
#include <utility>

namespace VT {

// False means there was no manager, and done is then never called; TimeService::GetServerTime
// turns that into a null operation.
bool RequestManagerTimeRequests::SendServerTimeRequest(std::function<void(bool, std::string)> done) {
    RequestManager* manager = _manager ? _manager() : nullptr;
    if (!manager) {
        return false;
    }
    auto request = manager->CreateRequest("GET", Push::TimeService::TimePath, {}, {}, true, false);
    request->SetFinishCallback([done = std::move(done)](const HTTPRequest& finished) {
        // A request can finish without a response, in which case done gets an empty body.
        const Engine::HttpResponse* response = finished.Response();
        if (done) {
            done(IsSuccessfulResponse(response), response ? response->Body : std::string());
        }
    });
    manager->SendRequest<DateTime>(request, false, true, true);
    return true;
}

namespace {

class SubscriptionEntry final : public IQueuedRequest {
public:
    SubscriptionEntry(std::function<SubscriptionRequest()> build, std::function<void(bool)> done,
                      std::shared_ptr<Engine::HttpClient> client)
        : _build(std::move(build)), _done(std::move(done)), _client(std::move(client)) {}

    std::optional<Engine::Task<>> Execute(bool) override { return Run(); }

private:
    // A coroutine over the entry's own members: _done is read after the wait, so the entry must
    // outlive the task.
    Engine::Task<> Run() {
        // Built now rather than when queued, so the host is the one in force at the moment of
        // sending.
        const SubscriptionRequest call = _build();
        if (call.Url.empty()) {
            // An id that would have moved the path: the builder refused it (and logged why).
            if (_done) {
                _done(false);
            }
            co_return;
        }
        Engine::HttpRequest http;
        http.Method = call.Method;
        http.Url = call.Url;
        http.Body = call.Body;
        http.Headers.push_back({"X-Profile-Id", call.ProfileId});
        if (call.Method == "PUT") {
            http.Headers.push_back({"Content-Type", "application/json"});
        }
        // The answer lands in shared state, so a queue destroyed meanwhile leaves nothing to write into.
        auto result = std::make_shared<std::optional<bool>>();
        // No response counts as a failure, and so does a status from 400 up: 204 passes, 404 does
        // not.
        _client->Send(std::move(http), [result](const Engine::HttpResponse& response) {
            *result = response.HasResponse() && response.StatusCode < 400;
        });
        // A named wait: g++ 12 mishandles temporaries with non-trivial destructors inside co_await.
        Engine::WaitUntil answered([result] { return result->has_value(); });
        co_await answered;
        if (!**result) {
            KLogger::LogWarning("[Subscriptions] - " + call.Method + " of a subscription failed");
        }
        if (_done) {
            _done(**result);
        }
    }

    std::function<SubscriptionRequest()> _build;
    std::function<void(bool)> _done;
    // Shared, so the client stays alive while the entry waits in the queue.
    std::shared_ptr<Engine::HttpClient> _client;
};

} // namespace

void QueuedSubscriptionRequests::Enqueue(std::function<SubscriptionRequest()> build, std::function<void(bool)> done) {
    RequestQueue* queue = _queue ? _queue() : nullptr;
    if (!queue || !_client) {
        KLogger::LogError("[Subscriptions] - no request queue: the call is dropped");
        if (done) {
            done(false);
        }
        return;
    }
    queue->Enqueue(std::make_shared<SubscriptionEntry>(std::move(build), std::move(done), _client));
}

void RegistrySubscriptionRequests::Enqueue(std::function<SubscriptionRequest()> build, std::function<void(bool)> done) {
    RequestManager* manager = ServiceManager::GetRequestManager();
    std::shared_ptr<Engine::HttpClient> client = manager ? manager->Settings().Client : nullptr;
    // Stays empty without a client, so RequestQueue::Instance is not called and the Enqueue below
    // reports the failure.
    std::function<RequestQueue*()> queue;
    if (client) {
        queue = [] { return &RequestQueue::Instance(); };
    }
    // The temporary sender dies at the end of this statement; the entry it queued holds its own
    // share of the client.
    QueuedSubscriptionRequests(std::move(queue), std::move(client)).Enqueue(std::move(build), std::move(done));
}

std::string RegistrySubscriptionRequests::Endpoint() {
    ServiceManager* registry = ServiceManager::Instance();
    return registry ? registry->DefaultEndpoint() : std::string();
}

Subscriptions& AddSubscriptions(Engine::GameObject& root) {
    if (Subscriptions* existing = root.GetComponent<Subscriptions>()) {
        return *existing;
    }
    // One for the process: it holds nothing of its own.
    static RegistrySubscriptionRequests requests;
    // Hands over the function, not its result, so the host is looked up when a call is built.
    return *root.AddComponent<Subscriptions>(requests, &RegistrySubscriptionRequests::Endpoint);
}

} // namespace VT
