/*
 * Holds the modifiers of one unit and keeps server and clients in step about them. Start builds a
 * table with a Modifier for each registry record; adding or removing one then just switches an
 * entry on or off and moves it in or out of ActiveModifiers. The server changes its own state
 * first and repeats the change to clients by Rpc, whose handlers skip the server so that a host
 * does not apply it twice. Buffs that modifiers register in Status and BuffContainer answer the
 * queries on casting, movement, damage and healing. A reconnecting player asks for a replay of
 * what is active on all avatars.
 */
#include "match/combat/ModifiersBehaviour.h"

#include "core/lifetime/ResetUtility.h"
#include "core/lifetime/SyncListExtensions.h"
#include "core/util/KLogger.h"
#include "data/records/CardServerData.h"
#include "data/records/ModifierServerData.h"
#include "data/registry/RegistryData.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/net/NetworkConnection.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/tasks/WaitUntil.h"
#include "engine/time/Time.h"
#include "match/combat/DamageReciever.h"
#include "match/combat/VisibilityController.h"
#include "match/session/GameSession.h"
#include "match/session/NetworkRoles.h"
#include "match/session/Player.h"
#include "match/session/PlayerController.h"
#include "match/session/SessionServices.h"
#include "match/session/damage/DamageAgent.h"

#include <algorithm>

