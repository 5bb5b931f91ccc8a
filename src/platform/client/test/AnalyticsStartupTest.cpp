#include "analytics/hub/Analytics.h"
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

} // namespace
} // namespace VT
