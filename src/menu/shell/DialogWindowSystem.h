#pragma once

#include "app/DialogWindowSystem.h"
#include "engine/core/CallbackList.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/tasks/Task.h"
#include "menu/shell/RegisteringPanelController.h"
#include "menu/shell/WaitingDialogWindowsManager.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class CanvasGroup;
class GameObject;
class Image;
class Text;
class Transform;
} // namespace Engine

namespace VT {
class ExtendedButton;
}

namespace VT::Shell {

class IWindowAnimator;

// A dialog button's view: background, caption, optional glow and the button itself.
class TextButton : public Engine::MonoBehaviour {
public:
    Engine::Ref<Engine::Image> _background;
    Engine::Ref<Engine::Text> _caption;
    Engine::Ref<Engine::GameObject> _glow;

    Engine::Image* Background() const { return _background.Get(); }
    Engine::Text* Caption() const { return _caption.Get(); }
    Engine::GameObject* Glow() const { return _glow.Get(); }
    // Looked up again (and kept) when not set.
    VT::ExtendedButton* Button();

protected:
    void Awake() override;

private:
    Engine::Ref<VT::ExtendedButton> _button;
};

// The modal dialog: queued, then shown; a registered window, so the back key sends it a close request.
class DialogWindow final : public VT::DialogWindow, public IRegisteringWindow, public IWaitingDialogWindow {
public:
    Engine::Ref<Engine::GameObject> _blockerButton;
    Engine::Ref<Engine::GameObject> _closeButton;
    Engine::Ref<Engine::Text> _titleText;
    Engine::Ref<Engine::Transform> _contentHolder;
    Engine::Ref<Engine::Transform> _basementContentHolder;
    Engine::Ref<Engine::Transform> _buttonsRoot;
    Engine::Ref<Engine::CanvasGroup> _canvasGroup;
    Engine::Ref<Engine::GameObject> _blur;
    std::pair<float, float> _expandTextContent{1200.0F, 600.0F};

    IWindowAnimator* Animator = nullptr;

    bool Opened() const override { return _opened; }
    void Opened(bool value) override { _opened = value; }
    void TryShow() override;
    void ShowWindow() override;
    bool CanBeHided() const override { return true; }
    void HideWindow() override { HideWindow(false); }
    void ForceHideWindow() override { HideWindow(true); }
    void Press(std::size_t button) override;

    void Initialize(const DialogWindowBuilder& builder);
    void AddText(const std::string& text);
    void AddBasementText(const BasementText& text);
    void AddScrollingText(const ScrollingText& text);
    void AddMaintenance();
    void AddShortProfileClientData(const ShortProfileModel& profile, bool showRating);
    void AddQuestData(const Models::DailyQuestModel& quest);

    // The button views made, in button order (emptied when the dialog is hidden).
    const std::vector<Engine::Ref<TextButton>>& ButtonViews() const { return _buttons; }
    bool HasButtons() const { return _hasButtons; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    // A fresh blurred capture of what lies behind, in the blur object's picture.
    void TakeBlurredBackground();
    void HideWindow(bool forced);
    void OnButtonClick(const DialogWindowButton& button);
    void OnCloseClicked() { HideWindow(); }

    bool _opened = false;
    bool _hasButtons = false;
    bool _hasClose = false;
    bool _reuse = false;
    std::vector<Engine::Ref<TextButton>> _buttons;
};

// Builds every dialog of the client from its template under the dialog root, queues it, and closes it.
// Seven of the types log a "troubles" analytics event when built.
class DialogWindowSystem final : public VT::DialogWindowSystem {
public:
    // The object template paths of the dialog, the four button colours (by type) and the content blocks.
    struct Templates {
        std::string Window = "Prefabs/UI/Dialogs/DialogWindow";
        std::array<std::string, 4> Buttons{"Prefabs/UI/Dialogs/RedButton", "Prefabs/UI/Dialogs/GreenButton",
                                           "Prefabs/UI/Dialogs/BlueButton", "Prefabs/UI/Dialogs/YellowButton"};
        std::string ContentText = "Prefabs/UI/Dialogs/ContentText";
        std::string BasementText = "Prefabs/UI/Dialogs/BasementText";
        std::string ScrollingText = "Prefabs/UI/Dialogs/ScrollingText";
        std::string Maintenance = "Prefabs/UI/Dialogs/Maintenance";
        std::string Player = "Prefabs/UI/Dialogs/Player";
        std::string Quest = "Prefabs/UI/Dialogs/Quest";
    };
    Templates _templates;
    float _windowDestructionDelay = 1.0F;
    Engine::Ref<Engine::Transform> _windowsRoot;

    static DialogWindowSystem* Current();
    // The "trouble_name" a dialog type reports; empty for the types that report none.
    static std::string_view TroubleName(std::string_view type);

    std::vector<VT::DialogWindow*> Dialogs() const override;
    // Closes a dialog now: out of the live list, hide animation, destroyed a destruction delay later.
    static void Close(DialogWindow& window);
    // Sends every live dialog a close request and destroys it at once.
    static void CloseAllDialogs();

protected:
    void Awake() override;
    void OnDestroy() override;
    VT::DialogWindow* Setup(const DialogWindowBuilder& builder) override;

private:
    Engine::Task<> DestroyLater(Engine::Ref<Engine::GameObject> dialog, float delay);
    void OnSceneChanged();

    std::vector<Engine::Ref<DialogWindow>> _dialogWindows;
    Engine::CallbackList<Engine::Scene, Engine::Scene>::Id _sceneChanged = 0;
};

} // namespace VT::Shell
