#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/net/NetworkBehaviour.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkManager.h"
#include "engine/net/NetworkReader.h"
#include "engine/net/NetworkServer.h"
#include "engine/time/Clock.h"
#include "engine/transport/LoopbackTransport.h"
#include "engine/transport/Transport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace Engine::NetTest {

using Bytes = std::vector<std::uint8_t>;

// A frame of a command or call as a forger writes it: operation id and net id, then the argument bytes.
inline NetworkWriter Frame(std::uint16_t type, std::uint32_t operationId, std::uint32_t netId,
                           const Bytes& arguments = {}) {
    NetworkWriter writer;
    writer.StartMessage(type);
    writer.WriteOperationId(operationId);
    writer.WritePackedUInt32(netId);
    writer.WriteBytes(arguments);
    writer.FinishMessage();
    return writer;
}

inline Bytes FloatBytes(float value) {
    NetworkWriter writer;
    writer.WriteFloat(value);
    return Bytes(writer.Data().begin(), writer.Data().end());
}

// Passes every call on to the transport it wraps. Packets of frames and reasoned disconnects take the
// interface's own path through Send and Disconnect, so a wrapper that overrides those sees them too.
class ForwardingTransport : public ITransport {
public:
    explicit ForwardingTransport(std::unique_ptr<ITransport> inner) : _inner(std::move(inner)) {}

    const ConnectionConfig& Config() const override { return _inner->Config(); }
    NetworkError Listen(std::uint16_t port) override { return _inner->Listen(port); }
    std::uint16_t ListenPort() const override { return _inner->ListenPort(); }
    NetworkError Connect(std::string_view address, std::uint16_t port, TransportConnectionId& connection) override {
        return _inner->Connect(address, port, connection);
    }
    NetworkError Send(TransportConnectionId connection, std::uint8_t channel,
                      std::span<const std::uint8_t> packet) override {
        return _inner->Send(connection, channel, packet);
    }
    void Disconnect(TransportConnectionId connection) override { _inner->Disconnect(connection); }
    bool Poll(TransportEvent& event) override { return _inner->Poll(event); }
    void Flush() override { _inner->Flush(); }
    std::string Address(TransportConnectionId connection) const override { return _inner->Address(connection); }
    std::optional<int> RoundTripTime(TransportConnectionId connection) const override {
        return _inner->RoundTripTime(connection);
    }
    int OutgoingPacketLoss(TransportConnectionId connection) const override {
        return _inner->OutgoingPacketLoss(connection);
    }
    int IncomingPacketCount(TransportConnectionId connection, NetworkError& error) const override {
        return _inner->IncomingPacketCount(connection, error);
    }

private:
    std::unique_ptr<ITransport> _inner;
};

// Records every packet a transport sends, then passes it on; and, when given a traffic log, every packet it
// sends or receives, in order.
class SpyTransport final : public ForwardingTransport {
public:
    struct Packet {
        std::uint8_t Channel = 0;
        std::vector<std::uint8_t> Bytes;
        // The message type of the packet's first frame.
        std::uint16_t Type() const {
            FrameHeader header;
            return ReadFrameHeader(Bytes, header) == ReadError::None ? header.MessageType : 0;
        }
        // The payload of the packet's first frame.
        std::span<const std::uint8_t> Payload() const {
            FrameHeader header;
            if (ReadFrameHeader(Bytes, header) != ReadError::None || header.Size + header.Length > Bytes.size()) {
                return {};
            }
            return std::span<const std::uint8_t>(Bytes).subspan(header.Size, header.Length);
        }
    };
    using Log = std::shared_ptr<std::vector<Packet>>;

    SpyTransport(std::unique_ptr<ITransport> inner, Log log, Log traffic = nullptr)
        : ForwardingTransport(std::move(inner)), _log(std::move(log)), _traffic(std::move(traffic)) {}

