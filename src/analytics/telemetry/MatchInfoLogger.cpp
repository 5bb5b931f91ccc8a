/*
 * Gathers what happens in a match into growing lists (quick chat and pings, connection changes,
 * status modifiers, arena objectives) and hands them over as one report when the game finishes.
 * The list loggers subscribe to game events in Start, stamp their entries with the clock of the
 * current MatchInfoLogger, and take their handlers back in OnDestroy. The modifier and objective
 * loggers also let go of a player at death and bind again at respawn. MatchInfoLogger waits for a
 * session, fills the report's header at the start, and at the finish stores the addresses of the
 * loggers' lists, so those loggers must outlive whoever reads the report.
 */
#include "analytics/telemetry/MatchInfoLogger.h"

#include "analytics/hub/AnalyticsVersions.h"
#include "analytics/telemetry/PlayersInfoLogger.h"
#include "analytics/telemetry/TelemetryPlayers.h"
#include "app/Application.h"
#include "app/NetworkManager.h"
#include "core/lifetime/ResetUtility.h"
#include "core/util/IdHelper.h"
#include "data/records/ArenaRecords.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/math/Uuid.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/resources/Resources.h"
#include "engine/tasks/WaitUntil.h"
#include "engine/tasks/YieldInstruction.h"
#include "match/arena/Airdrop.h"
#include "match/arena/HealthPackManager.h"
#include "match/arena/ManaSphereDropManager.h"
#include "match/arena/ManasphereModel.h"
#include "match/arena/RingHexSystemModel.h"
#include "match/arena/Rune.h"
#include "match/arena/objectives/ObjectiveCrystals.h"
#include "match/combat/Modifier.h"
#include "match/combat/ModifiersBehaviour.h"
#include "match/flow/chat/TauntsManager.h"
#include "match/session/GameSession.h"
#include "match/session/Player.h"
#include "match/session/SessionAvatar.h"

#include <algorithm>
#include <chrono>

