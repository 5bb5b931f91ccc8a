#pragma once

// Internal to engine/navigation: what a built mesh holds.

#include "engine/math/Bounds.h"
#include "engine/navigation/NavMeshBuilder.h"

#include <recastnavigation/DetourNavMesh.h>

#include <memory>

namespace Engine::Detail {

struct NavMeshDataImpl {
    struct FreeMesh {
        void operator()(dtNavMesh* mesh) const { dtFreeNavMesh(mesh); }
    };

    NavMeshBuildSettings settings;
    Bounds bounds;
    int polygons = 0;
    std::unique_ptr<dtNavMesh, FreeMesh> mesh;
};

} // namespace Engine::Detail
