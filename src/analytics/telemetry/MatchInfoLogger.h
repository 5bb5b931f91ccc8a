#pragma once

// The match server's info loggers: MatchInfoLogger owns the match info report and its match timer, records the
// first death and hands the finished report to its listeners; the event loggers keep the report's lists of
// quick-chat phrases and pings, connection changes, status modifiers and objective events. They bind their
// handlers as the fight's avatars and objects come (every handler before the first match event), keep their
// lists in room made at the start so that the fight's ticks allocate nothing, and unbind when they go.

#include "analytics/telemetry/MatchInfoReport.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/perworld/PerWorld.h"
#include "engine/reflect/HandlerList.h"
#include "engine/reflect/Reflect.h"
#include "engine/tasks/Task.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace VT {
namespace DataContainers {
class ManasphereData;
}
class Airdrop;
class AirdropSpawner;
class GameSession;
class HealthPackManager;
class ManaSphereDropManager;
class ManasphereSystem;
class RingHexSystemModel;
class Player;
class SessionAvatar;
enum class DamageReason : std::int32_t;
namespace Gameplay::Model::Modifiers::Experimental {
struct ModifierActivateArgs;
}
} // namespace VT

namespace VT::Gameplay::Model {

class PlayersInfoLogger;

// Keeps the avatars a logger has bound, so that it unbinds each once, alive or gone.
struct BoundPlayers {
    std::vector<Engine::Ref<Player>> Players;
    bool Contains(const Player& player) const;
    void Add(Player& player);
    void Remove(const Player& player);
};

// The avatars whose comebacks a logger follows: a death unbinds an avatar's handlers, and one that comes back
// (a team battle's respawn) acts again, so it is bound again.
struct RespawnFollowing {
    using Handler = Engine::Delegate<void(std::uint32_t netId)>;
    BoundPlayers Followed;
    void Follow(Player& player, const Handler& rebind);
    void LeaveAll(const Handler& rebind);
};

// Frees the resources nothing holds any more when the scene that carries it is made and when it ends, so a
// long-running match server does not keep one match's assets into the next.
class Collector : public Engine::MonoBehaviour {
protected:
    void Awake() override;
    void OnDestroy() override;
};

class ChatInfoLogger : public Engine::MonoBehaviour {
public:
    void OnChatMessage(std::uint32_t quoteId, std::uint32_t playerId);
    void OnPingMessage(Engine::Vector3 position, std::uint32_t playerId);
    const std::vector<Reports::ChatInfo>& GetChatInfoReport() const { return _chatInfoReport; }
    const std::vector<Reports::PingSystemInfo>& GetPingInfoReport() const { return _pingInfoReport; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    // The text in a string with room made at the start while any is left.
    std::string KeptText(std::string_view text);

    std::vector<Reports::ChatInfo> _chatInfoReport;
    std::vector<Reports::PingSystemInfo> _pingInfoReport;
    std::vector<std::string> _spareTexts;
    bool _bound = false;
};

class ConnectionInfoLogger : public Engine::MonoBehaviour {
public:
    void OnPlayerConnectionChanged(Player* player);
    void BindPlayer(SessionAvatar* avatar);
    const std::vector<Reports::ConnectionInfo>& GetConnetionReport() const { return _connectionReport; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    std::vector<Reports::ConnectionInfo> _connectionReport;
    BoundPlayers _players;
};

class ModifierInfoLogger : public Engine::MonoBehaviour {
public:
    void BindPlayer(SessionAvatar* avatar);
    void UnBindPlayer(Player* player, Player* killer, DamageReason reason);
    void OnPlayerRespawn(std::uint32_t netId);
    void OnModifierAddHandler(Modifiers::Experimental::ModifierActivateArgs args);
    void OnModifierRemoveHandler(std::uint32_t senderId, std::uint32_t recieverId, std::string id, std::string sourceId,
                                 bool isInterrupted, const std::map<std::string, float>& stats);
    const std::vector<Reports::ModifiersInfo>& GetModifiersReport() const { return _modifiersReport; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void Record(const std::string& id, std::uint32_t senderId, std::uint32_t recieverId,
                Reports::ModifiersInfo::ModifierStatus status);
    void Unbind(Player& player);

    std::vector<Reports::ModifiersInfo> _modifiersReport;
    BoundPlayers _players;
    RespawnFollowing _respawns;
};

class ObjectivesInfoLogger : public Engine::MonoBehaviour {
public:
    // The scene's mana-sphere timing: its load time is the delay between an announcement and the sphere. The
    // arena's spheres carry it when nothing set it.
    std::shared_ptr<DataContainers::ManasphereData> _manasphereData;

