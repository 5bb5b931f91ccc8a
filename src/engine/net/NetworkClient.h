#pragma once

#include "engine/core/Ref.h"
#include "engine/net/NetworkConnection.h"
#include "engine/net/NetworkMessage.h"
#include "engine/transport/Transport.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class GameObject;
class NetworkIdentity;
class NetworkServer;
class World;
namespace Detail {
struct WorldPeers;
}

// The client end: one connection to a server over a transport it owns. Update polls the transport; call it
// once per frame. The transport is kept (and polled) after a disconnect, so a graceful close completes, until
// the next Connect or Shutdown. A handler may disconnect or shut the client down; it must not destroy it.
//
// It also holds this client's copies of the networked objects: once Ready, the server sends every object,
// which the client builds from its registered templates (placed where the server has it before it wakes)
// or finds among its scene objects by scene id, applies its initial state to before OnStartClient, and
// keeps by net id; it applies their state updates, list changes, calls and events. A host's own client
// (ConnectLocal) builds nothing: it shares the server's objects and takes only the client roles on them.
//
// It belongs to the world current when it is made: its copies are built in that world, and Update, Ready
// and PrepareToSpawnSceneObjects run inside it wherever they are called from, on the world's thread. A
// host's client belongs to its server's world.
class NetworkClient {
public:
    using ConnectionHandler = std::function<void(const std::shared_ptr<NetworkConnection>&)>;
    using SceneHandler = std::function<void(const std::shared_ptr<NetworkConnection>&, const std::string&)>;

    NetworkClient();
    ~NetworkClient();
    NetworkClient(const NetworkClient&) = delete;
    NetworkClient& operator=(const NetworkClient&) = delete;

    // Starts connecting; the connected or disconnected handler tells how it went. Refused while connecting
    // or connected.
    NetworkError Connect(std::unique_ptr<ITransport> transport, std::string_view address, std::uint16_t port);
    // A host's own client: connects to the server of its world (listening on the transport's network at the
    // port) and shares its objects. Refused for a server of another world.
    NetworkError ConnectLocal(NetworkServer& server, std::unique_ptr<ITransport> transport, std::uint16_t port);
    // Closes the connection gracefully; the disconnected handler runs at the next Update.
    void Disconnect();
    // Drops the connection and the transport at once, without callbacks, and this client's objects: copies
    // made from templates are destroyed, scene objects stay (without net ids); a host's client only lets go
    // of the server's objects.
    void Shutdown();

    // Connecting or connected.
    bool Active() const;
    bool IsConnected() const { return _connection && _connection->IsConnected(); }
    // The current or last connection (kept after a disconnect for its LastError); null before any Connect.
    const std::shared_ptr<NetworkConnection>& Connection() const { return _connection; }
    bool IsLocalClient() const { return _hostServer != nullptr; }

    void Update();

    // Custom messages. The layer's own types (MessageTypes::IsReserved) are refused (logged).
    void RegisterHandler(std::uint16_t messageType, NetworkMessageDelegate handler);
    void UnregisterHandler(std::uint16_t messageType);
    const NetworkMessageHandlers& Handlers() const { return _handlers; }

    // Called when the connection is up, and once when it goes away or a connect fails (LastError tells why).
    void SetConnectedHandler(ConnectionHandler handler) { _onConnected = std::move(handler); }
    void SetDisconnectedHandler(ConnectionHandler handler) { _onDisconnected = std::move(handler); }
    // Called when the server tells the client to load a scene.
    void SetSceneHandler(SceneHandler handler) { _onScene = std::move(handler); }

    NetworkError Send(std::uint16_t messageType, std::span<const std::uint8_t> payload,
                      std::uint8_t channel = Channels::DefaultReliable);
    template <NetworkSerializable T>
    NetworkError Send(std::uint16_t messageType, const T& message, std::uint8_t channel = Channels::DefaultReliable) {
        return _connection ? _connection->Send(messageType, message, channel) : NetworkError::NotConnected;
    }
    NetworkError SendWriter(const NetworkWriter& writer, std::uint8_t channel = Channels::DefaultReliable);

    // Objects.

    // Templates this client may build when the server spawns them (network templates, by path).
    void RegisterTemplate(std::string path);
    void UnregisterTemplate(std::string_view path);
    bool HasTemplate(std::string_view path) const;

    // Tells the server that the scene is loaded: it then sends every object. Takes this client's scene
    // objects first (PrepareToSpawnSceneObjects). False (logged) when not connected.
    bool Ready();
    bool IsReady() const { return _ready; }
    // Takes the scene objects (NetworkIdentity with a scene id) of the world's loaded scenes that no peer
    // holds, to be matched with the server's by scene id.
    void PrepareToSpawnSceneObjects();
    // Asks the server for a player object; false (logged) before Ready.
    bool AddPlayer(std::int16_t playerControllerId = 0);

    NetworkIdentity* FindIdentity(std::uint32_t netId) const;
    GameObject* FindLocalObject(std::uint32_t netId) const;
    // This client's objects by net id.
    std::vector<NetworkIdentity*> Objects() const;
    // The player object the server gave this client, or null.
    NetworkIdentity* LocalPlayer() const;

    // The world it belongs to; null when it was made outside every world.
    World* GetWorld() const { return _world; }

private:
    friend class NetworkServer;
    friend class NetworkIdentity;

    void RegisterSystemHandlers();
    void HandleEvent(TransportEvent& event);

    void HandleSpawn(NetworkMessage& message, bool scene);
    void HandleDestroy(NetworkMessage& message);
    void HandleOwner(NetworkMessage& message);
    void HandleAuthority(NetworkMessage& message);
    void HandleUpdateVars(NetworkMessage& message);
    void HandleSyncList(NetworkMessage& message);
    void HandleCall(NetworkMessage& message);
    void HandleSpawnFinished(NetworkMessage& message);
    void HandleNotReady(NetworkMessage& message);
    void HandleScene(NetworkMessage& message);
    void HandleCommandOnClient(NetworkMessage& message);

    // The object is known and on this client: the server's own on a host, else a copy.
    NetworkIdentity* Target(std::uint32_t netId) const;
    void StartObject(NetworkIdentity& identity);
    void OnIdentityDestroyed(NetworkIdentity& identity);
    void ForgetSceneObject(NetworkIdentity& identity);
    void DropObjects();

    NetworkMessageHandlers _handlers;
    std::unique_ptr<ITransport> _transport;
    // The last event polled, kept so that its packet buffer serves the next update.
    TransportEvent _event;
    std::shared_ptr<NetworkConnection> _connection;
    ConnectionHandler _onConnected;
    ConnectionHandler _onDisconnected;
    SceneHandler _onScene;
    std::uint64_t _generation = 0;

    std::set<std::string, std::less<>> _templates;
    std::map<std::uint32_t, Ref<NetworkIdentity>> _objects;
    std::map<std::uint32_t, Ref<NetworkIdentity>> _sceneObjects; // by scene id, waiting for their spawn
    std::vector<Ref<NetworkIdentity>> _pendingStart;             // spawned while the initial objects arrive
    bool _ready = false;
    bool _initialSpawn = false;
    NetworkServer* _hostServer = nullptr;
    World* _world;
    std::shared_ptr<Detail::WorldPeers> _worldPeers; // the list of its world's peers it joined
};

} // namespace Engine
