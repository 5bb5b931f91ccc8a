#pragma once

// The closing zone as a peer with a player at the device sees and hears it: the sound of a ring's fall with
// the player's depth inside the safe circle, the lava ring that follows the zone, the warning band of each
// shrink and the rim at the zone's edge. A dedicated server adds none of it.

namespace VT {
class LevelConfigurator;
}

namespace VT::MatchScene {

// Names of the zone's view objects, under the zone.
inline constexpr const char* LavaRingName = "LavaRing";
inline constexpr const char* WarningBandName = "NextLavaPosition";
inline constexpr const char* ZoneRimName = "ZoneRim";
// The rim's width beyond the zone's edge, and how it rises across it.
inline constexpr float ZoneRimWidth = 1.5F;

// Completes the current world's zone template with its views and registers the zone's sound.
void AddArenaViewParts(const LevelConfigurator* level);

} // namespace VT::MatchScene
