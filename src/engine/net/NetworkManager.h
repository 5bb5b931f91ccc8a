#pragma once

#include "engine/core/AsyncOperation.h"
#include "engine/core/CallbackList.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Scene.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/NetworkServer.h"
#include "engine/time/PlayerLoop.h"
#include "engine/transport/ConnectionConfig.h"
#include "engine/transport/LoopbackTransport.h"
#include "engine/transport/Transport.h"
#include "engine/transport/TransportSettings.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace Engine {

// The connection manager: one component that starts and stops a server, a host (a server and its own
// client, connected over an in-process loopback as "localClient") or a client; spawns the player template
// for each connection that asks; switches the scene for the server and its clients; and routes the
// connection events to overridable callbacks whose base handling a subclass may call. While it exists its
// server and client are updated in the frame loop's Input phase, server first.
class NetworkManager : public MonoBehaviour {
public:
    using TransportFactory = std::function<std::unique_ptr<ITransport>(const ConnectionConfig&)>;

    static constexpr std::uint16_t DefaultPort = 7777;
    // Order of the update system within the Input phase.
    static constexpr int UpdateOrder = -100;

    NetworkManager();
    ~NetworkManager() override;

    // Where a client connects and the port a server listens on.
    std::string networkAddress = "localhost";
    std::uint16_t networkPort = DefaultPort;
    ConnectionConfig connectionConfig;
    GlobalConfig globalConfig;
    NetworkLogFilter logLevel = NetworkLogFilter::Error;
    // Whether clients check that their networked scripts match the server's.
    bool scriptCRCCheck = true;
    // The network template spawned as each connection's player; empty: no player objects.
    std::string playerPrefab;
    // A client asks for its player once it is ready.
    bool autoCreatePlayer = true;
    // Scenes loaded when the network stops, and by the server when it starts; empty: none.
    std::string offlineScene;
    std::string onlineScene;
    // Makes the transport of the server and of a remote client from the connection configuration; UDP
    // when empty.
    TransportFactory transportFactory;

    // False (logged) when already running or when the transport cannot listen or connect.
    bool StartServer();
    bool StartHost();
    bool StartClient();
    void StopServer();
    void StopClient();
    void StopHost();

    // The server loads the scene and tells every client to load it; clients become ready again when theirs
    // is loaded (OnClientSceneChanged), and the server spawns the scene's objects (OnServerSceneChanged).
    void ServerChangeScene(const std::string& sceneName);
    const std::string& networkSceneName() const { return _networkSceneName; }
    // The load of the networked scene that the server (ServerChangeScene, StartServer with an online
    // scene) or this client (told by its server) asked for last: it loads on a later frame than the
    // request. Null before any; kept once done.
    const std::shared_ptr<AsyncOperation>& networkSceneLoad() const { return _sceneLoad; }

    NetworkServer& server() { return _server; }
    NetworkClient& client() { return _client; }
    bool isNetworkActive() const { return _server.Active() || _client.Active(); }
    bool IsClientConnected() const { return _client.IsConnected(); }

    // Server side. Base: nothing.
    virtual void OnServerConnect(const std::shared_ptr<NetworkConnection>& connection);
    // Base: destroys the connection's player object.
    virtual void OnServerDisconnect(const std::shared_ptr<NetworkConnection>& connection);
    // Base: spawns playerPrefab as the connection's player.
    virtual void OnServerAddPlayer(const std::shared_ptr<NetworkConnection>& connection,
                                   std::int16_t playerControllerId);
    // A connection went away with an error (a NetworkError); called before OnServerDisconnect. Base: nothing.
    virtual void OnServerError(const std::shared_ptr<NetworkConnection>& connection, int errorCode);
    // Base: spawns the scene objects of the loaded scenes.
    virtual void OnServerSceneChanged(const std::string& sceneName);

    // Client side. Base: becomes ready and asks for its player, unless the server's scene comes first.
    virtual void OnClientConnect(const std::shared_ptr<NetworkConnection>& connection);
    // Base: stops the client.
    virtual void OnClientDisconnect(const std::shared_ptr<NetworkConnection>& connection);
    // The connection failed or went away with an error (a NetworkError); called before OnClientDisconnect.
    // Base: nothing.
    virtual void OnClientError(const std::shared_ptr<NetworkConnection>& connection, int errorCode);
    // Base: becomes ready and asks for its player when it has none.
    virtual void OnClientSceneChanged(const std::shared_ptr<NetworkConnection>& connection);

protected:
    void OnDestroy() override;

private:
    void EnsureAttached();
    void Detach();
    std::unique_ptr<ITransport> MakeTransport() const;
    void HandleServerConnected(const std::shared_ptr<NetworkConnection>& connection);
    void HandleServerDisconnected(const std::shared_ptr<NetworkConnection>& connection);
    void HandleClientDisconnected(const std::shared_ptr<NetworkConnection>& connection);
    void HandleClientScene(const std::string& sceneName);
    void HandleSceneLoaded(const Scene& scene);
    void ReadyAndAddPlayer(const std::shared_ptr<NetworkConnection>& connection);
    // One info line per accepted or closed server connection; a peer that connects in a loop gets a few a
    // second, the rest counted into the next line.
    void LogServerConnection(const NetworkConnection& connection, std::string_view what);

    NetworkServer _server;
    double _connectionLogSecond = -1;
    int _connectionLogLines = 0;
    std::uint64_t _connectionLogHeld = 0;
    NetworkClient _client;
    LoopbackNetwork _localNetwork;
    std::string _networkSceneName;
    std::string _serverScenePending;
    std::string _clientScenePending;
    std::shared_ptr<AsyncOperation> _sceneLoad;
    PlayerLoop* _loop = nullptr;
    PlayerLoop::SystemId _system = 0;
    CallbackList<Scene, LoadSceneMode>::Id _sceneLoaded = 0;
};

} // namespace Engine
