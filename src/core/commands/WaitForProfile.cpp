#include "core/commands/WaitForProfile.h"

#include "core/lifetime/ResetUtility.h"
#include "engine/reflect/TypeBuilder.h"

namespace VT {

Engine::PerWorld<bool> WaitForProfile::isProfileReceived =
    ResetUtility::Register<WaitForProfile, bool>("isProfileReceived");

VT_DESCRIBE(WaitForProfile) {
    VT_FIELD(isProfileReceived);
}

WaitForProfile::WaitForProfile() {
    isProfileReceived = false;
}

} // namespace VT
