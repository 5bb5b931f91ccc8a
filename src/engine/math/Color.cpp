/*
 * Converts colours between RGB and hue, saturation and value, and blends byte colours. RGBToHSV
 * picks the dominant component and lets ToHsv place the hue within that component's part of the
 * circle. HSVToRGB goes back by cutting the circle into six sectors, each with its own arrangement
 * of the same four levels.
 */
#include "engine/math/Color.h"

#include <cmath>

namespace Engine {
namespace {

// Hue sector offset (0 red, 2 green, 4 blue) of the dominant component and the other two in order.
void ToHsv(float offset, float dominant, float first, float second, float& h, float& s, float& v) {
    v = dominant;
    if (v == 0.0F) {
        s = 0.0F;
        h = 0.0F;
        return;
    }
    const float smallest = first > second ? second : first;
    const float diff = v - smallest;
    // A zero difference means a grey, which has no hue to measure and would divide by zero.
    if (diff != 0.0F) {
        s = diff / v;
        h = offset + (first - second) / diff;
    } else {
        s = 0.0F;
        h = offset + (first - second);
    }
    h /= 6.0F;
    // Happens for red with more blue than green: (1, 0, 0.5) gives -0.5 / 6 = -0.083, which
    // becomes 0.917.
    if (h < 0.0F) {
        h += 1.0F;
    }
}

} // namespace

void Color::RGBToHSV(const Color& rgb, float& h, float& s, float& v) {
    // The strict comparisons send greys and ties with red to the last branch, so a grey gets hue
    // 0.
    if (rgb.b > rgb.g && rgb.b > rgb.r) {
        ToHsv(4.0F, rgb.b, rgb.r, rgb.g, h, s, v);
    } else if (rgb.g > rgb.r) {
        ToHsv(2.0F, rgb.g, rgb.b, rgb.r, h, s, v);
    } else {
        ToHsv(0.0F, rgb.r, rgb.g, rgb.b, h, s, v);
    }
}

Color Color::HSVToRGB(float h, float s, float v, bool hdr) {
    Color result = white;
    if (s == 0.0F) {
        result.r = result.g = result.b = v;
    } else if (v == 0.0F) {
        result.r = result.g = result.b = 0.0F;
    } else {
        // Has to precede the cast to int below, which is undefined for NaN.
        if (!std::isfinite(h)) {
            h = 0.0F;
        }
        const float scaled = Mathf::Repeat(h, 1.0F) * 6.0F;
        const float sectorFloor = std::floor(scaled);
        // t is the position inside the sector. p is the lowest level, q falls from v to p and u
        // rises from p to v. Hue 0.25 with s = v = 1 scales to 1.5: sector 1, t = 0.5, q = 0.5,
        // giving (0.5, 1, 0).
        const float t = scaled - sectorFloor;
        const float p = v * (1.0F - s);
        const float q = v * (1.0F - s * t);
        const float u = v * (1.0F - s * (1.0F - t));
        switch (static_cast<int>(sectorFloor)) {
        case 0:
        case 6: // only reachable through rounding of a hue just below 1
            result = Color(v, u, p);
            break;
        case 1:
            result = Color(q, v, p);
            break;
        case 2:
            result = Color(p, v, u);
            break;
        case 3:
            result = Color(p, q, v);
            break;
        case 4:
            result = Color(u, p, v);
            break;
        default: // 5
            result = Color(v, p, q);
            break;
        }
    }
    if (!hdr) {
        result.r = Mathf::Clamp01(result.r);
        result.g = Mathf::Clamp01(result.g);
        result.b = Mathf::Clamp01(result.b);
    }
    return result;
}

Color32 Color32::LerpUnclamped(const Color32& a, const Color32& b, float t) {
    const auto blend = [t](std::uint8_t from, std::uint8_t to) {
        // The bytes are subtracted as int, so a falling component gives a negative step. From 10
        // to 20 at 0.25 the value is 12.5, stored as 12.
        const float value = static_cast<float>(from) + static_cast<float>(to - from) * t;
        // Out-of-range results (unclamped t) saturate instead of wrapping; NaN gives 0.
        if (!(value > 0.0F)) {
            return std::uint8_t{0};
        }
        return value >= 255.0F ? std::uint8_t{255} : static_cast<std::uint8_t>(value);
    };
    return {blend(a.r, b.r), blend(a.g, b.g), blend(a.b, b.b), blend(a.a, b.a)};
}

} // namespace Engine
