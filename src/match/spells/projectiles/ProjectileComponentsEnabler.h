#pragma once

// Switches a projectile template's physical presence (body, collider, rigid-body synchroniser) on and off
// as one unit on the server and every client, runs the template's start and end callbacks, and parks a
// switched-off object out of the playing field. A freshly spawned projectile starts switched off on clients.

#include "engine/core/Ref.h"
#include "engine/net/NetworkBehaviour.h"
#include "engine/tasks/Task.h"

#include <functional>
#include <vector>

namespace Engine {
class Collider;
class Rigidbody;
} // namespace Engine

namespace VT {
class SyncRigidbody;
}

namespace VT::Gameplay::Abilities {

class ProjectileComponentsEnabler : public Engine::NetworkBehaviour {
    VT_NETWORK_CLASS(ProjectileComponentsEnabler);

public:
    // How long a switched-off object stays in place, and how far along x it is then moved.
    static constexpr float ParkDelay = 3.0F;
    static constexpr float ParkDistance = 300.0F;

    // Set on the template.
    std::vector<std::function<void()>> OnStart;
    std::vector<std::function<void()>> OnEnd;

    void SetComponentsEnabled(bool enabled, bool initial);
    Engine::Task<> MoveFromScreen();

    void RpcSetComponentsEnabled(bool enabled, bool initial);

protected:
    void Awake() override;
    void Start() override;

private:
    Engine::Ref<Engine::Rigidbody> _rigidbody;
    Engine::Ref<Engine::Collider> _collider;
    Engine::Ref<SyncRigidbody> _syncRigidbody;
};

} // namespace VT::Gameplay::Abilities