    NetworkError Send(TransportConnectionId connection, std::uint8_t channel,
                      std::span<const std::uint8_t> packet) override {
        _log->push_back(Packet{channel, std::vector<std::uint8_t>(packet.begin(), packet.end())});
        if (_traffic) {
            _traffic->push_back(_log->back());
        }
        return ForwardingTransport::Send(connection, channel, packet);
    }
    bool Poll(TransportEvent& event) override {
        bool got = ForwardingTransport::Poll(event);
        if (got && _traffic && event.Type == TransportEventType::Data) {
            _traffic->push_back(Packet{event.Channel, event.Data});
        }
        return got;
    }

private:
    Log _log;
    Log _traffic;
};

// Passes everything on until paused; then it neither polls nor sends, like a peer that froze.
class PausableTransport final : public ForwardingTransport {
public:
    PausableTransport(std::unique_ptr<ITransport> inner, std::shared_ptr<bool> paused)
        : ForwardingTransport(std::move(inner)), _paused(std::move(paused)) {}

    NetworkError Send(TransportConnectionId connection, std::uint8_t channel,
                      std::span<const std::uint8_t> packet) override {
        return *_paused ? NetworkError::Ok : ForwardingTransport::Send(connection, channel, packet);
    }
    bool Poll(TransportEvent& event) override { return !*_paused && ForwardingTransport::Poll(event); }
    void Flush() override {
        if (!*_paused) {
            ForwardingTransport::Flush();
        }
    }

private:
    std::shared_ptr<bool> _paused;
};

// Reports a fixed round trip and loss for every connection, as a transport that has measured a lossy link.
class MeasuredLinkTransport final : public ForwardingTransport {
public:
    MeasuredLinkTransport(std::unique_ptr<ITransport> inner, int roundTrip, int loss)
        : ForwardingTransport(std::move(inner)), _roundTrip(roundTrip), _loss(loss) {}

    std::optional<int> RoundTripTime(TransportConnectionId) const override { return _roundTrip; }
    int OutgoingPacketLoss(TransportConnectionId) const override { return _loss; }

private:
    int _roundTrip;
    int _loss;
};

// A connection manager that records its callbacks ("<callback> <detail>") and then runs the base handling.
class RecordingManager : public NetworkManager {
public:
    std::vector<std::string> calls;
    // Off: a client asking for a player is disconnected instead.
    bool acceptNewPlayers = true;

    void OnServerConnect(const std::shared_ptr<NetworkConnection>& connection) override;
    void OnServerDisconnect(const std::shared_ptr<NetworkConnection>& connection) override;
    void OnServerAddPlayer(const std::shared_ptr<NetworkConnection>& connection, std::int16_t id) override;
    void OnServerError(const std::shared_ptr<NetworkConnection>& connection, int errorCode) override;
    void OnServerSceneChanged(const std::string& sceneName) override;
    void OnClientConnect(const std::shared_ptr<NetworkConnection>& connection) override;
    void OnClientDisconnect(const std::shared_ptr<NetworkConnection>& connection) override;
    void OnClientError(const std::shared_ptr<NetworkConnection>& connection, int errorCode) override;
    void OnClientSceneChanged(const std::shared_ptr<NetworkConnection>& connection) override;
};

enum class Mood : std::uint8_t { Calm = 0, Angry = 1, Gone = 200 };

// A networked component with one of everything; it records what happens to it.
class TestUnit : public NetworkBehaviour {
    VT_NETWORK_CLASS(TestUnit);

public:
    SyncVar<std::int32_t> Health{100};
    SyncVar<std::string> Nickname;
    SyncVar<float> Speed;
    SyncVar<bool> Alive{true};
    SyncVar<Vector3> Target;
    SyncVar<Mood> State;
    SyncListUInt Ids;
    SyncListInt Scores;
    SyncListString Tags;
    SyncEvent<std::vector<std::uint32_t>, std::uint32_t> EventOnChanged;

