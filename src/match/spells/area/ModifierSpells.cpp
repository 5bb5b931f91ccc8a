/*
 * Implements spells whose effect hangs on a modifier: each builds on ModifierAbilityModel and adds
 * its own work at the cast, at the modifier's start or at its end. Haste and the movement taunt
 * share ContactDamageState: the cast arms it, Update steps it, and it hands an enemy in reach to
 * the spell's own hit code at most once until its timer runs out. Both leave the update pass while
 * nothing is armed, so a cast has to let them in again. Heal and the ice prison pay out on the
 * server when the modifier ends, and the mana totem runs a routine that can outlast its modifier.
 */
#include "match/spells/area/ModifierSpells.h"

#include "core/util/CollectionExtensions.h"
#include "core/util/SortedVector.h"
#include "data/records/ModifierServerData.h"
#include "data/records/SpellDataModules.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tasks/WaitUntil.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/time/Time.h"
#include "match/combat/BuffElements.h"
#include "match/combat/ModifiersBehaviour.h"
#include "match/session/GameMode.h"
#include "match/session/GameSession.h"
#include "match/session/Player.h"
#include "match/session/PlayerParts.h"
#include "match/session/SessionPlayers.h"
#include "match/session/Team.h"
#include "match/session/damage/DamageAgent.h"
#include "match/spells/AbilitySelector.h"
#include "match/spells/area/LifeDrainInterrupts.h"
#include "match/spells/area/detail/SpellParts.h"

#include <algorithm>
#include <functional>
#include <memory>

