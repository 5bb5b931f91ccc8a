#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/net/NetworkBehaviour.h"
#include "engine/net/SyncVar.h"
#include "engine/perworld/PerWorld.h"
#include "engine/physics/PhysicsCallbacks.h"
#include "engine/reflect/HandlerList.h"
#include "engine/tasks/Task.h"
#include "match/arena/Commander.h"

#include <cstdint>
#include <map>
#include <vector>

namespace Engine {
class Collider;
}

namespace VT {

class HealthPack;

// One pick-up point of the arena. Its trigger is enabled only on the server while the pack is available;
// clients raise the same events for their views.
class HealthPack : public Engine::MonoBehaviour, public Engine::ITriggerCallbacks {
public:
    Engine::Event<void(std::int32_t id)> OnSpawn;
    Engine::Event<void(std::int32_t id)> OnPackDisabled;
    Engine::Event<void(HealthPack* pack, std::uint32_t playerNetId)> OnPickUp;
    Engine::Event<void()> OnRespawnTimerStart;

    std::int32_t Id() const { return _id; }
    void Id(std::int32_t value) { _id = value; }
    // Told by the manager whether this peer is the server.
    void Set(bool isServer);
    // Meaningful on the server only.
    bool IsActive() const;
    void Spawn();
    void Disable();

protected:
    void Awake() override;
    void OnTriggerEnter(Engine::Collider& other) override;

private:
    Engine::Ref<Engine::Collider> _collider;
    std::int32_t _id = 0;
    bool _isServer = false;
};

// The arena's health packs: one countdown on the server for all of them (the initial delay, then the
// regular spawn time), announced eight seconds ahead; every pack becomes available when it completes, and a
// player who touches one is healed a share of the hit points it misses.
class HealthPackManager : public Engine::NetworkBehaviour {
    VT_NETWORK_CLASS(HealthPackManager);

public:
    static constexpr float AnnounceAhead = 8.0F;
    static constexpr const char* HealthPackSource = "200064";

    static HealthPackManager* Instance() { return _instance->Get(); }

    // The arena's packs; a pack's id is its place in this list (set by the scene).
    std::vector<Engine::Ref<HealthPack>> _points;

    Engine::Event<void(std::uint32_t playerNetId)> OnPickHealthPack;
    Engine::Event<void()> OnAppeared;
    Engine::Event<void()> OnAppearIn;

    const std::map<std::int32_t, Engine::Ref<HealthPack>>& Entities() const { return _entities; }
    float CurrentSpawnTime() const { return _currentSpawnTime; }
    float SpawnTime() const;

    // Server: sends that player's client the ids of the available packs.
    void SyncState(std::uint32_t playerNetId);
    // Server: drops the manager's subscriptions to the pack.
    void Unregister(HealthPack& pack);

    void RpcOnAppearin();
    void RpcOnAppeared();
    void RpcSpawn(std::uint32_t id);
    void RpcDisable(std::uint32_t id);
    void RpcOnPickUp(std::uint32_t playerNetId);
    void TargetSpawn(std::vector<std::uint32_t> ids);

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    Engine::Task<> StartUp();
    void SpawnAll();
    void PackSpawned(std::int32_t id);
    void PackDisabled(std::int32_t id);
    void PackTaken(HealthPack* pack, std::uint32_t playerNetId);
    HealthPack* Known(std::uint32_t id) const;

    static Engine::PerWorld<Engine::Ref<HealthPackManager>> _instance;

    std::map<std::int32_t, Engine::Ref<HealthPack>> _entities;
    Engine::SyncVar<float> _currentSpawnTime{0.0F};
    Engine::SyncVar<bool> _firstSpawn{true};
    bool _initialized = false;
};

} // namespace VT
