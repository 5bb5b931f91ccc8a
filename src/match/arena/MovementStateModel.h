#pragma once

#include "engine/core/Ref.h"
#include "engine/net/NetworkBehaviour.h"
#include "engine/net/SyncVar.h"

namespace VT {

class ADamageAgent;

// The eight synchronised flags that each block player-driven movement.
class MovementStateModel : public Engine::NetworkBehaviour {
    VT_NETWORK_CLASS(MovementStateModel);

public:
    Engine::SyncVar<bool> IsBlockedByTutorial;
    Engine::SyncVar<bool> IsBlockedByMelee;
    Engine::SyncVar<bool> IsBlockedByAbility;
    Engine::SyncVar<bool> IsFrozenByServer;
    Engine::SyncVar<bool> IsBlockedByDeath;
    Engine::SyncVar<bool> IsBlockedByLink;
    Engine::SyncVar<bool> IsBlockedByTaunt;
    Engine::SyncVar<bool> IsBlockedByHomingProjectile;

    bool IsBlockedByResurrecting() const;
    // No flag set and not duel-resurrecting.
    bool IsMovementControlled() const;

protected:
    void Start() override;

private:
    Engine::Ref<ADamageAgent> _damageAgent;
};

} // namespace VT
