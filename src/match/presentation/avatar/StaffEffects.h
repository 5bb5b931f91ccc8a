#pragma once

// On the staff bone of the avatar's current skin: the staff glows while its owner aims (green on the local
// player's own staff, red on the others) and, when the avatar dies, drops with a sound as it lands.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/tasks/Task.h"
#include "match/session/MatchEventRecords.h"

#include <vector>

namespace Engine {
class GameObject;
class ParticleSystem;
class Transform;
} // namespace Engine

namespace VT {

class APlayerAudio;
class Movement;
class Player;
class PlayerModelLinks;

class StaffEffects : public Engine::MonoBehaviour {
public:
    static constexpr float FallTime = 3.0F;
    // Farther than this from the level's centre the staff falls into the water around the arena.
    static constexpr float WaterDistance = 23.0F;

    Engine::Ref<Engine::ParticleSystem> Glow;
    Engine::Color colorGreen{0.2F, 1.0F, 0.3F, 1.0F};
    Engine::Color colorRed{1.0F, 0.2F, 0.2F, 1.0F};
    Engine::Ref<PlayerModelLinks> _playerModelLink;
    Engine::Ref<Player> _player;
    float _dropStuffSoundYPos = 0.51F;
    std::vector<Engine::Ref<Engine::GameObject>> DeactivateOnDie;

    void OnAimingStart();
    void OnAimingStop();

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void OnRigChanged(Engine::Transform* rig);
    void OnDied(const Gameplay::Model::DeathData& data);
    void BindDeath(bool bind);
    Engine::Task<> Fall();

    Engine::Ref<APlayerAudio> _playerAudio;
    Engine::Ref<Movement> _movement;
    bool _rigSubscribed = false;
    bool _deathSubscribed = false;
};

} // namespace VT
