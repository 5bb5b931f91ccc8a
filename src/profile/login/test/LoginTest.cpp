/*
 * Runs complete logins against a local backend and checks both ends: the requests the backend
 * received, and what the login left in the profile holder, the profile service and the push
 * client. SetUp builds the surroundings, Script installs the sign-in doubles, Run starts the login
 * and pumps frames until it has a result, and Requests and SentTypes read back what was sent.
 * Scripts, known tokens and injected faults must be in place before Run. After the test body,
 * TearDown clears the process-wide hooks and searches the captured log for credentials.
 */
#include "profile/login/LoginRequest.h"

#include "backend/client/RequestManager.h"
#include "backend/client/ServiceManager.h"
#include "backend/push/PushServices.h"
#include "backend/push/WebSocketClient.h"
#include "backend/push/WebSocketConnection.h"
#include "backend/push/WebSocketHandler.h"
#include "data/adapter/ProfileRegistryData.h"
#include "data/messages/VendorToken.h"
#include "data/profile/ProfileData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/http/HttpClient.h"
#include "engine/log/Log.h"
#include "engine/resources/Paths.h"
#include "engine/tasks/TaskScheduler.h"
#include "engine/time/Clock.h"
#include "profile/login/AuthMethodProvider.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"
#include "profile/persistence/PersistenceManager.h"
#include "profile/service/ProfileService.h"
#include "sdk/signin/SignIn.h"
#include "testbackend/AccountRoutes.h"
#include "testbackend/ProfileRoutes.h"
#include "testbackend/TestBackend.h"
#include "testing/FramePump.h"
#include "testing/MetaFixture.h"
#include "testing/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

namespace VT {
namespace {

using Sdk::SignInOutcome;
using ::testing::ElementsAre;

// The profile routes are built with this id, and both a registration and a token sign-in are
// expected to end with it. The stored document in SetUp spells the same id out in its JSON, so the
// two have to change together.
constexpr const char* Player = "player-1";

// Keeps the order of the tokens, so an ElementsAre check on the result also checks their order.
// Every token is dereferenced, so the list must hold no null.
std::vector<std::string> Types(const std::vector<LoginRequest::Token>& tokens) {
    std::vector<std::string> types;
    for (const auto& token : tokens) {
        types.push_back(token->type());
    }
    return types;
}

// The login against the test backend's account and profile routes: a manual-clock runtime, the service
// registry, the profile holder without a profile, the persistence queue, the push client, and sign-in
// stand-ins the test scripts.
struct LoginTest : MetaTest::MetaFixture {
    Engine::Testing::TempDir data;
    Engine::LogCapture log;
    Engine::Runtime runtime{std::make_shared<Engine::ManualClock>()};
    // Declared before the two route sets that are built on it, and so destroyed after them. For
    // the same reason profiles stands before accounts, which is given a reference to it.
    TestBackend backend;
    std::unique_ptr<ProfileRoutes> profiles;
    std::unique_ptr<AccountRoutes> accounts;
    std::shared_ptr<Engine::HttpClient> http;
    // This pointer and push are borrowed from components on game objects that SetUp creates; the
    // fixture does not delete them. Both are null until then.
    Profile* holder = nullptr;
    WebSocketClient* push = nullptr;
    // Script replaces this double and playGames with new ones, so a test has to configure or query
    // them through the members, after its last call to Script.
    std::shared_ptr<Sdk::Facebook> facebook = std::make_shared<Sdk::Facebook>();
    std::shared_ptr<Sdk::PlayGamesPlatform> playGames = std::make_shared<Sdk::PlayGamesPlatform>();
    // A finished request keeps its IsSuccess, so a second login in the same test needs a new
    // object: with the old one, Run's wait would be satisfied by the earlier result.
    std::shared_ptr<LoginRequest> login = std::make_shared<LoginRequest>();

