/*
 * Waits for a screen scaler, subscribes to its scaling event and passes its current size to the
 * menu blur.
 */
#include "platform/client/SetBlurSettings.h"

#include "engine/tasks/WaitUntil.h"
#include "menu/shell/BlurImageGenerator.h"
#include "platform/device/ScreenScaleController.h"

namespace VT {

void SetBlurSettings::Start() {
    StartCoroutine(WaitForScaler());
}

Engine::Task<> SetBlurSettings::WaitForScaler() {
    Engine::WaitUntil scaler([] { return ScreenScaleController::Instance() != nullptr; });
    co_await scaler;
    _scaler = ScreenScaleController::Instance();
    _scaler.Get()->OnScaling.Subscribe({this, &SetBlurSettings::Apply});
    // If scaling is already on when the subscription is made, the size is taken at once and not at
    // the next event.
    if (_scaler.Get()->IsOnScaling) {
        Apply();
    }
}

void SetBlurSettings::Apply() {
    const ScreenScaleController* scaler = _scaler.Get();
    if (Shell::BlurImageGenerator* blur = Shell::BlurImageGenerator::Instance(); scaler && blur) {
        const ScreenSize size = scaler->CurrentSize();
        blur->SetResolution({size.x, size.y});
    }
}

void SetBlurSettings::OnDestroy() {
    // No scaler means there is no subscription to undo.
    if (ScreenScaleController* scaler = _scaler.Get()) {
        scaler->OnScaling.Unsubscribe({this, &SetBlurSettings::Apply});
    }
    _scaler = nullptr;
}

} // namespace VT
