#pragma once

#include "engine/core/Ref.h"
#include "engine/log/LogThrottle.h"
#include "engine/net/NetworkConnection.h"
#include "engine/net/NetworkMessage.h"
#include "engine/net/RelayCoalescer.h"
#include "engine/transport/Transport.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <utility>
#include <vector>

namespace Engine {

class GameObject;
class NetworkClient;
class NetworkBehaviour;
class NetworkIdentity;
struct NetworkOperation;
class World;
struct NetworkSyncVarEntry;
namespace Detail {
struct WorldPeers;
void MarkDirty(NetworkBehaviour& owner, const NetworkSyncVarEntry& entry);
} // namespace Detail

// The server end: accepts connections on one or more transports (a local host listens on UDP for remote
// clients and on the loopback for its own client), keeps them in accept order, and dispatches their
// messages through one handler table. Update polls every transport; call it once per frame. A handler may
// disconnect connections or shut the server down; it must not destroy the server.
//
// It belongs to the world current when it is made (its objects are that world's): Update, Ready handling
// and SpawnObjects run inside that world wherever they are called from, on the world's thread.
//
// It is also the authority over the networked objects: it spawns them (from network templates, or scene
// objects by scene id), gives each a net id, sends every ready client each object with its full state (a
// client that becomes ready later gets all of them), sends changed synchronised state from Update, runs the
// commands that arrive from the connection with authority over their object, and keeps one player object
// per connection. A lost connection loses its authority over objects at once; its player object stays until
// DestroyPlayersForConnection (the connection manager's disconnect handling) removes it.
//
// A behaviour's changes go at most once per send interval, timed from its own last send: a change after a
// quiet spell of two intervals goes with the next Update; a later one waits for the interval to pass and then
// for a frame in which every ready client gets a datagram anyway (a call, a position relay, another object's
// update), at most until two intervals have passed. The updates of the objects that change all the time (timers,
// moving bodies) thus ride the datagrams the match sends anyway and each other's, where each taking frames of
// its own would cost a datagram's headers each, and two updates of one object never go closer than the interval
// (but for the clock's rounding) nor, while it changes, further apart than two.
//
// State on an unreliable channel is made good after a loss by a periodic full state: once in every slot of
// StateRefreshInterval (counted from the clock's zero, so the refreshes of all objects leave together) each
// behaviour that has sent an update on such a channel since its spawn sends one with
// all its variables, on the same channel (what only its spawn carried has arrived: spawns travel reliably).
// Chosen over resending every change since the last update known to be delivered because the clients
// acknowledge nothing (the wire format has no acknowledgements, and adding them would cost bytes in every
// update and a write per client): this way every update keeps its bytes, one write serves all clients, and
// the sequenced channel drops a refresh that arrives after a newer update. A value lost is made good within
// about one interval plus the latency (each refresh can itself be lost: at a loss rate p, k intervals fail
// with chance p^k). Clients skip resent values that equal their copy's, so hooks run once per change. A
// behaviour at rest sends its full states ever further apart: after its last update the gaps are one slot, then
// slots of twice, four, eight and at most sixteen times the interval; its next update brings the gap back to one.
// A still object thus costs a sixteenth of one that keeps changing, and what was lost is still made good, later.
class NetworkServer {
public:
    using ConnectionHandler = std::function<void(const std::shared_ptr<NetworkConnection>&)>;
    using AddPlayerHandler = std::function<void(const std::shared_ptr<NetworkConnection>&, std::int16_t)>;

    NetworkServer();
    ~NetworkServer();
    NetworkServer(const NetworkServer&) = delete;
    NetworkServer& operator=(const NetworkServer&) = delete;

    // Listens on the transport at the port (0: any free one). The server keeps the transport only on success.
    NetworkError Listen(std::unique_ptr<ITransport> transport, std::uint16_t port);
    // The port the index-th transport listens on, in the order Listen added them; 0 when there is none.
    std::uint16_t ListenPort(std::size_t index = 0) const;
    bool Active() const { return !_transports.empty(); }
    // Drops every connection and transport at once, without disconnect callbacks, and takes every object
    // off the network: objects made from templates are destroyed, scene objects stay (without net ids).
    void Shutdown();

    // Polls every transport: accepts, dispatches messages, reports disconnects; sends the changed state of
    // the objects; then flushes sends.
    void Update();

    static constexpr float DefaultStateRefreshInterval = 1.0f;
    // The slot, in seconds, of the full states of a behaviour on an unreliable channel: one in each.
    float StateRefreshInterval() const { return _stateRefreshInterval; }
    void SetStateRefreshInterval(float seconds) { _stateRefreshInterval = seconds > 0 ? seconds : 0; }

