/*
 * Turns triangles gathered from a scene's colliders, or added by hand, into a navigation mesh that
 * Detour can query. NavMeshBuildGeometry collects vertices, triangles and one area per triangle,
 * refusing bad input as it comes in. BuildNavMeshData then relies on those checks and runs
 * Recast's stages in a fixed order, from voxels to regions, contours and polygons, before Detour
 * packs the result as a single tile. A failing stage logs its reason and yields null, so a
 * NavMeshData returned from here holds a loaded mesh.
 */
#include "engine/navigation/NavMeshBuilder.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/log/Log.h"
#include "engine/navigation/NavMeshDataImpl.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ColliderSurface.h"

#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/Recast.h>

#include <cmath>
#include <string>
#include <utility>

namespace Engine {
namespace {

bool Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Recast's build log goes to the engine log.
class BuildContext final : public rcContext {
public:
    // The base is built with its state off, then only logging is turned on, so Recast's timers
    // stay disabled.
    BuildContext() : rcContext(false) { enableLog(true); }

protected:
    // Progress and warning messages are dropped. The string is built from the given length and
    // does not count on a terminator.
    void doLog(const rcLogCategory category, const char* message, const int length) override {
        if (category == RC_LOG_ERROR) {
            Log::Error("NavMeshBuilder: " + std::string(message, static_cast<std::size_t>(length)));
        }
    }
};

// Frees a Recast object on every return path, including the early failures. Free also runs on a
// null pointer, which Recast's free functions accept. Do not copy one: both copies would free the
// same object.
template <class T, void (*Free)(T*)> struct Owned {
    T* ptr;
    ~Owned() { Free(ptr); }
    T* operator->() const { return ptr; }
    T& operator*() const { return *ptr; }
};

std::shared_ptr<const NavMeshData> Fail(const std::string& why) {
    Log::Error("NavMeshBuilder: " + why);
    return nullptr;
}

} // namespace

// Every check comes before the first append, so a refused call leaves the geometry as it was.
// Indices count from the start of the vertices passed in this call, not from those already stored.
bool NavMeshBuildGeometry::AddTriangles(const std::vector<Vector3>& vertices, const std::vector<int>& triangles,
                                        int area) {
    if (area < 0 || area >= NavMeshAreas::Count) {
        Log::Error("NavMeshBuildGeometry: areas are 0 to 15; got " + std::to_string(area));
        return false;
    }
    if (triangles.size() % 3 != 0) {
        Log::Error("NavMeshBuildGeometry: the triangle list is not whole triangles");
        return false;
    }
    for (int index : triangles) {
        if (index < 0 || static_cast<std::size_t>(index) >= vertices.size()) {
            Log::Error("NavMeshBuildGeometry: a triangle names vertex " + std::to_string(index) + " of " +
                       std::to_string(vertices.size()));
            return false;
        }
    }
    for (const Vector3& v : vertices) {
        if (!Finite(v)) {
            Log::Error("NavMeshBuildGeometry: a vertex is not finite");
            return false;
        }
    }
    // Moves the call's own indices past the vertices already stored: with 8 stored, index 2
    // becomes 10.
    const int base = static_cast<int>(_vertices.size());
    _vertices.insert(_vertices.end(), vertices.begin(), vertices.end());
    for (int index : triangles) {
        _triangles.push_back(base + index);
    }
    // BuildNavMeshData looks areas up by triangle number, so this list must stay exactly one entry
    // per three indices.
    _areas.insert(_areas.end(), triangles.size() / 3, area);
    return true;
}

// The surface helper is given half the size: a box of 2 x 4 x 6 is passed as 1 x 2 x 3.
bool NavMeshBuildGeometry::AddBox(const Vector3& center, const Vector3& size, const Quaternion& rotation, int area) {
    std::vector<Vector3> corners;
    std::vector<int> faces;
    Detail::AppendBoxSurface(center, size * 0.5F, rotation, corners, faces);
    return AddTriangles(corners, faces, area);
}

// Disabled colliders, triggers and layers outside the mask are left out. Each layer is one bit of
// the mask: layer 3 is taken when the mask contains 8.
int NavMeshBuilder::CollectSources(const Scene& scene, int includedLayerMask, int defaultArea,
                                   NavMeshBuildGeometry& geometry) {
    int collected = 0;
    std::vector<Vector3> vertices;
    std::vector<int> triangles;
    for (const GameObject* root : scene.GetRootGameObjects()) {
        for (const Collider* collider : root->GetComponentsInChildren<Collider>()) {
            if (!collider->enabled() || collider->isTrigger() ||
                ((includedLayerMask >> collider->gameObject().layer()) & 1) == 0) {
                continue;
            }
            // The lists are reused between colliders. Triangles left from the previous one would
            // be added to the geometry again.
            vertices.clear();
            triangles.clear();
            Detail::AppendColliderSurface(*collider, vertices, triangles);
            if (!triangles.empty() && !geometry.AddTriangles(vertices, triangles, defaultArea)) {
                return collected; // the area is refused for every collider alike
            }
            ++collected;
        }
    }
    return collected;
}

NavMeshData::NavMeshData(std::unique_ptr<Detail::NavMeshDataImpl> impl) : _impl(std::move(impl)) {}
// Defined where NavMeshDataImpl is a complete type, which the unique_ptr needs to delete it.
NavMeshData::~NavMeshData() = default;

const NavMeshBuildSettings& NavMeshData::settings() const {
    return _impl->settings;
}

// The box around all the input triangles, not around the walkable polygons, which may cover far
// less.
Bounds NavMeshData::sourceBounds() const {
    return _impl->bounds;
}

int NavMeshData::polygonCount() const {
    return _impl->polygons;
}

std::shared_ptr<const NavMeshData> NavMeshBuilder::BuildNavMeshData(const NavMeshBuildSettings& settings,
                                                                    const NavMeshBuildGeometry& geometry) {
    const auto positive = [](float v) { return std::isfinite(v) && v > 0.0F; };
    // The slope test is written as a negated range so that NaN, which fails both comparisons, is
    // refused too.
    if (!positive(settings.agentRadius) || !positive(settings.agentHeight) || !std::isfinite(settings.agentClimb) ||
        settings.agentClimb < 0.0F || !(settings.agentSlope >= 0.0F && settings.agentSlope < 90.0F) ||
        !std::isfinite(settings.voxelSize) || settings.voxelSize < 0.0F || !std::isfinite(settings.minRegionArea) ||
        settings.minRegionArea < 0.0F) {
        return Fail("bad build settings");
    }
    const std::vector<Vector3>& vertices = geometry.vertices();
    const std::vector<int>& triangles = geometry.triangles();
    if (triangles.empty()) {
        return Fail("no geometry to build from");
    }
    const int vertexCount = static_cast<int>(vertices.size());
    const int triangleCount = static_cast<int>(triangles.size() / 3);
    // Recast reads x, y, z triples in a row, so Vector3 must stay exactly three packed floats.
    const float* verts = reinterpret_cast<const float*>(vertices.data());

    rcConfig config{};
    // A voxel size of 0 means a third of the agent's radius. Height and radius round up and climb
    // rounds down, so voxels never grant the agent more room or reach than it has. With 0.25 m
    // voxels, ch is 0.125: a height of 1.8 gives 15 cells (14.4), a climb of 0.4 gives 3 (3.2) and
    // a radius of 0.6 gives 3 (2.4). Region areas become cell counts, so 2 square metres are 32
    // cells.
    config.cs = settings.voxelSize > 0.0F ? settings.voxelSize : settings.agentRadius / 3.0F;
    config.ch = config.cs * 0.5F;
    config.walkableSlopeAngle = settings.agentSlope;
    config.walkableHeight = static_cast<int>(std::ceil(settings.agentHeight / config.ch));
    config.walkableClimb = static_cast<int>(std::floor(settings.agentClimb / config.ch));
    config.walkableRadius = static_cast<int>(std::ceil(settings.agentRadius / config.cs));
    config.maxEdgeLen = static_cast<int>(12.0F / config.cs);
    config.maxSimplificationError = 1.3F;
    config.minRegionArea = static_cast<int>(settings.minRegionArea / (config.cs * config.cs));
    config.mergeRegionArea = static_cast<int>(20.0F / (config.cs * config.cs));
    config.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    config.detailSampleDist = 6.0F * config.cs;
    config.detailSampleMaxError = config.ch;
    rcCalcBounds(verts, vertexCount, config.bmin, config.bmax);
    rcCalcGridSize(config.bmin, config.bmax, config.cs, &config.width, &config.height);
    // Geometry with almost no extent along x or z, such as a single upright wall, rounds to a grid
    // of zero cells.
    if (config.width < 1 || config.height < 1) {
        return Fail("the geometry has no surface an agent can stand on");
    }
    // Multiplied as long long, since two int sides could overflow. The limit is 16,777,216
    // columns: 4096 x 4096 still passes.
    if (static_cast<long long>(config.width) * config.height > 16LL * 1024 * 1024) {
        return Fail("the geometry is too large for voxels of " + std::to_string(config.cs) + " m");
    }

    BuildContext context;
    Owned<rcHeightfield, rcFreeHeightField> solid{rcAllocHeightfield()};
    if (!solid.ptr || !rcCreateHeightfield(&context, *solid, config.width, config.height, config.bmin, config.bmax,
                                           config.cs, config.ch)) {
        return Fail("could not make the heightfield");
    }
    // Recast area 0 is "nothing": an engine area a is Recast area a + 1.
    std::vector<unsigned char> walkable(static_cast<std::size_t>(triangleCount), 0);
    // Serves only as the slope test. Recast marks triangles that are flat enough and leaves the
    // others untouched, hence the zeroed list. Winding matters: a triangle facing down is not
    // marked.
    rcMarkWalkableTriangles(&context, config.walkableSlopeAngle, verts, vertexCount, triangles.data(), triangleCount,
                            walkable.data());
    std::vector<unsigned char> areas(static_cast<std::size_t>(triangleCount), RC_NULL_AREA);
    // Steep and NotWalkable triangles keep the null area but are still rasterized below, so they
    // go on blocking headroom and covering what lies under them.
    for (std::size_t i = 0; i < areas.size(); ++i) {
        const int area = geometry.areas()[i];
        if (walkable[i] != RC_NULL_AREA && area != NavMeshAreas::NotWalkable) {
            areas[i] = static_cast<unsigned char>(area + 1);
        }
    }
    if (!rcRasterizeTriangles(&context, verts, vertexCount, triangles.data(), areas.data(), triangleCount, *solid,
                              config.walkableClimb)) {
        return Fail("could not rasterize the geometry");
    }
    // The order matters: this filter can make spans walkable again, while the next two only take
    // walkability away. Run last, it could bring back ledges and low gaps they had removed.
    rcFilterLowHangingWalkableObstacles(&context, config.walkableClimb, *solid);
    rcFilterLedgeSpans(&context, config.walkableHeight, config.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&context, config.walkableHeight, *solid);

    Owned<rcCompactHeightfield, rcFreeCompactHeightfield> compact{rcAllocCompactHeightfield()};
    // The chain stops at the first failure and each step uses the one before. Erosion by the
    // agent's radius has to precede the distance field and regions, or they would include cells
    // too close to walls. The border is 0 because the mesh is one tile without neighbours.
    if (!compact.ptr ||
        !rcBuildCompactHeightfield(&context, config.walkableHeight, config.walkableClimb, *solid, *compact) ||
        !rcErodeWalkableArea(&context, config.walkableRadius, *compact) || !rcBuildDistanceField(&context, *compact) ||
        !rcBuildRegions(&context, *compact, 0, config.minRegionArea, config.mergeRegionArea)) {
        return Fail("could not partition the walkable surface");
    }
    Owned<rcContourSet, rcFreeContourSet> contours{rcAllocContourSet()};
    Owned<rcPolyMesh, rcFreePolyMesh> polys{rcAllocPolyMesh()};
    Owned<rcPolyMeshDetail, rcFreePolyMeshDetail> detail{rcAllocPolyMeshDetail()};
    if (!contours.ptr || !polys.ptr || !detail.ptr ||
        !rcBuildContours(&context, *compact, config.maxSimplificationError, config.maxEdgeLen, *contours) ||
        !rcBuildPolyMesh(&context, *contours, config.maxVertsPerPoly, *polys) ||
        !rcBuildPolyMeshDetail(&context, *polys, *compact, config.detailSampleDist, config.detailSampleMaxError,
                               *detail)) {
        return Fail("could not build the polygons");
    }
    // Filtering and erosion can remove all the surface without any stage reporting an error.
    if (polys->npolys == 0) {
        return Fail("the geometry has no surface an agent can stand on");
    }
    // Engine area 3 is stored as Recast area 4 and gets flag 1 << 3, or 8. Areas up to 15 just fit
    // the 16-bit flags. Polygons come only from walkable cells, whose area is at least 1, so the
    // shift is not negative.
    for (int i = 0; i < polys->npolys; ++i) {
        // Flags carry the engine area as a bit, so that an area mask filters them directly.
        polys->flags[i] = static_cast<unsigned short>(1U << (polys->areas[i] - 1U));
    }

    // The arrays are borrowed from polys and detail, which must live until the data is packed.
    // Polygon vertices are in voxels, and Detour scales them by cs and ch from bmin; the agent's
    // sizes are therefore given in metres here, not as the cell counts in config.
    dtNavMeshCreateParams params{};
    params.verts = polys->verts;
    params.vertCount = polys->nverts;
    params.polys = polys->polys;
    params.polyAreas = polys->areas;
    params.polyFlags = polys->flags;
    params.polyCount = polys->npolys;
    params.nvp = polys->nvp;
    params.detailMeshes = detail->meshes;
    params.detailVerts = detail->verts;
    params.detailVertsCount = detail->nverts;
    params.detailTris = detail->tris;
    params.detailTriCount = detail->ntris;
    params.walkableHeight = settings.agentHeight;
    params.walkableRadius = settings.agentRadius;
    params.walkableClimb = settings.agentClimb;
    rcVcopy(params.bmin, polys->bmin);
    rcVcopy(params.bmax, polys->bmax);
    params.cs = config.cs;
    params.ch = config.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int dataSize = 0;
    if (!dtCreateNavMeshData(&params, &data, &dataSize)) {
        return Fail("could not pack the mesh (too many vertices for one tile?)");
    }
    auto impl = std::make_unique<Detail::NavMeshDataImpl>();
    impl->mesh.reset(dtAllocNavMesh());
    // Once init succeeds, DT_TILE_FREE_DATA makes the mesh free the packed data. Until then it
    // belongs to this function, so the failure path frees it.
    if (!impl->mesh || dtStatusFailed(impl->mesh->init(data, dataSize, DT_TILE_FREE_DATA))) {
        dtFree(data);
        return Fail("could not load the packed mesh");
    }
    impl->settings = settings;
    impl->bounds.SetMinMax({config.bmin[0], config.bmin[1], config.bmin[2]},
                           {config.bmax[0], config.bmax[1], config.bmax[2]});
    impl->polygons = polys->npolys;
    return std::make_shared<const NavMeshData>(std::move(impl));
}

} // namespace Engine
