#pragma once

#include "app/GameplayScene.h"
#include "app/Matchmaking.h"
#include "app/ObservableInstance.h"
#include "app/Telemetry.h"
#include "core/lifetime/Singleton.h"
#include "core/observables/ObservableMembers.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Delegate.h"
#include "engine/reflect/HandlerList.h"
#include "engine/reflect/Reflect.h"
#include "engine/tasks/Task.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace VT {

class IDiscovery;
class NetworkManager;
struct BroadcastResult;

enum class GameSearchType : std::int32_t { Matchmaking = 0, LocalSearch = 1 };
VT_ENUM(GameSearchType, Matchmaking, LocalSearch);

class IApplication {
public:
    using GameModeChangedDelegate = Engine::Delegate<void(int mode)>;
    using ClientStartLoadingDelegate = Engine::Delegate<void()>;
    using PlayerSessionIdChangedDelegate = Engine::Delegate<void(std::string id)>;
    using StressScenarioProvider = Engine::Delegate<Engine::Task<>(int count, float n, float m, float k)>;

    virtual ~IApplication() = default;
    virtual void AddOnGameModeChanged(GameModeChangedDelegate handler) = 0;
    virtual void RemoveOnGameModeChanged(const GameModeChangedDelegate& handler) = 0;
    virtual void AddOnClientStartLoading(ClientStartLoadingDelegate handler) = 0;
    virtual void RemoveOnClientStartLoading(const ClientStartLoadingDelegate& handler) = 0;
    virtual void AddOnLastGameLiftPlayerSessionIdChanged(PlayerSessionIdChangedDelegate handler) = 0;
    virtual void RemoveOnLastGameLiftPlayerSessionIdChanged(const PlayerSessionIdChangedDelegate& handler) = 0;
    virtual void AddStressScenarioProvider(StressScenarioProvider provider) = 0;
    virtual void RemoveStressScenarioProvider(const StressScenarioProvider& provider) = 0;
    virtual bool IsMatchmakingStarted() const = 0;
    virtual bool IsMatchmakingRequested() const = 0;
    virtual int GameMode() const = 0;
    virtual void ExecuteLeaveGame() = 0;
    virtual void StartServer(int mode, bool withDelay) = 0;
    virtual void StopServer() = 0;
};

// The persistent application object of the process: one per process (a second one destroys itself), kept
// across scene loads until a soft reset. It owns the match-networking role of the process (a client of a
// remote match server, a local host, or a match server), keeps the facts of the current remote match, turns
// matchmaking and connection changes into stage requests, offers the ways out of a battle and the soft reset
// of the whole application. Its object carries the connection manager, the discovery, the matchmaking and
// the holder ApplicationSingleton.
class Application : public Engine::MonoBehaviour, public IApplication {
    VT_REFLECTABLE(Application);
    VT_OBSERVABLE_OWNER(Application);
    // Set once the main menu has finished loading.
    VT_OBSERVABLE(bool, IsLoaded, false);

public:
    using InstanceSlot = ObservableInstance<Application>;

    static constexpr std::string_view PREFKEY_INTENTIONAL_LEAVING = "INTENTIONAL_LEAVING";
    static constexpr int BUILD_VERSION = 2676;
    // The empty scene a soft reset passes through.
    static constexpr std::string_view EmptyScene = "Empty";

    enum class PlatformType : std::int32_t { ios = 0, android = 1, linux = 2 };
    static constexpr PlatformType Platform = PlatformType::android;

    static Application* Instance() { return InstanceSlot::Get(); }
    static InstanceSlot::Field& InstanceObservation() { return InstanceSlot::Observation(); }

    // The template of the application object: the connection manager, the discovery, the matchmaking,
    // the application, its holder and its proxy.
    static constexpr std::string_view TemplatePath = "Prefabs/Model/Application";
    // Adds the match transport's components (the connection manager first, the discovery) to the root of
    // the application object; the match layer supplies them.
    using TransportComponents = std::function<void(Engine::GameObject& root)>;
    // Adds the matchmaking component in place of the plain holder: the client passes its own search.
    using MatchmakingComponent = std::function<void(Engine::GameObject& root)>;
    // Looks a match server's host name up off the frame before the client connects: called with the name and
    // a handler for the text the lookup gives (an address, empty, or its error). Unset, the transport looks
    // the name up itself.
    using HostLookup = std::function<void(const std::string& host, std::function<void(const std::string&)> resolved)>;
    static void RegisterObjectTemplate(TransportComponents addTransport, MatchmakingComponent addMatchmaking = {},
                                       HostLookup lookUpHost = {});

