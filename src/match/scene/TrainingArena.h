#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/tasks/Task.h"

namespace VT::MatchScene {

// The training's places in the battle scene, one child object per place. One scene serves every mode, so the
// places wait for the session's running mode: in a training match the server's TrainingController fills them
// with idle bots that come back after they die; in any other match, and on a client, they stay empty.
class TrainingArena : public Engine::MonoBehaviour {
protected:
    void Start() override;

private:
    Engine::Task<> AddController();
};

} // namespace VT::MatchScene
