/*
 * Drives three stage changes as sequences of restorable steps: main menu to remote battle,
 * start-up back into a running battle, and battle to main menu. The two ways into battle share
 * their second half: the client starts once the templates are registered, the networked scene load
 * is awaited within time limits, and the client must then still be active. They differ on failure:
 * from the menu the application is reset, while the reconnect leaves its sequence and switches to
 * the main menu. The way back reports why the battle ended.
 */
#include "app/RemoteBattleTransitions.h"

#include "app/Application.h"
#include "app/ApplicationStageController.h"
#include "app/AskRunningMatch.h"
#include "app/ConnectionListeners.h"
#include "app/GameplayIndicator.h"
#include "app/GameplayScene.h"
#include "app/InitializationToReady.h"
#include "app/LoadOperation.h"
#include "app/NetworkManager.h"
#include "app/Telemetry.h"
#include "backend/client/BackendServices.h"
#include "backend/push/WebSocketHandler.h"
#include "core/commands/WaitUntilWithTimeout.h"
#include "core/commands/YieldUtils.h"
#include "core/util/KLogger.h"
#include "data/messages/MatchmakingTicketData.h"
#include "data/records/GameModeRecords.h"
#include "engine/resources/PlayerPrefs.h"
#include "engine/tasks/WaitUntil.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/time/Time.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace VT {

// Raised as soon as StartReconnectInMatch begins, before it is known whether there is a match to
// return to.
bool ReadyToRemoteBattle::Reconnect = false;

namespace {

using Step = Engine::Task<> (ApplicationStageTransitionBase::*)(IRestorableCommand&, std::vector<std::string>&);

// The delegates hold the bare transition pointer, so the transition has to outlive the sequence.
// Steps declared in a derived class are cast to the base's member type, which is valid only
// because the object passed here is of that derived class.
std::unique_ptr<RestorableCommandsSequence> Steps(ApplicationStageTransitionBase* transition, std::vector<Step> steps) {
    std::vector<RestorableCommandBodyDelegate> bodies;
    bodies.reserve(steps.size());
    for (Step step : steps) {
        bodies.emplace_back(transition, step);
    }
    return std::make_unique<RestorableCommandsSequence>(bodies);
}

Matchmaking* CurrentMatchmaking() {
    ApplicationSingleton* holder = ApplicationSingleton::Instance();
    return holder ? holder->Matchmaking() : nullptr;
}

// Only a definite Yes counts; a missing environment or telemetry, or any other status, is taken as
// no connection.
bool InternetIsUp() {
    EnvironmentSingleton* environment = EnvironmentSingleton::Instance();
    Telemetry* telemetry = environment ? environment->Telemetry() : nullptr;
    return telemetry && telemetry->InternetConnectionStatus().Value() == ConnectionStatus::Yes;
}

// The backend's answer on the player's running match; a failed answer when there is no matchmaking service.
Engine::Task<MatchmakingService::FoundMatch> AskFoundMatch() {
    return AskRunningMatch(&MatchmakingService::GetFoundMatch, "[ASC] -");
}

// Makes matchmaking complete with the match as if it had found it; the application takes over its address.
void SimulateMatch(const MatchmakingWaitingModel& match) {
    Matchmaking* matchmaking = CurrentMatchmaking();
    if (!matchmaking) {
        KLogger::LogError("[ASC] - There is no matchmaking to take over the match");
        return;
    }
    matchmaking->Simulate(GameModeType::FromServices(match.MatchType), match.BalanceVersion, match.MatchId,
                          match.PlayerSessionId, match.Map, match.IpAddress, match.Port);
}

// No network manager counts as not registered, so the waits on this go on until one exists and has
// its templates.
bool TemplatesRegistered() {
    NetworkManager* manager = NetworkManager::singleton();
    return manager && manager->AreTemplatesRegistered();
}

void StartClient() {
    if (Application* application = Application::Instance()) {
        // The match server names its battle scene as the client connects. Only a client with an online scene
        // of its own waits for that scene before it asks for its player; one without would be ready at once
        // and get the battle's objects before it has loaded their scene. The placement carries no scene path:
        // any battle scene will do, the one the server names is loaded.
        if (NetworkManager* manager = NetworkManager::singleton(); manager && manager->onlineScene.empty()) {
            manager->onlineScene = std::string(GameplaySceneHelper::CASTLE_ARENA);
        }
        application->StartClient(false, application->BalanceVersion, false);
    } else {
        KLogger::LogError("[ASC] - There is no application to start the match client");
    }
}

bool ClientIsActive() {
    NetworkManager* manager = NetworkManager::singleton();
    return manager && manager->IsClientActive();
}

// Waits for the networked scene load to start and then to finish, reporting its progress; false when either
// wait ran out.
Engine::Task<bool> NetworkingSceneLoaded(IRestorableCommand& command, float startTimeout, float loadTimeout) {
    // Holds the load operation itself, so progress and completion can still be read if the manager
    // lets go of it. The conditions below may capture it by reference because the waits end before
    // this coroutine does.
    std::shared_ptr<const ILoadOperation> load;
    WaitUntilWithTimeout started(
        [&load] {
            // The manager is looked up again at each poll, since it may appear or begin its load
            // only during the wait.
            NetworkManager* manager = NetworkManager::singleton();
            load = manager ? manager->NetworkSceneLoad() : nullptr;
            return load != nullptr;
        },
        startTimeout);
    co_await started;
    if (!load) {
        co_return false;
    }
    WaitUntilWithTimeout finished(
        [&load, &command] {
            command.Progress(load->Progress());
            return load->IsDone();
        },
        loadTimeout);
    co_await finished;
    // Reported after a time-out as well, so the bar ends full either way; only the returned value
    // tells whether the load finished.
    command.Progress(1.0F);
    co_return load->IsDone();
}

} // namespace

