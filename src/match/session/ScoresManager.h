#pragma once

#include "engine/core/Ref.h"
#include "engine/net/NetworkBehaviour.h"
#include "engine/perworld/PerWorld.h"
#include "engine/reflect/HandlerList.h"
#include "engine/reflect/Reflect.h"
#include "engine/tasks/Task.h"
#include "match/session/KnownPlayer.h"
#include "match/session/MatchEventRecords.h"
#include "match/session/MatchPlayerRecords.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace VT {

class ADamageAgent;
namespace Gameplay::Model {
class DamageAgent;
}
class GameSession;
class Player;
class PlayerController;
class SessionAvatar;

// What the scores read of the parts of the match that keep their own books: the bot data handler's
// bot-rating change and the match statistics' runes and super spells. Empty members: nothing to read
// (no bot-rating change is written, no runes, no super spells).
struct ScoresServices {
    // The bot-rating change of a human avatar, given the number of bots among the known players.
    std::function<std::int32_t(Player& avatar, std::int32_t botsCount)> GetRatingScoreDelta;
    // The avatar's own list, read in place; null when it keeps none.
    std::function<const std::vector<std::string>*(Player& avatar)> CollectedRunes;
    // The super spells the avatar got, read in place; null when none is recorded for it.
    std::function<const std::vector<std::string>*(std::uint32_t playerId)> SuperSpells;
    // Room made ahead for an avatar's super spells, more than a match usually gives (one past them grows).
    static constexpr std::size_t KeptSuperSpells = 8;

    static ScoresServices& Current() { return *_current; }

private:
    static inline Engine::PerWorld<ScoresServices> _current;
};

// The match's scores. On the server it keeps a score per counted avatar, fixes each avatar's place and
// rating change when it is finally out and when the fight ends, sends the ranking list to every client and
// tells the clients when to run their game-over sequence; on a client it turns those calls into the events
// the game-over screens and the spectator view listen to. Places count from 0, the winner.
class ScoresManager : public Engine::NetworkBehaviour {
    VT_NETWORK_CLASS(ScoresManager);
    VT_REFLECTABLE(ScoresManager);

public:
    struct PlayerScore {
        std::uint32_t PlayerId = 0;
        bool IsBot = false;
        std::int32_t AvatarId = 0;
        std::string Nickname;
        std::int32_t Level = 0;
        std::int32_t RatingDelta = 0;
        std::int32_t BotRatingDelta = 0;
        std::int32_t Damage = 0;
        // Health restored, damage blocked and other health restored.
        std::int32_t Heal = 0;
        std::int32_t LeagueNumber = 0;
        std::int32_t LeagueStage = 0;
        // At the start of the match.
        std::int32_t Rating = 0;
        std::int32_t Gold = 0;
        std::int32_t Bonus = 0;
        // Kills.
        std::int32_t Amulets = 0;
        std::vector<std::string> UsedCards;
        std::vector<std::int32_t> UsedCardsLevels;
        std::vector<std::string> CollectedRunes;
        std::vector<std::string> SuperSpells;

        PlayerScore() = default;
        // Everything the avatar holds; the rating changes, gold, bonus and super spells stay empty.
        explicit PlayerScore(Player& avatar);
        // "<player id> : PlayerScore", for logs.
        std::string ToString() const;
    };
    using ScoreMap = std::vector<std::pair<Engine::Ref<Player>, PlayerScore>>;
    using ScoresEvent = Engine::Event<void(Player* target, const ScoreMap& scores)>;
    using WindowEvent = Engine::Event<void(Player* killer, std::string abilityName, std::int32_t killerKillCount)>;
    using ChampionEvent = Engine::Event<void(Player* champion, std::int32_t killCount)>;

    static constexpr std::size_t TeamRankingSlots = 6;

    // The live scores manager of this world; none when there is none.
    static ScoresManager* Instance() { return _instance->Get(); }
    // Server: the scores were refreshed (the target, or none for all).
    static ScoresEvent& ScoresUpdatedOnServer() { return *_scoresUpdatedOnServer; }

    // Client events.
    WindowEvent ShowTeamSpectator;
    WindowEvent ShowTeamGameOverWindow;
    WindowEvent ShowFFAGameOverWindow;
    ChampionEvent ShowChampion;
    ChampionEvent ShowChampionToObserver;
    Engine::Event<void()> ShowMainMenu;
    Engine::Event<void(std::vector<std::uint32_t> placeList)> MatchRankingsUpdated;

    // The session's mode type, -1 without a session.
    std::int32_t LocalGameModeType() const;
    const KnownPlayers* GetKnownPlayers() const;
    bool GameOverWindowShowed() const { return _gameOverWindowShowed; }
    bool ChampionShowed() const { return _championShowed; }

