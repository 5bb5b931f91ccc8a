/*
 * Drives one server and one client object from a single component and turns their events into
 * overridable callbacks. A start call attaches the update system and the scene listener, then
 * opens transports. From then on control arrives through the handlers set in the constructor and
 * through the scene-loaded event. Scene changes run in two halves, joined by the pending scene
 * names: a request starts the load and stores the name, and the loaded event matches that name and
 * lets spawning and readiness go on. A host runs both halves through the server's side only.
 */
#include "engine/net/NetworkManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"
#include "engine/log/Log.h"
#include "engine/log/LogThrottle.h"
#include "engine/time/Time.h"
#include "engine/transport/UdpTransport.h"

#include <cmath>
#include <utility>

namespace Engine {

// The handlers capture this and call the virtual callbacks when an event arrives, so a subclass's
// override is found even though the handlers are set while the base is still being built.
NetworkManager::NetworkManager() {
    _server.SetConnectedHandler([this](const auto& connection) { HandleServerConnected(connection); });
    _server.SetDisconnectedHandler([this](const auto& connection) { HandleServerDisconnected(connection); });
    _server.SetAddPlayerHandler([this](const auto& connection, std::int16_t playerControllerId) {
        OnServerAddPlayer(connection, playerControllerId);
    });
    _client.SetConnectedHandler([this](const auto& connection) { OnClientConnect(connection); });
    _client.SetDisconnectedHandler([this](const auto& connection) { HandleClientDisconnected(connection); });
    _client.SetSceneHandler([this](const auto&, const std::string& sceneName) { HandleClientScene(sceneName); });
}

// Repeats the steps of OnDestroy, for a manager destroyed without that call. After an earlier
// Detach the loop pointer is null and the subscription id is 0, so the second Detach removes
// nothing.
NetworkManager::~NetworkManager() {
    _client.Shutdown();
    _server.Shutdown();
    Detach();
}

void NetworkManager::OnDestroy() {
    // Going away is no reason to load the offline scene: only the network stops.
    _client.Shutdown();
    _server.Shutdown();
    Detach();
}

void NetworkManager::EnsureAttached() {
    if (_loop) {
        return;
    }
    // Without a loop the pointer stays null, so the next start call tries again instead of taking
    // the manager for attached.
    _loop = PlayerLoop::Current();
    if (!_loop) {
        Log::Error("NetworkManager: there is no frame loop; the network will not be updated");
        return;
    }
    _system = _loop->AddSystem(
        PlayerLoopPhase::Input,
        [this] {
            _server.Update();
            _client.Update();
        },
        UpdateOrder);
    _sceneLoaded = SceneManager::sceneLoaded().Add([this](Scene scene, LoadSceneMode) { HandleSceneLoaded(scene); });
}

void NetworkManager::Detach() {
    // The stored pointer is only compared, and used only if it is still the current loop; a loop
    // that has since been replaced is never dereferenced.
    if (_loop && PlayerLoop::Current() == _loop) {
        _loop->RemoveSystem(_system);
    }
    _loop = nullptr;
    if (_sceneLoaded != 0) {
        SceneManager::sceneLoaded().Remove(_sceneLoaded);
        _sceneLoaded = 0;
    }
}

std::unique_ptr<ITransport> NetworkManager::MakeTransport() const {
    if (transportFactory) {
        return transportFactory(connectionConfig);
    }
    return std::make_unique<UdpTransport>(connectionConfig);
}

bool NetworkManager::StartServer() {
    if (_server.Active()) {
        Log::Error("NetworkManager: StartServer while the server is running");
        return false;
    }
    EnsureAttached();
    if (_server.Listen(MakeTransport(), networkPort) != NetworkError::Ok) {
        return false; // logged by the server
    }
    // With an online scene of its own the server spawns nothing yet: OnServerSceneChanged does
    // that after the load. With onlineScene "Arena" and offlineScene "Menu" the scene is changed;
    // with both "Menu", or none, the objects already loaded are spawned here.
    if (!onlineScene.empty() && onlineScene != offlineScene) {
        ServerChangeScene(onlineScene);
    } else {
        _server.SpawnObjects();
    }
    return true;
}

bool NetworkManager::StartHost() {
    if (_client.Active()) {
        Log::Error("NetworkManager: StartHost while the client is running");
        return false;
    }
    if (!StartServer()) {
        return false;
    }
    // The server now listens a second time, on the loopback beside the transport opened by
    // StartServer. The port passed is 0, so the one to connect to is read back with ListenPort(1)
    // below. A failure from here on must undo the server already started.
    if (_server.Listen(_localNetwork.CreateTransport(connectionConfig), 0) != NetworkError::Ok) {
        StopServer();
        return false;
    }
    // Must come before connecting, since a client builds only templates registered with it.
    if (!playerPrefab.empty()) {
        _client.RegisterTemplate(playerPrefab);
    }
    std::uint16_t localPort = _server.ListenPort(1);
    if (_client.ConnectLocal(_server, _localNetwork.CreateTransport(connectionConfig), localPort) != NetworkError::Ok) {
        StopServer();
        return false;
    }
    return true;
}

bool NetworkManager::StartClient() {
    if (_client.Active()) {
        Log::Error("NetworkManager: StartClient while the client is running");
        return false;
    }
    EnsureAttached();
    if (!playerPrefab.empty()) {
        _client.RegisterTemplate(playerPrefab);
    }
    return _client.Connect(MakeTransport(), networkAddress, networkPort) == NetworkError::Ok;
}

void NetworkManager::StopServer() {
    if (!_server.Active()) {
        return;
    }
    _server.DisconnectAll();
    _server.Shutdown();
    // A networked load still under way then no longer matches when it finishes, and spawns nothing
    // for a stopped server.
    _serverScenePending.clear();
    if (!offlineScene.empty()) {
        _networkSceneName = offlineScene;
        SceneManager::LoadScene(offlineScene);
    }
}

void NetworkManager::StopClient() {
    // Read before Shutdown, while the client still has its tie to the local server. A host's
    // client leaves the offline scene to StopServer, so StopHost loads it once.
    bool wasHostClient = _client.IsLocalClient();
    _client.Shutdown();
    _clientScenePending.clear();
    if (!wasHostClient && !_server.Active() && !offlineScene.empty()) {
        _networkSceneName = offlineScene;
        SceneManager::LoadScene(offlineScene);
    }
}

void NetworkManager::StopHost() {
    StopClient();
    StopServer();
}

void NetworkManager::ServerChangeScene(const std::string& sceneName) {
    if (sceneName.empty()) {
        Log::Error("NetworkManager: ServerChangeScene with an empty scene name");
        return;
    }
    if (!_server.Active()) {
        Log::Error("NetworkManager: ServerChangeScene while the server is not running");
        return;
    }
    // The load is requested before any state changes: an unregistered scene leaves the clients
    // ready and the current scene name as it was.
    auto load = SceneManager::LoadSceneAsync(sceneName);
    if (!load) {
        return; // not registered; logged
    }
    _sceneLoad = std::move(load);
    // Clients are made not ready before the scene message goes out, so they stop expecting objects
    // of the old scene before they start loading the new one.
    _server.SetAllClientsNotReady();
    _networkSceneName = sceneName;
    _serverScenePending = sceneName;
    NetworkWriter message;
    message.StartMessage(MessageTypes::Scene);
    message.WriteString(sceneName);
    message.FinishMessage();
    _server.SendWriterToAll(message);
}

void NetworkManager::HandleServerConnected(const std::shared_ptr<NetworkConnection>& connection) {
    // A client that arrives after a scene change is told the scene first.
    if (!_networkSceneName.empty() && _networkSceneName != offlineScene) {
        NetworkWriter message;
        message.StartMessage(MessageTypes::Scene);
        message.WriteString(_networkSceneName);
        message.FinishMessage();
        connection->SendWriter(message);
    }
    LogServerConnection(*connection, "accepted");
    OnServerConnect(connection);
}

namespace {

constexpr int ConnectionLinesPerSecond = 10;

std::string_view CloseReason(NetworkError error) {
    switch (error) {
    case NetworkError::Ok:
        return "clean";
    case NetworkError::Timeout:
        return "time-out";
    case NetworkError::BadMessage:
        return "faulted";
    case NetworkError::Refused:
        return "refused";
    case NetworkError::Full:
        return "full";
    default:
        return ToString(error);
    }
}

} // namespace

// Allows ten lines per whole second and counts the rest. With 13 connections in second 5, ten are
// logged and three held; the first call in second 6 resets the line count, and its line carries
// the three. The held count is not reset with the second, only when a line reports it. The
// starting second of -1 matches no real time, so the first call opens a new count.
void NetworkManager::LogServerConnection(const NetworkConnection& connection, std::string_view what) {
    const double second = std::floor(Time::realtimeSinceStartupAsDouble());
    if (second != _connectionLogSecond) {
        _connectionLogSecond = second;
        _connectionLogLines = 0;
    }
    if (++_connectionLogLines > ConnectionLinesPerSecond) {
        ++_connectionLogHeld;
        return;
    }
    std::string line = "[Server] " + std::string(what) + " connection " + std::to_string(connection.ConnectionId()) +
                       " from " + connection.Address();
    // The close reason depends on this exact word, which HandleServerDisconnected passes.
    if (what == "closed") {
        line += ": " + std::string(CloseReason(connection.LastError()));
    }
    Log::Info(line + LogThrottle::HeldText(std::exchange(_connectionLogHeld, 0)));
}

void NetworkManager::HandleServerDisconnected(const std::shared_ptr<NetworkConnection>& connection) {
    LogServerConnection(*connection, "closed");
    // The error callback runs before OnServerDisconnect, whose base version destroys the
    // connection's players.
    if (connection->LastError() != NetworkError::Ok) {
        OnServerError(connection, static_cast<int>(connection->LastError()));
    }
    OnServerDisconnect(connection);
}

void NetworkManager::HandleClientDisconnected(const std::shared_ptr<NetworkConnection>& connection) {
    if (connection->LastError() != NetworkError::Ok) {
        // The server's own reason when it closed us (a fault, a refusal), else how the link was lost.
        Log::Warning("[Client] disconnected from the server: " + std::string(CloseReason(connection->LastError())));
        OnClientError(connection, static_cast<int>(connection->LastError()));
    }
    OnClientDisconnect(connection);
}

void NetworkManager::HandleClientScene(const std::string& sceneName) {
    if (_client.IsLocalClient()) {
        return; // the server loads the scene for both
    }
    auto load = SceneManager::LoadSceneAsync(sceneName);
    if (!load) {
        return; // not registered; logged
    }
    // A later scene message overwrites the pending name, so if two loads overlap, only the scene
    // named last makes the client ready.
    _sceneLoad = std::move(load);
    _networkSceneName = sceneName;
    _clientScenePending = sceneName;
}

void NetworkManager::HandleSceneLoaded(const Scene& scene) {
    // A networked scene is named by its name or by its path.
    const auto isPending = [&scene](const std::string& pending) {
        return !pending.empty() && (scene.name() == pending || scene.path() == pending);
    };
    if (isPending(_serverScenePending)) {
        // Copied and cleared before the callback, because an override may call ServerChangeScene,
        // which sets a new pending name that clearing afterwards would wipe out.
        std::string name = _serverScenePending;
        _serverScenePending.clear();
        OnServerSceneChanged(name);
        if (_client.IsLocalClient() && _client.IsConnected()) {
            // The scene can be loaded before the host's client has read the server's "not ready"; it reads
            // it now, so that it becomes ready again below.
            _client.Update();
            OnClientSceneChanged(_client.Connection());
        }
        return;
    }
    if (isPending(_clientScenePending)) {
        _clientScenePending.clear();
        // The connection may have ended during the load; then there is no server to become ready
        // for.
        if (_client.IsConnected()) {
            OnClientSceneChanged(_client.Connection());
        }
    }
}

void NetworkManager::ReadyAndAddPlayer(const std::shared_ptr<NetworkConnection>&) {
    // A client that is already ready skips the request; a failed one stops here, so no player is
    // asked for by a client that is not ready.
    if (!_client.IsReady() && !_client.Ready()) {
        return;
    }
    // A player that outlived the scene change is kept, and one is requested only when none is
    // left.
    if (autoCreatePlayer && !_client.LocalPlayer()) {
        _client.AddPlayer(0);
    }
}

void NetworkManager::OnServerConnect(const std::shared_ptr<NetworkConnection>&) {}

void NetworkManager::OnServerDisconnect(const std::shared_ptr<NetworkConnection>& connection) {
    _server.DestroyPlayersForConnection(connection);
}

void NetworkManager::OnServerAddPlayer(const std::shared_ptr<NetworkConnection>& connection,
                                       std::int16_t playerControllerId) {
    if (playerPrefab.empty()) {
        Log::Error("NetworkManager: a client asked for a player, but no player template is set (playerPrefab)");
        return;
    }
    GameObject* player = Object::Instantiate(playerPrefab);
    if (!player) {
        return; // logged by Instantiate
    }
    // The server may refuse the player; the new object would then stay in the scene with no
    // connection owning it, so it is destroyed.
    if (!_server.AddPlayerForConnection(connection, *player, playerControllerId)) {
        Object::Destroy(player);
    }
}

void NetworkManager::OnServerError(const std::shared_ptr<NetworkConnection>&, int) {}

// An override that leaves out the base call must spawn the scene's objects itself.
void NetworkManager::OnServerSceneChanged(const std::string&) {
    _server.SpawnObjects();
}

void NetworkManager::OnClientConnect(const std::shared_ptr<NetworkConnection>& connection) {
    // A host looks at the server's actual pending load, so it becomes ready at once if the scene
    // is already in. A remote client can judge only by its own settings, which therefore have to
    // agree with the server's: with onlineScene "Arena" and offlineScene "Menu" it waits for the
    // scene message, and OnClientSceneChanged makes it ready.
    bool sceneComing =
        _client.IsLocalClient() ? !_serverScenePending.empty() : !onlineScene.empty() && onlineScene != offlineScene;
    if (!sceneComing) {
        ReadyAndAddPlayer(connection);
    }
}

// Shuts the client down from within its own disconnect handler, and for a remote client also loads
// the offline scene.
void NetworkManager::OnClientDisconnect(const std::shared_ptr<NetworkConnection>&) {
    StopClient();
}

void NetworkManager::OnClientError(const std::shared_ptr<NetworkConnection>&, int) {}

void NetworkManager::OnClientSceneChanged(const std::shared_ptr<NetworkConnection>& connection) {
    ReadyAndAddPlayer(connection);
}

} // namespace Engine
