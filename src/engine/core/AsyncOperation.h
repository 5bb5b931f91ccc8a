#pragma once

#include <functional>
#include <vector>

namespace Engine {

namespace Detail {
class World;
}

// The progress of an asynchronous engine operation (a scene load). Completes once, on a later frame.
// A task waits for it through a named wait that holds the operation:
//   Engine::WaitUntil loaded([op] { return op->isDone(); });
//   co_await loaded;
class AsyncOperation {
public:
    bool isDone() const { return _done; }
    // 0 until done, then 1.
    float progress() const { return _done ? 1.0F : 0.0F; }
    // Called once the operation completes; at once when it already has.
    void OnCompleted(std::function<void(AsyncOperation&)> handler);

private:
    friend class Detail::World;
    void Complete();

    bool _done = false;
    std::vector<std::function<void(AsyncOperation&)>> _completed;
};

} // namespace Engine
