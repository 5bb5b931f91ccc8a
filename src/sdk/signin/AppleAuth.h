#pragma once

// Stand-in for the Apple authentication manager. Its answers are queued on a message scheduler and reach the
// game only when the scheduler is asked to deliver them (once a frame), as the platform's own plugin does.
// What the player and the platform answer comes from the device's script. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace Sdk {

// Holds the manager's answers until Update delivers them.
class AppleMessageScheduler {
public:
    void Post(std::function<void()> message) { _pending.push_back(std::move(message)); }
    // Delivers every answer queued so far; answers queued while delivering wait for the next call.
    void Update();
    bool HasPending() const { return !_pending.empty(); }

private:
    std::vector<std::function<void()>> _pending;
};

enum class AppleCredentialState : std::uint8_t { Revoked, Authorized, NotFound, Transferred };
enum class AppleRealUserStatus : std::uint8_t { Unsupported, Unknown, LikelyReal };
const char* ToString(AppleRealUserStatus status);

struct AppleError {
    int Code = 0;
    std::string Domain;
    std::string LocalizedDescription;
    std::string ToJson() const;
};

struct ApplePersonName {
    std::optional<std::string> GivenName;
    std::optional<std::string> MiddleName;
    std::optional<std::string> FamilyName;
    std::optional<std::string> Nickname;
    std::shared_ptr<const ApplePersonName> PhoneticRepresentation;
    enum class Style : std::uint8_t { Default, Short, Medium, Long, Abbreviated };
    std::string Format(Style style) const;
};

struct AppleIdCredential {
    std::string User;
    std::vector<std::uint8_t> IdentityToken;
    std::vector<std::uint8_t> AuthorizationCode;
    std::optional<std::string> State;
    std::vector<std::string> AuthorizedScopes;
    std::optional<std::string> Email;
    std::optional<ApplePersonName> FullName;
    AppleRealUserStatus RealUserStatus = AppleRealUserStatus::Unknown;
};

struct ApplePasswordCredential {
    std::string User;
    std::string Password;
};

// An answer of a kind the game does not know.
struct AppleOtherCredential {
    std::string User;
};

using AppleCredential = std::variant<AppleIdCredential, ApplePasswordCredential, AppleOtherCredential>;

enum class AppleLoginOption : std::uint8_t { None = 0, IncludeFullName = 1, IncludeEmail = 2 };

class AppleAuthManager {
public:
    struct Script {
        // The device offers Sign in with Apple at all; this platform does not.
        bool Supported = false;
        // The player's sign-in: an Apple ID, a saved password, an unknown credential, or an error.
        enum class Answer : std::uint8_t { AppleId, Password, Other, Error } LoginAnswer = Answer::AppleId;
        std::string UserId = "apple-user";
        std::string IdentityToken = "apple-identity-token";
        // The state the platform reports for the stored user; an error instead when StateFails.
        AppleCredentialState State = AppleCredentialState::Authorized;
        bool StateFails = false;
    };

    // The script of the device the game runs on; a manager made later follows it.
    static void SetDeviceScript(Script script);
    static const Script& DeviceScript();

    explicit AppleAuthManager(std::shared_ptr<AppleMessageScheduler> scheduler);
    AppleAuthManager(std::shared_ptr<AppleMessageScheduler> scheduler, Script script);

    bool IsCurrentPlatformSupported() const { return _script.Supported; }
    void LoginWithAppleId(int options, std::function<void(const AppleCredential&)> success,
                          std::function<void(const AppleError&)> error);
    void GetCredentialState(const std::string& userId, std::function<void(AppleCredentialState)> success,
                            std::function<void(const AppleError&)> error);
    // Called when the platform revokes the player's credentials; the platform keeps only the last one set.
    void SetCredentialsRevokedCallback(std::function<void(const std::string& reason)> callback);
    // The platform revokes the credentials, as when the player removes the game from the Apple ID's list.
    void Revoke(const std::string& reason);
    int LastLoginOptions() const { return _lastLoginOptions; }

private:
    std::shared_ptr<AppleMessageScheduler> _scheduler;
    Script _script;
    std::function<void(const std::string&)> _revoked;
    int _lastLoginOptions = 0;
};

} // namespace Sdk
