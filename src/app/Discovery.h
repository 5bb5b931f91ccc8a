#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/transport/BroadcastDiscovery.h"
#include "engine/reflect/HandlerList.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace VT {

struct BroadcastResult {
    std::string Address; // the sender's address
    std::string Message;
};

// What a host's broadcast offers: its battle scene and game mode.
struct HostBroadcast {
    std::string Scene;
    int Mode = 0;
};

// A broadcast message is the device name, the online scene and the game mode, one per line. None unless it
// has those lines, names a battle map's scene path and a mode a client may join (0 to 10, not the
// tutorial's 2, in plain decimal): no other broadcast makes a client load a scene.
std::optional<HostBroadcast> ParseHostBroadcast(const std::string& message);

// Local-network discovery on the application object: a host broadcasts a text message; a searching client
// hears the broadcasts of the same application and build.
class Discovery : public Engine::MonoBehaviour {
public:
    static constexpr std::uint16_t DefaultPort = 47777;
    // Every broadcast carries its text as UTF-16, zero-padded to this size (Engine::EncodeBroadcastText).
    static constexpr std::size_t PayloadSize = 1024;

    // The port broadcasts go to and are heard on; 0 listens on a free port (BroadcastPort tells which).
    std::uint16_t broadcastPort = DefaultPort;
    // "255.255.255.255" reaches the local network; a unicast address reaches one host.
    std::string broadcastDestination = "255.255.255.255";
    std::uint32_t broadcastIntervalMilliseconds = 1000;
    Engine::BroadcastCredentials credentials{2222, 1, 1};

    // The message Broadcast sends.
    void BroadcastingMessage(std::string message) { _message = std::move(message); }
    const std::string& BroadcastingMessage() const { return _message; }

    // Starts sending the message; false (logged) when the socket cannot be opened.
    bool Broadcast();
    // Starts listening for broadcasts; false (logged) when the port cannot be bound.
    bool Search();
    // Stops sending and listening.
    void Stop();
    bool IsBroadcasting() const { return _sender && _sender->Running(); }
    bool IsSearching() const { return _listener && _listener->Running(); }
    std::uint16_t BroadcastPort() const;

    // The broadcasts heard in a frame.
    Engine::Event<void(const std::vector<BroadcastResult>& results)> OnBroadcastReceived;

protected:
    void Update() override;
    void OnDestroy() override { Stop(); }

private:
    std::string _message;
    std::unique_ptr<Engine::BroadcastSender> _sender;
    std::unique_ptr<Engine::BroadcastListener> _listener;
};

} // namespace VT
