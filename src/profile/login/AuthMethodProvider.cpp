/*
 * Keeps the device's shared sign-in services, made on demand, and turns a Google Play sign-in into
 * a player id and server auth codes. AuthMethodProvider builds its provider over the platform from
 * SignInServices, and the constructor configures and activates that platform. Authenticate then
 * signs the player in, CollectAuthData fills the held code, and GetAuthToken hands it out while
 * asking for the next. A provider without a platform answers with failure or empty values.
 */
#include "profile/login/AuthMethodProvider.h"

#include "core/lifetime/ResetUtility.h"
#include "data/messages/VendorToken.h"
#include "engine/log/Log.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/text/Base64.h"
#include "sdk/signin/SignIn.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace VT {

std::shared_ptr<Sdk::Facebook> SignInServices::_facebook =
    ResetUtility::Register<SignInServices, std::shared_ptr<Sdk::Facebook>>("_facebook");
// Not reset: the provider registered here leaves with its own soft reset.
const IAppleSession* SignInServices::_apple = nullptr;
std::shared_ptr<Sdk::PlayGamesPlatform> SignInServices::_playGames =
    ResetUtility::Register<SignInServices, std::shared_ptr<Sdk::PlayGamesPlatform>>("_playGames");
std::shared_ptr<IAuthMethodProvider> AuthMethodProvider::_provider =
    ResetUtility::Register<AuthMethodProvider, std::shared_ptr<IAuthMethodProvider>>("_provider");

VT_DESCRIBE(SignInServices) {
    VT_FIELD(_facebook).Private();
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

std::shared_ptr<Sdk::PlayGamesPlatform> SignInServices::PlayGames() {
    if (!_playGames) {
        _playGames = std::make_shared<Sdk::PlayGamesPlatform>();
    }
    return _playGames;
}

// A null argument means "none", so the next getter makes a default one. A provider that already
// exists keeps the platform it was built with, so install before the first GetProvider.
void SignInServices::Install(std::shared_ptr<Sdk::Facebook> facebook,
                             std::shared_ptr<Sdk::PlayGamesPlatform> playGames) {
    _facebook = std::move(facebook);
    _playGames = std::move(playGames);
}

std::shared_ptr<IAuthMethodProvider> AuthMethodProvider::GetProvider() {
    if (!_provider) {
        _provider = std::make_shared<GooglePlayAuthMethodProvider>(SignInServices::PlayGames());
    }
    return _provider;
}

GooglePlayAuthMethodProvider::GooglePlayAuthMethodProvider(std::shared_ptr<Sdk::PlayGamesPlatform> platform)
    : _platform(std::move(platform)) {
    if (!_platform) {
        return;
    }
    // Has to come before Activate. The server auth code requested here is what CollectAuthData
    // reads first, and the id token is what GetPlayerId parses.
    _platform->InitializeInstance({.Scopes = {"profile"},
                                   .RequestServerAuthCode = true,
                                   .ForceRefresh = false,
                                   .RequestIdToken = true});
    _platform->SetDebugLogEnabled(true);
    _platform->Activate();
}

bool GooglePlayAuthMethodProvider::Ready() const {
    // Turns false after ClearToken even while the player stays signed in, until another code is
    // held.
    return _platform && _platform->LocalUserAuthenticated() && !_authCode->empty();
}

namespace {

// An auth code is a credential: the log masks it from now on.
void HoldAuthCode(std::string& held, const std::string& code) {
    // An empty code is nothing to mask, but it still replaces the held one below.
    if (!code.empty()) {
        Engine::Log::AddSecret(code);
    }
    held = code;
}

// Asks the platform for a fresh code, which replaces the held one when it arrives.
void RequestAuthCode(Sdk::PlayGamesPlatform& platform, bool reAuthenticate, std::shared_ptr<std::string> held,
                     std::function<void(bool success)> callback) {
    platform.RequestServerAuthCode(
        reAuthenticate, [held = std::move(held), callback = std::move(callback)](bool success, const std::string& code) {
            // Success with an empty code counts as failure: the held code stays and the callback
            // hears false.
            if (success && !code.empty()) {
                HoldAuthCode(*held, code);
            }
            callback(success && !code.empty());
        });
}

} // namespace

std::string GooglePlayAuthMethodProvider::GetPlayerId() const {
    return _platform ? ParseIdToken(_platform->IdToken()) : std::string();
}

// The token has the form header.payload.signature, and the payload is base64url-encoded JSON. In
// "aa.bbbb.cc" the dots are at 2 and 7, so 7 - 2 - 1 = 4 characters are taken; without a second
// dot the rest of the string is.
std::string GooglePlayAuthMethodProvider::ParseIdToken(const std::string& idToken) {
    const std::size_t first = idToken.find('.');
    if (idToken.empty() || first == std::string::npos) {
        return {};
    }
    const std::size_t second = idToken.find('.', first + 1);
    std::string payload =
        idToken.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
    std::ranges::replace(payload, '-', '+');
    std::ranges::replace(payload, '_', '/');
    // Base64url drops the padding, so it is put back: 10 characters get two '=', while 8 get none
    // thanks to the outer % 4.
    payload.append((4 - payload.size() % 4) % 4, '=');
    const std::optional<std::vector<unsigned char>> bytes = Engine::FromBase64(payload);
    if (!bytes) {
        return {};
    }
    // With exceptions off, bad JSON gives a discarded value, which fails the is_object check
    // instead of throwing.
    const nlohmann::json claims = nlohmann::json::parse(bytes->begin(), bytes->end(), nullptr, false);
    if (!claims.is_object()) {
        return {};
    }
    const auto sub = claims.find("sub");
    return sub != claims.end() && sub->is_string() ? sub->get<std::string>() : std::string();
}

std::shared_ptr<DataContainers::GooglePlayVendorToken> GooglePlayAuthMethodProvider::GetAuthToken() {
    auto token = std::make_shared<DataContainers::GooglePlayVendorToken>();
    // Copied before the next request, so an answer that arrives at once cannot change the token
    // being returned.
    token->authCode = *_authCode;
    if (_platform) {
        RequestAuthCode(*_platform, false, _authCode, [](bool) {});
    }
    return token;
}

void GooglePlayAuthMethodProvider::CollectAuthData(std::function<void(bool success)> callback) {
    if (!_platform) {
        callback(false);
        return;
    }
    // The first call takes the code that came with the sign-in. The flag is set even if that code
    // is empty, so a retry asks the platform for a new one, with re-authentication.
    if (!UseAnotherServerAuthCode) {
        HoldAuthCode(*_authCode, _platform->ServerAuthCode());
        UseAnotherServerAuthCode = true;
        callback(!_authCode->empty());
        return;
    }
    RequestAuthCode(*_platform, true, _authCode, std::move(callback));
}

void GooglePlayAuthMethodProvider::Authenticate(std::function<void(bool success, const std::string& error)> callback) {
    if (!_platform) {
        callback(false, "no platform sign-in");
        return;
    }
    _platform->Authenticate(std::move(callback));
}

} // namespace VT
