/*
 * Turns connection, health, build and account signals into dialog windows, a spinner and a
 * processing overlay. Enabling subscribes to the environment and clients singletons and, through
 * them, to the telemetry and the push handler. Their signals lead to ProcessAll, which decides
 * afresh from the reported value and the current ones. The window references it keeps also tell it
 * which windows are still open. The dialogs for a failed login and an ended match stand apart: no
 * member holds them, and ProcessAll does not close them.
 */
#include "app/Aviarist.h"

#include "app/Application.h"
#include "app/ApplicationStageController.h"
#include "app/AskRunningMatch.h"
#include "app/ConnectionListeners.h"
#include "app/DialogWindowSystem.h"
#include "app/GameplayIndicator.h"
#include "app/Telemetry.h"
#include "backend/client/BackendServices.h"
#include "backend/push/WebSocketHandler.h"
#include "data/localization/Localization.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/net/NetworkConnection.h"
#include "engine/tasks/YieldInstruction.h"

namespace VT {

// Each index enters the draw list once per started unit of weight, so a uniform draw becomes a
// weighted one. Weights 1 and 2.5 give 0, 1, 1, 1: the second circle has three of the four
// entries. A weight of zero or less adds none.
void ReconnectionCircleView::Awake() {
    _circleIndexList.clear();
    for (std::size_t i = 0; i < Circles.size(); ++i) {
        for (int j = 0; static_cast<float>(j) < Circles[i].Weight; ++j) {
            _circleIndexList.push_back(i);
        }
    }
}

void ReconnectionCircleView::Show() {
    // Set before the draw, so Showed() is true even when no circle could be made. ProcessAll
    // relies on it to avoid a new draw at each check.
    _showed = true;
    DestroyCurrent();
    if (_circleIndexList.empty()) {
        return;
    }
    const std::size_t index =
        _circleIndexList[static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int>(_circleIndexList.size())))];
    const CircleView& circle = Circles[index];
    Engine::GameObject* made = circle.Template ? circle.Template(gameObject()) : nullptr;
    if (made) {
        made->transform().SetParent(&transform(), false);
        _currentCirle = made;
        _currentIndex = index;
    }
}

void ReconnectionCircleView::Hide() {
    _showed = false;
    DestroyCurrent();
}

void ReconnectionCircleView::DestroyCurrent() {
    if (Engine::GameObject* current = _currentCirle.Get()) {
        Engine::Object::Destroy(current);
    }
    _currentCirle = nullptr;
    _currentIndex.reset();
}

void Aviarist::OnEnable() {
    _subscribed = true;
    EnvironmentSingleton::InstanceObservation().Subscribe({this, &Aviarist::OnEnvironmentChanged});
    // The subscription is followed by a call with the current value, so an environment that exists
    // already is taken up without waiting for a change. The handler ignores its first two
    // arguments, hence the nulls.
    OnEnvironmentChanged(nullptr, nullptr, EnvironmentSingleton::InstanceObservation().Value());
    ClientsSingleton::InstanceObservation().Subscribe({this, &Aviarist::OnClientsChanged});
    OnClientsChanged(nullptr, nullptr, ClientsSingleton::InstanceObservation().Value());
    if (_sceneChanged == 0) {
        _sceneChanged = Engine::SceneManager::activeSceneChanged().Add(
            [self = Engine::Ref<Aviarist>(this)](const Engine::Scene&, const Engine::Scene&) {
                // The lambda holds a reference instead of a bare this, so a scene change after the
                // component is destroyed or disabled starts nothing.
                if (Aviarist* live = self.Get(); live && live->isActiveAndEnabled()) {
                    live->StartCoroutine(live->ProcessAfterSeconds(1.0));
                }
            });
    }
    ProcessAll();
}

