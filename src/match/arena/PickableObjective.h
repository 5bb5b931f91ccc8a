#pragma once

#include "engine/core/Ref.h"
#include "engine/net/NetworkBehaviour.h"
#include "engine/net/SyncVar.h"
#include "engine/physics/PhysicsCallbacks.h"

#include <cstdint>
#include <string>

namespace VT {

namespace Gameplay::Model {
class DamageAgent;
}

// An item a player takes by touching it (server): taken once, then removed from every peer.
class PickableObjective : public Engine::NetworkBehaviour, public Engine::ITriggerCallbacks {
    VT_NETWORK_CLASS(PickableObjective);

public:
    bool Used() const { return _used; }

protected:
    void OnTriggerEnter(Engine::Collider& other) override;

private:
    bool _used = false;
};

// The items an avatar carries; on the avatar's death the server drops every one of them around its body.
class PickableObjectivesManager : public Engine::NetworkBehaviour {
    VT_NETWORK_CLASS(PickableObjectivesManager);

public:
    // The networked template of a dropped item.
    std::string ItemTemplate;

    std::int32_t PickablesCount() const { return _pickablesCount; }
    void PickablesCount(std::int32_t value) { _pickablesCount = value; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void OnDie();

    Engine::SyncVar<std::int32_t> _pickablesCount;
    Engine::Ref<Gameplay::Model::DamageAgent> _agent;
};

} // namespace VT
