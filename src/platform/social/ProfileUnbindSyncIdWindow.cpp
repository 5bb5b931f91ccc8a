/*
 * Runs a pending unlink from the check for the command to the restart. The installer binds model,
 * loading awaiter and view; the presenter waits for the menu, asks the model whether an unlink is
 * pending and lets the container make the view if it is. Typed text goes from the view through the
 * presenter to the model, whose answer switches the confirm button. Confirm and close share one
 * busy flag, so a single routine runs per window. The unlink routine repeats its requests until
 * both succeed, then hands the restart to the success dialog.
 */
#include "platform/social/ProfileUnbindSyncIdWindow.h"

#include "app/Application.h"
#include "app/CanvasController.h"
#include "app/DialogWindowSystem.h"
#include "app/Telemetry.h"
#include "core/util/KLogger.h"
#include "data/localization/Localization.h"
#include "engine/core/GameObject.h"
#include "engine/di/DiContainer.h"
#include "engine/di/DiContext.h"
#include "engine/tasks/WaitUntil.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiChild.h"
#include "menu/profile/ProfileUnbindSocialIdModel.h"
#include "menu/shell/BaseTweenAnimations.h"
#include "menu/shell/IWindowAnimator.h"
#include "menu/shell/WindowAnimators.h"
#include "profile/login/SocialNetworks.h"

#include <algorithm>
#include <utility>

namespace VT::MainMenuClasses::Model {

bool ProfileUnbindSyncIdTestModel::SetUserConfirmationString(const std::string& userConfirmationString) {
    return userConfirmationString == ProfileUnbindSocialIdModel::UNLINK_CONFIRMATION_STRING;
}

// The operation is completed before it is returned, so an awaiting routine carries on with true
// and the test scene takes the same path as a real success.
std::shared_ptr<AsyncOperation<bool>> ProfileUnbindSyncIdTestModel::Succeeded() {
    auto operation = std::make_shared<AsyncOperation<bool>>();
    operation->CompleteWithData(true);
    return operation;
}

} // namespace VT::MainMenuClasses::Model

