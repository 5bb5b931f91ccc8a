/*
 * Keeps a running record per player slot while the match is fought and turns the records into
 * player reports when the session finishes. Handlers attached in Start and BindPlayer add kills,
 * damage, heals, mana and buff times to the slot's record, while Update stamps how long each
 * player has been active. Damage is stored once, in the dealer's record under the target's slot,
 * and both received damage and assists are read back from that table. Damage, heal and mana
 * handlers are dropped at death and attached again at respawn. A second component waits for the
 * fight, then lists the super spells each avatar gains and offers them to the score services.
 */
#include "analytics/telemetry/GameplayStats.h"

#include "core/lifetime/ResetUtility.h"
#include "core/net/NetworkPeers.h"
#include "core/util/KLogger.h"
#include "data/balance/BalanceRegistryData.h"
#include "data/records/CardServerData.h"
#include "data/records/ModifierServerData.h"
#include "data/registry/RegistryData.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/tasks/WaitUntil.h"
#include "engine/text/Ascii.h"
#include "engine/time/Time.h"
#include "match/arena/ManaBehaviour.h"
#include "match/arena/ManaSphereDropManager.h"
#include "match/arena/ManasphereModel.h"
#include "match/arena/Movement.h"
#include "match/arena/RuneSystem.h"
#include "match/arena/objectives/ObjectiveCrystals.h"
#include "match/combat/Modifier.h"
#include "match/combat/ModifiersBehaviour.h"
#include "match/session/GameMode.h"
#include "match/session/GameSession.h"
#include "match/session/Player.h"
#include "match/session/PlayerAttackBehaviour.h"
#include "match/session/PlayerController.h"
#include "match/session/ScoresManager.h"
#include "match/session/Team.h"
#include "match/session/damage/DamageAgent.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace VT::Gameplay::Model {

namespace {

// Reads the leading digits of a card id. Text that doesn't start with a number, or a number too
// large for 32 bits, leaves the result at 0, because from_chars doesn't touch the value on
// failure.
std::int32_t CardNumber(std::string_view id) {
    std::int32_t value = 0;
    std::from_chars(id.data(), id.data() + id.size(), value);
    return value;
}

// A controller of the match server with the avatar's user id (the letter case aside).
bool HasControllerOf(const Player& avatar) {
    for (const Engine::Ref<PlayerController>& controller : PlayerController::PlayersControllers()) {
        if (const PlayerController* live = controller.Get();
            live && Engine::EqualsIgnoreCase(live->UserId(), avatar.UserId())) {
            return true;
        }
    }
    return false;
}

} // namespace

Engine::PerWorld<Engine::Ref<GameplayStats>> GameplayStats::_instance =
    ResetUtility::Register<GameplayStats, Engine::Ref<GameplayStats>>("_instance",
                                                                      [] { return Engine::Ref<GameplayStats>(); });

VT_DESCRIBE(GameplayStats) {
    VT_BASE(Engine::MonoBehaviour);
    VT_FIELD(_instance).Private();
}

// The tests run in order of priority and the first match wins. An abandoned avatar gets 1 even if
// its place is 0, and place 0 gives 3 even to the last one who died. With a place of 2, not the
// last to die and a controller still present, the answer is 6; without the controller it is 5.
std::int32_t GameplayStats::LeftStatusOf(bool abandoned, bool connectedWhenDying, std::int32_t place,
                                         bool hasController, bool lastDiedAndConnected) {
    if (abandoned) {
        return 1;
    }
    if (!connectedWhenDying) {
        return 2;
    }
    if (place == 0) {
        return 3;
    }
    if (lastDiedAndConnected) {
        return 4;
    }
    return hasController ? 6 : 5;
}

std::int32_t GameplayStats::RemainingLivesOf(bool alive, std::int32_t gameModeType, bool usedLastChance) {
    if (!alive) {
        return 0;
    }
    // The conditional binds looser than ||, so the whole chain chooses between 1 and 2: a living
    // player in mode 3 with the last chance unused has 2 lives, and in mode 0 always 1.
    return gameModeType == 0 || gameModeType == 1 || usedLastChance ? 1 : 2;
}

