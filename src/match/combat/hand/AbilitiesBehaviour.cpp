/*
 * Runs a player's hand of card spells, from the deck to the end of a cast. On the server the
 * deck's card ids become spawned spells whose net ids fill Abilities; the first HandSize slots are
 * the hand, the rest wait to be drawn. A cast begins on the controlling peer, where UseRoutine()
 * aims and turns, and goes on to the server, where CastingRoutine() takes the mana and runs the
 * spell. UseRoutine() waits on IsEndCast, which the cast's end, a refusal or a break sets. After a
 * hand cast the used card changes places with the next one.
 */
#include "match/combat/hand/AbilitiesBehaviour.h"

#include "app/settings/GlobalSettings.h"
#include "core/lifetime/SyncListExtensions.h"
#include "core/util/KLogger.h"
#include "data/records/SpellDataModules.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/math/Mathf.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkServer.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/tasks/WaitUntil.h"
#include "engine/time/Time.h"
#include "match/arena/CommandChecks.h"
#include "match/arena/LevelConfigurator.h"
#include "match/arena/ManaBehaviour.h"
#include "match/arena/Maneken.h"
#include "match/arena/Movement.h"
#include "match/arena/MovementStateModel.h"
#include "match/combat/ModifiersBehaviour.h"
#include "match/combat/VisibilityController.h"
#include "match/combat/hand/CardSpellSpawn.h"
#include "match/combat/hand/MeleeBehaviourModel.h"
#include "match/session/AttackStateModel.h"
#include "match/session/GameMode.h"
#include "match/session/GameSession.h"
#include "match/session/NetworkRoles.h"
#include "match/session/Player.h"
#include "match/session/PlayerAttackBehaviour.h"
#include "match/session/PlayerController.h"
#include "match/session/SessionServices.h"
#include "match/session/damage/DamageAgent.h"
#include "match/spells/AbilityModel.h"
#include "match/spells/AbilitySelector.h"
#include "profile/operations/Formulas.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <typeinfo>