void Aviarist::OnDisable() {
    if (!_subscribed) {
        return;
    }
    _subscribed = false;
    EnvironmentSingleton::InstanceObservation().Unsubscribe({this, &Aviarist::OnEnvironmentChanged});
    // A null new value takes the handler's detach path: it unsubscribes from the telemetry held so
    // far and attaches to nothing.
    OnEnvironmentChanged(nullptr, nullptr, nullptr);
    ClientsSingleton::InstanceObservation().Unsubscribe({this, &Aviarist::OnClientsChanged});
    OnClientsChanged(nullptr, nullptr, nullptr);
    Engine::SceneManager::activeSceneChanged().Remove(_sceneChanged);
    _sceneChanged = 0;
}

void Aviarist::Kill() {
    if (isActiveAndEnabled()) {
        Engine::SceneManager::activeSceneChanged().Remove(_sceneChanged);
        _sceneChanged = 0;
        setEnabled(false);
    }
}

// Detaches through the stored reference, not the old value passed in, so the calls with nulls from
// OnEnable and OnDisable work too. This must happen before _telemetry is overwritten. Both lists
// must name the same signals, or a handler would stay subscribed.
void Aviarist::OnEnvironmentChanged(Singleton<EnvironmentSingleton>*, EnvironmentSingleton*,
                                    EnvironmentSingleton* newValue) {
    if (Telemetry* old = _telemetry.Get()) {
        old->InternetConnectionStatus().UnsubscribeOnChanged({this, &Aviarist::OnInternet});
        old->ServicesStatus().UnsubscribeOnChanged({this, &Aviarist::OnHealth});
        old->BuildStatus().UnsubscribeOnChanged({this, &Aviarist::OnBuild});
        old->ServicesConnectionStatus().UnsubscribeOnChanged({this, &Aviarist::OnServices});
        old->GameplayConnectionStatus().UnsubscribeOnChanged({this, &Aviarist::OnGameplay});
    }
    _telemetry = newValue ? newValue->Telemetry() : nullptr;
    if (Telemetry* telemetry = _telemetry.Get()) {
        telemetry->InternetConnectionStatus().SubscribeOnChanged({this, &Aviarist::OnInternet});
        telemetry->ServicesStatus().SubscribeOnChanged({this, &Aviarist::OnHealth});
        telemetry->BuildStatus().SubscribeOnChanged({this, &Aviarist::OnBuild});
        telemetry->ServicesConnectionStatus().SubscribeOnChanged({this, &Aviarist::OnServices});
        telemetry->GameplayConnectionStatus().SubscribeOnChanged({this, &Aviarist::OnGameplay});
    }
}

void Aviarist::OnClientsChanged(Singleton<ClientsSingleton>*, ClientsSingleton*, ClientsSingleton* newValue) {
    if (WebSocketHandler* old = _handler.Get()) {
        const_cast<IReadOnlyObservable<bool>&>(old->IsAuthorityLost())
            .UnsubscribeOnChanged({this, &Aviarist::OnAuthorityLost});
    }
    _handler = newValue ? newValue->WebSocketHandler() : nullptr;
    if (WebSocketHandler* handler = _handler.Get()) {
        const_cast<IReadOnlyObservable<bool>&>(handler->IsAuthorityLost())
            .SubscribeOnChanged({this, &Aviarist::OnAuthorityLost});
    }
}

// The signal handlers pass on the value they were given. The first three parameters of ProcessAll
// share one type, so a value in the wrong place would still compile and be taken for another
// connection.
void Aviarist::OnInternet(ConnectionStatus, ConnectionStatus newValue) {
    ProcessAll(newValue);
}
void Aviarist::OnServices(ConnectionStatus, ConnectionStatus newValue) {
    ProcessAll(std::nullopt, newValue);
}
void Aviarist::OnGameplay(ConnectionStatus, ConnectionStatus newValue) {
    ProcessAll(std::nullopt, std::nullopt, newValue);
}
void Aviarist::OnHealth(ServicesStatus, ServicesStatus newValue) {
    ProcessAll(std::nullopt, std::nullopt, std::nullopt, newValue);
}
void Aviarist::OnBuild(BuildsStatus, BuildsStatus newValue) {
    ProcessAll(std::nullopt, std::nullopt, std::nullopt, std::nullopt, newValue);
}