// Ten times the average mana cost: 8 cards costing 30 together give 3.75 * 10 = 37.5. An empty
// deck gives 0 rather than a division by zero.
float GameplayStats::ManaCostOf(float manaSum, std::size_t cardCount) {
    return cardCount == 0 ? 0.0F : manaSum / static_cast<float>(cardCount) * 10.0F;
}

bool GameplayStats::IsAssist(std::int32_t damage, float fullHealth) {
    return Telemetry::IsAssist(damage, fullHealth);
}

double GameplayStats::Now() {
    return Engine::Time::timeAsDouble();
}

void GameplayStats::Awake() {
    _instance = this;
    Initialize();
}

void GameplayStats::Initialize() {
    for (Report& report : _reports) {
        report = Report{};
        report.Dmg.fill(0);
        report.DmgFull.fill(0);
        // Only OnPlayerDied writes this flag, so it starts as true; otherwise a player who never
        // died would get leave status 2.
        report.ConnectionStatusOnDying = true;
        report.Cards.reserve(16);
    }
    for (auto& slot : _positiveBuffsActivationTime) {
        for (BuffStart& buff : slot) {
            buff = BuffStart{};
            // Room made ahead of the fight: assigning an id of up to 15 characters when a buff
            // starts then needs no allocation.
            buff.Id.reserve(15);
        }
    }
    _bushActivationTime.fill(std::nullopt);
    _positiveModifiers.clear();
    for (const auto& modifier : RegistryData::GetDataList<DataContainers::ModifierServerData>()) {
        if (modifier && modifier->IsPositive) {
            _positiveModifiers.push_back(modifier->Id);
        }
    }
    // IsPositive does a binary search, so the list has to stay sorted after any change to how it
    // is filled.
    std::sort(_positiveModifiers.begin(), _positiveModifiers.end());
}

void GameplayStats::Start() {
    _session = GameSession::Instance();
    if (GameSession* session = _session.Get()) {
        session->OnGameFinishedOnServer += {this, &GameplayStats::OnGameFinishedOnServer};
        _averageRating = session->GetAverageRating();
    }
    Player::OnPlayerDied() += {this, &GameplayStats::OnPlayerDied};
    RuneSystem::OnRuneCaptured() += {this, &GameplayStats::OnRuneCaptured};
    RuneSystem::OnRuneCapturing() += {this, &GameplayStats::OnRuneCapturingHandler};
    ManasphereModel::OnPickup() += {this, &GameplayStats::OnManaspherePickup};
    if (ManaSphereDropManager* drops = ManaSphereDropManager::Instance()) {
        drops->OnPickManaRegenPoint += {this, &GameplayStats::OnPickManaRegenPoint};
    }
    // Set once the static events are attached; UnbindStatics does nothing without it.
    _staticsBound = true;
    // Subscribing before walking the existing avatars leaves no gap in which a new one could be
    // missed. BindPlayer ignores an avatar it already holds, so one met both ways is still bound
    // once.
    SessionAvatar::OnPlayerCreated() += {this, &GameplayStats::BindPlayer};
    for (const auto& [netId, avatar] : SessionAvatar::PlayersByNetIds()) {
        if (SessionAvatar* live = avatar.Get()) {
            BindPlayer(live);
        }
    }
}

// Attaches the handlers that last as long as the binding (deaths, knock-downs, modifiers,
// connection) and, through BindDamage, those that pause between death and respawn. A null avatar,
// one that is not a Player and one already in _players are ignored.
void GameplayStats::BindPlayer(SessionAvatar* avatar) {
    Player* player = avatar ? avatar->AsPlayer() : nullptr;
    if (!player || _players.Contains(*player)) {
        return;
    }
    _players.Add(*player);
    if (DamageAgent* agent = Telemetry::AgentOf(*player)) {
        agent->OnDied += {this, &GameplayStats::OnAgentDiedHandler};
        agent->OnKnockDown += {this, &GameplayStats::OnAgentOnKnockDowned};
    }
    BindDamage(*player);
    if (ModifiersBehaviour* modifiers = Telemetry::ModifiersOf(*player)) {
        modifiers->OnModifierActivate += {this, &GameplayStats::OnModifierActivateHandler};
        modifiers->OnModifierDeactivate += {this, &GameplayStats::OnModifierDeactivateHandler};
    }
    player->OnPlayerConnectedChanged += {this, &GameplayStats::OnPlayerConnectionChanged};
    _respawns.Follow(*player, {this, &GameplayStats::OnPlayerRespawn});
}

