/*
 * Runs AppleSignIn against a scripted Apple manager and checks its callbacks, its events, its
 * signed-in state and where it leaves the player's credentials. A test installs a device script,
 * takes the provider, initializes it, makes a request and then runs a frame, because the manager's
 * answers are queued until one is delivered. The user id lives in the preferences and the token in
 * the protected store. Both outlive the provider, so tests that restart it must seed or clear them
 * deliberately. The last test exercises the protected store by itself.
 */
#include "profile/login/SocialNetworks.h"

#include "core/lifetime/ResetUtility.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/resources/Paths.h"
#include "engine/resources/PlayerPrefs.h"
#include "engine/time/Clock.h"
#include "sdk/signin/ProtectedStore.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace VT::Social {
namespace {

using Script = Sdk::AppleAuthManager::Script;
using Sdk::AppleCredentialState;

class AppleSignInTest : public ::testing::Test {
protected:
    // The data path is set first so that the preferences and the protected store write under this
    // test's own temporary directory.
    void SetUp() override {
        Engine::Paths::SetPersistentDataPath(_dir.Path().string());
        Use({.Supported = true});
    }
    // The provider is dropped before the device script is cleared. The data path is cleared last,
    // so that Save still writes the emptied preferences into the temporary directory.
    void TearDown() override {
        ResetUtility::Reset();
        Engine::PlayerPrefs::DeleteAll();
        Engine::PlayerPrefs::Save();
        Sdk::AppleAuthManager::SetDeviceScript({});
        Engine::Paths::SetPersistentDataPath("");
    }
    static void Use(Script script) {
        Sdk::AppleAuthManager::SetDeviceScript(std::move(script));
    }
    void Frame() { _runtime.RunFrames(1, 1.0 / 60); }
    // A fresh provider, as after a restart.
    static AppleSignIn& Restart() {
        // The reset drops the current provider, so a reference taken before this call must not be
        // used afterwards. Preferences and stored credentials stay, as they would on a device.
        ResetUtility::Reset();
        return AppleSignIn::Instance();
    }
    static std::string PrefsText() {
        // Saving first puts pending values into the file, so the text read back is what would
        // really reach the disk.
        Engine::PlayerPrefs::Save();
        std::ifstream in(std::filesystem::path(Engine::Paths::PersistentDataPath()) / Engine::PlayerPrefs::FileName);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Declared before the runtime, so the directory is destroyed after it.
    Engine::Testing::TempDir _dir;
    Engine::Runtime _runtime{std::make_shared<Engine::ManualClock>()};
};

// Counts what a provider raises from the moment of construction. The delegates capture this, so
// the object must stay where it was built and not be copied or moved.
struct Observed {
    int started = 0;
    int errors = 0;
    int logouts = 0;
    std::vector<std::pair<bool, bool>> changes;
    Engine::Delegate<void()> onStarted{[this] { ++started; }};
    Engine::Delegate<void()> onError{[this] { ++errors; }};
    Engine::Delegate<void()> onLogout{[this] { ++logouts; }};
    Engine::Delegate<void(AppleSignIn*, bool, bool)> onChange{
        [this](AppleSignIn*, bool old, bool now) { changes.emplace_back(old, now); }};
    explicit Observed(AppleSignIn& provider) {
        provider.StartedLogin += onStarted;
        provider.LoginError += onError;
        provider.OnLogout += onLogout;
        provider.IsLoggedInObservation += onChange;
    }
};

// Login still raises StartedLogin and then LoginError when the platform is unsupported, but the
// login callback is not called. A caller has to watch the event to learn of this failure.
TEST_F(AppleSignInTest, AnUnsupportedPlatformFailsInitializeAndEveryLogin) {
    Use({.Supported = false});
    AppleSignIn& provider = AppleSignIn::Instance();
    Observed seen(provider);
    std::optional<bool> initialized;
    provider.Initialize([&](bool success) { initialized = success; });
    EXPECT_EQ(initialized, false);
    EXPECT_FALSE(provider.IsInitialized());

    Engine::LogCapture log;
    std::optional<bool> loggedIn;
    provider.Login([&](bool success) { loggedIn = success; });
    // Gives a queued answer the chance to arrive, so the missing callback below is not just a late
    // one.
    Frame();
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error,
                             "[Login :: AppleSignIn] Can't login because Apple sign in isn't initialized"));
    EXPECT_EQ(seen.started, 1);
    EXPECT_EQ(seen.errors, 1);
    EXPECT_FALSE(loggedIn.has_value()) << "no callback after the not-initialized line";
}

