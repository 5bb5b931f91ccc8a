#pragma once

// The window of a backend-ordered unlinking of the player's Facebook identity: shown once the main menu has
// loaded and the profile holds the pending command; the typed code enables confirm, which removes the sync
// id, signs Facebook out on this device, removes the command and restarts the application. Closing only
// removes the command.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/tasks/Task.h"
#include "menu/shell/RegisteringPanelController.h"

#include <functional>
#include <memory>
#include <string>

namespace Engine {
class Button;
class GameObject;
class InputField;
} // namespace Engine

namespace VT {
class DialogWindow;
}

namespace VT::MainMenuClasses::Model {
class IProfileUnbindSyncIdModel;
}

namespace VT::Shell {
class IWindowAnimator;
class LoadingAnimation;
} // namespace VT::Shell

namespace VT::MainMenuClasses::View {

class ProfileUnbindSyncIdView : public Engine::MonoBehaviour, public Shell::IRegisteringWindow {
public:
    static constexpr float InactiveConfirmAlpha = 0.6F;

    // The visible part, active from the first show; the hide animation fades it out.
    Engine::Ref<Engine::GameObject> _window;
    Engine::Ref<Engine::GameObject> _confirmationStateGroup;
    Engine::Ref<Engine::GameObject> _processingStateGroup;
    Engine::Ref<Engine::Button> _confirmButton;
    Engine::Ref<Engine::Button> _closeButton;
    Engine::Ref<Engine::InputField> _confirmationInput;
    Engine::Ref<Shell::LoadingAnimation> _loadingAnimation;

    void ShowWindow();
    bool CanBeHided() const override { return false; }
    void HideWindow() override;
    void SetStateToConfirmation();
    void SetStateToProcessing();
    void SetConfirmButtonActive(bool active);
    DialogWindow* ShowSuccessWindow(std::function<void()> closed);

protected:
    void Awake() override;

private:
    void ShowState(bool processing);

    Shell::IWindowAnimator* _animator = nullptr;
};

class ProfileUnbindSyncIdPresenter : public Engine::MonoBehaviour {
public:
    // The first pause after a failed unlink or command removal; each further failure doubles it up to the cap,
    // so an unreachable backend is not asked every frame.
    static constexpr double FirstRetrySeconds = 1.0;
    static constexpr double MaxRetrySeconds = 60.0;
    static constexpr double DestroyDelaySeconds = 1.0;

    std::shared_ptr<Model::IProfileUnbindSyncIdModel> Model;
    Engine::Ref<ProfileUnbindSyncIdView> View;
    // Whether the main menu has loaded; the canvas controller's answer unless set.
    std::function<bool()> MainMenuLoadingAwaiter;
    // Whether the device reports an internet connection; the environment's telemetry unless set.
    std::function<bool()> InternetUp;
    // The application's soft reset after the success dialog.
    std::function<void()> ResetApplication;

    static double NextRetrySeconds(double pause);

protected:
    void Start() override;

private:
    Engine::Task<> Run();
    Engine::Task<> UnlinkRoutine();
    Engine::Task<> CloseRoutine();
    Engine::Task<> WaitForInternet();
    void Unsubscribe();

    bool _busy = false;
};

} // namespace VT::MainMenuClasses::View

namespace VT::Platform {

// The unlink unit under the menu's canvas: the Facebook id's model, its window hidden until asked for.
Engine::GameObject& AddProfileUnbindSyncId(Engine::GameObject& menuCanvas);

} // namespace VT::Platform