void GameplayStats::OnPlayerRespawn(std::uint32_t netId) {
    // Only avatars it bound are followed, and it keeps every one it bound.
    if (Player* player = Player::GetPlayerByNetID(netId)) {
        // OnPlayerDied has normally detached these handlers already. Detaching again before
        // attaching keeps one subscription even if a respawn comes without that death, so damage
        // isn't counted twice.
        UnbindDamage(*player);
        BindDamage(*player);
    }
}

void GameplayStats::BindDamage(Player& player) {
    if (DamageAgent* agent = Telemetry::AgentOf(player)) {
        agent->DamageStatistic += {this, &GameplayStats::OnDamageStatistic};
        agent->OnHealReceived += {this, &GameplayStats::OnHealReceived};
    }
    if (ManaBehaviour* mana = Telemetry::ManaOf(player)) {
        mana->OnManaSpentOnServer += {this, &GameplayStats::OnManaSpentOnServer};
    }
}

void GameplayStats::OnPlayerConnectionChanged(Player* player) {
    // The event comes for changes in both directions; only the change to disconnected is counted.
    if (player && !player->IsConnected()) {
        if (Report* record = RecordOf(*player)) {
            ++record->Disconnects;
        }
    }
}

void GameplayStats::UnbindDamage(Player& player) {
    if (DamageAgent* agent = Telemetry::AgentOf(player)) {
        agent->DamageStatistic -= {this, &GameplayStats::OnDamageStatistic};
        agent->OnHealReceived -= {this, &GameplayStats::OnHealReceived};
    }
    if (ManaBehaviour* mana = Telemetry::ManaOf(player)) {
        mana->OnManaSpentOnServer -= {this, &GameplayStats::OnManaSpentOnServer};
    }
}

// Called when the match finishes and again from OnDestroy; the flag turns the second call into a
// no-op. The per-player handlers and OnPlayerCreated are not touched here and last until
// OnDestroy.
void GameplayStats::UnbindStatics() {
    if (!_staticsBound) {
        return;
    }
    _staticsBound = false;
    ManasphereModel::OnPickup() -= {this, &GameplayStats::OnManaspherePickup};
    Player::OnPlayerDied() -= {this, &GameplayStats::OnPlayerDied};
    RuneSystem::OnRuneCaptured() -= {this, &GameplayStats::OnRuneCaptured};
    RuneSystem::OnRuneCapturing() -= {this, &GameplayStats::OnRuneCapturingHandler};
    if (ManaSphereDropManager* drops = ManaSphereDropManager::Instance()) {
        drops->OnPickManaRegenPoint -= {this, &GameplayStats::OnPickManaRegenPoint};
    }
}

void GameplayStats::OnDestroy() {
    SessionAvatar::OnPlayerCreated() -= {this, &GameplayStats::BindPlayer};
    if (GameSession* session = _session.Get()) {
        session->OnGameFinishedOnServer -= {this, &GameplayStats::OnGameFinishedOnServer};
    }
    for (const Engine::Ref<Player>& bound : _players.Players) {
        Player* player = bound.Get();
        if (!player) {
            continue;
        }
        UnbindDamage(*player);
        if (DamageAgent* agent = Telemetry::AgentOf(*player)) {
            agent->OnDied -= {this, &GameplayStats::OnAgentDiedHandler};
            agent->OnKnockDown -= {this, &GameplayStats::OnAgentOnKnockDowned};
        }
        if (ModifiersBehaviour* modifiers = Telemetry::ModifiersOf(*player)) {
            modifiers->OnModifierActivate -= {this, &GameplayStats::OnModifierActivateHandler};
            modifiers->OnModifierDeactivate -= {this, &GameplayStats::OnModifierDeactivateHandler};
        }
        player->OnPlayerConnectedChanged -= {this, &GameplayStats::OnPlayerConnectionChanged};
    }
    _players.Players.clear();
    _respawns.LeaveAll({this, &GameplayStats::OnPlayerRespawn});
    UnbindStatics();
    // Cleared only while it still points here, so an instance that woke later and took the place
    // keeps it.
    if (_instance->Get() == this) {
        _instance = nullptr;
    }
}