    // Server.
    bool GetHasWinner();
    void AddPlayer(Player* avatar);
    void AddToListPlayer(Player* avatar);
    void PlayerDied(const Gameplay::Model::DeathData& data);
    void SetRatingDelta(Player* avatar);
    void SetBotRatingDelta(Player* avatar);
    void UpdateScores(Player* target, bool force);
    PlayerScore UpdatePlayer(Player* avatar, bool force);
    void UpdateTopList();
    void OnGamePreFinishedOnServer();
    void OnGameFinishedOnServer();
    void PlayerReconnected(PlayerController* controller);
    // The stored score of the avatar; none when it is not counted.
    const PlayerScore* ScoreOf(const Player* avatar) const;
    const ScoreMap& Scores() const { return _playerScoreMap; }
    // The killer net id and ability name recorded at the avatar's final death (0 and empty before it).
    std::pair<std::uint32_t, std::string> KillerOf(std::uint32_t playerId) const;
    // How each counted avatar fought and left, beyond its score.
    const MatchPlayerRecords& Records() const { return _records; }

    // Calls on all clients.
    void RpcMatchRankingsUpdated(std::vector<std::uint32_t> placeList);
    void RpcTriggerGameOverEventsForAllClients(bool hasWinner);
    // Carries the fallen avatar's place: its own state may reach the client a send later than the notice,
    // and the reward the notice leads to reads the place.
    void RpcTriggerGameOverEvents(std::uint32_t playerId, std::uint32_t killerId, std::string abilityName,
                                  std::int32_t killerKillCount, bool hasWinner, std::int32_t place);

    // Client: the game-over sequence for one notice.
    Engine::Task<> TriggerGameOverEvents(std::uint32_t playerId, std::uint32_t killerId, std::string abilityName,
                                         std::int32_t killerKillCount, bool hasWinner);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    static ScoresManager* GetForReset() { return _instance->Get(); }
    static void SetForReset(ScoresManager* value) { *_instance = value; }

    Engine::Task<> StartUp();
    void OnPlayerCreated(SessionAvatar* avatar);
    PlayerScore* FindScore(const Player* avatar);
    // The avatar's figures into its score, in place.
    void Refresh(PlayerScore& score, Player& avatar, bool force);
    std::vector<std::uint32_t> TeamRanking();
    // In the list the manager keeps, valid until the next ranking.
    const std::vector<std::uint32_t>& FreeForAllRanking();
    // Asks the reward system for the local avatar's reward and waits until it is taken.
    Engine::Task<> TakeReward(Player* my);

    static Engine::PerWorld<Engine::Ref<ScoresManager>> _instance;
    static Engine::PerWorld<ScoresEvent> _scoresUpdatedOnServer;

    ScoreMap _playerScoreMap;
    std::int32_t _deadCounter = 0;
    bool _gameOverWindowShowed = false;
    bool _championShowed = false;
    bool _wasServer = false;
    std::vector<std::uint32_t> _processedPlayers;
    // UpdateScores' walk over the scores' avatars, its room kept for the next death.
    std::vector<Engine::Ref<Player>> _scoreKeys;
    // A death's rating change and ranking: the avatars, their ratings and the ranked ids, their room kept
    // for the next death.
    std::vector<Player*> _field;
    std::vector<std::uint64_t> _ratings; // in team battle, the avatar's team's
    std::vector<std::uint64_t> _enemyRatings;
    std::vector<std::uint32_t> _ranking;
    // The end of the match's walk over the avatars, its room made as they come.
    std::vector<Player*> _finishers;
    // Stands in for the match statistics' killer record until they exist: one entry per avatar by net id,
    // made with its name's room as the avatar comes and filled at its final death, so that the fight's
    // eliminations allocate nothing.
    struct Killer {
        std::uint32_t TargetId = 0;
        std::uint32_t AttackerId = 0;
        std::string AbilityName;
        bool Known = false;
    };
    std::vector<Killer> _killers; // sorted by TargetId
    Killer& KillerEntry(std::uint32_t targetId);
    // The agents whose final death is listened to, by avatar net id.
    std::map<std::uint32_t, Engine::Ref<ADamageAgent>> _listened;
    Engine::Ref<GameSession> _subscribedSession;
    MatchPlayerRecords _records;
    // Every death and knock-down credits assists and marks how the avatar left; the damage between avatars feeds
    // the assists.
    void RecordDeath(const Gameplay::Model::DeathData& data);
    void RecordKnockDown(const Gameplay::Model::DeathData& data);
    void RecordDamage(std::uint32_t targetId, std::uint32_t attackerId, std::int32_t fullDamage, std::int32_t dealt,
                      bool fromZone, std::string abilityId);
    void RecordControllerGone(PlayerController* controller);
    std::map<std::uint32_t, Engine::Ref<Gameplay::Model::DamageAgent>> _recorded;
};

} // namespace VT
