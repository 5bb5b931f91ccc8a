/*
 * Turns a melee attack into a visible bolt: the model's attack event starts a coroutine that
 * raises the view's own swing event, waits a short delay, steers the bolt at the target frame by
 * frame and ends with impact effects and a sound. The swing event also drives the local player's
 * reload cue. Start finds the components and detaches the effects that later move in world space.
 * Because the coroutines span many frames, targets and effects are held as references and resolved
 * again after a wait.
 */
#include "match/presentation/spell-views/MeleeBehaviourView.h"

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/time/Time.h"
#include "match/arena/LevelConfigurator.h"
#include "match/combat/ModifiersBehaviour.h"
#include "match/combat/hand/MeleeBehaviourModel.h"
#include "match/presentation/audio/GameplaySounds.h"
#include "match/session/Player.h"
#include "match/spells/PresentationStandIns.h"

namespace VT {

namespace {

constexpr std::string_view Overpowered = "300088";
constexpr std::string_view EmpoweredA = "300019";
constexpr std::string_view EmpoweredB = "300028";
constexpr std::string_view Stasis = "300057";

// Answers false when the player is gone or its modifiers component is not of the expected type, so
// a missing target counts as unmodified.
bool HasModifier(const Player* player, std::string_view id) {
    const auto* modifiers =
        player ? dynamic_cast<const Gameplay::Model::ModifiersBehaviour*>(player->ModifiersBehaviour.Get()) : nullptr;
    return modifiers && modifiers->IsModifierActive(id);
}

void Place(Engine::ParticleSystem& effect, const Engine::Transform& source) {
    effect.transform().setPosition(source.position());
    effect.transform().setRotation(source.rotation());
}

} // namespace

Engine::Task<> ShowEffect(Engine::Ref<Engine::ParticleSystem> effect, Engine::Ref<Engine::Transform> source) {
    Engine::ParticleSystem* system = effect.Get();
    const Engine::Transform* from = source.Get();
    if (!system || !from) {
        co_return;
    }
    Place(*system, *from);
    system->Play();
    // The reference is tested before isPlaying in every frame because the system can be destroyed
    // during the wait; the stop below resolves it once more for the same reason.
    while (effect && effect->isPlaying()) {
        co_await Engine::WaitForNextFrame();
    }
    if (Engine::ParticleSystem* done = effect.Get()) {
        done->Stop();
    }
}

void MeleeBehaviourView::Start() {
    _player = GetComponent<Player>();
    _meleeBehaviourModel = GetComponent<Gameplay::Model::MeleeBehaviourModel>();
    if (auto* model = _meleeBehaviourModel.Get()) {
        model->OnMeleeAttack.Subscribe({this, &MeleeBehaviourView::PlayAnimation});
    }
    OnMeleeAttack.Subscribe({this, &MeleeBehaviourView::PlayReloadSound});
    // The bolt and the bursts fly in world space; the launch burst stays on the avatar.
    for (Engine::ParticleSystem* effect :
         {_projectileEffect.Get(), _projectileImpactEffect.Get(), _projectileEmpoweredImpactEffect.Get(),
          _projectileOverpowerEffect.Get(), _projectileOverpowerImpactEffect.Get()}) {
        if (effect) {
            effect->transform().SetParent(nullptr);
        }
    }
}

void MeleeBehaviourView::OnDestroy() {
    if (auto* model = _meleeBehaviourModel.Get()) {
        // The model's handler list refers to this object, so the same pair that Start subscribed
        // has to come off before the view goes.
        model->OnMeleeAttack.Unsubscribe({this, &MeleeBehaviourView::PlayAnimation});
    }
    // The detached effects go with the avatar.
    for (Engine::ParticleSystem* effect :
         {_projectileEffect.Get(), _projectileImpactEffect.Get(), _projectileEmpoweredImpactEffect.Get(),
          _projectileOverpowerEffect.Get(), _projectileOverpowerImpactEffect.Get()}) {
        if (effect) {
            Engine::Object::Destroy(&effect->gameObject());
        }
    }
}

void MeleeBehaviourView::PlayAtView(const std::string& path) {
    if (!path.empty()) {
        AOneShotPlayer::PlayOneShot(path, transform().position());
    }
}

bool MeleeBehaviourView::Active(std::string_view modifierId) const {
    return HasModifier(_player.Get(), modifierId);
}

void MeleeBehaviourView::PlayReloadSound(int) {
    // The first test matters: with no local player yet, an avatar whose player component is
    // missing would compare null with null and play the cue.
    if (Player::My() && Player::My() == _player.Get()) {
        StartCoroutine(ReloadCue());
    }
}

Engine::Task<> MeleeBehaviourView::ReloadCue() {
    const auto* model = _meleeBehaviourModel.Get();
    // The cue comes at half the full reload time: a 3 s reload sounds after 1.5 s, and a missing
    // model gives 0.5 s.
    co_await Engine::WaitForSeconds((model ? model->FullReloadTime() : 1.0F) * 0.5F);
    if (GameplaySounds* sounds = GameplaySounds::Instance()) {
        sounds->PlaySound("MeleeAttackReloaded");
    }
}

void MeleeBehaviourView::PlayAnimation(int variant, std::uint32_t target) {
    StartCoroutine(Swing(variant, target));
}

Engine::Task<> MeleeBehaviourView::Swing(int variant, std::uint32_t target) {
    // Raised before the delay and the target lookup, so listeners get the swing even when the
    // target cannot be found.
    OnMeleeAttack.Invoke(variant);
    co_await Engine::WaitForSeconds(_effectDelay);
    Player* victim = Player::GetPlayerByNetID(target);
    if (!victim) {
        co_return;
    }
    PlayAtView(_useSound);
    // Resumes when the flight ends, not when the impact particles finish, so the hit sound starts
    // along with the burst. The modifier is looked up afresh for the sound, while Fly keeps its
    // launch value.
    co_await Fly(victim);
    PlayAtView(Active(Overpowered) ? _owerPowerHitSound : _hitSound);
}

Engine::Task<> MeleeBehaviourView::Fly(Engine::Ref<Player> target) {
    // Both flags are read once at launch, so the bolt keeps its look to the end even if a modifier
    // runs out in flight.
    const bool overpowered = Active(Overpowered);
    const bool empowered = Active(EmpoweredA) || Active(EmpoweredB);
    Engine::ParticleSystem* bolt = _projectileEffect.Get();
    if (bolt) {
        // The same system serves every swing, so a plain bolt has to undo the scale an empowered
        // one left.
        bolt->transform().setLocalScale(empowered ? EMPOWERED_PROJECTILE_SIZE : Engine::Vector3::one);
    }
    StartCoroutine(ShowEffect(_projectileStartEffect, &transform()));
    if (bolt) {
        Place(*bolt, transform());
        bolt->Play();
    }
    if (Engine::ParticleSystem* overpower = _projectileOverpowerEffect.Get(); overpower && overpowered) {
        Place(*overpower, transform());
        overpower->Play();
    }
    // The reach is fixed at launch too: stasis gained or lost during the flight does not change
    // it.
    const float reach = ReachOf(HasModifier(target.Get(), Stasis));
    const auto* model = _meleeBehaviourModel.Get();
    const float speed = model ? model->ProjectileSpeed() : 7.0F;
    // Homes in on the target's current position. At speed 7 and 0.02 s frames a step is 0.14, so a
    // still target 2 units away is reached after 14 steps, with 0.04 left against a reach of 0.05.
    // MoveTowards does not step past the goal, so a long frame cannot make the bolt overshoot.
    while (true) {
        Player* victim = target.Get();
        bolt = _projectileEffect.Get();
        if (!victim || !bolt) {
            break;
        }
        const Engine::Vector3 goal = victim->transform().position();
        const LevelConfigurator* level = LevelConfigurator::Instance();
        // With no level present the goal counts as inside; a target outside the level ends the
        // flight where the bolt is.
        const bool inLevel = !level || level->InLevel(goal, 1.0F);
        if ((bolt->transform().position() - goal).magnitude() <= reach || !inLevel) {
            break;
        }
        bolt->transform().LookAt(goal);
        bolt->transform().setPosition(
            Engine::Vector3::MoveTowards(bolt->transform().position(), goal, speed * Engine::Time::deltaTime()));
        if (Engine::ParticleSystem* overpower = _projectileOverpowerEffect.Get(); overpower && overpowered) {
            overpower->transform().LookAt(goal);
            overpower->transform().setPosition(bolt->transform().position());
        }
        co_await Engine::WaitForNextFrame();
    }
    // Null only when the bolt itself is gone. If the target vanished, the burst still plays at the
    // bolt's last position, as stopping the bolt clears its particles but leaves its transform.
    Engine::Ref<Engine::Transform> at = bolt ? &bolt->transform() : nullptr;
    for (Engine::ParticleSystem* flying : {bolt, overpowered ? _projectileOverpowerEffect.Get() : nullptr}) {
        if (flying) {
            flying->Stop(true, Engine::ParticleSystemStopBehavior::StopEmittingAndClear);
        }
    }
    if (at) {
        StartCoroutine(ShowEffect(empowered ? _projectileEmpoweredImpactEffect : _projectileImpactEffect, at));
        if (overpowered) {
            StartCoroutine(ShowEffect(_projectileOverpowerImpactEffect, at));
        }
    }
}

} // namespace VT
