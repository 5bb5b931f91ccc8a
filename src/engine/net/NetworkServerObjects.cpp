// The object half of NetworkServer: spawning, ready clients, player objects, state updates and commands.
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/detail/ObjectWorld.h"
#include "engine/log/Log.h"
#include "engine/net/NetworkBehaviour.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkServer.h"
#include "engine/net/OperationId.h"
#include "engine/time/Time.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine {

namespace {

std::string Describe(const NetworkIdentity& identity) {
    return "'" + identity.name() + "' (net id " + std::to_string(identity.netId()) + ")";
}

const NetworkSyncVarEntry* FindList(const NetworkIdentity& identity, std::uint32_t listId) {
    for (NetworkBehaviour* behaviour : identity.NetworkBehaviours()) {
        if (const NetworkSyncVarEntry* entry = behaviour->GetNetworkClass().FindList(listId)) {
            return entry;
        }
    }
    return nullptr;
}

// About one datagram: updates batched past it would be split by the transport, and a lost piece loses all.
constexpr std::size_t UpdateBatchBytes = 1200;

// Whether a slot of the interval (counted from the clock's zero, see the class comment) has begun since the
// time; with an interval of 0, every frame is a slot of its own.
bool SlotBegunSince(double now, double since, double interval) {
    return interval <= 0 || std::floor(now / interval) > std::floor(since / interval);
}

// What the clock's and the float interval's rounding may take off a span of whole frames (six frames at 60 Hz
// against 0.1 s), and a paced frame's jitter.
constexpr double IntervalTolerance = 0.001;

// Whether a behaviour that last sent that long ago may send in this pass, a datagram going to every ready client
// in this frame anyway or not (see the class comment).
bool UpdateDue(double sinceLastSend, double interval, bool datagramGoes) {
    return sinceLastSend >= interval - IntervalTolerance &&
           (datagramGoes || sinceLastSend >= 2 * interval - IntervalTolerance);
}

// The full states of a behaviour at rest on a lossy channel go ever further apart, up to this many doublings of
// the refresh interval (see the class comment).
constexpr int RestingRefreshDoublings = 4;

// The slot of a behaviour's next full state, after that many since its last update: a multiple of the refresh
// interval, so that all objects' full states still leave in the same frames.
double RestingRefreshInterval(double interval, int restingRefreshes) {
    return interval * static_cast<double>(1 << std::min(restingRefreshes, RestingRefreshDoublings));
}

NetworkWriter EmptyMessage(std::uint16_t type) {
    NetworkWriter writer;
    writer.StartMessage(type);
    writer.FinishMessage();
    return writer;
}

} // namespace

void NetworkServer::RegisterSystemHandlers() {
    _handlers.Register(MessageTypes::Ready, [this](NetworkMessage& m) { HandleReady(m); });
    _handlers.Register(MessageTypes::AddPlayer, [this](NetworkMessage& m) { HandleAddPlayer(m); });
    _handlers.Register(MessageTypes::Command, [this](NetworkMessage& m) { HandleCommand(m); });
    for (std::uint16_t type : {MessageTypes::Rpc, MessageTypes::SyncEvent, MessageTypes::SyncList}) {
        _handlers.Register(type, [this](NetworkMessage& m) { HandleWrongSide(m); });
    }
}

bool NetworkServer::Owns(const std::shared_ptr<NetworkConnection>& connection) const {
    return connection && std::find(_connections.begin(), _connections.end(), connection) != _connections.end();
}

bool NetworkServer::HasLocalClient() const {
    return _localClient != nullptr && _localClient->IsConnected();
}

void NetworkServer::Release(const std::shared_ptr<NetworkConnection>& connection) {
    connection->_isReady = false;
    for (std::uint32_t netId : connection->_ownedObjects) {
        NetworkIdentity* identity = FindIdentity(netId);
        if (identity && identity->_authorityOwner == connection) {
            identity->_authorityOwner.reset();
        }
    }
    connection->_ownedObjects.clear();
}

// Messages.

