/*
 * Plays one timed sequence per activation. OnEnable places and hides the image and starts the
 * Flourish coroutine, which waits, flies to the target, notifies the indicator, grows and fades
 * the image, and at last deactivates the object. The scene references are tested before use, so an
 * unset one skips or replaces its step and the sequence still runs to its end.
 */
#include "match/arena/SuddenDeathFireEffect.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"

namespace VT {

void SuddenDeathFireEffect::Awake() {
    if (!_image) {
        _image = GetComponent<Engine::Image>();
    }
}

void SuddenDeathFireEffect::OnEnable() {
    if (const Engine::Transform* start = _initialPositionTransform.Get()) {
        transform().setPosition(start->position());
    }
    if (Engine::Image* image = _image.Get()) {
        image->setEnabled(false);
    }
    // Remembered before Flourish moves the object under _newParent, because the flight starts from
    // the old parent's position.
    _parent = transform().parent();
    StartCoroutine(Flourish());
}

Engine::Task<> SuddenDeathFireEffect::Flourish() {
    Engine::WaitForSeconds delay(_delay);
    co_await delay;
    if (Engine::Image* image = _image.Get()) {
        image->setEnabled(true);
    }
    transform().SetParent(_newParent.Get(), true);
    if (const Engine::Transform* parent = _parent.Get()) {
        transform().setPosition(parent->position());
    }
    // The target is fixed once, while the start point is read anew each frame and so follows a
    // moving old parent. With _moveDuration 0.8, a flight of 0.4 puts the image halfway.
    const Engine::Vector3 target = _target ? _target->position() : transform().position();
    for (float flight = 0; flight < _moveDuration; flight += Engine::Time::deltaTime()) {
        const Engine::Vector3 from = _parent ? _parent->position() : transform().position();
        transform().setPosition(Engine::Vector3::Lerp(from, target, flight / _moveDuration));
        co_await Engine::NextFrame();
    }
    if (ASuddenDeathIndicator* indicator = _amuletsIndicator.Get()) {
        indicator->OnSuddenDeath();
    }
    transform().setRotation(Engine::Quaternion::identity);
    float elapsed = 0;
    while (elapsed < _scaleDuration) {
        elapsed += Engine::Time::deltaTime();
        // With _scaleDuration 2 and _targetScale 2, one second gives t 0.5, so scale 1.5 and alpha
        // 0.5.
        const float t = elapsed / _scaleDuration;
        const float scale = Engine::Mathf::Lerp(1, _targetScale, t);
        transform().setLocalScale({scale, scale, 1});
        if (Engine::Image* image = _image.Get()) {
            Engine::Color color = image->color();
            color.a = 1 - t;
            image->setColor(color);
        }
        co_await Engine::NextFrame();
    }
    gameObject().SetActive(false);
}

} // namespace VT
