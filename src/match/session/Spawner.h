#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/net/NetworkBehaviour.h"
#include "engine/net/SyncVar.h"
#include "engine/perworld/PerWorld.h"
#include "engine/reflect/Reflect.h"
#include "engine/tasks/Task.h"

#include <cstdint>
#include <vector>

namespace VT {

// A spawn point of the arena; the mark of a placement is synchronised.
class Spawn : public Engine::NetworkBehaviour {
    VT_NETWORK_CLASS(Spawn);

public:
    bool Spawn3v3 = false;
    bool Spawn2v2v2 = false;
    bool IsTeamSpawn = false;
    std::int32_t TeamSpawnNumber = 0;
    std::int32_t SlotNumber = 0;

    bool IsUsed() const { return _isUsed; }
    void Use();
    void Free();
    // Serves a request for a team's point (number n), or for a point of no team.
    bool Suits(bool forTeam, std::int32_t teamSpawnNumber) const;

protected:
    void Start() override;

private:
    Engine::Task<> Register();

    Engine::SyncVar<bool> _isUsed;
};

// The arena's spawner: the spawn points that suit the running mode, handed out on the server.
class Spawner : public Engine::NetworkBehaviour {
    VT_NETWORK_CLASS(Spawner);
    VT_REFLECTABLE(Spawner);

public:
    static Spawner* Instance() { return _instance->Get(); }

    // Where an avatar goes when no point fits; the spawner's own place unless the scene sets one.
    Engine::Ref<Engine::Transform> ExceedTransform;
    std::vector<Engine::Ref<Engine::Transform>> ActiveSpawns;

    // Not guarded: each point registers itself on every peer.
    void RegisterSpawn(Spawn* spawn);
    const std::vector<Engine::Ref<Spawn>>& Spawns() const { return _spawns; }

    // Server.
    Engine::Transform* GetFreeSpawnTransform(bool forTeam, std::int32_t teamSpawnNumber, bool shuffle);
    Engine::Transform* GetRandomSpawnTransform(bool forTeam, std::int32_t teamSpawnNumber);
    std::int32_t GetSlotNumberFromTransform(const Engine::Transform* place);
    void FreeAll();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    static Spawner* GetForReset() { return _instance->Get(); }
    static void SetForReset(Spawner* value) { *_instance = value; }

    Engine::Task<> CollectActiveSpawns();
    void Shuffle();

    static Engine::PerWorld<Engine::Ref<Spawner>> _instance;
    std::vector<Engine::Ref<Spawn>> _spawns;
};

// A marker the scene may carry on objects that stand for spawn checks.
class SpawnChecker : public Engine::MonoBehaviour {};

} // namespace VT
