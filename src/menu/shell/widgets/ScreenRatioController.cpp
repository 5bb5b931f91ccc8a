/*
 * Compares the screen's width-to-height ratio with the design's and passes the outcome on to
 * canvas scalers and ratio fitters. One controller, reached through a static reference set in
 * Awake, holds the result; both SetSettings methods read it there and have it computed first if
 * the controller's own Start has not run. ScreenRatioChecker needs no controller and measures the
 * screen itself.
 */
#include "menu/shell/widgets/ScreenRatioController.h"

#include "core/lifetime/DontDestroyOnLoadRegistry.h"
#include "core/util/KLogger.h"
#include "engine/core/GameObject.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutGroup.h"

#include <cmath>

namespace VT {

namespace {
// The casts come before the division, since whole-number division would turn 1920 / 1080 into 1.
float ScreenRatio() {
    return static_cast<float>(Engine::Screen::width()) / static_cast<float>(Engine::Screen::height());
}
} // namespace

void ScreenRatioController::Awake() {
    // A second controller only logs and stays out, so the first remains the instance.
    if (_instance && _instance.Get() != this) {
        KLogger::LogError("Duplicate instance of ScreenRatioController singleton!");
        return;
    }
    _instance = this;
    DontDestroyOnLoadRegistry::DontDestroyOnLoad(gameObject());
}

void ScreenRatioController::Start() {
    CalculateCurrentRatio();
}

void ScreenRatioController::OnDestroy() {
    // The end of a duplicate must not clear the reference to the registered controller.
    if (_instance.Get() == this) {
        _instance = nullptr;
    }
}

void ScreenRatioController::CalculateCurrentRatio() {
    const float c = ScreenRatio();
    const float d = static_cast<float>(_referenceResolution.x) / static_cast<float>(_referenceResolution.y);
    // A screen that is wider, or narrower by no more than 0.01, leaves the resolution and match
    // fields as they were set.
    if (c < d && std::fabs(c - d) > 0.01F) {
        _currentResolution = {Engine::Screen::width(), Engine::Screen::height()};
        _currentMatch = 0.0F;
        // The height is scaled before the width is overwritten, because it needs the screen's real
        // width: 1024 x 768 gives 1920 / 1024 * 768 = 1440, so the result is 1920 x 1440.
        _currentResolution.y =
            static_cast<int>(static_cast<float>(_referenceResolution.x) / static_cast<float>(_currentResolution.x) *
                             static_cast<float>(_currentResolution.y));
        _currentResolution.x = _referenceResolution.x;
    }
    _ratioSettings = {_currentResolution, _currentMatch, c, d};
    _isInitialized = true;
}

void SetCanvasScalerSettings::SetSettings() {
    ScreenRatioController* controller = ScreenRatioController::Instance();
    if (!controller) {
        KLogger::Log("ScreenRatioController is null");
        return;
    }
    auto* scaler = GetComponent<Engine::CanvasScaler>();
    if (!scaler) {
        return;
    }
    // A canvas that starts in the frame the controller is made in may start before it.
    if (!controller->IsInitialized()) {
        controller->CalculateCurrentRatio();
    }
    const auto& settings = controller->RatioSettings();
    scaler->setMatchWidthOrHeight(settings.Match);
    scaler->setReferenceResolution(
        {static_cast<float>(settings.ScreenResolution.x), static_cast<float>(settings.ScreenResolution.y)});
}

// Without a controller there is no ratio to hand on: the fitter keeps its own.
void SetRatioSettings::SetSettings() {
    ScreenRatioController* controller = ScreenRatioController::Instance();
    if (!controller) {
        KLogger::Log("ScreenRatioController is null");
        return;
    }
    if (!controller->IsInitialized()) {
        controller->CalculateCurrentRatio();
    }
    if (_aspectRationFitter) {
        _aspectRationFitter->setAspectRatio(controller->RatioSettings().CurrentRatio);
    }
}

void ScreenRatioChecker::InvokeEvents() {
    // Against 1.778, a ratio of 2.0 counts as larger, while 1.8 is within the 0.03 margin and
    // takes the other branch, as an equal ratio does.
    if (ScreenRatio() - _referenceRatio > 0.03F) {
        if (_currentRatioLargerThanReferenceRatio) {
            _currentRatioLargerThanReferenceRatio();
        }
    } else if (_currentRatioLessThanReferenceRatio) {
        _currentRatioLessThanReferenceRatio();
    }
}

} // namespace VT
