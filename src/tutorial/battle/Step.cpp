/*
 * Plays a battle script as a chain of awaited tasks. Runner compares its index with the profile's
 * big state and enables the StepsRunner on its own object, whose OnEnable collects the steps and
 * starts Play. Play awaits one step's Wait at a time and passes on whether the step just before
 * was skipped. A step with a trigger lists itself with the EventManager and goes on once its
 * Triggered flag is set.
 */
#include "tutorial/battle/Step.h"

#include "core/util/KLogger.h"
#include "data/meta/MetaRegistryData.h"
#include "data/meta/TutorialStepServerData.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/tasks/WaitUntil.h"
#include "engine/tasks/YieldInstruction.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"

#include <algorithm>

namespace VT::Tutorial {

VT_DESCRIBE(Step) {}
VT_DESCRIBE(StepsRunner) {}
VT_DESCRIBE(Runner) {}

Engine::Task<> Step::Wait(bool isStepSkiped) {
    // The wait runs in the runner's task: a step destroyed meanwhile ends it without finishing, and the runner
    // goes on with the next.
    const Engine::Ref<Step> self(this);
    if (WaitTime > 0) {
        co_await Engine::WaitForSecondsRealtime(WaitTime);
        if (!self) {
            co_return;
        }
    }
    if (HasTrigger && !isStepSkiped) {
        // Without a hub the error is logged but the wait below still runs, so the step goes on
        // only when something else sets Triggered.
        if (EventManager* hub = EventManager::Instance()) {
            hub->SubscribedSteps.push_back(this);
        } else {
            KLogger::LogError("[Tutorial] The step " + gameObject().name() + " waits for \"" + Trigger +
                              "\" without a trigger hub");
        }
        if (!Triggered) {
            // The condition holds the Ref instead of the bare pointer, so it can still be tested
            // after the step is destroyed, and destruction also ends the wait.
            Engine::WaitUntil triggered([self] { return !self || self->Triggered; });
            co_await triggered;
            if (!self) {
                co_return;
            }
        }
        Unsubscribe();
    }
    gameObject().setName(gameObject().name() + "DONE");
    if (OnTrigger) {
        OnTrigger();
    }
    OnTriggerEvent.Invoke();
}

void Step::Unsubscribe() {
    if (EventManager* hub = EventManager::Instance()) {
        // Erasing a step that is not listed changes nothing, so OnDestroy may repeat this after
        // Wait has already done it.
        std::erase(hub->SubscribedSteps, static_cast<IStep*>(this));
    }
}

void Step::OnDestroy() {
    Unsubscribe();
}

bool StepsRunner::StepIsActive(std::string_view stepId) {
    if (stepId.empty()) {
        return true;
    }
    const auto switches = MetaRegistryData::TutorialGPServerData();
    return !switches || switches->IsActiveStep(stepId);
}

void StepsRunner::OnEnable() {
    Steps.clear();
    for (Step* step : gameObject().GetComponentsInChildren<Step>(true)) {
        Steps.emplace_back(step);
    }
    _finished = false;
    StartCoroutine(Play());
}

Engine::Task<> StepsRunner::Play() {
    OnStart.Invoke();
    bool skipped = false;
    // The list is rebuilt on the next enabling; this walk keeps the one it started with.
    const std::vector<Engine::Ref<Step>> steps = Steps;
    for (const Engine::Ref<Step>& ref : steps) {
        Step* step = ref.Get();
        if (!step) {
            continue;
        }
        if (!StepIsActive(step->Id)) {
            skipped = true;
            step->OnSkipStep.Invoke();
            continue;
        }
        co_await step->Wait(skipped);
        // Only the first active step after a skip gets true: with A and B inactive, C skips its
        // trigger wait and D waits normally.
        skipped = false;
    }
    _finished = true;
}

std::optional<std::int32_t> Runner::BigState() {
    Profile* profile = Profile::Instance();
    if (!profile || !profile->CurrentProfile()) {
        return std::nullopt;
    }
    return profile->CurrentProfile()->TutorialBigState().Value();
}

void Runner::Start() {
    const std::optional<std::int32_t> state = BigState();
    if (!state) {
        KLogger::LogError("[Tutorial] No profile: the runner " + gameObject().name() + " stays idle");
        return;
    }
    if (*state == index) {
        if (auto* steps = GetComponent<StepsRunner>()) {
            steps->setEnabled(true);
        }
    }
}

} // namespace VT::Tutorial
