/*
 * Runs commands, calls to clients, sync events and side guards between one server and several
 * clients joined by the fixture's network. A test spawns an object or adds a player, runs frames
 * until the clients hold their copies, calls a method on one side, runs frames again and then
 * compares the server's object with those copies. Recorded packets show what went over the wire,
 * and captured log lines show what was refused and why. Two tests at the end cover relays, where
 * the server passes on to clients what a client's command asked for. Frames matter throughout:
 * what is checked before the next RunFrames happened inside the call itself.
 */
#include "NetObjectTestSupport.h"

#include "engine/log/Log.h"
#include "engine/net/OperationId.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace Engine::NetTest {
namespace {

// Each test starts with a listening server that gives a player to whoever asks for one. A test
// that needs another limit in config has to shut the server down and start it again, because SetUp
// has already used the default.
struct CommandCallTest : ObjectsFixture {
    // The transport that records into this is handed over to the client, so the log is shared and
    // the test keeps its own handle on it. Spied clients of one test would all append to this same
    // log.
    SpyTransport::Log clientSent = std::make_shared<std::vector<SpyTransport::Packet>>();

    void SetUp() override {
        StartServer();
        // The handler captures the fixture and reads playerTemplate when a player is asked for,
        // not now. A test can therefore choose the template after SetUp, as long as it does so
        // before its first AddPlayerClient.
        server.SetAddPlayerHandler([this](const auto& connection, std::int16_t id) {
            GameObject* player = Object::Instantiate(playerTemplate);
            EXPECT_TRUE(server.AddPlayerForConnection(connection, *player, id));
        });
    }

    const char* playerTemplate = UnitTemplate;

    // A ready client with a player; its packets are recorded when spied.
    NetworkClient& AddPlayerClient(bool spied = false) {
        // Both branches dial the same server; the spied one only wraps the transport so that
        // packets are noted on their way out.
        NetworkClient& client =
            spied ? AddClient(std::make_unique<SpyTransport>(network.CreateTransport(config), clientSent), "localhost",
                              7777)
                  : AddClient(network.CreateTransport(config), "localhost", 7777);
        // These checks are EXPECT and not ASSERT because a fatal assertion returns without a value
        // and cannot be used in a function that returns a reference. A failure here therefore lets
        // the test run on.
        EXPECT_TRUE(client.Ready());
        EXPECT_TRUE(client.AddPlayer(0));
        // The request has to reach the server and the spawned player has to come back before
        // LocalPlayer is set, so the client is not usable as an owner until these frames have run.
        RunFrames(3);
        EXPECT_NE(client.LocalPlayer(), nullptr);
        return client;
    }

