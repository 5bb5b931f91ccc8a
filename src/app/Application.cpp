/*
 * Drives one persistent application object through hosting, serving, joining, local search,
 * leaving and reset. The start methods launch coroutines that act on the NetworkManager; match
 * address, port, scene and game mode reach them through shared fields, filled by matchmaking or by
 * a received broadcast. Awake must have found the NetworkManager before they run, and StartUp
 * follows the squad and matchmaking once the manager singleton exists. Connection changes reported
 * by telemetry lead to the main menu or to a full reset. The proxy and the holder at the end look
 * up components of their own game object in Awake.
 */
#include "app/Application.h"

#include "app/DynamicUpdateController.h"

#include "app/ApplicationStageController.h"
#include "app/GameplayScene.h"
#include "app/HostBroadcast.h"
#include "app/IDiscovery.h"
#include "app/NetworkManager.h"
#include "app/ServerCommandLine.h"
#include "backend/client/DefaultEndpoint.h"
#include "core/commands/YieldUtils.h"
#include "core/lifetime/ApplicationQuit.h"
#include "core/lifetime/DontDestroyOnLoadRegistry.h"
#include "core/lifetime/ResetUtility.h"
#include "core/util/KLogger.h"
#include "data/messages/MatchmakingTicketData.h"
#include "data/records/GameModeRecords.h"
#include "data/records/GameModeType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/ObjectTemplates.h"
#include "engine/math/Random.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/resources/PlayerPrefs.h"
#include "engine/tasks/WaitUntil.h"
#include "engine/transport/UdpTransport.h"

#include <arpa/inet.h>
#include <charconv>
#include <climits>
#include <netinet/in.h>
#include <unistd.h>
#include <utility>

