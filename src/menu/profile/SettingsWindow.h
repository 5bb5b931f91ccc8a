#pragma once

// The settings window behind the hub's settings button: a row of tabs, each selecting one panel, exactly one
// panel visible while open. Its main panel holds the social sign-in row.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/perworld/PerWorld.h"
#include "menu/shell/RegisteringPanelController.h"
#include "menu/shell/home/MenuUnits.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class CanvasGroup;
class GameObject;
} // namespace Engine

namespace VT::Shell {
class IWindowAnimator;
}

namespace VT::MainMenuClasses::View::SettingsWindowClasses {

class GraphicsSettings;
class ReactiveSettings;
class SettingTab;

enum class SettingPanelType : std::int32_t {
    Main = 0,
    Graphics = 1,
    Interface = 2,
    Control = 3,
    Sound = 4,
    Aim = 5,
    Camera = 6,
    Privacy = 7
};

struct SettingPanel {
    Engine::Ref<SettingTab> Tab;
    SettingPanelType Type = SettingPanelType::Main;
    Engine::Ref<Engine::CanvasGroup> CanvasGroup;
    Engine::Ref<SettingsWindowClasses::ReactiveSettings> ReactiveSettings;

    void Select();
    void Deselect();
};

class SettingsWindow : public Engine::MonoBehaviour, public Shell::IRegisteringWindow, public Shell::ISettingsWindow {
public:
    // The live window, or none.
    static SettingsWindow* Instance() { return _instance->Get(); }

    // The visible part, active while open.
    Engine::Ref<Engine::GameObject> _window;
    Engine::Ref<Engine::GameObject> _mainPanel;
    // The first one opens first.
    std::vector<SettingPanel> _panels;
    // Told the stored scale each time its panel is selected, before that panel shows.
    Engine::Ref<GraphicsSettings> _graphicsSettings;

    void Open() override;
    bool IsOpen() const;
    bool CanBeHided() const override { return true; }
    void HideWindow() override;
    // A tab's click: hides the visible panel and shows the tapped one; nothing for the visible one.
    void OnSelectedPanelChangedHandler(const SettingPanel* panel);
    // The support desk's questions in the player's language, with the player's metadata once a profile is held.
    void HelpAndSupport();
    static void LogUserPreference(std::string_view preferenceType, const std::string& preferenceValue);
    // The visible panel's type; none while hidden.
    std::optional<SettingPanelType> SelectedType() const;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    Shell::IWindowAnimator* Animator();
    void ConnectTabs(bool connect);

    static inline Engine::PerWorld<Engine::Ref<SettingsWindow>> _instance;
    Shell::IWindowAnimator* _animator = nullptr;
    // Index into _panels.
    std::optional<std::size_t> _selectedPanel;
    bool _tabsConnected = false;
};

// What the panels need of the platform under the menu.
struct SettingsPlatform {
    // The screen-scale controller's next scale.
    std::function<void(float)> ChangeScale;
    // The system's notification permission.
    std::function<bool()> NotificationsPermission;
    // The system browser, for the terms and the privacy policy.
    std::function<void(const std::string& url)> OpenUrl;
};

// The window under the menu's canvas, hidden until opened; gives its main panel.
Engine::GameObject& AddSettingsWindow(Engine::GameObject& menuCanvas, const SettingsPlatform& platform = {});

} // namespace VT::MainMenuClasses::View::SettingsWindowClasses
