#pragma once

// The menu's two hero stages, "Squad" with its three hero figures and "Preview" with a hero and a weapon figure,
// each with its camera, texture, view, camera operator and presenter. Their 3D content stays inactive, and so
// builds and renders nothing, until a stage is to render.

#include "engine/core/Ref.h"
#include "engine/di/MonoInstaller.h"

#include <cstdint>

namespace Engine {
class GameObject;
class RawImage;
} // namespace Engine

namespace VT::MainMenu::Podium {

namespace Presenter {
class PodiumPresenter;
enum class PodiumType : std::int32_t;
} // namespace Presenter

// Binds the stages by id, the stage and viewer parts to the component on the asking part's object, and one
// viewer manager for the whole container.
class PodiumUnitInstaller : public Engine::MonoInstaller {
public:
    Engine::Ref<Presenter::PodiumPresenter> _previewPodiumPresenter;
    Engine::Ref<Presenter::PodiumPresenter> _squadPodiumPresenter;

    void InstallBindings() override;
};

struct Podiums {
    Engine::GameObject* Root = nullptr;
    Presenter::PodiumPresenter* Squad = nullptr;
    Presenter::PodiumPresenter* Preview = nullptr;
};

// Adds the stages under the menu canvas, after the leagues' unit: the leaders' window puts its leader on the
// preview stage and shows it, and the home screen's animation hides the squad stage with the home screen, whose
// hero picture shows and turns it. The bindings go to the menu scene's container, which injects the viewers.
Podiums AddPodiums(Engine::GameObject& menuCanvas);

// A viewer of the stage of that kind on the picture's object; its swipes turn the hero when `turns`.
void AddPodiumViewer(Engine::RawImage& picture, Presenter::PodiumType type, bool turns);

// A touch area over one figure of the squad stage whose swipes turn that figure alone.
void AddSquadSlotViewer(Engine::GameObject& area, int figure);

} // namespace VT::MainMenu::Podium