    std::size_t ClientSent(std::uint16_t type) const {
        return static_cast<std::size_t>(
            std::count_if(clientSent->begin(), clientSent->end(), [&](const auto& p) { return p.Type() == type; }));
    }
};

// Frames: payload length and type (packed), the operation id (four bytes) and net id (packed), then the
// arguments in declaration order; commands are type 5, calls to all clients type 2, both on channel 0.
TEST_F(CommandCallTest, CommandAndCallFramesHaveTheLayersWireForm) {
    playerTemplate = CommanderTemplate;
    NetworkClient& client = AddPlayerClient(true);
    NetworkIdentity* own = client.LocalPlayer();
    // The expected frames below hold the net id as one byte, which works because packed numbers
    // this small take a single byte.
    auto netId = static_cast<std::uint8_t>(own->netId());
    // Joining has already sent packets; they are cleared so that the next one recorded is the
    // command.
    clientSent->clear();

    own->GetComponent<Commander>()->SendText(3, netId);
    // Checked before any frame runs: the command leaves during the call and does not wait for the
    // next update.
    ASSERT_EQ(clientSent->size(), 1u);
    EXPECT_EQ(clientSent->front().Channel, 0);
    // The leading 7 counts the payload alone: four bytes of operation id, one of net id and one
    // for each of the two arguments. The type byte that follows it is not counted.
    EXPECT_EQ(clientSent->front().Bytes, (Bytes{7, 5, 0x4D, 0x5B, 0x06, 0xC1, netId, 3, netId}));
    RunFrames(2);
    auto* original = server.FindLocalObject(netId)->GetComponent<Commander>();
    EXPECT_EQ(original->texts, (std::vector<std::pair<std::uint32_t, std::uint32_t>>{{3, netId}}));

    serverSent->clear();
    server.FindLocalObject(netId)->GetComponent<BaseLava>()->UpdateState(2);
    ASSERT_EQ(serverSent->size(), 1u);
    EXPECT_EQ(serverSent->front().Channel, 0);
    // Same layout with one argument: 4 + 1 + 1 gives the length 6.
    EXPECT_EQ(serverSent->front().Bytes, (Bytes{6, 2, 0x41, 0xAD, 0x2E, 0x38, netId, 2}));
    RunFrames(2);
    EXPECT_EQ(own->GetComponent<BaseLava>()->states, std::vector<std::int32_t>{2});
}

TEST_F(CommandCallTest, CommandsRunOnlyFromTheConnectionWithAuthority) {
    // The forged and malformed frames below are faults, and enough of them close a connection. The
    // limit is raised so that the connections outlast the test, and the server is restarted
    // because the limit must be in config before the transports are created.
    config.MaxMessageFaults = 100;
    server.Shutdown();
    StartServer();
    // The order of these two lines fixes the connection ids: the owner is connection 1 and the
    // other client connection 2, which the refusal message below names.
    NetworkClient& owner = AddPlayerClient();
    NetworkClient& other = AddPlayerClient(true);
    std::uint32_t netId = owner.LocalPlayer()->netId();
    auto* original = server.FindLocalObject(netId)->GetComponent<TestUnit>();
    std::uint32_t setSpeed = CommandId("TestUnit", "CmdSetSpeed");
    LogCapture log;

    // The other client's copy does not even send it.
    clientSent->clear();
    CopyOf<TestUnit>(other, netId)->SetSpeed(5);
    EXPECT_EQ(ClientSent(MessageTypes::Command), 0u);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Command CmdSetSpeed not sent: this client has no authority"));

    // A forged frame from it is refused by the server.
    other.SendWriter(Frame(MessageTypes::Command, setSpeed, netId, FloatBytes(5)));
    RunFrames(2);
    EXPECT_EQ(original->Speed.Get(), 0.0f);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "command CmdSetSpeed for 'Unit(Clone)' (net id " +
                                                    std::to_string(netId) +
                                                    ") refused: connection 2 has no authority over it"));
    // Faults are kept per connection and per kind, so this one is not charged to the owner, whose
    // count still starts from zero further down.
    EXPECT_EQ(ServerSideOf(other)->Faults(NetworkFault::NotOwner), 1u) << "a forged command is a fault";

    // The owner's command runs, and its effect comes back.
    auto* ownCopy = CopyOf<TestUnit>(owner, netId);
    ownCopy->SetSpeed(4);
    ownCopy->Say(7, "hi");
    // The command has to travel to the server and the changed Speed back to the owner's copy,
    // which is what the last check of this step reads.
    RunFrames(3);
    EXPECT_EQ(original->log.back(), "CmdSay 7 hi");
    EXPECT_TRUE(Logged(*original, "CmdSetSpeed 4"));
    EXPECT_EQ(ownCopy->Speed.Get(), 4.0f);

    // Arguments that do not fit the command are faults and run nothing.
    struct Case {
        const char* Name;
        NetworkWriter Writer;
    };
    // One byte more than the float the command takes. The value 6 differs from the current 4, so a
    // command that ran in spite of the fault would show in Speed.
    Bytes extra = FloatBytes(6);
    extra.push_back(0);
    Case cases[] = {
        {"bytes after the arguments", Frame(MessageTypes::Command, setSpeed, netId, extra)},
        {"a short argument", Frame(MessageTypes::Command, setSpeed, netId, {0, 0})},
        {"an unknown command", Frame(MessageTypes::Command, 12345, netId, FloatBytes(6))},
    };
    std::uint32_t faults = 0;
    for (const Case& c : cases) {
        owner.SendWriter(c.Writer);
        RunFrames(1);
        // The count must grow by exactly one per case, giving 1, 2 and 3, so a frame that is
        // counted twice or not at all fails here under its own name.
        EXPECT_EQ(ServerSideOf(owner)->FaultyMessages(), ++faults) << c.Name;
        EXPECT_EQ(original->Speed.Get(), 4.0f) << c.Name;
    }
    // So is a command for an object the sender never held (one it held lately: ServerChecksTest).
    owner.SendWriter(Frame(MessageTypes::Command, setSpeed, 999, FloatBytes(6)));
    RunFrames(1);
    // Counting by kind keeps this apart from the three faults before it: the unknown command was
    // not an UnknownObject fault, or this would read 2.
    EXPECT_EQ(ServerSideOf(owner)->Faults(NetworkFault::UnknownObject), 1u);
}

