#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

#include <optional>

namespace Engine {
class Rigidbody;
}

namespace VT::Gameplay::Model {
class MeleeBehaviourModel;
class ModifiersBehaviour;
} // namespace VT::Gameplay::Model

namespace VT {

class BotMovement;
class Movement;
class MovementStateModel;
class Player;

// Turns a bot's avatar on the match server: towards its aim point while it attacks, else along its last
// step; yaw only, at most _rotationSpeed degrees a second. Still while the avatar is frozen, dead, turning
// by its own movement, recovering from melee, resurrecting in a duel, feared or stunned.
class BotRotation : public Engine::MonoBehaviour {
public:
    float _rotationSpeed = 450.0F;
    // The attacking aim point while the bot attacks; none otherwise. Written by the bot's attacking.
    std::optional<Engine::Vector3> AttackFocus;

protected:
    void Start() override;
    void Update() override;

private:
    bool MayTurn(const Player& player);

    Engine::Ref<Player> _player;
    // The avatar's parts asked every frame.
    Engine::Ref<MovementStateModel> _state;
    Engine::Ref<Movement> _avatarMovement;
    Engine::Ref<Gameplay::Model::MeleeBehaviourModel> _melee;
    Engine::Ref<Gameplay::Model::ModifiersBehaviour> _modifiers;
    Engine::Ref<BotMovement> _movement;
    Engine::Ref<Engine::Rigidbody> _rigidbody;
};

} // namespace VT
