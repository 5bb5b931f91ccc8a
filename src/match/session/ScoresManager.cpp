/*
 * Keeps the match's scores, places and death records on the server and turns deaths and the match
 * end into game-over screens on clients. StartUp subscribes to session events, AddPlayer hooks a
 * new avatar's damage agent, and PlayerDied then sets the place, rating change and score before it
 * sends the ranking and the game-over RPC. That order matters, because a fallen avatar's score is
 * frozen at its first refresh after death. On clients the RPCs start TriggerGameOverEvents, which
 * picks the one screen to show. Several scratch lists are members shared between methods, so their
 * contents last just until the next fill.
 */
#include "match/session/ScoresManager.h"

#include "engine/core/SceneManager.h"
#include "match/session/MatchResultsReport.h"

#include "core/lifetime/ResetUtility.h"
#include "core/util/KLogger.h"
#include "core/util/SortedVector.h"
#include "data/meta/MetaRegistryData.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/tasks/WaitUntil.h"
#include "engine/text/Ascii.h"
#include "match/session/BattleRewardSystem.h"
#include "match/session/GameMode.h"
#include "match/session/GameSession.h"
#include "match/session/Player.h"
#include "match/session/PlayerAttackBehaviour.h"
#include "match/session/PlayerController.h"
#include "match/session/PlayerStats.h"
#include "match/session/Team.h"
#include "match/session/damage/DamageAgent.h"
#include "match/session/damage/DamageAgentStatistics.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"
#include "profile/operations/Formulas.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <string_view>

