/*
 * Drives a server and its clients frame by frame, sending ordinary calls as well as hand-built
 * frames, and checks what the server made of them. The evidence is the fault counters kept per
 * connection and per kind, the state of the server's original objects and, in several tests, the
 * log. Limits come from the fixture's config, so a test that needs others changes them and runs
 * Shutdown and StartServer before it adds clients. Time passes with the frames and by advancing
 * the shared clock, on which the forgiveness, logging and byte budget checks depend.
 */
#include "NetObjectTestSupport.h"
#include "NetTestSupport.h"

#include "engine/log/Log.h"
#include "engine/net/OperationId.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace Engine::NetTest {
namespace {

// The server decides: what a client sends is checked before anything acts on it, and a refused message is
// a counted fault that changes nothing, while honest clients go on.
struct ServerChecksTest : ObjectsFixture {
    std::vector<PositionMessage> positions;

    void SetUp() override {
        // Well above what a test with this setting provokes (eleven faults from one client in the
        // table of forged messages), so no connection is closed while its faults are being
        // counted.
        config.MaxMessageFaults = 100;
        StartServer();
        server.SetAddPlayerHandler([this](const auto& connection, std::int16_t id) {
            GameObject* player = Object::Instantiate(UnitTemplate);
            EXPECT_TRUE(server.AddPlayerForConnection(connection, *player, id));
        });
        server.RegisterHandler(PositionMsg,
                               MakeMessageHandler<PositionMessage>(
                                   [this](NetworkMessage&, const PositionMessage& p) { positions.push_back(p); }));
    }

