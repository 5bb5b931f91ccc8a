/*
 * Sets the screen resolution from the application's stage. OnEnable watches the singleton that
 * holds the stage controller, Follow moves the stage subscription to whichever controller is
 * current, and OnStageChanged picks a percentage and hands it to Scaling. Scaling multiplies a
 * base size by it; Initialize measures that base once per world, before the first resolution
 * change, and keeps it in the shared statics. The player's percentage arrives later, from a
 * coroutine that waits for the permission check.
 */
#include "platform/device/ScreenScaleController.h"

#include "app/ApplicationStageController.h"
#include "app/StageTransitions.h"
#include "app/StartupGates.h"
#include "app/settings/GlobalGraphicsSettings.h"
#include "core/lifetime/DontDestroyOnLoadRegistry.h"
#include "core/preferences/PreferencesKeys.h"
#include "core/util/KLogger.h"
#include "engine/perworld/PerWorld.h"
#include "engine/render/Screen.h"
#include "engine/resources/PlayerPrefs.h"
#include "engine/tasks/WaitUntil.h"

#include <algorithm>

namespace VT {

namespace {
struct ScaleStatics {
    // The base size all controllers of this world share; zero means not measured yet.
    int CachedWidth = 0;
    int CachedHeight = 0;
    bool IsInitialized = false;
    Engine::Ref<ScreenScaleController> Instance;
};
Engine::PerWorld<ScaleStatics> s_scaleStatics;
} // namespace

ScreenScaleController* ScreenScaleController::Instance() {
    return s_scaleStatics->Instance.Get();
}

bool ScreenScaleController::IsInitialized() {
    return s_scaleStatics->IsInitialized;
}

// A duplicate is reported but keeps running; with _registered false, its OnDestroy leaves the
// instance and the resolution alone.
void ScreenScaleController::Start() {
    if (!s_scaleStatics->Instance) {
        s_scaleStatics->Instance = this;
        _registered = true;
    } else {
        KLogger::LogError("Duplicate instance of ScreenScaleController singleton!");
    }
    DontDestroyOnLoadRegistry::DontDestroyOnLoad(gameObject());
    StartCoroutine(ReadScaleAfterPermissions());
}

void ScreenScaleController::OnEnable() {
    ApplicationStageControllerSingleton::InstanceObservation().Subscribe(
        {this, &ScreenScaleController::OnHolderChanged});
    // A holder that already exists is followed at once; later ones come through OnHolderChanged.
    Follow(ApplicationStageControllerSingleton::InstanceObservation().Value());
}

void ScreenScaleController::OnDisable() {
    ApplicationStageControllerSingleton::InstanceObservation().Unsubscribe(
        {this, &ScreenScaleController::OnHolderChanged});
    Follow(nullptr);
}

void ScreenScaleController::OnDestroy() {
    // Only the registered instance puts the full base resolution back as it goes.
    if (_registered && s_scaleStatics->Instance.Get() == this) {
        s_scaleStatics->Instance = nullptr;
        Scaling(100.0F);
    }
}

Engine::Task<> ScreenScaleController::ReadScaleAfterPermissions() {
    // The asker may not exist yet, so a null instance counts as not checked and the wait goes on.
    // Until it ends, _scalingCoeff keeps its default of 75.
    Engine::WaitUntil checked([] {
        PermissionAsker* asker = PermissionAsker::Instance();
        return asker && asker->IsChecked;
    });
    co_await checked;
    _scalingCoeff = Engine::PlayerPrefs::GetFloat(PreferencesKeys::SCALING_COEFF_KEY, 100.0F);
}

void ScreenScaleController::OnHolderChanged(Singleton<ApplicationStageControllerSingleton>*,
                                            ApplicationStageControllerSingleton*,
                                            ApplicationStageControllerSingleton* newValue) {
    Follow(newValue);
}

// Drops the old controller's subscription before taking the new one, so a replaced controller can
// no longer change the resolution. Null just stops following.
void ScreenScaleController::Follow(ApplicationStageControllerSingleton* holder) {
    if (ApplicationStageController* old = _controller.Get()) {
        old->StageObservation().Unsubscribe({this, &ScreenScaleController::OnStageChanged});
    }
    _controller = holder ? holder->ApplicationStageController() : nullptr;
    if (ApplicationStageController* controller = _controller.Get()) {
        controller->StageObservation()
            .Subscribe({this, &ScreenScaleController::OnStageChanged})
            .Flush({this, &ScreenScaleController::OnStageChanged});
    }
}

void ScreenScaleController::OnStageChanged(ApplicationStageController*, ApplicationStage, ApplicationStage newValue) {
    float coefficient = 0;
    switch (newValue) {
    case ApplicationStage::MainMenu:
        coefficient = 100.0F;
        break;
    case ApplicationStage::RemoteBattle:
    case ApplicationStage::LocalBattle:
        coefficient = _scalingCoeff;
        break;
    default:
        // Other stages keep the resolution they were entered with.
        return;
    }
    CurrentScalingCoeff = coefficient;
    Scaling(coefficient);
}

void ScreenScaleController::Scaling(bool on) {
    CurrentScalingCoeff = on ? _scalingCoeff : 100.0F;
    Scaling(CurrentScalingCoeff);
}

// Stores the value unclamped and leaves the screen as it is; the limits are applied in Scaling.
void ScreenScaleController::ChangeScale(float coefficient) {
    _scalingCoeff = coefficient;
    CurrentScalingCoeff = coefficient;
}

void ScreenScaleController::Initialize() {
    ScaleStatics& statics = *s_scaleStatics;
    // Later calls must not measure again: the screen may already be scaled by then, and the base
    // would shrink with each change.
    if (statics.IsInitialized) {
        return;
    }
    statics.IsInitialized = true;
    if (statics.CachedWidth == 0 || statics.CachedHeight == 0) {
        statics.CachedWidth = Engine::Screen::width();
        statics.CachedHeight = Engine::Screen::height();
    }
    _initialSize = {statics.CachedWidth, statics.CachedHeight};
    if (GlobalGraphicsSettings::IsWeakDevice()) {
        // The height follows from the shortened width to keep the aspect ratio: 1920x1080 gives a
        // width of 1248 and a height of 702.
        const float aspect = static_cast<float>(Engine::Screen::width()) / static_cast<float>(Engine::Screen::height());
        const int width = static_cast<int>(static_cast<float>(Engine::Screen::width()) * WeakDeviceWidthShare);
        const int height = static_cast<int>(static_cast<float>(width) / aspect);
        statics.CachedWidth = width;
        statics.CachedHeight = height;
        _initialSize = {width, height};
    }
}

void ScreenScaleController::Scaling(float coefficient) {
    Initialize();
    // The base stays fixed for the run, whichever controller applies it.
    _initialSize = {s_scaleStatics->CachedWidth, s_scaleStatics->CachedHeight};
    // 30 is raised to 50 and 120 lowered to 100 before the division. Sizes are cut to whole
    // pixels: 702 at 75 % is 526.5 and becomes 526.
    const float c = std::clamp(coefficient, 50.0F, 100.0F) / 100.0F;
    _currentSize = {static_cast<int>(static_cast<float>(_initialSize.x) * c),
                    static_cast<int>(static_cast<float>(_initialSize.y) * c)};
    Engine::Screen::SetResolution(_currentSize.x, _currentSize.y);
    // Handlers run after the new size is in place, so they can read CurrentSize; IsOnScaling turns
    // true only after they return from the first change.
    OnScaling.Invoke();
    IsOnScaling = true;
}

} // namespace VT
