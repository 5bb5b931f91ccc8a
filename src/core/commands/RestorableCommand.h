#pragma once

#include "core/observables/ObservableMembers.h"
#include "engine/reflect/Delegate.h"
#include "engine/reflect/Reflect.h"
#include "engine/tasks/Task.h"

#include <cstdint>
#include <string>
#include <vector>

namespace VT {

// The state of one command and of a whole sequence.
enum class RestorableCommandState : std::int32_t {
    Waiting = 0,
    Executing = 1,
    Completed = 2,
    Failed = 3,
    Leaved = 4,
};
VT_ENUM(RestorableCommandState, Waiting, Executing, Completed, Failed, Leaved);

// What a step body sees of its own command: it reports only through it. A body that returns without
// calling any of these has completed.
class IRestorableCommand {
public:
    // The step's own progress, by convention 0 to 1 (the sequence clamps it when it adds it up).
    virtual void Progress(float value) = 0;
    // The step has failed; the sequence stops and can resume from this step.
    virtual void Fail() = 0;
    // The whole sequence shall start over.
    virtual void ResetAll() = 0;
    // The whole sequence shall be left.
    virtual void LeaveAll() = 0;

protected:
    ~IRestorableCommand() = default;
};

// A step body: given its command and a copy of the sequence's defines, the task of the step. The copy lives
// until the step's task has ended; when the step completes, it becomes the sequence's defines. A body that
// returns an empty task has ended at once.
using RestorableCommandBodyDelegate =
    Engine::Delegate<Engine::Task<>(IRestorableCommand& command, std::vector<std::string>& defines)>;

// One step of a RestorableCommandsSequence. Neither copied nor moved (its progress field is bound to it).
//
// Progress is an observable member of the usual shape (stored value, field made on first use over the
// command's own setter and getter), written out here because its setter implements the interface's.
class RestorableCommand final : public IRestorableCommand {
public:
    using ProgressField = Nimbra::ObservableField<RestorableCommand, float>;

    explicit RestorableCommand(RestorableCommandBodyDelegate body) : Body(std::move(body)) {}

    RestorableCommandState State = RestorableCommandState::Waiting;
    RestorableCommandBodyDelegate Body;

    ProgressField& ProgressObservation();
    float Progress() { return ProgressObservation().Value(); }
    // Writes through ProgressObservation: a change notifies its subscribers.
    void Progress(float value) override { ProgressObservation().Value(value); }
    // Executing becomes Failed; any other state stays.
    void Fail() override;
    // Waiting, whatever the state was.
    void ResetAll() override;
    // Leaved, whatever the state was.
    void LeaveAll() override;

    // Runs the body once (nothing when already Completed): Executing while it runs; Completed, with the
    // defines replaced by the body's copy, when the body's task ends with the state untouched. A state the
    // body set (Failed, Leaved, Waiting) stays, and the shared defines keep their earlier contents. The
    // defines must outlive the task.
    Engine::Task<> Execute(std::vector<std::string>& defines);

private:
    void SetProgress(float value) { _internalProgress = value; }
    float GetProgress() const { return _internalProgress; }

    float _internalProgress = 0.0F;
    Nimbra::Detail::FieldSlot<RestorableCommand, float> _internalObservableProgress;
};

} // namespace VT
