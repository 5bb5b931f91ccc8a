#pragma once

// The aggressive leap: the caster is thrown along an arc to a safe point at the aim, no farther than the
// card's maximum distance; it cannot be harmed in the air, and on landing every enemy within the card's
// radius is damaged and knocked outward. The server moves the caster by teleports every frame.

#include "match/session/damage/DamageAgentQuery.h"
#include "match/spells/AbilityModel.h"

namespace VT::DataContainers {
class AggressiveLeapDataModule;
class RagDollDataModule;
} // namespace VT::DataContainers

namespace VT::Gameplay::Abilities {

class AggressiveLeapAbility : public AbilityModel {
    VT_NETWORK_CLASS(AggressiveLeapAbility);

public:
    Engine::Task<> Cast(Engine::Vector3 direction, Engine::Vector3 targetPosition, bool isAutoAimed) override;
    // Server: where a leap from the source toward the target lands.
    Engine::Vector3 LandingFor(Engine::Vector3 source, Engine::Vector3 target) const;
    void DealDamage(Gameplay::Model::DamageAgent& agent);

protected:
    Engine::Task<> Initialize() override;

private:
    const DataContainers::AggressiveLeapDataModule* _aggressiveLeapData = nullptr;
    const DataContainers::RagDollDataModule* _ragDollData = nullptr;
    Gameplay::Model::DamageAgentQuery _damageQuery;
};

} // namespace VT::Gameplay::Abilities
