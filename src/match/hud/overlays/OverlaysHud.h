#pragma once

// The match HUD's overlays and small controls, built on a peer with a player at the device after the controls
// (the spirit-haste button hides their card panel, the movement stick gets its drawn look).

namespace Engine {
class GameObject;
}

namespace VT::Hud {

// Names of the overlays' objects, which tests and tools look up.
inline constexpr const char* OverlaysCanvasName = "OverlaysHud";
inline constexpr const char* DamageVignetteName = "DamageVignette";
inline constexpr const char* TopPanelName = "TopPlayersPanel";
inline constexpr const char* SpiritHasteName = "SpiritHasteButton";
inline constexpr const char* ResurrectBarName = "ResurrectProgressBar";
inline constexpr const char* IndicatorsName = "Indicators";
inline constexpr const char* BadLatencyIconName = "BadLatencyIcon";
inline constexpr const char* DistanceName = "DistanceMeter";
inline constexpr const char* FreeCameraName = "FreeCamera";
// Below the canvases of every other control.
inline constexpr int FreeCameraSortingOrder = -1;
inline constexpr int TopPanelRow = 3;
inline constexpr int PlayerArrows = 5;
inline constexpr int DummyArrows = 3;
inline constexpr float SmallHudScale = 0.85F;

// controls: the card and melee controls' canvas, when there is one.
Engine::GameObject& BuildOverlaysHud(Engine::GameObject* controls);
// What an avatar carries on a peer with a player at the device: its aim volume's wall shadows and line
// detector under the aim preview, and the counter modifier's flying effect.
void AddAvatarOverlays(Engine::GameObject& avatar, Engine::GameObject& aimPreview);
inline constexpr const char* BlindSpotVolumeName = "BlindSpotVolume";
inline constexpr const char* WallBlindSpotName = "WallBlindSpot";
// Every box wall of the loaded arena gets its shadow switch and its hidden shadow polygon, cornered at the
// box's footprint.
void AddWallBlindSpots();

} // namespace VT::Hud