    // Custom messages. The layer's own types (MessageTypes::IsReserved) are refused (logged).
    void RegisterHandler(std::uint16_t messageType, NetworkMessageDelegate handler);
    void UnregisterHandler(std::uint16_t messageType);
    const NetworkMessageHandlers& Handlers() const { return _handlers; }

    // Called once a connection is accepted, and once when it goes away for any reason (the peer left or fell
    // silent, it was disconnected here, or it sent too many faulty messages; LastError tells which).
    void SetConnectedHandler(ConnectionHandler handler) { _onConnected = std::move(handler); }
    void SetDisconnectedHandler(ConnectionHandler handler) { _onDisconnected = std::move(handler); }
    // Called when a client asks for a player object (with its player controller id); without a handler the
    // request is logged and dropped.
    void SetAddPlayerHandler(AddPlayerHandler handler) { _onAddPlayer = std::move(handler); }

    // Live connections, in accept order.
    const std::vector<std::shared_ptr<NetworkConnection>>& Connections() const { return _connections; }
    std::shared_ptr<NetworkConnection> FindConnection(int connectionId) const;

    // Sends to every connected connection; returns the first error, the others still get the message.
    NetworkError SendToAll(std::uint16_t messageType, std::span<const std::uint8_t> payload,
                           std::uint8_t channel = Channels::DefaultReliable);
    template <NetworkSerializable T>
    NetworkError SendToAll(std::uint16_t messageType, const T& message,
                           std::uint8_t channel = Channels::DefaultReliable) {
        NetworkWriter writer;
        writer.StartMessage(messageType);
        message.Serialize(writer);
        writer.FinishMessage();
        return SendWriterToAll(writer, channel);
    }
    NetworkError SendWriterToAll(const NetworkWriter& writer, std::uint8_t channel = Channels::DefaultReliable);
    // To the connections that are ready for objects.
    NetworkError SendWriterToReady(const NetworkWriter& writer, std::uint8_t channel = Channels::DefaultReliable);
    // A coalesced call of the behaviour to the ready connections (see Detail::RelayCoalescer): sent while a
    // client's command runs, it waits for the object's send interval; otherwise it goes out at once.
    void Relay(const NetworkIdentity& identity, const NetworkBehaviour& behaviour, const NetworkOperation& operation,
               const NetworkWriter& message);

    void DisconnectAll();

    // Objects.

    // Puts the object on the network: gives it a net id, runs OnStartServer, and sends it to every ready
    // client. It needs a NetworkIdentity and a network template path or a scene id; false (logged)
    // otherwise, when the server is not active, when the object is of another world, or when another peer
    // of the world holds the object.
    // Spawning an object already spawned here does nothing.
    bool Spawn(GameObject& object);
    // Spawns every scene object (a NetworkIdentity with a scene id) of the world's loaded scenes that no peer
    // holds yet, activating inactive ones, in scene id order.
    void SpawnObjects();
    // Takes the object off the network (clients destroy their copies) and destroys it.
    void Destroy(GameObject& object);
    // Takes the object off the network but keeps it here.
    void UnSpawn(GameObject& object);
    NetworkIdentity* FindIdentity(std::uint32_t netId) const;
    GameObject* FindLocalObject(std::uint32_t netId) const;
    // The object a client's message names (what: the message, for the lines), when that client holds authority
    // over it. Otherwise null and the message refused: a fault of its sender (an object it never held, or
    // another's), or only a line when it held the object lately (the message was on its way).
    NetworkIdentity* FindClientObject(NetworkConnection& sender, std::uint32_t netId, std::string_view what);
    // The spawned objects by net id.
    std::vector<NetworkIdentity*> Objects() const;

    // Ready connections receive objects; becoming ready sends them every spawned object.
    void SetClientReady(const std::shared_ptr<NetworkConnection>& connection);
    // Tells the client to stop expecting objects (before a scene change).
    void SetClientNotReady(const std::shared_ptr<NetworkConnection>& connection);
    void SetAllClientsNotReady();

    // Makes the object the connection's player: the connection gets authority over it, the object is
    // spawned (when it is not yet) and its client learns that it is its local player. One player per
    // connection: false (logged) when the connection has one, or is not one of this server's.
    bool AddPlayerForConnection(const std::shared_ptr<NetworkConnection>& connection, GameObject& player,
                                std::int16_t playerControllerId);
    // Destroys the connection's player object, if any.
    void DestroyPlayersForConnection(const std::shared_ptr<NetworkConnection>& connection);

    // Set while a host's own client is connected to this server.
    NetworkClient* LocalClient() const { return _localClient; }
    bool HasLocalClient() const;

    // The world it belongs to; null when it was made outside every world.
    World* GetWorld() const { return _world; }

private:
    friend class NetworkClient;
    friend class NetworkIdentity;
    friend void Detail::MarkDirty(NetworkBehaviour&, const NetworkSyncVarEntry&);
    using Key = std::pair<const ITransport*, TransportConnectionId>;

