/*
 * Publishes the process's connection manager through its observable instance and wraps the
 * engine's scene load for the application.
 */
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
    // Only the registered manager clears the slot, so destroying another one leaves it intact.
    if (singleton() == this) {
        InstanceSlot::Set(nullptr);
    }
}

void NetworkManager::Shutdown() {
    client().Shutdown();
    server().Shutdown();
}

std::shared_ptr<const ILoadOperation> NetworkManager::NetworkSceneLoad() const {
    // Each call makes a new wrapper, so compare the loads, not the pointers.
    const auto& load = networkSceneLoad();
    return load ? std::make_shared<EngineLoadOperation>(load) : nullptr;
}

} // namespace VT
