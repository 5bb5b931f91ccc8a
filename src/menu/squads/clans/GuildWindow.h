#pragma once

// The guild window the home screen's guild button opens, with the clan tabs' models on its pages.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/di/MonoInstaller.h"
#include "menu/shell/RegisteringPanelController.h"
#include "menu/shell/home/MenuUnits.h"

namespace Engine {
class GameObject;
}

namespace VT::Shell {
class GuildWindowPresenter;
class IWindowAnimator;
} // namespace VT::Shell

namespace VT::MainMenu::Clans {

class GuildWindowView : public Engine::MonoBehaviour, public Shell::IGuildWindowView, public Shell::IRegisteringWindow {
public:
    // The window's pages, shown while the window is.
    Engine::Ref<Engine::GameObject> _content;

    void ShowWindow() override;
    bool CanBeHided() const override { return true; }
    void HideWindow() override;

protected:
    void Awake() override;

private:
    Shell::IWindowAnimator* _animator = nullptr;
};

// Binds the window face on its own object and the home screen's guild presenter, which opens it.
class GuildUnitInstaller : public Engine::MonoInstaller {
public:
    Engine::Ref<Shell::GuildWindowPresenter> _guildWindowPresenter;
    void InstallBindings() override;
};

// The window on the menu canvas, its installer in the canvas's context and handed to the home screen, whose
// guild presenter it reuses.
GuildWindowView& AddGuildWindow(Engine::GameObject& menuCanvas);

} // namespace VT::MainMenu::Clans
