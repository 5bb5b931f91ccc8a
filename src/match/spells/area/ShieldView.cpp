/*
 * Waits in a coroutine until the shield spell has its card data, then listens to three of the
 * spell's events and turns them into template callbacks, a crack value and a loop sound. After
 * that the view does no polling: the spell's events drive every change. A flag records that the
 * listeners were added, so destruction before that point removes nothing.
 */
#include "match/spells/area/ShieldView.h"

#include "engine/audio/AudioEmitter.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/tasks/WaitUntil.h"
#include "match/session/damage/DamageAgent.h"
#include "match/spells/area/ShieldAbility.h"
#include "match/spells/area/detail/LoopSound.h"

namespace VT::Gameplay::Abilities {

void ShieldView::Start() {
    StartCoroutine(Initialise());
}

Engine::Task<> ShieldView::Initialise() {
    // A spell that is gone also ends the wait, otherwise the coroutine would never finish; the
    // pointer is therefore read again afterwards.
    Engine::WaitUntil data([this] {
        ShieldAbility* shield = _shieldAbility.Get();
        return !shield || shield->Data() != nullptr;
    });
    co_await data;
    ShieldAbility* shield = _shieldAbility.Get();
    if (!shield) {
        co_return;
    }
    shield->OnActivateShield.Subscribe({this, &ShieldView::ActivateShield});
    shield->OnDeactivateShield.Subscribe({this, &ShieldView::DeactivateShield});
    shield->OnTakeDamage.Subscribe({this, &ShieldView::OnTakeDamage});
    _subscribed = true;
    if (Engine::ParticleSystem* holder = _crackMaterialHolder.Get()) {
        if (auto* renderer = holder->GetComponent<Engine::Renderer>()) {
            _crackMaterial = renderer->sharedMaterial();
        }
    }
}

void ShieldView::OnDestroy() {
    ShieldAbility* shield = _shieldAbility.Get();
    if (shield && _subscribed) {
        shield->OnActivateShield.Unsubscribe({this, &ShieldView::ActivateShield});
        shield->OnDeactivateShield.Unsubscribe({this, &ShieldView::DeactivateShield});
        shield->OnTakeDamage.Unsubscribe({this, &ShieldView::OnTakeDamage});
    }
}

float ShieldView::Crack() const {
    return _crackMaterial ? _crackMaterial->GetFloat(CrackProperty) : 0.0F;
}

void ShieldView::SetCrack(float value) {
    // Without a holder or renderer the material stays null: the cracks are skipped, but sound and
    // callbacks still run.
    if (_crackMaterial) {
        _crackMaterial->SetFloat(CrackProperty, value);
    }
}

void ShieldView::ActivateShield(Engine::Vector3) {
    OnStart.Invoke();
    // An earlier shield may have left the material cracked.
    SetCrack(0.0F);
    StartSound();
}

void ShieldView::OnTakeDamage() {
    OnImpact.Invoke();
    ShieldAbility* shield = _shieldAbility.Get();
    Gameplay::Model::DamageAgent* agent = shield ? shield->DamageAgent() : nullptr;
    if (agent && agent->FullHealth.Get() > 0) {
        // With 150 of 600 health left this gives 0.25 - 1 = -0.75. The casts keep the division
        // from truncating to 0.
        SetCrack(static_cast<float>(agent->RemainHealth.Get()) / static_cast<float>(agent->FullHealth.Get()) - 1.0F);
    }
}

void ShieldView::DeactivateShield() {
    if (Engine::ParticleSystem* holder = _crackMaterialHolder.Get()) {
        // Clears the particles already out as well, including those of child systems.
        holder->Stop(true, Engine::ParticleSystemStopBehavior::StopEmittingAndClear);
    }
    OnEnd.Invoke();
    StopSound();
}

void ShieldView::StartSound() {
    Detail::StartLoop(_shieldEmitter.Get());
}

void ShieldView::StopSound() {
    Detail::StopLoop(_shieldEmitter.Get());
}

} // namespace VT::Gameplay::Abilities
