#pragma once

// The card and melee controls of the match HUD, built on a peer with a player at the device.

namespace Engine {
class GameObject;
}

namespace VT::Hud {

// Names of the HUD's objects, which tests and tools look up.
inline constexpr const char* ControlsCanvasName = "ControlsHud";
inline constexpr const char* MovementStickName = "MovementStick";
inline constexpr const char* CancelAreaName = "CastCancelButton";
inline constexpr const char* MeleeButtonName = "MeleeButton";
inline constexpr const char* AbilityJoystickName = "AbilityJoystick";
inline constexpr int HandJoysticks = 3;

// The canvas with the movement stick, the card joysticks with their group and panel, the cancel area, the melee
// button, the announcer and the melee mark search.
Engine::GameObject& BuildControlsHud();

} // namespace VT::Hud
