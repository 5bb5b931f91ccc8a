#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/perworld/PerWorld.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/TaskScheduler.h"
#include "match/session/transport/NetworkManager.h"
#include "match/session/transport/UdpClient.h"

#include <cstdint>
#include <memory>

namespace VT::Transport {

// Measures the round trip to the match server with a UDP echo, once at once and then every Period seconds,
// while the process is a pure client of its manager; a host or a dedicated server never probes. Each probe
// has its own client (a new local port) and identifier.
class RTT : public Engine::MonoBehaviour {
public:
    static constexpr std::uint16_t DefaultEchoPort = 20007;

    // The last round trip in whole milliseconds (the time-out when unanswered); 0 until a probe completes.
    // Kept across matches.
    static int& Roundtrip() { return _roundtrip.Get(); }

    float Period = 1.0F;
    // The echo port of the match node.
    std::uint16_t EchoPort = DefaultEchoPort;
    // Makes each probe's client.
    std::shared_ptr<Orvanta::Voidtide::Transport::IUdpClientProvider> Provider =
        std::make_shared<Orvanta::Voidtide::Transport::UdpClientWrapperProvider>();

    bool IsProbing() const { return _schedule.IsRunning(); }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnStateChanged(NetworkManager* sender, NetworkManagerState oldState, NetworkManagerState newState);
    void Connect();
    void Disconnect();
    Engine::Task<> Schedule();
    Engine::Task<> Probe();

    static inline Engine::PerWorld<int> _roundtrip{0};
    Engine::Ref<NetworkManager> _networkManager;
    Orvanta::Voidtide::Transport::IpEndPoint _endpoint;
    Engine::TaskHandle _schedule;
};

} // namespace VT::Transport
