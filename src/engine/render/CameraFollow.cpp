/*
 * Moves the object in LateUpdate to TargetPoint() plus the offset, with overrides replacing single
 * coordinates.
 */
#include "engine/render/CameraFollow.h"

namespace Engine {

Vector3 CameraFollow::TargetPoint() const {
    const Transform* target = _target.Get();
    // Less the offset, so adding it back in LateUpdate gives the present position.
    Vector3 point = target ? target->position() : transform().position() - _offset;
    float* axes[3] = {&point.x, &point.y, &point.z};
    for (int axis = 0; axis < 3; ++axis) {
        if (_overrides[axis]) {
            *axes[axis] = *_overrides[axis];
        }
    }
    return point;
}

void CameraFollow::LateUpdate() {
    if (_follow && _target) {
        transform().setPosition(TargetPoint() + _offset);
    }
}

} // namespace Engine
