/*
 * Lets props react to colliders that enter them and to lingering spells around them. The two spell
 * components subscribe to their model's start and end events on peers where no server is active.
 * The start event launches a coroutine that gathers the props in the radius and triggers them at
 * an interval, and the end event stops it. Both keep weak targets, since a prop may vanish between
 * passes.
 */
#include "match/presentation/spell-views/InteractiveProps.h"

#include "core/net/NetworkPeers.h"
#include "core/util/CommonExtensions.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/tasks/WaitUntil.h"
#include "engine/tasks/YieldInstruction.h"
#include "match/spells/catalogue/Gravity.h"
#include "match/spells/catalogue/SunRay.h"

namespace VT::Gameplay::View {

void PropsAttacked::OnTriggerEnter(Engine::Collider& other) {
    if (!other.gameObject().GetComponent<InteractProps>()) {
        return;
    }
    // Entries are matched against the count before it is raised, so ID 0 fires on the first entry
    // and ID 1 on the second. Entries sharing an ID all fire, ahead of the general event.
    for (const CountEvent& entry : _countEvents) {
        if (entry.ID == _attackedCounter) {
            entry.Event.Invoke();
        }
    }
    OnAttacked.Invoke();
    ++_attackedCounter;
}

std::vector<Engine::Ref<PropsAttacked>> CollectTargets(const Engine::Vector3& position, float radius) {
    std::vector<Engine::Ref<PropsAttacked>> targets;
    // Trigger colliders are asked for explicitly, because a prop reacts through a trigger and the
    // query could otherwise pass it over.
    for (Engine::Collider* collider : Engine::Physics::OverlapSphere(position, radius, Engine::Physics::AllLayers,
                                                                     Engine::QueryTriggerInteraction::Collide)) {
        if (auto* prop = collider ? collider->GetComponent<PropsAttacked>() : nullptr) {
            targets.emplace_back(prop);
        }
    }
    return targets;
}

namespace {

void TriggerAll(const std::vector<Engine::Ref<PropsAttacked>>& targets) {
    for (const Engine::Ref<PropsAttacked>& target : targets) {
        if (PropsAttacked* prop = target.Get()) {
            prop->TriggerAttack();
        }
    }
}

} // namespace

// ---- the gravity well ----

void GravityInteractProps::Start() {
    StartCoroutine(Bind());
}

Engine::Task<> GravityInteractProps::Bind() {
    _model = GetComponent<Model::GravityProjectileModel>();
    Engine::Ref<Model::GravityProjectileModel>& model = _model;
    // The wait also ends when the model is gone, otherwise it would never finish. The check after
    // it tells the two outcomes apart.
    Engine::WaitUntil card([&model] { return !model || model->Data() != nullptr; });
    co_await card;
    if (!_model || NetworkPeers::IsServerActive()) {
        co_return;
    }
    _model->OnActivate.Subscribe({this, &GravityInteractProps::SeekBushes});
    _model->OnDeactivate.Subscribe({this, &GravityInteractProps::StopSeek});
    // OnDestroy reads this flag, so it removes handlers only if the wait ended in a subscription.
    _subscribed = true;
}

void GravityInteractProps::OnDestroy() {
    if (Model::GravityProjectileModel* model = _model.Get(); model && _subscribed) {
        model->OnActivate.Unsubscribe({this, &GravityInteractProps::SeekBushes});
        model->OnDeactivate.Unsubscribe({this, &GravityInteractProps::StopSeek});
    }
}

void GravityInteractProps::SeekBushes() {
    StartCoroutine(Seek());
}

Engine::Task<> GravityInteractProps::Seek() {
    const auto card = _model ? _model->Data() : nullptr;
    co_await Engine::WaitForSeconds(card ? card->ActivationDelay() : 0.0F);
    // The props are gathered once, after the activation delay, and the same list is triggered on
    // every pass.
    _targets = CollectTargets(transform().position(), card ? card->Radius() : 0.0F);
    // The loop has no exit of its own; StopSeek ends it by stopping the component's coroutines.
    while (true) {
        TriggerAll(_targets);
        co_await Engine::WaitForSeconds(_seekInterval);
    }
}

void GravityInteractProps::StopSeek() {
    StopAllCoroutines();
    _targets.clear();
}

// ---- the sun ray ----

void SunRayInteractProps::Start() {
    _model = GetComponent<Model::SunRayProjectile>();
    if (!_model || NetworkPeers::IsServerActive()) {
        return;
    }
    _model->OnProjectileShoot.Subscribe({this, &SunRayInteractProps::SeekBushes});
    _model->OnProjectileDestroy.Subscribe({this, &SunRayInteractProps::StopSeek});
    _subscribed = true;
}

void SunRayInteractProps::OnDestroy() {
    if (Model::SunRayProjectile* model = _model.Get(); model && _subscribed) {
        model->OnProjectileShoot.Unsubscribe({this, &SunRayInteractProps::SeekBushes});
        model->OnProjectileDestroy.Unsubscribe({this, &SunRayInteractProps::StopSeek});
    }
}

void SunRayInteractProps::SeekBushes(Abilities::CastData /*data*/) {
    StartCoroutine(Seek());
}

Engine::Task<> SunRayInteractProps::Seek() {
    Engine::Ref<Model::SunRayProjectile>& model = _model;
    // The radius reads zero until the model has set it, and a search before that would cover no
    // area.
    Engine::WaitUntil radius([&model] { return !model || !CommonExtensions::Approximately(model->Radius(), 0.0F); });
    co_await radius;
    while (_model) {
        // Unlike the gravity well, the ray searches anew on each pass, so props that come into its
        // radius later are touched too.
        _targets = CollectTargets(transform().position(), _model->Radius());
        TriggerAll(_targets);
        co_await Engine::WaitForSeconds(_seekInterval);
    }
}

void SunRayInteractProps::StopSeek(Abilities::DestroyData /*data*/) {
    StopAllCoroutines();
    _targets.clear();
}

} // namespace VT::Gameplay::View
