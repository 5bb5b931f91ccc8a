/*
 * Walks the local avatar one physics step at a time along a heading kept between steps. A
 * coroutine waits for the avatar and keeps references to its Movement and its model's transform.
 * OnClickStart turns the walk on or off and, when turning it on, sets the heading and progress
 * from the current mode and value. FixedUpdate then passes the move speed to Advance, which counts
 * progress, changes the heading and moves the avatar. Progress is a distance in the straight modes
 * and an angle in radians on a circle.
 */
#include "devtools/match/AutoPilot.h"

#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/time/Time.h"
#include "engine/ui/Text.h"
#include "match/arena/Movement.h"
#include "match/hud/overlays/SmallWidgets.h"
#include "match/session/Player.h"
#include "match/session/PlayerParts.h"

#include <cmath>

namespace VT {

namespace {

const char* TypeText(AutoPilot::Type type) {
    switch (type) {
    case AutoPilot::Type::Forward:
        return "\u2193";
    case AutoPilot::Type::Patrol:
        return "\u2195";
    case AutoPilot::Type::Clockwise:
        return "\u21bb";
    case AutoPilot::Type::CounterClockwise:
        return "\u21ba";
    }
    return "";
}

void ShowText(const Engine::Ref<Engine::Text>& label, const std::string& text) {
    if (Engine::Text* shown = label.Get()) {
        shown->setText(text);
    }
}

} // namespace

void AutoPilot::Start() {
    StartCoroutine(TakeAvatar());
}

// Looks again each frame until there is a local avatar. Until then _movement is empty, so a
// started walk gets speed 0 and neither moves nor counts progress.
Engine::Task<> AutoPilot::TakeAvatar() {
    while (!Player::My()) {
        co_await Engine::NextFrame();
    }
    Player* my = Player::My();
    _movement = my->GetComponent<Movement>();
    if (PlayerModelMover* mover = my->PlayerModelMover.Get()) {
        _characterMover = &mover->transform();
    }
}

void AutoPilot::OnDisable() {
    _currentType = Type::Forward;
    _value = 0.0F;
}

void AutoPilot::ChangeType() {
    // Wraps from the last mode to the first: (3 + 1) % 4 = 0. The modes must stay numbered from 0
    // without gaps, and the 4 must match their number.
    _currentType = static_cast<Type>((static_cast<std::int32_t>(_currentType) + 1) % 4);
    ShowText(_textType, TypeText(_currentType));
    ChangeValue(DefaultTypeValue);
}

void AutoPilot::ChangeValue(float value) {
    _value = value;
    ShowText(_textValue, Hud::GeneralNumber(_value));
}

void AutoPilot::ChangeValue(bool up) {
    if (up) {
        ChangeValue(_value + 1.0F);
    } else {
        // Holds at zero: three presses from 2 give 1, 0, 0.
        ChangeValue(Engine::Mathf::Approximately(_value, 0.0F) ? 0.0F : _value - 1.0F);
    }
}

Engine::Vector3 AutoPilot::AvatarForward() const {
    const Engine::Transform* mover = _characterMover.Get();
    return mover ? mover->forward() : Engine::Vector3::forward;
}

void AutoPilot::OnClickStart() {
    _isStarted = !_isStarted;
    ShowText(_textStart, _isStarted ? "stop" : "start");
    if (!_isStarted) {
        return;
    }
    const Engine::Vector3 forward = AvatarForward();
    switch (_currentType) {
    case Type::Patrol:
        // With a target of 0 every step would reach it and turn the avatar round, hence the
        // minimum.
        if (_value < MinPatrolValue) {
            ChangeValue(MinPatrolValue);
        }
        _progress = 0.0F;
        _targetProgress = _value;
        _direction = forward;
        break;
    case Type::Forward:
        _direction = forward;
        if (Engine::Mathf::Approximately(_value, 0.0F)) {
            _targetProgress.reset();
        } else {
            _progress = 0.0F;
            // The sign is dropped: -3 walks 3 units forward, since the heading does not depend on
            // the value.
            _targetProgress = std::abs(_value);
        }
        break;
    case Type::Clockwise:
    case Type::CounterClockwise: {
        // The angle of the backward direction, so that the first heading is the avatar's forward.
        float theta = std::atan2(-forward.z, -forward.x);
        // For forward (0, 0, 1) atan2 gives -PI/2, raised here to 3PI/2; Advance negates its
        // cosine and sine, which gives (0, 0, 1) again.
        if (theta < 0.0F) {
            theta += 2.0F * Engine::Mathf::PI;
        }
        _progress = theta;
        break;
    }
    }
}

void AutoPilot::FixedUpdate() {
    if (!_isStarted) {
        return;
    }
    Movement* movement = _movement.Get();
    Advance(movement ? movement->CalculateMoveSpeed() : 0.0F, Engine::Time::fixedDeltaTime());
}

void AutoPilot::MoveAlongHeading(float speed, float deltaTime) {
    Movement* movement = _movement.Get();
    if (!movement || _direction == Engine::Vector3::zero) {
        return;
    }
    movement->Move(_direction * (speed * deltaTime), Engine::Quaternion::LookRotation(_direction), true);
}

void AutoPilot::Advance(float speed, float deltaTime) {
    if (!_isStarted) {
        return;
    }
    switch (_currentType) {
    case Type::Patrol:
        _progress += speed * deltaTime;
        MoveAlongHeading(speed, deltaTime);
        if (_progress >= _targetProgress.value_or(0.0F)) {
            // The overshoot is dropped, not carried into the way back.
            _progress = 0.0F;
            _direction = -_direction;
        }
        break;
    case Type::Clockwise:
    case Type::CounterClockwise: {
        if (Engine::Mathf::Approximately(_value, 0.0F)) {
            return; // a circle without a radius
        }
        // Arc length over radius: speed 5 for 0.02 s on radius 2 turns the heading by 0.05
        // radians.
        const float turn = speed * deltaTime / _value;
        _progress += _currentType == Type::Clockwise ? -turn : turn;
        _direction = (-Engine::Vector3(_value * std::cos(_progress), 0.0F, _value * std::sin(_progress))).normalized();
        MoveAlongHeading(speed, deltaTime);
        break;
    }
    case Type::Forward:
        if (!_targetProgress) {
            MoveAlongHeading(speed, deltaTime);
            break;
        }
        _progress += speed * deltaTime;
        MoveAlongHeading(speed, deltaTime);
        if (_progress >= *_targetProgress) {
            // Toggles the running walk off, which also sets the button's label back to "start".
            OnClickStart();
        }
        break;
    }
}

} // namespace VT
