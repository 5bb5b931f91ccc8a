#pragma once

#include "app/IDiscovery.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/reflect/HandlerList.h"
#include "engine/reflect/Reflect.h"
#include "engine/transport/BroadcastDiscovery.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace VT {

enum class DiscoveryState : std::uint8_t { Stopped = 0, Searching = 1, Broadcasting = 2 };
VT_ENUM(DiscoveryState, Stopped, Searching, Broadcasting);

// The probe host's shape: its channels and connections. Only broadcasts travel on it.
struct HostTopology {
    int UnreliableChannels = 1;
    int MaxConnections = 1;
};

// The text of a received payload: UTF-16 little-endian code units with the trailing NULs removed. Any
// length is taken (an odd last byte is dropped), an unpaired surrogate becomes U+FFFD, and missing padding
// is no error: the text is outside input and only its receiver's checks decide what it is worth.
std::string DecodeBroadcastMessage(std::span<const std::uint8_t> payload);

// Local-network discovery over the engine's broadcast sender and listener: a host broadcasts
// BroadcastingMessage every BroadcastingPeriod; a searching device hands the broadcasts of each frame to its
// listeners. Settings change only while stopped. Main thread only.
class Discovery : public Engine::MonoBehaviour, public IDiscovery {
public:
    static constexpr int DefaultPort = 47777;
    // The same on every device of the application.
    static constexpr int DefaultKey = 2222;
    static constexpr const char* DefaultDestination = "255.255.255.255";
    // The operator's BroadcastingDestination, taken when the component wakes: an IPv4 address ("127.0.0.1"
    // keeps a server's announcements on its machine); unset or empty, the local network.
    static constexpr const char* DestinationSetting = "VT_DISCOVERY_DESTINATION";

    const std::optional<HostTopology>& HostTopolohy() const { return _hostTopology; }
    void HostTopolohy(std::optional<HostTopology> value);
    int BroadcastingPort() const { return _broadcastingPort; }
    void BroadcastingPort(int value);
    int BroadcastingKey() const { return _broadcastingKey; }
    void BroadcastingKey(int value);
    int BroadcastingMajorVersion() const { return _broadcastingMajorVersion; }
    void BroadcastingMajorVersion(int value);
    int BroadcastingMinorVersion() const { return _broadcastingMinorVersion; }
    void BroadcastingMinorVersion(int value);
    int BroadcastingPeriod() const { return _broadcastingPeriod; }
    void BroadcastingPeriod(int value);
    const std::string& BroadcastingMessage() const override { return _broadcastingMessage; }
    void BroadcastingMessage(std::string value) override;
    int BroadcastingMessageMaxSize() const { return _broadcastingMessageMaxSize; }
    void BroadcastingMessageMaxSize(int value);
    // Where broadcasts go: the local network, or one host ("127.0.0.1" on a machine alone).
    const std::string& BroadcastingDestination() const { return _broadcastingDestination; }
    void BroadcastingDestination(std::string value);

    DiscoveryState State() const { return _state; }
    // The port a search listens on (a BroadcastingPort of 0 takes a free one); 0 while not searching.
    int SearchPort() const;

    void Search() override;
    void Broadcast() override;
    void Stop() override;
    bool IsSearching() const override { return _state == DiscoveryState::Searching; }
    bool IsBroadcasting() const override { return _state == DiscoveryState::Broadcasting; }

    BroadcastReceivedEvent OnBroadcastReceived;
    BroadcastReceivedEvent& BroadcastReceived() override { return OnBroadcastReceived; }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    // Stores the value while stopped; otherwise logs the refusal and keeps the old one.
    template <class T> void Change(T& field, T value);
    // The listener for a search, or the sender for broadcasting; false (logged) when it cannot be made.
    bool MakeProbeHost(bool forSearch);
    void RemoveProbeHost();
    Engine::BroadcastCredentials Credentials() const;

    std::optional<HostTopology> _hostTopology = HostTopology{};
    int _broadcastingPort = DefaultPort;
    int _broadcastingKey = DefaultKey;
    int _broadcastingMajorVersion = 1;
    int _broadcastingMinorVersion = 1;
    int _broadcastingPeriod = 1000;
    std::string _broadcastingMessage = "HELLO";
    int _broadcastingMessageMaxSize = 1024;
    std::string _broadcastingDestination = DefaultDestination;
    int _hostId = -1;
    DiscoveryState _state = DiscoveryState::Stopped;
    std::unique_ptr<Engine::BroadcastListener> _listener;
    std::unique_ptr<Engine::BroadcastSender> _sender;
};

} // namespace VT