void NetworkServer::HandleReady(NetworkMessage& message) {
    if (!message.Reader.AtEnd()) {
        message.Reader.Fail(ReadError::Oversized);
        return;
    }
    SetClientReady(message.Connection);
}

void NetworkServer::HandleAddPlayer(NetworkMessage& message) {
    std::uint32_t id = message.Reader.ReadPackedUInt32();
    if (!message.Reader.Ok()) {
        return;
    }
    if (!message.Reader.AtEnd() || id > 0x7FFF) {
        message.Reader.Fail(message.Reader.AtEnd() ? ReadError::Malformed : ReadError::Oversized);
        return;
    }
    const auto& connection = message.Connection;
    if (connection->PlayerObject()) {
        connection->LogThrottled(LogLevel::Warning, "NetworkServer: connection " +
                                                        std::to_string(connection->ConnectionId()) +
                                                        " asked for a second player; it has one");
        return;
    }
    if (!_onAddPlayer) {
        connection->LogThrottled(LogLevel::Warning, "NetworkServer: connection " +
                                                        std::to_string(connection->ConnectionId()) +
                                                        " asked for a player, but no add-player handler is set");
        return;
    }
    _onAddPlayer(connection, static_cast<std::int16_t>(id));
}

void NetworkServer::HandleCommand(NetworkMessage& message) {
    NetworkReader& reader = message.Reader;
    std::uint32_t operationId = reader.ReadOperationId();
    std::uint32_t netId = reader.ReadPackedUInt32();
    if (!reader.Ok()) {
        return;
    }
    const auto& connection = message.Connection;
    // Texts are built only for a command that is refused.
    auto id = [&] { return std::to_string(connection->ConnectionId()); };
    if (!connection->IsReady()) {
        connection->Fault(NetworkFault::NotReady, "NetworkServer: command " + OperationIds::Hex(operationId) +
                                                      " refused: connection " + id() + " is not ready");
        return;
    }
    NetworkIdentity* identity = FindIdentity(netId);
    if (!identity) {
        RefuseForeignObject(*connection, netId, nullptr, "command " + OperationIds::Hex(operationId));
        return;
    }
    NetworkBehaviour* target = nullptr;
    const NetworkOperation* operation = identity->FindOperation(operationId, target);
    if (!operation || operation->Kind != NetworkOperationKind::Command) {
        connection->Fault(NetworkFault::UnknownOperation, "NetworkServer: " + Describe(*identity) + " has no command " +
                                                              OperationIds::Hex(operationId));
        return;
    }
    if (identity->_authorityOwner != connection) {
        RefuseForeignObject(*connection, netId, identity, "command " + operation->Name);
        return;
    }
    {
        // What the command relays is the sender's (see Relay).
        struct Sending {
            std::shared_ptr<NetworkConnection>& Slot;
            ~Sending() { Slot = nullptr; }
        } sending{_commandSender = connection};
        operation->Invoke(*target, reader, *operation);
    }
    if (!reader.Ok()) {
        ReadError error = reader.Error();
        std::string why = error == ReadError::Refused     ? "arguments its table's checks refuse"
                          : error == ReadError::NonFinite ? "a non-finite argument"
                                                          : std::string(ToString(error)) + " arguments";
        connection->Fault(ToFault(error), "NetworkServer: command " + operation->Name + " for " + Describe(*identity) +
                                              " refused: " + why);
    }
}

NetworkIdentity* NetworkServer::FindClientObject(NetworkConnection& sender, std::uint32_t netId,
                                                 std::string_view what) {
    NetworkIdentity* identity = FindIdentity(netId);
    if (identity && identity->_authorityOwner.get() == &sender) {
        return identity;
    }
    RefuseForeignObject(sender, netId, identity, what);
    return nullptr;
}

