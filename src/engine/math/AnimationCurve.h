#pragma once

#include <cstddef>
#include <initializer_list>
#include <vector>

namespace Engine {

// How a curve (or animation) continues before its first and after its last key. Clamp and Once are the
// same value; Default, Once, Clamp and ClampForever all hold the end value on a curve.
enum class WrapMode : int { Default = 0, Once = 1, Clamp = 1, Loop = 2, PingPong = 4, ClampForever = 8 };

// One key of an AnimationCurve: value at time, with the slopes arriving at (in) and leaving (out) it.
// An infinite tangent makes the segment it touches a step (the earlier key's value holds).
struct Keyframe {
    float time = 0.0F;
    float value = 0.0F;
    float inTangent = 0.0F;
    float outTangent = 0.0F;

    constexpr Keyframe() = default;
    constexpr Keyframe(float time_, float value_) : time(time_), value(value_) {}
    constexpr Keyframe(float time_, float value_, float inTangent_, float outTangent_)
        : time(time_), value(value_), inTangent(inTangent_), outTangent(outTangent_) {}
};

// Piecewise cubic Hermite curve through keys sorted by time. Empty curves evaluate to 0; a single key
// is a constant. Both wrap modes default to ClampForever.
class AnimationCurve {
public:
    AnimationCurve() = default;
    // Keys are sorted by time (stable: equal times keep their order).
    AnimationCurve(std::initializer_list<Keyframe> keys);
    explicit AnimationCurve(std::vector<Keyframe> keys);

    const std::vector<Keyframe>& keys() const { return _keys; }
    void setKeys(std::vector<Keyframe> keys);
    int length() const { return static_cast<int>(_keys.size()); }
    const Keyframe& operator[](std::size_t index) const { return _keys[index]; }

    // Inserts in time order and returns the key's index, or -1 (and no change) when a key already
    // sits at that time.
    int AddKey(const Keyframe& key);
    // False (and no change) for an index out of range.
    bool RemoveKey(int index);

    float Evaluate(float time) const;

    WrapMode preWrapMode() const { return _preWrapMode; }
    void setPreWrapMode(WrapMode mode) { _preWrapMode = mode; }
    WrapMode postWrapMode() const { return _postWrapMode; }
    void setPostWrapMode(WrapMode mode) { _postWrapMode = mode; }

    // Straight line between the two points; a single key when the times are equal.
    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    // S-curve with flat ends between the two points; a single key when the times are equal.
    static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);
    static AnimationCurve Constant(float timeStart, float timeEnd, float value);

private:
    float EvaluateInRange(float time) const;

    std::vector<Keyframe> _keys;
    WrapMode _preWrapMode = WrapMode::ClampForever;
    WrapMode _postWrapMode = WrapMode::ClampForever;
};

} // namespace Engine