    // The request has to reach the server and the spawned player has to come back, hence the
    // frames before LocalPlayer is read. The checks are EXPECT because ASSERT can only be used in
    // a function returning void.
    NetworkClient& AddPlayerClient() {
        NetworkClient& client = AddClient();
        EXPECT_TRUE(client.AddPlayer(0));
        RunFrames(3);
        EXPECT_NE(client.LocalPlayer(), nullptr);
        return client;
    }
    // The server's own instance of the client's player, matched by net id; the client holds a
    // separate copy. Both pointers are used unchecked, so the client must already have a player
    // that the server still knows.
    TestUnit* OriginalOf(NetworkClient& client) {
        return server.FindLocalObject(client.LocalPlayer()->netId())->GetComponent<TestUnit>();
    }
    // Builds the whole frame by hand, so that the table below can keep it as a writer beside those
    // from Frame and send them all through SendWriter.
    static NetworkWriter Position(const PositionMessage& p) {
        NetworkWriter writer;
        writer.StartMessage(PositionMsg);
        p.Serialize(writer);
        writer.FinishMessage();
        return writer;
    }
};

constexpr float Infinity = std::numeric_limits<float>::infinity();

TEST_F(ServerChecksTest, ForgedAndNonFiniteMessagesAreFaultsThatChangeNothing) {
    NetworkClient& attacker = AddPlayerClient();
    NetworkClient& honest = AddPlayerClient();
    NetworkClient& unready = AddClient(false);
    TestUnit* own = OriginalOf(attacker);
    TestUnit* victim = OriginalOf(honest);
    auto* honestCopy = honest.LocalPlayer()->GetComponent<TestUnit>();
    std::uint32_t setSpeed = CommandId("TestUnit", "CmdSetSpeed");

    struct Case {
        const char* Name;
        NetworkClient* From;
        NetworkWriter Writer;
        NetworkFault Fault;
    };
    // The value 40 lies inside the range CmdSetSpeed accepts, so where it is sent the range check
    // is not what refuses the call. The client that is not ready does not own the object it names
    // either, so NotReady there shows that readiness is judged before ownership.
    Case cases[] = {
        {"a command for an object another client owns", &attacker,
         Frame(MessageTypes::Command, setSpeed, victim->netId(), FloatBytes(40)), NetworkFault::NotOwner},
        {"a command from a connection that is not ready", &unready,
         Frame(MessageTypes::Command, setSpeed, own->netId(), FloatBytes(40)), NetworkFault::NotReady},
        {"NaN in a command argument", &attacker, Frame(MessageTypes::Command, setSpeed, own->netId(), FloatBytes(NaN)),
         NetworkFault::NonFinite},
        {"an infinity in a command argument", &attacker,
         Frame(MessageTypes::Command, setSpeed, own->netId(), FloatBytes(-Infinity)), NetworkFault::NonFinite},
        {"a command the object does not have", &attacker,
         Frame(MessageTypes::Command, 12345, own->netId(), FloatBytes(40)), NetworkFault::UnknownOperation},
        {"a message type the server has no handler for", &attacker, Frame(1999, 0, 0), NetworkFault::UnknownMessage},
        {"NaN in a vector of a numbered message", &attacker,
         Position(PositionMessage{own->netId(), Vector3(1, NaN, 3), 0, 0}), NetworkFault::NonFinite},
        {"an infinity in a float of a numbered message", &attacker,
         Position(PositionMessage{own->netId(), Vector3(), Infinity, 0}), NetworkFault::NonFinite},
        {"a command frame naming an RPC", &attacker,
         Frame(MessageTypes::Command, RpcId("TestUnit", "RpcHit"), own->netId(), FloatBytes(40)),
         NetworkFault::UnknownOperation},
        {"a command frame naming a target RPC", &attacker,
         Frame(MessageTypes::Command, RpcId("TestUnit", "TargetWhisper"), own->netId(), FloatBytes(40)),
         NetworkFault::UnknownOperation},
        {"a call only a server sends", &attacker, Frame(MessageTypes::Rpc, RpcId("TestUnit", "RpcHit"), own->netId()),
         NetworkFault::WrongSide},
        {"a command for an object that never existed", &attacker,
         Frame(MessageTypes::Command, setSpeed, 99999, FloatBytes(40)), NetworkFault::UnknownObject},
    };
    float honestSpeed = 0;
    for (const Case& c : cases) {
        // The counters add up over the table: this client collects four NonFinite faults and three
        // UnknownOperation faults in all. Comparing with the count before the send keeps each row
        // independent of its place.
        std::uint32_t before = ServerSideOf(*c.From)->Faults(c.Fault);
        ASSERT_EQ(c.From->SendWriter(c.Writer), NetworkError::Ok) << c.Name;
        // Honest traffic in the same frame.
        honestCopy->SetSpeed(++honestSpeed);
        // The speed goes up by one each round, so a value left over from the round before cannot
        // pass for this one. Twelve rounds end at 12, still within the range the command accepts.
        honest.Send(PositionMsg, PositionMessage{victim->netId(), Vector3(honestSpeed, 0, 0), 0, 0});
        RunFrames(1);
        EXPECT_EQ(ServerSideOf(*c.From)->Faults(c.Fault), before + 1) << c.Name;
        EXPECT_EQ(own->Speed.Get(), 0.0f) << c.Name;
        EXPECT_EQ(victim->Speed.Get(), honestSpeed) << c.Name << ": the honest client's command ran";
        ASSERT_FALSE(positions.empty());
        EXPECT_EQ(positions.back().Position.x, honestSpeed) << c.Name;
        EXPECT_EQ(positions.back().NetId, victim->netId()) << c.Name << ": only the honest position was taken";
    }
    // One honest position per row gives twelve; had the two forged positions been taken as well,
    // there would be fourteen.
    EXPECT_EQ(positions.size(), std::size(cases));
    EXPECT_EQ(ServerSideOf(honest)->FaultyMessages(), 0u);
    // One row comes from the client that is not ready, and its fault is counted on that client's
    // own connection, which leaves eleven of the twelve here.
    EXPECT_EQ(ServerSideOf(attacker)->FaultyMessages(), std::size(cases) - 1);
    for (const auto& connection : server.Connections()) {
        EXPECT_TRUE(connection->IsConnected());
    }
    // What the server holds went out unchanged: the clients' copies agree.
    RunFrames(10);
    EXPECT_EQ(CopyOf<TestUnit>(attacker, own->netId())->Speed.Get(), 0.0f);
    EXPECT_EQ(CopyOf<TestUnit>(attacker, victim->netId())->Speed.Get(), honestSpeed);
}

// A message for an object its sender held until lately was on its way when the object went (destroyed, or its
// authority withdrawn): refused with a line, no fault, for the time such a message can travel; after that, and
// for an object the sender never held, a fault.
TEST_F(ServerChecksTest, AMessageForAnObjectTheSenderHeldLatelyIsNoFaultButOneItNeverHeldIs) {
    NetworkClient& client = AddPlayerClient();
    const std::shared_ptr<NetworkConnection> connection = ServerSideOf(client);
    const std::uint32_t setSpeed = CommandId("TestUnit", "CmdSetSpeed");
    GameObject& destroyed = Spawn(UnitTemplate);
    GameObject& withdrawn = Spawn(UnitTemplate);
    GameObject& never = Spawn(UnitTemplate);
    // The third object is left without a client owner. It exists on the server throughout, so a
    // command for it fails on ownership and not on lookup.
    for (GameObject* object : {&destroyed, &withdrawn}) {
        ASSERT_TRUE(object->GetComponent<NetworkIdentity>()->AssignClientAuthority(connection));
    }
    RunFrames(2);
    // Ids are read while all three objects exist, since the identity of the destroyed one must not
    // be touched after Destroy.
    const std::uint32_t destroyedId = destroyed.GetComponent<NetworkIdentity>()->netId();
    const std::uint32_t withdrawnId = withdrawn.GetComponent<NetworkIdentity>()->netId();
    const std::uint32_t neverId = never.GetComponent<NetworkIdentity>()->netId();
    server.Destroy(destroyed);
    ASSERT_TRUE(withdrawn.GetComponent<NetworkIdentity>()->RemoveClientAuthority(connection));
    LogCapture log;
    // Sends a well-formed speed of 40, so a command let through by mistake would show in Speed.
    // The ASSERT inside leaves only this lambda, not the test.
    const auto command = [&](std::uint32_t netId) {
        ASSERT_EQ(client.SendWriter(Frame(MessageTypes::Command, setSpeed, netId, FloatBytes(40))), NetworkError::Ok);
        RunFrames(1);
    };
    command(destroyedId);
    command(withdrawnId);
    // Asks the same question directly, as a handler does for a net id found in a message: the
    // answer is null, and whether a fault is counted depends on how the sender lost the object.
    // This lookup is the third of the three in the next check.
    EXPECT_EQ(server.FindClientObject(*connection, destroyedId, "report"), nullptr);
    EXPECT_EQ(connection->FaultyMessages(), 0u) << "all three were on their way";
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "which held it until lately"));
    EXPECT_EQ(withdrawn.GetComponent<TestUnit>()->Speed.Get(), 0.0f);

    command(neverId);
    EXPECT_EQ(connection->Faults(NetworkFault::NotOwner), 1u) << "another's object";
    EXPECT_EQ(server.FindClientObject(*connection, neverId, "report"), nullptr);
    EXPECT_EQ(connection->Faults(NetworkFault::NotOwner), 2u);
    EXPECT_EQ(server.FindClientObject(*connection, client.LocalPlayer()->netId(), "report"),
              OriginalOf(client)->netIdentity())
        << "its own";

    // Such a message may travel twice the longest a packet waits before its link counts as gone (60 s here,
    // from the loss, a few frames ago): just short of that it is still excused, past it the loss is old news.
    clock->Advance(59.8);
    // With frames of 1/60 s, three have passed since the loss, about 0.05 s, so this command
    // arrives near 59.87 s. The next advance of 0.3 s brings the age to about 60.17 s, just past
    // the limit.
    command(destroyedId);
    EXPECT_EQ(connection->Faults(NetworkFault::UnknownObject), 0u);
    clock->Advance(0.3);
    command(destroyedId);
    command(withdrawnId);
    // Once the excuse has run out the two ids fail differently. The destroyed object can no longer
    // be found, while the withdrawn one still exists and belongs to no client, which adds a third
    // NotOwner to the two counted for the object never held.
    EXPECT_EQ(connection->Faults(NetworkFault::UnknownObject), 1u);
    EXPECT_EQ(connection->Faults(NetworkFault::NotOwner), 3u);
    EXPECT_TRUE(connection->IsConnected());
}

