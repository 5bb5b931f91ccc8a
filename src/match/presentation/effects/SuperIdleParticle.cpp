/*
 * Keeps a particle object in the hand of the avatar's current rig and plays it during the long
 * idle. SetPlayer subscribes to the animator and the renderer; a new rig replaces the object and
 * the rig name, and that name picks the timing when Play starts its coroutine. Play, Stop and the
 * coroutine share one task handle, so at most one timed run is kept.
 */
#include "match/presentation/effects/SuperIdleParticle.h"

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tasks/YieldInstruction.h"
#include "match/presentation/avatar/PlayerAnimator.h"
#include "match/presentation/avatar/Rig.h"
#include "match/session/Player.h"
#include "match/session/PlayerParts.h"

namespace VT {

void SuperIdleParticle::SetPlayer(VT::Player& player) {
    _player = &player;
    if (PlayerAnimator* animator = player.GetComponent<PlayerAnimator>()) {
        _animator = animator;
        animator->OnSuperIdle.Subscribe({this, &SuperIdleParticle::Play});
        animator->OnSuperIdleEnd.Subscribe({this, &SuperIdleParticle::Stop});
    }
    if (ARendererManager* renderer = player.RendererManager.Get()) {
        _renderer = renderer;
        renderer->OnSetupRig.Subscribe({this, &SuperIdleParticle::SetupOnRig});
        // The rig may have been set up before this subscription, so the current one is taken at
        // once; a null rig is ignored.
        SetupOnRig(renderer->Rig());
    }
}

// A model without a rig yet keeps what it has.
void SuperIdleParticle::SetupOnRig(Engine::Transform* skeleton) {
    if (!skeleton) {
        return;
    }
    Engine::Transform& rig = *skeleton;
    // The old ball hangs on the previous rig's hand or at the top of the scene, so it is removed
    // before the new one is made.
    if (Engine::GameObject* previous = _magicBall.Get()) {
        Engine::Object::Destroy(previous);
    }
    // This name is the key that Play looks up in _timeParam.
    _rigName = rig.gameObject().name();
    auto* bones = rig.gameObject().GetComponent<Customization::Rig>();
    Engine::Transform* hand = bones ? bones->GetRoot(HandBone) : nullptr;
    Engine::GameObject& ball = Engine::GameObject::Create("SuperIdleParticle");
    // Inactive until built, so the particle system does not wake before playOnAwake is off.
    ball.SetActive(false);
    // Without the hand the object stays at the top of the scene.
    if (hand) {
        ball.transform().SetParent(hand, false);
    }
    if (_particleSystem) {
        _particleSystem(ball);
    } else {
        auto* particles = ball.AddComponent<Engine::ParticleSystem>();
        particles->main().playOnAwake = false;
    }
    ball.SetActive(true);
    _magicBall = &ball;
}

Engine::ParticleSystem* SuperIdleParticle::MagicBall() const {
    const Engine::GameObject* ball = _magicBall.Get();
    return ball ? ball->GetComponent<Engine::ParticleSystem>() : nullptr;
}

void SuperIdleParticle::Play() {
    // Ends an earlier run first; otherwise its pending Stop would cut the new one short.
    StopCoroutine(_playTask);
    // Rigs without a timing play nothing.
    if (const auto timing = _timeParam.find(_rigName); timing != _timeParam.end()) {
        _playTask = StartCoroutine(PlayFor(timing->second));
    }
}

void SuperIdleParticle::Stop() {
    // Cancels a run still in its delay too, which would otherwise start the particles after the
    // idle has ended.
    StopCoroutine(_playTask);
    if (Engine::ParticleSystem* particles = MagicBall()) {
        particles->Stop();
    }
}

// For "Male" the particles start after 1 s and stop 4 s later, 5 s after the call. The ball is
// looked up anew after each wait, because a rig change in between replaces it.
Engine::Task<> SuperIdleParticle::PlayFor(Timing timing) {
    co_await Engine::WaitForSeconds(timing.Delay);
    if (Engine::ParticleSystem* particles = MagicBall()) {
        particles->Play();
    }
    co_await Engine::WaitForSeconds(timing.Duration);
    if (Engine::ParticleSystem* particles = MagicBall()) {
        particles->Stop();
    }
}

void SuperIdleParticle::OnDestroy() {
    if (PlayerAnimator* animator = _animator.Get()) {
        animator->OnSuperIdle.Unsubscribe({this, &SuperIdleParticle::Play});
        animator->OnSuperIdleEnd.Unsubscribe({this, &SuperIdleParticle::Stop});
    }
    if (ARendererManager* renderer = _renderer.Get()) {
        renderer->OnSetupRig.Unsubscribe({this, &SuperIdleParticle::SetupOnRig});
    }
    // A ball left at the top of the scene would outlive the avatar.
    if (Engine::GameObject* ball = _magicBall.Get()) {
        Engine::Object::Destroy(ball);
    }
}

} // namespace VT
