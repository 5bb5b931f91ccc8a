/*
 * Drives the look of one roots spell from the two events of the RootsAbility beside it. StartUp
 * readies the materials and subscribes, then waits for everything that sizes, colours and times
 * depend on before it sets up the hidden state. After that, a show event runs one sequence of fade
 * in, hold and fade out, which moves the ring's alpha and the materials' "_DisPower" together. The
 * times it uses are cached by StartUp.
 */
#include "match/spells/area/RootsAbilityView.h"

#include "core/util/CollectionExtensions.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Vector2.h"
#include "engine/perworld/PerWorld.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/tasks/WaitUntil.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/time/Time.h"
#include "match/session/GameSession.h"
#include "match/session/Player.h"
#include "match/session/PlayerController.h"
#include "match/spells/AbilityView.h"
#include "match/spells/area/RootsAbility.h"
#include "match/spells/catalogue/PlacedSpellSides.h"

#include <algorithm>

namespace VT::Gameplay::Abilities {

namespace {
// Shared by all roots views of the client.
Engine::PerWorld<int> s_antiZFightCounter;
// With six levels the offsets run from 0 to 0.005 and then start again at 0.
constexpr float AntiZFightStep = 0.001F;

float DurationOf(RootsAbility& roots) {
    // The list is optional, so a missing one is passed on as null; a card level below zero is
    // looked up as level 0.
    const auto& list = roots.Data()->DurationList();
    return ListExtensions::TryGetElementById(list ? &*list : nullptr, std::max(0, roots.CardLevel()));
}
} // namespace

void RootsAbilityView::Start() {
    _rootsAbility = GetComponent<RootsAbility>();
    if (_rootsAbility && _rootsAbility->isClient()) {
        StartCoroutine(StartUp());
    }
}

void RootsAbilityView::OnDestroy() {
    // The spell may be destroyed before its view, and StartUp may never have subscribed; in both
    // cases there is nothing to undo.
    if (RootsAbility* roots = _rootsAbility.Get(); roots && _subscribed) {
        roots->OnAttack.Unsubscribe({this, &RootsAbilityView::OnAttack});
        roots->OnShow.Unsubscribe({this, &RootsAbilityView::OnShow});
    }
}

Engine::Task<> RootsAbilityView::StartUp() {
    if (Engine::Transform* roots = _roots.Get()) {
        Engine::Vector3 local = roots->localPosition();
        // The counter is read before it is advanced below, so the first view stays at its own
        // height and the seventh shares it again. Models at exactly the same height would flicker
        // through each other.
        local.y += static_cast<float>(*s_antiZFightCounter) * AntiZFightStep;
        roots->setLocalPosition(local);
    }
    *s_antiZFightCounter = (*s_antiZFightCounter + 1) % AntiZFightLevels;
    RootsAbility* spell = _rootsAbility.Get();
    spell->OnAttack.Subscribe({this, &RootsAbilityView::OnAttack});
    spell->OnShow.Subscribe({this, &RootsAbilityView::OnShow});
    _subscribed = true;
    for (Engine::MeshRenderer* renderer : GetComponentsInChildren<Engine::MeshRenderer>(true)) {
        if (auto material = renderer->material()) {
            _materials.push_back(std::move(material));
        }
    }
    // Each wait on the spell also ends when the spell is gone, so the task reaches the null check
    // below instead of waiting forever.
    Engine::WaitUntil owned([this] { return !_rootsAbility || _rootsAbility->OwnerId.Get() != 0; });
    co_await owned;
    Engine::WaitUntil card([this] { return !_rootsAbility || _rootsAbility->Data() != nullptr; });
    co_await card;
    Engine::WaitUntil inProgress([] {
        const GameSession* session = GameSession::Instance();
        return session && session->State.Get() == GameSessionState::InProgress;
    });
    co_await inProgress;
    // GetColor compares the owner with the local player, so everyone but a spectator has to wait
    // for that player first.
    if (!PlayerController::Spectator()) {
        Engine::WaitUntil local([] { return VT::Player::My() != nullptr; });
        co_await local;
    }
    spell = _rootsAbility.Get();
    if (!spell) {
        co_return;
    }
    // The visuals are sized by diameter: a radius of 3 gives a ring and a model scale of 6.
    const float across = 2 * spell->Radius();
    if (Engine::SpriteRenderer* ring = _ring.Get()) {
        ring->setSize(Engine::Vector2{1, 1} * across);
        ring->setColor(GetColor(spell->OwnerId.Get()));
    }
    if (Engine::Transform* roots = _roots.Get()) {
        roots->setLocalScale(Engine::Vector3{1, 1, 1} * across);
    }
    SetRoots(_hideShaderValue);
    SetRingAlpha(0);
    if (Engine::ParticleSystem* particles = _particles.Get()) {
        particles->Stop(true, Engine::ParticleSystemStopBehavior::StopEmittingAndClear);
    }
    _activationDelay = spell->Data()->ActivationDelay();
    _duration = DurationOf(*spell);
}

Engine::Color RootsAbilityView::GetColor(std::uint32_t ownerId) const {
    // Spectators are handled first because their colours depend on the watched team, not on a
    // local player.
    if (View::PlacedSpellSides::IsSpectator()) {
        return View::PlacedSpellSides::OnWatchedTeam(ownerId) ? _blueColor : _ringColorEnemy;
    }
    if (View::PlacedSpellSides::IsTeamMatch()) {
        return View::PlacedSpellSides::OnMyTeam(ownerId) ? _ringColorTeam : _ringColorEnemy;
    }
    const VT::Player* local = VT::Player::My();
    // Outside team matches only the local player's own roots get the deathmatch colour, which is
    // also the fallback without a local player.
    return local && local->AsNetId() != ownerId ? _ringColorEnemy : _ringColorDeathmatch;
}

float RootsAbilityView::RootsShown() const {
    return _materials.empty() ? _hideShaderValue : _materials.front()->GetFloat(DisPower);
}

void RootsAbilityView::SetRingAlpha(float alpha) {
    if (Engine::SpriteRenderer* ring = _ring.Get()) {
        // Only alpha is replaced, so the owner's colour set in StartUp survives the fades.
        Engine::Color color = ring->color();
        color.a = alpha;
        ring->setColor(color);
    }
}

void RootsAbilityView::SetRoots(float value) {
    for (const auto& material : _materials) {
        material->SetFloat(DisPower, value);
    }
}

void RootsAbilityView::OnShow(Engine::Vector3 targetPosition) {
    // Two sequences running at once would write the same alpha and shader value against each
    // other.
    if (_show.IsRunning()) {
        StopCoroutine(_show);
    }
    _show = StartCoroutine(Show(targetPosition));
}

Engine::Task<> RootsAbilityView::Show(Engine::Vector3 targetPosition) {
    if (Engine::ParticleSystem* particles = _particles.Get()) {
        particles->Stop(true, Engine::ParticleSystemStopBehavior::StopEmittingAndClear);
        particles->Play();
    }
    SetRoots(_hideShaderValue);
    transform().setPosition(targetPosition);
    co_await Fade(_activationDelay, 0, 1, _ringAppearCurve, _hideShaderValue, _showShaderValue, _rootsAppearCurve);
    co_await Engine::WaitForSeconds(_duration);
    // The endpoints are swapped, so the disappear curves also rise from 0 to 1. With the defaults,
    // halfway through gives alpha 0.5 and a shader value of 0.55.
    co_await Fade(_deactivationDelay, 1, 0, _ringDisappearCurve, _showShaderValue, _hideShaderValue,
                  _rootsDisappearCurve);
    _show = {};
}

Engine::Task<> RootsAbilityView::Fade(float duration, float alphaFrom, float alphaTo,
                                      const Engine::AnimationCurve& ringCurve, float rootsFrom, float rootsTo,
                                      const Engine::AnimationCurve& rootsCurve) {
    for (float t = 0; t < duration;) {
        // Clamping makes the last step evaluate the curves at exactly 1: a duration of 1 with
        // frames of 0.4 gives 0.4, 0.8 and 1. A duration of zero never enters the loop, so it is
        // never divided by.
        t = std::min(t + Engine::Time::deltaTime(), duration);
        SetRingAlpha(Engine::Mathf::Lerp(alphaFrom, alphaTo, ringCurve.Evaluate(t / duration)));
        SetRoots(Engine::Mathf::Lerp(rootsFrom, rootsTo, rootsCurve.Evaluate(t / duration)));
        co_await Engine::NextFrame();
    }
}

void RootsAbilityView::OnAttack(Engine::Vector3 /*position*/) {
    // Through the caster's audio relay: its owner hears it at once, everyone else from the server.
    if (AbilityView* view = GetComponent<AbilityView>()) {
        view->PlayImpactSound();
    }
}

} // namespace VT::Gameplay::Abilities