TEST_F(ServerChecksTest, FaultsAreLoggedOnceASecondAndAConnectionThatKeepsFaultingIsClosed) {
    config.MaxMessageFaults = 10;
    // The server is already running from SetUp with the higher limit, so it is restarted to take
    // the new one. The add-player handler set in SetUp has to survive this, as AddPlayerClient
    // relies on it.
    server.Shutdown();
    StartServer();
    NetworkClient& attacker = AddPlayerClient();
    NetworkClient& honest = AddPlayerClient();
    std::shared_ptr<NetworkConnection> connection = ServerSideOf(attacker);
    // Sends all the frames before running one, so the server meets them together. They carry no
    // argument, and the fault is still the unknown command, 12345 being 0x00003039 in the log.
    auto forge = [&](int count) {
        for (int i = 0; i < count; ++i) {
            attacker.SendWriter(Frame(MessageTypes::Command, 12345, attacker.LocalPlayer()->netId()));
        }
        RunFrames(1);
    };
    auto lines = [](const LogCapture& log) {
        std::size_t count = 0;
        for (const LogEntry& entry : log.Entries()) {
            count += entry.Message.find("has no command 0x00003039") != std::string::npos;
        }
        return count;
    };
    LogCapture log;
    forge(5);
    EXPECT_EQ(connection->Faults(NetworkFault::UnknownOperation), 5u);
    EXPECT_EQ(lines(log), 1u) << "one line for five faults within a second";
    clock->Advance(1.0);
    forge(1);
    // The first fault was logged and the next four were only counted; the sixth, a second later,
    // is logged with the total of 6 and those 4.
    EXPECT_EQ(lines(log), 2u);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "has no command 0x00003039; 6 so far (4 more since the last report)"));

    // Faults older than the window are forgiven: nine more are not yet ten within ten seconds.
    clock->Advance(11.0);
    // Sixteen faults are counted by the end, but the first six are over ten seconds old here. If
    // they still weighed, these nine would make fifteen and close the connection too early; as it
    // is, the tenth new one does.
    forge(9);
    EXPECT_TRUE(connection->IsConnected());
    forge(1);
    EXPECT_FALSE(connection->IsConnected());
    EXPECT_EQ(connection->LastError(), NetworkError::BadMessage);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "closed after 10 faulty messages within 10 s; the last: NetworkServer: "
                                              "'Unit(Clone)' (net id 1) has no command 0x00003039"));
    // Gives the closing time to reach the client, which learns of it later than the server's side.
    RunFrames(2);
    EXPECT_FALSE(attacker.IsConnected());
    ASSERT_TRUE(honest.IsConnected());
    honest.LocalPlayer()->GetComponent<TestUnit>()->SetSpeed(6);
    RunFrames(2);
    EXPECT_EQ(OriginalOf(honest)->Speed.Get(), 6.0f);
}

