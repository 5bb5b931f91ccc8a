/*
 * Drives two views from events, recording each step in Shown. ArcaneView subscribes to its missile
 * in Awake; activation makes it follow the visibility events of the missile's current owner, and
 * deactivation stops that and plays one of two particle effects. Its Update covers a missile whose
 * destroyed flag has arrived while the view is still active. ArcaneMissilesAbilityView waits for
 * the base initialization, then passes on the spell's parked and empty events.
 */
#include "match/spells/catalogue/ArcaneViews.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "engine/time/Time.h"
#include "match/combat/ModifiersBehaviour.h"
#include "match/combat/VisibilityController.h"
#include "match/session/Player.h"
#include "match/spells/ChildObject.h"
#include "match/spells/catalogue/ArcaneMissiles.h"
#include "match/spells/catalogue/UnitChecks.h"

namespace VT::Gameplay::Abilities {

namespace {
// Returns null when the player has no modifiers, so callers must test the result.
Gameplay::Model::VisibilityController* VisibilityOf(VT::Player* player) {
    Gameplay::Model::ModifiersBehaviour* modifiers = UnitChecks::ModifiersOf(player);
    return modifiers ? modifiers->VisibilityController.get() : nullptr;
}
} // namespace

void ArcaneView::BuildOn(Engine::GameObject& root) {
    auto* view = root.AddComponent<ArcaneView>();
    // Each pair ties a child object's name to the field that receives its particle system.
    for (auto [name, slot] : {std::pair{"Explode", &view->_explodeParticle}, std::pair{"End", &view->_endParticle}}) {
        *slot = CreateChild(root, name).AddComponent<Engine::ParticleSystem>();
    }
}

void ArcaneView::Awake() {
    _arcane = gameObject().GetComponent<Arcane>();
    if (Arcane* arcane = _arcane.Get()) {
        arcane->OnActivate.Subscribe({this, &ArcaneView::OnActivate});
        arcane->OnDeactivate.Subscribe({this, &ArcaneView::OnDeactivate});
        arcane->OnTargetDetected.Subscribe({this, &ArcaneView::OnTargetDetected});
    }
}

void ArcaneView::OnDestroy() {
    FollowCaster(false);
    if (Arcane* arcane = _arcane.Get()) {
        arcane->OnActivate.Unsubscribe({this, &ArcaneView::OnActivate});
        arcane->OnDeactivate.Unsubscribe({this, &ArcaneView::OnDeactivate});
        arcane->OnTargetDetected.Unsubscribe({this, &ArcaneView::OnTargetDetected});
    }
}

// Works on whatever _currentPlayer holds at the moment, so unsubscribing has to happen before that
// field changes. Without a player or visibility controller it does nothing.
void ArcaneView::FollowCaster(bool on) {
    Gameplay::Model::VisibilityController* visibility = VisibilityOf(_currentPlayer.Get());
    if (!visibility) {
        return;
    }
    auto& invisible = (*visibility)[InvisibleState];
    if (on) {
        invisible.OnEnter.Subscribe({this, &ArcaneView::HideRenderers});
        invisible.OnExit.Subscribe({this, &ArcaneView::ShowRenderers});
    } else {
        invisible.OnEnter.Unsubscribe({this, &ArcaneView::HideRenderers});
        invisible.OnExit.Unsubscribe({this, &ArcaneView::ShowRenderers});
    }
}

void ArcaneView::HideRenderers() {
    Shown.push_back("hidden");
}

void ArcaneView::ShowRenderers() {
    Shown.push_back("shown");
}

void ArcaneView::OnActivate() {
    _isActive = true;
    // Lets go of the previous owner before the new one is stored; otherwise the old owner's
    // visibility would go on hiding and showing this missile. On the first activation there is no
    // player yet and the call does nothing.
    FollowCaster(false);
    _currentPlayer = _arcane ? _arcane->Owner() : nullptr;
    FollowCaster(true);
    for (Engine::ParticleSystem* effect : {_explodeParticle.Get(), _endParticle.Get()}) {
        if (effect && effect->isPlaying()) {
            // Stop ends the emission, while Clear removes particles still alive from the missile's
            // previous use.
            effect->Stop();
            effect->Clear();
        }
    }
    Shown.push_back("activate");
    OnEnableEvent.Invoke();
}

void ArcaneView::OnTargetDetected() {
    Shown.push_back("attack");
    OnStartAttack.Invoke();
}

void ArcaneView::OnDeactivate(Arcane*, bool explode) {
    _isActive = false;
    FollowCaster(false);
    if (Engine::ParticleSystem* effect = explode ? _explodeParticle.Get() : _endParticle.Get()) {
        effect->Play();
    }
    Shown.push_back(explode ? "explode" : "end");
    OnDisableEvent.Invoke();
}

void ArcaneView::Update() {
    // IsDestroyed comes from a synced variable and _isActive is cleared by OnDeactivate, so both
    // being true means the end event has not run here. With frames of 0.5 s, the eighth in a row
    // reaches the 4 s limit; a frame without both conditions restarts the count.
    if (_arcane && _arcane->IsDestroyed() && _isActive) {
        _clientDestroyTimer += Engine::Time::deltaTime();
        if (_clientDestroyTimer >= ClientDestroyTimeout) {
            Shown.push_back("timeout");
            OnDisableEvent.Invoke();
        }
    } else {
        _clientDestroyTimer = 0;
    }
}

Engine::Task<> ArcaneMissilesAbilityView::Initialize() {
    co_await AbilityView::Initialize();
    _ability = gameObject().GetComponent<ArcaneMissiles>();
    if (ArcaneMissiles* ability = _ability.Get()) {
        if (Engine::GameObject* sprite = _radiusSprite.Get()) {
            // The radius is used directly as a uniform scale: a radius of 6 gives (6, 6, 6).
            const float radius = ability->Radius();
            sprite->transform().setLocalScale({radius, radius, radius});
        }
        ability->OnArcanesActivated.Subscribe({this, &ArcaneMissilesAbilityView::Parked});
        ability->OnArcanesAmountIsEmpty.Subscribe({this, &ArcaneMissilesAbilityView::Empty});
    }
}

void ArcaneMissilesAbilityView::OnDestroy() {
    // The reference is empty if Initialize did not get as far as finding the spell, and then there
    // is nothing to unsubscribe.
    if (ArcaneMissiles* ability = _ability.Get()) {
        ability->OnArcanesActivated.Unsubscribe({this, &ArcaneMissilesAbilityView::Parked});
        ability->OnArcanesAmountIsEmpty.Unsubscribe({this, &ArcaneMissilesAbilityView::Empty});
    }
    AbilityView::OnDestroy();
}

void ArcaneMissilesAbilityView::Parked() {
    Shown.push_back("parked");
    OnActivate.Invoke();
}

// OnDeactivate of this view follows the spell's empty event, not the spell's own OnDeactivate.
void ArcaneMissilesAbilityView::Empty() {
    Shown.push_back("empty");
    OnDeactivate.Invoke();
}

} // namespace VT::Gameplay::Abilities
