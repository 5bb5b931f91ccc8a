#pragma once

// Particles that stream towards a target: each attractor steers its particle system's particles to its
// attraction point, and the networked spray points every attractor below it at the object the server names.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/net/NetworkBehaviour.h"
#include "engine/net/SyncVar.h"
#include "engine/render/ParticleSystem.h"

#include <cstdint>
#include <vector>

namespace Engine {
class GameObject;
class Transform;
} // namespace Engine

namespace VT {

class ParticlesAttract : public Engine::MonoBehaviour {
public:
    // None: the particles fly as they are.
    Engine::Ref<Engine::Transform> AttractionPoint;
    float Speed = 1;

    Engine::ParticleSystem* ParticleSystem() const { return _particleSystem.Get(); }

protected:
    void Awake() override;
    void Update() override;

private:
    Engine::Ref<Engine::ParticleSystem> _particleSystem;
    // Sized once to the system's most particles.
    std::vector<Engine::ParticleSystem::Particle> _particles;
};

class ElecticSpray : public Engine::NetworkBehaviour {
    VT_NETWORK_CLASS(ElecticSpray);

public:
    // Written by the server: the net id of the object the spray streams to (0: none).
    Engine::SyncVar<std::uint32_t> TargetId;

    Engine::GameObject* Target() const { return _target.Get(); }
    const std::vector<Engine::Ref<ParticlesAttract>>& Attractors() const { return _particlesAttracts; }

protected:
    void Awake() override;
    void Update() override;

private:
    Engine::Ref<Engine::GameObject> _target;
    // The id the cached target was found for: a changed id is looked up again.
    std::uint32_t _resolvedId = 0;
    std::vector<Engine::Ref<ParticlesAttract>> _particlesAttracts;
};

} // namespace VT
