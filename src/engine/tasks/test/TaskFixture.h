#pragma once

#include "engine/tasks/TaskScheduler.h"
#include "engine/time/Clock.h"
#include "engine/time/PlayerLoop.h"
#include "engine/time/Time.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

namespace Engine::Testing {

// A manual-clock loop with a scheduler; frames of 0.1 s unless told otherwise.
struct TaskFixture : ::testing::Test {
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    PlayerLoop loop{clock};
    TaskScheduler scheduler{loop};

    void Frames(int count, double dt = 0.1) { loop.RunFrames(count, dt); }
    static std::int64_t Frame() { return Time::frameCount(); }
};

// Counts its own destruction: placed in a coroutine frame, it tells when the frame is gone.
struct FrameGuard {
    explicit FrameGuard(int& destroyed) : Destroyed(destroyed) {}
    FrameGuard(const FrameGuard&) = delete;
    FrameGuard& operator=(const FrameGuard&) = delete;
    ~FrameGuard() { ++Destroyed; }
    int& Destroyed;
};

} // namespace Engine::Testing
