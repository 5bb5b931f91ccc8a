/*
 * Routes a state's name to its enter and exit events. Every public method goes through Find, which
 * builds a name-to-index map on first use; adding a listener also creates the state if it is new,
 * while raising or removing never does.
 */
#include "menu/shell/StateEventDispatcher.h"

#include "core/util/KLogger.h"

namespace VT::Shell {

StateEventDispatcher::State* StateEventDispatcher::Find(const std::string& name) {
    if (!_nameHashing) {
        _nameHashing = std::make_unique<std::map<std::string, std::size_t>>();
        // The map is built once, so entries put straight into `_states` after the first lookup are
        // not found. With duplicate names emplace keeps the first.
        for (std::size_t i = 0; i < _states.size(); ++i) {
            _nameHashing->emplace(_states[i].Name, i);
        }
    }
    auto found = _nameHashing->find(name);
    return found == _nameHashing->end() ? nullptr : &_states[found->second];
}

StateEventDispatcher::State& StateEventDispatcher::FindOrAdd(const std::string& name) {
    if (State* state = Find(name)) {
        return *state;
    }
    _states.push_back({name});
    // Find has already created the map. An index is stored because push_back may reallocate and
    // invalidate pointers to states.
    _nameHashing->emplace(name, _states.size() - 1);
    return _states.back();
}

void StateEventDispatcher::OnStateEnter(const std::string& name) {
    if (State* state = Find(name)) {
        state->OnStateEnter->Invoke();
    }
}

void StateEventDispatcher::OnStateExit(const std::string& name) {
    if (State* state = Find(name)) {
        state->OnStateExit->Invoke();
    }
}

void StateEventDispatcher::AddOnStateEnterEvent(const std::string& name, Action action) {
    FindOrAdd(name).OnStateEnter->AddListener(std::move(action));
}

void StateEventDispatcher::AddOnStateExitEvent(const std::string& name, Action action) {
    FindOrAdd(name).OnStateExit->AddListener(std::move(action));
}

void StateEventDispatcher::RemoveOnStateEnterEvent(const std::string& name, const Action& action) {
    if (State* state = Find(name); state && state->OnStateEnter) {
        state->OnStateEnter->RemoveListener(action);
    }
}

void StateEventDispatcher::RemoveOnStateExitEvent(const std::string& name, const Action& action) {
    State* state = Find(name);
    if (!state || !state->OnStateExit) {
        // Unlike its enter counterpart, this removal logs an unknown name as an error.
        KLogger::LogError("GAME_LOG: Trying delete null event");
        return;
    }
    state->OnStateExit->RemoveListener(action);
}

} // namespace VT::Shell
