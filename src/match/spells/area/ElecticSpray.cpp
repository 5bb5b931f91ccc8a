/*
 * Steers particles towards a networked target. The spray turns the synced id into a local object
 * and hands that object's transform to the attractors it collected in Awake; each attractor then
 * rewrites its particles' velocities every frame. An attractor without a point or a particle
 * system leaves the particles alone.
 */
#include "match/spells/area/ElecticSpray.h"

#include "core/net/NetworkPeers.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/NetworkServer.h"

#include <span>

namespace VT {

VT_NETWORK_DESCRIBE(ElecticSpray, Engine::NetworkBehaviour) {
    t.SyncVar("TargetId", &ElecticSpray::TargetId);
}

void ParticlesAttract::Awake() {
    _particleSystem = GetComponent<Engine::ParticleSystem>();
    if (const Engine::ParticleSystem* system = _particleSystem.Get()) {
        _particles.resize(static_cast<std::size_t>(system->main().maxParticles));
    }
}

void ParticlesAttract::Update() {
    Engine::Transform* point = AttractionPoint.Get();
    Engine::ParticleSystem* system = _particleSystem.Get();
    if (!point || !system) {
        return;
    }
    const int count = system->GetParticles(_particles);
    // Brought into the system's local space, because the loop subtracts particle positions from it
    // as local ones.
    const Engine::Vector3 local = system->transform().InverseTransformPoint(point->position());
    for (int i = 0; i < count; ++i) {
        Engine::ParticleSystem::Particle& particle = _particles[static_cast<std::size_t>(i)];
        // Replaces the velocity outright, so the pace is Speed at any distance: from the origin to
        // (3, 0, 4) at Speed 1 it is (0.6, 0, 0.8).
        particle.velocity = (local - particle.position).normalized() * Speed;
    }
    system->SetParticles(std::span<const Engine::ParticleSystem::Particle>(_particles.data(), count));
}

void ElecticSpray::Awake() {
    NetworkBehaviour::Awake();
    for (ParticlesAttract* attract : GetComponentsInChildren<ParticlesAttract>(true)) {
        _particlesAttracts.emplace_back(attract);
    }
}

void ElecticSpray::Update() {
    const std::uint32_t id = TargetId.Get();
    // An empty target is looked up again each frame, so an object that appears here after its id
    // arrived is still found.
    if (id != _resolvedId || !_target) {
        _resolvedId = id;
        _target = nullptr;
        if (id != 0) {
            // The server's table comes first, so a host resolves the id there and not through its
            // client.
            if (const Engine::NetworkServer* server = NetworkPeers::Server()) {
                _target = server->FindLocalObject(id);
            } else if (const Engine::NetworkClient* client = NetworkPeers::Client()) {
                _target = client->FindLocalObject(id);
            }
        }
    }
    Engine::GameObject* target = _target.Get();
    if (!target) {
        return;
    }
    for (const Engine::Ref<ParticlesAttract>& attract : _particlesAttracts) {
        if (ParticlesAttract* live = attract.Get()) {
            live->AttractionPoint = &target->transform();
        }
    }
}

} // namespace VT
