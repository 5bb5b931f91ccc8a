/*
 * Checks how connection trouble reaches the menu: one suite covers the controller that turns
 * network and matchmaking events into dialogs, the other the gate that blocks a button while a
 * service is down. The dialog tests invoke the events directly on the transitions and the
 * matchmaking object, then read the dialog layer's list. The button tests write statuses into fake
 * probes held by a telemetry component and watch the button follow. Where such sources are used,
 * they are created before the component that follows them.
 */
#include "app/MatchConnectionDialogs.h"
#include "app/DialogWindowSystem.h"
#include "app/RemoteBattleTransitions.h"
#include "app/Telemetry.h"
#include "app/test/ApplicationFixture.h"
#include "app/test/DialogLayer.h"
#include "app/test/TelemetryDoubles.h"
#include "core/scene/ExtendedButton.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Selectable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace VT {
namespace {

using S = ApplicationStage;

void AddMatchTransitions(Engine::GameObject& holder) {
    holder.AddComponent<MainMenuToRemoteBattle>();
    holder.AddComponent<RemoteBattleToMainMenu>();
}

// The controller in the menu beside the dialog layer, following the stage machine's match transitions and
// the application's matchmaking.
struct ConnectionErrorViewControllerTest : Testing::ApplicationFixture {
    DialogWindowSystem* dialogs = nullptr;
    ConnectionErrorViewController* view = nullptr;
    MainMenuToRemoteBattle* toBattle = nullptr;
    RemoteBattleToMainMenu* toMenu = nullptr;