void GameplayStats::Update() {
    _sinceActivityCheck += Engine::Time::deltaTime();
    if (_sinceActivityCheck >= 1) {
        // The timer restarts from zero and the surplus is dropped, so checks come at least a
        // second apart: with frames of 0.3 s one runs every 1.2 s.
        _sinceActivityCheck = 0;
        CheckActivity();
    }
}

// Stamps the elapsed match time on players who are alive and connected. The stamp stands still
// once a player dies or drops out, and CollectPlayerReport compares it with Lifetime to tell who
// had left before the end. Nothing is stamped outside the InProgress state.
void GameplayStats::CheckActivity() {
    GameSession* session = _session.Get();
    if (!session || session->State.Get() != GameSessionState::InProgress) {
        return;
    }
    const auto active = static_cast<std::int32_t>(Telemetry::ElapsedMatchSeconds(*session));
    for (SessionAvatar* avatar : session->SessionPlayers().AllPlayers()) {
        const Player* player = avatar ? avatar->AsPlayer() : nullptr;
        if (player && player->IsAlive() && player->IsConnected()) {
            if (Report* record = RecordOf(*player)) {
                record->ActiveTime = active;
            }
        }
    }
}

// Null for a slot outside 0 to STATS_SIZE - 1, so callers must test the result. A non-null record
// also proves that the player's slot is a valid index into Dmg and DmgFull, which CreditKill and
// CollectPlayerReport rely on.
GameplayStats::Report* GameplayStats::RecordOf(const Player& player) {
    const std::int32_t slot = Telemetry::SlotOf(player);
    return slot >= 0 && slot < STATS_SIZE ? &_reports[static_cast<std::size_t>(slot)] : nullptr;
}

GameplayStats::Report* GameplayStats::RecordOf(std::uint32_t netId) {
    const Player* player = Telemetry::PlayerOf(netId);
    return player ? RecordOf(*player) : nullptr;
}

// Credits the attacker with a kill and others with assists, for a death and for a knock-down
// alike. A missing side, a player who killed himself or a slot without a record credits nothing,
// and doesn't use up the first blood.
void GameplayStats::CreditKill(Player* target, Player* attacker) {
    if (!target || !attacker || target->AsNetId() == attacker->AsNetId()) {
        return;
    }
    Report* killer = RecordOf(*attacker);
    Report* victim = RecordOf(*target);
    if (!killer || !victim) {
        return;
    }
    if (!_firstBlood) {
        _firstBlood = true;
        killer->FirstBlood = true;
    }
    ++killer->Kills;
    // The assist test below measures damage against this value, so it is refreshed first. Without
    // an agent the last known value stays.
    if (const DamageAgent* agent = Telemetry::AgentOf(*target)) {
        victim->FullHealth = static_cast<float>(agent->FullHealth.Get());
    }
    const std::int32_t targetSlot = Telemetry::SlotOf(*target);
    for (Report& record : _reports) {
        if (&record == killer) {
            continue;
        }
        // Reads what this record's player has dealt to the victim, summed over the match so far.
        // The killer was skipped above, so one player never gets both the kill and the assist for
        // the same event.
        if (IsAssist(record.Dmg[static_cast<std::size_t>(targetSlot)], victim->FullHealth)) {
            ++record.Assists;
        }
    }
}

void GameplayStats::SetLifetime(const Player& target) {
    const GameSession* session = _session.Get();
    const GameMode* mode = session ? session->GetGameMode() : nullptr;
    if (Report* record = RecordOf(target); record && session && mode) {
        // Match time used up so far: with a full duration of 300 s and 120 s remaining, the
        // lifetime is 180. It is set at each death, and once more at the finish for players still
        // alive, which replaces the time of an earlier death.
        record->Lifetime = static_cast<std::int32_t>(mode->FullGameDuration() - session->RemainGameDuration.Get());
    }
}

void GameplayStats::OnPlayerDied(Player* target, Player* attacker, DamageReason) {
    if (!target) {
        return;
    }
    // A death without an attacker gets no credit here, but the lifetime, connection status and
    // last-died steps below still run for the target.
    CreditKill(target, attacker);
    SetLifetime(*target);
    if (Report* record = RecordOf(*target)) {
        // Records whether a controller was there at the moment of death; a later death overwrites
        // it. Leave status 2 and the Abandoned flag both rest on it.
        record->ConnectionStatusOnDying = target->HasPlayerController();
    }
    if (_players.Contains(*target)) {
        UnbindDamage(*target);
    }
    // SetLeaveStatus compares this id with each avatar, so only the latest death can lead to
    // status 4.
    _lastDied = target->AsNetId();
}

