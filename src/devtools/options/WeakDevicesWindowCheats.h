#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/reflect/Reflect.h"

namespace VT::DevTools {

// The developer options' weak-device windows, received on the first scene's "Bootloader" object, whose own
// component removes itself once the start-up is under way: "TryCreate" shows the warning as the device
// qualifies, "CreateWindow" shows it whatever the device and the confirmation.
class WeakDevicesWindowCheats : public Engine::MonoBehaviour {
    VT_REFLECTABLE(WeakDevicesWindowCheats);

public:
    static constexpr const char* ObjectName = "Bootloader";

    // On the first scene's bootloader object, each time the scene is made (a warning without one).
    static void AddToBootloader();

    void TryCreate();
    void CreateWindow();
};

} // namespace VT::DevTools
