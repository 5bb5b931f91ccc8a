#pragma once

#include <string_view>

namespace Engine {
class GameObject;
class SceneContext;
} // namespace Engine

namespace VT::Shell {

// The interface sound the home screen loops as the menu's ambience.
inline constexpr std::string_view MenuAmbienceLoop = "ui_menu_ambience_loop";

// The home screen on the main menu's canvas: its hub of buttons, show animation and access point, the covered
// state, the loop sounds, the highlight and tips, the coin panel, the purchase fireworks, the store icon's glow
// and the full-screen windows' submenu, with their installers on the scene's container. The game-mode pop-up
// that the hub opens is the play area's, which binds it in the same container.
void AddHomeScreen(Engine::GameObject& menuCanvas, Engine::SceneContext& context);

} // namespace VT::Shell
