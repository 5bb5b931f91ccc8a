#pragma once

// The social sign-in providers: one object per network over its SDK, with an observable signed-in state the
// linking models, the sign-in buttons and the analytics watch. They sign in and out and fetch the player's own
// user; binding the identity to a profile is the linking models' work.

#include "engine/core/MonoBehaviour.h"
#include "engine/reflect/HandlerList.h"
#include "engine/reflect/Reflect.h"
#include "profile/login/AuthMethodProvider.h"
#include "sdk/signin/AppleAuth.h"
#include "sdk/signin/SignIn.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace VT::Social {

using UserData = Sdk::UserData;

// The contract every network's provider keeps. Main thread only.
template <class T> class SocialNetworkBase {
public:
    using InitializationDelegate = std::function<void(bool success)>;
    // Also a sign-out's answer.
    using LoginDelegate = std::function<void(bool success)>;
    using FriendListRecievedDelegate = std::function<void(bool success, const std::vector<UserData>& friends)>;
    using UserDataRecievedDelegate = std::function<void(bool success, const UserData& user)>;
    // The picture as its encoded bytes.
    using UserPhotoRecievedDelegate = std::function<void(bool success, const std::vector<std::uint8_t>& picture)>;

    virtual ~SocialNetworkBase() = default;

    // Raised with (old, new) when a sign-in or sign-out changes the session.
    Engine::Event<void(bool oldValue, bool newValue)> LoginStatusChanged;
    // Set by the provider's own sign-in; the linking model reports one "signin_success" for it and clears it.
    bool SendLoggedFromUIAnalytic = false;
    // The player's own user, once fetched.
    UserData OwnUser;
    // The player's friends on the network, as the last friend list answer gave them.
    const std::vector<UserData>& Friends() const { return _friends; }

    virtual bool IsInitialized() const = 0;
    virtual bool IsLinked() const = 0;
    virtual bool MustLogoutOnStartup() const = 0;
    virtual void MustLogoutOnStartup(bool value) = 0;
    virtual bool IsAuthentificated() const = 0;
    virtual bool IsLoggedInEnvironment() const = 0;
    virtual void Initialize(InitializationDelegate callback) = 0;
    virtual void Login(LoginDelegate callback) = 0;
    virtual void Logout() = 0;
    virtual void GetFriendList(FriendListRecievedDelegate callback) = 0;
    // The given user, or the player's own without an id.
    virtual void GetUserData(std::optional<std::string> userId, UserDataRecievedDelegate callback) = 0;
    virtual void GetUserPhoto(UserPhotoRecievedDelegate callback) = 0;

protected:
    std::vector<UserData> _friends;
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
    // The network's identity is bound through the linking, never read from the SDK: always false.
    bool IsLinked() const override { return false; }
    bool MustLogoutOnStartup() const override;
    void MustLogoutOnStartup(bool value) override;
    // Always false: the session is the environment's (IsLoggedInEnvironment).
    bool IsAuthentificated() const override { return false; }
    bool IsLoggedInEnvironment() const override;
    void Initialize(InitializationDelegate callback) override;
    // Nothing, and no callback, while a session exists.
    void Login(LoginDelegate callback) override;
    void Logout() override;
    // The friends replace the kept list; a failure answers an empty list and is logged.
    void GetFriendList(FriendListRecievedDelegate callback) override;
    void GetUserData(std::optional<std::string> userId, UserDataRecievedDelegate callback) override;
    // Not offered: throws.
    void GetUserPhoto(UserPhotoRecievedDelegate callback) override;
    // The session's access token; none without a session.
    std::optional<std::string> Token() const;

private:
    static std::shared_ptr<Facebook> _instance;

    void SetLoggedIn(bool value);

    bool _isLoggedIn = false;
};

// Sign in with Apple over the Apple authentication manager. The identity token is a credential: it is kept in
// the protected store, never in the preferences, and never logged. While it lives the login and the analytics
// read it through SignInServices.
class AppleSignIn final : public SocialNetworkBase<AppleSignIn>, public IAppleSession {
    VT_REFLECTABLE(AppleSignIn);

public:
    AppleSignIn();
    ~AppleSignIn() override;
    AppleSignIn(const AppleSignIn&) = delete;
    AppleSignIn& operator=(const AppleSignIn&) = delete;

    static constexpr std::string_view APPLE_USER_ID_KEY = "AppleUserId";
    static constexpr std::string_view APPLE_JWT_KEY = "AppleJwt";
    static constexpr std::string_view ShouldLogoutOnStartupKey = "apple_should_logout_on_startup";

    using CredentialStateDelegate = std::function<void(Sdk::AppleCredentialState state)>;

    static AppleSignIn& Instance();
    static AppleSignIn* Existing() { return _instance.get(); }

    Engine::Event<void()> StartedLogin;
    Engine::Event<void()> LoginError;
    Engine::Event<void()> OnLogout;
    // Raised by QuickLogin with the action to run when no other profile holds the identity.
    Engine::Event<void(std::function<void()> fallback)> OnQuickLogin;
    Engine::Event<void(AppleSignIn* sender, bool oldValue, bool newValue)> IsLoggedInObservation;
    bool IsLoggedIn() const override { return _isLoggedIn; }

    bool IsInitialized() const override { return _isInitialized; }
    // Not offered by the manager: throws.
    bool IsLinked() const override;
    bool IsAuthentificated() const override { return _isAuthenticated; }
    bool MustLogoutOnStartup() const override;
    void MustLogoutOnStartup(bool value) override;
    // Not offered by the manager: throws.
    bool IsLoggedInEnvironment() const override;
    void Initialize(InitializationDelegate callback) override;
    // Nothing, and no callback, while authenticated.
    void Login(LoginDelegate callback) override;
    void Logout() override { Logout(nullptr); }
    void Logout(const LoginDelegate& callback);
    // The network offers no friend list: throws.
    void GetFriendList(FriendListRecievedDelegate callback) override;
    // Whether the given (or, without one, the stored) user is still authorized.
    void GetUserData(std::optional<std::string> userId, UserDataRecievedDelegate callback) override;
    // Not offered: throws.
    void GetUserPhoto(UserPhotoRecievedDelegate callback) override;
    void GetCredentialStatus(CredentialStateDelegate callback);
    void QuickLogin(std::function<void()> fallback);
    // Forgets the stored user and token.
    static void DeleteCredentials();

    const std::string& Token() const override { return _token; }
    static std::string AppleUserId();

private:
    static std::shared_ptr<AppleSignIn> _instance;

    void SetLoggedIn(bool value);
    void OnCredential(const Sdk::AppleCredential& credential, const LoginDelegate& callback);
    void CheckCredentialState(const std::string& userId);

    std::string _token;
    std::shared_ptr<Sdk::AppleMessageScheduler> _scheduler;
    std::shared_ptr<Sdk::AppleAuthManager> _appleAuthManager;
    bool _isInitialized = false;
    bool _isAuthenticated = false;
    bool _isLoggedIn = false;
};

// Delivers the Apple manager's queued answers once a frame; its object lives across scenes.
class AppleSiHelper : public Engine::MonoBehaviour {
public:
    void SetData(std::shared_ptr<Sdk::AppleMessageScheduler> scheduler) { _scheduler = std::move(scheduler); }

protected:
    void Start() override;
    void Update() override;

private:
    std::shared_ptr<Sdk::AppleMessageScheduler> _scheduler;
};

// The diagnostic lines written for a credential, or for none (an authorized stored user).
std::vector<std::string> DescribeAppleCredential(const Sdk::AppleCredential* credential, const std::string& userId);

} // namespace VT::Social