void GameplayStats::OnAgentOnKnockDowned(const DeathData& data) {
    CreditKill(Telemetry::PlayerOf(data.TargetId), Telemetry::PlayerOf(data.AttackerId));
}

void GameplayStats::OnAgentDiedHandler(const DeathData& data) {
    for (const std::uint32_t id : {data.AttackerId, data.TargetId}) {
        const Player* player = Telemetry::PlayerOf(id);
        const DamageAgent* agent = player ? Telemetry::AgentOf(*player) : nullptr;
        if (Report* record = player ? RecordOf(*player) : nullptr; record && agent) {
            // Only the low byte is kept: 260 becomes 4 and -1 becomes 255. Attacker and target are
            // both refreshed, as either one's value may have changed with the death.
            record->AmuletsChange = static_cast<std::uint8_t>(agent->AmuletsChange.Get() & 0xFF);
        }
    }
}

void GameplayStats::OnDamageStatistic(std::uint32_t targetId, std::uint32_t attackerId, std::int32_t fullDamage,
                                      std::int32_t partDamage, bool fromLava, std::string abilityId) {
    // Lava damage goes to the target's own zone counters and never to the damage table, so it
    // counts for no attacker and no assist. CollectPlayerReport adds its blocked part separately.
    if (fromLava) {
        if (Report* target = RecordOf(targetId)) {
            target->DmgZone += partDamage;
            target->DmgZoneFull += fullDamage;
        }
        return;
    }
    const Player* target = Telemetry::PlayerOf(targetId);
    Report* attacker = RecordOf(attackerId);
    const std::int32_t slot = target ? Telemetry::SlotOf(*target) : -1;
    if (!attacker || slot < 0 || slot >= STATS_SIZE) {
        return;
    }
    // The row is the attacker's record and the column is the target's slot. Both bounds were
    // tested above, because the slot is used directly as an index.
    attacker->Dmg[static_cast<std::size_t>(slot)] += partDamage;
    attacker->DmgFull[static_cast<std::size_t>(slot)] += fullDamage;
    if (abilityId == MeleeAbility) {
        attacker->DmgMelee += partDamage;
    }
}

void GameplayStats::OnHealReceived(HealData heal) {
    Report* target = RecordOf(heal.TargetId);
    if (!target) {
        return;
    }
    switch (heal.Source) {
    case HealSource::Rune:
        target->HealRune += heal.HealAmountReceived;
        break;
    case HealSource::Regeneration:
        target->HealRegen += heal.HealAmountReceived;
        break;
    case HealSource::AbilityModifier:
        target->HealSpell += heal.HealAmountReceived;
        break;
    }
}

void GameplayStats::OnManaSpentOnServer(std::uint32_t playerId, std::int32_t amount) {
    if (Report* record = RecordOf(playerId)) {
        record->UsedMana += amount;
    }
}

void GameplayStats::OnRuneCaptured(std::uint32_t playerId) {
    if (Report* record = RecordOf(playerId)) {
        ++record->Runes;
    }
}

void GameplayStats::OnRuneCapturingHandler(std::uint32_t playerId, float seconds) {
    if (Report* record = RecordOf(playerId)) {
        record->RuneCapturingTime += seconds;
    }
}

void GameplayStats::OnManaspherePickup(std::uint32_t playerId, ManasphereModel*) {
    if (Report* record = RecordOf(playerId)) {
        ++record->Manaspheres;
    }
}

void GameplayStats::OnPickManaRegenPoint(std::uint32_t playerId) {
    if (Report* record = RecordOf(playerId)) {
        ++record->ManaRegenPoints;
    }
}

bool GameplayStats::IsPositive(std::string_view id) const {
    return std::binary_search(_positiveModifiers.begin(), _positiveModifiers.end(), id,
                              [](std::string_view a, std::string_view b) { return a < b; });
}