    std::vector<std::string> log;
    // Runs in every TestUnit's OnStartClient; the fixture clears it.
    static inline std::function<void(TestUnit&)> onAnyStartClient;

    void SetSpeed(float speed) { SendCommand(&TestUnit::CmdSetSpeed, speed); }
    void Say(std::uint32_t quoteId, std::string text) { SendCommand(&TestUnit::CmdSay, quoteId, text); }
    void Hit(std::int32_t damage, Vector3 point) { SendRpc(&TestUnit::RpcHit, damage, point); }
    void Whisper(const std::shared_ptr<NetworkConnection>& to, std::string text) {
        SendTargetRpc(to, &TestUnit::TargetWhisper, text);
    }

    // Side-guarded operations: 0 / nothing on the wrong side.
    std::int32_t Heal(std::int32_t amount) {
        if (!ServerGuard(&TestUnit::Heal)) {
            return 0;
        }
        Health = Health.Get() + amount;
        return amount;
    }
    void ShowBanner() {
        if (ClientGuard(&TestUnit::ShowBanner)) {
            log.push_back("banner");
        }
    }

    // Its table declares a speed in [0, 50], and a quote id below 1000 with at most 64 bytes of text from a
    // unit that is alive.
    void CmdSetSpeed(float speed);
    void CmdSay(std::uint32_t quoteId, const std::string& text);
    void RpcHit(std::int32_t damage, Vector3 point);
    void TargetWhisper(std::string text);
    void OnHealthChanged(std::int32_t value);
    void OnNicknameChanged(const std::string& value);

protected:
    void OnStartServer() override { log.push_back("OnStartServer"); }
    void OnStartClient() override {
        log.push_back("OnStartClient Health=" + std::to_string(Health.Get()));
        if (onAnyStartClient) {
            onAnyStartClient(*this);
        }
    }
    void OnStartLocalPlayer() override { log.push_back("OnStartLocalPlayer"); }
    void OnStartAuthority() override { log.push_back("OnStartAuthority"); }
    void OnStopAuthority() override { log.push_back("OnStopAuthority"); }
    void OnNetworkDestroy() override { log.push_back("OnNetworkDestroy"); }
};

// A subclass with variables of its own: its level writes its own mask after the base's.
class TestHero : public TestUnit {
    VT_NETWORK_CLASS(TestHero);

public:
    SyncVar<std::uint32_t> Level;
    SyncVar<std::int32_t> Rating;
};

// State on channel 2, sent at most every 0.3 s.
class TestSession : public NetworkBehaviour {
    VT_NETWORK_CLASS(TestSession);

public:
    SyncVar<float> Remain;
    SyncVar<std::int32_t> Phase;
};

// State on the unreliable channel (1), sent at most every 0.05 s.
class TestMover : public NetworkBehaviour {
    VT_NETWORK_CLASS(TestMover);

public:
    SyncVar<Vector3> Place;
    SyncVar<std::int32_t> Step;
    // What the Step hook was given, in order.
    std::vector<std::int32_t> steps;
    void OnStep(std::int32_t value) {
        steps.push_back(value);
        Step = value;
    }
};

// The two classes of the id test vectors.
class Commander : public NetworkBehaviour {
    VT_NETWORK_CLASS(Commander);

public:
    std::vector<std::pair<std::uint32_t, std::uint32_t>> texts;
    void SendText(std::uint32_t quoteId, std::uint32_t playerId) {
        SendCommand(&Commander::CmdSendText, quoteId, playerId);
    }
    void CmdSendText(std::uint32_t quoteId, std::uint32_t playerId) { texts.emplace_back(quoteId, playerId); }
};

class BaseLava : public NetworkBehaviour {
    VT_NETWORK_CLASS(BaseLava);

public:
    std::vector<std::int32_t> states;
    void UpdateState(std::int32_t state) { SendRpc(&BaseLava::RpcUpdateState, state); }
    void RpcUpdateState(std::int32_t state) { states.push_back(state); }
};

