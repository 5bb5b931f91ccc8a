#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/reflect/HandlerList.h"

#include <string>

namespace VT {

// The avatar's relay for a super ability offer: objectives raise Activate (an ability id, empty for a random
// choice) and the avatar's crystal offer listens.
class SuperabilityActivator : public Engine::MonoBehaviour {
public:
    Engine::Event<void(std::string abilityId)> Activate;
};

} // namespace VT