// Starts the clock for the bush or for a positive buff. The time belongs to the sender of the
// modifier, not to the one who receives it, so the slot comes from SenderId.
void GameplayStats::OnModifierActivateHandler(Modifiers::Experimental::ModifierActivateArgs args) {
    const Player* sender = Telemetry::PlayerOf(args.SenderId);
    const std::int32_t slot = sender ? Telemetry::SlotOf(*sender) : -1;
    if (slot < 0 || slot >= STATS_SIZE) {
        return;
    }
    const auto index = static_cast<std::size_t>(slot);
    if (args.Id == BushModifier) {
        // A repeated activation overwrites the start, so bush time counts from the latest one;
        // positive buffs below keep their first start instead.
        _bushActivationTime[index] = Now();
        return;
    }
    // The heal aura is left out even if the registry marks it as positive.
    if (args.Id == HealAuraModifier || !IsPositive(args.Id)) {
        return;
    }
    std::array<BuffStart, BuffRoom>& running = _positiveBuffsActivationTime[index];
    BuffStart* free = nullptr;
    // The search goes through all entries before taking a free one, since the same id may be
    // running behind a gap. An id already running keeps its start time, and when every entry is
    // taken the new buff is not timed.
    for (BuffStart& buff : running) {
        if (buff.Running && buff.Id == args.Id) {
            return;
        }
        if (!buff.Running && !free) {
            free = &buff;
        }
    }
    if (free) {
        free->Id.assign(args.Id);
        free->Since = Now();
        free->Running = true;
    }
}

// Closes the matching clock and adds its length to the sender's record. The heal aura needs no
// test here: it was never started, so the loop finds nothing. Overlapping buffs with different ids
// each add their own time, so two that run together for 5 s give 10 s.
void GameplayStats::OnModifierDeactivateHandler(std::uint32_t senderId, std::uint32_t, std::string id, std::string,
                                                bool, const std::map<std::string, float>&) {
    const Player* sender = Telemetry::PlayerOf(senderId);
    const std::int32_t slot = sender ? Telemetry::SlotOf(*sender) : -1;
    if (slot < 0 || slot >= STATS_SIZE) {
        return;
    }
    const auto index = static_cast<std::size_t>(slot);
    Report& record = _reports[index];
    if (id == BushModifier) {
        if (_bushActivationTime[index]) {
            record.BushTime += static_cast<float>(Now() - *_bushActivationTime[index]);
            // Emptied so that a second deactivation without a new start adds nothing.
            _bushActivationTime[index].reset();
        }
        return;
    }
    if (!IsPositive(id)) {
        return;
    }
    for (BuffStart& buff : _positiveBuffsActivationTime[index]) {
        if (buff.Running && buff.Id == id) {
            record.PositiveBuffsTime += static_cast<float>(Now() - buff.Since);
            buff.Running = false;
            return;
        }
    }
}

void GameplayStats::SetLeaveStatus(const Player& avatar, Report& record) {
    const bool lastDiedAndConnected = _lastDied == avatar.AsNetId() && avatar.IsConnected();
    record.LeftStatus = LeftStatusOf(avatar.IsAbandoned, record.ConnectionStatusOnDying, avatar.Place.Get(),
                                     HasControllerOf(avatar), lastDiedAndConnected);
}

