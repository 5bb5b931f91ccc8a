/*
 * Overrides each stage of the base timer to add detachment, colour and rotation. Awake records the
 * parent, position and background rotation that CloseTimer later restores, so it must run first.
 */
#include "match/spells/catalogue/MirrorProjectileTimer.h"

#include "match/session/Player.h"
#include "match/session/damage/DamageAgent.h"

namespace VT::Gameplay::Abilities::View {

void MirrorProjectileTimer::Awake() {
    if (Engine::Image* background = _background.Get()) {
        _startBackgroundRotation = background->transform().localRotation();
    }
    _parent = transform().parent();
    _startPosition = transform().position();
    BaseProjectileTimer::Awake();
}

void MirrorProjectileTimer::StartTimer(float duration, std::uint32_t ownerId) {
    transform().SetParent(nullptr, true);
    if (VT::Player* me = VT::Player::My(); me && _circle) {
        _circle->setColor(Model::DamageAgent::IsFriendly(me->AsNetId(), ownerId) ? _allyColor : _enemyColor);
    }
    BaseProjectileTimer::StartTimer(duration, ownerId);
}

void MirrorProjectileTimer::Tick(float time) {
    BaseProjectileTimer::Tick(time);
    if (Engine::Image* background = _background.Get()) {
        // At 1 second of 4 the turn is 90 degrees; a zero duration gives no turn instead of
        // dividing by zero. Turning from the stored start rotation keeps ticks from adding up.
        const float turn = _duration > 0 ? time / _duration * 360.0F : 0.0F;
        background->transform().setLocalRotation(_startBackgroundRotation *
                                                 Engine::Quaternion::AngleAxis(turn, Engine::Vector3::forward));
    }
}

void MirrorProjectileTimer::CloseTimer() {
    if (Engine::Image* background = _background.Get()) {
        background->transform().setLocalRotation(_startBackgroundRotation);
    }
    transform().SetParent(_parent.Get(), true);
    // Set after reparenting because the stored value is a world position.
    transform().setPosition(_startPosition);
    BaseProjectileTimer::CloseTimer();
}

} // namespace VT::Gameplay::Abilities::View
