/*
 * Stores the points of two kinds of line and computes the boxes around them. LineRenderer takes
 * its points from callers, while TrailRenderer mostly collects its own: OnEnable lists the trail
 * in TrailPass, whose Run calls Step on the active ones, and Step drops aged points before it adds
 * a new one. The trail list and its loop hook sit in PerWorld holders, and both bounds() methods
 * end in AroundPoints.
 */
#include "engine/render/LineRenderer.h"

#include "engine/core/Ref.h"
#include "engine/core/RefList.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/perworld/PerWorld.h"
#include "engine/time/LoopHook.h"
#include "engine/time/Time.h"

#include <algorithm>
#include <string>

namespace Engine {

namespace {
// Alpha goes into its own pair of keys, so the colour keys carry a fixed alpha of 1.
Gradient TwoKeys(const Color& start, const Color& end) {
    Gradient gradient;
    gradient.SetKeys({{Color(start.r, start.g, start.b, 1.0F), 0.0F}, {Color(end.r, end.g, end.b, 1.0F), 1.0F}},
                     {{start.a, 0.0F}, {end.a, 1.0F}});
    return gradient;
}

Bounds AroundPoints(const std::vector<Vector3>& points, const Vector3& fallback) {
    if (points.empty()) {
        return Bounds(fallback, Vector3::zero);
    }
    // Starts from the first point, not the origin: points at x 2 and 4 give a box over 2..4, not
    // 0..4.
    Bounds bounds(points.front(), Vector3::zero);
    for (const Vector3& p : points) {
        bounds.Encapsulate(p);
    }
    return bounds;
}
} // namespace

void LineRenderer::setPositionCount(int count) {
    // Checked before the cast, since a negative count would become a huge size_t.
    if (count < 0) {
        Log::Error("LineRenderer.positionCount: " + std::to_string(count) + " is negative");
        return;
    }
    _positions.resize(static_cast<std::size_t>(count));
}

void LineRenderer::SetPosition(int index, const Vector3& position) {
    if (index < 0 || index >= positionCount()) {
        Log::Error("LineRenderer.SetPosition: index " + std::to_string(index) + " is outside the " +
                   std::to_string(positionCount()) + " positions");
        return;
    }
    _positions[static_cast<std::size_t>(index)] = position;
}

Vector3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount()) {
        return Vector3::zero;
    }
    return _positions[static_cast<std::size_t>(index)];
}

void LineRenderer::setStartColor(const Color& color) {
    // endColor() is evaluated on the old gradient before the assignment replaces it. Keys between
    // the ends are lost: red, green, blue with a new white start becomes white to blue.
    _gradient = TwoKeys(color, endColor());
}

void LineRenderer::setEndColor(const Color& color) {
    _gradient = TwoKeys(startColor(), color);
}

Bounds LineRenderer::bounds() const {
    if (_useWorldSpace) {
        return AroundPoints(_positions, transform().position());
    }
    std::vector<Vector3> world;
    world.reserve(_positions.size());
    for (const Vector3& p : _positions) {
        // Transforms each point instead of a finished local box, so the result stays tight when
        // the object is rotated.
        world.push_back(transform().TransformPoint(p));
    }
    return AroundPoints(world, transform().position());
}

// Trails step after the frame's LateUpdate, once objects have moved.
struct TrailPass {
    static std::vector<Ref<TrailRenderer>>& Trails() {
        static PerWorld<std::vector<Ref<TrailRenderer>>> trails;
        return trails.Get();
    }
    static Detail::LoopHook& Hook() {
        static PerWorld<Detail::LoopHook> hook;
        return hook.Get();
    }
    static void Run() {
        auto& trails = Trails();
        PruneDestroyed(trails);
        // A step may add or remove trails.
        static PerWorld<std::vector<Ref<TrailRenderer>>> room;
        ForEachListed(trails, room.Get(), [](const Ref<TrailRenderer>& trail) {
            // Nothing in TrailRenderer unlists a trail when it is disabled, so inactive ones are
            // skipped here, and their points stay until they step again.
            if (TrailRenderer* t = trail.Get(); t && t->isActiveAndEnabled()) {
                t->Step(Time::timeAsDouble());
            }
        });
    }
};

Vector3 TrailRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount()) {
        return Vector3::zero;
    }
    return _points[static_cast<std::size_t>(index)].Position;
}

void TrailRenderer::AddPosition(const Vector3& position) {
    // Stamped with game time like the points of Step, so it expires by the same rule, but no
    // minimum distance applies.
    _points.push_back({position, Time::timeAsDouble()});
}

Bounds TrailRenderer::bounds() const {
    std::vector<Vector3> points;
    points.reserve(_points.size());
    for (const Point& p : _points) {
        points.push_back(p.Position);
    }
    return AroundPoints(points, transform().position());
}

void TrailRenderer::OnEnable() {
    if (TrailPass::Hook().Ensure(PlayerLoopPhase::LateUpdate, 2000, &TrailPass::Run)) {
        TrailPass::Trails().clear();
    }
    auto& trails = TrailPass::Trails();
    // A trail that is enabled again is still listed; without this test it would step twice a
    // frame.
    if (std::find(trails.begin(), trails.end(), Ref<TrailRenderer>(this)) == trails.end()) {
        trails.emplace_back(this);
    }
}

void TrailRenderer::Step(double now) {
    // Runs before the emitting test, so a trail that stopped emitting still shrinks away. The
    // comparison is strict: with a time of 5, a point exactly 5 seconds old stays.
    _points.erase(std::remove_if(_points.begin(), _points.end(),
                                 [&](const Point& p) { return now - p.Time > static_cast<double>(_time); }),
                  _points.end());
    if (!_emitting) {
        return;
    }
    const Vector3 position = transform().position();
    // An object at rest gets a fresh point once its last one has expired, because the list is then
    // empty.
    if (_points.empty() || Vector3::Distance(_points.back().Position, position) >= _minVertexDistance) {
        _points.push_back({position, now});
    }
}

} // namespace Engine
