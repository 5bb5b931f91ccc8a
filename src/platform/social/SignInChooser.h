#pragma once

// The row of social sign-in buttons: before the terms are accepted it always shows, afterwards only inside
// the loaded main menu. Each button signs in or, after a confirming dialog, out and restarts; linking the
// identity is the linking model's business. The row starts with the Facebook button; the Apple one is added
// only on request (TestAddApple).

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/HandlerList.h"
#include "engine/tasks/Task.h"

#include <functional>
#include <string>
#include <string_view>

namespace Engine {
class Button;
class GameObject;
} // namespace Engine

namespace VT::Social {

class AppleSignIn;
class Facebook;

class SignInChooser : public Engine::MonoBehaviour {
public:
    static constexpr std::string_view SignOutDialogType = "FacebookLogout";

    Engine::Ref<Engine::GameObject> _container;
    // Makes the Facebook button inside the container (the button's template).
    std::function<Engine::Button*(Engine::GameObject& container)> _fbLoggin;
    std::function<Engine::Button*(Engine::GameObject& container)> _appleLoggin;
    int _minimalIosVersion = 13;
    std::string _appleSignInText = "HS_APPLESI_SI";
    std::string _appleSignOutText = "HS_APPLESI_SO";
    std::string _fbSignInText = "HS_FBSI_SI";
    std::string _fbSignOutText = "HS_FBSI_SO";
    std::string _textFormat = "<size=60><sprite=0></size>";

    Engine::Button* FacebookButton() const { return _fbButton.Get(); }
    Engine::Button* AppleButton() const { return _appleButton.Get(); }

    void AddFbSignInButton();
    void AddAppleSignInButton();
    void TestAddFb() { AddFbSignInButton(); }
    void TestAddApple() { AddAppleSignInButton(); }
    void SetFbButtonState(bool signedIn);
    void SetAppleButtonState(bool signedIn);
    void SetFbText(bool signedIn);
    void SetAppleText(bool signedIn);
    void OnLanguageChange();
    // The major version before the first "." is a number of at least _minimalIosVersion.
    bool IsAllowedVersion(const std::string& version) const;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Task<> Run();
    void FacebookSignIn();
    void FacebookSignOut();
    void AppleIdSignIn();
    void AppleIdSignOut();
    void OnFacebookLoggedIn(Facebook* sender, bool oldValue, bool newValue);
    void OnAppleLoggedIn(AppleSignIn* sender, bool oldValue, bool newValue);
    // The button's one click listener.
    void Bind(Engine::Button& button, void (SignInChooser::*handler)());

    Engine::Ref<Engine::Button> _fbButton;
    Engine::Ref<Engine::Button> _appleButton;
    bool _observing = false;
    Engine::Delegate<void()> _onLanguage{this, &SignInChooser::OnLanguageChange};
    Engine::Delegate<void(Facebook*, bool, bool)> _onFacebook{this, &SignInChooser::OnFacebookLoggedIn};
    Engine::Delegate<void(AppleSignIn*, bool, bool)> _onApple{this, &SignInChooser::OnAppleLoggedIn};
};

// The row in the settings window's main panel, with its Facebook and Apple button templates.
void AddSignInChooser(Engine::GameObject& panel);

} // namespace VT::Social
