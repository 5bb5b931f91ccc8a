#include "devtools/options/WeakDevicesWindowCheats.h"

#include "core/util/KLogger.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "platform/device/WeakDevicesAndroid.h"

namespace VT::DevTools {

namespace {

WeakDevicesAndroid* Warning() {
    WeakDevicesAndroid* warning = WeakDevicesAndroid::Instance();
    if (!warning) {
        KLogger::LogWarning("[WeakDevicesWindowCheats] no weak-device warning in this scene to show");
    }
    return warning;
}

} // namespace

VT_DESCRIBE(WeakDevicesWindowCheats) {
    VT_METHOD(TryCreate);
    VT_METHOD(CreateWindow);
}

void WeakDevicesWindowCheats::AddToBootloader() {
    Engine::GameObject* bootloader = Engine::GameObject::Find(ObjectName);
    if (!bootloader) {
        KLogger::LogWarning("[WeakDevicesWindowCheats] no \"Bootloader\" object: the weak-device windows are not "
                            "reachable");
        return;
    }
    bootloader->AddComponent<WeakDevicesWindowCheats>();
}

void WeakDevicesWindowCheats::TryCreate() {
    if (WeakDevicesAndroid* warning = Warning()) {
        warning->TryCreate();
    }
}

void WeakDevicesWindowCheats::CreateWindow() {
    if (WeakDevicesAndroid* warning = Warning()) {
        warning->CreateWindow();
    }
}

} // namespace VT::DevTools