namespace VT {

using Gameplay::Model::DamageAgent;
using Gameplay::Model::DamageAgentStatistics;
using Gameplay::Model::DeathData;

// Held per world and registered with ResetUtility, whose factory supplies the null starting value.
Engine::PerWorld<Engine::Ref<ScoresManager>> ScoresManager::_instance{
    Engine::Ref<ScoresManager>(ResetUtility::Register<ScoresManager, ScoresManager*>(
        "Instance", [] { return static_cast<ScoresManager*>(nullptr); }))};
Engine::PerWorld<ScoresManager::ScoresEvent> ScoresManager::_scoresUpdatedOnServer =
    ResetUtility::Register<ScoresManager, ScoresManager::ScoresEvent>("ScoresUpdatedOnServer");

VT_DESCRIBE(ScoresManager) {
    t.Property<&ScoresManager::GetForReset, &ScoresManager::SetForReset>("Instance").Private();
    t.Field<&ScoresManager::_scoresUpdatedOnServer>("ScoresUpdatedOnServer").Private();
}

// The methods listed as ServerOnly or ClientOnly are the ones that open with ServerGuard or
// ClientGuard on the same member pointer. Keep both sides in step when you add or rename a guarded
// method.
VT_NETWORK_DESCRIBE(ScoresManager, Engine::NetworkBehaviour) {
    t.ClientRpc("RpcMatchRankingsUpdated", &ScoresManager::RpcMatchRankingsUpdated);
    t.ClientRpc("RpcTriggerGameOverEventsForAllClients", &ScoresManager::RpcTriggerGameOverEventsForAllClients);
    t.ClientRpc("RpcTriggerGameOverEvents", &ScoresManager::RpcTriggerGameOverEvents);
    t.ServerOnly(&ScoresManager::GetHasWinner, "bool VT::ScoresManager::GetHasWinner()");
    t.ServerOnly(&ScoresManager::AddPlayer, "void VT::ScoresManager::AddPlayer(VT::Player*)");
    t.ServerOnly(&ScoresManager::AddToListPlayer, "void VT::ScoresManager::AddToListPlayer(VT::Player*)");
    t.ServerOnly(&ScoresManager::PlayerDied, "void VT::ScoresManager::PlayerDied(DeathData)");
    t.ServerOnly(&ScoresManager::SetRatingDelta, "void VT::ScoresManager::SetRatingDelta(VT::Player*)");
    t.ServerOnly(&ScoresManager::SetBotRatingDelta, "void VT::ScoresManager::SetBotRatingDelta(VT::Player*)");
    t.ServerOnly(&ScoresManager::UpdateScores, "void VT::ScoresManager::UpdateScores(VT::Player*, bool)");
    t.ServerOnly(&ScoresManager::UpdatePlayer,
                 "VT::ScoresManager::PlayerScore VT::ScoresManager::UpdatePlayer(VT::Player*, bool)");
    t.ServerOnly(&ScoresManager::UpdateTopList, "void VT::ScoresManager::UpdateTopList()");
    t.ServerOnly(&ScoresManager::OnGamePreFinishedOnServer, "void VT::ScoresManager::OnGamePreFinishedOnServer()");
    t.ServerOnly(&ScoresManager::OnGameFinishedOnServer, "void VT::ScoresManager::OnGameFinishedOnServer()");
    t.ServerOnly(&ScoresManager::PlayerReconnected, "void VT::ScoresManager::PlayerReconnected(VT::PlayerController*)");
    t.ClientOnly(&ScoresManager::TriggerGameOverEvents,
                 "Engine::Task<> VT::ScoresManager::TriggerGameOverEvents(uint, uint, std::string, int, bool)");
}

namespace {
// Null when the avatar has no agent or one of another kind; callers then count zero kills and zero
// health or skip the step.
DamageAgent* AgentOf(const Player& avatar) {
    return dynamic_cast<DamageAgent*>(avatar.DamageAgent.Get());
}

DamageAgentStatistics* StatisticsOf(const Player& avatar) {
    return dynamic_cast<DamageAgentStatistics*>(avatar.DamageAgentStatistics.Get());
}

// The avatar's own record of its final death, which a client reads when it comes back after it.
void RecordKiller(Player& avatar, std::uint32_t killerId, std::string_view abilityName) {
    if (auto* stats = avatar.GetComponent<Gameplay::Model::PlayerStats>()) {
        stats->KillerID = killerId;
        stats->KillerAbilityName.assign(abilityName);
    }
}

// Accepts null, so a killer that can no longer be found simply counts as zero kills.
std::int32_t KillsOf(const Player* avatar) {
    DamageAgent* agent = avatar ? AgentOf(*avatar) : nullptr;
    return agent ? agent->KillCount.Get() : 0;
}

// The session's avatars into the caller's list (emptied first), whose room serves the next call.
void AllAvatars(GameSession& session, std::vector<Player*>& avatars) {
    avatars.clear();
    for (SessionAvatar* avatar : session.SessionPlayers().AllPlayers()) {
        if (auto* player = dynamic_cast<Player*>(avatar)) {
            avatars.push_back(player);
        }
    }
}

// std::stable_sort's order without its temporary buffer, which it would allocate at each death: the field is a
// match's few avatars.
template <class Less> void StableSort(std::vector<Player*>& field, Less less) {
    for (std::size_t i = 1; i < field.size(); ++i) {
        Player* moving = field[i];
        std::size_t at = i;
        for (; at > 0 && less(moving, field[at - 1]); --at) {
            field[at] = field[at - 1];
        }
        field[at] = moving;
    }
}

// Returns a list of its own, for callers that must not disturb the shared _field or _finishers.
std::vector<Player*> AllAvatars(GameSession& session) {
    std::vector<Player*> avatars;
    AllAvatars(session, avatars);
    return avatars;
}

// The clamp comes before the cast: a rating of -15 becomes 0, where a bare cast to unsigned would
// make it an enormous number and distort the formulas.
std::uint64_t RatingOf(const Player& avatar) {
    return static_cast<std::uint64_t>(std::max(0, avatar.Rating.Get()));
}

bool IsTeamBattle(std::int32_t type) {
    return type == GameModeType::Team;
}

// The kinds ranked by place and health: free-for-all, the local tutorial and the duels.
bool IsRankedOneByOne(std::int32_t type) {
    return type == GameModeType::Deathmatch || type == GameModeType::LocalTutorial || GameModeType::IsDuel(type);
}

// Copies the values that change during the match; identity fields such as the nickname and level
// are set once in the constructor. Without a statistics component Damage and Heal keep their
// earlier values, while missing cards or runes empty their lists.
void FillFromAvatar(ScoresManager::PlayerScore& score, Player& avatar) {
    DamageAgent* agent = AgentOf(avatar);
    score.Amulets = agent ? agent->KillCount.Get() : 0;
    if (DamageAgentStatistics* statistics = StatisticsOf(avatar)) {
        score.Damage = statistics->DamageDealed();
        // Blocked damage counts as healing: 300 restored by the avatar, 120 blocked and 30 of
        // other healing give 450.
        score.Heal = statistics->HealthRestoredByMe() + statistics->BlockedDamage() + statistics->OtherHealthRestored();
    }
    score.Rating = avatar.Rating;
    auto* deck = avatar.GetComponent<Gameplay::Model::PlayerAttackBehaviour>();
    // Assigned in place: a score refreshed at each death keeps its lists' room.
    if (deck) {
        score.UsedCards.assign(deck->CardsIds.begin(), deck->CardsIds.end());
        score.UsedCardsLevels.assign(deck->CardsLevels.begin(), deck->CardsLevels.end());
    } else {
        score.UsedCards.clear();
        score.UsedCardsLevels.clear();
    }
    // The rune source is an optional service that may also return null for an avatar; both cases
    // end in an empty list.
    const auto& runes = ScoresServices::Current().CollectedRunes;
    if (const std::vector<std::string>* collected = runes ? runes(avatar) : nullptr) {
        score.CollectedRunes.assign(collected->begin(), collected->end());
    } else {
        score.CollectedRunes.clear();
    }
}
} // namespace

// The rooms are reserved before the first fill, so that the assigns in later refreshes can reuse
// them. The rating deltas, super spells and gold are not set here; Refresh adds them.
ScoresManager::PlayerScore::PlayerScore(Player& avatar)
    : PlayerId(avatar.AsNetId()), IsBot(avatar.IsBot()), AvatarId(avatar.AvatarId), Nickname(avatar.Nickname()),
      Level(avatar.Level()), LeagueNumber(avatar.LeagueNumber), LeagueStage(avatar.LeagueStageId) {
    // A kill's refresh copies the avatar's captures into this room.
    CollectedRunes.reserve(Gameplay::Model::PlayerStats::KeptRunes);
    SuperSpells.reserve(ScoresServices::KeptSuperSpells);
    FillFromAvatar(*this, avatar);
}

std::string ScoresManager::PlayerScore::ToString() const {
    return std::to_string(PlayerId) + " : PlayerScore";
}

// The first manager to wake becomes the instance, and a later one leaves it in place. OnDestroy
// mirrors this by clearing the slot just when it holds this object.
void ScoresManager::Awake() {
    if (!_instance->Get()) {
        *_instance = this;
    }
}

void ScoresManager::Start() {
    StartCoroutine(StartUp());
}

// Runs as a coroutine because the session may not exist yet when Start is called. Until it does,
// nothing is subscribed and no avatar event reaches this manager.
Engine::Task<> ScoresManager::StartUp() {
    Engine::WaitUntil session([] { return GameSession::Instance() != nullptr; });
    co_await session;
    if (!isServer()) {
        co_return;
    }
    // Remembered so that OnDestroy can tell whether there is anything to undo, without asking for
    // the network role again during teardown.
    _wasServer = true;
    SessionAvatar::OnPlayerCreated().Subscribe({this, &ScoresManager::OnPlayerCreated});
    PlayerController::OnPlayerReconnected().Subscribe({this, &ScoresManager::PlayerReconnected});
    PlayerController::OnPlayerControllerDestroyedOnServer().Subscribe({this, &ScoresManager::RecordControllerGone});
    // The session is kept in a Ref so that OnDestroy unsubscribes from this very session, and
    // skips it if it has already been destroyed, whatever Instance() returns by then.
    _subscribedSession = GameSession::Instance();
    _subscribedSession->OnGamePreFinishedOnServer.Subscribe({this, &ScoresManager::OnGamePreFinishedOnServer});
    _subscribedSession->OnGameFinishedOnServer.Subscribe({this, &ScoresManager::OnGameFinishedOnServer});
    // The first death reads the rewards and the rating balance: parse them now, not in the fight's frame.
    MetaRegistryData::BattleRewardData();
    MetaRegistryData::RatingServerData();
    MetaRegistryData::TeamRatingServerData();
}

// The subscriptions hold a raw pointer to this object, so each one made in StartUp or AddPlayer
// must be removed here, or a later event would call into a destroyed manager. Agents that are
// already gone read as null and are skipped. Any new Subscribe needs its counterpart here.
void ScoresManager::OnDestroy() {
    if (_wasServer) {
        SessionAvatar::OnPlayerCreated().Unsubscribe({this, &ScoresManager::OnPlayerCreated});
        PlayerController::OnPlayerReconnected().Unsubscribe({this, &ScoresManager::PlayerReconnected});
        PlayerController::OnPlayerControllerDestroyedOnServer().Unsubscribe(
            {this, &ScoresManager::RecordControllerGone});
        if (GameSession* session = _subscribedSession.Get()) {
            session->OnGamePreFinishedOnServer.Unsubscribe({this, &ScoresManager::OnGamePreFinishedOnServer});
            session->OnGameFinishedOnServer.Unsubscribe({this, &ScoresManager::OnGameFinishedOnServer});
        }
        for (auto& [id, agent] : _listened) {
            if (ADamageAgent* live = agent.Get()) {
                live->OnDied.Unsubscribe({this, &ScoresManager::PlayerDied});
            }
        }
        _listened.clear();
        for (auto& [id, agent] : _recorded) {
            if (DamageAgent* live = agent.Get()) {
                live->OnDied.Unsubscribe({this, &ScoresManager::RecordDeath});
                live->OnKnockDown.Unsubscribe({this, &ScoresManager::RecordKnockDown});
                live->DamageStatistic.Unsubscribe({this, &ScoresManager::RecordDamage});
            }
        }
        _recorded.clear();
    }
    if (_instance->Get() == this) {
        *_instance = nullptr;
    }
}

// Returns -1 without a session. That is neither a team battle nor the local tutorial, so callers
// must be ready for a type that fits no branch.
std::int32_t ScoresManager::LocalGameModeType() const {
    GameSession* session = GameSession::Instance();
    return session ? session->LocalGameModeType.Get() : -1;
}

const KnownPlayers* ScoresManager::GetKnownPlayers() const {
    GameSession* session = GameSession::Instance();
    return session ? &session->GetKnownPlayers() : nullptr;
}

bool ScoresManager::GetHasWinner() {
    if (!ServerGuard(&ScoresManager::GetHasWinner)) {
        return false;
    }
    GameSession* session = GameSession::Instance();
    return session && session->HasWinner();
}

// Session avatars that are not a Player are left out of the scores altogether.
void ScoresManager::OnPlayerCreated(SessionAvatar* avatar) {
    if (auto* player = dynamic_cast<Player*>(avatar)) {
        AddPlayer(player);
    }
}

// Sets up two separate sets of listeners. PlayerDied drives places and game-over screens and is
// left off in the hard tutorial; the Record handlers feed _records and are attached regardless of
// it. The avatar's score row is added in between.
void ScoresManager::AddPlayer(Player* avatar) {
    if (!ServerGuard(&ScoresManager::AddPlayer) || !avatar) {
        return;
    }
    // On the device that runs the hard tutorial with its own avatar (a host; its avatar may not have
    // claimed Player.My yet when the avatars are made), deaths are not counted.
    Profile* profiles = Profile::Instance();
    const bool hardTutorial = (Player::My() || isClient()) && profiles && profiles->CurrentProfile() &&
                              profiles->CurrentProfile()->HardTutorialIsActive();
    if (!hardTutorial && avatar->DamageAgent) {
        avatar->DamageAgent->OnDied.Subscribe({this, &ScoresManager::PlayerDied});
        _listened[avatar->AsNetId()] = avatar->DamageAgent;
        // Creates the killer entry now, with room for the ability name, so that a death merely
        // fills it in. Until then Known stays false and KillerOf reports no killer.
        KillerEntry(avatar->AsNetId());
    }
    AddToListPlayer(avatar);
    GameSession* session = GameSession::Instance();
    // One more than the list's size, in case the new avatar has not been added to the session's
    // list yet.
    const std::size_t avatars = (session ? session->SessionPlayers().AllPlayers().size() : 0) + 1;
    // The map check keeps an avatar announced twice from being subscribed twice, which would count
    // its damage and deaths double.
    if (DamageAgent* agent = AgentOf(*avatar); agent && !_recorded.contains(avatar->AsNetId())) {
        agent->OnDied.Subscribe({this, &ScoresManager::RecordDeath});
        agent->OnKnockDown.Subscribe({this, &ScoresManager::RecordKnockDown});
        agent->DamageStatistic.Subscribe({this, &ScoresManager::RecordDamage});
        _recorded[avatar->AsNetId()] = agent;
        _records.Add(avatar->AsNetId(), std::max<std::size_t>(avatars, 8));
    }
    // The deaths' lists hold one entry per avatar: their room grows as avatars come, not in the fight.
    if (_field.capacity() < avatars) {
        // Room at least doubles when it grows: with capacity 8 and 9 avatars it becomes 16, so a
        // run of joins does not reallocate each time. _field's capacity stands for the other six
        // lists, which are reserved together with it.
        const std::size_t room = std::max<std::size_t>(2 * _field.capacity(), avatars);
        _field.reserve(room);
        _ratings.reserve(room);
        _enemyRatings.reserve(room);
        _finishers.reserve(room);
        _ranking.reserve(room);
        _scoreKeys.reserve(room);
        _processedPlayers.reserve(room);
    }
}

// Keeps one row per avatar: a known one is refreshed in place, a new one appended. The local
// tutorial has no rows, nor do bots whose AI controller is idle at this moment.
void ScoresManager::AddToListPlayer(Player* avatar) {
    if (!ServerGuard(&ScoresManager::AddToListPlayer) || !avatar) {
        return;
    }
    if (LocalGameModeType() == GameModeType::LocalTutorial ||
        (avatar->IsBot() && avatar->AiController && avatar->AiController->IsIdle)) {
        return;
    }
    if (PlayerScore* score = FindScore(avatar)) {
        *score = UpdatePlayer(avatar, false);
        return;
    }
    _playerScoreMap.emplace_back(avatar, PlayerScore(*avatar));
}

// A linear search by identity, cheap for one match's avatars. The pointer leads into
// _playerScoreMap, so do not keep it across an emplace_back. Null means the avatar has no row.
ScoresManager::PlayerScore* ScoresManager::FindScore(const Player* avatar) {
    for (auto& [key, score] : _playerScoreMap) {
        if (key.Get() == avatar) {
            return &score;
        }
    }
    return nullptr;
}

const ScoresManager::PlayerScore* ScoresManager::ScoreOf(const Player* avatar) const {
    // The const_cast is sound because FindScore changes nothing, and the result is handed out as
    // const again.
    return const_cast<ScoresManager*>(this)->FindScore(avatar);
}

// Gives id 0 and an empty name both for an unknown avatar and for one that has an entry but has
// not finally died.
std::pair<std::uint32_t, std::string> ScoresManager::KillerOf(std::uint32_t playerId) const {
    const Killer* found = SortedVector::Find(_killers, playerId, &Killer::TargetId);
    if (!found || !found->Known) {
        return {};
    }
    return {found->AttackerId, found->AbilityName};
}

// Looks the entry up by TargetId in the sorted _killers and calls unseen to build it when missing.
// The reference leads into that container, so finish with it before another entry can be inserted.
ScoresManager::Killer& ScoresManager::KillerEntry(std::uint32_t targetId) {
    const auto unseen = [targetId] {
        constexpr std::size_t KeptNameLength = 64;
        Killer killer;
        killer.TargetId = targetId;
        killer.AbilityName.reserve(KeptNameLength);
        return killer;
    };
    return SortedVector::FindOrInsert(_killers, targetId, &Killer::TargetId, unseen).first;
}

// Handles an avatar's final death; one with lives left returns early and changes neither the
// counter nor its place. The steps build on each other: the rating change needs the place, the
// score copies the rating change, and the RPC carries the place.
void ScoresManager::PlayerDied(const DeathData& data) {
    if (!ServerGuard(&ScoresManager::PlayerDied)) {
        return;
    }
    Player* avatar = Player::GetPlayerByNetID(data.TargetId);
    GameSession* session = GameSession::Instance();
    if (!avatar || !session || (avatar->DamageAgent && avatar->DamageAgent->LifesLeft() >= 1)) {
        return;
    }
    ++_deadCounter;
    const bool teamBattle = IsTeamBattle(LocalGameModeType());
    if (teamBattle) {
        // In a team battle the fallen get place 1 for now. OnGamePreFinishedOnServer raises the
        // winners to 0 and computes the rating changes, which depend on the side that won.
        avatar->Place = 1;
    } else {
        // Places count from 0. With 10 avatars the first to fall gets 10 - 1 = 9 and the ninth
        // gets 10 - 9 = 1, which leaves 0 for the last one standing.
        avatar->Place = static_cast<std::int32_t>(session->SessionPlayers().AllPlayers().size()) - _deadCounter;
        SetRatingDelta(avatar);
    }
    Killer& killer = KillerEntry(data.TargetId);
    killer.AttackerId = data.AttackerId;
    killer.AbilityName.assign(data.AbilityName);
    killer.Known = true;
    RecordKiller(*avatar, data.AttackerId, data.AbilityName);
    if (!teamBattle) {
        // This refresh is the one that freezes the fallen avatar's score, so its place and rating
        // change must be final by now.
        UpdateScores(avatar, false);
    }
    UpdateTopList();
    SendRpc(&ScoresManager::RpcTriggerGameOverEvents, data.TargetId, data.AttackerId, data.AbilityName,
            data.AttackerKillCount, GetHasWinner(), avatar->Place.Get());
    // A final death is counted once: with the listener gone, a repeated OnDied from this avatar
    // cannot raise _deadCounter and shift the places of the others.
    if (const auto listened = _listened.find(data.TargetId); listened != _listened.end()) {
        if (ADamageAgent* agent = listened->second.Get()) {
            agent->OnDied.Unsubscribe({this, &ScoresManager::PlayerDied});
        }
        _listened.erase(listened);
    }
}

// Unlike PlayerDied, this does not look at the lives left and stays subscribed, so a death
// followed by a return is recorded too. The attacker is credited with the target's full health.
void ScoresManager::RecordDeath(const DeathData& data) {
    Player* target = Player::GetPlayerByNetID(data.TargetId);
    if (!target || !isServer()) {
        return;
    }
    if (const DamageAgent* agent = AgentOf(*target)) {
        _records.Credit(data.AttackerId, data.TargetId, agent->FullHealth.Get());
    }
    GameSession* session = GameSession::Instance();
    const GameMode* mode = session ? session->GetGameMode() : nullptr;
    // The lifetime is match time elapsed in whole seconds: a 300 second match with 182.4 left
    // gives 117.6, cut to 117. Without a game mode it is 0.
    const float lifetime = mode ? std::trunc(mode->FullGameDuration() - session->RemainGameDuration.Get()) : 0.0F;
    _records.Died(data.TargetId, target->HasPlayerController(), lifetime);
}

// A knock-down earns the attacker the same credit as a death, but no death is recorded for the
// target.
void ScoresManager::RecordKnockDown(const DeathData& data) {
    Player* target = Player::GetPlayerByNetID(data.TargetId);
    const DamageAgent* agent = target ? AgentOf(*target) : nullptr;
    if (agent && isServer()) {
        _records.Credit(data.AttackerId, data.TargetId, agent->FullHealth.Get());
    }
}

// Damage from the zone is left out, as it is no attacker's doing. The unnamed parameters are there
// to match the event's signature.
void ScoresManager::RecordDamage(std::uint32_t targetId, std::uint32_t attackerId, std::int32_t, std::int32_t dealt,
                                 bool fromZone, std::string) {
    if (!fromZone && isServer()) {
        _records.Damage(attackerId, targetId, dealt);
    }
}

// Finds the avatar through the user id, compared without regard to case. A controller without an
// id is ignored, and bots are skipped even if their id matches.
void ScoresManager::RecordControllerGone(PlayerController* controller) {
    GameSession* session = GameSession::Instance();
    if (!controller || !session || !controller->HasUserId()) {
        return;
    }
    for (SessionAvatar* avatar : session->SessionPlayers().AllPlayers()) {
        if (auto* player = dynamic_cast<Player*>(avatar);
            player && !player->IsBot() && Engine::EqualsIgnoreCase(player->UserId(), controller->UserId())) {
            _records.Disconnected(player->AsNetId());
        }
    }
}

// Requires the result to be known: the team formula reads HasWon and the one for single players
// reads Place, so set these before the call. It overwrites _field and the rating lists, so a
// caller must not be looping over them.
void ScoresManager::SetRatingDelta(Player* avatar) {
    if (!ServerGuard(&ScoresManager::SetRatingDelta)) {
        return;
    }
    GameSession* session = GameSession::Instance();
    if (!avatar || !session) {
        return;
    }
    std::vector<Player*>& field = _field;
    AllAvatars(*session, field);
    std::optional<std::int32_t> change;
    if (IsTeamBattle(LocalGameModeType())) {
        std::vector<std::uint64_t>& team = _ratings;
        std::vector<std::uint64_t>& enemies = _enemyRatings;
        team.clear();
        enemies.clear();
        // The field includes the avatar itself, so its own rating is part of the lists handed to
        // the formulas.
        for (Player* other : field) {
            (Team::Same(avatar, other) ? team : enemies).push_back(RatingOf(*other));
        }
        change = Requests::Formulas::CalculateTeamRatingDelta(avatar->HasWon(), RatingOf(*avatar), team, enemies);
    } else {
        std::vector<std::uint64_t>& ratings = _ratings;
        ratings.clear();
        for (Player* other : field) {
            ratings.push_back(RatingOf(*other));
        }
        change = Requests::Formulas::CalculateRateChange(RatingOf(*avatar), avatar->Place, ratings);
    }
    // When the formula yields no value, the avatar keeps the delta it had.
    if (change) {
        avatar->RatingDelta = *change;
    }
    SetBotRatingDelta(avatar);
}

// Does nothing for bots, or when the delta service or the known players are missing;
// BotRatingDelta then stays as it was.
void ScoresManager::SetBotRatingDelta(Player* avatar) {
    if (!ServerGuard(&ScoresManager::SetBotRatingDelta) || !avatar || avatar->IsBot()) {
        return;
    }
    const auto& delta = ScoresServices::Current().GetRatingScoreDelta;
    const KnownPlayers* known = GetKnownPlayers();
    if (!delta || !known) {
        return;
    }
    // Bots are counted among the session's known players rather than its avatars, so the number
    // does not depend on which avatars exist right now.
    const auto bots = std::count_if(known->begin(), known->end(), [](const auto& player) { return player->IsBot; });
    avatar->BotRatingDelta = delta(*avatar, static_cast<std::int32_t>(bots));
}

// Settles places and ratings before the final rankings and windows go out. In the modes ranked one
// by one the fallen got their rating change when they died, so just the winner is still missing
// one.
void ScoresManager::OnGamePreFinishedOnServer() {
    if (!ServerGuard(&ScoresManager::OnGamePreFinishedOnServer)) {
        return;
    }
    GameSession* session = GameSession::Instance();
    if (!session) {
        return;
    }
    const std::int32_t type = LocalGameModeType();
    // Apart from _field, which each SetRatingDelta below fills again.
    std::vector<Player*>& field = _finishers;
    AllAvatars(*session, field);
    if (IsTeamBattle(type)) {
        // A separate pass, so the places are final for the whole field before any rating change is
        // computed.
        for (Player* avatar : field) {
            if (avatar->HasWon()) {
                avatar->Place = 0;
            }
        }
        for (Player* avatar : field) {
            SetRatingDelta(avatar);
        }
        // Forced, because in a team battle the rating changes are new for the fallen as well, and
        // an unforced refresh could skip them as already processed.
        UpdateScores(nullptr, true);
        return;
    }
    if (IsRankedOneByOne(type)) {
        const auto winner = std::find_if(field.begin(), field.end(), [](Player* avatar) { return avatar->HasWon(); });
        if (winner != field.end()) {
            SetRatingDelta(*winner);
        }
    }
    // Not forced: the fallen keep the score frozen at their death, while those still alive get
    // their last refresh.
    UpdateScores(nullptr, false);
}

// Sends the final ranking first, then the event that opens the windows, and last hands a report to
// the sink if one is set. It relies on OnGamePreFinishedOnServer having settled the scores.
void ScoresManager::OnGameFinishedOnServer() {
    if (!ServerGuard(&ScoresManager::OnGameFinishedOnServer)) {
        return;
    }
    UpdateTopList();
    SendRpc(&ScoresManager::RpcTriggerGameOverEventsForAllClients, GetHasWinner());
    if (const MatchResultsReport::Sink& report = MatchResultsReport::Current()) {
        report(MatchResultsReport::Build(*this, LocalGameModeType(), Engine::SceneManager::GetActiveScene().name()));
    }
}

// Refreshes the stored rows in place, then tells listeners. The target is the avatar whose death
// caused the update, or null at the end of the match, so a subscriber must accept null.
void ScoresManager::UpdateScores(Player* target, bool force) {
    if (!ServerGuard(&ScoresManager::UpdateScores)) {
        return;
    }
    // Walks a copy of the keys and looks each row up again, so the loop does not rest on iterators
    // into the map while services are called. Avatars destroyed meanwhile read as null and are
    // skipped.
    _scoreKeys.clear();
    for (const auto& entry : _playerScoreMap) {
        _scoreKeys.push_back(entry.first);
    }
    for (const auto& key : _scoreKeys) {
        if (Player* avatar = key.Get()) {
            if (PlayerScore* stored = FindScore(avatar)) {
                Refresh(*stored, *avatar, force);
            } else {
                UpdatePlayer(avatar, force);
            }
        }
    }
    if (!ScoresUpdatedOnServer().Empty()) {
        ScoresUpdatedOnServer().Invoke(target, _playerScoreMap);
    }
}

// Works on a copy and returns it; storing the result is up to the caller. A null avatar gives an
// empty score.
ScoresManager::PlayerScore ScoresManager::UpdatePlayer(Player* avatar, bool force) {
    if (!ServerGuard(&ScoresManager::UpdatePlayer) || !avatar) {
        return {};
    }
    const PlayerScore* stored = FindScore(avatar);
    PlayerScore score = stored ? *stored : PlayerScore(*avatar);
    Refresh(score, *avatar, force);
    return score;
}

// Brings a row up to date. A fallen avatar is let through once, which notes its id in
// _processedPlayers; later calls return at once, so its result stays as it was at death. A forced
// call goes past this test and leaves the list alone.
void ScoresManager::Refresh(PlayerScore& score, Player& avatar, bool force) {
    if (!avatar.IsAlive() && !force) {
        if (std::find(_processedPlayers.begin(), _processedPlayers.end(), score.PlayerId) != _processedPlayers.end()) {
            return;
        }
        _processedPlayers.push_back(score.PlayerId);
    }
    FillFromAvatar(score, avatar);
    score.RatingDelta = avatar.RatingDelta;
    score.BotRatingDelta = avatar.BotRatingDelta;
    // Without the service the list is left untouched; with it, an avatar that has no spells gets
    // an empty one.
    const auto& superSpells = ScoresServices::Current().SuperSpells;
    if (superSpells) {
        // Copied into the score's own room: a kill refreshes every score.
        if (const std::vector<std::string>* spells = superSpells(score.PlayerId)) {
            score.SuperSpells.assign(spells->begin(), spells->end());
        } else {
            score.SuperSpells.clear();
        }
    }
    // Reset first, so an avatar without a known profile, such as one whose user id has no match,
    // ends with zero and not with an earlier amount.
    score.Gold = 0;
    score.Bonus = 0;
    std::shared_ptr<ProfileModel> profile;
    if (const KnownPlayers* known = GetKnownPlayers()) {
        for (const auto& player : *known) {
            if (player->UserId == avatar.UserId()) {
                profile = player->Profile();
                break;
            }
        }
    }
    if (const auto gold = profile ? BattleRewardSystem::GoldFor(*profile, avatar, IsTeamBattle(LocalGameModeType()),
                                                                DateTime::UtcNow())
                                  : std::nullopt) {
        score.Gold = gold->Gold;
        score.Bonus = gold->Bonus;
    }
}

// Lays the avatars out in fixed slots, winners from 0 and losers from 3. Winners 11 and 12 against
// 21 and 22 give 11, 12, 0, 21, 22, with 0 marking an empty slot. Before the match is finished and
// has a winner, the slots are all zero.
std::vector<std::uint32_t> ScoresManager::TeamRanking() {
    std::vector<std::uint32_t> slots(TeamRankingSlots, 0);
    GameSession* session = GameSession::Instance();
    if (!session || !session->IsGameFinished()) {
        return slots;
    }
    const std::vector<Player*> field = AllAvatars(*session);
    if (std::none_of(field.begin(), field.end(), [](Player* avatar) { return avatar->HasWon(); })) {
        return slots;
    }
    std::size_t winners = 0, losers = 3;
    for (Player* avatar : field) {
        std::size_t& counter = avatar->HasWon() ? winners : losers;
        slots[std::min<std::size_t>(counter, TeamRankingSlots - 1)] = avatar->AsNetId();
        ++counter;
    }
    return slots;
}

// Ranks the field by the final places once the match is finished, and by the state of the fight
// before that. The result refers to _ranking, which the next call overwrites, and _field is
// refilled on the way.
const std::vector<std::uint32_t>& ScoresManager::FreeForAllRanking() {
    GameSession* session = GameSession::Instance();
    std::vector<Player*>& field = _field;
    field.clear();
    if (session) {
        AllAvatars(*session, field);
    }
    if (session && session->IsGameFinished()) {
        StableSort(field, [](Player* a, Player* b) { return a->Place.Get() < b->Place.Get(); });
    } else {
        struct Keys {
            bool Alive;
            std::int32_t Health, Place, Kills, Damage;
        };
        auto keysOf = [](Player* avatar) {
            DamageAgent* agent = AgentOf(*avatar);
            DamageAgentStatistics* statistics = StatisticsOf(*avatar);
            return Keys{avatar->IsAlive(), agent ? agent->RemainHealth.Get() : 0, avatar->Place,
                        agent ? agent->KillCount.Get() : 0, statistics ? statistics->DamageDealed() : 0};
        };
        // The first difference decides: alive before fallen, more health, lower place, more kills,
        // more damage. An avatar alive with 5 health thus ranks above a fallen one with ten kills,
        // and two fallen ones with equal health are ordered by place.
        StableSort(field, [&](Player* a, Player* b) {
            const Keys x = keysOf(a), y = keysOf(b);
            if (x.Alive != y.Alive) {
                return x.Alive;
            }
            if (x.Health != y.Health) {
                return x.Health > y.Health;
            }
            if (x.Place != y.Place) {
                return x.Place < y.Place;
            }
            if (x.Kills != y.Kills) {
                return x.Kills > y.Kills;
            }
            return x.Damage > y.Damage;
        });
    }
    std::vector<std::uint32_t>& ids = _ranking;
    ids.clear();
    for (Player* avatar : field) {
        ids.push_back(avatar->AsNetId());
    }
    return ids;
}

void ScoresManager::UpdateTopList() {
    if (!ServerGuard(&ScoresManager::UpdateTopList)) {
        return;
    }
    const std::int32_t type = LocalGameModeType();
    if (IsTeamBattle(type)) {
        SendRpc(&ScoresManager::RpcMatchRankingsUpdated, TeamRanking());
    } else if (IsRankedOneByOne(type)) {
        SendRpc(&ScoresManager::RpcMatchRankingsUpdated, FreeForAllRanking());
    } else {
        // Also reached with type -1, when there is no session; clients then keep the last ranking
        // they received.
        KLogger::LogError("unknown game mode " + std::to_string(type) + ": no ranking list is sent");
    }
}

// Repeats the game-over message for a player who returns after the avatar has fallen, since the
// first one may have been missed. An avatar still alive needs nothing from here.
void ScoresManager::PlayerReconnected(PlayerController* controller) {
    if (!ServerGuard(&ScoresManager::PlayerReconnected) || !controller) {
        return;
    }
    GameSession* session = GameSession::Instance();
    if (!session || !session->SessionPlayers().IsReady()) {
        return;
    }
    auto* avatar = dynamic_cast<Player*>(session->SessionPlayers().GetPlayer(controller->UserId()));
    if (!avatar || avatar->IsAlive()) {
        return;
    }
    UpdateTopList();
    // The killer and ability come from the entry written at the death, but the kill count is read
    // now, so it can be higher than it was then, or 0 if the killer is gone.
    const auto [killerId, abilityName] = KillerOf(avatar->AsNetId());
    SendRpc(&ScoresManager::RpcTriggerGameOverEvents, avatar->AsNetId(), killerId, abilityName,
            KillsOf(Player::GetPlayerByNetID(killerId)), GetHasWinner(), avatar->Place.Get());
}

void ScoresManager::RpcMatchRankingsUpdated(std::vector<std::uint32_t> placeList) {
    MatchRankingsUpdated.Invoke(std::move(placeList));
}

void ScoresManager::RpcTriggerGameOverEventsForAllClients(bool hasWinner) {
    GameSession* session = GameSession::Instance();
    if (!session) {
        return;
    }
    // Runs the event once per avatar, each named as its own killer. The viewer's own avatar opens
    // its result window, and the one with place 0 lets a viewer who fell earlier see the champion.
    for (Player* avatar : AllAvatars(*session)) {
        StartCoroutine(TriggerGameOverEvents(avatar->AsNetId(), avatar->AsNetId(), "", KillsOf(avatar), hasWinner));
    }
}

void ScoresManager::RpcTriggerGameOverEvents(std::uint32_t playerId, std::uint32_t killerId, std::string abilityName,
                                             std::int32_t killerKillCount, bool hasWinner, std::int32_t place) {
    if (Player* fallen = Player::GetPlayerByNetID(playerId)) {
        // Set before the coroutine starts, because TriggerGameOverEvents looks for place 0 to
        // recognise the champion.
        fallen->Place = place;
        // Must come before the call below, which moves abilityName away.
        RecordKiller(*fallen, killerId, abilityName);
    }
    StartCoroutine(TriggerGameOverEvents(playerId, killerId, std::move(abilityName), killerKillCount, hasWinner));
}

// Waits for the reward system to exist, asks for the reward and resumes when it reports it taken,
// so a window opened afterwards can show the result.
Engine::Task<> ScoresManager::TakeReward(Player* my) {
    Engine::WaitUntil system([] { return BattleRewardSystem::Instance() != nullptr; });
    co_await system;
    Engine::Ref<BattleRewardSystem> rewards = BattleRewardSystem::Instance();
    rewards->TakeReward(my);
    Engine::WaitUntil taken([rewards] { return rewards && rewards->RewardTaken(); });
    co_await taken;
}

// Chooses what this client shows for one fallen or finished avatar. The parameters are taken by
// value because the coroutine suspends, and a reference could outlive the caller's string. The two
// flags limit the game-over window and the champion view to one showing each, however many events
// arrive.
Engine::Task<> ScoresManager::TriggerGameOverEvents(std::uint32_t playerId, std::uint32_t killerId,
                                                    std::string abilityName, std::int32_t killerKillCount,
                                                    bool hasWinner) {
    if (!ClientGuard(&ScoresManager::TriggerGameOverEvents)) {
        co_return;
    }
    // Checked before the wait below, which would hold a spectator for as long as it has no avatar
    // of its own. A spectator sees just the champion, once, and only when there is a winner.
    if (PlayerController::Spectator()) {
        Player* killer = Player::GetPlayerByNetID(killerId);
        if (!hasWinner || _gameOverWindowShowed || _championShowed || !killer || killer->Place.Get() != 0) {
            co_return;
        }
        _gameOverWindowShowed = true;
        _championShowed = true;
        ShowChampionToObserver.Invoke(killer, killerKillCount);
        co_return;
    }
    Engine::WaitUntil hasMy([] { return Player::My() != nullptr; });
    co_await hasMy;
    Engine::Ref<Player> my = Player::My();
    const bool mine = my->AsNetId() == playerId;
    if (IsTeamBattle(LocalGameModeType())) {
        if (!mine) {
            co_return;
        }
        // The team is still fighting, so the player goes on to watch it. The window flag stays
        // unset, which leaves the real result window for the end of the match.
        if (!hasWinner) {
            ShowTeamSpectator.Invoke(Player::GetPlayerByNetID(killerId), abilityName, killerKillCount);
            co_return;
        }
        if (_gameOverWindowShowed) {
            ShowMainMenu.Invoke();
            co_return;
        }
        // Set before the wait for the reward: a second event that arrives meanwhile finds the flag
        // and cannot open another window or take the reward again.
        _gameOverWindowShowed = true;
        co_await TakeReward(my.Get());
        // The killer is looked up by id after the wait, since a pointer fetched earlier could
        // belong to an avatar destroyed in the meantime.
        ShowTeamGameOverWindow.Invoke(Player::GetPlayerByNetID(killerId), abilityName, killerKillCount);
        co_return;
    }
    if (!mine) {
        Player* killer = Player::GetPlayerByNetID(killerId);
        // Someone else's event matters only to a player whose own window has already been shown.
        // The killer with place 0 is the champion, and _championShowed keeps repeated events from
        // showing it twice.
        if (hasWinner && _gameOverWindowShowed && !_championShowed && killer && killer->Place.Get() == 0) {
            _championShowed = true;
            ShowChampion.Invoke(killer, killerKillCount);
        }
        co_return;
    }
    // A repeated event for the own avatar leads to the main menu while the match is undecided.
    // With a winner it does nothing, as the champion view comes from the champion's own event.
    if (_gameOverWindowShowed) {
        if (!hasWinner) {
            ShowMainMenu.Invoke();
        }
        co_return;
    }
    _gameOverWindowShowed = true;
    co_await TakeReward(my.Get());
    ShowFFAGameOverWindow.Invoke(Player::GetPlayerByNetID(killerId), abilityName, killerKillCount);
}

} // namespace VT
