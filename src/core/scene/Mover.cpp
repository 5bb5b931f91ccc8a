/*
 * Animates a rect from curves around a recorded placement. OnEnable and Start record it, Update
 * computes each pose from that record rather than from the previous frame, so offsets do not add
 * up, and OnDisable restores it.
 */
#include "core/scene/Mover.h"

#include "engine/time/Time.h"
#include "engine/ui/RectTransform.h"

namespace VT {

void Mover::Awake() {
    _target = GetComponent<Engine::RectTransform>();
}

void Mover::Record() {
    if (Engine::RectTransform* target = _target.Get()) {
        const Engine::Vector2 anchored = target->anchoredPosition();
        _originalPosition = {anchored.x, anchored.y, 0.0F};
        _originalRotation = target->rotation();
    }
}

void Mover::OnEnable() {
    Record();
    _timePassed = 0.0F;
}

void Mover::Start() {
    Record();
}

void Mover::Update() {
    Engine::RectTransform* target = _target.Get();
    if (!_data || !target) {
        return;
    }
    // Read before the time advances, so the first update after enabling shows the curves at 0.
    const float t = _timePassed;
    const Engine::Vector3 offset{_data->XMoveCurve().Evaluate(t), _data->YMoveCurve().Evaluate(t), 0.0F};
    // The offset follows the element's own axes: with a recorded turn of 90 degrees about z, (10,
    // 0) moves it by (0, 10).
    const Engine::Vector3 position = _originalPosition + _originalRotation * offset;
    target->setAnchoredPosition({position.x, position.y});
    // Curve values are whole turns, so 0.25 becomes 90 degrees.
    target->setRotation(_originalRotation * Engine::Quaternion::Euler(_data->XRotationCurve().Evaluate(t) * 360.0F,
                                                                      0.0F,
                                                                      _data->ZRotationCurve().Evaluate(t) * 360.0F));
    _timePassed += Engine::Time::deltaTime() * _data->Speed();
}

void Mover::OnDisable() {
    if (Engine::RectTransform* target = _target.Get()) {
        target->setAnchoredPosition({_originalPosition.x, _originalPosition.y});
        target->setRotation(_originalRotation);
    }
}

} // namespace VT
