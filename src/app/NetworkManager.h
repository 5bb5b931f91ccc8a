#pragma once

#include "app/ConnectionMonitoring.h"
#include "app/LoadOperation.h"
#include "app/ObservableInstance.h"
#include "engine/net/NetworkManager.h"
#include "engine/reflect/HandlerList.h"
#include "engine/reflect/Reflect.h"
#include "engine/transport/NetworkError.h"

#include <memory>

namespace VT {

// The match connection manager of the process, as the application and the stage machine use it: the
// engine's manager on the application object. The match layer's manager (VT::Transport::NetworkManager)
// derives from it and supplies what is abstract here.
class NetworkManager : public Engine::NetworkManager, public INetworkManager {
    VT_REFLECTABLE(NetworkManager);

public:
    using InstanceSlot = ObservableInstance<NetworkManager>;
    using ConnectionEvent = Engine::Event<void(const std::shared_ptr<Engine::NetworkConnection>& connection)>;

    // The manager of the process, set once it exists; null before and after.
    static NetworkManager* singleton() { return InstanceSlot::Get(); }

    // Raised on the client once its connection to a match server is up.
    virtual ConnectionEvent& ClientToServerConnectionEstablished() = 0;

    // Drops the server and the client at once, without callbacks or scene changes.
    void Shutdown();
    // The load of the networked scene asked for last (the online scene of a starting server, or the scene
    // a client is told to load); null before any.
    virtual std::shared_ptr<const ILoadOperation> NetworkSceneLoad() const;
    // Whether a server, or a client, of this manager is running (a host runs both).
    // Whether the networked-object templates are registered; a client connects only after that.
    virtual bool AreTemplatesRegistered() const { return true; }
    // The error of the client connection's last disconnection; Ok when it ended without one.
    virtual Engine::NetworkError LastClientError() const { return Engine::NetworkError::Ok; }
    bool IsServerActive() { return server().Active(); }
    bool IsClientActive() { return client().Active(); }

protected:
    void Awake() override;
    void OnDestroy() override;
};

} // namespace VT
