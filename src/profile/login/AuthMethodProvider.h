#pragma once

#include "engine/reflect/Reflect.h"

#include <functional>
#include <memory>
#include <string>

namespace Sdk {
class Facebook;
class PlayGamesPlatform;
} // namespace Sdk

namespace VT::DataContainers {
class GooglePlayVendorToken;
}

namespace VT {

// A platform's game-service sign-in as the login uses it.
class IAuthMethodProvider {
public:
    virtual ~IAuthMethodProvider() = default;
    // Signed in and holding a server auth code.
    virtual bool Ready() const = 0;
    virtual std::string SyncIdKey() const = 0;
    virtual std::string GetPlayerId() const = 0;
    virtual void ClearToken() = 0;
    // The held auth code as a token; asks for the next code in the background (a code is good once).
    virtual std::shared_ptr<DataContainers::GooglePlayVendorToken> GetAuthToken() = 0;
    // Fetches a server auth code.
    virtual void CollectAuthData(std::function<void(bool success)> callback) = 0;
    virtual void Authenticate(std::function<void(bool success, const std::string& error)> callback) = 0;
    virtual bool IsCancelled() const = 0;
};

// Google Play Games: the platform's sign-in and its one-time server auth codes.
class GooglePlayAuthMethodProvider final : public IAuthMethodProvider {
public:
    explicit GooglePlayAuthMethodProvider(std::shared_ptr<Sdk::PlayGamesPlatform> platform);

    bool Ready() const override;
    std::string SyncIdKey() const override { return "playGamesId"; }
    std::string GetPlayerId() const override;
    void ClearToken() override { _authCode->clear(); }
    std::shared_ptr<DataContainers::GooglePlayVendorToken> GetAuthToken() override;
    void CollectAuthData(std::function<void(bool success)> callback) override;
    void Authenticate(std::function<void(bool success, const std::string& error)> callback) override;
    bool IsCancelled() const override { return false; }

    // The "sub" claim of an id token's payload; empty for an empty token or one that does not read.
    static std::string ParseIdToken(const std::string& idToken);

    // The first server auth code has been taken; every later one is asked for.
    bool UseAnotherServerAuthCode = false;

private:
    std::shared_ptr<Sdk::PlayGamesPlatform> _platform;
    // Shared with answers still to come, which may outlive the provider.
    std::shared_ptr<std::string> _authCode = std::make_shared<std::string>();
};

// What the login and the analytics read of the Apple sign-in provider while one lives.
class IAppleSession {
public:
    virtual ~IAppleSession() = default;
    virtual bool IsInitialized() const = 0;
    virtual bool IsLoggedIn() const = 0;
    // The identity token of the last sign-in: a credential, never logged.
    virtual const std::string& Token() const = 0;
};

// The sign-in services of the device: the social sign-ins, the platform's game service and its provider.
// Made on first use; tests and the start-up may install others. Soft-reset state.
class SignInServices {
    VT_REFLECTABLE(SignInServices);

public:
    static std::shared_ptr<Sdk::Facebook> Facebook();
    // The Apple provider while one lives (it registers itself); none before its first use.
    static const IAppleSession* Apple() { return _apple; }
    static void SetApple(const IAppleSession* apple) { _apple = apple; }
    static std::shared_ptr<Sdk::PlayGamesPlatform> PlayGames();
    static void Install(std::shared_ptr<Sdk::Facebook> facebook, std::shared_ptr<Sdk::PlayGamesPlatform> playGames);

private:
    static std::shared_ptr<Sdk::Facebook> _facebook;
    static const IAppleSession* _apple;
    static std::shared_ptr<Sdk::PlayGamesPlatform> _playGames;
};

// The platform sign-in provider: the Google Play one over SignInServices' platform, made on first use.
class AuthMethodProvider {
    VT_REFLECTABLE(AuthMethodProvider);

public:
    static std::shared_ptr<IAuthMethodProvider> GetProvider();
    // Another provider (none: the next GetProvider makes the Google Play one again).
    static void SetProvider(std::shared_ptr<IAuthMethodProvider> provider) { _provider = std::move(provider); }

private:
    static std::shared_ptr<IAuthMethodProvider> _provider;
};

} // namespace VT
