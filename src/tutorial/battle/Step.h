#pragma once

// A tutorial battle's script: the steps under one runner play one after another; each waits for a time (real
// time) and for a named trigger, then raises the calls bound to it. The runner whose index equals the
// profile's tutorial big state plays when the scene starts.

#include "engine/core/MonoBehaviour.h"
#include "engine/tasks/Task.h"
#include "engine/ui/UIEvent.h"
#include "tutorial/battle/EventManager.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace VT::Tutorial {

class Step : public Engine::MonoBehaviour, public IStep {
    VT_REFLECTABLE(Step);

public:
    // The step's id in the gameplay tutorial switches; empty: always active.
    std::string Id;
    bool HasTrigger = false;
    std::string Trigger;
    // Real seconds before the trigger wait; 0 or less: none.
    float WaitTime = 0;
    bool Triggered = false;
    // Raised when the step finishes, the plain callback first.
    std::function<void()> OnTrigger;
    Engine::UIEvent<> OnTriggerEvent;
    // Raised instead when the step is skipped as inactive.
    Engine::UIEvent<> OnSkipStep;
    std::string DeveloperDescription;

    const std::string& ITrigger() const override { return Trigger; }
    bool hasTrigger() const override { return HasTrigger; }
    void TriggerStep() override { Triggered = true; }
    void SetWaitTime(float value) { WaitTime = value; }

    // Waits and finishes the step; a step whose predecessor was skipped does not wait for its trigger.
    virtual Engine::Task<> Wait(bool isStepSkiped);

protected:
    void OnDestroy() override;

private:
    void Unsubscribe();
};

class StepsRunner : public Engine::MonoBehaviour {
    VT_REFLECTABLE(StepsRunner);

public:
    // Every step on the runner's object and below it, inactive ones included, in hierarchy order; rebuilt
    // whenever the runner is enabled.
    std::vector<Engine::Ref<Step>> Steps;
    Engine::UIEvent<> OnStart;

    // True for an empty id; else the gameplay tutorial switches decide (an id they do not name is active).
    static bool StepIsActive(std::string_view stepId);

    bool Finished() const { return _finished; }

protected:
    void OnEnable() override;

private:
    Engine::Task<> Play();

    bool _finished = false;
};

// Enables the steps runner on its own object when its index equals the big state at scene start.
class Runner : public Engine::MonoBehaviour {
    VT_REFLECTABLE(Runner);

public:
    std::int32_t index = 0;

    // The profile's tutorial big state; none without a profile.
    static std::optional<std::int32_t> BigState();

protected:
    void Start() override;
};

} // namespace VT::Tutorial
