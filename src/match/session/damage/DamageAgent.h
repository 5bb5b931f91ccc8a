#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/net/SyncVar.h"
#include "engine/perworld/PerWorld.h"
#include "engine/reflect/HandlerList.h"
#include "engine/reflect/Reflect.h"
#include "engine/tasks/Task.h"
#include "match/session/MatchEventRecords.h"
#include "match/session/PlayerParts.h"
#include "match/session/damage/DamageParts.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace VT {
class Player;
}

namespace VT::Gameplay::Model {

// The health of one unit that can be hurt (an avatar, a spell's shield, a prop). On the server it is the
// only place where health changes: it decides death, spirit form, the duel's knock-down and resurrection,
// kills and amulets, and raises each event here and then on every client.
class DamageAgent final : public ADamageAgent {
    VT_NETWORK_CLASS(DamageAgent);
    VT_REFLECTABLE(DamageAgent);

public:
    using AgentList = std::vector<Engine::Ref<DamageAgent>>;

    // Every live agent of the world, in registration order.
    static AgentList& DamageAgents() { return *_damageAgents; }
    // Server: target net id, attacker net id, damage.
    static Engine::Event<void(std::uint32_t, std::uint32_t, std::int32_t)>& OnPlayerHealthChanged() {
        return *_onPlayerHealthChanged;
    }
    static Engine::Event<void()>& OnSomeoneDied() { return *_onSomeoneDied; }
    static DamageAgent* Find(std::uint32_t netId);
    // Same team; two units of no team count as friendly.
    static bool IsFriendly(std::uint32_t a, std::uint32_t b);
    // A duel side's amulet change from its kills and the other side's (knock-downs count as kills); sudden
    // once the session's sudden death has happened.
    static std::int32_t GetAmuletChange(std::int32_t myKills, std::int32_t enemyKills, bool sudden);

    // Set by the unit's template: the avatar (none for other units), the shield's owner agent's avatar when
    // this is a spell's shield, and the unit's own modifiers when it is not an avatar.
    Engine::Ref<VT::Player> OwnPlayer;
    Engine::Ref<VT::Player> ShieldOwner;
    bool IsShield = false;
    Engine::Ref<AModifiersBehaviour> OwnModifiers;
    // While set, all damage is ignored (not synchronised).
    bool IgnoreDamage = false;

    Engine::Event<void(const AttackData&)> OnDamageDealt;
    Engine::Event<void(const AttackData&)> OnDamageReceived;
    Engine::Event<void(const DeathData&)> OnKnockDown;
    Engine::Event<void(HealData)> OnHealReceived;
    Engine::Event<void(std::vector<std::uint32_t>)> OnResurrectReport;
    Engine::Event<void(std::uint32_t)> OnDuelResurrect;
    Engine::Event<void(std::uint32_t)> OnInitialized;
    Engine::Event<void(DamageAgent*, std::int32_t)> HealthChangedOnClient;
    Engine::Event<void(std::int32_t)> FullHealthChanged;
    Engine::Event<void(std::uint32_t, std::int32_t)> OnFullHPTimeChanged;
    // Target, attacker, full damage, damage that got through, from the zone, card id.
    Engine::Event<void(std::uint32_t, std::uint32_t, std::int32_t, std::int32_t, bool, std::string)> DamageStatistic;
    Engine::Event<void()> OnKillEvent;
    Engine::Event<void()> OnDieEvent;

    Engine::SyncVar<std::int32_t> RemainHealth;
    Engine::SyncVar<std::int32_t> FullHealth;
    Engine::SyncVar<bool> Alive{true};
    Engine::SyncVar<bool> IsGodlike;
    Engine::SyncVar<std::uint32_t> LastAttackedNetId;
    Engine::SyncVar<bool> IsSpirit;
    Engine::SyncVar<bool> HasResurrected;
    Engine::SyncVar<std::int32_t> KillCount;
    Engine::SyncVar<std::int32_t> AmuletsChange;
    Engine::SyncVar<std::int32_t> Knockdowns;

    bool IsAlive() const override { return Alive; }
    std::int32_t LifesLeft() const override { return _lifesLeft; }
    void LifesLeft(std::int32_t value) { _lifesLeft = value; }
    bool IsDuelResurrecting() const override { return _isDuelResurrecting; }
    bool HasUsedLastChance() const { return _hasUsedLastChance; }
    std::int32_t HealthPackTakenCount() const { return _healthPackTakenCount; }
    void SessionTimeWithFullHp(float value) { _sessionTimeWithFullHP = value; }
    std::int32_t FullHPDuration() const;

    bool IsPlayer() const { return OwnPlayer.Get() != nullptr; }
    // The shield's owner for a shield, else the own avatar.
    VT::Player* GetPlayer() const;
    std::uint32_t OwnerId() const;
    std::uint32_t AsNetId() const;
    // The status component: the avatar's modifiers for a player, else the unit's own.
    AModifiersBehaviour* Modifiers() const;
    IDamageStatus* Status() const;
    bool IsFriendly(std::uint32_t other);
    float GetDeadBoostMultiplier() const;
    DamageAgent* FindClosestDamageAgent(bool onlyPlayers);

    void Initialize() override;
    void InvokeDeathLocally() override { ForceInvokeOnDied(); }