// Builds the final report as a copy of the running record with the totals and avatar values filled
// in. An avatar without a valid slot gets a blank report. The running record itself changes only
// in its leave status.
GameplayStats::Report GameplayStats::CollectPlayerReport(const Player& avatar) {
    Report* running = RecordOf(avatar);
    if (!running) {
        return Report{};
    }
    const std::int32_t own = Telemetry::SlotOf(avatar);
    std::int32_t dealt = 0;
    std::int32_t dealtFull = 0;
    std::int32_t received = 0;
    std::int32_t receivedFull = 0;
    // One pass sums the player's row for damage dealt and the player's column for damage received.
    // If the row holds 0, 40 and 60, dealt is 100; if the other two records hold 30 and 5 under
    // this slot, received is 35.
    for (std::size_t slot = 0; slot < STATS_SIZE; ++slot) {
        dealt += running->Dmg[slot];
        dealtFull += running->DmgFull[slot];
        received += _reports[slot].Dmg[static_cast<std::size_t>(own)];
        receivedFull += _reports[slot].DmgFull[static_cast<std::size_t>(own)];
    }
    std::vector<std::int32_t> cards;
    float manaSum = 0;
    if (const PlayerAttackBehaviour* deck = Telemetry::AttackOf(avatar)) {
        for (std::size_t i = 0; i < deck->CardsIds.Count(); ++i) {
            const std::string& id = deck->CardsIds[i];
            const std::int32_t level = i < deck->CardsLevels.Count() ? deck->CardsLevels[i] : 0;
            // Packs id and level into one number: id 200006 at level 7 becomes 20000607. Levels
            // have to stay below 100 to remain readable, and a card beyond the end of the level
            // list counts as level 0.
            cards.push_back(CardNumber(id) * 100 + level);
            if (const auto card = RegistryData::GetDataById<DataContainers::WeaponCardServerData>(id)) {
                manaSum += static_cast<float>(card->ManaCost());
            }
        }
    }
    // Sorting makes the list independent of the order of the cards in the deck.
    std::sort(cards.begin(), cards.end());
    // Has to come before the copy below, which takes the leave status from the running record.
    SetLeaveStatus(avatar, *running);
    Report copy = *running;
    const DamageAgent* agent = Telemetry::AgentOf(avatar);
    const GameSession* session = _session.Get();
    copy.AverageRating = _averageRating;
    copy.Place = avatar.Place.Get();
    copy.RatingChange = avatar.RatingDelta.Get();
    copy.PlayerId = avatar.UserId();
    copy.DmgDealt = dealt;
    copy.DmgDealtFull = dealtFull;
    copy.DmgReceived = received;
    copy.DmgReceivedFull = receivedFull;
    copy.ManaCost = ManaCostOf(manaSum, cards.size());
    // Moved only after ManaCostOf has read the size; a moved-from vector can't be relied on for
    // its count.
    copy.Cards = std::move(cards);
    // Blocked damage is full less actual, for players and zone together: 120 full and 90 received,
    // with 50 and 40 from the zone, give 30 + 10 = 40.
    copy.DmgBlockedTotal = receivedFull - received + running->DmgZoneFull - running->DmgZone;
    copy.Died = !avatar.IsAlive();
    // ActiveTime is refreshed only about once a second, so a difference of one second still counts
    // as present. A player who had no controller at death, with a lifetime of 180, is not
    // abandoned at an active time of 179 but is at 150.
    copy.Abandoned = !running->ConnectionStatusOnDying && std::abs(running->Lifetime - running->ActiveTime) > 1;
    copy.SoloRating = avatar.SoloRating;
    copy.GroupRating = avatar.GroupRating;
    copy.GameplayBalanceVersion = BalanceRegistryData::CurrentGamePlayBalanceVersion();
    copy.Region = std::string(MatchInfoLogger::ServerRegion);
    copy.Team = Team::GetPlayerTeamIndex(&avatar);
    const std::int32_t modeType = session ? session->LocalGameModeType.Get() : 0;
    copy.Lives = RemainingLivesOf(avatar.IsAlive(), modeType, agent && agent->HasUsedLastChance());
    copy.Hitpoint = agent ? agent->HealthPackTakenCount() : 0;
    if (const Movement* movement = Telemetry::MovementOf(avatar)) {
        copy.MaxMoveSpeed = movement->MaxMatchSpeed();
    }
    if (agent) {
        // Replaces the value CreditKill stored at the last kill with the agent's present one.
        copy.FullHealth = static_cast<float>(agent->FullHealth.Get());
    }
    copy.AI_Rating = avatar.BotRating.Get();
    copy.UserLevel = avatar.Level();
    copy.PveMatch = MatchInfoLogger::IsPVE(modeType);
    std::int32_t humans = 0;
    if (session) {
        for (SessionAvatar* other : const_cast<GameSession*>(session)->SessionPlayers().AllPlayers()) {
            humans += other && !other->IsBot() ? 1 : 0;
        }
    }
    copy.RealPlayersCount = humans;
    return copy;
}

void GameplayStats::OnGameFinishedOnServer() {
    if (!NetworkPeers::IsServerActive()) {
        KLogger::LogWarning("[Server] function 'void GameplayStats::OnGameFinishedOnServer()' called on client");
        return;
    }
    _gameIsFinished = true;
    if (GameSession* session = GameSession::Instance()) {
        std::vector<Report> reports;
        for (SessionAvatar* avatar : session->SessionPlayers().AllPlayers()) {
            const Player* player = avatar ? avatar->AsPlayer() : nullptr;
            if (!player) {
                continue;
            }
            if (player->IsAlive()) {
                // Those still alive have no lifetime for their present life, so it is closed now.
                // This must precede CollectPlayerReport, which copies it and uses it for
                // Abandoned.
                SetLifetime(*player);
            }
            reports.push_back(CollectPlayerReport(*player));
        }
        if (!OnPlayerReportsReceived.Empty()) {
            OnPlayerReportsReceived.Invoke(reports);
        }
    }
    // Runs even when there is no session, so runes, pick-ups and deaths after the finish no longer
    // reach the records.
    UnbindStatics();
}