    void RegisterSystemHandlers();
    void HandleEvent(ITransport& transport, TransportEvent& event);
    void Remove(const std::shared_ptr<NetworkConnection>& connection);
    void ReportLocalDisconnects();
    // A new connection from an address that holds its share of connections already (not this machine).
    bool OverAddressShare(const ITransport& transport, TransportConnectionId id) const;
    void CloseNeverReady();
    bool Owns(const std::shared_ptr<NetworkConnection>& connection) const;
    // A connection that is gone: not ready, and it loses its authority over objects.
    void Release(const std::shared_ptr<NetworkConnection>& connection);

    void HandleReady(NetworkMessage& message);
    void HandleAddPlayer(NetworkMessage& message);
    void HandleCommand(NetworkMessage& message);
    void HandleWrongSide(NetworkMessage& message);
    // Refuses a message of the sender for an object it does not hold (identity: the object, null when none has
    // the net id), as FindClientObject says.
    static void RefuseForeignObject(NetworkConnection& sender, std::uint32_t netId, const NetworkIdentity* identity,
                                    std::string_view what);

    void SendSpawn(NetworkIdentity& identity, const std::shared_ptr<NetworkConnection>& connection);
    void SendAuthority(NetworkIdentity& identity, const std::shared_ptr<NetworkConnection>& connection, bool authority);
    void SendDirtyObjects();
    // The object has a change to send: SendDirtyObjects visits it until nothing of it is dirty.
    void QueueDirty(NetworkIdentity& identity);
    // Grows the lists SendDirtyObjects keeps between frames with the objects, ahead of the frames that fill them.
    void ReserveVisitRoom();
    // Takes the objects SendDirtyObjects visits this frame into _visits, in net id order: the queued dirty
    // ones and, when a client is ready, those whose periodic full state may be due.
    void TakeVisits(double now, bool anyReady);
    // The channel is unreliable on one of the transports: what travels there may be lost.
    bool ChannelMayLose(std::uint8_t channel) const;
    void TakeOffNetwork(NetworkIdentity& identity, bool destroy);
    // The object is being destroyed: it leaves the network without being destroyed again.
    void OnIdentityDestroyed(NetworkIdentity& identity);
    void DropObjects();

    NetworkMessageHandlers _handlers;
    std::vector<std::unique_ptr<ITransport>> _transports;
    // The last event polled, kept so that its packet buffer serves the next update.
    TransportEvent _event;
    std::vector<std::shared_ptr<NetworkConnection>> _connections;
    std::map<Key, std::shared_ptr<NetworkConnection>> _byTransport;
    ConnectionHandler _onConnected;
    ConnectionHandler _onDisconnected;
    AddPlayerHandler _onAddPlayer;
    int _nextConnectionId = 1;
    LogThrottle _refusalLog;
    // Bumped by Shutdown, so an update loop notices that a handler shut the server down.
    std::uint64_t _generation = 0;

    std::map<std::uint32_t, Ref<NetworkIdentity>> _objects;
    std::uint32_t _nextNetId = 1;
    NetworkClient* _localClient = nullptr;
    float _stateRefreshInterval = DefaultStateRefreshInterval;
    World* _world;
    std::shared_ptr<Detail::WorldPeers> _worldPeers; // the list of its world's peers it joined
    // SendDirtyObjects' scratch: one object's components with something due (each with its index on the object,
    // its channel and whether a full state is due), the channels among them, and the batch per channel.
    struct UpdatePart {
        NetworkBehaviour* Behaviour = nullptr;
        std::uint32_t Index = 0;
        std::uint8_t Channel = 0;
        bool Refresh = false;
    };
    std::vector<UpdatePart> _updateParts;
    std::vector<std::uint8_t> _updateChannels;
    std::vector<NetworkWriter> _updateBatches;
    // Only the objects with something to send are visited, so a frame costs what changed, not what exists.
    // _dirty: the net ids queued by a change (each object once, its flag says so). _refreshes: one entry per
    // object with synchronised variables, the time of its last full state and its net id, oldest first (the
    // times only grow, so the front is the first due); _refreshHead is where the live entries start.
    // Entries of objects gone since are dropped when reached. All are kept between frames.
    std::vector<std::uint32_t> _dirty;
    std::vector<std::pair<double, std::uint32_t>> _refreshes;
    std::size_t _refreshHead = 0;
    std::vector<std::uint32_t> _visits;
    std::vector<std::uint32_t> _refreshVisits;
    // The connection whose command runs, while it runs.
    std::shared_ptr<NetworkConnection> _commandSender;
    Detail::RelayCoalescer _relays;
};

} // namespace Engine
