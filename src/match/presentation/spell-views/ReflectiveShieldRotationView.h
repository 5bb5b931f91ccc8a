#pragma once

// A reflective shield's visual while the shield holds: at its owner's position, spinning about its own vertical
// axis and free of the owner's turns; back under its owner when the shield ends.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/tasks/Task.h"

namespace Engine {
class Transform;
}

namespace VT::Gameplay::View {

class ReflectiveShieldRotationView : public Engine::MonoBehaviour {
public:
    // Degrees per second.
    void ActivateReflectiveShiled(float rotationSpeed);
    void DeactivateReflectiveShield();

    bool Following() const { return _follow.IsRunning(); }

protected:
    void Awake() override;

private:
    Engine::Task<> Follow(float rotationSpeed);

    Engine::Ref<Engine::Transform> _parent;
    Engine::TaskHandle _follow;
};

} // namespace VT::Gameplay::View
