/*
 * Shows blocking dialogs when a match connection, a deployment or a login fails, and blocks a
 * button while the client is not fully connected. Both components follow observable singleton
 * holders: when a holder changes, its handler unsubscribes from the objects it remembered, stores
 * the new ones and subscribes to them, so no handler stays behind on a replaced object. A lost
 * connection travels from the transition's event to a dialog, and from its confirming button to a
 * stage switch. Each button update combines three telemetry statuses, of which a change supplies
 * one and the telemetry the others.
 */
#include "app/MatchConnectionDialogs.h"

#include "app/Application.h"
#include "app/ApplicationStageController.h"
#include "app/DialogWindowSystem.h"
#include "app/Matchmaking.h"
#include "app/RemoteBattleTransitions.h"
#include "app/StageTransitions.h"
#include "core/scene/ExtendedButton.h"
#include "core/util/KLogger.h"
#include "data/localization/Localization.h"
#include "engine/ui/Selectable.h"

#include <string>

namespace VT {

namespace {

// Replaces the first "{0}" alone; a text without it comes back unchanged. With "Lost: {0}." and
// the value "abc", find gives 6, the three characters of the placeholder go, and the result is
// "Lost: abc.".
std::string FormatFirst(std::string text, std::string_view value) {
    const std::size_t at = text.find("{0}");
    if (at != std::string::npos) {
        text.replace(at, 3, value);
    }
    return text;
}

// The caller owns the storage: the returned pointer points into its optional and is valid while
// that lives. Null means there is no dialog system; the optional is then still empty, so callers
// must test the result before they use the builder.
DialogWindowBuilder* NewDialog(std::optional<DialogWindowBuilder>& builder, const char* type, const char* caption) {
    DialogWindowSystem* dialogs = DialogWindowSystem::Instance();
    if (!dialogs) {
        KLogger::LogError("[ConnectionError] - There is no dialog system to show a match connection dialog");
        return nullptr;
    }
    builder.emplace(dialogs->Builder());
    builder->SetType(type)
        .SetCaption(Localization::GetText(caption))
        .SetHasBlocking(true)
        .SetHasBlur(true)
        .SetHasClose(false);
    return &*builder;
}

} // namespace

// ---- ConnectionErrorViewController ----

void ConnectionErrorViewController::OnEnable() {
    ApplicationStageControllerSingleton::InstanceObservation().Subscribe(
        {this, &ConnectionErrorViewController::OnStagesHolderChanged});
    // The direct call adopts a holder that already exists, for which no change would be reported.
    // A null value is fine: the handler then just has nothing to subscribe to.
    OnStagesHolderChanged(nullptr, nullptr, ApplicationStageControllerSingleton::InstanceObservation().Value());
    ApplicationSingleton::InstanceObservation().Subscribe(
        {this, &ConnectionErrorViewController::OnApplicationHolderChanged});
    OnApplicationHolderChanged(nullptr, nullptr, ApplicationSingleton::InstanceObservation().Value());
}

void ConnectionErrorViewController::OnDisable() {
    ApplicationStageControllerSingleton::InstanceObservation().Unsubscribe(
        {this, &ConnectionErrorViewController::OnStagesHolderChanged});
    // A null holder makes the handler release its event subscriptions and empty its handles, so
    // the next OnEnable starts from nothing and does not subscribe twice.
    OnStagesHolderChanged(nullptr, nullptr, nullptr);
    ApplicationSingleton::InstanceObservation().Unsubscribe(
        {this, &ConnectionErrorViewController::OnApplicationHolderChanged});
    OnApplicationHolderChanged(nullptr, nullptr, nullptr);
}

// The old holder's argument is ignored: what has to be unsubscribed is known from the stored
// handles, which also works for the direct calls that pass null as the old value.
void ConnectionErrorViewController::OnStagesHolderChanged(Singleton<ApplicationStageControllerSingleton>*,
                                                          ApplicationStageControllerSingleton*,
                                                          ApplicationStageControllerSingleton* newValue) {
    if (MainMenuToRemoteBattle* old = _toBattle.Get()) {
        old->OnServerFailToDeploy.Unsubscribe({this, &ConnectionErrorViewController::OnServerFailToDeploy});
    }
    if (RemoteBattleToMainMenu* old = _toMenu.Get()) {
        old->OnClientDisconnect.Unsubscribe({this, &ConnectionErrorViewController::OnClientDisconnect});
        old->OnDuplicateLogin.Unsubscribe({this, &ConnectionErrorViewController::OnDuplicateLogin});
    }
    // The handles are replaced only after the old transitions were unsubscribed; the other way
    // round, the old objects could no longer be reached.
    _toBattle = newValue ? newValue->MainMenuToRemoteBattle() : nullptr;
    _toMenu = newValue ? newValue->RemoteBattleToMainMenu() : nullptr;
    if (MainMenuToRemoteBattle* toBattle = _toBattle.Get()) {
        toBattle->OnServerFailToDeploy.Subscribe({this, &ConnectionErrorViewController::OnServerFailToDeploy});
    }
    if (RemoteBattleToMainMenu* toMenu = _toMenu.Get()) {
        toMenu->OnClientDisconnect.Subscribe({this, &ConnectionErrorViewController::OnClientDisconnect});
        toMenu->OnDuplicateLogin.Subscribe({this, &ConnectionErrorViewController::OnDuplicateLogin});
    }
}

// Same scheme as for the stages: leave the remembered matchmaking, take the new holder's one or
// null, then subscribe to it.
void ConnectionErrorViewController::OnApplicationHolderChanged(Singleton<ApplicationSingleton>*, ApplicationSingleton*,
                                                               ApplicationSingleton* newValue) {
    if (VT::Matchmaking* old = _matchmaking.Get()) {
        old->OnInternetRestored.Unsubscribe({this, &ConnectionErrorViewController::OnInternetRestored});
    }
    _matchmaking = newValue ? newValue->Matchmaking() : nullptr;
    if (VT::Matchmaking* matchmaking = _matchmaking.Get()) {
        matchmaking->OnInternetRestored.Subscribe({this, &ConnectionErrorViewController::OnInternetRestored});
    }
}

void ConnectionErrorViewController::OnServerFailToDeploy() {
    std::optional<DialogWindowBuilder> builder;
    if (!NewDialog(builder, FailToDeployType, "ID_TECHWIN_SERVERERROR_TXT_HEADER")) {
        return;
    }
    builder->SetContent(Localization::GetText("ID_TECHWIN_SERVERERROR_TXT_INFO"))
        .SetButton(Localization::GetText("ID_TECHWIN_SERVERERROR_TXT_BTN"), DialogWindowButtonType::Blue, nullptr)
        .Show();
}

// Two dialogs share this handler. Without a reconnect it is a plain notice, which neither reads
// nor sets the reconnect flag; with one it is an offer with a cancel and a confirm button.
void ConnectionErrorViewController::OnClientDisconnect(Engine::NetworkError error, bool withReconnect) {
    const std::string_view name = Engine::ToString(error);
    std::optional<DialogWindowBuilder> builder;
    if (!withReconnect) {
        if (NewDialog(builder, NetworkErrorType, "ID_TECHWIN_SERVERFAILURE_TXT_HEADER")) {
            builder->SetContent(FormatFirst(Localization::GetText("ID_TECHWIN_SERVERFAILURE_TXT_INFO"), name))
                .SetButton(Localization::GetText("ID_TECHWIN_SERVERFAILURE_TXT_BTN"), DialogWindowButtonType::Blue,
                           nullptr)
                .Show();
        }
        return;
    }
    // The flag is tested first, so a second disconnect during an open offer builds no dialog. It
    // is set only once a builder exists: otherwise a missing dialog system would leave it true
    // with no window to clear it, and later offers would be suppressed.
    if (_isReconnectWindowOpened || !NewDialog(builder, NetworkErrorType, "ID_TECHWIN_CONNECTERROR_TXT_HEADER")) {
        return;
    }
    _isReconnectWindowOpened = true;
    // The dialog's callbacks may run after this component is gone, so they hold a handle and check
    // it instead of capturing the raw pointer.
    const Engine::Ref<ConnectionErrorViewController> self(this);
    auto clear = [self] {
        if (ConnectionErrorViewController* controller = self.Get()) {
            controller->_isReconnectWindowOpened = false;
        }
    };
    // Both the close action and the cancel button clear the flag. Running both does no harm, since
    // the callback only writes false.
    builder->SetContent(FormatFirst(Localization::GetText("ID_TECHWIN_CONNECTERROR_TXT_INFO"), name))
        .SetCloseAction(clear)
        .SetButton(Localization::GetText("ID_TECHWIN_CONNECTERROR_TXT_BTN_CANCEL"), DialogWindowButtonType::Red,
                   [clear](DialogWindow&) { clear(); })
        .SetButton(Localization::GetText("ID_TECHWIN_CONNECTERROR_TXT_BTN_YES"), DialogWindowButtonType::Blue,
                   [self](DialogWindow&) {
                       if (ConnectionErrorViewController* controller = self.Get()) {
                           controller->Reconnect();
                       }
                   })
        .Show();
}

void ConnectionErrorViewController::OnDuplicateLogin() {
    std::optional<DialogWindowBuilder> builder;
    if (!NewDialog(builder, ServerLostType, "ID_TECHWIN_ANOTHERDEVICE_HEADER")) {
        return;
    }
    // The application is looked up at the click, not when the dialog is built, so the button does
    // nothing if there is no application by then.
    builder->SetContent(Localization::GetText("ID_TECHWIN_ANOTHERDEVICE_INFO"))
        .SetButton(
            Localization::GetText("ID_TECHWIN_ANOTHERDEVICE_BTN"), DialogWindowButtonType::Blue,
            [](DialogWindow&) {
                if (Application* application = Application::Instance()) {
                    application->ResetAll();
                }
            },
            false)
        .Show();
}

// A restored connection is treated as a timeout of the old one: with false the plain notice
// appears, with true the reconnect offer, or nothing if that offer is already open.
void ConnectionErrorViewController::OnInternetRestored(bool isReconnect) {
    OnClientDisconnect(Engine::NetworkError::Timeout, isReconnect);
}

// Clears the flag before anything else, so a disconnect during the new attempt can bring up the
// offer again. Without a stage holder that is all it does.
void ConnectionErrorViewController::Reconnect() {
    _isReconnectWindowOpened = false;
    ApplicationStageControllerSingleton* holder = ApplicationStageControllerSingleton::Instance();
    // The reconnect mark is set before the switch, so it is already in place when the stage
    // machine begins to move to the battle.
    if (MainMenuToRemoteBattle* toBattle = holder ? holder->MainMenuToRemoteBattle() : nullptr) {
        toBattle->IsReconnect = true;
    }
    if (ApplicationStageController* controller = holder ? holder->ApplicationStageController() : nullptr) {
        controller->SwitchTo(ApplicationStage::RemoteBattle);
    }
}

// ---- ButtonDisabler ----

void ButtonDisabler::Start() {
    // The subscription lasts from Start to OnDestroy, not from enable to disable, so status
    // changes also reach the button while the component is disabled.
    EnvironmentSingleton::InstanceObservation().Subscribe({this, &ButtonDisabler::OnEnvironmentHolderChanged});
    OnEnvironmentHolderChanged(nullptr, nullptr, EnvironmentSingleton::InstanceObservation().Value());
}

void ButtonDisabler::OnDestroy() {
    EnvironmentSingleton::InstanceObservation().Unsubscribe({this, &ButtonDisabler::OnEnvironmentHolderChanged});
    Attach(_telemetry.Get(), false);
}

void ButtonDisabler::OnEnvironmentHolderChanged(Singleton<EnvironmentSingleton>*, EnvironmentSingleton*,
                                                EnvironmentSingleton* newValue) {
    // Detach uses the stored telemetry and so has to come before the assignment. Attach accepts
    // null, which covers the first call and a missing environment.
    Attach(_telemetry.Get(), false);
    _telemetry = newValue ? newValue->Telemetry() : nullptr;
    Attach(_telemetry.Get(), true);
}

// One place builds the delegates for both directions. Unsubscribing works with freshly built ones
// because they name the same object and method as those subscribed, so the two branches must keep
// the same three pairs.
void ButtonDisabler::Attach(Telemetry* telemetry, bool subscribe) {
    if (!telemetry) {
        return;
    }
    const ValueChangedDelegate<ConnectionStatus> internet{this, &ButtonDisabler::OnInternetChanged};
    const ValueChangedDelegate<ServicesStatus> health{this, &ButtonDisabler::OnServicesHealthChanged};
    const ValueChangedDelegate<ConnectionStatus> push{this, &ButtonDisabler::OnServicesConnectionChanged};
    if (subscribe) {
        // The flush passes the current value as old and new: it changes nothing.
        ObservableExtensions::Flush(ObservableExtensions::Subscribe(telemetry->InternetConnectionStatus(), internet),
                                    internet);
        ObservableExtensions::Flush(ObservableExtensions::Subscribe(telemetry->ServicesStatus(), health), health);
        ObservableExtensions::Flush(ObservableExtensions::Subscribe(telemetry->ServicesConnectionStatus(), push), push);
    } else {
        ObservableExtensions::Unsubscribe(telemetry->InternetConnectionStatus(), internet);
        ObservableExtensions::Unsubscribe(telemetry->ServicesStatus(), health);
        ObservableExtensions::Unsubscribe(telemetry->ServicesConnectionStatus(), push);
    }
}

// Equal values are ignored, which filters out the flush made on subscribing. A real change passes
// its new value on directly and leaves the other two statuses to be read from the telemetry.
void ButtonDisabler::OnInternetChanged(ConnectionStatus oldValue, ConnectionStatus newValue) {
    if (oldValue != newValue) {
        SetAbilityStatus(newValue == ConnectionStatus::Yes, std::nullopt, std::nullopt);
    }
}

void ButtonDisabler::OnServicesHealthChanged(ServicesStatus oldValue, ServicesStatus newValue) {
    if (oldValue != newValue) {
        SetAbilityStatus(std::nullopt, newValue == ServicesStatus::Online, std::nullopt);
    }
}

void ButtonDisabler::OnServicesConnectionChanged(ConnectionStatus oldValue, ConnectionStatus newValue) {
    if (oldValue != newValue) {
        SetAbilityStatus(std::nullopt, std::nullopt, newValue == ConnectionStatus::Yes);
    }
}

// Allowed only if all three inputs are true. Without telemetry, a missing internet or push value
// counts as down but missing services count as healthy, so a call with no arguments gives false &&
// true && false and blocks the button. With the internet up and the push connection up but
// services not Online, it is true && false && true, also blocked.
void ButtonDisabler::SetAbilityStatus(std::optional<bool> internetUp, std::optional<bool> servicesHealthy,
                                      std::optional<bool> pushUp) {
    Telemetry* telemetry = _telemetry.Get();
    // The argument of value_or is evaluated even when the optional holds a value, so the null
    // check on the telemetry is needed in either case.
    const bool internet =
        internetUp.value_or(telemetry && telemetry->InternetConnectionStatus().Value() == ConnectionStatus::Yes);
    const bool healthy =
        servicesHealthy.value_or(!telemetry || telemetry->ServicesStatus().Value() == ServicesStatus::Online);
    const bool push =
        pushUp.value_or(telemetry && telemetry->ServicesConnectionStatus().Value() == ConnectionStatus::Yes);
    const bool allowed = internet && healthy && push;
    // The extended button takes precedence, and the plain one is touched only without it. The
    // senses are opposite: one is told it is blocked, the other that it is interactable.
    if (ExtendedButton* extended = _extendedButton.Get()) {
        extended->SetBlockedStatus(!allowed);
    } else if (Engine::Button* button = _button.Get()) {
        button->setInteractable(allowed);
    }
}

} // namespace VT