// ---- MainMenuToRemoteBattle ----

std::unique_ptr<RestorableCommandsSequence> MainMenuToRemoteBattle::SequenceFabric() {
    using T = MainMenuToRemoteBattle;
    // The order matters: the match comes first, the client starts only after the empty scene and
    // the battle resources have been dealt with, and the scene load is watched only once the
    // client that causes it has started.
    return Steps(this, {&T::EnableAutoPhysics, static_cast<Step>(&T::WaitForMatchFound), &T::LoadEmpty,
                        &T::UnloadUnusedResourcesAndLoadBattleRes, static_cast<Step>(&T::StartRemoteBattle),
                        static_cast<Step>(&T::WaitNetworkingSceneLoadLocal),
                        static_cast<Step>(&T::ValidateRemoteBattle), static_cast<Step>(&T::CompleteLoadingToBattle)});
}

// Turns the end of a search into a placement. Success counts from any earlier state, Failed and
// Closed only when the search was being placed. WaitForMatchFound replays the current state as
// both old and new, so a match found earlier counts there, while an old failure does not.
void MainMenuToRemoteBattle::OnMatchmakingStateChanged(Matchmaking* sender, MatchmakingState oldState,
                                                       MatchmakingState newState) {
    if (newState != MatchmakingState::Complete) {
        return;
    }
    const MatchmakingResult result = sender->Result;
    if (result == MatchmakingResult::Succeed) {
        _placement = Placement::Succeed;
    } else if (oldState == MatchmakingState::Placing && result == MatchmakingResult::Failed) {
        _placement = Placement::Failed;
    } else if (oldState == MatchmakingState::Placing && result == MatchmakingResult::Closed) {
        _placement = Placement::Closed;
    }
}