void NetworkServer::RefuseForeignObject(NetworkConnection& sender, std::uint32_t netId, const NetworkIdentity* identity,
                                        std::string_view what) {
    const std::string from = " from connection " + std::to_string(sender.ConnectionId());
    const std::string object =
        identity ? Describe(*identity) : "an unknown object (net id " + std::to_string(netId) + ")";
    if (sender.HeldLately(netId)) {
        // Sent before the sender learnt that the object is gone or no longer its own: nothing to run.
        sender.LogThrottled(LogLevel::Warning, "NetworkServer: " + std::string(what) + " for " + object + from +
                                                   ", which held it until lately");
    } else if (!identity) {
        sender.Fault(NetworkFault::UnknownObject, "NetworkServer: " + std::string(what) + " for " + object + from);
    } else {
        sender.Fault(NetworkFault::NotOwner, "NetworkServer: " + std::string(what) + " for " + object +
                                                 " refused: connection " + std::to_string(sender.ConnectionId()) +
                                                 " has no authority over it");
    }
}

void NetworkServer::Relay(const NetworkIdentity& identity, const NetworkBehaviour& behaviour,
                          const NetworkOperation& operation, const NetworkWriter& message) {
    if (_relays.Relay(*this, identity.netId(), operation.Id, behaviour.GetNetworkSendInterval(), operation.Channel,
                      message, _commandSender != nullptr, Time::realtimeSinceStartupAsDouble())) {
        _commandSender->Fault(NetworkFault::OverBudget,
                              "NetworkServer: connection " + std::to_string(_commandSender->ConnectionId()) +
                                  " asked to relay " + operation.Name + " of " + Describe(identity) + " more than " +
                                  std::to_string(Detail::RelayCoalescer::AbusivePerSecond) +
                                  " times in a second; the excess is dropped");
    }
}

// A client sent what only a server sends: a fault, named in the layer's own texts.
void NetworkServer::HandleWrongSide(NetworkMessage& message) {
    NetworkReader& reader = message.Reader;
    // A list change names its object first, a call or an event its operation.
    const bool list = message.MessageType == MessageTypes::SyncList;
    std::uint32_t first = list ? reader.ReadPackedUInt32() : reader.ReadOperationId();
    std::uint32_t second = list ? reader.ReadOperationId() : reader.ReadPackedUInt32();
    if (!reader.Ok()) {
        return;
    }
    std::string text;
    if (list) {
        NetworkIdentity* identity = FindIdentity(first);
        const NetworkSyncVarEntry* entry = identity ? FindList(*identity, second) : nullptr;
        text = "SyncList " + (entry ? entry->Name : OperationIds::Hex(second)) + " called on server.";
    } else {
        NetworkIdentity* identity = FindIdentity(second);
        NetworkBehaviour* target = nullptr;
        const NetworkOperation* operation = identity ? identity->FindOperation(first, target) : nullptr;
        std::string name = operation ? operation->Name : OperationIds::Hex(first);
        if (message.MessageType == MessageTypes::SyncEvent) {
            text = "SyncEvent " + name + " called on server.";
        } else if (operation && operation->Kind == NetworkOperationKind::TargetRpc) {
            text = "TargetRPC " + name + " called on server.";
        } else {
            text = "RPC " + name + " called on server.";
        }
    }
    // A connection that keeps sending them is closed after a few faults; a line a second meanwhile.
    message.Connection->LogThrottled(LogLevel::Error, text);
    message.Connection->Fault(NetworkFault::WrongSide, text, true);
}

// Objects.

NetworkIdentity* NetworkServer::FindIdentity(std::uint32_t netId) const {
    auto it = _objects.find(netId);
    return it == _objects.end() ? nullptr : it->second.Get();
}

GameObject* NetworkServer::FindLocalObject(std::uint32_t netId) const {
    NetworkIdentity* identity = FindIdentity(netId);
    return identity ? &identity->gameObject() : nullptr;
}

std::vector<NetworkIdentity*> NetworkServer::Objects() const {
    std::vector<NetworkIdentity*> result;
    for (const auto& [netId, identity] : _objects) {
        if (NetworkIdentity* live = identity.Get()) {
            result.push_back(live);
        }
    }
    return result;
}

