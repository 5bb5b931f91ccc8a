#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/net/NetworkBehaviour.h"
#include "engine/net/SyncVar.h"
#include "engine/physics/PhysicsCallbacks.h"
#include "engine/reflect/HandlerList.h"
#include "engine/tasks/Task.h"

#include <cstdint>
#include <deque>
#include <set>
#include <string>
#include <vector>

namespace Engine {
class SphereCollider;
}

namespace VT {

class Player;

// One magic box: a circular capture area whose progress rises over the capture duration while players of one
// team only stand in it. The first of them receives the reward when it completes; the box is withdrawn a few
// seconds later. The server decides; clients follow the progress and the calls. A box in the pool or
// withdrawn has no live capture area, and its place reaches clients through the synchronised position.
class MagicBoxPoint : public Engine::NetworkBehaviour, public Engine::ITriggerCallbacks {
    VT_NETWORK_CLASS(MagicBoxPoint);

public:
    Engine::Event<void(MagicBoxPoint* box)> OnLifeCycleRelease;
    Engine::Event<void(Player* player)> OnPlayerCapture;
    // Template bindings.
    Engine::Event<void()> _onInitialize;
    Engine::Event<void()> _onEnable;
    Engine::Event<void()> _onDisable;
    Engine::Event<void()> _onCapture;
    Engine::Event<void(float progress)> _onProgressChange;
    Engine::Event<void(Engine::Vector3 scale)> _onScaleChange;

    float _destroyDelay = 5;

    float CaptureProgress() const { return _captureProgress; }
    bool Captured() const { return _captured; }
    bool Blocked() const { return _block; }
    // Placed and not yet captured: its area counts players.
    bool IsLive() const;
    const std::vector<Engine::Ref<Player>>& Players() const { return _players; }

    // Server.
    void Initialize(float radius, float duration);
    void Spawn();
    void PlaceAt(const Engine::Vector3& position);
    void InvokeDestroy();

    void RpcSetViewRadius(float radius);
    void RpcSetEnable(bool enable);
    void RpcInvokeOnCapture();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;
    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;

private:
    void RecomputeBlock();
    void SetAreaLive(bool live);
    void OnPositionChanged(Engine::Vector3 position);
    Engine::Task<> DestroyLater();

    Engine::SyncVar<float> _captureProgress;
    Engine::SyncVar<Engine::Vector3> _position;

    std::vector<Engine::Ref<Player>> _players;
    std::set<std::uint32_t> _teamBuffer;
    float _captureDuration = 10;
    float _captureRadius = 2;
    bool _block = false;
    bool _captured = false;
    float _timer = 0;
    Engine::Ref<Engine::SphereCollider> _collider;
};

// Places the magic boxes of a match one after another inside the safe area, from a small pool, after the
// delays of the game mode's configuration. Server only.
class MagicBoxPointSpawner : public Engine::NetworkBehaviour {
    VT_NETWORK_CLASS(MagicBoxPointSpawner);

public:
    static constexpr int POOL_COUNT = 2;
    // The networked template of a box.
    std::string BoxTemplate;

    std::size_t RemainingDelays() const { return _spawnQueue.size(); }
    int ActivePointAmount() const { return _activePointAmount; }

protected:
    void Start() override;

private:
    Engine::Task<> StartUp();
    Engine::Task<> PlaceAfter(float delay);
    MagicBoxPoint* CreateBox();
    void OnRelease(MagicBoxPoint* box);
    void OnCapture(Player* player);

    float _radius = 3;
    float _duration = 10;
    std::deque<float> _spawnQueue;
    std::deque<Engine::Ref<MagicBoxPoint>> _points;
    int _activePointAmount = 0;
};

} // namespace VT
