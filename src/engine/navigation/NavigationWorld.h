#pragma once

#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshBuilder.h"
#include "engine/time/PlayerLoop.h"

#include <memory>

namespace Engine {

namespace Detail {
class NavigationWorldImpl;
}

// The loaded navigation meshes of a World (one per agent type) and the agents walking them, over a real
// navigation library. Make one beside the World (after it, so that it ends first) with the world's loop;
// it becomes that world's current one (other worlds have their own), agents enabled from then on join it,
// and it moves them once per frame, after the behaviours' Update and the invokes.
//
// Points are looked up on the mesh within the agent's radius × 2 horizontally and its height vertically
// (of the mesh's build settings); a point farther off counts as off the mesh. Queries for an agent type
// without a mesh find nothing (logged once per type).
class NavigationWorld {
public:
    static constexpr int UpdateOrder = 1500;

    explicit NavigationWorld(PlayerLoop& loop);
    ~NavigationWorld();
    NavigationWorld(const NavigationWorld&) = delete;
    NavigationWorld& operator=(const NavigationWorld&) = delete;

    // The current world's: the one made last for it and not yet ended; null when there is none.
    static NavigationWorld* Current();

    // Loads the mesh for its agent type; refused (logged, false) when that type has one already or the
    // data is null.
    bool AddNavMeshData(std::shared_ptr<const NavMeshData> data);
    void RemoveNavMeshData(int agentTypeID);
    void RemoveAllNavMeshData();
    bool HasNavMeshData(int agentTypeID) const;

    // A path from the source to the target: true with the corners of a complete or partial path; false,
    // with no corners and an invalid status, when either end is off the mesh.
    bool CalculatePath(const Vector3& source, const Vector3& target, const NavMeshQueryFilter& filter,
                       NavMeshPath& path);
    // The mesh point nearest the source within maxDistance.
    bool SamplePosition(const Vector3& source, NavMeshHit& hit, float maxDistance, const NavMeshQueryFilter& filter);
    // Walks a straight line over the mesh from the source towards the target: true when an edge of the
    // walkable area (or of the area mask) stops it first, with where. A source off the mesh stops at once.
    bool Raycast(const Vector3& source, const Vector3& target, NavMeshHit& hit, const NavMeshQueryFilter& filter);

    Detail::NavigationWorldImpl& Impl() { return *_impl; }

private:
    std::unique_ptr<Detail::NavigationWorldImpl> _impl;
    PlayerLoop& _loop;
    PlayerLoop::SystemId _system = 0;
    NavigationWorld* _previous = nullptr;
};

} // namespace Engine
