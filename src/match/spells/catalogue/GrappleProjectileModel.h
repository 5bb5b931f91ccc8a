#pragma once

// The grapple card's hook: thrown from the caster's cast source, it flies out to a fixed end point and
// anchors on the first player (other than its caster) or hookable wall it touches, hurting an enemy; the
// caster is then dragged to 1.5 in front of the anchor and cannot cast meanwhile. The server decides
// everything; clients follow the synchronised status and the calls, and the view reacts to the events.

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/net/SyncEvent.h"
#include "engine/net/SyncVar.h"
#include "engine/perworld/PerWorld.h"
#include "engine/physics/PhysicsCallbacks.h"
#include "engine/reflect/HandlerList.h"
#include "engine/reflect/Reflect.h"
#include "engine/tasks/Task.h"
#include "match/spells/projectiles/PooledProjectileAbility.h"
#include "match/spells/projectiles/PooledProjectileModel.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Engine {
class BoxCollider;
class Collider;
class GameObject;
class Rigidbody;
class Transform;
} // namespace Engine

namespace VT {
class AuthorityOverUserId;
}

namespace VT::DataContainers {
class GrappleDataModule;
class PhysicsDataModule;
} // namespace VT::DataContainers

namespace VT::Gameplay::Abilities {

class LinkPullable;

enum class GrappleStatus : std::int32_t { Seek = 0, Pull = 1, Finish = 2 };

// Makes a wall hookable.
class LinkGettable : public Engine::MonoBehaviour {};

class GrappleProjectileModel : public PooledProjectileModel, public Engine::ITriggerCallbacks {
    VT_NETWORK_CLASS(GrappleProjectileModel);
    VT_REFLECTABLE(GrappleProjectileModel);

public:
    static constexpr float ReachMargin = 0.6F;
    static constexpr float ArrivalDistance = 0.1F;
    // Players under these modifiers are passed through.
    static constexpr const char* StasisModifier = "300057";
    static constexpr const char* AstralShiftModifier = "300001";
    static constexpr const char* BlockProjectilesTag = "BlockProjectiles";

    // Hooks thrown and not yet finished, in throw order.
    static std::vector<Engine::Ref<GrappleProjectileModel>>& Grapples() { return *_grapples; }

    Engine::Event<void()> OnCrash;
    Engine::Event<void()> OnEnd;
    Engine::Event<void(Engine::Vector3 anchor)> OnAnchor;
    Engine::Event<void(Engine::Vector3 start, Engine::Vector3 end)> OnStart;
    Engine::Event<void(GrappleStatus status)> OnStatusChanged;
    Engine::SyncEvent<std::uint32_t> EventOnGrapplePlayerChanged;

    Engine::SyncVar<bool> Finished{true};

    GrappleStatus Status() const { return _status; }
    void Status(GrappleStatus value);
    Engine::Vector3 TargetPosition() const { return _targetPosition; }
    VT::Player* Captured() const { return _captured.Get(); }
    // Why the last grapple of this object ended ("" for a miss or an arrival); diagnostics only.
    const std::optional<std::string>& EndReason() const { return _endReason; }

    // Server.
    void Shoot(AbilityModel& ability, Engine::Vector3 position, Engine::Vector3 direction) override;
    void Crash(std::optional<std::string> reason);
    void ActivateGrapple();

    void RpcShoot(Engine::Vector3 startPosition, Engine::Vector3 targetPosition);
    void RpcAnchor(Engine::Vector3 anchorPosition);
    void RpcChangeStatus(GrappleStatus value);

    void OnTriggerEnter(Engine::Collider& other) override { OnContact(other); }
    void OnTriggerStay(Engine::Collider& other) override { OnContact(other); }

    // The wall layer's object tagged "BlockProjectiles" or carrying a LinkGettable.
    bool IsWall(const Engine::Collider& collider) const;
    static void BuildTemplate(Engine::GameObject& root);

protected:
    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void OnDestroy() override;

private:
    void OnContact(Engine::Collider& other);
    void OnFinish();
    void OnCasterStunned();
    void OnVictimTeleport(Engine::Vector3 position);
    void PlayerTriggerEnter(Engine::Collider* other);
    void MoveTo(Engine::Vector3 position);
    void CasterIgnoresLowWalls(bool ignore);
    void ListenToCasterStatus(VT::Player* owner, bool listen);

    static Engine::PerWorld<std::vector<Engine::Ref<GrappleProjectileModel>>> _grapples;

    Engine::SyncVar<GrappleStatus> _status;
    Engine::Vector3 _targetPosition;
    Engine::Ref<Engine::BoxCollider> _collider;
    Engine::Ref<Engine::Rigidbody> _body;
    float _time = 0;
    int _wallLayer = -1;
    Engine::Ref<Engine::Collider> _ownerCollider;
    Engine::Ref<AuthorityOverUserId> _authority;
    Engine::Ref<Engine::Transform> _ownerTransform;
    Engine::Ref<LinkPullable> _ownerPullable;
    Engine::Ref<VT::Player> _captured;
    // The caster whose status and triggers the hook listens to.
    Engine::Ref<VT::Player> _listenedOwner;
    const DataContainers::PhysicsDataModule* _physicsData = nullptr;
    const DataContainers::GrappleDataModule* _grappleData = nullptr;
    bool _castDisabled = false;
    std::optional<std::string> _endReason;
};

// The grapple card's spell: throws a hook from its pool after the base cast steps.
class GrappleAbility : public PooledProjectileAbility {
    VT_NETWORK_CLASS(GrappleAbility);

public:
    GrappleProjectileModel* ActiveLink() const { return _activeLink.Get(); }
    Engine::Task<> Cast(Engine::Vector3 direction, Engine::Vector3 targetPosition, bool isAutoAimed) override;

private:
    Engine::Ref<GrappleProjectileModel> _activeLink;
};

} // namespace VT::Gameplay::Abilities