namespace VT::MainMenuClasses::View {

void ProfileUnbindSyncIdView::Awake() {
    _animator = gameObject().GetComponent<Shell::IWindowAnimator>();
}

void ProfileUnbindSyncIdView::ShowWindow() {
    // Old text is cleared without raising the change event, so the presenter's listener does not
    // run here and the confirm button has to be switched off separately.
    if (Engine::InputField* input = _confirmationInput.Get()) {
        input->SetTextWithoutNotify("");
    }
    // The window object is built inactive and must be active before the animator plays. Hiding
    // leaves it active; the presenter destroys the whole view afterwards.
    if (Engine::GameObject* window = _window.Get()) {
        window->SetActive(true);
    }
    if (_animator) {
        _animator->ShowWindow();
    }
}

void ProfileUnbindSyncIdView::HideWindow() {
    if (_animator) {
        _animator->HideWindow();
    }
}

void ProfileUnbindSyncIdView::SetStateToConfirmation() {
    ShowState(false);
}

void ProfileUnbindSyncIdView::SetStateToProcessing() {
    ShowState(true);
}

// Exactly one of the two groups is active after this call. The close button lies outside both, so
// it is disabled explicitly while processing; otherwise the player could press it in the middle of
// an unlink.
void ProfileUnbindSyncIdView::ShowState(bool processing) {
    if (Engine::GameObject* group = _confirmationStateGroup.Get()) {
        group->SetActive(!processing);
    }
    if (Engine::GameObject* group = _processingStateGroup.Get()) {
        group->SetActive(processing);
    }
    if (Shell::LoadingAnimation* loading = _loadingAnimation.Get()) {
        loading->Play(processing);
    }
    if (Engine::Button* close = _closeButton.Get()) {
        close->setInteractable(!processing);
    }
}

void ProfileUnbindSyncIdView::SetConfirmButtonActive(bool active) {
    Engine::Button* confirm = _confirmButton.Get();
    if (!confirm) {
        return;
    }
    confirm->setInteractable(active);
    // A fade lasting 0 seconds applies the alpha at once: 1.0 when active, 0.6 when not. The last
    // argument makes the fade ignore the time scale.
    if (Engine::Image* image = confirm->image()) {
        image->CrossFadeAlpha(active ? 1.0F : InactiveConfirmAlpha, 0.0F, true);
    }
}

// The callback is tied to the dialog's closing, which is why the button's own handler is empty.
// With no dialog system the callback runs immediately and null is returned, so the restart still
// follows a finished unlink.
DialogWindow* ProfileUnbindSyncIdView::ShowSuccessWindow(std::function<void()> closed) {
    DialogWindowSystem* dialogs = DialogWindowSystem::Instance();
    if (!dialogs) {
        KLogger::LogError("[ProfileUnbindSyncIdView] There is no dialog system to confirm the unlinking");
        if (closed) {
            closed();
        }
        return nullptr;
    }
    return dialogs->Builder()
        .SetCaption(Localization::GetText("ID_TECHWIN_TXT_ATTENTION"))
        .SetContent(Localization::GetText("UI_TECHWIN_UNLINKFB_INFO"))
        .SetHasClose(false)
        .SetCloseAction(std::move(closed))
        .SetButton(Localization::GetText("ID_TECHWIN_BTN_CONNECT_WARNING_CONTINUE"), DialogWindowButtonType::Yellow,
                   [](DialogWindow&) {})
        .Show();
}

// These three getters return references, so a member event stands in for an unset control and
// callers can add or remove listeners without a check.
Engine::UIEvent<const std::string&>& ProfileUnbindSyncIdView::ConfirmationInputChangeEvent() {
    Engine::InputField* input = _confirmationInput.Get();
    return input ? input->onValueChanged() : _noInput;
}

Engine::UIEvent<>& ProfileUnbindSyncIdView::CloseButtonClickedEvent() {
    Engine::Button* close = _closeButton.Get();
    return close ? close->onClick() : _noClose;
}

Engine::UIEvent<>& ProfileUnbindSyncIdView::ConfirmButtonClickedEvent() {
    Engine::Button* confirm = _confirmButton.Get();
    return confirm ? confirm->onClick() : _noConfirm;
}

// Starting from 1 second the pauses run 1, 2, 4, 8, 16, 32, 60: doubling 32 gives 64, which the
// cap cuts to 60, and 60 stays 60.
double ProfileUnbindSyncIdPresenter::NextRetrySeconds(double pause) {
    return std::min(pause * 2, MaxRetrySeconds);
}

void ProfileUnbindSyncIdPresenter::Construct(Model::IProfileUnbindSyncIdModel& model,
                                             MainMenuLoadingAwaiterDelegate mainMenuLoadingAwaiter,
                                             Engine::DiContainer& container) {
    Model = &model;
    MainMenuLoadingAwaiter = std::move(mainMenuLoadingAwaiter);
    _container = &container;
}

// Resolving is what creates the view, so this is called after the check has found a pending
// command. The routines and listeners read _view directly instead, which gives null once the view
// is gone and does not create another. A disposed container is not asked.
ProfileUnbindSyncIdView* ProfileUnbindSyncIdPresenter::View() {
    if (!_view && _container && !_container->IsDisposed()) {
        _view = _container->Resolve<ProfileUnbindSyncIdView>();
    }
    return _view.Get();
}

// Functions already set before Start are kept; the defaults fill in just the empty ones. With no
// environment or telemetry the default reports offline, which holds the unlink back until a
// connection is known.
void ProfileUnbindSyncIdPresenter::Start() {
    if (!InternetUp) {
        InternetUp = [] {
            const EnvironmentSingleton* environment = EnvironmentSingleton::Instance();
            Telemetry* telemetry = environment ? environment->Telemetry() : nullptr;
            return telemetry && telemetry->InternetConnectionStatus().Value() == ConnectionStatus::Yes;
        };
    }
    if (!ResetApplication) {
        ResetApplication = [] {
            if (Application* application = Application::Instance()) {
                application->ResetAll();
            }
        };
    }
    StartCoroutine(Run());
}

Engine::Task<> ProfileUnbindSyncIdPresenter::Run() {
    // Construct has to have run before Start; without the model or the awaiter nothing is shown
    // and the routine ends.
    if (!Model || !MainMenuLoadingAwaiter) {
        KLogger::LogError("[ProfileUnbindSyncIdPresenter] The unit's container gave no model or loading awaiter");
        co_return;
    }
    Engine::WaitUntil loaded([this] { return MainMenuLoadingAwaiter(); });
    co_await loaded;
    const std::shared_ptr<AsyncOperation<bool>> check = Model->CheckUnbindCommand();
    co_await *check;
    // A check that yields false ends here before any view is resolved, so players without a
    // pending command get no window objects.
    ProfileUnbindSyncIdView* view = check->Data() ? View() : nullptr;
    if (!view) {
        co_return;
    }
    // The listener looks the view up again at each change rather than keeping the local pointer,
    // which would dangle after the view is destroyed.
    view->ConfirmationInputChangeEvent().AddListener([this](const std::string& text) {
        if (ProfileUnbindSyncIdView* live = _view.Get(); live && Model) {
            live->SetConfirmButtonActive(Model->SetUserConfirmationString(text));
        }
    });
    view->CloseButtonClickedEvent().AddListener([this] {
        // The exchange sets the flag and tests its old value in one step: the first press sees
        // false and starts its routine, a later press on either button sees true and does nothing.
        // Neither routine clears the flag, as both end with the window finished.
        if (!std::exchange(_busy, true)) {
            StartCoroutine(CloseRoutine());
        }
    });
    view->ConfirmButtonClickedEvent().AddListener([this] {
        if (!std::exchange(_busy, true)) {
            StartCoroutine(UnlinkRoutine());
        }
    });
    // State and button are set before showing, because clearing the input raises no event that
    // would disable confirm for the empty text.
    view->SetStateToConfirmation();
    view->SetConfirmButtonActive(false);
    view->ShowWindow();
}

Engine::Task<> ProfileUnbindSyncIdPresenter::WaitForInternet() {
    Engine::WaitUntil online([this] { return InternetUp(); });
    co_await online;
}

// Unlinks first and removes the command second. Were the order reversed, quitting between the two
// would lose the order while the identity was still linked; this way the command remains and the
// window can come back at a later start.
Engine::Task<> ProfileUnbindSyncIdPresenter::UnlinkRoutine() {
    if (ProfileUnbindSyncIdView* view = _view.Get()) {
        view->SetStateToProcessing();
    }
    double pause = FirstRetrySeconds;
    while (true) {
        // The connection is awaited in each round, so one lost during the pause delays the next
        // request instead of spending an attempt on it.
        co_await WaitForInternet();
        const std::shared_ptr<AsyncOperation<bool>> unbind = Model->Unbind();
        co_await *unbind;
        if (unbind->Data()) {
            break;
        }
        co_await Engine::WaitForSeconds(pause);
        pause = NextRetrySeconds(pause);
    }
    // The second request starts with a fresh 1 second pause, however long the unlink's pauses had
    // grown.
    pause = FirstRetrySeconds;
    while (true) {
        co_await WaitForInternet();
        const std::shared_ptr<AsyncOperation<bool>> removed = Model->RemoveUnbindCommand();
        co_await *removed;
        if (removed->Data()) {
            break;
        }
        co_await Engine::WaitForSeconds(pause);
        pause = NextRetrySeconds(pause);
    }
    // The dialog gets its own copy of the function, so the restart does not depend on this
    // presenter still existing when the player closes it. If the view is gone, the restart runs
    // without a dialog.
    auto reset = ResetApplication;
    if (ProfileUnbindSyncIdView* view = _view.Get()) {
        view->ShowSuccessWindow(reset);
    } else if (reset) {
        reset();
    }
}

void ProfileUnbindSyncIdPresenter::Unsubscribe() {
    ProfileUnbindSyncIdView* view = _view.Get();
    if (!view) {
        return;
    }
    view->ConfirmationInputChangeEvent().RemoveAllListeners();
    view->CloseButtonClickedEvent().RemoveAllListeners();
    view->ConfirmButtonClickedEvent().RemoveAllListeners();
}

// Waits for the command's removal to finish before anything disappears, then drops the listeners
// so the fading window reacts to no more input. The view is looked up again after each wait, since
// it may have been destroyed meanwhile.
Engine::Task<> ProfileUnbindSyncIdPresenter::CloseRoutine() {
    const std::shared_ptr<AsyncOperation<bool>> removed = Model->RemoveUnbindCommand();
    co_await *removed;
    Unsubscribe();
    if (ProfileUnbindSyncIdView* view = _view.Get()) {
        view->HideWindow();
    }
    // Gives the hide animation one second on screen; destroying the object straight away would cut
    // it off.
    co_await Engine::WaitForSeconds(DestroyDelaySeconds);
    if (ProfileUnbindSyncIdView* view = _view.Get()) {
        Engine::Object::Destroy(&view->gameObject());
    }
}

void ProfileUnbindSyncIdInstaller::InstallBindings() {
    Engine::DiContainer& c = Container();
    c.Bind<ProfileUnbindSyncIdPresenter>().FromNewComponentOn(gameObject());
    // A missing canvas controller counts as not loaded, so the presenter keeps waiting rather than
    // failing.
    _mainMenuLoadingAwaiter = [] {
        const CanvasController* canvas = CanvasController::Instance();
        return canvas && canvas->IsMainMenuLoaded();
    };
    c.Bind<MainMenuLoadingAwaiterDelegate>().FromInstance(_mainMenuLoadingAwaiter);
    if (_testMode) {
        _model = std::make_unique<Model::ProfileUnbindSyncIdTestModel>();
    } else {
        _model = std::make_unique<Model::ProfileUnbindSocialIdModel>("facebookId",
                                                                     [] { Social::Facebook::Instance().Logout(); });
    }
    // The container receives a reference while the installer owns the model, so the installer must
    // live as long as the presenter uses it.
    c.Bind<Model::IProfileUnbindSyncIdModel>().FromInstance(*_model);
    c.Bind<ProfileUnbindSyncIdView>().FromMethod([this] { return MakeView(); });
}

void ProfileUnbindSyncIdInstaller::Construct(ProfileUnbindSyncIdPresenter& /*presenter*/) {}

// Repeated requests return the same view while it lives. Without a parent the view goes under the
// installer's own object; without a template the result is null and the presenter stops before
// subscribing.
ProfileUnbindSyncIdView* ProfileUnbindSyncIdInstaller::MakeView() {
    if (!_view && _viewTemplate) {
        Engine::GameObject* parent = _viewParent.Get();
        _view = _viewTemplate(parent ? *parent : gameObject());
    }
    return _view.Get();
}

namespace {

// Groups start inactive; ShowState later activates the one that fits.
Engine::GameObject& AddStateGroup(Engine::GameObject& window, const char* name) {
    Engine::GameObject& group = Engine::CreateUIChild(window, name);
    group.SetActive(false);
    return group;
}

Engine::Button& AddUnbindButton(Engine::GameObject& parent, const char* name) {
    Engine::GameObject& object = Engine::CreateUIChild(parent, name);
    auto* image = object.AddComponent<Engine::Image>();
    auto* button = object.AddComponent<Engine::Button>();
    // Set now: the view fades it before the window first shows.
    button->setTargetGraphic(image);
    return *button;
}

} // namespace

// The view and animator sit on an outer object that stays active, while the inner window is what
// gets shown and faded.
ProfileUnbindSyncIdView* BuildProfileUnbindSyncIdView(Engine::GameObject& parent) {
    Engine::GameObject& viewObject = Engine::CreateUIChild(parent, "ProfileUnbindSyncIdView");
    Engine::GameObject& window = Engine::CreateUIChild(viewObject, "Window");
    window.SetActive(false);
    // The animator is added before the view because the view's Awake looks for it on this object;
    // found too late, it would leave showing and hiding without animation.
    auto* animator = viewObject.AddComponent<Shell::PopupWindowAnimator>();
    animator->_window = &window.transform();
    animator->_canvasGroup = window.AddComponent<Engine::CanvasGroup>();
    Engine::GameObject& confirmation = AddStateGroup(window, "Confirmation");
    Engine::GameObject& processing = AddStateGroup(window, "Processing");
    Engine::GameObject& inputObject = Engine::CreateUIChild(confirmation, "Code");
    inputObject.AddComponent<Engine::Image>();
    auto* input = inputObject.AddComponent<Engine::InputField>();
    Engine::Button& confirm = AddUnbindButton(confirmation, "Confirm");
    // The view's own fade shows whether it takes a press.
    confirm.setTransition(Engine::Selectable::Transition::None);
    Engine::Button& close = AddUnbindButton(window, "Close");
    Engine::GameObject& spinner = Engine::CreateUIChild(processing, "Loading");
    auto* loading = spinner.AddComponent<Shell::LoadingAnimation>();
    loading->_loadingImage = &static_cast<Engine::RectTransform&>(spinner.transform());
    auto* view = viewObject.AddComponent<ProfileUnbindSyncIdView>();
    view->_window = &window;
    view->_confirmationStateGroup = &confirmation;
    view->_processingStateGroup = &processing;
    view->_confirmButton = &confirm;
    view->_closeButton = &close;
    view->_confirmationInput = input;
    view->_loadingAnimation = loading;
    auto* registration = window.AddComponent<Shell::RegisteringWindow>();
    registration->_parent = &viewObject;
    registration->_isPopupWindow = true;
    return view;
}

} // namespace VT::MainMenuClasses::View

namespace VT::Platform {

Engine::GameObject& AddProfileUnbindSyncId(Engine::GameObject& menuCanvas, bool testMode) {
    using MainMenuClasses::View::ProfileUnbindSyncIdInstaller;
    Engine::GameObject& holder = Engine::CreateUIChild(menuCanvas, "ProfileUnbindSyncId");
    auto* installer = holder.AddComponent<ProfileUnbindSyncIdInstaller>();
    installer->_viewTemplate = MainMenuClasses::View::BuildProfileUnbindSyncIdView;
    installer->_viewParent = &holder;
    installer->_testMode = testMode;
    // The installer is handed to the context after its fields are filled, since InstallBindings
    // reads the test mode to choose the model.
    holder.AddComponent<Engine::UnitContext>()->AddInstaller(*installer);
    return holder;
}

} // namespace VT::Platform