// Relays its owner's aim and trigger to every client, coalesced.
class Relayer : public NetworkBehaviour {
    VT_NETWORK_CLASS(Relayer);

public:
    // What each client's copy received, in order ("aim 3", "trigger 2").
    std::vector<std::string> received;
    void Aim(std::int32_t value) { SendCommand(&Relayer::CmdAim, value); }
    void Trigger(std::int32_t value) { SendCommand(&Relayer::CmdTrigger, value); }
    void CmdAim(std::int32_t value) { SendRpc(&Relayer::RpcAim, value); }
    void CmdTrigger(std::int32_t value) { SendRpc(&Relayer::RpcTrigger, value); }
    void RpcAim(std::int32_t value) { received.push_back("aim " + std::to_string(value)); }
    void RpcTrigger(std::int32_t value) { received.push_back("trigger " + std::to_string(value)); }
};

inline constexpr const char* UnitTemplate = "Test/Unit";
inline constexpr const char* HeroTemplate = "Test/Hero";
inline constexpr const char* SessionTemplate = "Test/Session";
inline constexpr const char* CommanderTemplate = "Test/Commander";
inline constexpr const char* MoverTemplate = "Test/Mover";
// Three units on one object.
inline constexpr const char* SquadTemplate = "Test/Squad";

void RegisterTestTemplates();
void RegisterTestTemplates(NetworkClient& client);

// A runtime on a manual clock, a server on the loopback and clients. The runtime outlives the peers.
struct ObjectsFixture : ::testing::Test {
    static constexpr double FrameTime = 1.0 / 60.0;

    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    Runtime runtime{clock};
    LoopbackNetwork network;
    ConnectionConfig config;
    SpyTransport::Log serverSent = std::make_shared<std::vector<SpyTransport::Packet>>();
    // Everything the server sends and receives. With VT_NET_SEED_DIR set, each test writes it there as a seed
    // of the server-side fuzz target (fuzz/net_server.cpp): records of channel, 16-bit length, bytes.
    SpyTransport::Log serverTraffic = std::make_shared<std::vector<SpyTransport::Packet>>();
    NetworkServer server;
    std::vector<std::unique_ptr<NetworkClient>> clients;
    // Clients whose index is set here are not updated (a peer that fell silent).
    std::vector<bool> frozen;

    ObjectsFixture();
    ~ObjectsFixture() override;

    void StartServer();
    // Connects a client with the test templates; ready (and through its first frames) unless told not.
    NetworkClient& AddClient(bool ready = true);
    // A host's own client, on the server's loopback, ready.
    NetworkClient& AddHostClient();
    // A client over another transport (the simulator, UDP).
    NetworkClient& AddClient(std::unique_ptr<ITransport> transport, std::string_view address, std::uint16_t port);

    GameObject& Spawn(const char* templatePath);
    template <class T> T* CopyOf(NetworkClient& client, std::uint32_t netId) {
        GameObject* object = client.FindLocalObject(netId);
        return object ? object->GetComponent<T>() : nullptr;
    }
    template <class T> T* CopyOf(NetworkClient& client, const GameObject& original) {
        return CopyOf<T>(client, original.GetComponent<NetworkIdentity>()->netId());
    }
    std::shared_ptr<NetworkConnection> ServerSideOf(const NetworkClient& client) const;

    bool RunUntil(const std::function<bool()>& predicate, int maxFrames = 600) {
        return runtime.Loop().RunUntil(predicate, FrameTime, maxFrames);
    }
    void RunFrames(int count) { runtime.RunFrames(count, FrameTime); }
    std::size_t CountSent(std::uint16_t messageType) const;
};

// Whether the unit recorded exactly this entry.
inline bool Logged(const TestUnit& unit, const std::string& entry) {
    return std::find(unit.log.begin(), unit.log.end(), entry) != unit.log.end();
}

inline constexpr float NaN = std::numeric_limits<float>::quiet_NaN();

} // namespace Engine::NetTest
