#pragma once

// The window of a backend-ordered unlinking of the player's Facebook identity: shown once the main menu has
// loaded and the profile holds the pending command; the typed code enables confirm, which removes the sync
// id, signs Facebook out on this device, removes the command and restarts the application. Closing only
// removes the command.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/di/Inject.h"
#include "engine/di/MonoInstaller.h"
#include "engine/tasks/Task.h"
#include "engine/ui/UIEvent.h"
#include "menu/profile/ProfileUnbindSocialIdModel.h"
#include "menu/shell/RegisteringPanelController.h"

#include <functional>
#include <memory>
#include <string>

namespace Engine {
class Button;
class DiContainer;
class GameObject;
class InputField;
} // namespace Engine

namespace VT {
class DialogWindow;
}

namespace VT::MainMenuClasses::Model {

// The model a test scene binds instead of the real one: the code in its exact letter case confirms, and every
// request succeeds at once without reaching the backend.
class ProfileUnbindSyncIdTestModel final : public IProfileUnbindSyncIdModel {
public:
    bool SetUserConfirmationString(const std::string& userConfirmationString) override;
    std::shared_ptr<AsyncOperation<bool>> CheckUnbindCommand() override { return Succeeded(); }
    std::shared_ptr<AsyncOperation<bool>> RemoveUnbindCommand() override { return Succeeded(); }
    std::shared_ptr<AsyncOperation<bool>> Unbind() override { return Succeeded(); }

private:
    static std::shared_ptr<AsyncOperation<bool>> Succeeded();
};

} // namespace VT::MainMenuClasses::Model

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

    // The events the presenter listens to; an unset control gives an event nothing raises.
    Engine::UIEvent<const std::string&>& ConfirmationInputChangeEvent();
    Engine::UIEvent<>& CloseButtonClickedEvent();
    Engine::UIEvent<>& ConfirmButtonClickedEvent();

protected:
    void Awake() override;

private:
    void ShowState(bool processing);

    Shell::IWindowAnimator* _animator = nullptr;
    Engine::UIEvent<const std::string&> _noInput;
    Engine::UIEvent<> _noClose;
    Engine::UIEvent<> _noConfirm;
};

// Whether the main menu has loaded.
using MainMenuLoadingAwaiterDelegate = std::function<bool()>;

class ProfileUnbindSyncIdPresenter : public Engine::MonoBehaviour, public Engine::IInjectable {
    VT_INJECTABLE(ProfileUnbindSyncIdPresenter);

public:
    // The first pause after a failed unlink or command removal; each further failure doubles it up to the cap,
    // so an unreachable backend is not asked every frame.
    static constexpr double FirstRetrySeconds = 1.0;
    static constexpr double MaxRetrySeconds = 60.0;
    static constexpr double DestroyDelaySeconds = 1.0;

    Model::IProfileUnbindSyncIdModel* Model = nullptr;
    MainMenuLoadingAwaiterDelegate MainMenuLoadingAwaiter;
    // Whether the device reports an internet connection; the environment's telemetry unless set.
    std::function<bool()> InternetUp;
    // The application's soft reset after the success dialog.
    std::function<void()> ResetApplication;

    static double NextRetrySeconds(double pause);

    // The view is made by the unit's container the first time it is needed.
    void Construct(Model::IProfileUnbindSyncIdModel& model, MainMenuLoadingAwaiterDelegate mainMenuLoadingAwaiter,
                   Engine::DiContainer& container);
    ProfileUnbindSyncIdView* View();

protected:
    void Start() override;

private:
    Engine::Task<> Run();
    Engine::Task<> UnlinkRoutine();
    Engine::Task<> CloseRoutine();
    Engine::Task<> WaitForInternet();
    void Unsubscribe();

    bool _busy = false;
    Engine::DiContainer* _container = nullptr;
    Engine::Ref<ProfileUnbindSyncIdView> _view;
};

// The unit's bindings, in the sub-container of the unit's context: the presenter (made at once, as a new
// component on this object), the menu's loading awaiter, the model (the test model in a test scene) and the
// view, a new copy of the template under `_viewParent`.
class ProfileUnbindSyncIdInstaller : public Engine::MonoInstaller, public Engine::IInjectable {
    VT_INJECTABLE(ProfileUnbindSyncIdInstaller);

public:
    std::function<ProfileUnbindSyncIdView*(Engine::GameObject& parent)> _viewTemplate;
    Engine::Ref<Engine::GameObject> _viewParent;
    bool _testMode = false;

    void InstallBindings() override;
    // Asking for the presenter here is what makes it at once.
    void Construct(ProfileUnbindSyncIdPresenter& presenter);

private:
    ProfileUnbindSyncIdView* MakeView();

    MainMenuLoadingAwaiterDelegate _mainMenuLoadingAwaiter;
    std::unique_ptr<Model::IProfileUnbindSyncIdModel> _model;
    Engine::Ref<ProfileUnbindSyncIdView> _view;
};

// The view with its window, hidden until shown, under the parent.
ProfileUnbindSyncIdView* BuildProfileUnbindSyncIdView(Engine::GameObject& parent);

} // namespace VT::MainMenuClasses::View

namespace VT::Platform {

// The unlink unit under the menu's canvas: the Facebook id's model (the test model in test mode), its window
// hidden until asked for.
Engine::GameObject& AddProfileUnbindSyncId(Engine::GameObject& menuCanvas, bool testMode = false);

} // namespace VT::Platform
