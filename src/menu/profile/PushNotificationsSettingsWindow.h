#pragma once

// The push-notification sub-window of the main settings panel: four switches for kinds of local notifications
// and one button for all four. It follows the system's notification permission: while the permission is off,
// every switch is held off and none can be turned on; a grant while it is open turns all of them on once.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "menu/shell/RegisteringPanelController.h"

#include <functional>
#include <string_view>

namespace Engine {
class Button;
class CanvasGroup;
class GameObject;
class Toggle;
} // namespace Engine

namespace VT::Shell {
class IWindowAnimator;
}

namespace VT::MainMenuClasses::View::SettingsWindowClasses {

class PushNotificationsSettingsWindow : public Engine::MonoBehaviour, public Shell::IRegisteringWindow {
public:
    // The support article shown when a switch is turned on without permission.
    static constexpr std::string_view PermissionArticle = "488";

    Engine::Ref<Engine::Toggle> _amuletTomeToggle;
    Engine::Ref<Engine::Toggle> _freeTomeToggle;
    Engine::Ref<Engine::Toggle> _tomeReadyToggle;
    Engine::Ref<Engine::Toggle> _newOfferlToggle;
    Engine::Ref<Engine::Button> _allNotificationsBtn;
    Engine::Ref<Engine::GameObject> _window;
    // The system's permission; the assembly gives it, the platform owning the notification system.
    std::function<bool()> _notificationsPermission;

    void Open();
    bool CanBeHided() const override { return true; }
    void HideWindow() override;
    void InitValues();
    void SetDefaultValues() { InitValues(); }
    void PlayClickToggleSound();
    bool AllNotificationsValue() const { return _allNotificationsValue; }

protected:
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

private:
    bool Permission() const;
    Shell::IWindowAnimator* Animator();
    void ForceAll(bool value);
    // Without permission it opens the support article and fails.
    bool CheckAccess() const;
    void OnToggleChanged(bool value);
    void OnAllNotificationsClicked();
    void RefreshAllValue();
    void Connect(bool connect);

    Engine::Ref<Engine::CanvasGroup> _canvas;
    Shell::IWindowAnimator* _animator = nullptr;
    bool _allNotificationsValue = false;
    bool _notificationsEnabled = false;
    bool _connected = false;
};

} // namespace VT::MainMenuClasses::View::SettingsWindowClasses
