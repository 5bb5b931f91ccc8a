#pragma once

#include "engine/core/Runtime.h"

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

} // namespace VT::Testing
