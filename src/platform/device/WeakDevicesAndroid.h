#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/tasks/Task.h"

#include <string>

namespace VT {

class DynamicUpdateController;

// Warns a weak device once, in the native message box, each time new game data may have lowered the
// threshold; closing the box confirms it for good ("WeakDevices" = 1). Lives with its scene.
class WeakDevicesAndroid : public Engine::MonoBehaviour {
public:
    // Localisation keys of the caption, text and button.
    std::string title;
    std::string message;
    std::string ok;

    static WeakDevicesAndroid* Instance();
    static bool IsWeakDevice();
    static bool IsConfirmed();
    // Shows the warning when the device is weak and it was neither confirmed nor shown in this run.
    void TryCreate();
    // Shows the warning now, whatever the device and the confirmation (the developer options' tech window).
    void CreateWindow();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Task<> SubscribeWhenReady();
    void OnConfirmed();

    bool _created = false;
    Engine::Ref<DynamicUpdateController> _controller;
};

} // namespace VT
