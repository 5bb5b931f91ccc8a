/*
 * Evaluates a gradient by sampling two independent key tracks, one for colour and one for alpha,
 * at the same time and mode. The setters sort each track, which the binary search in Sample
 * depends on, and the tracks may differ in length and key times.
 */
#include "engine/math/Gradient.h"

#include <algorithm>
#include <utility>

namespace Engine {
namespace {

// Value of a key track at time. Get(key) reads the value, Blend(a, b, t) interpolates two values.
template <typename Key, typename Value, typename GetFn, typename BlendFn>
Value Sample(const std::vector<Key>& keys, float time, GradientMode mode, Value empty, GetFn get, BlendFn blend) {
    if (keys.empty()) {
        return empty;
    }
    // First key at or after time.
    const auto next =
        std::lower_bound(keys.begin(), keys.end(), time, [](const Key& key, float t) { return key.time < t; });
    if (next == keys.end()) {
        return get(keys.back());
    }
    // An exact hit returns the key unblended. Among keys sharing a time the first one wins at that
    // time, and in Blend mode the last one starts the following stretch.
    if (next == keys.begin() || mode == GradientMode::Fixed || next->time == time) {
        return get(*next);
    }
    const Key& previous = *(next - 1);
    // Here previous.time < time < next->time, so the divisor is positive. Alpha 1 at 0 and 0 at
    // 0.5, sampled at 0.125, give t = 0.25 and alpha 0.75.
    const float t = (time - previous.time) / (next->time - previous.time);
    return blend(get(previous), get(*next), t);
}

} // namespace

Gradient::Gradient() : _colorKeys{{Color::white, 0.0F}, {Color::white, 1.0F}}, _alphaKeys{{1.0F, 0.0F}, {1.0F, 1.0F}} {}

void Gradient::setColorKeys(std::vector<GradientColorKey> keys) {
    std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
    _colorKeys = std::move(keys);
}

void Gradient::setAlphaKeys(std::vector<GradientAlphaKey> keys) {
    std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
    _alphaKeys = std::move(keys);
}

void Gradient::SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys) {
    setColorKeys(std::move(colorKeys));
    setAlphaKeys(std::move(alphaKeys));
}

Color Gradient::Evaluate(float time) const {
    Color color = Sample(
        _colorKeys, time, _mode, Color::white, [](const GradientColorKey& key) { return key.color; },
        [](const Color& a, const Color& b, float t) { return Color::LerpUnclamped(a, b, t); });
    // Replaces the alpha taken from the colour keys, which therefore has no effect on the result.
    color.a = Sample(
        _alphaKeys, time, _mode, 1.0F, [](const GradientAlphaKey& key) { return key.alpha; },
        [](float a, float b, float t) { return a + (b - a) * t; });
    return color;
}

} // namespace Engine