void Aviarist::OnAuthorityLost(bool oldValue, bool newValue) {
    // Only the change from held to lost counts. The check three frames later reads the statuses as
    // they are then.
    if (!oldValue && newValue) {
        StartCoroutine(ProcessAfterFrames(3));
    }
}

Engine::Task<> Aviarist::ProcessAfterFrames(int frames) {
    for (int i = 0; i < frames; ++i) {
        co_await Engine::NextFrame();
    }
    ProcessAll();
}

Engine::Task<> Aviarist::ProcessAfterSeconds(double seconds) {
    co_await Engine::WaitForSeconds(seconds);
    ProcessAll();
}

// Asks the singleton afresh instead of using _handler. With no clients or no push handler, the
// authority counts as not lost.
bool Aviarist::IsAuthorityLost() const {
    const ClientsSingleton* clients = ClientsSingleton::Instance();
    const WebSocketHandler* handler = clients ? clients->WebSocketHandler() : nullptr;
    return handler && handler->IsAuthorityLost().Value();
}

void Aviarist::SetProcessing(bool shown) {
    if (Engine::GameObject* processing = ProcessingView.Get()) {
        processing->SetActive(shown);
    }
}

void Aviarist::HideSpinner() {
    if (ReconnectionCircleView* spinner = ReconnectView.Get()) {
        spinner->Hide();
    }
}

// Clears the caller's reference even when the window is already gone; ProcessAll takes an empty
// reference as leave to open a new one.
void Aviarist::Close(Engine::Ref<DialogWindow>& window) {
    if (DialogWindow* open = window.Get()) {
        open->ForceHideWindow();
    }
    window = nullptr;
}

void Aviarist::ProcessAll(std::optional<ConnectionStatus> internet, std::optional<ConnectionStatus> services,
                          std::optional<ConnectionStatus> gameplay, std::optional<ServicesStatus> health,
                          std::optional<BuildsStatus> build) {
    const EnvironmentSingleton* environment = EnvironmentSingleton::Instance();
    if (!environment) {
        return;
    }
    Telemetry* telemetry = environment->Telemetry();
    // A passed status wins over the telemetry. With no telemetry the connections count as No, but
    // health as Online and the build as Actual, so missing data alone opens neither the update nor
    // the maintenance window.
    const ConnectionStatus internetStatus =
        internet.value_or(telemetry ? telemetry->InternetConnectionStatus().Value() : ConnectionStatus::No);
    const ConnectionStatus servicesStatus =
        services.value_or(telemetry ? telemetry->ServicesConnectionStatus().Value() : ConnectionStatus::No);
    const ConnectionStatus gameplayStatus =
        gameplay.value_or(telemetry ? telemetry->GameplayConnectionStatus().Value() : ConnectionStatus::No);
    const ServicesStatus healthStatus =
        health.value_or(telemetry ? telemetry->ServicesStatus().Value() : ServicesStatus::Online);
    const BuildsStatus buildStatus =
        build.value_or(telemetry ? telemetry->BuildStatus().Value() : BuildsStatus::Actual);
    const ApplicationStageController* stages = ApplicationStageController::Current();
    const ApplicationApproximateStage stage =
        stages ? stages->ApplicationApproximateStage() : ApplicationApproximateStage::InitialLoading;

    // A match has its own rules and returns before the window logic below. Checking is tested
    // first, so the match is not left during a check, even with the authority lost. Leaving needs
    // services at No and the authority lost; No alone just hides the overlay and the spinner.
    if (stage == ApplicationApproximateStage::Gameplay) {
        Close(_updateWindow);
        Close(_maintenanceWindow);
        Close(_connectionWindow);
        if (gameplayStatus == ConnectionStatus::Checking) {
            SetProcessing(true);
            return;
        }
        if (servicesStatus == ConnectionStatus::No && IsAuthorityLost()) {
            if (Application* application = Application::Instance()) {
                application->ExecuteLeaveGame();
                application->OnNormalLeave.Invoke();
            }
            return;
        }
        SetProcessing(false);
        HideSpinner();
        return;
    }

    // The spinner does not end the decision: the window rules below run with or without internet.
    // One already shown is kept, since Show would replace its circle with a new draw.
    if (internetStatus == ConnectionStatus::Yes) {
        SetProcessing(false);
        HideSpinner();
    } else if (ReconnectionCircleView* spinner = ReconnectView.Get();
               spinner && !spinner->Showed() && !(IsSyncConflictInProgress && IsSyncConflictInProgress())) {
        spinner->Show();
    }
    // The windows rank: an outdated build beats bad health, which beats a lost connection. With
    // Outdated and a health other than Online, only the update window is wanted.
    if (buildStatus == BuildsStatus::Outdated) {
        Close(_maintenanceWindow);
        Close(_connectionWindow);
        if (!_updateWindow.Get()) {
            _updateWindow = OpenUpdateWindow();
        }
        return;
    }
    Close(_updateWindow);
    if (healthStatus == ServicesStatus::Online) {
        Close(_maintenanceWindow);
        if (stage == ApplicationApproximateStage::Menu && servicesStatus == ConnectionStatus::Checking) {
            Close(_connectionWindow);
            return;
        }
        // No is not enough to open the window; the authority must be lost as well. If it is held,
        // this branch leaves a window opened earlier alone.
        if (servicesStatus == ConnectionStatus::No) {
            if (IsAuthorityLost() && !_connectionWindow.Get()) {
                _connectionWindow = OpenConnectionWindow();
            }
            return;
        }
        Close(_connectionWindow);
        return;
    }
    Close(_connectionWindow);
    if (!_maintenanceWindow.Get()) {
        _maintenanceWindow = OpenMaintenanceWindow();
    }
}

