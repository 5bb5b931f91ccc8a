#pragma once

// A spell that acts on the single unit the owner's auto-aim holds when the base cast steps end; it asks
// whether that unit is suitable, hands it to the concrete spell or reports there was none, and clears the
// selector. Spells with a lasting effect (a tether, a drain) report it on and off through a networked event.

#include "engine/core/Ref.h"
#include "match/spells/AbilityModel.h"

namespace VT::Gameplay::Model {
class AbilitySelector;
class DamageAgent;
} // namespace VT::Gameplay::Model

namespace VT::Gameplay::Abilities::Model {

class UnitAbilityModel : public AbilityModel {
    VT_NETWORK_CLASS(UnitAbilityModel);

public:
    Engine::Event<void(bool active)> OnActiveStatusChange;

    Engine::Task<> Cast(Engine::Vector3 direction, Engine::Vector3 targetPosition, bool isAutoAimed) override;

    // The unit exists and is not invulnerable.
    virtual bool IsSuitableTarget(Gameplay::Model::DamageAgent* agent);
    virtual void OnNoSuitableTarget() {}
    virtual void OnTargetHit(Gameplay::Model::DamageAgent& agent) = 0;

    void InvokeOnActiveStatusChange(bool active, Threshold threshold);
    void RpcOnActiveStatusChange(bool active);

protected:
    Engine::Task<> Initialize() override;
    Gameplay::Model::AbilitySelector* Selector() const { return _abilitySelector.Get(); }

private:
    Engine::Ref<Gameplay::Model::AbilitySelector> _abilitySelector;
};

} // namespace VT::Gameplay::Abilities::Model
