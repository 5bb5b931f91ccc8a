#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/reflect/Reflect.h"
#include "engine/tasks/Task.h"

#include <deque>
#include <memory>
#include <optional>

namespace VT {

// Work that must run strictly one at a time, in order.
class IQueuedRequest {
public:
    virtual ~IQueuedRequest() = default;
    // The task to run, or none when there is nothing to do.
    virtual std::optional<Engine::Task<>> Execute(bool isPartial) = 0;
};

// The base of requests shaped as queue entries (the login); wrap one in QueuedRequestEntry to enqueue it.
class QueuedRequestBase {
public:
    virtual ~QueuedRequestBase() = default;
    virtual Engine::Task<> Execute(bool isPartial) = 0;
};

// A queue entry whose task runs the wrapped request's task to its end.
class QueuedRequestEntry : public IQueuedRequest {
public:
    explicit QueuedRequestEntry(std::shared_ptr<QueuedRequestBase> request) : _request(std::move(request)) {}
    std::optional<Engine::Task<>> Execute(bool isPartial) override;

private:
    std::shared_ptr<QueuedRequestBase> _request;
};

// Runs queued requests one after another in the frame loop. The head stays queued until it has ended; a
// request that fails is logged and dropped, and the next starts in the same frame. Lives on its own scene
// object kept across scene loads; requests still queued when it is destroyed are dropped. Main thread only.
class RequestQueue : public Engine::MonoBehaviour {
    VT_REFLECTABLE(RequestQueue);

public:
    // The queue, made first (on a new object named "RequestQueue") when there is none.
    static RequestQueue& Instance();
    // The queue when one exists, without making one.
    static RequestQueue* Existing();

    void Enqueue(std::shared_ptr<IQueuedRequest> request);
    std::size_t Count() const { return _requests.size(); }
    // The content log: while on, every enqueued request logs the queue's length.
    void EnableLog() { _logEnabled = true; }
    void DisableLog() { _logEnabled = false; }
    bool IsLogEnabled() const { return _logEnabled; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Task<> Run();
    // The soft-reset registry sets "_instance" through these.
    static RequestQueue* GetInstance();
    static void SetInstance(RequestQueue* instance);

    std::deque<std::shared_ptr<IQueuedRequest>> _requests;
    bool _logEnabled = false;
};

} // namespace VT
