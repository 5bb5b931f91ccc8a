#pragma once

#include "engine/math/Color.h"

#include <vector>

namespace Engine {

struct GradientColorKey {
    Color color;
    float time = 0.0F;

    constexpr GradientColorKey() = default;
    constexpr GradientColorKey(const Color& color_, float time_) : color(color_), time(time_) {}
};

struct GradientAlphaKey {
    float alpha = 1.0F;
    float time = 0.0F;

    constexpr GradientAlphaKey() = default;
    constexpr GradientAlphaKey(float alpha_, float time_) : alpha(alpha_), time(time_) {}
};

// Blend: colours and alphas are interpolated linearly between neighbouring keys. Fixed: each key's value
// holds from just after the previous key up to and including its own time.
enum class GradientMode : int { Blend = 0, Fixed = 1 };

// Colour over a time of 0..1, built from separate colour and alpha keys. A new gradient runs from opaque
// white to opaque white. Before the first key the first key's value holds, after the last key the last
// one's; an empty key list means white (colour) or 1 (alpha).
class Gradient {
public:
    Gradient();

    const std::vector<GradientColorKey>& colorKeys() const { return _colorKeys; }
    const std::vector<GradientAlphaKey>& alphaKeys() const { return _alphaKeys; }
    // Keys are kept sorted by time (stable: equal times keep their order).
    void setColorKeys(std::vector<GradientColorKey> keys);
    void setAlphaKeys(std::vector<GradientAlphaKey> keys);
    void SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);

    GradientMode mode() const { return _mode; }
    void setMode(GradientMode mode) { _mode = mode; }

    Color Evaluate(float time) const;

private:
    std::vector<GradientColorKey> _colorKeys;
    std::vector<GradientAlphaKey> _alphaKeys;
    GradientMode _mode = GradientMode::Blend;
};

} // namespace Engine
