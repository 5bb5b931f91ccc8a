/*
 * Flies a projectile that its caster steers, with the server checking and relaying every pose it
 * accepts. The ability's Shoot launches the model and its Cast waits on a flag that
 * EndProjectileControl raises, either when the model is destroyed or when it is reflected. On the
 * steering device, Tick turns the body from the joystick and Update sends its state at intervals.
 * The server measures each report against the last accepted one in CmdSendData, applies it and
 * passes it to the other clients. Tracking has its own flag on each machine: it lets the device
 * steer and lets the server accept reports.
 */
#include "match/spells/projectiles/GlobalProjectile.h"

#include "data/records/CardServerData.h"
#include "data/records/SpellDataModules.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tasks/WaitUntil.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/time/Time.h"
#include "engine/ui/Input.h"
#include "match/arena/CommandChecks.h"
#include "match/arena/Movement.h"
#include "match/arena/MovementStateModel.h"
#include "match/session/Player.h"
#include "match/session/damage/DamageAgent.h"

#include <algorithm>

namespace VT::Gameplay::Model {

using Abilities::AbilityModel;
using Abilities::AMatchCamera;
using Abilities::DestroyData;
using Abilities::GlobalProjectileAbility;
using Engine::Quaternion;
using Engine::Vector3;

VT_NETWORK_DESCRIBE(GlobalProjectileModel, Abilities::ExplodeProjectileModel) {
    t.NetworkSettings(1, GlobalProjectileModel::ReportInterval);
    t.SyncVar("_castedByMirrorImage", &GlobalProjectileModel::_castedByMirrorImage);
    // A mirror-image copy is steered by nobody, and the caster steers only after the start delay: a report
    // then, or of an impossible pose, comes from no honest client.
    t.Command("CmdSendData", &GlobalProjectileModel::CmdSendData)
        .Validate([](const GlobalProjectileModel& self, const Vector3& position, const Quaternion& rotation,
                     const Vector3&, const Vector3&) {
            // With a shot at 10.0 s and a delay of 0.3 s, reports are let through from 10.3 s on.
            // The distance travelled is judged later, in CmdSendData.
            return !self._castedByMirrorImage.Get() &&
                   Engine::Time::timeAsDouble() >= self._shotTime + self._startTrackingDelay &&
                   CommandChecks::PlausibleRotation(rotation) && CommandChecks::InArena(position);
        });
    t.ClientRpc("RpcReceiveData", &GlobalProjectileModel::RpcReceiveData).Coalesced();
}

// Seconds of flight for the card's level, with the level clamped into the list: with three
// entries, level 5 reads the last and level -1 the first. Missing data gives 0, which makes the
// server end the flight on its first Tick.
float GlobalProjectileModel::Lifetime() {
    AbilityModel* ability = Ability();
    if (!_projectileDataModule || !_projectileDataModule->ProjectileLifeTimeList() ||
        _projectileDataModule->ProjectileLifeTimeList()->empty() || !ability) {
        return 0.0F;
    }
    const auto& list = *_projectileDataModule->ProjectileLifeTimeList();
    return list[static_cast<std::size_t>(
        std::clamp<std::int32_t>(ability->CardLevel(), 0, static_cast<std::int32_t>(list.size()) - 1))];
}

void GlobalProjectileModel::Initialize() {
    const auto card = Data();
    _projectileDataModule = card ? card->GetDataModule<DataContainers::ProjectileDataModule>() : nullptr;
    OnProjectileDestroy.Subscribe({this, &GlobalProjectileModel::StopTracking});
    _subscribed = true;
    Abilities::ExplodeProjectileModel::Initialize();
}

void GlobalProjectileModel::OnDestroy() {
    Abilities::ExplodeProjectileModel::OnDestroy();
    WatchCaster(false);
    if (_subscribed) {
        OnProjectileDestroy.Unsubscribe({this, &GlobalProjectileModel::StopTracking});
    }
}

// Clears what the previous flight left, so that a unit struck then is not taken for one struck
// now. Server tracking is on from here, before the caster may steer; the command's validation
// holds reports back until the start delay is over.
void GlobalProjectileModel::Reset() {
    _agentsHit.clear();
    if (isServer()) {
        auto* spell = dynamic_cast<GlobalProjectileAbility*>(Ability());
        _castedByMirrorImage = spell && spell->IsMirrorImageVersion;
        _trackingProjectile = true;
        _timer = Lifetime();
    }
}

// True just on the client whose local player owns the projectile, and never for a mirror-image
// copy. It reads the owner at the time of the call, so the answer follows a change of owner.
bool GlobalProjectileModel::IsSteeringDevice() {
    VT::Player* mine = VT::Player::My();
    return !_castedByMirrorImage && mine && mine == Owner() && isClient();
}

void GlobalProjectileModel::BlockCasterMovement(bool block) {
    VT::Player* owner = Owner();
    if (auto* state = owner ? owner->GetComponent<VT::MovementStateModel>() : nullptr) {
        // The steering device's own copy: the server never writes it for this.
        state->IsBlockedByHomingProjectile = block;
    }
}

// Drops the old watch before taking a new one, so repeated calls cannot subscribe twice. It
// unsubscribes from the remembered agent, not from the current owner's, so the right handlers go
// even if the owner has changed since the launch.
void GlobalProjectileModel::WatchCaster(bool watch) {
    if (DamageAgent* caster = _watchedCaster.Get()) {
        caster->OnKnockDown.Unsubscribe({this, &GlobalProjectileModel::OnPlayerDied});
        caster->OnDied.Unsubscribe({this, &GlobalProjectileModel::OnPlayerDied});
    }
    _watchedCaster = nullptr;
    VT::Player* owner = watch ? Owner() : nullptr;
    if (auto* caster = owner ? dynamic_cast<DamageAgent*>(owner->DamageAgent.Get()) : nullptr) {
        caster->OnKnockDown.Subscribe({this, &GlobalProjectileModel::OnPlayerDied});
        caster->OnDied.Subscribe({this, &GlobalProjectileModel::OnPlayerDied});
        _watchedCaster = caster;
    }
}

void GlobalProjectileModel::OnShoot(Vector3 position, Vector3 direction) {
    if (isClient() && !_castedByMirrorImage) {
        BlockCasterMovement(true);
        StartCoroutine(PlayerControl());
    }
    if (isServer()) {
        WatchCaster(true);
        // The launch pose is the first accepted state, so the first report is measured from the
        // muzzle and from the moment of the shot.
        _acceptedPosition = position;
        _acceptedTime = Engine::Time::timeAsDouble();
        _shotTime = _acceptedTime;
    }
    _targetDirection = direction;
}

// The camera moves to the projectile at once, but the joystick takes hold only after the start
// delay, matching the time from which the server takes reports.
Engine::Task<> GlobalProjectileModel::PlayerControl() {
    if (!IsSteeringDevice()) {
        co_return;
    }
    if (AMatchCamera* camera = AMatchCamera::Instance()) {
        camera->Follow(&transform());
    }
    co_await Engine::WaitForSeconds(_startTrackingDelay);
    _trackingProjectile = true;
}

void GlobalProjectileModel::Tick() {
    if (!Initialized()) {
        return;
    }
    if (isServer()) {
        // The server alone counts the lifetime, and does so before the tracking check below, so a
        // projectile that is no longer steered still runs out of time.
        _timer -= Engine::Time::fixedDeltaTime();
        if (_timer <= 0) {
            DestroyProjectile(true);
            return;
        }
    }
    if (!_trackingProjectile || !IsSteeringDevice()) {
        return;
    }
    const float h = Engine::Input::GetAxis("Horizontal");
    const float v = Engine::Input::GetAxis("Vertical");
    // The joystick sets x and z only; y keeps the value it had at the shot. When the whole vector
    // is zero the body is left as it is and flies on along its last heading.
    _targetDirection.x = h;
    _targetDirection.z = v;
    Engine::Rigidbody* body = Body();
    if (_targetDirection != Vector3::zero && body) {
        VT::Player* owner = Owner();
        auto* movement = owner ? owner->GetComponent<VT::Movement>() : nullptr;
        // The largest turn in this step: at the fallback rate of 1000 and a step of 0.02 s it is
        // 20 degrees, so a sharp reversal of the joystick takes several steps.
        const float turn = (movement ? movement->GetRotationSpeed() : 1000.0F) * Engine::Time::fixedDeltaTime();
        const Quaternion rotation =
            Quaternion::RotateTowards(body->rotation(), Quaternion::LookRotation(_targetDirection, Vector3::up), turn);
        body->setRotation(rotation);
        transform().setRotation(rotation);
        // Velocity is rebuilt from the new heading at full speed, so turning neither slows the
        // projectile nor lets it drift sideways. The server's limits in CmdSendData use the same
        // Acceleration value as the speed.
        body->setVelocity(transform().forward() * (PhysicsData() ? PhysicsData()->Acceleration() : 0.0F));
    }
    OnMoveJoystick.Invoke(Engine::Vector2{h, v});
}

void GlobalProjectileModel::Update() {
    _elapsedCmdTime += Engine::Time::deltaTime();
    if (hasAuthority() && _trackingProjectile && _targetDirection != Vector3::zero &&
        _elapsedCmdTime > ReportInterval && enabled()) {
        // Restarts from zero, without carrying over the excess, so reports are spaced by more than
        // the interval: with frames of 0.04 s, one goes out every fourth frame, 0.16 s apart.
        _elapsedCmdTime = 0;
        Engine::Rigidbody* body = Body();
        SendState(transform().position(), transform().rotation(), body ? body->velocity() : Vector3::zero,
                  body ? body->angularVelocity() : Vector3::zero);
    }
}

void GlobalProjectileModel::SendState(Vector3 position, Quaternion rotation, Vector3 velocity,
                                      Vector3 angularVelocity) {
    SendCommand(&GlobalProjectileModel::CmdSendData, position, rotation, velocity, angularVelocity);
}

void GlobalProjectileModel::CmdSendData(Vector3 position, Quaternion rotation, Vector3 velocity,
                                        Vector3 angularVelocity) {
    // Only the steering device's reports while it steers, and only states the projectile could have reached.
    const double now = Engine::Time::timeAsDouble();
    const float speed = PhysicsData() ? PhysicsData()->Acceleration() : 0.0F;
    // The reach grows with the time since the last accepted report. At speed 10 and 0.15 s it is
    // 10 * 0.15 + 2 = 3.5 units, the 2 being the default snap distance that allows for network
    // jitter.
    const float reach = speed * static_cast<float>(now - _acceptedTime) + _positionSnapDistance;
    if (!_trackingProjectile || !enabled() || Vector3::Distance(position, _acceptedPosition) > reach ||
        velocity.magnitude() > speed + _positionSnapDistance) {
        // A refused report leaves the accepted position and time untouched, so the next one is
        // still measured from the last good state, with a longer elapsed time.
        ++_refusedReports;
        return;
    }
    _acceptedPosition = position;
    _acceptedTime = now;
    // Brought to unit length before use, so the server and the clients it relays to get the same
    // clean rotation.
    rotation.Normalize();
    ApplyState(position, rotation, velocity, angularVelocity);
    SendRpc(&GlobalProjectileModel::RpcReceiveData, position, rotation, velocity, angularVelocity);
}

void GlobalProjectileModel::RpcReceiveData(Vector3 position, Quaternion rotation, Vector3 velocity,
                                           Vector3 angularVelocity) {
    // The server has already applied this state, and the device with authority is its source:
    // applying it there would pull the projectile back to an older pose.
    if (!isServer() && !hasAuthority()) {
        ApplyState(position, rotation, velocity, angularVelocity);
    }
}

// Position and rotation are corrected only beyond the snap limits, to avoid visible jerks: with a
// limit of 2, a gap of 1.5 units stays. Velocities are taken over each time, so the copies keep
// moving alike. The transform and the body are set together so that they do not disagree.
void GlobalProjectileModel::ApplyState(Vector3 position, Quaternion rotation, Vector3 velocity,
                                       Vector3 angularVelocity) {
    Engine::Rigidbody* body = Body();
    if (Vector3::Distance(transform().position(), position) > _positionSnapDistance) {
        transform().setPosition(position);
        if (body) {
            body->setPosition(position);
        }
    }
    if (Quaternion::Angle(transform().rotation(), rotation) > _rotationSnapAngle) {
        transform().setRotation(rotation);
        if (body) {
            body->setRotation(rotation);
        }
    }
    if (body) {
        body->setVelocity(velocity);
        body->setAngularVelocity(angularVelocity);
    }
}

// Reports are refused and the cast is released before the base class goes on with the destruction.
// The caster is let go as well, so a later death cannot act on a projectile whose flight is over.
void GlobalProjectileModel::CommonDestroy(bool explode) {
    if (isServer()) {
        _trackingProjectile = false;
        OnEndProjectileControl.Invoke();
        WatchCaster(false);
    }
    Abilities::ExplodeProjectileModel::CommonDestroy(explode);
}

void GlobalProjectileModel::StopTracking(DestroyData) {
    if (!IsSteeringDevice()) {
        return;
    }
    _trackingProjectile = false;
    BlockCasterMovement(false);
    StartCoroutine(ReturnCamera());
}

// Owner and camera are looked up after the wait, since either can change during it. If the owner
// is no longer alive, the camera is not sent back to the avatar.
Engine::Task<> GlobalProjectileModel::ReturnCamera() {
    co_await Engine::WaitForSeconds(_endCameraControlDelay);
    VT::Player* owner = Owner();
    AMatchCamera* camera = AMatchCamera::Instance();
    if (owner && owner->IsAlive() && camera) {
        camera->Follow(&owner->transform());
    }
}

void GlobalProjectileModel::OnPlayerDied(const DeathData&) {
    if (enabled()) {
        DestroyProjectile(true);
    }
}

// Reflection ends the steering and the open cast, but not the flight: the projectile goes on under
// its lifetime timer.
void GlobalProjectileModel::OnProjectileReflected() {
    _trackingProjectile = false;
    if (auto* spell = dynamic_cast<GlobalProjectileAbility*>(Ability())) {
        spell->EndProjectileControl();
    }
}

void GlobalProjectileModel::OnReflectClient(Vector3 position, Quaternion rotation, Vector3 velocity) {
    if (hasAuthority()) {
        Engine::Rigidbody* body = Body();
        SendState(position, rotation, velocity, body ? body->angularVelocity() : Vector3::zero);
    }
    StopTracking(DestroyData{});
}

void GlobalProjectileModel::OnAttack(DamageAgent& attacked, std::int32_t damage, bool push, bool destroy) {
    // Noted before the base class handles the hit, because the explosion that follows asks
    // GetPushDirection which units were struck directly.
    _agentsHit.emplace_back(&attacked);
    Abilities::ExplodeProjectileModel::OnAttack(attacked, damage, push, destroy);
}

Vector3 GlobalProjectileModel::GetPushDirection(DamageAgent& agent) {
    if (std::find(_agentsHit.begin(), _agentsHit.end(), &agent) != _agentsHit.end()) {
        return Abilities::ExplodeProjectileModel::GetPushDirection(agent);
    }
    // Units caught only by the blast go straight away from its centre: a unit 3 along x and 4
    // along z from it is pushed along (0.6, 0, 0.8).
    return (agent.transform().position() - transform().position()).normalized();
}

} // namespace VT::Gameplay::Model

