#include "platform/social/SignInChooser.h"

#include "app/Application.h"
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
#include "platform/social/SocialNetworks.h"

#include <charconv>

namespace VT::Social {

namespace {

void AcceptOpenConsent() {
    UniversalPPToS* consent = UniversalPPToS::Instance();
    if (consent && consent->IsOpen()) {
        consent->PlayPressed();
    }
}

} // namespace

void SignInChooser::Start() {
    StartCoroutine(Run());
}

void SignInChooser::OnDestroy() {
    Localization::OnLanguageChange() -= _onLanguage;
    if (Facebook* facebook = Facebook::Existing(); facebook && _observing) {
        facebook->IsLoggedInObservation -= _onFacebook;
    }
}

Engine::Task<> SignInChooser::Run() {
    Facebook::Instance().Initialize(nullptr);
    if (Engine::PlayerPrefs::GetInt(InitializationToReady::PPToSAcceptedKey, 0) != 0) {
        const CanvasController* canvas = CanvasController::Instance();
        if (!canvas || !canvas->IsMainMenuLoaded()) {
            co_return;
        }
    }
    AddFbSignInButton();
    Localization::OnLanguageChange() += _onLanguage;
    Engine::WaitUntil services([] { return ServiceManager::IsReady(); });
    co_await services;
    Facebook::Instance().IsLoggedInObservation += _onFacebook;
    _observing = true;
}

void SignInChooser::AddFbSignInButton() {
    Engine::GameObject* container = _container.Get();
    if (!_fbLoggin || !container) {
        return;
    }
    _fbButton = _fbLoggin(*container);
    SetFbButtonState(Facebook::Instance().IsLoggedInEnvironment());
}

void SignInChooser::SetFbButtonState(bool signedIn) {
    Engine::Button* button = _fbButton.Get();
    if (!button) {
        return;
    }
    SetFbText(signedIn);
    button->onClick().RemoveAllListeners();
    if (signedIn) {
        button->onClick().AddListener({this, &SignInChooser::FacebookSignOut});
    } else {
        button->onClick().AddListener({this, &SignInChooser::FacebookSignIn});
    }
}

void SignInChooser::SetFbText(bool signedIn) {
    Engine::Button* button = _fbButton.Get();
    Engine::Text* text = button ? button->gameObject().GetComponentInChildren<Engine::Text>(true) : nullptr;
    if (text) {
        text->setText(_textFormat + Localization::GetText(signedIn ? _fbSignOutText : _fbSignInText));
    }
}

void SignInChooser::OnLanguageChange() {
    SetFbText(Facebook::Instance().IsLoggedInEnvironment());
}

void SignInChooser::OnFacebookLoggedIn(Facebook*, bool oldValue, bool newValue) {
    if (oldValue != newValue) {
        SetFbButtonState(newValue);
    }
}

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
    Facebook::Instance().Login([](bool success) {
        if (success) {
            AcceptOpenConsent();
        }
    });
}

void SignInChooser::FacebookSignOut() {
    DialogWindowSystem* dialogs = DialogWindowSystem::Instance();
    if (!dialogs) {
        return;
    }
    dialogs->Builder()
        .SetType(std::string(SignOutDialogType))
        .SetCaption(Localization::GetText("ID_TECHWIN_SOCIALQUIT_HEADER"))
        .SetContent(Localization::GetText("ID_TECHWIN_SOCIALQUIT_INFO"))
        .SetHasClose(false)
        .SetButton(Localization::GetText("ID_TECHWIN_SOCIALQUIT_BTN_CANCEL"), DialogWindowButtonType::Red,
                   [](DialogWindow&) {})
        .SetButton(
            Localization::GetText("ID_TECHWIN_SOCIALQUIT_BTN_YES"), DialogWindowButtonType::Blue,
            [](DialogWindow&) {
                Facebook::Instance().Logout();
                if (Application* application = Application::Instance()) {
                    application->ResetAll();
                }
            },
            false)
        .Show();
}

void AddSignInChooser(Engine::GameObject& panel) {
    Engine::GameObject& row = Engine::CreateUIChild(panel, "SignInChooser");
    Engine::GameObject& container = Engine::CreateUIChild(row, "Buttons");
    auto* chooser = row.AddComponent<SignInChooser>();
    chooser->_container = &container;
    chooser->_fbLoggin = [](Engine::GameObject& parent) {
        Engine::GameObject& button = Engine::CreateUIChild(parent, "FacebookSignIn");
        button.AddComponent<Engine::Image>();
        Engine::CreateUIChild(button, "Text").AddComponent<Engine::Text>();
        return button.AddComponent<Engine::Button>();
    };
}

} // namespace VT::Social
