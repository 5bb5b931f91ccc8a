#pragma once

// Turns every cast of the local avatar into the trigger "Attack", once the avatar exists.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/tasks/Task.h"

namespace VT::Gameplay::Model {
class AbilitiesBehaviour;
}

namespace VT::Tutorial {

class WaitAttack : public Engine::MonoBehaviour {
    VT_REFLECTABLE(WaitAttack);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Task<> Attach();
    void OnEndCast(bool broken);

    Engine::Ref<Gameplay::Model::AbilitiesBehaviour> _hand;
};

} // namespace VT::Tutorial