    // The backend starts first because the routes, the certificate store and the registry's
    // endpoint all come from it. If it does not start, the assertion leaves SetUp at once; gtest
    // then skips the test body but still calls TearDown, which has to cope with the members'
    // initial values.
    void SetUp() override {
        Engine::Paths::SetPersistentDataPath(data.Path().string());
        ASSERT_TRUE(backend.Start());
        profiles = std::make_unique<ProfileRoutes>(backend, Player);
        // This is the profile a returning device gets, stored under commit number 3. It differs
        // from the default record below in both shared fields (Monet 5 against 250, "Back" against
        // "Newcomer"), so a test can tell which of the two a login ended with.
        profiles->SetDocument(R"({"UserId": "player-1", "Monet": 5, "Nickname": "Back"})", 3);
        accounts = std::make_unique<AccountRoutes>(backend, *profiles);
        Asset("DataContainers/Client/DefaultPlayerClientData", "VT.DataContainers.DefaultPlayerProfile",
              R"("_profile": {"Nickname": "Newcomer", "Monet": 250})");
        InstallProfileServiceFactories();
        InstallPushServiceFactories();
        auto store = std::make_shared<Engine::CertificateStore>(backend.CaStore());
        http = std::make_shared<Engine::HttpClient>(runtime.Loop().MainThread(), store);
        BackendSettings settings;
        settings.Client = http;
        // Evaluated when it is called, not here: the holder is created further down and gets its
        // profile only during the login. Until then the answer is an empty string, afterwards the
        // current profile's id.
        settings.CurrentUserId = [] {
            Profile* profile = Profile::Instance();
            return profile && profile->CurrentProfile() ? profile->CurrentProfile()->UserId : std::string();
        };
        auto& socket = Engine::GameObject::Create("Push");
        // The socket's connections use the same certificate store as the HTTP client, since both
        // talk to the test backend.
        push = socket.AddComponent<WebSocketClient>(MakeWebSocketConnectionFactory(store));
        socket.AddComponent<WebSocketHandler>();
        auto* registry = Engine::GameObject::Create("Services").AddComponent<ServiceManager>(settings);
        registry->SetDefaultEndpoint(backend.Host());
        holder = Engine::GameObject::Create("Profile").AddComponent<Profile>();
        Engine::GameObject::Create("Persistence").AddComponent<PersistenceManager>();
        // With default scripts neither sign-in yields a token, so a test that scripts nothing
        // sends the device token alone.
        Script({}, {});
        runtime.RunFrames(2, 1.0 / 60);
    }
    // The factories, sign-in services, auth provider and data path are static state that would
    // outlive the fixture and reach the next test in the process, so each is reset here.
    void TearDown() override {
        ServiceManager::SetServiceFactory(ServiceSlot::Profile, nullptr);
        ServiceManager::SetServiceFactory(ServiceSlot::Player, nullptr);
        ServiceManager::SetServiceFactory(ServiceSlot::Ping, nullptr);
        ServiceManager::SetServiceFactory(ServiceSlot::Time, nullptr);
        SignInServices::Install(nullptr, nullptr);
        AuthMethodProvider::SetProvider(nullptr);
        // Collects every value that must not show up in the log: the backend's credentials, the
        // device identifier, and the contents of the tokens this login built.
        std::vector<std::string> secrets = backend.Credentials();
        secrets.push_back(Sdk::DeviceIdentifier::DeviceUniqueIdentifier());
        for (const auto& token : login->AllTokens()) {
            // Serializing the token yields its fields whatever its concrete type, so the check
            // needs no list of vendors or field names.
            const auto json =
                nlohmann::json::parse(*JsonSerializationExtension::Serialize(Engine::ObjectRef::Of(*token)));
            for (const auto& [name, value] : json.items()) {
                // The type is an ordinary word such as "Device" that a log line may contain. An
                // empty value is skipped because an empty string is found in any text and would
                // reveal nothing.
                if (name != "type" && value.is_string() && !value.get<std::string>().empty()) {
                    secrets.push_back(value.get<std::string>());
                }
            }
        }
        EXPECT_THAT(TestBackend::LogLinesRevealing(log.Entries(), secrets), ::testing::IsEmpty());
        Engine::Paths::SetPersistentDataPath("");
    }

