/*
 * Finds the closest point of a closed outline by testing each edge in world space, flattened to
 * the query's height so that only ground distance counts.
 */
#include "match/arena/NearestPosition.h"

#include "engine/core/Transform.h"

#include <limits>

namespace VT {

using Engine::Vector3;

Vector3 NearestPosition::ClosestPointOnEdge(const Vector3& p, const Vector3& a, const Vector3& b) {
    const Vector3 e = b - a;
    // The projection stays unnormalised until the last line. For a = (0,0,0), b = (4,0,0), p =
    // (1,0,3): t = 4, length = 16, result (1,0,0). A zero-length edge gives t = 0 and returns a,
    // so it never divides by zero.
    const float t = Vector3::Dot(p - a, e);
    const float length = e.sqrMagnitude();
    if (t <= 0.0F) {
        return a;
    }
    if (t >= length) {
        return b;
    }
    return a + e * (t / length);
}

Vector3 NearestPosition::ClosestPointOnPolygon(const Vector3& query) const {
    Vector3 best;
    float bestDistance = std::numeric_limits<float>::max();
    const std::size_t count = positions.size();
    for (std::size_t i = 0; i < count; ++i) {
        Vector3 a = transform().TransformPoint(positions[i]);
        // The modulo joins the last vertex back to the first.
        Vector3 b = transform().TransformPoint(positions[(i + 1) % count]);
        a.y = query.y;
        b.y = query.y;
        const Vector3 c = ClosestPointOnEdge(query, a, b);
        const float distance = Vector3::Distance(c, query);
        if (distance < bestDistance) {
            best = c;
            bestDistance = distance;
        }
    }
    return {best.x, query.y, best.z};
}

} // namespace VT
