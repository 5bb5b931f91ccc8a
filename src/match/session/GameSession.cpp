/*
 * Drives a match on the server through its states, from Created to Ended, and shares state and
 * countdowns with clients through SyncVars and RPCs. Awake claims the single instance slot,
 * StartUp picks the game mode of the match's type and copies its durations, and Update then
 * advances by at most one state a frame. The mode decides through CheckWin whether the fight is
 * over, while the session keeps the clock and announces the changes. OnDestroy undoes the
 * subscriptions according to the flags StartUp left behind.
 */
#include "match/session/GameSession.h"

#include "app/GameplayIndicator.h"
#include "app/NetworkManager.h"
#include "core/lifetime/ResetUtility.h"
#include "core/util/KLogger.h"
#include "data/records/PlayerServerData.h"
#include "data/records/RecordsRegistryData.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/NetworkConnection.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkServer.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/tasks/WaitUntil.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/time/Clock.h"
#include "engine/time/Time.h"
#include "match/session/NetworkRoles.h"
#include "match/session/PlayerController.h"
#include "match/session/SessionAvatar.h"
#include "match/session/SessionServices.h"

#include <algorithm>
#include <cstdio>

namespace VT {

Engine::PerWorld<Engine::Ref<GameSession>> GameSession::_instance{Engine::Ref<GameSession>(
    ResetUtility::Register<GameSession, GameSession*>("Instance", [] { return static_cast<GameSession*>(nullptr); }))};
Engine::PerWorld<bool> GameSession::_normalLeavingGame =
    ResetUtility::Register<GameSession, bool>("_normalLeavingGame");
Engine::PerWorld<std::int32_t> GameSession::_gameModeTypeStatic =
    ResetUtility::Register<GameSession, std::int32_t>("GameModeTypeStatic");
Engine::PerWorld<Engine::Event<void(GameSession*)>> GameSession::_gameSessionReady =
    ResetUtility::Register<GameSession, Engine::Event<void(GameSession*)>>("GameSessionReady");
Engine::PerWorld<GameSession::SessionEvent> GameSession::_gameSessionTerminated =
    ResetUtility::Register<GameSession, SessionEvent>("GameSessionTerminated");

VT_DESCRIBE(GameSession) {
    t.Property<&GameSession::GetForReset, &GameSession::SetForReset>("Instance").Private();
    t.Field<&GameSession::_normalLeavingGame>("_normalLeavingGame").Private();
    t.Field<&GameSession::_gameModeTypeStatic>("GameModeTypeStatic").Private();
    t.Field<&GameSession::_gameSessionReady>("GameSessionReady").Private();
    t.Field<&GameSession::_gameSessionTerminated>("GameSessionTerminated").Private();
}

// The countdowns for PreFinished and Finished are not among the synced values: they run on the
// server, and clients learn of those phases from State and the RPCs.
VT_NETWORK_DESCRIBE(GameSession, Engine::NetworkBehaviour) {
    t.NetworkSettings(2, 0.3F);
    t.SyncVar("_numberOfPlayers", &GameSession::_numberOfPlayers);
    t.SyncVar("RemainCreatedDuration", &GameSession::RemainCreatedDuration);
    t.SyncVar("RemainPreStartDuration", &GameSession::RemainPreStartDuration);
    t.SyncVar("RemainGameDuration", &GameSession::RemainGameDuration);
    t.SyncVar("FullGameDuration", &GameSession::FullGameDuration);
    t.SyncVar("_duelResurrectSuddenDeathTime", &GameSession::_duelResurrectSuddenDeathTime);
    t.SyncVar("State", &GameSession::State);
    t.SyncVar("LocalGameModeType", &GameSession::LocalGameModeType);
    t.SyncVar("IsGameModeTypeSend", &GameSession::IsGameModeTypeSend);
    t.ClientRpc("RpcEnableStartEnablingObjects", &GameSession::RpcEnableStartEnablingObjects);
    t.ClientRpc("RpcOnDuelResurrectSuddenDeath", &GameSession::RpcOnDuelResurrectSuddenDeath);
    t.ClientRpc("RpcOnGameSessionFinished", &GameSession::RpcOnGameSessionFinished);
    t.ClientRpc("RpcAppear", &GameSession::RpcAppear);
    t.ClientRpc("RpcShowlog", &GameSession::RpcShowlog);
    t.ServerOnly(&GameSession::HasWinner, "bool VT::GameSession::HasWinner()");
    t.ServerOnly(&GameSession::ShowLog, "void VT::GameSession::ShowLog(std::string)");
    t.ServerOnly(&GameSession::ProcessPlayerAcceptanceOnServer,
                 "void VT::GameSession::ProcessPlayerAcceptanceOnServer(VT::PlayerController*)");
    t.ServerOnly(&GameSession::OnPlayerDestroyedOnServer,
                 "void VT::GameSession::OnPlayerDestroyedOnServer(VT::PlayerController*)");
    t.ServerOnly(&GameSession::UserProfileReceivedHandlerOnServer,
                 "void VT::GameSession::UserProfileReceivedHandlerOnServer(std::string, VT::ProfileModel)");
    t.ServerOnly(&GameSession::SetKnownPlayersOnServer,
                 "void VT::GameSession::SetKnownPlayersOnServer(VT::KnownPlayers, bool)");
    t.ServerOnly(&GameSession::FillBots, "void VT::GameSession::FillBots()");
}

namespace {
std::shared_ptr<DataContainers::PlayerServerData> PlayerData() {
    return RecordsRegistryData::PlayerServerData();
}

} // namespace

// Refuses a second session while another holds the slot, but takes null at any time. Whenever the
// slot ends up empty, the terminated event is raised, so clearing it is also the announcement that
// the session is over.
void GameSession::Instance(GameSession* value) {
    GameSession* held = _instance->Get();
    if (held && value && held != value) {
        KLogger::LogError("Two GameSessions can't exist at the same time.");
        return;
    }
    *_instance = value;
    if (!_instance->Get()) {
        _gameSessionTerminated->Invoke();
    }
}

// Answers 0 until StartUp has chosen a mode.
std::int32_t GameSession::MaximumPlayerCount() const {
    GameMode* mode = _gameMode.Get();
    return mode ? mode->MaximumPlayerCount() : 0;
}

std::size_t GameSession::PlayerRoom() {
    // The larger of the limit and the avatars present: a limit of 6 with 8 avatars gives 8. A
    // negative limit is raised to 0 before the cast, which would otherwise make it a huge size.
    return std::max(static_cast<std::size_t>(std::max(MaximumPlayerCount(), 0)), SessionPlayers().AllPlayers().size());
}

bool GameSession::IsDuelResurrectSuddenDeath() const {
    return _duelResurrectSuddenDeathTime.Get() >= _duelResurrectSuddenDeathThreshold &&
           _duelResurrectSuddenDeathEnabled;
}

void GameSession::Awake() {
    Instance(this);
    _sessionPlayers = std::make_unique<VT::SessionPlayers>();
    if (_instance->Get() != this) {
        // Refused: the match has its session already, and this one takes no part in it.
        return;
    }
    // Subscribed here and not in StartUp, so that avatars created before Start are counted too.
    // The handler itself checks for the server.
    SessionAvatar::OnPlayerCreated().Subscribe({this, &GameSession::IncrementNumberOfPlayers});
}

void GameSession::Start() {
    if (_instance->Get() == this) {
        StartCoroutine(StartUp());
    }
}

// Prepares the session in a fixed order: type, mode, balance values, level, durations, expected
// players, and then the ready event. On the server nothing is awaited before that event, so its
// listeners find all of this done. The last part waits for the match to begin.
Engine::Task<> GameSession::StartUp() {
    if (isServer()) {
        LocalGameModeType = GameModeTypeStatic();
        // Tells clients that the synced type is the server's choice and not just the initial
        // value; they wait for this flag below.
        IsGameModeTypeSend = true;
        PlayerController::OnPlayerControllerInitializedOnServer().Subscribe(
            {this, &GameSession::ProcessPlayerAcceptanceOnServer});
        PlayerController::OnPlayerControllerDestroyedOnServer().Subscribe(
            {this, &GameSession::OnPlayerDestroyedOnServer});
        _subscribedOnServer = true;
        if (const auto& backend = MatchServices::Current().Backend) {
            backend->OnUserProfileReceived.Subscribe({this, &GameSession::UserProfileReceivedHandlerOnServer});
            // A separate flag, because a server may run without a backend; OnDestroy then has no
            // profile handler to remove.
            _subscribedProfiles = true;
        }
    }
    if (!isServer()) {
        // A client that had the session from its spawn may not have the server's type yet.
        Engine::WaitUntil typeSent([this] { return IsGameModeTypeSend.Get(); });
        co_await typeSent;
    }
    for (const auto& mode : _gameModeList) {
        // The type is compared with the synced value, so a client enables the same mode as the
        // server.
        if (GameMode* live = mode.Get(); live && live->Type() == LocalGameModeType.Get()) {
            _gameMode = live;
            live->setEnabled(true);
        }
    }
    if (!_gameMode) {
        KLogger::LogError("GameSession: no game mode of type " + std::to_string(LocalGameModeType.Get()) +
                          " in the match scene; the session stays in Created");
    }
    auto data = PlayerData();
    // The balance is merged before a match starts, so the threshold is read once.
    _duelResurrectSuddenDeathThreshold =
        data ? data->DuelResurrectSuddenDeathTime : DataContainers::PlayerServerData{}.DuelResurrectSuddenDeathTime;
    _duelResurrectSuddenDeathEnabled = data ? data->DuelResurrectSuddenDeathEnabled
                                            : DataContainers::PlayerServerData{}.DuelResurrectSuddenDeathEnabled;
    if (const auto& level = MatchServices::Current().LevelConfigurator) {
        level->SetupLevel(LocalGameModeType);
    }
    // The countdowns work on the session's own copies, so the mode's configured durations stay
    // unchanged.
    if (isServer() && _gameMode) {
        GameMode& mode = *_gameMode;
        RemainCreatedDuration = mode.FullCreatedDuration();
        RemainPreStartDuration = mode.FullPreStartDuration();
        FullGameDuration = mode.FullGameDuration();
        RemainGameDuration = mode.FullGameDuration();
        RemainPreFinishingDuration = mode.FullPreFinishDuration();
        RemainFinishingDuration = mode.FullFinishDuration();
    }
    if (isServer() && _gameMode) {
        if (const auto& expected = MatchServices::Current().ExpectedParticipants) {
            if (std::optional<ParticipantList> list = expected()) {
                SetKnownPlayersOnServer(list->Players, list->FillBots);
            }
        }
    }
    // Raised while the match may still be in Created: it means that the session is set up, not
    // that the fight has begun.
    _gameSessionReady->Invoke(this);
    // Avatars can reach a client later than the synced count. With a count of 4 and 3 avatars
    // present the wait goes on, so the list is not declared ready while one is missing.
    Engine::WaitUntil started([this] {
        return State.Get() != GameSessionState::Created &&
               static_cast<std::int32_t>(_sessionPlayers->AllPlayers().size()) >= _numberOfPlayers.Get();
    });
    co_await started;
    _sessionPlayers->SetIsReady(*this);
}

void GameSession::IncrementNumberOfPlayers(SessionAvatar* /*avatar*/) {
    if (isServer()) {
        _numberOfPlayers = _numberOfPlayers.Get() + 1;
    }
}

float GameSession::CountTime(float time) const {
    // Stops at zero: 0.010 s left and a frame of 0.016 s give 0 and not a negative rest.
    return std::max(0.0F, time - Engine::Time::deltaTime());
}

void GameSession::Update() {
    if (_instance->Get() != this) {
        return;
    }
    // Checked before the server part, so a host's own client also leaves once the state is Ended.
    if (isClient() && State.Get() == GameSessionState::Ended) {
        StopNetworkingOnClient();
    }
    UpdateForcedAppear();
    // Frozen time stops the countdowns and state changes, but not the forced appearances above.
    if (!isServer() || TimeFrozen) {
        return;
    }
    const GameSessionState before = State.Get();
    UpdateStateOnServer();
    if (State.Get() != before) {
        // Indexed by the numeric value of the state, so the names must keep the order and number
        // of the enum's values.
        static constexpr const char* Names[] = {"Created",     "PreStart", "InProgress",
                                                "PreFinished", "Finished", "Ended"};
        KLogger::LogFormat("[Server] session state {0} -> {1}", Names[static_cast<int>(before)],
                           Names[static_cast<int>(State.Get())]);
        MarkFightCost(before);
    }
}

// What a fight cost the host, for an operator to read beside the match: every thread of the process counts, as
// the machine's bill does. On a local host that process is the client too, and its frames count with the match's.
void GameSession::MarkFightCost(GameSessionState before) {
    // Called only after a change of state, so InProgress here means that the fight has just begun;
    // the frame and CPU readings are its starting point.
    if (State.Get() == GameSessionState::InProgress) {
        _fightFromFrame = Engine::Time::frameCount();
        _fightFromCpu = Engine::ProcessCpuTime();
        return;
    }
    // A negative start frame means that no fight is being measured.
    if (before != GameSessionState::InProgress || _fightFromFrame < 0) {
        return;
    }
    const std::int64_t frames = Engine::Time::frameCount() - _fightFromFrame;
    const double microseconds =
        std::chrono::duration<double, std::micro>(Engine::ProcessCpuTime() - _fightFromCpu).count();
    char perFrame[32];
    // A fight without a full frame gives 0.0 instead of a division by zero. For example, 3,000,000
    // us over 6,000 frames are logged as 3000 ms and 500.0 us a frame.
    std::snprintf(perFrame, sizeof perFrame, "%.1f", frames > 0 ? microseconds / static_cast<double>(frames) : 0.0);
    KLogger::LogFormat("[Server] the fight ran {0} frames on {1} ms of the process's CPU, {2} us a frame", frames,
                       static_cast<std::int64_t>(microseconds / 1000.0), std::string(perFrame));
    _fightFromFrame = -1;
}

// Handles the state found at the start of the call and no other, so a phase with a duration of 0
// still lasts one update. Ended has no way out.
void GameSession::UpdateStateOnServer() {
    switch (State.Get()) {
    case GameSessionState::Created:
        UpdateCreatedState();
        break;
    case GameSessionState::PreStart:
        UpdatePreStartState();
        break;
    case GameSessionState::InProgress:
        UpdateInProgressState();
        break;
    case GameSessionState::PreFinished:
        UpdatePreFinishedState();
        break;
    case GameSessionState::Finished:
        UpdateFinishedState();
        break;
    case GameSessionState::Ended:
        break;
    }
}

bool GameSession::IsAnyPlayerConnected() {
    // Once true it stays true, so the countdown in Created goes on even if the first player leaves
    // again.
    if (_isAnyPlayerConnected) {
        return true;
    }
    for (SessionAvatar* avatar : _sessionPlayers->AllPlayers()) {
        if (avatar->IsConnected() && avatar->IsInitialized() && avatar->IsReady()) {
            _isAnyPlayerConnected = true;
            return true;
        }
    }
    return false;
}

bool GameSession::HasEnoughPlayers(std::int32_t needed) {
    std::int32_t count = 0;
    for (SessionAvatar* avatar : _sessionPlayers->AllPlayers()) {
        if (avatar->IsConnected() && avatar->IsInitialized() && avatar->IsReady()) {
            ++count;
        }
    }
    // The count is taken afresh on each call. A forced start lowers the demand to two ready
    // avatars: with 2 of 6 ready the match begins only when it is forced.
    return count >= needed || (IsForceStartGame && count >= 2);
}

void GameSession::UpdateCreatedState() {
    if (!_gameMode) {
        return; // logged at start-up: no mode to count down or start
    }
    // The time in Created does not run while nobody has been ready yet, so an empty match waits
    // for its first player.
    if (IsAnyPlayerConnected()) {
        RemainCreatedDuration = CountTime(RemainCreatedDuration);
    }
    // A full match starts at once; otherwise it starts with whoever is there when the time runs
    // out.
    if (RemainCreatedDuration.Get() <= 0 || HasEnoughPlayers(_gameMode->MaximumPlayerCount())) {
        // The state changes before the event, so its listeners already see PreStart. The start of
        // the fight works the same way.
        State = GameSessionState::PreStart;
        OnGamePreStartedOnServer.Invoke();
        StartCoroutine(CallPlayersAppearDelayed(PlayersAppearDelay));
    }
}

void GameSession::UpdatePreStartState() {
    RemainPreStartDuration = CountTime(RemainPreStartDuration);
    if (RemainPreStartDuration.Get() <= 0) {
        State = GameSessionState::InProgress;
        OnGameStartedOnServer.Invoke();
        SendRpc(&GameSession::RpcEnableStartEnablingObjects);
    }
}

void GameSession::UpdateInProgressState() {
    UpdateSuddenDeath();
    RemainGameDuration = CountTime(RemainGameDuration);
    // When time runs out the mode is not asked, and all avatars still alive win. Otherwise its
    // check decides, and those alive at that moment win.
    if (RemainGameDuration.Get() <= 0 || (_gameMode && _gameMode->CheckWin())) {
        for (SessionAvatar* avatar : _sessionPlayers->AlivePlayers()) {
            avatar->Win();
        }
        // Raised before the state changes, unlike the start events: listeners still see
        // InProgress, and HasWinner answers false to them.
        OnGamePreFinishedOnServer.Invoke();
        State = GameSessionState::PreFinished;
    }
}

void GameSession::UpdatePreFinishedState() {
    RemainPreFinishingDuration = CountTime(RemainPreFinishingDuration);
    if (RemainPreFinishingDuration <= 0) {
        // Here too the event comes first, so its listeners on the server still see PreFinished.
        OnGameFinishedOnServer.Invoke();
        SendRpc(&GameSession::RpcOnGameSessionFinished);
        State = GameSessionState::Finished;
    }
}

void GameSession::UpdateFinishedState() {
    RemainFinishingDuration = CountTime(RemainFinishingDuration);
    if (RemainFinishingDuration <= 0) {
        // Remote clients are cut off before the state becomes Ended; a host's own client stays
        // connected and reacts to that state in Update.
        DisconnectClients();
        State = GameSessionState::Ended;
    }
}

void GameSession::DisconnectClients() {
    Engine::NetworkServer* server = netIdentity() ? netIdentity()->server() : nullptr;
    if (!server) {
        return;
    }
    // A host's own client shares this object: it sees Ended itself and stops the host's networking.
    const std::shared_ptr<Engine::NetworkConnection> hostConnection = HostOwnConnection(*server);
    // Loops over a copy, because disconnecting may change the server's own list.
    const auto connections = server->Connections();
    for (const auto& connection : connections) {
        if (connection != hostConnection) {
            connection->Disconnect();
        }
    }
}

void GameSession::StopNetworkingOnClient() {
    if (GameplayIndicator::Instance()) {
        GameplayIndicator::InstanceSlot::Set(nullptr);
    }
    // Update calls this each frame while the state is Ended. The indicator is cleared each time,
    // but networking is stopped once.
    if (_stoppedNetworking) {
        return;
    }
    // Set before stopping, so a call that comes back here while networking shuts down returns at
    // once.
    _stoppedNetworking = true;
    // A stop function supplied by the services takes the place of the network manager.
    if (const auto& stop = MatchServices::Current().StopNetworking) {
        stop();
        return;
    }
    if (NetworkManager* manager = NetworkManager::singleton()) {
        // A process that is also the server has to stop as a host, or its server side would go on
        // running.
        if (manager->IsServerActive()) {
            manager->StopHost();
        } else {
            manager->StopClient();
        }
    }
}

// Counts the fight's time in duels and raises sudden death once, in the frame that crosses the
// threshold. With a threshold of 60, going from 59.99 to 60.006 raises it; the next frame starts
// above 60 and only goes on counting.
void GameSession::UpdateSuddenDeath() {
    if (!GameModeType::IsDuel(LocalGameModeType)) {
        return;
    }
    const float threshold = _duelResurrectSuddenDeathThreshold;
    if (_duelResurrectSuddenDeathEnabled && _duelResurrectSuddenDeathTime.Get() < threshold) {
        _duelResurrectSuddenDeathTime = _duelResurrectSuddenDeathTime.Get() + Engine::Time::deltaTime();
        if (_duelResurrectSuddenDeathTime.Get() >= threshold) {
            HadSuddenDeath = true;
            OnDuelResurrectSuddenDeath.Invoke();
            // The flag tells clients whether exactly two avatars are alive at this moment, which
            // they announce as overtime.
            SendRpc(&GameSession::RpcOnDuelResurrectSuddenDeath, _sessionPlayers->AlivePlayers().size() == 2);
        }
    } else {
        _duelResurrectSuddenDeathTime = _duelResurrectSuddenDeathTime.Get() + Engine::Time::deltaTime();
    }
}

bool GameSession::HasWinner() {
    if (!ServerGuard(&GameSession::HasWinner)) {
        return false;
    }
    // False until the fight is over. After that the mode is asked again, so the answer follows the
    // avatars alive now and not a stored result.
    return State.Get() > GameSessionState::InProgress && _gameMode && _gameMode->CheckWin();
}

void GameSession::ShowLog(std::string text) {
    if (ServerGuard(&GameSession::ShowLog)) {
        SendRpc(&GameSession::RpcShowlog, text);
    }
}

Engine::Task<> GameSession::CallPlayersAppearDelayed(float delay) {
    Engine::WaitForSeconds wait(delay);
    co_await wait;
    SendRpc(&GameSession::RpcAppear);
}

void GameSession::RpcEnableStartEnablingObjects() {
    if (const auto& level = MatchServices::Current().LevelConfigurator) {
        level->EnableStartEnablingObjects();
    }
}

void GameSession::RpcOnDuelResurrectSuddenDeath(bool hasOvertime) {
    // The server raised it already where it runs itself (a local host).
    if (!isServer()) {
        OnDuelResurrectSuddenDeath.Invoke();
    }
    // Not limited to pure clients: the server does not raise the overtime event itself, so a host
    // gets it here.
    if (hasOvertime) {
        OnOvertime.Invoke();
    }
    if (!isServer()) {
        // Puts the client's clock past the threshold at once, so IsDuelResurrectSuddenDeath does
        // not have to wait for the synced time.
        _duelResurrectSuddenDeathTime = _duelResurrectSuddenDeathThreshold + 1.0F;
    }
}

void GameSession::RpcOnGameSessionFinished() {
    OnGameFinishedOnClient.Invoke();
}

void GameSession::RpcAppear() {
    AllPlayersAppear();
}

void GameSession::RpcShowlog(std::string text) {
    KLogger::LogError(text);
}

void GameSession::AllPlayersAppear() {
    const std::vector<SessionAvatar*> all = _sessionPlayers->AllPlayers();
    const float count = static_cast<float>(all.size());
    for (std::size_t i = 0; i < all.size(); ++i) {
        // Spreads the appearances over about a second: four avatars get delays of 0.01, 0.26, 0.51
        // and 0.76 s. With no avatars the loop does not run, so nothing is divided by the zero
        // count.
        StartCoroutine(PlayerAppearDelayed(all[i], static_cast<float>(i) / count + 0.01F));
    }
}

Engine::Task<> GameSession::PlayerAppearDelayed(Engine::Ref<SessionAvatar> avatar, float delay) {
    Engine::WaitForSeconds wait(delay);
    co_await wait;
    // The avatar may have left during the wait, so it is looked up again.
    if (SessionAvatar* live = avatar.Get()) {
        live->Appear();
    }
}

// Queues the living avatars with the same spacing as AllPlayersAppear, replacing any queue still
// running. UpdateForcedAppear works it off frame by frame.
void GameSession::ForceAppear() {
    const std::vector<SessionAvatar*> alive = _sessionPlayers->AlivePlayers();
    const float count = static_cast<float>(alive.size());
    _forcedAppearances.clear();
    for (std::size_t i = 0; i < alive.size(); ++i) {
        _forcedAppearances.push_back({alive[i], static_cast<float>(i) / count + 0.01F, false});
    }
}

// Makes each queued avatar appear twice: when its delay passes 0 and again when it passes -0.5. A
// delay of 0.26 s therefore leads to calls after about 0.26 and 0.76 s. Only avatars with a client
// side here are shown.
void GameSession::UpdateForcedAppear() {
    if (_forcedAppearances.empty()) {
        return;
    }
    const float dt = Engine::Time::deltaTime();
    bool all = true;
    for (ForcedAppearance& entry : _forcedAppearances) {
        SessionAvatar* avatar = entry.Avatar.Get();
        if (entry.Delay > 0) {
            entry.Delay -= dt;
            if (entry.Delay < 0 && avatar && avatar->isClient()) {
                avatar->Appear();
            }
        } else if (entry.Delay > -0.5F) {
            entry.Delay -= dt;
            if (entry.Delay < -0.5F) {
                if (avatar && avatar->isClient()) {
                    avatar->Appear();
                }
                // Set even when the avatar is gone, since the queue is cleared only after all
                // entries are done.
                entry.Appeared = true;
            }
        }
        all = all && entry.Appeared;
    }
    if (all) {
        _forcedAppearances.clear();
    }
}

void GameSession::OnDestroy() {
    SessionAvatar::OnPlayerCreated().Unsubscribe({this, &GameSession::IncrementNumberOfPlayers});
    if (_subscribedOnServer) {
        PlayerController::OnPlayerControllerInitializedOnServer().Unsubscribe(
            {this, &GameSession::ProcessPlayerAcceptanceOnServer});
        PlayerController::OnPlayerControllerDestroyedOnServer().Unsubscribe(
            {this, &GameSession::OnPlayerDestroyedOnServer});
    }
    if (_subscribedProfiles) {
        if (const auto& backend = MatchServices::Current().Backend) {
            backend->OnUserProfileReceived.Unsubscribe({this, &GameSession::UserProfileReceivedHandlerOnServer});
        }
    }
    _sessionPlayers.reset();
    // A refused session also comes through here and must not clear the slot of the one that is
    // running.
    if (_instance->Get() == this) {
        Instance(nullptr);
    }
    Engine::NetworkBehaviour::OnDestroy();
}

} // namespace VT
