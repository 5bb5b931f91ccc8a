#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace VT::Gameplay::Abilities {

// The spell template of every built-in card that a deck can cast.
const std::vector<std::string>& CastableSpellTemplates();

// The sound event a spell's cast plays at its caster: one per spell template.
std::string CastSoundEventOf(std::string_view spellTemplate);

// Completes every castable spell template with its cast view: the one it already has (its cast sound set when
// it had none) or a plain one. Run after the templates are registered; idempotent.
void RegisterSpellCastViews();

} // namespace VT::Gameplay::Abilities
