/*
 * Evaluates a piecewise cubic curve over keys that stay sorted by time. Construction and setKeys
 * sort the list and AddKey inserts in place, because the binary searches here rely on that order.
 * Evaluate settles empty and zero-length curves, folds a time outside the keys back between them
 * by the pre or post wrap mode, and hands it to EvaluateInRange, which finds the segment and
 * blends its two keys.
 */
#include "engine/math/AnimationCurve.h"

#include "engine/math/Mathf.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Engine {
namespace {

bool EarlierThan(const Keyframe& a, const Keyframe& b) {
    return a.time < b.time;
}

// Brings a time outside [start, end] back into it according to the wrap mode.
float Wrap(float time, float start, float end, WrapMode mode) {
    const float length = end - start;
    switch (mode) {
    case WrapMode::Loop:
        return start + Mathf::Repeat(time - start, length);
    case WrapMode::PingPong:
        return start + Mathf::PingPong(time - start, length);
    default:
        return Mathf::Clamp(time, start, end);
    }
}

} // namespace

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> keys) : AnimationCurve(std::vector<Keyframe>(keys)) {}

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) {
    setKeys(std::move(keys));
}

void AnimationCurve::setKeys(std::vector<Keyframe> keys) {
    // Keys sharing a time all survive here, unlike in AddKey. The last of them starts the next
    // segment, so the curve jumps at that time.
    std::stable_sort(keys.begin(), keys.end(), EarlierThan);
    _keys = std::move(keys);
}

int AnimationCurve::AddKey(const Keyframe& key) {
    // lower_bound yields the first key not earlier than the new one, so an equal time can only sit
    // there. With times 0, 1, 2, adding 1.5 returns 2 and adding 1 returns -1.
    const auto at = std::lower_bound(_keys.begin(), _keys.end(), key, EarlierThan);
    if (at != _keys.end() && at->time == key.time) {
        return -1;
    }
    // Taken before the insert, which invalidates the iterator.
    const auto index = at - _keys.begin();
    _keys.insert(at, key);
    return static_cast<int>(index);
}

bool AnimationCurve::RemoveKey(int index) {
    if (index < 0 || index >= length()) {
        return false;
    }
    _keys.erase(_keys.begin() + index);
    return true;
}

float AnimationCurve::Evaluate(float time) const {
    if (_keys.empty()) {
        return 0.0F;
    }
    const float start = _keys.front().time;
    const float end = _keys.back().time;
    // All keys share one time here, leaving no length to wrap by. Keys (2, 5) and (2, 9) give 5 up
    // to time 2 and 9 after it.
    if (_keys.size() == 1 || end <= start) {
        return time <= start ? _keys.front().value : _keys.back().value;
    }
    // A time exactly on the last key is not wrapped, so a looping curve still reaches its final
    // value.
    if (time < start) {
        time = Wrap(time, start, end, _preWrapMode);
    } else if (time > end) {
        time = Wrap(time, start, end, _postWrapMode);
    }
    return EvaluateInRange(time);
}

float AnimationCurve::EvaluateInRange(float time) const {
    // The segment [k0, k1) holding time; k1 is the first key later than time, so k1.time > k0.time.
    const auto next =
        std::upper_bound(_keys.begin(), _keys.end(), time, [](float t, const Keyframe& key) { return t < key.time; });
    if (next == _keys.begin()) {
        return _keys.front().value;
    }
    // Reached at the last key's time, and by a NaN time, which fails every comparison.
    if (next == _keys.end()) {
        return _keys.back().value;
    }
    const Keyframe& k0 = *(next - 1);
    const Keyframe& k1 = *next;
    const float dt = k1.time - k0.time;
    // Tangents are slopes per unit of time, while the blend runs over t from 0 to 1, hence the
    // scaling by dt. Linear(0, 0, 2, 10) has slope 5, so m0 = m1 = 10, and time 1 gives 1.25 + 5 -
    // 1.25 = 5.
    const float m0 = k0.outTangent * dt;
    const float m1 = k1.inTangent * dt;
    // Must come before the blend: at t = 0 an infinite m0 times a zero weight would be NaN.
    if (!std::isfinite(m0) || !std::isfinite(m1)) {
        return k0.value;
    }
    const float t = (time - k0.time) / dt;
    const float t2 = t * t;
    const float t3 = t2 * t;
    const float h00 = 2.0F * t3 - 3.0F * t2 + 1.0F;
    const float h10 = t3 - 2.0F * t2 + t;
    const float h01 = -2.0F * t3 + 3.0F * t2;
    const float h11 = t3 - t2;
    return h00 * k0.value + h10 * m0 + h01 * k1.value + h11 * m1;
}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    if (timeStart == timeEnd) {
        return AnimationCurve{Keyframe(timeStart, valueStart)};
    }
    const float tangent = (valueEnd - valueStart) / (timeEnd - timeStart);
    return AnimationCurve{Keyframe(timeStart, valueStart, 0.0F, tangent), Keyframe(timeEnd, valueEnd, tangent, 0.0F)};
}

AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    if (timeStart == timeEnd) {
        return AnimationCurve{Keyframe(timeStart, valueStart)};
    }
    // Zero slopes leave only the value weights: from 0 to 10, a quarter of the way gives 1.5625.
    return AnimationCurve{Keyframe(timeStart, valueStart, 0.0F, 0.0F), Keyframe(timeEnd, valueEnd, 0.0F, 0.0F)};
}

AnimationCurve AnimationCurve::Constant(float timeStart, float timeEnd, float value) {
    return Linear(timeStart, value, timeEnd, value);
}

} // namespace Engine
