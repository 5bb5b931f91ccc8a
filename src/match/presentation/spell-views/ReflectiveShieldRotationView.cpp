/*
 * Spins a shield around its own axis while it follows its original parent's position but not its
 * rotation: Awake remembers the parent, activation detaches the shield and starts a per-frame
 * coroutine, and deactivation attaches it again and stops the coroutine.
 */
#include "match/presentation/spell-views/ReflectiveShieldRotationView.h"

#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/time/Time.h"

namespace VT::Gameplay::View {

void ReflectiveShieldRotationView::Awake() {
    _parent = transform().parent();
}

void ReflectiveShieldRotationView::ActivateReflectiveShiled(float rotationSpeed) {
    transform().SetParent(nullptr, true);
    // Without this, a second activation would leave two loops running, and the shield would turn
    // by both speeds.
    StopCoroutine(_follow);
    _follow = StartCoroutine(Follow(rotationSpeed));
}

void ReflectiveShieldRotationView::DeactivateReflectiveShield() {
    transform().SetParent(_parent.Get(), true);
    StopCoroutine(_follow);
}

Engine::Task<> ReflectiveShieldRotationView::Follow(float rotationSpeed) {
    while (true) {
        if (const Engine::Transform* parent = _parent.Get()) {
            transform().setPosition(parent->position());
        }
        // Multiplying on the right turns about the shield's own down axis. Scaling by frame time
        // keeps the speed steady: 90 over a 0.02 s frame adds an angle of 1.8. With the parent
        // gone, the shield keeps spinning in place.
        transform().setRotation(transform().rotation() *
                                Engine::Quaternion::AngleAxis(rotationSpeed * Engine::Time::deltaTime(),
                                                              Engine::Vector3::down));
        co_await Engine::NextFrame();
    }
}

} // namespace VT::Gameplay::View
