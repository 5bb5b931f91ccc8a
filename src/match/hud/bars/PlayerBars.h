#pragma once

// The overhead health bars and the mana bar, built on a peer with a player at the device.

namespace Engine {
class GameObject;
class Transform;
} // namespace Engine

namespace VT::Hud {

class HPBar;

inline constexpr const char* PlayerBarsCanvasName = "PlayerBarsCanvas";
inline constexpr const char* HPBarsName = "HPBars";
inline constexpr const char* ManaBarName = "ManaBar";
inline constexpr const char* ManaPopupsName = "ManaPopups";
inline constexpr const char* CompactManaBarName = "CompactManaBar";
inline constexpr const char* ModifierIconsName = "ModifierIcons";
inline constexpr const char* SecondaryManaBarName = "SecondaryManaBar";
inline constexpr const char* StatusBannerName = "StatusBanner";

// The canvas with the bar controller and the mana bar; in the local tutorial battle, the tutorial's controller
// and bars.
Engine::GameObject& BuildPlayerBars(bool tutorial = false);
// One overhead bar under the parent: what the bar controller makes for each avatar.
HPBar& BuildHPBar(Engine::Transform& parent, bool tutorial = false);

} // namespace VT::Hud
