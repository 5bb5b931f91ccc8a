/*
 * Keeps the carrier's status counts in step with a buff's life. Activation adds the listed kinds
 * and deactivation removes the same list, so the two calls must come in pairs.
 */
#include "match/combat/BuffBase.h"

#include "match/combat/Modifier.h"
#include "match/combat/ModifiersBehaviour.h"

namespace VT::Gameplay::Model::Modifiers::Experimental {

// args.Modifier must not be null: it is dereferenced here, and ModifierIsActive reads it again
// later.
BuffBase::BuffBase(const ModifierArgs& args, std::vector<Kind> kinds)
    : _interfaces(std::move(kinds)), _modifierData(args), _modifiersBehaviour(&args.Modifier->GetModifiersBehaviour()) {
}

void BuffBase::OnActivate(const ModifierMessage& message) {
    AddBuffBehaviourProperty();
    _modifierMessage = message;
}

void BuffBase::OnUpdate(float) {}

void BuffBase::OnDeactivate() {
    RemoveBuffBehaviourProperty();
}

bool BuffBase::ModifierIsActive() const {
    return _modifierData.Modifier->IsActive;
}

void BuffBase::AddBuffBehaviourProperty() {
    for (const Kind& kind : _interfaces) {
        _modifiersBehaviour->Status.Add(kind);
    }
}

void BuffBase::RemoveBuffBehaviourProperty() {
    for (const Kind& kind : _interfaces) {
        _modifiersBehaviour->Status.Remove(kind);
    }
}

} // namespace VT::Gameplay::Model::Modifiers::Experimental
