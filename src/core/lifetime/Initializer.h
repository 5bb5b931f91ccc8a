#pragma once

#include "core/observables/EventAccess.h"
#include "engine/core/Ref.h"
#include "engine/net/NetworkBehaviour.h"
#include "engine/reflect/HandlerList.h"
#include "engine/tasks/Task.h"

#include <cstdint>
#include <vector>

namespace VT {

class InitializableNetworkedComponent;

// Runs the initialisation of the networked components of its object in ordered passes: first on the match
// server (InitializeOnServer), then on each client once the server's synchronised state reports that it
// has finished (a client that joins later starts at once). A local host runs both sides in one run.
class Initializer : public Engine::NetworkBehaviour {
    VT_NETWORK_CLASS(Initializer);

public:
    enum class InitializationState : std::int32_t { NotInitialized = 0, Initializing = 1, Initialized = 2 };
    using InitializedEvent = Engine::Event<void(Initializer* sender)>;

    static constexpr std::int32_t MaxPassCount = 20;

    std::int32_t PassCount() const { return _passCount; }
    // Set with the scene: clamped to 1..MaxPassCount.
    void SetPassCount(std::int32_t passCount);
    std::int32_t ServerPass() const { return _serverPass.Get(); }
    std::int32_t ClientPass() const { return _clientPass; }
    InitializationState ServerInitializationState() const { return _serverInitializationState.Get(); }
    InitializationState ClientInitializationState() const { return _clientInitializationState; }

    // Raised when a run of all passes has ended.
    EventAccess<InitializedEvent> OnInitialized() { return EventAccess<InitializedEvent>(_onInitialized); }

    // On the server: the task of a run. On a client: a warning and no task.
    Engine::Task<> InitializeOnServer();

protected:
    void Awake() override;
    void Start() override;

private:
    Engine::Task<> WaitForServerAndInitialize();
    Engine::Task<> Initialize();

    std::int32_t _passCount = 1;
    Engine::SyncVar<std::int32_t> _serverPass;
    Engine::SyncVar<InitializationState> _serverInitializationState;
    std::int32_t _clientPass = 0;
    InitializationState _clientInitializationState = InitializationState::NotInitialized;
    std::vector<Engine::Ref<InitializableNetworkedComponent>> _initializableComponents;
    InitializedEvent _onInitialized;
};

// A networked component that takes part in its object's Initializer: one task per pass, run in the order
// of Order (lowest first) among the object's participants.
class InitializableNetworkedComponent : public Engine::NetworkBehaviour {
    VT_NETWORK_CLASS(InitializableNetworkedComponent);

public:
    // The position in the order: the one set with the scene, or GetInitializationOrder when that is -1.
    std::int32_t Order() const { return _order == -1 ? GetInitializationOrder() : _order; }
    void SetOrder(std::int32_t order) { _order = order; }
    Initializer* GetInitializer() const { return _initializer.Get(); }

    // The task of one pass (0 to the pass count - 1).
    virtual Engine::Task<> Initialize(std::int32_t pass) = 0;

protected:
    InitializableNetworkedComponent() = default;
    virtual std::int32_t GetInitializationOrder() const { return 0; }
    void Awake() override;

private:
    std::int32_t _order = -1;
    Engine::Ref<Initializer> _initializer;
};

} // namespace VT
