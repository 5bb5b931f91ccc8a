#pragma once

#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

#include <string>
#include <vector>

namespace Engine {

// Geometry built at run time: vertices with optional per-vertex normals, uvs and colours, and a triangle
// list indexing them. Shared (std::shared_ptr). Invalid data is refused with a logged error and changes
// nothing: triangle lists whose length is not a multiple of 3 or whose indices fall outside the vertices,
// and per-vertex lists whose length differs from the vertex count.
class Mesh {
public:
    const std::string& name() const { return _name; }
    void setName(std::string name) { _name = std::move(name); }

    const std::vector<Vector3>& vertices() const { return _vertices; }
    // Refused when the triangles index vertices the new list does not have. Bounds are recalculated.
    bool SetVertices(std::vector<Vector3> vertices);
    int vertexCount() const { return static_cast<int>(_vertices.size()); }

    const std::vector<int>& triangles() const { return _triangles; }
    bool SetTriangles(std::vector<int> triangles);

    const std::vector<Vector3>& normals() const { return _normals; }
    bool SetNormals(std::vector<Vector3> normals);
    const std::vector<Vector2>& uv() const { return _uv; }
    bool SetUVs(std::vector<Vector2> uv);
    const std::vector<Color>& colors() const { return _colors; }
    bool SetColors(std::vector<Color> colors);

    // Local axis-aligned bounds of the vertices (zero when there are none).
    const Bounds& bounds() const { return _bounds; }
    void RecalculateBounds();
    // Averages the face normals at each vertex.
    void RecalculateNormals();
    void Clear();

private:
    std::string _name;
    std::vector<Vector3> _vertices;
    std::vector<int> _triangles;
    std::vector<Vector3> _normals;
    std::vector<Vector2> _uv;
    std::vector<Color> _colors;
    Bounds _bounds;
};

} // namespace Engine
