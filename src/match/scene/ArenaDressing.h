#pragma once

// The small moving and glowing parts that dress the arena's views for whoever is at the device: the lava's
// glow and the rim's fade by the zone's height, the rune's halo, light and shadow, the spark that flies from
// a taken mana sphere to its taker and the airdrop's mark that stays on the ground when the box lifts off.

#include "engine/math/Color.h"

#include <cstdint>

namespace Engine {
class GameObject;
}

namespace VT {
class BaseLava;
}

namespace VT::MatchScene {

// The lava ring's own material properties that follow the zone's height (on the inactive ring).
inline constexpr const char* LavaGlowProperty = "_Glow";
inline constexpr const char* LavaEmissionProperty = "_EmissionColor";
inline constexpr Engine::Color LavaEmissionColor{1.0F, 0.45F, 0.1F, 1.0F};
// The lava's emission is this much brighter at the zone's last height than at its first.
inline constexpr float LavaFinalBrightness = 1.6F;
void AddLavaFollowers(Engine::GameObject& ring, BaseLava& lava, float firstHeight, float lastHeight);
// The rim's colour, faint while the zone is wide and full as it closes (on the inactive rim).
inline constexpr const char* RimColorProperty = "_Color";
inline constexpr float RimFirstAlpha = 0.4F;
void AddRimFollower(Engine::GameObject& rim, BaseLava& lava, float firstHeight, float lastHeight);

// A blizzard zone's dress, beside its plain zone height: the ring frosts over, the snow volume and the
// snowfall start at the zone's first move, and the fog shows on devices of at least medium quality.
inline constexpr const char* BlizzardVisualName = "BlizzardVisual";
inline constexpr const char* BlizzardVolumeName = "BlizzardVolume";
inline constexpr const char* SnowfallName = "Snowfall";
inline constexpr const char* BlizzardFogName = "Fog";
inline constexpr const char* FrostProperty = "_FrostAmount";
inline constexpr float FrostTime = 3.0F;
void AddBlizzardDress(Engine::GameObject& zone, Engine::GameObject& ring);

// Under the rune's view.
inline constexpr const char* RuneHaloName = "Halo";
inline constexpr const char* RuneLightName = "Light";
inline constexpr const char* RuneShadowName = "Shadow";
// The halo turns against the rune's spin, degrees per second; the light is the arena's misc effect.
inline constexpr float RuneHaloSpeed = -30.0F;
inline constexpr float RuneLightMultiplier = 1.5F;
// The halo's emission pulses from full to this share and back over each period, seconds.
inline constexpr float RuneHaloGlowPeriod = 2.0F;
inline constexpr float RuneHaloGlowLow = 0.4F;
void DressRuneView(Engine::GameObject& view, Engine::GameObject& model);

// The spark of a taken sphere, and how fast it flies to the taker.
inline constexpr const char* SphereSparkName = "PickupSpark";
inline constexpr float SphereSparkSpeed = 12.0F;
void AddSpherePickupSpark(Engine::GameObject& sphere);

// A creature's single mesh with its staff (and, for the knight, its dagger and holder), driven by its model
// controller, under the creature's model.
enum class CreatureBody : std::uint8_t { Cape, Knight };
inline constexpr const char* CreatureBodyName = "Body";
void DressCreatureModel(Engine::GameObject& model, CreatureBody kind);

// The lizard's breath: the units in front of it, each on a countdown of the breath's period.
inline constexpr const char* BreathAreaName = "BreathArea";
inline constexpr float BreathPeriod = 1.0F;
inline constexpr float BreathRadius = 1.5F;
void AddBreathArea(Engine::GameObject& lizard);

inline constexpr const char* AirdropGroundMarkName = "GroundMark";
void AddAirdropGroundMark(Engine::GameObject& airdrop);

} // namespace VT::MatchScene
