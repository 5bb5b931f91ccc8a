/*
 * Records what players do in a match and reports it as analytics, along two paths. Actions are
 * caught by handlers bound to each player, stored as plain numeric samples in room set aside at
 * the start, and turned into reports with texts when that room is full, when the match is about to
 * finish or when the logger is destroyed. Points, a periodic snapshot of all places, are sent as
 * soon as they are taken. A sample refers to modifier ids in a list shared by all samples and to
 * players by slot, so that list and the user ids must stay until the flush has read them.
 */
#include "analytics/telemetry/GameplayActionLogger.h"

#include "analytics/hub/AnalyticsVersions.h"
#include "app/DynamicUpdateController.h"
#include "core/lifetime/ResetUtility.h"
#include "core/lifetime/SyncListExtensions.h"
#include "core/util/IdHelper.h"
#include "core/util/KLogger.h"
#include "data/balance/BalanceRegistryData.h"
#include "data/meta/MetaRegistryData.h"
#include "data/meta/TrophyRoadServerData.h"
#include "data/records/CardServerData.h"
#include "data/records/DamageReason.h"
#include "data/records/ModifierServerData.h"
#include "data/records/PlayerServerData.h"
#include "data/records/RecordsRegistryData.h"
#include "data/records/SpellDataModules.h"
#include "data/registry/RegistryData.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/tasks/WaitUntil.h"
#include "engine/time/Time.h"
#include "match/arena/LevelConfigurator.h"
#include "match/arena/ManaBehaviour.h"
#include "match/arena/ManaSphereDropManager.h"
#include "match/arena/ManasphereModel.h"
#include "match/arena/objectives/ObjectiveCrystals.h"
#include "match/combat/Modifier.h"
#include "match/combat/ModifiersBehaviour.h"
#include "match/combat/hand/AbilitiesBehaviour.h"
#include "match/combat/hand/MeleeBehaviourModel.h"
#include "match/session/GameSession.h"
#include "match/session/Player.h"
#include "match/session/PlayerAttackBehaviour.h"
#include "match/session/damage/DamageAgent.h"
#include "match/session/damage/DamageParts.h"
#include "match/spells/AbilityModel.h"
#include "match/spells/area/ShieldAbility.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <cmath>

