/*
 * Declares a component that keeps a list of named states, each with an enter and an exit event,
 * and raises or edits those events by name.
 */
#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/ui/UIEvent.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace VT::Shell {

// Named state events: editor-bound reactions (sounds, particles) hang on a state's enter and exit.
class StateEventDispatcher : public Engine::MonoBehaviour {
public:
    struct State {
        std::string Name;
        // Shared ownership keeps the event object at one address while the vector of states grows;
        // a copied State refers to the same events.
        std::shared_ptr<Engine::UIEvent<>> OnStateEnter = std::make_shared<Engine::UIEvent<>>();
        std::shared_ptr<Engine::UIEvent<>> OnStateExit = std::make_shared<Engine::UIEvent<>>();
    };
    using Action = Engine::UIEvent<>::Listener;

    std::vector<State> _states;

    void OnStateEnter(const std::string& name);
    void OnStateExit(const std::string& name);
    void AddOnStateEnterEvent(const std::string& name, Action action);
    void AddOnStateExitEvent(const std::string& name, Action action);
    void RemoveOnStateEnterEvent(const std::string& name, const Action& action);
    void RemoveOnStateExitEvent(const std::string& name, const Action& action);

private:
    State* Find(const std::string& name);
    State& FindOrAdd(const std::string& name);

    // Null until the first lookup, then maps each name to its index in `_states`; removing or
    // reordering states would make it stale.
    std::unique_ptr<std::map<std::string, std::size_t>> _nameHashing;
};

} // namespace VT::Shell
