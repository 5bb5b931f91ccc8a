/*
 * Shows a curse projectile's flight, burst and spirit by reacting to the projectile's events.
 * BuildOn assembles both components and their child objects on one root, which must already carry
 * the CurseProjectile for the spirit to be switched. The view subscribes in Awake and keeps the
 * latest wanted state in _active, which both the delayed flight start and the burst consult. The
 * spirit controller holds a single pending switch, so a new request replaces the one still
 * waiting.
 */
#include "match/spells/catalogue/CurseViews.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tasks/YieldInstruction.h"
#include "match/spells/catalogue/Curse.h"

namespace VT::Gameplay::Abilities {

void CurseProjectileView::BuildOn(Engine::GameObject& root) {
    auto* view = root.AddComponent<CurseProjectileView>();
    view->_projectileParticleSystem = root.AddComponent<Engine::ParticleSystem>();
    Engine::GameObject& impact = Engine::GameObject::Create("Impact");
    impact.transform().SetParent(&root.transform(), false);
    view->_impactParticleSystem = impact.AddComponent<Engine::ParticleSystem>();
    // The spirit shows while the curse flies and lingers two seconds after it ends.
    Engine::GameObject& spirit = Engine::GameObject::Create("Spirit");
    spirit.transform().SetParent(&root.transform(), false);
    spirit.SetActive(false);
    auto* controller = root.AddComponent<CurseSpiritController>();
    controller->_spirit = &spirit;
    if (CurseProjectile* curse = root.GetComponent<CurseProjectile>()) {
        // The handler holds a Ref instead of the raw pointer, so an event raised after the
        // controller is gone does nothing.
        curse->OnSetActive.Subscribe([controller = Engine::Ref<CurseSpiritController>(controller)](bool active) {
            if (CurseSpiritController* spiritController = controller.Get()) {
                active ? spiritController->Enable() : spiritController->Disable();
            }
        });
    }
}

void CurseProjectileView::Awake() {
    _curseProjectile = gameObject().GetComponent<CurseProjectile>();
    if (CurseProjectile* curse = _curseProjectile.Get()) {
        curse->OnProjectileShoot.Subscribe({this, &CurseProjectileView::OnShoot});
        curse->OnProjectileDestroy.Subscribe({this, &CurseProjectileView::OnProjectileDestroy});
        curse->OnSetActive.Subscribe({this, &CurseProjectileView::OnSetActive});
    }
}

void CurseProjectileView::OnDestroy() {
    if (CurseProjectile* curse = _curseProjectile.Get()) {
        curse->OnProjectileShoot.Unsubscribe({this, &CurseProjectileView::OnShoot});
        curse->OnProjectileDestroy.Unsubscribe({this, &CurseProjectileView::OnProjectileDestroy});
        curse->OnSetActive.Unsubscribe({this, &CurseProjectileView::OnSetActive});
    }
}

// A burst detaches the impact effect from the projectile, so each shot takes it back and clears
// its local position and rotation.
void CurseProjectileView::OnShoot(CastData) {
    if (Engine::ParticleSystem* impact = _impactParticleSystem.Get()) {
        impact->transform().SetParent(&transform(), false);
        impact->transform().setLocalPosition({});
        impact->transform().setLocalRotation(Engine::Quaternion::identity);
    }
}

void CurseProjectileView::OnSetActive(bool active) {
    if (active) {
        // The coroutine reads _active only after its wait, when the assignment at the end of this
        // method has already been made.
        StartCoroutine(PlayAfterNextStep());
    } else if (Engine::ParticleSystem* flight = _projectileParticleSystem.Get()) {
        flight->Stop();
        flight->Clear();
        Shown.push_back("off");
    }
    _active = active;
}

Engine::Task<> CurseProjectileView::PlayAfterNextStep() {
    co_await Engine::WaitForFixedUpdate();
    if (_active) {
        if (Engine::ParticleSystem* flight = _projectileParticleSystem.Get()) {
            flight->Play();
        }
        Shown.push_back("fly");
    }
}

void CurseProjectileView::OnProjectileDestroy(DestroyData data) {
    if (data.Explode) {
        OnExplode(data.Hit);
    }
}

void CurseProjectileView::OnExplode(bool hit) {
    if (Engine::ParticleSystem* impact = _impactParticleSystem.Get()) {
        // Detached with its world placement kept, the burst stays where it happened while the
        // projectile object is reused. An inactive view plays nothing but still records the burst.
        impact->transform().SetParent(nullptr, true);
        if (_active) {
            impact->Play();
        }
    }
    Shown.push_back(hit ? "burst hit" : "burst miss");
}

void CurseProjectileView::OnApplicationFocus(bool) {
    OnSetActive(false);
    // Drops a start still waiting in PlayAfterNextStep.
    StopAllCoroutines();
}

void CurseSpiritController::SetActiveWithDelay(bool value, float delay) {
    if (_activeRoutine) {
        StopCoroutine(*_activeRoutine);
    }
    _activeRoutine = StartCoroutine(Switch(value, delay));
}

Engine::Task<> CurseSpiritController::Switch(bool value, float delay) {
    co_await Engine::WaitForSeconds(delay);
    _activeRoutine.reset();
    if (Engine::GameObject* spirit = _spirit.Get()) {
        spirit->SetActive(value);
    }
}

void CurseSpiritController::Enable() {
    // _isDeactivated begins as true, so the first Enable raises OnRestart too; a second Enable
    // with no Disable in between does not.
    if (_isDeactivated) {
        OnRestart.Invoke();
    }
    _isDeactivated = false;
    SetActiveWithDelay(true, 0);
    OnAppear.Invoke();
}

void CurseSpiritController::Disable() {
    _isDeactivated = true;
    // A Disable at second 10 plans the switch for second 12; an Enable at second 11 stops that
    // plan, and the spirit stays visible throughout.
    SetActiveWithDelay(false, 2);
    OnDisappear.Invoke();
}

} // namespace VT::Gameplay::Abilities
