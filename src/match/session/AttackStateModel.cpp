/*
 * Keeps the separate reasons that stop an avatar from attacking and answers whether an attack is
 * possible now. Each setter goes through one helper, which writes the flag locally and, on the
 * server, also sends the matching client call. The duel stand-up is not a flag: it is asked of the
 * damage agent at each query.
 */
#include "match/session/AttackStateModel.h"

#include "engine/core/GameObject.h"
#include "match/session/PlayerParts.h"

namespace VT::Gameplay::Model {

VT_NETWORK_DESCRIBE(AttackStateModel, Engine::NetworkBehaviour) {
    t.ClientRpc("RpcSetIsBlockedByMelee", &AttackStateModel::RpcSetIsBlockedByMelee);
    t.ClientRpc("RpcSetIsBlockedByAbility", &AttackStateModel::RpcSetIsBlockedByAbility);
    t.ClientRpc("RpcSetIsFrozedByServer", &AttackStateModel::RpcSetIsFrozedByServer);
    t.ClientRpc("RpcSetIsBlockedBySunRay", &AttackStateModel::RpcSetIsBlockedBySunRay);
    t.ClientRpc("RpcSetIsBlockedByTaunt", &AttackStateModel::RpcSetIsBlockedByTaunt);
}

void AttackStateModel::Start() {
    _damageAgent = gameObject().GetComponent<ADamageAgent>();
}

// False until Start has found the damage agent, and false for good on an object without one.
bool AttackStateModel::IsBlockedByResurrecting() const {
    return _damageAgent && _damageAgent->IsDuelResurrecting();
}

bool AttackStateModel::IsAttackingControlled() const {
    return !IsBlockedByMelee && !IsBlockedByAbility && !IsFrozenByServer && !IsBlockedBySunRay && !_isBlockedByTaunt &&
           !IsBlockedByResurrecting();
}

// The flag and the call must belong together, as the clients write whatever flag the call names.
// The call goes out even when the value is unchanged.
void AttackStateModel::Mirror(bool& flag, void (AttackStateModel::*call)(bool), bool value) {
    flag = value;
    if (isServer()) {
        SendRpc(call, value);
    }
}

void AttackStateModel::SetIsBlockedByMelee(bool value) {
    Mirror(IsBlockedByMelee, &AttackStateModel::RpcSetIsBlockedByMelee, value);
}

void AttackStateModel::SetIsBlockedByAbility(bool value) {
    Mirror(IsBlockedByAbility, &AttackStateModel::RpcSetIsBlockedByAbility, value);
}

void AttackStateModel::SetIsFrozedByServer(bool value) {
    Mirror(IsFrozenByServer, &AttackStateModel::RpcSetIsFrozedByServer, value);
}

void AttackStateModel::SetIsBlockedBySunRay(bool value) {
    Mirror(IsBlockedBySunRay, &AttackStateModel::RpcSetIsBlockedBySunRay, value);
}

void AttackStateModel::SetIsBlockedByTaunt(bool value) {
    Mirror(_isBlockedByTaunt, &AttackStateModel::RpcSetIsBlockedByTaunt, value);
}

} // namespace VT::Gameplay::Model
