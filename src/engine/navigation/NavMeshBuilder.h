#pragma once

#include "engine/math/Bounds.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

#include <memory>
#include <vector>

namespace Engine {

class Scene;

namespace Detail {
struct NavMeshDataImpl;
}

// Navigation areas: polygons carry the area of the surface they were built from, and queries pass an
// area mask (bit n: area n). Areas 0 to 15 exist; "Not Walkable" surfaces block without being walked on.
struct NavMeshAreas {
    static constexpr int Walkable = 0;
    static constexpr int NotWalkable = 1;
    static constexpr int Jump = 2;
    static constexpr int Count = 16;
};

// How the mesh is fitted to the agents that walk it. Lengths in metres, the slope in degrees; a voxel
// size of 0 picks a third of the agent radius.
struct NavMeshBuildSettings {
    int agentTypeID = 0;
    float agentRadius = 0.5F;
    float agentHeight = 2.0F;
    float agentSlope = 45.0F;
    float agentClimb = 0.4F;
    float voxelSize = 0.0F;
    // Walkable islands smaller than this (square metres) are dropped.
    float minRegionArea = 2.0F;
};

// The geometry a mesh is built from: the floor and every obstacle, as triangles in world space wound
// clockwise seen from their front (walkable faces face up), each triangle with its area.
class NavMeshBuildGeometry {
public:
    // Refused (logged, false) when the triangle list is not whole triangles, names a vertex it does not have,
    // has a vertex that is not finite, or the area is not 0..15.
    bool AddTriangles(const std::vector<Vector3>& vertices, const std::vector<int>& triangles,
                      int area = NavMeshAreas::Walkable);
    // A box (its top walkable when flat enough): a floor slab or an obstacle.
    bool AddBox(const Vector3& center, const Vector3& size, const Quaternion& rotation = Quaternion::identity,
                int area = NavMeshAreas::Walkable);

    const std::vector<Vector3>& vertices() const { return _vertices; }
    const std::vector<int>& triangles() const { return _triangles; }
    const std::vector<int>& areas() const { return _areas; } // one per triangle

private:
    std::vector<Vector3> _vertices;
    std::vector<int> _triangles;
    std::vector<int> _areas;
};

// A built navigation mesh for one agent type; shared by whoever loads it.
class NavMeshData {
public:
    explicit NavMeshData(std::unique_ptr<Detail::NavMeshDataImpl> impl);
    ~NavMeshData();
    NavMeshData(const NavMeshData&) = delete;
    NavMeshData& operator=(const NavMeshData&) = delete;

    const NavMeshBuildSettings& settings() const;
    Bounds sourceBounds() const;
    int polygonCount() const;

    const Detail::NavMeshDataImpl& Impl() const { return *_impl; }

private:
    std::unique_ptr<Detail::NavMeshDataImpl> _impl;
};

class NavMeshBuilder {
public:
    // Adds the solid colliders of the scene whose objects are on a layer of the mask (bit n: layer n) to the
    // geometry, as their transforms place them now, each triangle with the area: so a mesh is built from
    // the arena as it is laid out. Colliders that are disabled, triggers or on inactive objects are left
    // out; spheres and capsules count as polyhedra just enclosing them. Returns how many colliders were
    // added; an area outside 0..15 adds nothing (logged).
    static int CollectSources(const Scene& scene, int includedLayerMask, int defaultArea,
                              NavMeshBuildGeometry& geometry);
    // Null (logged) for bad settings, empty geometry, or geometry with nothing an agent can stand on.
    static std::shared_ptr<const NavMeshData> BuildNavMeshData(const NavMeshBuildSettings& settings,
                                                               const NavMeshBuildGeometry& geometry);
};

} // namespace Engine
