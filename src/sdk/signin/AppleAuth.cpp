/*
 * Plays the sign-in dialogue from a script. Each manager takes its own copy of a script when it is
 * built, and every request posts a closure to the shared scheduler instead of answering directly.
 * Nothing reaches the game until Update runs those closures in the order they were posted. Both
 * callbacks of a request must be callable, since they are invoked without a check.
 */
#include "sdk/signin/AppleAuth.h"

#include <nlohmann/json.hpp>

#include <utility>

namespace Sdk {
namespace {

// One script for the whole process, built on first use, unlike a state kept per world.
AppleAuthManager::Script& Device() {
    static AppleAuthManager::Script script;
    return script;
}

std::vector<std::uint8_t> Bytes(const std::string& text) {
    return {text.begin(), text.end()};
}

} // namespace

void AppleMessageScheduler::Update() {
    // The queue is emptied before any message runs. A message that posts another one then adds to
    // the new list, not to the one being walked, and cannot keep this loop going forever.
    std::vector<std::function<void()>> due = std::exchange(_pending, {});
    for (std::function<void()>& message : due) {
        message();
    }
}

const char* ToString(AppleRealUserStatus status) {
    switch (status) {
    case AppleRealUserStatus::Unsupported:
        return "Unsupported";
    case AppleRealUserStatus::Unknown:
        return "Unknown";
    case AppleRealUserStatus::LikelyReal:
        return "LikelyReal";
    }
    // Reached only by a value outside the enumerators.
    return "Unknown";
}

std::string AppleError::ToJson() const {
    return nlohmann::json{{"code", Code}, {"domain", Domain}, {"localizedDescription", LocalizedDescription}}.dump();
}

// Missing parts count as empty. For given name "Ada" and family name "Lovelace", Abbreviated gives
// "AL" and Medium gives "Ada Lovelace"; Short prefers the nickname and falls back to "Ada".
std::string ApplePersonName::Format(Style style) const {
    const std::string given = GivenName.value_or("");
    const std::string family = FamilyName.value_or("");
    switch (style) {
    case Style::Short:
        return Nickname.value_or(given);
    case Style::Abbreviated:
        return (given.empty() ? "" : given.substr(0, 1)) + (family.empty() ? "" : family.substr(0, 1));
    case Style::Long:
        if (MiddleName) {
            return given + " " + *MiddleName + " " + family;
        }
        // Without a middle name, Long reads the same as Medium.
        [[fallthrough]];
    case Style::Default:
    case Style::Medium:
        break;
    }
    // The space is added only between two names, so "Ada" alone comes out without a trailing
    // blank.
    return given.empty() || family.empty() ? given + family : given + " " + family;
}

void AppleAuthManager::SetDeviceScript(Script script) {
    Device() = std::move(script);
}

const AppleAuthManager::Script& AppleAuthManager::DeviceScript() {
    return Device();
}

// The device script is copied here; changing it later does not affect this manager.
AppleAuthManager::AppleAuthManager(std::shared_ptr<AppleMessageScheduler> scheduler)
    : AppleAuthManager(std::move(scheduler), Device()) {}

AppleAuthManager::AppleAuthManager(std::shared_ptr<AppleMessageScheduler> scheduler, Script script)
    : _scheduler(std::move(scheduler)), _script(std::move(script)) {}

void AppleAuthManager::LoginWithAppleId(int options, std::function<void(const AppleCredential&)> success,
                                        std::function<void(const AppleError&)> error) {
    _lastLoginOptions = options;
    // The closure captures this copy and not the manager, so the answer can still be delivered
    // after the manager is gone.
    const Script script = _script;
    _scheduler->Post([script, options, success = std::move(success), error = std::move(error)] {
        switch (script.LoginAnswer) {
        case Script::Answer::AppleId: {
            AppleIdCredential credential{.User = script.UserId,
                                         .IdentityToken = Bytes(script.IdentityToken),
                                         .AuthorizationCode = Bytes("apple-authorization-code")};
            // The options are bit flags: 3 asks for both email and name, 1 for the name only.
            // Unrequested fields stay unset and their scopes are left out.
            if ((options & static_cast<int>(AppleLoginOption::IncludeEmail)) != 0) {
                credential.AuthorizedScopes.emplace_back("email");
                credential.Email = "player@example.invalid";
            }
            if ((options & static_cast<int>(AppleLoginOption::IncludeFullName)) != 0) {
                credential.AuthorizedScopes.emplace_back("name");
                credential.FullName = ApplePersonName{.GivenName = "Apple", .FamilyName = "Player"};
            }
            success(credential);
            return;
        }
        case Script::Answer::Password:
            success(ApplePasswordCredential{script.UserId, "saved-password"});
            return;
        case Script::Answer::Other:
            success(AppleOtherCredential{script.UserId});
            return;
        case Script::Answer::Error:
            error(AppleError{1001, "AuthenticationServices.AuthorizationError", "The player cancelled the sign-in"});
            return;
        }
    });
}

void AppleAuthManager::GetCredentialState(const std::string& userId,
                                          std::function<void(AppleCredentialState)> success,
                                          std::function<void(const AppleError&)> error) {
    const Script script = _script;
    _scheduler->Post([script, userId, success = std::move(success), error = std::move(error)] {
        if (script.StateFails) {
            error(AppleError{1000, "AuthenticationServices.AuthorizationError", "No credential state for the user"});
            return;
        }
        // Only the scripted user has the scripted state; any other id is answered with NotFound.
        success(userId == script.UserId ? script.State : AppleCredentialState::NotFound);
    });
}

void AppleAuthManager::SetCredentialsRevokedCallback(std::function<void(const std::string&)> callback) {
    _revoked = std::move(callback);
}

void AppleAuthManager::Revoke(const std::string& reason) {
    if (_revoked) {
        // The callback is copied as it stands now, so replacing it before the next Update does not
        // redirect this message.
        _scheduler->Post([callback = _revoked, reason] { callback(reason); });
    }
}

} // namespace Sdk
