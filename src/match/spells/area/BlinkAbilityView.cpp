/*
 * Turns the blink ability's events into sound, particles, animation and camera changes. It waits
 * until the ability has a cast source, subscribes to four events and then only reacts; vanishing
 * and arriving share one burst routine and differ in sound, effect and camera state.
 */
#include "match/spells/area/BlinkAbilityView.h"

#include "engine/animation/Animator.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tasks/WaitUntil.h"
#include "match/session/Player.h"
#include "match/spells/ACameraOperator.h"
#include "match/spells/PresentationStandIns.h"
#include "match/spells/PropsPusher.h"
#include "match/spells/area/BlinkAbility.h"

namespace VT::Gameplay::Abilities {

void BlinkAbilityView::Start() {
    _blink = GetComponent<BlinkAbility>();
    StartCoroutine(Initialize());
}

Engine::Task<> BlinkAbilityView::Initialize() {
    // The wait also ends when the ability is gone, or it would never finish; the check after it
    // tells the two cases apart.
    Engine::WaitUntil source([this] { return !_blink || _blink->CastSource() != nullptr; });
    co_await source;
    BlinkAbility* blink = _blink.Get();
    if (!blink) {
        co_return;
    }
    blink->OnInBlink.Subscribe({this, &BlinkAbilityView::InEffect});
    blink->OnOutBlink.Subscribe({this, &BlinkAbilityView::OutEffect});
    blink->OnImpact.Subscribe({this, &BlinkAbilityView::OnImpact});
    blink->OnActivateWave.Subscribe({this, &BlinkAbilityView::ActivateWaveEffect});
    // Destruction can come while Initialize is still waiting. OnDestroy reads this flag so that it
    // unsubscribes only handlers that were added.
    _subscribed = true;
    _abilityTransform = blink->CastSource();
    _blinkHash = Engine::Animator::StringToHash(BlinkTrigger);
}

void BlinkAbilityView::OnDestroy() {
    BlinkAbility* blink = _blink.Get();
    if (!blink || !_subscribed) {
        return;
    }
    blink->OnInBlink.Unsubscribe({this, &BlinkAbilityView::InEffect});
    blink->OnOutBlink.Unsubscribe({this, &BlinkAbilityView::OutEffect});
    blink->OnImpact.Unsubscribe({this, &BlinkAbilityView::OnImpact});
    blink->OnActivateWave.Unsubscribe({this, &BlinkAbilityView::ActivateWaveEffect});
}

bool BlinkAbilityView::ControlsCaster() const {
    BlinkAbility* blink = _blink.Get();
    VT::Player* owner = blink ? blink->Owner() : nullptr;
    return owner && owner == VT::Player::My();
}

void BlinkAbilityView::SetCameraFollow(bool value) const {
    // Another player's blink must not touch this client's camera.
    if (!ControlsCaster()) {
        return;
    }
    if (ACameraOperator* camera = ACameraOperator::Instance()) {
        camera->Follow(value);
    }
}

void BlinkAbilityView::PlayAt(Engine::ParticleSystem* effect, Engine::Vector3 position) const {
    if (effect) {
        effect->transform().setPosition(position);
        effect->Play();
    }
}

void BlinkAbilityView::Burst(const std::string& sound, Engine::ParticleSystem* effect, Engine::Vector3 position) const {
    if (!sound.empty()) {
        AOneShotPlayer::PlayOneShot(sound, position);
    }
    PropsPusher::PushPropsFrom(position, PropsRadius, PropsForce);
    BushesTrigger::TriggerFrom(position, PropsRadius);
    // Only the effect is raised: for a point at height 0 it plays at height 2, while the sound and
    // the pushes use the point itself.
    PlayAt(effect, position + Engine::Vector3{0, _effectYoffset, 0});
}

void BlinkAbilityView::InEffect(Engine::Vector3 position) {
    // Paired with OutEffect, which turns following on again.
    SetCameraFollow(false);
    VT::Player* owner = _blink ? _blink->Owner() : nullptr;
    if (auto* animator = owner ? owner->GetComponentInChildren<Engine::Animator>() : nullptr) {
        animator->SetTrigger(_blinkHash);
    }
    Burst(_blinkInSoundEffect, _blinkInEffect.Get(), position);
}

void BlinkAbilityView::OutEffect(Engine::Vector3 position) {
    SetCameraFollow(true);
    Burst(_blinkOutSoundEffect, _blinkOutEffect.Get(), position);
}

void BlinkAbilityView::OnImpact(HitData hit) {
    if (!_blinkImpactSoundEffect.empty()) {
        AOneShotPlayer::PlayOneShot(_blinkImpactSoundEffect, hit.Position);
    }
}

// The wave has no effect of its own. It moves the arrival effect to where the cast source is at
// this moment, without the height offset, and plays it.
void BlinkAbilityView::ActivateWaveEffect() {
    if (Engine::Transform* source = _abilityTransform.Get()) {
        PlayAt(_blinkOutEffect.Get(), source->position());
    }
}

} // namespace VT::Gameplay::Abilities
