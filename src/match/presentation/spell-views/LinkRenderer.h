#pragma once

// A tether's living line: a line renderer through evenly spaced points between two ends, each point moved by
// a wiggle whose size follows the amplitude curves along the link and whose shape the dynamic curves give
// over a phase that travels down the link.

#include "engine/core/Ref.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector3.h"
#include "engine/tasks/Task.h"
#include "match/spells/PresentationStandIns.h"

#include <cstdint>
#include <vector>

namespace Engine {
class LineRenderer;
}

namespace VT::Gameplay::View {

class LinkRenderer : public ALinkRenderer {
public:
    static constexpr float EnableDelay = 0.05F;

    std::int32_t _nodeCount = 2;
    float _speed = 1;
    Engine::AnimationCurve _X_amplitude = Engine::AnimationCurve::Constant(0, 1, 0);
    Engine::AnimationCurve _Y_amplitude = Engine::AnimationCurve::Constant(0, 1, 0);
    Engine::AnimationCurve _Z_amplitude = Engine::AnimationCurve::Constant(0, 1, 0);
    Engine::AnimationCurve _X_dynamic = Engine::AnimationCurve::Constant(0, 1, 0);
    Engine::AnimationCurve _Y_dynamic = Engine::AnimationCurve::Constant(0, 1, 0);
    Engine::AnimationCurve _Z_dynamic = Engine::AnimationCurve::Constant(0, 1, 0);
    Engine::Ref<Engine::LineRenderer> lineRenderer;

    std::int32_t NodeCount() const { return _nodeCount; }
    float Phase() const { return _timer; }
    void Phase(float value) { _timer = value; }

    bool Active() override;
    void Active(bool value) override;
    void UpdateCornersPosition(Engine::Vector3 start, Engine::Vector3 end) override;
    void SetWidth(float width);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    Engine::Task<> EnableAfterDelay();
    void Redraw();

    bool _active = false;
    Engine::Vector3 _startPivot;
    Engine::Vector3 _endPivot;
    std::vector<Engine::Vector3> _nodes;
    std::vector<float> _evaluatePoints;
    Engine::Vector3 _direction = Engine::Vector3::one;
    float _timer = 0;
    Engine::Vector3 _cacheVector = Engine::Vector3::one;
};

} // namespace VT::Gameplay::View