namespace VT::Gameplay::Model {

namespace {

// Abilities whose damage and heals are left out of the record. Their casts are not filtered.
constexpr std::array<std::string_view, 7> FilteredAbilities = {"200006", "200017", "200019", "200033",
                                                               "200040", "200043", "300017"};
constexpr std::string_view MeleeId = "200045";

// The whole text must be a number: "200006" gives 200006, while an empty text, "12a" or a value
// too large for 32 bits gives 0. So 0 in a report can also mean an id that is not numeric.
std::int32_t Number(std::string_view text) {
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc{} && end == text.data() + text.size() ? value : 0;
}

// The entry at the index, the last one past the end; none for an empty list.
template <class List> std::optional<std::int32_t> Clamped(const List& list, std::int32_t index) {
    if (list.empty()) {
        return std::nullopt;
    }
    // For three entries, index 7 reads the third and index -1 the first, so a level beyond a
    // card's table still yields a value.
    const auto at =
        static_cast<std::size_t>(std::clamp<std::int32_t>(index, 0, static_cast<std::int32_t>(list.size()) - 1));
    return static_cast<std::int32_t>(list[at]);
}

// The level a card's per-level lists take: the caster's card level, the league of the match's average rating or the
// caster's level, as the card levels.
std::int32_t SpellLevel(const DataContainers::WeaponCardServerData* card, const Player& caster,
                        std::int32_t cardLevel) {
    using Mode = DataContainers::WeaponCardServerData::LevelMode;
    // A missing card is turned into a mode that matches no case, so it falls through to level 0
    // like a mode not listed here.
    switch (card ? card->LevelingType() : static_cast<Mode>(-1)) {
    case Mode::CARD_LEVEL:
        return cardLevel;
    case Mode::LEAGUE: {
        const GameSession* session = GameSession::Instance();
        const auto road = MetaRegistryData::TrophyRoadServerData();
        return session && road ? road->GetLeagueIndex(session->GetAverageRating()) : 0;
    }
    case Mode::PROFILE_LEVEL:
        return caster.Level();
    }
    return 0;
}

// Matches by dynamic type, so a buff derived from the wanted one counts too. The result points
// into the list and is good for as long as the list keeps its buffs.
template <class Buff> const Buff* FirstBuff(const std::vector<std::shared_ptr<DataContainers::BuffData>>& buffs) {
    for (const std::shared_ptr<DataContainers::BuffData>& buff : buffs) {
        if (const auto* found = dynamic_cast<const Buff*>(buff.get())) {
            return found;
        }
    }
    return nullptr;
}

// The card statistics that NominalValue accepts as the figure for a cast.
bool IsStatNamed(std::string_view name) {
    return name == "UI_CARDS_INFO_TXT_DAMAGETOTAL" || name == "UI_CARDS_INFO_TXT_HEALTOTAL" ||
           name == "UI_CARDS_INFO_TXT_INVDMGBONUS";
}

// Skips empty entries just as KeepModifiers does. Record relies on the two agreeing when it works
// out whether the ids still fit.
std::size_t ActiveModifierCount(const Player* player) {
    const ModifiersBehaviour* behaviour = player ? Telemetry::ModifiersOf(*player) : nullptr;
    if (!behaviour) {
        return 0;
    }
    return static_cast<std::size_t>(std::count_if(behaviour->ActiveModifiers.begin(), behaviour->ActiveModifiers.end(),
                                                  [](const auto* modifier) { return modifier != nullptr; }));
}

} // namespace

Engine::PerWorld<Engine::Ref<GameplayActionLogger>> GameplayActionLogger::_instance =
    ResetUtility::Register<GameplayActionLogger, Engine::Ref<GameplayActionLogger>>("Instance");

VT_DESCRIBE(GameplayActionLogger) {
    VT_BASE(Engine::MonoBehaviour);
    t.Field<&GameplayActionLogger::_instance>("Instance").Private();
}

// ---- the reports' event form ----

AnalyticsProperties GameplayActionLogger::GameplayActionReport::GetData() const {
    // The order is a contract with FillData, which writes by position: texts at 0, 4, 5, 6, 9, 10
    // and 24, and the twelve snapshot numbers from 11 to 22. Adding or moving an entry means
    // changing the positions and the size there as well.
    return AnalyticsProperties{{"match_id", MatchId},
                               {"timestamp", Timestamp},
                               {"local_timestamp", LocalTimestamp},
                               {"start_timestamp", StartTimestamp},
                               {"action_type", ActionType},
                               {"user_id", User_1},
                               {"target_id", User_2},
                               {"spell", Spell},
                               {"value_full", ValueFull},
                               {"active_modifiers1", ActiveModifiers_1},
                               {"active_modifiers2", ActiveModifiers_2},
                               {"hp1", HP_1},
                               {"hp2", HP_2},
                               {"mp1", MP_1},
                               {"mp2", MP_2},
                               {"x1", X_1},
                               {"z1", Z_1},
                               {"x2", X_2},
                               {"z2", Z_2},
                               {"spell_1", Spell_1},
                               {"spell_2", Spell_2},
                               {"spell_3", Spell_3},
                               {"next_spell", Spell_Next},
                               {"value", Value},
                               {"version", Version}};
}

// Seven leading entries, then all hp, then all mp, then x and z in pairs for each player. FillData
// computes its positions from this layout, so the two have to change together.
AnalyticsProperties GameplayActionLogger::GameplayPointsReport::GetData() const {
    AnalyticsProperties data{{"match_id", MatchId},      {"version", Version},      {"balance_version", BalanceVersion},
                             {"timestamp", Timestamp},   {"match_type", MatchType}, {"map_id", MapId},
                             {"match_timer", MatchTimer}};
    for (int n = 0; n < PointsPlayers; ++n) {
        data.emplace_back("hp" + std::to_string(n + 1), HP[static_cast<std::size_t>(n)]);
    }
    for (int n = 0; n < PointsPlayers; ++n) {
        data.emplace_back("mp" + std::to_string(n + 1), MP[static_cast<std::size_t>(n)]);
    }
    for (int n = 0; n < PointsPlayers; ++n) {
        data.emplace_back("x" + std::to_string(n + 1), X[static_cast<std::size_t>(n)]);
        data.emplace_back("z" + std::to_string(n + 1), Z[static_cast<std::size_t>(n)]);
    }
    return data;
}

namespace {

// Whether the properties have the size and the texts at those places that a report's GetData gives.
template <std::size_t N>
bool Shaped(const AnalyticsProperties& data, std::size_t size, const std::array<std::size_t, N>& textAt) {
    // The size is compared first, so the positions are not looked up in a list that is too short
    // for them.
    return data.size() == size &&
           std::all_of(textAt.begin(), textAt.end(), [&](std::size_t at) { return data[at].second.Is<std::string>(); });
}

// Writes into the string already there and so reuses its memory. It needs a list that Shaped has
// accepted, where the entry at this position is known to be a text.
void Text(AnalyticsProperties& data, std::size_t at, const std::string& value) {
    data[at].second.As<std::string>()->assign(value);
}

} // namespace

// The first report, or a list of another shape, is built in full by GetData. After that the keys
// stay and just the values are overwritten, which avoids building 25 entries anew for each action.
void GameplayActionLogger::GameplayActionReport::FillData(AnalyticsProperties& data) const {
    if (!Shaped(data, 25, std::array<std::size_t, 7>{0, 4, 5, 6, 9, 10, 24})) {
        data = GetData();
        return;
    }
    Text(data, 0, MatchId);
    data[1].second = Timestamp;
    data[2].second = LocalTimestamp;
    data[3].second = StartTimestamp;
    Text(data, 4, ActionType);
    Text(data, 5, User_1);
    Text(data, 6, User_2);
    data[7].second = Spell;
    data[8].second = ValueFull;
    Text(data, 9, ActiveModifiers_1);
    Text(data, 10, ActiveModifiers_2);
    // Listed in the order of the keys, so entry i belongs at position 11 + i: HP_1 goes to 11 and
    // Spell_Next, the twelfth, to 22.
    const std::array<std::int32_t, 12> snapshot = {HP_1, HP_2, MP_1,    MP_2,    X_1,     Z_1,
                                                   X_2,  Z_2,  Spell_1, Spell_2, Spell_3, Spell_Next};
    for (std::size_t i = 0; i < snapshot.size(); ++i) {
        data[11 + i].second = snapshot[i];
    }
    data[23].second = Value;
    Text(data, 24, Version);
}

void GameplayActionLogger::GameplayPointsReport::FillData(AnalyticsProperties& data) const {
    // The number of entries before the per-player ones. Two of them, at 3 and 6, are numbers,
    // which is why the shape test names five texts.
    constexpr std::size_t Texts = 7;
    constexpr auto Players = static_cast<std::size_t>(PointsPlayers);
    if (!Shaped(data, Texts + 4 * Players, std::array<std::size_t, 5>{0, 1, 2, 4, 5})) {
        data = GetData();
        return;
    }
    Text(data, 0, MatchId);
    Text(data, 1, Version);
    Text(data, 2, BalanceVersion);
    data[3].second = Timestamp;
    Text(data, 4, MatchType);
    Text(data, 5, MapId);
    data[6].second = MatchTimer;
    // With P players, the second one (n = 1) has hp at 8, mp at 8 + P, x at 9 + 2P and z at 10 +
    // 2P.
    for (std::size_t n = 0; n < Players; ++n) {
        data[Texts + n].second = HP[n];
        data[Texts + Players + n].second = MP[n];
        data[Texts + 2 * Players + 2 * n].second = X[n];
        data[Texts + 2 * Players + 2 * n + 1].second = Z[n];
    }
}

// ---- small rules ----

bool GameplayActionLogger::CheckAbilityFilter(std::string_view reasonId) {
    // True means the ability is reported, not that it is on the list.
    return std::find(FilteredAbilities.begin(), FilteredAbilities.end(), reasonId) == FilteredAbilities.end();
}

// True lets the modifier through. Both its start and its end ask this, so an excluded modifier
// leaves neither half of the pair behind.
bool GameplayActionLogger::CheckModifierFilter(std::string_view modifierId) {
    return modifierId != "300037";
}

// Thousandths of a unit, measured from the level's offset and rounded to the nearest: 12.3456 with
// an offset of 2 gives 10346. The subtraction is done in double so that it adds no float error of
// its own.
std::int32_t GameplayActionLogger::PositionValue(float coordinate, float offset) {
    return static_cast<std::int32_t>(std::nearbyint((static_cast<double>(coordinate) - offset) * 1000.0));
}

std::int32_t GameplayActionLogger::TenthsMilliseconds(double seconds) {
    // Whole tenths times 100: exact, where tenths as a fraction times 1000 can fall just short (2399.999...).
    return static_cast<std::int32_t>(std::nearbyint(seconds * 10.0)) * 100;
}

// Wall-clock time since the Unix epoch. It can jump when the system clock is set, so it dates
// events and is not used to measure the match.
std::int64_t GameplayActionLogger::GetLocalTimestampInMilliSeconds() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::int64_t GameplayActionLogger::GetLocalTimestamp() {
    return GetLocalTimestampInMilliSeconds();
}

std::int64_t GameplayActionLogger::GetLocalTimestampInSeconds() {
    return GetLocalTimestampInMilliSeconds() / 1000;
}

// Seconds, although GetLocalTimestamp gives milliseconds. An action at 1700000000123 ms carries
// the timestamp 1700000000 and the local timestamp 1700000000123.
std::int64_t GameplayActionLogger::GetTimestamp() {
    return GetLocalTimestampInSeconds();
}

void GameplayActionLogger::Log(std::string_view text) {
    KLogger::LogError("[gameplay] " + std::string(text));
}

std::int32_t GameplayActionLogger::GetMatchTimer() const {
    return static_cast<std::int32_t>(std::nearbyint(static_cast<double>(_matchTimer) * 1000.0));
}

// ---- lifetime ----

void GameplayActionLogger::Awake() {
    // Both stores get their room before any event is bound. The samples are created at once and
    // _actionCount tells how many are in use, while the id list stays empty and its capacity is
    // the limit Record checks.
    _instance = this;
    _actions.resize(ActionRoom);
    _modifierIds.reserve(ModifierRoom);
}

void GameplayActionLogger::Start() {
    StartCoroutine(Initialize());
}

Engine::Task<> GameplayActionLogger::Initialize() {
    // With a session already there the coroutine goes straight on to binding, without a wait in
    // between.
    if (!GameSession::Instance()) {
        Engine::WaitUntil session([] { return GameSession::Instance() != nullptr; });
        co_await session;
    }
    _session = GameSession::Instance();
    _version = AnalyticsClasses::ApplicationVersion();
    // A match server has no update controller: its game data is the built-in one.
    if (const DynamicUpdateController* updates = DynamicUpdateController::Instance()) {
        _balanceVersion = std::to_string(updates->CurrentGameDynamicVersion());
    } else {
        _balanceVersion = BalanceRegistryData::CurrentGamePlayBalanceVersion();
    }
    _matchType = GameSession::GameModeTypeStatic() == 1 ? "teambattle" : "ffa";
    _mapId = Engine::SceneManager::GetActiveScene().name();
    if (const LevelConfigurator* level = LevelConfigurator::Instance()) {
        _levelOffset = level->LevelOffset;
    }
    // Comes last so that the version, the map and the level offset are set before the first action
    // can be sampled.
    BindEvents();
}

void GameplayActionLogger::BindEvents() {
    if (_eventsBound) {
        return;
    }
    _eventsBound = true;
    // Stays true after unbinding, unlike _eventsBound: it tells OnDestroy that this logger has
    // been recording at all.
    _wasServer = true;
    // Subscribes to players still to come first and then walks those already there. BindPlayer
    // passes over one it has, so meeting a player on both routes does not bind its handlers twice.
    SessionAvatar::OnPlayerCreated() += {this, &GameplayActionLogger::BindPlayer};
    for (const auto& [netId, avatar] : SessionAvatar::PlayersByNetIds()) {
        if (SessionAvatar* live = avatar.Get()) {
            BindPlayer(live);
        }
    }
    Player::OnPlayerDied() += {this, &GameplayActionLogger::UnBindPlayer};
    ManasphereModel::OnPickup() += {this, &GameplayActionLogger::OnManaSpherePickedHandler};
    BindManaRegenPoints();
    if (GameSession* session = _session.Get()) {
        session->OnGameStartedOnServer += {this, &GameplayActionLogger::OnGameStartedOnServer};
        session->OnGamePreFinishedOnServer += {this, &GameplayActionLogger::OnGamePreFinishedOnServer};
    }
    // The hook holds a reference that can turn empty instead of the bare pointer, so a call after
    // the logger is gone does nothing.
    DamageServices::Current().ReportAction = [self = Engine::Ref<GameplayActionLogger>(this)](
                                                 const std::string& action, std::uint32_t target, std::uint32_t caster,
                                                 std::int32_t full, std::int32_t applied, const std::string& reason) {
        if (GameplayActionLogger* logger = self.Get()) {
            // The two argument orders differ: the hook passes the applied value before the reason,
            // while Report takes it last.
            logger->Report(action, target, caster, full, reason, applied);
        }
    };
}

// The arena's drop manager starts after this logger: the session's start binds it when the events were bound
// before it came.
void GameplayActionLogger::BindManaRegenPoints() {
    ManaSphereDropManager* drops = ManaSphereDropManager::Instance();
    // The kept reference doubles as the mark that this is done, so being called both when events
    // are bound and at the match start subscribes once.
    if (!_eventsBound || !drops || _manaRegenPoints) {
        return;
    }
    _manaRegenPoints = drops;
    drops->OnPickManaRegenPoint += {this, &GameplayActionLogger::OnPickManaRegenPoint};
}

void GameplayActionLogger::UnbindEvents() {
    if (!_eventsBound) {
        return;
    }
    _eventsBound = false;
    SessionAvatar::OnPlayerCreated() -= {this, &GameplayActionLogger::BindPlayer};
    Player::OnPlayerDied() -= {this, &GameplayActionLogger::UnBindPlayer};
    ManasphereModel::OnPickup() -= {this, &GameplayActionLogger::OnManaSpherePickedHandler};
    if (ManaSphereDropManager* drops = _manaRegenPoints.Get()) {
        drops->OnPickManaRegenPoint -= {this, &GameplayActionLogger::OnPickManaRegenPoint};
    }
    _manaRegenPoints = nullptr;
    if (GameSession* session = _session.Get()) {
        session->OnGameStartedOnServer -= {this, &GameplayActionLogger::OnGameStartedOnServer};
        session->OnGamePreFinishedOnServer -= {this, &GameplayActionLogger::OnGamePreFinishedOnServer};
    }
    // A copy, because Unbind takes the player out of the very list being walked.
    const std::vector<Engine::Ref<Player>> bound = _players.Players;
    for (const Engine::Ref<Player>& entry : bound) {
        if (Player* player = entry.Get()) {
            Unbind(*player);
        }
    }
    // Following respawns outlives the unbinding of a single player, so it has to be ended here
    // separately.
    _respawns.LeaveAll({this, &GameplayActionLogger::OnPlayerRespawn});
    DamageServices::Current().ReportAction = nullptr;
}

void GameplayActionLogger::OnDestroy() {
    // The flush comes before the unbinding and sends the actions still kept. A logger whose events
    // were never bound has nothing to send or undo.
    if (_wasServer) {
        Flush();
        UnbindEvents();
    }
    // Cleared just when it still names this logger, so that a newer one that has taken the place
    // keeps it.
    if (_instance->Get() == this) {
        _instance = nullptr;
    }
}

// Reached from three sides: a new player, the walk over existing ones and a respawn. Null, an
// avatar that is not a Player and a player already bound are all passed over, so it can be called
// again without doubling handlers.
void GameplayActionLogger::BindPlayer(SessionAvatar* avatar) {
    Player* player = avatar ? avatar->AsPlayer() : nullptr;
    if (!player || _players.Contains(*player)) {
        return;
    }
    _players.Add(*player);
    const std::int32_t slot = Telemetry::SlotOf(*player);
    if (slot >= 0 && slot < Telemetry::MaxSlots) {
        // Samples keep the slot and not the text, so the user id is stored here. At the flush a
        // player can still be named after leaving the match.
        _userIds[static_cast<std::size_t>(slot)] = player->UserId();
    }
    if (player->AbilitiesBehaviour) {
        player->AbilitiesBehaviour->OnAbilityUse += {this, &GameplayActionLogger::OnAbilityCastHandler};
    }
    if (DamageAgent* agent = Telemetry::AgentOf(*player)) {
        agent->OnDamageDealt += {this, &GameplayActionLogger::OnRecieveDamageHandler};
        agent->OnHealReceived += {this, &GameplayActionLogger::OnHealReceivedHandler};
        agent->OnDied += {this, &GameplayActionLogger::OnPlayerDeathHandler};
        agent->OnKnockDown += {this, &GameplayActionLogger::OnPlayerKnockDownHandler};
    }
    if (ModifiersBehaviour* modifiers = Telemetry::ModifiersOf(*player)) {
        modifiers->OnModifierActivate += {this, &GameplayActionLogger::OnModifierAddHandler};
        modifiers->OnModifierDeactivate += {this, &GameplayActionLogger::OnModifierRemoveHandler};
    }
    if (auto* crystals = player->gameObject().GetComponent<ObjectiveCrystals>()) {
        crystals->OnGotExtraAbility += {this, &GameplayActionLogger::OnSuperAbilityPickedHandler};
    }
    // This is the way back for a player whose handlers were removed at death: the respawn leads to
    // BindPlayer again.
    _respawns.Follow(*player, {this, &GameplayActionLogger::OnPlayerRespawn});
}

void GameplayActionLogger::OnPlayerRespawn(std::uint32_t netId) {
    BindPlayer(Player::GetPlayerByNetID(netId));
}

// Undoes the handlers of BindPlayer but leaves two things on purpose of later use: the respawn
// subscription, which binds the player again, and the user id, which samples not yet flushed still
// need.
void GameplayActionLogger::Unbind(Player& player) {
    if (player.AbilitiesBehaviour) {
        player.AbilitiesBehaviour->OnAbilityUse -= {this, &GameplayActionLogger::OnAbilityCastHandler};
    }
    if (DamageAgent* agent = Telemetry::AgentOf(player)) {
        agent->OnDamageDealt -= {this, &GameplayActionLogger::OnRecieveDamageHandler};
        agent->OnHealReceived -= {this, &GameplayActionLogger::OnHealReceivedHandler};
        agent->OnDied -= {this, &GameplayActionLogger::OnPlayerDeathHandler};
        agent->OnKnockDown -= {this, &GameplayActionLogger::OnPlayerKnockDownHandler};
    }
    if (ModifiersBehaviour* modifiers = Telemetry::ModifiersOf(player)) {
        modifiers->OnModifierActivate -= {this, &GameplayActionLogger::OnModifierAddHandler};
        modifiers->OnModifierDeactivate -= {this, &GameplayActionLogger::OnModifierRemoveHandler};
    }
    if (auto* crystals = player.gameObject().GetComponent<ObjectiveCrystals>()) {
        crystals->OnGotExtraAbility -= {this, &GameplayActionLogger::OnSuperAbilityPickedHandler};
    }
    _players.Remove(player);
}

// The death itself is still reported: the avatar's death event is raised from a snapshot of its handlers.
void GameplayActionLogger::UnBindPlayer(Player* player, Player*, DamageReason) {
    if (player && _players.Contains(*player)) {
        Unbind(*player);
    }
}

// Time counts just while the match is in progress, so no points are sent before the start or after
// the end.
void GameplayActionLogger::Update() {
    const GameSession* session = _session.Get();
    if (!session || session->State.Get() != GameSessionState::InProgress) {
        return;
    }
    _matchTimer = Telemetry::ElapsedMatchSeconds(*session);
    _sincePoints += Engine::Time::deltaTime();
    if (_sincePoints >= GAMEPLAY_POINTS_SENDRATE) {
        // The period is subtracted, not reset to 0, so a frame that overshoots by 0.02 s starts
        // the next period with 0.02 s and the reports do not drift. A very long frame still sends
        // one report; the rest is caught up in the frames after it.
        _sincePoints -= GAMEPLAY_POINTS_SENDRATE;
        SendGameplayPointsReport();
    }
}

void GameplayActionLogger::OnGameStartedOnServer() {
    if (const MatchInfoLogger* info = MatchInfoLogger::Instance(); info && info->MainReport()) {
        _matchId = info->MainReport()->MatchId;
    }
    // In milliseconds, and repeated in each action report as the start of the match.
    _startMatchTimestamp = GetLocalTimestamp();
    _sincePoints = 0;
    BindManaRegenPoints();
}

void GameplayActionLogger::OnGamePreFinishedOnServer() {
    Flush();
}

// ---- samples ----

void GameplayActionLogger::Snapshot(const Player* player, std::int32_t& hp, std::int32_t& mp, std::int32_t& x,
                                    std::int32_t& z) const {
    // Without a player all four values are 0, and so is the health or mana of a player lacking
    // that component. The points reports do not come here for an empty place and use -1 instead.
    if (!player) {
        hp = mp = x = z = 0;
        return;
    }
    const DamageAgent* agent = Telemetry::AgentOf(*player);
    const ManaBehaviour* mana = Telemetry::ManaOf(*player);
    hp = agent ? agent->RemainHealth.Get() : 0;
    mp = mana ? mana->CurrentMana() : 0;
    const Engine::Vector3 position = Telemetry::PositionOf(*player);
    x = PositionValue(position.x, _levelOffset.x);
    z = PositionValue(position.z, _levelOffset.z);
}

void GameplayActionLogger::KeepModifiers(const Player* player, Modifiers& modifiers) {
    // The ids go to the end of one shared list and the sample keeps just the start and the count.
    // With 5 ids stored, a caster with two modifiers gets start 5 and count 2, and the target then
    // starts at 7.
    modifiers.First = static_cast<std::uint32_t>(_modifierIds.size());
    if (!player) {
        // Tells a missing player apart from one without modifiers, whose count is 0: the report
        // shows "0" for the first and an empty text for the second.
        modifiers.Count = -1;
        return;
    }
    modifiers.Count = 0;
    if (const ModifiersBehaviour* behaviour = Telemetry::ModifiersOf(*player)) {
        for (const ::VT::Gameplay::Model::Modifiers::Experimental::Modifier* modifier : behaviour->ActiveModifiers) {
            if (modifier) {
                _modifierIds.push_back(Reports::ModifierIdNumber(modifier->Id()));
                ++modifiers.Count;
            }
        }
    }
}

// Entries 0 to 2 are the cards in hand and entry 3 is the next one, with 0 for an empty place. On
// false the array is untouched, which Record uses to keep the last hand it read.
bool GameplayActionLogger::FillHand(const Player& player, std::array<std::int32_t, 4>& hand) const {
    const AbilitiesBehaviour* abilities = Telemetry::HandOf(player);
    if (!abilities) {
        return false;
    }
    for (int slot = 0; slot < 3; ++slot) {
        const Abilities::AbilityModel* spell = abilities->AbilityAt(slot);
        hand[static_cast<std::size_t>(slot)] = spell ? Number(spell->DataId.Get()) : 0;
    }
    const std::uint32_t next = abilities->NextAbilityId();
    const auto* nextSpell = SyncListExtensions::FromNetId<Abilities::AbilityModel>(next);
    // Id 0 is a hand without a next card (a short deck), not a wrong id: only a wrong one is logged.
    if (!nextSpell && next != 0) {
        KLogger::LogError("[GameplayActionLogger] Incorrect NextAbilityId: " + std::to_string(next));
    }
    hand[3] = nextSpell ? Number(nextSpell->DataId.Get()) : 0;
    return true;
}

// Tries the player first, then a superspell box by its object's name, then the owner of a spell
// object, so a hit on someone's shield is put down to the player behind it. The result is a slot
// or a special number, which NameInto turns into text at the flush.
std::int16_t GameplayActionLogger::TargetName(std::uint32_t targetId, const Player* target) const {
    if (target) {
        return static_cast<std::int16_t>(Telemetry::SlotOf(*target));
    }
    if (const Engine::GameObject* object = SyncListExtensions::FromNetId(targetId)) {
        const std::string& name = object->name();
        if (name.size() > 2 && name.starts_with("Box")) {
            return SuperspellBox;
        }
        if (const auto* spell = object->GetComponent<Abilities::AbilityModel>()) {
            if (const Player* owner = spell->Owner()) {
                return static_cast<std::int16_t>(Telemetry::SlotOf(*owner));
            }
        }
    }
    return Nobody;
}

// Takes the texts of the damage services' hook and maps them to the kinds that samples store. A
// text not in the table is dropped without a trace.
void GameplayActionLogger::Report(std::string_view actionType, std::uint32_t targetId, std::uint32_t casterId,
                                  std::int32_t valueFull, std::string_view reasonId, std::int32_t value) {
    static constexpr std::array<std::pair<std::string_view, Action>, 9> Kinds = {
        {{"spell_cast", Action::SpellCast},
         {"damage", Action::Damage},
         {"heal", Action::Heal},
         {"modifier_on", Action::ModifierOn},
         {"modifier_off", Action::ModifierOff},
         {"death", Action::Death},
         {"manasphere", Action::Manasphere},
         {"manaregen_sphere", Action::ManaregenSphere},
         {"superspell", Action::Superspell}}};
    for (const auto& [text, kind] : Kinds) {
        if (text == actionType) {
            Record(kind, targetId, casterId, valueFull, reasonId, value);
            return;
        }
    }
}

// All actions end up here. The room is checked before a sample is taken, because a flush empties
// the shared id list: done halfway, it would leave the new sample pointing at ids that are gone.
void GameplayActionLogger::Record(Action kind, std::uint32_t targetId, std::uint32_t casterId, std::int32_t valueFull,
                                  std::string_view reasonId, std::int32_t value, std::int16_t user1Override) {
    if (!Keeping()) {
        return;
    }
    const Player* caster = Telemetry::PlayerOf(casterId);
    const Player* target = Telemetry::PlayerOf(targetId);
    const std::size_t carried = ActiveModifierCount(caster) + ActiveModifierCount(target);
    // With room for 100 ids, 98 in use and 3 carried by the two players, 101 would not fit, so the
    // kept actions are sent first. This way the list does not grow while samples are being added.
    if (_actionCount == _actions.size() || _modifierIds.size() + carried > _modifierIds.capacity()) {
        Flush();
    }
    // More modifiers than the whole room: it grows once rather than the lists being cut.
    if (carried > _modifierIds.capacity()) {
        // The flush above has run in this case too, so the list is empty and growing it moves no
        // ids.
        _modifierIds.reserve(carried);
    }
    Sample& sample = _actions[_actionCount++];
    sample.Kind = kind;
    sample.Spell = Number(reasonId);
    sample.ValueFull = valueFull;
    sample.Value = value;
    sample.User1 =
        user1Override != 0 ? user1Override : (caster ? static_cast<std::int16_t>(Telemetry::SlotOf(*caster)) : Nobody);
    sample.User2 = TargetName(targetId, target);
    sample.Timestamp = GetTimestamp();
    sample.LocalTimestamp = GetLocalTimestamp();
    Snapshot(caster, sample.HP1, sample.MP1, sample.X1, sample.Z1);
    Snapshot(target, sample.HP2, sample.MP2, sample.X2, sample.Z2);
    KeepModifiers(caster, sample.Modifiers1);
    KeepModifiers(target, sample.Modifiers2);
    // The caster's hand, or the target's when there is no caster, as with a picked-up sphere. If
    // no hand can be read, the sample repeats the last one that was.
    const Player* handOwner = caster ? caster : target;
    if (handOwner && FillHand(*handOwner, _lastHand)) {
        sample.Hand = _lastHand;
    } else {
        sample.Hand = _lastHand;
    }
    // Remembered for the next hit with no damage: ReportDamage asks whether the caster of the
    // latest action carried modifier 300030 and no other. It reads the ids just stored, so it must
    // follow KeepModifiers.
    _lastShieldAlone = sample.Modifiers1.Count == 1 && _modifierIds[sample.Modifiers1.First] == 300030;
}

// Finds the value a cast should have, from the general source to the special one: the card's shown
// statistics first, then rules for certain ids, and last the damage list if nothing was found. The
// value -1 stands for "nothing found" along the way.
std::int32_t GameplayActionLogger::NominalValue(const Player& caster, const std::string& spellId) const {
    std::int32_t value = -1;
    const PlayerAttackBehaviour* deck = Telemetry::AttackOf(caster);
    const std::int32_t cardLevel = deck ? deck->CardLevelById(spellId) : 0;
    if (const auto meta = RecordsRegistryData::GetCardMetaDataById(spellId)) {
        for (const DataContainers::StatView& stat : meta->ShowStats) {
            if (IsStatNamed(stat.NameId) && stat.CustomList && !stat.CustomList->empty()) {
                // If several statistics match, the last one with a list wins. The card level is
                // held inside the list, so level 12 in a list of 10 reads the last entry.
                const std::vector<std::string>& list = *stat.CustomList;
                value = Number(list[static_cast<std::size_t>(
                    std::clamp<std::int32_t>(cardLevel, 0, static_cast<std::int32_t>(list.size()) - 1))]);
            }
        }
    }
    const auto card = RegistryData::GetDataById<DataContainers::WeaponCardServerData>(spellId);
    const auto* damage = card ? card->GetDataModule<DataContainers::DamageDataModule>() : nullptr;
    const std::int32_t profileLevel = caster.Level();
    // These cards take their damage by the caster's own level and not by the level of the card, as
    // do the two branches that follow.
    if (spellId == "200011" || spellId == "200047") {
        value = damage ? Clamped(damage->DamageAmountList(), profileLevel).value_or(value) : value;
    } else if (spellId == "200046") {
        if (const std::optional<std::int32_t> entry =
                damage ? Clamped(damage->DamageAmountList(), profileLevel) : std::nullopt) {
            // An entry of 35 is reported as 350. Without an entry the value from the statistics
            // stays.
            value = *entry * 10;
        }
    } else if (spellId == MeleeId) {
        if (const auto player = RecordsRegistryData::PlayerServerData(); player && player->MeleeDamageAmount) {
            value = Clamped(*player->MeleeDamageAmount, profileLevel).value_or(value);
        }
    } else if (spellId == "200051") {
        const auto* healing = card ? card->GetDataModule<DataContainers::HealingDataModule>() : nullptr;
        if (healing && healing->HealingAmountList()) {
            value = Clamped(*healing->HealingAmountList(), cardLevel).value_or(value);
        }
    } else if (spellId == "200058") {
        if (const auto* shield = card ? card->GetDataModule<DataContainers::ShieldDataModule>() : nullptr) {
            value = Clamped(shield->HealthAmountList(), cardLevel).value_or(value);
        }
    } else if (spellId == "200012" || spellId == "200022" || spellId == "200048") {
        std::string failure;
        // On failure the value found so far is kept and the reason is logged, so an incomplete
        // card costs an exact figure but not the record of the cast.
        if (const std::optional<std::int32_t> absorb =
                ShieldAbsorb(card.get(), SpellLevel(card.get(), caster, cardLevel), failure)) {
            value = *absorb;
        } else {
            KLogger::LogError("GameplayActionLogger cast " + spellId + " log error! \n" + failure);
        }
    }
    if (spellId == MeleeId) {
        // The melee component on the caster has the last word over the table value read above. The
        // search includes inactive children, so a component switched off at that moment is found
        // too.
        if (const auto* melee = caster.gameObject().GetComponentInChildren<MeleeBehaviourModel>(true)) {
            value = melee->GetMeleeDamage();
        }
    } else if (value == -1) {
        // Last resort for a card that neither its statistics nor a rule gave a value: its damage
        // at the card level, or 0 for a card that has no damage data.
        value = damage ? Clamped(damage->DamageAmountList(), cardLevel).value_or(0) : 0;
    }
    return value;
}

// Follows one chain: the card's modifier, its first attack-receiver buff, the first damage
// absorber inside that, and its list of amounts. A broken link returns nothing and names itself in
// the failure text. For amounts 100, 150 and 200, level 5 gives 200.
std::optional<std::int32_t> GameplayActionLogger::ShieldAbsorb(const DataContainers::WeaponCardServerData* card,
                                                               std::int32_t level, std::string& failure) {
    const auto* module = card ? card->GetDataModule<DataContainers::ModifierDataModule>() : nullptr;
    const DataContainers::ModifierServerData* modifier = module ? module->Modifier().get() : nullptr;
    if (!modifier) {
        failure = "the card has no modifier";
        return std::nullopt;
    }
    const auto* receiver = FirstBuff<DataContainers::AttackRecieverBuffData>(modifier->Buffs);
    if (!receiver) {
        failure = "the modifier has no attack-receiver buff";
        return std::nullopt;
    }
    const auto* absorber = FirstBuff<DataContainers::DamageAbsorberBuffData>(receiver->BuffList);
    if (!absorber || !absorber->AbsorbDamageList || absorber->AbsorbDamageList->empty()) {
        failure = "the attack-receiver buff has no damage absorber with an absorb list";
        return std::nullopt;
    }
    return Clamped(*absorber->AbsorbDamageList, level);
}

void GameplayActionLogger::OnAbilityCastHandler(std::uint32_t casterId, std::string spellId, bool) {
    // Record asks the same, but asking here first saves the lookups of NominalValue for a cast
    // that would not be kept.
    if (!Keeping()) {
        return;
    }
    const Player* caster = Telemetry::PlayerOf(casterId);
    Record(Action::SpellCast, 0, casterId, caster ? NominalValue(*caster, spellId) : 0, spellId, 0);
}

// Serves both direct hits and the totals of ended modifiers. Its steps are ordered: a hit without
// damage is first either dropped or given a value, then the filters decide, and last a shield as
// the target changes the applied amount.
void GameplayActionLogger::ReportDamage(const AttackData& attack) {
    std::uint32_t target = attack.TargetId;
    std::uint32_t attacker = attack.AttackerId;
    std::int32_t full = attack.DamageAttempted;
    if (full == 0) {
        // A hit that attempted no damage is dropped unless it is one of these two abilities and
        // the latest action's caster carried modifier 300030 alone.
        if ((attack.AbilityId != "200003" && attack.AbilityId != "200005") || !_lastShieldAlone) {
            return;
        }
        if (const auto meta = RecordsRegistryData::GetCardMetaDataById(attack.AbilityId)) {
            // The card level is read from the deck of the player who was hit, before the sides are
            // exchanged. The report then names that player as the one acting and the former
            // attacker as the target.
            const Player* targetPlayer = Telemetry::PlayerOf(target);
            const PlayerAttackBehaviour* deck = targetPlayer ? Telemetry::AttackOf(*targetPlayer) : nullptr;
            const std::int32_t level = deck ? deck->CardLevelById(attack.AbilityId) : 0;
            for (const DataContainers::StatView& stat : meta->ShowStats) {
                if (stat.NameId == "UI_CARDS_INFO_TXT_DAMAGETOTAL" && stat.CustomList && !stat.CustomList->empty()) {
                    const std::vector<std::string>& list = *stat.CustomList;
                    full = Number(list[static_cast<std::size_t>(
                        std::clamp<std::int32_t>(level, 0, static_cast<std::int32_t>(list.size()) - 1))]);
                    std::swap(target, attacker);
                }
            }
        }
    }
    // The reason is a set of bits, so the modifier bit is tested by itself and not by equality.
    const bool byModifier =
        (static_cast<std::int32_t>(attack.Reason) & static_cast<std::int32_t>(DamageReason::Modifier)) != 0;
    // Damage done by a modifier is left out here, because its total is reported once when the
    // modifier ends; counting each tick as well would report it twice. Ability 200021 is the
    // exception and is reported hit by hit.
    if ((byModifier && attack.AbilityId != "200021") || !CheckAbilityFilter(attack.AbilityId)) {
        return;
    }
    std::int32_t applied = attack.DamageDealt;
    // When the thing hit is a shield, an active one gives a report with the attempted damage and 0
    // applied, and an inactive one gives no report.
    if (const auto* shield = SyncListExtensions::FromNetId<Abilities::ShieldAbility>(target)) {
        if (!shield->IsActive()) {
            return;
        }
        applied = 0;
    }
    Record(Action::Damage, target, attacker, full, attack.AbilityId, applied);
}

void GameplayActionLogger::OnRecieveDamageHandler(const AttackData& attack) {
    if (Keeping()) {
        ReportDamage(attack);
    }
}

void GameplayActionLogger::OnHealReceivedHandler(HealData heal) {
    // Regeneration is left out, so the heals recorded are those caused by an ability or another
    // source.
    if (Keeping() && CheckAbilityFilter(heal.HealReasonId) && heal.Source != HealSource::Regeneration) {
        Record(Action::Heal, heal.TargetId, heal.HealerId, heal.HealAmountAttempted, heal.HealReasonId,
               heal.HealAmountReceived);
    }
}

void GameplayActionLogger::OnModifierAddHandler(
    ::VT::Gameplay::Model::Modifiers::Experimental::ModifierActivateArgs args) {
    if (!Keeping() || !CheckModifierFilter(args.Id) || !Telemetry::PlayerOf(args.RecieverId)) {
        return;
    }
    const bool rune = IdHelper::Rune::IsRune(args.Id);
    // A duration of 5 s goes out as a full value of 5000. For a rune the caster is passed as 0 and
    // the name "rune" takes its place, so the caster's health, mana and position in the report are
    // 0.
    Record(Action::ModifierOn, args.RecieverId, rune ? 0 : args.SenderId, TenthsMilliseconds(args.Duration), args.Id, 0,
           rune ? RuneName : std::int16_t{0});
}

// Reports the end of the modifier first and then, if the statistics hold them, the damage and the
// healing it did in total. So one ended modifier can give up to three actions.
void GameplayActionLogger::OnModifierRemoveHandler(std::uint32_t senderId, std::uint32_t recieverId, std::string id,
                                                   std::string sourceId, bool,
                                                   const std::map<std::string, float>& stats) {
    if (!Keeping() || !CheckModifierFilter(id) || !Telemetry::PlayerOf(recieverId)) {
        return;
    }
    // Walks the map instead of calling find, since a map keyed by std::string with the default
    // order would need a string built for each name looked up.
    const auto stat = [&stats](std::string_view name) -> std::optional<float> {
        for (const auto& [key, value] : stats) {
            if (key == name) {
                return value;
            }
        }
        return std::nullopt;
    };
    const std::int32_t full = id == "300020" ? 0 : TenthsMilliseconds(stat("balance_duration").value_or(0));
    // The hundredth of a second added before rounding tips a time just short of a tenth upwards:
    // 2.945 s becomes 2.955 s and is sent as 3000, where it would otherwise be 2900.
    const std::int32_t applied = TenthsMilliseconds(static_cast<double>(stat("duration").value_or(0)) + 0.01);
    const bool rune = IdHelper::Rune::IsRune(id);
    Record(Action::ModifierOff, recieverId, rune ? 0 : senderId, full, id, applied);
    if (const std::optional<float> dealt = stat(IdHelper::ModifierStats::DAMAGE_DEALED)) {
        AttackData attack;
        attack.TargetId = recieverId;
        attack.AttackerId = senderId;
        attack.DamageDealt = static_cast<std::int32_t>(*dealt);
        attack.DamageAttempted = static_cast<std::int32_t>(stat(IdHelper::ModifierStats::DAMAGE_AMOUNT).value_or(0));
        // Marked as a weapon hit so that ReportDamage lets it through; with the modifier bit set
        // it would be dropped there. The filters then see the modifier's own id, not that of its
        // source.
        attack.Reason = DamageReason::Weapon;
        attack.AbilityName = sourceId;
        attack.AbilityId = id;
        ReportDamage(attack);
    }
    if (const std::optional<float> healed = stat(IdHelper::ModifierStats::HEAL_DEALED)) {
        const auto amount = static_cast<std::int32_t>(*healed);
        // Just the healing done is known here, so it fills both the full and the applied value.
        // Unlike the damage above, it is reported under the id of the source.
        Record(Action::Heal, recieverId, senderId, amount, sourceId, amount);
    }
}

void GameplayActionLogger::OnPlayerDeathHandler(const DeathData& death) {
    if (Keeping() && Telemetry::PlayerOf(death.TargetId)) {
        // The sides are turned round compared with damage: the one who died is passed as the
        // caster and becomes the report's user, and the killer becomes the target.
        Record(Action::Death, death.AttackerId, death.TargetId, 0, death.ReasonId, 0);
    }
}

void GameplayActionLogger::OnPlayerKnockDownHandler(const DeathData& death) {
    // A knock-down goes into the record as a death, with nothing to tell the two apart.
    OnPlayerDeathHandler(death);
}

void GameplayActionLogger::OnManaSpherePickedHandler(std::uint32_t playerId, ManasphereModel*) {
    // The player is the target and there is no caster, so the report's user is "0" and the hand
    // shown is the target's. A superspell is recorded the other way round, with the player as the
    // user.
    Record(Action::Manasphere, playerId, 0, 0, std::string_view(), 0);
}

void GameplayActionLogger::OnPickManaRegenPoint(std::uint32_t playerId) {
    Record(Action::ManaregenSphere, playerId, 0, 0, std::string_view(), 0);
}

void GameplayActionLogger::OnSuperAbilityPickedHandler(std::uint32_t playerId, std::string spellId) {
    Record(Action::Superspell, 0, playerId, 0, spellId, 0);
}

void GameplayActionLogger::SendGameplayPointsReport() {
    RefreshMatchId();
    GameplayPointsReport& report = _pointsReport;
    report.MatchId = _matchId;
    report.Version = _version;
    report.BalanceVersion = _balanceVersion;
    report.MatchType = _matchType;
    report.MapId = _mapId;
    // In milliseconds, where an action's entry of the same name is in seconds.
    report.Timestamp = GetLocalTimestampInMilliSeconds();
    report.MatchTimer = GetMatchTimer();
    GameSession* session = _session.Get();
    // Points at the session's own list and copies nothing; without a session all places are
    // treated as empty.
    const ISessionPlayers::Avatars* players = session ? &session->SessionPlayers().AllPlayers() : nullptr;
    for (int n = 0; n < PointsPlayers; ++n) {
        const auto index = static_cast<std::size_t>(n);
        const Player* player =
            players && index < players->size() && (*players)[index] ? (*players)[index]->AsPlayer() : nullptr;
        if (!player) {
            // An empty place is -1 in all four values, so it can be told from a player with no
            // health or mana left. The number of places is fixed, which keeps the layout of the
            // properties the same from one report to the next.
            report.HP[index] = report.MP[index] = report.X[index] = report.Z[index] = -1;
            continue;
        }
        Snapshot(player, report.HP[index], report.MP[index], report.X[index], report.Z[index]);
    }
    if (!OnGameplayPointsReport.Empty()) {
        OnGameplayPointsReport.Invoke(report);
    }
}

// ---- the reports ----

std::string_view GameplayActionLogger::ActionText(Action kind) {
    switch (kind) {
    case Action::SpellCast:
        return "spell_cast";
    case Action::Damage:
        return "damage";
    case Action::Heal:
        return "heal";
    case Action::ModifierOn:
        return "modifier_on";
    case Action::ModifierOff:
        return "modifier_off";
    case Action::Death:
        return "death";
    case Action::Manasphere:
        return "manasphere";
    case Action::ManaregenSphere:
        return "manaregen_sphere";
    case Action::Superspell:
        return "superspell";
    }
    return {};
}

void GameplayActionLogger::NameInto(std::int16_t who, std::string& name) const {
    // Slots are looked up among the ids stored when the players were bound, so no live player is
    // needed. Anything that is neither a slot nor one of the two special numbers is written as
    // "0".
    if (who >= 0 && who < Telemetry::MaxSlots) {
        name.assign(_userIds[static_cast<std::size_t>(who)]);
    } else if (who == RuneName) {
        name.assign("rune");
    } else if (who == SuperspellBox) {
        name.assign("superspell_box");
    } else {
        name.assign("0");
    }
}

// Each id is followed by a dot, the last one too: 300030 and 300037 give "300030.300037.". A
// player without modifiers gives an empty text.
void GameplayActionLogger::ModifiersInto(const Modifiers& modifiers, std::string& text) const {
    if (modifiers.Count < 0) {
        text.assign("0");
        return;
    }
    text.clear();
    for (std::int32_t i = 0; i < modifiers.Count; ++i) {
        // A 32-bit number takes at most 11 characters with its sign, so the conversion does not
        // run out of room.
        std::array<char, 12> digits{};
        const auto end = std::to_chars(digits.data(), digits.data() + digits.size(),
                                       _modifierIds[modifiers.First + static_cast<std::size_t>(i)])
                             .ptr;
        text.append(digits.data(), end);
        text += '.';
    }
}

void GameplayActionLogger::RefreshMatchId() {
    if (const MatchInfoLogger* info = MatchInfoLogger::Instance()) {
        // An empty id does not replace one already known, so a match info report that is not
        // filled in yet does no harm.
        if (const Reports::MatchInfoReport* report = info->MainReport();
            report && !report->MatchId.empty() && report->MatchId != _matchId) {
            _matchId = report->MatchId;
        }
    }
}

void GameplayActionLogger::SendGameplayActionReport(const GameplayActionReport& report) {
    OnGameplayActionReport.Invoke(report);
}

// Turns the kept samples into reports in the order they were taken. With none kept it sends
// nothing, so calling it at the end of the match and again at the destruction does not send an
// action twice.
void GameplayActionLogger::Flush() {
    RefreshMatchId();
    const std::size_t actions = _actionCount;
    _actionCount = 0;
    // One report refilled for every action: its texts keep their room from one action to the next.
    GameplayActionReport& report = _actionReport;
    for (std::size_t i = 0; i < actions; ++i) {
        const Sample& sample = _actions[i];
        // The id known now, not the one at the time of the action: samples taken before the match
        // had an id still go out with it.
        report.MatchId.assign(_matchId);
        report.Timestamp = sample.Timestamp;
        report.LocalTimestamp = sample.LocalTimestamp;
        report.StartTimestamp = _startMatchTimestamp;
        report.ActionType.assign(ActionText(sample.Kind));
        NameInto(sample.User1, report.User_1);
        NameInto(sample.User2, report.User_2);
        report.Spell = sample.Spell;
        report.ValueFull = sample.ValueFull;
        // Read from the shared id list through the sample's start and count, so this has to happen
        // before the list is cleared at the end.
        ModifiersInto(sample.Modifiers1, report.ActiveModifiers_1);
        ModifiersInto(sample.Modifiers2, report.ActiveModifiers_2);
        report.HP_1 = sample.HP1;
        report.HP_2 = sample.HP2;
        report.MP_1 = sample.MP1;
        report.MP_2 = sample.MP2;
        report.X_1 = sample.X1;
        report.Z_1 = sample.Z1;
        report.X_2 = sample.X2;
        report.Z_2 = sample.Z2;
        report.Spell_1 = sample.Hand[0];
        report.Spell_2 = sample.Hand[1];
        report.Spell_3 = sample.Hand[2];
        report.Spell_Next = sample.Hand[3];
        report.Value = sample.Value;
        report.Version.assign(_version);
        SendGameplayActionReport(report);
    }
    // Cleared after the loop, once no sample needs it. Clearing keeps the capacity, so the limit
    // Record checks against stays the same.
    _modifierIds.clear();
}

} // namespace VT::Gameplay::Model
