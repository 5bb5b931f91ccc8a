#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/tasks/Task.h"

#include <string>

namespace VT::Model {

// Puts an instance of an object template under its own object a while after it starts (the battle's
// loading view, by default), keeping the instance's world placement. A path that names no template gives
// no instance.
class WaitAndInstantiateTemplateIntoSelf : public Engine::MonoBehaviour {
public:
    std::string WayToTemplate = "Templates/BattleLoadingView";
    // Seconds of game time.
    float WaitTime = 1.0F;

protected:
    void Start() override;

private:
    Engine::Task<> WaitAndInstantiate();
};

} // namespace VT::Model
