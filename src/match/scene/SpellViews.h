#pragma once

// The spells' projectiles as a peer with a player at the device sees them: each projectile template of the
// built-in cards gets its view, its particles, trails and sounds, and its colours by the caster's side. A
// dedicated server adds none of it.

#include <string>
#include <string_view>

namespace VT::MatchScene {

// The flight loop, launch, impact and fizzle sounds of the projectile template at the path.
struct ProjectileSounds {
    std::string Loop;
    std::string Start;
    std::string Impact;
    std::string Dumping;
};
ProjectileSounds SoundsOf(std::string_view templatePath);

// The mirror image turret's sound player, on its child of this name, and its loop.
inline constexpr const char* TurretSoundName = "Sound";
inline constexpr const char* TurretLoop = "event:/PLAYER/ability/mirrorimage/ability_mirrorimage_loop";
// The material the turret's clone wears over its owner's looks.
inline constexpr const char* TurretCloneShader = "Voidtide/MirrorImage";
inline constexpr const char* TurretCloneMaterial = "MirrorImageClone";

// Completes the current world's projectile templates with their views and registers their sounds.
void AddSpellViewParts();

} // namespace VT::MatchScene
