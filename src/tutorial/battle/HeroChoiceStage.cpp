/*
 * Moves the selection camera, runs the countdown and recognises swipes. The camera has two
 * separate ways to move: pivot moves and Look use tweens, which replace one another, while moves
 * to a bare position or rotation run as coroutines that hold a lock until they end. The timer is
 * one coroutine that passes once a second and raises its event after the last pass. The swipe
 * handler collects a drag over the begin, drag and end callbacks and judges it at the release.
 */
#include "tutorial/battle/HeroChoiceStage.h"

#include "core/util/TextFormat.h"
#include "data/localization/Localization.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "match/presentation/audio/GameplaySounds.h"

#include <cmath>
#include <cstdio>

namespace VT::Tutorial {

VT_DESCRIBE(TutorialSelectorCamera) {}
VT_DESCRIBE(TutorialSelectTimer) {}
VT_DESCRIBE(TutorialUISwipeHandler) {}

// Scales the angle inversely to the aspect ratio: 16:9 gives 22 degrees, 4:3 gives about 29.3.
float TutorialSelectorCamera::FieldOfView(int screenWidth, int screenHeight) {
    // The screen refuses sizes that are not positive.
    return 22.0F * (16.0F / 9.0F) / (static_cast<float>(screenWidth) / static_cast<float>(screenHeight));
}

// From 2 to 3 takes 0.7 seconds, and from the overview at -10 to 3 takes 0.7 + 0.3 = 1 second.
// Index 0 and the negative overview index get the base time from anywhere.
float TutorialSelectorCamera::MoveTime(float lastIndex, float index) {
    float time = BaseMoveTime;
    if (!Engine::Mathf::Approximately(std::abs(lastIndex - index), 1.0F) && index > 0) {
        time += MoveTimePerIndex * index;
    }
    return time;
}

void TutorialSelectorCamera::Awake() {
    if (Camera) {
        Camera->setFieldOfView(FieldOfView(Engine::Screen::width(), Engine::Screen::height()));
    }
}

void TutorialSelectorCamera::Start() {
    SetDefault();
}

Engine::Vector3 TutorialSelectorCamera::LookAngles(Engine::Vector3 from, Engine::Vector3 angles,
                                                   Engine::Vector3 target) {
    const float x = target.x - from.x;
    const float z = target.z - from.z;
    if (x == 0 && z == 0) {
        return angles;
    }
    // With x as the first argument the angle counts from the z axis: a target straight along +z
    // gives 0 and one along +x gives 90.
    return {angles.x, Engine::Mathf::Atan2(x, z) * Engine::Mathf::Rad2Deg, angles.z};
}

void TutorialSelectorCamera::OnDestroy() {
    KillTweens();
}

void TutorialSelectorCamera::KillTweens() {
    for (auto* tween : {&_moveTween, &_turnTween}) {
        if (*tween) {
            (*tween)->Kill();
            tween->reset();
        }
    }
}

Engine::Transform* TutorialSelectorCamera::CameraTransform() const {
    return Camera ? &Camera->transform() : nullptr;
}

// Both old tweens end before the new pair starts, so that no earlier move keeps pulling the camera
// towards its own pivot.
void TutorialSelectorCamera::TweenTo(Engine::Transform& pivot, float duration) {
    Engine::Transform* camera = CameraTransform();
    if (!camera) {
        return;
    }
    KillTweens();
    _moveTween = Engine::Tweens::MoveTo(*camera, pivot.position(), duration);
    _turnTween = Engine::Tweens::RotateTo(*camera, pivot.eulerAngles(), duration);
}

void TutorialSelectorCamera::Look(Engine::Vector3 position, float duration) {
    Engine::Transform* camera = CameraTransform();
    if (!camera) {
        return;
    }
    // Two turns at once would fight over the rotation; a pivot move's travel goes on.
    if (_turnTween) {
        _turnTween->Kill();
    }
    _turnTween =
        Engine::Tweens::RotateTo(*camera, LookAngles(camera->position(), camera->eulerAngles(), position), duration);
}

void TutorialSelectorCamera::SetCameraTransform(Engine::Transform& pivot, float index) {
    _focusTransform = &pivot;
    // The time must be worked out before _lastIndex is overwritten, since it depends on the
    // distance between the two.
    _lastMoveTime = MoveTime(_lastIndex, index);
    _lastIndex = index;
    TweenTo(pivot, _lastMoveTime);
}

// Leaves the focus, the last index and the last move time as they were, so the next indexed move
// is still timed from the last indexed pivot.
void TutorialSelectorCamera::SetCameraConfirmTransform(Engine::Transform& pivot, float duration) {
    TweenTo(pivot, duration);
}

void TutorialSelectorCamera::SetDefault() {
    if (DefaultRoot) {
        SetCameraTransform(*DefaultRoot, OverviewIndex);
    }
}

// A call during a running move only stops that move where it is and frees the lock; its own target
// is not used. SetCameraRotation follows the same rule with its own lock.
void TutorialSelectorCamera::SetCameraPosition(Engine::Vector3 position, float duration) {
    if (_lockMove) {
        StopCoroutine(_moving);
        _lockMove = false;
        return;
    }
    _moving = StartCoroutine(MovePosition(position, duration));
}

void TutorialSelectorCamera::SetCameraRotation(Engine::Vector3 angles, float duration) {
    if (_lockRot) {
        StopCoroutine(_rotating);
        _lockRot = false;
        return;
    }
    _rotating = StartCoroutine(MoveRotation(angles, duration));
}

void TutorialSelectorCamera::SetCameraTransform(Engine::Vector3 position, Engine::Vector3 angles, float duration) {
    SetCameraPosition(position, duration);
    SetCameraRotation(angles, duration);
}

Engine::Task<> TutorialSelectorCamera::MovePosition(Engine::Vector3 target, float duration) {
    _lockMove = true;
    const float start = Engine::Time::time();
    while (true) {
        co_await Engine::WaitForEndOfFrame();
        // The camera is fetched again after each wait, as it may have gone in the meantime.
        Engine::Transform* camera = CameraTransform();
        const float t = Engine::Time::time() - start;
        if (!camera || t >= duration) {
            break;
        }
        // Starts from the current position each frame with a growing share, so the move is not
        // linear. The check above keeps a zero duration from reaching this division.
        camera->setPosition(Engine::Vector3::Lerp(camera->position(), target, t / duration));
    }
    if (Engine::Transform* camera = CameraTransform()) {
        camera->setPosition(target);
    }
    _lockMove = false;
}

Engine::Task<> TutorialSelectorCamera::MoveRotation(Engine::Vector3 angles, float duration) {
    _lockRot = true;
    const Engine::Quaternion target = Engine::Quaternion::Euler(angles);
    const float start = Engine::Time::time();
    // A duration of zero or less skips the loop and sets the rotation without waiting a frame,
    // whereas MovePosition waits at least one.
    while (duration > 0) {
        co_await Engine::WaitForEndOfFrame();
        Engine::Transform* camera = CameraTransform();
        const float t = Engine::Time::time() - start;
        if (!camera || t >= duration) {
            break;
        }
        camera->setRotation(Engine::Quaternion::Lerp(camera->rotation(), target, t / duration));
    }
    if (Engine::Transform* camera = CameraTransform()) {
        camera->setRotation(target);
    }
    _lockRot = false;
}

// 90 gives 01:30. Minutes are not wrapped into hours, so 6000 gives 100:00.
std::string TutorialSelectTimer::Clock(std::int32_t seconds) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", seconds / 60, seconds % 60);
    return text;
}

