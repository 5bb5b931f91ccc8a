#pragma once

// The avatar's aim preview and target marker as its template builds them on a peer with a player at the device.

namespace Engine {
class GameObject;
}

namespace VT::Hud {

inline constexpr const char* AimPreviewName = "AimPreview";
inline constexpr const char* TargetMarkerName = "TargetMarker";
// The per-frame step of an arrow's shown length toward its wall test: from the floor at no gap to the cap at a
// gap of 4 m or more.
inline constexpr float ArrowSizeStepFloor = 0.05F;
inline constexpr float ArrowSizeStepCap = 1.0F;

// The preview beside the avatar's model (which its mover parks away from the avatar: the preview aims from the
// avatar), with every shape it shows; returns the preview's object.
Engine::GameObject& BuildAimPreview(Engine::GameObject& avatar);
// The marker the avatar's target selector puts on the unit it picked; after the selector is on the avatar.
void AddTargetMarker(Engine::GameObject& avatar);

} // namespace VT::Hud
