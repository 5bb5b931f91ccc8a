#pragma once

#include "engine/math/Mathf.h"
#include "engine/math/Vector4.h"

#include <cstdint>

namespace Engine {

struct Color32;

// Float RGBA colour, components nominally 0..1 (HDR values above 1 are kept). `==` is approximate
// (as for Vector4); `Equals` compares exactly.
struct Color {
    float r = 0.0F;
    float g = 0.0F;
    float b = 0.0F;
    float a = 0.0F;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr Color(float r_, float g_, float b_) : r(r_), g(g_), b(b_), a(1.0F) {}
    constexpr explicit Color(const Vector4& v) : r(v.x), g(v.y), b(v.z), a(v.w) {}
    constexpr explicit operator Vector4() const { return {r, g, b, a}; }

    static const Color red;
    static const Color green;
    static const Color blue;
    static const Color white;
    static const Color black;
    static const Color yellow;
    static const Color cyan;
    static const Color magenta;
    static const Color gray;
    static const Color grey;
    static const Color clear;

    float grayscale() const { return 0.299F * r + 0.587F * g + 0.114F * b; }
    float maxColorComponent() const { return Mathf::Max(Mathf::Max(r, g), b); }
    constexpr bool Equals(const Color& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }

    static Color Lerp(const Color& a, const Color& b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
    static Color LerpUnclamped(const Color& a, const Color& b, float t) {
        return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
    }

    // Hue, saturation and value, each 0..1 (the hue wraps round at 1).
    static void RGBToHSV(const Color& rgb, float& h, float& s, float& v);
    // Opaque colour of the given hue (wrapped into [0, 1)), saturation and value. Without hdr the
    // components are clamped to 0..1. A non-finite hue counts as 0.
    static Color HSVToRGB(float h, float s, float v, bool hdr = true);
};

constexpr Color operator+(const Color& a, const Color& b) {
    return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a};
}
constexpr Color operator-(const Color& a, const Color& b) {
    return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a};
}
// Component-wise.
constexpr Color operator*(const Color& a, const Color& b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}
constexpr Color operator*(const Color& a, float k) {
    return {a.r * k, a.g * k, a.b * k, a.a * k};
}
constexpr Color operator*(float k, const Color& a) {
    return a * k;
}
constexpr Color operator/(const Color& a, float k) {
    return {a.r / k, a.g / k, a.b / k, a.a / k};
}
constexpr bool operator==(const Color& a, const Color& b) {
    return Vector4{a.r, a.g, a.b, a.a} == Vector4{b.r, b.g, b.b, b.a};
}

// Byte RGBA colour (0..255 per component). Equality is exact.
struct Color32 {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;

    constexpr Color32() = default;
    constexpr Color32(std::uint8_t r_, std::uint8_t g_, std::uint8_t b_, std::uint8_t a_)
        : r(r_), g(g_), b(b_), a(a_) {}
    // Each component clamped to 0..1, scaled by 255 and rounded (halves to even).
    Color32(const Color& c) // implicit: the two forms convert freely
        : r(ToByte(c.r)), g(ToByte(c.g)), b(ToByte(c.b)), a(ToByte(c.a)) {}
    // Each component divided by 255.
    constexpr operator Color() const { return {r / 255.0F, g / 255.0F, b / 255.0F, a / 255.0F}; }

    // Blend with t clamped to [0, 1]; the fractional part of each component is dropped.
    static Color32 Lerp(const Color32& a, const Color32& b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
    static Color32 LerpUnclamped(const Color32& a, const Color32& b, float t);

    friend constexpr bool operator==(const Color32& x, const Color32& y) = default;

private:
    static std::uint8_t ToByte(float component) {
        return static_cast<std::uint8_t>(Mathf::RoundToInt(Mathf::Clamp01(component) * 255.0F));
    }
};

inline constexpr Color Color::red{1.0F, 0.0F, 0.0F, 1.0F};
inline constexpr Color Color::green{0.0F, 1.0F, 0.0F, 1.0F};
inline constexpr Color Color::blue{0.0F, 0.0F, 1.0F, 1.0F};
inline constexpr Color Color::white{1.0F, 1.0F, 1.0F, 1.0F};
inline constexpr Color Color::black{0.0F, 0.0F, 0.0F, 1.0F};
inline constexpr Color Color::yellow{1.0F, 0.921568632F, 0.0156862754F, 1.0F};
inline constexpr Color Color::cyan{0.0F, 1.0F, 1.0F, 1.0F};
inline constexpr Color Color::magenta{1.0F, 0.0F, 1.0F, 1.0F};
inline constexpr Color Color::gray{0.5F, 0.5F, 0.5F, 1.0F};
inline constexpr Color Color::grey{0.5F, 0.5F, 0.5F, 1.0F};
inline constexpr Color Color::clear{0.0F, 0.0F, 0.0F, 0.0F};

} // namespace Engine
