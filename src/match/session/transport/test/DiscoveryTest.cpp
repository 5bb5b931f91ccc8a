/*
 * Runs Discovery components as searcher and broadcaster on the loopback address, with a manual
 * clock deciding when frames and periods pass. Searcher collects one list of results per raised
 * event, and the hosts aim at the port that it obtained. Where the raw bytes or their absence
 * matter, a BroadcastListener takes the searcher's place. Other tests check that settings are
 * locked while running, that failed starts leave the component stopped, and how
 * DecodeBroadcastMessage turns payload bytes into text.
 */
#include "match/session/transport/Discovery.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/time/Clock.h"
#include "engine/transport/BroadcastDiscovery.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace VT {
namespace {

struct DiscoveryTest : ::testing::Test {
    static constexpr double FrameTime = 1.0 / 60.0;
    std::shared_ptr<Engine::ManualClock> clock = std::make_shared<Engine::ManualClock>();
    Engine::Runtime runtime{clock};

    // Replaces the destination taken at wake-up with the loopback address, so these broadcasts
    // stay on this machine whatever the environment says.
    Discovery& Make(const std::string& name) {
        Engine::GameObject& object = Engine::GameObject::Create(name);
        auto* discovery = object.AddComponent<Discovery>();
        discovery->BroadcastingDestination("127.0.0.1");
        return *discovery;
    }
    // A searcher on a free port, and what it hears, one entry per raised event.
    Discovery& Searcher(std::vector<std::vector<BroadcastResult>>& heard) {
        Discovery& searcher = Make("searcher");
        // Port 0 asks for any free port; SearchPort tells which one it became. The handler below
        // keeps a reference to the caller's list, so that list has to outlive the frames that are
        // run.
        searcher.BroadcastingPort(0);
        searcher.OnBroadcastReceived.Subscribe(
            [&heard](const std::vector<BroadcastResult>& results) { heard.push_back(results); });
        searcher.Search();
        EXPECT_EQ(searcher.State(), DiscoveryState::Searching);
        return searcher;
    }
    void RunFrames(int count) { runtime.RunFrames(count, FrameTime); }
};

TEST_F(DiscoveryTest, SettingsChangeOnlyWhileStoppedAndASecondStartIsRefused) {
    std::vector<std::vector<BroadcastResult>> heard;
    Discovery& searcher = Searcher(heard);
    Engine::LogCapture log;
    // Eight setters give eight equal errors, and each getter below still returns the value from
    // before. A new guarded setting belongs in all three places.
    searcher.BroadcastingPort(1234);
    searcher.BroadcastingKey(7);
    searcher.BroadcastingMajorVersion(2);
    searcher.BroadcastingMinorVersion(3);
    searcher.BroadcastingPeriod(5);
    searcher.BroadcastingMessage("other");
    searcher.BroadcastingMessageMaxSize(16);
    searcher.HostTopolohy(std::nullopt);
    EXPECT_EQ(log.Messages(Engine::LogLevel::Error),
              std::vector<std::string>(8, "Cannot change discovery properties while it's Searching"));
    EXPECT_EQ(searcher.BroadcastingPort(), 0);
    EXPECT_EQ(searcher.BroadcastingKey(), Discovery::DefaultKey);
    EXPECT_EQ(searcher.BroadcastingMajorVersion(), 1);
    EXPECT_EQ(searcher.BroadcastingMinorVersion(), 1);
    EXPECT_EQ(searcher.BroadcastingPeriod(), 1000);
    EXPECT_EQ(searcher.BroadcastingMessage(), "HELLO");
    EXPECT_EQ(searcher.BroadcastingMessageMaxSize(), 1024);
    EXPECT_TRUE(searcher.HostTopolohy().has_value());

    log.Clear();
    // Both starts are refused with the state the component is in, not the one asked for.
    searcher.Search();
    searcher.Broadcast();
    EXPECT_EQ(log.Messages(Engine::LogLevel::Error),
              std::vector<std::string>(2, "Discovery was already started for Searching"));
    EXPECT_EQ(searcher.State(), DiscoveryState::Searching);

    log.Clear();
    searcher.Stop();
    EXPECT_EQ(searcher.State(), DiscoveryState::Stopped);
    EXPECT_EQ(searcher.SearchPort(), 0);
    searcher.Stop();
    EXPECT_TRUE(log.Entries().empty()) << "stopping when stopped does nothing";
    searcher.BroadcastingPeriod(250);
    EXPECT_EQ(searcher.BroadcastingPeriod(), 250);
}

TEST_F(DiscoveryTest, BroadcastsOfAFrameArriveInOneCallInArrivalOrderAndQuietFramesRaiseNothing) {
    std::vector<std::vector<BroadcastResult>> heard;
    Discovery& searcher = Searcher(heard);
    RunFrames(3);
    EXPECT_TRUE(heard.empty());

    Discovery& first = Make("first");
    Discovery& second = Make("second");
    for (Discovery* host : {&first, &second}) {
        // The port really obtained is needed here, as the searcher's own setting is 0.
        host->BroadcastingPort(searcher.SearchPort());
        host->BroadcastingPeriod(1000);
    }
    first.BroadcastingMessage("phone\nmap\n0");
    second.BroadcastingMessage("tablet");
    // The first datagrams go out within Broadcast itself, so a single frame is enough for the
    // searcher to hear both, in the order of these calls.
    first.Broadcast();
    second.Broadcast();
    EXPECT_EQ(first.State(), DiscoveryState::Broadcasting);
    EXPECT_EQ(second.State(), DiscoveryState::Broadcasting);
    RunFrames(1);
    ASSERT_EQ(heard.size(), 1u);
    ASSERT_EQ(heard[0].size(), 2u);
    EXPECT_EQ(heard[0][0].Message, "phone\nmap\n0");
    EXPECT_EQ(heard[0][1].Message, "tablet");
    EXPECT_EQ(heard[0][0].Address, "127.0.0.1");
    EXPECT_NE(heard[0][0].Port, 0);

    // Then once a period each, on the frame clock.
    RunFrames(30);
    EXPECT_EQ(heard.size(), 1u);
    // At 31 frames, about 0.52 s, nothing more was due. These 35 bring the total to 66 frames or
    // 1.1 s, past the first period and short of the second, so one more event is raised.
    RunFrames(35);
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[1].size(), 2u);

