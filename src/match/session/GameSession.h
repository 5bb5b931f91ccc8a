#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/net/NetworkBehaviour.h"
#include "engine/net/SyncVar.h"
#include "engine/perworld/PerWorld.h"
#include "engine/reflect/HandlerList.h"
#include "engine/reflect/Reflect.h"
#include "engine/tasks/Task.h"
#include "match/session/GameMode.h"
#include "match/session/KnownPlayer.h"
#include "match/session/SessionPlayers.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace VT {

class PlayerController;
class ProfileModel;
class SessionAvatar;

enum class GameSessionState : std::uint8_t {
    Created = 0,     // waiting for players to connect and become ready
    PreStart = 1,    // countdown before the fight; avatars appear
    InProgress = 2,  // the fight
    PreFinished = 3, // winners declared, results being fixed
    Finished = 4,    // game-over screens; clients still connected
    Ended = 5,       // the server has disconnected everyone
};

// The one networked object of a match that owns its clock. The server chooses the game mode, counts the
// phase timers down, starts and ends the match, declares the winners, runs the duel sudden death, tells
// the clients when to show the avatars and when the match has finished, and disconnects everyone. Clients
// mirror the state through the synchronised variables (channel 2, at most every 0.3 s) and raise their
// events from the server's calls, which go out at once and may overtake the state.
//
// It also keeps the expected participants (known players) and decides who takes part when a
// connection's controller announces its user id.
class GameSession : public Engine::NetworkBehaviour {
    VT_NETWORK_CLASS(GameSession);
    VT_REFLECTABLE(GameSession);

public:
    using SessionEvent = Engine::Event<void()>;

    static constexpr float PlayersAppearDelay = 4.5F;

    // The live session of this world; none when there is none.
    static GameSession* Instance() { return _instance->Get(); }
    // Refused ("Two GameSessions can't exist at the same time.") while another live session is held;
    // none (or a destroyed session) raises GameSessionTerminated.
    static void Instance(GameSession* value);
    static bool NormalLeavingGame() { return *_normalLeavingGame; }
    static void NormalLeavingGame(bool value) { *_normalLeavingGame = value; }
    // The game-mode type chosen before the match scene starts; the server copies it at start-up.
    static std::int32_t GameModeTypeStatic() { return *_gameModeTypeStatic; }
    static void GameModeTypeStatic(std::int32_t value) { *_gameModeTypeStatic = value; }
    static Engine::Event<void(GameSession* session)>& GameSessionReady() { return *_gameSessionReady; }
    static SessionEvent& GameSessionTerminated() { return *_gameSessionTerminated; }

    SessionEvent OnDuelResurrectSuddenDeath;
    SessionEvent OnOvertime;
    SessionEvent OnGameFinishedOnServer;
    SessionEvent OnGamePreFinishedOnServer;
    SessionEvent OnGameFinishedOnClient;
    SessionEvent OnGamePreStartedOnServer;
    SessionEvent OnGameStartedOnServer;

    bool HadSuddenDeath = false;
    Engine::SyncVar<std::int32_t> _numberOfPlayers;
    // Lets the match leave Created with two ready players.
    bool IsForceStartGame = false;
    Engine::SyncVar<float> RemainCreatedDuration;
    Engine::SyncVar<float> RemainPreStartDuration;
    Engine::SyncVar<float> RemainGameDuration;
    Engine::SyncVar<float> FullGameDuration;
    float RemainPreFinishingDuration = 0;
    float RemainFinishingDuration = 0;
    Engine::SyncVar<float> _duelResurrectSuddenDeathTime;
    bool _duelResurrectSuddenDeathEnabled = false;
    float _duelResurrectSuddenDeathThreshold = 200;
    Engine::SyncVar<GameSessionState> State{GameSessionState::Created};
    Engine::SyncVar<std::int32_t> LocalGameModeType{3};
    Engine::SyncVar<bool> IsGameModeTypeSend;
    // Every game mode of the match scene, one per type.
    std::vector<Engine::Ref<GameMode>> _gameModeList;
    // While set the server does not advance the state machine.
    bool TimeFrozen = false;
    bool PlayerProfilesReceived = false;

