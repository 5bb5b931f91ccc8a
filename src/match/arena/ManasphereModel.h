#pragma once

#include "engine/core/MonoBehaviour.h"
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
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class Collider;
}

namespace VT {

namespace DataContainers {
class ManasphereData;
}
class Player;

// A mana sphere: inactive until the arena's schedule resets it, then loading, then active and taken by
// touch for one mana. The server decides every pick-up; a refused player's own client is told.
class ManasphereModel : public Engine::NetworkBehaviour, public Engine::ITriggerCallbacks {
    VT_NETWORK_CLASS(ManasphereModel);
    VT_REFLECTABLE(ManasphereModel);

public:
    enum class State : std::int32_t { Inactive = 0, Load = 1, Active = 2, Hide = 3 };

    // Every live sphere of this world, in order of waking.
    static std::vector<Engine::Ref<ManasphereModel>>& ManaSpheres() { return *_manaSpheres; }
    // The refused player's own client: a pick-up was refused.
    static Engine::Event<void()>& OnFailedToPick() { return *_onFailedToPick; }
    // A sphere was taken: the taker's net id and the sphere.
    static Engine::Event<void(std::uint32_t pickerId, ManasphereModel* sphere)>& OnPickup() { return *_onPickup; }
    // The nearest active sphere outside the damage zone; ties go to the first in the list.
    static ManasphereModel* FindClosestActiveManasphere(const Engine::Vector3& position);

    Engine::Event<void(State state)> OnStateChange;
    // Bound by the sphere's template: taken (server), refused (on the refused player's client).
    Engine::Event<void()> OnCollect;
    Engine::Event<void()> OnFailed;

    std::shared_ptr<DataContainers::ManasphereData> _data;

    State SphereState() const { return _state; }
    // Server: takes the sphere for the player; false for a spirit or a player at full mana.
    bool TryConsume(Player& player);
    // Starts loading when the sphere is inactive.
    void Reset();

    void RpcOnPickup(std::uint32_t pickerNetId);
    void RpcOnFailedToPick(std::uint32_t pickerNetId);
    void RpcSetManasphereState(std::uint32_t state);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerStay(Engine::Collider& other) override;

private:
    Engine::Task<> SubscribeToSystem();
    Engine::Task<> Load();
    void SetState(State state);
    bool HandlesTouches() const;
    Player* PlayerOf(Engine::Collider& other) const;

    static Engine::PerWorld<std::vector<Engine::Ref<ManasphereModel>>> _manaSpheres;
    static Engine::PerWorld<Engine::Event<void()>> _onFailedToPick;
    static Engine::PerWorld<Engine::Event<void(std::uint32_t, ManasphereModel*)>> _onPickup;

    Engine::SyncVar<State> _state{State::Inactive};
    Engine::Ref<Engine::Collider> _collider;
    bool _subscribed = false;
};

// The arena's schedule of sphere resets (server): each listed moment of in-progress time, plus five
// seconds, resets every sphere; after the last one the schedule switches itself off.
class ManasphereSystem : public Engine::MonoBehaviour {
    VT_REFLECTABLE(ManasphereSystem);

public:
    static ManasphereSystem* Instance() { return _instance->Get(); }

    Engine::Event<void()> OnResetManaspheres;
    // Seconds of elapsed match time, in order (set by the scene).
    std::vector<float> _resetManaSphereListTime;

    std::int32_t ResetCounter() const { return _resetCounter; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Engine::Task<> Schedule();

    static Engine::PerWorld<Engine::Ref<ManasphereSystem>> _instance;

    std::int32_t _resetCounter = 0;
};

// Creates a number of spheres at random places from a list when the match server starts.
class ManasphereZone : public Engine::NetworkBehaviour {
    VT_NETWORK_CLASS(ManasphereZone);

public:
    // Offsets from the zone's position (their height is taken as it is).
    std::vector<Engine::Vector3> _spherePositions;
    // The sphere's object template.
    std::string _sphereModel;
    std::int32_t _sphereCount = 0;

protected:
    void OnStartServer() override;
};

} // namespace VT
