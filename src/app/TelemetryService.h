#pragma once

#include "app/TelemetryInterfaces.h"
#include "backend/client/AService.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace VT {

class HTTPRequest;

// The backend service the environment probes ask: the services status, the build list on the content host,
// a public connectivity check and the match-server nodes per region. The first three wait longer after each
// failure and shorter after each success, each on its own ladder step. Main thread only.
class TelemetryService : public AService, public ITelemetryService {
public:
    static constexpr const char* SERVICES_STATUS = "/status";
    static constexpr const char* MATCH_IPS = "/match/v1/ips";
    // The environment variables that set the build list's host and the connectivity check's address.
    static constexpr const char* ContentHostSetting = "VT_CONTENT_HOST";
    static constexpr const char* ConnectivityCheckSetting = "VT_CONNECTIVITY_CHECK_URL";
    static constexpr const char* DefaultContentHost = "localhost";
    static constexpr const char* DefaultConnectivityCheck = "https://localhost/generate_204";

    static constexpr std::array<std::int32_t, 3> InternetTimeouts = {4500, 7500, 12000};
    static constexpr std::array<std::int32_t, 5> Timeouts = {2500, 4500, 7500, 12000, 14500};

    TelemetryService();

    // The host (and port) the build list is read from; starts as ContentHostSetting, else DefaultContentHost.
    std::string ContentHost;
    // GOOGLE_204: an address that answers an empty 204; starts as ConnectivityCheckSetting, else the default.
    std::string ConnectivityCheckUrl;

    // Verbose request logs: the developer preference "Debug_ShowAnnoyingLogs" is 1.
    static bool PrintLogs();

    bool HasEnvironment() const override { return _hasEnvironment; }
    bool FixedEnvironment() const override { return _fixedEnvironment; }
    std::shared_ptr<AsyncOperation<std::shared_ptr<const ServiceStatusModel>>>
    CheckServicesStatus(ServicesStatusesReceivedDelegate callback) override;
    std::shared_ptr<AsyncOperation<std::shared_ptr<const BuildsStatusModel>>>
    CheckBuildsStatus(BuildsStatusReceivedDelegate callback) override;
    std::shared_ptr<AsyncOperation<bool>> CheckInternetStatus(InternetStatusReceivedDelagate callback) override;
    std::shared_ptr<AsyncOperation<std::shared_ptr<const GameplayNodes>>>
    GetGameplayNodes(std::optional<std::vector<std::string>> regions, std::optional<std::int32_t> count,
                     GameplayNodesReceivedDelegate callback) override;

    // The path of the nodes request: the regions percent-encoded one by one and joined by ",", the count in
    // decimal.
    static std::string GameplayNodesPath(const std::optional<std::vector<std::string>>& regions,
                                         std::optional<std::int32_t> count);

    // The ladder steps now (indices into Timeouts and InternetTimeouts).
    int ServiceTimeoutIndex() const { return _serviceTimeoutIndex; }
    int BuildTimeoutIndex() const { return _buildTimeoutIndex; }
    int InternetTimeoutIndex() const { return _internetTimeoutIndex; }

private:
    // One step down after a success, one up after a failure, within the ladder.
    static void MoveStep(int& index, std::size_t steps, bool success);
    // A request outside the backend's shape: no build header, no cookies.
    static std::shared_ptr<HTTPRequest> PlainGet(std::string url, std::int32_t timeoutMilliseconds);

    bool _hasEnvironment = false;
    bool _fixedEnvironment = false;
    int _buildTimeoutIndex = 0;
    int _serviceTimeoutIndex = 0;
    int _internetTimeoutIndex = 0;
};

// Makes service registries woken from now on create the TelemetryService in its slot. Installed factories
// stay across soft resets.
void InstallTelemetryServiceFactory();

} // namespace VT