bool NetworkServer::Spawn(GameObject& object) {
    NetworkIdentity* identity = object.GetComponent<NetworkIdentity>();
    // The refusal's text is made only for a refusal: a spawn in the fight allocates no message.
    const auto refuse = [&object](std::string_view why) {
        Log::Error("NetworkServer: cannot spawn '" + object.name() + "': " + std::string(why));
        return false;
    };
    if (!identity) {
        return refuse("it has no NetworkIdentity");
    }
    if (identity->_server == this) {
        return true;
    }
    if (!Active()) {
        return refuse("the server is not active");
    }
    if (_world && Detail::World::Of(object).Owner() != _world) {
        return refuse("it belongs to another world than the server's");
    }
    if (identity->_server || identity->_client || identity->_sceneClaim) {
        return refuse("another server or client of this world holds it");
    }
    if (identity->_sceneId == 0 && identity->_assetId.empty()) {
        return refuse("it is neither a scene object nor made from a network template (RegisterNetworkTemplate)");
    }
    identity->Gather();
    identity->_netId = _nextNetId++;
    identity->_server = this;
    _objects[identity->_netId] = identity;
    ReserveVisitRoom();
    if (identity->_playerConnection) {
        identity->_playerConnection->_ownedObjects.insert(identity->_netId);
    }
    identity->CallStartServer();
    if (identity->_server != this) {
        return false; // OnStartServer took it off the network again
    }
    for (NetworkBehaviour* behaviour : identity->NetworkBehaviours()) {
        for (const NetworkClass* level : behaviour->GetNetworkClass().Chain()) {
            for (const NetworkOperation& operation : level->Operations()) {
                if (operation.Coalesced) {
                    _relays.Prepare(identity->_netId, operation.Id);
                }
            }
        }
    }
    for (const auto& connection : std::vector(_connections)) {
        if (connection->IsReady()) {
            SendSpawn(*identity, connection);
        }
    }
    double now = Time::realtimeSinceStartupAsDouble();
    bool hasVariables = false;
    for (NetworkBehaviour* behaviour : identity->NetworkBehaviours()) {
        behaviour->ClearAllDirtyBits();
        behaviour->_lastRefreshTime = now; // the spawn carried the full state
        behaviour->_updatedUnreliably = false;
        behaviour->_restingRefreshes = 0;
        const auto& chain = behaviour->GetNetworkClass().Chain();
        hasVariables = hasVariables || std::any_of(chain.begin(), chain.end(),
                                                   [](const NetworkClass* level) { return level->HasSyncVars(); });
    }
    if (hasVariables) {
        _refreshes.emplace_back(now, identity->_netId);
    }
    return true;
}

void NetworkServer::SpawnObjects() {
    World::ScopeIfOther entered(_world);
    std::vector<NetworkIdentity*> candidates;
    for (NetworkIdentity* identity : Object::FindObjectsOfType<NetworkIdentity>(true)) {
        if (identity->_sceneId != 0 && !identity->_server && !identity->_client && !identity->_sceneClaim) {
            candidates.push_back(identity);
        }
    }
    std::sort(candidates.begin(), candidates.end(), [](const NetworkIdentity* a, const NetworkIdentity* b) {
        return a->_sceneId != b->_sceneId ? a->_sceneId < b->_sceneId : a->GetInstanceID() < b->GetInstanceID();
    });
    std::set<std::uint32_t> spawned;
    for (const auto& [netId, identity] : _objects) {
        if (NetworkIdentity* live = identity.Get(); live && live->_sceneId != 0) {
            spawned.insert(live->_sceneId);
        }
    }
    for (NetworkIdentity* identity : candidates) {
        if (!spawned.insert(identity->_sceneId).second) {
            Log::Warning("NetworkServer: scene id " + std::to_string(identity->_sceneId) + " of '" + identity->name() +
                         "' is already spawned; the object is left out");
            continue;
        }
        if (!identity->gameObject().activeSelf()) {
            identity->gameObject().SetActive(true);
        }
        Spawn(identity->gameObject());
    }
}