namespace VT::Gameplay::Model {

using Engine::Quaternion;
using Engine::Vector3;
using Behavior = DataContainers::WeaponCardServerData::BehaviorList;
using TargetType = DataContainers::WeaponCardServerData::TargetType;

VT_NETWORK_DESCRIBE(AbilitiesBehaviour, AAbilitiesBehaviour) {
    t.SyncList("Abilities", &AbilitiesBehaviour::Abilities);
    t.SyncVar("_nextAbilityIndex", &AbilitiesBehaviour::_nextAbilityIndex);
    t.SyncVar("DontSwapAbilities", &AbilitiesBehaviour::DontSwapAbilities);
    t.SyncVar("ClientNextAbilityId", &AbilitiesBehaviour::ClientNextAbilityId);
    t.SyncVar("IsCasting", &AbilitiesBehaviour::IsCasting);
    t.SyncVar("CanAttack", &AbilitiesBehaviour::CanAttack);
    t.Event("EventOnAbilitiesChanged", &AbilitiesBehaviour::EventOnAbilitiesChanged);
    t.Event("EventOnAbilityCastEnd", &AbilitiesBehaviour::EventOnAbilityCastEnd);
    t.Event("EventOnAbilityCastStart", &AbilitiesBehaviour::EventOnAbilityCastStart);
    // The rotation is a unit quaternion on the wire: one far from it would stretch the cast's direction.
    t.Command("CmdRefreshTargetPositionAndCast", &AbilitiesBehaviour::CmdRefreshTargetPositionAndCast)
        .Validate([](const AbilitiesBehaviour&, std::uint32_t, const Quaternion& rotation, const Vector3& position,
                     std::uint32_t, bool, std::uint32_t) {
            return CommandChecks::PlausibleRotation(rotation) && CommandChecks::InArena(position);
        });
    t.Command("CmdOnAbilityUse", &AbilitiesBehaviour::CmdOnAbilityUse);
    t.Command("CmdBreakAllCasts", &AbilitiesBehaviour::CmdBreakAllCasts);
    t.Command("CmdAimAbility", &AbilitiesBehaviour::CmdAimAbility);
    t.Command("CmdAimCancel", &AbilitiesBehaviour::CmdAimCancel);
    t.Command("CmdToggleSwapAbilities", &AbilitiesBehaviour::CmdToggleSwapAbilities);
    t.Command("CmdSetAimAssist", &AbilitiesBehaviour::CmdSetAimAssist);
    t.ClientRpc("RpcUpdateRotation", &AbilitiesBehaviour::RpcUpdateRotation);
    t.ClientRpc("RpcEndUse", &AbilitiesBehaviour::RpcEndUse);
    t.ClientRpc("RpcCastRefused", &AbilitiesBehaviour::RpcCastRefused);
    t.ClientRpc("RpcAimAbility", &AbilitiesBehaviour::RpcAimAbility).Coalesced();
    t.ClientRpc("RpcAimCancel", &AbilitiesBehaviour::RpcAimCancel).Coalesced();
    // The text is the signature that belongs to the function for its server check; both functions
    // begin with ServerGuard() on the same pointer.
    t.ServerOnly(&AbilitiesBehaviour::RefreshTargetPositionAndCast,
                 "void VT::Gameplay::Model::AbilitiesBehaviour::RefreshTargetPositionAndCast(AbilityModel, "
                 "Quaternion, Vector3, int, bool, DamageAgent)");
    t.ServerOnly(&AbilitiesBehaviour::CastingRoutine,
                 "IEnumerator VT::Gameplay::Model::AbilitiesBehaviour::CastingRoutine(AbilityModel, Vector3, "
                 "Vector3, bool, int)");
}

namespace {
constexpr const char* PoolName = "AbilitiesPool";
const Vector3 SpellParking{300, 0, 0};

Vector3 Flat(Vector3 vector) {
    vector.y = 0;
    return vector;
}

// The heading from one point to another on the ground plane; a difference in height does not tilt
// it. Points closer than about 0.0001 (squared 1e-8) give no direction, so the caller's rotation
// is returned instead.
Quaternion Facing(const Vector3& from, const Vector3& to, const Quaternion& otherwise) {
    const Vector3 direction = Flat(to - from);
    return direction.sqrMagnitude() > 1e-8F ? Quaternion::LookRotation(direction) : otherwise;
}

float ShrapnelDistance(const DataContainers::WeaponCardServerData& card) {
    const auto* shrapnel = card.GetDataModule<DataContainers::ShrapnelDataModule>();
    return shrapnel ? shrapnel->MaxDistance() : 0.0F;
}

// The auto-aim search radius of the card (0: the card searches nothing).
float SearchRadius(const DataContainers::WeaponCardServerData& card) {
    switch (card.Behavior()) {
    case Behavior::Conic:
    case Behavior::Unit:
        return card.Radius();
    // The shrapnel flies on from the end of the main reach, so both count: a MaxDistance of 8 with
    // shrapnel of 3 searches up to 11.
    case Behavior::Direction:
    case Behavior::AoE:
    case Behavior::Needles:
        return card.MaxDistance() + ShrapnelDistance(card);
    default:
        return 0;
    }
}

// Found by name, so the hands share one pool object, and it is created again if it is gone.
Engine::GameObject& Pool() {
    if (Engine::GameObject* pool = Engine::GameObject::Find(PoolName)) {
        return *pool;
    }
    return Engine::GameObject::Create(PoolName);
}
} // namespace

// Start-up and teardown.

void AbilitiesBehaviour::Awake() {
    _player = gameObject().GetComponent<Player>();
    // The device's setting, read before authority can come (which reports it to the server); a server
    // without one keeps aim assist on until the owner reports it.
    if (GlobalSettings* settings = GlobalSettings::Instance()) {
        UseAutoAim = settings->ControlSettings().IsAimAssist();
    }
    Pool();
}

// What is subscribed here on other objects is taken back in OnDestroy(); a new subscription needs
// its counterpart there.
void AbilitiesBehaviour::Start() {
    if (!_player) {
        _player = gameObject().GetComponent<Player>();
    }
    PlayerController::OnPlayerControllerInitializedOnServer().Subscribe(
        {this, &AbilitiesBehaviour::OnPlayerControllerInitialized});
    if (ModifiersBehaviour* modifiers = Modifiers()) {
        modifiers->OnCastControlLost.Subscribe({this, &AbilitiesBehaviour::OnCastControlLost});
    }
    if (auto* agent = _player ? dynamic_cast<DamageAgent*>(_player->DamageAgent.Get()) : nullptr) {
        agent->OnKnockDown.Subscribe({this, &AbilitiesBehaviour::OnKnockDown});
    }
    EventOnAbilityCastStart.Subscribe({this, &AbilitiesBehaviour::OnCastStartHint});
    EventOnAbilityCastEnd.Subscribe({this, &AbilitiesBehaviour::OnCastEndHint});
    // Remembered, so that OnDestroy() undoes what was attached here, whatever isServer() says by
    // then.
    _wasServer = isServer();
    if (_wasServer) {
        AttachObservation();
    }
}

// Runs on the peer that controls the avatar. The aim assist setting has to reach the server
// because the server searches for a target itself when an auto-aimed cast names none that holds.
void AbilitiesBehaviour::OnStartAuthority() {
    EventOnAbilitiesChanged.Subscribe({this, &AbilitiesBehaviour::OnNextAbilityChanged});
    SendCommand(&AbilitiesBehaviour::CmdSetAimAssist, UseAutoAim);
}

// The player's components are looked up again and may be missing by now, hence the null checks.
// The two cast hints need no counterpart: they hang on events of this object.
void AbilitiesBehaviour::OnDestroy() {
    PlayerController::OnPlayerControllerInitializedOnServer().Unsubscribe(
        {this, &AbilitiesBehaviour::OnPlayerControllerInitialized});
    if (ModifiersBehaviour* modifiers = Modifiers()) {
        modifiers->OnCastControlLost.Unsubscribe({this, &AbilitiesBehaviour::OnCastControlLost});
    }
    if (auto* agent = _player ? dynamic_cast<DamageAgent*>(_player->DamageAgent.Get()) : nullptr) {
        agent->OnKnockDown.Unsubscribe({this, &AbilitiesBehaviour::OnKnockDown});
    }
    EventOnAbilitiesChanged.Unsubscribe({this, &AbilitiesBehaviour::OnNextAbilityChanged});
    if (_wasServer) {
        DetachObservation();
    }
}

ModifiersBehaviour* AbilitiesBehaviour::Modifiers() const {
    return _player ? dynamic_cast<ModifiersBehaviour*>(_player->ModifiersBehaviour.Get()) : nullptr;
}

// Without a mana component this is 0, so a spell that costs anything is refused.
std::int32_t AbilitiesBehaviour::CurrentMana() const {
    const auto* mana = _player ? dynamic_cast<const ManaBehaviour*>(_player->ManaBehaviour.Get()) : nullptr;
    return mana ? mana->CurrentMana() : 0;
}

bool AbilitiesBehaviour::IsLocalTutorial() const {
    const GameSession* session = GameSession::Instance();
    return session && session->LocalGameModeType.Get() == GameModeType::LocalTutorial;
}

// Visibility: a cast gives the caster away while it runs and for a moment after.

void AbilitiesBehaviour::OnCastStartHint() {
    if (ModifiersBehaviour* modifiers = Modifiers(); modifiers && modifiers->VisibilityController) {
        modifiers->VisibilityController->StayVisible(100.0F);
    }
}

void AbilitiesBehaviour::OnCastEndHint(std::int32_t) {
    if (ModifiersBehaviour* modifiers = Modifiers(); modifiers && modifiers->VisibilityController) {
        modifiers->VisibilityController->StayVisible(0.5F);
    }
}

// The deck observation (server).

void AbilitiesBehaviour::AttachObservation() {
    auto* deck = gameObject().GetComponent<PlayerAttackBehaviour>();
    if (!deck) {
        return;
    }
    Engine::Log::Write(Engine::LogLevel::Info, "AbilitiesBehaviour AttachObservation");
    for (const std::string& id : deck->CardsIds) {
        Engine::Log::Write(Engine::LogLevel::Info, id);
    }
    deck->CardsIds.SetCallback(
        [this](Engine::SyncListOperation op, int index) { OnCardsChanged(static_cast<int>(op), index); });
    _observing = true;
    ReplayDeck(true);
    Engine::Log::Write(Engine::LogLevel::Info, "AbilitiesBehaviour AttachObservation 2");
}

void AbilitiesBehaviour::DetachObservation() {
    // Clears the callback only if this object set it.
    if (auto* deck = gameObject().GetComponent<PlayerAttackBehaviour>(); deck && _observing) {
        deck->CardsIds.SetCallback(nullptr);
    }
    _observing = false;
}

// Rebuilds the hand from nothing: the old spells are destroyed and one is spawned per card of the
// deck. The flag goes to CardAdded() twice, so a silent replay also drops repeated cards in the
// local tutorial, while an announced one keeps them there.
void AbilitiesBehaviour::ReplayDeck(bool announce) {
    const auto* deck = gameObject().GetComponent<PlayerAttackBehaviour>();
    CardsCleared();
    _observedIds.clear();
    if (!deck) {
        return;
    }
    for (const std::string& id : deck->CardsIds) {
        _observedIds.push_back(id);
        CardAdded(id, announce, announce);
    }
}

// Carries one change of the deck over to the spells. _observedIds is a copy of the deck in the
// deck's order. It is needed because the callback brings an index and no card id, and the id that
// was replaced or removed is read from the copy. Abilities cannot serve for this, since swaps
// change its order.
void AbilitiesBehaviour::OnCardsChanged(int operation, int index) {
    const auto* deck = gameObject().GetComponent<PlayerAttackBehaviour>();
    if (!deck) {
        return;
    }
    const auto at = static_cast<std::size_t>(std::max(0, index));
    switch (static_cast<Engine::SyncListOperation>(operation)) {
    case Engine::SyncListOperation::Add:
    case Engine::SyncListOperation::Insert:
        // The position is capped at the copy's end, so the insertion stays in range even if the
        // copy is shorter than the deck.
        _observedIds.insert(_observedIds.begin() + static_cast<std::ptrdiff_t>(std::min(at, _observedIds.size())),
                            deck->CardsIds[at]);
        CardAdded(deck->CardsIds[at], true, true);
        break;
    case Engine::SyncListOperation::Remove:
    case Engine::SyncListOperation::RemoveAt:
        if (at < _observedIds.size()) {
            const std::string removed = _observedIds[at];
            _observedIds.erase(_observedIds.begin() + static_cast<std::ptrdiff_t>(at));
            CardRemoved(removed);
        }
        break;
    case Engine::SyncListOperation::Set:
        if (at < _observedIds.size()) {
            // The old card leaves before the new one comes. In the other order, setting the same
            // id again would find the old spell, add nothing and then remove it. The new spell
            // goes to the end of Abilities and not into the old one's slot.
            const std::string removed = _observedIds[at];
            _observedIds[at] = deck->CardsIds[at];
            CardRemoved(removed);
            CardAdded(deck->CardsIds[at], true, true);
        }
        break;
    case Engine::SyncListOperation::Clear:
        // Only a deck that had cards is cleared: emptying an empty one (the set-up of a profile that came
        // after the avatar) would announce an empty hand with no next card.
        if (_observedIds.empty()) {
            break;
        }
        _observedIds.clear();
        CardsCleared();
        InvokeAbilitiesChangedEvent();
        break;
    case Engine::SyncListOperation::Dirty:
        break;
    }
}

// Spawns the spell of a card and appends it to Abilities. A card that already has a spell is
// skipped, so the hand holds one spell per id; the local tutorial may hold several if
// tutorialDuplicates is set. If the spawn fails, nothing is added or announced.
void AbilitiesBehaviour::CardAdded(const std::string& cardId, bool announce, bool tutorialDuplicates) {
    if (!tutorialDuplicates || !IsLocalTutorial()) {
        for (std::size_t slot = 0; slot < Abilities.Count(); ++slot) {
            if (const AbilityModel* spell = AbilityAt(static_cast<int>(slot)); spell && spell->DataId.Get() == cardId) {
                return;
            }
        }
    }
    // The spell is parked away from the arena under the pool. The list takes its net id, so the
    // spawn has to come first.
    Abilities::AbilityModel* spell =
        SpawnCardSpell(cardId, {.Position = SpellParking,
                                .Parent = &Pool().transform(),
                                .Owner = _player.Get(),
                                .OwnerlessId = netId(),
                                .SourceId = netId(),
                                .Server = netIdentity() ? netIdentity()->server() : nullptr});
    if (!spell) {
        return;
    }
    Abilities.Add(spell->netId());
    if (announce) {
        InvokeAbilitiesChangedEvent();
    }
}

void AbilitiesBehaviour::CardRemoved(const std::string& cardId) {
    // Goes from the back, because RemoveAt() moves the later slots down: forwards, the slot after
    // a removed one would be skipped. All slots with this id go, which matters for the tutorial's
    // repeated cards.
    for (int slot = static_cast<int>(Abilities.Count()) - 1; slot >= 0; --slot) {
        AbilityModel* spell = AbilityAt(slot);
        if (spell && spell->DataId.Get() == cardId) {
            Abilities.RemoveAt(slot);
            if (Engine::NetworkServer* server = netIdentity() ? netIdentity()->server() : nullptr) {
                server->Destroy(spell->gameObject());
            }
        }
    }
    InvokeAbilitiesChangedEvent();
}

void AbilitiesBehaviour::CardsCleared() {
    Engine::NetworkServer* server = netIdentity() ? netIdentity()->server() : nullptr;
    // The spells are destroyed before the list is emptied, since the list holds the only ids they
    // are found by here. Nothing is announced; the callers decide on that.
    for (int slot = 0; slot < static_cast<int>(Abilities.Count()); ++slot) {
        if (AbilityModel* spell = AbilityAt(slot); spell && server) {
            server->Destroy(spell->gameObject());
        }
    }
    if (!Abilities.Empty()) {
        Abilities.Clear();
    }
}

// Replaces the whole deck with a single announcement. The callback is taken off first, or clearing
// a filled deck and adding eight cards would announce nine times, and each announcement also draws
// the next card anew. A call on a client does nothing.
void AbilitiesBehaviour::SetDeck(const std::vector<std::string>& newDeck) {
    if (!isServer()) {
        return;
    }
    auto* deck = gameObject().GetComponent<PlayerAttackBehaviour>();
    if (!deck) {
        return;
    }
    DetachObservation();
    deck->CardsIds.Clear();
    for (const std::string& id : newDeck) {
        deck->CardsIds.Add(id);
    }
    deck->CardsIds.SetCallback(
        [this](Engine::SyncListOperation op, int index) { OnCardsChanged(static_cast<int>(op), index); });
    _observing = true;
    ReplayDeck(false);
    InvokeAbilitiesChangedEvent();
}

// The hand (server).

AbilitiesBehaviour::AbilityModel* AbilitiesBehaviour::AbilityAt(int slot) const {
    if (slot < 0 || static_cast<std::size_t>(slot) >= Abilities.Count()) {
        return nullptr;
    }
    return SyncListExtensions::FromNetId<AbilityModel>(Abilities[static_cast<std::size_t>(slot)]);
}

// 0 stands for no next card.
std::uint32_t AbilitiesBehaviour::NextAbilityId() const {
    const int index = _nextAbilityIndex;
    return index >= 0 && static_cast<std::size_t>(index) < Abilities.Count()
               ? Abilities[static_cast<std::size_t>(index)]
               : 0;
}

// Draws the next card among those outside the hand. A slot of the hand enters with -1 and its
// spell's count goes back to 0; a waiting spell counts up by one and enters with that count. If
// HandSize is 4, six fresh cards give {-1, -1, -1, -1, 1, 1}. Each call ages the waiting cards, so
// it must run once per change and not for a mere repeat. With fewer cards than HandSize the index
// stays as it was.
void AbilitiesBehaviour::SelectNextAbility() {
    const std::size_t count = Abilities.Count();
    if (count < static_cast<std::size_t>(HandSize)) {
        return;
    }
    std::vector<std::int32_t>& entries = _drawCounts;
    entries.assign(count, -1);
    for (std::size_t slot = 0; slot < count; ++slot) {
        AbilityModel* spell = AbilityAt(static_cast<int>(slot));
        if (slot < static_cast<std::size_t>(HandSize)) {
            if (spell) {
                spell->InStateFor = 0;
            }
        } else if (spell) {
            entries[slot] = ++spell->InStateFor;
        }
    }
    _nextAbilityIndex = Requests::Formulas::SelectNextAbility(entries, 4.0F, _drawWeights);
}

// The order counts: the list is copied, the next card is drawn, its id is stored, and then both
// are sent, so listeners never get a new hand with an old next card.
void AbilitiesBehaviour::InvokeAbilitiesChangedEvent() {
    _abilities = Abilities.Items();
    SelectNextAbility();
    ClientNextAbilityId = NextAbilityId();
    EventOnAbilitiesChanged.Raise(_abilities, ClientNextAbilityId.Get());
}

void AbilitiesBehaviour::OnPlayerControllerInitialized(VT::PlayerController*) {
    // Any player's controller asks every hand: one whose deck has not come yet (its profile still on its way
    // from the backend) has nothing to tell, and its owner's panel would take the next card of 0 for a fault.
    // Its cards announce themselves as they come.
    if (!isServer() || Abilities.Empty()) {
        return;
    }
    _abilities = Abilities.Items();
    // Repeats the state without SelectNextAbility(), since a controller that joins must not age
    // the waiting cards or change the draw. The index is clamped into the list, as the deck may
    // have shrunk since the draw.
    const auto index = static_cast<std::size_t>(std::max(0, _nextAbilityIndex.Get()));
    ClientNextAbilityId = _abilities.empty() ? 0U : _abilities[std::min(index, _abilities.size() - 1)];
    EventOnAbilitiesChanged.Raise(_abilities, ClientNextAbilityId.Get());
}

// The used card and the next one change places: in {A, B, C, D, E} with slot 1 used and next 4 the
// result is {A, E, C, D, B}. With DontSwapAbilities the slots stay, but the announcement still
// follows and draws again.
void AbilitiesBehaviour::SwapAbilityWithNext(int usedJoystickIndex) {
    const int last = static_cast<int>(Abilities.Count()) - 1;
    if (!DontSwapAbilities && last >= 0) {
        const int used = std::clamp(usedJoystickIndex, 0, last);
        const int next = std::clamp(_nextAbilityIndex.Get(), 0, last);
        const std::uint32_t usedId = Abilities[static_cast<std::size_t>(used)];
        Abilities.Set(used, Abilities[static_cast<std::size_t>(next)]);
        Abilities.Set(next, usedId);
    }
    InvokeAbilitiesChangedEvent();
}

void AbilitiesBehaviour::SwapTwoAbilities(int indexOne, int indexTwo) {
    const int count = static_cast<int>(Abilities.Count());
    if (indexOne < 0 || indexTwo < 0 || indexOne >= count || indexTwo >= count) {
        return;
    }
    // Kept aside, because the first Set() overwrites it.
    const std::uint32_t one = Abilities[static_cast<std::size_t>(indexOne)];
    Abilities.Set(indexOne, Abilities[static_cast<std::size_t>(indexTwo)]);
    Abilities.Set(indexTwo, one);
    InvokeAbilitiesChangedEvent();
}

// order[i] names the old slot whose spell goes to slot i: {2, 0, 1} turns {A, B, C} into {C, A,
// B}. Reading from a copy keeps the earlier writes out of the later ones. An index out of range
// leaves its slot alone, and slots past the shorter list are not touched. The order has to be free
// of repeats, or one spell would fill two slots. Nothing is announced here.
void AbilitiesBehaviour::ReorderAbilities(const std::vector<int>& order) {
    const std::vector<std::uint32_t> before = Abilities.Items();
    const std::size_t count = std::min(order.size(), before.size());
    for (std::size_t i = 0; i < count; ++i) {
        const int from = order[i];
        if (from >= 0 && static_cast<std::size_t>(from) < before.size()) {
            Abilities.Set(static_cast<int>(i), before[static_cast<std::size_t>(from)]);
        }
    }
}

// Bound in OnStartAuthority(), so it runs for the avatar's own peer and stores the id for readers
// there.
void AbilitiesBehaviour::OnNextAbilityChanged(std::vector<std::uint32_t>, std::uint32_t next) {
    EventOnNextAbilityChanged.Invoke(next);
    ClientNextAbilityId = next;
}

// Casting on the peer that controls the avatar.

bool AbilitiesBehaviour::Attack(Vector3 targetPosition, int joystickIndex, bool isAutoAimed) {
    return AttemptAttack(AbilityAt(joystickIndex), targetPosition, isAutoAimed, joystickIndex);
}

// The spell comes from the open offer and not from Abilities; SuperAbilitySlot marks it as such
// all the way to the server.
bool AbilitiesBehaviour::SuperAbilityAttack(Vector3 targetPosition, bool isAutoAimed) {
    const auto* offer = gameObject().GetComponent<ASuperAbilityOffer>();
    if (!offer || !offer->IsOfferActive()) {
        return false;
    }
    return AttemptAttack(offer->OfferedAbility(), targetPosition, isAutoAimed, SuperAbilitySlot);
}

// True means that the attempt has started, not that the spell will be cast. Mana, CanAttack and
// the modifiers are checked in UseRoutine() and again on the server, and a refusal there comes
// through OnCastRefused.
bool AbilitiesBehaviour::AttemptAttack(AbilityModel* ability, Vector3 targetPosition, bool isAutoAimed,
                                       int joystickIndex) {
    const GameSession* session = GameSession::Instance();
    if (!ability || !ability->Data() || !_player || !session || session->State.Get() != GameSessionState::InProgress ||
        !_player->IsAlive()) {
        return false;
    }
    const auto* melee = gameObject().GetComponent<MeleeBehaviourModel>();
    const auto* attackState = gameObject().GetComponent<AttackStateModel>();
    if ((melee && melee->Attacking()) || (attackState && !attackState->IsAttackingControlled())) {
        return false;
    }
    const CardData& card = *ability->Data();
    if (isAutoAimed) {
        // The radius is set before OnAimAttack, so that a search started by that event already
        // uses the reach of this card.
        if (auto* selector = gameObject().GetComponent<AbilitySelector>()) {
            selector->Radius = card.MaxDistance() + ShrapnelDistance(card);
        }
        OnAimAttack.Invoke(card.AutoAimTarget());
    }
    OnAttack.Invoke(card.PreparationDuration());
    // Set before the routine starts, because the routine clears it when it refuses; the other way
    // round the flag could stay set after a refusal.
    IsCasting = true;
    StartCoroutine(UseRoutine(ability, targetPosition, isAutoAimed, joystickIndex));
    return true;
}

// The owner's half of a cast: check, aim, turn, hand over to the server, then wait for the end.
// The spell is held by a Ref because it can be destroyed while the routine waits.
Engine::Task<> AbilitiesBehaviour::UseRoutine(Engine::Ref<AbilityModel> ability, Vector3 targetPosition,
                                              bool isAutoAimed, int joystickIndex) {
    const auto* agent = _player ? _player->DamageAgent.Get() : nullptr;
    const auto* realAgent = dynamic_cast<const DamageAgent*>(agent);
    const ModifiersBehaviour* modifiers = Modifiers();
    if (!ability || !CanAttack || !_player->IsAlive() || CurrentMana() < ability->ManaCost() ||
        (modifiers && !modifiers->CanCast()) || (realAgent && realAgent->RemainHealth.Get() < 1)) {
        // Refused at the first step: the attempt's flag goes back and the card stays usable.
        IsCasting = false;
        OnCastRefused.Invoke();
        co_return;
    }
    const std::shared_ptr<CardData> card = ability->Data();
    Engine::Ref<DamageAgent> lockedIn;
    PositionRotation aim = GetAttackPositionRotation(*ability, isAutoAimed, targetPosition, lockedIn);
    // Movement and attack are blocked only as far as the card asks, and both blocks are lifted
    // after the wait for the end of the cast.
    auto* movementState = gameObject().GetComponent<MovementStateModel>();
    auto* attackState = gameObject().GetComponent<AttackStateModel>();
    auto* movement = gameObject().GetComponent<Movement>();
    if (movementState) {
        movementState->IsBlockedByAbility = !card->IsMovingAllowed();
    }
    if (attackState && card->DoNotTurnWhileCasting()) {
        attackState->SetIsBlockedByAbility(true);
    }
    if (card->WaitPlayerTurnToTarget() && movement) {
        movement->IsBlockTurning = true;
        // With a time above 0 the turning block is left to DelayBlockTurning(); with 0 it is
        // lifted below, as soon as the turn is done.
        if (card->DoNotTurnWhileCastingTime() > 0) {
            StartCoroutine(movement->DelayBlockTurning(card->DoNotTurnWhileCastingTime()));
        }
        movement->SetAttackDirection(aim.Rotation * Vector3::forward);
        // Once a target is locked in, the turn follows where it is now. The turn is awaited here, so it reads
        // the aim through a reference to this frame's function and no copy of its captures is made.
        const auto supplier = [this, ability, isAutoAimed, targetPosition, &aim, &lockedIn]() {
            if (ability) {
                if (lockedIn) {
                    aim.Position = lockedIn->transform().position();
                    aim.Rotation = Facing(transform().position(), aim.Position, aim.Rotation);
                } else {
                    // Without a locked target the aim is worked out anew at each call, so a target
                    // that comes into reach during the turn can still be locked in.
                    aim = GetAttackPositionRotation(*ability, isAutoAimed, targetPosition, lockedIn);
                }
            }
            return aim.Rotation;
        };
        co_await movement->Rotate(std::cref(supplier), false);
        if (Engine::Mathf::Approximately(card->DoNotTurnWhileCastingTime(), 0.0F)) {
            movement->IsBlockTurning = false;
        }
    }
    // The turn can take several frames, and the card may have left the deck meanwhile.
    if (!ability) {
        IsCasting = false;
        co_return;
    }
    // Raised on this peer. On a client, CmdOnAbilityUse repeats it on the server, where listeners
    // such as removal triggers sit.
    OnAbilityUse.Invoke(_player->AsNetId(), ability->DataId.Get(), isAutoAimed);
    // Cleared before the cast is handed over. The answer sets this flag, so clearing it afterwards
    // could wipe out a quick answer and leave the wait below without an end.
    IsEndCast = false;
    // A hand-aimed cast names the selector's target instead: the server's selector keeps it if it holds.
    const auto* selector = gameObject().GetComponent<AbilitySelector>();
    DamageAgent* reported = lockedIn.Get();
    if (!reported && !isAutoAimed && selector) {
        reported = selector->Target.Get();
    }
    if (isServer()) {
        RefreshTargetPositionAndCast(ability.Get(), aim.Rotation, aim.Position, joystickIndex, isAutoAimed, reported);
    } else {
        // The use is reported before the cast is asked for. The net id of the target is 0 if there
        // is none.
        SendCommand(&AbilitiesBehaviour::CmdOnAbilityUse, ability->DataId.Get(), isAutoAimed);
        SendCommand(&AbilitiesBehaviour::CmdRefreshTargetPositionAndCast, ability->netId(), aim.Rotation, aim.Position,
                    static_cast<std::uint32_t>(joystickIndex), isAutoAimed, reported ? reported->AsNetId() : 0U);
    }
    // The flag is set by CastingRoutine() on the server, by RpcEndUse() on clients, and by a
    // break.
    Engine::WaitUntil ended([this] { return IsEndCast; });
    co_await ended;
    IsEndCast = false;
    OnEndCast.Invoke(false);
    if (movementState) {
        movementState->IsBlockedByAbility = false;
    }
    if (attackState) {
        attackState->SetIsBlockedByAbility(false);
    }
    IsCasting = false;
}

// The aim rules.

AbilitiesBehaviour::PositionRotation AbilitiesBehaviour::GetAttackPositionRotation(AbilityModel& ability,
                                                                                   bool isAutoAimed,
                                                                                   Vector3 targetPosition,
                                                                                   Engine::Ref<DamageAgent>& lockedIn) {
    PositionRotation result{targetPosition, transform().rotation()};
    const std::shared_ptr<CardData> card = ability.Data();
    if (!card) {
        return result;
    }
    const Behavior behavior = card->Behavior();
    const DamageAgent* self = _player ? dynamic_cast<const DamageAgent*>(_player->DamageAgent.Get()) : nullptr;
    const auto* selector = gameObject().GetComponent<AbilitySelector>();
    DamageAgent* selected = selector ? selector->Target.Get() : nullptr;
    if (!isAutoAimed) {
        // These three behaviors have no direction, so the caster does not turn for them.
        if (behavior != Behavior::Around && behavior != Behavior::Self && behavior != Behavior::Shield) {
            result.Rotation = Facing(transform().position(), targetPosition, result.Rotation);
        }
    } else if (behavior == Behavior::Unit && selected) {
        // The position stays the given one here; the callers read the locked target's own place
        // later. If the caster selected itself, nothing is changed or locked in.
        if (selected != self) {
            result.Rotation = Facing(transform().position(), selected->transform().position(), result.Rotation);
            lockedIn = selected;
        }
    } else if (behavior == Behavior::Self ||
               ((behavior == Behavior::AoE || behavior == Behavior::Shield) && selected && selected == self)) {
        // Position and rotation stay.
    } else {
        result = FindAttackPositionRotation(targetPosition, *card, lockedIn);
    }
    // Comes last and overrides the rotation chosen above: a bot faces the position it was given,
    // even if another target is locked in.
    if (_player && _player->IsBot()) {
        result.Rotation = Facing(transform().position(), targetPosition, result.Rotation);
    }
    return result;
}

// Searches for a target and aims at it. With aim assist off, or nobody found, the cast goes
// straight ahead: a card offset of z = 3 moves the given position by 3 along the caster's forward
// direction.
AbilitiesBehaviour::PositionRotation
AbilitiesBehaviour::FindAttackPositionRotation(Vector3 targetPosition, const CardData& card,
                                               Engine::Ref<DamageAgent>& lockedIn) {
    DamageAgent* target = UseAutoAim ? FindAbilityTarget(&card) : nullptr;
    if (target) {
        lockedIn = target;
    }
    const DamageAgent* self = _player ? dynamic_cast<const DamageAgent*>(_player->DamageAgent.Get()) : nullptr;
    if (target && target == self) {
        return {transform().position(), transform().rotation()};
    }
    if (target) {
        const Vector3 at = target->transform().position();
        // Takes the target's place on the ground but keeps the height that was asked for.
        return {{at.x, targetPosition.y, at.z}, Facing(transform().position(), at, transform().rotation())};
    }
    return {targetPosition + transform().forward() * card.DefaultTargetPositionOffset().z, transform().rotation()};
}

// A card for allies picks the caster itself. For other cards the closest enemy is tried and then
// the closest training dummy. Only the closest of either kind is tested, so a farther enemy is not
// taken when the nearest one stands behind a wall.
DamageAgent* AbilitiesBehaviour::FindAbilityTarget(const CardData* card) {
    if (!card || !_player) {
        return nullptr;
    }
    auto* self = dynamic_cast<DamageAgent*>(_player->DamageAgent.Get());
    if (card->AutoAimTarget() == TargetType::Ally) {
        return self;
    }
    const Behavior behavior = card->Behavior();
    if (!self || behavior == Behavior::Around || behavior == Behavior::Self || behavior == Behavior::Shield) {
        return nullptr;
    }
    const float radius = SearchRadius(*card);
    const Vector3 from = transform().position();
    auto fits = [&](DamageAgent* agent) {
        // The distance must be strictly below the radius, so a card with radius 0 finds nobody.
        return agent && Vector3::Distance(from, agent->transform().position()) < radius &&
               InSight(from, agent->transform().position());
    };
    if (DamageAgent* enemy = self->FindClosestDamageAgent(true); fits(enemy)) {
        return enemy;
    }
    // Training dummies stand only in the tutorial, once shown: any other fight is spared the look.
    if (Maneken::manekenTransforms().empty()) {
        return nullptr;
    }
    DamageAgent* dummy = ClosestDummy(*self);
    return fits(dummy) ? dummy : nullptr;
}

// The nearest shown dummy that still stands, is switched on and that the caster may hit and see.
DamageAgent* AbilitiesBehaviour::ClosestDummy(DamageAgent& self) {
    DamageAgent* closest = nullptr;
    float best = 0;
    const Vector3 here = self.transform().position();
    for (const auto& shown : Maneken::manekenTransforms()) {
        auto* agent = shown ? shown->gameObject().GetComponent<DamageAgent>() : nullptr;
        if (!agent || !agent->IsAlive() || !agent->gameObject().activeInHierarchy() ||
            self.IsFriendly(agent->AsNetId())) {
            continue;
        }
        if (IDamageStatus* status = agent->Status(); status && !status->VisibleFor(self.AsNetId())) {
            continue;
        }
        const float distance = Vector3::Distance(here, agent->transform().position());
        // At equal distance the one found first stays.
        if (!closest || distance < best) {
            closest = agent;
            best = distance;
        }
    }
    return closest;
}

bool AbilitiesBehaviour::InSight(Vector3 from, Vector3 to) {
    const float distance = Vector3::Distance(from, to);
    // Points that coincide see each other; going on would divide by a distance of 0.
    if (distance <= 0) {
        return true;
    }
    Engine::RaycastHit hit;
    if (!Engine::Physics::Raycast(from, (to - from) / distance, hit, distance,
                                  Engine::LayerMask::GetMask({"Wall"}) | LevelConfigurator::WALL_MASK)) {
        return true;
    }
    // A wall that lets projectiles through does not block the view. The ray reports one hit, so
    // what stands behind such a wall is not looked at.
    return hit.collider() && hit.collider()->CompareTag("IgnoreProjectiles");
}

// The server's side of a cast.

std::string AbilitiesBehaviour::RefusalOf(const AbilityModel& ability, int joystickIndex) const {
    const GameSession* session = GameSession::Instance();
    if (!session || session->State.Get() != GameSessionState::InProgress) {
        return "the match is not in progress";
    }
    if (!_player || !_player->IsAlive()) {
        return "the caster is not alive";
    }
    if (!CanAttack) {
        return "the caster may not attack";
    }
    if (const ModifiersBehaviour* modifiers = Modifiers(); modifiers && !modifiers->CanCast()) {
        return "the caster may not cast";
    }
    if (const auto* attackState = gameObject().GetComponent<AttackStateModel>();
        attackState && !attackState->IsAttackingControlled()) {
        return "the caster's attacks are blocked";
    }
    if (CurrentMana() < ability.ManaCost()) {
        return "not enough mana";
    }
    if (joystickIndex == SuperAbilitySlot) {
        const auto* offer = gameObject().GetComponent<ASuperAbilityOffer>();
        if (!offer || !offer->IsOfferActive() || offer->OfferedAbility() != &ability) {
            return "the spell is not the open super ability offer";
        }
    } else if (joystickIndex < 0 || joystickIndex >= HandSize || AbilityAt(joystickIndex) != &ability) {
        return "the spell is not in that slot of the hand";
    }
    return {};
}

// An id of 0 means that no target was named and is not counted; a named target that does not hold
// is counted and becomes null. The cast still runs then, without a locked target.
DamageAgent* AbilitiesBehaviour::ValidLockedInTarget(const AbilityModel& ability, std::uint32_t targetId) const {
    DamageAgent* target = HeldLockedInTarget(ability, targetId);
    if (!target && targetId != 0) {
        ++_rejectedTargets;
    }
    return target;
}

// A named target holds if it is alive, on the side the card aims at, visible to the caster, within
// reach and not behind a wall. The caster itself is exempt from the last two.
DamageAgent* AbilitiesBehaviour::HeldLockedInTarget(const AbilityModel& ability, std::uint32_t targetId) const {
    DamageAgent* target = targetId ? DamageAgent::Find(targetId) : nullptr;
    const std::shared_ptr<CardData> card = ability.Data();
    const auto* self = _player ? dynamic_cast<const DamageAgent*>(_player->DamageAgent.Get()) : nullptr;
    if (!target || !card || !self || !target->IsAlive()) {
        return nullptr;
    }
    const bool friendly = DamageAgent::IsFriendly(self->AsNetId(), target->AsNetId());
    switch (card->AutoAimTarget()) {
    case TargetType::Ally:
        if (!friendly) {
            return nullptr;
        }
        break;
    case TargetType::Enemy:
        if (friendly) {
            return nullptr;
        }
        break;
    case TargetType::Others:
        if (target == self) {
            return nullptr;
        }
        break;
    case TargetType::All:
        break;
    }
    if (const IDamageStatus* status = target->Status(); status && !status->VisibleFor(self->AsNetId())) {
        return nullptr;
    }
    // SearchRadius() is 0 for some behaviors, so the larger value counts: a cone with Radius 3 and
    // MaxDistance 5 accepts up to 5 plus ReachMargin. The margin leaves room for movement while
    // the request was on its way.
    const float radius = std::max(SearchRadius(*card), card->MaxDistance());
    if (target != self &&
        Vector3::Distance(transform().position(), target->transform().position()) > radius + ReachMargin) {
        return nullptr;
    }
    if (target != self && AbilitySelector::BehindWall(transform().position(), target->transform().position())) {
        return nullptr;
    }
    return target;
}

// Pulls a position that is too far back to the edge of the reach, in the same direction and at its
// own height. With a reach of 10 and an offset of (30, 40) on the ground the distance is 50, the
// factor 0.2 and the result (6, 8). A card without a MaxDistance is not limited.
Vector3 AbilitiesBehaviour::ClampToReach(const CardData& card, Vector3 targetPosition) const {
    if (card.MaxDistance() <= 0) {
        return targetPosition;
    }
    const float reach = card.MaxDistance() + ShrapnelDistance(card) + ReachMargin;
    const Vector3 origin = transform().position();
    Vector3 offset = Flat(targetPosition - origin);
    const float distance = offset.magnitude();
    if (distance <= reach) {
        return targetPosition;
    }
    offset = offset * (reach / distance);
    return {origin.x + offset.x, targetPosition.y, origin.z + offset.z};
}

void AbilitiesBehaviour::CmdRefreshTargetPositionAndCast(std::uint32_t abilityId, Quaternion rotation,
                                                         Vector3 targetPosition, std::uint32_t joystickIndex,
                                                         bool isAutoAimed, std::uint32_t targetId) {
    // The validation lets through rotations that are close to unit length; this removes the rest
    // of the error before a direction is made from it.
    rotation.Normalize();
    AbilityModel* ability = nullptr;
    if (Engine::NetworkServer* server = netIdentity() ? netIdentity()->server() : nullptr) {
        if (Engine::GameObject* object = server->FindLocalObject(abilityId)) {
            ability = object->GetComponent<AbilityModel>();
        }
    }
    // A cast is run only for a spell that belongs to this avatar; an id that leads nowhere or to
    // another player's spell is dropped here.
    if (!ability || !_player || ability->OwnerId.Get() != _player->AsNetId()) {
        return;
    }
    // A negative slot survives the way through the unsigned parameter: -1 is sent as 4294967295
    // and is -1 again after the cast.
    const int slot = static_cast<int>(joystickIndex);
    // What no honest owner asks is a fault: a slot that is neither the hand's nor the super ability's, or more
    // casts under way than the hand holds cards (the owner asks again only once its last cast was answered, or
    // after a break of its casts).
    const bool noSlot = (slot < 0 || slot >= HandSize) && slot != SuperAbilitySlot;
    const bool tooMany = _castsInFlight >= HandSize;
    const std::string refusal = noSlot    ? "there is no such slot"
                                : tooMany ? "more casts under way than the hand holds cards"
                                          : RefusalOf(*ability, slot);
    if (!refusal.empty()) {
        RefuseCommand("AbilitiesBehaviour: refused a cast of \"" + ability->DataId.Get() + "\" by the avatar " +
                          std::to_string(_player->AsNetId()) + ": " + refusal,
                      noSlot || tooMany);
        // RpcEndUse ends the owner's wait in UseRoutine(), so its blocks are lifted;
        // RpcCastRefused tells the owner that nothing was cast.
        SendRpc(&AbilitiesBehaviour::RpcEndUse);
        SendRpc(&AbilitiesBehaviour::RpcCastRefused);
        return;
    }
    const Vector3 clamped = ability->Data() ? ClampToReach(*ability->Data(), targetPosition) : targetPosition;
    // From here a remote cast and a host's own take the same path; the host comes straight from
    // UseRoutine(), without the checks above.
    RefreshTargetPositionAndCast(ability, rotation, clamped, slot, isAutoAimed,
                                 ValidLockedInTarget(*ability, targetId));
}

void AbilitiesBehaviour::RefreshTargetPositionAndCast(AbilityModel* ability, Quaternion rotation,
                                                      Vector3 targetPosition, int joystickIndex, bool isAutoAimed,
                                                      DamageAgent* lockedInTarget) {
    if (!ServerGuard(&AbilitiesBehaviour::RefreshTargetPositionAndCast) || !ability) {
        return;
    }
    if (auto* selector = gameObject().GetComponent<AbilitySelector>()) {
        // The selector keeps a reported target only while it holds here.
        selector->Target = lockedInTarget;
    }
    if (isAutoAimed) {
        PositionRotation aim{targetPosition, rotation};
        if (lockedInTarget) {
            // The target may have moved since the request was sent, so the aim is taken from its
            // present place.
            aim.Position = lockedInTarget->transform().position();
            aim.Rotation = Facing(transform().position(), aim.Position, transform().rotation());
        } else {
            // With no locked target the server searches for itself. What it finds shapes the aim,
            // but the selector keeps the reported target, here null.
            Engine::Ref<DamageAgent> found;
            aim = GetAttackPositionRotation(*ability, true, targetPosition, found);
        }
        // The server's aim can differ from the owner's, so the owner is told to turn to it. A
        // hand-aimed cast keeps the rotation that was sent.
        SendRpc(&AbilitiesBehaviour::RpcUpdateRotation, aim.Rotation);
        StartCoroutine(CastingRoutine(ability, aim.Rotation * Vector3::forward, aim.Position, true, joystickIndex));
        return;
    }
    StartCoroutine(CastingRoutine(ability, rotation * Vector3::forward, targetPosition, false, joystickIndex));
}

// The server's half of a cast: it takes the mana, runs the spell to its end, reports the end to
// both sides and then moves the hand on. The mana is gone before the spell runs, so no later cast
// can spend it again.
Engine::Task<> AbilitiesBehaviour::CastingRoutine(Engine::Ref<AbilityModel> ability, Vector3 direction,
                                                  Vector3 targetPosition, bool isAutoAimed, int joystickIndex) {
    if (!ServerGuard(&AbilitiesBehaviour::CastingRoutine) || !ability) {
        co_return;
    }
    // Under way until the routine ends, however it ends (a routine stopped with its object ends here too).
    struct UnderWay {
        // A Ref, because the routine can end after the hand was destroyed; the count is then left
        // alone.
        Engine::Ref<AbilitiesBehaviour> Hand;
        explicit UnderWay(AbilitiesBehaviour& hand) : Hand(hand) { ++hand._castsInFlight; }
        ~UnderWay() {
            if (AbilitiesBehaviour* hand = Hand.Get()) {
                --hand->_castsInFlight;
            }
        }
        // A copy would lower the count twice for one cast.
        UnderWay(const UnderWay&) = delete;
        UnderWay& operator=(const UnderWay&) = delete;
    } underWay(*this);
    // Read once, so that the reported and the deducted amount agree even if a listener changes the
    // cost in between.
    const std::int32_t cost = ability->ManaCost();
    auto* mana = _player ? dynamic_cast<ManaBehaviour*>(_player->ManaBehaviour.Get()) : nullptr;
    if (mana) {
        mana->ManaSpentEventFire(_player->AsNetId(), cost);
    }
    EventOnAbilityCastStart.Raise();
    if (mana) {
        mana->CurrentMana(std::max(0, mana->CurrentMana() - cost));
    }
    ability->CastTime = Engine::Time::time();
    // Told before the spell runs, with the final aim.
    OnAbilityCast.Invoke(direction, targetPosition, isAutoAimed, ability->netId());
    co_await ability->Cast(direction, targetPosition, isAutoAimed);
    SendRpc(&AbilitiesBehaviour::RpcEndUse);
    // The server needs the flag itself for a cast of its own avatar; the clients get it through
    // RpcEndUse.
    IsEndCast = true;
    EventOnAbilityCastEnd.Raise(joystickIndex);
    // A hand cast brings in the next card and announces the hand. A super ability leaves the hand
    // as it is and closes its offer instead.
    if (joystickIndex >= 0) {
        SwapAbilityWithNext(joystickIndex);
    } else if (auto* offer = gameObject().GetComponent<ASuperAbilityOffer>();
               offer && joystickIndex == SuperAbilitySlot) {
        offer->OfferCastEnded();
    }
    // The spell may have been destroyed while it was cast, so it is checked again.
    if (ability) {
        ability->Success();
    }
}

// Matters to the avatar's owner alone. Differences up to TurnThresholdDegrees are left, so small
// deviations between the two aims do not make the avatar twitch.
void AbilitiesBehaviour::RpcUpdateRotation(Quaternion rotation) {
    if (!hasAuthority() || Quaternion::Angle(rotation, transform().rotation()) <= TurnThresholdDegrees) {
        return;
    }
    if (auto* movement = gameObject().GetComponent<Movement>()) {
        StartCoroutine(movement->Rotate([rotation] { return rotation; }, true));
    } else {
        transform().setRotation(rotation);
    }
}

void AbilitiesBehaviour::RpcEndUse() {
    IsEndCast = true;
}

void AbilitiesBehaviour::RpcCastRefused() {
    if (hasAuthority()) {
        OnCastRefused.Invoke();
    }
}

// Aiming relay and cast breaking.

void AbilitiesBehaviour::AimAbility(const std::string& id, bool aim) {
    if (isServer()) {
        OnAbilityAimingEvent.Invoke(id, aim);
        SendRpc(&AbilitiesBehaviour::RpcAimAbility, id, aim);
    } else {
        SendCommand(&AbilitiesBehaviour::CmdAimAbility, id, aim);
    }
}

void AbilitiesBehaviour::AimCancel(const std::string& id) {
    if (isServer()) {
        OnAbilityAimCancelEvent.Invoke(id);
        SendRpc(&AbilitiesBehaviour::RpcAimCancel, id);
    } else if (isClient()) {
        SendCommand(&AbilitiesBehaviour::CmdAimCancel, id);
    } else {
        // Off the network (taken off by its server, or its client gone) there is no server to ask: the
        // aim is dropped here.
        OnAbilityAimCancelEvent.Invoke(id);
    }
}

void AbilitiesBehaviour::RpcAimAbility(std::string id, bool aim) {
    // A host has raised the event in AimAbility() already and must not raise it twice.
    if (!isServer()) {
        OnAbilityAimingEvent.Invoke(id, aim);
    }
}

void AbilitiesBehaviour::RpcAimCancel(std::string id) {
    if (!isServer()) {
        OnAbilityAimCancelEvent.Invoke(id);
    }
}

void AbilitiesBehaviour::CmdAimAbility(std::string id, bool aim) {
    AimAbility(id, aim);
}

void AbilitiesBehaviour::CmdAimCancel(std::string id) {
    AimCancel(id);
}

// Interrupts the spells in Abilities that the predicate does not spare; a null predicate spares
// none. The flags are reset in any case, even if no spell was under way or one was spared.
// OnEndCast(true) marks a break. A UseRoutine() that still waits is released by IsEndCast and then
// raises OnEndCast(false) as well.
void AbilitiesBehaviour::BreakAllCastsExcept(bool (*spared)(const AbilityModel& spell)) {
    for (int slot = 0; slot < static_cast<int>(Abilities.Count()); ++slot) {
        AbilityModel* spell = AbilityAt(slot);
        if (spell && !(spared && spared(*spell))) {
            spell->Interrupt();
        }
    }
    IsCasting = false;
    IsEndCast = true;
    OnEndCast.Invoke(true);
    if (auto* movement = gameObject().GetComponent<Movement>(); movement && movement->IsAiming()) {
        movement->SetIsAiming(false);
    }
}

void AbilitiesBehaviour::CmdBreakAllCasts() {
    BreakAllCasts();
}

// Reports a melee attack as a use of the melee card, so listeners that care about real cards have
// to compare the id.
void AbilitiesBehaviour::InvokeMeleeAttack() {
    if (_player) {
        OnAbilityUse.Invoke(_player->AsNetId(), MeleeBehaviourModel::MeleeCardId, false);
    }
}

// Repeats the owner's use event on the server; the cast itself comes with
// CmdRefreshTargetPositionAndCast.
void AbilitiesBehaviour::CmdOnAbilityUse(std::string id, bool isAutoAimed) {
    if (_player) {
        OnAbilityUse.Invoke(_player->AsNetId(), id, isAutoAimed);
    }
}

void AbilitiesBehaviour::CmdToggleSwapAbilities() {
    // A host's own client is the developer at the device; a remote one needs the server's permission.
    if (!HasClientAuthority(*this) && !MatchServices::Current().AllowDeveloperCommands) {
        RefuseCommand("AbilitiesBehaviour: refused to toggle the card swap on a client's request: developer "
                      "commands are off on this server",
                      true);
        return;
    }
    DontSwapAbilities = !DontSwapAbilities.Get();
}

// The server reads this in FindAttackPositionRotation(); with false its own search is skipped and
// the cast goes straight ahead.
void AbilitiesBehaviour::CmdSetAimAssist(bool use) {
    UseAutoAim = use;
}

// Null for no player and for a player whose hand is of another type.
AbilitiesBehaviour* AbilitiesOf(const Player* player) {
    return player ? dynamic_cast<AbilitiesBehaviour*>(player->AbilitiesBehaviour.Get()) : nullptr;
}

} // namespace VT::Gameplay::Model
