/*
 * Stores two growing lists, static members to restore and methods to run after a reset, and
 * forwards each new entry to the installed registrar. Entries are stored whether or not a
 * registrar is present, so registering before or after Install gives the same result.
 */
#include "data/registry/SoftResetHook.h"

namespace VT {

namespace {

struct State {
    std::vector<SoftResetHook::Registration> Registrations;
    std::vector<SoftResetHook::Initializer> Initializers;
    SoftResetHook::Registrar Registrar;
};

// Built on first use, so statics of other files may register during their own construction, and
// never deleted, so it outlives their destructors.
State& GetState() {
    static auto* state = new State();
    return *state;
}

} // namespace

void SoftResetHook::Add(Registration registration) {
    State& state = GetState();
    state.Registrations.push_back(registration);
    if (state.Registrar.OnRegister) {
        state.Registrar.OnRegister(registration);
    }
}

void SoftResetHook::SetInitializer(const Engine::TypeInfo& type, std::string_view method) {
    State& state = GetState();
    Initializer initializer{&type, std::string(method)};
    state.Initializers.push_back(initializer);
    if (state.Registrar.OnInitializer) {
        state.Registrar.OnInitializer(initializer);
    }
}

void SoftResetHook::Install(Registrar registrar) {
    State& state = GetState();
    state.Registrar = std::move(registrar);
    for (const Registration& registration : state.Registrations) {
        if (state.Registrar.OnRegister) {
            state.Registrar.OnRegister(registration);
        }
    }
    // Initializers are replayed after all members, whatever order the two were registered in.
    for (const Initializer& initializer : state.Initializers) {
        if (state.Registrar.OnInitializer) {
            state.Registrar.OnInitializer(initializer);
        }
    }
}

std::vector<SoftResetHook::Registration> SoftResetHook::Registrations() {
    return GetState().Registrations;
}

std::vector<SoftResetHook::Initializer> SoftResetHook::Initializers() {
    return GetState().Initializers;
}

} // namespace VT
