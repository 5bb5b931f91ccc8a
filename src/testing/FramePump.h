#pragma once

#include "engine/core/Runtime.h"
#include "engine/time/MainThreadQueue.h"

#include <chrono>
#include <functional>
#include <thread>

namespace VT::Testing {

// A frame of the tests' manual clocks.
inline constexpr double Dt = 1.0 / 60;

// Runs frames of `dt` seconds of the runtime's clock until done() holds; false when it still does not after
// `seconds` of real time (what done() waits for may be real I/O on loopback).
inline bool RunFramesUntil(Engine::Runtime& runtime, const std::function<bool()>& done, double seconds = 20,
                           double dt = Dt) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        runtime.RunFrames(1, dt);
        std::this_thread::yield();
    }
    return true;
}

// For a loop whose frames take no game time while it waits on real I/O: running such frames back to back only
// burns a core, so this sleeps until a worker has posted to the main thread or `limit` has passed (what comes by
// another queue is seen within `limit`).
inline void AwaitPosted(const Engine::MainThreadQueue& queue,
                        std::chrono::microseconds limit = std::chrono::milliseconds(2)) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (queue.Pending() == 0 && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
}
inline void AwaitPosted(Engine::Runtime& runtime) { AwaitPosted(*runtime.MainThread()); }

} // namespace VT::Testing