    first.Stop();
    second.Stop();
    // Two seconds, or two periods for each host, in which one that was still sending would be
    // heard.
    RunFrames(120);
    EXPECT_EQ(heard.size(), 2u);
}

TEST_F(DiscoveryTest, TheDefaultMessageTravelsAsTenBytesOfTextAndZerosAndDecodesBack) {
    Engine::BroadcastListener listener;
    ASSERT_EQ(listener.Start(0, {Discovery::DefaultKey, 1, 1}, 1024), Engine::NetworkError::Ok);
    Discovery& host = Make("host");
    host.BroadcastingPort(listener.Port());
    host.Broadcast();
    Engine::BroadcastReceived received;
    // No frame runs before this poll, which works because starting a broadcast sends the first
    // datagram.
    ASSERT_TRUE(listener.Poll(received));
    std::vector<std::uint8_t> expected(1024, 0);
    const std::string hello = "HELLO";
    for (std::size_t i = 0; i < hello.size(); ++i) {
        // Two bytes a character, low byte first: H at 0, E at 2, O at 8, and zeros everywhere else
        // up to 1024.
        expected[2 * i] = static_cast<std::uint8_t>(hello[i]);
    }
    EXPECT_EQ(received.Payload, expected);
    EXPECT_EQ(DecodeBroadcastMessage(received.Payload), "HELLO");
}

// The operator's destination is taken as the component wakes; broadcasts go where it says, and one that is no
// address starts nothing.
TEST_F(DiscoveryTest, TheDestinationSettingDecidesWhereBroadcastsGo) {
    struct Case {
        const char* name;
        std::optional<std::string> setting;
        std::string destination;
    };
    const Case cases[] = {
        {"unset", std::nullopt, Discovery::DefaultDestination},
        {"empty", "", Discovery::DefaultDestination},
        {"one host", "127.0.0.1", "127.0.0.1"},
        {"no address", "localhost", "localhost"},
    };
    for (const Case& c : cases) {
        const Engine::Testing::ScopedEnv setting(Discovery::DestinationSetting, c.setting);
        Engine::GameObject& object = Engine::GameObject::Create(c.name);
        // The text is kept as it is: localhost is stored here and refused only when a broadcast
        // starts.
        EXPECT_EQ(object.AddComponent<Discovery>()->BroadcastingDestination(), c.destination) << c.name;
    }

    Engine::BroadcastListener listener;
    ASSERT_EQ(listener.Start(0, {Discovery::DefaultKey, 1, 1}, 1024), Engine::NetworkError::Ok);
    Engine::BroadcastReceived received;
    {
        const Engine::Testing::ScopedEnv setting(Discovery::DestinationSetting, "localhost");
        // Created without Make, which would replace the destination under test.
        Discovery& unaddressed = *Engine::GameObject::Create("unaddressed").AddComponent<Discovery>();
        unaddressed.BroadcastingPort(listener.Port());
        Engine::LogCapture log;
        unaddressed.Broadcast();
        EXPECT_EQ(unaddressed.State(), DiscoveryState::Stopped);
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Unable to start broadcast due \"InvalidAddress\" error."));
    }
    // The listener sits on the port that was aimed at, so an empty poll shows that the refused
    // start sent it nothing.
    EXPECT_FALSE(listener.Poll(received));
    const Engine::Testing::ScopedEnv setting(Discovery::DestinationSetting, "127.0.0.1");
    Discovery& local = *Engine::GameObject::Create("local").AddComponent<Discovery>();
    local.BroadcastingPort(listener.Port());
    local.Broadcast();
    ASSERT_TRUE(listener.Poll(received));
    EXPECT_EQ(received.Address, "127.0.0.1");
}

