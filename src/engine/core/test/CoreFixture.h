#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Runtime.h"
#include "engine/time/Clock.h"
#include "engine/time/Time.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Engine::Testing {

// A runtime on a manual clock. One frame is one fixed step (the fixed delta is 0.02 s). The trace is
// declared first so that it outlives the runtime, whose end destroys the objects that write to it.
struct CoreFixture : ::testing::Test {
    static constexpr double Dt = 0.02;
    std::vector<std::string> trace;
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    Runtime runtime{clock};

    void Frames(int count = 1) { runtime.RunFrames(count, Dt); }
};

// Records its lifecycle calls as "<label>.<call>" into a shared trace; hooks run after the record.
class Tracer : public MonoBehaviour {
public:
    using Hook = std::function<void(Tracer&)>;

    Tracer(std::vector<std::string>& trace, std::string label) : _trace(trace), _label(std::move(label)) {}

    Hook onAwake, onEnable, onStart, onUpdate, onLateUpdate, onDisable, onDestroy;
    bool traceFrames = true;

protected:
    void Awake() override { Record("Awake", onAwake); }
    void OnEnable() override { Record("OnEnable", onEnable); }
    void Start() override { Record("Start", onStart); }
    void Update() override { Frame("Update", onUpdate); }
    void FixedUpdate() override { Frame("FixedUpdate", {}); }
    void LateUpdate() override { Frame("LateUpdate", onLateUpdate); }
    void OnDisable() override { Record("OnDisable", onDisable); }
    void OnDestroy() override { Record("OnDestroy", onDestroy); }

private:
    void Record(const char* call, const Hook& hook) {
        _trace.push_back(_label + "." + call);
        if (hook) {
            hook(*this);
        }
    }
    void Frame(const char* call, const Hook& hook) {
        if (traceFrames) {
            _trace.push_back(_label + "." + call);
        }
        if (hook) {
            hook(*this);
        }
    }

    std::vector<std::string>& _trace;
    std::string _label;
};

inline std::string Join(const std::vector<std::string>& items) {
    std::string text;
    for (const auto& item : items) {
        text += (text.empty() ? "" : " ") + item;
    }
    return text;
}

} // namespace Engine::Testing