    // The base constructor has been given the transitions, so they can be fetched from the holder
    // here. The view is made only after the dialog layer and the two event sources exist.
    ConnectionErrorViewControllerTest() : ApplicationFixture(AddMatchTransitions) {
        toBattle = holder.GetComponent<MainMenuToRemoteBattle>();
        toMenu = holder.GetComponent<RemoteBattleToMainMenu>();
        dialogs = Testing::CreateDialogLayer();
        view = Engine::GameObject::Create("Menu").AddComponent<ConnectionErrorViewController>();
        controller->Stage(S::MainMenu);
        trace.clear();
    }
    // Lists each dialog as its type, a space and its caption, oldest first, so one comparison
    // checks kind, number and order together.
    std::vector<std::string> Open() const {
        std::vector<std::string> open;
        for (DialogWindow* dialog : dialogs->Dialogs()) {
            open.push_back(dialog->Type + " " + dialog->Caption);
        }
        return open;
    }
    // Gives the newest dialog, or null when none is open.
    DialogWindow* Last() const { return dialogs->Dialogs().empty() ? nullptr : dialogs->Dialogs().back(); }
};

TEST_F(ConnectionErrorViewControllerTest, OneReconnectOfferAtATimeAndANewOneAfterCancelling) {
    // The flag decides the dialog: true leads to the reconnect offer, false to the server-failure
    // notice. The second, identical event must add nothing while the offer is open.
    toMenu->OnClientDisconnect.Invoke(Engine::NetworkError::Timeout, true);
    toMenu->OnClientDisconnect.Invoke(Engine::NetworkError::Timeout, true);
    Frames(1);
    EXPECT_EQ(Open(), std::vector<std::string>{"NetworkError ID_TECHWIN_CONNECTERROR_TXT_HEADER"});
    EXPECT_TRUE(view->IsReconnectWindowOpened());
    DialogWindow* offer = Last();
    // Stops the test here if the count differs, because the next lines index into the buttons.
    ASSERT_EQ(offer->Buttons.size(), 2U);
    EXPECT_EQ(offer->Buttons[0].Caption, "ID_TECHWIN_CONNECTERROR_TXT_BTN_CANCEL");
    EXPECT_EQ(offer->Buttons[0].Type, DialogWindowButtonType::Red);
    EXPECT_FALSE(offer->HasClose);
    EXPECT_TRUE(offer->HasBlocking && offer->HasBlur);

    offer->Press(0);
    Frames(1);
    EXPECT_FALSE(view->IsReconnectWindowOpened());
    // The same event that was swallowed before now opens an offer, which shows that cancelling
    // cleared the opened state.
    toMenu->OnClientDisconnect.Invoke(Engine::NetworkError::Timeout, true);
    Frames(1);
    EXPECT_EQ(dialogs->Dialogs().size(), 1U) << "the cancelled offer is gone, a new one is open";
    EXPECT_TRUE(view->IsReconnectWindowOpened());
}

TEST_F(ConnectionErrorViewControllerTest, YesOnTheOfferRequestsTheBattleWithTheReconnectFlag) {
    // Restored internet with true brings the same reconnect offer as a disconnect with true.
    matchmaking->OnInternetRestored.Invoke(true);
    Frames(1);
    ASSERT_NE(Last(), nullptr);
    EXPECT_EQ(Last()->Caption, "ID_TECHWIN_CONNECTERROR_TXT_HEADER");
    // Button 0 cancels and button 1 accepts. Accepting marks the transition as a reconnect and
    // requests the stage; the test stops there and does not run the transition to its end.
    Last()->Press(1);
    EXPECT_FALSE(view->IsReconnectWindowOpened());
    EXPECT_TRUE(toBattle->IsReconnect);
    EXPECT_TRUE(controller->IsTransitioning()) << "RemoteBattle requested";
}

// Unlike the reconnect offer, the failure notices have no one-at-a-time guard: two disconnects
// give two entries. Restored internet with false gives the same notice again, making five dialogs
// for five events, in the order they were raised.
TEST_F(ConnectionErrorViewControllerTest, EachEventHasItsDialogAndServerFailuresStackUp) {
    toMenu->OnClientDisconnect.Invoke(Engine::NetworkError::BadMessage, false);
    toMenu->OnClientDisconnect.Invoke(Engine::NetworkError::BadMessage, false);
    toBattle->OnServerFailToDeploy.Invoke();
    toMenu->OnDuplicateLogin.Invoke();
    matchmaking->OnInternetRestored.Invoke(false);
    EXPECT_EQ(Open(), (std::vector<std::string>{"NetworkError ID_TECHWIN_SERVERFAILURE_TXT_HEADER",
                                                "NetworkError ID_TECHWIN_SERVERFAILURE_TXT_HEADER",
                                                "NetworkError_FailToDeployServer ID_TECHWIN_SERVERERROR_TXT_HEADER",
                                                "ServerLost ID_TECHWIN_ANOTHERDEVICE_HEADER",
                                                "NetworkError ID_TECHWIN_SERVERFAILURE_TXT_HEADER"}));
    EXPECT_FALSE(view->IsReconnectWindowOpened());
    // Index 3 is the duplicate login, after two server failures and the failed deployment.
    EXPECT_FALSE(dialogs->Dialogs()[3]->Buttons[0].ForceClose) << "the other-device button resets instead";
}

TEST_F(ConnectionErrorViewControllerTest, ADisabledControllerShowsNothing) {
    // Disabled after it was created, so the events are raised on sources it could already have
    // been following.
    view->setEnabled(false);
    toMenu->OnClientDisconnect.Invoke(Engine::NetworkError::Timeout, true);
    toBattle->OnServerFailToDeploy.Invoke();
    matchmaking->OnInternetRestored.Invoke(true);
    EXPECT_TRUE(dialogs->Dialogs().empty());
}

// ---- gated buttons ----

struct ButtonDisablerTest : Testing::AppFixture {
    // The probes are static and so shared by the tests of this suite: a status left by one test is
    // still there in the next. Environment therefore writes all three before use. Being static,
    // they also outlive the telemetry that holds their addresses.
    static inline Testing::FakeInternetConnectionProbe internet;
    static inline Testing::FakeServicesHealthProbe health;
    static inline Testing::FakeServicesConnectionListener push;
    Telemetry* telemetry = nullptr;

