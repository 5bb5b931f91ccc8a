#pragma once

// The social sign-in providers: one object per network over its SDK, with an observable signed-in state the
// linking models, the sign-in buttons and the analytics watch. They sign in and out and fetch the player's own
// user; binding the identity to a profile is the linking models' work.

#include "engine/reflect/HandlerList.h"
#include "engine/reflect/Reflect.h"
#include "sdk/signin/SignIn.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace VT::Social {

using UserData = Sdk::UserData;

// The contract every network's provider keeps. Main thread only.
template <class T> class SocialNetworkBase {
public:
    using LoginDelegate = std::function<void(bool success)>;
    using UserDataRecievedDelegate = std::function<void(bool success, const UserData& user)>;

    virtual ~SocialNetworkBase() = default;

    // Raised with (old, new) when a sign-in or sign-out changes the session.
    Engine::Event<void(bool oldValue, bool newValue)> LoginStatusChanged;
    // Set by the provider's own sign-in; the linking model reports one "signin_success" for it and clears it.
    bool SendLoggedFromUIAnalytic = false;
    // The player's own user, once fetched.
    UserData OwnUser;

    virtual bool IsInitialized() const = 0;
    virtual bool MustLogoutOnStartup() const = 0;
    virtual void MustLogoutOnStartup(bool value) = 0;
    virtual bool IsLoggedInEnvironment() const = 0;
    virtual void Initialize(LoginDelegate callback) = 0;
    virtual void Login(LoginDelegate callback) = 0;
    virtual void Logout() = 0;
    // The given user, or the player's own without an id.
    virtual void GetUserData(std::optional<std::string> userId, UserDataRecievedDelegate callback) = 0;
};

// Facebook over its SDK (SignInServices' stand-in).
class Facebook final : public SocialNetworkBase<Facebook> {
    VT_REFLECTABLE(Facebook);

public:
    static constexpr std::array<std::string_view, 1> READ_PERMISSIONS = {"user_friends"};

    // Made on first use; a soft reset drops it and the next use makes a fresh one.
    static Facebook& Instance();
    // The provider when one exists, without making it.
    static Facebook* Existing() { return _instance.get(); }

    Engine::Event<void()> StartedLogin;
    Engine::Event<void()> LoginError;
    Engine::Event<void()> OnLogout;
    // The signed-in value's observers: (provider, old, new) on every change.
    Engine::Event<void(Facebook* sender, bool oldValue, bool newValue)> IsLoggedInObservation;
    bool IsLoggedIn() const { return _isLoggedIn; }

    bool IsInitialized() const override;
    bool MustLogoutOnStartup() const override;
    void MustLogoutOnStartup(bool value) override;
    bool IsLoggedInEnvironment() const override;
    void Initialize(LoginDelegate callback) override;
    // Nothing, and no callback, while a session exists.
    void Login(LoginDelegate callback) override;
    void Logout() override;
    void GetUserData(std::optional<std::string> userId, UserDataRecievedDelegate callback) override;
    // The session's access token; none without a session.
    std::optional<std::string> Token() const;

private:
    static std::shared_ptr<Facebook> _instance;

    void SetLoggedIn(bool value);

    bool _isLoggedIn = false;
};

} // namespace VT::Social