TEST_F(ServerChecksTest, DeclaredRangesAndValidatorsRefuseCallsFromClientsAndOnAHost) {
    NetworkClient& client = AddPlayerClient();
    TestUnit* original = OriginalOf(client);
    auto* copy = client.LocalPlayer()->GetComponent<TestUnit>();
    auto connection = ServerSideOf(client);

    // The client sends what it is asked to: the server refuses what its table does not allow.
    struct Case {
        const char* Name;
        std::function<void()> Send;
        bool Runs;
    };
    // Values sit on both sides of each limit: speed 50 passes and 50.5 does not, quote id 999
    // passes and 1000 does not. The last row leaves the unit not alive, so a quote added after it
    // would be refused for that reason and not its own.
    const Case cases[] = {
        {"the highest speed declared", [&] { copy->SetSpeed(50); }, true},
        {"a speed above the range", [&] { copy->SetSpeed(50.5f); }, false},
        {"a negative speed", [&] { copy->SetSpeed(-1); }, false},
        {"a quote the validator takes", [&] { copy->Say(999, "hi"); }, true},
        {"a quote id the validator refuses", [&] { copy->Say(1000, "hi"); }, false},
        {"a text the validator refuses", [&] { copy->Say(1, std::string(65, 'x')); }, false},
        {"a quote from a unit that is not alive",
         [&] {
             // Cleared on the server's instance, whose state the validator judges by, before the
             // client's call arrives.
             original->Alive = false;
             copy->Say(2, "hi");
         },
         false},
    };
    std::uint32_t refused = 0;
    for (const Case& c : cases) {
        // Each command that runs adds one entry to the unit's log, so its growth tells whether the
        // call ran. The refused count is a running total that ends at five.
        std::size_t ran = original->log.size();
        c.Send();
        RunFrames(1);
        refused += c.Runs ? 0 : 1;
        EXPECT_EQ(original->log.size(), ran + (c.Runs ? 1 : 0)) << c.Name;
        EXPECT_EQ(connection->Faults(NetworkFault::Refused), refused) << c.Name;
    }
    EXPECT_EQ(original->Speed.Get(), 50.0f);

    // A host's own commands pass the same checks, without a connection to blame.
    original->Alive = true;
    NetworkClient& host = AddHostClient();
    GameObject& object = Spawn(UnitTemplate);
    RunFrames(2);
    // On a host the client side finds the very object the server spawned, not a copy. A command
    // therefore takes effect within the call, and the checks below need no frame in between.
    ASSERT_EQ(host.FindLocalObject(object.GetComponent<NetworkIdentity>()->netId()), &object);
    auto* unit = object.GetComponent<TestUnit>();
    LogCapture log;
    unit->SetSpeed(51);
    EXPECT_EQ(unit->Speed.Get(), 0.0f);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Command CmdSetSpeed refused on the host"));
    unit->SetSpeed(5);
    EXPECT_EQ(unit->Speed.Get(), 5.0f);
}

