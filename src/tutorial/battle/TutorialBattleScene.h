#pragma once

// The tutorial battle scene's parts on the device that plays it (the local host): the trigger hub, the
// scripts' components and the runners of both battles with their steps and bound calls. The script is data:
// resource "Tutorial/BattleScript".

#include <string_view>

namespace Engine {
class GameObject;
}

namespace VT::Tutorial {

inline constexpr std::string_view BattleScriptData = "Tutorial/BattleScript";
// Fired, held until a step waits for it, when the first start's hero choice closes.
inline constexpr std::string_view HeroChosen = "HeroChosen";

// Whether the battle being built is a tutorial battle (the local tutorial mode).
bool IsTutorialBattle();
// Builds the parts from the built-in script.
void AddTutorialBattleParts();
// Builds the parts from a script's text; an entry that is not valid is logged and left out, the rest built.
Engine::GameObject& BuildTutorialBattle(std::string_view scriptText);

} // namespace VT::Tutorial
