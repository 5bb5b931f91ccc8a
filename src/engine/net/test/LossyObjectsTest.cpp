#include "NetObjectTestSupport.h"

#include "engine/net/NetworkReader.h"
#include "engine/transport/SimulatedTransport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace Engine::NetTest {
namespace {

// Objects over the simulator at 20% loss with duplicates and jitter: everything on the reliable channels
// arrives complete and in order, and every client ends with the server's state.
struct LossyObjectsTest : ObjectsFixture {
    SimulatedNetwork simulated{clock, {0.2, 0.1, 0.04, 0.03}, 11};

    NetworkClient& Join(const std::string& name) {
        NetworkClient& client = AddClient(simulated.CreateTransport(name, config), "server", 7777);
        EXPECT_TRUE(client.Ready());
        return client;
    }
};

TEST_F(LossyObjectsTest, ReliableStateCallsAndListsLoseNothingUnderLoss) {
    ASSERT_EQ(server.Listen(simulated.CreateTransport("server", config), 7777), NetworkError::Ok);
    // What each client's copies see, by object: list changes and calls, in arrival order.
    std::map<NetworkClient*, std::map<std::uint32_t, std::vector<std::string>>> seen;
    TestUnit::onAnyStartClient = [&](TestUnit& copy) {
        auto& trace = seen[copy.netIdentity()->client()][copy.netId()];
        copy.Ids.SetCallback([&trace, &copy](SyncListOperation, int index) {
            trace.push_back("id " + std::to_string(copy.Ids[static_cast<std::size_t>(index)]));
        });
    };
    std::vector<NetworkClient*> peers{&Join("a"), &Join("b")};
    ASSERT_TRUE(RunUntil([&] {
        return server.Connections().size() == 2 && server.Connections()[0]->IsReady() &&
               server.Connections()[1]->IsReady();
    }));
    std::vector<TestUnit*> units;
    for (int i = 0; i < 3; ++i) {
        units.push_back(Spawn(UnitTemplate).GetComponent<TestUnit>());
    }

    constexpr int Count = 240;
    int frame = 0;
    runtime.Loop().AddSystem(PlayerLoopPhase::Update, [&] {
        if (frame >= Count) {
            return;
        }
        ++frame;
        for (TestUnit* unit : units) {
            unit->Ids.Add(static_cast<std::uint32_t>(frame));
            unit->Health = frame;
            unit->Hit(frame, Vector3());
        }
    });
    ASSERT_TRUE(RunUntil([&] { return frame >= Count / 2; }));
    peers.push_back(&Join("late"));
    ASSERT_TRUE(RunUntil([&] { return server.Connections().size() == 3 && server.Connections()[2]->IsReady(); }));
    ASSERT_LT(frame, Count - 30) << "the late client must join while the changes go on";
    auto settled = [&] {
        if (frame < Count) {
            return false;
        }
        for (NetworkClient* peer : peers) {
            for (TestUnit* unit : units) {
                auto* copy = CopyOf<TestUnit>(*peer, unit->netId());
                if (!copy || copy->Ids.Count() != static_cast<std::size_t>(Count) || copy->Health.Get() != Count ||
                    std::find(copy->log.begin(), copy->log.end(), "RpcHit " + std::to_string(Count) + " at 0") ==
                        copy->log.end()) {
                    return false;
                }
            }
        }
        return true;
    };
    ASSERT_TRUE(RunUntil(settled, 1500));
    RunFrames(60); // late duplicates change nothing

    for (NetworkClient* peer : peers) {
        for (TestUnit* unit : units) {
            auto* copy = CopyOf<TestUnit>(*peer, unit->netId());
            EXPECT_EQ(copy->Ids.Items(), unit->Ids.Items());
            EXPECT_EQ(copy->Health.Get(), Count);
            // Every call after the copy started, in order and once.
            std::vector<std::string> calls;
            for (const std::string& entry : copy->log) {
                if (entry.rfind("RpcHit", 0) == 0) {
                    calls.push_back(entry);
                }
            }
            ASSERT_FALSE(calls.empty());
            int first = std::stoi(calls.front().substr(7));
            for (std::size_t i = 0; i < calls.size(); ++i) {
                EXPECT_EQ(calls[i], "RpcHit " + std::to_string(first + static_cast<int>(i)) + " at 0");
            }
            EXPECT_EQ(first + static_cast<int>(calls.size()) - 1, Count);
        }
    }
    // The early clients saw every list change in order; the late one the changes after its full state.
    for (NetworkClient* peer : {peers[0], peers[1]}) {
        for (TestUnit* unit : units) {
            const auto& trace = seen[peer][unit->netId()];
            ASSERT_EQ(trace.size(), static_cast<std::size_t>(Count));
            for (int i = 0; i < Count; ++i) {
                EXPECT_EQ(trace[static_cast<std::size_t>(i)], "id " + std::to_string(i + 1));
            }
        }
    }
    SimulatedNetwork::Statistics stats = simulated.GetStatistics();
    EXPECT_GT(stats.Lost, stats.Sent / 10) << "the run must really have lost datagrams";
    EXPECT_GT(stats.Duplicated, 0u);
}

// State on the unreliable channel at 10% and 20% loss: each change goes in one update that may be lost, and
// the periodic full state makes every one good within a few refresh intervals. A resent value runs no hook.
struct UnreliableStateTest : ObjectsFixture, ::testing::WithParamInterface<double> {
    SimulatedNetwork simulated{clock, {GetParam(), 0, 0.03, 0.02}, 23};
};

TEST_P(UnreliableStateTest, EveryChangeArrivesWithinTheRefreshBound) {
    constexpr float Refresh = 0.25f;
    server.SetStateRefreshInterval(Refresh);
    ASSERT_EQ(server.Listen(simulated.CreateTransport("server", config), 7777), NetworkError::Ok);
    std::vector<NetworkClient*> peers;
    for (const char* name : {"a", "b"}) {
        peers.push_back(&AddClient(simulated.CreateTransport(name, config), "server", 7777));
        EXPECT_TRUE(peers.back()->Ready());
    }
    ASSERT_TRUE(RunUntil([&] { return server.Connections().size() == 2 && server.Connections()[1]->IsReady(); }));
    std::vector<TestMover*> movers;
    for (int i = 0; i < 12; ++i) {
        movers.push_back(Spawn(MoverTemplate).GetComponent<TestMover>());
    }
    ASSERT_TRUE(RunUntil([&] { return peers[1]->Objects().size() == movers.size(); }));

    // 50 changes, each far enough from the last to travel in an update of its own.
    constexpr int Changes = 50;
    int frame = 0;
    runtime.Loop().AddSystem(PlayerLoopPhase::Update, [&] {
        if (++frame % 4 != 0 || frame / 4 > Changes) {
            return;
        }
        int change = frame / 4;
        TestMover* mover = movers[static_cast<std::size_t>(change) % movers.size()];
        mover->Step = change;
        mover->Place = Vector3(static_cast<float>(change), 1, 2);
    });
    ASSERT_TRUE(RunUntil([&] { return frame / 4 > Changes; }));
    double last = clock->Now();
    RunUntil([&] { return clock->Now() - last >= 8 * Refresh; }, 1000);

    for (NetworkClient* peer : peers) {
        for (TestMover* mover : movers) {
            auto* copy = CopyOf<TestMover>(*peer, mover->netId());
            ASSERT_NE(copy, nullptr);
            EXPECT_EQ(copy->Step.Get(), mover->Step.Get()) << "net id " << mover->netId();
            EXPECT_EQ(copy->Place.Get().x, mover->Place.Get().x) << "net id " << mover->netId();
            for (std::size_t i = 1; i < copy->steps.size(); ++i) {
                EXPECT_LT(copy->steps[i - 1], copy->steps[i]) << "a hook ran twice for one value, or went back";
            }
        }
    }
    EXPECT_GT(simulated.GetStatistics().Lost, 0u);
}

INSTANTIATE_TEST_SUITE_P(Loss, UnreliableStateTest, ::testing::Values(0.1, 0.2));

// The updates in the packets, per net id; the lossy channel's are batched, several frames a packet.
std::map<std::uint32_t, int> UpdatesByNetId(const std::vector<SpyTransport::Packet>& packets) {
    std::map<std::uint32_t, int> updates;
    for (const SpyTransport::Packet& packet : packets) {
        const std::span<const std::uint8_t> bytes(packet.Bytes);
        FrameHeader header;
        for (std::size_t at = 0; at < bytes.size() && ReadFrameHeader(bytes.subspan(at), header) == ReadError::None;) {
            if (header.MessageType == MessageTypes::UpdateVars) {
                NetworkReader reader(bytes.subspan(at + header.Size, header.Length));
                ++updates[reader.ReadPackedUInt32()];
            }
            at += header.Size + header.Length;
        }
    }
    return updates;
}

// The server visits only objects with something to send; the full state of those that no longer change must
// still go out, ever further apart the longer they rest: one interval, two, four, eight, then every sixteen. A
// client's own write to its copy stands in for a lost update: the next full state makes it good, for each object,
// while only some of them keep changing.
struct SteadyRefreshTest : ObjectsFixture {
    SimulatedNetwork lossless{clock, {0, 0, 0.01, 0}, 5};
};

TEST_F(SteadyRefreshTest, UnchangedObjectsStillSendTheirFullStateEverFurtherApart) {
    constexpr float Refresh = 0.25f;
    server.SetStateRefreshInterval(Refresh);
    ASSERT_EQ(server.Listen(lossless.CreateTransport("server", config), 7777), NetworkError::Ok);
    NetworkClient& client = AddClient(lossless.CreateTransport("c", config), "server", 7777);
    EXPECT_TRUE(client.Ready());
    std::vector<TestMover*> movers;
    for (int i = 0; i < 6; ++i) {
        TestMover* mover = Spawn(MoverTemplate).GetComponent<TestMover>();
        mover->Step = 100 + i;
        movers.push_back(mover);
        RunFrames(3); // spawned in different frames, so their intervals do not line up
    }
    ASSERT_TRUE(RunUntil([&] { return client.Objects().size() == movers.size(); }));
    ASSERT_TRUE(RunUntil([&] { return CopyOf<TestMover>(client, movers.back()->netId())->Step.Get() == 105; }));
    int frame = 0;
    runtime.Loop().AddSystem(PlayerLoopPhase::Update, [&] { movers[0]->Step = 1000 + ++frame; });
    for (int round = 0; round < 6; ++round) {
        for (std::size_t i = 1; i < movers.size(); ++i) {
            CopyOf<TestMover>(client, movers[i]->netId())->Step = -1;
        }
        const int gap = 1 << std::min(round + 1, 4); // the next full state's slot: one of these, in intervals
        double since = clock->Now();
        RunUntil([&] { return clock->Now() - since >= (gap + 1) * Refresh; }, 4000);
        for (std::size_t i = 1; i < movers.size(); ++i) {
            EXPECT_EQ(CopyOf<TestMover>(client, movers[i]->netId())->Step.Get(), 100 + static_cast<int>(i))
                << "round " << round << ", mover " << i;
        }
    }
    EXPECT_GT(CopyOf<TestMover>(client, movers[0]->netId())->Step.Get(), 1000);
}

// The full states make good what an update on the lossy channel lost; what only a spawn carried arrived, for
// spawns travel reliably. So an object untouched since its spawn sends none, one that sent an update there sends
// one in every interval, and a client that joins later still gets both as they are.
TEST_F(SteadyRefreshTest, OnlyStateThatWentOnTheLossyChannelIsSentInFullAgain) {
    constexpr float Refresh = 0.25f;
    server.SetStateRefreshInterval(Refresh);
    ASSERT_EQ(
        server.Listen(std::make_unique<SpyTransport>(lossless.CreateTransport("server", config), serverSent), 7777),
        NetworkError::Ok);
    EXPECT_TRUE(AddClient(lossless.CreateTransport("c", config), "server", 7777).Ready());
    GameObject* still = Object::Instantiate(MoverTemplate);
    still->GetComponent<TestMover>()->Step = 5;
    ASSERT_TRUE(server.Spawn(*still));
    TestMover* moved = Spawn(MoverTemplate).GetComponent<TestMover>();
    RunFrames(2);
    moved->Step = 6;
    RunFrames(2);
    serverSent->clear();
    const double since = clock->Now();
    RunUntil([&] { return clock->Now() - since >= 4 * Refresh; }, 1000);

    std::map<std::uint32_t, int> updates = UpdatesByNetId(*serverSent);
    const std::uint32_t stillId = still->GetComponent<NetworkIdentity>()->netId();
    EXPECT_EQ(updates[stillId], 0);
    EXPECT_GE(updates[moved->netId()], 2);
    EXPECT_LE(updates[moved->netId()], 3);
    // At rest for long: one in every sixteen intervals, not one in each.
    serverSent->clear();
    const double rested = clock->Now();
    RunUntil([&] { return clock->Now() - rested >= 64 * Refresh; }, 8000);
    updates = UpdatesByNetId(*serverSent);
    EXPECT_EQ(updates[stillId], 0);
    EXPECT_GE(updates[moved->netId()], 4);
    EXPECT_LE(updates[moved->netId()], 6);
    // A change brings the gap back to one interval.
    moved->Step = 7;
    RunFrames(2);
    serverSent->clear();
    const double changed = clock->Now();
    RunUntil([&] { return clock->Now() - changed >= 2 * Refresh; }, 1000);
    EXPECT_GE(UpdatesByNetId(*serverSent)[moved->netId()], 1);

    NetworkClient& late = AddClient(lossless.CreateTransport("late", config), "server", 7777);
    EXPECT_TRUE(late.Ready());
    ASSERT_TRUE(RunUntil([&] { return late.Objects().size() == 2; }));
    EXPECT_EQ(CopyOf<TestMover>(late, stillId)->Step.Get(), 5);
    EXPECT_EQ(CopyOf<TestMover>(late, moved->netId())->Step.Get(), 7);
}

// Without a refresh interval every frame is a slot of its own: an object updated on the lossy channel sends its
// full state in each.
TEST_F(SteadyRefreshTest, WithoutARefreshIntervalTheFullStateGoesInEveryFrame) {
    server.SetStateRefreshInterval(0);
    ASSERT_EQ(
        server.Listen(std::make_unique<SpyTransport>(lossless.CreateTransport("server", config), serverSent), 7777),
        NetworkError::Ok);
    EXPECT_TRUE(AddClient(lossless.CreateTransport("c", config), "server", 7777).Ready());
    TestMover* mover = Spawn(MoverTemplate).GetComponent<TestMover>();
    RunFrames(2);
    mover->Step = 1;
    RunFrames(2);
    serverSent->clear();
    RunFrames(10);
    EXPECT_EQ(UpdatesByNetId(*serverSent)[mover->netId()], 10);
}

} // namespace
} // namespace Engine::NetTest