namespace VT::Gameplay::Model {

namespace {

// Room for the lists of a long fight, made before it starts: past it a list grows as usual.
constexpr std::size_t ChatRoom = 256;
// A message's texts (the sender's nickname, the quote's key) are kept in strings of this room, two a message.
constexpr std::size_t ChatTextLength = 32;
// Connection changes are rare beside modifier starts and ends, hence the much smaller room here
// than for the modifiers below.
constexpr std::size_t ConnectionRoom = 64;
constexpr std::size_t ModifierRoom = 8192;
constexpr std::size_t ObjectiveRoom = 512;

// Falls back to 0 when this world has no MatchInfoLogger, so the loggers can still record without
// one.
std::int32_t MatchTime() {
    const MatchInfoLogger* logger = MatchInfoLogger::Instance();
    return logger ? logger->GetMatchTimer() : 0;
}

// Every avatar this peer has and every one to come, each once.
template <class Logger> void BindAvatars(Logger& logger) {
    // Subscribing comes before the walk over the existing avatars. An avatar met both ways reaches
    // BindPlayer twice, and the Contains check there keeps it from getting a second handler.
    SessionAvatar::OnPlayerCreated() += {&logger, &Logger::BindPlayer};
    for (const auto& [netId, avatar] : SessionAvatar::PlayersByNetIds()) {
        if (SessionAvatar* live = avatar.Get()) {
            logger.BindPlayer(live);
        }
    }
}

} // namespace

// ---- bound avatars ----

bool BoundPlayers::Contains(const Player& player) const {
    // Compares addresses. An entry whose player is gone yields null, which matches nobody, so dead
    // entries do no harm here.
    return std::any_of(Players.begin(), Players.end(),
                       [&](const Engine::Ref<Player>& bound) { return bound.Get() == &player; });
}

// Keeps the list free of duplicates, which lets Remove and the clean-up loops count on one
// subscription for one entry.
void BoundPlayers::Add(Player& player) {
    if (!Contains(player)) {
        Players.emplace_back(&player);
    }
}

// Drops the entry of this player. Entries whose object is already gone stay until the list is
// cleared.
void BoundPlayers::Remove(const Player& player) {
    Players.erase(std::remove_if(Players.begin(), Players.end(),
                                 [&](const Engine::Ref<Player>& bound) { return bound.Get() == &player; }),
                  Players.end());
}

// Kept apart from the list of bound players on purpose: a death takes the player off that list,
// but the respawn handler has to survive the death to bind the player again. The check makes
// repeated calls, one after each respawn, add the handler once.
void RespawnFollowing::Follow(Player& player, const Handler& rebind) {
    if (!Followed.Contains(player)) {
        Followed.Add(player);
        player.OnRespawn += rebind;
    }
}

// The handler passed here must equal the one given to Follow, or the subscription stays on the
// player and points to a destroyed logger.
void RespawnFollowing::LeaveAll(const Handler& rebind) {
    for (const Engine::Ref<Player>& entry : Followed.Players) {
        if (Player* player = entry.Get()) {
            player->OnRespawn -= rebind;
        }
    }
    // Emptied after the handlers are removed, so a later Follow would subscribe afresh.
    Followed.Players.clear();
}

// ---- resource clean-up ----

// Memory is freed as its last holder lets go, so dropping the cache's hold is the whole collection.
void Collector::Awake() {
    Engine::Resources::UnloadUnusedAssets();
}

void Collector::OnDestroy() {
    Engine::Resources::UnloadUnusedAssets();
}

// ---- quick chat and pings ----

void ChatInfoLogger::Awake() {
    _chatInfoReport.reserve(ChatRoom);
    _pingInfoReport.reserve(ChatRoom);
    // Makes 2 * 256 = 512 strings ahead of time. Pings draw on the same pool, one text each
    // against two for a message: 100 pings and 206 messages use it up (100 + 412 = 512).
    _spareTexts.resize(2 * ChatRoom);
    for (std::string& text : _spareTexts) {
        text.reserve(ChatTextLength);
    }
}

// Hands out a string whose buffer was reserved in Awake, so a text that fits is copied without an
// allocation during the fight. With the pool used up it simply makes a new string.
std::string ChatInfoLogger::KeptText(std::string_view text) {
    if (_spareTexts.empty()) {
        return std::string(text);
    }
    // The string is moved out before pop_back destroys the element, which carries its buffer over
    // to the caller.
    std::string kept = std::move(_spareTexts.back());
    _spareTexts.pop_back();
    // assign reuses the buffer when the text fits, where assigning a fresh string could replace
    // it.
    kept.assign(text);
    return kept;
}

void ChatInfoLogger::Start() {
    if (TauntsManager* taunts = TauntsManager::Instance()) {
        taunts->OnChatMessageServer += {this, &ChatInfoLogger::OnChatMessage};
        taunts->OnPingMessageServer += {this, &ChatInfoLogger::OnPingMessage};
        // Set only when the handlers were really added, so OnDestroy does not try to remove what
        // was never bound.
        _bound = true;
    }
}

void ChatInfoLogger::OnDestroy() {
    if (TauntsManager* taunts = TauntsManager::Instance(); taunts && _bound) {
        taunts->OnChatMessageServer -= {this, &ChatInfoLogger::OnChatMessage};
        taunts->OnPingMessageServer -= {this, &ChatInfoLogger::OnPingMessage};
    }
}

// A message whose sender cannot be found is dropped, since the entry needs a nickname and a slot.
void ChatInfoLogger::OnChatMessage(std::uint32_t quoteId, std::uint32_t playerId) {
    const Player* player = Telemetry::PlayerOf(playerId);
    if (!player) {
        return;
    }
    // The nickname is copied, not referenced, so the entry stays readable after the player object
    // is gone.
    _chatInfoReport.push_back(
        {MatchTime(), KeptText(player->Nickname()), Telemetry::SlotOf(*player), KeptText(Reports::QuoteKey(quoteId))});
}

void ChatInfoLogger::OnPingMessage(Engine::Vector3 position, std::uint32_t playerId) {
    const Player* player = Telemetry::PlayerOf(playerId);
    if (!player) {
        return;
    }
    // Keeps x and z of the position; y is dropped.
    _pingInfoReport.push_back(
        {MatchTime(), KeptText(player->Nickname()), Telemetry::SlotOf(*player), position.x, position.z});
}

// ---- connections ----

void ConnectionInfoLogger::Awake() {
    _connectionReport.reserve(ConnectionRoom);
}

void ConnectionInfoLogger::Start() {
    BindAvatars(*this);
}

// Avatars that are not players, and players already bound, are passed over. Unlike the modifier
// and objective loggers, this one keeps its handler through a death, so a player who leaves after
// dying is still recorded.
void ConnectionInfoLogger::BindPlayer(SessionAvatar* avatar) {
    Player* player = avatar ? avatar->AsPlayer() : nullptr;
    if (!player || _players.Contains(*player)) {
        return;
    }
    _players.Add(*player);
    player->OnPlayerConnectedChanged += {this, &ConnectionInfoLogger::OnPlayerConnectionChanged};
}

// The static event goes first, so no new avatar can be bound while the existing ones are released.
void ConnectionInfoLogger::OnDestroy() {
    SessionAvatar::OnPlayerCreated() -= {this, &ConnectionInfoLogger::BindPlayer};
    for (const Engine::Ref<Player>& bound : _players.Players) {
        if (Player* player = bound.Get()) {
            player->OnPlayerConnectedChanged -= {this, &ConnectionInfoLogger::OnPlayerConnectionChanged};
        }
    }
    _players.Players.clear();
}

void ConnectionInfoLogger::OnPlayerConnectionChanged(Player* player) {
    if (!player) {
        return;
    }
    using Event = Reports::ConnectionInfo::ConnectEventEnum;
    // The event does not say which way the connection changed, so the player's present state
    // decides: connected now means a reconnect, otherwise a disconnect.
    _connectionReport.push_back(
        {MatchTime(), player->IsConnected() ? Event::reconnect : Event::disconnect, Telemetry::SlotOf(*player)});
}

// ---- status modifiers ----

void ModifierInfoLogger::Awake() {
    _modifiersReport.reserve(ModifierRoom);
}

void ModifierInfoLogger::Start() {
    BindAvatars(*this);
    Player::OnPlayerDied() += {this, &ModifierInfoLogger::UnBindPlayer};
}

void ModifierInfoLogger::BindPlayer(SessionAvatar* avatar) {
    Player* player = avatar ? avatar->AsPlayer() : nullptr;
    // Null for a missing player as well as for a player without the component, so the one test
    // below covers both, and *player is read only when the player exists.
    ModifiersBehaviour* modifiers = player ? Telemetry::ModifiersOf(*player) : nullptr;
    if (!modifiers || _players.Contains(*player)) {
        return;
    }
    _players.Add(*player);
    modifiers->OnModifierActivate += {this, &ModifierInfoLogger::OnModifierAddHandler};
    modifiers->OnModifierDeactivate += {this, &ModifierInfoLogger::OnModifierRemoveHandler};
    // After the first binding this does nothing for the same player, as Follow keeps its own list.
    _respawns.Follow(*player, {this, &ModifierInfoLogger::OnPlayerRespawn});
}

// A player that cannot be found comes in as null, which BindPlayer ignores. The death has removed
// the player from the list, so the Contains check lets the new binding through.
void ModifierInfoLogger::OnPlayerRespawn(std::uint32_t netId) {
    BindPlayer(Player::GetPlayerByNetID(netId));
}

// The player leaves the list even if the component is already gone; otherwise a respawn would find
// the player still listed and skip the binding.
void ModifierInfoLogger::Unbind(Player& player) {
    if (ModifiersBehaviour* modifiers = Telemetry::ModifiersOf(player)) {
        modifiers->OnModifierActivate -= {this, &ModifierInfoLogger::OnModifierAddHandler};
        modifiers->OnModifierDeactivate -= {this, &ModifierInfoLogger::OnModifierRemoveHandler};
    }
    _players.Remove(player);
}

// The death event is static and reports players this logger may never have bound, hence the check.
// The respawn handler stays in place.
void ModifierInfoLogger::UnBindPlayer(Player* player, Player*, DamageReason) {
    if (player && _players.Contains(*player)) {
        Unbind(*player);
    }
}

void ModifierInfoLogger::OnDestroy() {
    SessionAvatar::OnPlayerCreated() -= {this, &ModifierInfoLogger::BindPlayer};
    Player::OnPlayerDied() -= {this, &ModifierInfoLogger::UnBindPlayer};
    // Works on a copy because Unbind erases from _players, which would invalidate the iterators of
    // a loop over the list itself.
    const std::vector<Engine::Ref<Player>> bound = _players.Players;
    for (const Engine::Ref<Player>& entry : bound) {
        if (Player* player = entry.Get()) {
            Unbind(*player);
        }
    }
    // Clears what Unbind was not called for: entries whose player no longer exists.
    _players.Players.clear();
    _respawns.LeaveAll({this, &ModifierInfoLogger::OnPlayerRespawn});
}

// Starts and finishes both pass through here, so the bush modifier is left out at both ends. An
// entry needs a known receiver, but not a known sender.
void ModifierInfoLogger::Record(const std::string& id, std::uint32_t senderId, std::uint32_t recieverId,
                                Reports::ModifiersInfo::ModifierStatus status) {
    if (id == IdHelper::Modifier::BUSHES) {
        return;
    }
    const Player* receiver = Telemetry::PlayerOf(recieverId);
    if (!receiver) {
        return;
    }
    const std::int32_t target = Telemetry::SlotOf(*receiver);
    std::int32_t applier = target;
    // A rune's modifier counts as applied by its receiver, whatever the sender id says: on slot 3
    // it is stored as applier 3, target 3. For other modifiers an unknown sender becomes applier
    // 0.
    if (!IdHelper::Rune::IsRune(id)) {
        const Player* sender = Telemetry::PlayerOf(senderId);
        applier = sender ? Telemetry::SlotOf(*sender) : 0;
    }
    _modifiersReport.push_back({MatchTime(), Reports::ModifierIdNumber(id), applier, target, status});
}

void ModifierInfoLogger::OnModifierAddHandler(Modifiers::Experimental::ModifierActivateArgs args) {
    Record(args.Id, args.SenderId, args.RecieverId, Reports::ModifiersInfo::ModifierStatus::start);
}

void ModifierInfoLogger::OnModifierRemoveHandler(std::uint32_t senderId, std::uint32_t recieverId, std::string id,
                                                 std::string, bool, const std::map<std::string, float>&) {
    Record(id, senderId, recieverId, Reports::ModifiersInfo::ModifierStatus::finish);
}

// ---- objectives ----

void ObjectivesInfoLogger::Awake() {
    _objectivesReport.reserve(ObjectiveRoom);
}

void ObjectivesInfoLogger::Start() {
    Rune::OnRuneAppear() += {this, &ObjectivesInfoLogger::OnRuneAppear};
    Rune::OnRuneTaken() += {this, &ObjectivesInfoLogger::OnRuneTaken};
    Player::OnPlayerDied() += {this, &ObjectivesInfoLogger::UnBindPlayer};
    // Must be set before BindArena, which returns at once without it.
    _bound = true;
    BindArena();
    BindAvatars(*this);
}

// Runs from Start and again from MatchInfoLogger at the game's start, to catch arena managers that
// did not exist the first time. The stored reference doubles as the mark that a manager is already
// bound, so the second call adds no second handler. A call that comes before Start does nothing,
// and Start then does the work.
void ObjectivesInfoLogger::BindArena() {
    if (!_bound) {
        return;
    }
    if (HealthPackManager* packs = HealthPackManager::Instance(); packs && !_healthPacks) {
        _healthPacks = packs;
        packs->OnAppeared += {this, &ObjectivesInfoLogger::OnAppearedHealthPack};
    }
    if (AirdropSpawner* airdrops = AirdropSpawner::Instance(); airdrops && !_airdrops) {
        _airdrops = airdrops;
        airdrops->OnAirdropSpawned += {this, &ObjectivesInfoLogger::OnAirdropAppear};
    }
    if (RingHexSystemModel* rings = RingHexSystemModel::Instance(); rings && !_rings) {
        _rings = rings;
        rings->OnGroundFall += {this, &ObjectivesInfoLogger::OnGroundFall};
        rings->OnStopZoneFall += {this, &ObjectivesInfoLogger::OnZoneFallStopped};
    }
    if (ManaSphereDropManager* drops = ManaSphereDropManager::Instance(); drops && !_manaRegenPoints) {
        _manaRegenPoints = drops;
        drops->OnPickManaRegenPoint += {this, &ObjectivesInfoLogger::OnPickManaRegenPoint};
    }
    // A reset of the spheres announces them: they appear once loaded.
    if (ManasphereSystem* spheres = ManasphereSystem::Instance(); spheres && !_manaspheres) {
        _manaspheres = spheres;
        spheres->OnResetManaspheres += {this, &ObjectivesInfoLogger::OnManasphereReadyToAppear};
    }
}

void ObjectivesInfoLogger::OnDestroy() {
    if (_bound) {
        Rune::OnRuneAppear() -= {this, &ObjectivesInfoLogger::OnRuneAppear};
        Rune::OnRuneTaken() -= {this, &ObjectivesInfoLogger::OnRuneTaken};
        Player::OnPlayerDied() -= {this, &ObjectivesInfoLogger::UnBindPlayer};
    }
    // Goes through the stored references instead of Instance(), so handlers come off the very
    // objects they were added to, even if another instance is current by now.
    if (HealthPackManager* packs = _healthPacks.Get()) {
        packs->OnAppeared -= {this, &ObjectivesInfoLogger::OnAppearedHealthPack};
    }
    if (AirdropSpawner* airdrops = _airdrops.Get()) {
        airdrops->OnAirdropSpawned -= {this, &ObjectivesInfoLogger::OnAirdropAppear};
    }
    if (RingHexSystemModel* rings = _rings.Get()) {
        rings->OnGroundFall -= {this, &ObjectivesInfoLogger::OnGroundFall};
        rings->OnStopZoneFall -= {this, &ObjectivesInfoLogger::OnZoneFallStopped};
    }
    if (ManaSphereDropManager* drops = _manaRegenPoints.Get()) {
        drops->OnPickManaRegenPoint -= {this, &ObjectivesInfoLogger::OnPickManaRegenPoint};
    }
    if (ManasphereSystem* spheres = _manaspheres.Get()) {
        spheres->OnResetManaspheres -= {this, &ObjectivesInfoLogger::OnManasphereReadyToAppear};
    }
    SessionAvatar::OnPlayerCreated() -= {this, &ObjectivesInfoLogger::BindPlayer};
    // A copy again, because Unbind shortens _players during the loop.
    const std::vector<Engine::Ref<Player>> bound = _players.Players;
    for (const Engine::Ref<Player>& entry : bound) {
        if (Player* player = entry.Get()) {
            Unbind(*player);
        }
    }
    _respawns.LeaveAll({this, &ObjectivesInfoLogger::OnPlayerRespawn});
}

void ObjectivesInfoLogger::BindPlayer(SessionAvatar* avatar) {
    Player* player = avatar ? avatar->AsPlayer() : nullptr;
    if (!player || _players.Contains(*player)) {
        return;
    }
    // A player without the component is not put on the list, so a later call can still bind once
    // the component is there.
    if (auto* crystals = player->gameObject().GetComponent<ObjectiveCrystals>()) {
        _players.Add(*player);
        crystals->OnGotExtraAbility += {this, &ObjectivesInfoLogger::OnSuperAbilityPickedHandler};
        _respawns.Follow(*player, {this, &ObjectivesInfoLogger::OnPlayerRespawn});
    }
}

void ObjectivesInfoLogger::OnPlayerRespawn(std::uint32_t netId) {
    BindPlayer(Player::GetPlayerByNetID(netId));
}

void ObjectivesInfoLogger::Unbind(Player& player) {
    if (auto* crystals = player.gameObject().GetComponent<ObjectiveCrystals>()) {
        crystals->OnGotExtraAbility -= {this, &ObjectivesInfoLogger::OnSuperAbilityPickedHandler};
    }
    _players.Remove(player);
}

// The single way into the objectives list, so time and coordinates are stored alike for each kind.
// What key holds depends on type: a rune's guid, a spell id, a ring index or the slot of the dead
// player; health packs and manaspheres pass nullopt.
void ObjectivesInfoLogger::Append(Reports::ObjectivesInfo::ObjectivesType type, std::optional<std::string> key,
                                  std::int32_t slot, Engine::Vector3 position) {
    _objectivesReport.push_back({MatchTime(), type, std::move(key), slot, position.x, position.z});
}

void ObjectivesInfoLogger::OnRuneAppear(std::string guid, Engine::Vector3 position) {
    Append(Reports::ObjectivesInfo::ObjectivesType::rune_appeared, std::move(guid), 0, position);
}

// The id of the player who took the rune is not stored; the slot goes in as 0.
void ObjectivesInfoLogger::OnRuneTaken(std::uint32_t, std::string, std::string runeGuid, Engine::Vector3 position) {
    Append(Reports::ObjectivesInfo::ObjectivesType::rune_captured, std::move(runeGuid), 0, position);
}

void ObjectivesInfoLogger::OnAppearedHealthPack() {
    Append(Reports::ObjectivesInfo::ObjectivesType::health_pack_appeared, std::nullopt, 0, {});
}

// A coroutine, because the entry has to wait until the spheres have loaded.
void ObjectivesInfoLogger::OnManasphereReadyToAppear() {
    StartCoroutine(RecordManasphere());
}

// Looks for the first live sphere that has data and keeps that data, so later resets leave the
// loop at once and reuse the same load time.
Engine::Task<> ObjectivesInfoLogger::RecordManasphere() {
    for (const Engine::Ref<ManasphereModel>& sphere : ManasphereModel::ManaSpheres()) {
        if (_manasphereData) {
            break;
        }
        if (const ManasphereModel* live = sphere.Get(); live && live->_data) {
            _manasphereData = live->_data;
        }
    }
    // Without any data the wait is 0 seconds and the entry is still written.
    Engine::WaitForSeconds load(_manasphereData ? _manasphereData->LoadTime : 0.0F);
    co_await load;
    // Append reads the clock after the wait, so the entry carries the time of appearance: a reset
    // at 60 s with a LoadTime of 5 is stored at 65.
    Append(Reports::ObjectivesInfo::ObjectivesType::manasphere_appeared, std::nullopt, 0, {});
}

void ObjectivesInfoLogger::OnAirdropAppear(Airdrop* airdrop) {
    Append(Reports::ObjectivesInfo::ObjectivesType::superspell_appeared, std::string(), 0,
           airdrop ? airdrop->transform().position() : Engine::Vector3{});
}

// The player is looked up for the position alone. If the lookup fails, the capture is still
// recorded, at the origin.
void ObjectivesInfoLogger::OnSuperAbilityPickedHandler(std::uint32_t playerId, std::string spellId) {
    const Player* player = Telemetry::PlayerOf(playerId);
    Append(Reports::ObjectivesInfo::ObjectivesType::superspell_captured, std::move(spellId), 0,
           player ? Telemetry::PositionOf(*player) : Engine::Vector3{});
}

void ObjectivesInfoLogger::UnBindPlayer(Player* player, Player* killer, DamageReason) {
    if (!player) {
        return;
    }
    if (_players.Contains(*player)) {
        Unbind(*player);
    }
    // Outside the check above, so the death of a player who was never bound is recorded too. The
    // key is the victim's slot and the slot field the killer's: slot 2 killed by slot 5 gives key
    // "2" and slot 5, and without a killer the slot is 0.
    Append(Reports::ObjectivesInfo::ObjectivesType::player_death, std::to_string(Telemetry::SlotOf(*player)),
           killer ? Telemetry::SlotOf(*killer) : 0, Telemetry::PositionOf(*player));
}

// Remembers the ring because the stop event carries no arguments. After a fall of ring 3,
// OnZoneFallStopped writes its end entry with key "3".
void ObjectivesInfoLogger::OnGroundFall(std::int32_t hexIndex, std::int32_t hexCount) {
    _fallingRing = hexIndex;
    _ringCount = hexCount;
    Append(Reports::ObjectivesInfo::ObjectivesType::zone_decrease_start, std::to_string(hexIndex), 0, {});
}

void ObjectivesInfoLogger::OnZoneFallStopped() {
    OnFroundFallStop(_fallingRing, _ringCount);
}

void ObjectivesInfoLogger::OnFroundFallStop(std::int32_t hexIndex, std::int32_t) {
    Append(Reports::ObjectivesInfo::ObjectivesType::zone_decrease_end, std::to_string(hexIndex), 0, {});
}

void ObjectivesInfoLogger::OnPickManaRegenPoint(std::uint32_t playerId) {
    const Player* player = Telemetry::PlayerOf(playerId);
    Append(Reports::ObjectivesInfo::ObjectivesType::manaregen_sphere_pickup, std::string(), 0,
           player ? Telemetry::PositionOf(*player) : Engine::Vector3{});
}

// ---- the match info logger ----

Engine::PerWorld<Engine::Ref<MatchInfoLogger>> MatchInfoLogger::_instance =
    ResetUtility::Register<MatchInfoLogger, Engine::Ref<MatchInfoLogger>>("Instance");

VT_DESCRIBE(MatchInfoLogger) {
    VT_BASE(Engine::MonoBehaviour);
    t.Field<&MatchInfoLogger::_instance>("Instance").Private();
}

std::int32_t MatchInfoLogger::GetMatchTimer(float matchTimer) {
    return Telemetry::RoundedSeconds(matchTimer);
}

// Decides ForcedBotMatch in the report; a new mode of this kind has to be added here.
bool MatchInfoLogger::IsPVE(std::int32_t gamemode) {
    return gamemode == 8 || gamemode == 9 || gamemode == 10;
}

// Milliseconds, like the function it calls. The system clock counts from the Unix epoch, so no
// time zone is applied despite the name.
std::int64_t MatchInfoLogger::GetLocalTimestamp() {
    return GetLocalTimestampInMilliSeconds();
}

std::int64_t MatchInfoLogger::GetLocalTimestampInMilliSeconds() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::int64_t MatchInfoLogger::GetLocalTimestampInSeconds() {
    // Integer division drops the remainder: 1999 ms gives 1 s.
    return GetLocalTimestampInMilliSeconds() / 1000;
}

void MatchInfoLogger::Awake() {
    _instance = this;
}

void MatchInfoLogger::Start() {
    StartCoroutine(Initialize());
}

// The session may not exist yet when Start runs, so the subscriptions wait for it.
Engine::Task<> MatchInfoLogger::Initialize() {
    Engine::WaitUntil session([] { return GameSession::Instance() != nullptr; });
    co_await session;
    _session = GameSession::Instance();
    // The reset comes before the id is made, as it would wipe the id otherwise.
    _mainReport = Reports::MatchInfoReport{};
    // Made with the report, so that every logger of the match can name it from the fight's start.
    _mainReport.MatchId = Engine::Uuid::NewV4().ToString();
    // Raised once the id is in place, so whoever checks the flag finds a report that can be named.
    _hasReport = true;
    _session->OnGameStartedOnServer += {this, &MatchInfoLogger::OnGameStartedOnServer};
    _session->OnGameFinishedOnServer += {this, &MatchInfoLogger::OnGameFinishedOnServer};
    Player::OnPlayerDied() += {this, &MatchInfoLogger::OnPlayerDied};
    _firstDeathBound = true;
}

// The timer moves only while the game is in progress and then holds its last value, which
// OnGameFinishedOnServer reads as the duration.
void MatchInfoLogger::Update() {
    if (const GameSession* session = _session.Get(); session && session->State.Get() == GameSessionState::InProgress) {
        _matchTimer = Telemetry::ElapsedMatchSeconds(*session);
    }
}

// Runs for the first death alone, since it takes its own handler off. Neither killer nor reason is
// looked at, so any death sets FirstBloodTime; in a match without one the field keeps its default.
void MatchInfoLogger::OnPlayerDied(Player*, Player*, DamageReason) {
    Player::OnPlayerDied() -= {this, &MatchInfoLogger::OnPlayerDied};
    _firstDeathBound = false;
    _mainReport.FirstBloodTime = GetMatchTimer();
}

// Yields an empty result when there is no application, no network manager or no active server.
std::string MatchInfoLogger::ServerEndpoint() {
    const Application* application = Application::Instance();
    VT::NetworkManager* manager = application ? application->NetworkManager.Get() : nullptr;
    if (!manager || !manager->IsServerActive()) {
        return {};
    }
    // The server listens on every interface of its machine; the port tells its matches apart.
    return "0.0.0.0:" + std::to_string(manager->server().ListenPort());
}

void MatchInfoLogger::OnGameStartedOnServer() {
    const GameSession* session = _session.Get();
    _mainReport.Version = AnalyticsClasses::ApplicationVersion();
    _mainReport.Region = std::string(ServerRegion);
    _mainReport.IPAdress = ServerEndpoint();
    // The condition groups as (session && mode == 1). Anything else, a missing session included,
    // becomes "ffa": mode 8 is reported as "ffa" with ForcedBotMatch true.
    _mainReport.MatchType = session && session->LocalGameModeType.Get() == 1 ? "teambattle" : "ffa";
    // As each player's report tells it.
    _mainReport.ForcedBotMatch = session && IsPVE(session->LocalGameModeType.Get());
    _mainReport.MapId = Engine::SceneManager::GetActiveScene().name();
    // Wall-clock seconds, whereas MatchDuration and the entries' times come from the match timer.
    _mainReport.StartTime = GetLocalTimestampInSeconds();
    // The second try at the arena managers, for those that were not there in the logger's Start.
    if (ObjectivesInfoLogger* objectives = _objectivesInfoLogger.Get()) {
        objectives->BindArena();
    }
}

void MatchInfoLogger::OnGameFinishedOnServer() {
    if (_reported) {
        return;
    }
    // Set before the listeners are called, so a second finish event, even one raised by a
    // listener, sends nothing.
    _reported = true;
    GameSession* session = _session.Get();
    _mainReport.MatchDuration = GetMatchTimer();
    // Without a session the rating and the player count keep their defaults, and the report still
    // goes out.
    if (session) {
        _mainReport.AvgSoloRating = session->GetAverageRating();
        _mainReport.PlayersCount = static_cast<std::int32_t>(session->SessionPlayers().AllPlayers().size());
    }
    // Stores addresses, which avoids copying long lists; an entry added later would show through
    // the same pointer. A logger that is absent leaves its fields at their defaults.
    if (ChatInfoLogger* chat = _chatInfoLogger.Get()) {
        _mainReport.ChatInfo = &chat->GetChatInfoReport();
        _mainReport.PingSystemInfo = &chat->GetPingInfoReport();
    }
    if (ConnectionInfoLogger* connections = _connectionInfoLogger.Get()) {
        _mainReport.ConnectionInfo = &connections->GetConnetionReport();
    }
    if (ModifierInfoLogger* modifiers = _modifierInfoLogger.Get()) {
        _mainReport.ModifiersInfo = &modifiers->GetModifiersReport();
    }
    if (ObjectivesInfoLogger* objectives = _objectivesInfoLogger.Get()) {
        _mainReport.ObjectivesInfo = &objectives->GetObjectivesInfoReport();
    }
    if (PlayersInfoLogger* players = _playersInfoLogger.Get()) {
        _mainReport.PlayersInfo = &players->GetPlayerInfoReport();
    }
    OnMatchInfoReportReceived.Invoke(_mainReport);
}

// Also works when Initialize never got past its wait: the session reference is then null and the
// flag false, so nothing is removed.
void MatchInfoLogger::UnbindSession() {
    if (GameSession* session = _session.Get()) {
        session->OnGameStartedOnServer -= {this, &MatchInfoLogger::OnGameStartedOnServer};
        session->OnGameFinishedOnServer -= {this, &MatchInfoLogger::OnGameFinishedOnServer};
    }
    // True only between Initialize and the first death, because the handler removes itself when it
    // runs.
    if (_firstDeathBound) {
        Player::OnPlayerDied() -= {this, &MatchInfoLogger::OnPlayerDied};
        _firstDeathBound = false;
    }
}

void MatchInfoLogger::OnDestroy() {
    UnbindSession();
    // Cleared only if it still points here, so a logger whose Awake has since taken the place is
    // not wiped out.
    if (_instance->Get() == this) {
        _instance = nullptr;
    }
}

} // namespace VT::Gameplay::Model
