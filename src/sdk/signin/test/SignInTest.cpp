/*
 * Checks that the device identifier persists with its data folder, that late answers wait for game
 * time, and that each scripted outcome gives the expected sign-in results. The delay test needs a
 * runtime to advance frames, while the outcome test uses no delay and gets its answers inside the
 * calls.
 */
#include "sdk/signin/SignIn.h"

#include "engine/core/Runtime.h"
#include "engine/resources/Paths.h"
#include "engine/resources/PlayerPrefs.h"
#include "engine/time/Clock.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace Sdk {
namespace {

TEST(DeviceIdentifierTest, IsMadeOnceAndKeptAcrossStarts) {
    Engine::Testing::TempDir dir;
    Engine::Paths::SetPersistentDataPath(dir.Path().string());
    const std::string first = DeviceIdentifier::DeviceUniqueIdentifier();
    // UUID text has 32 hex digits and 4 hyphens.
    EXPECT_EQ(first.size(), 36u);
    EXPECT_EQ(DeviceIdentifier::DeviceUniqueIdentifier(), first);

    // An empty data folder holds no stored identifier, so a new one has to be made.
    Engine::Testing::TempDir other;
    Engine::Paths::SetPersistentDataPath(other.Path().string());
    EXPECT_NE(DeviceIdentifier::DeviceUniqueIdentifier(), first) << "another device";
    Engine::Paths::SetPersistentDataPath(dir.Path().string()); // read from the file, as after a restart
    EXPECT_EQ(DeviceIdentifier::DeviceUniqueIdentifier(), first);
    // The stored identifier is deleted while the path still points at this test's folder, before
    // the path is put back.
    Engine::PlayerPrefs::DeleteAll();
    Engine::PlayerPrefs::Save();
    Engine::Paths::SetPersistentDataPath("");
}

// A late sign-in answers only once its delay of game time has passed.
TEST(SignInStandInTest, LateAnswersComeAfterTheirDelay) {
    Engine::Runtime runtime{std::make_shared<Engine::ManualClock>()};
    PlayGamesPlatform platform({.Outcome = SignInOutcome::SignedIn, .DelaySeconds = 2});
    std::optional<bool> signedIn;
    platform.Authenticate([&](bool success, const std::string&) { signedIn = success; });
    // 60 frames make 1 second, short of the 2-second delay. The next 70 bring the total to about
    // 2.17 seconds, with ten frames to spare for rounding.
    runtime.RunFrames(60, 1.0 / 60);
    EXPECT_FALSE(signedIn);
    runtime.RunFrames(70, 1.0 / 60);
    EXPECT_EQ(signedIn, std::optional<bool>(true));
    EXPECT_TRUE(platform.LocalUserAuthenticated());
}

TEST(SignInStandInTest, OutcomesShapeTheAnswers) {
    struct Case {
        SignInOutcome outcome;
        bool authenticated;
        bool authCode;
        bool facebookInitialized;
        bool facebookSession;
    };
    // In the Failed row the game service signs in but gives no code, whereas Facebook does not
    // even initialise.
    const Case cases[] = {
        {SignInOutcome::SignedIn, true, true, true, true},
        {SignInOutcome::NotSignedIn, false, false, true, false},
        {SignInOutcome::Cancelled, false, false, true, false},
        {SignInOutcome::Failed, true, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.outcome));
        PlayGamesPlatform platform({.Outcome = c.outcome});
        // Without this request the SignedIn row would get no code either.
        platform.InitializeInstance({.RequestServerAuthCode = true});
        bool authenticated = false;
        platform.Authenticate([&](bool success, const std::string&) { authenticated = success; });
        bool code = false;
        platform.RequestServerAuthCode(false, [&](bool success, const std::string& text) { code = success && !text.empty(); });
        EXPECT_EQ(authenticated, c.authenticated);
        EXPECT_EQ(code, c.authCode);

        Facebook facebook({.Outcome = c.outcome});
        bool initialized = false;
        facebook.Initialize([&](bool success) { initialized = success; });
        EXPECT_EQ(initialized, c.facebookInitialized);
        EXPECT_EQ(facebook.IsLoggedInEnvironment(), c.facebookSession);
        EXPECT_EQ(facebook.Token().has_value(), c.facebookSession);
    }
}

} // namespace
} // namespace Sdk
