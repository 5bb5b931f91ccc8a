#pragma once

// The cone spells: at the end of the cast, every enemy unit inside a wedge that widens in front of the
// caster is struck at once, shown an impact and pushed away from the spell. The surge is a cone with its own
// rules for each unit: an astral layer test, only untagged walls block, and the caster's own position as the
// attack point.

#include "match/spells/AbilityModel.h"

namespace VT::DataContainers {
class ConicDataModule;
class PhysicsDataModule;
class RagDollDataModule;
} // namespace VT::DataContainers

namespace VT::Gameplay::Abilities {

class ConicAbilityModel : public AbilityModel {
    VT_NETWORK_CLASS(ConicAbilityModel);

public:
    // Training dummies and airdrops are reached this much beyond the card's radius, walls or not.
    static constexpr float DummyReach = 1.0F;
    static constexpr float AirdropReach = 2.0F;

    Engine::Task<> Cast(Engine::Vector3 direction, Engine::Vector3 targetPosition, bool isAutoAimed) override;
    void OnAgentHit(Gameplay::Model::DamageAgent& damageAgent, Engine::Vector3 impactPoint) override;
    virtual Engine::Vector3 GetPushDirection(Gameplay::Model::DamageAgent& agent);

    // The wedge in front of the spell object, in the ground plane, cut at the card's maximum distance.
    bool IsAgentInDamageField(Engine::Vector3 point) const;
    bool IsPointBehind(Engine::Vector3 point) const;
    static bool IsPointToRightOfLine(Engine::Vector3 point, Engine::Vector3 linePointA, Engine::Vector3 linePointB);

protected:
    Engine::Task<> Initialize() override;
    // A unit without a player (a dummy, an airdrop): struck once per cast whatever stands between.
    virtual void AttackUnit(Gameplay::Model::DamageAgent& agent);
    // Damages the unit from the attack point, shows the impact and pushes it.
    void Strike(Gameplay::Model::DamageAgent& agent, Engine::Vector3 impactPoint, const std::string& abilityName,
                Engine::Vector3 attackPoint);
    bool AlreadyHit(const Gameplay::Model::DamageAgent& agent);

private:
    bool LineCounts(Gameplay::Model::DamageAgent& agent) const;

    const DataContainers::ConicDataModule* _conicData = nullptr;
    const DataContainers::PhysicsDataModule* _physicsData = nullptr;
    const DataContainers::RagDollDataModule* _ragDollData = nullptr;
};

class SurgeAbility : public ConicAbilityModel {
    VT_NETWORK_CLASS(SurgeAbility);

public:
    void Attack(Gameplay::Model::DamageAgent& damageAgent) override;

protected:
    Engine::Task<> Initialize() override;

private:
    float _healAmount = 0;
};

} // namespace VT::Gameplay::Abilities
