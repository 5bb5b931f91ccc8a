#pragma once

// The settings window behind the hub's settings button. Its main panel holds the social sign-in row.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/perworld/PerWorld.h"
#include "menu/shell/RegisteringPanelController.h"
#include "menu/shell/home/MenuUnits.h"

namespace Engine {
class GameObject;
}

namespace VT::Shell {
class IWindowAnimator;
}

namespace VT::MainMenuClasses::View::SettingsWindowClasses {

class SettingsWindow : public Engine::MonoBehaviour, public Shell::IRegisteringWindow, public Shell::ISettingsWindow {
public:
    // The live window, or none.
    static SettingsWindow* Instance() { return _instance->Get(); }

    // The visible part, active while open.
    Engine::Ref<Engine::GameObject> _window;
    Engine::Ref<Engine::GameObject> _mainPanel;

    void Open() override;
    bool IsOpen() const;
    bool CanBeHided() const override { return true; }
    void HideWindow() override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Shell::IWindowAnimator* Animator();

    static inline Engine::PerWorld<Engine::Ref<SettingsWindow>> _instance;
    Shell::IWindowAnimator* _animator = nullptr;
};

// The window under the menu's canvas, hidden until opened; gives its main panel.
Engine::GameObject& AddSettingsWindow(Engine::GameObject& menuCanvas);

} // namespace VT::MainMenuClasses::View::SettingsWindowClasses
