#pragma once

// The power stomp: the caster stomps, stays rooted for the stomp, and throws the unit its selector holds. The
// target is marked ("300069") and loses its cast, takes the card's damage and, if it survives, flies on an arc
// over the caster to a landing point the card gives relative to the caster, through low walls. A thrown crate
// pushes the enemies near where it lands.

#include "engine/core/Ref.h"
#include "match/spells/UnitAbilityModel.h"

#include <cstdint>
#include <vector>

namespace Engine {
class Collider;
}

namespace VT::DataContainers {
class PhysicsDataModule;
class PowerStompDataModule;
class RagDollDataModule;
} // namespace VT::DataContainers

namespace VT::Gameplay::Abilities {

class PowerStompAbilityModel : public Model::UnitAbilityModel {
    VT_NETWORK_CLASS(PowerStompAbilityModel);

public:
    static constexpr float AIRDROP_RADIUS = 1.0F;
    static constexpr const char* StompModifier = "300069";
    // The mark's source: always this card, whichever card stomps.
    static constexpr const char* StompSource = "200056";

    Engine::Event<void(std::uint32_t id)> OnPlayerHit;
    Engine::Event<void(std::uint32_t id)> OnThrowEnd;

    Engine::Task<> Cast(Engine::Vector3 direction, Engine::Vector3 targetPosition, bool isAutoAimed) override;
    bool IsSuitableTarget(Gameplay::Model::DamageAgent* agent) override;
    void OnTargetHit(Gameplay::Model::DamageAgent& agent) override;

    Engine::Vector3 GetLandingPosition(Engine::Vector3 parabolaCentre, Engine::Vector3 facing) const;
    void PushOtherAgentsAway(Gameplay::Model::DamageAgent& source, float radius);

    void RpcOnPlayerHit(std::uint32_t id);
    void RpcOnThrowEnd(std::uint32_t id);

protected:
    Engine::Task<> Initialize() override;

private:
    Engine::Task<> ThrowAgent(Engine::Ref<Gameplay::Model::DamageAgent> target);
    void IgnoreCollisions(Gameplay::Model::DamageAgent& target, bool ignore);

    const DataContainers::PowerStompDataModule* _powerStompData = nullptr;
    const DataContainers::PhysicsDataModule* _physicsData = nullptr;
    const DataContainers::RagDollDataModule* _ragDollData = nullptr;
    std::vector<Engine::Ref<Engine::Collider>> _ignoredCollidersCache;
};

} // namespace VT::Gameplay::Abilities
