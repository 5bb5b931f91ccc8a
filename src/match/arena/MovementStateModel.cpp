/*
 * Decides whether the player may steer the avatar: one set flag out of eight replicated ones, or a
 * running duel resurrection reported by the damage agent that Start looks up, is enough to block
 * it.
 */
#include "match/arena/MovementStateModel.h"

#include "match/session/PlayerParts.h"

namespace VT {

VT_NETWORK_DESCRIBE(MovementStateModel, Engine::NetworkBehaviour) {
    t.SyncVar("IsBlockedByTutorial", &MovementStateModel::IsBlockedByTutorial);
    t.SyncVar("IsBlockedByMelee", &MovementStateModel::IsBlockedByMelee);
    t.SyncVar("IsBlockedByAbility", &MovementStateModel::IsBlockedByAbility);
    t.SyncVar("IsFrozenByServer", &MovementStateModel::IsFrozenByServer);
    t.SyncVar("IsBlockedByDeath", &MovementStateModel::IsBlockedByDeath);
    t.SyncVar("IsBlockedByLink", &MovementStateModel::IsBlockedByLink);
    t.SyncVar("IsBlockedByTaunt", &MovementStateModel::IsBlockedByTaunt);
    t.SyncVar("IsBlockedByHomingProjectile", &MovementStateModel::IsBlockedByHomingProjectile);
}

void MovementStateModel::Start() {
    _damageAgent = GetComponent<ADamageAgent>();
}

bool MovementStateModel::IsBlockedByResurrecting() const {
    // Without a damage agent, or before Start has found it, the answer is false and the flags
    // alone decide.
    return _damageAgent && _damageAgent->IsDuelResurrecting();
}

bool MovementStateModel::IsMovementControlled() const {
    // The blocks are independent: if melee and taunt are both set, clearing melee still leaves
    // movement blocked.
    return !IsBlockedByTutorial && !IsBlockedByMelee && !IsBlockedByAbility && !IsFrozenByServer && !IsBlockedByDeath &&
           !IsBlockedByLink && !IsBlockedByTaunt && !IsBlockedByHomingProjectile && !IsBlockedByResurrecting();
}

} // namespace VT
