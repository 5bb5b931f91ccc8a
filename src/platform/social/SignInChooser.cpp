/*
 * Builds the sign-in buttons and keeps their text and action in step with each network's session.
 * Start adds the Facebook button, then waits for the backend services before observing both
 * networks. A change of session rewrites the button's text and rebinds its press to the opposite
 * action. Signing in accepts an open consent window on success. Signing out looks at the other
 * network first: if that one holds a session no restart dialog is shown here, otherwise the player
 * confirms and the application restarts.
 */
#include "platform/social/SignInChooser.h"

#include "app/CanvasController.h"
#include "app/DialogWindowSystem.h"
#include "app/InitializationToReady.h"
#include "app/UniversalPPToS.h"
#include "backend/client/ServiceManager.h"
#include "data/localization/Localization.h"
#include "engine/core/GameObject.h"
#include "engine/resources/PlayerPrefs.h"
#include "engine/tasks/WaitUntil.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiChild.h"
#include "profile/login/SocialNetworks.h"
#include "platform/social/SocialSync.h"

#include <charconv>
#include <functional>
#include <utility>

namespace VT::Social {

namespace {

// A successful sign-in counts as pressing play on the consent window, if one is open.
void AcceptOpenConsent() {
    UniversalPPToS* consent = UniversalPPToS::Instance();
    if (consent && consent->IsOpen()) {
        consent->PlayPressed();
    }
}

// A failed or cancelled login leaves the consent window open for the player to answer.
void AcceptOpenConsentOnSuccess(bool success) {
    if (success) {
        AcceptOpenConsent();
    }
}

// The search includes inactive children, so a label that is hidden at the moment is updated too. A
// null button or a missing label is ignored.
void SetButtonText(const Engine::Button* button, const std::string& text) {
    if (Engine::Text* label = button ? button->gameObject().GetComponentInChildren<Engine::Text>(true) : nullptr) {
        label->setText(text);
    }
}

// The one sign-out dialog of every network; yes runs the sign-out and leaves the dialog open for the restart.
void ShowSignOutDialog(std::function<void()> signOut) {
    // Without a dialog system the player cannot confirm, so the session is left as it is.
    DialogWindowSystem* dialogs = DialogWindowSystem::Instance();
    if (!dialogs) {
        return;
    }
    dialogs->Builder()
        .SetType(std::string(SignInChooser::SignOutDialogType))
        .SetCaption(Localization::GetText("ID_TECHWIN_SOCIALQUIT_HEADER"))
        .SetContent(Localization::GetText("ID_TECHWIN_SOCIALQUIT_INFO"))
        .SetHasClose(false)
        .SetButton(Localization::GetText("ID_TECHWIN_SOCIALQUIT_BTN_CANCEL"), DialogWindowButtonType::Red,
                   [](DialogWindow&) {})
        .SetButton(
            Localization::GetText("ID_TECHWIN_SOCIALQUIT_BTN_YES"), DialogWindowButtonType::Blue,
            [signOut = std::move(signOut)](DialogWindow&) { signOut(); }, false)
        .Show();
}

} // namespace

void SignInChooser::Start() {
    StartCoroutine(Run());
}

void SignInChooser::OnDestroy() {
    Localization::OnLanguageChange() -= _onLanguage;
    // The network observers are added at the end of Run; a chooser destroyed before then has none
    // to remove.
    if (!_observing) {
        return;
    }
    // The lookup goes through Existing, which can give null, so teardown does not depend on a
    // network object being there.
    if (AppleSignIn* apple = AppleSignIn::Existing()) {
        apple->IsLoggedInObservation -= _onApple;
    }
    if (Facebook* facebook = Facebook::Existing()) {
        facebook->IsLoggedInObservation -= _onFacebook;
    }
}

Engine::Task<> SignInChooser::Run() {
    Facebook::Instance().Initialize(nullptr);
    // Once the terms are accepted, the chooser goes on only if the main menu has loaded, and
    // otherwise ends without a button or subscriptions. Before acceptance the menu is not asked
    // about, so the button can appear beside the consent.
    if (Engine::PlayerPrefs::GetInt(InitializationToReady::PPToSAcceptedKey, 0) != 0) {
        const CanvasController* canvas = CanvasController::Instance();
        if (!canvas || !canvas->IsMainMenuLoaded()) {
            co_return;
        }
    }
    AddFbSignInButton();
    Localization::OnLanguageChange() += _onLanguage;
    // The button already works during this wait; only session changes go unobserved until the
    // services are ready.
    Engine::WaitUntil services([] { return ServiceManager::IsReady(); });
    co_await services;
    AppleSignIn::Instance().IsLoggedInObservation += _onApple;
    Facebook::Instance().IsLoggedInObservation += _onFacebook;
    _observing = true;
}

void SignInChooser::AddFbSignInButton() {
    Engine::GameObject* container = _container.Get();
    if (!_fbLoggin || !container) {
        return;
    }
    _fbButton = _fbLoggin(*container);
    // The observer reports changes alone, so the starting text and action are taken from the
    // present session.
    SetFbButtonState(Facebook::Instance().IsLoggedInEnvironment());
}

void SignInChooser::AddAppleSignInButton() {
    Engine::GameObject* container = _container.Get();
    if (!_appleLoggin || !container) {
        return;
    }
    _appleButton = _appleLoggin(*container);
    SetAppleButtonState(AppleSignIn::Instance().IsAuthentificated());
}

void SignInChooser::SetFbButtonState(bool signedIn) {
    if (Engine::Button* button = _fbButton.Get()) {
        SetFbText(signedIn);
        Bind(*button, signedIn ? &SignInChooser::FacebookSignOut : &SignInChooser::FacebookSignIn);
    }
}

void SignInChooser::SetAppleButtonState(bool signedIn) {
    if (Engine::Button* button = _appleButton.Get()) {
        SetAppleText(signedIn);
        Bind(*button, signedIn ? &SignInChooser::AppleIdSignOut : &SignInChooser::AppleIdSignIn);
    }
}

// Old listeners are removed first; otherwise a button that went from sign-in to sign-out would run
// both on one press.
void SignInChooser::Bind(Engine::Button& button, void (SignInChooser::*handler)()) {
    button.onClick().RemoveAllListeners();
    button.onClick().AddListener({this, handler});
}

void SignInChooser::SetFbText(bool signedIn) {
    SetButtonText(_fbButton.Get(), _textFormat + Localization::GetText(signedIn ? _fbSignOutText : _fbSignInText));
}

void SignInChooser::SetAppleText(bool signedIn) {
    SetButtonText(_appleButton.Get(),
                  _textFormat + Localization::GetText(signedIn ? _appleSignOutText : _appleSignInText));
}

// A new language changes just the texts; the bound actions stay, as the session is the same.
void SignInChooser::OnLanguageChange() {
    SetFbText(Facebook::Instance().IsLoggedInEnvironment());
    SetAppleText(AppleSignIn::Instance().IsAuthentificated());
}

// A report with equal values is skipped. Going from false to true gives the button its sign-out
// text and action.
void SignInChooser::OnFacebookLoggedIn(Facebook*, bool oldValue, bool newValue) {
    if (oldValue != newValue) {
        SetFbButtonState(newValue);
    }
}

void SignInChooser::OnAppleLoggedIn(AppleSignIn*, bool oldValue, bool newValue) {
    if (oldValue != newValue) {
        SetAppleButtonState(newValue);
    }
}

// Reads the number before the first dot and compares it with the minimum: "13.4" gives 13. Text
// without a dot, with a leading dot, or with other characters in that part, such as "13a.4", is
// refused, as is a number too large for int.
bool SignInChooser::IsAllowedVersion(const std::string& version) const {
    const std::size_t dot = version.find('.');
    if (dot == std::string::npos || dot == 0) {
        return false;
    }
    int major = 0;
    const auto [end, error] = std::from_chars(version.data(), version.data() + dot, major);
    return error == std::errc() && end == version.data() + dot && major >= _minimalIosVersion;
}

void SignInChooser::FacebookSignIn() {
    Facebook::Instance().Login(AcceptOpenConsentOnSuccess);
}

void SignInChooser::AppleIdSignIn() {
    AppleSignIn::Instance().Login(AcceptOpenConsentOnSuccess);
}

void SignInChooser::FacebookSignOut() {
    // With an Apple session the Apple linking may offer that identity's profile; without one only Facebook ends.
    if (AppleSignIn::Instance().IsLoggedIn()) {
        AppleSignIn::Instance().QuickLogin([] { Facebook::Instance().Logout(); });
        return;
    }
    // The restart follows the logout directly here, as this call takes no result to wait for.
    ShowSignOutDialog([] {
        Facebook::Instance().Logout();
        ResetApplication();
    });
}

void SignInChooser::AppleIdSignOut() {
    // Facebook keeps the profile: ending the Apple session changes nothing to restart for.
    if (Facebook::Instance().IsLoggedInEnvironment()) {
        AppleSignIn::Instance().Logout();
        return;
    }
    ShowSignOutDialog([] {
        // Restarts from the logout's callback and only on success, so a failed Apple sign-out
        // leaves the application running.
        AppleSignIn::Instance().Logout([](bool success) {
            if (success) {
                ResetApplication();
            }
        });
    });
}

namespace {

// The "Text" child carries the label that SetButtonText later searches for.
Engine::Button* AddSignInButton(Engine::GameObject& parent, const char* name) {
    Engine::GameObject& button = Engine::CreateUIChild(parent, name);
    button.AddComponent<Engine::Image>();
    Engine::CreateUIChild(button, "Text").AddComponent<Engine::Text>();
    return button.AddComponent<Engine::Button>();
}

} // namespace

void AddSignInChooser(Engine::GameObject& panel) {
    Engine::GameObject& row = Engine::CreateUIChild(panel, "SignInChooser");
    Engine::GameObject& container = Engine::CreateUIChild(row, "Buttons");
    auto* chooser = row.AddComponent<SignInChooser>();
    // The container and the button makers must be set before Run reaches the adding step, which
    // adds nothing when either is missing.
    chooser->_container = &container;
    chooser->_fbLoggin = [](Engine::GameObject& parent) { return AddSignInButton(parent, "FacebookSignIn"); };
    chooser->_appleLoggin = [](Engine::GameObject& parent) { return AddSignInButton(parent, "AppleSignIn"); };
}

} // namespace VT::Social
