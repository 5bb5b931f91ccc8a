#pragma once

// The menu's two hero stages, "Squad" with its three hero figures and "Preview" with a hero and a weapon figure,
// each with its camera, texture, view, camera operator and presenter. Their 3D content stays inactive, and so
// builds and renders nothing, until a stage is to render.

namespace Engine {
class GameObject;
}

namespace VT::MainMenu::Podium {

namespace Presenter {
class PodiumPresenter;
}

struct Podiums {
    Engine::GameObject* Root = nullptr;
    Presenter::PodiumPresenter* Squad = nullptr;
    Presenter::PodiumPresenter* Preview = nullptr;
};

// Adds the stages under the menu canvas, after the leagues' unit: the leaders' window puts its leader on the
// preview stage, and the home screen's animation hides the squad stage with the home screen.
Podiums AddPodiums(Engine::GameObject& menuCanvas);

} // namespace VT::MainMenu::Podium