// Waits for a placement at most as long as the progress takes to fill. Success goes on to the next
// step, and a failed or closed placement resets the application. When time runs out without
// either, the backend is asked once more, and a match it knows is taken over instead of being
// given up.
Engine::Task<> MainMenuToRemoteBattle::WaitForMatchFound(IRestorableCommand& command, Defines&) {
    CurrentStepId("Wait IP address");
    if (Skip) {
        co_return;
    }
    // Clears what an earlier run left, which would otherwise end the wait at once.
    _placement.reset();
    float progress = 0.0F;
    command.Progress(progress);
    Engine::Ref<Matchmaking> subscribed;
    const Nimbra::ObservableField<Matchmaking, MatchmakingState>::ChangedDelegate onState{
        this, &MainMenuToRemoteBattle::OnMatchmakingStateChanged};
    // A reconnect asks the backend instead of listening to matchmaking. If that finds no match,
    // nothing sets the placement, so the wait below runs its full length before the last question
    // to the backend.
    if (IsReconnect) {
        const MatchmakingService::FoundMatch found = co_await AskFoundMatch();
        if (found.Match) {
            _placement = Placement::Succeed;
            co_await YieldUtils::WaitForSeconds(3.0F);
        }
    } else if (Matchmaking* matchmaking = CurrentMatchmaking()) {
        subscribed = matchmaking;
        matchmaking->StateObservation().Subscribe(onState);
        // The current state counts as a change, so a match placed already ends the wait at once.
        OnMatchmakingStateChanged(matchmaking, matchmaking->State(), matchmaking->State());
    }
    const double start = Engine::Time::timeAsDouble();
    while (!_placement && progress < 1.0F) {
        // The progress is also the clock of the wait: with an average duration of 40 seconds, 10
        // seconds give 0.25, and at 40 the loop ends.
        progress = std::clamp(static_cast<float>(Engine::Time::timeAsDouble() - start) / ServerPlacementAverageDuration,
                              0.0F, 1.0F);
        command.Progress(progress);
        co_await Engine::NextFrame();
    }
    // Matchmaking may have been destroyed during the wait; the Ref then gives null and there is
    // nothing left to unsubscribe from.
    if (Matchmaking* matchmaking = subscribed.Get()) {
        matchmaking->StateObservation().Unsubscribe(onState);
    }
    // Holds for one run only: the next one listens to matchmaking again unless the flag is set
    // anew.
    IsReconnect = false;

    if (_placement == Placement::Succeed) {
        co_return;
    }
    // Succeed has returned above, so a placement here is Failed or Closed, and the server is
    // reported as the cause.
    if (_placement) {
        OnServerFailToDeploy.Invoke();
        command.Progress(1.0F);
        co_await RestartApp();
        co_return;
    }
    // Without a connection the missing match says nothing about the server, so the application is
    // reset without raising OnServerFailToDeploy.
    if (!InternetIsUp()) {
        command.Progress(1.0F);
        co_await RestartApp();
        co_return;
    }
    const MatchmakingService::FoundMatch found = co_await AskFoundMatch();
    if (found.Match) {
        MatchmakingWaitingModel match;
        match.UpdateFrom(*found.Match);
        if (Matchmaking* matchmaking = CurrentMatchmaking()) {
            // The search still held locally is closed before the backend's match is put in its
            // place.
            matchmaking->Close(false, true, true);
        }
        SimulateMatch(match);
        co_return;
    }
    // Asked again because the request took time: if the connection went down meanwhile, the server
    // is not blamed.
    if (InternetIsUp()) {
        OnServerFailToDeploy.Invoke();
    }
    command.Progress(1.0F);
    co_await RestartApp();
}

// Lowers the loading-complete flag first, so that listeners don't see the value of an earlier
// battle; CompleteLoadingToBattleLater raises it again.
Engine::Task<> MainMenuToRemoteBattle::StartRemoteBattle(IRestorableCommand&, Defines&) {
    CurrentStepId("Start loading battle scene");
    IsCompleteLoadingToBattle(false);
    // This wait has no time limit. The client must not start earlier, since the server's objects
    // are built from these templates.
    Engine::WaitUntil templates([] { return TemplatesRegistered(); });
    co_await templates;
    StartClient();
}

Engine::Task<> MainMenuToRemoteBattle::WaitNetworkingSceneLoadLocal(IRestorableCommand& command, Defines&) {
    CurrentStepId("Wait complete loading battle scene");
    const bool loaded =
        co_await NetworkingSceneLoaded(command, _networkingSceneLoadAwaitTimeout, _networkingSceneLoadTimeout);
    // RestartApp only asks for the reset and then returns, so this step still ends normally.
    if (!loaded) {
        co_await RestartApp();
    }
}

// A finished scene load doesn't prove that the connection held, so the client is checked once more
// before the battle is shown as loaded.
Engine::Task<> MainMenuToRemoteBattle::ValidateRemoteBattle(IRestorableCommand& command, Defines&) {
    CurrentStepId("Check loaded battle scene");
    if (!ClientIsActive()) {
        command.Progress(1.0F);
        co_await RestartApp();
    }
}

Engine::Task<> MainMenuToRemoteBattle::CompleteLoadingToBattle(IRestorableCommand&, Defines&) {
    CurrentStepId("Loading battle scene is complete");
    // Started as a coroutine of its own, so the step and with it the sequence can finish now,
    // while the flag goes up 1.5 seconds later.
    StartCoroutine(CompleteLoadingToBattleLater());
    co_return;
}

Engine::Task<> MainMenuToRemoteBattle::CompleteLoadingToBattleLater() {
    co_await YieldUtils::WaitForSeconds(1.5F);
    IsCompleteLoadingToBattle(true);
}

// Waits a second before the reset, which leaves the full progress bar and any raised event a
// moment to take effect. Without an application it does nothing more.
Engine::Task<> MainMenuToRemoteBattle::RestartApp() {
    co_await YieldUtils::WaitForSeconds(1.0F);
    if (Application* application = Application::Instance()) {
        application->ResetAll();
    }
}