void NetworkServer::SendSpawn(NetworkIdentity& identity, const std::shared_ptr<NetworkConnection>& connection) {
    bool scene = identity._sceneId != 0;
    NetworkWriter writer;
    writer.StartMessage(scene ? MessageTypes::ObjectSpawnScene : MessageTypes::ObjectSpawn);
    writer.WritePackedUInt32(identity._netId);
    if (scene) {
        writer.WritePackedUInt32(identity._sceneId);
    } else {
        writer.WriteString(identity._assetId);
    }
    writer.WriteVector3(identity.transform().position());
    writer.WriteQuaternion(identity.transform().rotation());
    for (NetworkBehaviour* behaviour : identity.NetworkBehaviours()) {
        behaviour->OnSerialize(writer, true);
    }
    writer.FinishMessage();
    if (connection->SendWriter(writer, Channels::DefaultReliable) != NetworkError::Ok) {
        return;
    }
    if (identity._playerConnection == connection) {
        NetworkWriter owner;
        owner.StartMessage(MessageTypes::Owner);
        owner.WritePackedUInt32(identity._netId);
        owner.WritePackedUInt32(static_cast<std::uint32_t>(identity._playerControllerId));
        owner.FinishMessage();
        connection->SendWriter(owner, Channels::DefaultReliable);
    } else if (identity._authorityOwner == connection) {
        SendAuthority(identity, connection, true);
    }
}

void NetworkServer::SendAuthority(NetworkIdentity& identity, const std::shared_ptr<NetworkConnection>& connection,
                                  bool authority) {
    if (!connection->IsConnected() || !connection->IsReady()) {
        return; // a client that becomes ready learns it with the object
    }
    NetworkWriter writer;
    writer.StartMessage(MessageTypes::ClientAuthority);
    writer.WritePackedUInt32(identity._netId);
    writer.WriteBoolean(authority);
    writer.FinishMessage();
    connection->SendWriter(writer, Channels::DefaultReliable);
}

void NetworkServer::SetClientReady(const std::shared_ptr<NetworkConnection>& connection) {
    if (!Owns(connection) || !connection->IsConnected() || connection->IsReady()) {
        return;
    }
    connection->_isReady = true;
    connection->_wasReady = true;
    NetworkWriter started;
    started.StartMessage(MessageTypes::SpawnFinished);
    started.WriteByte(0);
    started.FinishMessage();
    connection->SendWriter(started);
    for (NetworkIdentity* identity : Objects()) {
        SendSpawn(*identity, connection);
    }
    NetworkWriter finished;
    finished.StartMessage(MessageTypes::SpawnFinished);
    finished.WriteByte(1);
    finished.FinishMessage();
    connection->SendWriter(finished);
}

void NetworkServer::SetClientNotReady(const std::shared_ptr<NetworkConnection>& connection) {
    if (!Owns(connection) || !connection->IsReady()) {
        return;
    }
    connection->_isReady = false;
    connection->SendWriter(EmptyMessage(MessageTypes::NotReady));
}

void NetworkServer::SetAllClientsNotReady() {
    for (const auto& connection : std::vector(_connections)) {
        SetClientNotReady(connection);
    }
}

bool NetworkServer::AddPlayerForConnection(const std::shared_ptr<NetworkConnection>& connection, GameObject& player,
                                           std::int16_t playerControllerId) {
    std::string what = "NetworkServer: cannot make '" + player.name() + "' a player: ";
    if (!Owns(connection)) {
        Log::Error(what + "the connection is not one of this server's");
        return false;
    }
    if (connection->PlayerObject()) {
        Log::Error(what + "connection " + std::to_string(connection->ConnectionId()) + " already has a player");
        return false;
    }
    NetworkIdentity* identity = player.GetComponent<NetworkIdentity>();
    if (!identity) {
        Log::Error(what + "it has no NetworkIdentity");
        return false;
    }
    if (identity->_playerConnection || (identity->_authorityOwner && identity->_authorityOwner != connection)) {
        Log::Error(what + "another connection owns it");
        return false;
    }
    identity->_playerConnection = connection;
    identity->_playerControllerId = playerControllerId;
    identity->_authorityOwner = connection;
    connection->_playerObject = identity;
    connection->_playerControllerId = playerControllerId;
    if (identity->_server == this) {
        connection->_ownedObjects.insert(identity->_netId);
        if (connection->IsReady()) {
            NetworkWriter owner;
            owner.StartMessage(MessageTypes::Owner);
            owner.WritePackedUInt32(identity->_netId);
            owner.WritePackedUInt32(static_cast<std::uint32_t>(playerControllerId));
            owner.FinishMessage();
            connection->SendWriter(owner);
        }
        return true;
    }
    if (!Spawn(player)) {
        identity->_playerConnection.reset();
        identity->_authorityOwner.reset();
        identity->_playerControllerId = -1;
        connection->_playerObject = nullptr;
        connection->_playerControllerId = -1;
        return false;
    }
    return true;
}

