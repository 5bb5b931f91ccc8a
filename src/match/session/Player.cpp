/*
 * Runs a match avatar on server and clients: synced identity, connection state, death, spirit
 * form, resurrection and victory. The server makes the changes and reaches the clients through
 * synced variables and RPCs, while clients ask through commands. Start launches coroutines that
 * wait for the user id, initialisation, team and HUD, because these can arrive in any order.
 * Update keeps the shared My pointer in line with client authority. OnDestroy undoes the
 * subscriptions made at the start, some of them on events that outlive the avatar.
 */
#include "match/session/Player.h"

#include "core/lifetime/ResetUtility.h"
#include "core/util/IdHelper.h"
#include "core/util/KLogger.h"
#include "data/localization/Localization.h"
#include "data/records/PlayerServerData.h"
#include "data/records/RecordsRegistryData.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/tasks/WaitUntil.h"
#include "engine/tasks/YieldInstruction.h"
#include "match/session/AvatarControlParts.h"
#include "match/session/GameSession.h"
#include "match/session/NetworkRoles.h"
#include "match/session/PlayerController.h"
#include "match/session/PlayerControllerRegistry.h"
#include "match/session/PlayerPhysicsBehaviour.h"
#include "match/session/SessionServices.h"
#include "match/session/Team.h"
#include "match/session/transport/PingMonitor.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"

#include <stdexcept>

