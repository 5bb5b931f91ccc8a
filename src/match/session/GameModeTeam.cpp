/*
 * Runs a two-team match in which avatars have several lives. Deaths put avatars with lives left on
 * a waiting list, and Update counts their cooldowns down and respawns them. Newcomers and bots get
 * alternating teams, while a list of players known in advance is split by squad. Once the closing
 * ring reports index 0, waiting avatars return at once and spare lives are cut to one.
 * Subscriptions are made at different moments (session start, first acceptance, avatar set-up) and
 * are all undone in OnDestroy.
 */
#include "match/session/GameModeTeam.h"

#include "data/records/PlayerServerData.h"
#include "data/records/RecordsRegistryData.h"
#include "engine/core/Transform.h"
#include "engine/tasks/WaitUntil.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/time/Time.h"
#include "match/session/AvatarControlParts.h"
#include "match/session/GameSession.h"
#include "match/session/Player.h"
#include "match/session/PlayerController.h"
#include "match/session/PlayerPhysicsBehaviour.h"
#include "match/session/ScorePoint.h"
#include "match/session/Spawner.h"
#include "match/session/Team.h"
#include "match/session/TeamRespawnConfig.h"
#include "match/session/damage/DamageAgent.h"
#include "match/session/damage/DamageParts.h"

#include <algorithm>

