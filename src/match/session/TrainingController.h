#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/tasks/Task.h"

#include <vector>

namespace VT {

// The training arena's practice targets: once the session runs its mode, one idle bot per place while there
// is room, each marked to come back after it dies.
class TrainingController : public Engine::MonoBehaviour {
public:
    std::vector<Engine::Ref<Engine::Transform>> _idleBotSpawns;

protected:
    void Start() override;

private:
    Engine::Task<> AddBots();
};

} // namespace VT