TEST_F(CommandCallTest, ACommandRunsAtOnceOnAHostAndNowhereOnADedicatedServer) {
    GameObject& object = Spawn(UnitTemplate);
    auto* unit = object.GetComponent<TestUnit>();
    LogCapture log;
    // No client runs in this process yet, so there is nobody on whose behalf the server could send
    // a command: the call logs an error and changes nothing.
    unit->SetSpeed(1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Command function CmdSetSpeed called on server."));
    EXPECT_EQ(unit->Speed.Get(), 0.0f);

    // The same server now has a client of its own, and the same unit, spawned earlier, accepts the
    // command without being spawned again.
    AddHostClient();
    serverSent->clear();
    unit->SetSpeed(4);
    // No frame has run since the call, so the body ran inside it, and the count below confirms
    // that no command frame was sent.
    EXPECT_EQ(unit->log.back(), "CmdSetSpeed 4") << "in the same call";
    EXPECT_EQ(unit->Speed.Get(), 4.0f);
    EXPECT_EQ(CountSent(MessageTypes::Command), 0u);
}

// The command names no component: of those on the object that take it, the first still there runs it, also
// after one before it went.
TEST_F(CommandCallTest, ACommandRunsOnTheFirstComponentStillThereThatTakesIt) {
    playerTemplate = SquadTemplate;
    NetworkClient& client = AddPlayerClient();
    const std::uint32_t netId = client.LocalPlayer()->netId();
    auto* sender = client.LocalPlayer()->GetComponent<TestUnit>();
    // The speeds of the units still on the server's copy, in their order.
    const auto speeds = [&] {
        // The object is looked up anew on each call, so the list reflects components destroyed
        // since the last one.
        std::vector<float> values;
        for (const TestUnit* unit : server.FindLocalObject(netId)->GetComponents<TestUnit>()) {
            values.push_back(unit->Speed.Get());
        }
        return values;
    };
    sender->SetSpeed(3);
    RunFrames(2);
    // A second command before anything is destroyed shows that the choice does not move on to the
    // next component: the first unit goes from 3 to 4 and the others stay at 0.
    sender->SetSpeed(4);
    RunFrames(2);
    EXPECT_EQ(speeds(), (std::vector<float>{4.0F, 0.0F, 0.0F}));

    // GetComponent gives the first unit, and DestroyImmediate removes it within the call, so the
    // next command already meets a list of two. Only the server's copy loses it; the client's
    // sender still exists and keeps sending.
    Object::DestroyImmediate(server.FindLocalObject(netId)->GetComponent<TestUnit>());
    sender->SetSpeed(5);
    RunFrames(2);
    EXPECT_EQ(speeds(), (std::vector<float>{5.0F, 0.0F}));
    Object::DestroyImmediate(server.FindLocalObject(netId)->GetComponent<TestUnit>());
    sender->SetSpeed(6);
    RunFrames(2);
    EXPECT_EQ(speeds(), (std::vector<float>{6.0F}));
}

TEST_F(CommandCallTest, CallsReachEveryClientOrJustOne) {
    // The host's client joins first, which makes its connection the one at index 0 used below. It
    // has no copy of its own: what it runs shows up in the log of the server's unit.
    AddHostClient();
    NetworkClient& a = AddClient();
    NetworkClient& b = AddClient();
    GameObject& object = Spawn(UnitTemplate);
    auto* unit = object.GetComponent<TestUnit>();
    RunFrames(2);

    unit->Hit(12, Vector3(1, 0, 0));
    RunFrames(2);
    EXPECT_TRUE(Logged(*unit, "RpcHit 12 at 1")) << "a host's client runs calls to all clients too";
    EXPECT_TRUE(Logged(*CopyOf<TestUnit>(a, object), "RpcHit 12 at 1"));
    EXPECT_TRUE(Logged(*CopyOf<TestUnit>(b, object), "RpcHit 12 at 1"));

    serverSent->clear();
    unit->Whisper(ServerSideOf(b), "psst");
    // One packet in all, though three clients are connected: a targeted call is not sent to
    // everyone and filtered on arrival.
    ASSERT_EQ(serverSent->size(), 1u);
    EXPECT_EQ(serverSent->front().Channel, 2);
    RunFrames(2);
    EXPECT_TRUE(Logged(*CopyOf<TestUnit>(b, object), "TargetWhisper psst"));
    EXPECT_FALSE(Logged(*CopyOf<TestUnit>(a, object), "TargetWhisper psst"));
    EXPECT_FALSE(Logged(*unit, "TargetWhisper psst"));
    unit->Whisper(server.Connections()[0], "host");
    RunFrames(2);
    EXPECT_TRUE(Logged(*unit, "TargetWhisper host"));

    LogCapture log;
    CopyOf<TestUnit>(a, object)->Hit(1, Vector3());
    CopyOf<TestUnit>(a, object)->Whisper(a.Connection(), "x");
    // This is the client's own end of the link, seen from there as the connection to the server. A
    // targeted call needs the server's end, as ServerSideOf gives it, and is refused otherwise.
    unit->Whisper(a.Connection(), "x");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "RPC Function RpcHit called on client."));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "TargetRPC Function TargetWhisper called on client."));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "TargetRPC Function TargetWhisper called on connection to server"));
}

