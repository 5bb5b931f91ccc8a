/*
 * Draws a link between two points as a line whose nodes sway along animated curves. Awake sizes
 * the buffers, Start spreads the nodes' curve positions from 0 to 1, and Redraw combines them with
 * the pivots and the timer. New end points redraw at once, while Update advances the animation
 * only when the link is active.
 */
#include "match/presentation/spell-views/LinkRenderer.h"

#include "engine/math/Quaternion.h"
#include "engine/render/LineRenderer.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/time/Time.h"

#include <algorithm>
#include <cmath>

namespace VT::Gameplay::View {

void LinkRenderer::Awake() {
    // At least two nodes are needed, since both Start and Redraw divide by the node count less
    // one.
    _nodeCount = std::max<std::int32_t>(_nodeCount, 2);
    _nodes.assign(static_cast<std::size_t>(_nodeCount), Engine::Vector3::zero);
    _evaluatePoints.assign(static_cast<std::size_t>(_nodeCount), 0.0F);
    if (!lineRenderer) {
        lineRenderer = GetComponent<Engine::LineRenderer>();
    }
    if (Engine::LineRenderer* line = lineRenderer.Get()) {
        line->setEnabled(false);
    }
}

void LinkRenderer::Start() {
    if (Engine::LineRenderer* line = lineRenderer.Get()) {
        line->setPositionCount(_nodeCount);
    }
    for (std::int32_t i = 0; i < _nodeCount; ++i) {
        // Five nodes get 0, 0.25, 0.5, 0.75 and 1.
        _evaluatePoints[static_cast<std::size_t>(i)] = static_cast<float>(i) / static_cast<float>(_nodeCount - 1);
    }
    UpdateCornersPosition(_startPivot, _endPivot);
}

// Reading the state also clears it when the renderer is gone.
bool LinkRenderer::Active() {
    if (!lineRenderer) {
        _active = false;
        return false;
    }
    return _active;
}

void LinkRenderer::Active(bool value) {
    _active = value;
    if (value) {
        StartCoroutine(EnableAfterDelay());
    } else if (Engine::LineRenderer* line = lineRenderer.Get()) {
        line->setEnabled(false);
    }
}

Engine::Task<> LinkRenderer::EnableAfterDelay() {
    co_await Engine::WaitForSeconds(EnableDelay);
    if (Engine::LineRenderer* line = lineRenderer.Get()) {
        // The current flag is applied, not a fixed true, so a link switched off during the delay
        // stays hidden.
        line->setEnabled(_active);
    }
}

void LinkRenderer::UpdateCornersPosition(Engine::Vector3 start, Engine::Vector3 end) {
    _startPivot = start;
    _endPivot = end;
    _direction = (end - start).normalized();
    Redraw();
}

void LinkRenderer::SetWidth(float width) {
    if (Engine::LineRenderer* line = lineRenderer.Get()) {
        line->setStartWidth(width);
        line->setEndWidth(width);
    }
}

void LinkRenderer::Update() {
    if (!Active()) {
        return;
    }
    if (_timer > 1) {
        _timer = 0;
    }
    _timer += Engine::Time::deltaTime() * _speed;
    Redraw();
}

void LinkRenderer::Redraw() {
    Engine::LineRenderer* line = lineRenderer.Get();
    // Pivots may be set before Awake has filled the nodes; they are kept, and Start draws them.
    if (!line || _nodes.empty()) {
        return;
    }
    if (line->positionCount() != _nodeCount) {
        line->setPositionCount(_nodeCount);
    }
    const std::size_t last = _nodes.size() - 1;
    const Engine::Vector3 step =
        _direction * (Engine::Vector3::Distance(_startPivot, _endPivot) / static_cast<float>(last));
    _nodes[0] = _startPivot;
    for (std::size_t i = 1; i < last; ++i) {
        _nodes[i] = _nodes[i - 1] + step;
    }
    // The end pivot is stored directly, so rounding from the repeated steps cannot leave a gap.
    _nodes[last] = _endPivot;
    // Coinciding pivots give no direction to look along, so the offsets stay unrotated.
    const bool turned = _direction.sqrMagnitude() > 0;
    const Engine::Quaternion rotation =
        turned ? Engine::Quaternion::LookRotation(_direction, Engine::Vector3::up) : Engine::Quaternion::identity;
    for (std::size_t i = 0; i < _nodes.size(); ++i) {
        const float t = _evaluatePoints[i];
        float phase = _timer + t;
        // Only the fraction is kept: timer 0.75 plus position 0.5 gives 1.25, hence phase 0.25.
        phase -= std::floor(phase);
        _cacheVector = {_X_amplitude.Evaluate(t) * _X_dynamic.Evaluate(phase),
                        _Y_amplitude.Evaluate(t) * _Y_dynamic.Evaluate(phase),
                        _Z_amplitude.Evaluate(t) * _Z_dynamic.Evaluate(phase)};
        // The rotation turns the offset into the link's frame, so Z moves a node along the link
        // and X and Y move it sideways.
        line->SetPosition(static_cast<int>(i), _nodes[i] + (turned ? rotation * _cacheVector : _cacheVector));
    }
}

} // namespace VT::Gameplay::View
