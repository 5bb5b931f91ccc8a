#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace Engine {

// Work posted by worker threads (I/O completions) to run on the main thread. Thread-safe to post; drained
// by the frame loop once per frame, in posting order. Workers hold a shared_ptr so a late post after the
// loop is gone is harmless.
class MainThreadQueue {
public:
    void Post(std::function<void()> action);
    // Runs everything posted before the call; actions posted while draining run on the next drain.
    // An exception escaping an action is logged and the rest still run.
    void Drain();
    std::size_t Pending() const;

private:
    mutable std::mutex _mutex;
    std::vector<std::function<void()>> _pending;
};

} // namespace Engine
