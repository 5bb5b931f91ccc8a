#pragma once

// What the bots read of the spells they keep out of and of the spells that raise their caster's aggression.
// The spells implement these, so that the bots' danger zones and boosters need not see the spell libraries.

#include "engine/math/Vector3.h"
#include "engine/reflect/HandlerList.h"

namespace VT::Gameplay::Model {
class DamageAgent;
}

namespace VT {

// A laser shot.
class IBotLaserDanger {
public:
    virtual ~IBotLaserDanger() = default;
    // True while the laser fires.
    virtual bool IsLaserReleasing() const = 0;
};

// A channel on one unit (life drain, star beam): its current target.
class IBotChannelDanger {
public:
    virtual ~IBotChannelDanger() = default;
    virtual Gameplay::Model::DamageAgent* ChannelTarget() const = 0;
};

// A chain lightning's projectile: while it chains, the point of the unit it jumps to.
class IBotChainLightningDanger {
public:
    virtual ~IBotChainLightningDanger() = default;
    virtual bool IsActive() const = 0;
    virtual Engine::Vector3 CurrentTargetPoint() const = 0;
};

// A sun ray's projectile: alive from its shot until it is destroyed.
class IBotSunRayDanger {
public:
    virtual ~IBotSunRayDanger() = default;
    virtual bool IsShooting() const = 0;
    virtual Gameplay::Model::DamageAgent* RayTarget() const = 0;
};

// A spell whose effect runs for a while after its cast (an arcane missiles volley): its start and its end.
class IBotActivitySource {
public:
    virtual ~IBotActivitySource() = default;
    virtual Engine::Event<void()>& ActivityStarted() = 0;
    virtual Engine::Event<void()>& ActivityEnded() = 0;
};

} // namespace VT
