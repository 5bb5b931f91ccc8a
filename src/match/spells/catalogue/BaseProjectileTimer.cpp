/*
 * Update adds up frame time while the timer is active and hands it to Tick, which sets the
 * circle's fill; on inactive frames the elapsed time goes back to zero.
 */
#include "match/spells/catalogue/BaseProjectileTimer.h"

#include "engine/math/Mathf.h"
#include "engine/time/Time.h"

namespace VT::Gameplay::Abilities::View {

void BaseProjectileTimer::Awake() {
    _isActive = false;
    CloseTimer();
}

void BaseProjectileTimer::StartTimer(float duration, std::uint32_t /*ownerId*/) {
    ShowTimer();
    _duration = duration;
    _isActive = true;
}

void BaseProjectileTimer::StartTimer(float duration, std::uint32_t ownerId, float remainTime) {
    StartTimer(duration, ownerId);
    // With a duration of 5 and a remainTime of 2, counting resumes at 3.
    _timer = duration - remainTime;
}

void BaseProjectileTimer::CloseTimer() {
    _isActive = false;
    HideTimer();
    if (Engine::Image* circle = _circle.Get()) {
        circle->setFillAmount(1);
    }
}

void BaseProjectileTimer::Tick(float time) {
    if (Engine::Image* circle = _circle.Get()) {
        // At 2 of 5 seconds the fill is 0.6. A duration of zero or less counts as finished, giving
        // an empty circle and avoiding the division.
        circle->setFillAmount(Engine::Mathf::Lerp(1, 0, _duration > 0 ? time / _duration : 1));
    }
}

void BaseProjectileTimer::ShowTimer() {
    for (Engine::Image* image : {_background.Get(), _circle.Get()}) {
        if (image) {
            image->setEnabled(true);
        }
    }
}

void BaseProjectileTimer::HideTimer() {
    for (Engine::Image* image : {_background.Get(), _circle.Get()}) {
        if (image) {
            image->setEnabled(false);
        }
    }
}

void BaseProjectileTimer::Update() {
    if (!_isActive) {
        _timer = 0;
        return;
    }
    _timer += Engine::Time::deltaTime();
    Tick(_timer);
}

} // namespace VT::Gameplay::Abilities::View
