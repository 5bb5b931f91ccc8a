/*
 * Keeps a networked object's identity and its standing on a server, a client or both at once, and
 * passes network events on to its behaviours. Registered templates build objects that carry an
 * identity with the template's path. Gather collects the behaviours once, and the Call methods,
 * SetClientAuthority and SetLocalPlayer then run their callbacks through ForEachBehaviour. Client
 * callbacks for authority and local player wait until CallStartClient has run. Server and client
 * state share one net id, which is cleared only when the second of the two sides is reset.
 */
#include "engine/net/NetworkIdentity.h"

#include "engine/core/ComponentVisit.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/net/NetworkBehaviour.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/NetworkConnection.h"
#include "engine/net/NetworkServer.h"
#include "engine/perworld/PerWorld.h"

#include <algorithm>
#include <exception>
#include <typeinfo>

namespace Engine {

namespace {
PerWorld<std::vector<std::string>> registeredNetworkTemplates;
}

bool RegisterNetworkTemplate(std::string path, ObjectTemplates::Builder builder) {
    if (!builder) {
        return ObjectTemplates::Register(std::move(path), nullptr); // refused, logged
    }
    std::vector<std::string>& registered = registeredNetworkTemplates.Get();
    // Registering a path again keeps its single entry and its place in the list, while the new
    // builder is still passed on below.
    if (!path.empty() && std::find(registered.begin(), registered.end(), path) == registered.end()) {
        registered.push_back(path);
    }
    // The path is needed twice, as the key and inside the builder. It is copied first because the
    // order in which a call's arguments are evaluated is not fixed, so a capture of path itself
    // could find it already moved from.
    std::string assetId = path;
    return ObjectTemplates::Register(std::move(path),
                                     [assetId = std::move(assetId), builder = std::move(builder)](GameObject& root) {
                                         // The given builder runs first, so an identity it adds
                                         // and sets up is reused instead of a second one being
                                         // added. The asset id is written last and replaces one
                                         // set by the builder.
                                         builder(root);
                                         NetworkIdentity* identity = root.GetComponent<NetworkIdentity>();
                                         if (!identity) {
                                             identity = root.AddComponent<NetworkIdentity>();
                                         }
                                         if (identity) {
                                             identity->SetAssetId(assetId);
                                         }
                                     });
}

const std::vector<std::string>& NetworkTemplatePaths() {
    // The reference is to the live list, in order of first registration; a later registration may
    // reallocate it, so do not keep iterators across one.
    return registeredNetworkTemplates.Get();
}

void NetworkIdentity::SetSceneId(std::uint32_t sceneId) {
    // A claimed scene object is refused even before it is spawned, whereas SetAssetId below only
    // looks at the server and client.
    if (_server || _client || _sceneClaim) {
        Log::Error("NetworkIdentity '" + name() + "': the scene id cannot change while the object is on the network");
        return;
    }
    _sceneId = sceneId;
}

void NetworkIdentity::SetAssetId(std::string path) {
    if (_server || _client) {
        Log::Error("NetworkIdentity '" + name() +
                   "': the template path cannot change while the object is on the network");
        return;
    }
    _assetId = std::move(path);
}

std::shared_ptr<NetworkConnection> NetworkIdentity::connectionToServer() const {
    return _client ? _client->Connection() : nullptr;
}

// Authority is recorded in two places that must change together: _authorityOwner here and the net
// id in the connection's _ownedObjects. Both are updated before the client is told.
bool NetworkIdentity::AssignClientAuthority(const std::shared_ptr<NetworkConnection>& connection) {
    std::string what = "NetworkIdentity '" + name() + "': AssignClientAuthority refused: ";
    if (!_server) {
        Log::Error(what + "it can only be called on the server for spawned objects");
        return false;
    }
    if (!connection || !_server->Owns(connection) || !connection->IsConnected()) {
        Log::Error(what + "the connection is not a live connection of this server");
        return false;
    }
    // Asking again for the present owner succeeds without sending another message. A different
    // owner must first be removed, so authority never passes straight from one connection to
    // another.
    if (_authorityOwner == connection) {
        return true;
    }
    if (_authorityOwner) {
        Log::Error(what + "connection " + std::to_string(_authorityOwner->ConnectionId()) +
                   " has authority; use RemoveClientAuthority first");
        return false;
    }
    if (_playerConnection) {
        Log::Error(what + "it is the player of connection " + std::to_string(_playerConnection->ConnectionId()));
        return false;
    }
    _authorityOwner = connection;
    connection->_ownedObjects.insert(_netId);
    _server->SendAuthority(*this, connection, true);
    return true;
}

bool NetworkIdentity::RemoveClientAuthority(const std::shared_ptr<NetworkConnection>& connection) {
    std::string what = "NetworkIdentity '" + name() + "': RemoveClientAuthority refused: ";
    if (!_server) {
        Log::Error(what + "it can only be called on the server for spawned objects");
        return false;
    }
    // The null test matters: an object without an owner holds a null pointer too, and would
    // otherwise compare equal to a null connection.
    if (!connection || _authorityOwner != connection) {
        Log::Error(what + "the connection has no authority over the object");
        return false;
    }
    if (_playerConnection == connection) {
        Log::Error(what + "a connection keeps the authority over its own player");
        return false;
    }
    _authorityOwner.reset();
    connection->_ownedObjects.erase(_netId);
    // Commands the client sent before it learns of the withdrawal may still arrive; this entry
    // lets HeldLately recognise them.
    connection->LoseObject(_netId);
    _server->SendAuthority(*this, connection, false);
    return true;
}

void NetworkIdentity::OnDestroy() {
    // The three are tested one by one, not as alternatives, because an object can be on a server
    // and a client at the same time.
    if (_server) {
        _server->OnIdentityDestroyed(*this);
    }
    if (_client) {
        _client->OnIdentityDestroyed(*this);
    }
    if (_sceneClaim) {
        _sceneClaim->ForgetSceneObject(*this);
    }
}

void NetworkIdentity::Gather() {
    if (_gathered) {
        return;
    }
    // Set before the visit, so a nested call returns at once. Behaviours added to the object after
    // this are not picked up by a later call.
    _gathered = true;
    // Visited in place, with no list made for it: a spawn in the fight allocates only what the object keeps.
    ForEachComponent<NetworkBehaviour>(gameObject(), [this](NetworkBehaviour& behaviour) {
        _behaviours.emplace_back(&behaviour);
        behaviour.Bind(*this);
        return true;
    });
}

void NetworkIdentity::ForEachBehaviour(const std::function<void(NetworkBehaviour&)>& call, const char* what) const {
    for (NetworkBehaviour* behaviour : NetworkBehaviours()) {
        // The try is inside the loop, so a behaviour that throws is logged and the ones after it
        // still get their call.
        try {
            call(*behaviour);
        } catch (const std::exception& e) {
            Log::Write(LogLevel::Exception, "NetworkIdentity '" + name() + "': " + what + " threw: " + e.what());
        } catch (...) {
            Log::Write(LogLevel::Exception, "NetworkIdentity '" + name() + "': " + what + " threw");
        }
    }
}

void NetworkIdentity::CallStartServer() {
    ForEachBehaviour([](NetworkBehaviour& b) { b.OnStartServer(); }, "OnStartServer");
}

void NetworkIdentity::CallStartClient() {
    // Does nothing without a client, and at most once until ResetClientSide clears the flag.
    if (_clientStarted || !_client) {
        return;
    }
    _clientStarted = true;
    // Two full passes: every behaviour has had PreStartClient before the first gets OnStartClient.
    // Authority and local player come after, from values that may have been set before the start.
    ForEachBehaviour([](NetworkBehaviour& b) { b.PreStartClient(); }, "PreStartClient");
    ForEachBehaviour([](NetworkBehaviour& b) { b.OnStartClient(); }, "OnStartClient");
    if (_clientAuthority) {
        ForEachBehaviour([](NetworkBehaviour& b) { b.OnStartAuthority(); }, "OnStartAuthority");
    }
    if (_isLocalPlayer) {
        ForEachBehaviour([](NetworkBehaviour& b) { b.OnStartLocalPlayer(); }, "OnStartLocalPlayer");
    }
}

void NetworkIdentity::CallNetworkDestroy() {
    ForEachBehaviour([](NetworkBehaviour& b) { b.OnNetworkDestroy(); }, "OnNetworkDestroy");
}

void NetworkIdentity::SetClientAuthority(bool authority) {
    if (_clientAuthority == authority) {
        return;
    }
    _clientAuthority = authority;
    // Before the start only the value is kept, and CallStartClient reports it. An object that
    // gains and loses authority before then gets neither callback.
    if (_clientStarted) {
        if (authority) {
            ForEachBehaviour([](NetworkBehaviour& b) { b.OnStartAuthority(); }, "OnStartAuthority");
        } else {
            ForEachBehaviour([](NetworkBehaviour& b) { b.OnStopAuthority(); }, "OnStopAuthority");
        }
    }
}

void NetworkIdentity::SetLocalPlayer(std::int16_t playerControllerId) {
    bool wasLocal = _isLocalPlayer;
    _isLocalPlayer = true;
    _playerControllerId = playerControllerId;
    // The local player always has authority, and only what is new is reported. An object that
    // already had authority gets just OnStartLocalPlayer; a second call changes the controller id
    // and runs no callback.
    bool hadAuthority = _clientAuthority;
    _clientAuthority = true;
    if (_clientStarted) {
        if (!hadAuthority) {
            ForEachBehaviour([](NetworkBehaviour& b) { b.OnStartAuthority(); }, "OnStartAuthority");
        }
        if (!wasLocal) {
            ForEachBehaviour([](NetworkBehaviour& b) { b.OnStartLocalPlayer(); }, "OnStartLocalPlayer");
        }
    }
}

void NetworkIdentity::ResetServerSide() {
    _server = nullptr;
    _dirtyQueued = false;
    _authorityOwner.reset();
    _playerConnection.reset();
    // The client side still finds the object by the same net id, so it is kept while _client is
    // set. ResetClientSide does the same the other way round, and whichever runs second clears it.
    if (!_client) {
        _netId = 0;
        _playerControllerId = -1;
    }
}

void NetworkIdentity::ResetClientSide() {
    // No callbacks run from here: OnStopAuthority comes only from SetClientAuthority, so call that
    // first where behaviours need to hear of the loss.
    _client = nullptr;
    _clientAuthority = false;
    _isLocalPlayer = false;
    _clientStarted = false;
    if (!_server) {
        _netId = 0;
        _playerControllerId = -1;
    }
}

// Looks through a small ring of earlier finds before walking the behaviours in order, where the
// first one that has the operation wins. Although const, it writes that ring, so calls must not
// overlap between threads.
const NetworkOperation* NetworkIdentity::FindOperation(std::uint32_t id, NetworkBehaviour*& target) const {
    FoundOperation* kept = nullptr;
    for (FoundOperation& found : _foundOperations) {
        // A slot with a null operation is empty; without that test an id of 0 would match unused
        // slots.
        if (found.Operation && found.Id == id) {
            if (NetworkBehaviour* behaviour = _behaviours[found.Index].Get()) {
                target = behaviour;
                return found.Operation;
            }
            kept = &found; // its component is gone: one further on may have the operation too
            break;
        }
    }
    for (std::size_t i = 0; i < _behaviours.size(); ++i) {
        NetworkBehaviour* behaviour = _behaviours[i].Get();
        if (!behaviour) {
            continue;
        }
        if (const NetworkOperation* operation = behaviour->GetNetworkClass().FindOperation(id)) {
            // A slot whose component has gone is reused for the same id, so an id never fills two
            // slots. Otherwise the next slot in turn is overwritten, whatever it held.
            if (!kept) {
                kept = &_foundOperations[_nextFound];
                _nextFound = (_nextFound + 1) % KeptOperations;
            }
            *kept = {id, static_cast<std::uint32_t>(i), operation};
            target = behaviour;
            return operation;
        }
    }
    // Nothing has the operation any more, so the stale slot is emptied. Failed searches are not
    // remembered: an unknown id walks all the behaviours each time.
    if (kept) {
        *kept = {};
    }
    target = nullptr;
    return nullptr;
}

} // namespace Engine
