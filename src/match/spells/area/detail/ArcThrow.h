#pragma once

// The arc a leap or a throw follows: in the vertical plane through a centre point and the end point, a
// parabola over the depth toward the end that passes through the start and the end and has a chosen height
// at the centre. Without a curve (either end level with the centre along the depth) it moves nothing.

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/tasks/Task.h"

#include <functional>

namespace VT::Gameplay::Abilities::Detail {

class ArcThrow {
public:
    ArcThrow(Engine::Vector3 centre, Engine::Vector3 end, Engine::Vector3 start, float heightAtCentre);

    bool HasArc() const { return _hasArc; }
    // Every frame the point of the arc whose depth and side move from the start's to the end's as the time
    // runs out, then the end exactly; prepare first and finish last. Nothing at all without an arc.
    Engine::Task<> Throw(float duration, std::function<void()> prepare, std::function<void()> finish,
                         std::function<void(Engine::Vector3)> move) const;

private:
    Engine::Vector3 PointAt(float t) const;

    Engine::Vector3 _centre;
    Engine::Quaternion _frame;
    Engine::Vector3 _start;
    Engine::Vector3 _end;
    Engine::Vector3 _worldEnd;
    float _a = 0;
    float _b = 0;
    float _c = 0;
    bool _hasArc = false;
};

} // namespace VT::Gameplay::Abilities::Detail
