#pragma once

// Stand-ins for the social and platform sign-in SDKs and the device's identifier. Each answers as its
// script says: signed in, not signed in, cancelled by the player, failed, and late (after some seconds of
// game time). Main thread only.

#include "engine/reflect/HandlerList.h"

#include <compare>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Sdk {

enum class SignInOutcome : std::uint8_t {
    SignedIn,    // the player is (or gets) signed in
    NotSignedIn, // no session, and none is made
    Cancelled,   // the player dismissed the sign-in
    Failed,      // the SDK cannot start or cannot hand out credentials
};

// Runs the answer now, or in the first frame `delaySeconds` of game time later (a late answer). Without a
// task scheduler on the thread the answer runs now.
void AnswerAfter(double delaySeconds, std::function<void()> answer);

// The Facebook sign-in.
// A social-network user.
struct UserData {
    std::string Id;
    std::string Name;
    friend bool operator==(const UserData&, const UserData&) = default;
    friend auto operator<=>(const UserData&, const UserData&) = default;
};

class Facebook {
public:
    static constexpr std::string_view ShouldLogoutOnStartupKey = "fb_should_logout_on_startup";

    struct Script {
        SignInOutcome Outcome = SignInOutcome::NotSignedIn;
        double DelaySeconds = 0;
        // The SDK is already initialised and holds the session when the game starts (signed in only).
        bool SessionAtStart = false;
        // Initialising finds no session: only the player's sign-in makes one (signed in only).
        bool SignInNeeded = false;
        bool UserDataFails = false;
        std::string AccessToken = "facebook-access-token";
        std::string UserId = "facebook-user";
        std::string UserName = "Facebook Player";
        // The player's friends on the network, and whether asking for them fails.
        std::vector<UserData> Friends;
        bool FriendListFails = false;
    };

    explicit Facebook(Script script);
    Facebook() : Facebook(Script{}) {}

    // The SDK holds a logged-in session.
    bool IsLoggedInEnvironment() const { return _loggedIn; }
    // Answers at once when already initialised; a failed SDK answers false.
    void Initialize(std::function<void(bool success)> callback);
    bool IsInitialized() const { return _initialized; }
    // The player's (or the given user's) id and name.
    void GetUserData(std::optional<std::string> userId,
                     std::function<void(bool success, const std::string& id, const std::string& name)> callback);
    // The preference "fb_should_logout_on_startup" = 1.
    bool MustLogoutOnStartup() const;
    void SetMustLogoutOnStartup(bool value);
    void Logout() { SetLoggedIn(false); }
    enum class LoginResult : std::uint8_t { SignedIn, Cancelled, Error };
    // The player's sign-in with the read permissions asked: signed in as the script says, else cancelled by the
    // player or failed.
    void LogInWithReadPermissions(std::vector<std::string> permissions, std::function<void(LoginResult)> callback);
    // The read permissions of the last sign-in asked for.
    const std::vector<std::string>& AskedPermissions() const { return _askedPermissions; }
    // Raised with the new value each time the session starts or ends.
    Engine::Event<void(bool loggedIn)> OnLoggedInChanged;
    // The Graph request "/me/friends": the player's friends on the network, or the request's error text. Fails
    // without a session.
    void GetFriendList(
        std::function<void(bool success, const std::vector<UserData>& users, const std::string& error)> callback);
    // The current access token; none without a session.
    std::optional<std::string> Token() const;
    void SetAutoLogAppEventsEnabled(bool enabled) { _autoLogAppEvents = enabled; }
    bool AutoLogAppEventsEnabled() const { return _autoLogAppEvents; }

private:
    Script _script;
    bool _initialized = false;
    bool _loggedIn = false;
    bool _autoLogAppEvents = false;
    std::vector<std::string> _askedPermissions;

    void SetLoggedIn(bool loggedIn);
};

// The platform's game service (Google Play Games): the player's sign-in and its server auth codes.
class PlayGamesPlatform {
public:
    struct Script {
        // SignedIn: sign-in and auth codes succeed. NotSignedIn and Cancelled: the sign-in answers a failure
        // ("SignInRequired", "Canceled"). Failed: the sign-in succeeds but no auth code is ever handed out.
        SignInOutcome Outcome = SignInOutcome::NotSignedIn;
        double DelaySeconds = 0;
        // The platform signed the player in silently before the game asked.
        bool SignedInAtStart = false;
        std::string PlayerId = "play-player";
        // The id token's text; empty: a token whose payload holds {"sub": PlayerId}.
        std::string IdToken;
        // Fresh server auth codes are answered as a success that carries no code.
        bool EmptyFreshCodes = false;
    };

    explicit PlayGamesPlatform(Script script);
    PlayGamesPlatform() : PlayGamesPlatform(Script{}) {}

    // What the game asks of the sign-in: without a server auth code or an id token asked for, none is handed out.
    struct ClientConfiguration {
        std::vector<std::string> Scopes;
        bool RequestServerAuthCode = false;
        bool ForceRefresh = false;
        bool RequestIdToken = false;
    };

    void InitializeInstance(ClientConfiguration configuration);
    void SetDebugLogEnabled(bool enabled) { _debugLog = enabled; }
    // Makes this the engine's social platform.
    void Activate() { _activated = true; }
    const ClientConfiguration& Configuration() const { return _configuration; }
    bool DebugLogEnabled() const { return _debugLog; }
    bool Activated() const { return _activated; }

    void Authenticate(std::function<void(bool success, const std::string& error)> callback);
    // A new one-time server auth code; none on failure. With reAuthenticate the platform signs the player in
    // again before handing it out.
    void RequestServerAuthCode(bool reAuthenticate, std::function<void(bool success, const std::string& code)> callback);
    // The server auth code the sign-in handed out; empty while signed out or when none is handed out.
    std::string ServerAuthCode() const;
    // The signed-in player's id token (a JWT); empty while signed out.
    std::string IdToken() const;
    // The platform social API's local user.
    bool LocalUserAuthenticated() const { return _authenticated; }
    std::string PlayerId() const { return _authenticated ? _script.PlayerId : std::string(); }
    int AuthCodeRequests() const { return _authCodeRequests; }
    int ReAuthenticatedCodeRequests() const { return _reAuthenticatedRequests; }

private:
    Script _script;
    ClientConfiguration _configuration;
    bool _debugLog = false;
    bool _activated = false;
    bool _authenticated = false;
    int _authCodeRequests = 0;
    int _reAuthenticatedRequests = 0;
};

// The device's unique identifier: made once (a random UUID) and kept in the preferences, so it stays the
// same for every later start. It identifies the player's account: never log it.
class DeviceIdentifier {
public:
    static constexpr std::string_view PrefsKey = "vt_device_unique_identifier";
    static std::string DeviceUniqueIdentifier();
};

} // namespace Sdk
