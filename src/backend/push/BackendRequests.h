#pragma once

#include "backend/push/ServerTime.h"
#include "backend/push/Subscriptions.h"

#include <functional>
#include <memory>
#include <string>

namespace Engine {
class GameObject;
class HttpClient;
} // namespace Engine

namespace VT {

class RequestManager;
class RequestQueue;

// The server-time request through the request manager (its ban gate, cookies and logging). A request the
// gate refuses is reported as a failure in the next frame: the manager does not say so at once.
class RequestManagerTimeRequests final : public IServerTimeRequests {
public:
    // manager: the registry's request manager, read at each call (null: the call fails at once).
    explicit RequestManagerTimeRequests(std::function<RequestManager*()> manager) : _manager(std::move(manager)) {}
    bool SendServerTimeRequest(std::function<void(bool success, std::string body)> done) override;

private:
    std::function<RequestManager*()> _manager;
};

// Subscription calls as entries of the request queue, sent by the engine's HTTP client.
class QueuedSubscriptionRequests final : public ISubscriptionRequests {
public:
    QueuedSubscriptionRequests(std::function<RequestQueue*()> queue, std::shared_ptr<Engine::HttpClient> client)
        : _queue(std::move(queue)), _client(std::move(client)) {}
    void Enqueue(std::function<SubscriptionRequest()> build, std::function<void(bool success)> done) override;

private:
    std::function<RequestQueue*()> _queue;
    std::shared_ptr<Engine::HttpClient> _client;
};

// Subscription calls of the live registry: its request queue, its HTTP client and its backend host, read at
// each call, so that one object serves every registry the process wakes.
class RegistrySubscriptionRequests final : public ISubscriptionRequests {
public:
    void Enqueue(std::function<SubscriptionRequest()> build, std::function<void(bool success)> done) override;
    // The live registry's backend host, empty without one.
    static std::string Endpoint();
};

// Gives `root` the push-subscription book over the live registry, unless it has one.
Subscriptions& AddSubscriptions(Engine::GameObject& root);

} // namespace VT