std::string TutorialSelectTimer::Markup(std::int32_t seconds, Engine::Color color) {
    // Clamping keeps each channel within two hex digits, which the buffer of six digits and a
    // terminator needs. The default ending colour gives FF4040, as 0.25 becomes 63.75 and rounds
    // to 64.
    const auto channel = [](float value) {
        return static_cast<int>(std::lround(Engine::Mathf::Clamp01(value) * 255.0F));
    };
    char hex[8];
    std::snprintf(hex, sizeof hex, "%02X%02X%02X", channel(color.r), channel(color.g), channel(color.b));
    return std::string("<color=#") + hex + ">" + Clock(seconds) + "</color>";
}

std::string_view TutorialSelectTimer::TickSound(std::int32_t left) {
    if (left == 0) {
        return "ui_timer_ final_character_confirmation_final_tick";
    }
    return left <= SoundFrom ? "ui_timer_ final_character_confirmation" : "";
}

void TutorialSelectTimer::Awake() {
    if (_countdownTM) {
        _countdownTM->setText("");
    }
    if (_canvasGroup) {
        Engine::Tweens::FadeTo(*_canvasGroup, 1, 2);
    }
}

// Stopping the old countdown first keeps a second call from running two at once; the count starts
// again from _time. The pause flag is left as it is.
void TutorialSelectTimer::Initializie() {
    StopCoroutine(_countdown);
    _countdown = StartCoroutine(Countdown());
}

