#pragma once

#include "app/ApplicationStageTransitionBase.h"
#include "app/Matchmaking.h"
#include "core/observables/ObservableMembers.h"
#include "engine/reflect/HandlerList.h"
#include "engine/tasks/Task.h"
#include "engine/transport/NetworkError.h"

#include <memory>
#include <optional>

namespace VT {

// The three transitions between the menu and a match server: into a match from the menu (matchmaking's
// placement, a reconnection offer, or watching a stored address), back into the running match at start-up,
// and from the match back to the menu with the reason of the return.

// From the menu into the match that matchmaking is placing. A server that is not placed, or a connection that
// does not come up, ends in a soft reset of the application.
class MainMenuToRemoteBattle final : public ApplicationStageTransitionBase {
    VT_OBSERVABLE_OWNER(MainMenuToRemoteBattle);
    // False from the start of the battle load, true 1.5 s after its last step.
    VT_OBSERVABLE(bool, IsCompleteLoadingToBattle, false);

public:
    ApplicationStage From() const override { return ApplicationStage::MainMenu; }
    ApplicationStage To() const override { return ApplicationStage::RemoteBattle; }
    std::unique_ptr<RestorableCommandsSequence> SequenceFabric() override;

    // The match server was not placed.
    Engine::Event<void()> OnServerFailToDeploy;
    // For observers of a failed connection to the match server; no step raises it.
    Engine::Event<void()> OnClientFailToConnect;

    // Seconds: the scale of the progress while waiting for the placement, and the longest wait for it.
    float ServerPlacementAverageDuration = 15.0F;
    // Rejoin the running match: set before the switch, cleared when the placement wait ends.
    bool IsReconnect = false;
    // Go straight to the stored address without waiting for a placement; nobody here clears it.
    bool Skip = false;

private:
    // The placement as matchmaking reported it: 0 placed, 1 failed, 2 closed.
    enum class Placement { Succeed = 0, Failed = 1, Closed = 2 };

    Engine::Task<> WaitForMatchFound(IRestorableCommand& command, Defines& defines);
    Engine::Task<> StartRemoteBattle(IRestorableCommand& command, Defines& defines);
    Engine::Task<> WaitNetworkingSceneLoadLocal(IRestorableCommand& command, Defines& defines);
    Engine::Task<> ValidateRemoteBattle(IRestorableCommand& command, Defines& defines);
    Engine::Task<> CompleteLoadingToBattle(IRestorableCommand& command, Defines& defines);
    Engine::Task<> RestartApp();
    Engine::Task<> CompleteLoadingToBattleLater();
    void OnMatchmakingStateChanged(Matchmaking* sender, MatchmakingState oldState, MatchmakingState newState);

    std::optional<Placement> _placement;
};

// Back into the running match the backend still reports at start-up; any failure gives up to the main menu.
class ReadyToRemoteBattle final : public ApplicationStageTransitionBase {
public:
    // Set when a reconnection into a match starts; the pre-match lobby clears it.
    static bool Reconnect;

    ApplicationStage From() const override { return ApplicationStage::Ready; }
    ApplicationStage To() const override { return ApplicationStage::RemoteBattle; }
    std::unique_ptr<RestorableCommandsSequence> SequenceFabric() override;

private:
    Engine::Task<> StartReconnectInMatch(IRestorableCommand& command, Defines& defines);
    Engine::Task<> WaitNetworkingSceneLoadLocal(IRestorableCommand& command, Defines& defines);
    Engine::Task<> ValidateRemoteBattle(IRestorableCommand& command, Defines& defines);
    void GiveUp(IRestorableCommand& command);
};

// From the match back to the menu, then the reason of the return for the match connection dialogs.
class RemoteBattleToMainMenu final : public ApplicationStageTransitionBase {
public:
    ApplicationStage From() const override { return ApplicationStage::RemoteBattle; }
    ApplicationStage To() const override { return ApplicationStage::MainMenu; }
    std::unique_ptr<RestorableCommandsSequence> SequenceFabric() override;

    // The push connection lost its authority: the account logged in elsewhere.
    Engine::Event<void()> OnDuplicateLogin;
    // The match connection was lost: (its error, whether the backend still reports a match for the player).
    Engine::Event<void(Engine::NetworkError error, bool withReconnect)> OnClientDisconnect;

private:
    Engine::Task<> CheckReason(IRestorableCommand& command, Defines& defines);
};

} // namespace VT