    // The match connection manager and the discovery on the same object.
    Engine::Ref<VT::NetworkManager> NetworkManager;
    Engine::Ref<Engine::Component> _networkDiscovery;
    // The discovery on the same object, while it exists.
    IDiscovery* NetworkDiscovery() const;

    float SearchTimeout = 10.0F;
    float BattleStartDelay = 3.0F;
    // The map of the stub server start.
    GameplayScene Stub = GameplayScene::Castle;
    GameSearchType SearchType = GameSearchType::Matchmaking;
    // Set by the game-over screen once its reward window is ready; cleared when a game is left.
    bool IsLeavingGame = false;
    // Whether the match's game-over windows are up; the match end wires it. Their match connection closes
    // under them (the server ends the match), which is no lost connection.
    std::function<bool()> GameOverShown;
    // The client's lookup of its match server's host name; see HostLookup.
    HostLookup LookUpHost;
    bool IsAnimationFinished = false;
    std::string LastGameLiftMatchId;
    std::optional<std::string> LastGameliftTicketId;
    bool _isMatchmakingRequested = false;
    std::int32_t BalanceVersion = 0;
    // The match to rejoin after a disconnection.
    std::shared_ptr<MatchmakingWaitingModel> MatchForReconnect;
    std::string PreviousAuthTokenType;

    Engine::Event<void()> OnLeaveGame;
    // Raised after a leave the player did not choose (the account was taken over elsewhere), so the match
    // layer counts the match as left normally.
    Engine::Event<void()> OnNormalLeave;

    // IApplication.
    void AddOnGameModeChanged(GameModeChangedDelegate handler) override;
    void RemoveOnGameModeChanged(const GameModeChangedDelegate& handler) override;
    void AddOnClientStartLoading(ClientStartLoadingDelegate handler) override;
    void RemoveOnClientStartLoading(const ClientStartLoadingDelegate& handler) override;
    void AddOnLastGameLiftPlayerSessionIdChanged(PlayerSessionIdChangedDelegate handler) override;
    void RemoveOnLastGameLiftPlayerSessionIdChanged(const PlayerSessionIdChangedDelegate& handler) override;
    void AddStressScenarioProvider(StressScenarioProvider provider) override;
    void RemoveStressScenarioProvider(const StressScenarioProvider& provider) override;
    bool IsMatchmakingStarted() const override { return LastGameliftTicketId.has_value(); }
    bool IsMatchmakingRequested() const override { return _isMatchmakingRequested; }
    int GameMode() const override { return _gameMode; }
    void ExecuteLeaveGame() override;
    // Starts the match server (after BattleStartDelay when asked) with the mode, then broadcasts it.
    void StartServer(int mode, bool withDelay) override;
    void StopServer() override;

    // Stores the mode, then raises OnGameModeChanged with it, also when it did not change.
    void GameMode(int mode);
    const std::string& LastGameLiftPlayerSessionId() const { return _lastGameLiftPlayerSessionId; }
    // Stores the id, then raises OnLastGameLiftPlayerSessionIdChanged with it.
    void LastGameLiftPlayerSessionId(std::string id);

    // The roles, each a task on this object (after BattleStartDelay when asked).
    void StartHost(bool withDelay);
    void StartTutorialHost(bool withDelay);
    // The range the tutorial host draws a port from again while the port it was given is in use.
    void TutorialHostPorts(int minPort, int maxPort);
    static constexpr int TutorialHostAttempts = 5;
    void StartServerStub();
    void StartClient(bool withDelay, std::optional<int> balanceVersion = std::nullopt, bool animationFinished = false);
    void StopClient();
    void DisconnectAll();
    // Looks for a host on the local network for SearchTimeout seconds and joins the first that qualifies.
    void StartLocalSearch(int mode);
    void InvokeAbortSearch();