namespace VT {

// The arguments are the player who died, the killer and the reason. The event is kept per world
// and registered with the reset utility under the name given here.
Engine::PerWorld<Engine::Event<void(Player*, Player*, DamageReason)>> Player::_onPlayerDied =
    ResetUtility::Register<Player, Engine::Event<void(Player*, Player*, DamageReason)>>("OnPlayerDied");

VT_DESCRIBE(Player) {
    t.Field<&Player::_onPlayerDied>("OnPlayerDied").Private();
}

// The synced variables and remote calls of the avatar. A method passed to SendCommand or SendRpc
// in this class has its entry here, so a new one needs an entry as well.
VT_NETWORK_DESCRIBE(Player, SessionAvatar) {
    t.SyncVar("UserId", &Player::_userId);
    t.SyncVar("Level", &Player::_level);
    t.SyncVar("Rating", &Player::Rating);
    t.SyncVar("RatingDelta", &Player::RatingDelta);
    t.SyncVar("BotRating", &Player::BotRating);
    t.SyncVar("BotRatingDelta", &Player::BotRatingDelta);
    t.SyncVar("LeagueNumber", &Player::LeagueNumber);
    t.SyncVar("LeagueStageId", &Player::LeagueStageId);
    t.SyncVar("Place", &Player::Place);
    t.SyncVar("_nickname", &Player::_nickname).Hook(&Player::OnNicknameChangedHook);
    t.SyncVar("AvatarId", &Player::AvatarId);
    t.SyncVar("_isReady", &Player::_isReady);
    t.SyncVar("ColorIndex", &Player::ColorIndex);
    t.SyncVar("PlayerIndex", &Player::PlayerIndex);
    t.SyncVar("SkinId", &Player::SkinId);
    t.SyncVar("WeaponId", &Player::WeaponId);
    t.SyncVar("_isInitialized", &Player::_isInitialized);
    t.SyncVar("_isConnected", &Player::_isConnected);
    t.Command("CmdSetReadyStatus", &Player::CmdSetReadyStatus);
    t.Command("CmdCrashServer", &Player::CmdCrashServer);
    t.ClientRpc("RpcWin", &Player::RpcWin);
    t.ClientRpc("RpcLifesWasted", &Player::RpcLifesWasted);
    t.ClientRpc("RpcDie", &Player::RpcDie);
    t.ClientRpc("RpcPlayerConnectedChanged", &Player::RpcPlayerConnectedChanged);
    t.ClientRpc("RpcSetEquipment", &Player::RpcSetEquipment);
    // These entries pair with the ServerGuard and ClientGuard calls that open the methods, which
    // pass the same method pointer. Add both together.
    t.ServerOnly(&Player::Win, "void VT::Player::Win()");
    t.ServerOnly(&Player::PlayerDiedHandlerOnServer, "void VT::Player::PlayerDiedHandlerOnServer(DeathData)");
    t.ServerOnly(&Player::BecomeSpiritOnServer, "void VT::Player::BecomeSpiritOnServer(SpiritData)");
    t.ServerOnly(&Player::ResurrectOnServer, "void VT::Player::ResurrectOnServer()");
    t.ServerOnly(&Player::WaitTeam, "Engine::Task<> VT::Player::WaitTeam()");
    t.ServerOnly(&Player::CrashServerOnServer, "void VT::Player::CrashServerOnServer()");
    t.ClientOnly(&Player::CrashServer, "void VT::Player::CrashServer()");
}

bool Player::IsPlayerMyOk() {
    if (My()) {
        return true;
    }
    TryFindMySelf();
    return My() != nullptr;
}

// Takes the first avatar this client has authority over. An avatar already set is kept, and
// without a session nothing happens, so the call can be repeated until it succeeds.
void Player::TryFindMySelf() {
    GameSession* session = GameSession::Instance();
    if (!session || SessionAvatar::My()) {
        return;
    }
    for (SessionAvatar* avatar : session->SessionPlayers().AllPlayers()) {
        if (auto* player = dynamic_cast<Player*>(avatar); player && HasClientAuthority(*player)) {
            SetMy(player);
            return;
        }
    }
}

// A bot's name comes from its AI controller, not from the synced field. The nickname event carries
// the synced field, so for a bot the two can differ.
const std::string& Player::Nickname() const {
    if (AiController && AiController->IsBot) {
        return AiController->Nickname;
    }
    return _nickname;
}

// Ignored on a pure client. The server raises the event itself, even when the name is unchanged;
// clients raise theirs from the hook.
void Player::Nickname(std::string value) {
    if (!isServer()) {
        return;
    }
    _nickname = std::move(value);
    OnNicknameChanged.Invoke(_nickname.Get());
}

void Player::FlushNickname() {
    OnNicknameChanged.Invoke(_nickname.Get());
}

// The event goes out before the value is stored, so a handler should use its argument and not read
// Nickname().
void Player::OnNicknameChangedHook(const std::string& nickname) {
    OnNicknameChanged.Invoke(nickname);
    _nickname = nickname;
}

void Player::IsInitialized(bool value) {
    const bool changed = value != _isInitialized.Get();
    _isInitialized = value;
    if (changed) {
        OnPlayerIsInitializedChanged.Invoke(this);
    }
}

// Writing the same value again is silent. On a change the event is raised here and the server also
// sends the RPC, so that pure clients raise it too.
void Player::SetIsConnected(bool value) {
    const bool changed = value != _isConnected.Get();
    _isConnected = value;
    if (!changed) {
        return;
    }
    OnPlayerConnectedChanged.Invoke(this);
    if (isServer()) {
        SendRpc(&Player::RpcPlayerConnectedChanged, value);
    }
}

void Player::RpcPlayerConnectedChanged(bool value) {
    if (isServer()) {
        return; // a host raised it with its own write
    }
    // The old value is not compared here: the synced variable may already have brought the new
    // one, and a comparison would then swallow the event.
    _isConnected = value;
    OnPlayerConnectedChanged.Invoke(this);
}

// The target is named by net id, so the avatar that sends the RPC need not be the one that is
// dressed.
void Player::SetEquipment(std::uint32_t playerId, std::string slot, std::string skinId) {
    SendRpc(&Player::RpcSetEquipment, playerId, slot, skinId);
}

void Player::RpcSetEquipment(std::uint32_t playerId, std::string slot, std::string skinId) {
    if (isServer()) {
        return; // a host dresses its avatars where it chooses the skins
    }
    Player* target = GetPlayerByNetID(playerId);
    if (target && target->RendererManager) {
        target->RendererManager->SetSlot(slot, skinId);
    }
}

void Player::SetReadyStatus(bool value) {
    if (isServer()) {
        _isReady = value;
    } else {
        SendCommand(&Player::CmdSetReadyStatus, value);
    }
}

void Player::CmdSetReadyStatus(bool value) {
    _isReady = value;
}

bool Player::HasPlayerController() const {
    return IsBot() || VT::PlayerController::GetByUserId(UserId()) != nullptr;
}

bool Player::IsFirstConnection() const {
    return PlayerPhysicsBehaviour && PlayerPhysicsBehaviour->RemainFreezeDuration.Get() > 0.0F;
}

// The server waits for WaitTeam to finish its set-up. A client needs the initialised flag and then
// one of two signs: the avatar is still in its opening freeze, or the session has reached
// InProgress. The second covers a client that joins after the freeze has run out.
bool Player::IsAppearanceKnown() const {
    if (isServer()) {
        return _setUpOnServer;
    }
    if (!_isInitialized.Get()) {
        return false;
    }
    if (IsFirstConnection()) {
        return true;
    }
    const GameSession* session = GameSession::Instance();
    return session && session->State.Get() >= GameSessionState::InProgress;
}

bool Player::IsMyAppearanceKnown() {
    const Player* my = My();
    return my && my->IsAppearanceKnown();
}

int Player::DamageDealedPart() const {
    if (!DamageAgentStatistics) {
        throw std::logic_error("Player \"" + UserId() + "\" has no damage statistics");
    }
    return DamageAgentStatistics->DamageDealedPart();
}

void Player::ReSpawn() {
    OnRespawn.Invoke(AsNetId());
}

// Every client hears of the win through the RPC. A bot's win is also raised directly on the
// server.
void Player::Win() {
    if (!ServerGuard(&Player::Win)) {
        return;
    }
    _declaredWinner = true;
    SendRpc(&Player::RpcWin);
    if (IsBot()) {
        OnBotWin.Invoke();
    }
}

void Player::RpcWin() {
    OnPlayerWin.Invoke();
}

void Player::RpcLifesWasted(Gameplay::Model::DeathData data) {
    OnLifesWasted.Invoke(std::move(data));
}

void Player::RpcDie() {
    if (Collider) {
        Collider->Enabled = false;
    }
}

// Movement and collider are switched off before the death event, so its listeners already find the
// avatar out of play. Clients switch off their own collider in RpcDie.
void Player::PlayerDiedHandlerOnServer(const Gameplay::Model::DeathData& data) {
    if (!ServerGuard(&Player::PlayerDiedHandlerOnServer)) {
        return;
    }
    if (auto* movement = GetComponent<IAvatarMovementControl>()) {
        movement->SetBlockedByDeath(true);
    }
    if (Collider) {
        Collider->Enabled = false;
    }
    // The killer is looked up by net id and may not be found, so listeners should expect null.
    _onPlayerDied->Invoke(this, GetPlayerByNetID(data.AttackerId), data.Reason);
    SendRpc(&Player::RpcDie);
    // With a life left the death is not final, and clients get RpcDie alone.
    if (DamageAgent && DamageAgent->LifesLeft() < 1) {
        SendRpc(&Player::RpcLifesWasted, data);
    }
}

void Player::BecomeSpiritOnServer(Gameplay::Model::SpiritData /*data*/) {
    if (!ServerGuard(&Player::BecomeSpiritOnServer)) {
        return;
    }
    if (AbilitiesBehaviour) {
        AbilitiesBehaviour->SetCanAttack(false);
    }
    if (AModifiersBehaviour* modifiers = ModifiersBehaviour.Get()) {
        // The ids are collected first and removed afterwards, so the loop does not walk the active
        // modifiers while they are being removed. The three eternal runes stay through the spirit
        // form.
        std::vector<std::string> removed;
        for (const std::string& id : modifiers->ActiveModifierIds()) {
            if (id != IdHelper::Rune::ETERNAL_HEALTH_REGENERATION && id != IdHelper::Rune::ETERNAL_MANA_REGENERATION &&
                id != IdHelper::Rune::ETERNAL_RAGE) {
                removed.push_back(id);
            }
        }
        for (const std::string& id : removed) {
            modifiers->RemoveModifierOnServer(id);
        }
        // The spirit modifiers must be added after the clean-up, which would otherwise remove them
        // as well.
        modifiers->AddModifierOnServer(std::string(IdHelper::Modifier::SPIRIT), 0, AsNetId(), "LastChance");
        modifiers->AddModifierOnServer(std::string(IdHelper::Modifier::SPIRIT_ASTRAL), 0, AsNetId(), "LastChance");
        modifiers->CastControlLostOnce();
    }
}

void Player::OnResurrectHandler(std::vector<std::uint32_t> /*helpers*/) {
    ResurrectOnServer();
}

void Player::ResurrectOnServer() {
    if (!ServerGuard(&Player::ResurrectOnServer)) {
        return;
    }
    if (AbilitiesBehaviour) {
        AbilitiesBehaviour->SetCanAttack(true);
    }
    if (ModifiersBehaviour) {
        ModifiersBehaviour->RemoveModifierOnServer(std::string(IdHelper::Modifier::SPIRIT));
    }
    if (ManaBehaviour) {
        // Without the server record the mana comes from the record type's built-in default.
        auto data = RecordsRegistryData::PlayerServerData();
        ManaBehaviour->SetCurrentMana(data ? data->SpiritResurrectMana
                                           : DataContainers::PlayerServerData{}.SpiritResurrectMana);
    }
}

// Plays the death at most once for this avatar. The flag is set before the call, so a nested call
// does nothing, and it stays unset while there is no damage agent, which leaves a later call free
// to try again.
void Player::InvokeDeath() {
    if (DamageAgent && !_deathInvoked) {
        _deathInvoked = true;
        DamageAgent->InvokeDeathLocally();
    }
}

// For an avatar found dead when this client finished its set-up: the death is replayed locally and
// the model hidden.
void Player::TurnOffOnReconnect() {
    InvokeDeath();
    if (PlayerModelMover) {
        PlayerModelMover->gameObject().SetActive(false);
    }
}

void Player::CrashServer() {
    if (ClientGuard(&Player::CrashServer)) {
        SendCommand(&Player::CmdCrashServer);
    }
}

void Player::CmdCrashServer() {
    // A host's own client is the developer at the device; a remote one needs the server's permission.
    if (!HasClientAuthority(*this) && !MatchServices::Current().AllowDeveloperCommands) {
        RefuseCommand("Player: refused a crash request from \"" + UserId() +
                          "\": developer commands are off on this server",
                      true);
        return;
    }
    CrashServerOnServer();
}

void Player::CrashServerOnServer() {
    if (!ServerGuard(&Player::CrashServerOnServer)) {
        return;
    }
    KLogger::LogWarning("Player: \"" + UserId() + "\" asked the server to quit");
    // A quit function set by the services takes precedence; otherwise the application itself is
    // closed.
    if (const auto& quit = MatchServices::Current().QuitServer) {
        quit();
    } else {
        Engine::Application::Quit();
    }
}

void Player::Awake() {
    if (auto data = RecordsRegistryData::PlayerServerData()) {
        Colors = data->GetPlayerColors();
    }
}

// Evaluated afresh from the game mode, not from the flag Win() sets. On a pure client the mode is
// not a server, so the answer is false there.
bool Player::HasWon() const {
    GameSession* session = GameSession::Instance();
    GameMode* mode = session ? session->GetGameMode() : nullptr;
    return mode && mode->isServer() && mode->CheckWin() && Team::IsTeammatesAlive(this);
}

void Player::Start() {
    StartCoroutine(InitializePlayerController());
    // OnDestroy relies on this stored answer instead of asking again, so it removes exactly what
    // was subscribed here even if the role has changed by then.
    _wasServer = isServer();
    if (_wasServer) {
        if (ADamageAgent* agent = DamageAgent.Get()) {
            agent->OnDied.Subscribe({this, &Player::PlayerDiedHandlerOnServer});
            agent->OnBecameSpirit.Subscribe({this, &Player::BecomeSpiritOnServer});
            agent->OnResurrect.Subscribe({this, &Player::OnResurrectHandler});
        }
        // These events are shared by all controllers, so every avatar hears of every controller
        // and the handlers compare user ids first.
        VT::PlayerController::OnPlayerControllerDestroyedOnServer().Subscribe(
            {this, &Player::OnPlayerControllerDestroyed});
        VT::PlayerController::OnPlayerReconnected().Subscribe({this, &Player::PlayerReconnected});
        // The connection watch on the avatar follows the server's controllers.
        if (auto* monitor = gameObject().GetComponent<Transport::PingMonitor>(); monitor && !monitor->Controllers) {
            monitor->Controllers = PlayerControllerRegistry::Instance();
        }
        StartCoroutine(WaitTeam());
    }
    if (isClient()) {
        StartCoroutine(WaitTotalInitialization());
    }
    StartCoroutine(WaitCanvas());
}

// The user id can arrive after Start, and without it no controller could be matched. If no
// controller fits, the reference is left as it was. The flag records that the subscription
// happened, because the avatar may be destroyed during the wait.
Engine::Task<> Player::InitializePlayerController() {
    Engine::WaitUntil hasUser([this] { return !_userId->empty(); });
    co_await hasUser;
    for (const auto& entry : VT::PlayerController::PlayersControllers()) {
        if (VT::PlayerController* controller = entry.Get(); controller && controller->UserId() == _userId.Get()) {
            PlayerController = controller;
            break;
        }
    }
    VT::PlayerController::OnPlayerControllerWillBeDestroyedOnServer().Subscribe(
        {this, &Player::OnPlayerControllerWillBeDestroyedOnServer});
    _subscribedControllerWillBeDestroyed = true;
}

// The steps run in order: initialised, in a team, then set up by the game mode. The flag set last
// is what IsAppearanceKnown reads on the server, so it must not move ahead of InitialPlayer.
Engine::Task<> Player::WaitTeam() {
    if (!ServerGuard(&Player::WaitTeam)) {
        co_return;
    }
    Engine::WaitUntil initialised([this] { return _isInitialized.Get(); });
    co_await initialised;
    Engine::WaitUntil inTeam([this] { return Team::Has(AsNetId()); });
    co_await inTeam;
    GameSession* session = GameSession::Instance();
    if (GameMode* mode = session ? session->GetGameMode() : nullptr) {
        mode->InitialPlayer(*this);
    }
    _setUpOnServer = true;
}

Engine::Task<> Player::WaitTotalInitialization() {
    Engine::WaitUntil initialised([this] { return _isInitialized.Get(); });
    co_await initialised;
    Engine::WaitUntil inTeam([this] { return Team::Has(AsNetId()); });
    co_await inTeam;
    Engine::WaitUntil hasMy([] { return SessionAvatar::My() != nullptr; });
    co_await hasMy;
    // Concerns a pure client's own avatar; a host is the server already and does not ask for the
    // flush.
    if (!isServer() && HasClientAuthority(*this) && SyncTransform) {
        SyncTransform->RequestFlush();
    }
    if (DamageAgent) {
        // The agent is initialised before its life state is read. A dead one at this point means
        // the client came in after the death.
        DamageAgent->Initialize();
        if (!DamageAgent->IsAlive()) {
            TurnOffOnReconnect();
        }
    }
}

Engine::Task<> Player::WaitCanvas() {
    Engine::WaitForSeconds half(0.5F);
    co_await half;
    VT::PlayerController* own = VT::PlayerController::My();
    // Viewers and spectators skip this wait, since they may never have an avatar of their own and
    // would be stuck here.
    if (isClient() && own && own->Role() != PlayerControllerRole::Viewer && !VT::PlayerController::Spectator()) {
        Engine::WaitUntil hasMy([] { return SessionAvatar::My() != nullptr; });
        co_await hasMy;
    }
    // The HUD read before each half-second wait is the one tested after it, so at least one wait passes.
    bool hadHud = false;
    // A HUD that appears 0.7 seconds in is missed by the read at 0.5, found by the one at 1.0, and
    // the creation is announced at about 1.5 seconds. While there is no HUD the loop keeps waiting
    // and nothing below it runs.
    do {
        hadHud = GameSessionUI::Instance() != nullptr;
        co_await half;
    } while (!hadHud);
    RaisePlayerCreated();
    if (HasClientAuthority(*this)) {
        // The handler keeps a reference it checks at each call, because the HUD can be destroyed
        // before the avatar is.
        OnRespawn.Subscribe([hud = Engine::Ref<GameSessionUI>(GameSessionUI::Instance())](std::uint32_t netId) {
            if (GameSessionUI* live = hud.Get()) {
                live->Respawn(netId);
            }
        });
    }
    if (isServer() && !IsBot()) {
        // The first local tutorial battle, hosted on the device: the player is named by the tutorial.
        Profile* profile = Profile::Instance();
        const auto& current = profile ? profile->CurrentProfile() : nullptr;
        if (current && current->TutorialBigState().Value() == 0) {
            Nickname(Localization::GetText("TUTORIAL_YOU_NICKNAME"));
        }
    }
    Engine::WaitUntil hasUser([this] { return !_userId->empty(); });
    co_await hasUser;
}

void Player::Update() {
    TrackMy();
}

// Runs each frame. An avatar takes My when the place is empty and gives it up when it loses
// authority, but never pushes out another one; on a handover the new avatar waits until the old
// one has let go.
void Player::TrackMy() {
    const bool authority = HasClientAuthority(*this);
    if (!SessionAvatar::My() && authority) {
        SetMy(this);
    } else if (SessionAvatar::My() == this && !authority) {
        SetMy(nullptr);
        KLogger::LogError("Player.My become null :(");
    }
    // The event is raised on a change, not on each frame, and before the stored flag is updated.
    if (authority != _hasAuthority) {
        AuthorityChanged.Invoke(this);
    }
    _hasAuthority = authority;
}

// The earlier of two stages: the connection flag drops before the controller is destroyed, and
// abandonment is decided once it is gone.
void Player::OnPlayerControllerWillBeDestroyedOnServer(VT::PlayerController* controller) {
    if (controller && controller->UserId() == UserId()) {
        SetIsConnected(false);
    }
}

// A player who is already dead can leave without being marked as abandoning the match.
// Reconnecting while alive clears the mark, and the results report reads it for the leave status.
void Player::OnPlayerControllerDestroyed(VT::PlayerController* controller) {
    if (controller && controller->UserId() == UserId() && IsAlive()) {
        IsAbandoned = true;
    }
}

void Player::PlayerReconnected(VT::PlayerController* controller) {
    if (controller && controller->UserId() == UserId() && IsAlive()) {
        IsAbandoned = false;
    }
}

void Player::OnDestroy() {
    SessionAvatar::OnDestroy();
    // The visible model no longer hangs under the avatar once its mover detached it.
    if (VT::PlayerModelMover* mover = PlayerModelMover.Get(); mover && mover->transform().parent() != &transform()) {
        Engine::Object::Destroy(&mover->gameObject());
    }
    if (_subscribedControllerWillBeDestroyed) {
        VT::PlayerController::OnPlayerControllerWillBeDestroyedOnServer().Unsubscribe(
            {this, &Player::OnPlayerControllerWillBeDestroyedOnServer});
    }
    // Mirrors the server branch of Start, so a subscription added there needs its counterpart
    // here. Otherwise the shared controller events would go on calling a destroyed avatar.
    if (_wasServer) {
        if (ADamageAgent* agent = DamageAgent.Get()) {
            agent->OnDied.Unsubscribe({this, &Player::PlayerDiedHandlerOnServer});
            agent->OnBecameSpirit.Unsubscribe({this, &Player::BecomeSpiritOnServer});
            agent->OnResurrect.Unsubscribe({this, &Player::OnResurrectHandler});
        }
        VT::PlayerController::OnPlayerControllerDestroyedOnServer().Unsubscribe(
            {this, &Player::OnPlayerControllerDestroyed});
        VT::PlayerController::OnPlayerReconnected().Unsubscribe({this, &Player::PlayerReconnected});
        // Raised after the handlers are removed, while the avatar's own fields can still be read.
        // Listeners should not keep the pointer.
        OnGameObjectDestroyOnServer.Invoke(this);
    }
    Colors.clear();
    OnPlayerWin.Clear();
}

} // namespace VT