// ---- ReadyToRemoteBattle ----

std::unique_ptr<RestorableCommandsSequence> ReadyToRemoteBattle::SequenceFabric() {
    using T = ReadyToRemoteBattle;
    // Unlike the way from the menu, there is no search and no emptying of the scene: the match is
    // the one the application already holds.
    return Steps(this,
                 {&T::EnableAutoPhysics, static_cast<Step>(&T::StartReconnectInMatch),
                  static_cast<Step>(&T::WaitNetworkingSceneLoadLocal), static_cast<Step>(&T::ValidateRemoteBattle)});
}

// Leaving early starts no client. The next step then sees no scene load begin within its time
// limit and gives up to the main menu, so the early returns need no handling of their own.
Engine::Task<> ReadyToRemoteBattle::StartReconnectInMatch(IRestorableCommand&, Defines&) {
    Reconnect = true;
    // A missing key reads as 1, so reconnecting is allowed unless another value has been stored.
    if (Engine::PlayerPrefs::GetInt(InitializationToReady::MATCHMAKING_RECONNECT_KEY, 1) != 1) {
        co_return;
    }
    Application* application = Application::Instance();
    // The completion below replaces the application's stored match: keep this one alive through it.
    const std::shared_ptr<MatchmakingWaitingModel> match = application ? application->MatchForReconnect : nullptr;
    if (!match) {
        co_return;
    }
    SimulateMatch(*match);
    // Waited for after the match is taken over and before the client starts, as on the way from
    // the menu.
    Engine::WaitUntil templates([] { return TemplatesRegistered(); });
    co_await templates;
    StartClient();
}

Engine::Task<> ReadyToRemoteBattle::WaitNetworkingSceneLoadLocal(IRestorableCommand& command, Defines&) {
    const bool loaded =
        co_await NetworkingSceneLoaded(command, _networkingSceneLoadAwaitTimeout, _networkingSceneLoadTimeout);
    if (!loaded) {
        GiveUp(command);
    }
}

Engine::Task<> ReadyToRemoteBattle::ValidateRemoteBattle(IRestorableCommand& command, Defines&) {
    if (!ClientIsActive()) {
        GiveUp(command);
    }
    co_return;
}

// Leaves the remaining steps before asking for the main menu, so that they don't run on against a
// battle that isn't there. Without a controller the sequence just ends.
void ReadyToRemoteBattle::GiveUp(IRestorableCommand& command) {
    command.Progress(1.0F);
    command.LeaveAll();
    if (ApplicationStageController* controller = ApplicationStageController::Current()) {
        controller->SwitchTo(ApplicationStage::MainMenu);
    }
}

// ---- RemoteBattleToMainMenu ----

std::unique_ptr<RestorableCommandsSequence> RemoteBattleToMainMenu::SequenceFabric() {
    using T = RemoteBattleToMainMenu;
    // The reason is checked after the main menu has loaded, so what listens to its events there
    // exists by then, and before the loading is declared complete.
    return Steps(this, {&T::DisableAutoPhysics, &T::LoadEmpty, &T::UnloadUnusedResourcesAndLoadMenuRes,
                        &T::LoadMainMenu, static_cast<Step>(&T::CheckReason), &T::CompleteLoading});
}

// Raises up to two events: a duplicate login when the push connection has lost its authority,
// whatever the client's error, and a disconnect when the client ended with an error while the
// internet is up.
Engine::Task<> RemoteBattleToMainMenu::CheckReason(IRestorableCommand&, Defines&) {
    NetworkManager* manager = NetworkManager::singleton();
    // Read before the request below suspends the step. Without a manager it counts as Ok, which
    // means no disconnect is reported.
    const Engine::NetworkError error = manager ? manager->LastClientError() : Engine::NetworkError::Ok;
    if (ClientsSingleton* clients = ClientsSingleton::Instance()) {
        WebSocketHandler* handler = clients->WebSocketHandler();
        if (handler && handler->IsAuthorityLost().Value()) {
            OnDuplicateLogin.Invoke();
        }
    }
    // A battle that ended normally needs no message, and without internet the backend couldn't be
    // asked about the match.
    if (error == Engine::NetworkError::Ok || !InternetIsUp()) {
        co_return;
    }
    const MatchmakingService::FoundMatch found = co_await AskFoundMatch();
    // The second argument is true while the backend still knows a running match for the player, so
    // listeners can tell a lost connection from a match that is over.
    OnClientDisconnect.Invoke(error, found.Match != nullptr);
}

} // namespace VT