void NetworkServer::DestroyPlayersForConnection(const std::shared_ptr<NetworkConnection>& connection) {
    if (!connection) {
        return;
    }
    if (NetworkIdentity* player = connection->PlayerObject()) {
        if (player->_server == this) {
            Destroy(player->gameObject());
        } else {
            Object::Destroy(&player->gameObject());
        }
    }
    connection->_playerObject = nullptr;
    connection->_playerControllerId = -1;
}

void NetworkServer::Destroy(GameObject& object) {
    NetworkIdentity* identity = object.GetComponent<NetworkIdentity>();
    if (!identity || identity->_server != this) {
        Log::Error("NetworkServer: cannot destroy '" + object.name() + "' on the network: it is not spawned here");
        return;
    }
    TakeOffNetwork(*identity, true);
}

void NetworkServer::UnSpawn(GameObject& object) {
    NetworkIdentity* identity = object.GetComponent<NetworkIdentity>();
    if (!identity || identity->_server != this) {
        Log::Error("NetworkServer: cannot unspawn '" + object.name() + "': it is not spawned here");
        return;
    }
    TakeOffNetwork(*identity, false);
}

void NetworkServer::OnIdentityDestroyed(NetworkIdentity& identity) {
    TakeOffNetwork(identity, false);
}

void NetworkServer::TakeOffNetwork(NetworkIdentity& identity, bool destroy) {
    std::uint32_t netId = identity._netId;
    identity.CallNetworkDestroy();
    if (identity._server != this) {
        return; // OnNetworkDestroy did it already
    }
    NetworkWriter writer;
    writer.StartMessage(MessageTypes::ObjectDestroy);
    writer.WritePackedUInt32(netId);
    writer.FinishMessage();
    SendWriterToReady(writer);
    _objects.erase(netId);
    _relays.Forget(netId);
    if (const auto& player = identity._playerConnection; player && player->_playerObject.Get() == &identity) {
        player->_playerObject = nullptr;
        player->_playerControllerId = -1;
    }
    if (identity._authorityOwner) {
        identity._authorityOwner->_ownedObjects.erase(netId);
        identity._authorityOwner->LoseObject(netId);
    }
    identity.ResetServerSide();
    if (destroy) {
        Object::Destroy(&identity.gameObject());
    }
}

void NetworkServer::DropObjects() {
    std::vector<NetworkIdentity*> objects = Objects();
    _objects.clear();
    _relays.Clear();
    _dirty.clear();
    _refreshes.clear();
    _refreshHead = 0;
    for (NetworkIdentity* identity : objects) {
        identity->ResetServerSide();
        if (identity->_sceneId == 0) {
            Object::Destroy(&identity->gameObject());
        }
    }
    if (_localClient) {
        _localClient->_hostServer = nullptr;
        _localClient = nullptr;
    }
}

bool NetworkServer::ChannelMayLose(std::uint8_t channel) const {
    return std::any_of(_transports.begin(), _transports.end(), [channel](const auto& transport) {
        const auto& channels = transport->Config().Channels;
        return channel < channels.size() && channels[channel] == QosType::UnreliableSequenced;
    });
}

void NetworkServer::QueueDirty(NetworkIdentity& identity) {
    if (!identity._dirtyQueued) {
        identity._dirtyQueued = true;
        _dirty.push_back(identity._netId);
    }
}

