#pragma once

// A bolt effect that jumps between enemy avatars: it grows from a start point to a target avatar, bursts
// there, and after a short pause jumps on to the weakest visible enemy near the last one, three avatars in
// all. It only draws and remembers whom it reached: no damage, no game state. The server starts it; every
// peer grows it and chooses the later jumps itself from the same inputs.

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/net/NetworkBehaviour.h"
#include "engine/net/SyncVar.h"
#include "engine/tasks/Task.h"

#include <cstdint>
#include <vector>

namespace Engine {
class CapsuleCollider;
class GameObject;
class ParticleSystem;
class Transform;
} // namespace Engine

namespace VT {
class Player;
}

namespace VT::Gameplay::Abilities {

class Lightning : public Engine::NetworkBehaviour {
    VT_NETWORK_CLASS(Lightning);

public:
    static constexpr std::size_t MaxTargets = 3;
    // Where an idle bolt is parked.
    static constexpr Engine::Vector3 HiddenPosition{300, 0, 0};

    // The bolt's parts (template settings).
    Engine::Ref<Engine::Transform> _lightning;
    Engine::Ref<Engine::ParticleSystem> _explodeParticle;
    Engine::Ref<Engine::CapsuleCollider> _collider;
    Engine::Ref<Engine::Transform> _pointHeadOfLightning;
    Engine::Ref<Engine::Transform> _headOfLightning;

    // A template with its parts: the body along the object's forward, its tip at the body's local x 1.
    static void BuildTemplate(Engine::GameObject& root);

    VT::Player* Target() const { return _target.Get(); }
    float Radius() const { return _radius; }
    void Radius(float value) { _radius = value; }
    // The avatars reached since the component was last enabled, in order.
    std::vector<VT::Player*> PlayersAttacked() const;
    bool IsGrowing() const { return _startAnim; }

    // Server: starts the bolt here and on every client.
    void Use(std::uint32_t ownerId, std::uint32_t targetId, Engine::Vector3 from);
    void Init(std::uint32_t ownerId, std::uint32_t targetId, Engine::Vector3 from);
    void Refresh();
    void Scan();
    void Hide();

    void RpcInit(std::uint32_t ownerId, std::uint32_t targetId, Engine::Vector3 from);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void ShowParts(bool shown);
    Engine::Task<> AfterLanding(bool last);

    Engine::Ref<VT::Player> _owner;
    Engine::Ref<VT::Player> _target;
    bool _startAnim = false;
    Engine::SyncVar<float> _radius;
    Engine::Vector3 _from;
    std::vector<Engine::Ref<VT::Player>> _playersAttacked;
};

} // namespace VT::Gameplay::Abilities
