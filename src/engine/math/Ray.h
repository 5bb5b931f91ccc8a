#pragma once

#include "engine/math/Vector3.h"

namespace Engine {

// Half-line from origin along a unit direction (normalised on construction and on set).
class Ray {
public:
    constexpr Ray() = default;
    Ray(const Vector3& origin, const Vector3& direction) : _origin(origin), _direction(direction.normalized()) {}

    const Vector3& origin() const { return _origin; }
    void setOrigin(const Vector3& origin) { _origin = origin; }
    const Vector3& direction() const { return _direction; }
    void setDirection(const Vector3& direction) { _direction = direction.normalized(); }

    Vector3 GetPoint(float distance) const { return _origin + _direction * distance; }

private:
    Vector3 _origin;
    Vector3 _direction;
};

} // namespace Engine
