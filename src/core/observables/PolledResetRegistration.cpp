/*
 * Holds the program's one list of reset registrations, read and appended through functions.
 */
#include "core/observables/PolledResetRegistration.h"

#include <utility>

namespace DesignPatterns::NextObservables::Detail {

namespace {

// Built on the first call, so registrations made during static initialization find it ready.
std::vector<ResetRegistration>& Registrations() {
    static std::vector<ResetRegistration> registrations;
    return registrations;
}

} // namespace

const std::vector<ResetRegistration>& ResetRegistrations() {
    return Registrations();
}

void AddResetRegistration(ResetRegistration registration) {
    Registrations().push_back(std::move(registration));
}

} // namespace DesignPatterns::NextObservables::Detail
