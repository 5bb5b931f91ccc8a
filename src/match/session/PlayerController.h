#pragma once

#include "engine/core/Ref.h"
#include "engine/net/NetworkBehaviour.h"
#include "engine/net/SyncVar.h"
#include "engine/perworld/PerWorld.h"
#include "engine/reflect/HandlerList.h"
#include "engine/reflect/Reflect.h"
#include "engine/tasks/Task.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace VT {

class IStageWatch;

enum class PlayerControllerRole : std::int32_t {
    Guest = 0,  // every controller starts so
    Viewer = 1, // connected but not playing: a spectator or a refused participant
    Participant = 2,
};

// The networked object of one client connection (its player object; a local host has one too), apart from
// the hero avatar. It carries the client's user id, spectator wish, hosting-service player session,
// readiness and leaving to the server, and the role the server grants back. On the server it keeps the
// registry of identified controllers and raises an event at each step of a controller's life.
class PlayerController : public Engine::NetworkBehaviour {
    VT_NETWORK_CLASS(PlayerController);
    VT_REFLECTABLE(PlayerController);

public:
    using ControllerEvent = Engine::Event<void(PlayerController* controller)>;

    // Server events.
    static ControllerEvent& OnPlayerReconnected() { return *_onPlayerReconnected; }
    static ControllerEvent& OnPlayerControllerCreatedOnServer() { return *_onPlayerControllerCreatedOnServer; }
    static ControllerEvent& OnPlayerControllerDestroyedOnServer() { return *_onPlayerControllerDestroyedOnServer; }
    static ControllerEvent& OnPlayerControllerInitializedOnServer() { return *_onPlayerControllerInitializedOnServer; }
    static ControllerEvent& OnPlayerControllerWillBeDestroyedOnServer() {
        return *_onPlayerControllerWillBeDestroyedOnServer;
    }
    static ControllerEvent& OnPlayerControllerEnters() { return *_onPlayerControllerEnters; }
    static ControllerEvent& OnPlayerControllerLeaves() { return *_onPlayerControllerLeaves; }
    // Client: the controller this client owns.
    static PlayerController* My() { return _my->Get(); }
    // Client: join the next match as a spectator.
    static bool Spectator() { return *_spectator; }
    static void Spectator(bool value) { *_spectator = value; }
    // Client: the player session id matchmaking obtained for the current match.
    static const std::string& LastGameLiftPlayerSessionId() { return *_lastGameLiftPlayerSessionId; }
    static void LastGameLiftPlayerSessionId(std::string value) { *_lastGameLiftPlayerSessionId = std::move(value); }
    // Server: the identified controllers, in the order their user ids arrived.
    static const std::vector<Engine::Ref<PlayerController>>& PlayersControllers() { return *_playersControllers; }
    // Server: changes whenever a controller joins or leaves PlayersControllers, never back to a value it had
    // (and is never 0 once one joined).
    static std::uint64_t PlayersControllersRevision() { return *_playersControllersRevision; }
    // The first registered controller with that user id, ignoring letter case.
    static PlayerController* GetByUserId(std::string_view userId);
    // The controller of the avatar with that net id.
    static PlayerController* GetByNetId(std::uint32_t netId);

    Engine::Event<void(PlayerControllerRole role)> RoleChanged;

    const std::string& UserId() const { return _userId; }
    bool HasUserId() const { return !_userId->empty(); }
    PlayerControllerRole Role() const { return _role; }
    void Role(PlayerControllerRole value);
    bool IsSpectator() const { return _isSpectator; }
    bool IsReconnected() const;

    // Client.
    void SetUserIdOnClient(std::string userId);
    void LeavingGameOnClient();
    void SetGameLiftPlayerSessionIdOnClient(std::string playerSessionId);
    // Developer tools: ends the match at the session's next step (directly on a host, by command otherwise).
    void ForceEndGame();
    // Server.
    void ConfirmRoleOnServer(bool isParticipant);
    void ForceEndGameOnServer();
    void SetPlayerReady(std::uint32_t playerNetId);

    void LeaveGame();
    // A newer connection of the same user replaces this one.
    void OnWillBeDestroyed();

    // Commands and calls.
    void CmdSetIsSpectator(bool isSpectator);
    void CmdSetId(std::string userId);
    void CmdSetGameLiftPlayerSessionId(std::string playerSessionId);
    void CmdLeavingGame();
    void CmdForceEndGame();
    void CmdSetReadyStatus(std::uint32_t id);
    void RpcRoleChanged(PlayerControllerRole role);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Task<> WaitPlayerInitialize();
    Engine::Task<> WaitArrival();
    void SetPlayerReadyStatus();
    // The body of CmdSetId once the user id may be acted on.
    void Identify(const std::string& userId);
    // A command that arrived from this controller's own remote client (not run by a host for its client).
    bool FromRemoteClient() const;
    bool UnderHostingService() const;
    void Unregister();

    static Engine::PerWorld<ControllerEvent> _onPlayerReconnected;
    static Engine::PerWorld<ControllerEvent> _onPlayerControllerCreatedOnServer;
    static Engine::PerWorld<ControllerEvent> _onPlayerControllerDestroyedOnServer;
    static Engine::PerWorld<ControllerEvent> _onPlayerControllerInitializedOnServer;
    static Engine::PerWorld<ControllerEvent> _onPlayerControllerWillBeDestroyedOnServer;
    static Engine::PerWorld<ControllerEvent> _onPlayerControllerEnters;
    static Engine::PerWorld<ControllerEvent> _onPlayerControllerLeaves;
    static Engine::PerWorld<Engine::Ref<PlayerController>> _my;
    static Engine::PerWorld<bool> _spectator;
    static Engine::PerWorld<std::string> _lastGameLiftPlayerSessionId;
    static Engine::PerWorld<std::vector<Engine::Ref<PlayerController>>> _playersControllers;
    // Not reset with the registry: a value given once is never given again.
    static inline Engine::PerWorld<std::uint64_t> _playersControllersRevision;

    Engine::SyncVar<std::string> _userId;
    Engine::SyncVar<PlayerControllerRole> _role{PlayerControllerRole::Guest};
    bool _isSpectator = false;
    std::unique_ptr<IStageWatch> _appStageHandler;
    // Under the hosting service: a claimed user id that waits for its player session.
    std::string _pendingUserId;
    std::string _playerSessionId;
    bool _userIdClaimed = false;
    bool _identified = false;
    bool _startedOnServer = false;
};

} // namespace VT
