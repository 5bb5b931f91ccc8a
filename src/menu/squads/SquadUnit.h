#pragma once

#include "engine/core/Ref.h"
#include "engine/di/MonoInstaller.h"

namespace Engine {
class GameObject;
}

namespace VT::MainMenu::Squad::Presenter {
class SquadCharacterPresenter;
class SquadManagerPresenter;
class SquadPanelPresenter;
} // namespace VT::MainMenu::Squad::Presenter

namespace VT::MainMenuClasses::SquadsWindow {
class SquadsWindowPresenter;
}

namespace VT::MainMenu::Squad::Installer {

// The squad unit's bindings in the menu's scene: the squad manager, the home screen's squad panel with its
// three member slots under "SquadCharacterPresenter_0" to "_2", and the squad window; each model and view is
// the one on its asker's own object.
class SquadUnitInstaller : public Engine::MonoInstaller {
public:
    Engine::Ref<Presenter::SquadManagerPresenter> _squadManagerPresenter;
    Engine::Ref<Presenter::SquadPanelPresenter> _squadPanelPresenter;
    Engine::Ref<Presenter::SquadCharacterPresenter> _squadCharacterPresenter_0;
    Engine::Ref<Presenter::SquadCharacterPresenter> _squadCharacterPresenter_1;
    Engine::Ref<Presenter::SquadCharacterPresenter> _squadCharacterPresenter_2;
    Engine::Ref<MainMenuClasses::SquadsWindow::SquadsWindowPresenter> _squadsWindowPresenter;

    void InstallBindings() override;
};

} // namespace VT::MainMenu::Squad::Installer

namespace VT::MainMenu {

// The squad unit on the menu's canvas: the squad manager, and the squad window with its model, member slots,
// friends list and buttons, which the home screen's squad button opens; its installer joins the menu's scene
// container. Needs the play area's mode chooser; without it nothing is added.
void AddSquadUnit(Engine::GameObject& menuCanvas);

} // namespace VT::MainMenu
