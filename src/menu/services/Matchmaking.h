#pragma once

#include "app/Matchmaking.h"
#include "app/TelemetryInterfaces.h"
#include "core/lifetime/Singleton.h"
#include "engine/core/Ref.h"
#include "engine/reflect/HandlerList.h"
#include "engine/reflect/Reflect.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/TaskScheduler.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Engine {
class GameObject;
}

namespace VT {
class EnvironmentSingleton;
class ServiceManager;
class Telemetry;
namespace Transport {
class MatchmakingService;
}
} // namespace VT

namespace VT::Model {

// The client's side of the one search for a remote match: checks the connection, the squad and the region
// latencies, posts the search, follows the backend's pushes to the match server's address and ends every
// search with a result (Result, then State Complete, then both back to None). The component of the
// application object on the client (AddComponent); the dedicated server keeps the plain holder.
class Matchmaking : public VT::Matchmaking {
    VT_REFLECTABLE(Matchmaking);

public:
    static constexpr const char* ERROR_ALREADY_WORKING = "Matchmaking already started";
    static constexpr const char* ERROR_SUBOPTIMAL_LATENCY = "Matchmaking complete cause suboptimal latency";
    static constexpr const char* ERROR_PROHIBITED_LATENCY = "Matchmaking complete cause prohibited latency";
    static constexpr const char* ERROR_IN_SQUAD = "Player is in squad, cannot start a search manually";

    // Time-outs of the request's answer and the search-started push, and of the two match pushes.
    float _searchingStartTimeout = 5;
    float _searchingProcessTimeout = 120;
    bool IgnoreSuboptimalLatency = false;

    // Subscribable, never raised: a time-out ends the search with Failed only.
    Engine::Event<void()> OnMatchmakingSearchTimeout;

    // Adds this component to the application object; the client passes it to the object's template.
    static void AddComponent(Engine::GameObject& root);

    // The application's matchmaking is not in None.
    static bool IsSearching();
    bool IsTeamSearch() const { return GameMode == 1; }

    // Starts the search task from its first step, stopping a running one; set GameMode, BalanceVersion and
    // IgnoreSuboptimalLatency first.
    void Search();
    // Stops the search task; State and Result stay.
    void StopSearch();

    void Close(bool isManual, bool disconnect, bool cancelMatchmaking) override;
    // Only in None.
    void Simulate(std::int32_t gameMode, std::int32_t balanceVersion, std::string matchId, std::string playerSessionId,
                  std::string map, std::string address, std::int32_t port) override;

    std::int32_t MatchmakingServiceStep() const { return _matchmakingServiceStep; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnDestroy() override;

private:
    Engine::Task<> SearchInternal();
    Engine::Task<> InitializeSearchStep();
    Engine::Task<> CheckInternet();
    Engine::Task<> CheckSquad();
    Engine::Task<> CheckLatencyStep();
    Engine::Task<> SubscribeStep();
    Engine::Task<> WaitingSimulationStep();
    Engine::Task<> SendMatchmakingRequestStep();
    Engine::Task<> WaitForMatchmakingStartedStep();
    Engine::Task<> WaitForMatchmakingFinishStep();
    Engine::Task<> WaitForPlacingStep();

    // Result, then Complete, then Reset.
    void End(MatchmakingResult result);
    void Reset();
    bool IsInternetUp() const;
    VT::Telemetry* CurrentTelemetry() const;

    void SubscribeService();
    void UnsubscribeService();
    // Moves the search-started handler to the live registry's service; the registry may come after this
    // component is enabled, or be replaced by a soft reset.
    void FollowService(bool enabled);
    void MatchmakingStartedHandler(const std::string& ticketId, std::int32_t gameMode);
    void MatchmakingFinishedHandler(const std::string& ticketId, const std::string& selectedMap);
    void MatchmakingEndedHandler(const MatchmakingWaitingModel& match);
    void MatchmakingFailedHandler(const std::string& ticketId);
    void MatchmakingCanceledHandler(const std::string& ticketId, bool successful);

    void OnEnvironmentChanged(Singleton<EnvironmentSingleton>* sender, EnvironmentSingleton* oldValue,
                              EnvironmentSingleton* newValue);
    void InternetConnectionStatusChanged(ConnectionStatus oldValue, ConnectionStatus newValue);

    std::int32_t _matchmakingServiceStep = 0;
    std::vector<std::function<Engine::Task<>()>> _steps;
    Engine::TaskHandle _search;
    bool _requestAccepted = false;
    // The registry and its service the search-started handler is on.
    Engine::Ref<ServiceManager> _startedRegistry;
    Transport::MatchmakingService* _startedService = nullptr;
    // The telemetry whose internet status the handler is on.
    Engine::Ref<VT::Telemetry> _telemetry;
};

} // namespace VT::Model
