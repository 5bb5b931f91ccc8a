/*
 * Runs queued work one item at a time in a coroutine on a scene component, of which one instance
 * per world is registered. Enqueue appends to a deque; Run, launched by Start, takes the front
 * entry, awaits its task, logs a failure and removes the entry only afterwards, so Count includes
 * the running one. Instance creates the component on demand, while Awake and OnDestroy keep the
 * registration in step with the component's life.
 */
#include "backend/client/RequestQueue.h"

#include "core/lifetime/DontDestroyOnLoadRegistry.h"
#include "core/lifetime/ResetUtility.h"
#include "core/util/KLogger.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/perworld/PerWorld.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/tasks/YieldInstruction.h"

#include <exception>
#include <string>

namespace VT {

namespace {
Engine::PerWorld<Engine::Ref<RequestQueue>> s_instance{ResetUtility::Register<RequestQueue, RequestQueue*>(
    "_instance", [] { return static_cast<RequestQueue*>(nullptr); })};

// "REQUEST: " + the message + a line feed + the stack trace, which C++ exceptions do not carry.
void LogRequestFailure(const std::exception_ptr& error) {
    std::string message;
    try {
        // Rethrowing is the way to reach the exception behind an exception_ptr; the catch-all
        // covers thrown types outside std::exception.
        std::rethrow_exception(error);
    } catch (const std::exception& exception) {
        message = exception.what();
    } catch (...) {
        message = "unknown exception";
    }
    KLogger::LogError("REQUEST: " + message + "\n");
}
} // namespace

std::optional<Engine::Task<>> QueuedRequestEntry::Execute(bool isPartial) {
    if (!_request) {
        return std::nullopt;
    }
    return _request->Execute(isPartial);
}

VT_DESCRIBE(RequestQueue) {
    VT_PROPERTY(_instance, GetInstance, SetInstance).Private();
    VT_INTERNAL(_logEnabled);
    VT_METHOD(EnableLog);
    VT_METHOD(DisableLog);
}

RequestQueue* RequestQueue::GetInstance() {
    return s_instance->Get();
}

void RequestQueue::SetInstance(RequestQueue* instance) {
    s_instance = instance;
}

RequestQueue& RequestQueue::Instance() {
    if (RequestQueue* queue = Existing()) {
        return *queue;
    }
    Engine::GameObject& holder = Engine::GameObject::Create("RequestQueue");
    DontDestroyOnLoadRegistry::DontDestroyOnLoad(holder);
    RequestQueue* queue = holder.AddComponent<RequestQueue>();
    s_instance = queue;
    return *queue;
}

RequestQueue* RequestQueue::Existing() {
    return s_instance->Get();
}

void RequestQueue::Enqueue(std::shared_ptr<IQueuedRequest> request) {
    if (request) {
        _requests.push_back(std::move(request));
        if (_logEnabled) {
            KLogger::Log("RequestQueue: " + std::to_string(_requests.size()) + " queued");
        }
    }
}

void RequestQueue::Awake() {
    if (!Existing()) {
        s_instance = this;
    }
}

void RequestQueue::Start() {
    StartCoroutine(Run());
}

void RequestQueue::OnDestroy() {
    // Only the registered queue clears the registration; destroying a second one leaves the first
    // in place.
    if (Existing() == this) {
        s_instance = nullptr;
    }
    _requests.clear();
}

Engine::Task<> RequestQueue::Run() {
    for (;;) {
        if (_requests.empty()) {
            co_await Engine::NextFrame();
            continue;
        }
        // This copy keeps the request alive while its task is suspended, even if OnDestroy empties
        // the deque meanwhile.
        std::shared_ptr<IQueuedRequest> head = _requests.front();
        std::optional<Engine::Task<>> task;
        std::exception_ptr failure;
        // Execute can throw before there is a task to await, so it has a try block of its own.
        try {
            task = head->Execute(false);
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure) {
            LogRequestFailure(failure);
            KLogger::LogError("123");
        } else if (!task) {
            KLogger::LogError("123");
        } else {
            try {
                co_await std::move(*task);
            } catch (...) {
                failure = std::current_exception();
            }
            if (failure) {
                LogRequestFailure(failure);
            }
        }
        // The deque may have changed during the wait, for example been cleared; comparing with
        // head removes only the entry that just ran.
        if (!_requests.empty() && _requests.front() == head) {
            _requests.pop_front();
        }
    }
}

} // namespace VT
