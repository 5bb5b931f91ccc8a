#include "core/commands/RestorableCommand.h"

#include "engine/tasks/Task.h"

#include <utility>

namespace VT {

RestorableCommand::ProgressField& RestorableCommand::ProgressObservation() {
    if (!_internalObservableProgress.Field) {
        _internalObservableProgress.Field = ProgressField::Create(this, {this, &RestorableCommand::SetProgress},
                                                                  {this, &RestorableCommand::GetProgress});
    }
    return *_internalObservableProgress.Field;
}

void RestorableCommand::Fail() {
    if (State == RestorableCommandState::Executing) {
        State = RestorableCommandState::Failed;
    }
}

void RestorableCommand::ResetAll() {
    State = RestorableCommandState::Waiting;
}

void RestorableCommand::LeaveAll() {
    State = RestorableCommandState::Leaved;
}

Engine::Task<> RestorableCommand::Execute(std::vector<std::string>& defines) {
    if (State == RestorableCommandState::Completed) {
        co_return;
    }
    State = RestorableCommandState::Executing;
    std::vector<std::string> copy = defines;
    if (Body) {
        Engine::Task<> body = Body(*this, copy);
        // An empty task has nothing to wait for: the body has ended.
        if (Engine::Detail::TaskAccess::Handle(body)) {
            co_await body;
        }
    }
    if (State == RestorableCommandState::Executing) {
        State = RestorableCommandState::Completed;
        defines = std::move(copy);
    }
}

} // namespace VT
