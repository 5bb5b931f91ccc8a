#pragma once

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>

namespace Engine {

// Scalar helpers in float. Game code relies on their exact edge behaviour (Sign(0) is 1, RoundToInt
// rounds halves to even, Repeat never returns length), so each function documents what it keeps.
class Mathf {
public:
    static constexpr float PI = 3.14159274F;
    // The smallest positive float (a denormal); Approximately uses 8 of it as its absolute floor.
    static constexpr float Epsilon = std::numeric_limits<float>::denorm_min();
    static constexpr float Infinity = std::numeric_limits<float>::infinity();
    static constexpr float NegativeInfinity = -std::numeric_limits<float>::infinity();
    static constexpr float Deg2Rad = PI * 2.0F / 360.0F;
    static constexpr float Rad2Deg = 1.0F / Deg2Rad;

    static float Abs(float f) { return std::fabs(f); }
    // Saturates for the one int without a positive counterpart.
    static int Abs(int value) {
        return value == std::numeric_limits<int>::min() ? std::numeric_limits<int>::max()
                                                        : (value < 0 ? -value : value);
    }
    static float Sqrt(float f) { return std::sqrt(f); }
    static float Pow(float f, float p) { return std::pow(f, p); }
    static float Exp(float power) { return std::exp(power); }
    static float Sin(float f) { return std::sin(f); }
    static float Cos(float f) { return std::cos(f); }
    static float Tan(float f) { return std::tan(f); }
    static float Asin(float f) { return std::asin(f); }
    static float Acos(float f) { return std::acos(f); }
    static float Atan(float f) { return std::atan(f); }
    static float Atan2(float y, float x) { return std::atan2(y, x); }
    static float Floor(float f) { return std::floor(f); }
    static float Ceil(float f) { return std::ceil(f); }
    // Rounds to the nearest integer; a value exactly halfway goes to the even neighbour (2.5 -> 2).
    static float Round(float f) { return static_cast<float>(RoundHalfEven(f)); }

    // Float-to-int conversions saturate at the int range; NaN gives 0 (a plain cast would be undefined).
    static int FloorToInt(float f) { return ToIntSaturated(std::floor(static_cast<double>(f))); }
    static int CeilToInt(float f) { return ToIntSaturated(std::ceil(static_cast<double>(f))); }
    static int RoundToInt(float f) { return ToIntSaturated(RoundHalfEven(f)); }

    static float Min(float a, float b) { return a < b ? a : b; }
    static float Max(float a, float b) { return a > b ? a : b; }
    static int Min(int a, int b) { return a < b ? a : b; }
    static int Max(int a, int b) { return a > b ? a : b; }
    // Empty lists give 0.
    static float Min(std::initializer_list<float> values) { return values.size() == 0 ? 0.0F : std::min(values); }
    static float Max(std::initializer_list<float> values) { return values.size() == 0 ? 0.0F : std::max(values); }
    static int Min(std::initializer_list<int> values) { return values.size() == 0 ? 0 : std::min(values); }
    static int Max(std::initializer_list<int> values) { return values.size() == 0 ? 0 : std::max(values); }

    // 1 for zero and positive values, -1 for negative ones.
    static float Sign(float f) { return f >= 0.0F ? 1.0F : -1.0F; }

    static float Clamp(float value, float min, float max) {
        if (value < min) {
            return min;
        }
        if (value > max) {
            return max;
        }
        return value;
    }
    static int Clamp(int value, int min, int max) {
        if (value < min) {
            return min;
        }
        if (value > max) {
            return max;
        }
        return value;
    }
    static float Clamp01(float value) { return Clamp(value, 0.0F, 1.0F); }

    // Relative tolerance of one millionth of the larger magnitude, with a tiny absolute floor.
    static bool Approximately(float a, float b) {
        return Abs(b - a) < Max(0.000001F * Max(Abs(a), Abs(b)), Epsilon * 8.0F);
    }

    static float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    static float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    // 0 when a equals b.
    static float InverseLerp(float a, float b, float value) { return a != b ? Clamp01((value - a) / (b - a)) : 0.0F; }

    // Wraps t into [0, length).
    static float Repeat(float t, float length) { return Clamp(t - Floor(t / length) * length, 0.0F, length); }
    // Bounces t between 0 and length.
    static float PingPong(float t, float length) {
        t = Repeat(t, length * 2.0F);
        return length - Abs(t - length);
    }

    // Shortest signed difference between two angles in degrees, in (-180, 180].
    static float DeltaAngle(float current, float target) {
        float delta = Repeat(target - current, 360.0F);
        if (delta > 180.0F) {
            delta -= 360.0F;
        }
        return delta;
    }
    static float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

    // Moves towards target by at most maxDelta, never past it; a negative maxDelta moves away.
    static float MoveTowards(float current, float target, float maxDelta) {
        if (Abs(target - current) <= maxDelta) {
            return target;
        }
        return current + Sign(target - current) * maxDelta;
    }
    static float MoveTowardsAngle(float current, float target, float maxDelta) {
        const float delta = DeltaAngle(current, target);
        if (-maxDelta < delta && delta < maxDelta) {
            return target;
        }
        return MoveTowards(current, current + delta, maxDelta);
    }

    // Hermite interpolation between from and to with zero slopes at both ends; t is clamped.
    static float SmoothStep(float from, float to, float t) {
        t = Clamp01(t);
        t = -2.0F * t * t * t + 3.0F * t * t;
        return to * t + from * (1.0F - t);
    }

    // Critically damped spring towards target. Never overshoots the target; maxSpeed caps the speed
    // (pass Infinity for none); deltaTime is the frame's time step (usually Time::deltaTime()).
    static float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                            float deltaTime);

private:
    static double RoundHalfEven(float f) {
        const double value = f;
        const double floor = std::floor(value);
        const double fraction = value - floor;
        if (fraction < 0.5) {
            return floor;
        }
        if (fraction > 0.5) {
            return floor + 1.0;
        }
        return std::fmod(floor, 2.0) == 0.0 ? floor : floor + 1.0;
    }
    static int ToIntSaturated(double value) {
        if (std::isnan(value)) {
            return 0;
        }
        if (value <= static_cast<double>(std::numeric_limits<int>::min())) {
            return std::numeric_limits<int>::min();
        }
        if (value >= static_cast<double>(std::numeric_limits<int>::max())) {
            return std::numeric_limits<int>::max();
        }
        return static_cast<int>(value);
    }
};

} // namespace Engine