TEST_F(CommandCallTest, MessagesOnlyTheOtherSideSendsAreLogged) {
    NetworkClient& client = AddClient();
    GameObject& object = Spawn(UnitTemplate);
    std::uint32_t netId = object.GetComponent<NetworkIdentity>()->netId();
    RunFrames(2);
    LogCapture log;

    // Built by hand between StartMessage and FinishMessage, in the order net id, operation id,
    // contents. The two calls frame the message, so nothing may be written outside them.
    NetworkWriter list;
    list.StartMessage(MessageTypes::SyncList);
    list.WritePackedUInt32(netId);
    list.WriteOperationId(OperationId("TestUnit:SyncList:Ids"));
    list.WriteBytes(Bytes{0, 0, 1});
    list.FinishMessage();
    struct Case {
        NetworkWriter Writer;
        const char* Expected;
    };
    // The array stays alive after the loop because its first writer is sent again for the burst.
    Case fromClient[] = {
        {Frame(MessageTypes::Rpc, RpcId("TestUnit", "RpcHit"), netId), "RPC RpcHit called on server."},
        {Frame(MessageTypes::Rpc, RpcId("TestUnit", "TargetWhisper"), netId),
         "TargetRPC TargetWhisper called on server."},
        {Frame(MessageTypes::SyncEvent, OperationId("TestUnit:Event:EventOnChanged"), netId),
         "SyncEvent EventOnChanged called on server."},
        {std::move(list), "SyncList Ids called on server."},
    };
    // A line a second per connection: each case a second apart.
    for (const Case& c : fromClient) {
        client.SendWriter(c.Writer);
        // At 60 frames a second, 61 frames are just over one second, enough for the next report to
        // be allowed.
        RunFrames(61);
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.Expected)) << c.Expected;
    }
    // A burst is one line, and the next one counts what it held back.
    log.Clear();
    for (int i = 0; i < 3; ++i) {
        client.SendWriter(fromClient[0].Writer);
    }
    // Of the three sent together the first is logged and two are held back. After the pause one
    // more is sent, which makes two error lines in all, the second carrying the count of 2.
    RunFrames(61);
    client.SendWriter(fromClient[0].Writer);
    RunFrames(1);
    EXPECT_EQ(log.Count(LogLevel::Error), 2U);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "(2 more since the last report)"));
    server.SendWriterToReady(Frame(MessageTypes::Command, CommandId("TestUnit", "CmdSetSpeed"), netId, FloatBytes(1)));
    RunFrames(1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Command CmdSetSpeed called on client."));
    // The log still holds only the entry from spawning, so none of the misdirected messages ran a
    // body on the server's object.
    EXPECT_EQ(object.GetComponent<TestUnit>()->log, std::vector<std::string>{"OnStartServer"});
}

