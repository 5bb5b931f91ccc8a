#pragma once

namespace VT::Gameplay::Abilities {

// Registers the spell template of every built-in card with the engine's object templates, so that a
// deck card's template path instantiates its spell. Idempotent: a second call registers nothing new.
void RegisterBuiltInSpellTemplates();

} // namespace VT::Gameplay::Abilities
