#pragma once

// The base of the spells that tether their caster to one unit for the card's duration and act on it in ticks
// of 0.2 s (the life drain, the star beam). It holds the tether's ends and the break rules they share: the
// duration, the distance, a blocked line of sight, a teleport or knock-down of either end, the caster's spirit
// form and immortality; and the statistics of a tether, sent to the match's action log when it ends.

#include "engine/core/Ref.h"
#include "engine/tasks/TaskScheduler.h"
#include "match/combat/VisibilityBuffs.h"
#include "match/spells/BotSpellInterfaces.h"
#include "match/spells/UnitAbilityModel.h"

#include <cstdint>
#include <map>

namespace Engine {
class Transform;
}

namespace VT::Gameplay::Abilities::Model {

class TetherAbility : public UnitAbilityModel, public IBotChannelDanger {
    VT_NETWORK_CLASS(TetherAbility);

public:
    static constexpr float TickPeriod = 0.2F;
    static constexpr float LineOfSightPeriod = 0.3F;
    // Beyond the card's radius by more than this the tether breaks.
    static constexpr float RangeMargin = 0.5F;

    // Set by the template: what breaks the tether's line of sight.
    int _breakSpellMask = 0;

    Gameplay::Model::DamageAgent* Target() const { return _target.Get(); }
    Gameplay::Model::DamageAgent* ChannelTarget() const override { return Target(); }
    Engine::Transform* TargetTransform() const { return _targetTransform.Get(); }
    // A tether runs (on the server; on the clients, one is shown).
    virtual bool Tethered() const = 0;

    // Server: ends the running tether, sends its statistics and tells the clients.
    virtual void BreakLink() = 0;
    // An interrupt (invisibility, blink, the break of every cast) ends the tether.
    void Interrupt() override;

    // The selector's unit suits the card (friend or foe as it aims) and is within its reach.
    bool IsSuitableTarget(Gameplay::Model::DamageAgent* agent) override;

protected:
    Engine::Task<> Initialize() override;
    void Update() override;
    void OnDestroy() override;

    // The card's total spread over its duration, one tick every 0.2 s (truncated).
    std::int32_t PerTick(std::int32_t total);
    // The clamped duration at the card level.
    float Duration();
    void SetTarget(Gameplay::Model::DamageAgent& agent);
    void ClearTarget();
    // The node of the agent's unit (its avatar's for a player).
    static Engine::Transform* NodeOf(Gameplay::Model::DamageAgent& agent);

    // Server: subscribes the break rules of both ends (astral: the target's astral form breaks it too).
    void SubscribeBreaks(bool astralBreaks);
    void UnsubscribeBreaks();
    // Server: the tick routine: Tick every 0.2 s for the duration, breaking when either end is out.
    void StartTicks();
    void StopTicks();
    virtual void Tick(std::int32_t level) = 0;
    // Server: a check that runs every frame of a tether, after the distance.
    virtual void FrameCheck() {}

    // Server: the owner attacks the target with the tick's damage, pushed by the card's rag-doll force along
    // the tether; the damage dealt.
    std::int32_t AttackTarget(std::int32_t level, std::int32_t damage);
    static void AddStat(std::map<std::uint32_t, std::int32_t>& stats, std::uint32_t id, std::int32_t amount);
    // Reports "damage" and "heal" for every entry and empties both.
    void SendStats(std::map<std::uint32_t, std::int32_t>& damage, std::map<std::uint32_t, std::int32_t>& heal);

    Gameplay::Model::Modifiers::Experimental::BlockInvisibleBuff _buff;

private:
    Engine::Task<> TickRoutine();
    Engine::Task<> LineOfSightRoutine();
    void CheckWallObstacles();
    void OnTargetTeleport(Engine::Vector3 position);
    void OnTargetDied(const Gameplay::Model::DeathData& data);
    void OnOwnerDied(const Gameplay::Model::DeathData& data);
    void OnImmortal();
    // Server: a spray on the tether streams to its target.
    void AimSpray(std::uint32_t targetId);

    Engine::Ref<Gameplay::Model::DamageAgent> _target;
    Engine::Ref<Engine::Transform> _targetTransform;
    Engine::TaskHandle _ticks;
    // The ends whose events the tether follows.
    Engine::Ref<Gameplay::Model::DamageAgent> _subscribedOwner;
    Engine::Ref<Gameplay::Model::DamageAgent> _subscribedTarget;
    bool _astralBreaks = false;
    bool _ownerImmortalitySubscribed = false;
};

} // namespace VT::Gameplay::Abilities::Model
