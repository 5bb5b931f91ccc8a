/*
 * Gives each test its own engine runtime on a hand-driven clock, with the global application and
 * utility state reset around it.
 */
#pragma once

#include "core/lifetime/ResetUtility.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/time/Clock.h"
#include "engine/ui/Input.h"

#include <gtest/gtest.h>

#include <memory>

namespace VT::Shell::Testing {

// One client world on the manual clock.
struct ShellFixture : ::testing::Test {
    static constexpr double FrameTime = 0.02;

    // Must stay above the runtime, which is constructed from it.
    std::shared_ptr<Engine::ManualClock> clock = std::make_shared<Engine::ManualClock>();
    Engine::Runtime runtime{clock};

    ShellFixture() {
        Engine::Application::Reset();
        ResetUtility::Reset();
    }
    ~ShellFixture() override {
        Engine::Application::NotifyQuit();
        ResetUtility::Reset();
    }

    void Frames(int count, double dt = FrameTime) { runtime.RunFrames(count, dt); }
    // Runs frames until `seconds` of game time have passed.
    void Seconds(double seconds) { Frames(static_cast<int>(seconds / FrameTime + 0.5)); }
    // The key press is only queued until a frame runs.
    void PressBack() {
        Engine::Input::PressKey(Engine::KeyCode::Escape);
        Frames(1);
    }
};

} // namespace VT::Shell::Testing