TEST_F(CommandCallTest, SideGuardsNameTheSignatureTheTableDeclares) {
    NetworkClient& client = AddClient();
    GameObject& object = Spawn(UnitTemplate);
    auto* unit = object.GetComponent<TestUnit>();
    RunFrames(2);
    auto* copy = CopyOf<TestUnit>(client, object);
    LogCapture log;
    // A refused call returns the zero value of its type, and Health keeps its starting 100.
    EXPECT_EQ(copy->Heal(5), 0);
    EXPECT_EQ(copy->Health.Get(), 100);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "[Server] function 'int TestUnit::Heal(int)' called on client"));
    unit->ShowBanner();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "[Client] function 'void TestUnit::ShowBanner()' called on server"));
    EXPECT_EQ(log.Count(LogLevel::Warning), 2u);

    EXPECT_EQ(unit->Heal(5), 5);
    EXPECT_EQ(unit->Health.Get(), 105);
    copy->ShowBanner();
    EXPECT_EQ(copy->log.back(), "banner");
    // Still the two warnings from before: calls on the proper side add none.
    EXPECT_EQ(log.Count(LogLevel::Warning), 2u);
}

TEST_F(CommandCallTest, NetworkedEventsRunTheirHandlersOnTheClients) {
    NetworkClient& a = AddClient();
    NetworkClient& b = AddClient();
    GameObject& object = Spawn(UnitTemplate);
    auto* unit = object.GetComponent<TestUnit>();
    RunFrames(2);
    std::vector<std::string> heard;
    auto listen = [&](TestUnit& who, const std::string& name) {
        // The name is copied into the handler because the parameter is gone once listen returns,
        // while heard is taken by reference and outlives the raise.
        who.EventOnChanged += [&heard, name](std::vector<std::uint32_t> ids, std::uint32_t next) {
            heard.push_back(name + " " + std::to_string(ids.size()) + " " + std::to_string(next));
        };
    };
    listen(*unit, "server");
    listen(*CopyOf<TestUnit>(a, object), "a");
    listen(*CopyOf<TestUnit>(b, object), "b");
    // Added after b's recording handler, so b is still heard; the exception is caught and logged
    // and does not end the frame.
    CopyOf<TestUnit>(b, object)->EventOnChanged +=
        [](std::vector<std::uint32_t>, std::uint32_t) { throw std::runtime_error("listener failed"); };

    LogCapture log;
    unit->EventOnChanged.Raise({4, 5}, 7);
    RunFrames(2);
    EXPECT_EQ(heard, (std::vector<std::string>{"a 2 7", "b 2 7"})) << "the server's own handlers do not run";
    EXPECT_TRUE(log.Contains(LogLevel::Exception, "A handler of the event EventOnChanged threw: listener failed"));

    // Raising on a client is refused, since only the server may send an event to the others.
    CopyOf<TestUnit>(a, object)->EventOnChanged.Raise({}, 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "SyncEvent Function EventOnChanged called on client."));
}

} // namespace
} // namespace Engine::NetTest

