#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/net/NetworkBehaviour.h"
#include "engine/net/SyncVar.h"
#include "engine/perworld/PerWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/HandlerList.h"
#include "engine/reflect/Reflect.h"
#include "engine/tasks/Task.h"
#include "match/session/MatchEventRecords.h"
#include "match/session/damage/DamageParts.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class GameObject;
class Transform;
} // namespace Engine

namespace VT {

namespace DataContainers {
class AirdropData;
}
namespace Gameplay::Model {
class DamageAgent;
}

// A supply box the server drops onto the arena: a timed descent during which it cannot be hurt, then a
// breakable target. The player who breaks it draws the tempest, which on arrival opens that player's super
// ability offer. Boxes are pooled and reused; clients follow the synchronised flags and the calls and replay
// the current state when they join late.
class Airdrop : public Engine::NetworkBehaviour, public Gameplay::Model::IAirdropBox {
    VT_NETWORK_CLASS(Airdrop);
    VT_REFLECTABLE(Airdrop);

public:
    using BoxEvent = Engine::Event<void(Airdrop* box)>;

    // Class-wide, per match (reset with the match's statics).
    static BoxEvent& OnStartSpawn() { return *_onStartSpawn; }
    static BoxEvent& OnEndSpawn() { return *_onEndSpawn; }
    static BoxEvent& OnDestroyEvent() { return *_onDestroyEvent; }
    static BoxEvent& OnCreated() { return *_onCreated; }
    static std::vector<Engine::Ref<Airdrop>>& Airdrops() { return *_airdrops; }

    Engine::Event<void(Engine::Vector3 position)> OnSpawnInitiate;
    Engine::Event<void()> OnDestinationReached;
    Engine::Event<void()> OnDestroyAirdrop;
    BoxEvent OnDisableGameObject;
    Engine::Event<void()> OnTempestDestinationBegin;
    Engine::Event<void()> OnTempestDestinationReached;

    // Template settings.
    Engine::Ref<Engine::GameObject> _tempestTransition;
    float _targetYPosition = 0.3F;
    int _raycastLayers = 0;
    float _boxcastSize = 1.0F;
    float _disableDelay = 0.45F;
    float _fallSpeed = 1.0F;
    static constexpr float TempestSpeed = 8.0F;

    Engine::SyncVar<float> SpawnDuration{8.0F};

    std::int32_t Index() const { return _index; }
    float ElapsedTime() const { return _elapsedTime; }
    Gameplay::Model::DamageAgent* DamageAgent() const { return _damageAgent.Get(); }
    bool ReadyToCapture() const;
    bool Spawned() const { return _spawned; }
    bool Died() const { return _died; }
    bool DestinationReached() const { return _destinationReached; }
    bool TempestFlying() const { return _tempestFly; }

    // Server: starts a descent with these hit points, for the airdrop setting of that number.
    void Spawn(std::int32_t healthPoints, std::int32_t index);

    void RpcSpawn(Engine::Vector3 position);
    void RpcSpawnRelease();
    void RpcTurnOff();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Land();
    void StartDescent(const Engine::Vector3& position);
    void Died(const Gameplay::Model::DeathData& data);
    void FlyTempest(float deltaTime);
    Engine::Task<> Sink();
    void Freeze(Engine::RigidbodyConstraints constraints);

    static Engine::PerWorld<BoxEvent> _onStartSpawn;
    static Engine::PerWorld<BoxEvent> _onEndSpawn;
    static Engine::PerWorld<BoxEvent> _onDestroyEvent;
    static Engine::PerWorld<BoxEvent> _onCreated;
    static Engine::PerWorld<std::vector<Engine::Ref<Airdrop>>> _airdrops;

    Engine::SyncVar<bool> _spawned;
    Engine::SyncVar<bool> _died;
    Engine::SyncVar<bool> _spawnReleased;
    Engine::SyncVar<bool> _destinationReached;
    Engine::SyncVar<std::int32_t> _index;

    float _elapsedTime = 0;
    bool _tempestFly = false;
    Engine::Ref<Engine::GameObject> _target;
    std::uint32_t _attackerId = 0;
    Engine::RigidbodyConstraints _constraints = Engine::RigidbodyConstraints::None;
    Engine::Ref<Gameplay::Model::DamageAgent> _damageAgent;
};

// Knocks the players near a landing box away (server).
class PushOnDrop : public Engine::MonoBehaviour {
public:
    float _radius = 6.0F;
    float _force = 10000.0F;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Push();
    Engine::Ref<Airdrop> _airdrop;
};

// Decides from the airdrop balance record when boxes fall, how many may exist at once, their hit points and
// their mass; keeps the pool of boxes. Server only; clients hear the delays and the spawns.
class AirdropSpawner : public Engine::NetworkBehaviour {
    VT_NETWORK_CLASS(AirdropSpawner);
    VT_REFLECTABLE(AirdropSpawner);

public:
    static constexpr int POOL_COUNT = 2;
    static AirdropSpawner* Instance() { return _instance->Get(); }

    Engine::Event<void(float seconds)> OnDelayTimerActivate;
    Engine::Event<void(Airdrop* box)> OnAirdropSpawned;
    // The networked template of a box.
    std::string BoxTemplate;
    Engine::SyncVar<float> DelayTimer{60.0F};

    std::int32_t CurrentIndex() const { return _currentIndex; }
    std::int32_t CurrentCount() const { return _currentCount; }
    float InitialDelay() const { return INITIAL_DELAY; }

    // Developer entry: a box at once, leaving the count and the setting number alone.
    void SpawnAirdropCheat(const std::string& id);

    void RpcUpdateSpawnDelay(float delay);
    void RpcAirdropSpawned(std::uint32_t boxId, float index);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    Engine::Task<> StartUp();
    Engine::Task<> Schedule(float extraDelay);
    void SpawnOne();
    Airdrop* CreateBox();

    static Engine::PerWorld<Engine::Ref<AirdropSpawner>> _instance;

    std::deque<Engine::Ref<Airdrop>> _airdrops;
    float _elapsedTime = 0;
    std::int32_t _currentIndex = 0;
    std::int32_t _currentCount = 0;
    std::int32_t COUNT_LIMIT = 1;
    float INITIAL_DELAY = 60;
    bool _initialized = false;
    std::shared_ptr<DataContainers::AirdropData> data;
};

} // namespace VT
