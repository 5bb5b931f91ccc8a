#pragma once

// The menu's two hero stages, "Squad" with its three hero figures and "Preview" with a hero and a weapon figure.
// Their 3D content stays inactive, and so builds nothing, until a stage is to render.

namespace Engine {
class GameObject;
}

namespace VT::MainMenu::Podium {

// The stages' root under the menu canvas.
Engine::GameObject& AddPodiums(Engine::GameObject& menuCanvas);

} // namespace VT::MainMenu::Podium