namespace VT {

namespace {

// Built on first use, so it exists whichever static initialiser asks first. It stays empty until
// SetCommandLineArguments replaces its contents.
std::vector<std::string>& CommandLine() {
    static std::vector<std::string> arguments;
    return arguments;
}

std::string DeviceName() {
    char name[HOST_NAME_MAX + 1] = {};
    // gethostname may leave a truncated name without a terminator. It is offered one byte less
    // than the buffer holds, so the zeroed last byte still ends the string.
    if (gethostname(name, sizeof(name) - 1) != 0 || name[0] == '\0') {
        return "localhost";
    }
    return name;
}

std::optional<int> ParseNumber(const std::string& text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text has to be a number: "20" gives 20, while "20x", " 20", an empty text and a
    // value too large for int give nothing.
    if (error != std::errc{} || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

std::string HostOf(const std::string& address) {
    const std::size_t colon = address.rfind(':');
    return colon == std::string::npos ? address : address.substr(colon + 1);
}

// The match transport speaks IPv4 only.
bool IsIpv4Address(const std::string& text) {
    in_addr address{};
    return inet_pton(AF_INET, text.c_str(), &address) == 1;
}

// Does nothing when there is no stage controller, so callers need not check for one.
void RequestStage(ApplicationStage stage) {
    if (ApplicationStageController* stages = ApplicationStageController::Current()) {
        stages->SwitchTo(stage);
    }
}

} // namespace

VT_DESCRIBE(Application) {
    Application::InstanceSlot::Describe(t);
    // StartLocalSearch and OnBroadcastsReceived name this method in a string for Invoke and
    // CancelInvoke, so a new name has to be changed in those strings too.
    VT_METHOD(InvokeAbortSearch);
    VT_METHOD(ResetAll);
}

// ---- creation and life ----

void Application::RegisterObjectTemplate(TransportComponents addTransport, MatchmakingComponent addMatchmaking,
                                         HostLookup lookUpHost) {
    // The callables are captured by value because the template may be built long after this call
    // returns. ApplicationSingleton and ApplicationProxy come last: their Awake looks up the
    // components added before them.
    Engine::ObjectTemplates::Register(std::string(TemplatePath),
                                      [addTransport, addMatchmaking, lookUpHost](Engine::GameObject& root) {
                                          if (addTransport) {
                                              addTransport(root);
                                          }
                                          if (addMatchmaking) {
                                              addMatchmaking(root);
                                          } else {
                                              root.AddComponent<Matchmaking>();
                                          }
                                          root.AddComponent<Application>()->LookUpHost = lookUpHost;
                                          root.AddComponent<ApplicationSingleton>();
                                          root.AddComponent<ApplicationProxy>();
                                      });
}

void Application::Awake() {
    // No 2D physics runs here to be switched off. The log keeps warnings and errors: information entries go.
    Logger::SetShowLogs(false);
    // A second application object removes itself here and must return at once, since its own
    // members go with the game object. The first one keeps the instance slot.
    if (Instance()) {
        Engine::Object::DestroyImmediate(&gameObject());
        return;
    }
    DontDestroyOnLoadRegistry::DontDestroyOnLoad(gameObject());
    // The VT:: prefix is needed because the member NetworkManager hides the class of the same
    // name.
    NetworkManager = gameObject().GetComponent<VT::NetworkManager>();
    // Kept as an engine component, since the reference tracks engine objects and IDiscovery is
    // only an interface; NetworkDiscovery() casts it back. Without a discovery component it stays
    // null and the discovery steps are skipped.
    _networkDiscovery = dynamic_cast<Engine::Component*>(gameObject().GetComponent<IDiscovery>());
    // Set last, so that whoever learns of the instance finds its manager and discovery fields
    // already filled.
    InstanceSlot::Set(this);
}

void Application::Start() {
    StartCoroutine(StartUp());
}

Engine::Task<> Application::StartUp() {
    // The awaited object is a named variable rather than a temporary of the co_await expression,
    // which g++ 12 would destroy twice.
    Engine::WaitUntil managerExists([] { return VT::NetworkManager::singleton() != nullptr; });
    co_await managerExists;
    // Web requests verify the server against the root store on every connection and never keep one alive:
    // the web-request layer has nothing to configure.

    if (HasCommandLineArgument("-stress")) {
        // "-stress 20" asks for 20; the bare switch or a text that is not a number asks for 1. The
        // provider is read only here, so one added later is not run.
        int count = 1;
        if (auto text = GetCommandLineArgument("-stress")) {
            count = ParseNumber(*text).value_or(1);
        }
        float n = 5.0F;
        float m = 5.0F;
        float k = 5.0F;
        ParseAndSet("-n", 5.0F, n);
        ParseAndSet("-m", 5.0F, m);
        ParseAndSet("-k", 5.0F, k);
        if (_stressScenarioProvider) {
            StartCoroutine(_stressScenarioProvider(count, n, m, k));
        }
    }

    if (Squad* squad = Squad::Instance()) {
        // Remembered so that OnDestroy unsubscribes from the very object subscribed to, even if
        // the singleton has changed by then.
        _squad = squad;
        squad->OnCurrentSquadChanged.Subscribe({this, &Application::OnSquadChanged});
        // Delivers the squad that existed before the subscription. With no squad both ids are
        // empty and the handler returns without closing matchmaking.
        OnSquadChanged(nullptr, squad->CurrentSquad());
    }

    ApplicationSingleton* holder = ApplicationSingleton::Instance();
    if (Matchmaking* matchmaking = holder ? holder->Matchmaking() : nullptr) {
        _matchmaking = matchmaking;
        const MatchmakingState current = matchmaking->State();
        matchmaking->StateObservation().Subscribe({this, &Application::OnMatchmakingStateChanged});
        // Passing the current state as both old and new catches up with a search already Placing
        // or Complete, while the branch for leaving None cannot fire.
        OnMatchmakingStateChanged(matchmaking, current, current);
    }
}

void Application::OnEnable() {
    EnvironmentSingleton::InstanceObservation().Subscribe({this, &Application::OnEnvironmentHolderChanged});
    // Delivers the holder that is already there; later ones arrive through the subscription.
    OnEnvironmentHolderChanged(nullptr, nullptr, EnvironmentSingleton::InstanceObservation().Value());
}

void Application::OnDisable() {
    EnvironmentSingleton::InstanceObservation().Unsubscribe({this, &Application::OnEnvironmentHolderChanged});
    // A null new holder runs only the detaching half of the handler, so no telemetry keeps calling
    // a disabled component.
    OnEnvironmentHolderChanged(nullptr, nullptr, nullptr);
}

void Application::OnDestroy() {
    if (Squad* squad = _squad.Get()) {
        squad->OnCurrentSquadChanged.Unsubscribe({this, &Application::OnSquadChanged});
    }
    if (Matchmaking* matchmaking = _matchmaking.Get()) {
        matchmaking->StateObservation().Unsubscribe({this, &Application::OnMatchmakingStateChanged});
    }
    // A duplicate destroyed in Awake never owned the slot, and this test keeps it from clearing
    // the first application's entry.
    if (Instance() == this) {
        InstanceSlot::Set(nullptr);
    }
}

void Application::OnValidate() {
    InstanceObservation().Flush();
    IsLoadedObservation().Flush();
}

// ---- events and setters ----

void Application::AddOnGameModeChanged(GameModeChangedDelegate handler) {
    _onGameModeChanged.Subscribe(std::move(handler));
}
void Application::RemoveOnGameModeChanged(const GameModeChangedDelegate& handler) {
    _onGameModeChanged.Unsubscribe(handler);
}
void Application::AddOnClientStartLoading(ClientStartLoadingDelegate handler) {
    _onClientStartLoading.Subscribe(std::move(handler));
}
void Application::RemoveOnClientStartLoading(const ClientStartLoadingDelegate& handler) {
    _onClientStartLoading.Unsubscribe(handler);
}
void Application::AddOnLastGameLiftPlayerSessionIdChanged(PlayerSessionIdChangedDelegate handler) {
    _onLastGameLiftPlayerSessionIdChanged.Subscribe(std::move(handler));
}
void Application::RemoveOnLastGameLiftPlayerSessionIdChanged(const PlayerSessionIdChangedDelegate& handler) {
    _onLastGameLiftPlayerSessionIdChanged.Unsubscribe(handler);
}
void Application::AddStressScenarioProvider(StressScenarioProvider provider) {
    // There is one slot: a later provider replaces an earlier one, and removal clears it only if
    // it still holds the given provider.
    _stressScenarioProvider = std::move(provider);
}
void Application::RemoveStressScenarioProvider(const StressScenarioProvider& provider) {
    if (_stressScenarioProvider == provider) {
        _stressScenarioProvider = nullptr;
    }
}

void Application::GameMode(int mode) {
    _gameMode = mode;
    // Handlers are told on each call, even when the mode is the same as before.
    _onGameModeChanged.Invoke(mode);
}

void Application::LastGameLiftPlayerSessionId(std::string id) {
    _lastGameLiftPlayerSessionId = std::move(id);
    // Passes the field, because id has been moved from by now.
    _onLastGameLiftPlayerSessionIdChanged.Invoke(_lastGameLiftPlayerSessionId);
}

// ---- roles ----

Engine::Task<> Application::Delay(bool withDelay) const {
    if (withDelay) {
        co_await YieldUtils::WaitForSeconds(BattleStartDelay);
    }
}

void Application::StartHost(bool withDelay) {
    StartCoroutine(StartHostInternal(withDelay));
}

Engine::Task<> Application::StartHostInternal(bool withDelay) {
    co_await Delay(withDelay);
    _inTutorial = false;
    // A tutorial battle's own client joins in-process: no other machine has anything to reach.
    StartHostListening(_gameMode == GameModeType::LocalTutorial);
    StartBroadcasting(_gameMode);
}

void Application::StartTutorialHost(bool withDelay) {
    StartCoroutine(StartTutorialHostInternal(withDelay));
}

void Application::TutorialHostPorts(int minPort, int maxPort) {
    // Without this range StartTutorialHostInternal makes a single attempt, on the port already set
    // in the NetworkManager.
    _tutorialPorts = {minPort, maxPort};
}

Engine::Task<> Application::StartTutorialHostInternal(bool withDelay) {
    co_await Delay(withDelay);
    // Set before listening, so that connection changes caused by the start are ignored by
    // OnGameplayConnectionStatusChanged.
    _inTutorial = true;
    // This is attempt number 0 and the loop counts on from 1, so TutorialHostAttempts is the
    // total: a value of 3 would allow this try and two more.
    bool started = StartHostListening(true);
    // A port in use (another program's, or a host left over) is drawn again from the same range.
    for (int attempt = 1; !started && _tutorialPorts && attempt < TutorialHostAttempts; ++attempt) {
        int port = _tutorialPorts->first;
        // When no draw is free, port holds the last number drawn and the listening attempt below
        // decides.
        GetRandomPort(_tutorialPorts->first, _tutorialPorts->second, port);
        KLogger::LogWarning("[Application] The tutorial host cannot listen on port " +
                            std::to_string(NetworkManager->networkPort) + "; trying " + std::to_string(port));
        NetworkManager->networkPort = static_cast<std::uint16_t>(port);
        started = StartHostListening(true);
    }
    if (!started) {
        // With no host running the flag has to fall again, or ResetAll and the connection handler
        // would go on returning early.
        _inTutorial = false;
        KLogger::LogError("[Application] The tutorial host cannot start: no port of its range could be listened on");
    }
}

bool Application::StartHostListening(bool thisMachineOnly) {
    // Has to be set before StartHost, which is where the transports are made and read it.
    NetworkManager->connectionConfig.ListenOnThisMachineOnly = thisMachineOnly;
    const bool started = NetworkManager->StartHost();
    // The transports took the setting when they were made; a later server listens as usual.
    NetworkManager->connectionConfig.ListenOnThisMachineOnly = false;
    return started;
}

void Application::StartServer(int mode, bool withDelay) {
    StartCoroutine(StartServerInternal(mode, withDelay));
}

Engine::Task<> Application::StartServerInternal(int mode, bool withDelay) {
    co_await Delay(withDelay);
    // Set before the server starts, so that handlers know the mode by the time the scene and
    // players come up.
    GameMode(mode);
    KLogger::Log(std::string("StartServerInternal - NetworkManager is null = ") + (NetworkManager ? "False" : "True"));
    const bool started = NetworkManager && NetworkManager->StartServer();
    KLogger::Log(std::string("StartServerInternal - NetworkManager.StartServer() = ") + (started ? "True" : "False"));
    StartBroadcasting(mode);
}

void Application::StartServerStub() {
    GameMode(GameplaySceneHelper::GetGameModeType(Stub));
    NetworkManager->onlineScene = GameplaySceneHelper::ToString(Stub);
    StartServer(_gameMode, false);
}

void Application::StartClient(bool /*withDelay*/, std::optional<int> /*balanceVersion*/, bool animationFinished) {
    // False leaves the flag as it was; it does not clear it.
    if (animationFinished) {
        IsAnimationFinished = true;
    }
    StartCoroutine(StartClientInternal());
}

Engine::Task<> Application::StartClientInternal() {
    _onClientStartLoading.Invoke();
    // The battle's balance stays the one the match was found with.
    if (DynamicUpdateController* controller = DynamicUpdateController::Instance()) {
        controller->IsFixed = true;
    }
    // A copy, because networkAddress may be replaced below while the error text still needs the
    // original name.
    const std::string host = NetworkManager->networkAddress;
    if (LookUpHost && !IsIpv4Address(host)) {
        // Shared with the callback, so an answer that arrives after this coroutine has gone still
        // writes to live memory. The empty optional means no answer yet, as opposed to an answer
        // that found nothing.
        auto answer = std::make_shared<std::optional<std::string>>();
        LookUpHost(host, [answer](const std::string& address) { *answer = address; });
        Engine::WaitUntil answered([answer] { return answer->has_value(); });
        co_await answered;
        // Any other answer leaves networkAddress unchanged, is logged, and StartClient is still
        // called.
        if (IsIpv4Address(**answer)) {
            NetworkManager->networkAddress = **answer;
        } else {
            KLogger::LogError("[Application] The match server's host \"" + host +
                              "\" has no address: " + (answer->value().empty() ? std::string("none found") : **answer));
        }
    }
    NetworkManager->StartClient();
}

void Application::StopServer() {
    NetworkManager->StopServer();
}

void Application::StopClient() {
    NetworkManager->StopClient();
}

void Application::DisconnectAll() {
    NetworkManager->server().DisconnectAll();
}

std::string Application::BroadcastMessage(int mode) const {
    // Three lines in a fixed order, for example "desk", the scene name and "3". The searching side
    // parses scene and mode out of this text in OnBroadcastsReceived, so the two must change
    // together.
    return DeviceName() + "\n" + NetworkManager->onlineScene + "\n" + std::to_string(mode);
}

IDiscovery* Application::NetworkDiscovery() const {
    Engine::Component* component = _networkDiscovery.Get();
    return component ? dynamic_cast<IDiscovery*>(component) : nullptr;
}

void Application::StartBroadcasting(int mode) {
    if (IDiscovery* discovery = NetworkDiscovery()) {
        discovery->BroadcastingMessage(BroadcastMessage(mode));
        discovery->Broadcast();
    }
}

void Application::StopDiscovery() {
    if (IDiscovery* discovery = NetworkDiscovery()) {
        // Unsubscribing before the stop keeps a late broadcast from starting another client.
        discovery->BroadcastReceived().Unsubscribe({this, &Application::OnBroadcastsReceived});
        discovery->Stop();
    }
}

bool Application::GetRandomPort(int min, int max, int& port) {
    // Drawn from the engine's generator seeded from the clock, which then goes on from where it was: a
    // match draws from its own seed.
    const Engine::Random::State kept = Engine::Random::state();
    Engine::Random::SeedFromClock();
    bool free = false;
    for (int draw = 0; draw < PortDraws && !free; ++draw) {
        // A range with min equal to or above max has one candidate, min, which is then tested on
        // each draw.
        port = min >= max ? min : Engine::Random::Range(min, max + 1);
        // The range is checked before the narrowing cast: 70000 would otherwise turn into 4464 and
        // the wrong port would be tested. A free port may still be taken before it is listened on,
        // which is why the tutorial host tries again.
        free = port > 0 && port <= 0xFFFF && Engine::UdpTransport::PortFree(static_cast<std::uint16_t>(port));
    }
    // Reached on success and failure alike, since the loop has no early return that would leave
    // the clock seed in place.
    Engine::Random::setState(kept);
    return free;
}

// ---- local search ----

void Application::StartLocalSearch(int mode) {
    GameMode(mode);
    SearchType = GameSearchType::LocalSearch;
    if (IDiscovery* discovery = NetworkDiscovery()) {
        // Subscribed before the search begins, so the first results are not missed.
        discovery->BroadcastReceived().Subscribe({this, &Application::OnBroadcastsReceived});
        discovery->Search();
    }
    // Ends a search that found nothing; the mode and search type set above stay as they are.
    Invoke("InvokeAbortSearch", SearchTimeout);
}

void Application::InvokeAbortSearch() {
    StopDiscovery();
}

void Application::OnBroadcastsReceived(const std::vector<BroadcastResult>& results) {
    if (results.empty()) {
        return;
    }
    // Only the first result is considered. If it cannot be parsed, the search keeps running and a
    // later call may bring a usable one.
    const BroadcastResult& result = results.front();
    const std::optional<HostBroadcast> host = ParseHostBroadcast(result.Message);
    if (!host) {
        KLogger::LogWarning("[Discovery] A broadcast from " + result.Address + " names no battle map and mode to join");
        return;
    }
    GameMode(host->Mode);
    // Discovery and the pending time-out are both ended before joining, so neither can interfere
    // with the client that starts below.
    StopDiscovery();
    CancelInvoke("InvokeAbortSearch");
    // Only address and scene come from the broadcast; networkPort keeps its present value.
    NetworkManager->networkAddress = HostOf(result.Address);
    NetworkManager->onlineScene = host->Scene;
    StartCoroutine(StartClientInternal());
}

// ---- leaving and resetting ----

void Application::ExecuteLeaveGame() {
    // Handlers run first, while the connection is still up.
    OnLeaveGame.Invoke();
    Engine::PlayerPrefs::SetInt(PREFKEY_INTENTIONAL_LEAVING, 1);
    Engine::PlayerPrefs::Save();
    MatchForReconnect = nullptr;
    IsLeavingGame = false;
    // Server and client both active means a host: both ends stop and the menu follows. A server
    // alone stops without asking for the menu, and a client alone stops and returns to it.
    if (NetworkManager->IsServerActive()) {
        if (NetworkManager->IsClientActive()) {
            NetworkManager->StopHost();
            RequestStage(ApplicationStage::MainMenu);
        } else {
            NetworkManager->StopServer();
        }
        StopDiscovery();
    } else {
        NetworkManager->StopClient();
        RequestStage(ApplicationStage::MainMenu);
    }
}

void Application::ExecuteLeaveTutorial() {
    if (ApplicationStageController* stages = ApplicationStageController::Current()) {
        // The stage is brought to LocalBattle first, so the later request for the main menu starts
        // from there.
        if (stages->Stage() != ApplicationStage::LocalBattle) {
            stages->Stage(ApplicationStage::LocalBattle);
        }
    }
    // The flag makes the stop happen once: a second call finds it false and leaves the network
    // alone.
    if (_inTutorial) {
        _inTutorial = false;
        NetworkManager->StopHost();
        RequestStage(ApplicationStage::MainMenu);
    }
}

void Application::ResetAll() {
    // Quitting takes the objects down, which may look like a lost connection: nothing restarts then.
    if (_inTutorial || ApplicationQuit::IsQuitting()) {
        return;
    }
    // The network goes down before the reset, while the manager and its connections still exist.
    NetworkManager->Shutdown();
    ResetUtility::ResetApplication(EmptyScene, "VT.*");
}

// ---- following matchmaking, the squad and the environment ----

void Application::OnSquadChanged(const SquadModel* oldSquad, const SquadModel* newSquad) {
    // Squads are compared by id, so a new model of the same squad does not close a running search.
    // No squad counts as an empty id.
    const std::string oldId = oldSquad ? oldSquad->Id : std::string();
    const std::string newId = newSquad ? newSquad->Id : std::string();
    if (oldId == newId) {
        return;
    }
    if (ApplicationSingleton* holder = ApplicationSingleton::Instance()) {
        if (Matchmaking* matchmaking = holder->Matchmaking()) {
            matchmaking->Close(false, false, true);
        }
    }
}

void Application::OnMatchmakingStateChanged(Matchmaking* sender, MatchmakingState oldState, MatchmakingState newState) {
    // A new search makes the previous match obsolete for reconnecting.
    if (oldState == MatchmakingState::None && newState != MatchmakingState::None) {
        MatchForReconnect = nullptr;
    }
    if (newState == MatchmakingState::Complete && sender->Result == MatchmakingResult::Succeed) {
        // Its handlers run at once, before the match id, address, port and balance version below
        // are filled in.
        LastGameLiftPlayerSessionId(sender->PlayerSessionId);
        LastGameLiftMatchId = sender->MatchId;
        NetworkManager->networkAddress = sender->Address;
        NetworkManager->networkPort = static_cast<std::uint16_t>(sender->Port);
        BalanceVersion = sender->BalanceVersion;
        DataContainers::MatchmakingWaitingData data;
        data.BalanceVersion = sender->BalanceVersion;
        data.IpAddress = sender->Address;
        data.Port = sender->Port;
        data.MatchId = sender->MatchId;
        data.PlayerSessionId = sender->PlayerSessionId;
        data.Tickets = std::vector<std::string>{sender->TicketId};
        // A fresh model each time: code still holding the pointer from an earlier match keeps that
        // match's data.
        MatchForReconnect = std::make_shared<MatchmakingWaitingModel>();
        MatchForReconnect->UpdateFrom(data);
    }
    // The battle stage is requested while the match is still being placed, ahead of the Complete
    // state that delivers the address.
    if (newState == MatchmakingState::Placing) {
        RequestStage(ApplicationStage::RemoteBattle);
    }
}

void Application::OnEnvironmentHolderChanged(Singleton<EnvironmentSingleton>*, EnvironmentSingleton*,
                                             EnvironmentSingleton* newValue) {
    // The old telemetry is let go completely before the new one is taken, so the two never report
    // to this object together. Unsubscribing relies on delegates comparing equal by object and
    // method.
    if (Telemetry* old = _telemetry.Get()) {
        const ValueChangedDelegate<ConnectionStatus> onStatus{this, &Application::OnGameplayConnectionStatusChanged};
        ObservableExtensions::Fake(ObservableExtensions::Unsubscribe(old->GameplayConnectionStatus(), onStatus),
                                   onStatus, ConnectionStatus::No);
        ObservableExtensions::Unsubscribe(old->Environment(), {this, &Application::OnEnvironmentChanged});
        DefaultEndpoint::SetEndpoint("");
    }
    // Stays null for a missing holder and for a holder without telemetry; nothing is attached in
    // either case.
    _telemetry = newValue ? newValue->Telemetry() : nullptr;
    if (Telemetry* telemetry = _telemetry.Get()) {
        const ValueChangedDelegate<std::string> onEnvironment{this, &Application::OnEnvironmentChanged};
        ObservableExtensions::Flush(ObservableExtensions::Subscribe(telemetry->Environment(), onEnvironment),
                                    onEnvironment);
        const ValueChangedDelegate<ConnectionStatus> onStatus{this, &Application::OnGameplayConnectionStatusChanged};
        ObservableExtensions::Flush(ObservableExtensions::Subscribe(telemetry->GameplayConnectionStatus(), onStatus),
                                    onStatus);
    }
}

void Application::OnEnvironmentChanged(std::string, std::string newValue) {
    DefaultEndpoint::SetEndpoint(std::move(newValue));
}

void Application::OnGameplayConnectionStatusChanged(ConnectionStatus oldValue, ConnectionStatus newValue) {
    // A tutorial battle does not depend on the remote connection, so changes during one have no
    // effect.
    if (oldValue == newValue || _inTutorial) {
        return;
    }
    ApplicationStageController* stages = ApplicationStageController::Current();
    // Outside gameplay a change in either direction asks for the main menu. Without a stage
    // controller the request itself does nothing.
    if (!stages || stages->ApplicationApproximateStage() != ApplicationApproximateStage::Gameplay) {
        RequestStage(ApplicationStage::MainMenu);
        return;
    }
    // A lost connection resets the application only on a pure client that is neither leaving nor
    // showing the game-over screen. An unset GameOverShown counts as not shown.
    if (oldValue != ConnectionStatus::No && newValue == ConnectionStatus::No && !NetworkManager->IsServerActive() &&
        !IsLeavingGame && !(GameOverShown && GameOverShown())) {
        ResetAll();
    }
}

// ---- command line ----

void Application::SetCommandLineArguments(std::vector<std::string> arguments) {
    CommandLine() = std::move(arguments);
}

std::optional<std::string> Application::GetCommandLineArgument(std::string_view name) {
    // The VT:: prefix reaches the free function; the bare name would find this member, which hides
    // it.
    return VT::GetCommandLineArgument(CommandLine(), name);
}

bool Application::HasCommandLineArgument(std::string_view name) {
    return VT::HasCommandLineArgument(CommandLine(), name);
}

void Application::ParseAndSet(std::string_view name, float defaultValue, float& result) {
    VT::ParseAndSet(CommandLine(), name, defaultValue, result);
}

// ---- proxy and holder ----

Engine::Ref<Application> ApplicationProxy::_application = ResetUtility::Register<ApplicationProxy, VT::Application*>(
    "Application", [] { return static_cast<VT::Application*>(nullptr); });

VT_DESCRIBE(ApplicationProxy) {
    // Exposes the reference under the same name, "Application", that its reset registration above
    // uses.
    t.Property<&ApplicationProxy::GetForReset, &ApplicationProxy::SetForReset>("Application").Private();
}

void ApplicationProxy::Awake() {
    _application = gameObject().GetComponent<VT::Application>();
}

void ApplicationSingleton::Awake() {
    _application = gameObject().GetComponent<VT::Application>();
    _matchmaking = gameObject().GetComponent<VT::Matchmaking>();
    _networkManager = gameObject().GetComponent<VT::NetworkManager>();
    // Called last, so the holder's three references are set before the base makes the instance
    // known.
    Singleton::Awake();
}

} // namespace VT
