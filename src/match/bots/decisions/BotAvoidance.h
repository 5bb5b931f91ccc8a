#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/perworld/PerWorld.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/TaskScheduler.h"
#include "match/session/MatchEventRecords.h"
#include "match/spells/BotSpellInterfaces.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace VT::DataContainers::AI {
class BotAvoidanceData;
}
namespace VT::Gameplay::Model {
class DamageAgent;
}
namespace VT::Gameplay::Abilities {
class AbilityModel;
}
namespace VT {
class Player;
}

namespace VT {

// A danger zone on a spell object that bots keep out of. Every component registers in one list of the world
// once started (when the bots' data holder exists); only the server's copies stay enabled. While Active it
// answers whether an agent is in its zone and which way that agent should flee.
class BotAvoidanceTarget : public Engine::MonoBehaviour {
public:
    static std::vector<Engine::Ref<BotAvoidanceTarget>>& AvoidanceTargets() { return *_avoidanceTargets; }

    std::shared_ptr<DataContainers::AI::BotAvoidanceData> _data;
    // The player owning the spell object; 0 until known or without such a player.
    std::uint32_t OwnerID = 0;

    virtual bool Active() const { return _active; }
    virtual void Active(bool value) { _active = value; }
    virtual bool IsInDangerZone(const Gameplay::Model::DamageAgent& /*agent*/) const { return false; }
    virtual Engine::Vector3 DirectionToAvoidFromPosition(const Engine::Vector3& position) const { return position; }

protected:
    void Start() override;
    void OnDestroy() override;

