#pragma once

#include "core/lifetime/Singleton.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/perworld/PerWorld.h"
#include "engine/reflect/Delegate.h"
#include "engine/reflect/Reflect.h"
#include "engine/tasks/Task.h"

#include <cstdint>
#include <string>

namespace VT {

class EnvironmentSingleton;
class Telemetry;

// Shows the privacy update dialog in the menu when the required consent version rises above the one the
// player accepted, while nothing else is going on (no search, no stage transition); its button accepts.
class PptosVersionObserver : public Engine::MonoBehaviour {
    VT_REFLECTABLE(PptosVersionObserver);

public:
    // Seconds after Continue before another update dialog may open.
    float _profileUpdateDelay = 5.0F;

    // Whether an update dialog is up (shared by every observer).
    static bool IsPopupInProgress();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::Task<> CheckTask();
    Engine::Task<> ResetPopupInProgress();
    void OnEnvironmentHolderChanged(Singleton<EnvironmentSingleton>* sender, EnvironmentSingleton* oldValue,
                                    EnvironmentSingleton* newValue);
    void OnPptosVersionChanged(std::int32_t oldValue, std::int32_t newValue);
    void ShowUpdateDialog();

    Engine::Ref<VT::Telemetry> _telemetry;
    // Soft-reset state: a reset clears it with the dialogs.
    static Engine::PerWorld<bool> _isPptosPoppupInProgress;
};

// Sits beside a link component on a dialog's text and reports every policy link clicked there to the gate.
class DialogWindowPptosHelper : public Engine::MonoBehaviour {
protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnLinkClicked(std::string link);

    Engine::Delegate<void(std::string)> _onLink{this, &DialogWindowPptosHelper::OnLinkClicked};
    bool _subscribed = false;
};

// Switches the canvas on its object to a screen overlay once a consent is stored.
class SetRenderModeToOverlayAfterPPTOS : public Engine::MonoBehaviour {
protected:
    void Start() override;

private:
    Engine::Task<> WaitAccepted();
};

} // namespace VT
