/*
 * Checks how the Google Play provider reads the player's id from an id token and how it obtains
 * server auth codes from a scripted platform. The first collection uses the code the platform
 * already holds, and later ones request a new code that arrives after the scripted delay. Reading
 * the auth token also requests the next code, so the order of calls decides which code a test
 * sees.
 */
#include "data/messages/VendorToken.h"
#include "engine/core/Runtime.h"
#include "engine/text/Base64.h"
#include "engine/time/Clock.h"
#include "profile/login/AuthMethodProvider.h"
#include "sdk/signin/SignIn.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace VT {
namespace {

using Sdk::SignInOutcome;

// A token whose payload segment is `payload` in base64url, with its padding dropped.
std::string TokenWithPayload(const std::string& payload) {
    // The standard encoder pads to a multiple of four characters and uses '+' and '/', so the two
    // loops below turn its output into base64url.
    std::string encoded = Engine::ToBase64(std::vector<unsigned char>(payload.begin(), payload.end()));
    while (!encoded.empty() && encoded.back() == '=') {
        encoded.pop_back();
    }
    for (char& c : encoded) {
        c = c == '+' ? '-' : c == '/' ? '_' : c;
    }
    // The parser needs the payload between two dots; the outer segments are the same for each
    // case.
    return "eyJhbGciOiJSUzI1NiJ9." + encoded + ".sig";
}

// A token that has no sub or cannot be read gives an empty string and no exception, so callers
// test for emptiness.
TEST(GooglePlayProviderTest, TheIdTokensSubIsReadWhateverItsPadding) {
    struct Case {
        const char* name;
        std::string payload;
        std::string sub;
    };
    // Payloads of 12, 13 and 14 bytes give 16, 18 and 19 characters: no '=', two and one restored.
    const std::vector<Case> cases = {
        {"length 4k", R"({"sub":"ab"})", "ab"},
        {"length 4k+2", R"({"sub":"abc"})", "abc"},
        {"length 4k+3", R"({"sub":"abcd"})", "abcd"},
        // '>' and '?' encode to the characters base64url swaps: '+' and '/'.
        {"url alphabet", R"({"sub":">>>???"})", ">>>???"},
        {"no sub", R"({"aud":"x"})", ""},
        {"not JSON", "plain", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GooglePlayAuthMethodProvider::ParseIdToken(TokenWithPayload(c.payload)), c.sub) << c.name;
    }
    // Confirms that the url alphabet row tests what it claims. The bytes :"> end in '+' and >>?
    // end in '/', which become '-' and '_'; without them the row would pass with a plain base64
    // decoder.
    EXPECT_NE(TokenWithPayload(R"({"sub":">>>???"})").find_first_of("-_"), std::string::npos);
    EXPECT_EQ(GooglePlayAuthMethodProvider::ParseIdToken(""), "");
    EXPECT_EQ(GooglePlayAuthMethodProvider::ParseIdToken("no-dots"), "");
    // Has the right number of segments, but the middle one is not base64.
    EXPECT_EQ(GooglePlayAuthMethodProvider::ParseIdToken("a.!!!!.c"), "");
}

// Named apart from the suite above because GoogleTest does not let TEST and TEST_F share a suite
// name.
struct GooglePlayProviderFixture : ::testing::Test {
    Engine::Runtime runtime{std::make_shared<Engine::ManualClock>()};
};

// Follows the codes through one session. Collecting once takes code 0 without a request,
// collecting again requests code 1, and reading the token returns code 1 while requesting code 2.
TEST_F(GooglePlayProviderFixture, TheFirstCodeIsTheCurrentOneAndLaterOnesAreAskedFor) {
    auto platform = std::make_shared<Sdk::PlayGamesPlatform>(
        Sdk::PlayGamesPlatform::Script{.Outcome = SignInOutcome::SignedIn, .DelaySeconds = 1, .SignedInAtStart = true});
    EXPECT_EQ(platform->ServerAuthCode(), "") << "no code is handed out before the game asks for one";
    EXPECT_EQ(platform->IdToken(), "");
    // Construction alone configures and activates the platform, as the checks up to the player id
    // show before anything is collected.
    GooglePlayAuthMethodProvider provider(platform);
    const Sdk::PlayGamesPlatform::ClientConfiguration& asked = platform->Configuration();
    EXPECT_EQ(asked.Scopes, std::vector<std::string>{"profile"});
    EXPECT_TRUE(asked.RequestServerAuthCode);
    EXPECT_FALSE(asked.ForceRefresh);
    EXPECT_TRUE(asked.RequestIdToken);
    EXPECT_TRUE(platform->DebugLogEnabled());
    EXPECT_TRUE(platform->Activated());
    EXPECT_EQ(provider.GetPlayerId(), "play-player");

    std::optional<bool> first;
    provider.CollectAuthData([&](bool success) { first = success; });
    EXPECT_EQ(first, std::optional<bool>(true)) << "answered at once";
    EXPECT_EQ(platform->AuthCodeRequests(), 0);
    EXPECT_TRUE(provider.Ready());

    std::optional<bool> second;
    provider.CollectAuthData([&](bool success) { second = success; });
    EXPECT_FALSE(second.has_value());
    EXPECT_EQ(platform->AuthCodeRequests(), 1);
    EXPECT_EQ(platform->ReAuthenticatedCodeRequests(), 1) << "a collected code signs the player in again";
    // 90 frames of 1/60 are 1.5 seconds, enough to pass the platform's 1 second delay.
    runtime.RunFrames(90, 1.0 / 60);
    EXPECT_EQ(second, std::optional<bool>(true));

    // The token carries the code held before the call; the one it asks for comes later.
    EXPECT_EQ(provider.GetAuthToken()->authCode, "play-auth-code-1");
    // The count went from 1 to 2 through GetAuthToken itself, so calling it merely to look at the
    // code has a side effect.
    EXPECT_EQ(platform->AuthCodeRequests(), 2);
    EXPECT_EQ(platform->ReAuthenticatedCodeRequests(), 1) << "the token's follow-up code asks no new sign-in";
    runtime.RunFrames(90, 1.0 / 60);
    EXPECT_EQ(provider.GetAuthToken()->authCode, "play-auth-code-2");
    EXPECT_FALSE(provider.IsCancelled());
}

// Covers three ways of lacking something: no code at all, an empty fresh code, and no signed-in
// player.
TEST_F(GooglePlayProviderFixture, WithoutACodeTheProviderIsNotReady) {
    auto platform = std::make_shared<Sdk::PlayGamesPlatform>(
        Sdk::PlayGamesPlatform::Script{.Outcome = SignInOutcome::Failed, .SignedInAtStart = true});
    GooglePlayAuthMethodProvider provider(platform);
    std::optional<bool> first;
    provider.CollectAuthData([&](bool success) { first = success; });
    EXPECT_EQ(first, std::optional<bool>(false));
    EXPECT_FALSE(provider.Ready());

    // A fresh code answered as a success but empty counts as none.
    GooglePlayAuthMethodProvider emptyFresh(std::make_shared<Sdk::PlayGamesPlatform>(Sdk::PlayGamesPlatform::Script{
        .Outcome = SignInOutcome::SignedIn, .SignedInAtStart = true, .EmptyFreshCodes = true}));
    // The empty-code setting affects requested codes only, so the code held from the start is
    // still collected as a success.
    std::optional<bool> current;
    emptyFresh.CollectAuthData([&](bool success) { current = success; });
    EXPECT_EQ(current, std::optional<bool>(true));
    std::optional<bool> fresh;
    // This script sets no delay, so the answer is checked without running a frame.
    emptyFresh.CollectAuthData([&](bool success) { fresh = success; });
    EXPECT_EQ(fresh, std::optional<bool>(false));
    EXPECT_EQ(emptyFresh.GetAuthToken()->authCode, "play-auth-code-0") << "the empty code replaced nothing";

    // A default script has no signed-in player, and the id is then empty.
    GooglePlayAuthMethodProvider signedOut(std::make_shared<Sdk::PlayGamesPlatform>());
    EXPECT_EQ(signedOut.GetPlayerId(), "");
}

} // namespace
} // namespace VT
