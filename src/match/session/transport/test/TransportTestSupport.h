/*
 * Gives the transport tests a small world with a hand-driven clock, a runtime, a simulated network
 * and managers that can be made to fall silent. A test asks MakeManager for managers and then
 * moves time with RunFrames or RunUntil, which advance the runtime in steps of 1/60 s. Network
 * delays and time-outs follow the same clock, so seconds of silence pass without real waiting.
 * Silence is a shared flag: the test keeps one end and the transport wrapper reads it on each
 * send, poll and flush.
 */
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/reflect/Reflect.h"
#include "engine/time/Clock.h"
#include "engine/transport/SimulatedTransport.h"
#include "engine/transport/Transport.h"
#include "match/session/transport/NetworkManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace VT::Transport::Testing {

inline constexpr const char* AvatarTemplate = "Test/Avatar";
inline constexpr const char* OrbTemplate = "Test/Orb";

// On every avatar: records when its object hears it is about to go.
class DestroyWatch : public Engine::MonoBehaviour {
    VT_REFLECTABLE(DestroyWatch);

public:
    // Static because the templates create the components and no test can hand them a list. It is
    // null outside a fixture's life, and then nothing is recorded.
    static inline std::vector<std::string>* heard = nullptr;
    void OnWillBeDestroyed();
};

// Passes everything on until paused; then it neither polls nor sends, like a peer that froze.
class PausableTransport final : public Engine::ITransport {
public:
    PausableTransport(std::unique_ptr<Engine::ITransport> inner, std::shared_ptr<bool> paused)
        : _inner(std::move(inner)), _paused(std::move(paused)) {}

    const Engine::ConnectionConfig& Config() const override { return _inner->Config(); }
    Engine::NetworkError Listen(std::uint16_t port) override { return _inner->Listen(port); }
    std::uint16_t ListenPort() const override { return _inner->ListenPort(); }
    Engine::NetworkError Connect(std::string_view address, std::uint16_t port,
                                 Engine::TransportConnectionId& connection) override {
        return _inner->Connect(address, port, connection);
    }
    Engine::NetworkError Send(Engine::TransportConnectionId connection, std::uint8_t channel,
                              std::span<const std::uint8_t> packet) override {
        // Reports success while it drops the packet, so the sender goes on as if it had been sent,
        // and the silence is noticed at the other end.
        return *_paused ? Engine::NetworkError::Ok : _inner->Send(connection, channel, packet);
    }
    // Passed on even while paused, so a silenced manager can still be shut down.
    void Disconnect(Engine::TransportConnectionId connection) override { _inner->Disconnect(connection); }
    // While paused, pending events are left with the inner transport rather than discarded by this
    // class.
    bool Poll(Engine::TransportEvent& event) override { return !*_paused && _inner->Poll(event); }
    void Flush() override {
        if (!*_paused) {
            _inner->Flush();
        }
    }
    std::string Address(Engine::TransportConnectionId connection) const override { return _inner->Address(connection); }
    std::optional<int> RoundTripTime(Engine::TransportConnectionId connection) const override {
        return _inner->RoundTripTime(connection);
    }
    int IncomingPacketCount(Engine::TransportConnectionId connection, Engine::NetworkError& error) const override {
        return _inner->IncomingPacketCount(connection, error);
    }
    int OutgoingPacketLoss(Engine::TransportConnectionId connection) const override {
        return _inner->OutgoingPacketLoss(connection);
    }

private:
    std::unique_ptr<Engine::ITransport> _inner;
    // Shared with the test, which can switch the silence on and off while the manager owns the
    // transport.
    std::shared_ptr<bool> _paused;
};

// Match managers in one world on a manual clock, joined by the simulated network.
struct TransportFixture : ::testing::Test {
    static constexpr double FrameTime = 1.0 / 60.0;

    // Declared first because the runtime and the network are built from it; members are
    // initialised in this order.
    std::shared_ptr<Engine::ManualClock> clock = std::make_shared<Engine::ManualClock>();
    Engine::Runtime runtime{clock};
    Engine::SimulatedNetwork network{clock, {0.0, 0.0, 0.01, 0.0}, 7};
    // Handed over in MakeManager, so changes have to come before that call.
    Engine::ConnectionConfig config;
    std::vector<std::string> heard;

    TransportFixture();
    ~TransportFixture() override;

    // A manager on its own object whose transport comes from the simulated host of that name; paused
    // transports go silent while *paused is true.
    NetworkManager& MakeManager(const std::string& name, std::shared_ptr<bool> paused = nullptr);

    // Steps at most maxFrames frames and returns whether the predicate came true; the default of
    // 600 allows 10 s of simulated time.
    bool RunUntil(const std::function<bool()>& predicate, int maxFrames = 600) {
        return runtime.Loop().RunUntil(predicate, FrameTime, maxFrames);
    }
    void RunFrames(int count) { runtime.RunFrames(count, FrameTime); }
};

} // namespace VT::Transport::Testing