namespace VT::Gameplay::Model {

namespace Exp = Modifiers::Experimental;

// One list per world, filled by Awake and thinned by OnDestroy.
Engine::PerWorld<std::vector<Engine::Ref<ModifiersBehaviour>>> ModifiersBehaviour::_holders =
    ResetUtility::Register<ModifiersBehaviour, std::vector<Engine::Ref<ModifiersBehaviour>>>("Holders");

VT_DESCRIBE(ModifiersBehaviour) {
    t.Field<&ModifiersBehaviour::_holders>("Holders").Private();
}

VT_NETWORK_DESCRIBE(ModifiersBehaviour, AModifiersBehaviour) {
    t.SyncVar("_isCastControlLost", &ModifiersBehaviour::_isCastControlLost)
        .Hook(&ModifiersBehaviour::OnChangeCastControl);
    // A command runs on the server at a client's request, so each handler checks for itself
    // whether to obey. The ClientRpc handlers run on clients, the host's own among them.
    t.Command("CmdAddModifier", &ModifiersBehaviour::CmdAddModifier);
    t.Command("CmdGetStatus", &ModifiersBehaviour::CmdGetStatus);
    t.Command("CmdRemoveModifier", &ModifiersBehaviour::CmdRemoveModifier);
    t.ClientRpc("RpcModifierAdd", &ModifiersBehaviour::RpcModifierAdd);
    t.ClientRpc("RpcModifierRemove", &ModifiersBehaviour::RpcModifierRemove);
    t.ClientRpc("RpcModifierSpecialEvent", &ModifiersBehaviour::RpcModifierSpecialEvent);
    t.ClientRpc("RpcOnPlayerReconnect", &ModifiersBehaviour::RpcOnPlayerReconnect);
    t.ClientRpc("RpcBreakCast", &ModifiersBehaviour::RpcBreakCast);
    t.ClientRpc("RpcResetModifiersTime", &ModifiersBehaviour::RpcResetModifiersTime);
}

// Casting is blocked by two kinds of buff, cast disabling and fear, while only the move-disabling
// kind blocks movement in CanMove.
ModifiersBehaviour::ModifiersBehaviour()
    : _controlBuffs(Exp::KindsOf<Exp::ICastDisable, Exp::IFearBuff>()),
      _moveBlockerBuffs(Exp::KindsOf<Exp::IMoveDisable>()) {
    // Room for the modifiers and shields a unit carries at once, so that the first ones of a fight do not grow
    // the lists.
    ActiveModifiers.reserve(16);
    _absorbers.reserve(8);
    _damageBuffValues.reserve(8);
    _damageResistValues.reserve(8);
    _healIncreaseValues.reserve(8);
    _regenerations.reserve(8);
}

ModifiersBehaviour::~ModifiersBehaviour() = default;

ModifiersBehaviour* ModifiersBehaviour::ByNetId(std::uint32_t netId) {
    return SyncListExtensions::FromNetId<ModifiersBehaviour>(netId);
}

void ModifiersBehaviour::Awake() {
    constexpr std::size_t KeptClearing = 16;
    // Clear borrows this room for its copy of the active list, so usual clears allocate nothing.
    _clearing.reserve(KeptClearing);
    Holders().push_back(this);
    VisibilityController = std::make_unique<Model::VisibilityController>(*this);
    DamageAgent = gameObject().GetComponent<ADamageAgent>();
}

void ModifiersBehaviour::Start() {
    // A second try, for an agent that was not there yet at Awake. Without one the unit gets no
    // damage or death handlers, but its modifiers still work.
    if (!DamageAgent) {
        DamageAgent = gameObject().GetComponent<ADamageAgent>();
    }
    if (DamageAgent) {
        VisibilityController->AttachDamageAgent(*DamageAgent);
        DamageAgent->OnDied.Subscribe({this, &ModifiersBehaviour::OnDiedHandler});
    }
    if (auto* agent = RealDamageAgent(); agent && _isPlayer) {
        agent->OnDamageReceived.Subscribe({this, &ModifiersBehaviour::OnDamageReceivedHandler});
        agent->OnKnockDown.Subscribe({this, &ModifiersBehaviour::OnKnockDownHandler});
    }
    // The table has to exist before any modifier can be added: AddModifier logs an error for an id
    // it does not find and drops it.
    BuildModifierTable();
    // The same pair of handlers serves each kind, as they don't look at which buff changed but ask
    // CanCast again.
    for (const Exp::Kind& kind : _controlBuffs) {
        Status.OnActivate.AddListener(kind, {this, &ModifiersBehaviour::OnControlBuffActivated});
        Status.OnDeactivate.AddListener(kind, {this, &ModifiersBehaviour::OnControlBuffDeactivated});
    }
    StartCoroutine(WaitLocalAvatarAndAskStatus());
}

// Null when there is no agent or it is of another type, so callers have to check.
Gameplay::Model::DamageAgent* ModifiersBehaviour::RealDamageAgent() const {
    return dynamic_cast<Gameplay::Model::DamageAgent*>(DamageAgent.Get());
}

void ModifiersBehaviour::OnDamageReceivedHandler(const AttackData&) {
    VisibilityController->StayVisible(0.5f);
}

void ModifiersBehaviour::OnKnockDownHandler(const DeathData&) {
    // Effective on the server alone; clients lose their modifiers through the removals it sends.
    Clear();
}

// Cards are listed once for the whole table. Modifiers owns the objects and ModifiersLookup points
// at them, which stays valid as the vector grows because each object sits behind its own
// unique_ptr. Should two records share an id, the lookup finds the later one, though both stay in
// the table.
void ModifiersBehaviour::BuildModifierTable() {
    const auto cards = RegistryData::GetDataList<DataContainers::WeaponCardServerData>();
    for (const auto& record : RegistryData::GetDataList<DataContainers::ModifierServerData>()) {
        auto modifier = std::make_unique<Modifier>(*this, record, cards);
        // The raw pointer is taken before the move on the next line empties the unique_ptr.
        ModifiersLookup[record->Id] = modifier.get();
        Modifiers.push_back(std::move(modifier));
    }
}

void ModifiersBehaviour::OnDestroy() {
    // Entries whose object is already gone are swept out along with this one.
    std::erase_if(Holders(), [this](const auto& holder) { return !holder || holder.Get() == this; });
    if (DamageAgent) {
        DamageAgent->OnDied.Unsubscribe({this, &ModifiersBehaviour::OnDiedHandler});
    }
    if (auto* agent = RealDamageAgent()) {
        agent->OnDamageReceived.Unsubscribe({this, &ModifiersBehaviour::OnDamageReceivedHandler});
        agent->OnKnockDown.Unsubscribe({this, &ModifiersBehaviour::OnKnockDownHandler});
    }
    Status.ClearSilent();
}

void ModifiersBehaviour::Update() {
    // Stops the visibility tick as well as the modifiers.
    if (BlockUpdateModifiers) {
        return;
    }
    // The table holds every modifier of the game and only the active ones tick: with none active (most
    // frames of most avatars) there is nothing to walk. One that ticks may activate others, so when any is
    // active the walk stays over the whole table, in its order.
    if (!ActiveModifiers.empty()) {
        const float deltaTime = Engine::Time::deltaTime();
        // Adding or removing during the walk changes ActiveModifiers, not this table, so the loop
        // stays valid. A modifier activated by another ticks in the same frame if it comes later
        // in the table, otherwise in the next.
        for (const auto& modifier : Modifiers) {
            modifier->Update(deltaTime);
        }
    }
    VisibilityController->Tick();
}

void ModifiersBehaviour::FixedUpdate() {
    // Not held back by BlockUpdateModifiers.
    OnFixedUpdate.Invoke(Engine::Time::fixedDeltaTime());
}

void ModifiersBehaviour::OnDiedHandler(const Gameplay::Model::DeathData&) {
    VisibilityController->Clear();
    // A unit that is not a player keeps its modifiers when it dies; just its visibility state is
    // cleared.
    if (_isPlayer) {
        Clear();
    }
}

// Server side.

void ModifiersBehaviour::AddModifierOnServer(const std::string& modifierId, std::int32_t cardLevel,
                                             std::uint32_t ownerId, const std::string& sourceId) {
    if (!isServer()) {
        return;
    }
    // The server's own state changes before the clients hear of it, at progress 0, so the modifier
    // starts with its full duration.
    AddModifier(modifierId, cardLevel, ownerId, sourceId, 0);
    // A negative level becomes 0 before the cast; -1 would otherwise travel as 4294967295.
    SendRpc(&ModifiersBehaviour::RpcModifierAdd, modifierId, static_cast<std::uint32_t>(std::max(0, cardLevel)),
            ownerId, sourceId);
}

void ModifiersBehaviour::RemoveModifierOnServer(const std::string& modifierId) {
    if (!isServer()) {
        return;
    }
    // The Rpc goes out even if the modifier was not active here; a client without it active ends
    // nothing.
    RemoveModifier(modifierId);
    SendRpc(&ModifiersBehaviour::RpcModifierRemove, modifierId);
}

void ModifiersBehaviour::SpecialEvent(std::uint32_t sender, std::uint32_t reciever, const std::string& modifierId,
                                      const std::string& eventId) {
    // Modifier calls this on both sides, and only the server's call is sent on, so clients don't
    // raise an event of their own beside it. OnModifierSpecialEvent is raised by the Rpc handler,
    // not here.
    if (isServer()) {
        SendRpc(&ModifiersBehaviour::RpcModifierSpecialEvent, sender, reciever, modifierId, eventId);
    }
}

void ModifiersBehaviour::Clear() {
    if (!isServer()) {
        return;
    }
    // A copy, as each removal changes the list. It takes the room the last clear left; a clear within a removal
    // finds it taken and makes its own.
    std::vector<Modifier*> active = std::move(_clearing);
    active.assign(ActiveModifiers.begin(), ActiveModifiers.end());
    // A removal may end others still in the copy. Their pointers stay good, as the table owns the
    // objects, and RemoveModifier does not deactivate them a second time.
    for (Modifier* modifier : active) {
        RemoveModifierOnServer(modifier->Id());
    }
    // Emptied but not shrunk, so the room goes back to _clearing for the next clear.
    active.clear();
    _clearing = std::move(active);
}

void ModifiersBehaviour::CastControlLostOnce() {
    // A single interruption: unlike _isCastControlLost it leaves no state behind, so nothing has
    // to be restored afterwards.
    OnBreakCast.Invoke();
    if (isServer()) {
        SendRpc(&ModifiersBehaviour::RpcBreakCast);
    }
}

// Either side.

void ModifiersBehaviour::AddModifier(const std::string& modifierId, std::int32_t cardLevel, std::uint32_t ownerId,
                                     const std::string& sourceId, float progress) {
    // Shared by the server's path, the clients' Rpc and the reconnection replay; it sends no add
    // Rpc itself.
    Modifier* modifier = GetById(modifierId);
    if (!modifier) {
        KLogger::LogError("Modifier: " + modifierId + " is null");
        return;
    }
    if (modifier->Data().IsPositive && ownerId != netId()) {
        auto* self = gameObject().GetComponent<Player>();
        const Player* owner = Player::GetPlayerByNetID(ownerId);
        Engine::Log::Write(Engine::LogLevel::Info, "Ally Cast " + (self ? self->Nickname() : std::string()) + " Got " +
                                                       modifier->Data().GUID + " from " +
                                                       (owner ? owner->Nickname() : std::string()));
    }
    // A modifier is listed once however often it is applied; what a repeat means is up to its
    // stack mode. It is listed before Activate, so buffs and listeners that ask already find it
    // active.
    if (std::find(ActiveModifiers.begin(), ActiveModifiers.end(), modifier) == ActiveModifiers.end()) {
        ActiveModifiers.push_back(modifier);
    }
    modifier->Activate(ownerId, cardLevel, sourceId, progress);
    OnAddingModifier.Invoke(modifierId);
}

void ModifiersBehaviour::RemoveModifier(const std::string& modifierId) {
    Modifier* modifier = GetById(modifierId);
    if (!modifier) {
        return;
    }
    // Taken off the list first, so a listener of the deactivation sees it as inactive and a nested
    // removal of the same id does not deactivate it again.
    if (auto it = std::find(ActiveModifiers.begin(), ActiveModifiers.end(), modifier); it != ActiveModifiers.end()) {
        ActiveModifiers.erase(it);
        modifier->Deactivate();
    }
    // Raised for each known id, even one that was not active.
    OnRemovingModifier.Invoke(modifierId);
}

ModifiersBehaviour::Modifier* ModifiersBehaviour::GetById(const std::string& modifierId) const {
    auto it = ModifiersLookup.find(modifierId);
    return it == ModifiersLookup.end() ? nullptr : it->second;
}

void ModifiersBehaviour::ResetModifiersTime(const std::string& modifierId) {
    Modifier* modifier = GetById(modifierId);
    if (!modifier) {
        return;
    }
    // Called on a client, this touches that client's timer only; on the server it is passed on to
    // the clients.
    modifier->TickableBehaviour().ResetTime();
    if (isServer()) {
        SendRpc(&ModifiersBehaviour::RpcResetModifiersTime, modifierId);
    }
}

void ModifiersBehaviour::FakeModifierAdd(const std::string& modifierId, float progess, std::uint32_t ownedId) {
    // Rebuilds a modifier for show on a reconnected client: level 0, with the elapsed share taken
    // off the timer. A progress of 0.75 on a duration of 8 leaves 2.
    if (!isServer()) {
        AddModifier(modifierId, 0, ownedId, "fake", progess);
    }
}

// Sends the active modifiers of all avatars in the session, one call per avatar, for the given
// player. Each call goes out through this object and names its receiver, so other clients drop it.
void ModifiersBehaviour::Flush(const Player& player) {
    GameSession* session = GameSession::Instance();
    if (!session || !isServer()) {
        return;
    }
    for (const auto& avatar : session->SessionPlayers().AllPlayers()) {
        if (!avatar) {
            continue;
        }
        std::vector<std::string> ids;
        std::vector<float> progress;
        // An avatar without this behaviour is still reported, with empty lists.
        if (const ModifiersBehaviour* modifiers = ByNetId(avatar->AsNetId())) {
            for (const Modifier* modifier : modifiers->ActiveModifiers) {
                ids.push_back(modifier->Id());
                // A modifier without duration is already used up (and goes in the server's next frame).
                const float duration = modifier->Duration();
                // The elapsed share: 2.5 left of 10 gives 0.75. The check on duration also avoids
                // a division by zero.
                progress.push_back(duration > 0 ? 1 - modifier->DurationTimer() / duration : 1.0f);
            }
        }
        SendRpc(&ModifiersBehaviour::RpcOnPlayerReconnect, player.AsNetId(), avatar->AsNetId(), ids, progress);
    }
}

bool ModifiersBehaviour::IsFirstConnection(const Player& player) const {
    return player.IsFirstConnection();
}

bool ModifiersBehaviour::TargetIsValid() const {
    // A unit without a damage agent is never a valid target. Being alive is enough for others, but
    // a player in the middle of a duel resurrection does not count.
    if (!DamageAgent || !DamageAgent->IsAlive()) {
        return false;
    }
    return !_isPlayer || !DamageAgent->IsDuelResurrecting();
}

// Queries.

bool ModifiersBehaviour::CanCast() const {
    // One active kind is enough to block; several at once make no difference.
    return std::none_of(_controlBuffs.begin(), _controlBuffs.end(),
                        [this](const auto& kind) { return Status.Check(kind); });
}

bool ModifiersBehaviour::CanMove() const {
    return std::none_of(_moveBlockerBuffs.begin(), _moveBlockerBuffs.end(),
                        [this](const auto& kind) { return Status.Check(kind); });
}

bool ModifiersBehaviour::VisibleFor(std::uint32_t target) const {
    return VisibilityController->VisibleFor(target);
}

bool ModifiersBehaviour::IsModifierActive(std::string_view modifierId) const {
    const Modifier* modifier = GetById(std::string(modifierId));
    // An unknown id and a known but inactive one both give false.
    return modifier && std::find(ActiveModifiers.begin(), ActiveModifiers.end(), modifier) != ActiveModifiers.end();
}

bool ModifiersBehaviour::IsAnyModifierActive(const std::vector<std::string>& modifiersId) const {
    return std::any_of(modifiersId.begin(), modifiersId.end(), [this](const auto& id) { return IsModifierActive(id); });
}

bool ModifiersBehaviour::IsAstral() const {
    return Status.Check<Exp::IAstral>();
}

namespace {

// Refills a buffer owned by the caller and returns it, so the values last until the same query is
// made again. Whoever needs them longer, or runs code that may ask again while reading, has to
// copy them.
template <class T> const std::vector<float>& ValuesOf(const Exp::BuffContainer& container, std::vector<float>& values) {
    values.clear();
    container.ForEach<T>([&](T* buff) { values.push_back(buff->GetValue()); });
    return values;
}

} // namespace

const std::vector<float>& ModifiersBehaviour::DamageBuffValues() const {
    return ValuesOf<Exp::IDamageBuff>(BuffContainer, _damageBuffValues);
}

const std::vector<float>& ModifiersBehaviour::DamageResistValues() const {
    return ValuesOf<Exp::IDamageResistBuff>(BuffContainer, _damageResistValues);
}

const std::vector<float>& ModifiersBehaviour::HealIncreaseValues() const {
    return ValuesOf<Exp::IHealIncreaseBuff>(BuffContainer, _healIncreaseValues);
}

std::optional<float> ModifiersBehaviour::LastHealMultiplier() const {
    const auto* last = BuffContainer.GetLast<Exp::IHealMultiplier>();
    // Multipliers don't combine: the last one in the container counts alone. No value means there
    // is none, which callers can tell from a multiplier of 1.
    return last ? std::optional<float>(last->GetMultiplier()) : std::nullopt;
}

std::optional<std::uint32_t> ModifiersBehaviour::AbsorberSenderId() const {
    const auto* first = BuffContainer.Get<Exp::IDamageAbsorber>(0);
    // With several shields up, the sender of the first in the container is named.
    return first ? std::optional<std::uint32_t>(first->SenderId()) : std::nullopt;
}

const std::vector<AbsorberState>& ModifiersBehaviour::Absorbers() const {
    std::vector<AbsorberState>& states = _absorbers;
    // A snapshot in container order, in a buffer the next call overwrites; later changes to a
    // shield don't show in it.
    states.clear();
    BuffContainer.ForEach<Exp::IDamageAbsorber>([&](Exp::IDamageAbsorber* absorber) {
        states.push_back({absorber->AbsorbDamage(), absorber->MaxAbsorbDamage()});
    });
    return states;
}

std::unique_ptr<IDamageReceiver> ModifiersBehaviour::MakeReceiver() {
    // The receiver keeps a plain pointer to this object and must not outlive it.
    return std::make_unique<DamageReciever>(this);
}

const std::vector<RegenerationEffect>& ModifiersBehaviour::ActiveRegenerations() const {
    std::vector<RegenerationEffect>& effects = _regenerations;
    effects.clear();
    BuffContainer.ForEach<Exp::IHealthRegeneration>([&](Exp::IHealthRegeneration* regeneration) {
        effects.push_back({regeneration->GetPointValue(), regeneration->GetPercentValue()});
    });
    return effects;
}

std::vector<std::string> ModifiersBehaviour::ActiveModifierIds() const {
    std::vector<std::string> ids;
    // The order is that of first activation: A, B and then A again gives A, B, since a repeat does
    // not move the entry.
    for (const Modifier* modifier : ActiveModifiers) {
        ids.push_back(modifier->Id());
    }
    return ids;
}

bool ModifiersBehaviour::AnyModifierActive(std::span<const std::string_view> ids) const {
    // Walks the active list rather than looking up each id, so no strings are built from the
    // views. An empty span gives false.
    return std::any_of(ActiveModifiers.begin(), ActiveModifiers.end(), [ids](const Modifier* modifier) {
        return std::find(ids.begin(), ids.end(), modifier->Id()) != ids.end();
    });
}

// Cast control.

void ModifiersBehaviour::OnControlBuffActivated() {
    // Set at the first blocking buff; further ones find it set already and cause no new sync.
    // CanCast reads Status, so Status has to count the new buff before it calls its listeners.
    if (isServer() && !_isCastControlLost && !CanCast()) {
        _isCastControlLost = true;
    }
}

void ModifiersBehaviour::OnControlBuffDeactivated() {
    // With a cast block and a fear overlapping, the end of the first leaves CanCast false and the
    // flag up; only the end of the last gives control back.
    if (isServer() && CanCast() && _isCastControlLost) {
        _isCastControlLost = false;
    }
}

void ModifiersBehaviour::OnChangeCastControl(bool newValue) {
    if (newValue) {
        OnCastControlLost.Invoke();
    } else {
        OnCastControlAvailable.Invoke();
    }
    // The hook takes the layer's store; after the events, which still see the previous value.
    _isCastControlLost = newValue;
}

// Reconnection replay.

Engine::Task<> ModifiersBehaviour::WaitLocalAvatarAndAskStatus() {
    // A lobby joiner's avatar may be connected before its spawn freeze arrives: wait for its set-up too.
    Engine::WaitUntil connected([] { return Player::IsMyAppearanceKnown() && Player::My()->IsConnected(); });
    // The wait suspends this coroutine alone, not the rest of Start or the frame.
    co_await connected;
    RequestStatus();
}

void ModifiersBehaviour::RequestStatus() {
    Player* my = Player::My();
    // Of all the avatars on a client, just the local player's own asks, and the one answer covers
    // every avatar. A host needs no replay, since the server's state is its own, and a first
    // connection skips it too.
    if (isServer() || !isClient() || !my || gameObject().GetComponent<Player>() != my || IsFirstConnection(*my)) {
        return;
    }
    AskStatus(my->AsNetId());
}

// Commands.

void ModifiersBehaviour::CmdAddModifier(std::string modifierId, std::uint32_t playerId) {
    // A host's own client is the developer at the device; a remote one needs the server's permission.
    if (!HasClientAuthority(*this) && !MatchServices::Current().AllowDeveloperCommands) {
        RefuseCommand("ModifiersBehaviour: refused to add \"" + modifierId +
                          "\" on a client's request: developer commands are off on this server",
                      true);
        return;
    }
    // Applied at level 0, with the modifier's own id standing in as the source.
    AddModifierOnServer(modifierId, 0, playerId, modifierId);
}

void ModifiersBehaviour::CmdGetStatus(std::uint32_t sender) {
    // A client can ask through its own avatar only, by that avatar's id.
    if (sender != netId()) {
        RefuseCommand("ModifiersBehaviour: refused a status request for " + std::to_string(sender) + " on the avatar " +
                      std::to_string(netId()));
        return;
    }
    const Player* player = Player::GetPlayerByNetID(sender);
    if (!player) {
        return;
    }
    // One answer per controller: a Flush sends a call for each avatar, so repeats would be costly.
    // An avatar that gets a new controller may ask again.
    if (player->PlayerController && _statusAnswered.Get() == player->PlayerController.Get()) {
        KLogger::LogWarning("ModifiersBehaviour: refused a repeated status request on the avatar " +
                            std::to_string(netId()));
        return;
    }
    // Noted before the answer goes out, so the request counts as answered whatever Flush finds to
    // send.
    _statusAnswered = player->PlayerController;
    Flush(*player);
}

void ModifiersBehaviour::CmdRemoveModifier(std::string modifierId) {
    const std::string channelled = ChannelledModifierId ? ChannelledModifierId() : "";
    // A client may end just the modifier of the channelled spell it is running now. The check for
    // an empty name keeps an empty request from matching when no spell runs.
    if (channelled.empty() || channelled != modifierId) {
        KLogger::LogWarning("ModifiersBehaviour: refused to remove \"" + modifierId + "\" from the avatar " +
                            std::to_string(netId()) + ": not the modifier of its own running channelled spell");
        return;
    }
    RemoveModifierOnServer(modifierId);
}

// Calls.

void ModifiersBehaviour::RpcModifierAdd(std::string modifierId, std::uint32_t level, std::uint32_t ownerId,
                                        std::string sourceId) {
    // A host has applied it already in AddModifierOnServer; a second time would restart the
    // modifier or, in STACK mode, pile it up.
    if (!isServer()) {
        // Levels past the signed range are capped, so 3000000000 becomes 2147483647 instead of
        // turning negative.
        AddModifier(modifierId, static_cast<std::int32_t>(std::min<std::uint32_t>(level, INT32_MAX)), ownerId, sourceId,
                    0);
    }
}

void ModifiersBehaviour::RpcModifierRemove(std::string modifierId) {
    // On a host the modifier is already gone, and a second pass would raise OnRemovingModifier
    // again.
    if (!isServer()) {
        RemoveModifier(modifierId);
    }
}

void ModifiersBehaviour::RpcModifierSpecialEvent(std::uint32_t sender, std::uint32_t reciever, std::string modifierId,
                                                 std::string eventId) {
    OnModifierSpecialEvent.Invoke(sender, reciever, modifierId, eventId);
}

void ModifiersBehaviour::RpcOnPlayerReconnect(std::uint32_t receiver, std::uint32_t owner,
                                              std::vector<std::string> ModifierIds, std::vector<float> Progress) {
    const Player* my = Player::My();
    // The call reaches each client, and those it does not name ignore it, so their running timers
    // are not disturbed.
    if (isServer() || !my || my->AsNetId() != receiver) {
        return;
    }
    ModifiersBehaviour* modifiers = ByNetId(owner);
    if (!modifiers) {
        return;
    }
    // The lists are read in pairs, so a longer one is cut to the length of the other.
    const std::size_t count = std::min(ModifierIds.size(), Progress.size());
    for (std::size_t i = 0; i < count; ++i) {
        // The avatar itself is given as the owner, whoever cast the modifier, so the replay does
        // not count as an ally's cast.
        modifiers->FakeModifierAdd(ModifierIds[i], Progress[i], owner);
    }
}

void ModifiersBehaviour::RpcBreakCast() {
    OnBreakCast.Invoke();
}

void ModifiersBehaviour::RpcResetModifiersTime(std::string modifierId) {
    if (!isServer()) {
        // Off the server, ResetModifiersTime sends nothing, so the call does not echo back.
        ResetModifiersTime(modifierId);
    }
}

ModifiersBehaviour* ModifiersOf(const Player* player) {
    // Null for no player, for a player without the component and for a component of another type.
    return player ? dynamic_cast<ModifiersBehaviour*>(player->ModifiersBehaviour.Get()) : nullptr;
}

} // namespace VT::Gameplay::Model
