/*
 * Shows a native message box on weak devices and remembers that the player closed it. Start
 * launches a coroutine that waits for the DynamicUpdateController and then ties TryCreate to its
 * change event. TryCreate filters the cases and CreateWindow opens the box, whose completion leads
 * to OnConfirmed, which stores the confirmation in the player preferences.
 */
#include "platform/device/WeakDevicesAndroid.h"

#include "app/DynamicUpdateController.h"
#include "app/settings/GlobalGraphicsSettings.h"
#include "core/preferences/PreferencesKeys.h"
#include "data/localization/Localization.h"
#include "engine/perworld/PerWorld.h"
#include "engine/resources/PlayerPrefs.h"
#include "engine/tasks/WaitUntil.h"
#include "platform/native/KLib.h"

namespace VT {

namespace {
Engine::PerWorld<Engine::Ref<WeakDevicesAndroid>> s_weakDevices;
} // namespace

WeakDevicesAndroid* WeakDevicesAndroid::Instance() {
    return s_weakDevices->Get();
}

bool WeakDevicesAndroid::IsWeakDevice() {
    return GlobalGraphicsSettings::IsWeakDevice();
}

bool WeakDevicesAndroid::IsConfirmed() {
    return Engine::PlayerPrefs::GetInt(PreferencesKeys::WEAK_DEVICE_CONFIRMED) == 1;
}

void WeakDevicesAndroid::Start() {
    *s_weakDevices = this;
    StartCoroutine(SubscribeWhenReady());
}

Engine::Task<> WeakDevicesAndroid::SubscribeWhenReady() {
    // The controller may appear after this component, so the subscription waits for it.
    Engine::WaitUntil ready([] { return DynamicUpdateController::Instance() != nullptr; });
    co_await ready;
    _controller = DynamicUpdateController::Instance();
    _controller->OnCurrentGameDynamicChanged += {this, &WeakDevicesAndroid::TryCreate};
}

void WeakDevicesAndroid::TryCreate() {
    // _created covers the time between showing the box and its confirmation, when another data
    // change must not open a second one.
    if (!IsWeakDevice() || IsConfirmed() || _created) {
        return;
    }
    CreateWindow();
}

void WeakDevicesAndroid::CreateWindow() {
    _created = true;
    NativeMessageWindow* box = NativeMessageWindow::CreatePopUp(
        Localization::GetText(title), Localization::GetText(message), Localization::GetText(ok));
    box->OnComplete += {this, &WeakDevicesAndroid::OnConfirmed};
}

void WeakDevicesAndroid::OnConfirmed() {
    // Once confirmed, further data changes have nothing to trigger; the controller may already be
    // gone.
    if (DynamicUpdateController* controller = _controller.Get()) {
        controller->OnCurrentGameDynamicChanged -= {this, &WeakDevicesAndroid::TryCreate};
    }
    Engine::PlayerPrefs::SetInt(PreferencesKeys::WEAK_DEVICE_CONFIRMED, 1);
    // Saved at once, so the confirmation does not depend on a later save.
    Engine::PlayerPrefs::Save();
}

void WeakDevicesAndroid::OnDestroy() {
    if (s_weakDevices->Get() != this) {
        return;
    }
    if (DynamicUpdateController* controller = _controller.Get()) {
        controller->OnCurrentGameDynamicChanged -= {this, &WeakDevicesAndroid::TryCreate};
    }
    *s_weakDevices = nullptr;
}

} // namespace VT
