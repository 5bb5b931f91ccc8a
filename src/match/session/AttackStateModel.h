#pragma once

#include "engine/core/Ref.h"
#include "engine/net/NetworkBehaviour.h"

namespace VT {
class ADamageAgent;
}

namespace VT::Gameplay::Model {

// The reasons an avatar may not attack now. A flag set on a client stays on that client (a player's own
// swing); one set on the server is set there and on every client by a call.
class AttackStateModel : public Engine::NetworkBehaviour {
    VT_NETWORK_CLASS(AttackStateModel);

public:
    bool IsBlockedByMelee = false;
    bool IsBlockedByAbility = false;
    bool IsFrozenByServer = false;
    bool IsBlockedBySunRay = false;
    bool IsBlockedByTaunt() const { return _isBlockedByTaunt; }
    void IsBlockedByTaunt(bool value) { _isBlockedByTaunt = value; }

    // No flag is set and the avatar is not standing up from a duel knock-down.
    bool IsAttackingControlled() const;
    bool IsMeleeControlled() const { return IsAttackingControlled(); }
    bool IsBlockedByResurrecting() const;

    void SetIsBlockedByMelee(bool value);
    void SetIsBlockedByAbility(bool value);
    void SetIsFrozedByServer(bool value);
    void SetIsBlockedBySunRay(bool value);
    void SetIsBlockedByTaunt(bool value);

    void RpcSetIsBlockedByMelee(bool value) { IsBlockedByMelee = value; }
    void RpcSetIsBlockedByAbility(bool value) { IsBlockedByAbility = value; }
    void RpcSetIsFrozedByServer(bool value) { IsFrozenByServer = value; }
    void RpcSetIsBlockedBySunRay(bool value) { IsBlockedBySunRay = value; }
    void RpcSetIsBlockedByTaunt(bool value) { _isBlockedByTaunt = value; }

protected:
    void Start() override;

private:
    // Sets the flag here; the server's setting also reaches every client by the call.
    void Mirror(bool& flag, void (AttackStateModel::*call)(bool), bool value);

    bool _isBlockedByTaunt = false;
    Engine::Ref<ADamageAgent> _damageAgent;
};

} // namespace VT::Gameplay::Model
