#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/physics/PhysicsCallbacks.h"
#include "match/session/damage/DamageAgent.h"

#include <cstdint>
#include <vector>

namespace VT::Gameplay::Model {
class DamageAgent;
}

namespace VT::Gameplay::View {

// Keeps the units inside its trigger area, each with a countdown that the server runs down and restarts
// every attack period. It deals no damage itself: its user reads the countdowns.
class AttackAOE : public Engine::MonoBehaviour, public Engine::ITriggerCallbacks {
public:
    struct Target {
        std::uint32_t NetId = 0;
        // Seconds left of the unit's countdown.
        float Frequency = 0;
    };

    std::int32_t DamageValue() const { return _damageValue; }
    void DamageValue(std::int32_t value) { _damageValue = value; }
    Model::DamageAgent* OwnerNetId() const { return _ownerDamageAgent.Get(); }
    void OwnerNetId(Model::DamageAgent* owner) { _ownerDamageAgent = owner; }
    float AttackFrequency() const { return _attackFrequency; }
    void AttackFrequency(float seconds) { _attackFrequency = seconds; }
    const std::vector<Target>& Targets() const { return _targetList; }

    void OnBattlegroundReset() { _targetList.clear(); }

    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;

protected:
    void Awake() override;
    void Update() override;

private:
    std::vector<Target> _targetList;
    std::int32_t _damageValue = 0;
    Engine::Ref<Model::DamageAgent> _ownerDamageAgent;
    float _attackFrequency = 0;
};

} // namespace VT::Gameplay::View
