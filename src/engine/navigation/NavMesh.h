#pragma once

#include "engine/math/Vector3.h"

#include <cstdint>
#include <vector>

namespace Engine {

namespace Detail {
class NavigationWorldImpl;
}

enum class NavMeshPathStatus : std::uint8_t {
    PathComplete = 0, // reaches the target
    PathPartial = 1,  // ends at the reachable point nearest the target
    PathInvalid = 2,  // no path: the start or the target is off the mesh
};

// A planned path: the corners an agent walks through, from the start to the end, as world points.
class NavMeshPath {
public:
    const std::vector<Vector3>& corners() const { return _corners; }
    NavMeshPathStatus status() const { return _status; }
    void ClearCorners() {
        _corners.clear();
        _status = NavMeshPathStatus::PathInvalid;
    }

private:
    friend class Detail::NavigationWorldImpl;

    std::vector<Vector3> _corners;
    NavMeshPathStatus _status = NavMeshPathStatus::PathInvalid;
};

// A point found on the mesh (or where a mesh ray stopped), its distance from the query and the area mask
// of its polygon; for a ray that stopped at an edge, the edge's normal.
struct NavMeshHit {
    Vector3 position;
    Vector3 normal;
    float distance = 0.0F;
    int mask = 0;
    bool hit = false;
};

struct NavMeshQueryFilter {
    int agentTypeID = 0;
    int areaMask = -1;
};

// The queries of the current NavigationWorld, for code that does not hold one (see NavigationWorld).
// Without a current world a call logs an error and finds nothing.
class NavMesh {
public:
    static constexpr int AllAreas = -1;

    static bool CalculatePath(const Vector3& source, const Vector3& target, int areaMask, NavMeshPath& path);
    static bool CalculatePath(const Vector3& source, const Vector3& target, const NavMeshQueryFilter& filter,
                              NavMeshPath& path);
    static bool SamplePosition(const Vector3& source, NavMeshHit& hit, float maxDistance, int areaMask);
    static bool SamplePosition(const Vector3& source, NavMeshHit& hit, float maxDistance,
                               const NavMeshQueryFilter& filter);
    static bool Raycast(const Vector3& source, const Vector3& target, NavMeshHit& hit, int areaMask);
    static bool Raycast(const Vector3& source, const Vector3& target, NavMeshHit& hit,
                        const NavMeshQueryFilter& filter);
};

} // namespace Engine
