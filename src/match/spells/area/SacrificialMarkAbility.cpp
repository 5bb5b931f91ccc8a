/*
 * Marks the unit the caster has selected and turns the damage it takes into healing for whoever
 * deals it. Cast starts the Prey coroutine, which listens to the unit's damage event and waits
 * frame by frame for one of the end conditions; the hit handler does the healing and adds to a
 * damage total that the wait loop reads. Clients are told of the mark, each counted hit and the
 * end by net id, and turn the ids back into units for their own listeners.
 */
#include "match/spells/area/SacrificialMarkAbility.h"

#include "core/util/CollectionExtensions.h"
#include "data/records/SpellDataModules.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/time/Time.h"
#include "match/combat/ModifiersBehaviour.h"
#include "match/session/Player.h"
#include "match/session/damage/DamageAgent.h"
#include "match/spells/AbilitySelector.h"
#include "match/spells/area/detail/SpellParts.h"

#include <cmath>
#include <memory>

namespace VT::Gameplay::Abilities {

namespace {
using Detail::ModifiersOf;
using Gameplay::Model::AttackData;
using Gameplay::Model::DamageAgent;
using Gameplay::Model::ModifiersBehaviour;
} // namespace

VT_NETWORK_DESCRIBE(SacrificialMarkAbility, AbilityModel) {
    t.ClientRpc("RpcMarkTarget", &SacrificialMarkAbility::RpcMarkTarget).Channel(0);
    t.ClientRpc("RpcUnmarkTarget", &SacrificialMarkAbility::RpcUnmarkTarget).Channel(0);
    t.ClientRpc("RpcTargetDamageReceived", &SacrificialMarkAbility::RpcTargetDamageReceived).Channel(0);
}

// A share of 0.25 of 10 damage is 2.5 and heals 2, while 0.25 of 14 is 3.5 and heals 4.
std::int32_t SacrificialMarkAbility::HealFor(float healPercentage, std::int32_t damageDealt) {
    // The default rounding mode rounds a half to the even neighbour.
    return static_cast<std::int32_t>(std::nearbyint(healPercentage * static_cast<float>(damageDealt)));
}

Engine::Task<> SacrificialMarkAbility::Cast(Engine::Vector3 direction, Engine::Vector3 targetPosition,
                                            bool isAutoAimed) {
    co_await AbilityModel::Cast(direction, targetPosition, isAutoAimed);
    VT::Player* owner = Owner();
    auto* selector = owner ? owner->GetComponent<Gameplay::Model::AbilitySelector>() : nullptr;
    DamageAgent* target = selector ? selector->Target.Get() : nullptr;
    // The base cast has already run by now, so a godlike or absent target means a cast without a
    // mark.
    if (target && !target->IsGodlike.Get()) {
        StartCoroutine(Prey(target, targetPosition));
    }
}

Engine::Task<> SacrificialMarkAbility::Prey(Engine::Ref<DamageAgent> target, Engine::Vector3) {
    const auto* module = Data() ? Data()->GetDataModule<DataContainers::SacrificialMarkDataModule>() : nullptr;
    DamageAgent* marked = target.Get();
    if (!module || !marked) {
        co_return;
    }
    // Taken now because the unit may be gone when the wait ends, and the unmark call still needs
    // its id.
    const std::uint32_t targetId = marked->AsNetId();
    SendRpc(&SacrificialMarkAbility::RpcMarkTarget, targetId);
    float remaining = module->Duration();
    // The handler adds to this total and the loop below reads it; each holds its own reference, so
    // neither relies on the other's lifetime.
    auto taken = std::make_shared<float>(0.0F);
    const auto& limits = module->MaxHealLimitList();
    // Measured against the damage taken, not the health given back: with a limit of 100 and a
    // share of 0.5, the mark ends after 100 damage and about 50 healed. A negative card level
    // counts as level 0.
    const std::int32_t limit = ListExtensions::TryGetElementById(limits ? &*limits : nullptr, std::max(0, CardLevel()));
    const float healPercentage = module->HealPercentage();
    const Engine::Ref<SacrificialMarkAbility> self(this);
    const Engine::Event<void(const AttackData&)>::Handler onHit(
        [self, target, taken, healPercentage](const AttackData& data) {
            SacrificialMarkAbility* spell = self.Get();
            DamageAgent* victim = target.Get();
            // An ignored hit does nothing at all here: no heal, no step towards the limit, no
            // modifiers and no client call.
            if (!spell || !victim || data.AbilityId == IgnoredAbility) {
                return;
            }
            // Whoever hits is healed, when it is a unit that can be healed; modifiers go to players only.
            DamageAgent* attacker = DamageAgent::Find(data.AttackerId);
            if (attacker) {
                attacker->Heal(data.AttackerId, HealFor(healPercentage, data.DamageDealt),
                               Gameplay::Model::HealSource::AbilityModifier, data.AbilityId, true);
            }
            *taken += static_cast<float>(data.DamageDealt);
            spell->SendRpc(&SacrificialMarkAbility::RpcTargetDamageReceived, victim->AsNetId(), data.AttackerId);
            if (ModifiersBehaviour* modifiers = ModifiersOf(attacker ? attacker->GetPlayer() : nullptr)) {
                modifiers->AddModifierOnServer(AttackerModifier, spell->CardLevel(), spell->OwnerId, spell->DataId);
            }
            if (ModifiersBehaviour* modifiers = ModifiersOf(victim->GetPlayer())) {
                modifiers->AddModifierOnServer(MarkedModifier, spell->CardLevel(), spell->OwnerId, spell->DataId);
            }
        });
    marked->OnDamageReceived.Subscribe(onHit);
    // Tested once a frame, so the hit that crosses the limit, and others in that same frame, are
    // still healed in full.
    while (remaining > 0 && *taken < static_cast<float>(limit) && target && target->IsAlive()) {
        remaining -= Engine::Time::deltaTime();
        co_await Engine::NextFrame();
    }
    if (DamageAgent* still = target.Get()) {
        still->OnDamageReceived.Unsubscribe(onHit);
    }
    // Sent however the wait ended, even when the unit no longer exists.
    SendRpc(&SacrificialMarkAbility::RpcUnmarkTarget, targetId);
}

void SacrificialMarkAbility::RpcMarkTarget(std::uint32_t targetId) {
    // The lookup can give null on a client that doesn't have the unit, and the null is passed on,
    // so listeners have to accept it.
    OnMarkTarget.Invoke(DamageAgent::Find(targetId));
}

void SacrificialMarkAbility::RpcUnmarkTarget(std::uint32_t targetId) {
    OnUnmarkTarget.Invoke(DamageAgent::Find(targetId));
}

void SacrificialMarkAbility::RpcTargetDamageReceived(std::uint32_t targetId, std::uint32_t attackerId) {
    OnTargetDamageReceived.Invoke(DamageAgent::Find(targetId), DamageAgent::Find(attackerId));
}

} // namespace VT::Gameplay::Abilities
