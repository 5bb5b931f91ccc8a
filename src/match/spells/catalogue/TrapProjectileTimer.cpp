/*
 * Adds a turning hand to the base projectile timer: each override adjusts the arrow image if one
 * is set, then calls the base method, which runs either way.
 */
#include "match/spells/catalogue/TrapProjectileTimer.h"

#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "engine/ui/Image.h"

namespace VT::Gameplay::Abilities::View {

void TrapProjectileTimer::Awake() {
    if (Engine::Image* arrow = _arrow.Get()) {
        _startArrowRotation = arrow->transform().localRotation();
    }
    BaseProjectileTimer::Awake();
}

void TrapProjectileTimer::CloseTimer() {
    if (Engine::Image* arrow = _arrow.Get()) {
        arrow->transform().setLocalRotation(_startArrowRotation);
    }
    BaseProjectileTimer::CloseTimer();
}

void TrapProjectileTimer::Tick(float time) {
    if (Engine::Image* arrow = _arrow.Get()) {
        // The angle is worked out afresh from the start rotation, so nothing accumulates: with a
        // duration of 4, time 1 gives 90 degrees and time 6 gives 540. A duration of zero or less
        // keeps the hand at rest and avoids the division.
        const float turn = _duration > 0 ? time / _duration * 360.0F : 0.0F;
        arrow->transform().setLocalRotation(_startArrowRotation *
                                            Engine::Quaternion::AngleAxis(turn, Engine::Vector3{0, 0, -1}));
    }
    BaseProjectileTimer::Tick(time);
}

void TrapProjectileTimer::ShowTimer() {
    if (Engine::Image* arrow = _arrow.Get()) {
        arrow->setEnabled(true);
    }
    BaseProjectileTimer::ShowTimer();
}

void TrapProjectileTimer::HideTimer() {
    if (Engine::Image* arrow = _arrow.Get()) {
        arrow->setEnabled(false);
    }
    BaseProjectileTimer::HideTimer();
}

} // namespace VT::Gameplay::Abilities::View
