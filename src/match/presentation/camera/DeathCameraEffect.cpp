/*
 * Waits for the local player, listens for that player's death and then hides its own object; the
 * death shows the object again and plays the overlay. Playing is one coroutine that writes
 * opacity, colour and emission into the renderer's material frame by frame and finally hides the
 * object. The listener is dropped at the first death or on destruction, whichever comes first.
 */
#include "match/presentation/camera/DeathCameraEffect.h"

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/tasks/WaitUntil.h"
#include "engine/time/Time.h"
#include "match/session/Player.h"

#include <algorithm>

namespace VT {

void DeathCameraEffect::Awake() {
    StartCoroutine(Initialize());
}

Engine::Task<> DeathCameraEffect::Initialize() {
    if (auto* renderer = GetComponent<Engine::MeshRenderer>()) {
        _material = renderer->material();
    }
    Apply(0.0F);
    Engine::WaitUntil player([] { return Player::My() != nullptr; });
    co_await player;
    if (ADamageAgent* agent = Player::My()->DamageAgent.Get()) {
        _agent = agent;
        agent->OnDied.Subscribe({this, &DeathCameraEffect::OnDied});
    }
    gameObject().SetActive(false);
}

void DeathCameraEffect::OnDied(const Gameplay::Model::DeathData& /*data*/) {
    // Once per match.
    Unsubscribe();
    // Has to precede Play, which needs an active object for its coroutine.
    gameObject().SetActive(true);
    Play();
}

void DeathCameraEffect::Play() {
    StopAllCoroutines();
    StartCoroutine(Animate());
}

Engine::Task<> DeathCameraEffect::Animate() {
    float timer = 0.0F;
    while (true) {
        if (timer >= _duration) {
            gameObject().SetActive(false);
            co_return;
        }
        // The clamp makes the last applied t exactly 1: with 4.1 s, a timer of 4.08 plus 0.05
        // becomes 4.1, and the next pass hides the object.
        timer = std::min(timer + Engine::Time::deltaTime(), _duration);
        Apply(_duration > 0.0F ? timer / _duration : 1.0F);
        co_await Engine::WaitForEndOfFrame();
    }
}

void DeathCameraEffect::Apply(float t) {
    if (!_material) {
        return;
    }
    _material->SetFloat(OpacityProperty, _opacityCurve.Evaluate(t));
    _material->setColor(Engine::Color::Lerp(_startColor, _endColor, _colorCurve.Evaluate(t)));
    _material->SetFloat(EmissionProperty, _emissionCurve.Evaluate(t));
}

void DeathCameraEffect::Unsubscribe() {
    if (ADamageAgent* agent = _agent.Get()) {
        agent->OnDied.Unsubscribe({this, &DeathCameraEffect::OnDied});
    }
    _agent = nullptr;
}

void DeathCameraEffect::OnDestroy() {
    Unsubscribe();
}

} // namespace VT
