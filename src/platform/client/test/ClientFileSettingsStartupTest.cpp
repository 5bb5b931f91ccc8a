#include "app/Application.h"
#include "app/NetworkManager.h"
#include "engine/transport/LoopbackTransport.h"
#include "match/scene/MatchScene.h"
#include "platform/device/DnsResolver.h"
#include "testing/client/ClientStartupFixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace VT {
namespace {

// The client as its executable starts it.
struct ClientFileSettingsStartupTest : Testing::ClientStartupFixture {
    ClientFileSettingsStartupTest() : ClientStartupFixture("player-1") {}
};

TEST_F(ClientFileSettingsStartupTest, TheMatchServersHostNameIsLookedUpOffTheFrameBeforeTheClientConnects) {
    // The client's match transport, as its executable gives it.
    Install(MatchScene::AddApplicationComponents);
    // Past the tutorial's first battle, which a local host would play.
    profiles->SetDocument(R"({"UserId": "player-1", "Nickname": "Back", "Tutorial_Big_State": 3})", 3);
    Consent();
    CreateClientFirstScene();
    ASSERT_TRUE(Until(InTheMainMenu));
    Application* application = Application::Instance();
    ASSERT_NE(application, nullptr);
    VT::NetworkManager* manager = application->NetworkManager.Get();
    ASSERT_NE(manager, nullptr);
    // No socket and no name server: the connection goes to the loopback, where nothing listens, and the names
    // to a lookup of the test's. The address a connection starts with is the manager's as it makes its transport.
    Engine::LoopbackNetwork network;
    std::vector<std::string> connected;
    manager->transportFactory = [&](const Engine::ConnectionConfig& config) {
        connected.push_back(manager->networkAddress);
        return network.CreateTransport(config);
    };
    auto lookups = std::make_shared<std::atomic<int>>(0);
    DnsResolver::Instance()->SetLookup([lookups](const std::string& host) {
        ++*lookups;
        if (host == "match.test") {
            return DnsResolver::Answer{true, "127.0.0.1"};
        }
        if (host == "bare.test") {
            return DnsResolver::Answer{true, ""};
        }
        return DnsResolver::Answer{false, "Name or service not known"};
    });
    const struct {
        const char* Host;
        const char* Connected;
        int Lookups;
        const char* Error; // logged, or null
    } cases[] = {
        {"127.0.0.1", "127.0.0.1", 0, nullptr},
        {"match.test", "127.0.0.1", 1, nullptr},
        {"bare.test", "bare.test", 1, "none found"},
        {"nowhere.test", "nowhere.test", 1, "Name or service not known"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Host);
        *lookups = 0;
        connected.clear();
        log.Clear();
        manager->networkAddress = c.Host;
        application->StartClient(false);
        ASSERT_TRUE(Until([&] { return !connected.empty(); }, 10)) << "the client connects in the end";
        EXPECT_EQ(connected, std::vector<std::string>{c.Connected});
        EXPECT_EQ(lookups->load(), c.Lookups);
        const bool logged = log.Contains(Engine::LogLevel::Error, "has no address");
        if (c.Error) {
            EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, std::string("The match server's host \"") + c.Host +
                                                                  "\" has no address: " + c.Error));
        } else {
            EXPECT_FALSE(logged);
        }
        application->StopClient();
    }
    manager->transportFactory = nullptr;
}

} // namespace
} // namespace VT