    // Installs both doubles as a pair, each with its script, and drops the current auth provider
    // so that none set under the previous pair carries over. Call it before the login starts.
    void Script(Sdk::Facebook::Script facebookScript, Sdk::PlayGamesPlatform::Script playScript) {
        facebook = std::make_shared<Sdk::Facebook>(facebookScript);
        playGames = std::make_shared<Sdk::PlayGamesPlatform>(playScript);
        SignInServices::Install(facebook, playGames);
        AuthMethodProvider::SetProvider(nullptr);
    }
    ProfileService& Service() { return *ServiceManager::GetService<ProfileService>(); }
    // Returns false when the time runs out before the condition holds, which is why callers assert
    // on the result instead of ignoring it.
    bool PumpUntil(const std::function<bool()>& done, double seconds = 20) {
        return Testing::RunFramesUntil(runtime, done, seconds);
    }
    // Runs the login to its end.
    bool Run() {
        // True means that the login finished, not that it succeeded: IsSuccess is unset while it
        // runs and holds false after a failure. Tests therefore assert on Run first and check the
        // value separately.
        Engine::TaskScheduler::Current()->Start(login->Execute(false));
        return PumpUntil([&] { return login->IsSuccess.has_value(); });
    }
    // Returns copies of the matching requests. The path is compared whole and without the query,
    // which is kept apart in Query: a registration matches "/profile/v2" while its Query holds
    // "gameVersion=1.0.0".
    std::vector<BackendRequest> Requests(const std::string& method, const std::string& path) const {
        std::vector<BackendRequest> found;
        for (const BackendRequest& request : backend.Requests()) {
            if (request.Method == method && request.Path == path) {
                found.push_back(request);
            }
        }
        return found;
    }
    // Reads the body of the latest token request only, a JSON array with one object per token, and
    // keeps its order. The result is empty when no such request was made.
    std::vector<std::string> SentTypes() const {
        std::vector<std::string> types;
        auto posts = Requests("POST", "/profile/v3/tokens");
        if (!posts.empty()) {
            for (const auto& token : nlohmann::json::parse(posts.back().Body)) {
                types.push_back(token["type"].get<std::string>());
            }
        }
        return types;
    }
};

// A new device: the device token alone, a 404, a registration from the default record, fresh seeds saved as
// a partial save, and the push socket's token from the session cookie.
TEST_F(LoginTest, ANewDeviceRegistersAndGetsFreshSeeds) {
    ASSERT_TRUE(Run());
    EXPECT_EQ(login->IsSuccess, std::optional<bool>(true));
    EXPECT_THAT(SentTypes(), ElementsAre("Device"));
    auto tokens = Requests("POST", "/profile/v3/tokens");
    ASSERT_EQ(tokens.size(), 1u);
    EXPECT_EQ(tokens[0].Query, "gameVersion=1.0.0");
    const auto device = nlohmann::json::parse(tokens[0].Body)[0];
    // The device token carries one identifier in both fields, and the next line ties it to the
    // device's own.
    EXPECT_EQ(device["vendorId"], device["adId"]);
    EXPECT_EQ(device["vendorId"], Sdk::DeviceIdentifier::DeviceUniqueIdentifier());

    auto registrations = Requests("POST", "/profile/v2");
    ASSERT_EQ(registrations.size(), 1u);
    EXPECT_EQ(registrations[0].Query, "gameVersion=1.0.0");
    // No profile is current yet when the registration goes out, and the session header holds this
    // fixed word in place of a user's session.
    EXPECT_EQ(registrations[0].Header("X-Session-Id"), std::optional<std::string>("temp"));
    EXPECT_TRUE(registrations[0].Header("X-Signature"));
    EXPECT_EQ(nlohmann::json::parse(registrations[0].Body)["progress"]["Nickname"], "Newcomer");
    EXPECT_EQ(Service().AuthenticatedUserId, Player);
    ASSERT_NE(holder->CurrentProfile(), nullptr);
    EXPECT_EQ(holder->CurrentProfile()->UserId, Player);
    EXPECT_EQ(holder->CurrentProfile()->Nickname().Value(), "Newcomer");
    // The shared default record (the bots' default too) is left as it was.
    const auto& defaults = ProfileRegistryData::DefaultPlayerProfile()->GetProfileData();
    EXPECT_EQ(defaults.UserId, "");
    EXPECT_FALSE(defaults.CommitId);

    // The save is awaited on its own, because the end of the login does not show that the backend
    // has accepted it. The emptiness test comes first, as back() on an empty list is undefined.
    ASSERT_TRUE(PumpUntil([&] { return !profiles->Saves().empty() && profiles->Saves().back().Accepted; }));
    const auto save = profiles->Saves().back();
    // The save is marked as a part because its body holds nothing but the three seeds checked
    // below.
    EXPECT_EQ(save.Query, "commitId=1&isPart=true");
    const auto seeds = nlohmann::json::parse(save.Body);
    EXPECT_EQ(seeds.size(), 3u);
    for (const char* name : {"RandomSeed", "RandomSeedFreeTome", "QuestChestRandomSeed"}) {
        ASSERT_TRUE(seeds.contains(name)) << name;
        // Read as 64-bit numbers, so a seed outside the 32-bit range would fail the bounds instead
        // of being narrowed into them. The upper bound is one below the largest 32-bit signed
        // value.
        EXPECT_GE(seeds[name].get<std::int64_t>(), 0);
        EXPECT_LE(seeds[name].get<std::int64_t>(), 2147483646);
    }
    const std::optional<std::string> jwt = ServiceManager::GetRequestManager()->JWT();
    ASSERT_TRUE(jwt);
    ASSERT_EQ(push->Parameters.size(), 1u);
    EXPECT_EQ(push->Parameters[0].Value, *jwt);
}

// A returning device signs in by its token: no registration; the stored profile, its commit number and the
// token type become the current ones.
TEST_F(LoginTest, AReturningDeviceSignsInByItsToken) {
    // Makes the backend recognise this device. Without it the token request would be answered with
    // not-found and the login would go on to register, as in the test above.
    accounts->AddKnownToken("Device", Sdk::DeviceIdentifier::DeviceUniqueIdentifier());
    std::string tokenType;
    Service().PreviousAuthTokenTypeChanged = [&](const std::string& type) { tokenType = type; };
    ASSERT_TRUE(Run());
    EXPECT_EQ(login->IsSuccess, std::optional<bool>(true));
    EXPECT_TRUE(Requests("POST", "/profile/v2").empty());
    EXPECT_EQ(Service().AuthenticatedUserId, Player);
    ASSERT_NE(holder->CurrentProfile(), nullptr);
    EXPECT_EQ(holder->CurrentProfile()->Monet().Value(), 5);
    EXPECT_EQ(holder->CurrentProfile()->CommitId, std::optional<std::int32_t>(3));
    EXPECT_EQ(tokenType, "Device");
    const std::optional<std::string> jwt = ServiceManager::GetRequestManager()->JWT();
    ASSERT_TRUE(jwt);
    ASSERT_EQ(push->Parameters.size(), 1u);
    EXPECT_EQ(push->Parameters[0].Value, *jwt) << "the session cookie of this sign-in";
    // Setting the seeds begins by fetching the profile with this request, so its absence shows
    // that the step was skipped.
    EXPECT_TRUE(Requests("GET", "/profile/v1/" + std::string(Player)).empty()) << "no seeds for an old profile";
}

// The sign-ins decide the token list (device last, always) and the registration's token.
TEST_F(LoginTest, TheSignInsDecideTheTokensAndTheRegistrationsToken) {
    // The expected tokens are listed in the order they are sent; registeredWith names the one
    // among them that the registration carries. With both sign-ins done, three tokens are sent and
    // Facebook's is used to register.
    struct Case {
        const char* name;
        Sdk::Facebook::Script facebook;
        Sdk::PlayGamesPlatform::Script play;
        std::vector<std::string> tokens;
        const char* registeredWith;
    };
    const std::vector<Case> cases = {
        {"facebook signed in", {.Outcome = SignInOutcome::SignedIn}, {}, {"Facebook", "Device"}, "Facebook"},
        {"facebook session at start",
         {.Outcome = SignInOutcome::SignedIn, .SessionAtStart = true},
         {},
         {"Facebook", "Device"},
         "Facebook"},
        {"platform signed in", {}, {.Outcome = SignInOutcome::SignedIn}, {"GooglePlay", "Device"}, "GooglePlay"},
        {"both",
         {.Outcome = SignInOutcome::SignedIn},
         {.Outcome = SignInOutcome::SignedIn},
         {"Facebook", "GooglePlay", "Device"},
         "Facebook"},
        {"platform cancelled", {}, {.Outcome = SignInOutcome::Cancelled}, {"Device"}, "Device"},
        {"facebook failed", {.Outcome = SignInOutcome::Failed}, {}, {"Device"}, "Device"},
    };
    // Each case has to look like a first login, or the single registration expected below would
    // not hold: the recorded requests are cleared, the doubles and the login are new, and the
    // account routes are rebuilt at the end.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        backend.ClearRequests();
        Script(c.facebook, c.play);
        login = std::make_shared<LoginRequest>();
        ASSERT_TRUE(Run());
        EXPECT_EQ(login->IsSuccess, std::optional<bool>(true));
        EXPECT_EQ(SentTypes(), c.tokens);
        auto registrations = Requests("POST", "/profile/v2");
        ASSERT_EQ(registrations.size(), 1u);
        EXPECT_EQ(nlohmann::json::parse(registrations[0].Body)["auth"]["type"], c.registeredWith);
        // Sign the next case's device up anew: the profile registered above is forgotten.
        accounts = std::make_unique<AccountRoutes>(backend, *profiles);
    }
}

// A session the player left marked to end at the next start is ended: no Facebook token, flag cleared.
TEST_F(LoginTest, AnOutdatedFacebookSessionIsLoggedOut) {
    Script({.Outcome = SignInOutcome::SignedIn}, {});
    // Must follow Script, which replaces the double: a flag set earlier would stay on the
    // discarded one. The script itself would let Facebook sign in, so a device token alone shows
    // that the flag took precedence.
    facebook->SetMustLogoutOnStartup(true);
    ASSERT_TRUE(Run());
    EXPECT_EQ(login->IsFacebookAuthorized, std::optional<bool>(false));
    EXPECT_FALSE(facebook->IsLoggedInEnvironment());
    EXPECT_FALSE(facebook->MustLogoutOnStartup());
    EXPECT_THAT(SentTypes(), ElementsAre("Device"));
    EXPECT_TRUE(log.Contains("[Login :: Facebook] Logout outdated session. Not logged in."));
}

// An Apple identity the device holds is the linking's to bind: the login sends none of it.
TEST_F(LoginTest, AnAppleSessionIsLeftToTheLinking) {
    // Reports an initialized, logged-in session with a token, so the absence of an Apple token in
    // the request is the login's decision and not a lack of data.
    struct SignedInApple final : IAppleSession {
        std::string token = "apple-identity-token";
        bool IsInitialized() const override { return true; }
        bool IsLoggedIn() const override { return true; }
        const std::string& Token() const override { return token; }
    } apple;
    SignInServices::SetApple(&apple);
    Script({.Outcome = SignInOutcome::SignedIn}, {});
    // The result is kept and asserted only after the session has been taken out again. The session
    // is a local object registered by address, and a failing assertion would leave the function
    // with that address still installed.
    const bool ran = Run();
    SignInServices::SetApple(nullptr);
    ASSERT_TRUE(ran);
    EXPECT_EQ(login->IsAppleAuthorized, std::optional<bool>(false));
    EXPECT_THAT(SentTypes(), ElementsAre("Facebook", "Device"));
}

// Calls the choice directly, without running a login. The preferred token stands last in the lists
// of several, so picking the first entry would fail, and an empty list gives null. Tokens are
// compared by pointer: the result must be the very object passed in.
TEST_F(LoginTest, RegistrationPrefersAppleThenFacebookThenThePlatformThenGameCenterThenTheDevice) {
    auto device = std::make_shared<DataContainers::DeviceVendorToken>();
    auto facebookToken = std::make_shared<DataContainers::FacebookVendorToken>();
    auto apple = std::make_shared<DataContainers::AppleVendorToken>();
    auto play = std::make_shared<DataContainers::GooglePlayVendorToken>();
    auto gameCenter = std::make_shared<DataContainers::GameCenterVendorToken>();
    using Tokens = std::vector<LoginRequest::Token>;
    const std::vector<std::pair<Tokens, LoginRequest::Token>> cases = {
        {{device, facebookToken, apple}, apple},
        {{device, play, facebookToken}, facebookToken},
        {{device, gameCenter, play}, play},
        {{device, gameCenter}, gameCenter},
        {{device}, device},
        {{}, nullptr},
    };
    for (const auto& [tokens, chosen] : cases) {
        EXPECT_EQ(LoginRequest::ChooseRegistrationToken(tokens), chosen) << ::testing::PrintToString(Types(tokens));
    }
}

// Step-by-step: a late platform sign-in is waited for, then the login pauses before any backend call and
// goes on only when resumed.
TEST_F(LoginTest, ALateSignInUnderStepByStepPausesBeforeTheBackend) {
    Script({}, {.Outcome = SignInOutcome::SignedIn, .DelaySeconds = 3});
    login->IsStepByStep = true;
    // Started by hand because Run waits for a result, and a paused login has none.
    Engine::TaskScheduler::Current()->Start(login->Execute(false));
    // 120 frames of 1/60 second make 2 seconds, less than the scripted delay of 3, so the sign-in
    // is still open at the next check.
    runtime.RunFrames(120, 1.0 / 60);
    EXPECT_FALSE(login->IsPaused) << "still waiting for the late sign-in";
    ASSERT_TRUE(PumpUntil([&] { return login->IsPaused; }));
    EXPECT_EQ(login->IsPlatformAuthorized, std::optional<bool>(true));
    EXPECT_THAT(Types(login->AllTokens()), ElementsAre("GooglePlay", "Device"));
    // Another second of frames while paused: a login that ignored the pause would have time to
    // send something.
    runtime.RunFrames(60, 1.0 / 60);
    EXPECT_EQ(backend.RequestCount(), 0u);
    EXPECT_FALSE(login->IsSuccess);
    // Clearing the flag is all it takes to resume; the same login then runs on to its end.
    login->IsPaused = false;
    ASSERT_TRUE(PumpUntil([&] { return login->IsSuccess.has_value(); }));
    EXPECT_EQ(login->IsSuccess, std::optional<bool>(true));
    EXPECT_THAT(SentTypes(), ElementsAre("GooglePlay", "Device"));
}

// A platform that never hands out auth data is asked a few times with pauses (the first time for the code the
// sign-in handed out, which needs no request), then counts as not signed in; the device token still goes.
TEST_F(LoginTest, APlatformWithoutAuthDataIsAskedAFewTimesThenLeftOut) {
    Script({}, {.Outcome = SignInOutcome::Failed});
    ASSERT_TRUE(Run());
    EXPECT_EQ(login->IsSuccess, std::optional<bool>(true));
    // The value is set and false, meaning decided as not signed in, so the login can go on. An
    // unset value would mean that the question is still open.
    EXPECT_EQ(login->IsPlatformAuthorized, std::optional<bool>(false));
    EXPECT_EQ(playGames->AuthCodeRequests(), LoginRequest::MaxCollectAuthDataAttempts - 1);
    EXPECT_THAT(SentTypes(), ElementsAre("Device"));
}

// Three logins fail at successive stages: while collecting the sign-ins, at the authentication and
// at the registration. Each check on the requests or the user id shows that nothing beyond the
// failing stage took effect.
TEST_F(LoginTest, FailuresOfTheSignInsAndTheBackendFailTheLogin) {
    // A Facebook session whose user data cannot be read leaves Facebook open: no backend call.
    Script({.Outcome = SignInOutcome::SignedIn, .SessionAtStart = true, .UserDataFails = true}, {});
    ASSERT_TRUE(Run());
    EXPECT_EQ(login->IsSuccess, std::optional<bool>(false));
    // Tests that the optional has no value, unlike a comparison with false: Facebook was neither
    // accepted nor ruled out.
    EXPECT_FALSE(login->IsFacebookAuthorized);
    EXPECT_EQ(backend.RequestCount(), 0u);

    // A failed authentication other than not-found.
    Script({}, {});
    login = std::make_shared<LoginRequest>();
    // A 404 here would mean an unknown device and lead to a registration; a 500 has to end the
    // login instead.
    backend.InjectFault("POST", "/profile/v3/tokens", {.Status = 500});
    ASSERT_TRUE(Run());
    EXPECT_EQ(login->IsSuccess, std::optional<bool>(false));
    EXPECT_TRUE(Requests("POST", "/profile/v2").empty());

    // A refused registration.
    login = std::make_shared<LoginRequest>();
    accounts->RefuseRegistration(500);
    ASSERT_TRUE(Run());
    EXPECT_EQ(login->IsSuccess, std::optional<bool>(false));
    EXPECT_EQ(Service().AuthenticatedUserId, "");
}

// The seeds' failure does not fail the login: it succeeds without new seeds.
TEST_F(LoginTest, ALoginSucceedsWhenTheSeedsCannotBeSet) {
    // Hits the request that opens the seeds step. The device is unknown here, so the login
    // registers and does reach that step.
    backend.InjectFault("GET", "/profile/v1/" + std::string(Player), {.Status = 500});
    ASSERT_TRUE(Run());
    EXPECT_EQ(login->IsSuccess, std::optional<bool>(true));
    // Half a second more after the login's end, so that a save sent late would still be caught by
    // the check below.
    runtime.RunFrames(30, 1.0 / 60);
    EXPECT_TRUE(profiles->Saves().empty());
}

} // namespace
} // namespace VT
