#pragma once

// The swap projectile: a hit avatar (friend or foe) is sent to where the caster stood at the launch and the
// caster to where the hit avatar stood; a hit enemy also loses its casts; a hit enemy object changes places
// with the caster too. A flight that ends without such a hit sends the caster alone to where it stopped, or
// to the nearest point towards the caster that is not over forbidden ground. The server decides and
// teleports; clients get two calls for the presentation.

#include "match/spells/projectiles/ProjectileModel.h"

#include <cstdint>
#include <optional>

namespace VT::Gameplay::Model {

class SwapProjectileModel : public Abilities::ProjectileModel {
    VT_NETWORK_CLASS(SwapProjectileModel);

public:
    // The layer of the ground a caster may not land on (holes, water); the template's mask default.
    static constexpr int SceneBoundsLayer = 20;
    // How far above a point the forbidden-ground test starts, and how far down it looks.
    static constexpr float GroundProbeHeight = 2.0F;
    static constexpr float GroundProbeLength = 3.0F;

    Engine::Event<void(Engine::Vector3 from, Engine::Vector3 to)> OnSwap;
    Engine::Event<void(std::uint32_t playerId)> OnSwapInitial;

    // Template value.
    int _sceneBoundsMask = 1 << SceneBoundsLayer;

    // Where a flight that ends here without a swap partner sends a caster standing at `owner`; none when
    // every whole step back towards the caster is over forbidden ground.
    std::optional<Engine::Vector3> LandingPoint(Engine::Vector3 end, Engine::Vector3 lastSmallWall,
                                                Engine::Vector3 owner) const;

    void RpcOnSwap(Engine::Vector3 from, Engine::Vector3 to);
    void RpcOnSwapInitial(std::uint32_t target);

protected:
    void Reset() override;
    void CommonDestroy(bool explode) override;
    void OnProjectileReflected() override;
    void OnProjectileCollision(Engine::Collider& other) override;
    void OnHitFriendly(DamageAgent& agent) override;
    void OnAttack(DamageAgent& attacked, std::int32_t damage, bool push, bool destroy) override;

private:
    bool OverForbiddenGround(Engine::Vector3 point) const;
    void Swap();
    // The avatar stops and is teleported there the next frame (its own routine, outliving the flight).
    void StartSwap(VT::Player& avatar, Engine::Vector3 destination);
    void StartObjectMove(DamageAgent& unit, Engine::Vector3 destination);

    bool _isAttacked = false;
    Engine::Vector3 _castPosition;
    Engine::Vector3 _attackedPlayerPosition;
    Engine::Vector3 _lastCollisionWithSmallWall;
};

} // namespace VT::Gameplay::Model
