/*
 * Keeps combat figures of a unit, which synchronised fields carry to the clients. The statistics
 * component books damage and heal reports from its agent onto the components of the units
 * involved, found by net id. The hit counter gathers a streak from the agent's dealt damage and
 * clears it after three seconds without more. The absorption component polls the unit's absorbers
 * on a timer instead of listening to events.
 */
#include "match/session/damage/DamageAgentStatistics.h"

#include "core/util/IdHelper.h"
#include "core/util/SortedVector.h"
#include "engine/core/GameObject.h"
#include "engine/tasks/YieldInstruction.h"
#include "match/session/Player.h"

#include <algorithm>
#include <array>

namespace VT::Gameplay::Model {

namespace {

// Modifier damage from these sources still counts as a hit.
constexpr std::array<std::string_view, 8> HitModifierSources = {
    IdHelper::Ability::HASTE,   IdHelper::Ability::ASTRAL, IdHelper::Modifier::STASIS, IdHelper::Ability::CURSE,
    IdHelper::Ability::ICEBOLT, IdHelper::Ability::FREEZE, IdHelper::Ability::NET,     IdHelper::Ability::MOONBLAST};

bool Listed(const auto& list, std::string_view id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

} // namespace

VT_NETWORK_DESCRIBE(DamageAgentStatistics, ADamageAgentStatistics) {
    t.SyncVar("_damageDealed", &DamageAgentStatistics::_damageDealed);
    t.SyncVar("_damageDealedPart", &DamageAgentStatistics::_damageDealedPart);
    t.SyncVar("_damageReceived", &DamageAgentStatistics::_damageReceived);
    t.SyncVar("_damageRecievedPart", &DamageAgentStatistics::_damageRecievedPart);
    t.SyncVar("_damageRecievedFromZone", &DamageAgentStatistics::_damageRecievedFromZone);
    t.SyncVar("_damageRecievedFromZonePart", &DamageAgentStatistics::_damageRecievedFromZonePart);
    t.SyncVar("_healthRestored", &DamageAgentStatistics::_healthRestored);
    t.SyncVar("_otherHealthRestored", &DamageAgentStatistics::_otherHealthRestored);
}

std::int32_t DamageAgentStatistics::BlockedDamage() const {
    return _damageReceived + _damageRecievedFromZone - _damageRecievedPart - _damageRecievedFromZonePart;
}

std::string DamageAgentStatistics::GetBiggestDealedDamageCard() const {
    std::string best;
    std::int32_t most = 0;
    for (const auto& [card, damage] : _cardsDamage) {
        // The strict comparison from 0 means a card without damage never wins, so the result is
        // empty when no card did any. On a tie the card that comes first in the list stays.
        if (damage > most) {
            best = card;
            most = damage;
        }
    }
    return best;
}

// Null when no agent has this id or the agent carries no statistics, so callers must test the
// result.
DamageAgentStatistics* DamageAgentStatistics::Of(std::uint32_t netId) {
    DamageAgent* agent = DamageAgent::Find(netId);
    return agent ? agent->GetComponent<DamageAgentStatistics>() : nullptr;
}

void DamageAgentStatistics::OnStartServer() {
    if (!Agent) {
        return;
    }
    _subscribed = true;
    // Room for a deck's cards and the damage of its modifiers, so that a card's first hit does not allocate.
    _cardsDamage.reserve(16);
    Agent->DamageStatistic.Subscribe({this, &DamageAgentStatistics::OnDamageStatistic});
    Agent->OnHealReceived.Subscribe({this, &DamageAgentStatistics::OnHealReceived});
}

void DamageAgentStatistics::OnDestroy() {
    // Where OnStartServer did not subscribe, the flag is still false and there is nothing to
    // remove.
    if (_subscribed && Agent) {
        Agent->DamageStatistic.Unsubscribe({this, &DamageAgentStatistics::OnDamageStatistic});
        Agent->OnHealReceived.Unsubscribe({this, &DamageAgentStatistics::OnHealReceived});
    }
}

// Both sides are looked up by id, so this component's own totals change only if it belongs to one
// of them. A card hit of 50 with 30 getting through adds 50 and 30 to the target's received
// totals, 50 and 30 to the attacker's dealt totals, and 30 to the card.
void DamageAgentStatistics::OnDamageStatistic(std::uint32_t targetId, std::uint32_t attackerId, std::int32_t full,
                                              std::int32_t part, bool fromZone, std::string cardId) {
    if (DamageAgentStatistics* target = Of(targetId)) {
        target->_damageReceived = target->_damageReceived + full;
        target->_damageRecievedPart = target->_damageRecievedPart + part;
        if (fromZone) {
            target->_damageRecievedFromZone = target->_damageRecievedFromZone + full;
            target->_damageRecievedFromZonePart = target->_damageRecievedFromZonePart + part;
        }
    }
    // Damage from this component's own agent or from the zone is credited to nobody as dealt. The
    // received totals above are already booked by then.
    if ((Agent && attackerId == Agent->AsNetId()) || fromZone) {
        return;
    }
    DamageAgentStatistics* attacker = Of(attackerId);
    if (!attacker) {
        return;
    }
    attacker->_damageDealedPart = attacker->_damageDealedPart + part;
    attacker->_damageDealed = attacker->_damageDealed + full;
    // Melee and unnamed damage stay in the dealt totals but get no card entry, so neither can be
    // reported as the biggest card.
    if (cardId.empty() || cardId == IdHelper::Ability::MELEE) {
        return;
    }
    using CardDamage = decltype(_cardsDamage)::value_type;
    // A new card starts at 0, so the addition serves new and known cards alike. Moving cardId is
    // allowed because it is this handler's own copy and is not read afterwards.
    SortedVector::FindOrInsert(attacker->_cardsDamage, cardId, &CardDamage::first, [&cardId] {
        return CardDamage{std::move(cardId), 0};
    }).first.second += part;
}

void DamageAgentStatistics::OnHealReceived(HealData data) {
    if (!Agent || data.TargetId != Agent->AsNetId() || data.Source != HealSource::AbilityModifier) {
        return;
    }
    // A heal from another unit is credited to the healer, not to the receiver: 20 health from an
    // ally raises the ally's _otherHealthRestored by 20 and leaves _healthRestored here as it was.
    if (data.HealerId == data.TargetId) {
        _healthRestored = _healthRestored + data.HealAmountReceived;
    } else if (DamageAgentStatistics* healer = Of(data.HealerId)) {
        healer->_otherHealthRestored = healer->_otherHealthRestored + data.HealAmountReceived;
    }
}

VT_NETWORK_DESCRIBE(DamageAgentHitCounter, Engine::NetworkBehaviour) {
    t.SyncVar("_damageProvidedWithRune", &DamageAgentHitCounter::_damageProvidedWithRune);
    t.ClientRpc("RpcUpdateHitCounter", &DamageAgentHitCounter::RpcUpdateHitCounter);
}

void DamageAgentHitCounter::Start() {
    if (Agent) {
        _subscribed = true;
        // Not limited to the server, so the handler tests isServer itself before it writes the
        // synchronised total or sends the RPC.
        Agent->OnDamageDealt.Subscribe({this, &DamageAgentHitCounter::OnDamageDealt});
    }
}

void DamageAgentHitCounter::OnDestroy() {
    if (_subscribed && Agent) {
        Agent->OnDamageDealt.Unsubscribe({this, &DamageAgentHitCounter::OnDamageDealt});
    }
}

// Clears the local counts only and sends nothing; clients hear of the new streak with the next
// counted damage.
void DamageAgentHitCounter::OnMiss() {
    _hitCount = 0;
    _damageCount = 0;
}

void DamageAgentHitCounter::OnDamageDealt(const AttackData& data) {
    VT::Player* player = Agent ? Agent->GetPlayer() : nullptr;
    if ((player && data.TargetId == player->AsNetId()) || !VT::Player::GetPlayerByNetID(data.TargetId)) {
        return;
    }
    // Attacks that attempted no damage are dropped, except for these two abilities, which may go
    // on to count as hits with 0 damage.
    if (data.DamageAttempted < 1 && data.AbilityId != IdHelper::Ability::TRAP &&
        data.AbilityId != IdHelper::Ability::INCINERATE) {
        return;
    }
    // Comes before the zone check below, so zone damage dealt under a rune enters this total
    // although it never touches the streak.
    if (player && player->ModifiersBehaviour && isServer()) {
        if (player->ModifiersBehaviour->AnyModifierActive(IdHelper::Rune::ALL_RUNES)) {
            _damageProvidedWithRune = _damageProvidedWithRune + data.DamageAttempted;
        }
    }
    if (data.Reason == DamageReason::DamageZone) {
        return;
    }
    // Damage from an unlisted modifier adds to the streak's damage but not to its hits: a direct
    // hit of 40 followed by such a tick of 5 gives 1 hit and 45 damage.
    if (!HasReason(data.Reason, DamageReason::Modifier) || Listed(HitModifierSources, data.AbilityId)) {
        ++_hitCount;
    }
    _damageCount += data.DamageAttempted;
    if (isServer()) {
        SendRpc(&DamageAgentHitCounter::RpcUpdateHitCounter, _hitCount, _damageCount);
    }
    // The pending reset must be stopped first, or it would clear a streak still running: with
    // damage at 0 and 2 seconds the reset comes at 5, not at 3.
    StopCoroutine(_reset);
    _reset = StartCoroutine(ResetAfterDelay());
}

Engine::Task<> DamageAgentHitCounter::ResetAfterDelay() {
    Engine::WaitForSeconds wait(3);
    co_await wait;
    OnMiss();
}

void DamageAgentHitCounter::RpcUpdateHitCounter(std::int32_t hitCount, std::int32_t damageCount) {
    VT::Player* my = VT::Player::My();
    // The call reaches clients whose player is someone else too; only the one playing this unit
    // raises the event.
    if (my && Agent && my->AsNetId() == Agent->AsNetId()) {
        OnUpdateHitCounter.Invoke(hitCount, damageCount);
    }
}

VT_NETWORK_DESCRIBE(DamageAbsorptionBehaviour, Engine::NetworkBehaviour) {
    t.SyncVar("DamageAbsorbAmount", &DamageAbsorptionBehaviour::DamageAbsorbAmount)
        .Hook(&DamageAbsorptionBehaviour::OnDamageAbsorbAmountChangedOnClient);
    t.SyncVar("MaxDamageAbsorbAmount", &DamageAbsorptionBehaviour::MaxDamageAbsorbAmount);
}

void DamageAbsorptionBehaviour::OnStartServer() {
    StartCoroutine(UpdateLoop());
}

// Sums afresh on each pass, so an absorber that is gone drops out by itself and the published
// values can lag by about 0.3 seconds. Absorbers at 30 of 50 and 10 of 20 give 40 of 70; a unit
// without a player or a status gives 0 of 0.
Engine::Task<> DamageAbsorptionBehaviour::UpdateLoop() {
    for (;;) {
        Engine::WaitForSeconds wait(0.3);
        co_await wait;
        std::int32_t amount = 0;
        std::int32_t maximum = 0;
        VT::Player* player = Agent ? Agent->GetPlayer() : nullptr;
        if (IDamageStatus* status = player ? Agent->Status() : nullptr) {
            for (const AbsorberState& absorber : status->Absorbers()) {
                amount += absorber.AbsorbDamage;
                maximum += absorber.MaxAbsorbDamage;
            }
        }
        DamageAbsorbAmount = amount;
        MaxDamageAbsorbAmount = maximum;
    }
}

void DamageAbsorptionBehaviour::OnDamageAbsorbAmountChangedOnClient(std::int32_t value) {
    // Stored before the event is raised, so a listener that reads the field sees the new amount.
    // The maximum has no hook, so a change of it alone raises nothing.
    DamageAbsorbAmount = value;
    DamageAbsorbAmountChangedOnClient.Invoke(value);
}

} // namespace VT::Gameplay::Model
