/*
 * Plays the social sign-in, the game-service sign-in and the device identifier from scripts held
 * in memory. Requests with a callback go through AnswerAfter, which runs the answer inside the
 * call or starts a coroutine that waits in game time; only Initialize on an already initialised
 * Facebook skips it. The session flags and the script are read when the answer runs, so a logout
 * during the wait changes the result. A waiting answer holds a plain pointer to its object, so
 * that object has to outlive it.
 */
#include "sdk/signin/SignIn.h"

#include "engine/log/Log.h"
#include "engine/math/Uuid.h"
#include "engine/resources/PlayerPrefs.h"
#include "engine/tasks/TaskScheduler.h"
#include "engine/text/Base64.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <memory>
#include <utility>

namespace Sdk {
namespace {

// The answer is taken by value so that it lives in the coroutine's own frame; a reference would
// dangle once AnswerAfter returns during the wait.
Engine::Task<> AnswerLater(double delaySeconds, std::function<void()> answer) {
    co_await Engine::WaitForSeconds(delaySeconds);
    answer();
}

} // namespace

void AnswerAfter(double delaySeconds, std::function<void()> answer) {
    Engine::TaskScheduler* scheduler = Engine::TaskScheduler::Current();
    // On this path the answer runs before AnswerAfter returns, so a caller's callback can run
    // before the request that took it has returned.
    if (delaySeconds <= 0 || !scheduler) {
        answer();
        return;
    }
    scheduler->Start(AnswerLater(delaySeconds, std::move(answer)));
}

Facebook::Facebook(Script script) : _script(std::move(script)) {
    // Both conditions are needed: SessionAtStart with Cancelled starts uninitialised and logged
    // out. The flags are set directly because no handler can be attached to OnLoggedInChanged
    // during construction.
    if (_script.SessionAtStart && _script.Outcome == SignInOutcome::SignedIn) {
        _initialized = true;
        _loggedIn = true;
    }
}

void Facebook::Initialize(std::function<void(bool success)> callback) {
    // This path ignores DelaySeconds and leaves the session alone: after a Logout it still answers
    // true, and the player stays logged out.
    if (_initialized) {
        callback(true);
        return;
    }
    AnswerAfter(_script.DelaySeconds, [this, callback = std::move(callback)] {
        if (_script.Outcome == SignInOutcome::Failed) {
            callback(false);
            return;
        }
        _initialized = true;
        // The session changes before the callback runs, so the callback already sees the new
        // state. SignedIn with SignInNeeded answers true but leaves no session.
        SetLoggedIn(_script.Outcome == SignInOutcome::SignedIn && !_script.SignInNeeded);
        callback(true);
    });
}

void Facebook::GetUserData(std::optional<std::string> userId,
                           std::function<void(bool success, const std::string& id, const std::string& name)> callback) {
    AnswerAfter(_script.DelaySeconds, [this, userId = std::move(userId), callback = std::move(callback)] {
        if (_script.UserDataFails || !_loggedIn) {
            callback(false, {}, {});
            return;
        }
        // A given user id is handed back as it came, while the name is the script's whichever user
        // was asked for.
        callback(true, userId.value_or(_script.UserId), _script.UserName);
    });
}

void Facebook::SetLoggedIn(bool loggedIn) {
    // The new value is stored before the event is raised, so handlers that query the session see
    // it. Setting the same value again raises nothing.
    if (std::exchange(_loggedIn, loggedIn) != loggedIn) {
        OnLoggedInChanged.Invoke(loggedIn);
    }
}

void Facebook::LogInWithReadPermissions(std::vector<std::string> permissions,
                                        std::function<void(LoginResult)> callback) {
    // Recorded at the time of asking, whatever the outcome and before any delay.
    _askedPermissions = std::move(permissions);
    AnswerAfter(_script.DelaySeconds, [this, callback = std::move(callback)] {
        switch (_script.Outcome) {
        case SignInOutcome::SignedIn:
            // A successful sign-in also counts as initialisation, so a later Initialize answers at
            // once.
            _initialized = true;
            SetLoggedIn(true);
            callback(LoginResult::SignedIn);
            return;
        case SignInOutcome::Cancelled:
            callback(LoginResult::Cancelled);
            return;
        case SignInOutcome::NotSignedIn:
        case SignInOutcome::Failed:
            break;
        }
        callback(LoginResult::Error);
    });
}

void Facebook::GetFriendList(
    std::function<void(bool success, const std::vector<UserData>& users, const std::string& error)> callback) {
    AnswerAfter(_script.DelaySeconds, [this, callback = std::move(callback)] {
        // The session is checked first, so without one the token error is given even when
        // FriendListFails is set.
        if (!_loggedIn) {
            callback(false, {}, "An active access token must be used to query information about the current user.");
            return;
        }
        if (_script.FriendListFails) {
            callback(false, {}, "The friend list could not be read.");
            return;
        }
        callback(true, _script.Friends, {});
    });
}

bool Facebook::MustLogoutOnStartup() const {
    return Engine::PlayerPrefs::GetInt(ShouldLogoutOnStartupKey, 0) == 1;
}

void Facebook::SetMustLogoutOnStartup(bool value) {
    Engine::PlayerPrefs::SetInt(ShouldLogoutOnStartupKey, value ? 1 : 0);
}

std::optional<std::string> Facebook::Token() const {
    return _loggedIn ? std::optional<std::string>(_script.AccessToken) : std::nullopt;
}

PlayGamesPlatform::PlayGamesPlatform(Script script) : _script(std::move(script)) {
    _authenticated = _script.SignedInAtStart && _script.Outcome != SignInOutcome::NotSignedIn &&
                     _script.Outcome != SignInOutcome::Cancelled;
}

void PlayGamesPlatform::Authenticate(std::function<void(bool success, const std::string& error)> callback) {
    AnswerAfter(_script.DelaySeconds, [this, callback = std::move(callback)] {
        switch (_script.Outcome) {
        case SignInOutcome::SignedIn:
        case SignInOutcome::Failed:
            _authenticated = true;
            callback(true, {});
            return;
        case SignInOutcome::Cancelled:
            callback(false, "Canceled");
            return;
        case SignInOutcome::NotSignedIn:
            break;
        }
        callback(false, "SignInRequired");
    });
}

void PlayGamesPlatform::InitializeInstance(ClientConfiguration configuration) {
    _configuration = std::move(configuration);
}

void PlayGamesPlatform::RequestServerAuthCode(bool reAuthenticate,
                                              std::function<void(bool success, const std::string& code)> callback) {
    // The number is taken when the code is asked for, so codes follow the order of the requests
    // even when answered late. A request that fails uses up its number too.
    const int number = ++_authCodeRequests;
    if (reAuthenticate) {
        ++_reAuthenticatedRequests;
    }
    AnswerAfter(_script.DelaySeconds, [this, number, callback = std::move(callback)] {
        if (!_authenticated || !_configuration.RequestServerAuthCode || _script.Outcome == SignInOutcome::Failed) {
            callback(false, {});
            return;
        }
        callback(true, _script.EmptyFreshCodes ? std::string() : "play-auth-code-" + std::to_string(number));
    });
}

std::string PlayGamesPlatform::ServerAuthCode() const {
    if (!_authenticated || !_configuration.RequestServerAuthCode || _script.Outcome == SignInOutcome::Failed) {
        return {};
    }
    // Fresh codes count from 1, so number 0 tells the sign-in's own code apart from them.
    return "play-auth-code-0";
}

std::string PlayGamesPlatform::IdToken() const {
    if (!_authenticated || !_configuration.RequestIdToken) {
        return {};
    }
    if (!_script.IdToken.empty()) {
        return _script.IdToken;
    }
    // For the id "abc" the payload is 13 bytes, which encode to 20 characters; dropping the two
    // padding signs leaves 18.
    const std::string payload = nlohmann::json{{"sub", _script.PlayerId}}.dump();
    std::string encoded = Engine::ToBase64(std::vector<unsigned char>(payload.begin(), payload.end()));
    // The token's segments are base64url without padding.
    std::erase(encoded, '=');
    std::ranges::replace(encoded, '+', '-');
    std::ranges::replace(encoded, '/', '_');
    return "eyJhbGciOiJSUzI1NiJ9." + encoded + ".c2lnbmF0dXJl";
}

std::string DeviceIdentifier::DeviceUniqueIdentifier() {
    std::string id = Engine::PlayerPrefs::GetString(PrefsKey);
    if (id.empty()) {
        id = Engine::Uuid::NewV4().ToString();
        Engine::PlayerPrefs::SetString(PrefsKey, id);
        // Saved at once, because an identifier lost before the next save would be replaced by a
        // different one at the next start.
        Engine::PlayerPrefs::Save();
    }
    // Registered on each call and not only when made, since an identifier read from the
    // preferences is new to this run's log.
    Engine::Log::AddSecret(id);
    return id;
}

} // namespace Sdk
