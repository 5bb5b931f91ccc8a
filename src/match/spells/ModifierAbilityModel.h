#pragma once

// A card whose effect is one status modifier on the caster, or in a team match on the ally its auto-aim
// holds. The spell object rides on the caster while the owner's modifier of the card is active; a
// channelled card keeps its cast (and so the caster's casting routine) alive until that modifier ends or
// the cast is interrupted (a stun, a death, the owner letting go).

#include "engine/core/Ref.h"
#include "match/session/MatchEventRecords.h"
#include "match/spells/AbilityModel.h"

#include <string>

namespace VT::Gameplay::Model {
class ModifiersBehaviour;
namespace Modifiers::Experimental {
class Modifier;
}
} // namespace VT::Gameplay::Model

namespace VT::DataContainers {
class ModifierDataModule;
}

namespace VT::Gameplay::Abilities {

class ModifierAbilityModel : public AbilityModel {
    VT_NETWORK_CLASS(ModifierAbilityModel);

public:
    using Modifier = Gameplay::Model::Modifiers::Experimental::Modifier;

    Engine::Event<void()> OnStart;
    Engine::Event<void()> OnEnd;

    // The avatar receiving the modifier in the current cast; null otherwise.
    VT::Player* Target() const { return _target.Get(); }
    // The identifier of the card's modifier record; empty without one.
    const std::string& ModifierId() const { return _modifierId; }
    bool IsChanneling() const;

    Engine::Task<> Cast(Engine::Vector3 direction, Engine::Vector3 targetPosition, bool isAutoAimed) override;
    void Interrupt() override;

    virtual void OnModifierStart(Modifier* mod, bool isAlly);
    virtual void OnModifierEnd(Modifier* mod);

protected:
    Engine::Task<> Initialize() override;
    void OnDestroy() override;
    // The card's modifier module (null without one), and the target of the current cast.
    const DataContainers::ModifierDataModule* ModifierData() const { return _modifierData; }
    void SetTarget(VT::Player* target);
    // The duration of the card's modifier at the card level (the clamped entry; 0 without one).
    float ModifierDuration();

private:
    void ModifierActivated(Modifier* mod, bool isAlly);
    void ModifierDeactivated(Modifier* mod);
    void DieInterrupt(const Gameplay::Model::DeathData& data);
    // The channelled cast's subscriptions to the avatar it put its modifier on.
    void SubscribeChannel(VT::Player& target);
    void UnsubscribeChannel();
    Modifier* ModifierOf(VT::Player* avatar) const;
    void ExposeChannelToOwner();

    const DataContainers::ModifierDataModule* _modifierData = nullptr;
    std::string _modifierId;
    Engine::Ref<Gameplay::Model::ModifiersBehaviour> _ownerModifiers;
    Modifier* _modifier = nullptr;
    Engine::Ref<VT::Player> _target;
    // The avatar the running channel put its modifier on, and whose cast control and death end it.
    Engine::Ref<VT::Player> _channelTarget;
    bool _channelling = false;
};

} // namespace VT::Gameplay::Abilities
