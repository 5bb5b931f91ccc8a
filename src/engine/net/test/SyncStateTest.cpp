#include "NetObjectTestSupport.h"

#include "engine/log/Log.h"
#include "engine/net/OperationId.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace Engine::NetTest {
namespace {

using Bytes = std::vector<std::uint8_t>;

std::vector<std::string> Hooks(const TestUnit& unit) {
    std::vector<std::string> hooks;
    std::copy_if(unit.log.begin(), unit.log.end(), std::back_inserter(hooks),
                 [](const std::string& entry) { return entry.find("hook") != std::string::npos; });
    return hooks;
}

std::string Op(SyncListOperation op, int index) {
    static const char* const names[] = {"Add", "Clear", "Insert", "Remove", "RemoveAt", "Set", "Dirty"};
    return std::string(names[static_cast<int>(op)]) + ":" + std::to_string(index);
}

struct SyncStateTest : ObjectsFixture {
    void SetUp() override { StartServer(); }

    // Sends a frame of the type with the payload to the ready clients, as a faulty server would.
    void SendRaw(std::uint16_t type, const Bytes& payload) {
        NetworkWriter writer;
        writer.StartMessage(type);
        writer.WriteBytes(payload);
        writer.FinishMessage();
        server.SendWriterToReady(writer);
    }
};

TEST_F(SyncStateTest, ChangesReachClientsAndRunTheirHooksForUpdatesOnly) {
    AddClient();
    AddClient();
    GameObject& object = Spawn(HeroTemplate);
    auto* hero = object.GetComponent<TestHero>();
    RunFrames(2);
    std::size_t updatesBefore = CountSent(MessageTypes::UpdateVars);

    hero->Health = 60;
    hero->Nickname = "Bob";
    hero->Speed = 3.5f;
    hero->State = Mood::Gone;
    hero->Rating = -20;
    RunFrames(2);
    EXPECT_EQ(CountSent(MessageTypes::UpdateVars), updatesBefore + 2) << "one update per ready client";
    for (auto& client : clients) {
        auto* copy = CopyOf<TestHero>(*client, object);
        EXPECT_EQ(Hooks(*copy), (std::vector<std::string>{"Health hook 60 (was 100)", "Nickname hook Bob"}));
        EXPECT_EQ(copy->Health.Get(), 60);
        EXPECT_EQ(copy->Speed.Get(), 3.5f);
        EXPECT_EQ(copy->State.Get(), Mood::Gone);
        EXPECT_EQ(copy->Rating.Get(), -20);
    }
    EXPECT_TRUE(Hooks(*hero).empty()) << "a dedicated server runs no hooks";

    // Writing the values already held sends nothing.
    updatesBefore = CountSent(MessageTypes::UpdateVars);
    hero->Health = 60;
    hero->Speed = 3.5f;
    RunFrames(10);
    EXPECT_EQ(CountSent(MessageTypes::UpdateVars), updatesBefore);

    // A client's own write stays on that client.
    auto* copy = CopyOf<TestHero>(*clients[0], object);
    copy->Health = 1;
    RunFrames(10);
    EXPECT_EQ(hero->Health.Get(), 60);
    EXPECT_EQ(CopyOf<TestHero>(*clients[1], object)->Health.Get(), 60);
}

// On a host the server's object is also the host client's: a server write runs the hook once (the hook's
// own store does not run it again), and the update that comes back changes nothing.
TEST_F(SyncStateTest, AHostRunsHooksForTheServersOwnWritesOnce) {
    NetworkClient& host = AddHostClient();
    NetworkClient& remote = AddClient();
    GameObject& object = Spawn(UnitTemplate);
    auto* unit = object.GetComponent<TestUnit>();
    RunFrames(2);
    ASSERT_EQ(host.FindLocalObject(unit->netId()), &object) << "the host client shares the server's object";
    EXPECT_TRUE(unit->isServer());
    EXPECT_TRUE(unit->isClient());
    EXPECT_EQ(unit->log, (std::vector<std::string>{"OnStartServer", "OnStartClient Health=100"}));

    unit->Health = 9;
    EXPECT_EQ(Hooks(*unit), std::vector<std::string>{"Health hook 9 (was 100)"}) << "at once, in the write";
    EXPECT_EQ(unit->Health.Get(), 9);
    RunFrames(5);
    EXPECT_EQ(Hooks(*unit), std::vector<std::string>{"Health hook 9 (was 100)"});
    EXPECT_EQ(Hooks(*CopyOf<TestUnit>(remote, object)), std::vector<std::string>{"Health hook 9 (was 100)"});
    EXPECT_EQ(host.Connection()->Address(), "localClient");
}

// Written in every frame, each component sends on its channel once per interval where a call reaches the client
// in every frame, and once per two intervals where nothing else goes.
TEST_F(SyncStateTest, EachComponentSendsOnItsChannelAtMostOncePerIntervalAndAtLeastOncePerTwo) {
    struct Case {
        bool calls; // a call to every client in each frame
        std::size_t minOnTwo, maxOnTwo, minOnZero, maxOnZero;
    };
    for (const Case& c : {Case{true, 3, 4, 10, 11}, Case{false, 1, 2, 5, 6}}) {
        SCOPED_TRACE(c.calls ? "with a call in each frame" : "with nothing else going");
        server.Shutdown();
        StartServer();
        NetworkClient& client = AddClient();
        GameObject& sessionObject = Spawn(SessionTemplate);
        GameObject& unitObject = Spawn(UnitTemplate);
        auto* session = sessionObject.GetComponent<TestSession>();
        auto* unit = unitObject.GetComponent<TestUnit>();
        RunFrames(2);
        serverSent->clear();

        std::size_t onTwo = 0;
        std::size_t onZero = 0;
        for (int frame = 1; frame <= 61; ++frame) { // one second of writes in every frame
            if (frame <= 60) {
                session->Remain = 100.0f - static_cast<float>(frame);
                unit->Health = frame;
            }
            if (c.calls) {
                unit->Hit(1, Vector3{});
            }
            RunFrames(1);
        }
        for (const auto& packet : *serverSent) {
            if (packet.Type() == MessageTypes::UpdateVars) {
                (packet.Channel == 2 ? onTwo : onZero) += 1;
                EXPECT_TRUE(packet.Channel == 2 || packet.Channel == 0);
            }
        }
        EXPECT_GE(onTwo, c.minOnTwo);
        EXPECT_LE(onTwo, c.maxOnTwo);
        EXPECT_GE(onZero, c.minOnZero);
        EXPECT_LE(onZero, c.maxOnZero);

        RunFrames(60); // what was written last still arrives once two intervals have passed
        EXPECT_EQ(CopyOf<TestSession>(client, sessionObject)->Remain.Get(), 40.0f);
        EXPECT_EQ(CopyOf<TestUnit>(client, unitObject)->Health.Get(), 60);
    }
}

// A change goes once its object's interval has passed since its last update, in the first frame in which the
// client gets a datagram anyway (here a call), and at the latest once two intervals have passed; after a quiet
// spell of two intervals, at once. The clock steps in times a double holds exactly; the interval is 0.1 s, 12.8
// ticks, and the clock's rounding is forgiven by a millisecond, a tenth of a tick.
TEST_F(SyncStateTest, AChangeWaitsForTheIntervalAndThenRidesTheNextDatagramWithinTwoIntervals) {
    AddClient();
    auto* unit = Spawn(UnitTemplate).GetComponent<TestUnit>();
    RunFrames(2);
    ASSERT_FLOAT_EQ(unit->GetNetworkSendInterval(), 0.1F);
    constexpr double Tick = 1.0 / 128;
    clock->Set(8.0);
    unit->Health = 1;
    runtime.RunFrames(1, 4 * Tick); // quiet since the spawn: goes at 8.03125
    ASSERT_EQ(CountSent(MessageTypes::UpdateVars), 1U);
    struct Step {
        double at;  // in ticks after 8 s
        int health; // written before the frame, or 0
        bool call;  // a call to the client in the frame
        std::size_t updates;
        const char* what;
    };
    const Step steps[] = {
        {14, 2, true, 0, "a call 10 ticks after the last update: before the interval"},
        {16, 0, true, 0, "a call 12 ticks after: a tick before the interval"},
        {17, 0, false, 0, "13 ticks after: the interval has passed, nothing goes to the client"},
        {29, 0, false, 0, "25 ticks after: under two intervals"},
        {30, 0, false, 1, "26 ticks after: two intervals have passed, it goes alone"},
        {43, 3, true, 1, "a change and a call 13 ticks after: it rides the call"},
        {50, 0, true, 0, "a call, nothing changed"},
        {56, 4, false, 0, "a change 13 ticks after, nothing goes"},
        {68, 0, false, 0, "25 ticks after"},
        {69, 0, false, 1, "26 ticks after"},
        {100, 5, false, 1, "a change 31 ticks after the last update, after a quiet spell: at once"},
        {101, 6, true, 0, "a change and a call a tick after the last update"},
        {113, 0, true, 1, "a call 13 ticks after"},
    };
    for (const Step& step : steps) {
        if (step.health != 0) {
            unit->Health = step.health;
        }
        serverSent->clear();
        if (step.call) {
            unit->Hit(1, Vector3{}); // handed over before the frame, it leaves with the frame's flush
        }
        runtime.RunFrames(1, 8.0 + step.at * Tick - clock->Now());
        EXPECT_EQ(CountSent(MessageTypes::UpdateVars), step.updates) << step.what;
    }
}

// Objects that change in every frame, from frames of their own, go at their interval (six frames at 60 Hz) where
// a call reaches the client in every frame. Where nothing else goes they go at two, in the same frames: the later
// ones in an update pass ride the datagram of the first.
TEST_F(SyncStateTest, UpdatesOfObjectsThatChangeAllTheTimeGoWithinTwoIntervalsAndShareFrames) {
    for (const auto& [calls, gap] : {std::pair{true, 6}, std::pair{false, 12}}) {
        SCOPED_TRACE(calls ? "with a call in each frame" : "with nothing else going");
        server.Shutdown();
        StartServer();
        NetworkClient& client = AddClient();
        GameObject& firstObject = Spawn(UnitTemplate);
        GameObject& secondObject = Spawn(UnitTemplate);
        auto* first = firstObject.GetComponent<TestUnit>();
        auto* second = secondObject.GetComponent<TestUnit>();
        RunFrames(2);
        std::vector<int> firstArrivals;
        std::vector<int> secondArrivals;
        for (int frame = 0; frame < 120; ++frame) {
            first->Health = frame + 1;
            if (frame >= 3) {
                second->Health = frame + 1;
            }
            if (calls) {
                first->Hit(1, Vector3{});
            }
            RunFrames(1);
            // Aligned, where they align, after two intervals.
            if (frame >= 30 && CopyOf<TestUnit>(client, firstObject)->Health.Get() == frame + 1) {
                firstArrivals.push_back(frame);
            }
            if (frame >= 30 && CopyOf<TestUnit>(client, secondObject)->Health.Get() == frame + 1) {
                secondArrivals.push_back(frame);
            }
        }
        for (const auto* arrivals : {&firstArrivals, &secondArrivals}) {
            ASSERT_GE(arrivals->size(), 3U);
            for (std::size_t i = 1; i < arrivals->size(); ++i) {
                EXPECT_EQ((*arrivals)[i] - (*arrivals)[i - 1], gap) << "after frame " << (*arrivals)[i - 1];
            }
        }
        if (!calls) {
            EXPECT_EQ(firstArrivals, secondArrivals);
        }
    }
}

TEST_F(SyncStateTest, AnUpdateCarriesOnlyTheComponentsThatChanged) {
    NetworkClient& client = AddClient();
    GameObject& object = Spawn(SquadTemplate);
    RunFrames(2);
    const std::uint32_t netId = object.GetComponent<NetworkIdentity>()->netId();
    serverSent->clear();
    object.GetComponents<TestUnit>()[2]->Health = 7;
    RunFrames(1);

    std::vector<Bytes> updates;
    for (const auto& packet : *serverSent) {
        if (packet.Type() == MessageTypes::UpdateVars) {
            updates.emplace_back(packet.Payload().begin(), packet.Payload().end());
        }
    }
    // Net id, one component, its index, the mask of Health, the value.
    EXPECT_EQ(updates, std::vector<Bytes>{Bytes({static_cast<std::uint8_t>(netId), 1, 2, 0x01, 7})});
    std::vector<std::int32_t> health;
    for (const TestUnit* copy : client.FindLocalObject(netId)->GetComponents<TestUnit>()) {
        health.push_back(copy->Health.Get());
    }
    EXPECT_EQ(health, (std::vector<std::int32_t>{100, 100, 7}));
}

TEST_F(SyncStateTest, BadUpdatesChangeNothingAndCountAsFaults) {
    config.MaxMessageFaults = 100;
    server.Shutdown();
    StartServer();
    NetworkClient& client = AddClient();
    GameObject& object = Spawn(UnitTemplate);
    RunFrames(2);
    auto* copy = CopyOf<TestUnit>(client, object);
    ASSERT_NE(copy, nullptr);
    auto netId = static_cast<std::uint8_t>(copy->netId());
    // The first bit past the class's variables, and nothing after it: only the mask check refuses it.
    NetworkWriter oneBitBeyond;
    oneBitBeyond.WriteByte(netId);
    oneBitBeyond.WriteByte(1);
    oneBitBeyond.WriteByte(0);
    oneBitBeyond.WritePackedUInt32(1u << copy->GetNetworkClass().SyncVars().size());
    const Bytes oneBitBeyondPayload(oneBitBeyond.Data().begin(), oneBitBeyond.Data().end());

    struct Case {
        const char* Name;
        Bytes Payload;
        ReadError Error;
    };
    // An update: net id, the number of components it carries, then each one's index and masks (the unit is the
    // object's only component).
    const Case cases[] = {
        {"a mask bit beyond the variables", {netId, 1, 0, 242, 16 /* 0x200 packed */, 5}, ReadError::Malformed},
        {"the first mask bit beyond the variables", oneBitBeyondPayload, ReadError::Malformed},
        {"a changed value missing", {netId, 1, 0, 0x01}, ReadError::Short},
        {"a bool other than 0 or 1", {netId, 1, 0, 0x09, 5, 2}, ReadError::Malformed},
        {"an enumeration value its type cannot hold", {netId, 1, 0, 0x20, 0x2C, 0x01, 0, 0}, ReadError::Malformed},
        {"bytes after the update", {netId, 1, 0, 0x01, 5, 0}, ReadError::Oversized},
        {"a component index past the object's", {netId, 1, 1, 0x01, 5}, ReadError::Malformed},
        {"one component twice", {netId, 2, 0, 0x01, 5, 0, 0x01, 6}, ReadError::Malformed},
        {"fewer components than counted", {netId, 2, 0, 0x01, 5}, ReadError::Short},
    };
    std::uint32_t faults = 0;
    for (const Case& c : cases) {
        SendRaw(MessageTypes::UpdateVars, c.Payload);
        RunFrames(1);
        EXPECT_EQ(client.Connection()->FaultyMessages(), ++faults) << c.Name;
        EXPECT_EQ(copy->Health.Get(), 100) << c.Name << ": nothing of a bad update is applied";
        EXPECT_TRUE(copy->Alive.Get()) << c.Name;
        EXPECT_EQ(copy->State.Get(), Mood::Calm) << c.Name;
        EXPECT_TRUE(Hooks(*copy).empty()) << c.Name;
    }
    // An update for an object this client does not know is dropped quietly.
    SendRaw(MessageTypes::UpdateVars, {99, 1, 0, 0x01, 5});
    RunFrames(1);
    EXPECT_EQ(client.Connection()->FaultyMessages(), faults);
    EXPECT_TRUE(client.IsConnected());
}

TEST_F(SyncStateTest, ListChangesTravelInOrderAndLateJoinersGetTheWholeList) {
    NetworkClient& client = AddClient();
    GameObject& object = Spawn(UnitTemplate);
    auto* unit = object.GetComponent<TestUnit>();
    RunFrames(2);
    auto* copy = CopyOf<TestUnit>(client, object);
    std::vector<std::string> atServer;
    std::vector<std::string> atClient;
    unit->Ids.SetCallback([&](SyncListOperation op, int index) { atServer.push_back(Op(op, index)); });
    copy->Ids.SetCallback([&](SyncListOperation op, int index) { atClient.push_back(Op(op, index)); });

    unit->Ids.Add(5);
    unit->Ids.Add(6);
    unit->Ids.Insert(0, 4);
    unit->Ids.Set(1, 9);
    EXPECT_TRUE(unit->Ids.Remove(6));
    EXPECT_FALSE(unit->Ids.Remove(77));
    unit->Ids.RemoveAt(0);
    unit->Ids.Clear();
    unit->Ids.Add(1);
    unit->Ids.Add(2);
    unit->Scores.Add(-3);
    unit->Tags.Add("a");
    unit->Tags.Add("b");
    unit->Tags.Remove("a");
    EXPECT_FALSE(unit->Ids.Insert(5, 0));
    EXPECT_FALSE(unit->Ids.RemoveAt(2));
    RunFrames(3);

    const std::vector<std::string> expected{"Add:0",      "Add:1",   "Insert:0", "Set:1", "Remove:2",
                                            "RemoveAt:0", "Clear:0", "Add:0",    "Add:1"};
    EXPECT_EQ(atServer, expected);
    EXPECT_EQ(atClient, expected);
    EXPECT_EQ(copy->Ids.Items(), (std::vector<std::uint32_t>{1, 2}));
    EXPECT_EQ(copy->Scores.Items(), std::vector<std::int32_t>{-3});
    EXPECT_EQ(copy->Tags.Items(), std::vector<std::string>{"b"});

    std::vector<std::string> atLate;
    TestUnit::onAnyStartClient = [&](TestUnit& late) {
        late.Ids.SetCallback([&](SyncListOperation op, int index) { atLate.push_back(Op(op, index)); });
    };
    NetworkClient& lateClient = AddClient();
    auto* lateCopy = CopyOf<TestUnit>(lateClient, object);
    EXPECT_EQ(lateCopy->Ids.Items(), (std::vector<std::uint32_t>{1, 2}));
    EXPECT_EQ(lateCopy->Tags.Items(), std::vector<std::string>{"b"});
    EXPECT_TRUE(atLate.empty()) << "the initial state runs no list callback";
    unit->Ids.Set(0, 8);
    RunFrames(2);
    EXPECT_EQ(atLate, std::vector<std::string>{"Set:0"});
    EXPECT_EQ(lateCopy->Ids.Items(), (std::vector<std::uint32_t>{8, 2}));
}

TEST_F(SyncStateTest, BadListChangesChangeNothingAndCountAsFaults) {
    config.MaxMessageFaults = 100;
    server.Shutdown();
    StartServer();
    NetworkClient& client = AddClient();
    GameObject& object = Spawn(UnitTemplate);
    auto* unit = object.GetComponent<TestUnit>();
    unit->Ids.Add(3);
    unit->Tags.Add("x");
    RunFrames(3);
    auto* copy = CopyOf<TestUnit>(client, object);
    ASSERT_EQ(copy->Ids.Items(), std::vector<std::uint32_t>{3});
    int calls = 0;
    copy->Ids.SetCallback([&](SyncListOperation, int) { ++calls; });

    auto change = [&](std::uint32_t listId, Bytes operation) {
        NetworkWriter payload;
        payload.WritePackedUInt32(copy->netId());
        payload.WriteOperationId(listId);
        payload.WriteBytes(operation);
        return Bytes(payload.Data().begin(), payload.Data().end());
    };
    std::uint32_t ids = OperationId("TestUnit:SyncList:Ids");
    std::uint32_t tags = OperationId("TestUnit:SyncList:Tags");
    struct Case {
        const char* Name;
        Bytes Payload;
    };
    const Case cases[] = {
        {"an unknown list", change(12345, {0, 0, 1})},
        {"an unknown operation", change(ids, {9, 0, 1})},
        {"RemoveAt past the end", change(ids, {4, 1})},
        {"Set past the end", change(ids, {5, 1, 7})},
        {"Insert past the end", change(ids, {2, 2, 7})},
        {"Remove of an absent item", change(ids, {3, 0, 8})},
        {"a missing item", change(ids, {0, 0})},
        {"bytes after the change", change(ids, {1, 0, 0})},
        {"a string item that is not UTF-8", change(tags, {0, 0, 1, 0, 0xFF})},
    };
    std::uint32_t faults = 0;
    for (const Case& c : cases) {
        SendRaw(MessageTypes::SyncList, c.Payload);
        RunFrames(1);
        EXPECT_EQ(client.Connection()->FaultyMessages(), ++faults) << c.Name;
        EXPECT_EQ(copy->Ids.Items(), std::vector<std::uint32_t>{3}) << c.Name;
        EXPECT_EQ(copy->Tags.Items(), std::vector<std::string>{"x"}) << c.Name;
    }
    EXPECT_EQ(calls, 0);
}

} // namespace
} // namespace Engine::NetTest
