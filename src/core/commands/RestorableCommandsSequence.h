#pragma once

#include "core/commands/RestorableCommand.h"
#include "core/observables/ObservableMembers.h"
#include "engine/reflect/Delegate.h"
#include "engine/tasks/Task.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace VT {

// Runs an ordered list of steps one after another on the frame loop, each a resumable task that may take
// many frames. It reports each step's end state and duration, a running progress figure (0 to Count: the
// completed steps plus the current step's clamped progress) and one final result, and keeps what it needs
// to resume: a run that failed can be executed again and goes on from the failed step.
//
// Result of a run: Completed (every step done), Failed (a step failed; nothing is reset), Waiting (a step
// asked to start over: the sequence is reset) or Leaved (a step asked to leave: the sequence is reset and
// its own state is Waiting). Calling order: subscribe to ProgressObservation (and flush the handler), call
// Execute and hand the task to the scheduler, keep the sequence alive until the result arrives; then drop
// it or Execute again. One run at a time. Main thread only; neither copied nor moved.
class RestorableCommandsSequence {
    VT_OBSERVABLE_OWNER(RestorableCommandsSequence);
    VT_OBSERVABLE_PRIVATE_SET(RestorableCommandState, State, RestorableCommandState::Waiting);
    VT_OBSERVABLE_PRIVATE_SET(float, Progress, 0.0F);

public:
    using CommandsSequenceExecutionResult = Engine::Delegate<void(RestorableCommandState state)>;
    // After each step that ran: the state it ended in and the milliseconds it took.
    using StepCompleteDelegate = Engine::Delegate<void(RestorableCommandState state, std::int64_t timeSpent)>;

    // One Waiting command per body, in the given order.
    explicit RestorableCommandsSequence(const std::vector<RestorableCommandBodyDelegate>& bodies);

    // The number of steps.
    const std::int32_t Count;

    // The task of one run; either callback may be null. Time is measured on the frame loop's clock.
    Engine::Task<> Execute(CommandsSequenceExecutionResult onResult = nullptr,
                           StepCompleteDelegate onStepCompletion = nullptr);

    // Progress 0 and state Waiting (each notifying a change), every command Waiting, no step counted and
    // the defines emptied. The commands' own progress values stay.
    void Reset();

private:
    std::vector<std::unique_ptr<RestorableCommand>> _commands;
    std::vector<std::string> _defines;
    std::int32_t _currentProgress = 0;
};

} // namespace VT