namespace VT {

namespace {
// These ids are written into KnownPlayer::TeamId, and AssignTeams compares against the first one
// when it orders the list.
constexpr const char* Team1 = "team1";
constexpr const char* Team2 = "team2";
constexpr std::int32_t ReviveMana = 3;

Engine::PerWorld<Engine::Event<void(std::int32_t, std::int32_t)>> s_ringGroundFall;

using ::VT::Gameplay::Model::AgentOf;

// Finds the avatar's team by net id among the live teams. The answer is 0 when the avatar belongs
// to none of them.
std::int32_t TeamNumberOf(const Player& avatar) {
    const std::uint32_t teamId = Team::ByPlayer(avatar.AsNetId());
    for (const auto& entry : Team::Teams()) {
        if (Team* team = entry.Get(); team && team->AsNetId() == teamId) {
            return team->TeamNumber();
        }
    }
    return 0;
}
} // namespace

Engine::Event<void(std::int32_t, std::int32_t)>& RingGroundFall() {
    return *s_ringGroundFall;
}

VT_NETWORK_DESCRIBE(GameModeTeam, GameMode) {
    t.ClientRpc("RpcShowStatus", &GameModeTeam::RpcShowStatus);
    t.ServerOnly(&GameModeTeam::GetWinnerTeam, "VT::Team* VT::GameModeTeam::GetWinnerTeam()");
    t.ServerOnly(&GameModeTeam::SpawnScorePoints, "void VT::GameModeTeam::SpawnScorePoints()");
    t.ServerOnly(&GameModeTeam::ShowPoints, "void VT::GameModeTeam::ShowPoints()");
}

// Alternates on each call, beginning with team1 while ticker is false. AcceptAllPlayer and AddBot
// share the ticker, so people and bots fill the teams in one common sequence.
std::string GameModeTeam::NextTeam() {
    const char* team = ticker ? Team2 : Team1;
    ticker = !ticker;
    return team;
}

// Counts the teams that still have a member with at least one life. Exactly one such team wins;
// with none left the result is false, so the session's game time has to end the match.
bool GameModeTeam::CheckWin() {
    if (!ServerGuard(&GameMode::CheckWin)) {
        return false;
    }
    Team* counting = nullptr;
    int count = 0;
    for (const auto& entry : Team::Teams()) {
        Team* team = entry.Get();
        if (!team) {
            continue;
        }
        // Lives are tested rather than being alive, so a team whose members are all waiting to
        // respawn is still in the match. Ids that no longer lead to a player count as out.
        const bool hasLives = std::any_of(team->PlayersIds.begin(), team->PlayersIds.end(), [](std::uint32_t id) {
            Player* member = Player::GetPlayerByNetID(id);
            return member && member->DamageAgent && member->DamageAgent->LifesLeft() >= 1;
        });
        if (hasLives) {
            counting = team;
            ++count;
        }
    }
    // A check without a single remaining team also forgets the winner found before.
    _winnerTeam = count == 1 ? counting : nullptr;
    return count == 1;
}

Team* GameModeTeam::GetWinnerTeam() {
    if (!ServerGuard(&GameModeTeam::GetWinnerTeam)) {
        return nullptr;
    }
    if (!_winnerTeam) {
        CheckWin();
    }
    return _winnerTeam.Get();
}

void GameModeTeam::InitialPlayer(Player& avatar) {
    if (!ServerGuard(&GameMode::InitialPlayer)) {
        return;
    }
    if (avatar.PlayerPhysicsBehaviour && avatar.PlayerPhysicsBehaviour->NeedPlacement.Get()) {
        if (Engine::Transform* place = TakeSpawn(avatar, true, TeamNumberOf(avatar), true)) {
            const Engine::Vector3 position = place->position();
            const Engine::Vector3 offset = Gameplay::Model::DamageServices::Current().LevelOffset;
            // The centre is taken at the height of the spawn point, so the avatar looks level
            // towards it. With a level offset of (0, 0, 0) and a point at (4, 1, 0), the centre is
            // (0, 1, 0) and the view direction (-4, 0, 0).
            const Engine::Vector3 centre(offset.x, position.y, offset.z);
            // A point lying exactly on the centre gives no direction to look along, so the point's
            // own rotation is used.
            const Engine::Quaternion facing =
                centre == position ? place->rotation() : Engine::Quaternion::LookRotation(centre - position);
            avatar.transform().setPosition(position);
            avatar.transform().setRotation(facing);
            if (auto* movement = avatar.GetComponent<IAvatarMovementControl>()) {
                movement->SetHeight(position.y);
                movement->ForceTeleportOnServer(position, place->rotation());
            }
        }
    }
    Gameplay::Model::DamageAgent* agent = AgentOf(&avatar);
    // Without a configuration for this type the lives and both times stay as they were. With the
    // initial time of 0, a dead avatar comes back on the next Update.
    if (std::optional<TeamRespawnConfig> config = ReadTeamRespawnConfig(Type())) {
        if (agent) {
            agent->LifesLeft(config->LifeCount);
        }
        _reviveTime = config->RespawnTime;
        _spawnProtectionTime = config->ProtectionTime;
    }
    if (avatar.DamageAgent) {
        avatar.DamageAgent->OnDied.Subscribe({this, &GameModeTeam::OnDied});
        // Remembered so that OnDestroy can take the handler off the avatars that still exist by
        // then.
        _subscribedDeaths.emplace_back(&avatar);
    }
    GameMode::InitialPlayer(avatar);
    // Must follow the base set-up, which gives the health of the avatar's level; this replaces it
    // with the 3v3 value. Without loaded records, the defaults of a fresh PlayerServerData are
    // used.
    if (agent) {
        auto data = RecordsRegistryData::PlayerServerData();
        const std::int32_t health =
            data ? data->Get3v3Health(avatar.Level()) : DataContainers::PlayerServerData{}.Get3v3Health(avatar.Level());
        agent->FullHealth = health;
        agent->RemainHealth = health;
    }
}

void GameModeTeam::AcceptAllPlayer(KnownPlayers& knownPlayers, PlayerController& controller) {
    if (!ServerGuard(&GameMode::AcceptAllPlayer)) {
        return;
    }
    if (IsKnown(knownPlayers, controller.UserId())) {
        // A known user who connects as a spectator watches here and is not forced into the fight.
        controller.ConfirmRoleOnServer(!controller.IsSpectator());
    } else if (controller.IsSpectator()) {
        controller.ConfirmRoleOnServer(false);
    } else {
        auto player = std::make_shared<KnownPlayer>();
        player->UserId = controller.UserId();
        player->TeamId = NextTeam();
        // The limit counts known players, connected or not. A newcomer over the limit is not added
        // to the list and is confirmed as a watcher.
        if (static_cast<std::int32_t>(knownPlayers.size()) < MaximumPlayerCount()) {
            knownPlayers.push_back(player);
            RequestProfile(controller.UserId(), false);
            controller.ConfirmRoleOnServer(true);
        } else {
            controller.ConfirmRoleOnServer(false);
        }
    }
    // Acceptance runs for each arriving controller, so the flag keeps the handler from being
    // subscribed more than once. OnDestroy reads the same flag.
    if (!_ringSubscribed) {
        _ringSubscribed = true;
        RingGroundFall().Subscribe({this, &GameModeTeam::FastDeathMode});
    }
}

std::shared_ptr<KnownPlayer> GameModeTeam::AddBot(bool isIdle, Engine::Vector3 position, Engine::Quaternion rotation,
                                                  bool autoShoot) {
    std::shared_ptr<KnownPlayer> bot = GameMode::AddBot(isIdle, position, rotation, autoShoot);
    // Replaces the team of its own that the base gave the bot.
    bot->TeamId = NextTeam();
    return bot;
}

// Splits the known players into squads, hands the squads out from largest to smallest to the side
// with more room, and then orders the list by team. A member's PreferredTeam overrides the side
// chosen for the squad.
void GameModeTeam::AssignTeams(KnownPlayers& knownPlayers) {
    std::vector<std::vector<std::shared_ptr<KnownPlayer>>> groups;
    for (const auto& player : knownPlayers) {
        // A player without a squad id is never matched to a group and forms one alone; otherwise
        // all solo players would count as one squad. Groups are created with one member, so
        // front() is valid.
        auto group =
            player->SquadId.empty() ? groups.end() : std::find_if(groups.begin(), groups.end(), [&](const auto& g) {
                return g.front()->SquadId == player->SquadId;
            });
        if (group == groups.end()) {
            groups.push_back({player});
        } else {
            group->push_back(player);
        }
    }
    // Large squads go first, while both sides still have room for them. The stable sort keeps the
    // list order among squads of equal size.
    std::stable_sort(groups.begin(), groups.end(), [](const auto& a, const auto& b) { return a.size() > b.size(); });
    std::int32_t room1 = MaximumPlayerCount() / 2;
    std::int32_t room2 = MaximumPlayerCount() - room1;
    for (const auto& group : groups) {
        // On equal room team1 gets the group. With a limit of 6 and groups of 2, 2, 1 and 1, the
        // room goes from 3/3 to 1/3, 1/1, 0/1 and 0/0, which gives three players a side.
        const bool second = room1 < room2;
        for (const auto& member : group) {
            member->TeamId = !member->PreferredTeam.empty() ? member->PreferredTeam : (second ? Team2 : Team1);
        }
        (second ? room2 : room1) -= static_cast<std::int32_t>(group.size());
    }
    // Puts the team1 players in front and keeps the order within both parts.
    std::stable_partition(knownPlayers.begin(), knownPlayers.end(),
                          [](const auto& player) { return player->TeamId == Team1; });
}

void GameModeTeam::OnDied(const Gameplay::Model::DeathData& data) {
    Player* avatar = Player::GetPlayerByNetID(data.TargetId);
    // An avatar without lives is not queued and so never respawns; CheckWin no longer counts it
    // for its team.
    if (avatar && avatar->DamageAgent && avatar->DamageAgent->LifesLeft() >= 1) {
        _tavern.push_back({avatar, _reviveTime});
    }
}

void GameModeTeam::Respawn(Player& avatar) {
    Engine::Transform* place = GetSpawnPoint(avatar);
    if (avatar.ManaBehaviour) {
        avatar.ManaBehaviour->SetCurrentMana(ReviveMana);
    }
    if (avatar.PlayerPhysicsBehaviour) {
        // Without a spawner or a point, the avatar comes back where it fell.
        avatar.PlayerPhysicsBehaviour->Spawn(place ? place->position() : avatar.transform().position(),
                                             place ? place->rotation() : avatar.transform().rotation());
    }
    StartCoroutine(ProtectSpawn(&avatar, _spawnProtectionTime));
}

Engine::Transform* GameModeTeam::GetSpawnPoint(Player& avatar) {
    Spawner* spawner = Spawner::Instance();
    return spawner ? spawner->GetRandomSpawnTransform(true, TeamNumberOf(avatar)) : nullptr;
}

// Ignores damage for the given time. The avatar is held as a Ref and looked up again after the
// wait, because it may be gone by then.
Engine::Task<> GameModeTeam::ProtectSpawn(Engine::Ref<Player> avatar, float seconds) {
    if (auto* agent = AgentOf(avatar.Get())) {
        agent->IgnoreDamage = true;
    }
    Engine::WaitForSeconds wait(seconds);
    co_await wait;
    if (auto* agent = AgentOf(avatar.Get())) {
        agent->IgnoreDamage = false;
    }
}

void GameModeTeam::FastDeathMode(std::int32_t hexIndex, std::int32_t /*hexCount*/) {
    // Only the fall of ring 0 starts the fast ending; the other rings are ignored.
    if (hexIndex != 0) {
        return;
    }
    for (Resting& entry : _tavern) {
        // The waiting avatars are not respawned here: the next Update finds their cooldown run out
        // and does it.
        entry.ReviveCooldown = 0;
    }
    GameSession* session = GameSession::Instance();
    if (!session) {
        return;
    }
    for (SessionAvatar* avatar : session->SessionPlayers().AllPlayers()) {
        // Lives are only ever lowered to 1, so an avatar with none is not given one back.
        if (auto* agent = AgentOf(dynamic_cast<Player*>(avatar)); agent && agent->LifesLeft() > 1) {
            agent->LifesLeft(1);
        }
    }
}

void GameModeTeam::SpawnScorePoints() {
    ServerGuard(&GameModeTeam::SpawnScorePoints);
}

void GameModeTeam::CalculatePoints() {
    for (const Engine::Ref<ScorePoint>& point : _scorePoints) {
        // A point with team -1 is held by nobody. It has to be skipped before the cast, which
        // would turn -1 into a huge team key.
        if (point && point->Model.CurrentTeam != -1) {
            ++_teamPoints[static_cast<std::uint32_t>(point->Model.CurrentTeam)];
        }
    }
    ShowPoints();
}

void GameModeTeam::ShowPoints() {
    if (!ServerGuard(&GameModeTeam::ShowPoints)) {
        return;
    }
    std::string text;
    // The map is walked in rising team number. Team 1 with 4 points becomes a new line reading
    // "team : 1; points = 4;".
    for (const auto& [team, points] : _teamPoints) {
        text += "\nteam : " + std::to_string(team) + "; points = " + std::to_string(points) + ";";
    }
    SendRpc(&GameModeTeam::RpcShowStatus, text);
}

void GameModeTeam::RpcShowStatus(std::string data) {
    TeamPoints = std::move(data);
}

void GameModeTeam::Start() {
    if (isServer()) {
        StartCoroutine(SubscribeToSession());
    }
}

Engine::Task<> GameModeTeam::SubscribeToSession() {
    // The mode may start before the session exists, so the subscription waits for it.
    Engine::WaitUntil hasSession([] { return GameSession::Instance() != nullptr; });
    co_await hasSession;
    _subscribedSession = GameSession::Instance();
    _subscribedSession->OnGameStartedOnServer.Subscribe({this, &GameModeTeam::SpawnScorePoints});
}

void GameModeTeam::Update() {
    GameSession* session = GameSession::Instance();
    // Only the server ticks, and only in the mode the session has chosen.
    if (!isServer() || !session || session->GetGameMode() != this) {
        return;
    }
    const float dt = Engine::Time::deltaTime();
    if (!_tavern.empty()) {
        // The avatars due are collected and their entries erased before anyone respawns, so a
        // respawn that leads to a new entry in the tavern cannot disturb the loop over it.
        std::vector<Engine::Ref<Player>> due;
        for (Resting& entry : _tavern) {
            entry.ReviveCooldown -= dt;
            if (entry.ReviveCooldown <= 0) {
                due.push_back(entry.Player);
            }
        }
        std::erase_if(_tavern, [](const Resting& entry) { return entry.ReviveCooldown <= 0; });
        for (const auto& avatar : due) {
            if (Player* live = avatar.Get()) {
                Respawn(*live);
            }
        }
    }
    _calculateDelay += dt;
    // The delay restarts from 0 and drops the excess, so the interval is slightly over a second.
    // At 0.3 s a frame, points are counted on the fourth frame, after 1.2 s.
    if (_calculateDelay > 1.0F) {
        CalculatePoints();
        _calculateDelay = 0;
    }
}

void GameModeTeam::OnDestroy() {
    if (GameSession* session = _subscribedSession.Get()) {
        session->OnGameStartedOnServer.Unsubscribe({this, &GameModeTeam::SpawnScorePoints});
    }
    if (_ringSubscribed) {
        RingGroundFall().Unsubscribe({this, &GameModeTeam::FastDeathMode});
    }
    for (const auto& avatar : _subscribedDeaths) {
        if (Player* live = avatar.Get(); live && live->DamageAgent) {
            live->DamageAgent->OnDied.Unsubscribe({this, &GameModeTeam::OnDied});
        }
    }
    GameMode::OnDestroy();
}

} // namespace VT
