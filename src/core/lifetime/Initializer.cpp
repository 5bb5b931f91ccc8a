/*
 * Runs the object's participating components through numbered passes, one component at a time.
 * Awake collects and sorts them; a server then waits for a call to InitializeOnServer, while Start
 * on any other side waits for the synchronised state before it runs the same Initialize.
 */
#include "core/lifetime/Initializer.h"

#include "engine/tasks/Task.h"
#include "engine/tasks/WaitUntil.h"

#include <algorithm>
#include <utility>

namespace VT {

VT_NETWORK_DESCRIBE(Initializer, Engine::NetworkBehaviour) {
    // Dirty bit 1, then 2.
    t.SyncVar("_serverPass", &Initializer::_serverPass);
    t.SyncVar("_serverInitializationState", &Initializer::_serverInitializationState);
    t.ServerOnly(&Initializer::InitializeOnServer, "System.Collections.IEnumerator Initializer::InitializeOnServer()");
}

VT_NETWORK_DESCRIBE(InitializableNetworkedComponent, Engine::NetworkBehaviour) {}

void Initializer::SetPassCount(std::int32_t passCount) {
    // 0 becomes 1 and 25 becomes 20, so a run has at least one pass.
    _passCount = std::clamp(passCount, 1, MaxPassCount);
}

void Initializer::Awake() {
    _initializableComponents.clear();
    for (InitializableNetworkedComponent* component : GetComponents<InitializableNetworkedComponent>()) {
        _initializableComponents.emplace_back(component);
    }
    // Components of equal order keep the sequence in which they were collected. The order is read
    // only here, so a later SetOrder does not move a component.
    std::stable_sort(_initializableComponents.begin(), _initializableComponents.end(),
                     [](const auto& a, const auto& b) { return a->Order() < b->Order(); });
}

void Initializer::Start() {
    if (!isServer()) {
        StartCoroutine(WaitForServerAndInitialize());
    }
}

Engine::Task<> Initializer::InitializeOnServer() {
    if (!ServerGuard(&Initializer::InitializeOnServer)) {
        return {};
    }
    return Initialize();
}

Engine::Task<> Initializer::WaitForServerAndInitialize() {
    // An object that is not yet on the network may still be spawned by a server here: then it waits for
    // InitializeOnServer instead.
    Engine::WaitUntil serverReady([this] {
        return isServer() || (isClient() && _serverInitializationState.Get() == InitializationState::Initialized);
    });
    co_await serverReady;
    // The wait also ends when the object turns out to be a server; running here as well would
    // repeat the passes of InitializeOnServer.
    if (!isServer()) {
        co_await Initialize();
    }
}

Engine::Task<> Initializer::Initialize() {
    const bool server = isServer();
    const bool client = isClient();
    if (server) {
        _serverInitializationState = InitializationState::Initializing;
    }
    if (client) {
        _clientInitializationState = InitializationState::Initializing;
    }
    // The run suspends between components, so it walks its own copy; a component destroyed
    // meanwhile reads as null and is skipped.
    const std::vector<Engine::Ref<InitializableNetworkedComponent>> components = _initializableComponents;
    for (std::int32_t pass = 0; pass < _passCount; ++pass) {
        // With components A and B and two passes the sequence is A(0), B(0), A(1), B(1).
        for (const auto& entry : components) {
            if (InitializableNetworkedComponent* component = entry.Get()) {
                co_await component->Initialize(pass);
            }
        }
        if (server) {
            _serverPass = _serverPass.Get() + 1;
        }
        if (client) {
            ++_clientPass;
        }
    }
    // Set only after the last pass, because this value releases the clients waiting in
    // WaitForServerAndInitialize.
    if (server) {
        _serverInitializationState = InitializationState::Initialized;
    }
    if (client) {
        _clientInitializationState = InitializationState::Initialized;
    }
    _onInitialized.Invoke(this);
}

void InitializableNetworkedComponent::Awake() {
    _initializer = GetComponent<Initializer>();
}

} // namespace VT