TEST(DecodeBroadcastMessage, AnyLengthAndMissingPaddingDecode) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> payload;
        std::string text;
    };
    // Units are two bytes, low byte first; zero units are cut only at the end, and an odd last
    // byte is dropped. In the NUL case the units are a, 0, b, 0: the last one goes and the inner
    // one stays, which is why the expected text is built with an explicit length. A surrogate
    // without its partner becomes U+FFFD, and the next unit is still read.
    const Case cases[] = {
        {"empty", {}, ""},
        {"all padding", std::vector<std::uint8_t>(8, 0), ""},
        {"no padding", {'h', 0, 'i', 0}, "hi"},
        {"odd length", {'h', 0, 'i', 0, 'x'}, "hi"},
        {"a NUL inside stays", {'a', 0, 0, 0, 'b', 0, 0, 0}, std::string("a\0b", 3)},
        {"two-byte unit", {0xE9, 0x00}, "\xC3\xA9"},
        {"surrogate pair", {0x3D, 0xD8, 0x00, 0xDE}, "\xF0\x9F\x98\x80"},
        {"lone surrogate", {0x3D, 0xD8, 'x', 0}, "\xEF\xBF\xBDx"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DecodeBroadcastMessage(c.payload), c.text) << c.name;
    }
}

TEST_F(DiscoveryTest, FailedStartsAreLoggedAndLeaveItStopped) {
    struct Case {
        const char* name;
        std::function<void(Discovery&)> prepare;
        bool search;
        const char* text;
    };
    // The flag picks Search or Broadcast, as a setting may fail only one way: port 0 is good for a
    // search but gives a broadcast nowhere to go. The last case has 513 characters at two bytes
    // each, 1026 against a limit of 1024.
    const Case cases[] = {
        {"no topology", [](Discovery& d) { d.HostTopolohy(std::nullopt); }, true, "Host topology is null or incorrect"},
        {"a topology without channels",
         [](Discovery& d) {
             d.HostTopolohy(HostTopology{0, 1});
         },
         false, "Host topology is null or incorrect"},
        {"a port out of range", [](Discovery& d) { d.BroadcastingPort(70000); }, true,
         "Probe host wasn't created by NetwortTransport.AddHost()"},
        {"no port to send to", [](Discovery& d) { d.BroadcastingPort(0); }, false,
         "Unable to start broadcast due \"WrongOperation\" error. Shutdown probe host."},
        {"a message too long", [](Discovery& d) { d.BroadcastingMessage(std::string(513, 'x')); }, false,
         "does not fit 1024 bytes"},
    };
    for (const Case& c : cases) {
        // A fresh component per case keeps one case's settings from reaching the next.
        Discovery& discovery = Make(c.name);
        c.prepare(discovery);
        Engine::LogCapture log;
        if (c.search) {
            discovery.Search();
        } else {
            discovery.Broadcast();
        }
        EXPECT_EQ(discovery.State(), DiscoveryState::Stopped) << c.name;
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, c.text)) << c.name;
    }
    // A message of exactly half the size fits.
    Discovery& fits = Make("fits");
    // The state becomes Broadcasting though nothing in this test listens on the port. The 512
    // characters fill the 1024 bytes exactly, with no room for padding.
    fits.BroadcastingPort(47777);
    fits.BroadcastingMessage(std::string(512, 'x'));
    fits.Broadcast();
    EXPECT_EQ(fits.State(), DiscoveryState::Broadcasting);
    fits.Stop();
}

} // namespace
} // namespace VT