namespace VT::Gameplay::Abilities {

namespace {
using Detail::AgentOf;
using Detail::ModifiersOf;
using Gameplay::Model::DamageAgent;
using Gameplay::Model::ModifiersBehaviour;
namespace Exp = Gameplay::Model::Modifiers::Experimental;

} // namespace

// Contact damage.

void ContactDamageState::Arm(float duration, std::uint32_t ownerId) {
    // The owner goes on the list of those already dealt with, so the contact passes over its own
    // caster. Arming again before the timer ends restarts the time but keeps the list, so those
    // hit earlier stay exempt.
    _active = true;
    _timer = duration;
    Handle(ownerId);
}

void ContactDamageState::Handle(std::uint32_t ownerId) {
    // The list is kept sorted by id with one entry per owner, which is what the lookup in Step
    // relies on.
    SortedVector::FindOrInsert(_collisionList, ownerId, std::identity{}, [ownerId] { return ownerId; });
}

// Calls hit for each agent in reach that is not on friendOf's team and whose owner is not yet
// listed. Marking goes by owner id, so of two agents with the same owner only the first one
// reached counts. The time is taken off after the agents are checked, so the step in which it runs
// out still hits: a duration of 0.05 with steps of 0.02 leaves 0.03, 0.01 and then -0.01, which
// makes three checks.
template <class Hit>
void ContactDamageState::Step(Engine::Vector3 centre, float radius, std::uint32_t friendOf, float deltaTime,
                              Hit&& hit) {
    // A copy, as the list may change while the hits run (a death removes an agent); it takes the room the last
    // step left, so a step allocates nothing.
    DamageAgent::AgentList agents = std::move(_agentsRoom);
    agents.assign(DamageAgent::DamageAgents().begin(), DamageAgent::DamageAgents().end());
    for (const Engine::Ref<DamageAgent>& ref : agents) {
        DamageAgent* agent = ref.Get();
        // An earlier hit in this same loop may have destroyed this agent, which leaves its
        // reference empty.
        if (!agent) {
            continue;
        }
        const std::uint32_t owner = agent->OwnerId();
        if (SortedVector::Find(_collisionList, owner, std::identity{})) {
            continue;
        }
        // Squares are compared to spare the root, and the edge counts as inside: with a radius of
        // 3, an agent 2.5 away gives 6.25 against 9 and is in reach.
        if ((agent->transform().position() - centre).sqrMagnitude() > radius * radius) {
            continue;
        }
        if (!Team::Same(owner, friendOf)) {
            hit(*agent);
        }
        // Friends in reach are listed too, though not hit, so later steps pass over them at the
        // lookup.
        Handle(owner);
    }
    // Clearing drops the references but keeps the capacity, which then goes back to the member for
    // the next step.
    agents.clear();
    _agentsRoom = std::move(agents);
    _timer -= deltaTime;
    if (_timer <= 0) {
        _active = false;
        // With the list emptied, the next arming can hit the same agents again.
        _collisionList.clear();
    }
}

// Haste.

VT_NETWORK_DESCRIBE(HasteAbility, ModifierAbilityModel) {}

Engine::Task<> HasteAbility::Cast(Engine::Vector3 direction, Engine::Vector3 targetPosition, bool isAutoAimed) {
    co_await ModifierAbilityModel::Cast(direction, targetPosition, isAutoAimed);
    // Armed only after the base cast has finished, so the contact time does not run while that
    // cast is awaited.
    _contact.Arm(ModifierDuration(), OwnerId);
    HoldUpdates(false);
}

void HasteAbility::Update() {
    // Out of the pass while no contact is armed: a cast lets it in again.
    if (!_contact.Active()) {
        HoldUpdates(true);
        return;
    }
    VT::Player* target = Target();
    // Without a target the step is skipped altogether, so the contact time stands still instead of
    // running out.
    if (!target) {
        return;
    }
    DamageAgent* attacker = AgentOf(target);
    const Engine::Vector3 centre = target->transform().position();
    _contact.Step(centre, _collisionRadius, target->AsNetId(), Engine::Time::deltaTime(), [&](DamageAgent& agent) {
        // The hasted player deals the damage, not the spell. An agent counts as dealt with even
        // when there is no attacker or card data, since Step marks it after this call either way.
        if (attacker && Data()) {
            attacker->AttackOther(agent.AsNetId(), Damage(), DataId, DamageReason::Weapon, Data()->NameId(), centre,
                                  CardLevel(), {}, false, false);
        }
    });
    // Tested again after the step, so the spell leaves the pass in the same frame in which the
    // contact runs out.
    HoldUpdates(!_contact.Active());
}

// Movement taunt.

VT_NETWORK_DESCRIBE(MovementTauntAbility, ModifierAbilityModel) {}

Engine::Task<> MovementTauntAbility::Initialize() {
    _tauntData = Data() ? Data()->GetDataModule<DataContainers::MovementTauntDataModule>() : nullptr;
    // The id stays empty when the card has no taunt module or the module has no modifier. Update
    // takes that as a sign to deal damage only.
    _tauntModifierId = _tauntData && _tauntData->Modifier() ? _tauntData->Modifier()->Id : std::string();
    co_await ModifierAbilityModel::Initialize();
}

Engine::Task<> MovementTauntAbility::Cast(Engine::Vector3 direction, Engine::Vector3 targetPosition, bool isAutoAimed) {
    co_await ModifierAbilityModel::Cast(direction, targetPosition, isAutoAimed);
    _contact.Arm(ModifierDuration(), OwnerId);
    HoldUpdates(false);
}

void MovementTauntAbility::Update() {
    // Out of the pass while no contact is armed: a cast lets it in again.
    if (!_contact.Active()) {
        HoldUpdates(true);
        return;
    }
    VT::Player* target = Target();
    VT::Player* owner = Owner();
    if (!target || !owner) {
        return;
    }
    DamageAgent* attacker = AgentOf(owner);
    const Engine::Vector3 centre = target->transform().position();
    const std::uint32_t targetId = target->AsNetId();
    // The contact is centred on the target, but the sides are judged from the owner, who also
    // deals the damage.
    _contact.Step(centre, Radius(), OwnerId, Engine::Time::deltaTime(), [&](DamageAgent& agent) {
        if (!attacker) {
            return;
        }
        const std::uint32_t victim = agent.OwnerId();
        attacker->AttackOther(victim, Damage(), DataId, DamageReason::Weapon, ModifierId(),
                              owner->transform().position(), CardLevel(), {}, false, false);
        if (ModifiersBehaviour* modifiers = ModifiersOf(agent.GetPlayer()); modifiers && !_tauntModifierId.empty()) {
            // The target's id is passed along with the taunt, where the heal spell passes its
            // owner's.
            modifiers->AddModifierOnServer(_tauntModifierId, CardLevel(), targetId, DataId);
        }
    });
    HoldUpdates(!_contact.Active());
}

// Heal.

VT_NETWORK_DESCRIBE(HealAbility, ModifierAbilityModel) {}

Engine::Task<> HealAbility::Initialize() {
    OnAfterSerialize.Invoke();
    co_await ModifierAbilityModel::Initialize();
    // Kept from the start so that OnModifierEnd can compare the time passed with the full
    // duration.
    _duration = ModifierDuration();
}

void HealAbility::OnModifierStart(Modifier*, bool) {
    // Unscaled time is used here and at the end alike, so a change of the time scale does not
    // distort the difference.
    _time = Engine::Time::unscaledTime();
}

void HealAbility::OnModifierEnd(Modifier* mod) {
    // A channel cut short heals nobody. The modifier counts down in the frame it starts, so one that ran out
    // by itself has left less than its duration of frame time behind: its own timer tells.
    const bool ranOut = mod && mod->DurationTimer() <= 0;
    // With a duration of 3 and a start at 10.0, an end at 11.5 with 1.5 left on the timer heals
    // nobody. An end at 12.98 with the timer at -0.01 does heal, although only 2.98 seconds have
    // passed. Without a modifier to ask, the clock alone decides.
    if (!isServer() || (!ranOut && Engine::Time::unscaledTime() - _time < _duration)) {
        return;
    }
    VT::Player* owner = Owner();
    GameSession* session = GameSession::Instance();
    if (!owner || !session) {
        return;
    }
    const Engine::Vector3 centre = owner->transform().position();
    const std::uint32_t ownerId = owner->AsNetId();
    // The living walked in place: a heal adds no avatar and kills none.
    for (SessionAvatar* avatar : session->SessionPlayers().AllPlayers()) {
        // The list holds avatars of the session, and those that are not a Player are passed over
        // by the cast.
        auto* player = avatar && avatar->IsAlive() ? dynamic_cast<VT::Player*>(avatar) : nullptr;
        if (!player || (player->transform().position() - centre).magnitude() > _radius ||
            !DamageAgent::IsFriendly(player->AsNetId(), ownerId)) {
            continue;
        }
        if (ModifiersBehaviour* modifiers = ModifiersOf(player)) {
            modifiers->AddModifierOnServer(HealModifier, CardLevel(), ownerId, DataId);
        }
    }
}

// Ice prison.

VT_NETWORK_DESCRIBE(IcePrisonAbility, ModifierAbilityModel) {}

Engine::Task<> IcePrisonAbility::Initialize() {
    _healingData = Data() ? Data()->GetDataModule<DataContainers::HealingDataModule>() : nullptr;
    co_await ModifierAbilityModel::Initialize();
}

void IcePrisonAbility::OnModifierStart(Modifier* mod, bool isAlly) {
    ModifierAbilityModel::OnModifierStart(mod, isAlly);
    // The container is given the address of this spell's own _buff. _blocking pairs one add with
    // one remove, so a second start before the end does not add it twice.
    if (ModifiersBehaviour* modifiers = ModifiersOf(Owner()); modifiers && !_blocking) {
        modifiers->BuffContainer.Add<Exp::IBlockInvisibility>(&_buff);
        _blocking = true;
    }
}

void IcePrisonAbility::OnModifierEnd(Modifier* mod) {
    ModifierAbilityModel::OnModifierEnd(mod);
    if (ModifiersBehaviour* modifiers = ModifiersOf(Owner()); modifiers && _blocking) {
        modifiers->BuffContainer.Remove<Exp::IBlockInvisibility>(&_buff);
        _blocking = false;
    }
    // Unlike the heal spell, this one does not ask how the modifier ended: a prison cut short
    // heals its owner as well.
    DamageAgent* agent = AgentOf(Owner());
    if (!agent || !isServer()) {
        return;
    }
    const auto* healing = _healingData ? &_healingData->HealingAmountList() : nullptr;
    // A card level below zero is read as 0, and a card without a healing list passes null to the
    // lookup.
    const std::int32_t amount =
        ListExtensions::TryGetElementById(healing && *healing ? &**healing : nullptr, std::max(0, CardLevel()));
    agent->Heal(OwnerId, amount, Gameplay::Model::HealSource::AbilityModifier, DataId, false);
}

// Invisibility.

VT_NETWORK_DESCRIBE(InvisibilityAbility, ModifierAbilityModel) {}

// Called at the start and at the end of the modifier only, so in between the spell's object stays
// where it was put.
void InvisibilityAbility::MoveToModel() {
    VT::Player* owner = Owner();
    if (owner && owner->PlayerModelMover) {
        transform().setPosition(owner->PlayerModelMover->transform().position());
    }
}

void InvisibilityAbility::OnModifierStart(Modifier*, bool) {
    MoveToModel();
    if (VT::Player* owner = Owner()) {
        LifeDrainInterrupts::InterruptAllFor(*this, *owner);
    }
}

void InvisibilityAbility::OnModifierEnd(Modifier*) {
    MoveToModel();
}

// Mana totem.

VT_NETWORK_DESCRIBE(ManaTotemAbilityModel, ModifierAbilityModel) {}

void ManaTotemAbilityModel::OnModifierStart(Modifier* mod, bool isAlly) {
    ModifierAbilityModel::OnModifierStart(mod, isAlly);
    StartCoroutine(Process());
}

// Waits for the owner's first card use or the modifier's end, whichever comes first. A use spends
// the modifier and readies one extra attack, made on the next damage the owner's agent deals. The
// readied attack lapses when the same card is used again before any damage.
Engine::Task<> ManaTotemAbilityModel::Process() {
    struct State {
        bool isActive = true;
        std::string empoweredAbilityId;
        std::string abilityOfInterest;
        bool dealtExtraDamage = false;
    };
    using DealtHandler = Engine::Event<void(const Gameplay::Model::AttackData&)>::Handler;
    // Shared with the handlers, which may outlive a stopped routine.
    auto state = std::make_shared<State>();
    VT::Player* owner = Owner();
    // Held as references because the owner's parts may be destroyed while the routine waits.
    const Engine::Ref<DamageAgent> agent = AgentOf(owner);
    const Engine::Ref<AAbilitiesBehaviour> hand = owner ? owner->AbilitiesBehaviour.Get() : nullptr;
    const Engine::Event<void()>::Handler onEnd([state] { state->isActive = false; });
    const Engine::Event<void(std::uint32_t, std::string, bool)>::Handler onUse(
        [state](std::uint32_t, std::string cardId, bool) { state->empoweredAbilityId = std::move(cardId); });
    OnEnd.Subscribe(onEnd);
    if (hand) {
        hand->OnAbilityUse.Subscribe(onUse);
    }
    Engine::WaitWhile unused([state] { return state->isActive && state->empoweredAbilityId.empty(); });
    co_await unused;
    // Empty here means the modifier ended unused, and only the unsubscribing is left to do. When a
    // use and the end fall together the use still counts; there is just no modifier left to
    // remove.
    if (!state->empoweredAbilityId.empty()) {
        // The first use consumes the modifier.
        if (state->isActive) {
            if (ModifiersBehaviour* modifiers = ModifiersOf(Owner()); modifiers && !ModifierId().empty()) {
                modifiers->RemoveModifierOnServer(ModifierId());
            }
        }
        state->abilityOfInterest = state->empoweredAbilityId;
        // Emptied so that the second wait can tell a new use from the first. After card A, the id
        // goes from empty to B when B is used and the wait goes on; a second use of A makes the
        // two ids equal and ends it.
        state->empoweredAbilityId.clear();
        // The handler must know itself to unsubscribe. It holds only a weak pointer, since a
        // shared one captured in itself would keep it alive for good.
        auto dealt = std::make_shared<DealtHandler>();
        const Engine::Ref<ManaTotemAbilityModel> self(this);
        *dealt = DealtHandler(
            [state, self, agent, weak = std::weak_ptr<DealtHandler>(dealt)](const Gameplay::Model::AttackData& data) {
                DamageAgent* dealer = agent.Get();
                // Unsubscribed before the extra attack, so that damage from that attack cannot
                // bring this handler up again.
                if (auto handler = weak.lock(); handler && dealer) {
                    dealer->OnDamageDealt.Unsubscribe(*handler);
                }
                ManaTotemAbilityModel* spell = self.Get();
                if (dealer && spell && spell->Data()) {
                    dealer->AttackOther(data.TargetId, ExtraDamage, spell->DataId, DamageReason::Modifier,
                                        spell->Data()->NameId(), {}, spell->CardLevel(), {}, false, true);
                }
                state->dealtExtraDamage = true;
            });
        if (DamageAgent* dealer = agent.Get()) {
            dealer->OnDamageDealt.Subscribe(*dealt);
        }
        // The modifier's end is not looked at here, since removing it above is part of the normal
        // course and must not cancel the extra attack.
        Engine::WaitWhile waiting(
            [state] { return !state->dealtExtraDamage && state->empoweredAbilityId != state->abilityOfInterest; });
        co_await waiting;
        // Reached without damage only when the card was used again; otherwise the handler has
        // already taken itself off.
        if (DamageAgent* dealer = agent.Get(); dealer && !state->dealtExtraDamage) {
            dealer->OnDamageDealt.Unsubscribe(*dealt);
        }
    }
    OnEnd.Unsubscribe(onEnd);
    if (AAbilitiesBehaviour* stillThere = hand.Get()) {
        stillThere->OnAbilityUse.Unsubscribe(onUse);
    }
}

// Purify.

VT_NETWORK_DESCRIBE(PurifyAbility, ModifierAbilityModel) {
    t.ClientRpc("RpcOnModifierCast", &PurifyAbility::RpcOnModifierCast).Channel(0);
}

Engine::Task<> PurifyAbility::Cast(Engine::Vector3 direction, Engine::Vector3 targetPosition, bool isAutoAimed) {
    // Sent before the base cast is awaited, so the clients' flag does not wait for however long
    // that cast takes.
    SendRpc(&PurifyAbility::RpcOnModifierCast);
    co_await ModifierAbilityModel::Cast(direction, targetPosition, isAutoAimed);
}

void PurifyAbility::RpcOnModifierCast() {
    _isActiveEffect = true;
}

void PurifyAbility::OnModifierEnd(Modifier* mod) {
    ModifierAbilityModel::OnModifierEnd(mod);
    _isActiveEffect = false;
}

void PurifyAbility::Update() {
    // The spell's object follows its cast source in each frame between the message of the cast and
    // the modifier's end. Without a source it stays where it is.
    if (!_isActiveEffect) {
        return;
    }
    if (Engine::Transform* source = CastSource()) {
        transform().setPosition(source->position());
    }
}

} // namespace VT::Gameplay::Abilities
