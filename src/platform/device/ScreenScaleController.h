#pragma once

#include "app/ApplicationStage.h"
#include "core/lifetime/Singleton.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/HandlerList.h"
#include "engine/tasks/Task.h"

namespace VT {

class ApplicationStageController;
class ApplicationStageControllerSingleton;

struct ScreenSize {
    int x = 0;
    int y = 0;
    friend bool operator==(const ScreenSize&, const ScreenSize&) = default;
};

// The render resolution by stage: the base resolution in the main menu, the player's scale (50..100 %) in
// battles. On a weak device the base itself is 65 % of the screen's width. Kept across scene loads; the
// scale chosen in the settings takes effect at the next stage change.
class ScreenScaleController : public Engine::MonoBehaviour {
public:
    static constexpr float WeakDeviceWidthShare = 0.65F;

    static ScreenScaleController* Instance();
    static bool IsInitialized();

    // The coefficient is clamped to 50..100 percent of the base resolution.
    void Scaling(float coefficient);
    void Scaling(bool on);
    // Kept for the next stage change.
    void ChangeScale(float coefficient);

    ScreenSize InitialSize() const { return _initialSize; }
    ScreenSize CurrentSize() const { return _currentSize; }
    float ScalingCoeff() const { return _scalingCoeff; }
    float CurrentScalingCoeff = 100.0F;
    bool IsOnScaling = false;
    Engine::Event<void()> OnScaling;

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Initialize();
    Engine::Task<> ReadScaleAfterPermissions();
    void OnHolderChanged(Singleton<ApplicationStageControllerSingleton>* sender,
                         ApplicationStageControllerSingleton* oldValue, ApplicationStageControllerSingleton* newValue);
    void OnStageChanged(ApplicationStageController* sender, ApplicationStage oldValue, ApplicationStage newValue);
    void Follow(ApplicationStageControllerSingleton* holder);

    float _scalingCoeff = 75.0F;
    ScreenSize _initialSize;
    ScreenSize _currentSize;
    bool _registered = false;
    Engine::Ref<ApplicationStageController> _controller;
};

} // namespace VT
