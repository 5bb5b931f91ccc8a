/*
 * Keeps the avatar's mana, with _localMana as the working value on each peer and _syncMana as the
 * server's copy for peers that arrive later. The server's Update gathers time and adds a point
 * when a step is full; the change goes through the CurrentMana setter, which raises the events,
 * calls the clients and stores the copy. Clients run the same timer, but only to fill the bar.
 * Modifiers, the rate and the table of times together set the length of a step, and freezing
 * returns mana to its initial value.
 */
#include "match/arena/ManaBehaviour.h"

#include "core/util/CollectionExtensions.h"
#include "core/util/CommonExtensions.h"
#include "data/records/ArenaRecords.h"
#include "data/records/PlayerServerData.h"
#include "data/records/RecordsRegistryData.h"
#include "engine/time/Time.h"
#include "match/arena/ManasphereModel.h"
#include "match/combat/BuffElements.h"
#include "match/combat/ModifiersBehaviour.h"
#include "match/session/GameSession.h"
#include "match/session/NetworkRoles.h"
#include "match/session/Player.h"
#include "match/session/SessionServices.h"

#include <algorithm>
#include <cmath>

namespace VT {

namespace {

namespace Exp = Gameplay::Model::Modifiers::Experimental;

// Falls back to a default record when the registry has no data, so callers can read fields without
// a check.
DataContainers::PlayerServerData PlayerData() {
    auto data = RecordsRegistryData::PlayerServerData();
    return data ? *data : DataContainers::PlayerServerData{};
}

} // namespace

VT_NETWORK_DESCRIBE(ManaBehaviour, AManaBehaviour) {
    t.SyncVar("_freeze", &ManaBehaviour::_freeze);
    t.SyncVar("ManaRegenRate", &ManaBehaviour::ManaRegenRate);
    t.SyncVar("_syncMana", &ManaBehaviour::_syncMana);
    t.Command("CmdOnReconnect", &ManaBehaviour::CmdOnReconnect);
    // The check turns away NaN, infinity and negative factors before the command runs, but lets 0
    // through. A factor of 0 makes the step duration 0, and the server then adds a point on every
    // Update.
    t.Command("CmdSetManaRegenRate", &ManaBehaviour::CmdSetManaRegenRate)
        .Validate([](const ManaBehaviour&, float factor) { return std::isfinite(factor) && factor >= 0.0F; });
    t.ClientRpc("RpcChangeServerMana", &ManaBehaviour::RpcChangeServerMana);
    t.ClientRpc("RpcOnManaChanged", &ManaBehaviour::RpcOnManaChanged).Coalesced();
    t.ClientRpc("RpcOnManaRegenChange", &ManaBehaviour::RpcOnManaRegenChange);
    t.ClientRpc("RpcOnForceManaIncrease", &ManaBehaviour::RpcOnForceManaIncrease);
    t.ClientRpc("RpcFreeze", &ManaBehaviour::RpcFreeze);
    t.ServerOnly(&ManaBehaviour::ManaSpentEventFire,
                 "System.Void ManaBehaviour::ManaSpentEventFire(System.UInt32,System.Int32)");
}

// The record's value replaces the default InitialMana before it is applied, so the first change
// listeners can see is from 0 to the configured amount.
void ManaBehaviour::Awake() {
    _manaRegenMultilier = 1.0F;
    InitialMana = PlayerData().InitialMana;
    CurrentMana(InitialMana);
    _modifiers = GetComponent<Gameplay::Model::ModifiersBehaviour>();
    _player = GetComponent<VT::Player>();
}

namespace {
// Until this peer has the avatar's set-up, a freeze of 0 may only mean the freeze is still on its way.
bool IsInFirstAppearance(const VT::Player& player) {
    return !player.IsAppearanceKnown() || player.IsFirstConnection();
}
} // namespace

void ManaBehaviour::Start() {
    if (auto* modifiers = _modifiers.Get()) {
        auto& container = modifiers->BuffContainer;
        container.OnStatusAdd.AddListener<Exp::IManaRegeneration>({this, &ManaBehaviour::RecalculateRegenModifiers});
        container.OnStatusRemove.AddListener<Exp::IManaRegeneration>({this, &ManaBehaviour::RecalculateRegenModifiers});
        container.OnStatusAdd.AddListener<Exp::IManaCostModification>({this, &ManaBehaviour::RecalculateCostModifiers});
        container.OnStatusRemove.AddListener<Exp::IManaCostModification>(
            {this, &ManaBehaviour::RecalculateCostModifiers});
    }
    // The table is copied, so changing one avatar's times leaves the shared record alone.
    if (auto table = RecordsRegistryData::ManaRegenTime(); table && table->ManaRegenTimes) {
        _manaRegenTimes = *table->ManaRegenTimes;
    }
    ManasphereModel::OnPickup().Subscribe({this, &ManaBehaviour::OnManaspherePickup});
    if (isServer()) {
        SendRpc(&ManaBehaviour::RpcOnManaChanged, _localMana);
    }
    if (VT::Player* player = _player.Get(); player && player->DamageAgent) {
        // The agent is remembered separately so that OnDestroy can unsubscribe without going
        // through the player, which may be gone by then.
        _damageAgent = player->DamageAgent.Get();
        player->DamageAgent->OnDuelResurrect.Subscribe({this, &ManaBehaviour::OnDuelResurrect});
    }
    if (hasAuthority() && isClient() && !isServer()) {
        CallCmdOnReconnect();
    }
    // On a first appearance mana starts from InitialMana; otherwise _syncMana keeps what the
    // server sent, so a returning player takes up the running value at the end of Start.
    if (VT::Player* player = _player.Get(); player && IsInFirstAppearance(*player)) {
        _syncMana = InitialMana;
    }
    _started = true;
    CurrentMana(_syncMana);
}

// Before Start has run this does nothing, because Start makes the same request itself when the
// client already has authority.
void ManaBehaviour::OnStartAuthority() {
    // A client taking over an avatar that already played asks for the server's mana.
    if (_started && isClient() && !isServer() && _player && !IsInFirstAppearance(*_player)) {
        CallCmdOnReconnect();
    }
}

void ManaBehaviour::OnDestroy() {
    if (auto* modifiers = _modifiers.Get()) {
        auto& container = modifiers->BuffContainer;
        container.OnStatusAdd.RemoveListener<Exp::IManaRegeneration>({this, &ManaBehaviour::RecalculateRegenModifiers});
        container.OnStatusRemove.RemoveListener<Exp::IManaRegeneration>(
            {this, &ManaBehaviour::RecalculateRegenModifiers});
        container.OnStatusAdd.RemoveListener<Exp::IManaCostModification>(
            {this, &ManaBehaviour::RecalculateCostModifiers});
        container.OnStatusRemove.RemoveListener<Exp::IManaCostModification>(
            {this, &ManaBehaviour::RecalculateCostModifiers});
    }
    if (ADamageAgent* agent = _damageAgent.Get()) {
        agent->OnDuelResurrect.Unsubscribe({this, &ManaBehaviour::OnDuelResurrect});
    }
    // The pick-up event is shared by all spheres and is subscribed only in Start, so an avatar
    // destroyed before Start has nothing to remove.
    if (_started) {
        ManasphereModel::OnPickup().Unsubscribe({this, &ManaBehaviour::OnManaspherePickup});
    }
}

void ManaBehaviour::OnManaspherePickup(std::uint32_t pickerId, ManasphereModel* /*sphere*/) {
    // Counted by the avatar's own player and, for the match statistics of every player, by the server.
    VT::Player* player = _player.Get();
    if (!player || player->AsNetId() != pickerId || !(isServer() || player == VT::Player::My())) {
        return;
    }
    ++_manasphereTakenCount;
    // The next mana change takes this flag, reports it as fromSphere and clears it, so the pick-up
    // must be announced before its mana is added.
    _onCollectManasphere = true;
}

// All three factors scale a duration, so smaller means faster: a multiplier of 0.8, a rate of 1
// and a table entry of 2.5 give a point every 2 seconds.
float ManaBehaviour::StepDuration() const {
    return _manaRegenMultilier * ManaRegenRate.Get() * ListExtensions::TryGetElementById(_manaRegenTimes, _localMana);
}

void ManaBehaviour::Update() {
    GameSession* session = GameSession::Instance();
    if (_localMana >= MaxMana || _freeze.Get() || !session || session->State.Get() != GameSessionState::InProgress) {
        return;
    }
    // A pause only stops the clock; the time already gathered is kept and counts once the pause
    // ends.
    if (!_pauseRegen) {
        _currentRegenTime += Engine::Time::deltaTime();
    }
    float partial = 0;
    const float duration = StepDuration();
    // A zero duration would divide by zero, so the partial value stays 0 in that case.
    if (!CommonExtensions::Approximately(duration, 0.0F)) {
        partial = _currentRegenTime / duration;
    }
    if (isServer()) {
        // The clients' estimate leaves the sudden-death factor out: they see the point arrive early.
        const float k = session->IsDuelResurrectSuddenDeath() ? PlayerData().DuelSuddenDeathManaMultiplier : 1.0F;
        // With a step of 2 seconds and a sudden-death factor of 0.5, the server adds the point
        // after 1 second, while a client's bar stands at half.
        if (_currentRegenTime >= k * duration) {
            partial = 0;
            // Reset before the setter, which sends this time to clients. Time beyond the step is
            // dropped: 2.02 seconds on a step of 2 starts again from 0, not 0.02.
            _currentRegenTime = 0;
            CurrentMana(_localMana + 1);
        }
    }
    // A client's timer can run past the step while it waits for the server; the clamp holds its
    // bar at full until then.
    _currentPartialMana = std::clamp(partial, 0.0F, 1.0F);
    SetManaBarValue.Invoke(_localMana, _currentPartialMana);
}

// Setting the present value does nothing at all: no event, no call, no synchronised write. The new
// value is stored before OnManaChange, so handlers that read CurrentMana() see it.
void ManaBehaviour::CurrentMana(std::int32_t value) {
    if (value == _localMana) {
        return;
    }
    const std::int32_t old = _localMana;
    const bool fromSphere = _onCollectManasphere;
    _onCollectManasphere = false;
    _localMana = value;
    OnManaChange.Invoke(old, value, fromSphere);
    if (isServer()) {
        SendRpc(&ManaBehaviour::RpcChangeServerMana, value, _currentRegenTime);
        _syncMana = value;
    }
    SetManaBarValue.Invoke(value, _currentPartialMana);
}

// The host already made this change in the setter, so the server side returns. Here OnManaChange
// is raised before the value is stored, so a handler reading CurrentMana() still gets the old one.
// The server's regeneration time replaces the local estimate.
void ManaBehaviour::RpcChangeServerMana(std::int32_t value, float currentRegenTime) {
    if (isServer() || value == _localMana) {
        return;
    }
    const bool fromSphere = _onCollectManasphere;
    OnManaChange.Invoke(_localMana, value, fromSphere);
    _onCollectManasphere = false;
    _currentRegenTime = currentRegenTime;
    _localMana = value;
    _currentPartialMana = 0;
    SetManaBarValue.Invoke(value, 0.0F);
}

// Brings a client to the server's value at start or on reconnect. On a host the setter finds the
// value unchanged and stops, so no further call goes out.
void ManaBehaviour::RpcOnManaChanged(std::int32_t value) {
    CurrentMana(value);
    SetManaBarValue.Invoke(value, 0.0F);
}

bool ManaBehaviour::TryIncreaseManaAmount(std::int32_t amount) {
    if (_localMana >= MaxMana) {
        return false;
    }
    // Only the room left is filled: at 10 of 12, an amount of 5 adds 2. The regeneration timer is
    // not reset, so a half-finished point continues.
    CurrentMana(_localMana + std::min(amount, MaxMana - _localMana));
    OnForceManaIncrease.Invoke();
    if (isServer()) {
        SendRpc(&ManaBehaviour::RpcOnForceManaIncrease);
    }
    return true;
}

void ManaBehaviour::RpcOnForceManaIncrease() {
    if (!isServer()) {
        OnForceManaIncrease.Invoke();
    }
}

// The synchronised field carries the rate itself; the call only raises the event on clients. A
// rate of 0.5 halves each step.
void ManaBehaviour::ChangeManaRegenRate(float regenRate, bool /*fromRegenPoint*/) {
    ManaRegenRate = regenRate;
    OnManaRegenChange.Invoke(regenRate);
    if (isServer()) {
        SendRpc(&ManaBehaviour::RpcOnManaRegenChange, regenRate);
    }
}

void ManaBehaviour::RpcOnManaRegenChange(float regenRate) {
    if (!isServer()) {
        OnManaRegenChange.Invoke(regenRate);
    }
}

// Raised on a dedicated server only, with this object's own net id rather than the argument.
void ManaBehaviour::ManaSpentEventFire(std::uint32_t /*playerId*/, std::int32_t manaAmount) {
    if (!ServerGuard(&ManaBehaviour::ManaSpentEventFire)) {
        return;
    }
    if (!isClient()) {
        OnManaSpentOnServer.Invoke(netId(), manaAmount);
    }
}

// The timers are cleared before the setter, because it sends the regeneration time to clients and
// shows the partial value on the bar.
void ManaBehaviour::Freeze() {
    _freeze = true;
    _currentPartialMana = 0;
    _currentRegenTime = 0;
    CurrentMana(InitialMana);
}

void ManaBehaviour::Unfreeze() {
    _freeze = false;
}

void ManaBehaviour::CallRpcFreeze() {
    SendRpc(&ManaBehaviour::RpcFreeze);
}

// Resets only mana and time; the frozen state itself reaches clients through the synchronised
// field.
void ManaBehaviour::RpcFreeze() {
    _currentRegenTime = 0;
    CurrentMana(InitialMana);
}

void ManaBehaviour::CallCmdOnReconnect() {
    SendCommand(&ManaBehaviour::CmdOnReconnect);
}

// The answer goes to all clients, not just the one that asked; those already at this value merely
// have their bar's partial part set to 0.
void ManaBehaviour::CmdOnReconnect() {
    SendRpc(&ManaBehaviour::RpcOnManaChanged, _localMana);
}

void ManaBehaviour::CallCmdSetManaRegenRate(float factor) {
    if (isServer()) {
        // The host's own developer tools.
        ManaRegenRate = factor;
        return;
    }
    SendCommand(&ManaBehaviour::CmdSetManaRegenRate, factor);
}

void ManaBehaviour::CmdSetManaRegenRate(float factor) {
    // A developer command: a host's own client is the developer at the device; a remote one is obeyed only
    // where the match allows developer commands.
    if (!HasClientAuthority(*this) && !MatchServices::Current().AllowDeveloperCommands) {
        return;
    }
    ManaRegenRate = factor;
}

// Computed afresh from all active effects, so one handler serves both adding and removing. Effects
// add up rather than compound: percent values of 0.2 and 0.1 give 0.7, a shorter step, while a
// point value of 0.5 alone gives 1.5. One pausing effect is enough to pause.
void ManaBehaviour::RecalculateRegenModifiers() {
    float multiplier = 1.0F;
    bool pause = false;
    if (auto* modifiers = _modifiers.Get()) {
        modifiers->BuffContainer.ForEach<Exp::IManaRegeneration>([&](Exp::IManaRegeneration* effect) {
            if (effect) {
                multiplier = multiplier + effect->GetPointValue() - effect->GetPercentValue();
                pause = pause || effect->ShouldPauseRegen();
            }
        });
    }
    _manaRegenMultilier = multiplier;
    _pauseRegen = pause;
}

// Sums the modifiers anew and raises the event even when the sum stays the same.
void ManaBehaviour::RecalculateCostModifiers() {
    std::int32_t sum = 0;
    if (auto* modifiers = _modifiers.Get()) {
        modifiers->BuffContainer.ForEach<Exp::IManaCostModification>([&](Exp::IManaCostModification* effect) {
            if (effect) {
                sum += effect->ManaCostMod();
            }
        });
    }
    _currentManaCostModifier = sum;
    OnManaCostModificationChanged.Invoke();
}

void ManaBehaviour::OnDuelResurrect(std::uint32_t /*netId*/) {
    const std::int32_t mana = PlayerData().DuelResurrectMana;
    _localMana = mana;
    if (isServer()) {
        _syncMana = mana;
    }
    // The step through 0 forces a visible change. Since _localMana already holds the new amount,
    // setting it alone would be ignored; with 6, listeners get 6 to 0 and then 0 to 6, and the
    // server sends both.
    CurrentMana(0);
    CurrentMana(mana);
}

} // namespace VT
