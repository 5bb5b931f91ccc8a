#pragma once

// The spell and projectile templates of the built-in cards that fire flying projectiles, and the record of
// which classes each card's templates are made of.

#include <functional>
#include <string>
#include <vector>

namespace Engine {
class GameObject;
}

namespace VT::Gameplay::Abilities {

struct ProjectileSpellChoice {
    std::string CardId;
    // The card's spell template path and the class of its spell.
    std::string SpellTemplate;
    std::string SpellClass;
    // The card's projectile template paths; the class of the first (the projectile module's), and of each.
    std::vector<std::string> ProjectileTemplates;
    std::string ProjectileClass;
    std::vector<std::string> ProjectileClasses;
};

// Which classes the templates of each card are made of, chosen from the card's modules.
const std::vector<ProjectileSpellChoice>& ProjectileSpellChoices();

// Registers every template of ProjectileSpellChoices in the current world as network templates.
void RegisterProjectileSpellTemplates();

// What a peer with a player at the device adds to each ice path wave it builds (its sound); none by default.
void SetIcePathWaveViewParts(std::function<void(Engine::GameObject& wave)> addParts);

// Every template path that registration makes, for a client to build them.
std::vector<std::string> ProjectileSpellTemplatePaths();

} // namespace VT::Gameplay::Abilities