namespace VT::Gameplay::Abilities {

using Engine::Vector3;
using Gameplay::Model::GlobalProjectileModel;

VT_NETWORK_DESCRIBE(GlobalProjectileAbility, BasicProjectileAbility) {}

Engine::Task<> GlobalProjectileAbility::Cast(Vector3 direction, Vector3 targetPosition, bool isAutoAimed) {
    // Cleared before the base cast, not after it: Shoot can raise the flag at once when there is
    // nothing to steer, and clearing it later would leave the wait below without an end.
    _projectileDestroyed = false;
    co_await BasicProjectileAbility::Cast(direction, targetPosition, isAutoAimed);
    Engine::WaitUntil ended([this] { return _projectileDestroyed; });
    co_await ended;
    _projectileDestroyed = false;
}

void GlobalProjectileAbility::Shoot(Vector3 position, Vector3, Vector3 direction) {
    PooledProjectileModel* taken = Pool() ? Pool()->Get() : nullptr;
    auto* projectile = dynamic_cast<GlobalProjectileModel*>(taken);
    if (!projectile) {
        // A card whose template is not a steerable projectile fires nothing, and its cast ends at once so the
        // hand moves on and the caster's client is released.
        if (taken) {
            taken->WaitAndMakeAvailable(0);
        }
        _projectileDestroyed = true;
        return;
    }
    _currentProjectile = projectile;
    // Subscribed before the launch, so that a flight ending during Shoot itself still releases the
    // cast.
    projectile->OnEndProjectileControl.Subscribe({this, &GlobalProjectileAbility::EndProjectileControl});
    projectile->Shoot(*this, position, direction);
}

void GlobalProjectileAbility::EndProjectileControl() {
    _projectileDestroyed = true;
    if (GlobalProjectileModel* projectile = _currentProjectile.Get()) {
        // Each launch subscribes anew, so the handler is removed here. After a reflection this
        // also keeps the old projectile's later destruction from closing a newer cast.
        projectile->OnEndProjectileControl.Unsubscribe({this, &GlobalProjectileAbility::EndProjectileControl});
    }
}

} // namespace VT::Gameplay::Abilities
