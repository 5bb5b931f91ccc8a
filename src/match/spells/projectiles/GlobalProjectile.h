#pragma once

// The global projectile: a steerable exploding projectile. From its launch the caster's movement joystick
// turns the projectile instead of moving the avatar, and the match camera follows it. The flight ends when
// its lifetime runs out, when it hits something (it explodes), when it is reflected, or when its caster is
// knocked down or dies; the caster's cast stays open on the server for the whole flight. Steering runs on
// the caster's device, which reports the projectile's state; the server accepts only reports from that
// device while steering is on and only states the projectile could have reached, and relays them.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/net/SyncVar.h"
#include "engine/perworld/PerWorld.h"
#include "match/spells/projectiles/ExplodeProjectileModel.h"
#include "match/spells/projectiles/PooledProjectileAbility.h"

#include <vector>

namespace Engine {
class Transform;
}

namespace VT::Gameplay::Abilities {

// The match camera's follow target; the match presentation supplies the scene's camera.
class AMatchCamera : public Engine::MonoBehaviour {
public:
    static AMatchCamera* Instance() { return _instance->Get(); }
    virtual void Follow(Engine::Transform* target) = 0;

protected:
    void Awake() override { *_instance = this; }
    void OnDestroy() override {
        if (_instance->Get() == this) {
            *_instance = nullptr;
        }
    }

private:
    static inline Engine::PerWorld<Engine::Ref<AMatchCamera>> _instance;
};

class GlobalProjectileAbility;

} // namespace VT::Gameplay::Abilities

namespace VT::Gameplay::Model {

class GlobalProjectileModel : public Abilities::ExplodeProjectileModel {
    VT_NETWORK_CLASS(GlobalProjectileModel);

public:
    static constexpr float ReportInterval = 0.15F;

    // Template values.
    float _positionSnapDistance = 2.0F;
    float _rotationSnapAngle = 2.0F;
    float _startTrackingDelay = 0.3F;
    float _endCameraControlDelay = 0.2F;

    // Server: the flight ended.
    Engine::Event<void()> OnEndProjectileControl;
    // The steering device, at every physics step: the joystick input.
    Engine::Event<void(Engine::Vector2 input)> OnMoveJoystick;

    // Synchronised: cast by a mirror-image turret (nobody steers it).
    Engine::SyncVar<bool> _castedByMirrorImage;

    float Lifetime();
    bool IsTracking() const { return _trackingProjectile; }
    float RemainingLifetime() const { return _timer; }
    // Server: refused reports (not from the steering device, steering off, or out of reach).
    int RefusedReports() const { return _refusedReports; }

    // The steering device's report of the projectile's state to the server.
    void SendState(Engine::Vector3 position, Engine::Quaternion rotation, Engine::Vector3 velocity,
                   Engine::Vector3 angularVelocity);
    void CmdSendData(Engine::Vector3 position, Engine::Quaternion rotation, Engine::Vector3 velocity,
                     Engine::Vector3 angularVelocity);
    void RpcReceiveData(Engine::Vector3 position, Engine::Quaternion rotation, Engine::Vector3 velocity,
                        Engine::Vector3 angularVelocity);
    void StopTracking(Abilities::DestroyData data);
    void OnPlayerDied(const DeathData& data);

protected:
    void Initialize() override;
    void Reset() override;
    void OnShoot(Engine::Vector3 position, Engine::Vector3 direction) override;
    void Tick() override;
    void OnReachedMaxDistance() override {}
    void CommonDestroy(bool explode) override;
    void OnProjectileReflected() override;
    void OnReflectClient(Engine::Vector3 position, Engine::Quaternion rotation, Engine::Vector3 velocity) override;
    void OnAttack(DamageAgent& attacked, std::int32_t damage, bool push, bool destroy) override;
    void OnDestroy() override;
    Engine::Vector3 GetPushDirection(DamageAgent& agent) override;
    void Update() override;

private:
    bool IsSteeringDevice();
    void ApplyState(Engine::Vector3 position, Engine::Quaternion rotation, Engine::Vector3 velocity,
                    Engine::Vector3 angularVelocity);
    void WatchCaster(bool watch);
    void BlockCasterMovement(bool block);
    Engine::Task<> PlayerControl();
    Engine::Task<> ReturnCamera();

    const DataContainers::ProjectileDataModule* _projectileDataModule = nullptr;
    std::vector<Engine::Ref<DamageAgent>> _agentsHit;
    Engine::Vector3 _targetDirection;
    float _timer = 0;
    float _elapsedCmdTime = 0;
    bool _trackingProjectile = false;
    // Server: the last accepted report's position and time.
    Engine::Vector3 _acceptedPosition;
    double _acceptedTime = 0;
    // Server: when the projectile was shot; steering reports come only a start delay later.
    double _shotTime = 0;
    int _refusedReports = 0;
    Engine::Ref<DamageAgent> _watchedCaster;
    bool _subscribed = false;
};

} // namespace VT::Gameplay::Model

namespace VT::Gameplay::Abilities {

class GlobalProjectileAbility : public BasicProjectileAbility {
    VT_NETWORK_CLASS(GlobalProjectileAbility);

public:
    // The spell belongs to a mirror-image turret (set by the turret): its projectiles are not steered.
    bool IsMirrorImageVersion = false;

    Engine::Task<> Cast(Engine::Vector3 direction, Engine::Vector3 targetPosition, bool isAutoAimed) override;
    void Shoot(Engine::Vector3 position, Engine::Vector3 targetPosition, Engine::Vector3 direction) override;
    void EndProjectileControl();
    Gameplay::Model::GlobalProjectileModel* CurrentProjectile() const { return _currentProjectile.Get(); }

private:
    Engine::Ref<Gameplay::Model::GlobalProjectileModel> _currentProjectile;
    bool _projectileDestroyed = false;
};

} // namespace VT::Gameplay::Abilities
