#pragma once

#include "engine/perworld/PerWorld.h"
#include "engine/reflect/Reflect.h"
#include "engine/tasks/YieldInstruction.h"

namespace VT {

// Waits while isProfileReceived is false. The flag is a soft-reset static (default false); making the
// wait clears it.
class WaitForProfile : public Engine::CustomYieldInstruction {
    VT_REFLECTABLE(WaitForProfile);

public:
    WaitForProfile();
    bool keepWaiting() override { return !isProfileReceived; }

    static Engine::PerWorld<bool> isProfileReceived;
};

} // namespace VT
