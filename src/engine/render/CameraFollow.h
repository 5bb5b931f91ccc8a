#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"

#include <optional>

namespace Engine {

// Keeps its object (a camera's) at an offset from a target after every frame's updates. While follow is off
// it holds still; an axis override replaces that coordinate of the target's position (a value to hold, none
// to track the target again).
class CameraFollow : public MonoBehaviour {
public:
    Transform* target() const { return _target.Get(); }
    void setTarget(Transform* value) { _target = value; }
    const Vector3& offset() const { return _offset; }
    void setOffset(const Vector3& value) { _offset = value; }
    bool follow() const { return _follow; }
    void setFollow(bool value) { _follow = value; }

    void setTargetAxisOverrides(std::optional<float> x, std::optional<float> y, std::optional<float> z) {
        _overrides[0] = x;
        _overrides[1] = y;
        _overrides[2] = z;
    }
    // 0, 1, 2 for x, y, z.
    std::optional<float> targetAxisOverride(int axis) const { return _overrides[axis]; }
    // The target's position with the overrides applied; the object's own position less the offset without a
    // target.
    Vector3 TargetPoint() const;

protected:
    void LateUpdate() override;

private:
    Ref<Transform> _target;
    Vector3 _offset;
    bool _follow = true;
    std::optional<float> _overrides[3];
};

} // namespace Engine