// What each kind of answer to the player's sign-in leaves behind.
TEST_F(AppleSignInTest, TheSignInAnswerDecidesTokenStateAndCallback) {
    using Answer = Script::Answer;
    // An empty callback means that the login callback must not run at all, which differs from
    // running with false. The logged text is what follows the provider's common prefix.
    struct Case {
        Answer answer;
        std::optional<bool> callback;
        bool signedIn;
        std::string logged;
    };
    const std::vector<Case> cases = {
        {Answer::AppleId, true, true, "received apple userid apple-user"},
        {Answer::Password, std::nullopt, false, "Cant find IAppleIDCredential in Apple response"},
        {Answer::Other, std::nullopt, false, "Unknown credentials for user apple-user"},
        {Answer::Error, false, false, "Sign in with Apple failed {"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.answer));
        // The checks below search for the middle of this token, so a partly written token would be
        // found too. Its length is 4 + 16 + 4 = 24 characters, the count the log line must give in
        // place of the text.
        Use({.Supported = true, .LoginAnswer = c.answer, .IdentityToken = "eyJ.apple-secret-jwt.sig"});
        AppleSignIn& provider = Restart();
        provider.Initialize(nullptr);
        // Subscribed after Initialize, so the counts cover the login alone.
        Observed seen(provider);
        Engine::LogCapture log;
        std::optional<bool> result;
        provider.Login([&](bool success) { result = success; });
        EXPECT_FALSE(result.has_value()) << "answers wait for the frame's delivery";
        Frame();
        EXPECT_EQ(result, c.callback);
        EXPECT_EQ(provider.IsAuthentificated(), c.signedIn);
        EXPECT_EQ(provider.IsLoggedIn(), c.signedIn);
        EXPECT_EQ(seen.errors, c.signedIn ? 0 : 1);
        // The flag follows the arrival of a credential, not the sign-in: Password and Other leave
        // it true although the player is not signed in. Each case has a fresh provider, so no
        // earlier case can have set it.
        EXPECT_EQ(provider.SendLoggedFromUIAnalytic, c.answer != Answer::Error);
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "[Login :: AppleSignIn] " + c.logged));
        if (c.signedIn) {
            EXPECT_EQ(provider.Token(), "eyJ.apple-secret-jwt.sig");
            EXPECT_EQ(seen.changes, (std::vector<std::pair<bool, bool>>{{false, true}}));
            EXPECT_EQ(AppleSignIn::AppleUserId(), "apple-user");
            EXPECT_EQ(Sdk::ProtectedStore::Get(AppleSignIn::APPLE_JWT_KEY), "eyJ.apple-secret-jwt.sig");
            EXPECT_TRUE(log.Contains("<b>Identity token:</b> 24 bytes"));
        }
        EXPECT_EQ(PrefsText().find("apple-secret-jwt"), std::string::npos) << "the token stays out of the prefs";
        for (const Engine::LogEntry& entry : log.Entries()) {
            EXPECT_EQ(entry.Message.find("apple-secret-jwt"), std::string::npos) << entry.Message;
        }
        // Without this the next case's Initialize would find the stored user and ask for its state
        // alongside the login under test.
        AppleSignIn::DeleteCredentials();
    }
}

// A start with a stored user asks the platform whether that user still signs in.
TEST_F(AppleSignInTest, AStoredUserIsCheckedAtStart) {
    struct Case {
        AppleCredentialState state;
        bool fails;
        bool signedIn;
        std::string token;
    };
    // A definite answer other than Authorized clears the token. In the last row the query itself
    // fails, which proves nothing about the user: the token is kept, but the player is not signed
    // in.
    const std::vector<Case> cases = {
        {AppleCredentialState::Authorized, false, true, "stored-jwt"},
        {AppleCredentialState::Revoked, false, false, ""},
        {AppleCredentialState::NotFound, false, false, ""},
        {AppleCredentialState::Transferred, false, false, ""},
        {AppleCredentialState::Authorized, true, false, "stored-jwt"},
    };
    for (const Case& c : cases) {
        // The last digit separates the two Authorized rows, which would otherwise print the same
        // trace.
        SCOPED_TRACE(static_cast<int>(c.state) * 10 + c.fails);
        Use({.Supported = true, .State = c.state, .StateFails = c.fails});
        // Both values are written again for each case, since a refused user in the case before
        // loses its token.
        Engine::PlayerPrefs::SetString(AppleSignIn::APPLE_USER_ID_KEY, "apple-user");
        Sdk::ProtectedStore::Set(AppleSignIn::APPLE_JWT_KEY, "stored-jwt");
        AppleSignIn& provider = Restart();
        Engine::LogCapture log;
        std::optional<bool> initialized;
        provider.Initialize([&](bool success) { initialized = success; });
        // Initialize reports success before the stored user's state is known; the signed-in state
        // settles in the next frame.
        EXPECT_EQ(initialized, true);
        Frame();
        EXPECT_EQ(provider.IsLoggedIn(), c.signedIn);
        EXPECT_EQ(provider.IsAuthentificated(), c.signedIn);
        EXPECT_EQ(provider.Token(), c.token);
        EXPECT_EQ(log.Contains("[Login :: AppleSignIn] Error while trying to get credential state "), c.fails);
        // An authorized stored user comes with no credential object, so the log names the user id
        // instead.
        EXPECT_EQ(log.Contains("[Login :: AppleSignIn] NO CREDENTIALS RECEIVED\nProbably credential status for "
                               "apple-user was Authorized"),
                  c.signedIn);
    }
}