void NetworkServer::ReserveVisitRoom() {
    // Each object is queued dirty once and has one live refresh entry; the visits take both, and the refresh queue
    // also holds its spent front until that outweighs the rest. Room for twice that, made at a spawn (which
    // allocates anyway), so that a frame that only sends never grows a list.
    const std::size_t objects = _objects.size();
    if (_visits.capacity() >= 2 * objects && _refreshes.capacity() >= 3 * objects) {
        return;
    }
    const std::size_t room = 4 * objects;
    _dirty.reserve(room);
    _visits.reserve(room);
    _refreshVisits.reserve(room);
    _refreshes.reserve(2 * room);
}

void NetworkServer::TakeVisits(double now, bool anyReady) {
    _visits.swap(_dirty);
    _dirty.clear();
    _refreshVisits.clear();
    // A refresh is due only where a client is ready to take it (see refreshDue below).
    while (anyReady && _refreshHead < _refreshes.size() &&
           SlotBegunSince(now, _refreshes[_refreshHead].first, _stateRefreshInterval)) {
        _refreshVisits.push_back(_refreshes[_refreshHead].second);
        _visits.push_back(_refreshes[_refreshHead].second);
        ++_refreshHead;
    }
    // The spent front is dropped once it outweighs the rest; the move keeps the capacity.
    if (_refreshHead > 0 && _refreshHead * 2 >= _refreshes.size()) {
        _refreshes.erase(_refreshes.begin(), _refreshes.begin() + static_cast<std::ptrdiff_t>(_refreshHead));
        _refreshHead = 0;
    }
    // Net id order, as the updates went before only changed objects were visited.
    std::sort(_visits.begin(), _visits.end());
    _visits.erase(std::unique(_visits.begin(), _visits.end()), _visits.end());
}

