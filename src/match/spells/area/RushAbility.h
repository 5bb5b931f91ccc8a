#pragma once

// The rush: the caster dashes along the cast direction up to the card's maximum distance plus 1 m, stopping
// 1 m before a wall or an enemy barrier, or 1 m short of the first enemy met on the way; at the end every
// enemy within 2 m is damaged and pushed. The server moves the caster in physics steps by forced teleports.
// The ram is another card with the same behaviour.

#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "match/spells/AbilityModel.h"
#include "match/spells/RushAbilityKind.h"

#include <cstdint>
#include <vector>

namespace VT::DataContainers {
class MoveSpeedDataModule;
class PhysicsDataModule;
class RagDollDataModule;
} // namespace VT::DataContainers

namespace VT::Gameplay::Abilities {

class RushAbility : public AbilityModel, public RushAbilityKind {
    VT_NETWORK_CLASS(RushAbility);

public:
    static constexpr float HitRadius = 2.0F;

    Engine::Event<void()> OnActivate;
    Engine::Event<void()> OnDeactivate;

    bool IsDashing() const { return _isActive; }
    // A client that is not the server: between the dash's start and end calls.
    bool IsDashingHere() const { return _clientDashing; }

    Engine::Task<> Cast(Engine::Vector3 direction, Engine::Vector3 targetPosition, bool isAutoAimed) override;
    void Interrupt() override { InterruptDash(); }
    // Server: ends the running dash where the caster stands.
    void InterruptDash();
    void InterruptDashAt(Engine::Vector3) { InterruptDash(); }

    // Server: the end of a dash from the caster along the direction: 1 m off the nearest wall or enemy
    // barrier the sweep meets, else distance + 1 ahead.
    Engine::Vector3 FindCollisionPosition(Engine::Vector3 direction, float distance) const;
    static float DistancePointToSegment(Engine::Vector2 point, Engine::Vector2 a, Engine::Vector2 b);

    void RpcSetStep(Engine::Vector2 step);
    void RpcDiscardVelocity();
    void RpcOnActivate();
    void RpcOnDeactivate();

protected:
    Engine::Task<> Initialize() override;
    // A client carries the caster on by the announced step while the server's placements fail to arrive.
    void FixedUpdate() override;

private:
    Engine::Task<> Rush(Engine::Vector3 source, Engine::Vector3 direction, Engine::Vector3 targetPosition);
    Engine::Task<> DashMover(Engine::Vector3 end, float time);
    bool CheckTargetOnTheWay(Engine::Vector3 start, Engine::Vector3 end, Engine::Vector3 p1, Engine::Vector3 p2);
    void SetDashTargets(Engine::Vector3 point);
    void DashTargets();
    void SetInterruptEvents(bool set);
    void PlaceCaster(Engine::Vector3 position);
    void DiscardVelocity();

    std::vector<Engine::Ref<Gameplay::Model::DamageAgent>> _dashTargets;
    Engine::Vector3 _direction;
    Engine::Vector3 _step;
    const DataContainers::PhysicsDataModule* _physicsData = nullptr;
    const DataContainers::RagDollDataModule* _ragDollData = nullptr;
    const DataContainers::MoveSpeedDataModule* _moveSpeedData = nullptr;
    std::int32_t _gotRPC = 0;
    bool _isActive = false;
    bool _clientDashing = false;
    // This client moved the caster on since the latest placement.
    bool _carried = false;
    bool _interruptEventsSet = false;
};

class Ram : public RushAbility {
    VT_NETWORK_CLASS(Ram);

public:
    Engine::Task<> Cast(Engine::Vector3 direction, Engine::Vector3 targetPosition, bool isAutoAimed) override;
};

} // namespace VT::Gameplay::Abilities
