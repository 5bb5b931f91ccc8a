/*
 * Integer counterparts of the float vectors, for grid positions and sizes that must compare
 * exactly. Arithmetic stays in int from start to end, and only the lengths and the conversion
 * operators leave it for floating point. Coming back from float is explicit, through FloorToInt,
 * CeilToInt or RoundToInt, so the caller has to pick the rounding. Both structs are plain values
 * with no shared mutable state, and their named constants are declared inside the type but defined
 * at the bottom of the header.
 */
#pragma once

#include "engine/math/Mathf.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace Engine {

// Integer grid vectors; equality is exact. They widen implicitly to the float vectors.
struct Vector2Int {
    int x = 0;
    int y = 0;

    constexpr Vector2Int() = default;
    constexpr Vector2Int(int x_, int y_) : x(x_), y(y_) {}
    // A float holds integers exactly only up to 2^24, so larger components can be rounded:
    // 16777217 becomes 16777216.
    constexpr operator Vector2() const { return {static_cast<float>(x), static_cast<float>(y)}; }

    // Only declared here, because a struct is still an incomplete type inside its own body and
    // cannot hold a constexpr object of itself there. The values are given after both structs.
    static const Vector2Int zero;
    static const Vector2Int one;
    static const Vector2Int up;
    static const Vector2Int down;
    static const Vector2Int left;
    static const Vector2Int right;

    // Squares and sum are formed in int, so the result is exact while it fits: (30000, 30000)
    // gives 1800000000, still within a 32-bit int. Comparing two of these avoids the square root.
    constexpr int sqrMagnitude() const { return x * x + y * y; }
    // The root is taken in double because a double holds each 32-bit int exactly and a float does
    // not. Only the final result is narrowed: (3, 4) gives 25, then 5.
    float magnitude() const { return static_cast<float>(std::sqrt(static_cast<double>(sqrMagnitude()))); }

    // The difference is taken in int before the conversion, so nearby points far from the origin
    // lose no precision. (1, 2) to (4, 6) gives (-3, -4), length 5.
    static float Distance(const Vector2Int& a, const Vector2Int& b) {
        return Vector2Int{a.x - b.x, a.y - b.y}.magnitude();
    }
    // Works per component, so the result may equal neither input: (1, 5) and (3, 2) give (1, 2).
    // With Max it yields the two corners of the box around both points.
    static constexpr Vector2Int Min(const Vector2Int& a, const Vector2Int& b) {
        return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y};
    }
    static constexpr Vector2Int Max(const Vector2Int& a, const Vector2Int& b) {
        return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y};
    }
    static constexpr Vector2Int Scale(const Vector2Int& a, const Vector2Int& b) { return {a.x * b.x, a.y * b.y}; }
    // Rounds towards negative infinity, so cells keep the same width on both sides of 0: (-0.5,
    // 1.5) gives (-1, 1), where a plain cast would give (0, 1).
    static Vector2Int FloorToInt(const Vector2& v) { return {Mathf::FloorToInt(v.x), Mathf::FloorToInt(v.y)}; }
    static Vector2Int CeilToInt(const Vector2& v) { return {Mathf::CeilToInt(v.x), Mathf::CeilToInt(v.y)}; }
    // Halves go to the even neighbour, as in Mathf::RoundToInt: (0.5, 1.5) gives (0, 2).
    static Vector2Int RoundToInt(const Vector2& v) { return {Mathf::RoundToInt(v.x), Mathf::RoundToInt(v.y)}; }

    friend constexpr Vector2Int operator+(const Vector2Int& a, const Vector2Int& b) { return {a.x + b.x, a.y + b.y}; }
    friend constexpr Vector2Int operator-(const Vector2Int& a, const Vector2Int& b) { return {a.x - b.x, a.y - b.y}; }
    friend constexpr Vector2Int operator-(const Vector2Int& a) { return {-a.x, -a.y}; }
    friend constexpr Vector2Int operator*(const Vector2Int& a, int d) { return {a.x * d, a.y * d}; }
    friend constexpr Vector2Int operator*(int d, const Vector2Int& a) { return {a.x * d, a.y * d}; }
    // Component by component, the same result as Scale. It is not a dot product: (2, 3) * (4, 5)
    // is (8, 15).
    friend constexpr Vector2Int operator*(const Vector2Int& a, const Vector2Int& b) { return {a.x * b.x, a.y * b.y}; }
    // Integer division truncates towards zero; dividing by 0 is the caller's fault.
    friend constexpr Vector2Int operator/(const Vector2Int& a, int d) { return {a.x / d, a.y / d}; }
    // Being defaulted, it compares the members in turn, and the compiler derives != from it.
    friend constexpr bool operator==(const Vector2Int& a, const Vector2Int& b) = default;
};

struct Vector3Int {
    int x = 0;
    int y = 0;
    int z = 0;

