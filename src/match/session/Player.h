#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/net/SyncVar.h"
#include "engine/perworld/PerWorld.h"
#include "engine/physics/PhysicsCallbacks.h"
#include "engine/reflect/HandlerList.h"
#include "engine/reflect/Reflect.h"
#include "engine/tasks/Task.h"
#include "match/session/MatchEventRecords.h"
#include "match/session/PlayerParts.h"
#include "match/session/SessionAvatar.h"
#include "match/session/transport/IActivityPlayer.h"
#include "match/session/transport/IWatchedAvatar.h"

#include <cstdint>
#include <string>
#include <vector>

namespace VT {

class PlayerController;
class PlayerPhysicsBehaviour;

// The networked hero avatar of one participant, human or bot: its identity and profile values as
// synchronised state, its readiness, initialisation and connection flags, and its events. The server
// makes one for every known player; every client has a copy. The connection and activity watches of the
// match transport see it through their own interfaces.
class Player final : public SessionAvatar,
                     public Transport::IWatchedAvatar,
                     public Transport::IActivityPlayer,
                     public Engine::ITriggerCallbacks {
    VT_NETWORK_CLASS(Player);
    VT_REFLECTABLE(Player);

public:
    using PlayerEvent = Engine::Event<void(Player* player)>;

    // The avatar the local peer's client has authority over; none on a dedicated server.
    static Player* My() { return dynamic_cast<Player*>(SessionAvatar::My()); }
    static Player* GetPlayerByNetID(std::uint32_t netId) { return dynamic_cast<Player*>(FindByNetId(netId)); }
    // Server: an avatar died (victim, killer or none, reason).
    static Engine::Event<void(Player*, Player*, DamageReason)>& OnPlayerDied() { return *_onPlayerDied; }
    // My is set, after one try to find it among the session's avatars.
    static bool IsPlayerMyOk();
    static void TryFindMySelf();

    // Parts of the avatar object, set by its template.
    Engine::Ref<ADamageAgent> DamageAgent;
    Engine::Ref<PlayerAIController> AiController;
    Engine::Ref<AModifiersBehaviour> ModifiersBehaviour;
    Engine::Ref<AAbilitiesBehaviour> AbilitiesBehaviour;
    Engine::Ref<AManaBehaviour> ManaBehaviour;
    Engine::Ref<AvatarCollider> Collider;
    Engine::Ref<VT::PlayerModelMover> PlayerModelMover;
    Engine::Ref<ASyncTransform> SyncTransform;
    Engine::Ref<ARendererManager> RendererManager;
    Engine::Ref<VT::PlayerPhysicsBehaviour> PlayerPhysicsBehaviour;
    Engine::Ref<ADamageAgentStatistics> DamageAgentStatistics;
    // The connection controller of this avatar's user, once found; none for a bot.
    Engine::Ref<VT::PlayerController> PlayerController;

    Engine::Event<void(std::string nickname)> OnNicknameChanged;
    PlayerEvent OnPlayerIsInitializedChanged;
    Engine::Event<void()> OnPlayerWin;
    Engine::Event<void()> OnAppear;
    Engine::Event<void()> OnBotWin;
    PlayerEvent OnPlayerConnectedChanged;
    Engine::Event<void(const Gameplay::Model::DeathData& data)> OnLifesWasted;
    Engine::Event<void(std::uint32_t netId)> OnRespawn;
    PlayerEvent OnGameObjectDestroyOnServer;
    PlayerEvent AuthorityChanged;
    // Every contact of the avatar with a trigger collider.
    Engine::Event<void(Engine::Collider* other)> OnPlayerTriggerEnter;

    // Plain values the avatar set-up and the scores fill.
    std::int32_t SoloRating = 0;
    std::int32_t GroupRating = 0;
    std::int32_t PlayerSlot = 0;
    bool DailyGoldLimitExceeded = false;
    std::int32_t WinStreakForBotRating = 0;
    std::int32_t TeamWinStreakForBotRating = 0;
    // The participant left while alive.
    bool IsAbandoned = false;
    // The player colours of the game data, from creation to destruction.
    std::vector<Engine::Color> Colors;

    // Synchronised values (the server writes them).
    const std::string& UserId() const override { return _userId; }
    void UserId(std::string value) { _userId = std::move(value); }
    std::int32_t Level() const override { return _level; }
    void Level(std::int32_t value) { _level = value; }
    Engine::SyncVar<std::int32_t> Rating;
    Engine::SyncVar<std::int32_t> RatingDelta;
    Engine::SyncVar<std::int32_t> BotRating;
    Engine::SyncVar<std::int32_t> BotRatingDelta;
    Engine::SyncVar<std::int32_t> LeagueNumber;
    Engine::SyncVar<std::int32_t> LeagueStageId;
    Engine::SyncVar<std::int32_t> Place;
    Engine::SyncVar<std::int32_t> AvatarId;
    Engine::SyncVar<std::int32_t> ColorIndex{-1};
    Engine::SyncVar<std::int32_t> PlayerIndex{-1};
    Engine::SyncVar<std::string> SkinId;
    Engine::SyncVar<std::string> WeaponId;

    // The bot controller's name for a bot; else the synchronised one.
    const std::string& Nickname() const;
    // Server only; ignored elsewhere.
    void Nickname(std::string value);
    void FlushNickname();

    bool IsBot() const override { return AiController && AiController->IsBot; }
    bool IsInitialized() const override { return _isInitialized; }
    void IsInitialized(bool value);
    bool IsConnected() const override { return _isConnected; }
    void SetIsConnected(bool value) override;
    void IsConnected(bool value) override { SetIsConnected(value); }
    bool IsReady() const override { return _isReady; }
    void SetIsReady(bool value) override { SetReadyStatus(value); }
    // Server: stores the flag; client: asks the server.
    void SetReadyStatus(bool value);
    bool IsAlive() const override { return !DamageAgent || DamageAgent->IsAlive(); }
    Player* AsPlayer() override { return this; }
    bool HasPlayerController() const;
    // The spawn freeze still runs: the avatar's first appearance rather than a reconnection.
    bool IsFirstConnection() const;
    // IsFirstConnection may be asked: this peer has the avatar's spawn set-up. On the server once the game mode
    // has set it up; on a client once its set-up has arrived and so has its freeze or the fight: the freeze
    // counts down only in the fight, so before it a set-up avatar without one has its freeze still on the way.
    bool IsAppearanceKnown() const;
    // The local avatar exists and IsAppearanceKnown: what a reader of My's IsFirstConnection waits for.
    static bool IsMyAppearanceKnown();
    // From the damage statistics; throws std::logic_error when the avatar has none.
    int DamageDealedPart() const override;
    // The running mode's win check holds and the avatar's team still has someone alive.
    bool HasWon() const;
    void ReSpawn();

    // Server.
    void Win() override;
    // Server: Win was called for the avatar, whatever HasWon says now.
    bool WasDeclaredWinner() const { return _declaredWinner; }
    // The appear schedule reveals the avatar: its presentation listens.
    void Appear() override { OnAppear.Invoke(); }
    // Client: asks the server to quit (a developer tool).
    void CrashServer();

    void CmdSetReadyStatus(bool value);
    void CmdCrashServer();
    void RpcWin();
    void RpcLifesWasted(Gameplay::Model::DeathData data);
    void RpcDie();
    void RpcPlayerConnectedChanged(bool value);
    // Server: dresses the avatar with that net id on every client.
    void SetEquipment(std::uint32_t playerId, std::string slot, std::string skinId);
    void RpcSetEquipment(std::uint32_t playerId, std::string slot, std::string skinId);
    void OnNicknameChangedHook(const std::string& nickname);

    // Server reactions to the damage agent.
    void PlayerDiedHandlerOnServer(const Gameplay::Model::DeathData& data);
    void BecomeSpiritOnServer(Gameplay::Model::SpiritData data);
    void ResurrectOnServer();
    // Client: shows an avatar that is already out as dead and gone; its death is raised on the first call only.
    void TurnOffOnReconnect();
    // Raises the damage agent's forced death where it is called, the first time only: the views must see one death.
    void InvokeDeath();

    // The server's reactions to its user's controllers.
    void OnPlayerControllerWillBeDestroyedOnServer(VT::PlayerController* controller);
    void OnPlayerControllerDestroyed(VT::PlayerController* controller);
    void PlayerReconnected(VT::PlayerController* controller);

protected:
    void Awake() override;
    void Start() override;
    void OnTriggerEnter(Engine::Collider& other) override { OnPlayerTriggerEnter.Invoke(&other); }
    void Update() override;
    void OnDestroy() override;

private:
    Engine::Task<> InitializePlayerController();
    Engine::Task<> WaitCanvas();
    Engine::Task<> WaitTeam();
    Engine::Task<> WaitTotalInitialization();
    void OnResurrectHandler(std::vector<std::uint32_t> helpers);
    void TrackMy();
    void CrashServerOnServer();

    static Engine::PerWorld<Engine::Event<void(Player*, Player*, DamageReason)>> _onPlayerDied;

    Engine::SyncVar<std::string> _userId;
    Engine::SyncVar<std::int32_t> _level;
    Engine::SyncVar<std::string> _nickname;
    Engine::SyncVar<bool> _isReady;
    Engine::SyncVar<bool> _isInitialized;
    Engine::SyncVar<bool> _isConnected;
    bool _wasServer = false;
    bool _declaredWinner = false;
    // Server: the game mode's InitialPlayer has run for the avatar.
    bool _setUpOnServer = false;
    // This copy has raised its forced death: the views must see one death, however often it is turned off.
    bool _deathInvoked = false;
    bool _hasAuthority = false;
    bool _subscribedControllerWillBeDestroyed = false;
};

} // namespace VT
