#include "profile/login/AuthMethodProvider.h"

#include "core/lifetime/ResetUtility.h"
#include "data/messages/VendorToken.h"
#include "engine/log/Log.h"
#include "engine/reflect/TypeBuilder.h"
#include "sdk/signin/SignIn.h"

#include <utility>

namespace VT {

std::shared_ptr<Sdk::Facebook> SignInServices::_facebook =
    ResetUtility::Register<SignInServices, std::shared_ptr<Sdk::Facebook>>("_facebook");
std::shared_ptr<Sdk::AppleSignIn> SignInServices::_apple =
    ResetUtility::Register<SignInServices, std::shared_ptr<Sdk::AppleSignIn>>("_apple");
std::shared_ptr<Sdk::PlayGamesPlatform> SignInServices::_playGames =
    ResetUtility::Register<SignInServices, std::shared_ptr<Sdk::PlayGamesPlatform>>("_playGames");
std::shared_ptr<IAuthMethodProvider> AuthMethodProvider::_provider =
    ResetUtility::Register<AuthMethodProvider, std::shared_ptr<IAuthMethodProvider>>("_provider");

VT_DESCRIBE(SignInServices) {
    VT_FIELD(_facebook).Private();
    VT_FIELD(_apple).Private();
    VT_FIELD(_playGames).Private();
}

VT_DESCRIBE(AuthMethodProvider) {
    VT_FIELD(_provider).Private();
}

std::shared_ptr<Sdk::Facebook> SignInServices::Facebook() {
    if (!_facebook) {
        _facebook = std::make_shared<Sdk::Facebook>();
    }
    return _facebook;
}

std::shared_ptr<Sdk::AppleSignIn> SignInServices::Apple() {
    if (!_apple) {
        _apple = std::make_shared<Sdk::AppleSignIn>();
    }
    return _apple;
}

std::shared_ptr<Sdk::PlayGamesPlatform> SignInServices::PlayGames() {
    if (!_playGames) {
        _playGames = std::make_shared<Sdk::PlayGamesPlatform>();
    }
    return _playGames;
}

void SignInServices::Install(std::shared_ptr<Sdk::Facebook> facebook, std::shared_ptr<Sdk::AppleSignIn> apple,
                             std::shared_ptr<Sdk::PlayGamesPlatform> playGames) {
    _facebook = std::move(facebook);
    _apple = std::move(apple);
    _playGames = std::move(playGames);
}

std::shared_ptr<IAuthMethodProvider> AuthMethodProvider::GetProvider() {
    if (!_provider) {
        _provider = std::make_shared<GooglePlayAuthMethodProvider>(SignInServices::PlayGames());
    }
    return _provider;
}

GooglePlayAuthMethodProvider::GooglePlayAuthMethodProvider(std::shared_ptr<Sdk::PlayGamesPlatform> platform)
    : _platform(std::move(platform)) {}

bool GooglePlayAuthMethodProvider::Ready() const {
    return _platform && _platform->LocalUserAuthenticated() && !_authCode->empty();
}

std::string GooglePlayAuthMethodProvider::GetPlayerId() const {
    return _platform ? _platform->PlayerId() : std::string();
}

std::shared_ptr<DataContainers::GooglePlayVendorToken> GooglePlayAuthMethodProvider::GetAuthToken() {
    auto token = std::make_shared<DataContainers::GooglePlayVendorToken>();
    token->authCode = *_authCode;
    CollectAuthData([](bool) {});
    return token;
}

void GooglePlayAuthMethodProvider::CollectAuthData(std::function<void(bool success)> callback) {
    if (!_platform) {
        callback(false);
        return;
    }
    _platform->RequestServerAuthCode(
        [code = _authCode, callback = std::move(callback)](bool success, const std::string& text) {
            if (success && !text.empty()) {
                // An auth code is a credential: the log masks it from now on.
                Engine::Log::AddSecret(text);
                *code = text;
            }
            callback(success && !text.empty());
        });
}

void GooglePlayAuthMethodProvider::Authenticate(std::function<void(bool success, const std::string& error)> callback) {
    if (!_platform) {
        callback(false, "no platform sign-in");
        return;
    }
    _platform->Authenticate(std::move(callback));
}

} // namespace VT