    constexpr Vector3Int() = default;
    constexpr Vector3Int(int x_, int y_, int z_) : x(x_), y(y_), z(z_) {}
    // Leaves z at its member default of 0, so a 2D cell can be written without a depth.
    constexpr Vector3Int(int x_, int y_) : x(x_), y(y_) {}
    constexpr operator Vector3() const { return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)}; }

    static const Vector3Int zero;
    static const Vector3Int one;
    static const Vector3Int up;
    static const Vector3Int down;
    static const Vector3Int left;
    static const Vector3Int right;
    static const Vector3Int forward;
    static const Vector3Int back;

    // Three int squares are added here, so the room for each component is smaller than in
    // Vector2Int.
    constexpr int sqrMagnitude() const { return x * x + y * y + z * z; }
    float magnitude() const { return static_cast<float>(std::sqrt(static_cast<double>(sqrMagnitude()))); }

    // (1, 2, 3) to (3, 5, 9) gives (-2, -3, -6), whose squares add up to 49, so the distance is 7.
    static float Distance(const Vector3Int& a, const Vector3Int& b) {
        return Vector3Int{a.x - b.x, a.y - b.y, a.z - b.z}.magnitude();
    }
    static constexpr Vector3Int Min(const Vector3Int& a, const Vector3Int& b) {
        return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.z < b.z ? a.z : b.z};
    }
    static constexpr Vector3Int Max(const Vector3Int& a, const Vector3Int& b) {
        return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y, a.z > b.z ? a.z : b.z};
    }
    static constexpr Vector3Int Scale(const Vector3Int& a, const Vector3Int& b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z};
    }
    static Vector3Int FloorToInt(const Vector3& v) {
        return {Mathf::FloorToInt(v.x), Mathf::FloorToInt(v.y), Mathf::FloorToInt(v.z)};
    }
    static Vector3Int CeilToInt(const Vector3& v) {
        return {Mathf::CeilToInt(v.x), Mathf::CeilToInt(v.y), Mathf::CeilToInt(v.z)};
    }
    // Each axis is rounded on its own, with halves to even: (2.5, 3.5, -0.5) gives (2, 4, 0).
    static Vector3Int RoundToInt(const Vector3& v) {
        return {Mathf::RoundToInt(v.x), Mathf::RoundToInt(v.y), Mathf::RoundToInt(v.z)};
    }

    friend constexpr Vector3Int operator+(const Vector3Int& a, const Vector3Int& b) {
        return {a.x + b.x, a.y + b.y, a.z + b.z};
    }
    friend constexpr Vector3Int operator-(const Vector3Int& a, const Vector3Int& b) {
        return {a.x - b.x, a.y - b.y, a.z - b.z};
    }
    friend constexpr Vector3Int operator-(const Vector3Int& a) { return {-a.x, -a.y, -a.z}; }
    friend constexpr Vector3Int operator*(const Vector3Int& a, int d) { return {a.x * d, a.y * d, a.z * d}; }
    friend constexpr Vector3Int operator*(int d, const Vector3Int& a) { return {a.x * d, a.y * d, a.z * d}; }
    friend constexpr Vector3Int operator*(const Vector3Int& a, const Vector3Int& b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z};
    }
    // Integer division truncates towards zero; dividing by 0 is the caller's fault.
    friend constexpr Vector3Int operator/(const Vector3Int& a, int d) { return {a.x / d, a.y / d, a.z / d}; }
    friend constexpr bool operator==(const Vector3Int& a, const Vector3Int& b) = default;
};

// The types are complete from here on, so the constants can be built. Inline lets several source
// files include the header without duplicate definitions, and constexpr fixes the values at
// compile time, so other static initialisers can read them whatever the start-up order.
inline constexpr Vector2Int Vector2Int::zero{0, 0};
inline constexpr Vector2Int Vector2Int::one{1, 1};
inline constexpr Vector2Int Vector2Int::up{0, 1};
inline constexpr Vector2Int Vector2Int::down{0, -1};
inline constexpr Vector2Int Vector2Int::left{-1, 0};
inline constexpr Vector2Int Vector2Int::right{1, 0};

inline constexpr Vector3Int Vector3Int::zero{0, 0, 0};
inline constexpr Vector3Int Vector3Int::one{1, 1, 1};
inline constexpr Vector3Int Vector3Int::up{0, 1, 0};
inline constexpr Vector3Int Vector3Int::down{0, -1, 0};
inline constexpr Vector3Int Vector3Int::left{-1, 0, 0};
inline constexpr Vector3Int Vector3Int::right{1, 0, 0};
// Forward is +z, with up as +y and right as +x.
inline constexpr Vector3Int Vector3Int::forward{0, 0, 1};
inline constexpr Vector3Int Vector3Int::back{0, 0, -1};

} // namespace Engine
