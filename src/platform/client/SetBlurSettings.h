#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/tasks/Task.h"

namespace VT {

class ScreenScaleController;

// Keeps the menu blur's working size in step with the render size the screen scaler applies.
class SetBlurSettings : public Engine::MonoBehaviour {
protected:
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Task<> WaitForScaler();
    void Apply();

    Engine::Ref<ScreenScaleController> _scaler;
};

} // namespace VT
