#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/tasks/Task.h"

namespace VT::Shell {

// The back key in the menu: closes the top window when it may be closed; otherwise two presses at most
// `_doubleTapTime` apart send the app to the background. Inert during the hard tutorial, before the window
// registry exists and while an end-of-match results or rewards window is open.
class BackButtonListener : public Engine::MonoBehaviour {
public:
    float _doubleTapTime = 0.5F;

protected:
    void Start() override;
    void Update() override;

private:
    Engine::Task<> WaitForRegistry();

    bool _ready = false;
    float _lastTapTime = 0.0F;
};

} // namespace VT::Shell
