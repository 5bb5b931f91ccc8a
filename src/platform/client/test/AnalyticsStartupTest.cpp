#include "analytics/hub/Analytics.h"
#include "app/Application.h"
#include "app/Matchmaking.h"
#include "engine/resources/Paths.h"
#include "sdk/signin/SignIn.h"
#include "testbackend/CollectorRoutes.h"
#include "testing/client/ClientStartupFixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace VT {
namespace {

// The client's start-up against the test backend, which plays the event collector as well.
struct AnalyticsStartupTest : Testing::ClientStartupFixture {
    AnalyticsStartupTest() : ClientStartupFixture("player-1") {}

    std::unique_ptr<CollectorRoutes> collector;

    void SetUp() override {
        ClientStartupFixture::SetUp();
        collector = std::make_unique<CollectorRoutes>(backend);
    }
};

TEST_F(AnalyticsStartupTest, TheStartedClientsHubSendsTheLaunchAndTheSessionsStartToTheCollector) {
    Launch();
    AnalyticsClasses::Analytics* hub = AnalyticsClasses::Analytics::Instance();
    ASSERT_NE(hub, nullptr) << "the start-up's analytics object holds the hub";
    EXPECT_EQ(AnalyticsHub::Instance(), hub);
    ASSERT_TRUE(Until([&] { return !hub->WaitingForDependencies(); })) << "both sinks start at the analytics step";
    ASSERT_TRUE(Until([&] { return !collector->EventsOfType("launch").empty(); }, 60));
    const CollectorRoutes::Event launch = collector->EventsOfType("launch").front();
    EXPECT_EQ(launch.ServerType, "dev") << "the test environment asks for the sandbox";
    EXPECT_EQ(launch.Value("status"), "start");
    EXPECT_EQ(launch.Value("user_id"), "player-1") << "replayed with the player's properties";
    ASSERT_TRUE(launch.Value("session_id").has_value());
    EXPECT_EQ(launch.Value("event_id"), *launch.Value("session_id") + *launch.Value("event_num"));
    bool started = false;
    for (const CollectorRoutes::Event& login : collector->EventsOfType("login")) {
        started = started || login.Value("screen_name") == "start_session";
    }
    EXPECT_TRUE(started);
    EXPECT_EQ(collector->Refused(), 0U);
    // The device's credential signs the player in: analytics carry only a digest of it.
    const std::string credential = Sdk::DeviceIdentifier::DeviceUniqueIdentifier();
    ASSERT_FALSE(credential.empty());
    for (const std::string& body : collector->Bodies()) {
        EXPECT_EQ(body.find(credential), std::string::npos);
    }
    EXPECT_FALSE(launch.Value("device_id_vendor").value_or("").empty());
    // Nor any credential of the run (the session cookie, the authorisations, the push socket's token), in the
    // uploads or in the events the hub keeps on disk for later.
    std::string cached;
    if (std::ifstream file(Engine::Paths::PersistentDataPath() + "/" +
                           std::string(AnalyticsClasses::Analytics::PropertiesCacheFile));
        file) {
        cached.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    const std::vector<std::string> credentials = backend.Credentials();
    EXPECT_FALSE(credentials.empty()) << "the player signed in";
    for (const std::string& secret : credentials) {
        for (const std::string& body : collector->Bodies()) {
            EXPECT_EQ(body.find(secret), std::string::npos) << "an upload carries a credential";
        }
        EXPECT_EQ(cached.find(secret), std::string::npos) << "the event cache keeps a credential";
    }
}

// The first start of the running client is timed from its first scene to the main menu, and its finish goes
// out at once.
TEST_F(AnalyticsStartupTest, TheFirstStartReachesTheCollectorAsALoginStartAndFinish) {
    Launch();
    const auto runs = [&] {
        std::vector<CollectorRoutes::Event> sent;
        for (const CollectorRoutes::Event& login : collector->EventsOfType("login")) {
            if (login.Value("loading_type") == "login") {
                sent.push_back(login);
            }
        }
        return sent;
    };
    ASSERT_TRUE(Until([&] { return runs().size() >= 2; }, 60));
    const std::vector<CollectorRoutes::Event> sent = runs();
    ASSERT_EQ(sent.size(), 2U);
    EXPECT_EQ(sent[0].Value("status"), "start");
    EXPECT_TRUE(sent[0].Value("_time").has_value());
    EXPECT_EQ(sent[1].Value("status"), "finish");
    EXPECT_EQ(sent[1].Value("screen_name"), "login");
    EXPECT_NE(sent[1].Value("loading_steps_time").value_or("-1"), "-1") << "the start-up's steps were timed";
}

// The running client's search steps reach the collector in order, each with the step's own properties, once the
// placing makes the hub send at once.
TEST_F(AnalyticsStartupTest, TheSearchStepsOfTheRunningClientReachTheCollectorInOrder) {
    // Past the hard tutorial, which silences the search steps.
    profiles->SetDocument(R"({"UserId": "player-1", "Nickname": "Back", "Tutorial_Big_State": 3})", 3);
    accounts->AddKnownToken("Device", Sdk::DeviceIdentifier::DeviceUniqueIdentifier());
    Launch();
    ApplicationSingleton* application = ApplicationSingleton::Instance();
    ASSERT_TRUE(application && application->Matchmaking());
    Matchmaking& matchmaking = *application->Matchmaking();
    ASSERT_TRUE(Until([] {
        auto* hub = AnalyticsClasses::Analytics::Instance();
        return hub && !hub->WaitingForDependencies();
    }));
    Play(0.5); // the observers bind once the hub is there
    for (MatchmakingState state : {MatchmakingState::Preparing, MatchmakingState::SearchRequested,
                                   MatchmakingState::Searching, MatchmakingState::Placing}) {
        matchmaking.State(state);
    }
    ASSERT_TRUE(Until([&] { return collector->EventsOfType("search_queue").size() >= 4; }, 60));
    std::vector<std::string> actions;
    for (const CollectorRoutes::Event& step : collector->EventsOfType("search_queue")) {
        actions.push_back(step.Value("action").value_or("none"));
        std::vector<std::string> own;
        for (const auto& [key, value] : step.Data) {
            for (const char* name : {"search_type", "squad_id", "action", "match_id", "search_time", "pings"}) {
                if (key == name) {
                    own.push_back(key);
                }
            }
        }
        EXPECT_EQ(own, (std::vector<std::string>{"search_type", "squad_id", "action", "match_id", "search_time",
                                                 "pings"}));
    }
    EXPECT_EQ(actions, (std::vector<std::string>{"preparing", "searching_requested", "searching", "suceeded"}));
    matchmaking.State(MatchmakingState::None);
}

} // namespace
} // namespace VT
