// The forged-command suite over real UDP on 127.0.0.1: each case comes from an attacker connection of its
// own, while an honest client keeps playing; the attacker is refused (a counted fault) and, where it keeps
// at it, closed, and the honest client notices nothing.
#include "NetObjectTestSupport.h"

#include "engine/net/OperationId.h"
#include "engine/transport/UdpTransport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <limits>
#include <string>
#include <thread>
#include <vector>

namespace Engine::NetTest {
namespace {

struct UdpForgedCommandsTest : ObjectsFixture {
    std::uint16_t port = 0;

    void SetUp() override {
        config.MaxMessageFaults = 3;
        config.MaxBytesPerSecond = 32 * 1024;
        config.ReadyTimeout = 3000;
        ASSERT_EQ(server.Listen(std::make_unique<UdpTransport>(config), 0), NetworkError::Ok);
        port = server.ListenPort();
        // Player 0 is a unit, player 1 relays its aim.
        server.SetAddPlayerHandler([this](const auto& connection, std::int16_t id) {
            GameObject* player = Object::Instantiate(id == 0 ? UnitTemplate : CommanderTemplate);
            EXPECT_TRUE(server.AddPlayerForConnection(connection, *player, id));
        });
    }

    // Sockets move in real time: frames of the manual clock run until the predicate holds, each giving the
    // packets a millisecond, for at most 30 s of real time however loaded the machine is.
    bool Pump(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) {
                return done();
            }
            RunFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    // A client over UDP: connected, and unless told not, ready with a player of that kind; `accepted` is the
    // server's end of it.
    NetworkClient* Join(int playerKind, std::shared_ptr<NetworkConnection>& accepted) {
        const std::vector<std::shared_ptr<NetworkConnection>> before = server.Connections();
        clients.push_back(std::make_unique<NetworkClient>());
        frozen.push_back(false);
        NetworkClient& client = *clients.back();
        RegisterTestTemplates(client);
        const auto newest = [&] {
            for (const auto& connection : server.Connections()) {
                if (std::find(before.begin(), before.end(), connection) == before.end()) {
                    accepted = connection;
                }
            }
            return accepted != nullptr;
        };
        if (client.Connect(std::make_unique<UdpTransport>(config), "127.0.0.1", port) != NetworkError::Ok ||
            !Pump([&] { return client.IsConnected() && newest(); })) {
            return nullptr;
        }
        if (playerKind >= 0) {
            client.Ready();
            client.AddPlayer(static_cast<std::int16_t>(playerKind));
            if (!Pump([&] { return client.LocalPlayer() != nullptr; })) {
                return nullptr;
            }
        }
        return &client;
    }
};

TEST_F(UdpForgedCommandsTest, EveryForgedMessageIsRefusedItsRepeatedSenderClosedAndTheHonestClientPlaysOn) {
    std::shared_ptr<NetworkConnection> honestConnection;
    NetworkClient* honest = Join(0, honestConnection);
    ASSERT_NE(honest, nullptr);
    const std::uint32_t victim = honest->LocalPlayer()->netId();
    auto* honestCopy = honest->LocalPlayer()->GetComponent<TestUnit>();
    auto* honestOriginal = server.FindLocalObject(victim)->GetComponent<TestUnit>();
    const std::uint32_t setSpeed = CommandId("TestUnit", "CmdSetSpeed");
    const std::uint32_t say = CommandId("TestUnit", "CmdSay");
    // The frame header's packed type: one byte.
    const std::uint8_t type = MessageTypes::Command;

    struct Case {
        const char* Name;
        int PlayerKind; // -1: connected, never ready
        // What the attacker sends, once per frame, `Times` times; own is its player's net id (0 without one).
        std::function<void(NetworkClient& attacker, std::uint32_t own)> Send;
        int Times;
        NetworkFault Fault;
        NetworkError Closed; // Ok: refused, left open
    };
    const auto frame = [](NetworkClient& attacker, const NetworkWriter& writer) { attacker.SendWriter(writer); };
    const auto bytes = [](NetworkClient& attacker, const std::vector<std::uint8_t>& packet) {
        attacker.Connection()->SendBytes(packet);
    };
    const std::vector<Case> cases = {
        {"a command for an object another client owns", 0,
         [&](NetworkClient& a, std::uint32_t) {
             frame(a, Frame(MessageTypes::Command, setSpeed, victim, FloatBytes(9)));
         },
         3, NetworkFault::NotOwner, NetworkError::BadMessage},
        {"a message type the server has no handler for", 0,
         [&](NetworkClient& a, std::uint32_t) { frame(a, Frame(1999, 0, 0)); }, 3, NetworkFault::UnknownMessage,
         NetworkError::BadMessage},
        {"a command the object does not have", 0,
         [&](NetworkClient& a, std::uint32_t own) { frame(a, Frame(MessageTypes::Command, 12345, own)); }, 3,
         NetworkFault::UnknownOperation, NetworkError::BadMessage},
        {"a command frame naming a call", 0,
         [&](NetworkClient& a, std::uint32_t own) {
             frame(a, Frame(MessageTypes::Command, RpcId("TestUnit", "RpcHit"), own, FloatBytes(9)));
         },
         3, NetworkFault::UnknownOperation, NetworkError::BadMessage},
        {"a call only a server sends", 0,
         [&](NetworkClient& a, std::uint32_t own) {
             frame(a, Frame(MessageTypes::Rpc, RpcId("TestUnit", "RpcHit"), own));
         },
         3, NetworkFault::WrongSide, NetworkError::BadMessage},
        {"NaN in an argument", 0,
         [&](NetworkClient& a, std::uint32_t own) {
             frame(a, Frame(MessageTypes::Command, setSpeed, own, FloatBytes(NaN)));
         },
         3, NetworkFault::NonFinite, NetworkError::BadMessage},
        {"a value outside the declared range", 0,
         [&](NetworkClient& a, std::uint32_t own) {
             frame(a, Frame(MessageTypes::Command, setSpeed, own, FloatBytes(400)));
         },
         3, NetworkFault::Refused, NetworkError::BadMessage},
        {"a short argument", 0,
         [&](NetworkClient& a, std::uint32_t own) {
             frame(a, Frame(MessageTypes::Command, setSpeed, own, {0, 0}));
         },
         3, NetworkFault::Short, NetworkError::BadMessage},
        {"bytes after the arguments", 0,
         [&](NetworkClient& a, std::uint32_t own) {
             Bytes extra = FloatBytes(9);
             extra.push_back(0);
             frame(a, Frame(MessageTypes::Command, setSpeed, own, extra));
         },
         3, NetworkFault::Oversized, NetworkError::BadMessage},
        {"a frame longer than its packet", 0,
         [&](NetworkClient& a, std::uint32_t) {
             bytes(a, {9, type, 1, 2});
         },
         3, NetworkFault::Short, NetworkError::BadMessage},
        {"a packed integer cut short", 0,
         [&](NetworkClient& a, std::uint32_t) {
             bytes(a, {6, type, 0, 0, 0, 0, 252, 1}); // the net id's prefix
         },
         3, NetworkFault::Malformed, NetworkError::BadMessage},
        {"an empty packet", 0, [&](NetworkClient& a, std::uint32_t) { bytes(a, {}); }, 3, NetworkFault::Short,
         NetworkError::BadMessage},
        {"a string longer than the limit", 0,
         [&](NetworkClient& a, std::uint32_t own) {
             // Quote 1, then a 16-bit count of 40000 bytes.
             frame(a, Frame(MessageTypes::Command, say, own, {1, 0x40, 0x9C}));
         },
         3, NetworkFault::Oversized, NetworkError::BadMessage},
        {"a flood of messages in one packet", 0,
         [&](NetworkClient& a, std::uint32_t own) {
             // One packet, so that they all reach one frame of the server.
             NetworkWriter flood;
             for (int i = 0; i < 400; ++i) {
                 flood.StartMessage(MessageTypes::Command);
                 flood.WriteOperationId(say);
                 flood.WritePackedUInt32(own);
                 flood.WriteBytes(Bytes{1, 1, 0, 'x'});
                 flood.FinishMessage();
             }
             frame(a, flood);
         },
         3, NetworkFault::OverBudget, NetworkError::BadMessage},
        {"a flood of bytes in one second", 0,
         [&](NetworkClient& a, std::uint32_t) {
             for (int i = 0; i < 40; ++i) {
                 a.Send(1300, std::vector<std::uint8_t>(1000, 7));
             }
         },
         1, NetworkFault::OverBudget, NetworkError::BadMessage},
        {"a flood of relayed values", 1,
         [&](NetworkClient& a, std::uint32_t) {
             for (int i = 0; i < 100; ++i) {
                 a.LocalPlayer()->GetComponent<Relayer>()->Aim(i);
             }
         },
         2, NetworkFault::OverBudget, NetworkError::Ok},
        {"a connection that never becomes ready", -1, [](NetworkClient&, std::uint32_t) {}, 1, NetworkFault::NotReady,
         NetworkError::Refused},
    };
    server.RegisterHandler(1300, [](NetworkMessage& m) { m.Reader.ReadBytes(m.Reader.Remaining()); });

    int honestCommands = 0;
    float honestSpeed = 0;
    for (const Case& c : cases) {
        std::shared_ptr<NetworkConnection> connection;
        NetworkClient* attacker = Join(c.PlayerKind, connection);
        ASSERT_NE(attacker, nullptr) << c.Name;
        const std::uint32_t own = attacker->LocalPlayer() ? attacker->LocalPlayer()->netId() : 0;
        for (int i = 0; i < c.Times; ++i) {
            const std::uint32_t faults = connection->FaultyMessages();
            c.Send(*attacker, own);
            // Honest play in the same frames.
            honestSpeed = static_cast<float>(1 + ++honestCommands % 40);
            honestCopy->SetSpeed(honestSpeed);
            RunFrames(1);
            if (c.Closed != NetworkError::Ok) {
                // Each sending is its own fault: the next waits for the server to have judged this one.
                Pump([&] { return connection->FaultyMessages() > faults || !connection->IsConnected(); });
            }
        }
        if (c.Closed != NetworkError::Ok) {
            EXPECT_TRUE(Pump([&] { return !connection->IsConnected(); })) << c.Name << ": not closed";
            EXPECT_EQ(connection->LastError(), c.Closed) << c.Name;
            EXPECT_TRUE(Pump([&] { return !attacker->IsConnected(); })) << c.Name << ": the attacker was not told";
        } else {
            EXPECT_TRUE(Pump([&] { return connection->Faults(c.Fault) > 0; })) << c.Name;
            EXPECT_TRUE(connection->IsConnected()) << c.Name;
        }
        if (c.Fault != NetworkFault::NotReady) {
            std::string kinds;
            for (std::size_t kind = 0; kind < NetworkFaultKinds; ++kind) {
                if (connection->Faults(static_cast<NetworkFault>(kind)) > 0) {
                    kinds += " " + std::string(ToString(static_cast<NetworkFault>(kind)));
                }
            }
            EXPECT_GE(connection->Faults(c.Fault), 1u) << c.Name << ": faults" << kinds;
        }
        if (own != 0 && c.PlayerKind == 0 && server.FindLocalObject(own)) {
            EXPECT_EQ(server.FindLocalObject(own)->GetComponent<TestUnit>()->Speed.Get(), 0.0f) << c.Name;
        }
        // The honest client's commands ran and their effect came back to it.
        EXPECT_TRUE(Pump([&] {
            return honestOriginal->Speed.Get() == honestSpeed && honestCopy->Speed.Get() == honestSpeed;
        })) << c.Name;
        EXPECT_EQ(honestConnection->FaultyMessages(), 0u) << c.Name;
        EXPECT_TRUE(honest->IsConnected()) << c.Name;
        attacker->Disconnect();
        // A speed a second, so that the honest client's own second stays far under its budget.
        clock->Advance(1.0);
    }
}

} // namespace
} // namespace Engine::NetTest