namespace Engine::NetTest {
namespace {

// What a client's command makes the server relay reaches the others as the latest value once per send
// interval, in the order the values were made; a flood of them is a fault of its sender, a steady stream
// is not.
TEST_F(CommandCallTest, CoalescedRelaysGoOutOncePerIntervalInOrderAndAFloodIsAFault) {
    playerTemplate = CommanderTemplate;
    NetworkClient& owner = AddPlayerClient();
    NetworkClient& other = AddPlayerClient();
    const std::uint32_t netId = owner.LocalPlayer()->netId();
    auto* own = owner.LocalPlayer()->GetComponent<Relayer>();
    auto* seen = CopyOf<Relayer>(other, netId);
    const auto faults = [&] { return ServerSideOf(owner)->Faults(NetworkFault::OverBudget); };

    for (std::int32_t i = 1; i <= 20; ++i) {
        own->Aim(i);
    }
    // Ten frames are a sixth of a second, longer than one send interval of a tenth, so a waiting
    // value has gone out by the end. Of the twenty aims, 2 to 19 are overwritten while they wait.
    RunFrames(10);
    EXPECT_EQ(seen->received, (std::vector<std::string>{"aim 1", "aim 20"})) << "the first at once, then the latest";

    seen->received.clear();
    own->Aim(1);
    own->Trigger(1);
    own->Aim(2);
    own->Trigger(2);
    own->Aim(3);
    RunFrames(10);
    // Aim 3 replaces the waiting aim 2 but does not inherit its place: it goes behind trigger 2,
    // which was made before it.
    EXPECT_EQ(seen->received, (std::vector<std::string>{"aim 1", "trigger 1", "trigger 2", "aim 3"}))
        << "a newer value never arrives before an older one";
    EXPECT_EQ(CopyOf<Relayer>(owner, netId)->received.back(), "aim 3") << "its owner gets them too";

    // One aim a frame for two seconds: a client at 60 frames a second.
    seen->received.clear();
    for (int frame = 0; frame < 120; ++frame) {
        own->Aim(frame);
        RunFrames(1);
    }
    RunFrames(10);
    EXPECT_EQ(faults(), 0u);
    // Two seconds hold twenty intervals, and the value sent at once at the start makes 21. The
    // last value must still arrive, or the others would stop at an outdated aim.
    EXPECT_LE(seen->received.size(), 21u) << "ten a second at most";
    EXPECT_EQ(seen->received.back(), "aim 119");

    // A hundred a frame, under the per-frame budget, for two frames.
    seen->received.clear();
    for (int frame = 0; frame < 2; ++frame) {
        for (std::int32_t i = 0; i < 100; ++i) {
            own->Aim(1000 + frame * 100 + i);
        }
        RunFrames(1);
    }
    RunFrames(10);
    // Both frames go far past the steady rate, yet they lie within one second and count as a
    // single fault. The zero checked above shows that neither the burst of twenty nor the steady
    // stream had added one.
    EXPECT_EQ(faults(), 1u) << "once a second";
    EXPECT_LE(seen->received.size(), 2u);
    // The last value made is 1000 + 100 + 99.
    EXPECT_EQ(seen->received.back(), "aim 1199");
}

// A call the server makes of itself is newer than what waits of it: it goes out at once, and the waiting
// older value is dropped rather than sent after it.
TEST_F(CommandCallTest, TheServersOwnCallSupersedesAWaitingRelay) {
    playerTemplate = CommanderTemplate;
    NetworkClient& owner = AddPlayerClient();
    NetworkClient& other = AddPlayerClient();
    const std::uint32_t netId = owner.LocalPlayer()->netId();
    auto* seen = CopyOf<Relayer>(other, netId);
    owner.LocalPlayer()->GetComponent<Relayer>()->Aim(1);
    owner.LocalPlayer()->GetComponent<Relayer>()->Aim(2);
    // Two frames are shorter than the send interval: aim 1 has been relayed and aim 2 is still
    // waiting when the server makes its own call.
    RunFrames(2);
    server.FindLocalObject(netId)->GetComponent<Relayer>()->CmdAim(7);
    // Long enough for aim 2 to appear if it had been kept.
    RunFrames(10);
    EXPECT_EQ(seen->received, (std::vector<std::string>{"aim 1", "aim 7"}));
}

} // namespace
} // namespace Engine::NetTest
