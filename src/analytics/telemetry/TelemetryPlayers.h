#pragma once

// What the match server's telemetry reads of an avatar: found by net id, its slot, parts and position. Each
// look-up is a read of what the match keeps; none allocates.

#include "engine/math/Vector3.h"

#include <cstdint>

namespace VT {
class GameSession;
class Movement;
class Player;
namespace Gameplay::Model {
class AbilitiesBehaviour;
class DamageAgent;
class ModifiersBehaviour;
class PlayerAttackBehaviour;
} // namespace Gameplay::Model
class ManaBehaviour;
} // namespace VT

namespace VT::Gameplay::Model::Telemetry {

// The most players of one match, bots included: the slots are 0 to MaxSlots - 1.
inline constexpr int MaxSlots = 7;

Player* PlayerOf(std::uint32_t netId);
// The avatar's slot (its player index); -1 before the session gave it one.
std::int32_t SlotOf(const Player& player);
DamageAgent* AgentOf(const Player& player);
ModifiersBehaviour* ModifiersOf(const Player& player);
ManaBehaviour* ManaOf(const Player& player);
AbilitiesBehaviour* HandOf(const Player& player);
PlayerAttackBehaviour* AttackOf(const Player& player);
Movement* MovementOf(const Player& player);
// The avatar's model position in the world.
Engine::Vector3 PositionOf(const Player& player);
// The fight's seconds so far: the mode's full game time less what remains, 0 before the fight.
float ElapsedMatchSeconds(const GameSession& session);
// Halves to even.
std::int32_t RoundedSeconds(double seconds);
// A share of the victim's full health that makes an assist: at least a fifth, of a full health above 0.
inline constexpr double AssistShare = 0.2;
bool IsAssist(std::int64_t damage, double fullHealth);

} // namespace VT::Gameplay::Model::Telemetry
