#pragma once

// The arcane bolt: a single shot whose caster alternates between a normal and a boosted state. A bolt that
// hits flips the state, a miss and the caster's death or knock-down clear it; a boosted bolt deals the card's
// damage times its critical multiplier. The state is the caster's (kept per match in the server's world),
// so it survives the card leaving the hand; it is emptied when the match ends and by a soft reset.

#include "engine/net/SyncVar.h"
#include "engine/perworld/PerWorld.h"
#include "engine/reflect/Reflect.h"
#include "match/session/MatchEventRecords.h"
#include "match/spells/projectiles/PooledProjectileAbility.h"

#include <cstdint>
#include <map>

namespace VT {
class GameSession;
}

namespace VT::Gameplay::Abilities {

class ProjectileModel;

class ArcaneBoltAbility : public BasicProjectileAbility {
    VT_NETWORK_CLASS(ArcaneBoltAbility);
    VT_REFLECTABLE(ArcaneBoltAbility);

public:
    using BoostMap = std::map<std::uint32_t, bool>;
    static constexpr const char* BOOSTED_ID = "200060_2";

    // Server: the boost state per caster net id, of this world's match.
    static BoostMap& PLAYER_BOOST_STATUS_DICT() { return *_playerBoostStatus; }

    Engine::Event<void(bool boosted)> OnTogglePowerUp;
    // Clients: the caster's boost state.
    Engine::SyncVar<bool> _isBoosted;

    // The spell belongs to a mirror-image turret (set by the turret): its bolts read the caster's state but
    // never change it.
    bool IsMirrorImageVersion = false;

    bool IsBoosted() const;
    void IsBoosted(bool value);
    float BoostedMultiplier();
    std::int32_t Damage() override;
    void Shoot(Engine::Vector3 position, Engine::Vector3 targetPosition, Engine::Vector3 direction) override;

    void TogglePowerUp(DestroyData data);
    void OnBoltReflected();
    void OnPlayerDied(const Gameplay::Model::DeathData& data);
    void RpcSetBoosted(bool isPoweredUp);

protected:
    Engine::Task<> Initialize() override;
    void OnDestroy() override;

private:
    void Forget();
    void OnMatchFinished();
    const std::string& IconFor(bool boosted) const;

    static Engine::PerWorld<BoostMap> _playerBoostStatus;

    Engine::Ref<ProjectileModel> _previousProjectile;
    Engine::Ref<VT::Player> _watchedOwner;
    Engine::Ref<GameSession> _session;
    bool _wasServer = false;
};

} // namespace VT::Gameplay::Abilities
