#pragma once

// The in-game confirmation of a profile deletion the player asked for elsewhere: the backend's pending
// "resetProgress" command queues it; typing the confirmation word and applying resets the profile, and
// withdrawing deletes the command.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/tasks/Task.h"
#include "menu/shell/RegisteringPanelController.h"
#include "menu/shell/WaitingWindowsManager.h"

#include <memory>
#include <string>

namespace Engine {
class Button;
class GameObject;
class Image;
class InputField;
class Sprite;
class Text;
} // namespace Engine

namespace VT {
class DialogWindow;
}

namespace VT::Shell {
class IWindowAnimator;
}

namespace VT::MainMenuClasses::View::RemoveProfileWindowClasses {

class RemoveProfileWindow : public Engine::MonoBehaviour,
                            public Shell::IWaitingWindow,
                            public Shell::IRegisteringWindow {
public:
    static constexpr const char* DIALOG_TYPE = "RemoveProfile";

    // Argument 0 is the confirmation word; a format that names a localization entry is shown as its text.
    std::string _descriptionTextFormat;
    // The word the player must type, exactly.
    std::string _deleteId;
    std::shared_ptr<Engine::Sprite> _redBtnSprite;
    std::shared_ptr<Engine::Sprite> _grayBtnSprite;
    Engine::Ref<Engine::Image> _applyButtonImage;
    Engine::Ref<Engine::Button> _applyButton;
    Engine::Ref<Engine::InputField> _inputField;
    Engine::Ref<Engine::Text> _descriptionText;
    // What shows and hides the window; hidden, it is inactive.
    Engine::Ref<Engine::GameObject> _window;

    Shell::Priority Priority() const override { return Shell::Priority::RemoveProfileWindow; }
    bool Opened() const override { return _opened; }
    void Opened(bool value) override { _opened = value; }
    void TryShow() override;
    void ShowWindow() override;
    bool CanBeHided() const override { return true; }
    void HideWindow() override;
    void OnShowed();
    // The end of the hide: the queue's next pop-up may open.
    void OnHidden();

    void ApplyButtonClicked();
    void CancelButtonClicked();
    void CancelResetProgress();
    void PlayButtonSound();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Task<> CheckCommands();
    Engine::Task<> Apply();
    void InputHandler(const std::string& text);
    void SetApplyEnabled(bool enabled);
    static void DeleteCommand();
    static void ShowDialog(const std::string& contentKey);
    static void LogPreference(const char* value);

    Shell::IWindowAnimator* _animator = nullptr;
    Engine::Ref<Engine::Component> _animatorComponent;
    bool _opened = false;
    bool _inputConnected = false;
    bool _resetting = false;
};

// The window under the menu's canvas, hidden until the queue gives it the turn.
Engine::GameObject& AddRemoveProfileWindow(Engine::GameObject& menuCanvas);

} // namespace VT::MainMenuClasses::View::RemoveProfileWindowClasses
