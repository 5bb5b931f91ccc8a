#include "engine/math/Mathf.h"

namespace Engine {

float Mathf::SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                        float deltaTime) {
    smoothTime = Max(0.0001F, smoothTime);
    const float omega = 2.0F / smoothTime;
    const float x = omega * deltaTime;
    // Padé-style approximation of exp(-x), stable for large steps.
    const float exp = 1.0F / (1.0F + x + 0.48F * x * x + 0.235F * x * x * x);
    float change = current - target;
    const float originalTo = target;

    const float maxChange = maxSpeed * smoothTime;
    change = Clamp(change, -maxChange, maxChange);
    target = current - change;

    const float temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * exp;
    float output = target + (change + temp) * exp;

    // Arrived or would pass the target: stop on it. The velocity is zero there; computing it as a
    // difference over deltaTime would give NaN for a zero step.
    if ((originalTo - current > 0.0F) == (output > originalTo)) {
        output = originalTo;
        currentVelocity = 0.0F;
    }
    return output;
}

} // namespace Engine
