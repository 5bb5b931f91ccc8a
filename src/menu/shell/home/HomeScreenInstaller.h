#pragma once

namespace Engine {
class GameObject;
class SceneContext;
} // namespace Engine

namespace VT::Shell {

// The home screen on the main menu's canvas: its show animation and access point, the covered state, the
// loop sounds and the highlight, with their installers on the scene's container.
void AddHomeScreen(Engine::GameObject& menuCanvas, Engine::SceneContext& context);

} // namespace VT::Shell