void NetworkServer::SendDirtyObjects() {
    const double now = Time::realtimeSinceStartupAsDouble();
    if (_objects.empty()) {
        return;
    }
    bool anyReady = std::any_of(_connections.begin(), _connections.end(),
                                [](const auto& connection) { return connection->IsReady(); });
    TakeVisits(now, anyReady);
    if (_visits.empty()) {
        return;
    }
    // Where every ready client gets something in this frame (a call, a relay, an update of this pass), a waiting
    // update shares its datagram.
    bool datagramGoes = anyReady && std::all_of(_connections.begin(), _connections.end(), [](const auto& connection) {
                            return !connection->IsConnected() || !connection->IsReady() || connection->_sentSinceFlush;
                        });
    // Whether a behaviour's change is due; asked only of one that has a change, which most have not in a frame.
    auto due = [now, &datagramGoes](const NetworkBehaviour& b) {
        return UpdateDue(now - b._lastSendTime, b.GetNetworkSendInterval(), datagramGoes);
    };
    // See the class comment: the periodic full state of what travels unreliably.
    auto refreshDue = [&](const NetworkBehaviour& b) {
        if (!anyReady || !b._updatedUnreliably ||
            !SlotBegunSince(now, b._lastRefreshTime,
                            RestingRefreshInterval(_stateRefreshInterval, b._restingRefreshes))) {
            return false;
        }
        const auto& chain = b.GetNetworkClass().Chain();
        return std::any_of(chain.begin(), chain.end(), [](const NetworkClass* level) { return level->HasSyncVars(); });
    };
    // On an unreliable channel the frame's updates share packets: the channel drops a packet that arrives
    // after a newer one, so updates of different objects sent apart would cost each other. The batches, one
    // per channel, and the channel list are kept between updates, so a steady update allocates nothing.
    auto send = [&](std::uint8_t channel, const NetworkWriter& update) {
        if (!anyReady) {
            return;
        }
        if (update.Failed() || !ChannelMayLose(channel)) {
            SendWriterToReady(update, channel); // a failed writer is refused there, logged
            return;
        }
        if (_updateBatches.size() <= channel) {
            _updateBatches.resize(channel + 1u);
        }
        NetworkWriter& batch = _updateBatches[channel];
        if (batch.Size() > 0 && batch.Size() + update.Size() > UpdateBatchBytes) {
            SendWriterToReady(batch, channel);
            batch.Reset();
        }
        batch.WriteBytes(update.Data());
    };
    std::vector<UpdatePart>& parts = _updateParts;
    std::vector<std::uint8_t>& channels = _updateChannels;
    NetworkWriter writer; // one object's update on one channel at a time
    for (std::uint32_t netId : _visits) {
        auto found = _objects.find(netId);
        NetworkIdentity* identity = found == _objects.end() ? nullptr : found->second.Get();
        if (!identity) {
            continue;
        }
        identity->_dirtyQueued = false;
        // Only the components with something to send are in the update, each after its index: an object has
        // dozens of components, and a change touches one or two.
        parts.clear();
        channels.clear();
        std::uint32_t index = 0;
        // A change that waits for its send interval; nothing of this pass clears it.
        bool waiting = false;
        for (NetworkBehaviour* behaviour : identity->NetworkBehaviours()) {
            const std::uint32_t at = index++;
            const bool refresh = refreshDue(*behaviour);
            const bool dirty = behaviour->IsDirty();
            if (!refresh && !(dirty && due(*behaviour))) {
                waiting = waiting || dirty;
                continue;
            }
            const std::uint8_t channel = behaviour->GetNetworkChannel();
            parts.push_back({behaviour, at, channel, refresh});
            if (std::find(channels.begin(), channels.end(), channel) == channels.end()) {
                channels.push_back(channel);
            }
        }
        for (std::uint8_t channel : channels) {
            const auto here = [channel](const UpdatePart& part) { return part.Channel == channel; };
            writer.Reset();
            writer.StartMessage(MessageTypes::UpdateVars);
            writer.WritePackedUInt32(netId);
            writer.WritePackedUInt32(static_cast<std::uint32_t>(std::count_if(parts.begin(), parts.end(), here)));
            for (const UpdatePart& part : parts) {
                if (!here(part)) {
                    continue;
                }
                NetworkBehaviour* behaviour = part.Behaviour;
                writer.WritePackedUInt32(part.Index);
                if (part.Refresh) {
                    // One that carries a change is that change's update too: the gap starts again.
                    behaviour->_restingRefreshes =
                        behaviour->IsDirty() ? 0
                                             : static_cast<std::uint8_t>(std::min<int>(behaviour->_restingRefreshes + 1,
                                                                                       RestingRefreshDoublings));
                    behaviour->WriteRefresh(writer);
                    behaviour->_lastRefreshTime = now;
                } else {
                    behaviour->OnSerialize(writer, false);
                    if (ChannelMayLose(channel)) {
                        behaviour->_updatedUnreliably = true;
                        behaviour->_restingRefreshes = 0;
                    }
                }
                behaviour->ClearAllDirtyBits();
                behaviour->_lastSendTime = now;
            }
            writer.FinishMessage();
            send(channel, writer);
            datagramGoes = anyReady;
        }
        // What waits for its send interval is visited again next frame, and so is what was sent and changed since.
        if (waiting ||
            std::any_of(parts.begin(), parts.end(), [](const UpdatePart& part) { return part.Behaviour->IsDirty(); })) {
            QueueDirty(*identity);
        }
    }
    for (std::size_t channel = 0; channel < _updateBatches.size(); ++channel) {
        NetworkWriter& batch = _updateBatches[channel];
        if (batch.Size() > 0) {
            SendWriterToReady(batch, static_cast<std::uint8_t>(channel));
            batch.Reset();
        }
    }
    // Each object whose full state was looked at goes to the back, timed from now: where it was due it has just
    // been sent; where it was not (nothing of it on a channel that loses), it is looked at again an interval on.
    for (std::uint32_t netId : _refreshVisits) {
        if (auto found = _objects.find(netId); found != _objects.end() && found->second.Get()) {
            _refreshes.emplace_back(now, netId);
        }
    }
}

} // namespace Engine
