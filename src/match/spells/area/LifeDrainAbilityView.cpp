/*
 * Turns the ability's OnActivate event into sound and particles. Activate starts or stops the
 * sound and passes the same value to SetParticle, which switches the target particle and then the
 * common tether look; Draw keeps that particle on the target.
 */
#include "match/spells/area/LifeDrainAbilityView.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "match/spells/area/LifeDrainAbility.h"

namespace VT::Gameplay::Abilities {

Model::TetherAbility* LifeDrainAbilityView::Tether() const {
    return _ability.Get();
}

void LifeDrainAbilityView::Subscribe() {
    _ability->OnActivate.Subscribe({this, &LifeDrainAbilityView::Activate});
}

void LifeDrainAbilityView::Unsubscribe() {
    _ability->OnActivate.Unsubscribe({this, &LifeDrainAbilityView::Activate});
}

void LifeDrainAbilityView::Draw(Engine::Vector3, Engine::Vector3 to) {
    // The particle is optional: without one, the sound and the common look still work.
    if (Engine::ParticleSystem* target = _targetParticle.Get()) {
        target->transform().setPosition(to);
    }
}

void LifeDrainAbilityView::Activate(bool active) {
    if (active) {
        StartSound();
    } else {
        StopSound();
    }
    SetParticle(active);
}

void LifeDrainAbilityView::SetParticle(bool value) {
    if (Engine::ParticleSystem* target = _targetParticle.Get()) {
        target->gameObject().SetActive(value);
    }
    TetherView::SetParticle(value);
}

} // namespace VT::Gameplay::Abilities
