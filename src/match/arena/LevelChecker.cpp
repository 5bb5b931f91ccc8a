/*
 * Tests and clamps positions against a boundary polygon by comparing distances from the level's
 * centre on the ground plane. GetArenaBoundsFromMesh fills the two lists the queries need: the
 * vertices sorted by bearing, and a table that maps evenly spaced bearings to the vertex starting
 * a segment. A query turns its position into a bearing, takes a segment from the table and finds
 * the closest point on it, which InLevel and Clamp then compare with the position.
 */
#include "match/arena/LevelChecker.h"
#include "match/arena/NearestPosition.h"

#include "engine/math/Mathf.h"

#include <algorithm>
#include <cmath>

namespace VT {
namespace {

using Engine::Vector3;

Vector3 Flat(const Vector3& v) {
    return {v.x, 0.0F, v.z};
}

float FlatLengthSqr(const Vector3& v) {
    return v.x * v.x + v.z * v.z;
}

int NearestIndex(float value, int count) {
    // Rounding can land on count itself, so the remainder wraps it: with 360 entries, 359.7 rounds
    // to 360 and gives 0. count must not be 0.
    const int index = static_cast<int>(std::nearbyint(value)) % count;
    return index < 0 ? index + count : index;
}

} // namespace

float LevelChecker::Bearing(const Vector3& position) const {
    const Vector3 d = Flat(position - _levelOffset).normalized();
    // Negative while turning towards +Z; the half turn counts as positive.
    float angle = -std::atan2(d.z, d.x) * Engine::Mathf::Rad2Deg;
    // Both signs of the half turn mean -X, and this maps them to one bearing: 180 / 360 + 0.5 = 1.
    if (angle <= -180.0F) {
        angle = 180.0F;
    }
    return angle / 360.0F + 0.5F;
}

void LevelChecker::SegmentAt(const Vector3& position, Vector3& a, Vector3& b) const {
    const int count = static_cast<int>(_arenaBounds.size());
    const int entry = NearestIndex(static_cast<float>(_arenaBoundsOffsets.size()) * Bearing(position),
                                   static_cast<int>(_arenaBoundsOffsets.size()));
    const int first = ((_arenaBoundsOffsets[static_cast<std::size_t>(entry)] % count) + count) % count;
    a = Flat(_arenaBounds[static_cast<std::size_t>(first)]);
    b = Flat(_arenaBounds[static_cast<std::size_t>((first + 1) % count)]);
}

Vector3 LevelChecker::NearestBoundaryPoint(const Vector3& position) const {
    Vector3 a;
    Vector3 b;
    SegmentAt(position, a, b);
    return NearestPosition::ClosestPointOnEdge(Flat(position), a, b);
}

bool LevelChecker::InLevel(const Vector3& position) const {
    const Vector3 c = NearestBoundaryPoint(position);
    return FlatLengthSqr(position - _levelOffset) < FlatLengthSqr(c - _levelOffset);
}

Vector3 LevelChecker::Clamp(const Vector3& position) const {
    const Vector3 c = NearestBoundaryPoint(position);
    if (FlatLengthSqr(position - _levelOffset) < FlatLengthSqr(c - _levelOffset)) {
        return position;
    }
    return {c.x, position.y, c.z};
}

bool LevelChecker::InLevel(const Vector3& position, float offset) const {
    Vector3 inner;
    return InsideMargin(position, offset, inner);
}

Vector3 LevelChecker::Clamp(const Vector3& position, float offset) const {
    Vector3 q;
    if (InsideMargin(position, offset, q)) {
        return position;
    }
    return {q.x, position.y, q.z};
}

bool LevelChecker::InsideMargin(const Vector3& position, float offset, Vector3& inner) const {
    const Vector3 c = NearestBoundaryPoint(position);
    const bool inside = FlatLengthSqr(position - _levelOffset) < FlatLengthSqr(c - _levelOffset);
    // Inward from the boundary: away from the point when it is inside, towards the centre otherwise.
    const Vector3 outward = inside ? Flat(c - position).normalized() : Flat(c - _levelOffset).normalized();
    // With the centre at 0, the boundary point at x = 10, the position at 9.5 and an offset of 1,
    // inner lands at 9, so the position fails the test and Clamp moves it to 9.
    inner = c - outward * offset;
    return FlatLengthSqr(position - _levelOffset) < FlatLengthSqr(inner - _levelOffset);
}

int LevelChecker::BakedSegmentIndex(float b) const {
    const int n = static_cast<int>(_arenaBounds.size());
    const int last = n - 1;
    auto bearing = [&](int i) { return _arenaBounds[static_cast<std::size_t>(i)].y; };
    // Bearings before the first vertex or past the last belong to the segment that closes the
    // polygon, from the last vertex back to the first.
    if (bearing(last) < b || bearing(0) > b) {
        return last;
    }
    // The first guess assumes evenly spread vertices and the loops correct it: for bearings 0.1,
    // 0.3, 0.6, 0.9 and b = 0.25 it starts at 1, finds 0.3 too large and steps back to 0.
    int i = NearestIndex(static_cast<float>(n) * b, n);
    if (bearing(i) > b) {
        for (int steps = 0; bearing(i) > b && steps < n; ++steps) {
            i = i == 0 ? last : i - 1;
        }
        return i;
    }
    for (int steps = 0; bearing((i + 1) % n) < b && steps < n; ++steps) {
        i = i == last ? 0 : i + 1;
    }
    return i;
}

void LevelChecker::GetArenaBoundsFromMesh() {
    if (_arenaMesh.empty() || _scaleFactor == 0.0F) {
        return;
    }
    std::vector<Vector3> bounds;
    for (const Vector3& vertex : _arenaMesh) {
        const Vector3 world = vertex / _scaleFactor + _levelOffset;
        if (!(world.y > 0.0F)) {
            continue;
        }
        const Vector3 kept{world.x, Bearing(world), world.z};
        if (std::find(bounds.begin(), bounds.end(), kept) == bounds.end()) {
            bounds.push_back(kept);
        }
    }
    std::stable_sort(bounds.begin(), bounds.end(), [](const Vector3& l, const Vector3& r) { return l.y < r.y; });
    _arenaBounds = std::move(bounds);
    // Cleared before the empty check, so a mesh that leaves no vertex ends with both lists empty
    // and IsBaked false.
    _arenaBoundsOffsets.clear();
    if (_arenaBounds.empty()) {
        return;
    }
    for (int j = 0; j < _anglesCount; ++j) {
        _arenaBoundsOffsets.push_back(BakedSegmentIndex(static_cast<float>(j) / static_cast<float>(_anglesCount)));
    }
}

} // namespace VT
