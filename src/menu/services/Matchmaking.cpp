#include "menu/services/Matchmaking.h"

#include "app/Application.h"
#include "app/ApplicationStageController.h"
#include "app/Telemetry.h"
#include "backend/client/ServiceManager.h"
#include "core/commands/WaitUntilWithTimeout.h"
#include "core/util/KLogger.h"
#include "data/balance/BalanceRecords.h"
#include "data/balance/BalanceRegistryData.h"
#include "data/records/GameModeType.h"
#include "engine/core/GameObject.h"
#include "engine/math/Random.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/tasks/WaitUntil.h"
#include "engine/tasks/YieldInstruction.h"
#include "menu/services/MatchmakingPushService.h"

#include <utility>

namespace VT::Model {
namespace {

Transport::MatchmakingService* Service() {
    if (!ServiceManager::Instance()) {
        return nullptr;
    }
    ServiceRef<VT::MatchmakingService> service = ServiceManager::GetService<VT::MatchmakingService>();
    return dynamic_cast<Transport::MatchmakingService*>(service.Get());
}

} // namespace

VT_DESCRIBE(Matchmaking) {
    VT_BASE(VT::Matchmaking);
    VT_FIELD(OnMatchmakingSearchTimeout);
}

void Matchmaking::AddComponent(Engine::GameObject& root) {
    root.AddComponent<Matchmaking>();
}

bool Matchmaking::IsSearching() {
    ApplicationSingleton* holder = ApplicationSingleton::Instance();
    VT::Matchmaking* matchmaking = holder ? holder->Matchmaking() : nullptr;
    return matchmaking && matchmaking->State() != MatchmakingState::None;
}

// ---- life ----

void Matchmaking::Awake() {
    _steps = {
        [this] { return InitializeSearchStep(); },
        [this] { return CheckInternet(); },
        [this] { return CheckSquad(); },
        [this] { return CheckLatencyStep(); },
        [this] { return SubscribeStep(); },
        [this] { return WaitingSimulationStep(); },
        [this] { return SendMatchmakingRequestStep(); },
        [this] { return WaitForMatchmakingStartedStep(); },
        [this] { return WaitForMatchmakingFinishStep(); },
        [this] { return WaitForPlacingStep(); },
    };
}

void Matchmaking::OnEnable() {
    FollowService(true);
    EnvironmentSingleton::InstanceObservation().Subscribe({this, &Matchmaking::OnEnvironmentChanged});
    OnEnvironmentChanged(nullptr, nullptr, EnvironmentSingleton::InstanceObservation().Value());
}

void Matchmaking::OnDisable() {
    FollowService(false);
    EnvironmentSingleton::InstanceObservation().Unsubscribe({this, &Matchmaking::OnEnvironmentChanged});
    OnEnvironmentChanged(nullptr, nullptr, nullptr);
}

void Matchmaking::Update() {
    FollowService(true);
}

void Matchmaking::FollowService(bool enabled) {
    ServiceManager* registry = enabled && ServiceManager::IsReady() ? ServiceManager::Instance() : nullptr;
    Transport::MatchmakingService* service = registry ? Service() : nullptr;
    if (_startedRegistry.Get() == registry && _startedService == service) {
        return;
    }
    // A destroyed registry took its service and the service's handlers with it.
    if (_startedRegistry.Get() && _startedService) {
        _startedService->OnMatchmakingStarted.Unsubscribe({this, &Matchmaking::MatchmakingStartedHandler});
    }
    _startedRegistry = registry;
    _startedService = service;
    if (service) {
        service->OnMatchmakingStarted.Subscribe({this, &Matchmaking::MatchmakingStartedHandler});
    }
}

void Matchmaking::OnDestroy() {
    Reset();
}

// ---- search ----

void Matchmaking::Search() {
    StopSearch();
    _search = StartCoroutine(SearchInternal());
}

void Matchmaking::StopSearch() {
    if (_search.IsRunning()) {
        StopAllCoroutines();
    }
    _search = {};
}

Engine::Task<> Matchmaking::SearchInternal() {
    for (std::size_t i = 0; i < _steps.size(); ++i) {
        if (i > 0 && State() == MatchmakingState::None) {
            co_return;
        }
        co_await _steps[i]();
    }
}

Engine::Task<> Matchmaking::InitializeSearchStep() {
    _requestAccepted = false;
    if (State() != MatchmakingState::None) {
        KLogger::LogError(ERROR_ALREADY_WORKING, this);
    } else {
        State(MatchmakingState::Preparing);
    }
    co_return;
}

Engine::Task<> Matchmaking::CheckInternet() {
    if (!IsInternetUp()) {
        End(MatchmakingResult::Failed);
    }
    co_return;
}

Engine::Task<> Matchmaking::CheckSquad() {
    if (IsTeamSearch()) {
        co_return;
    }
    Squad* squad = Squad::Instance();
    if (squad && squad->CurrentSquad()) {
        End(MatchmakingResult::InSquad);
        KLogger::LogError(ERROR_IN_SQUAD, this);
    }
    co_return;
}

Engine::Task<> Matchmaking::CheckLatencyStep() {
    if (IsTeamSearch()) {
        co_return;
    }
    VT::Telemetry* telemetry = CurrentTelemetry();
    IRegionsLatenciesProbe* probe = telemetry ? telemetry->RegionsLatenciesProbe.Value() : nullptr;
    if (!probe) {
        co_return;
    }
    probe->Probe();
    Engine::WaitWhile probing([probe] { return probe->IsProbingNow().Value(); });
    co_await probing;
    if (State() == MatchmakingState::None) {
        co_return;
    }
    const LatencyQuality quality = probe->Quality().Value();
    if (quality == LatencyQuality::Prohibited) {
        End(MatchmakingResult::ProhibitedLatency);
        KLogger::LogError(ERROR_PROHIBITED_LATENCY, this);
    } else if (quality == LatencyQuality::Suboptimal && !IgnoreSuboptimalLatency) {
        End(MatchmakingResult::SuboptimalLatency);
        KLogger::LogError(ERROR_SUBOPTIMAL_LATENCY, this);
    }
}

Engine::Task<> Matchmaking::SubscribeStep() {
    SubscribeService();
    co_return;
}

Engine::Task<> Matchmaking::WaitingSimulationStep() {
    if (IsTeamSearch()) {
        co_return;
    }
    std::shared_ptr<DataContainers::StartMatchData> data = BalanceRegistryData::StartMatchData();
    if (!data) {
        co_return;
    }
    const Engine::Vector2& range = GameMode == VT::GameModeType::DuelPvEFast
                                       ? data->WaitTimeBeforeStartSearchDuelPvEFast
                                   : GameMode == VT::GameModeType::DuelPvE ? data->WaitTimeBeforeStartSearchDuelPvE
                                                                           : data->WaitTimeBeforeStartSearch;
    co_await Engine::WaitForSeconds(Engine::Random::Range(range.x, range.y));
}

Engine::Task<> Matchmaking::SendMatchmakingRequestStep() {
    if (IsTeamSearch()) {
        _requestAccepted = true;
    } else if (Transport::MatchmakingService* service = Service()) {
        LatencyMap pings;
        if (VT::Telemetry* telemetry = CurrentTelemetry()) {
            pings = telemetry->RegionsLatencies().Value();
        }
        Engine::Ref<Matchmaking> self(this);
        // A refusal is not recorded: the step fails at its time-out, not when the refusal arrives.
        service->StartMatchmaking(GameMode, BalanceVersion, false, pings.get(), [self](bool success) {
            Matchmaking* matchmaking = self.Get();
            if (success && matchmaking && matchmaking->State() != MatchmakingState::None) {
                matchmaking->_requestAccepted = true;
            }
        });
    }
    WaitUntilWithTimeout accepted([this] { return _requestAccepted && State() != MatchmakingState::None; },
                                  _searchingStartTimeout);
    co_await accepted;
    if (State() == MatchmakingState::None) {
        co_return;
    }
    if (_requestAccepted) {
        State(MatchmakingState::SearchRequested);
    } else {
        End(MatchmakingResult::Failed);
    }
}

Engine::Task<> Matchmaking::WaitForMatchmakingStartedStep() {
    WaitUntilWithTimeout started([this] { return State() != MatchmakingState::None && _matchmakingServiceStep > 0; },
                                 _searchingStartTimeout);
    co_await started;
    if (State() == MatchmakingState::None) {
        co_return;
    }
    if (_matchmakingServiceStep > 0) {
        State(MatchmakingState::Searching);
    } else {
        End(MatchmakingResult::Failed);
    }
}

Engine::Task<> Matchmaking::WaitForMatchmakingFinishStep() {
    WaitUntilWithTimeout found(
        [this] { return State() != MatchmakingState::None && (_matchmakingServiceStep > 1 || !IsInternetUp()); },
        _searchingProcessTimeout);
    co_await found;
    if (State() == MatchmakingState::None) {
        co_return;
    }
    if (_matchmakingServiceStep > 1 && IsInternetUp()) {
        State(MatchmakingState::Placing);
    } else {
        End(MatchmakingResult::Failed);
    }
}

Engine::Task<> Matchmaking::WaitForPlacingStep() {
    WaitUntilWithTimeout placed(
        [this] { return State() != MatchmakingState::None && (_matchmakingServiceStep > 2 || !IsInternetUp()); },
        _searchingProcessTimeout);
    co_await placed;
    if (State() == MatchmakingState::None) {
        co_return;
    }
    End(_matchmakingServiceStep > 2 && IsInternetUp() ? MatchmakingResult::Succeed : MatchmakingResult::Failed);
}

// ---- endings ----

void Matchmaking::End(MatchmakingResult result) {
    Result = result;
    State(MatchmakingState::Complete);
    Reset();
}

void Matchmaking::Reset() {
    if (State() == MatchmakingState::None) {
        return;
    }
    IgnoreSuboptimalLatency = false;
    Address.clear();
    Port = 0;
    _matchmakingServiceStep = 0;
    PlayerSessionId.clear();
    Map.clear();
    TicketId.clear();
    MatchId.clear();
    UnsubscribeService();
    Result = MatchmakingResult::None;
    State(MatchmakingState::None);
}

void Matchmaking::Close(bool isManual, bool disconnect, bool cancelMatchmaking) {
    const MatchmakingState state = State();
    if (state == MatchmakingState::None || (state == MatchmakingState::Preparing && !isManual && !disconnect)) {
        return;
    }
    if (cancelMatchmaking) {
        if (Transport::MatchmakingService* service = Service()) {
            service->CancelMatchmaking(nullptr);
        }
    }
    End(isManual ? MatchmakingResult::Canceled : MatchmakingResult::Closed);
}

void Matchmaking::Simulate(std::int32_t gameMode, std::int32_t balanceVersion, std::string matchId,
                           std::string playerSessionId, std::string map, std::string address, std::int32_t port) {
    if (State() != MatchmakingState::None) {
        return;
    }
    StoreMatch(gameMode, balanceVersion, std::move(matchId), std::move(playerSessionId), std::move(map),
               std::move(address), port);
    End(MatchmakingResult::Succeed);
}

// ---- pushes ----

void Matchmaking::SubscribeService() {
    if (Transport::MatchmakingService* service = Service()) {
        UnsubscribeService();
        // Before the first frame's follow of the registry, the started push of this search is not missed.
        FollowService(true);
        service->OnMatchmakingCancel.Subscribe({this, &Matchmaking::MatchmakingCanceledHandler});
        service->OnMatchmakingFound.Subscribe({this, &Matchmaking::MatchmakingFinishedHandler});
        service->OnMatchmakingWaiting.Subscribe({this, &Matchmaking::MatchmakingEndedHandler});
        service->OnMatchmakingFailed.Subscribe({this, &Matchmaking::MatchmakingFailedHandler});
    }
}

void Matchmaking::UnsubscribeService() {
    if (Transport::MatchmakingService* service = Service()) {
        service->OnMatchmakingCancel.Unsubscribe({this, &Matchmaking::MatchmakingCanceledHandler});
        service->OnMatchmakingFound.Unsubscribe({this, &Matchmaking::MatchmakingFinishedHandler});
        service->OnMatchmakingWaiting.Unsubscribe({this, &Matchmaking::MatchmakingEndedHandler});
        service->OnMatchmakingFailed.Unsubscribe({this, &Matchmaking::MatchmakingFailedHandler});
    }
}

void Matchmaking::MatchmakingStartedHandler(const std::string& ticketId, std::int32_t gameMode) {
    const bool team = VT::GameModeType::IsTeamBattle(gameMode);
    if (!team && State() == MatchmakingState::None) {
        return;
    }
    TicketId = ticketId;
    GameMode = gameMode;
    _matchmakingServiceStep = 1;
    if (team) {
        Search();
    }
}

void Matchmaking::MatchmakingFinishedHandler(const std::string& ticketId, const std::string& selectedMap) {
    if (State() == MatchmakingState::None || ticketId != TicketId) {
        return;
    }
    Map = selectedMap;
    _matchmakingServiceStep = 2;
}

void Matchmaking::MatchmakingEndedHandler(const MatchmakingWaitingModel& match) {
    if (State() == MatchmakingState::None || match.Tickets.empty()) {
        return;
    }
    bool ours = false;
    for (const std::string& ticket : match.Tickets) {
        ours = ours || ticket == TicketId;
    }
    if (!ours) {
        return;
    }
    BalanceVersion = match.BalanceVersion;
    MatchId = match.MatchId;
    PlayerSessionId = match.PlayerSessionId;
    Address = match.IpAddress;
    Port = match.Port;
    _matchmakingServiceStep = 3;
}

void Matchmaking::MatchmakingFailedHandler(const std::string& ticketId) {
    if (State() != MatchmakingState::None && ticketId == TicketId) {
        End(MatchmakingResult::Failed);
    }
}

void Matchmaking::MatchmakingCanceledHandler(const std::string& ticketId, bool successful) {
    if (State() != MatchmakingState::None && ticketId == TicketId && successful) {
        End(MatchmakingResult::Canceled);
    }
}

// ---- internet ----

VT::Telemetry* Matchmaking::CurrentTelemetry() const {
    EnvironmentSingleton* environment = EnvironmentSingleton::InstanceObservation().Value();
    return environment ? environment->Telemetry() : nullptr;
}

bool Matchmaking::IsInternetUp() const {
    VT::Telemetry* telemetry = CurrentTelemetry();
    return telemetry && telemetry->InternetConnectionStatus().Value() == ConnectionStatus::Yes;
}

void Matchmaking::OnEnvironmentChanged(Singleton<EnvironmentSingleton>*, EnvironmentSingleton*,
                                       EnvironmentSingleton* newValue) {
    const ValueChangedDelegate<ConnectionStatus> handler{this, &Matchmaking::InternetConnectionStatusChanged};
    if (VT::Telemetry* old = _telemetry.Get()) {
        old->InternetConnectionStatus().UnsubscribeOnChanged(handler);
    }
    _telemetry = newValue ? newValue->Telemetry() : nullptr;
    if (VT::Telemetry* telemetry = _telemetry.Get()) {
        telemetry->InternetConnectionStatus().SubscribeOnChanged(handler);
    }
}

void Matchmaking::InternetConnectionStatusChanged(ConnectionStatus oldValue, ConnectionStatus newValue) {
    const bool wasUp = oldValue == ConnectionStatus::Yes;
    const bool isUp = newValue == ConnectionStatus::Yes;
    if (wasUp && !isUp) {
        if (State() != MatchmakingState::None) {
            End(MatchmakingResult::Failed);
        }
        return;
    }
    if (wasUp || !isUp) {
        return;
    }
    ApplicationStageController* stages = ApplicationStageController::Current();
    if (!stages || stages->ApplicationApproximateStage() != ApplicationApproximateStage::Menu) {
        return;
    }
    if (stages->IsTransitioning()) {
        std::shared_ptr<const ApplicationStageTransitionState> running = stages->GetCurrentTransitionStage();
        if (running && running->To == ApplicationStage::RemoteBattle) {
            return;
        }
    }
    Transport::MatchmakingService* service = Service();
    if (!service) {
        return;
    }
    service->GetFoundMatch([](const VT::MatchmakingService::FoundMatch& found) {
        if (!found.Success || !found.Match || IsSearching()) {
            return;
        }
        ApplicationSingleton* holder = ApplicationSingleton::Instance();
        VT::Matchmaking* matchmaking = holder ? holder->Matchmaking() : nullptr;
        if (!matchmaking) {
            return;
        }
        MatchmakingWaitingModel match;
        match.UpdateFrom(*found.Match);
        matchmaking->Simulate(VT::GameModeType::FromServices(match.MatchType), match.BalanceVersion, match.MatchId,
                              match.PlayerSessionId, match.Map, match.IpAddress, match.Port);
        matchmaking->OnInternetRestored.Invoke(true);
    });
}

} // namespace VT::Model
