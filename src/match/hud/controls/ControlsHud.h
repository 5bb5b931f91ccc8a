#pragma once

// The card and melee controls of the match HUD, built on a peer with a player at the device.

namespace Engine {
class GameObject;
class Transform;
} // namespace Engine

namespace VT::Hud {

// Names of the HUD's objects, which tests and tools look up.
inline constexpr const char* ControlsCanvasName = "ControlsHud";
inline constexpr const char* MovementStickName = "MovementStick";
inline constexpr const char* CancelAreaName = "CastCancelButton";
inline constexpr const char* CancelAreaImageName = "CastCancelImage";
inline constexpr const char* TabletCancelAreaName = "IPadCastCancelButton";
inline constexpr const char* TabletCancelAreaImageName = "IPadCastCancelImage";
inline constexpr const char* MeleeButtonName = "MeleeButton";
inline constexpr const char* AbilitiesPanelName = "AbilityJoysticks";
inline constexpr const char* AbilityJoystickName = "AbilityJoystick";
inline constexpr const char* ExtraAbilityJoystickName = "AbilityJoystickExtra";
inline constexpr int HandJoysticks = 3;

// The canvas, transparent until the client's loading screen has gone, with the movement stick, the card joysticks with
// their group and panel, the cancel area and its hidden tablet form, the melee button, the announcer and the melee mark
// search.
Engine::GameObject& BuildControlsHud();

class ComingAbilityMover;
// A card button's picture with its cost badge, which flies in from the next-card slot, and the button's other
// elements, hidden during the flight.
ComingAbilityMover& AddCardPicture(Engine::GameObject& button, Engine::Transform& nextCard);

} // namespace VT::Hud
