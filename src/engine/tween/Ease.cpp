/*
 * Turns linear progress into eased progress with pure functions that keep no state between calls.
 * EvaluateEase first replaces a negative parameter with the default overshoot and amplitude, then
 * picks one formula by enumerator; the bounce, elastic and flash families share the helpers above
 * it. The back and elastic curves can leave the range 0..1 even when t stays inside it, so callers
 * must not treat the result as bounded.
 */
#include "engine/tween/Ease.h"

#include "engine/math/Mathf.h"

#include <cmath>

namespace Engine {

namespace {

constexpr float Pi = 3.14159265358979F;

// Four parabolas that meet at height 1, since 7.5625 is 2.75 squared. Each later arc moves t to
// its own centre and adds its lowest height: at t = 2/2.75 the second arc has an offset of
// 0.5/2.75, giving 0.25 + 0.75 = 1. Factor, offsets and heights must change together or the curve
// jumps at a joint.
float OutBounce(float t) {
    if (t < 1.0F / 2.75F) {
        return 7.5625F * t * t;
    }
    if (t < 2.0F / 2.75F) {
        t -= 1.5F / 2.75F;
        return 7.5625F * t * t + 0.75F;
    }
    if (t < 2.5F / 2.75F) {
        t -= 2.25F / 2.75F;
        return 7.5625F * t * t + 0.9375F;
    }
    t -= 2.625F / 2.75F;
    return 7.5625F * t * t + 0.984375F;
}

// Phase shift that makes the sine equal -1/amplitude at offset zero, so amplitude times sine is -1
// there and the elastic curves join their end values. asin(1) also yields period / 4, so the
// branches agree at amplitude 1; below 1, asin would get an argument above 1 and return NaN.
float ElasticShift(float amplitude, float period) {
    return amplitude <= 1.0F ? period / 4.0F : period / (2.0F * Pi) * std::asin(1.0F / amplitude);
}

float Flash(Ease ease, float t, float flashes) {
    const int count = Mathf::Max(1, static_cast<int>(std::lround(flashes)));
    // An odd count finishes at the end value and an even count back at the start, as the last
    // segment's direction demands.
    if (t >= 1.0F) {
        return count % 2 == 1 ? 1.0F : 0.0F;
    }
    if (t <= 0.0F) {
        return 0.0F;
    }
    const float scaled = t * static_cast<float>(count);
    // Rounding can lift scaled to count when t is just under 1, so the index is capped. With count
    // 3 and t = 0.4, scaled is 1.2, segment 1 and u 0.2; odd segments run back, so plain Flash
    // gives 1 - 0.2 = 0.8.
    const int segment = Mathf::Min(static_cast<int>(scaled), count - 1);
    const float u = scaled - static_cast<float>(segment);
    float shaped = u;
    switch (ease) {
    case Ease::InFlash:
        shaped = u * u;
        break;
    case Ease::OutFlash:
        shaped = u * (2.0F - u);
        break;
    case Ease::InOutFlash:
        shaped = u < 0.5F ? 2.0F * u * u : -1.0F + (4.0F - 2.0F * u) * u;
        break;
    default:
        break;
    }
    return segment % 2 == 0 ? shaped : 1.0F - shaped;
}

} // namespace

float EvaluateEase(Ease ease, float t, float parameter, float period) {
    const float s = parameter < 0.0F ? 1.70158F : parameter;
    // An amplitude below 1 is raised to 1, but an overshoot of 0 is kept, which turns InBack into
    // t cubed.
    const float amplitude = parameter < 0.0F ? 1.0F : Mathf::Max(parameter, 1.0F);
    switch (ease) {
    case Ease::Linear:
        return t;
    case Ease::InSine:
        return 1.0F - std::cos(t * Pi / 2.0F);
    case Ease::OutSine:
        return std::sin(t * Pi / 2.0F);
    case Ease::InOutSine:
        return -(std::cos(Pi * t) - 1.0F) / 2.0F;
    case Ease::InQuad:
        return t * t;
    case Ease::OutQuad:
        return t * (2.0F - t);
    case Ease::InOutQuad:
        return t < 0.5F ? 2.0F * t * t : -1.0F + (4.0F - 2.0F * t) * t;
    case Ease::InCubic:
        return t * t * t;
    case Ease::OutCubic: {
        const float u = t - 1.0F;
        return u * u * u + 1.0F;
    }
    case Ease::InOutCubic:
        return t < 0.5F ? 4.0F * t * t * t : (t - 1.0F) * (2.0F * t - 2.0F) * (2.0F * t - 2.0F) + 1.0F;
    case Ease::InQuart:
        return t * t * t * t;
    case Ease::OutQuart: {
        const float u = t - 1.0F;
        return 1.0F - u * u * u * u;
    }
    case Ease::InOutQuart: {
        const float u = t - 1.0F;
        return t < 0.5F ? 8.0F * t * t * t * t : 1.0F - 8.0F * u * u * u * u;
    }
    case Ease::InQuint:
        return t * t * t * t * t;
    case Ease::OutQuint: {
        const float u = t - 1.0F;
        return 1.0F + u * u * u * u * u;
    }
    case Ease::InOutQuint: {
        const float u = t - 1.0F;
        return t < 0.5F ? 16.0F * t * t * t * t * t : 1.0F + 16.0F * u * u * u * u * u;
    }
    case Ease::InExpo:
        // The bare formula still gives 2^-10, about 0.001, at t = 0, so the start is returned
        // exactly; OutExpo does the same at its end.
        return t <= 0.0F ? 0.0F : std::pow(2.0F, 10.0F * (t - 1.0F));
    case Ease::OutExpo:
        return t >= 1.0F ? 1.0F : 1.0F - std::pow(2.0F, -10.0F * t);
    case Ease::InOutExpo:
        if (t <= 0.0F) {
            return 0.0F;
        }
        if (t >= 1.0F) {
            return 1.0F;
        }
        return t < 0.5F ? std::pow(2.0F, 20.0F * t - 10.0F) / 2.0F : (2.0F - std::pow(2.0F, -20.0F * t + 10.0F)) / 2.0F;
    case Ease::InCirc:
        // Max keeps the root's argument from going negative, and the result from being NaN, when t
        // lies outside 0..1.
        return 1.0F - std::sqrt(Mathf::Max(0.0F, 1.0F - t * t));
    case Ease::OutCirc: {
        const float u = t - 1.0F;
        return std::sqrt(Mathf::Max(0.0F, 1.0F - u * u));
    }
    case Ease::InOutCirc:
        return t < 0.5F ? (1.0F - std::sqrt(Mathf::Max(0.0F, 1.0F - 4.0F * t * t))) / 2.0F
                        : (std::sqrt(Mathf::Max(0.0F, 1.0F - (2.0F - 2.0F * t) * (2.0F - 2.0F * t))) + 1.0F) / 2.0F;
    case Ease::InBack:
        return t * t * ((s + 1.0F) * t - s);
    case Ease::OutBack: {
        const float u = t - 1.0F;
        return u * u * ((s + 1.0F) * u + s) + 1.0F;
    }
    case Ease::InOutBack: {
        const float s2 = s * 1.525F;
        const float u = 2.0F * t;
        if (u < 1.0F) {
            return u * u * ((s2 + 1.0F) * u - s2) / 2.0F;
        }
        const float v = u - 2.0F;
        return (v * v * ((s2 + 1.0F) * v + s2) + 2.0F) / 2.0F;
    }
    case Ease::InBounce:
        return 1.0F - OutBounce(1.0F - t);
    case Ease::OutBounce:
        return OutBounce(t);
    case Ease::InOutBounce:
        return t < 0.5F ? (1.0F - OutBounce(1.0F - 2.0F * t)) / 2.0F : (1.0F + OutBounce(2.0F * t - 1.0F)) / 2.0F;
    case Ease::InElastic: {
        // The decaying sine does not reach both ends exactly, so they are returned directly.
        if (t <= 0.0F || t >= 1.0F) {
            return t <= 0.0F ? 0.0F : 1.0F;
        }
        const float p = period > 0.0F ? period : 0.3F;
        const float shift = ElasticShift(amplitude, p);
        const float u = t - 1.0F;
        return -(amplitude * std::pow(2.0F, 10.0F * u) * std::sin((u - shift) * (2.0F * Pi) / p));
    }
    case Ease::OutElastic: {
        if (t <= 0.0F || t >= 1.0F) {
            return t <= 0.0F ? 0.0F : 1.0F;
        }
        const float p = period > 0.0F ? period : 0.3F;
        const float shift = ElasticShift(amplitude, p);
        return amplitude * std::pow(2.0F, -10.0F * t) * std::sin((t - shift) * (2.0F * Pi) / p) + 1.0F;
    }
    case Ease::InOutElastic: {
        if (t <= 0.0F || t >= 1.0F) {
            return t <= 0.0F ? 0.0F : 1.0F;
        }
        const float p = period > 0.0F ? period : 0.45F;
        const float shift = ElasticShift(amplitude, p);
        // u runs from -1 to 1 and both halves give 0.5 at u = 0, where amplitude times sine is -1.
        const float u = 2.0F * t - 1.0F;
        if (u < 0.0F) {
            return -0.5F * amplitude * std::pow(2.0F, 10.0F * u) * std::sin((u - shift) * (2.0F * Pi) / p);
        }
        return amplitude * std::pow(2.0F, -10.0F * u) * std::sin((u - shift) * (2.0F * Pi) / p) * 0.5F + 1.0F;
    }
    case Ease::Flash:
    case Ease::InFlash:
    case Ease::OutFlash:
    case Ease::InOutFlash:
        return Flash(ease, t, parameter < 0.0F ? 1.0F : parameter);
    }
    // Reached for numbers that match no enumerator.
    return t;
}

} // namespace Engine
