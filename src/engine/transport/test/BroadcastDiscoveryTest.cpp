#include "engine/transport/BroadcastDiscovery.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>
#include <vector>

namespace Engine {
namespace {

const BroadcastCredentials Credentials{4242, 1, 1};

// "HELLO" as UTF-16 little-endian units, padded with zero bytes to the payload size, as the match's
// discovery sends its text.
const std::vector<std::uint8_t> Hello = [] {
    std::vector<std::uint8_t> payload{'H', 0, 'E', 0, 'L', 0, 'L', 0, 'O', 0};
    payload.resize(1024);
    return payload;
}();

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

// Anyone on the network can send to the port: only datagrams of exactly the header and the payload size with
// the listener's credentials are taken; the rest are dropped and counted by reason.
TEST_F(BroadcastTest, DatagramsOfOtherCredentialsOrLengthsAreDroppedAndCounted) {
    const BroadcastCredentials others[] = {{4243, 1, 1}, {4242, 2, 1}, {4242, 1, 2}};
    std::vector<std::unique_ptr<BroadcastSender>> senders;
    auto start = [&](const BroadcastCredentials& credentials, const std::vector<std::uint8_t>& payload) {
        senders.push_back(std::make_unique<BroadcastSender>(clock));
        ASSERT_EQ(senders.back()->Start(listener.Port(), credentials, payload, 1000, "127.0.0.1"), NetworkError::Ok);
    };
    for (const BroadcastCredentials& c : others) {
        start(c, Hello);
    }
    start(Credentials, std::vector<std::uint8_t>(2000, 1));                                // oversized
    start(Credentials, std::vector<std::uint8_t>{'H', 0, 'E', 0, 'L', 0, 'L', 0, 'O', 0}); // not padded
    start(Credentials, std::vector<std::uint8_t>(Hello.begin(), Hello.end() - 1));         // one byte short
    start(Credentials, {});                                                                // the header alone
    start(Credentials, Hello);

    ASSERT_TRUE(PollUntil(1));
    for (int i = 0; i < 50 && listener.Ignored() < 7; ++i) {
        PollUntil(2, 1);
    }
    EXPECT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].Port, senders.back()->LocalPort());
    EXPECT_EQ(received[0].Payload, Hello);
    EXPECT_EQ(listener.DroppedDatagrams().WrongCredentials, 3u);
    EXPECT_EQ(listener.DroppedDatagrams().Oversized, 1u);
    EXPECT_EQ(listener.DroppedDatagrams().WrongLength, 3u);
    EXPECT_EQ(listener.Ignored(), 7u);
}

// A datagram that cannot be received (larger than the buffer) does not hold up the ones behind it.
TEST_F(BroadcastTest, APollReadsOnPastADatagramItCannotReceive) {
    BroadcastSender oversized(clock);
    BroadcastSender valid(clock);
    ASSERT_EQ(oversized.Start(listener.Port(), Credentials, std::vector<std::uint8_t>(3000, 1), 1000, "127.0.0.1"),
              NetworkError::Ok);
    ASSERT_EQ(valid.Start(listener.Port(), Credentials, Hello, 1000, "127.0.0.1"), NetworkError::Ok);
    std::this_thread::sleep_for(std::chrono::milliseconds(20)); // loopback delivery
    BroadcastReceived one;
    ASSERT_TRUE(listener.Poll(one)) << "the first poll reads past the oversized datagram";
    EXPECT_EQ(one.Port, valid.LocalPort());
    EXPECT_EQ(listener.DroppedDatagrams().Oversized, 1u);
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
