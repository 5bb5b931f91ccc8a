#pragma once

// The thin facade the tutorial battles' steps call: arm the tap gate and save the stage once.

#include "engine/core/MonoBehaviour.h"
#include "engine/reflect/Reflect.h"

namespace VT::Tutorial {

class HelperHelper : public Engine::MonoBehaviour {
    VT_REFLECTABLE(HelperHelper);

public:
    bool skipClicked = false;

    // Arms the tap gate with the trigger "Tap" and the delay.
    void WaitTapAfter(float delay);
    // Once per object: saves the big state plus one.
    void UpTutorialStep();
};

} // namespace VT::Tutorial
