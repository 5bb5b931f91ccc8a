/*
 * Counts a run upward frame by frame and turns the elapsed share of its duration into a fill that
 * empties; closing puts the fill back to 1.
 */
#include "match/spells/area/BaseProjectileTimer.h"

#include "engine/time/Time.h"

#include <algorithm>

namespace VT {

void BaseProjectileTimer::Awake() {
    _isActive = false;
    CloseTimer();
}

void BaseProjectileTimer::StartTimer(float duration, std::uint32_t /*ownerId*/) {
    _duration = duration;
    _isActive = true;
}

void BaseProjectileTimer::StartTimer(float duration, std::uint32_t ownerId, float remainTime) {
    StartTimer(duration, ownerId);
    // With duration 5 and 2 remaining the count starts at 3, so the next tick gives a fill near
    // 0.4.
    _timer = duration - remainTime;
}

void BaseProjectileTimer::CloseTimer() {
    _isActive = false;
    _fill = 1.0F;
}

void BaseProjectileTimer::Update() {
    if (!_isActive) {
        _timer = 0;
        return;
    }
    _timer += Engine::Time::deltaTime();
    Tick(_timer);
}

void BaseProjectileTimer::Tick(float time) {
    const float share = _duration > 0 ? std::clamp(time / _duration, 0.0F, 1.0F) : 1.0F;
    _fill = 1.0F - share;
}

} // namespace VT
