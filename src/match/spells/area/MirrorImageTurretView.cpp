/*
 * Shows the mirror image's turret on clients by answering events of the turret model and of its
 * spell. A start-up routine waits for the spell, hooks the handlers, then waits for the match and
 * the owner before it dresses the clone. A cast places the effects and the sound at its target and
 * brings the clone in after a delay; activation shows the standing look and starts the timer, and
 * deactivation ends both. _isActive and _owner gate the aiming pose copied each frame, and
 * _subscribed tells the teardown whether there are handlers to unhook.
 */
#include "match/spells/area/MirrorImageTurretView.h"

#include "match/spells/PresentationStandIns.h"

#include "data/records/SpellDataModules.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tasks/WaitUntil.h"
#include "engine/tasks/YieldInstruction.h"
#include "match/arena/Movement.h"
#include "match/session/GameSession.h"
#include "match/session/Player.h"
#include "match/session/PlayerParts.h"
#include "match/spells/AbilityModel.h"
#include "match/spells/area/MirrorImageAbilityModel.h"
#include "match/spells/area/MirrorImageTurretModel.h"
#include "match/spells/catalogue/BaseProjectileTimer.h"

namespace VT::Gameplay::Abilities {

void MirrorImageTurretView::Awake() {
    _isAimingAnimation = Engine::Animator::StringToHash("IsAiming");
}

void MirrorImageTurretView::Start() {
    _turret = GetComponent<MirrorImageTurretModel>();
    // On a peer that is no client the routine never starts, so _subscribed stays false and
    // OnDestroy has nothing to undo.
    if (_turret && _turret->isClient()) {
        StartCoroutine(StartUp());
    }
}

void MirrorImageTurretView::SetActive(const Engine::Ref<Engine::GameObject>& object, bool value) {
    if (Engine::GameObject* live = object.Get()) {
        live->SetActive(value);
    }
}

Engine::Task<> MirrorImageTurretView::StartUp() {
    // The wait also ends when the turret is gone, as its spell could then never come. That is why
    // both are read afresh afterwards.
    Engine::WaitUntil known([this] { return !_turret || _turret->Ability() != nullptr; });
    co_await known;
    MirrorImageAbilityModel* spell = _turret ? _turret->Ability() : nullptr;
    if (!spell) {
        co_return;
    }
    // Hooked before the match is waited for, so a cast or an activation during the waits below is
    // still shown. OnActivate then has no owner yet and hands the timer 0 as the owner's id.
    spell->BeforeCast.Subscribe({this, &MirrorImageTurretView::OnAbilityCast});
    _turret->OnTurretActivate.Subscribe({this, &MirrorImageTurretView::OnActivate});
    _turret->OnTurretDeactivate.Subscribe({this, &MirrorImageTurretView::OnDeactivate});
    _turret->OnTurretAbilityCast.Subscribe({this, &MirrorImageTurretView::OnTurretAbilityCast});
    _subscribed = true;
    for (const auto* effect : {&_turretEnterParticles, &_turretParticles, &_cloneModel, &_turretExitParticles}) {
        SetActive(*effect, false);
    }
    // The enter and exit effects stay where they are put while the turret moves.
    for (const auto* effect : {&_turretEnterParticles, &_turretExitParticles}) {
        if (Engine::GameObject* live = effect->Get()) {
            live->transform().SetParent(nullptr);
        }
    }
    Engine::WaitUntil inProgress([] {
        const GameSession* session = GameSession::Instance();
        return session && session->State.Get() == GameSessionState::InProgress;
    });
    co_await inProgress;
    Engine::WaitUntil owned([this] { return !_turret || (_turret->Ability() && _turret->Ability()->Owner()); });
    co_await owned;
    // The turret may have gone during either wait, so it is tested before the owner is read
    // through it.
    if (!_turret) {
        co_return;
    }
    _owner = _turret->Ability()->Owner();
    // The clone wears what the owner's model wears, in the mirror's look.
    if (ARendererManager* looks = _rendererManager.Get()) {
        if (const ARendererManager* owner = _owner->RendererManager.Get()) {
            looks->SetSlot("Body", owner->CurrentBody());
            looks->SetSlot("Stuff", owner->CurrentStuff());
        }
        if (_mirrorImageCloneMaterial) {
            looks->SetMaterial(_mirrorImageCloneMaterial);
        }
    }
    // The hum stays at the spot it is cast to while the turret moves there and away again.
    if (AGameplaySoundPlayer* sound = _soundPlayer.Get()) {
        sound->transform().SetParent(nullptr);
    }
}

void MirrorImageTurretView::OnDestroy() {
    MirrorImageTurretModel* turret = _turret.Get();
    if (!turret || !_subscribed) {
        return;
    }
    if (MirrorImageAbilityModel* spell = turret->Ability()) {
        spell->BeforeCast.Unsubscribe({this, &MirrorImageTurretView::OnAbilityCast});
    }
    turret->OnTurretActivate.Unsubscribe({this, &MirrorImageTurretView::OnActivate});
    turret->OnTurretDeactivate.Unsubscribe({this, &MirrorImageTurretView::OnDeactivate});
    turret->OnTurretAbilityCast.Unsubscribe({this, &MirrorImageTurretView::OnTurretAbilityCast});
}

void MirrorImageTurretView::OnAbilityCast(CastData castData) {
    // A new cast within the delay drops the earlier routine, so only the latest one brings the
    // clone in.
    StopCoroutine(_castRoutine);
    _castRoutine = StartCoroutine(CastRoutine(castData.TargetPosition));
}

Engine::Task<> MirrorImageTurretView::CastRoutine(Engine::Vector3 target) {
    // These two no longer follow the turret, so each cast has to place them. The exit effect is
    // placed already here because OnDeactivate only switches it on.
    for (const auto* effect : {&_turretEnterParticles, &_turretExitParticles}) {
        if (Engine::GameObject* live = effect->Get()) {
            live->transform().setPosition(target);
        }
    }
    if (AGameplaySoundPlayer* sound = _soundPlayer.Get()) {
        sound->transform().setPosition(target);
    }
    SetActive(_turretEnterParticles, true);
    if (AGameplaySoundPlayer* sound = _soundPlayer.Get()) {
        sound->PlayEmitter();
    }
    co_await Engine::WaitForSeconds(ModelDelay);
    SetActive(_cloneModel, true);
}

void MirrorImageTurretView::OnActivate() {
    if (View::BaseProjectileTimer* timer = _projectileTimer.Get(); timer && _turret && _turret->MirrorImageData()) {
        timer->StartTimer(_turret->MirrorImageData()->CloneDuration(), _owner ? _owner->AsNetId() : 0);
    }
    Show(true);
}

void MirrorImageTurretView::OnDeactivate() {
    if (View::BaseProjectileTimer* timer = _projectileTimer.Get()) {
        timer->CloseTimer();
    }
    if (AGameplaySoundPlayer* sound = _soundPlayer.Get()) {
        sound->StopEmitter();
    }
    // Without this a turret that ends within the delay would get its clone back: ended 0.2 seconds
    // after the cast, the routine would show the clone 0.3 seconds later.
    StopCoroutine(_castRoutine);
    _castRoutine = {};
    Show(false);
}

// The exit effect runs opposite to the other three: a deactivation switches it on and the next
// activation switches it off.
void MirrorImageTurretView::Show(bool shown) {
    _isActive = shown;
    SetActive(_turretEnterParticles, shown);
    SetActive(_turretParticles, shown);
    SetActive(_cloneModel, shown);
    SetActive(_turretExitParticles, !shown);
}

Engine::Animator* MirrorImageTurretView::CloneAnimator() const {
    const ARendererManager* looks = _rendererManager.Get();
    return looks ? looks->Animator() : nullptr;
}

void MirrorImageTurretView::OnTurretAbilityCast(std::uint32_t copyId) {
    Engine::Animator* animator = CloneAnimator();
    if (!animator || !_turret) {
        return;
    }
    // The message carries a network id, so the copy is looked up among those this peer holds. Its
    // card data names the trigger to set; when no copy matches, the clone's animation is left
    // alone.
    for (AbilityModel* copy : _turret->Abilities()) {
        if (copy->netId() == copyId && copy->Data()) {
            animator->SetTrigger(copy->Data()->CastAnimationClip());
            return;
        }
    }
}

void MirrorImageTurretView::Update() {
    Engine::Animator* animator = CloneAnimator();
    // _owner is set late in StartUp, so no pose is copied before the clone is dressed.
    if (!_owner || !_isActive || !animator) {
        return;
    }
    if (const auto* movement = _owner->GetComponent<Movement>()) {
        animator->SetBool(_isAimingAnimation, movement->IsAiming());
    }
}

} // namespace VT::Gameplay::Abilities
