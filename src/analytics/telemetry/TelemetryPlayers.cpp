/*
 * Turns net ids into avatars and avatars into their parts, and holds the time and assist rules the
 * loggers share. The parts are raw pointers that the caller does not own and must check for null.
 */
#include "analytics/telemetry/TelemetryPlayers.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "match/arena/ManaBehaviour.h"
#include "match/arena/Movement.h"
#include "match/combat/ModifiersBehaviour.h"
#include "match/combat/hand/AbilitiesBehaviour.h"
#include "match/session/GameSession.h"
#include "match/session/Player.h"
#include "match/session/PlayerAttackBehaviour.h"
#include "match/session/damage/DamageAgent.h"

#include <algorithm>
#include <cmath>

namespace VT::Gameplay::Model::Telemetry {

Player* PlayerOf(std::uint32_t netId) {
    return netId == 0 ? nullptr : Player::GetPlayerByNetID(netId);
}

std::int32_t SlotOf(const Player& player) {
    return player.PlayerIndex.Get();
}

DamageAgent* AgentOf(const Player& player) {
    // The cast gives null when the part is unset or of another class.
    return dynamic_cast<DamageAgent*>(player.DamageAgent.Get());
}

ModifiersBehaviour* ModifiersOf(const Player& player) {
    return dynamic_cast<ModifiersBehaviour*>(player.ModifiersBehaviour.Get());
}

ManaBehaviour* ManaOf(const Player& player) {
    return dynamic_cast<ManaBehaviour*>(player.ManaBehaviour.Get());
}

AbilitiesBehaviour* HandOf(const Player& player) {
    return dynamic_cast<AbilitiesBehaviour*>(player.AbilitiesBehaviour.Get());
}

PlayerAttackBehaviour* AttackOf(const Player& player) {
    return player.gameObject().GetComponent<PlayerAttackBehaviour>();
}

Movement* MovementOf(const Player& player) {
    return player.gameObject().GetComponent<Movement>();
}

Engine::Vector3 PositionOf(const Player& player) {
    return player.transform().position();
}

float ElapsedMatchSeconds(const GameSession& session) {
    // The states are compared by their order: one before InProgress has no elapsed time.
    if (session.State.Get() < GameSessionState::InProgress) {
        return 0;
    }
    // With 300 s in full and 180 s left this is 120; a remainder above the full time gives 0.
    return std::max(0.0F, session.FullGameDuration.Get() - session.RemainGameDuration.Get());
}

std::int32_t RoundedSeconds(double seconds) {
    // In the default rounding mode 2.5 gives 2 and 3.5 gives 4.
    return static_cast<std::int32_t>(std::nearbyint(seconds));
}

bool IsAssist(std::int64_t damage, double fullHealth) {
    // The first test keeps a zero health out of the division. Of 100 health, 20 damage counts and
    // 19 does not.
    return fullHealth > 0 && static_cast<double>(damage) / fullHealth >= AssistShare;
}

} // namespace VT::Gameplay::Model::Telemetry
