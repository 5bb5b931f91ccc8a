/*
 * Turns the series in Bars into a mesh of coloured quads measured from the object's RectTransform.
 * Rebuild empties the three mesh buffers, then Draw works out the layout and hands each value to
 * AddQuad, which appends its vertices, indices and colours. When there is nothing to draw the
 * buffers stay empty.
 */
#include "devtools/loggers/BarGraph.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace VT::DevTools {

namespace {

// Null without a RectTransform; the callers then fall back to a zero size and a centred pivot.
const Engine::RectTransform* RectOf(const Engine::MonoBehaviour& graph) {
    return graph.GetComponent<Engine::RectTransform>();
}

} // namespace

float BarGraph::Width() const {
    const Engine::RectTransform* rect = RectOf(*this);
    return rect ? rect->rect().width : 0.0F;
}

float BarGraph::Height() const {
    const Engine::RectTransform* rect = RectOf(*this);
    return rect ? rect->rect().height : 0.0F;
}

Engine::Vector2 BarGraph::Pivot() const {
    const Engine::RectTransform* rect = RectOf(*this);
    return rect ? rect->pivot() : Engine::Vector2{0.5F, 0.5F};
}

void BarGraph::Rebuild() {
    _vertices.clear();
    _colors.clear();
    _triangles.clear();
    Draw();
}

void BarGraph::Draw() {
    if (Bars.empty()) {
        return;
    }
    std::size_t count = 0;
    // Starting from 0 means that series without a positive value leave it at 0 and draw nothing.
    float max = 0;
    for (const Bar& bar : Bars) {
        count = std::max(count, bar.Values.size());
        for (const float value : bar.Values) {
            max = std::max(max, value);
        }
    }
    // Guards the divisions by count and by max below.
    if (count == 0 || std::fabs(max) < 1e-6F) {
        return;
    }
    const float width = Width();
    const float height = Height();
    const Engine::Vector2 pivot = Pivot();
    const auto n = static_cast<float>(Bars.size());
    const bool overlap = BarSetAlignment == BarSetAlignments::Overlap;
    // The gaps lie only between sets: a width of 100 with two sets and a spacing of 4 gives (100 -
    // 4) / 2 = 48.
    const float set = (width - SetSpacing * static_cast<float>(count - 1)) / static_cast<float>(count);
    const float bar = overlap ? set - BarSpacing * (n - 1) : (set - BarSpacing * (n - 1)) / n;
    for (std::size_t j = 0; j < count; ++j) {
        Engine::Vector2 origin{-width * pivot.x + (set + SetSpacing) * static_cast<float>(j),
                               -height * pivot.y + (overlap ? BarSpacing * (n - 1) : 0.0F)};
        for (const Bar& series : Bars) {
            if (j < series.Values.size()) {
                // Overlapping bars give up the height the first one is raised by, so the largest
                // value still ends at the rectangle's top.
                const float h = height * series.Values[j] / max - (overlap ? BarSpacing * (n - 1) : 0.0F);
                AddQuad(origin, bar, h, series.Color);
            }
            // Advances even when the series has no value here, so later series keep their place in
            // the set.
            origin = overlap ? Engine::Vector2{origin.x + BarSpacing, origin.y - BarSpacing}
                             : Engine::Vector2{origin.x + bar + BarSpacing, origin.y};
        }
    }
}

void BarGraph::AddQuad(Engine::Vector2 origin, float width, float height, const Engine::Color& color) {
    // Taken before the vertices are added, so the indices point at this quad.
    const int first = static_cast<int>(_vertices.size());
    _vertices.push_back({origin.x, origin.y + height, 0});
    _vertices.push_back({origin.x + width, origin.y + height, 0});
    _vertices.push_back({origin.x + width, origin.y, 0});
    _vertices.push_back({origin.x, origin.y, 0});
    for (const int corner : {0, 1, 2, 0, 2, 3}) {
        _triangles.push_back(first + corner);
    }
    _colors.insert(_colors.end(), 4, color);
}

} // namespace VT::DevTools