    void OnRuneAppear(std::string guid, Engine::Vector3 position);
    void OnRuneTaken(std::uint32_t playerId, std::string runeId, std::string runeGuid, Engine::Vector3 position);
    void OnAppearedHealthPack();
    void OnManasphereReadyToAppear();
    void OnAirdropAppear(Airdrop* airdrop);
    void OnSuperAbilityPickedHandler(std::uint32_t playerId, std::string spellId);
    void UnBindPlayer(Player* player, Player* killer, DamageReason reason);
    void OnPlayerRespawn(std::uint32_t netId);
    void OnGroundFall(std::int32_t hexIndex, std::int32_t hexCount);
    void OnFroundFallStop(std::int32_t hexIndex, std::int32_t hexCount);
    void OnPickManaRegenPoint(std::uint32_t playerId);
    void BindPlayer(SessionAvatar* avatar);
    // Binds the handlers to each of the arena's objective managers that exists and is not bound yet: they start
    // after this logger, so the match logger calls this again when the match starts.
    void BindArena();
    const std::vector<Reports::ObjectivesInfo>& GetObjectivesInfoReport() const { return _objectivesReport; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void Append(Reports::ObjectivesInfo::ObjectivesType type, std::optional<std::string> key, std::int32_t slot,
                Engine::Vector3 position);
    void OnZoneFallStopped();
    Engine::Task<> RecordManasphere();
    void Unbind(Player& player);

    std::vector<Reports::ObjectivesInfo> _objectivesReport;
    BoundPlayers _players;
    RespawnFollowing _respawns;
    std::int32_t _fallingRing = 0;
    std::int32_t _ringCount = 0;
    bool _bound = false;
    Engine::Ref<HealthPackManager> _healthPacks;
    Engine::Ref<AirdropSpawner> _airdrops;
    Engine::Ref<RingHexSystemModel> _rings;
    Engine::Ref<ManaSphereDropManager> _manaRegenPoints;
    Engine::Ref<ManasphereSystem> _manaspheres;
};

class MatchInfoLogger : public Engine::MonoBehaviour {
    VT_REFLECTABLE(MatchInfoLogger);

public:
    using MatchInfoReportDelegate = Engine::Event<void(const Reports::MatchInfoReport& report)>;

    static MatchInfoLogger* Instance() { return _instance->Get(); }
    // The match timer in whole seconds, halves to even (2.5 gives 2, 3.5 gives 4).
    static std::int32_t GetMatchTimer(float matchTimer);
    static bool IsPVE(std::int32_t gamemode);
    static std::int64_t GetLocalTimestamp();
    static std::int64_t GetLocalTimestampInMilliSeconds();
    static std::int64_t GetLocalTimestampInSeconds();
    // This build's match servers run on their own machine ("voidtide local"); a hosting service would name
    // its location instead.
    static constexpr std::string_view ServerRegion = "local";
    // The address and port the match server listens on; empty while it does not serve.
    static std::string ServerEndpoint();

    Engine::Ref<ChatInfoLogger> _chatInfoLogger;
    Engine::Ref<ConnectionInfoLogger> _connectionInfoLogger;
    Engine::Ref<ModifierInfoLogger> _modifierInfoLogger;
    Engine::Ref<ObjectivesInfoLogger> _objectivesInfoLogger;
    Engine::Ref<PlayersInfoLogger> _playersInfoLogger;

    MatchInfoReportDelegate OnMatchInfoReportReceived;

    std::int32_t GetMatchTimer() const { return GetMatchTimer(_matchTimer); }
    float MatchTimerSeconds() const { return _matchTimer; }
    void SetMatchTimer(float seconds) { _matchTimer = seconds; }
    const Reports::MatchInfoReport* MainReport() const { return _hasReport ? &_mainReport : nullptr; }
    void OnPlayerDied(Player* player, Player* killer, DamageReason reason);
    void OnGameStartedOnServer();
    void OnGameFinishedOnServer();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    Engine::Task<> Initialize();
    void UnbindSession();

    static Engine::PerWorld<Engine::Ref<MatchInfoLogger>> _instance;
    Reports::MatchInfoReport _mainReport;
    bool _hasReport = false;
    bool _firstDeathBound = false;
    bool _reported = false;
    float _matchTimer = 0;
    Engine::Ref<GameSession> _session;
};

} // namespace VT::Gameplay::Model
