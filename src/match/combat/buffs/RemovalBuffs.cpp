/*
 * Holds buffs that end, restart or follow up modifiers. The RemoveOn buffs subscribe to an event
 * when activated, through an EventBinding, and their handlers filter it before calling
 * EndModifier, which asks the carrier to remove the modifier the buff belongs to. Deactivation
 * releases the subscriptions. The others act without waiting for such an event to end their
 * modifier: RemoveModifier ends it right after activation, PurgeBuff removes other modifiers by
 * type, one buff restarts the duration on melee hits, and one adds a new modifier when its timer
 * runs out.
 */
#include "match/combat/buffs/RemovalBuffs.h"

#include "core/util/CollectionExtensions.h"
#include "data/records/ModifierServerData.h"
#include "engine/core/GameObject.h"
#include "engine/time/Time.h"
#include "match/combat/Modifier.h"
#include "match/combat/ModifiersBehaviour.h"
#include "match/combat/hand/MeleeBehaviourModel.h"
#include "match/session/GameSession.h"
#include "match/session/Player.h"
#include "match/session/SessionPlayers.h"
#include "match/session/damage/DamageAgent.h"

#include <algorithm>

namespace VT::Gameplay::Model::Modifiers::Experimental {

namespace DC = DataContainers;

namespace {
// Gives null when the carrier's agent is not a DamageAgent. EventBinding::Bind ignores null, so
// the callers need no check; the buff then simply hears no event.
DamageAgent* RealAgent(const ModifiersBehaviour& carrier) {
    return dynamic_cast<DamageAgent*>(carrier.DamageAgent.Get());
}
} // namespace

// RemovalBuff

void RemovalBuff::EndModifier() {
    // Several bindings of a stacked modifier hear the same event: the first one ends it.
    if (ModifierIsActive()) {
        // Removal goes by id through the carrier, so the modifier ends as a whole, not just this
        // buff.
        _modifiersBehaviour->RemoveModifierOnServer(_modifierData.Modifier->Id());
    }
}

// Setting the timer to zero leaves the ending to the tickable behaviour, so the modifier is not
// removed while its own activation is still running. Without a tickable behaviour this does
// nothing.
void RemovalBuff::EndAfterActivation() {
    if (_modifierData.TickableBehaviour) {
        _modifierData.TickableBehaviour->SetTimer(0);
    }
}

// RemoveModifier

RemoveModifier::RemoveModifier(const ModifierArgs& args) : RemovalBuff(args, KindsOf<IAstral, IBuffElement>()) {}

// Makes a modifier that does its work in a single activation and then goes.
void RemoveModifier::OnActivate(const ModifierMessage& message) {
    BuffBase::OnActivate(message);
    EndAfterActivation();
}

// RemoveOnAbilityAttackBuff

RemoveOnAbilityAttackBuff::RemoveOnAbilityAttackBuff(const ModifierArgs& args)
    : RemovalBuff(args, KindsOf<IBuffElement>()),
      _damageAgent(&DamageAgent::OnDamageDealt, {this, &RemoveOnAbilityAttackBuff::RemoveModifierOnAttack}) {}

void RemoveOnAbilityAttackBuff::OnActivate(const ModifierMessage& message) {
    BuffBase::OnActivate(message);
    // One binding while the modifier runs, restarted or stacked.
    if (_damageAgent.Count() == 0) {
        // A null agent leaves the count at 0, so the next activation tries again.
        _damageAgent.Bind(RealAgent(*_modifiersBehaviour));
    }
}

void RemoveOnAbilityAttackBuff::OnDeactivate() {
    BuffBase::OnDeactivate();
    // Brings the count back to 0, which the check in OnActivate needs in order to bind again next
    // time.
    _damageAgent.ReleaseAll();
}

void RemoveOnAbilityAttackBuff::RemoveModifierOnAttack(const AttackData& data) {
    // Every dealt hit arrives here, melee included; an exact match on the name keeps melee hits
    // from ending the modifier.
    if (data.AbilityName != "Melee") {
        EndModifier();
    }
}

// RemoveOnAbilityCastBuff

RemoveOnAbilityCastBuff::RemoveOnAbilityCastBuff(const ModifierArgs& args)
    : RemovalBuff(args, KindsOf<IBuffElement>()),
      _abilitiesBehaviour(&AAbilitiesBehaviour::OnAbilityUse,
                          {this, &RemoveOnAbilityCastBuff::RemoveModifierOnAbilityCast}) {}

void RemoveOnAbilityCastBuff::OnActivate(const ModifierMessage& message) {
    BuffBase::OnActivate(message);
    // Binds at every activation, without a count check, and is paired with the ReleaseOne below.
    // After two activations one cast calls the handler twice; EndModifier's active check covers
    // the second call.
    _abilitiesBehaviour.Bind(_modifiersBehaviour->gameObject().GetComponent<AAbilitiesBehaviour>());
}

void RemoveOnAbilityCastBuff::OnDeactivate() {
    BuffBase::OnDeactivate();
    // Gives back one binding, not all, so those of other activations stay.
    _abilitiesBehaviour.ReleaseOne();
}

void RemoveOnAbilityCastBuff::RemoveModifierOnAbilityCast(std::uint32_t, std::string cardId, bool) {
    // Melee counts as a card too, so its id is excluded; any other card use ends the modifier.
    if (cardId != MeleeBehaviourModel::MeleeCardId) {
        EndModifier();
    }
}

// RemoveOnMeleeAttackBuff

RemoveOnMeleeAttackBuff::RemoveOnMeleeAttackBuff(const ModifierArgs& args)
    : RemovalBuff(args, KindsOf<IBuffElement>()),
      _meleeBahaviour(&MeleeBehaviourModel::OnSuccessAttack, {this, &RemoveOnMeleeAttackBuff::RemoveModifierOnAttack}),
      _attacks(static_cast<const DC::RemoveOnMeleeAttackBuffData&>(*args.Data).Attacks) {}

void RemoveOnMeleeAttackBuff::OnActivate(const ModifierMessage& message) {
    BuffBase::OnActivate(message);
    // Refilled at every activation, so applying the modifier again restores the full number of
    // hits even though the binding is kept.
    _successfulAttacks = _attacks;
    if (_meleeBahaviour.Count() == 0) {
        _meleeBahaviour.Bind(_modifiersBehaviour->gameObject().GetComponent<MeleeBehaviourModel>());
    }
}

void RemoveOnMeleeAttackBuff::OnDeactivate() {
    BuffBase::OnDeactivate();
    _meleeBahaviour.ReleaseAll();
}

void RemoveOnMeleeAttackBuff::RemoveModifierOnAttack() {
    // With Attacks at 3 the counter goes 2, 1, 0 and the third successful hit ends the modifier.
    // With 1, 0 or less the first hit does.
    if (--_successfulAttacks <= 0) {
        EndModifier();
    }
}

// RemoveOnPlayerAttackBuff

RemoveOnPlayerAttackBuff::RemoveOnPlayerAttackBuff(const ModifierArgs& args)
    : RemovalBuff(args, KindsOf<IBuffElement>()),
      _damageAgent(&DamageAgent::OnDamageDealt, {this, &RemoveOnPlayerAttackBuff::OnDamageDealt}),
      _data(static_cast<const DC::RemoveOnPlayerAttackBuffData*>(args.Data.get())),
      _player(_modifiersBehaviour->gameObject().GetComponent<Player>()) {}

void RemoveOnPlayerAttackBuff::OnActivate(const ModifierMessage& message) {
    BuffBase::OnActivate(message);
    // Either kind of binding shows that an earlier activation has subscribed already; doing it
    // again would double the handlers.
    if (_damageAgent.Count() > 0 || !_others.empty()) {
        return;
    }
    // Two ways to listen: without OnSuccessAttack the carrier's own dealt hits are enough. With
    // it, the buff listens on the receiving side of every other player, where the handler also
    // checks the damage dealt.
    if (!_data->OnSuccessAttack) {
        _damageAgent.Bind(RealAgent(*_modifiersBehaviour));
        return;
    }
    GameSession* session = GameSession::Instance();
    if (!session) {
        return;
    }
    for (SessionAvatar* avatar : session->SessionPlayers().GetAllPlayersExcept(_player.Get())) {
        auto* other = dynamic_cast<Player*>(avatar);
        auto* agent = other ? dynamic_cast<DamageAgent*>(other->DamageAgent.Get()) : nullptr;
        if (agent) {
            // EventBinding cannot be copied or moved, so each one sits behind a unique_ptr and the
            // vector can grow freely.
            auto& binding = _others.emplace_back(std::make_unique<Binding>(
                &DamageAgent::OnDamageReceived,
                Engine::Delegate<void(const AttackData&)>(this, &RemoveOnPlayerAttackBuff::RemoveOnSuccessOnAttack)));
            binding->Bind(agent);
        }
    }
}

void RemoveOnPlayerAttackBuff::OnDeactivate() {
    BuffBase::OnDeactivate();
    _damageAgent.ReleaseAll();
    // Destroying a binding unsubscribes it, so clearing the list is the release. The empty list
    // also lets the next activation subscribe again.
    _others.clear();
}

void RemoveOnPlayerAttackBuff::OnDamageDealt(const AttackData& data) {
    // Only a hit on a player counts; a target without a player behind its id leaves the modifier
    // running. The amount of damage is not looked at here.
    if (Player::GetPlayerByNetID(data.TargetId)) {
        EndModifier();
    }
}

void RemoveOnPlayerAttackBuff::RemoveOnSuccessOnAttack(const AttackData& data) {
    const DamageAgent* target = DamageAgent::Find(data.TargetId);
    // The other players' agents report hits from anyone, so the attacker must be the carrier. A
    // hit for 0, or one after which the target is no longer alive, does not end the modifier.
    if (target && target->IsAlive() && data.AttackerId == _modifiersBehaviour->netId() && data.DamageDealt > 0) {
        EndModifier();
    }
}

// RemoveOnTakeDamageBuff

RemoveOnTakeDamageBuff::RemoveOnTakeDamageBuff(const ModifierArgs& args)
    : RemovalBuff(args, KindsOf<IBuffElement>()),
      _damageAgent(&DamageAgent::OnDamageReceived, {this, &RemoveOnTakeDamageBuff::RemoveModifierOnAttacked}),
      _data(static_cast<const DC::RemoveOnTakeDamageBuffData*>(args.Data.get())) {}

void RemoveOnTakeDamageBuff::OnActivate(const ModifierMessage& message) {
    BuffBase::OnActivate(message);
    // Every activation restarts the delay, so a reapplied modifier again ignores hits for its
    // first moments.
    _activationTime = Engine::Time::time();
    _damageAgent.Bind(RealAgent(*_modifiersBehaviour));
}

void RemoveOnTakeDamageBuff::OnDeactivate() {
    BuffBase::OnDeactivate();
    _damageAgent.ReleaseOne();
}

void RemoveOnTakeDamageBuff::RemoveModifierOnAttacked(const AttackData& data) {
    // With an ActivationDelay of 0.5, a hit 0.3 seconds after activation is ignored and one at
    // exactly 0.5 counts, provided its reason is in the mask.
    if (Engine::Time::time() - _activationTime >= _data->ActivationDelay &&
        HasAnyReason(_data->DamageReasonMask, data.Reason)) {
        EndModifier();
    }
}

// ResetModifierDurationOnMeleeAttack

ResetModifierDurationOnMeleeAttack::ResetModifierDurationOnMeleeAttack(const ModifierArgs& args)
    : BuffBase(args, KindsOf<IBuffElement>()),
      _melee(&MeleeBehaviourModel::OnSuccessAttack, {this, &ResetModifierDurationOnMeleeAttack::ResetTime}) {
    // Done in the constructor, not per activation, so there is exactly one binding at most; its
    // destructor releases it together with the buff.
    _melee.Bind(_modifiersBehaviour->gameObject().GetComponent<MeleeBehaviourModel>());
}

void ResetModifierDurationOnMeleeAttack::ResetTime() {
    // Bound for the buff's whole life: a hit while the modifier is off restarts nothing and tells no one.
    if (ModifierIsActive()) {
        _modifiersBehaviour->ResetModifiersTime(_modifierData.Modifier->Id());
    }
}

// CallModifierOnFinishBuff

CallModifierOnFinishBuff::CallModifierOnFinishBuff(const ModifierArgs& args) : BuffBase(args, KindsOf<IBuffElement>()) {
    // The follow-up modifier is optional. Without one the id stays empty, and InvokeNextModifier
    // checks for that.
    if (const auto& next = static_cast<const DC::CallModifierOnFinishBuffData&>(*args.Data).Data) {
        _modId = next->Id;
    }
}

void CallModifierOnFinishBuff::OnActivate(const ModifierMessage& message) {
    BuffBase::OnActivate(message);
    // Kept because the follow-up is added later, from OnUpdate, and needs the level, sender and
    // source of this activation.
    _message = message;
    const auto& durations = _modifierData.Modifier->Data().DurationList;
    // Uses the modifier's own duration as the countdown. A negative level is raised to 0, so it
    // reads the first entry.
    _timer = ListExtensions::TryGetElementById(durations ? &*durations : nullptr, std::max(0, message.Level));
}

// Counts down and fires on the step that crosses zero: from 1.0 with steps of 0.4 it goes 0.6,
// 0.2, -0.2 and fires on the third. The check at the top then stops it from firing again until a
// new activation sets the timer.
void CallModifierOnFinishBuff::OnUpdate(float deltaTime) {
    if (_timer <= 0) {
        return;
    }
    _timer -= deltaTime;
    if (_timer <= 0) {
        InvokeNextModifier();
    }
}

void CallModifierOnFinishBuff::InvokeNextModifier() {
    ModifiersBehaviour* carrier = ModifiersBehaviour::ByNetId(_message.RecieverId);
    if (carrier && !_modId.empty()) {
        // The original sender and source are passed on, so the new modifier is credited to whoever
        // applied the first one, at the same level.
        carrier->AddModifierOnServer(_modId, _message.Level, _message.SenderId, _message.SourceId);
    }
}

// PurgeBuff

PurgeBuff::PurgeBuff(const ModifierArgs& args)
    : RemovalBuff(args, KindsOf<IBuffElement>()), _data(static_cast<const DC::PurgeBuffData*>(args.Data.get())) {}

void PurgeBuff::OnActivate(const ModifierMessage& message) {
    BuffBase::OnActivate(message);
    RemoveModifiers(message);
}

// Works in two passes: first it collects the ids of matching modifiers, then it removes them.
// Removing inside the first loop could change ActiveModifiers while it is being walked, and the
// ids are copied so they stay valid when a modifier goes.
void PurgeBuff::RemoveModifiers(const ModifierMessage& message) {
    using Type = DC::PurgeBuffData::PurgeType;
    ModifiersBehaviour& carrier = *_modifiersBehaviour;
    const bool friendly = DamageAgent::IsFriendly(message.SenderId, carrier.netId());
    const bool stasisPurge = _data->Id == StasisPurgeId;
    std::vector<std::string> collected;
    for (const Modifier* modifier : carrier.ActiveModifiers) {
        const DC::ModifierServerData& data = modifier->Data();
        // Comes before the type check, so even an ABSOLUTE purge leaves modifiers that are not
        // purgable.
        if (!data.Purgable) {
            continue;
        }
        bool take = false;
        switch (_data->Type) {
        case Type::ABSOLUTE:
            take = true;
            break;
        case Type::POSITIVE:
            // With the only-from-enemies flag set, a friendly sender takes no positive modifier
            // while an enemy takes them all. Without the flag both do.
            take = data.IsPositive && !(friendly && _data->PurgePossitveModsOnlyFromEnemies);
            break;
        case Type::NEGATIVE:
            // An enemy's purge removes no negative modifier. A friendly one takes them all except
            // stasis, which goes only when this record is the stasis purge itself.
            take = friendly && !data.IsPositive && (data.Id != StasisModifierId || stasisPurge);
            break;
        }
        if (take) {
            collected.push_back(data.Id);
        }
    }
    // Nothing matched, so no event is sent either.
    if (collected.empty()) {
        return;
    }
    const std::string& ownId = _modifierData.Modifier->Id();
    if (!stasisPurge) {
        // Sent once per purge, however many modifiers were collected, and before they are removed.
        // A stasis purge sends none.
        carrier.SpecialEvent(message.SenderId, carrier.netId(), ownId,
                             _data->Type == Type::NEGATIVE ? "PurgeEnemy" : "PurgeAlly");
    }
    for (const std::string& id : collected) {
        // The purge's own modifier can match its own rule, so it is kept out of the direct removal
        // while its activation is still running.
        if (id != ownId) {
            carrier.RemoveModifierOnServer(id);
        } else if (ModifierIsActive()) {
            // Its own modifier, applied again: ended once this activation is through. A first application
            // stays, not yet being active.
            EndAfterActivation();
        }
    }
}

} // namespace VT::Gameplay::Model::Modifiers::Experimental
