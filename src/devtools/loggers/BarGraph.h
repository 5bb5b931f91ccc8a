#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

#include <cstdint>
#include <string>
#include <vector>

namespace VT::DevTools {

// One series of a graph: a value per set.
struct Bar {
    std::string Name;
    Engine::Color Color = Engine::Color::white;
    std::vector<float> Values;
};

enum class BarSetAlignments : std::int32_t { Horizontal = 0, Overlap = 1 };

// A bar graph drawn as an interface mesh over its rectangle: one set of bars per value index, the series side
// by side (or stacked over one another, Overlap). The mesh is rebuilt every frame.
class BarGraph : public Engine::MonoBehaviour {
public:
    BarSetAlignments BarSetAlignment = BarSetAlignments::Horizontal;
    float BarSpacing = 4;
    float SetSpacing = 4;
    std::vector<Bar> Bars;

    // The rectangle drawn into, from the object's rectangle when it has one.
    float Width() const;
    float Height() const;
    Engine::Vector2 Pivot() const;

    // The mesh of the last rebuild: four vertices a quad (top-left, top-right, bottom-right, bottom-left),
    // their colours, two triangles a quad.
    const std::vector<Engine::Vector3>& Vertices() const { return _vertices; }
    const std::vector<Engine::Color>& Colors() const { return _colors; }
    const std::vector<int>& Triangles() const { return _triangles; }

    void Rebuild();

protected:
    void Update() override { Rebuild(); }

private:
    void Draw();
    void AddQuad(Engine::Vector2 origin, float width, float height, const Engine::Color& color);

    std::vector<Engine::Vector3> _vertices;
    std::vector<Engine::Color> _colors;
    std::vector<int> _triangles;
};

} // namespace VT::DevTools