// Logout answers before it returns and empties both stores, while Token() still gives the old
// text. Code that needs to know about the session must ask IsLoggedIn, not test the token for
// emptiness.
TEST_F(AppleSignInTest, LogoutForgetsTheStoredCredentialsButKeepsTheTokenText) {
    AppleSignIn& provider = AppleSignIn::Instance();
    provider.Initialize(nullptr);
    provider.Login(nullptr);
    Frame();
    ASSERT_TRUE(provider.IsLoggedIn());
    Observed seen(provider);
    std::optional<bool> result;
    provider.Logout([&](bool success) { result = success; });
    EXPECT_EQ(result, true);
    EXPECT_EQ(seen.logouts, 1);
    EXPECT_EQ(seen.changes, (std::vector<std::pair<bool, bool>>{{true, false}}));
    EXPECT_EQ(provider.Token(), "apple-identity-token");
    EXPECT_FALSE(Engine::PlayerPrefs::HasKey(AppleSignIn::APPLE_USER_ID_KEY));
    EXPECT_FALSE(Sdk::ProtectedStore::Get(AppleSignIn::APPLE_JWT_KEY).has_value());

    provider.Logout(nullptr);
    EXPECT_EQ(seen.logouts, 1) << "signed out already";
}

TEST_F(AppleSignInTest, QuickLoginAsksTheLinkingOnlyWhenAuthenticatedAndListened) {
    AppleSignIn& provider = AppleSignIn::Instance();
    provider.Initialize(nullptr);
    int raised = 0;
    // Plays the linking's part when no other profile holds the identity, by running the action it
    // is handed.
    Engine::Delegate<void(std::function<void()>)> onQuick{[&](const std::function<void()>& fallback) {
        ++raised;
        fallback();
    }};
    int fallbacks = 0;
    // The first call has neither a listener nor a session and the second has a listener but no
    // session. Both drop the action, so the final count of one comes from the third call.
    provider.QuickLogin([&] { ++fallbacks; });
    provider.OnQuickLogin += onQuick;
    provider.QuickLogin([&] { ++fallbacks; });
    EXPECT_EQ(raised, 0) << "not signed in";
    provider.Login(nullptr);
    Frame();
    provider.QuickLogin([&] { ++fallbacks; });
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(fallbacks, 1);
}

TEST_F(AppleSignInTest, TheSignOutFlagIsKeptAsOneOrZero) {
    AppleSignIn& provider = AppleSignIn::Instance();
    EXPECT_FALSE(provider.MustLogoutOnStartup());
    provider.MustLogoutOnStartup(true);
    // The default of -1 tells a missing key from a stored 0.
    EXPECT_EQ(Engine::PlayerPrefs::GetInt(AppleSignIn::ShouldLogoutOnStartupKey, -1), 1);
    AppleSignIn& restarted = Restart();
    EXPECT_TRUE(restarted.MustLogoutOnStartup());
    // Just the value 1 reads as true, so 2 does not request a sign-out.
    Engine::PlayerPrefs::SetInt(AppleSignIn::ShouldLogoutOnStartupKey, 2);
    EXPECT_FALSE(restarted.MustLogoutOnStartup());
    restarted.MustLogoutOnStartup(false);
    EXPECT_EQ(Engine::PlayerPrefs::GetInt(AppleSignIn::ShouldLogoutOnStartupKey, -1), 0);
}

TEST_F(AppleSignInTest, TheProtectedStoreIsTheOwnersAloneAndSurvivesDamage) {
    ASSERT_TRUE(Sdk::ProtectedStore::Set("k", "v"));
    const auto path = std::filesystem::path(_dir.Path()) / Sdk::ProtectedStore::FileName;
    const auto perms = std::filesystem::status(path).permissions();
    // The mask ignores the owner's bits and requires every group and other bit to be clear.
    EXPECT_EQ(perms & (std::filesystem::perms::group_all | std::filesystem::perms::others_all),
              std::filesystem::perms::none);
    // The temporary stream closes at the end of this statement, so the broken text is on disk
    // before Get reads it. Get then answers nothing, and the next Set replaces the file with a
    // readable one.
    std::ofstream(path, std::ios::trunc) << "{not json";
    EXPECT_FALSE(Sdk::ProtectedStore::Get("k").has_value());
    EXPECT_TRUE(Sdk::ProtectedStore::Set("k", "w"));
    EXPECT_EQ(Sdk::ProtectedStore::Get("k"), "w");
}

} // namespace
} // namespace VT::Social
