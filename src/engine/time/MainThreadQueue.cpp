/*
 * Hands callables from posting threads to the one that drains: both sides touch the pending list
 * only under the mutex, and the actions run with it released.
 */
#include "engine/time/MainThreadQueue.h"

#include "engine/log/Log.h"

#include <exception>
#include <string>

namespace Engine {

void MainThreadQueue::Post(std::function<void()> action) {
    if (!action) {
        return;
    }
    std::lock_guard lock(_mutex);
    _pending.push_back(std::move(action));
}

void MainThreadQueue::Drain() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(_mutex);
        // The swap empties the shared list at once, so an action that posts finds the mutex free
        // and lands in the next batch.
        batch.swap(_pending);
    }
    for (auto& action : batch) {
        try {
            action();
        } catch (const std::exception& e) {
            Log::Write(LogLevel::Exception, std::string("main-thread action failed: ") + e.what());
        } catch (...) {
            Log::Write(LogLevel::Exception, "main-thread action failed with an unknown exception");
        }
    }
}

std::size_t MainThreadQueue::Pending() const {
    std::lock_guard lock(_mutex);
    return _pending.size();
}

} // namespace Engine