    float AvoidDistance() const;
    float LinearAvoidDistance() const;
    // The agent is not on the team of the owner.
    static bool IsOtherTeam(const Gameplay::Model::DamageAgent& agent, std::uint32_t ownerId);
    static std::uint32_t AgentNetId(const Gameplay::Model::DamageAgent& agent);
    static Engine::Vector3 AgentPosition(const Gameplay::Model::DamageAgent& agent);
    // The owner's network id as the spell object itself knows it, for when no user's authority names a
    // session player (a spell made before its owner joined the session's players); 0 when it knows none.
    virtual std::uint32_t KnownOwnerId() const { return 0; }

private:
    Engine::Task<> Register();
    static Engine::PerWorld<std::vector<Engine::Ref<BotAvoidanceTarget>>> _avoidanceTargets;
    bool _active = false;
};

// The base of the members that watch the ability on their object (its cast events).
class AbilityAvoidance : public BotAvoidanceTarget {
protected:
    void Awake() override;
    void OnDestroy() override;
    // The ability's owner.
    std::uint32_t KnownOwnerId() const override { return AbilityOwnerId(); }
    virtual void OnBeforeCast(Gameplay::Abilities::CastData data) = 0;
    virtual void OnAfterCast() {}
    Gameplay::Abilities::AbilityModel* Ability() const { return _ability.Get(); }
    std::uint32_t AbilityOwnerId() const;
    const Player* AbilityOwner() const;
    // The ability's owner's position (zero without one).
    Engine::Vector3 OwnerPosition() const;
    // Active again for `seconds` from now, whatever ran before.
    void ActivateFor(float seconds);

private:
    void BeforeCastHandler(Gameplay::Abilities::CastData data) { OnBeforeCast(data); }
    void AfterCastHandler() { OnAfterCast(); }
    Engine::Task<> DeactivateAfter(float seconds);
    Engine::Ref<Gameplay::Abilities::AbilityModel> _ability;
    Engine::TaskHandle _timer;
    bool _subscribed = false;
};

// An area cast: dangerous from its cast until it ends, around its target point, to the caster's enemies.
class AOEAvoidance : public AbilityAvoidance {
public:
    bool IsInDangerZone(const Gameplay::Model::DamageAgent& agent) const override;
    Engine::Vector3 DirectionToAvoidFromPosition(const Engine::Vector3& position) const override;

protected:
    void OnBeforeCast(Gameplay::Abilities::CastData data) override;
    void OnAfterCast() override { Active(false); }
    Engine::Vector3 _position;
};

// Like an area cast, but for a fixed time after each cast.
class TimedAvoidance : public AOEAvoidance {
public:
    float _timedAvoidanceDuration = 5.0F;

protected:
    void OnBeforeCast(Gameplay::Abilities::CastData data) override;
    void OnAfterCast() override {}
};

// Around the caster, for a fixed time after each cast.
class PlayerAvoidance : public AbilityAvoidance {
public:
    float _duration = 5.0F;
    bool IsInDangerZone(const Gameplay::Model::DamageAgent& agent) const override;
    Engine::Vector3 DirectionToAvoidFromPosition(const Engine::Vector3& position) const override;

protected:
    void OnBeforeCast(Gameplay::Abilities::CastData data) override;
};

// A channel (life drain, star beam): around the caster, only for the channel's current target.
class ChannelAvoidance : public AbilityAvoidance {
public:
    // The star beam spares a target friendly to its owner; the life drain does not ask.
    bool _spareFriendlyTarget = false;
    bool IsInDangerZone(const Gameplay::Model::DamageAgent& agent) const override;
    Engine::Vector3 DirectionToAvoidFromPosition(const Engine::Vector3& position) const override;

protected:
    void OnBeforeCast(Gameplay::Abilities::CastData /*data*/) override { Active(true); }
    void OnAfterCast() override { Active(false); }
};
using LifeDrainAvoidance = ChannelAvoidance;
class StarBeamAvoidance : public ChannelAvoidance {
public:
    StarBeamAvoidance() { _spareFriendlyTarget = true; }
};

// A laser: the 10 m line ahead of its owner, while it fires.
class LaserShotAvoidance : public AbilityAvoidance {
public:
    static constexpr float LaserLength = 10.0F;
    bool Active() const override;
    using AbilityAvoidance::Active;
    bool IsInDangerZone(const Gameplay::Model::DamageAgent& agent) const override;
    Engine::Vector3 DirectionToAvoidFromPosition(const Engine::Vector3& position) const override;

protected:
    void OnBeforeCast(Gameplay::Abilities::CastData /*data*/) override {}

private:
    void Segment(Engine::Vector3& from, Engine::Vector3& to) const;
};

// A moving object: the 40 m line ahead along its motion, while it moves.
class LinearProjectileAvoidance : public BotAvoidanceTarget {
public:
    static constexpr float AheadDistance = 40.0F;
    static constexpr float MovingThreshold = 0.00001F;
    bool IsInDangerZone(const Gameplay::Model::DamageAgent& agent) const override;
    Engine::Vector3 DirectionToAvoidFromPosition(const Engine::Vector3& position) const override;

protected:
    void Awake() override;
    void FixedUpdate() override;

private:
    Engine::Vector3 _direction;
    Engine::Vector3 _oldPosition;
    std::uint64_t _oldPlacement = 0; // the transform's placement stamp when _oldPosition was read
};

// A chain lightning's projectile: around its current target point, for everyone.
class ChainLightingAvoidance : public BotAvoidanceTarget {
public:
    bool Active() const override;
    using BotAvoidanceTarget::Active;
    bool IsInDangerZone(const Gameplay::Model::DamageAgent& agent) const override;
    Engine::Vector3 DirectionToAvoidFromPosition(const Engine::Vector3& position) const override;

private:
    const IBotChainLightningDanger* Projectile() const;
};

// A sun ray's projectile: around it, only for its target.
class SunRayAvoidance : public BotAvoidanceTarget {
public:
    bool Active() const override;
    using BotAvoidanceTarget::Active;
    bool IsInDangerZone(const Gameplay::Model::DamageAgent& agent) const override;
    Engine::Vector3 DirectionToAvoidFromPosition(const Engine::Vector3& position) const override;

private:
    const IBotSunRayDanger* Projectile() const;
};

} // namespace VT
