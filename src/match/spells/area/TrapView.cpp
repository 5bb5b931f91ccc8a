/*
 * Turns a trap model's events into what a client sees, with coroutines that fade the ink marks and
 * an Update that lowers the drop. Start subscribes on clients only, then StartUp waits for the
 * owner id that decides whether the local player counts as an enemy. Placement raises the drop and
 * sets _active, after which Update lowers it and begins the ink's fade-in at touchdown. A caught
 * unit gets a DarkTrap from a pool the views share; the effect returns itself there through a
 * callback once it has played. The create, activate and deactivate handlers stop the routine held
 * in _tracked before starting their own.
 */
#include "match/spells/area/TrapView.h"

#include "core/util/KLogger.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/perworld/PerWorld.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/tasks/WaitUntil.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/time/Time.h"
#include "match/session/Player.h"
#include "match/session/damage/DamageAgent.h"
#include "match/spells/PresentationStandIns.h"
#include "match/spells/area/TrapModel.h"
#include "match/spells/catalogue/BaseProjectileTimer.h"

#include <algorithm>

namespace VT::Gameplay::Abilities {

using Gameplay::Model::DamageAgent;

namespace {
Engine::PerWorld<std::shared_ptr<DarkTrapPool>> s_darkTrapPool;

// The step is clamped at the target, so the result reaches it exactly and Fade can compare floats
// with !=: from 0.8 toward 1 by 0.4 gives 1, not 1.2.
float MoveTowards(float from, float to, float step) {
    return from < to ? std::min(from + step, to) : std::max(from - step, to);
}
} // namespace

// The caught effect.

void DarkTrap::Activate(Engine::Transform& parent, std::function<void(DarkTrap&)> onEnd) {
    if (transform().parent() != &parent) {
        transform().SetParent(&parent, false);
    }
    // A pooled trap was switched off at the end of its last effect, so it must be active again
    // before its routine starts.
    gameObject().SetActive(true);
    StartCoroutine(Play(std::move(onEnd)));
}

void DarkTrap::PlayState(const char* state) {
    if (Engine::Animator* animator = _animator.Get()) {
        animator->Play(state);
    }
}

Engine::Task<> DarkTrap::Play(std::function<void(DarkTrap&)> onEnd) {
    transform().setLocalPosition({0, -1.5F, 0});
    PlayState(ActivateAnim);
    co_await Engine::WaitForSeconds(FakeDelay);
    PlayState(FakeAnim);
    // Without a particle system the splash counts as 0 s; with a 1.5 s splash the whole effect
    // takes 0.5 + 1.5 = 2 s.
    float splash = 0;
    if (Engine::ParticleSystem* particles = _splashParticles.Get()) {
        particles->Play();
        splash = particles->main().duration;
    }
    co_await Engine::WaitForSeconds(splash);
    // Back on the stack before it goes dark: switching the object off ends this routine.
    if (onEnd) {
        onEnd(*this);
    }
    gameObject().SetActive(false);
}

DarkTrap* DarkTrapPool::Activate(Engine::Transform& parent) {
    DarkTrap* darkTrap = nullptr;
    // Takes entries from the back and drops those whose trap is gone, until one is live or the
    // list is empty. With a dead entry on top of a live one, the dead one is discarded and the
    // live one used.
    while (!darkTrap && !_darkTraps.empty()) {
        darkTrap = _darkTraps.back().Get();
        _darkTraps.pop_back();
    }
    if (!darkTrap) {
        Engine::GameObject* object = Engine::Object::Instantiate(_templatePath, &parent);
        darkTrap = object ? object->GetComponent<DarkTrap>() : nullptr;
        if (!darkTrap) {
            // A template lacking the DarkTrap component has still produced an object, which is
            // destroyed so that a failed attempt leaves nothing under the unit.
            if (object) {
                Engine::Object::Destroy(object);
            }
            KLogger::LogError("DarkTrapPool: no dark trap template at \"" + _templatePath + "\"");
            return nullptr;
        }
    }
    // The trap is out of the list while it plays and comes back through this callback, so it can't
    // be handed out twice. The callback keeps a bare pointer to the pool, which must outlive the
    // effect.
    darkTrap->Activate(parent, [this](DarkTrap& done) { Dispose(done); });
    return darkTrap;
}

void DarkTrapPool::Dispose(DarkTrap& darkTrap) {
    _darkTraps.emplace_back(&darkTrap);
}

void DarkTrapPool::DeactivateTraps() {
    for (const auto& darkTrap : _darkTraps) {
        if (DarkTrap* live = darkTrap.Get()) {
            live->gameObject().SetActive(false);
        }
    }
}

// The trap's view.

DarkTrapPool* TrapView::SharedPool() {
    return s_darkTrapPool->get();
}

void TrapView::Start() {
    _trapModel = GetComponent<TrapModel>();
    if (_trapModel && _trapModel->isClient()) {
        StartCoroutine(StartUp());
    }
}

Engine::Task<> TrapView::StartUp() {
    TrapModel* trap = _trapModel.Get();
    // Subscribes before the first wait, so events raised while the owner id is still 0 reach the
    // view.
    trap->OnCreate.Subscribe({this, &TrapView::OnCreate});
    trap->OnActivate.Subscribe({this, &TrapView::OnActivateTrap});
    trap->OnDeactivate.Subscribe({this, &TrapView::OnDeactivate});
    trap->OnTrapPlayer.Subscribe({this, &TrapView::OnTrapPlayer});
    _subscribed = true;
    // The wait also ends when the model is gone, since the id could then never arrive; the check
    // after it tells the two cases apart.
    Engine::WaitUntil owned([this] { return !_trapModel || _trapModel->OwnerId.Get() != 0; });
    co_await owned;
    if (!_trapModel) {
        co_return;
    }
    _ownerId = _trapModel->OwnerId;
    // The first view to get here makes the pool with its own template path; later views reuse that
    // pool, whatever their template says.
    if (!*s_darkTrapPool) {
        *s_darkTrapPool = std::make_shared<DarkTrapPool>(_darkTrapTemplate);
    }
    // A late joiner: the trap lies already; it shows as set off, with the time left.
    if (_trapModel->IsActive.Get() && _trapModel->isClient()) {
        OnActivateTrap();
        // Must follow OnActivateTrap, which closes the timer.
        if (View::BaseProjectileTimer* timer = _projectileTimer.Get()) {
            timer->StartTimer(_trapModel->FullDuration, _trapModel->OwnerId, _trapModel->_timer);
        }
    }
}

void TrapView::OnDestroy() {
    // Nothing was subscribed if StartUp never ran, and the model may be gone before the view;
    // either case skips this.
    if (TrapModel* trap = _trapModel.Get(); trap && _subscribed) {
        trap->OnCreate.Unsubscribe({this, &TrapView::OnCreate});
        trap->OnActivate.Unsubscribe({this, &TrapView::OnActivateTrap});
        trap->OnDeactivate.Unsubscribe({this, &TrapView::OnDeactivate});
        trap->OnTrapPlayer.Unsubscribe({this, &TrapView::OnTrapPlayer});
    }
}

// False without a local player, so such a client is treated like the owner's team: its ink isn't
// faded out after the delay and it gets the timer. The answer rests on _ownerId, which StartUp
// fills in.
bool TrapView::LocalPlayerIsEnemy() const {
    VT::Player* local = VT::Player::My();
    return local && !DamageAgent::IsFriendly(_ownerId, local->AsNetId());
}

void TrapView::SetTrapVisibleForEnemy(bool value) {
    if (!LocalPlayerIsEnemy()) {
        return;
    }
    for (const auto& sprite : _inkTapSprites) {
        if (Engine::SpriteRenderer* live = sprite.Get()) {
            live->setEnabled(value);
        }
    }
}

// The first live sprite speaks for all of them, as SetInkAlpha writes the same alpha to each. With
// none live the result is 0.
float TrapView::InkAlpha() const {
    for (const auto& sprite : _inkTapSprites) {
        if (const Engine::SpriteRenderer* live = sprite.Get()) {
            return live->color().a;
        }
    }
    return 0;
}

void TrapView::SetInkAlpha(float alpha) {
    for (const auto& sprite : _inkTapSprites) {
        if (Engine::SpriteRenderer* live = sprite.Get()) {
            Engine::Color color = live->color();
            color.a = alpha;
            live->setColor(color);
        }
    }
}

// Overwrites the handle without stopping the routine it held, so callers use StopTracked first.
void TrapView::Track(Engine::Task<> routine) {
    _tracked = StartCoroutine(std::move(routine));
}

void TrapView::StopTracked() {
    StopCoroutine(_tracked);
    _tracked = {};
}

// Moves the alpha by InkFadeSpeed per second, so a full fade takes 1 / 4 = 0.25 s; with 0.1 s
// frames it goes 0.4, 0.8, 1. It starts from the alpha now shown, so a fade begun halfway doesn't
// jump, and it ends at once when already there.
Engine::Task<> TrapView::Fade(float to) {
    float alpha = InkAlpha();
    while (alpha != to) {
        alpha = MoveTowards(alpha, to, InkFadeSpeed * Engine::Time::deltaTime());
        SetInkAlpha(alpha);
        if (alpha != to) {
            co_await Engine::WaitForNextFrame();
        }
    }
}

void TrapView::OnCreate(Engine::Vector3 position, float duration) {
    StopTracked();
    Track(Placement(position, duration));
}

Engine::Task<> TrapView::Placement(Engine::Vector3 position, float duration) {
    SetInkAlpha(0);
    if (Engine::GameObject* drop = _activationDrop.Get()) {
        drop->transform().setLocalPosition({0, DropHeight, 0});
    }
    if (View::BaseProjectileTimer* timer = _projectileTimer.Get()) {
        timer->CloseTimer();
    }
    OnStart.Invoke();
    transform().setPosition({position.x, GroundHeight, position.z});
    SetTrapVisibleForEnemy(true);
    // Lets Update move the drop, so it comes after the drop is back at DropHeight and the trap is
    // in position.
    _active = true;
    co_await Engine::WaitForSeconds(HideDelay);
    if (LocalPlayerIsEnemy()) {
        // This routine goes on as the fade-out that hides the ink from this enemy.
        StopTracked();
        _tracked = {};
        co_await Fade(0);
    } else if (View::BaseProjectileTimer* timer = _projectileTimer.Get()) {
        // The hide delay has passed by now: a duration of 10 s leaves 8 s on the timer.
        timer->StartTimer(duration - HideDelay, 0);
    }
}

void TrapView::Update() {
    Engine::GameObject* drop = _activationDrop.Get();
    if (!_active || !drop) {
        return;
    }
    const Engine::Vector3 local = drop->transform().localPosition();
    // Already landed: this keeps OnPlacing and the fade-in to one per placement.
    if (local.y <= 0) {
        return;
    }
    // From 2 at 2 per second the drop lands after about 1 s, before HideDelay is over. An
    // overshoot such as -0.02 is stored as 0, while the unclamped height triggers the landing.
    const float height = local.y - DropSpeed * Engine::Time::deltaTime();
    drop->transform().setLocalPosition({local.x, std::max(height, 0.0F), local.z});
    if (height <= 0) {
        OnPlacing.Invoke();
        _tracked = StartCoroutine(Fade(1));
    }
}

void TrapView::OnActivateTrap() {
    if (!_impactSound.empty()) {
        AOneShotPlayer::PlayOneShotAttached(_impactSound, gameObject());
    }
    OnActivate.Invoke();
    // Placement may have faded the ink out on an enemy's client, so the renderers are enabled and
    // the alpha is brought back to 1.
    SetTrapVisibleForEnemy(true);
    StopTracked();
    Track(Fade(1));
    if (View::BaseProjectileTimer* timer = _projectileTimer.Get()) {
        timer->CloseTimer();
    }
}

void TrapView::OnTrapPlayer(DamageAgent* enemy) {
    OnTrap.Invoke();
    // The pool is null until a view has got past the wait in StartUp. OnTrap is raised even
    // without a pool or a unit.
    if (DarkTrapPool* pool = SharedPool(); pool && enemy) {
        pool->Activate(enemy->transform());
    }
}

void TrapView::OnDeactivate(TrapModel*) {
    StopTracked();
    Track(Removal());
}

Engine::Task<> TrapView::Removal() {
    OnEnd.Invoke();
    SetTrapVisibleForEnemy(true);
    // Cleared before the fade, so Update leaves the drop alone and IsShownAsPlaced is false while
    // the ink is still vanishing.
    _active = false;
    if (DarkTrapPool* pool = SharedPool()) {
        pool->DeactivateTraps();
    }
    if (View::BaseProjectileTimer* timer = _projectileTimer.Get()) {
        timer->CloseTimer();
    }
    co_await Fade(0);
    _tracked = {};
}

} // namespace VT::Gameplay::Abilities
