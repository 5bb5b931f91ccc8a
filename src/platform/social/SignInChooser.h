#pragma once

// The row of social sign-in buttons: before the terms are accepted it always shows, afterwards only inside
// the loaded main menu. Each button signs in or, after a confirming dialog, out and restarts; linking the
// identity is the linking model's business.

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

class Facebook;

class SignInChooser : public Engine::MonoBehaviour {
public:
    static constexpr std::string_view SignOutDialogType = "FacebookLogout";

    Engine::Ref<Engine::GameObject> _container;
    // Makes the Facebook button inside the container (the button's template).
    std::function<Engine::Button*(Engine::GameObject& container)> _fbLoggin;
    int _minimalIosVersion = 13;
    std::string _fbSignInText = "HS_FBSI_SI";
    std::string _fbSignOutText = "HS_FBSI_SO";
    std::string _textFormat = "<size=60><sprite=0></size>";

    Engine::Button* FacebookButton() const { return _fbButton.Get(); }

    void AddFbSignInButton();
    void SetFbButtonState(bool signedIn);
    void SetFbText(bool signedIn);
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
    void OnFacebookLoggedIn(Facebook* sender, bool oldValue, bool newValue);

    Engine::Ref<Engine::Button> _fbButton;
    bool _observing = false;
    Engine::Delegate<void()> _onLanguage{this, &SignInChooser::OnLanguageChange};
    Engine::Delegate<void(Facebook*, bool, bool)> _onFacebook{this, &SignInChooser::OnFacebookLoggedIn};
};

// The row in the settings window's main panel, with its Facebook button template.
void AddSignInChooser(Engine::GameObject& panel);

} // namespace VT::Social
