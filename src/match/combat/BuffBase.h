#pragma once

#include "match/combat/BuffElements.h"

#include <vector>

namespace VT::Gameplay::Model {
class ModifiersBehaviour;
}

namespace VT::Gameplay::Model::Modifiers::Experimental {

// The base of the concrete buffs: each activation counts one of every kind the class declares with the
// carrier's status reporter, each deactivation takes it back.
class BuffBase : public virtual IBuffElement {
public:
    // kinds: every interface the concrete class implements, IBuffElement included (KindsOf<...>()).
    BuffBase(const ModifierArgs& args, std::vector<Kind> kinds);

    void OnActivate(const ModifierMessage& message) override;
    void OnUpdate(float deltaTime) override;
    void OnDeactivate() override;
    bool ModifierIsActive() const;

protected:
    void AddBuffBehaviourProperty();
    void RemoveBuffBehaviourProperty();

    std::vector<Kind> _interfaces;
    ModifierArgs _modifierData;
    Model::ModifiersBehaviour* _modifiersBehaviour;
    ModifierMessage _modifierMessage;
};

} // namespace VT::Gameplay::Model::Modifiers::Experimental
