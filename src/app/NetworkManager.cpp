#include "app/NetworkManager.h"

#include "engine/reflect/TypeBuilder.h"

namespace VT {

VT_DESCRIBE(NetworkManager) {
    NetworkManager::InstanceSlot::Describe(t);
}

void NetworkManager::Awake() {
    InstanceSlot::Set(this);
}

void NetworkManager::OnDestroy() {
    Engine::NetworkManager::OnDestroy();
    if (singleton() == this) {
        InstanceSlot::Set(nullptr);
    }
}

void NetworkManager::Shutdown() {
    client().Shutdown();
    server().Shutdown();
}

std::shared_ptr<const ILoadOperation> NetworkManager::NetworkSceneLoad() const {
    const auto& load = networkSceneLoad();
    return load ? std::make_shared<EngineLoadOperation>(load) : nullptr;
}

Engine::NetworkError NetworkManager::LastError() const {
    const auto& connection = const_cast<NetworkManager*>(this)->client().Connection();
    return connection ? connection->LastError() : Engine::NetworkError::Ok;
}

void NetworkManager::OnClientConnect(const std::shared_ptr<Engine::NetworkConnection>& connection) {
    Engine::NetworkManager::OnClientConnect(connection);
    OnClientConnected.Invoke(connection);
}

} // namespace VT
