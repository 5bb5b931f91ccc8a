#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/Screen.h"
#include "engine/time/Clock.h"

#include <gtest/gtest.h>

#include <memory>

namespace Engine::Testing {

// A runtime on a manual clock and a known 1920 x 1080 screen, restored afterwards.
struct RenderFixture : ::testing::Test {
    static constexpr double Dt = 0.02;
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    Runtime runtime{clock};

    RenderFixture() { Screen::SetResolution(1920, 1080); }
    ~RenderFixture() override { Screen::SetResolution(1920, 1080); }

    void Frames(int count = 1) { runtime.RunFrames(count, Dt); }
};

} // namespace Engine::Testing