Engine::Task<> TutorialSelectTimer::Countdown() {
    auto left = static_cast<std::int32_t>(_time);
    // The first pass lowers the count at once, so a time of 90 first shows 01:29. The pass that
    // shows 00:00 still waits its second before the event. A time below 1 raises the event
    // straight away.
    while (left >= 1) {
        // While paused the loop keeps waking each second but changes nothing, so resuming takes
        // effect at the next wake-up.
        if (!_pause) {
            --left;
            const std::string time =
                Markup(left, static_cast<float>(left) > _warningTime ? _defaultColor : _endingColor);
            if (_countdownTM) {
                const std::string texts[] = {time};
                _countdownTM->setText(_timeLeftText.empty()
                                          ? time
                                          : TryFormat(Localization::GetText(_timeLeftText), texts).value_or(time));
            }
            if (GameplaySounds* sounds = GameplaySounds::Instance(); sounds && !TickSound(left).empty()) {
                sounds->PlaySound(TickSound(left));
            }
        }
        co_await Engine::WaitForSeconds(1);
    }
    _onTimeOver.Invoke();
}

std::optional<TutorialUISwipeHandler::Direction> TutorialUISwipeHandler::Classify(Engine::Vector2 movement,
                                                                                  float seconds, float screenWidth,
                                                                                  float threshold, float speed) {
    if (screenWidth <= 0) {
        return std::nullopt;
    }
    // Both axes are divided by the width, so a swipe needs the same physical proportion in either
    // direction. On a width of 1000, a move of 200 in 0.25 seconds has length 0.2 and speed 0.8
    // and passes the default limits; in 0.5 seconds its speed is 0.4 and it fails.
    const float length = Engine::Vector2(movement.x / screenWidth, movement.y / screenWidth).magnitude();
    // A release in the frame of the press is as fast as a swipe gets.
    if (length <= threshold || length / seconds <= speed) {
        return std::nullopt;
    }
    // An exact diagonal counts as vertical.
    if (std::abs(movement.x) > std::abs(movement.y)) {
        return movement.x > 0 ? Direction::RIGHT : Direction::LEFT;
    }
    return movement.y > 0 ? Direction::UP : Direction::DOWN;
}

void TutorialUISwipeHandler::OnBeginDrag(Engine::PointerEventData& data) {
    if (_isDrag) {
        return;
    }
    // The last drag position stays: the event system sends the first drag with the press's own position, which
    // would read as a rest.
    _startPoint = data.position;
    // Unscaled time keeps the measured speed independent of the game's time scale.
    _startTime = Engine::Time::unscaledTime();
    _isDrag = true;
}

void TutorialUISwipeHandler::OnDrag(Engine::PointerEventData& data) {
    // Clearing the flag drops the whole drag, even if the finger moves on, because only
    // OnBeginDrag sets it again.
    if (data.position == _lastPoint) {
        // The finger rested: no swipe.
        _isDrag = false;
    }
    _lastPoint = data.position;
}

void TutorialUISwipeHandler::OnEndDrag(Engine::PointerEventData& data) {
    if (!_isDrag) {
        return;
    }
    _isDrag = false;
    const auto direction = Classify(data.position - _startPoint, Engine::Time::unscaledTime() - _startTime,
                                    static_cast<float>(Engine::Screen::width()), _threashold, _speed);
    // Up and down raise no event, and neither does a drag that was no swipe.
    if (direction == Direction::RIGHT) {
        OnRightSwipe.Invoke();
    } else if (direction == Direction::LEFT) {
        OnLeftSwipe.Invoke();
    }
}

} // namespace VT::Tutorial
