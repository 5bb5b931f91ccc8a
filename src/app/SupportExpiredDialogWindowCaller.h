#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/perworld/PerWorld.h"

namespace VT {

class ApplicationStageTransitionBase;

// Tells the player once per run that the build is no longer supported, when its transition into the main
// menu has finished initialising.
class SupportExpiredDialogWindowCaller : public Engine::MonoBehaviour {
public:
    // The Ready-to-MainMenu transition to follow; set before the object wakes.
    Engine::Ref<ApplicationStageTransitionBase> Stage;

    static bool Showed() { return *_showed; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnCompleteInitialization();

    Engine::Ref<ApplicationStageTransitionBase> _stage;
    // Shared by every caller for the whole run, soft resets included.
    static Engine::PerWorld<bool> _showed;
};

} // namespace VT
