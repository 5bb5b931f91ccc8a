/*
 * Holds mesh data and guards the links between its lists: triangle indices stay inside the
 * vertices, and each per-vertex list is either empty or as long as the vertex list. Setters check
 * first and move the data in only when it passes, so a false result leaves the mesh as it was.
 * Vertices therefore have to be set before the triangles, normals, uvs and colours that depend on
 * them.
 */
#include "engine/render/Mesh.h"

#include "engine/log/Log.h"

#include <string>

namespace Engine {

namespace {
bool SameCount(std::size_t count, std::size_t vertices, const char* what) {
    // An empty list passes whatever the vertex count, which is how a caller removes normals, uvs
    // or colours.
    if (count == 0 || count == vertices) {
        return true;
    }
    Log::Error(std::string("Mesh.") + what + ": " + std::to_string(count) + " entries for " + std::to_string(vertices) +
               " vertices");
    return false;
}
} // namespace

bool Mesh::SetVertices(std::vector<Vector3> vertices) {
    // With a triangle using vertex 3, a new list of 3 vertices is refused, as 3 >= 3. To shrink a
    // mesh, call Clear() or set an empty triangle list first. Negative indices need no test, since
    // SetTriangles lets none in.
    for (int index : _triangles) {
        if (index >= static_cast<int>(vertices.size())) {
            Log::Error("Mesh.SetVertices: the triangles use vertex " + std::to_string(index) + " of " +
                       std::to_string(vertices.size()));
            return false;
        }
    }
    _vertices = std::move(vertices);
    // Lists of another length are dropped to keep the counts matched. Lists of the same length
    // stay as they are, so normals may need RecalculateNormals() after the vertices move.
    auto fit = [this](auto& list) {
        if (!list.empty() && list.size() != _vertices.size()) {
            list.clear();
        }
    };
    fit(_normals);
    fit(_uv);
    fit(_colors);
    RecalculateBounds();
    return true;
}

bool Mesh::SetTriangles(std::vector<int> triangles) {
    if (triangles.size() % 3 != 0) {
        Log::Error("Mesh.SetTriangles: " + std::to_string(triangles.size()) + " indices are not whole triangles");
        return false;
    }
    for (int index : triangles) {
        if (index < 0 || index >= vertexCount()) {
            Log::Error("Mesh.SetTriangles: index " + std::to_string(index) + " is outside the " +
                       std::to_string(vertexCount()) + " vertices");
            return false;
        }
    }
    _triangles = std::move(triangles);
    return true;
}

bool Mesh::SetNormals(std::vector<Vector3> normals) {
    if (!SameCount(normals.size(), _vertices.size(), "SetNormals")) {
        return false;
    }
    _normals = std::move(normals);
    return true;
}

bool Mesh::SetUVs(std::vector<Vector2> uv) {
    if (!SameCount(uv.size(), _vertices.size(), "SetUVs")) {
        return false;
    }
    _uv = std::move(uv);
    return true;
}

bool Mesh::SetColors(std::vector<Color> colors) {
    if (!SameCount(colors.size(), _vertices.size(), "SetColors")) {
        return false;
    }
    _colors = std::move(colors);
    return true;
}

void Mesh::RecalculateBounds() {
    if (_vertices.empty()) {
        _bounds = Bounds();
        return;
    }
    // Starting from a real vertex keeps the origin out of the box unless the mesh reaches it.
    Vector3 min = _vertices.front();
    Vector3 max = min;
    for (const Vector3& v : _vertices) {
        min = Vector3::Min(min, v);
        max = Vector3::Max(max, v);
    }
    _bounds.SetMinMax(min, max);
}

void Mesh::RecalculateNormals() {
    std::vector<Vector3> normals(_vertices.size(), Vector3::zero);
    for (std::size_t i = 0; i + 2 < _triangles.size(); i += 3) {
        const auto a = static_cast<std::size_t>(_triangles[i]);
        const auto b = static_cast<std::size_t>(_triangles[i + 1]);
        const auto c = static_cast<std::size_t>(_triangles[i + 2]);
        // The cross product is left unnormalised: its length is twice the triangle's area, so
        // larger faces weigh more in the sum. The order of the indices sets the direction:
        // (0,0,0), (1,0,0), (0,1,0) gives (0,0,1).
        const Vector3 face = Vector3::Cross(_vertices[b] - _vertices[a], _vertices[c] - _vertices[a]);
        normals[a] += face;
        normals[b] += face;
        normals[c] += face;
    }
    for (Vector3& n : normals) {
        n = n.normalized();
    }
    _normals = std::move(normals);
}

void Mesh::Clear() {
    // The lists are emptied together, so no index outlives its vertex. The name is kept.
    _vertices.clear();
    _triangles.clear();
    _normals.clear();
    _uv.clear();
    _colors.clear();
    _bounds = Bounds();
}

} // namespace Engine