// Returns null without a dialog system, which leaves _updateWindow empty, so the next ProcessAll
// that finds the build outdated tries again. The connection and maintenance windows work the same
// way.
DialogWindow* Aviarist::OpenUpdateWindow() {
    DialogWindowSystem* dialogs = DialogWindowSystem::Instance();
    if (!dialogs) {
        return nullptr;
    }
    return dialogs->Builder()
        .SetType(std::string(DialogWindowSystem::GAME_UPDATE))
        .SetCaption(Localization::GetText("ID_TECHWIN_UPDATE_TXT_HEADER"))
        .SetContent(Localization::GetText("ID_TECHWIN_UPDATE_TXT_INFO"))
        .SetHasBlocking(true)
        .SetHasBlur(false)
        .SetButton(
            Localization::GetText("ID_TECHWIN_UPDATE_BTN_UPDATE"), DialogWindowButtonType::Blue,
            [self = Engine::Ref<Aviarist>(this)](DialogWindow&) {
                // The button may be pressed after this component is gone, hence the reference;
                // with OpenStorePage unset the press opens nothing.
                if (Aviarist* live = self.Get(); live && live->OpenStorePage) {
                    live->OpenStorePage();
                }
            },
            false)
        .Show();
}

DialogWindow* Aviarist::OpenConnectionWindow() {
    DialogWindowSystem* dialogs = DialogWindowSystem::Instance();
    if (!dialogs) {
        return nullptr;
    }
    return dialogs->Builder()
        .SetType(std::string(DialogWindowSystem::SERVER_LOST))
        .SetCaption(Localization::GetText("ID_TECHWIN_ANOTHERDEVICE_HEADER"))
        .SetContent(Localization::GetText("ID_TECHWIN_ANOTHERDEVICE_INFO"))
        .SetHasBlocking(true)
        .SetHasBlur(true)
        .SetButton(
            Localization::GetText("ID_TECHWIN_ANOTHERDEVICE_BTN"), DialogWindowButtonType::Blue,
            [self = Engine::Ref<Aviarist>(this)](DialogWindow&) {
                // The authority is checked again at the press: if it came back while the window
                // was open, nothing is reset.
                Aviarist* live = self.Get();
                if (live && live->IsAuthorityLost()) {
                    if (Application* application = Application::Instance()) {
                        application->ResetAll();
                    }
                }
            },
            false)
        .Show();
}

