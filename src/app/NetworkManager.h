#pragma once

#include "app/ConnectionMonitoring.h"
#include "app/LoadOperation.h"
#include "app/ObservableInstance.h"
#include "engine/net/NetworkManager.h"
#include "engine/reflect/HandlerList.h"
#include "engine/reflect/Reflect.h"

#include <memory>

namespace VT {

// The match connection manager of the process, on the application object: the engine's manager with the
// game's hooks. The match code builds on its callbacks; the application and the stage machine use what is
// declared here.
class NetworkManager : public Engine::NetworkManager, public INetworkManager {
    VT_REFLECTABLE(NetworkManager);

public:
    using InstanceSlot = ObservableInstance<NetworkManager>;

    // The manager of the process, set once it exists; null before and after.
    static NetworkManager* singleton() { return InstanceSlot::Get(); }

    // Raised when this process's client has connected to a match server.
    Engine::Event<void(const std::shared_ptr<Engine::NetworkConnection>& connection)> OnClientConnected;

    // Drops the server and the client at once, without callbacks or scene changes.
    void Shutdown();
    // The load of the networked scene asked for last (the online scene of a starting server, or the scene
    // a client is told to load); null before any.
    virtual std::shared_ptr<const ILoadOperation> NetworkSceneLoad() const;
    // The error of the client's last disconnection; Ok when there was none.
    Engine::NetworkError LastError() const;
    // Whether a server, or a client, of this manager is running (a host runs both).
    bool IsServerActive() { return server().Active(); }
    bool IsClientActive() { return client().Active(); }

    void OnClientConnect(const std::shared_ptr<Engine::NetworkConnection>& connection) override;

    // The client-side monitor of the match connection; none until the match layer sets one for a client
    // connection.
    ObservableValue<IConnectionMonitoring*>& ConnectionMonitoringOnClient() override { return _monitoringOnClient; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    ObservableValue<IConnectionMonitoring*> _monitoringOnClient{nullptr};
};

} // namespace VT
