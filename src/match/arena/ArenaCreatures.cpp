#include "match/arena/ArenaCreatures.h"

#include "engine/animation/Animator.h"
#include "engine/audio/AudioEmitter.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/tasks/WaitUntil.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/time/Time.h"
#include "match/arena/LavaChecker.h"
#include "match/arena/LevelConfigurator.h"
#include "match/arena/Prop.h"
#include "match/arena/PropsPusher.h"
#include "match/arena/RingHexSystemModel.h"
#include "match/session/GameSession.h"
#include "match/session/Player.h"
#include "match/session/PlayerParts.h"
#include "match/session/SessionPlayers.h"

#include <algorithm>

namespace VT {
namespace {

constexpr const char* DissolveProperty = "_Dissolve";

// Faces the point about the vertical axis over the time.
Engine::Task<> TurnTowards(Engine::Transform& transform, Engine::Vector3 point, float duration) {
    Engine::Vector3 direction = point - transform.position();
    direction.y = 0;
    if (direction.sqrMagnitude() <= 0) {
        co_return;
    }
    const Engine::Quaternion from = transform.rotation();
    const Engine::Quaternion to = Engine::Quaternion::LookRotation(direction.normalized());
    for (float elapsed = 0; elapsed < duration; elapsed += Engine::Time::deltaTime()) {
        transform.setRotation(Engine::Quaternion::Slerp(from, to, elapsed / duration));
        co_await Engine::NextFrame();
    }
    transform.setRotation(to);
}

} // namespace

float ArenaCreature::ZoneShare() {
    const LavaChecker* checker = LavaChecker::Instance();
    const LevelConfigurator* level = LevelConfigurator::Instance();
    return checker && level && level->Radius > 0 ? checker->Radius() / level->Radius : 0.0F;
}

float ArenaCreature::LeavingDelay() {
    return Engine::Random::Range(1.0F, 10.0F);
}

void ArenaCreature::Start() {
    SessionAvatar::OnPlayerCreated().Subscribe({this, &ArenaCreature::PlayerCreated});
    if (GameSession* session = GameSession::Instance()) {
        for (SessionAvatar* avatar : session->SessionPlayers().AllPlayers()) {
            PlayerCreated(avatar);
        }
    }
    StartCoroutine(Live());
}

void ArenaCreature::OnDestroy() {
    SessionAvatar::OnPlayerCreated().Unsubscribe({this, &ArenaCreature::PlayerCreated});
}

void ArenaCreature::PlayerCreated(SessionAvatar* avatar) {
    if (auto* player = dynamic_cast<Player*>(avatar)) {
        OnPlayerCreated(*player);
    }
}

Engine::Task<> ArenaCreature::Live() {
    Engine::WaitUntil ringsExist([] { return RingHexSystemModel::Instance() != nullptr; });
    co_await ringsExist;
    OnRingsReady();
    while (!CheckVoidTideRaidus()) {
        Engine::WaitForSeconds second(1.0);
        co_await second;
    }
}

bool WanderingCreature::CheckVoidTideRaidus() {
    if (!LavaChecker::Instance()) {
        return true;
    }
    if (ZoneShare() < _voidtideProgress) {
        Disappear();
        return true;
    }
    return false;
}

void WanderingCreature::SetTrigger(const std::string& trigger) {
    if (trigger == "Move") {
        Move();
    } else if (trigger == "Run") {
        Run();
    } else if (trigger == "Idle") {
        Idle();
    }
}

struct DeathWatch::Watched {
    DeathWatch* Owner = nullptr;
    Engine::Ref<Player> Avatar;
    Engine::Ref<ADamageAgent> Agent;
    void Died(const Gameplay::Model::DeathData& /*data*/) {
        if (Player* player = Avatar.Get(); player && Owner->OnDeath) {
            Owner->OnDeath(*player);
        }
    }
};

void DeathWatch::Watch(Player& player) {
    ADamageAgent* agent = player.DamageAgent.Get();
    if (!agent) {
        return;
    }
    for (const auto& watched : _watched) {
        if (watched->Avatar.Get() == &player) {
            return;
        }
    }
    auto watched = std::make_shared<Watched>();
    watched->Owner = this;
    watched->Avatar = &player;
    watched->Agent = agent;
    agent->OnDied.Subscribe({watched.get(), &Watched::Died});
    _watched.push_back(std::move(watched));
}

void DeathWatch::Forget(Player& player) {
    std::erase_if(_watched, [&](const std::shared_ptr<Watched>& watched) {
        if (watched->Avatar.Get() != &player) {
            return false;
        }
        if (ADamageAgent* agent = watched->Agent.Get()) {
            agent->OnDied.Unsubscribe({watched.get(), &Watched::Died});
        }
        return true;
    });
}

void DeathWatch::Clear() {
    for (const auto& watched : _watched) {
        if (ADamageAgent* agent = watched->Agent.Get()) {
            agent->OnDied.Unsubscribe({watched.get(), &Watched::Died});
        }
    }
    _watched.clear();
}

// The griffin.

void GriffinController::Awake() {
    OnFlyStart.Subscribe([this] { _onFly.Invoke(); });
    OnFlyEnd.Subscribe([this] { Landed(); });
    OnDisappear.Subscribe([this] { _onDisappear.Invoke(); });
    OnPlayerDie.Subscribe([this] { _onPlayerDie.Invoke(); });
    _deaths.OnDeath = [this](Player& player) {
        if ((player.transform().position() - transform().position()).magnitude() < _dieDetectRadius) {
            OnPlayerDie.Invoke();
        }
    };
    _previousPosition = LevelConfigurator::Centre();
    Gameplay::Abilities::PropsPusher::KeepRoom();
}

void GriffinController::OnDestroy() {
    _deaths.Clear();
    ArenaCreature::OnDestroy();
}

void GriffinController::OnPlayerCreated(Player& player) {
    _deaths.Watch(player);
}

void GriffinController::OnRingsReady() {
    _previousPosition = LevelConfigurator::Centre();
}

bool GriffinController::CheckVoidTideRaidus() {
    if (!LavaChecker::Instance()) {
        return true;
    }
    if (ZoneShare() < _voidtideProgress || LavaChecker::InLava(transform().position(), 2.0F)) {
        Leave();
        return true;
    }
    return false;
}

void GriffinController::Update() {
    const GameSession* session = GameSession::Instance();
    if (session && session->State.Get() == GameSessionState::InProgress && !_leaving &&
        LavaChecker::InLava(transform().position())) {
        Leave();
    }
}

void GriffinController::OnTriggerEnter(Engine::Collider& other) {
    if (_isFly || _moveTask.IsRunning() || _leaving) {
        return;
    }
    if (other.gameObject().CompareTag("Player") ||
        other.gameObject().CompareTag(Gameplay::Abilities::PropsPusher::PropTag)) {
        _moveTask = StartCoroutine(Hop(ChooseTarget()));
    }
}

Engine::Vector3 GriffinController::ChooseTarget() {
    const Engine::Vector3 position = transform().position();
    const Engine::Vector3 centre = LevelConfigurator::Centre();
    auto offset = [this] {
        const float size = Engine::Random::Range(_innerRadius, _outerRadius);
        return Engine::Random::value() < 0.5F ? -size : size;
    };
    while (true) {
        const float a = offset();
        const float b = offset();
        const Engine::Vector3 target = Engine::Vector3(a, position.y, b) + Engine::Vector3(centre.x, 0, centre.z);
        if ((target - position).magnitude() < _minDistance) {
            continue;
        }
        if (++_rayCastCount >= MaxTargetTries) {
            // Every way was blocked: back to where it stood before its last hop.
            _rayCastCount = 0;
            return _previousPosition;
        }
        const Engine::Vector3 origin = position + Engine::Vector3::up * 2.0F;
        const Engine::Vector3 toTarget = target - origin;
        Engine::RaycastHit hit;
        if (!Engine::Physics::SphereCast(origin, 1.0F, toTarget.normalized(), hit, toTarget.magnitude(),
                                         Engine::Physics::DefaultRaycastLayers,
                                         Engine::QueryTriggerInteraction::Ignore)) {
            _rayCastCount = 0;
            _previousPosition = position;
            return target;
        }
    }
}

Engine::Task<> GriffinController::Hop(Engine::Vector3 target) {
    co_await TurnTowards(transform(), target, 0.3F);
    co_await Flight(target, _speed, 0, OnFlyStart, false);
}

Engine::Task<> GriffinController::Flight(Engine::Vector3 target, float speed, float delay,
                                         Engine::Event<void()>& started, bool leaving) {
    Engine::WaitForSeconds wait(delay);
    co_await wait;
    _isFly = true;
    started.Invoke();
    _distance = (target - transform().position()).magnitude();
    float previous = _distance;
    while (previous > 0.1F) {
        co_await Engine::NextFrame();
        const float distance = (target - transform().position()).magnitude();
        if (Engine::Transform* body = _body.Get(); body && !leaving && _distance > 0) {
            const float height = std::min(std::max(_distance * _heightKoef, 0.0F), _maxHeight);
            body->setLocalPosition({0, _flyCurve.Evaluate(distance / _distance) * height, 0});
        }
        transform().setPosition(
            Engine::Vector3::MoveTowards(transform().position(), target, speed * Engine::Time::deltaTime()));
        previous = distance;
    }
    transform().setPosition(target);
    if (leaving) {
        gameObject().SetActive(false);
        co_return;
    }
    OnFlyEnd.Invoke();
    _isFly = false;
}

void GriffinController::Landed() {
    _onGround.Invoke();
    Gameplay::Abilities::PropsPusher::PushPropsFrom(transform().position(), 2.0F, PropPush);
}

void GriffinController::Leave() {
    if (_moveTask.IsRunning()) {
        StopCoroutine(_moveTask);
    }
    if (_leaving) {
        return;
    }
    _leaving = true;
    const Engine::Vector3 up = transform().position() + Engine::Vector3::up * _disappearHeight;
    _disappearTask = StartCoroutine(Flight(up, 2.5F, LeavingDelay(), OnDisappear, true));
}

// The beast.

void IndrickController::Start() {
    if (_dissolveMaterial && !_material) {
        // Each beast dissolves on its own.
        _material = std::make_shared<Engine::Material>(*_dissolveMaterial);
        if (Engine::Renderer* geometry = _geometry.Get()) {
            geometry->setMaterial(_material);
        }
    }
    ArenaCreature::Start();
}

void IndrickController::Awake() {
    _deaths.OnDeath = [this](Player& player) {
        // Only a player's first death is seen.
        const bool near = (player.transform().position() - transform().position()).magnitude() < _dieDetectRadius;
        _deaths.Forget(player);
        if (near) {
            PlayTaunt();
        }
    };
}

void IndrickController::OnPlayerCreated(Player& player) {
    _deaths.Watch(player);
}

void IndrickController::OnDisable() {
    StopAllCoroutines();
    _deaths.Clear();
}

void IndrickController::OnDestroy() {
    _deaths.Clear();
    ArenaCreature::OnDestroy();
}

void IndrickController::Move() {
    if (Engine::Animator* animator = _animator.Get()) {
        animator->SetInteger("WalkIndex", 0);
        animator->SetBool("IsWalking", true);
    }
}

void IndrickController::Run() {
    if (Engine::Animator* animator = _animator.Get()) {
        animator->SetInteger("WalkIndex", 1);
        animator->SetBool("IsWalking", true);
    }
    _onRun.Invoke();
}

void IndrickController::Idle() {
    if (Engine::Animator* animator = _animator.Get()) {
        animator->SetInteger("IdleIndex", Engine::Random::Range(0, 4));
        animator->SetFloat("IdleAdditive", Engine::Random::value());
        animator->SetBool("IsWalking", false);
    }
    _onIdle.Invoke();
}

void IndrickController::PlayTaunt() {
    StartCoroutine(Taunt());
}

Engine::Task<> IndrickController::Taunt() {
    if (Engine::Animator* animator = _animator.Get()) {
        animator->SetFloat("TauntIndex", static_cast<float>(Engine::Random::Range(0, 2)));
        animator->SetTrigger("Taunt");
    }
    LockMovement();
    Engine::WaitForSeconds taunt(1.0);
    co_await taunt;
    UnlockMovement();
}

void IndrickController::Disappear() {
    if (!_leaving) {
        _leaving = true;
        StartCoroutine(Leaving(_disappearDelay));
    }
}

void IndrickController::Teleport(bool value) {
    StartCoroutine(TeleportTask(value));
}

Engine::Task<> IndrickController::TeleportTask(bool value) {
    Engine::WaitForSeconds delay(_teleportInitialDelay);
    co_await delay;
    InitialTeleport();
    if (Engine::Animator* animator = _animator.Get()) {
        animator->SetBool("IsTeleporting", value);
    }
    co_await Dissolve(value ? 1.0F : 0.0F, value ? 0.0F : 1.0F, value ? 1.0F : 0.5F);
}

Engine::Task<> IndrickController::Dissolve(float from, float to, float duration) {
    const std::shared_ptr<Engine::Material> material = _material;
    if (!material) {
        co_return;
    }
    for (float elapsed = 0; elapsed < duration; elapsed += Engine::Time::deltaTime()) {
        material->SetFloat(DissolveProperty, Engine::Mathf::Lerp(from, to, elapsed / duration));
        co_await Engine::NextFrame();
    }
    material->SetFloat(DissolveProperty, to);
}

Engine::Task<> IndrickController::Leaving(float delay) {
    Engine::WaitForSeconds wait(LeavingDelay());
    co_await wait;
    if (Engine::Animator* animator = _animator.Get()) {
        animator->SetInteger("DisappearIndex", Engine::Random::Range(0, 2));
        animator->SetBool("IsDisappear", true);
    }
    _onDisappear.Invoke();
    StartCoroutine(Dissolve(1, 0, _disappearDelay));
    Engine::WaitForSeconds leaving(delay);
    co_await leaving;
    gameObject().SetActive(false);
}

// The lizard.

void SalamanderController::OnDisable() {
    StopAllCoroutines();
}

void SalamanderController::SetSpeed(float speed) {
    if (Engine::Animator* animator = _animator.Get()) {
        animator->SetFloat("Speed", speed);
    }
}

void SalamanderController::WalkingSound(float speed) {
    Engine::AudioEmitter* emitter = _walkingEmitter.Get();
    if (!emitter) {
        return;
    }
    if (speed < 1) {
        emitter->Stop();
        return;
    }
    if (!emitter->IsPlaying()) {
        emitter->Play();
    }
    emitter->SetParameter(_lizardSpeedParam, speed < 2 ? 0.0F : 1.0F);
}

void SalamanderController::Move() {
    SetSpeed(1);
    WalkingSound(1);
}

void SalamanderController::Run() {
    SetSpeed(2);
    WalkingSound(2);
    _onRun.Invoke();
}

void SalamanderController::Idle() {
    SetSpeed(0);
    WalkingSound(0);
    _onIdle.Invoke();
}

void SalamanderController::IdleAction() {
    if (Engine::Animator* animator = _animator.Get()) {
        animator->SetTrigger("IdleAction");
    }
}

void SalamanderController::LockMovement() {
    _onLockMovement.Invoke();
    SetSpeed(0);
    WalkingSound(0);
}

void SalamanderController::UnlockMovement() {
    _onUnlockMovement.Invoke();
    SetSpeed(0);
}

void SalamanderController::PlayOneShot(const char* path) const {
    const Engine::AudioEmitter* emitter = _walkingEmitter.Get();
    Engine::AudioSystem::PlayOneShot(path, emitter ? emitter->transform().position() : transform().position());
}

void SalamanderController::OnTriggerEnter(Engine::Collider& other) {
    if (!other.gameObject().CompareTag("Projectile")) {
        return;
    }
    for (Engine::Component* component : other.gameObject().GetComponents<Engine::Component>()) {
        Engine::Vector3 shooter;
        if (const auto* projectile = dynamic_cast<const IProjectileShooter*>(component);
            projectile && projectile->ShooterPosition(shooter)) {
            FireBreathe(shooter);
            return;
        }
    }
}

void SalamanderController::FireBreathe(const Engine::Vector3& position) {
    if (!_breatheAnimation.IsRunning() && !_leaving) {
        _breatheAnimation = StartCoroutine(Breathe(position));
    }
}

Engine::Task<> SalamanderController::Breathe(Engine::Vector3 position) {
    LockMovement();
    co_await TurnTowards(transform(), position, 0.5F);
    Engine::WaitForSeconds aim(1.0);
    co_await aim;
    if (Engine::Animator* animator = _animator.Get()) {
        animator->SetTrigger("FireBreath");
    }
    Engine::WaitForSeconds inhale(0.5);
    co_await inhale;
    _onFireBreathe.Invoke();
    PlayOneShot(_lizardFireBreatheEvent);
    Engine::WaitForSeconds exhale(0.5);
    co_await exhale;
    UnlockMovement();
}

void SalamanderController::Disappear() {
    if (!_leaving) {
        _leaving = true;
        StartCoroutine(Leaving(_disappearDelay));
    }
}

Engine::Task<> SalamanderController::Leaving(float delay) {
    Engine::WaitForSeconds wait(LeavingDelay());
    co_await wait;
    if (Engine::Animator* animator = _animator.Get()) {
        animator->SetTrigger("Disappear");
    }
    _onDisappear.Invoke();
    const Engine::Vector3 start = transform().position();
    float nextWing = 0;
    int wings = 0;
    bool farewell = false;
    for (float elapsed = 0; elapsed < delay; elapsed += Engine::Time::deltaTime()) {
        // Four wing beats half a second apart, then the farewell half a second after the last.
        if (wings < 4 && elapsed >= nextWing) {
            PlayOneShot(_lizardWingSoundEvent);
            ++wings;
            nextWing += 0.5F;
        } else if (wings == 4 && !farewell && elapsed >= nextWing) {
            PlayOneShot(_lizardDissappearEvent);
            farewell = true;
        }
        const float t = elapsed / delay;
        transform().setPosition(start + Engine::Vector3::up * (15.0F * t * t));
        co_await Engine::NextFrame();
    }
    gameObject().SetActive(false);
}

void FollowPosition::Update() {
    if (const Engine::Transform* target = _target.Get()) {
        transform().setPosition(target->position());
    }
}

void RotateOverTimeByVector::Start() {
    _currentRotation = transform().eulerAngles();
}

void RotateOverTimeByVector::Update() {
    _currentRotation = _currentRotation + _rotation * Engine::Time::deltaTime();
    transform().setEulerAngles(_currentRotation);
}

} // namespace VT
