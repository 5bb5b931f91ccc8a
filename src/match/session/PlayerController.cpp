/*
 * Carries one user's connection from arrival to departure. The local client sends its spectator
 * flag, user id and player session as commands; the server takes the id at once, or under a
 * hosting service only after the session is accepted, and then Identify puts the controller in the
 * registry and raises the events. Readiness takes its own path: once no stage transition runs and
 * the local avatar exists, the client names that avatar and the server marks it connected and
 * ready. The registry, the events and the local controller are shared state kept per world.
 */
#include "match/session/PlayerController.h"

#include "core/lifetime/ResetUtility.h"
#include "core/util/KLogger.h"
#include "engine/net/NetworkConnection.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/tasks/WaitUntil.h"
#include "engine/text/Ascii.h"
#include "match/session/GameMode.h"
#include "match/session/GameSession.h"
#include "match/session/SessionAvatar.h"
#include "match/session/SessionServices.h"

#include <algorithm>

namespace VT {

namespace {
using ControllerEvent = PlayerController::ControllerEvent;

// Reports no transition: a peer without a stage machine (a dedicated server) is never between stages.
class NoStageWatch final : public IStageWatch {
public:
    // With this watch, Awake starts the wait for the avatar immediately instead of waiting for a
    // transition to finish.
    bool IsTransitionInProgress() const override { return false; }
};

// Never returns null: both an unset factory and a factory that gives nothing end in NoStageWatch.
// Awake relies on this and uses the result untested.
std::unique_ptr<IStageWatch> MakeStageWatch() {
    const auto& make = MatchServices::Current().MakeStageWatch;
    std::unique_ptr<IStageWatch> watch = make ? make() : nullptr;
    return watch ? std::move(watch) : std::make_unique<NoStageWatch>();
}

// The comparison is exact, while GetByUserId ignores case. The returned entry stays the session's
// own, and callers change its HasEntered and HasLeft in place; null means no session or no such
// user.
KnownPlayer* FindKnownPlayer(const std::string& userId) {
    GameSession* session = GameSession::Instance();
    if (!session) {
        return nullptr;
    }
    for (const auto& known : session->GetKnownPlayers()) {
        if (known->UserId == userId) {
            return known.get();
        }
    }
    return nullptr;
}
} // namespace

// Each of these values is registered under the same name that the reflection block below gives its
// field.
Engine::PerWorld<ControllerEvent> PlayerController::_onPlayerReconnected =
    ResetUtility::Register<PlayerController, ControllerEvent>("OnPlayerReconnected");
Engine::PerWorld<ControllerEvent> PlayerController::_onPlayerControllerCreatedOnServer =
    ResetUtility::Register<PlayerController, ControllerEvent>("OnPlayerControllerCreatedOnServer");
Engine::PerWorld<ControllerEvent> PlayerController::_onPlayerControllerDestroyedOnServer =
    ResetUtility::Register<PlayerController, ControllerEvent>("OnPlayerControllerDestroyedOnServer");
Engine::PerWorld<ControllerEvent> PlayerController::_onPlayerControllerInitializedOnServer =
    ResetUtility::Register<PlayerController, ControllerEvent>("OnPlayerControllerInitializedOnServer");
Engine::PerWorld<ControllerEvent> PlayerController::_onPlayerControllerWillBeDestroyedOnServer =
    ResetUtility::Register<PlayerController, ControllerEvent>("OnPlayerControllerWillBeDestroyedOnServer");
Engine::PerWorld<ControllerEvent> PlayerController::_onPlayerControllerEnters =
    ResetUtility::Register<PlayerController, ControllerEvent>("OnPlayerControllerEnters");
Engine::PerWorld<ControllerEvent> PlayerController::_onPlayerControllerLeaves =
    ResetUtility::Register<PlayerController, ControllerEvent>("OnPlayerControllerLeaves");
Engine::PerWorld<Engine::Ref<PlayerController>> PlayerController::_my =
    ResetUtility::Register<PlayerController, Engine::Ref<PlayerController>>("My");
Engine::PerWorld<bool> PlayerController::_spectator = ResetUtility::Register<PlayerController, bool>("Spectator");
Engine::PerWorld<std::string> PlayerController::_lastGameLiftPlayerSessionId =
    ResetUtility::Register<PlayerController, std::string>("LastGameLiftPlayerSessionId");
Engine::PerWorld<std::vector<Engine::Ref<PlayerController>>> PlayerController::_playersControllers =
    ResetUtility::Register<PlayerController, std::vector<Engine::Ref<PlayerController>>>("_playersControllers");

VT_DESCRIBE(PlayerController) {
    t.Field<&PlayerController::_onPlayerReconnected>("OnPlayerReconnected").Private();
    t.Field<&PlayerController::_onPlayerControllerCreatedOnServer>("OnPlayerControllerCreatedOnServer").Private();
    t.Field<&PlayerController::_onPlayerControllerDestroyedOnServer>("OnPlayerControllerDestroyedOnServer").Private();
    t.Field<&PlayerController::_onPlayerControllerInitializedOnServer>("OnPlayerControllerInitializedOnServer")
        .Private();
    t.Field<&PlayerController::_onPlayerControllerWillBeDestroyedOnServer>("OnPlayerControllerWillBeDestroyedOnServer")
        .Private();
    t.Field<&PlayerController::_onPlayerControllerEnters>("OnPlayerControllerEnters").Private();
    t.Field<&PlayerController::_onPlayerControllerLeaves>("OnPlayerControllerLeaves").Private();
    t.Field<&PlayerController::_my>("My").Private();
    t.Field<&PlayerController::_spectator>("Spectator").Private();
    t.Field<&PlayerController::_lastGameLiftPlayerSessionId>("LastGameLiftPlayerSessionId").Private();
    t.Field<&PlayerController::_playersControllers>("_playersControllers").Private();
}

VT_NETWORK_DESCRIBE(PlayerController, Engine::NetworkBehaviour) {
    // Of the identity values only the user id is synchronised; the pending id and the player
    // session id are not registered here and stay with the copy that handles the commands.
    t.SyncVar("_userId", &PlayerController::_userId);
    t.SyncVar("_role", &PlayerController::_role);
    t.Command("CmdSetIsSpectator", &PlayerController::CmdSetIsSpectator);
    t.Command("CmdSetId", &PlayerController::CmdSetId);
    t.Command("CmdSetGameLiftPlayerSessionId", &PlayerController::CmdSetGameLiftPlayerSessionId);
    t.Command("CmdLeavingGame", &PlayerController::CmdLeavingGame);
    t.Command("CmdForceEndGame", &PlayerController::CmdForceEndGame);
    t.Command("CmdSetReadyStatus", &PlayerController::CmdSetReadyStatus);
    t.ClientRpc("RpcRoleChanged", &PlayerController::RpcRoleChanged);
    t.ClientOnly(&PlayerController::SetUserIdOnClient, "void VT::PlayerController::SetUserIdOnClient(std::string)");
    t.ClientOnly(&PlayerController::LeavingGameOnClient, "void VT::PlayerController::LeavingGameOnClient()");
    t.ClientOnly(&PlayerController::SetGameLiftPlayerSessionIdOnClient,
                 "void VT::PlayerController::SetGameLiftPlayerSessionIdOnClient(std::string)");
    t.ServerOnly(&PlayerController::ConfirmRoleOnServer, "void VT::PlayerController::ConfirmRoleOnServer(bool)");
    t.ServerOnly(&PlayerController::ForceEndGameOnServer, "void VT::PlayerController::ForceEndGameOnServer()");
    t.ServerOnly(&PlayerController::SetPlayerReady, "void VT::PlayerController::SetPlayerReady(uint32_t)");
}

// The registry holds only controllers that have passed Identify, so one whose id is still pending
// is not found. Entries whose object is gone are skipped, and if two controllers have the same id,
// the one registered earlier is returned.
PlayerController* PlayerController::GetByUserId(std::string_view userId) {
    for (const auto& entry : *_playersControllers) {
        PlayerController* controller = entry.Get();
        if (controller && Engine::EqualsIgnoreCase(controller->UserId(), userId)) {
            return controller;
        }
    }
    return nullptr;
}

// Goes from the avatar to its user id and from there to the registry, so null means either an
// unknown avatar or a user without a registered controller.
PlayerController* PlayerController::GetByNetId(std::uint32_t netId) {
    SessionAvatar* avatar = SessionAvatar::FindByNetId(netId);
    return avatar ? GetByUserId(avatar->UserId()) : nullptr;
}

void PlayerController::Awake() {
    _appStageHandler = MakeStageWatch();
    // Subscribed before the check below, so a transition that is still running starts the ready
    // wait when it finishes.
    _appStageHandler->TransitionFinished.Subscribe({this, &PlayerController::SetPlayerReadyStatus});
    if (!_appStageHandler->IsTransitionInProgress()) {
        SetPlayerReadyStatus();
    }
}

void PlayerController::Start() {
    if (isLocalPlayer()) {
        *_my = this;
        SendCommand(&PlayerController::CmdSetIsSpectator, Spectator());
        const auto& localUserId = MatchServices::Current().LocalUserId;
        // Without a provider an empty id is sent; CmdSetId refuses it without using up the claim,
        // so SetUserIdOnClient can still supply the real one later.
        SendCommand(&PlayerController::CmdSetId, localUserId ? localUserId() : std::string());
        SendCommand(&PlayerController::CmdSetGameLiftPlayerSessionId, LastGameLiftPlayerSessionId());
        StartCoroutine(WaitArrival());
    }
    // Not an alternative to the branch above: on a host, the local player's controller goes
    // through both.
    if (isServer()) {
        // OnDestroy raises the destroyed event only if this is set, so a controller destroyed
        // before its Start raises neither the created nor the destroyed event.
        _startedOnServer = true;
        _onPlayerControllerCreatedOnServer->Invoke(this);
    }
}

// May run more than once, from Awake and after each finished transition; SetPlayerReady on the
// server tolerates the repeats.
void PlayerController::SetPlayerReadyStatus() {
    StartCoroutine(WaitPlayerInitialize());
}

Engine::Task<> PlayerController::WaitPlayerInitialize() {
    Engine::WaitUntil hasAvatar([] { return SessionAvatar::My() != nullptr; });
    co_await hasAvatar;
    // Only the client's own controller speaks for it; the copies of the others stay silent.
    if (isLocalPlayer()) {
        SendCommand(&PlayerController::CmdSetReadyStatus, SessionAvatar::My()->AsNetId());
    }
}

// For a user who arrives when the avatar is already dead. The role itself has not changed, and the
// Role setter ignores an equal value, so the event is raised directly to let listeners react to
// the current role.
Engine::Task<> PlayerController::WaitArrival() {
    Engine::WaitUntil hasAvatar([] { return SessionAvatar::My() != nullptr; });
    co_await hasAvatar;
    if (!SessionAvatar::My()->IsAlive()) {
        RoleChanged.Invoke(Role());
    }
}

void PlayerController::CmdSetIsSpectator(bool isSpectator) {
    _isSpectator = isSpectator;
}

// On the server this is false only for the host's own controller, whose commands therefore skip
// the checks made for remote clients.
bool PlayerController::FromRemoteClient() const {
    return !isLocalPlayer();
}

// A host's own controller needs no player session even when the hosting service is present; it is
// identified by its user id alone.
bool PlayerController::UnderHostingService() const {
    return MatchServices::Current().PlayerSessions != nullptr && FromRemoteClient();
}

// The first id that is not empty claims the controller for good; a second is refused even if it is
// the same. Under a hosting service the id and the player session may come in either order:
// whichever comes first is stored, and the second one triggers the acceptance.
void PlayerController::CmdSetId(std::string userId) {
    if (userId.empty()) {
        RefuseCommand("PlayerController: refused an empty user id");
        return;
    }
    if (_userIdClaimed) {
        RefuseCommand("PlayerController: refused a second user id \"" + userId + "\"; it is \"" + _pendingUserId + "\"",
                      true);
        return;
    }
    // Set before the call below, because CmdSetGameLiftPlayerSessionId returns early while no id
    // is claimed.
    _userIdClaimed = true;
    _pendingUserId = userId;
    if (!UnderHostingService()) {
        Identify(userId);
    } else if (!_playerSessionId.empty()) {
        // The session came first, so it is replayed now. It is passed by value: the callee moves
        // its own copy back into the same field.
        CmdSetGameLiftPlayerSessionId(_playerSessionId);
    }
}

void PlayerController::CmdSetGameLiftPlayerSessionId(std::string playerSessionId) {
    // After identification a further player session changes nothing and is not put to the hosting
    // service again.
    if (!UnderHostingService() || _identified) {
        return;
    }
    _playerSessionId = std::move(playerSessionId);
    if (!_userIdClaimed) {
        return; // acted on when the user id comes
    }
    // Once an id is claimed, an empty player session counts as a refusal: the service is not asked
    // and the connection is closed, with the controller left out of the registry.
    if (!_playerSessionId.empty() &&
        MatchServices::Current().PlayerSessions->AcceptPlayerSession(_playerSessionId, _pendingUserId)) {
        Identify(_pendingUserId);
        return;
    }
    KLogger::LogError("PlayerController: the hosting service refused the player session of \"" + _pendingUserId +
                      "\"; disconnecting");
    if (const auto& connection = connectionToClient()) {
        connection->Disconnect();
    }
}

// The id and the registry entry are set before the first event, so a listener can already find
// this controller with GetByUserId. The enters event is raised once per known player: on a first
// arrival HasEntered goes from false to true, and a later connection of the same user finds it set
// and skips the event.
void PlayerController::Identify(const std::string& userId) {
    _identified = true;
    _userId = userId;
    _playersControllers->push_back(this);
    // Goes up whenever the registry may have changed. Unregister raises it even if it removed
    // nothing, so a new number does not prove a different membership.
    ++*_playersControllersRevision;
    _onPlayerControllerInitializedOnServer->Invoke(this);
    if (KnownPlayer* known = FindKnownPlayer(userId); known && !known->HasLeft && !known->HasEntered) {
        known->HasEntered = true;
        _onPlayerControllerEnters->Invoke(this);
    }
    // Asked after the events above, so a listener that adds the user to the session's players
    // makes this hold as well.
    if (IsReconnected()) {
        _onPlayerReconnected->Invoke(this);
    }
}

// Looks at no connection history: it holds as soon as the session's players include this user id.
bool PlayerController::IsReconnected() const {
    GameSession* session = GameSession::Instance();
    return session && HasUserId() && session->SessionPlayers().GetPlayer(_userId.Get()) != nullptr;
}

void PlayerController::Role(PlayerControllerRole value) {
    if (value == _role.Get()) {
        return;
    }
    _role = value;
    RoleChanged.Invoke(value);
    // Only the server passes the change on; on a client the setter changes the local copy and
    // raises the event there alone.
    if (isServer()) {
        SendRpc(&PlayerController::RpcRoleChanged, value);
    }
}

void PlayerController::RpcRoleChanged(PlayerControllerRole role) {
    // On a host the setter has already run for this change, so the server's copy takes nothing
    // from the message.
    if (!isServer()) {
        Role(role);
    }
}

void PlayerController::ConfirmRoleOnServer(bool isParticipant) {
    if (ServerGuard(&PlayerController::ConfirmRoleOnServer)) {
        Role(isParticipant ? PlayerControllerRole::Participant : PlayerControllerRole::Viewer);
    }
}

// Has an effect only while no id has been accepted for this controller, since CmdSetId refuses a
// second one.
void PlayerController::SetUserIdOnClient(std::string userId) {
    if (ClientGuard(&PlayerController::SetUserIdOnClient)) {
        SendCommand(&PlayerController::CmdSetId, userId);
    }
}

void PlayerController::LeavingGameOnClient() {
    if (ClientGuard(&PlayerController::LeavingGameOnClient)) {
        SendCommand(&PlayerController::CmdLeavingGame);
    }
}

void PlayerController::SetGameLiftPlayerSessionIdOnClient(std::string playerSessionId) {
    if (ClientGuard(&PlayerController::SetGameLiftPlayerSessionIdOnClient)) {
        SendCommand(&PlayerController::CmdSetGameLiftPlayerSessionId, playerSessionId);
    }
}

void PlayerController::CmdLeavingGame() {
    LeaveGame();
}

// Only a user who has entered can leave, and only once. HasLeft is not cleared here, and Identify
// tests it, so a user who left and connects again does not raise the enters event.
void PlayerController::LeaveGame() {
    KnownPlayer* known = FindKnownPlayer(_userId);
    if (!known || !known->HasEntered || known->HasLeft) {
        return;
    }
    known->HasLeft = true;
    GameSession* session = GameSession::Instance();
    // In the local tutorial the departure is still recorded, but the leaves event is not raised.
    if (!session || session->LocalGameModeType.Get() != GameModeType::LocalTutorial) {
        _onPlayerControllerLeaves->Invoke(this);
    }
}

void PlayerController::ForceEndGame() {
    if (isServer()) {
        ForceEndGameOnServer();
    } else {
        SendCommand(&PlayerController::CmdForceEndGame);
    }
}

void PlayerController::CmdForceEndGame() {
    // Developer commands must be allowed for a remote client; the host's own controller may always
    // end the game.
    if (FromRemoteClient() && !MatchServices::Current().AllowDeveloperCommands) {
        RefuseCommand("PlayerController: ignored a force end from \"" + _userId.Get() + "\": developer cheats are off",
                      true);
        return;
    }
    ForceEndGameOnServer();
}

void PlayerController::ForceEndGameOnServer() {
    if (!ServerGuard(&PlayerController::ForceEndGameOnServer)) {
        return;
    }
    if (GameSession* session = GameSession::Instance()) {
        // Only the remaining time is written here; ending the match is left to the code that reads
        // it.
        session->RemainGameDuration = 0.0F;
    }
}

void PlayerController::CmdSetReadyStatus(std::uint32_t id) {
    if (FromRemoteClient()) {
        SessionAvatar* avatar = SessionAvatar::FindByNetId(id);
        // A remote client may ready only the avatar that carries its own user id. Before
        // identification there is no id to compare, so the command is refused then too.
        if (!avatar || !HasUserId() || avatar->UserId() != _userId.Get()) {
            RefuseCommand("PlayerController: \"" + _userId.Get() + "\" may not ready avatar " + std::to_string(id));
            return;
        }
    }
    SetPlayerReady(id);
}

void PlayerController::SetPlayerReady(std::uint32_t playerNetId) {
    if (!ServerGuard(&PlayerController::SetPlayerReady)) {
        return;
    }
    SessionAvatar* avatar = SessionAvatar::FindByNetId(playerNetId);
    if (!avatar) {
        return;
    }
    if (avatar->IsReady()) {
        // Marked once; a participant back on a new connection is connected again all the same.
        if (!avatar->IsConnected()) {
            avatar->SetIsConnected(true);
        }
        return;
    }
    // Connected is set before ready, so whatever reacts to readiness finds the avatar already
    // connected.
    avatar->SetIsConnected(true);
    avatar->SetIsReady(true);
}

// Also drops entries whose object is gone. Calling it again is harmless to the list, which matters
// because both OnWillBeDestroyed and OnDestroy do so.
void PlayerController::Unregister() {
    auto& registry = *_playersControllers;
    registry.erase(std::remove_if(registry.begin(), registry.end(),
                                  [this](const auto& entry) { return !entry || entry.Get() == this; }),
                   registry.end());
    ++*_playersControllersRevision;
}

void PlayerController::OnWillBeDestroyed() {
    // Leaves the registry before the event, so a listener that looks up the user id no longer gets
    // this controller but may find another one of the same user.
    Unregister();
    _onPlayerControllerWillBeDestroyedOnServer->Invoke(this);
}

void PlayerController::OnDestroy() {
    if (_appStageHandler) {
        _appStageHandler->TransitionFinished.Unsubscribe({this, &PlayerController::SetPlayerReadyStatus});
        _appStageHandler.reset();
    }
    // Repeated here for a controller that is destroyed without OnWillBeDestroyed having run.
    Unregister();
    // Another controller may have become the local one in the meantime; its entry must not be
    // cleared.
    if (_my->Get() == this) {
        *_my = nullptr;
    }
    // Role listeners are dropped before the destroyed event, so a role change made by one of its
    // handlers no longer reaches them.
    RoleChanged.Clear();
    // The network lets go of the object before it goes: what the server started here, it ends here.
    if (_startedOnServer) {
        _onPlayerControllerDestroyedOnServer->Invoke(this);
    }
    Engine::NetworkBehaviour::OnDestroy();
}

} // namespace VT
