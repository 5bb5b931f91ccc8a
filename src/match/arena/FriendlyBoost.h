#pragma once

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tasks/Task.h"

#include <cstdint>
#include <string>
#include <vector>

namespace VT {

class Player;
class FriendlyBoost;

// The dead-boost visuals of an avatar: at its death an orb flies from its body to each living ally, and an
// arriving orb lights particle effects in the ally's hands. Changes no match state.
class FriendlyBoostManager : public Engine::MonoBehaviour {
public:
    // The object template of the effect placed in each hand.
    std::string ParticleTemplate;
    // The orbs this avatar can send, each once (set by the avatar's template).
    std::vector<Engine::Ref<FriendlyBoost>> _friendlyBoostPool;

    const std::vector<Engine::Ref<Engine::ParticleSystem>>& BoostParticles() const { return _boostParticles; }

    // Bound by the avatar's template to its rig set-up, its death and its shut-down.
    void OnRigChanged(Engine::Transform& rigRoot);
    void Die();
    void DisableVisuals();
    // Plays (unless the avatar is a spirit) or stops and clears the hand effects.
    void BoostVisualActive(bool active);

protected:
    void Awake() override;

private:
    std::vector<Engine::Ref<Engine::ParticleSystem>> _boostParticles;
    bool _disabled = false;
    Engine::Ref<VT::Player> _player;
};

// One orb of the dead-boost visuals.
class FriendlyBoost : public Engine::MonoBehaviour {
public:
    static constexpr const char* SoundEvent = "event:/PLAYER/death/spirit_deadally_fly";
    static constexpr float Speed = 8.0F;
    static constexpr float CueDistance = 2.0F;
    static constexpr float ArriveDistance = 0.1F;
    static constexpr float RemoveDelay = 2.0F;

    // The orb's visible effect (set by its template).
    Engine::Ref<Engine::GameObject> _particle;

    // Sends the orb from the owner's avatar to the target's.
    void FlyToPlayer(std::uint32_t ownerId, std::uint32_t targetId);
    bool IsFlying() const { return _fly; }
    bool HasArrived() const { return destroyed; }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Arrive();
    Engine::Task<> RemoveLater();
    void Remove();

    Engine::Ref<VT::Player> _target;
    bool _fly = false;
    Engine::EventInstance _soundEvent;
    bool _soundPlayed = false;
    bool destroyed = false;
};

} // namespace VT
