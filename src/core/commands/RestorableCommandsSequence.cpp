#include "core/commands/RestorableCommandsSequence.h"

#include "engine/time/Time.h"

#include <algorithm>
#include <cmath>

namespace VT {

namespace {

// Whole milliseconds since `start` on the frame loop's clock, like a stopwatch (truncated; the tolerance
// keeps sums of binary fractions such as 3 x 0.02 s from falling a millisecond short).
std::int64_t ElapsedMilliseconds(double start) {
    const double elapsed = Engine::Time::realtimeSinceStartupAsDouble() - start;
    return static_cast<std::int64_t>(std::floor(elapsed * 1000.0 + 1e-6));
}

} // namespace

RestorableCommandsSequence::RestorableCommandsSequence(const std::vector<RestorableCommandBodyDelegate>& bodies)
    : Count(static_cast<std::int32_t>(bodies.size())) {
    _commands.reserve(bodies.size());
    for (const RestorableCommandBodyDelegate& body : bodies) {
        _commands.push_back(std::make_unique<RestorableCommand>(body));
    }
}

void RestorableCommandsSequence::Reset() {
    Progress(0.0F);
    State(RestorableCommandState::Waiting);
    for (const auto& command : _commands) {
        command->State = RestorableCommandState::Waiting;
    }
    _currentProgress = 0;
    _defines.clear();
}

Engine::Task<> RestorableCommandsSequence::Execute(CommandsSequenceExecutionResult onResult,
                                                   StepCompleteDelegate onStepCompletion) {
    const RestorableCommand::ProgressField::ChangedDelegate progressHandler(
        [this](RestorableCommand*, float, float newValue) {
            Progress(static_cast<float>(_currentProgress) + std::clamp(newValue, 0.0F, 1.0F));
        });
    State(RestorableCommandState::Executing);

    for (const auto& entry : _commands) {
        RestorableCommand& command = *entry;
        if (command.State == RestorableCommandState::Completed) {
            continue;
        }
        command.ProgressObservation().Subscribe(progressHandler).Flush(progressHandler);
        const double stepStart = Engine::Time::realtimeSinceStartupAsDouble();
        co_await command.Execute(_defines);

        const RestorableCommandState state = command.State;
        if (onStepCompletion) {
            onStepCompletion(state, ElapsedMilliseconds(stepStart));
        }
        command.ProgressObservation().Unsubscribe(progressHandler);

        switch (state) {
        case RestorableCommandState::Waiting:
        case RestorableCommandState::Leaved:
            Reset();
            if (onResult) {
                onResult(state);
            }
            co_return;
        case RestorableCommandState::Failed:
            State(RestorableCommandState::Failed);
            if (onResult) {
                onResult(RestorableCommandState::Failed);
            }
            co_return;
        default:
            ++_currentProgress;
            Progress(static_cast<float>(_currentProgress));
            break;
        }
    }
    State(RestorableCommandState::Completed);
    if (onResult) {
        onResult(RestorableCommandState::Completed);
    }
}

} // namespace VT
