#pragma once

// The vector operations Vector2 and Vector3 share, written once over the vector type. Internal to the math
// library: include it from the vectors' .cpp files only.

#include "engine/math/Mathf.h"

namespace Engine::Detail {

template <class V> V Reflect(const V& inDirection, const V& inNormal) {
    return -2.0F * V::Dot(inNormal, inDirection) * inNormal + inDirection;
}

template <class V> V ClampMagnitude(const V& vector, float maxLength) {
    const float sqrMag = vector.sqrMagnitude();
    if (sqrMag > maxLength * maxLength) {
        return vector / Mathf::Sqrt(sqrMag) * maxLength;
    }
    return vector;
}

template <class V>
V SmoothDamp(const V& current, V target, V& currentVelocity, float smoothTime, float maxSpeed, float deltaTime) {
    smoothTime = Mathf::Max(0.0001F, smoothTime);
    const float omega = 2.0F / smoothTime;
    const float x = omega * deltaTime;
    const float exp = 1.0F / (1.0F + x + 0.48F * x * x + 0.235F * x * x * x);

    V change = current - target;
    const V originalTo = target;
    const float maxChange = maxSpeed * smoothTime;
    const float sqrMag = change.sqrMagnitude();
    if (sqrMag > maxChange * maxChange) {
        change = change / Mathf::Sqrt(sqrMag) * maxChange;
    }
    target = current - change;

    const V temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * exp;
    V output = target + (change + temp) * exp;

    // Would pass the target: stop on it with zero velocity (see Mathf::SmoothDamp).
    if (V::Dot(originalTo - current, output - originalTo) > 0.0F) {
        output = originalTo;
        currentVelocity = V::zero;
    }
    return output;
}

} // namespace Engine::Detail
