#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/net/NetworkBehaviour.h"
#include "engine/net/SyncVar.h"
#include "engine/perworld/PerWorld.h"
#include "engine/physics/PhysicsCallbacks.h"
#include "engine/reflect/HandlerList.h"
#include "engine/reflect/Reflect.h"
#include "engine/tasks/Task.h"

#include <cstdint>
#include <vector>

namespace Engine {
class Collider;
}

namespace VT {

class Player;

// A mana regeneration point dropped at a death. The server creates it from a template and spawns it on all
// clients; it becomes collectable 0.7 s later and stays inside the shrinking safe circle. Views and the HUD
// follow its events.
class ManaRegenPoint : public Engine::NetworkBehaviour, public Engine::ITriggerCallbacks {
    VT_NETWORK_CLASS(ManaRegenPoint);
    VT_REFLECTABLE(ManaRegenPoint);

public:
    // Margin kept inside the safe radius.
    static constexpr float LavaOffset = 0.5F;

    // Every live point of this world, in order of start.
    static std::vector<Engine::Ref<ManaRegenPoint>>& ManaRegenPoints() { return *_manaRegenPoints; }
    // A point is being destroyed (raised on every peer).
    static Engine::Event<void(ManaRegenPoint* point)>& OnPickup() { return *_onPickup; }
    // The nearest active point of that team; ties go to the point that started first.
    static ManaRegenPoint* FindClosestActiveManaPointByTeam(const Engine::Vector3& position, std::uint32_t teamId);

    // The team id is announced (team colouring).
    Engine::Event<void(std::uint32_t teamId)> OnRecolorPoint;
    // The drop begins: the dead avatar's position and the point's.
    Engine::Event<void(Engine::Vector3 playerPosition, Engine::Vector3 spawnPosition)> OnSpawnInitiate;
    // The point became collectable.
    Engine::Event<void()> OnSpawn;
    Engine::Event<void()> OnPointDestroyed;
    // Server: a player touched the collectable point.
    Engine::Event<void(ManaRegenPoint* point, Player* player)> OnPlayerEnter;

    std::uint32_t TeamId() const { return _teamId; }
    bool IsActive() const;

    // Server: the dead player's team and the drop's two positions; starts the drop sequence.
    void Set(std::uint32_t teamId, const Engine::Vector3& playerPosition, const Engine::Vector3& spawnPosition);

    void RpcRecolorPoint(std::uint32_t teamId);
    void RpcSpawnInitiate(Engine::Vector3 playerPosition, Engine::Vector3 spawnPosition);
    void RpcSpawn();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnTriggerEnter(Engine::Collider& other) override;

private:
    Engine::Task<> DropSequence(Engine::Vector3 playerPosition, Engine::Vector3 spawnPosition);
    Engine::Task<> ShowWhenJoined();
    void KeepInsideSafeArea();

    static Engine::PerWorld<std::vector<Engine::Ref<ManaRegenPoint>>> _manaRegenPoints;
    static Engine::PerWorld<Engine::Event<void(ManaRegenPoint*)>> _onPickup;

    Engine::SyncVar<std::uint32_t> _teamId;
    bool _initialized = false;
    Engine::Ref<Engine::Collider> _collider;
};

} // namespace VT
