/*
 * Listens on the unit's modifier status for the end of IAstral and then pushes the props around
 * the unit's position. Awake and Start both try to find the modifiers component, and Listen adds
 * or removes the one handler for them and for OnDestroy.
 */
#include "match/spells/OnAstralEndPropsPusher.h"

#include "engine/core/Transform.h"
#include "match/combat/BuffElements.h"
#include "match/combat/ModifiersBehaviour.h"
#include "match/spells/PropsPusher.h"

namespace VT::Gameplay::Abilities::View {

namespace Exp = Gameplay::Model::Modifiers::Experimental;

void OnAstralEndPropsPusher::Awake() {
    _modifiersBehaviour = GetComponent<Gameplay::Model::ModifiersBehaviour>();
    Listen(true);
}

// Modifiers added after this component are found once every component is there.
void OnAstralEndPropsPusher::Start() {
    if (!_modifiersBehaviour) {
        _modifiersBehaviour = GetComponent<Gameplay::Model::ModifiersBehaviour>();
        Listen(true);
    }
}

void OnAstralEndPropsPusher::OnDestroy() {
    Listen(false);
}

void OnAstralEndPropsPusher::Listen(bool on) {
    Gameplay::Model::ModifiersBehaviour* modifiers = _modifiersBehaviour.Get();
    // The _listening test keeps the handler from being added twice, or removed when it was never
    // added.
    if (!modifiers || on == _listening) {
        return;
    }
    _listening = on;
    if (on) {
        modifiers->Status.OnDeactivate.AddListener<Exp::IAstral>({this, &OnAstralEndPropsPusher::OnAstralEnd});
    } else {
        modifiers->Status.OnDeactivate.RemoveListener<Exp::IAstral>({this, &OnAstralEndPropsPusher::OnAstralEnd});
    }
}

void OnAstralEndPropsPusher::OnAstralEnd() {
    Gameplay::Model::ModifiersBehaviour* modifiers = _modifiersBehaviour.Get();
    // A peer that is only a server skips the push.
    if (modifiers && modifiers->isClient()) {
        PropsPusher::PushPropsFrom(transform().position(), Radius, Force);
    }
}

} // namespace VT::Gameplay::Abilities::View
