/*
 * Asks the player to confirm a requested progress reset by typing a fixed word, or to withdraw the
 * request. After start, CheckCommands waits for a profile, fills in the text and asks the profile
 * service for the pending commands; if the reset is among them, the window joins the waiting
 * windows queue. Typing the word enables the apply button, which runs the reset and, when that
 * succeeds, deletes the command. Cancel deletes the command after a dialog. Showing and hiding end
 * through the animator's state events, which the assembly at the end connects to OnShowed and
 * OnHidden.
 */
#include "menu/profile/window/RemoveProfileWindow.h"

#include "app/AnalyticsHub.h"
#include "app/DialogWindowSystem.h"
#include "app/audio/UISound.h"
#include "backend/client/ServiceManager.h"
#include "core/util/KLogger.h"
#include "core/util/TextFormat.h"
#include "data/localization/Localization.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/tasks/WaitUntil.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiChild.h"
#include "menu/shell/IWindowAnimator.h"
#include "menu/shell/StateEventDispatcher.h"
#include "menu/shell/WindowAnimators.h"
#include "profile/model/Profile.h"
#include "profile/service/ProfileService.h"

#include <optional>

namespace VT::MainMenuClasses::View::RemoveProfileWindowClasses {

namespace {

// Gives null when there is no service manager, which is tested before GetService is asked. Callers
// test the result and log an error when it is null.
ProfileService* Profiles() {
    return ServiceManager::Instance() ? ServiceManager::GetService<ProfileService>().Get() : nullptr;
}

} // namespace

// The interface pointer alone cannot tell whether the animator still exists, so its component is
// also kept and tested before each use. An animator that is no Component gives null here and is
// then treated as absent.
void RemoveProfileWindow::Awake() {
    _animator = gameObject().GetComponent<Shell::IWindowAnimator>();
    _animatorComponent = dynamic_cast<Engine::Component*>(_animator);
}

void RemoveProfileWindow::Start() {
    StartCoroutine(CheckCommands());
}

// The listener is added only after the profile wait in CheckCommands, so _inputConnected tells
// whether there is one to remove.
void RemoveProfileWindow::OnDestroy() {
    if (Engine::InputField* input = _inputField.Get(); input && _inputConnected) {
        input->onValueChanged().RemoveListener({this, &RemoveProfileWindow::InputHandler});
    }
    _inputConnected = false;
}

Engine::Task<> RemoveProfileWindow::CheckCommands() {
    Engine::WaitUntil profileLoaded([] {
        const Profile* profile = Profile::Instance();
        return profile && profile->CurrentProfile();
    });
    co_await profileLoaded;
    if (Engine::InputField* input = _inputField.Get()) {
        input->onValueChanged().AddListener({this, &RemoveProfileWindow::InputHandler});
        _inputConnected = true;
    }
    if (Engine::Text* description = _descriptionText.Get()) {
        // The field may hold a localization key or the text itself: a key that does not exist is
        // used as it stands. If formatting fails, value_or shows the text without the word put in.
        const std::string format = Localization::GetKeyExists(_descriptionTextFormat)
                                       ? Localization::GetText(_descriptionTextFormat)
                                       : _descriptionTextFormat;
        description->setText(TryFormatValues(format, _deleteId).value_or(format));
    }
    ProfileService* profiles = Profiles();
    if (!profiles) {
        KLogger::LogError("[RemoveProfileWindow] There is no profile service to ask for the pending commands");
        co_return;
    }
    // The flag is shared with the callback, so an answer that comes after this coroutine is
    // destroyed still writes to live memory.
    auto requested = std::make_shared<bool>(false);
    auto described = profiles->DescribeCommands(
        [requested](bool, std::optional<Requests::ProfileCommandList> commands) {
            if (!commands) {
                return;
            }
            for (const auto& [name, value] : *commands) {
                // The command counts only when its value prints exactly as true; false or 1 is
                // passed over.
                if (name == ProfileService::RESET_PROGRESS_COMMAND && value.Dump() == "true") {
                    *requested = true;
                }
            }
        });
    co_await *described;
    if (*requested) {
        TryShow();
    }
}

void RemoveProfileWindow::TryShow() {
    if (Shell::IWaitingWindowsManager* queue = Shell::WaitingWindowsManager::Instance()) {
        queue->AddWindow(*this);
    } else {
        KLogger::LogError("[RemoveProfileWindow] There is no waiting windows queue: the deletion stays unconfirmed");
    }
}

// The window object goes active before the animation starts on it. Apply is switched off at each
// showing, and a matching input turns it on.
void RemoveProfileWindow::ShowWindow() {
    if (Engine::GameObject* window = _window.Get()) {
        window->SetActive(true);
    }
    if (_animator && _animatorComponent.Get()) {
        _animator->ShowWindow();
    }
    SetApplyEnabled(false);
}

void RemoveProfileWindow::OnShowed() {
    if (Engine::InputField* input = _inputField.Get()) {
        input->ActivateInputField();
    }
    LogPreference("open_window");
}

// Without a live animator no exit event would come, so OnHidden is called directly; otherwise the
// window would stay active.
void RemoveProfileWindow::HideWindow() {
    if (_animator && _animatorComponent.Get()) {
        _animator->HideWindow();
    } else {
        OnHidden();
    }
}

void RemoveProfileWindow::OnHidden() {
    if (Engine::GameObject* window = _window.Get()) {
        window->SetActive(false);
    }
    _opened = false;
}

// The comparison is exact: with the word DELETE, neither "delete" nor "DELET" passes, and changing
// a correct entry disables the button again.
void RemoveProfileWindow::InputHandler(const std::string& text) {
    SetApplyEnabled(text == _deleteId);
}

void RemoveProfileWindow::SetApplyEnabled(bool enabled) {
    if (Engine::Image* image = _applyButtonImage.Get()) {
        image->setSprite(enabled ? _redBtnSprite : _grayBtnSprite);
    }
    if (Engine::Button* button = _applyButton.Get()) {
        button->setInteractable(enabled);
    }
}

// The command goes only once the reset succeeded: a failed reset keeps the request, so the window comes back
// at the next menu load instead of the request being lost.
void RemoveProfileWindow::ApplyButtonClicked() {
    if (_resetting) {
        return;
    }
    // Set before the coroutine starts, so a second click cannot start a second reset. Apply clears
    // it after either outcome, which lets the player try again after a failure.
    _resetting = true;
    StartCoroutine(Apply());
}

Engine::Task<> RemoveProfileWindow::Apply() {
    auto reset = ResetProfile();
    co_await *reset;
    _resetting = false;
    if (!reset->Data()) {
        KLogger::LogWarning("[RemoveProfileWindow] The profile reset failed: the deletion request stays");
        ShowDialog("ID_TECHWIN_TXT_REMOVE_PROFILE_FAILED");
        LogPreference("confirm");
        co_return;
    }
    DeleteCommand();
    ShowDialog("ID_TECHWIN_TXT_REMOVE_PROFILE_CONFIRMED");
    LogPreference("confirm");
}

// The click by itself withdraws nothing. No leaves the command and the window as they are; Yes
// deletes the command and hides the window. Without a dialog layer the request stays.
void RemoveProfileWindow::CancelButtonClicked() {
    DialogWindowSystem* dialogs = DialogWindowSystem::Instance();
    if (!dialogs) {
        KLogger::LogError("[RemoveProfileWindow] There is no dialog layer to ask about withdrawing the deletion");
        return;
    }
    dialogs->Builder()
        .SetType(DIALOG_TYPE)
        .SetCaption(Localization::GetText("ID_TECHWIN_TXT_ATTENTION"))
        .SetHasClose(true)
        .SetContent(Localization::GetText("ID_TECHWIN_DIALOG_REMOVE_PROFILE"))
        .SetButton(Localization::GetText("ID_TECHWIN_BTN_NO"), DialogWindowButtonType::Red,
                   [](DialogWindow&) { LogPreference("decline"); })
        .SetButton(Localization::GetText("ID_TECHWIN_BTN_YES"), DialogWindowButtonType::Green,
                   [self = Engine::Ref<RemoveProfileWindow>(this)](DialogWindow&) {
                       // DeleteCommand needs no window, so the withdrawal is sent even if the
                       // window was destroyed while the dialog was open; only hiding it needs the
                       // Ref.
                       DeleteCommand();
                       if (RemoveProfileWindow* window = self.Get()) {
                           window->HideWindow();
                       }
                       LogPreference("accept");
                   })
        .Show();
}

void RemoveProfileWindow::CancelResetProgress() {
    DeleteCommand();
    HideWindow();
}

void RemoveProfileWindow::PlayButtonSound() {
    if (UISound* sound = UISound::Instance()) {
        sound->PlayOneShot("ui_click_button");
    }
}

void RemoveProfileWindow::DeleteCommand() {
    if (ProfileService* profiles = Profiles()) {
        profiles->DeleteCommand(ProfileService::RESET_PROGRESS_COMMAND, nullptr);
    } else {
        KLogger::LogError("[RemoveProfileWindow] There is no profile service to delete the deletion request");
    }
}

void RemoveProfileWindow::ShowDialog(const std::string& contentKey) {
    DialogWindowSystem* dialogs = DialogWindowSystem::Instance();
    if (!dialogs) {
        KLogger::LogError("[RemoveProfileWindow] There is no dialog layer to show " + contentKey);
        return;
    }
    dialogs->Builder()
        .SetType(DIALOG_TYPE)
        .SetCaption(Localization::GetText("ID_TECHWIN_TXT_ATTENTION"))
        .SetContent(Localization::GetText(contentKey))
        .Show();
}

// The values tell the steps apart: accept and decline are the answers to withdrawing the deletion,
// so accept means that the player keeps the profile.
void RemoveProfileWindow::LogPreference(const char* value) {
    if (IAnalyticsHub* hub = AnalyticsHub::Instance()) {
        hub->LogEvent(IAnalyticsHub::KSTATS, "user_preference",
                      {{"preference_type", "profile_delete"}, {"prefrence_value", value}});
    }
}

// ---- assembly ----

namespace {

// The click goes through a lambda so that the sound plays before the action and a destroyed window
// gets neither. The action is a member function pointer without parameters.
template <class Action> Engine::Button& AddButton(Engine::GameObject& parent, std::string_view name,
                                                  RemoveProfileWindow& target, Action action) {
    Engine::GameObject& object = Engine::CreateUIChild(parent, std::string(name));
    object.AddComponent<Engine::Image>();
    auto* button = object.AddComponent<Engine::Button>();
    button->onClick().AddListener([live = Engine::Ref<RemoveProfileWindow>(&target), action] {
        if (RemoveProfileWindow* window = live.Get()) {
            window->PlayButtonSound();
            (window->*action)();
        }
    });
    return *button;
}

} // namespace

Engine::GameObject& AddRemoveProfileWindow(Engine::GameObject& menuCanvas) {
    Engine::GameObject& holder = Engine::CreateUIChild(menuCanvas, "RemoveProfileWindow");
    Engine::GameObject& window = Engine::CreateUIChild(holder, "Window");
    window.SetActive(false);
    auto* group = window.AddComponent<Engine::CanvasGroup>();
    auto* dispatcher = holder.AddComponent<Shell::StateEventDispatcher>();
    auto* animator = holder.AddComponent<Shell::PopupWindowAnimator>();
    animator->_window = &window.transform();
    animator->_canvasGroup = group;

    // The window's references are set before it wakes, as a scene would hold them.
    const bool active = holder.activeSelf();
    holder.SetActive(false);
    auto* remove = holder.AddComponent<RemoveProfileWindow>();
    remove->_descriptionTextFormat = "UI_PROFILE_DELETE_TXT_DESCRIPTION";
    // The word the player has to type; CheckCommands also puts it into the description.
    remove->_deleteId = "DELETE";
    remove->_redBtnSprite = Engine::Sprite::Create("RemoveProfileApplyRed", {1.0F, 1.0F});
    remove->_grayBtnSprite = Engine::Sprite::Create("RemoveProfileApplyGray", {1.0F, 1.0F});
    remove->_window = &window;
    remove->_descriptionText = Engine::CreateUIChild(window, "Description").AddComponent<Engine::Text>();
    Engine::GameObject& input = Engine::CreateUIChild(window, "Input");
    auto* field = input.AddComponent<Engine::InputField>();
    field->setTextComponent(Engine::CreateUIChild(input, "Text").AddComponent<Engine::Text>());
    remove->_inputField = field;
    Engine::Button& apply = AddButton(window, "Apply", *remove, &RemoveProfileWindow::ApplyButtonClicked);
    remove->_applyButton = &apply;
    remove->_applyButtonImage = apply.gameObject().GetComponent<Engine::Image>();
    AddButton(window, "Cancel", *remove, &RemoveProfileWindow::CancelButtonClicked);
    dispatcher->AddOnStateExitEvent(std::string(Shell::ShowWindowState), {remove, &RemoveProfileWindow::OnShowed});
    dispatcher->AddOnStateExitEvent(std::string(Shell::HideWindowState), {remove, &RemoveProfileWindow::OnHidden});
    // Gives back the state the holder had instead of forcing it active. If it was active, the
    // window wakes here and its Awake finds the animator added above.
    holder.SetActive(active);

    auto* registration = window.AddComponent<Shell::RegisteringWindow>();
    registration->_parent = &holder;
    registration->_isPopupWindow = true;
    return holder;
}

} // namespace VT::MainMenuClasses::View::RemoveProfileWindowClasses
