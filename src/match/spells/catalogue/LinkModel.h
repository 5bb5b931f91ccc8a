#pragma once

// The link card's tether: thrown from the caster's cast source, it flies out to a fixed end point, damages
// the enemy units it passes, catches the first pullable body it touches and drags it to 1.5 in front of the
// cast source. Walls, enemy shields and units under "300057" send it back. The server decides everything;
// clients follow the synchronised status and the calls, and the view reacts to the events.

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

namespace VT::Gameplay::Abilities {

class LinkPullable;

enum class LinkStatus : std::int32_t { Seek = 0, Get = 1, Return = 2, Finish = 3 };

class LinkModel : public PooledProjectileModel, public Engine::ITriggerCallbacks {
    VT_NETWORK_CLASS(LinkModel);
    VT_REFLECTABLE(LinkModel);

public:
    using PlayerChangedDelegate = Engine::SyncEvent<std::uint32_t>;

    static constexpr float CRASH_DISTANCE = 1.5F;
    static constexpr std::int32_t WALL_LAYER = 19;
    static constexpr std::int32_t SHIELD_LAYER = 9;
    // The end point lies this much beyond the card's maximum distance.
    static constexpr float ReachMargin = 0.6F;
    // A drag ends this close to its safe point.
    static constexpr float ArrivalDistance = 0.1F;
    // How long an ended tether keeps its victim before it goes back to the pool.
    static constexpr double FinishDelay = 0.3;
    // The modifier that sends the tether back.
    static constexpr const char* RepelModifier = "300057";

    // Tethers launched and not yet back in their pools, in launch order.
    static std::vector<Engine::Ref<LinkModel>>& Links() { return *_links; }

    Engine::Event<void()> OnCrash;
    Engine::Event<void()> OnEnd;
    Engine::Event<void(LinkStatus status)> OnStatusChanged;
    Engine::Event<void(std::uint32_t caughtId)> OnCatchPlayer;
    PlayerChangedDelegate EventOnPlayerChanged;

    Engine::SyncVar<bool> Finished{true};
    Engine::SyncVar<LinkStatus> status;
    // Template values.
    float VictimSpeed = 10;
    float timeLimit = 5;

    LinkStatus Status() const { return status; }
    void Status(LinkStatus value);
    // The card's flight speed.
    float Speed();
    Engine::Vector3 TargetPosition() const { return _targetPosition; }
    LinkPullable* Victim() const { return _victim.Get(); }
    // Why the last tether of this object ended ("" for a completed drag or return); diagnostics only.
    const std::optional<std::string>& EndReason() const { return _endReason; }

    // Server.
    void Shoot(AbilityModel& ability, Engine::Vector3 position, Engine::Vector3 direction) override;
    void Crash(std::optional<std::string> reason);

    void RpcShoot(std::uint32_t abilityId, Engine::Vector3 startPosition, Engine::Vector3 targetPosition);
    void RpcCatch(std::uint32_t pullableId);
    void RpcChangeStatus(LinkStatus value);

    void OnTriggerEnter(Engine::Collider& other) override { OnContact(other); }
    void OnTriggerStay(Engine::Collider& other) override { OnContact(other); }

    // The trigger box, kinematic body and authority of a tether; the view goes on a child.
    static void BuildTemplate(Engine::GameObject& root);

protected:
    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void OnDestroy() override;

private:
    void LaunchStep(Engine::Vector3 direction);
    void OnContact(Engine::Collider& other);
    void Catch(LinkStatus value, LinkPullable& pullable, Engine::Collider& collider);
    bool SameVictimOrVictimIsOwner(const LinkPullable* body);
    Engine::Task<> FinishRoutine();
    void OnVictimTeleport(Engine::Vector3 position);
    void MoveTo(Engine::Vector3 position);
    void EnableLowWallCollisions(Engine::Collider& collider, bool enabled);
    static bool IsWall(const Engine::GameObject& object);

    static Engine::PerWorld<std::vector<Engine::Ref<LinkModel>>> _links;

    Engine::Vector3 _targetPosition;
    Engine::Ref<LinkPullable> _victim;
    Engine::Ref<VT::Player> _victimPlayer;
    float _time = 0;
    Engine::Ref<Engine::BoxCollider> _collider;
    Engine::Ref<Engine::Rigidbody> _body;
    Engine::Ref<Engine::Collider> _targetCollider;
    Engine::Ref<Engine::Collider> _ownerCollider;
    Engine::Ref<Engine::Transform> _ownerTransform;
    Engine::Ref<AuthorityOverUserId> _authority;
    std::optional<std::string> _endReason;
};

// The link card's spell: throws a tether from the pool and remembers it until it ends.
class LinkAbility : public BasicProjectileAbility {
    VT_NETWORK_CLASS(LinkAbility);

public:
    LinkModel* ActiveLink() const { return _activeLink.Get(); }
    void Shoot(Engine::Vector3 position, Engine::Vector3 targetPosition, Engine::Vector3 direction) override;
    void Interrupt() override;

private:
    Engine::Task<> WaitLink();

    Engine::Ref<LinkModel> _activeLink;
};

} // namespace VT::Gameplay::Abilities