// ---- super spells ----

Engine::PerWorld<Engine::Ref<GameplayStatsObserver>> GameplayStatsObserver::_instance =
    ResetUtility::Register<GameplayStatsObserver, Engine::Ref<GameplayStatsObserver>>(
        "_instance", [] { return Engine::Ref<GameplayStatsObserver>(); });

VT_DESCRIBE(GameplayStatsObserver) {
    VT_BASE(Engine::MonoBehaviour);
    VT_FIELD(_instance).Private();
}

void GameplayStatsObserver::Awake() {
    _instance = this;
    // The hook captures nothing and looks the observer up at each call, so it never holds a
    // pointer to a destroyed one and answers null when there is none. The list it returns is the
    // observer's own, not a copy.
    ScoresServices::Current().SuperSpells = [](std::uint32_t playerId) -> const std::vector<std::string>* {
        const GameplayStatsObserver* observer = Instance();
        return observer ? observer->FindSuperSpells(playerId) : nullptr;
    };
}

void GameplayStatsObserver::Start() {
    StartCoroutine(WaitForTheFight());
}

// Waits until a session exists and is in progress, then subscribes once, to the avatars in the
// session's list at that moment.
Engine::Task<> GameplayStatsObserver::WaitForTheFight() {
    Engine::WaitUntil fight([] {
        const GameSession* session = GameSession::Instance();
        return session && session->State.Get() == GameSessionState::InProgress;
    });
    co_await fight;
    Subscribe();
}

void GameplayStatsObserver::Subscribe() {
    GameSession* session = GameSession::Instance();
    if (!session) {
        return;
    }
    for (SessionAvatar* avatar : session->SessionPlayers().AllPlayers()) {
        Player* player = avatar ? avatar->AsPlayer() : nullptr;
        auto* crystals = player ? player->gameObject().GetComponent<ObjectiveCrystals>() : nullptr;
        // Avatars without ObjectiveCrystals are passed over, and the Contains test keeps a
        // repeated call from attaching the handler twice.
        if (crystals && !_players.Contains(*player)) {
            _players.Add(*player);
            // The avatar's list and its room are made now, not at its first super spell in the fight.
            _superSpells[player->AsNetId()].reserve(ScoresServices::KeptSuperSpells);
            crystals->OnGotExtraAbility += {this, &GameplayStatsObserver::GotExtraAbilityHandler};
        }
    }
}

// Avatars already destroyed yield null and are skipped. The collected super spells are kept, so
// FindSuperSpells still answers after this.
void GameplayStatsObserver::Unsubscribe() {
    for (const Engine::Ref<Player>& bound : _players.Players) {
        Player* player = bound.Get();
        if (auto* crystals = player ? player->gameObject().GetComponent<ObjectiveCrystals>() : nullptr) {
            crystals->OnGotExtraAbility -= {this, &GameplayStatsObserver::GotExtraAbilityHandler};
        }
    }
    _players.Players.clear();
}

void GameplayStatsObserver::OnDestroy() {
    Unsubscribe();
    if (_instance->Get() == this) {
        _instance = nullptr;
    }
}

void GameplayStatsObserver::GotExtraAbilityHandler(std::uint32_t playerNetId, std::string abilityId) {
    // Ids are kept in the order they came, duplicates included. An avatar without a list yet gets
    // one here.
    _superSpells[playerNetId].push_back(std::move(abilityId));
}

// Null means that no list was ever made for this id, while an empty list means an avatar that was
// followed but gained no super spell.
const std::vector<std::string>* GameplayStatsObserver::FindSuperSpells(std::uint32_t playerNetId) const {
    const auto found = _superSpells.find(playerNetId);
    return found != _superSpells.end() ? &found->second : nullptr;
}

} // namespace VT::Gameplay::Model
