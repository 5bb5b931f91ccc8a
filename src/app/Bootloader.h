#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/tasks/Task.h"

namespace VT {

// Starts everything from the first scene, at every (re)start: fixes the process-wide settings, releases the
// consent gate, waits for the storage check, clears the first-run flag and asks the stage machine for Ready.
// It then removes itself; its object stays.
class Bootloader : public Engine::MonoBehaviour {
protected:
    void Start() override;

private:
    Engine::Task<> Boot();
};

} // namespace VT
