#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/math/Vector3.h"

#include <vector>

namespace VT {

// A closed outline on the ground (vertices in the component's local space) and the nearest point of it.
class NearestPosition : public Engine::MonoBehaviour {
public:
    std::vector<Engine::Vector3> positions;

    // The nearest point of the outline, at the query's height; (0, query height, 0) without vertices.
    Engine::Vector3 ClosestPointOnPolygon(const Engine::Vector3& query) const;
    static Engine::Vector3 ClosestPointOnEdge(const Engine::Vector3& p, const Engine::Vector3& a,
                                              const Engine::Vector3& b);
};

} // namespace VT
