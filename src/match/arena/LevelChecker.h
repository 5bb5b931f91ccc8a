#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/math/Vector3.h"

#include <vector>

namespace VT {

// A level whose playable ground is not a circle: a baked boundary polygon around its own centre, looked up
// by bearing in constant time. Each vertex keeps its x and z, and its bearing (0..1) in the height slot.
class LevelChecker : public Engine::MonoBehaviour {
public:
    std::vector<Engine::Vector3> _arenaBounds;
    std::vector<int> _arenaBoundsOffsets;
    // The authoring mesh's vertices, in mesh units.
    std::vector<Engine::Vector3> _arenaMesh;
    Engine::Vector3 _levelOffset{-100.0F, 0.0F, 0.0F};
    int _anglesCount = 360;
    float _scaleFactor = 100.0F;

    // Both lists hold something: the lookup reads them unchecked.
    bool IsBaked() const { return !_arenaBounds.empty() && !_arenaBoundsOffsets.empty(); }

    // Strictly inside the boundary (a point on it is outside).
    bool InLevel(const Engine::Vector3& position) const;
    // Inside with a margin of offset metres from the boundary.
    bool InLevel(const Engine::Vector3& position, float offset) const;
    // The position, or the nearest boundary point at the position's height when it lies outside.
    Engine::Vector3 Clamp(const Engine::Vector3& position) const;
    // The position, or the point offset metres inside the boundary when it is not that far inside.
    Engine::Vector3 Clamp(const Engine::Vector3& position, float offset) const;

    // 0..1 around the centre: +X 0.5, +Z 0.25, -Z 0.75, -X 1.0.
    float Bearing(const Engine::Vector3& position) const;
    // Authoring: bakes the boundary and the bearing index from the mesh; nothing without a mesh.
    void GetArenaBoundsFromMesh();

private:
    // The boundary segment that spans the position's bearing, both ends flattened.
    void SegmentAt(const Engine::Vector3& position, Engine::Vector3& a, Engine::Vector3& b) const;
    Engine::Vector3 NearestBoundaryPoint(const Engine::Vector3& position) const;
    // Whether the position lies offset metres inside; inner is the boundary point pulled in by the offset.
    bool InsideMargin(const Engine::Vector3& position, float offset, Engine::Vector3& inner) const;
    int BakedSegmentIndex(float bearing) const;
};

} // namespace VT
