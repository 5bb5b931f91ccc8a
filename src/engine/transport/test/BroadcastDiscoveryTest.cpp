#include "engine/transport/BroadcastDiscovery.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>
#include <vector>

namespace Engine {
namespace {

const BroadcastCredentials Credentials{4242, 1, 1};

// "HELLO" as UTF-16 little-endian units, as the match's discovery sends its text.
const std::vector<std::uint8_t> Hello{'H', 0, 'E', 0, 'L', 0, 'L', 0, 'O', 0};

struct BroadcastTest : ::testing::Test {
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    BroadcastListener listener;
    std::vector<BroadcastReceived> received;

    void SetUp() override { ASSERT_EQ(listener.Start(0, Credentials), NetworkError::Ok); }

    // Polls until the count is reached; real sockets need a moment, bounded by the number of polls.
    bool PollUntil(std::size_t count, int maxPolls = 500) {
        for (int i = 0; i < maxPolls && received.size() < count; ++i) {
            BroadcastReceived one;
            while (listener.Poll(one)) {
                received.push_back(one);
            }
            if (received.size() < count) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }
        return received.size() >= count;
    }
};

TEST_F(BroadcastTest, SendsAtStartThenOncePerPeriodAndListenerDecodesTheSender) {
    BroadcastSender sender(clock);
    ASSERT_EQ(sender.Start(listener.Port(), Credentials, Hello, 1000, "127.0.0.1"), NetworkError::Ok);
    ASSERT_TRUE(PollUntil(1));
    EXPECT_EQ(received[0].Payload, Hello);
    EXPECT_EQ(received[0].Address, "127.0.0.1");
    EXPECT_EQ(received[0].Port, sender.LocalPort());

    clock->Advance(0.5);
    sender.Update();
    clock->Advance(0.4);
    sender.Update();
    clock->Advance(0.1);
    sender.Update(); // one period after the start
    ASSERT_TRUE(PollUntil(2));
    clock->Advance(5.0);
    sender.Update(); // a long stall sends once, not five times
    sender.Update();
    ASSERT_TRUE(PollUntil(3));
    PollUntil(4, 20);
    EXPECT_EQ(received.size(), 3u);
}

TEST_F(BroadcastTest, OtherCredentialsAndOversizedPayloadsAreIgnored) {
    const BroadcastCredentials others[] = {{4243, 1, 1}, {4242, 2, 1}, {4242, 1, 2}};
    std::vector<std::unique_ptr<BroadcastSender>> senders;
    for (const BroadcastCredentials& c : others) {
        senders.push_back(std::make_unique<BroadcastSender>(clock));
        ASSERT_EQ(senders.back()->Start(listener.Port(), c, Hello, 1000, "127.0.0.1"), NetworkError::Ok);
    }
    senders.push_back(std::make_unique<BroadcastSender>(clock));
    ASSERT_EQ(
        senders.back()->Start(listener.Port(), Credentials, std::vector<std::uint8_t>(2000, 1), 1000, "127.0.0.1"),
        NetworkError::Ok);
    senders.push_back(std::make_unique<BroadcastSender>(clock));
    ASSERT_EQ(senders.back()->Start(listener.Port(), Credentials, Hello, 1000, "127.0.0.1"), NetworkError::Ok);

    ASSERT_TRUE(PollUntil(1));
    for (int i = 0; i < 50 && listener.Ignored() < 4; ++i) {
        PollUntil(2, 1);
    }
    EXPECT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].Port, senders.back()->LocalPort());
    EXPECT_EQ(listener.Ignored(), 4u);
}

TEST_F(BroadcastTest, StartRefusesBadArguments) {
    BroadcastSender sender(clock);
    EXPECT_EQ(sender.Start(listener.Port(), Credentials, Hello, 1000, "not an address"), NetworkError::InvalidAddress);
    EXPECT_EQ(sender.Start(0, Credentials, Hello, 1000), NetworkError::WrongOperation);
    EXPECT_EQ(sender.Start(listener.Port(), Credentials, std::vector<std::uint8_t>(MaxBroadcastPayload + 1), 1000),
              NetworkError::MessageTooLong);
    EXPECT_FALSE(sender.Running());
    ASSERT_EQ(sender.Start(listener.Port(), Credentials, Hello, 1000, "127.0.0.1"), NetworkError::Ok);
    EXPECT_EQ(sender.Start(listener.Port(), Credentials, Hello, 1000, "127.0.0.1"), NetworkError::WrongOperation);
    sender.Stop();
    EXPECT_FALSE(sender.Running());
    EXPECT_EQ(listener.Start(0, Credentials), NetworkError::WrongOperation);
}

} // namespace
} // namespace Engine
