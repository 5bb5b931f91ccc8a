#pragma once

// The closing zone as a peer with a player at the device sees and hears it: the sound of a ring's fall with
// the player's depth inside the safe circle, the lava ring that follows the zone and surges at each fall, the
// warning band of each shrink and the rim at the zone's edge; the runes' circles, explosions, sounds and
// models, and the HUD's pointer to the active rune. A dedicated server adds none of it.

namespace Engine {
class GameObject;
}

namespace VT {
class LevelConfigurator;
}

namespace VT::MatchScene {

// Names of the zone's view objects, under the zone.
inline constexpr const char* LavaRingName = "LavaRing";
inline constexpr const char* WarningBandName = "NextLavaPosition";
// How long a warning takes to fade the band in; the band goes once it is in, or when the shrink ends.
inline constexpr float WarningFadeDuration = 1.5F;
inline constexpr const char* ZoneRimName = "ZoneRim";
// Under the lava ring.
inline constexpr const char* LavaWavesName = "LavaWaves";
inline constexpr const char* LavaShapeName = "LavaShape";
// The rim's width beyond the zone's edge, and how it rises across it.
inline constexpr float ZoneRimWidth = 1.5F;

// The rune's sounds, our own events.
inline constexpr const char* RuneAppearSound = "event:/GAMEPLAY/rune/appear";
inline constexpr const char* RuneCapturedSound = "event:/GAMEPLAY/rune/captured";
inline constexpr const char* RuneStartCaptureSound = "event:/GAMEPLAY/rune/capture_start";
inline constexpr const char* RuneStopCaptureSound = "event:/GAMEPLAY/rune/capture_stop";
inline constexpr const char* RuneCaptureLoop = "event:/GAMEPLAY/rune/capture_loop";

// The rune's appear animation, before the charge that the capture progress scrubs.
inline constexpr const char* RuneAppearState = "RuneAppear";

// The rune's view on its "View" child, which wakes when the rune starts: the capture circle on a world canvas,
// the explosion of each rune type, the capture sounds and the rune's model.
void AddRuneView(Engine::GameObject& view);

// The HUD's pointer to the active rune while it is off screen, with its capture progress.
inline constexpr const char* RuneIndicatorName = "RuneIndicator";
// How far from the avatar's place on the screen the pointer stands, towards the rune.
inline constexpr float RuneIndicatorOffset = 160.0F;
Engine::GameObject& BuildRuneIndicator();

// Completes the current world's zone template with its views and registers the zone's sound.
void AddArenaViewParts(const LevelConfigurator* level);

} // namespace VT::MatchScene
