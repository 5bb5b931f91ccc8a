#pragma once

#include "engine/reflect/TypeInfo.h"

#include <string>
#include <string_view>
#include <vector>

namespace DesignPatterns::NextObservables::Detail {

// The registries of the polled observables are statics that start as none, are made on first use and go
// back to none on a soft reset. Each is a static member described to the type registry, which is where
// the soft-reset registry sets a registered (type, member) to its factory's value.
//
// Seam: the soft-reset registry is not among this library's dependencies (it lives above the observables,
// which its singletons use), so the registrations are kept here in its form until it takes them over; a
// reset applies them by setting each member through the type registry.
struct ResetRegistration {
    const Engine::TypeInfo* Type = nullptr;
    std::string Member;
    Engine::Any (*Factory)() = nullptr;
};

// Every registration so far, in registration order.
const std::vector<ResetRegistration>& ResetRegistrations();
void AddResetRegistration(ResetRegistration registration);

// Registers the static member `member` of Owner with a factory of none and gives that value.
template <class Owner, class V> V RegisterForReset(std::string_view member) {
    AddResetRegistration({&Engine::TypeOf<Owner>(), std::string(member), [] { return Engine::Any(V{}); }});
    return V{};
}

} // namespace DesignPatterns::NextObservables::Detail