    ISessionPlayers& SessionPlayers() { return *_sessionPlayers; }
    GameMode* GetGameMode() const { return _gameMode.Get(); }
    const KnownPlayers& GetKnownPlayers() const { return _knownPlayers; }
    PlayerAcceptanceMode ParticipantsAcceptanceMode() const { return _participantsAcceptanceMode; }
    std::int32_t MaximumPlayerCount() const;
    // The players a match's lists make room for: its mode's maximum, or the players already in where more came.
    std::size_t PlayerRoom();
    bool IsGameFinished() const { return State.Get() > GameSessionState::InProgress; }
    bool IsDuelResurrectSuddenDeath() const;
    float DuelResurrectSuddenDeathTime() const { return _duelResurrectSuddenDeathTime; }

    // Server.
    bool HasWinner();
    void ShowLog(std::string text);
    // The scripted tutorial's appearance of the alive avatars, one after another.
    void ForceAppear();

    // Participants (server unless said otherwise).
    void ProcessPlayerAcceptanceOnServer(PlayerController* controller);
    void OnPlayerDestroyedOnServer(PlayerController* controller);
    void UserProfileReceivedHandlerOnServer(std::string userId, std::shared_ptr<ProfileModel> profile);
    void SetKnownPlayersOnServer(const KnownPlayers& knownPlayers, bool fillBots);
    // The bot's user id, or none when the match is full. Not guarded.
    std::optional<std::string> SpawnBot(bool isIdle, Engine::Vector3 position, Engine::Quaternion rotation,
                                        bool shootForward);
    void FillBots();
    // A developer's bot, 2 units in front of this peer's own avatar and facing its way; none without that
    // avatar or when the match is full. Not guarded.
    std::optional<std::string> SpawnBotInFrontOfMe(bool isIdle);
    // Not guarded.
    std::int32_t GetAverageRating() const;
    std::int32_t GetAverageLevel();
    std::int32_t GetBotsCount() const;

    // Calls on all clients.
    void RpcEnableStartEnablingObjects();
    void RpcOnDuelResurrectSuddenDeath(bool hasOvertime);
    void RpcOnGameSessionFinished();
    void RpcAppear();
    void RpcShowlog(std::string text);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    static GameSession* GetForReset() { return _instance->Get(); }
    static void SetForReset(GameSession* value) { *_instance = value; }

    Engine::Task<> StartUp();
    Engine::Task<> CallPlayersAppearDelayed(float delay);
    Engine::Task<> PlayerAppearDelayed(Engine::Ref<SessionAvatar> avatar, float delay);
    Engine::Task<> BattleProfilesTask();
    void IncrementNumberOfPlayers(SessionAvatar* avatar);
    void AllPlayersAppear();
    void UpdateForcedAppear();

    bool IsAnyPlayerConnected();
    bool HasEnoughPlayers(std::int32_t needed);
    void UpdateCreatedState();
    void UpdatePreStartState();
    void UpdateInProgressState();
    void UpdateStateOnServer();
    void UpdatePreFinishedState();
    void UpdateFinishedState();
    void UpdateSuddenDeath();
    void DisconnectClients();
    void StopNetworkingOnClient();
    float CountTime(float time) const;
    void MarkFightCost(GameSessionState before);

    // Where the fight began, for its cost in the log once it ends: the frame and the process's CPU time.
    std::int64_t _fightFromFrame = -1;
    std::chrono::nanoseconds _fightFromCpu{0};

    static Engine::PerWorld<Engine::Ref<GameSession>> _instance;
    static Engine::PerWorld<bool> _normalLeavingGame;
    static Engine::PerWorld<std::int32_t> _gameModeTypeStatic;
    static Engine::PerWorld<Engine::Event<void(GameSession*)>> _gameSessionReady;
    static Engine::PerWorld<SessionEvent> _gameSessionTerminated;

    std::unique_ptr<VT::SessionPlayers> _sessionPlayers;
    Engine::Ref<GameMode> _gameMode;
    PlayerAcceptanceMode _participantsAcceptanceMode = PlayerAcceptanceMode::All;
    KnownPlayers _knownPlayers;
    bool _isAnyPlayerConnected = false;
    bool _subscribedOnServer = false;
    bool _subscribedProfiles = false;
    bool _stoppedNetworking = false;
    struct ForcedAppearance {
        Engine::Ref<SessionAvatar> Avatar;
        float Delay = 0;
        bool Appeared = false;
    };
    std::vector<ForcedAppearance> _forcedAppearances;
};

} // namespace VT
