#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/VectorInt.h"

#include <functional>

namespace Engine {
class AspectRatioFitter;
}

namespace VT {

// Decides once, at start, how the menu canvases scale: a screen clearly narrower than the design keeps
// the design width and fits it, so nothing is cut at the sides; otherwise the scene's settings stay.
class ScreenRatioController : public Engine::MonoBehaviour {
public:
    struct RatioSettingsStruct {
        Engine::Vector2Int ScreenResolution;
        float Match = 0.0F;
        float CurrentRatio = 0.0F;
        float ReferenceRatio = 0.0F;
    };

    static ScreenRatioController* Instance() { return _instance.Get(); }

    Engine::Vector2Int _referenceResolution{1920, 1080};
    Engine::Vector2Int _currentResolution{1920, 1080};
    float _currentMatch = 1.0F;

    const RatioSettingsStruct& RatioSettings() const { return _ratioSettings; }
    bool IsInitialized() const { return _isInitialized; }
    void CalculateCurrentRatio();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    static inline Engine::Ref<ScreenRatioController> _instance;
    RatioSettingsStruct _ratioSettings;
    bool _isInitialized = false;
};

// Applies the controller's match and reference resolution to the canvas scaler of its object.
class SetCanvasScalerSettings : public Engine::MonoBehaviour {
public:
    void SetSettings();

protected:
    void Start() override { SetSettings(); }
};

// Hands the screen's ratio to an aspect-ratio fitter.
class SetRatioSettings : public Engine::MonoBehaviour {
public:
    Engine::Ref<Engine::AspectRatioFitter> _aspectRationFitter;
    void SetSettings();

protected:
    void Start() override { SetSettings(); }
};

// Switches between two prepared variants by how the screen's ratio compares with a reference.
class ScreenRatioChecker : public Engine::MonoBehaviour {
public:
    float _referenceRatio = 1.778F;
    std::function<void()> _currentRatioLargerThanReferenceRatio;
    std::function<void()> _currentRatioLessThanReferenceRatio;
    void InvokeEvents();

protected:
    void Start() override { InvokeEvents(); }
};

} // namespace VT
