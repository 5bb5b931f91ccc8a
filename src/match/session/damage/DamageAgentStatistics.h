#pragma once

// Numbers drawn from a unit's damage agent: the match totals of damage and heals with the damage per card,
// the series of consecutive hits for the match feed, and what the unit's shields can still absorb.

#include "engine/core/Ref.h"
#include "engine/net/SyncVar.h"
#include "engine/reflect/HandlerList.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/TaskScheduler.h"
#include "match/session/PlayerParts.h"
#include "match/session/damage/DamageAgent.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace VT::Gameplay::Model {

class DamageAgentStatistics : public ADamageAgentStatistics {
    VT_NETWORK_CLASS(DamageAgentStatistics);

public:
    // Set by the unit's template.
    Engine::Ref<DamageAgent> Agent;

    std::int32_t DamageDealed() const { return _damageDealed; }
    std::int32_t DamageDealedPart() const override { return _damageDealedPart; }
    std::int32_t DamageReceived() const { return _damageReceived; }
    std::int32_t DamageRecievedPart() const { return _damageRecievedPart; }
    std::int32_t DamageRecievedFromZone() const { return _damageRecievedFromZone; }
    std::int32_t DamageRecievedFromZonePart() const { return _damageRecievedFromZonePart; }
    std::int32_t HealthRestoredByMe() const { return _healthRestored; }
    std::int32_t OtherHealthRestored() const { return _otherHealthRestored; }
    std::int32_t BlockedDamage() const;
    // Server: the card whose hits took the most; empty when none took anything.
    std::string GetBiggestDealedDamageCard() const;

protected:
    void OnStartServer() override;
    void OnDestroy() override;

private:
    void OnDamageStatistic(std::uint32_t targetId, std::uint32_t attackerId, std::int32_t full, std::int32_t part,
                           bool fromZone, std::string cardId);
    void OnHealReceived(HealData data);
    static DamageAgentStatistics* Of(std::uint32_t netId);

    Engine::SyncVar<std::int32_t> _damageDealed;
    Engine::SyncVar<std::int32_t> _damageDealedPart;
    Engine::SyncVar<std::int32_t> _damageReceived;
    Engine::SyncVar<std::int32_t> _damageRecievedPart;
    Engine::SyncVar<std::int32_t> _damageRecievedFromZone;
    Engine::SyncVar<std::int32_t> _damageRecievedFromZonePart;
    Engine::SyncVar<std::int32_t> _healthRestored;
    Engine::SyncVar<std::int32_t> _otherHealthRestored;
    // Damage per card id, sorted by id.
    std::vector<std::pair<std::string, std::int32_t>> _cardsDamage;
    bool _subscribed = false;
};

// Counts consecutive hits of this unit on player avatars and their damage; a series ends 3 seconds after
// its last hit or on a miss.
class DamageAgentHitCounter : public Engine::NetworkBehaviour {
    VT_NETWORK_CLASS(DamageAgentHitCounter);

public:
    Engine::Ref<DamageAgent> Agent;
    // On the local player's client: hits and damage of the series.
    Engine::Event<void(std::int32_t, std::int32_t)> OnUpdateHitCounter;

    std::int32_t DamageProvidedWithRune() const { return _damageProvidedWithRune; }
    void OnMiss();
    void RpcUpdateHitCounter(std::int32_t hitCount, std::int32_t damageCount);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void OnDamageDealt(const AttackData& data);
    Engine::Task<> ResetAfterDelay();

    Engine::SyncVar<std::int32_t> _damageProvidedWithRune;
    std::int32_t _hitCount = 0;
    std::int32_t _damageCount = 0;
    Engine::TaskHandle _reset;
    bool _subscribed = false;
};

// Publishes what the avatar's shields can still absorb, every 0.3 seconds, for the health bars.
class DamageAbsorptionBehaviour : public Engine::NetworkBehaviour {
    VT_NETWORK_CLASS(DamageAbsorptionBehaviour);

public:
    Engine::Ref<DamageAgent> Agent;
    Engine::Event<void(std::int32_t)> DamageAbsorbAmountChangedOnClient;

    Engine::SyncVar<std::int32_t> DamageAbsorbAmount;
    Engine::SyncVar<std::int32_t> MaxDamageAbsorbAmount;

    void OnDamageAbsorbAmountChangedOnClient(std::int32_t value);

protected:
    void OnStartServer() override;

private:
    Engine::Task<> UpdateLoop();
};

} // namespace VT::Gameplay::Model