DialogWindow* Aviarist::OpenMaintenanceWindow() {
    DialogWindowSystem* dialogs = DialogWindowSystem::Instance();
    if (!dialogs) {
        return nullptr;
    }
    // The content is the telemetry object, not a text, and the cast passes it as a const pointer.
    // No button is set; ProcessAll closes the window, for instance once health is Online again.
    return dialogs->Builder()
        .SetType(std::string(DialogWindowSystem::SERVER_LOST))
        .SetCaption(Localization::GetText("ID_TECHWIN_BREAK_TXT_HEADER"))
        .SetContent(static_cast<const Telemetry*>(_telemetry.Get()))
        .SetHasBlocking(true)
        .SetHasBlur(true)
        .Show();
}

void Aviarist::OnLoginFailed() {
    // ForceWait is raised before the dialog is built, and the button's handler lifts it, looking
    // the controller up anew at the press.
    if (ApplicationStageController* stages = ApplicationStageController::Current()) {
        stages->ForceWait = true;
    }
    DialogWindowSystem* dialogs = DialogWindowSystem::Instance();
    if (!dialogs) {
        return;
    }
    dialogs->Builder()
        .SetType(std::string(DialogWindowSystem::LOGIN_FAILED))
        .SetCaption(Localization::GetText("ID_TECHWIN_LOGIN_TXT_HEADER"))
        .SetContent(Localization::GetText("ID_TECHWIN_LOGIN_TXT_INFO"))
        .SetHasBlocking(true)
        .SetHasBlur(true)
        .SetButton(Localization::GetText("ID_TECHWIN_LOGIN_BTN_RESTART"), DialogWindowButtonType::Blue,
                   [](DialogWindow&) {
                       if (ApplicationStageController* stages = ApplicationStageController::Current()) {
                           stages->ForceWait = false;
                       }
                   })
        .Show();
}

void Aviarist::CallDialogWindow(const Engine::NetworkConnection& connection) {
    CallDialogWindow(connection.LastError());
}

void Aviarist::CallDialogWindow(Engine::NetworkError error) {
    if (error == Engine::NetworkError::Ok) {
        return;
    }
    StartCoroutine(CheckMatchEnded());
}

Engine::Task<> Aviarist::CheckMatchEnded() {
    co_await Engine::WaitForSeconds(3.0);
    // The question goes in as a member pointer, and only Match is read: a failed answer that
    // carries no match counts as ended too.
    const MatchmakingService::FoundMatch current =
        co_await AskRunningMatch(&MatchmakingService::GetCurrentMatch, "[Aviarist]");
    if (!current.Match) {
        OpenMatchEndedWindow();
    }
}

void Aviarist::OpenMatchEndedWindow() {
    DialogWindowSystem* dialogs = DialogWindowSystem::Instance();
    if (!dialogs) {
        return;
    }
    dialogs->Builder()
        .SetType(std::string(DialogWindowSystem::SERVER_LOST))
        .SetCaption(Localization::GetText("ID_TECHWIN_MATCHEND_TXT_HEADER"))
        .SetContent(Localization::GetText("ID_TECHWIN_MATCHEND_TXT_INFO"))
        .SetHasBlocking(true)
        .SetHasBlur(true)
        .SetButton(Localization::GetText("ID_TECHWIN_MATCHEND_BTN_REPORT"), DialogWindowButtonType::Green,
                   [](DialogWindow&) {})
        .Show();
}

} // namespace VT
