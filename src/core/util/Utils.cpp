/*
 * Two stateless geometry helpers: one projects a point onto a segment, the other carries a
 * direction out to a rectangle's border.
 */
#include "core/util/Utils.h"

#include <cmath>

namespace VT {

Engine::Vector3 Utils::GetClosestPointOnLine(const Engine::Vector3& a, const Engine::Vector3& b,
                                             const Engine::Vector3& c) {
    const Engine::Vector3 d = b - a;
    // Position of the projection along the segment, 0 at `a` and 1 at `b`; values outside that
    // range snap to the nearer end.
    const float t = Engine::Vector3::Dot(c - a, d) / Engine::Vector3::Dot(d, d);
    if (t < 0.0F) {
        return a;
    }
    if (t > 1.0F) {
        return b;
    }
    return a + d * t;
}

Engine::Vector2 Utils::PointOnRectBounds(const Engine::Vector2& v, const Engine::Rect& rect, float mul) {
    const Engine::Vector2 centre = rect.center();
    const float w = rect.width / 2.0F;
    const float h = rect.height / 2.0F;
    if (v.x * v.x + v.y * v.y < 0.1F) {
        return {0.0F, 0.0F};
    }
    // With a 200 by 100 rectangle and mul 1, v = (2, 1) has slope 0.5 and gives offset (100, 25).
    // A zero v.x gives an infinite slope and takes the other branch, which divides by v.y.
    const float s = std::fabs(v.y / v.x);
    const float sx = v.x > 0.0F ? mul : -mul;
    const float sy = v.y > 0.0F ? mul : -mul;
    const Engine::Vector2 offset =
        s < 1.0F ? Engine::Vector2{w * sx, h * s * sy} : Engine::Vector2{w * std::fabs(v.x / v.y) * sx, h * sy};
    return {centre.x + offset.x, centre.y + offset.y};
}

} // namespace VT
