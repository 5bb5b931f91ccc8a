#pragma once

#include "engine/core/Runtime.h"
#include "engine/resources/Resources.h"
#include "engine/time/Clock.h"

#include <memory>
#include <string>

namespace VT::Testing {

// Points resource reads at the source tree's resources (its languages, data and prefabs) while it lives.
// As a fixture's first base it is set before any member asks for a text.
struct SourceResources {
    SourceResources() { Engine::Resources::SetRoot(std::string(VT_SOURCE_DIR) + "/resources"); }
    ~SourceResources() { Engine::Resources::SetRoot({}); }
    SourceResources(const SourceResources&) = delete;
    SourceResources& operator=(const SourceResources&) = delete;
};

// A runtime on a manual clock, stepped by the time a presentation case is about rather than by frames.
struct ManualRuntime {
    std::shared_ptr<Engine::ManualClock> clock = std::make_shared<Engine::ManualClock>();
    Engine::Runtime runtime{clock};
    // The clock time that Until has reached.
    double now = 0;

    explicit ManualRuntime(double frame = 0.05) : _frame(frame) {}

    // Runs frames until `time`; a frame that would overshoot by more than half is not run.
    void Until(double time) {
        while (now + _frame / 2 < time) {
            runtime.RunFrames(1, _frame);
            now += _frame;
        }
    }

private:
    double _frame;
};

} // namespace VT::Testing