    void Environment(ConnectionStatus internetStatus, ServicesStatus servicesStatus, ConnectionStatus pushStatus) {
        internet.StatusValue.Value(internetStatus);
        health.StatusValue.Value(servicesStatus);
        push.StatusValue.Value(pushStatus);
        Engine::GameObject& environment = Engine::GameObject::Create("Environment");
        telemetry = environment.AddComponent<Telemetry>();
        telemetry->InternetConnectionProbe.Value(&internet);
        telemetry->ServicesHealthProbe.Value(&health);
        telemetry->ServicesConnectionListener.Value(&push);
        // Added last, when the telemetry already has its three sources.
        environment.AddComponent<EnvironmentSingleton>();
    }
    // Builds a button of the asked type with a gate beside it. The branch is chosen at compile
    // time because each gate field takes its own button type, so the other assignment would not
    // have to compile. The frame at the end lets the components start before the test looks at
    // them.
    template <class B> std::pair<ButtonDisabler*, B*> Gated() {
        Engine::GameObject& object = Engine::GameObject::Create("Play");
        auto* button = object.AddComponent<B>();
        auto* gate = object.AddComponent<ButtonDisabler>();
        if constexpr (std::is_same_v<B, ExtendedButton>) {
            gate->_extendedButton = button;
        } else {
            gate->_button = button;
        }
        Frames(1);
        return {gate, button};
    }
};

// Changes one status at a time. The push status going from Checking to No blocks the button, and
// Yes opens it since the other two are up; Maintenance blocks it again. With the services back
// online, internet at Checking is enough to block, so Checking counts as not up.
TEST_F(ButtonDisablerTest, ABlockedButtonOpensOnlyWhenAllThreeAreUp) {
    Environment(ConnectionStatus::Yes, ServicesStatus::Online, ConnectionStatus::Checking);
    auto [gate, button] = Gated<ExtendedButton>();
    EXPECT_FALSE(button->isBlocked()) << "kept as made until a real change";
    push.StatusValue.Value(ConnectionStatus::No);
    EXPECT_TRUE(button->isBlocked());
    push.StatusValue.Value(ConnectionStatus::Yes);
    EXPECT_FALSE(button->isBlocked());
    health.StatusValue.Value(ServicesStatus::Maintenance);
    EXPECT_TRUE(button->isBlocked());
    health.StatusValue.Value(ServicesStatus::Online);
    internet.StatusValue.Value(ConnectionStatus::Checking);
    EXPECT_TRUE(button->isBlocked());
}

TEST_F(ButtonDisablerTest, AStandardButtonMadeOfflineStaysEnabledUntilAStatusChanges) {
    Environment(ConnectionStatus::No, ServicesStatus::Online, ConnectionStatus::No);
    auto [gate, button] = Gated<Engine::Button>();
    EXPECT_TRUE(button->interactable());
    // This change makes the gate evaluate all three statuses, and the push status is still No, so
    // good news about the internet turns the button off.
    internet.StatusValue.Value(ConnectionStatus::Yes);
    EXPECT_FALSE(button->interactable()) << "the push connection is still down";
    push.StatusValue.Value(ConnectionStatus::Yes);
    EXPECT_TRUE(button->interactable());
}

TEST_F(ButtonDisablerTest, WithoutTelemetryOnlyTheServicesCountAsHealthy) {
    auto [gate, button] = Gated<Engine::Button>();
    // Without arguments the gate looks the statuses up itself. With no telemetry there, the
    // internet and push connections count as down, so the button goes off.
    gate->SetAbilityStatus();
    EXPECT_FALSE(button->interactable());
    // Passing true for the two connections and leaving the services unset turns the button on, so
    // the missing services status must have counted as healthy.
    gate->SetAbilityStatus(true, std::nullopt, true);
    EXPECT_TRUE(button->interactable());
}

} // namespace
} // namespace VT
