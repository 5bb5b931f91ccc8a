#pragma once

#include "engine/core/Component.h"
#include "engine/core/ObjectTemplates.h"
#include "engine/core/Ref.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

class NetworkBehaviour;
struct NetworkOperation;
class NetworkClient;
class NetworkConnection;
class NetworkServer;

// Registers an object template for the network: the builder runs, the root gets a NetworkIdentity when it
// has none, and the identity keeps the path, which spawn messages carry so that a client builds the same
// template. A client builds only templates registered with its NetworkClient::RegisterTemplate.
bool RegisterNetworkTemplate(std::string path, ObjectTemplates::Builder builder);
// The paths registered with RegisterNetworkTemplate in the current world, each once, in the order first
// registered: what a client of this build may be asked to build.
const std::vector<std::string>& NetworkTemplatePaths();

// The network identity of an object: its net id, the same on the server and every client, and its roles
// on this peer. One process may hold several peers (a server and clients in tests, a host): each copy of an
// object belongs to one server or one client, except on a host, where the server's object is also the
// host client's. The networked components are the object's own NetworkBehaviours.
//
// A scene object has a scene id, the same on every peer, given before the scene's objects are spawned; an
// object made from a template has the template's path.
class NetworkIdentity final : public Component {
public:
    NetworkIdentity() = default;

    std::uint32_t netId() const { return _netId; }
    std::uint32_t sceneId() const { return _sceneId; }
    // Refused (logged) once the object is on the network.
    void SetSceneId(std::uint32_t sceneId);
    const std::string& assetId() const { return _assetId; }
    void SetAssetId(std::string path);

    // Spawned by a server of this process; held by a client of this process.
    bool isServer() const { return _server != nullptr; }
    bool isClient() const { return _client != nullptr; }
    // On the server: no client has authority over the object. On a client: the server gave this client
    // authority (its player, or AssignClientAuthority). A host has it either way.
    bool hasAuthority() const { return (_server != nullptr && !_authorityOwner) || _clientAuthority; }
    // The client's own player object.
    bool isLocalPlayer() const { return _isLocalPlayer; }
    std::int16_t playerControllerId() const { return _playerControllerId; }

    NetworkServer* server() const { return _server; }
    NetworkClient* client() const { return _client; }
    // Client side: the connection to the server.
    std::shared_ptr<NetworkConnection> connectionToServer() const;
    // Server side: the connection whose player this object is.
    const std::shared_ptr<NetworkConnection>& connectionToClient() const { return _playerConnection; }
    // Server side: the client connection with authority over the object (its player's included), or null.
    const std::shared_ptr<NetworkConnection>& clientAuthorityOwner() const { return _authorityOwner; }

    // Server only: gives the connection authority over the object, telling its client. Refused (logged,
    // false) for an object that is not spawned here, a connection of another server, an object another
    // connection owns (withdraw that first) and another connection's player.
    bool AssignClientAuthority(const std::shared_ptr<NetworkConnection>& connection);
    // Server only: withdraws the connection's authority; refused (logged, false) unless it holds it.
    bool RemoveClientAuthority(const std::shared_ptr<NetworkConnection>& connection);

    // The networked components, in component order, once the object has been on the network. A view, not a
    // copy (the message path walks it per object and message): a component destroyed meanwhile is skipped.
    class BehaviourRange {
    public:
        struct End {};
        class Iterator {
        public:
            Iterator(const std::vector<Ref<NetworkBehaviour>>& list, std::size_t index) : _list(&list), _index(index) {
                SkipDead();
            }
            NetworkBehaviour* operator*() const { return _current; }
            Iterator& operator++() {
                ++_index;
                SkipDead();
                return *this;
            }
            bool operator==(End) const { return _index >= _list->size(); }

        private:
            // Each handle is resolved once: the component found live here is the one the loop body gets.
            void SkipDead() {
                for (; _index < _list->size(); ++_index) {
                    if ((_current = (*_list)[_index].Get()) != nullptr) {
                        return;
                    }
                }
                _current = nullptr;
            }
            const std::vector<Ref<NetworkBehaviour>>* _list;
            std::size_t _index;
            NetworkBehaviour* _current = nullptr;
        };

        explicit BehaviourRange(const std::vector<Ref<NetworkBehaviour>>& list) : _list(list) {}
        Iterator begin() const { return Iterator(_list, 0); }
        End end() const { return {}; }

    private:
        const std::vector<Ref<NetworkBehaviour>>& _list;
    };
    BehaviourRange NetworkBehaviours() const { return BehaviourRange(_behaviours); }
    // The command or call with the id on one of the networked components, and that component (null, null
    // when none has it).
    const NetworkOperation* FindOperation(std::uint32_t id, NetworkBehaviour*& target) const;

protected:
    void OnDestroy() override;

private:
    friend class NetworkServer;
    friend class NetworkClient;

    // Gathers and binds the networked components, once.
    void Gather();
    void ForEachBehaviour(const std::function<void(NetworkBehaviour&)>& call, const char* what) const;
    void CallStartServer();
    // PreStartClient and OnStartClient, then the authority and local-player callbacks that apply.
    void CallStartClient();
    void CallNetworkDestroy();
    // Client side: authority given or withdrawn by the server.
    void SetClientAuthority(bool authority);
    void SetLocalPlayer(std::int16_t playerControllerId);
    void ResetServerSide();
    void ResetClientSide();

    std::uint32_t _netId = 0;
    std::uint32_t _sceneId = 0;
    std::string _assetId;
    std::vector<Ref<NetworkBehaviour>> _behaviours;
    bool _gathered = false;
    // FindOperation's answers by operation id: the index of the component in _behaviours. The list is gathered
    // once and its handles only ever turn null, so the first live component with the operation stays the first
    // while it lives. A few are kept in place (an avatar takes a few commands all match long); the oldest goes.
    struct FoundOperation {
        std::uint32_t Id = 0;
        std::uint32_t Index = 0;
        const NetworkOperation* Operation = nullptr;
    };
    static constexpr std::size_t KeptOperations = 8;
    mutable std::array<FoundOperation, KeptOperations> _foundOperations{};
    mutable std::size_t _nextFound = 0;

    // Server side.
    NetworkServer* _server = nullptr;
    bool _dirtyQueued = false; // in the server's list of objects with a change to send
    std::shared_ptr<NetworkConnection> _authorityOwner;
    std::shared_ptr<NetworkConnection> _playerConnection;

    // Client side.
    NetworkClient* _client = nullptr;
    NetworkClient* _sceneClaim = nullptr; // a client that holds this scene object for its spawn
    bool _clientAuthority = false;
    bool _isLocalPlayer = false;
    bool _clientStarted = false;
    std::int16_t _playerControllerId = -1;
};

} // namespace Engine
