// The object half of NetworkClient: spawning copies, applying state, list changes, calls and events.
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/ObjectTemplates.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/net/NetworkBehaviour.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkServer.h"
#include "engine/net/OperationId.h"

namespace Engine {

namespace {

// Checks that a message was read without error and to its last byte, and marks leftover bytes as
// an error on the reader. Handlers of fixed-size messages call it before they act: a destroy
// message with one byte after its net id fails as Oversized and destroys nothing.
bool Complete(NetworkReader& reader) {
    if (!reader.Ok()) {
        return false;
    }
    if (!reader.AtEnd()) {
        reader.Fail(ReadError::Oversized);
        return false;
    }
    return true;
}

// Reads over every component's state on a copy of the reader, so that a bad state changes nothing.
bool ValidState(const NetworkIdentity& identity, const NetworkReader& reader, bool initialState, ReadError& error) {
    // The copy has its own read position, so the caller can still read the same state from the
    // start afterwards. The components must be walked in the same order as in the later
    // OnDeserialize loop, because the states follow each other without any index.
    NetworkReader probe = reader;
    for (NetworkBehaviour* behaviour : identity.NetworkBehaviours()) {
        behaviour->SkipState(probe, initialState);
    }
    if (probe.Ok() && !probe.AtEnd()) {
        probe.Fail(ReadError::Oversized);
    }
    error = probe.Error();
    return probe.Ok();
}

// Walks an update: the number of components it carries, then each one's index among the object's
// components (rising) followed by its state, which visit reads. False when the reader failed, an index is
// out of order or past the object's components, or visit says stop.
template <class Visit> bool ForEachUpdated(const NetworkIdentity& identity, NetworkReader& reader, Visit&& visit) {
    // Example with four components and an update for 1 and 3: count is 2 and next is 1. Component
    // 0 is passed over, component 1 is visited, and 3 is read as the following index. Component 2
    // is passed over, component 3 is visited, done reaches 2 and the walk ends with true.
    const std::uint32_t count = reader.ReadPackedUInt32();
    // An update of zero components is valid and visits nothing; no index follows the count then.
    if (!reader.Ok() || count == 0) {
        return reader.Ok();
    }
    std::uint32_t next = reader.ReadPackedUInt32();
    std::uint32_t done = 0;
    std::uint32_t index = 0;
    for (NetworkBehaviour* behaviour : identity.NetworkBehaviours()) {
        if (!reader.Ok()) {
            return false;
        }
        if (index++ != next) {
            continue;
        }
        if (!visit(*behaviour) || !reader.Ok()) {
            return false;
        }
        if (++done == count) {
            return true;
        }
        // The next index is read only when more components are due, since after the last state
        // there is none. It must rise because the loop goes over the components once: after 3,
        // another 3 or a 1 could not be reached any more.
        const std::uint32_t following = reader.ReadPackedUInt32();
        if (reader.Ok() && following <= next) {
            reader.Fail(ReadError::Malformed);
        }
        next = following;
    }
    // The components ran out before count was reached, as with index 5 on an object of four
    // components.
    if (reader.Ok()) {
        reader.Fail(ReadError::Malformed);
    }
    return false;
}

// Reads over an update on a copy of the reader, so that a bad update changes nothing.
bool ValidUpdate(const NetworkIdentity& identity, const NetworkReader& reader, ReadError& error) {
    NetworkReader probe = reader;
    // The result can be ignored, because every way the walk fails here leaves its error in probe,
    // which is examined below.
    ForEachUpdated(identity, probe, [&](const NetworkBehaviour& behaviour) {
        behaviour.SkipState(probe, false);
        return true;
    });
    if (probe.Ok() && !probe.AtEnd()) {
        probe.Fail(ReadError::Oversized);
    }
    error = probe.Error();
    return probe.Ok();
}

} // namespace

// Registers on _handlers directly, since RegisterHandler refuses the layer's own types. The
// lambdas hold this, which stays valid because the client cannot be copied and owns the handlers.
// Rpc and SyncEvent share HandleCall, which tells them apart by the message type.
void NetworkClient::RegisterSystemHandlers() {
    _handlers.Register(MessageTypes::ObjectSpawn, [this](NetworkMessage& m) { HandleSpawn(m, false); });
    _handlers.Register(MessageTypes::ObjectSpawnScene, [this](NetworkMessage& m) { HandleSpawn(m, true); });
    _handlers.Register(MessageTypes::ObjectDestroy, [this](NetworkMessage& m) { HandleDestroy(m); });
    _handlers.Register(MessageTypes::Owner, [this](NetworkMessage& m) { HandleOwner(m); });
    _handlers.Register(MessageTypes::ClientAuthority, [this](NetworkMessage& m) { HandleAuthority(m); });
    _handlers.Register(MessageTypes::UpdateVars, [this](NetworkMessage& m) { HandleUpdateVars(m); });
    _handlers.Register(MessageTypes::SyncList, [this](NetworkMessage& m) { HandleSyncList(m); });
    _handlers.Register(MessageTypes::Rpc, [this](NetworkMessage& m) { HandleCall(m); });
    _handlers.Register(MessageTypes::SyncEvent, [this](NetworkMessage& m) { HandleCall(m); });
    _handlers.Register(MessageTypes::SpawnFinished, [this](NetworkMessage& m) { HandleSpawnFinished(m); });
    _handlers.Register(MessageTypes::NotReady, [this](NetworkMessage& m) { HandleNotReady(m); });
    _handlers.Register(MessageTypes::Scene, [this](NetworkMessage& m) { HandleScene(m); });
    _handlers.Register(MessageTypes::Command, [this](NetworkMessage& m) { HandleCommandOnClient(m); });
}

// Templates, readiness, players.

void NetworkClient::RegisterTemplate(std::string path) {
    if (path.empty()) {
        Log::Error("NetworkClient: RegisterTemplate with an empty path");
        return;
    }
    _templates.insert(std::move(path));
}

void NetworkClient::UnregisterTemplate(std::string_view path) {
    // Looks up by string_view without building a string, which the set's std::less<> allows, then
    // erases by iterator. Copies already built from the template are not touched.
    if (auto it = _templates.find(path); it != _templates.end()) {
        _templates.erase(it);
    }
}

bool NetworkClient::HasTemplate(std::string_view path) const {
    return _templates.find(path) != _templates.end();
}

bool NetworkClient::Ready() {
    World::ScopeIfOther entered(_world);
    if (!IsConnected()) {
        Log::Error("NetworkClient: Ready while not connected");
        return false;
    }
    // A repeated call sends nothing. After the server's NotReady the flag is false again, so a new
    // call sends a new Ready.
    if (_ready) {
        return true;
    }
    // A host's client finds spawned objects through its server in HandleSpawn and never looks in
    // _sceneObjects, so it claims none.
    if (!_hostServer) {
        PrepareToSpawnSceneObjects();
    }
    _ready = true;
    NetworkWriter writer;
    writer.StartMessage(MessageTypes::Ready);
    writer.FinishMessage();
    return SendWriter(writer) == NetworkError::Ok;
}

void NetworkClient::PrepareToSpawnSceneObjects() {
    World::ScopeIfOther entered(_world);
    for (NetworkIdentity* identity : Object::FindObjectsOfType<NetworkIdentity>(true)) {
        // Takes only objects with a scene id that are neither on a server nor on a client and that
        // no peer has claimed. Objects this client claimed earlier are skipped too, so calling
        // this again adds just the new ones.
        if (identity->_sceneId == 0 || identity->_server || identity->_client || identity->_sceneClaim) {
            continue;
        }
        if (_sceneObjects.contains(identity->_sceneId)) {
            Log::Warning("NetworkClient: scene id " + std::to_string(identity->_sceneId) + " of '" + identity->name() +
                         "' is taken by another object; it is left out");
            continue;
        }
        // The claim keeps other clients in the same world from taking the object. It must be
        // cleared whenever the object leaves _sceneObjects, as HandleSpawn, ForgetSceneObject and
        // DropObjects do.
        identity->_sceneClaim = this;
        _sceneObjects[identity->_sceneId] = identity;
    }
}

bool NetworkClient::AddPlayer(std::int16_t playerControllerId) {
    if (!_ready || !IsConnected()) {
        Log::Error("NetworkClient: AddPlayer needs a ready connection (call Ready first)");
        return false;
    }
    // The id is sent as an unsigned number, so -1 would go out as 4294967295.
    if (playerControllerId < 0) {
        Log::Error("NetworkClient: AddPlayer with a negative player controller id");
        return false;
    }
    NetworkWriter writer;
    writer.StartMessage(MessageTypes::AddPlayer);
    writer.WritePackedUInt32(static_cast<std::uint32_t>(playerControllerId));
    writer.FinishMessage();
    return SendWriter(writer) == NetworkError::Ok;
}

// Gives null both for an unknown net id and for an entry whose object no longer exists.
NetworkIdentity* NetworkClient::FindIdentity(std::uint32_t netId) const {
    auto it = _objects.find(netId);
    return it == _objects.end() ? nullptr : it->second.Get();
}

// Message handlers use this rather than FindIdentity, so that they act only on objects whose
// client role belongs to this client.
NetworkIdentity* NetworkClient::Target(std::uint32_t netId) const {
    NetworkIdentity* identity = FindIdentity(netId);
    return identity && identity->_client == this ? identity : nullptr;
}

GameObject* NetworkClient::FindLocalObject(std::uint32_t netId) const {
    NetworkIdentity* identity = Target(netId);
    return identity ? &identity->gameObject() : nullptr;
}

// The result is a snapshot in rising net id order. Callers can change _objects while walking it,
// as DropObjects does, but the pointers are plain ones and do not keep the objects alive.
std::vector<NetworkIdentity*> NetworkClient::Objects() const {
    std::vector<NetworkIdentity*> result;
    for (const auto& [netId, identity] : _objects) {
        if (NetworkIdentity* live = identity.Get(); live && live->_client == this) {
            result.push_back(live);
        }
    }
    return result;
}

NetworkIdentity* NetworkClient::LocalPlayer() const {
    for (NetworkIdentity* identity : Objects()) {
        if (identity->isLocalPlayer()) {
            return identity;
        }
    }
    return nullptr;
}

// Object lifetime.

void NetworkClient::StartObject(NetworkIdentity& identity) {
    // While the initial objects arrive, the start callbacks wait until HandleSpawnFinished, so
    // that OnStartClient of one object can find the others. Outside that phase an object starts at
    // once.
    if (_initialSpawn) {
        _pendingStart.push_back(&identity);
    } else {
        identity.CallStartClient();
    }
}

void NetworkClient::OnIdentityDestroyed(NetworkIdentity& identity) {
    // The pointer is compared as well as the net id, so an entry that now belongs to a different
    // object under the same id is not removed.
    if (auto it = _objects.find(identity._netId); it != _objects.end() && it->second.Get() == &identity) {
        _objects.erase(it);
    }
    identity.ResetClientSide();
}

void NetworkClient::ForgetSceneObject(NetworkIdentity& identity) {
    // Another object may hold the same scene id, since PrepareToSpawnSceneObjects leaves
    // duplicates out; only this object's own entry may go.
    if (auto it = _sceneObjects.find(identity._sceneId); it != _sceneObjects.end() && it->second.Get() == &identity) {
        _sceneObjects.erase(it);
    }
    identity._sceneClaim = nullptr;
}

void NetworkClient::DropObjects() {
    // The live objects are collected before the map is emptied, and the map is emptied before any
    // object is destroyed. OnIdentityDestroyed then finds no entry to erase, and the loop runs
    // over its own list.
    std::vector<NetworkIdentity*> objects = Objects();
    _objects.clear();
    for (NetworkIdentity* identity : objects) {
        // An object that also has a server is shared with the host and stays the server's to
        // destroy; here it only loses its client side.
        bool shared = identity->_server != nullptr;
        identity->ResetClientSide();
        if (!shared && identity->_sceneId == 0) {
            Object::Destroy(&identity->gameObject());
        }
    }
    // Unspawned scene objects are given back, so that this client or another can claim them at its
    // next PrepareToSpawnSceneObjects.
    for (const auto& [sceneId, identity] : _sceneObjects) {
        if (NetworkIdentity* live = identity.Get()) {
            live->_sceneClaim = nullptr;
        }
    }
    _sceneObjects.clear();
    _pendingStart.clear();
    _initialSpawn = false;
    _ready = false;
}

// Messages.

void NetworkClient::HandleSpawn(NetworkMessage& message, bool scene) {
    // Reads the net id, then a scene id or a template path, then position and rotation; the rest
    // of the message is the state of the object's components. A host's client leaves that state
    // unread. Otherwise the state is checked in full by ValidState before any of it is applied,
    // for a known object as well as for a new one.
    NetworkReader& reader = message.Reader;
    std::uint32_t netId = reader.ReadPackedUInt32();
    std::uint32_t sceneId = 0;
    std::string assetId;
    if (scene) {
        sceneId = reader.ReadPackedUInt32();
    } else {
        assetId = reader.ReadString();
    }
    Vector3 position = reader.ReadVector3();
    Quaternion rotation = reader.ReadQuaternion();
    if (!reader.Ok()) {
        return;
    }
    // Zero means no object: PrepareToSpawnSceneObjects skips scene id 0, and DropObjects takes it
    // as the mark of a copy built from a template.
    if (netId == 0 || (scene && sceneId == 0)) {
        reader.Fail(ReadError::Malformed);
        return;
    }

    if (_hostServer) {
        // The server's own object: this client only takes its roles on it.
        NetworkIdentity* identity = _hostServer->FindIdentity(netId);
        // The object may be gone from the server by now, or another client may already hold the
        // client role, which is not taken over.
        if (!identity || (identity->_client && identity->_client != this)) {
            return;
        }
        // When the object is spawned again for the same client, nothing is done, so it does not
        // start a second time.
        if (!identity->_client) {
            identity->_client = this;
            _objects[netId] = identity;
            StartObject(*identity);
        }
        return;
    }

    ReadError error = ReadError::None;
    // No new copy is made and StartObject is not called again.
    if (NetworkIdentity* known = Target(netId)) {
        // Sent again (after another Ready): the state is refreshed.
        if (!ValidState(*known, reader, true, error)) {
            reader.Fail(error);
            return;
        }
        for (NetworkBehaviour* behaviour : known->NetworkBehaviours()) {
            behaviour->OnDeserialize(reader, true);
        }
        return;
    }

    NetworkIdentity* identity = nullptr;
    if (scene) {
        auto it = _sceneObjects.find(sceneId);
        identity = it == _sceneObjects.end() ? nullptr : it->second.Get();
        if (!identity) {
            Log::Warning("NetworkClient: no scene object with scene id " + std::to_string(sceneId) + " for net id " +
                         std::to_string(netId));
            return;
        }
        identity->Gather();
        // Checked before the object leaves _sceneObjects: if the state does not fit, it stays
        // claimed and waiting, and a later spawn with this scene id can still find it.
        if (!ValidState(*identity, reader, true, error)) {
            reader.Fail(error);
            return;
        }
        _sceneObjects.erase(it);
        identity->_sceneClaim = nullptr;
    } else {
        // The path must be registered with this client and also exist among the loaded templates,
        // so the server cannot make the client build something it did not name itself.
        if (!HasTemplate(assetId) || !ObjectTemplates::Contains(assetId)) {
            Log::Error("NetworkClient: the server spawned '" + assetId + "' (net id " + std::to_string(netId) +
                       "), a template this client has not registered");
            return;
        }
        // Placed before it wakes, as the server has it.
        GameObject* object = Object::Instantiate(assetId, position, rotation);
        identity = object ? object->GetComponent<NetworkIdentity>() : nullptr;
        if (!identity) {
            Log::Error("NetworkClient: the template '" + assetId + "' gives no object with a NetworkIdentity");
            Object::DestroyImmediate(object);
            return;
        }
        // The state can be checked only against a built object, because its components decide how
        // the bytes are read. The object has no net id and no entry in _objects yet, so dropping
        // it leaves nothing behind here.
        identity->Gather();
        if (!ValidState(*identity, reader, true, error)) {
            Log::Warning("NetworkClient: the state of '" + assetId + "' (net id " + std::to_string(netId) +
                         ") does not fit its template; the object is dropped");
            Object::DestroyImmediate(object);
            reader.Fail(error);
            return;
        }
    }

    GameObject& object = identity->gameObject();
    object.transform().setPosition(position);
    object.transform().setRotation(rotation);
    // The net id, the client and the map entry are set before the object is activated and before
    // its state is read, so code run by either step already finds it as a networked object of this
    // client.
    identity->_netId = netId;
    identity->_client = this;
    _objects[netId] = identity;
    // A scene object may be asleep, for example after HandleDestroy deactivated it. It is woken
    // first, then given its state, and started last.
    if (!object.activeSelf()) {
        object.SetActive(true);
    }
    for (NetworkBehaviour* behaviour : identity->NetworkBehaviours()) {
        behaviour->OnDeserialize(reader, true);
    }
    StartObject(*identity);
}

void NetworkClient::HandleDestroy(NetworkMessage& message) {
    std::uint32_t netId = message.Reader.ReadPackedUInt32();
    if (!Complete(message.Reader)) {
        return;
    }
    NetworkIdentity* identity = Target(netId);
    if (!identity) {
        return; // already gone here
    }
    // Removed from the map first, so callbacks run below no longer find the object by its net id.
    _objects.erase(netId);
    if (identity->_server) {
        identity->ResetClientSide(); // a host's object: the server destroys it
        return;
    }
    // Runs before the reset, while the identity still has this client as its own.
    identity->CallNetworkDestroy();
    identity->ResetClientSide();
    if (identity->_sceneId != 0) {
        // Scene objects stay, asleep, for a later spawn of the same scene id.
        identity->gameObject().SetActive(false);
        // Claimed again and put back by scene id, which is where HandleSpawn looks for it.
        identity->_sceneClaim = this;
        _sceneObjects[identity->_sceneId] = identity;
    } else {
        Object::Destroy(&identity->gameObject());
    }
}

void NetworkClient::HandleOwner(NetworkMessage& message) {
    std::uint32_t netId = message.Reader.ReadPackedUInt32();
    std::uint32_t controllerId = message.Reader.ReadPackedUInt32();
    if (!Complete(message.Reader)) {
        return;
    }
    // The id must fit std::int16_t, whose largest value is 32767. Without this check 40000 would
    // become -25536 in the cast below.
    if (controllerId > 0x7FFF) {
        message.Reader.Fail(ReadError::Malformed);
        return;
    }
    NetworkIdentity* identity = Target(netId);
    if (!identity) {
        Log::Warning("NetworkClient: the server named net id " + std::to_string(netId) +
                     " this client's player, but the object is unknown here");
        return;
    }
    identity->SetLocalPlayer(static_cast<std::int16_t>(controllerId));
}

void NetworkClient::HandleAuthority(NetworkMessage& message) {
    std::uint32_t netId = message.Reader.ReadPackedUInt32();
    bool authority = message.Reader.ReadBoolean();
    if (!Complete(message.Reader)) {
        return;
    }
    NetworkIdentity* identity = Target(netId);
    // A valid message for an object that does not exist here is only logged; the reader is not
    // failed. HandleOwner does the same.
    if (!identity) {
        Log::Warning("NetworkClient: authority over net id " + std::to_string(netId) +
                     " changed, but the object is unknown here");
        return;
    }
    identity->SetClientAuthority(authority);
}

void NetworkClient::HandleUpdateVars(NetworkMessage& message) {
    NetworkReader& reader = message.Reader;
    std::uint32_t netId = reader.ReadPackedUInt32();
    if (!reader.Ok() || _hostServer) {
        return; // a host's client shares the server's values
    }
    NetworkIdentity* identity = Target(netId);
    if (!identity) {
        return; // destroyed here meanwhile, or never spawned here
    }
    ReadError error = ReadError::None;
    // The whole update is read over first, so a fault in its last component does not leave the
    // earlier ones changed.
    if (!ValidUpdate(*identity, reader, error)) {
        reader.Fail(error);
        return;
    }
    // On an unreliable channel the server also resends the state periodically (NetworkServer): values that
    // equal the copy's are skipped there.
    const auto& qos = _transport->Config().Channels;
    // The channel number is compared with the number of configured channels before it is used as
    // an index. With two channels, number 5 counts as a plain Update.
    SyncApply apply = message.Channel < qos.size() && qos[message.Channel] == QosType::UnreliableSequenced
                          ? SyncApply::Refreshable
                          : SyncApply::Update;
    Ref<NetworkIdentity> alive(identity);
    // This second walk takes the same path as the one in ValidUpdate, now on the real reader.
    // Returning false from the visitor ends it.
    ForEachUpdated(*identity, reader, [&](NetworkBehaviour& behaviour) {
        if (!alive) {
            return false; // a hook destroyed the object
        }
        behaviour.OnDeserialize(reader, apply);
        return true;
    });
}

void NetworkClient::HandleSyncList(NetworkMessage& message) {
    NetworkReader& reader = message.Reader;
    std::uint32_t netId = reader.ReadPackedUInt32();
    std::uint32_t listId = reader.ReadOperationId();
    if (!reader.Ok() || _hostServer) {
        return; // a host's client shares the server's lists
    }
    NetworkIdentity* identity = Target(netId);
    if (!identity) {
        return;
    }
    // The message does not say which component owns the list; the first whose class knows the list
    // id takes the change. If none does, the remaining bytes cannot be interpreted and the message
    // is malformed.
    for (NetworkBehaviour* behaviour : identity->NetworkBehaviours()) {
        if (const NetworkSyncVarEntry* entry = behaviour->GetNetworkClass().FindList(listId)) {
            entry->ApplyChange(*behaviour, reader);
            return;
        }
    }
    Log::Warning("NetworkClient: '" + identity->name() + "' has no synchronised list " + OperationIds::Hex(listId));
    reader.Fail(ReadError::Malformed);
}

void NetworkClient::HandleCall(NetworkMessage& message) {
    NetworkReader& reader = message.Reader;
    // Calls carry the operation id before the net id, the reverse of the order in HandleSyncList.
    std::uint32_t operationId = reader.ReadOperationId();
    std::uint32_t netId = reader.ReadPackedUInt32();
    if (!reader.Ok()) {
        return;
    }
    NetworkIdentity* identity = Target(netId);
    if (!identity) {
        Log::Warning("NetworkClient: call " + OperationIds::Hex(operationId) + " for an unknown object (net id " +
                     std::to_string(netId) + ")");
        return;
    }
    NetworkBehaviour* target = nullptr;
    // FindOperation also sets target to the component that the operation is invoked on.
    const NetworkOperation* operation = identity->FindOperation(operationId, target);
    bool event = message.MessageType == MessageTypes::SyncEvent;
    // The operation's kind must match the type of message that brought it: a ClientRpc id inside a
    // SyncEvent message is refused, and so is a command's id in either type.
    bool fits = operation && (event ? operation->Kind == NetworkOperationKind::SyncEvent
                                    : operation->Kind == NetworkOperationKind::ClientRpc ||
                                          operation->Kind == NetworkOperationKind::TargetRpc);
    if (!fits) {
        Log::Warning("NetworkClient: '" + identity->name() + "' has no " + (event ? "event " : "call ") +
                     OperationIds::Hex(operationId));
        reader.Fail(ReadError::Malformed);
        return;
    }
    operation->Invoke(*target, reader, *operation);
}

void NetworkClient::HandleSpawnFinished(NetworkMessage& message) {
    std::uint8_t state = message.Reader.ReadByte();
    if (!Complete(message.Reader)) {
        return;
    }
    if (state > 1) {
        message.Reader.Fail(ReadError::Malformed);
        return;
    }
    // State 0 opens the initial phase and state 1 closes it. Objects spawned between the two
    // collect in _pendingStart.
    if (state == 0) {
        _initialSpawn = true;
        return;
    }
    // The phase is closed and the list moved out before any callback runs. An object spawned from
    // a callback then starts at once, and a Shutdown from one clears _pendingStart without
    // disturbing this loop.
    _initialSpawn = false;
    std::vector<Ref<NetworkIdentity>> pending;
    pending.swap(_pendingStart);
    for (const Ref<NetworkIdentity>& identity : pending) {
        // An object may have been destroyed or let go between its spawn and this point; it is then
        // not started.
        if (NetworkIdentity* live = identity.Get(); live && live->_client == this) {
            live->CallStartClient();
        }
    }
}

void NetworkClient::HandleNotReady(NetworkMessage& message) {
    // The copies stay in _objects. When the server sends them again after the next Ready,
    // HandleSpawn refreshes them instead of building new ones.
    if (Complete(message.Reader)) {
        _ready = false;
    }
}

void NetworkClient::HandleScene(NetworkMessage& message) {
    std::string scene = message.Reader.ReadString();
    // The handler gets the name only if the message ends right after it. The client's objects and
    // its ready state are not changed here.
    if (!Complete(message.Reader)) {
        return;
    }
    if (_onScene) {
        _onScene(message.Connection, scene);
    } else {
        Log::Warning("NetworkClient: the server changed the scene to '" + scene + "', but no scene handler is set");
    }
}

// A server sent what only a client sends.
void NetworkClient::HandleCommandOnClient(NetworkMessage& message) {
    // The command is only logged, never invoked. The object is looked up just to give the
    // operation's name; if it is unknown, the id is written in hex.
    std::uint32_t operationId = message.Reader.ReadOperationId();
    std::uint32_t netId = message.Reader.ReadPackedUInt32();
    if (!message.Reader.Ok()) {
        return;
    }
    NetworkIdentity* identity = Target(netId);
    NetworkBehaviour* target = nullptr;
    const NetworkOperation* operation = identity ? identity->FindOperation(operationId, target) : nullptr;
    Log::Error("Command " + (operation ? operation->Name : OperationIds::Hex(operationId)) + " called on client.");
}

} // namespace Engine