// A flood is cut at the budget: what is past it is dropped unread, each frame (second) over is one fault, and
// a connection that keeps flooding is closed.
TEST_F(ServerChecksTest, AFloodIsCutAtTheBudgetsAndAConnectionThatKeepsFloodingIsClosed) {
    config.MaxMessageFaults = 5;
    config.MaxMessagesPerFrame = 20;
    config.MaxBytesPerSecond = 4000;
    server.Shutdown();
    StartServer();
    NetworkClient& attacker = AddPlayerClient();
    NetworkClient& honest = AddPlayerClient();
    TestUnit* flooded = OriginalOf(attacker);
    TestUnit* honestUnit = OriginalOf(honest);
    auto connection = ServerSideOf(attacker);
    auto honestConnection = ServerSideOf(honest);
    int honestSays = 0;
    // Puts an honest quote behind each flood in the same frame, which shows that the budget is
    // spent per connection: the flood must not use up the other client's share.
    auto frame = [&](const std::function<void()>& flood) {
        flood();
        honest.LocalPlayer()->GetComponent<TestUnit>()->Say(static_cast<std::uint32_t>(++honestSays), "ok");
        RunFrames(1);
    };
    // Counts only entries that begin with CmdSay; rfind with position 0 can match at the start and
    // nowhere else.
    auto said = [](const TestUnit& unit) {
        return std::count_if(unit.log.begin(), unit.log.end(), [](const auto& e) { return e.rfind("CmdSay", 0) == 0; });
    };
    auto* copy = attacker.LocalPlayer()->GetComponent<TestUnit>();

    // 100 small commands in one frame: 20 run.
    frame([&] {
        for (std::uint32_t i = 0; i < 100; ++i) {
            copy->Say(i, "x");
        }
    });
    // 100 sent less the 20 allowed leaves 80 dropped, yet going over the message budget costs one
    // fault for the frame, not one per message.
    EXPECT_EQ(said(*flooded), 20);
    EXPECT_EQ(connection->DroppedMessages(), 80u);
    EXPECT_EQ(connection->Faults(NetworkFault::OverBudget), 1u);

    // Five packets of a kilobyte in the next second: 4000 bytes a second take three, and each packet past them
    // is a fault of its own.
    int blobs = 0;
    server.RegisterHandler(1300, [&](NetworkMessage& m) {
        m.Reader.ReadBytes(m.Reader.Remaining());
        ++blobs;
    });
    // Starts a new second, so the bytes of the first flood do not count against this one. Four
    // bodies alone come to 4000 bytes, and the framing around them pushes the fourth packet over.
    clock->Advance(1.0);
    frame([&] {
        for (int i = 0; i < 5; ++i) {
            attacker.Send(1300, std::vector<std::uint8_t>(1000, 7));
        }
    });
    EXPECT_EQ(blobs, 3);
    // The two packets past the budget add to both counters: 80 + 2 dropped, and 1 + 2 faults.
    EXPECT_EQ(connection->DroppedMessages(), 82u);
    EXPECT_EQ(connection->Faults(NetworkFault::OverBudget), 3u);
    EXPECT_EQ(said(*honestUnit), 2);

    // Keeping it up closes the connection; the honest client goes on.
    clock->Advance(1.0);
    // Thirty commands are ten over the limit of a frame, so each of the two frames adds a fault: 3
    // + 2 reaches the limit of five. All five fall within the ten second window, as only about two
    // seconds have passed.
    for (int i = 0; i < 2; ++i) {
        frame([&] {
            for (std::uint32_t k = 0; k < 30; ++k) {
                copy->Say(k, "x");
            }
        });
    }
    EXPECT_FALSE(connection->IsConnected());
    EXPECT_EQ(connection->LastError(), NetworkError::BadMessage);
    EXPECT_EQ(connection->Faults(NetworkFault::OverBudget), 5u);
    RunFrames(2);
    // An empty flood sends just the honest quote, proving that the server still serves that client
    // after the closing. It is the fifth quote, and all five must have run.
    frame([] {});
    EXPECT_EQ(said(*honestUnit), honestSays);
    EXPECT_EQ(honestConnection->FaultyMessages(), 0u);
    EXPECT_TRUE(honestConnection->IsConnected());
}

} // namespace
} // namespace Engine::NetTest