    // Server.
    std::int32_t AttackOther(std::uint32_t targetId, std::int32_t damageToDeal, const std::string& dataId,
                             DamageReason damageReason, const std::string& abilityName, Engine::Vector3 attackPoint,
                             std::int32_t cardLevel, Engine::Vector3 ragdollForce, bool addModifier, bool isCrit);
    std::int32_t ReceiveDamage(std::uint32_t attackerId, std::int32_t damageToDeal, DamageReason damageReason,
                               const std::string& abilityName, const std::string& dataId, Engine::Vector3 attackPoint,
                               Engine::Vector3 ragDollForce, Engine::Vector3 ragDollTorque, bool isCrit);
    std::int32_t Heal(std::uint32_t healerId, std::int32_t hpCount, HealSource source, const std::string& sourceId,
                      bool blockMultiplayer);
    void Spawn();
    void Loose();
    void TryResurrect(std::vector<std::uint32_t> allies);
    void IncrementKnockdownCount(DamageAgent* attacker);
    void ResetLastChance();
    // Listens for the duel's sudden death once the match's type is a duel: from the server's start, or from
    // the switch for an agent that started before its match turned into a duel (the tutorial's).
    void FollowDuelSuddenDeath();
    void FlushReceiver();
    void ForceInvokeOnDied();

    void RpcInvokeOnDamageDealt(AttackData data);
    void RpcInvokeOnDamageReceived(AttackData data);
    void RpcInvokeOnDied(DeathData data);
    void RpcInvokeOnKnockDown(DeathData data);
    void RpcInvokeOnBecameSpirit(SpiritData data);
    void RpcInvokeOnHealReceived(HealData data);
    void RpcInvokeOnKill(std::uint32_t targetId, std::uint32_t killerId);
    void RpcInvokeOnResurrect(std::vector<std::uint32_t> allies);
    void RpcOnDuelResurrect();
    void TargetInvokeOnFullHPTimeChanged(std::uint32_t targetId, std::int32_t duration);
    void TargetInvokeDamageStatistic(std::uint32_t targetId, std::uint32_t attackerId, std::int32_t fullDamage,
                                     std::int32_t damageAmount, bool fromLave, std::string abilityId);

    void OnHealthChangedOnClient(std::int32_t value);
    void OnFullHealthChangedOnClient(std::int32_t value);

protected:
    void Start() override;
    void OnStartServer() override;
    void OnDestroy() override;

private:
    std::int32_t InternalReceiveDamage(std::uint32_t attackerId, std::int32_t damage, DamageReason reason,
                                       const std::string& abilityName, const std::string& dataId,
                                       Engine::Vector3 attackPoint, Engine::Vector3 force, Engine::Vector3 torque);
    std::int32_t InternalHeal(IDamageStatus* healer, std::int32_t hpCount, const std::string& sourceId,
                              bool blockMultiplayer);
    void Death(std::uint32_t attackerId, DamageReason reason, const std::string& abilityName,
               const std::string& reasonId, Engine::Vector3 attackPoint, Engine::Vector3 force, Engine::Vector3 torque);
    void CalcAmulets(DamageAgent* attacker);
    Engine::Task<> DuelResurrectTask();
    void Resurrect();
    void OnGamePreFinished();
    void OnSuddenDeath();
    void RaiseDied(const DeathData& data);
    void SetRegeneration(bool active);
    float MatchTimeElapsed() const;
    // The victim's connection controller's connection, for the one-connection calls.
    std::shared_ptr<Engine::NetworkConnection> OwnerConnection() const;

    // The damage events' records, one per depth of events raised within a handler, their names' room kept
    // for the next hit.
    class AttackRecord;
    std::vector<std::unique_ptr<AttackData>> _attackRecords;
    std::size_t _attackDepth = 0;
    // The death's and knock-down's record, its names' room made as the unit starts.
    class DeathRecord;
    DeathData _deathRecord;
    bool _deathRecordTaken = false;

    static Engine::PerWorld<AgentList> _damageAgents;
    static Engine::PerWorld<Engine::Event<void(std::uint32_t, std::uint32_t, std::int32_t)>> _onPlayerHealthChanged;
    static Engine::PerWorld<Engine::Event<void()>> _onSomeoneDied;

    Engine::SyncVar<std::int32_t> _lifesLeft{1};
    Engine::SyncVar<bool> _isDuelResurrecting;
    Engine::SyncVar<bool> _hasUsedLastChance;

    std::unique_ptr<IDamageReceiver> _receiver;
    // The first answer of IsFriendly for each other unit, kept for the agent's life.
    std::vector<std::pair<std::uint32_t, bool>> _friendlyFastLookup;
    mutable std::uint32_t _netId = 0;
    float _damageMultiplier = 1;
    float _healMultiplier = 1;
    float _sessionTimeWithFullHP = 0;
    std::int32_t _healthPackTakenCount = 0;
    bool _subscribedSession = false;
    bool _subscribedSuddenDeath = false;
};

// The avatar's health regeneration switch, as the duel resurrection sets it.
class ARegenerationSwitch {
public:
    virtual ~ARegenerationSwitch() = default;
    virtual void SetRegenerationActive(bool value) = 0;
};

// The avatar's damage agent; null for no avatar, or for one whose agent is not the match's own kind.
DamageAgent* AgentOf(const Player* player);

} // namespace VT::Gameplay::Model