    void ExecuteLeaveTutorial();
    // The soft reset of the whole application; ignored while the tutorial host runs and while the
    // application quits.
    void ResetAll();
    bool InTutorial() const { return _inTutorial; }

    // A port drawn uniformly from min to max, both included, that nothing on this machine holds: a taken one is
    // drawn again, up to PortDraws draws; false when each was taken (the port is then the last one drawn).
    static bool GetRandomPort(int min, int max, int& port);
    static constexpr int PortDraws = 8;
    // What the host broadcasts: the device name, the online scene and the mode, one per line.
    std::string BroadcastMessage(int mode) const;

    // The process's command line (without the program name), as main hands it over.
    static void SetCommandLineArguments(std::vector<std::string> arguments);
    // The argument after the first one equal to the name (ignoring case) that has one; none otherwise.
    static std::optional<std::string> GetCommandLineArgument(std::string_view name);
    static bool HasCommandLineArgument(std::string_view name);
    // The name's value as a float, else the default.
    static void ParseAndSet(std::string_view name, float defaultValue, float& result);

    // Re-announces Instance and IsLoaded to their subscribers.
    virtual void OnValidate();

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    Engine::Task<> StartUp();
    Engine::Task<> StartHostInternal(bool withDelay);
    Engine::Task<> StartTutorialHostInternal(bool withDelay);
    bool StartHostListening(bool thisMachineOnly);
    Engine::Task<> StartServerInternal(int mode, bool withDelay);
    Engine::Task<> StartClientInternal();
    Engine::Task<> Delay(bool withDelay) const;
    void StartBroadcasting(int mode);
    void StopDiscovery();
    void OnBroadcastsReceived(const std::vector<BroadcastResult>& results);

    void OnSquadChanged(const SquadModel* oldSquad, const SquadModel* newSquad);
    void OnMatchmakingStateChanged(Matchmaking* sender, MatchmakingState oldState, MatchmakingState newState);
    void OnEnvironmentHolderChanged(Singleton<EnvironmentSingleton>* sender, EnvironmentSingleton* oldValue,
                                    EnvironmentSingleton* newValue);
    void OnEnvironmentChanged(std::string oldValue, std::string newValue);
    void OnGameplayConnectionStatusChanged(ConnectionStatus oldValue, ConnectionStatus newValue);

    int _gameMode = 0;
    std::string _lastGameLiftPlayerSessionId;
    bool _inTutorial = false;
    std::optional<std::pair<int, int>> _tutorialPorts;
    Engine::Event<void(int)> _onGameModeChanged;
    Engine::Event<void()> _onClientStartLoading;
    Engine::Event<void(std::string)> _onLastGameLiftPlayerSessionIdChanged;
    StressScenarioProvider _stressScenarioProvider;
    Engine::Ref<Squad> _squad;
    Engine::Ref<Matchmaking> _matchmaking;
    Engine::Ref<VT::Telemetry> _telemetry;
};

// Where the main menu reaches the application: its IApplication, stored when this component is created.
class ApplicationProxy : public Engine::MonoBehaviour {
    VT_REFLECTABLE(ApplicationProxy);

public:
    static IApplication* Application() { return _application.Get(); }

protected:
    void Awake() override;

private:
    static VT::Application* GetForReset() { return _application.Get(); }
    static void SetForReset(VT::Application* application) { _application = application; }

    static Engine::Ref<VT::Application> _application;
};

// The holder of the application object's components, found on its own object.
class ApplicationSingleton : public Singleton<ApplicationSingleton> {
public:
    VT::Application* Application() const { return _application.Get(); }
    VT::Matchmaking* Matchmaking() const { return _matchmaking.Get(); }
    VT::NetworkManager* NetworkManager() const { return _networkManager.Get(); }

protected:
    void Awake() override;

private:
    Engine::Ref<VT::Application> _application;
    Engine::Ref<VT::Matchmaking> _matchmaking;
    Engine::Ref<VT::NetworkManager> _networkManager;
};

} // namespace VT
