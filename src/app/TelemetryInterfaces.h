#pragma once

// The environment's statuses and the interfaces of what measures them: the telemetry service the probes
// ask, the probes and the passive connection listeners that feed Telemetry.

#include "core/observables/ObservableValue.h"
#include "core/util/AggregateException.h"
#include "data/backend/AsyncOperation.h"
#include "engine/reflect/Reflect.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace VT {

class ServiceStatusModel;
class BuildsStatusModel;

enum class ServicesStatus : std::int32_t { Online = 0, Maintenance = 1, Broken = 2 };
VT_ENUM(ServicesStatus, Online, Maintenance, Broken);
enum class BuildsStatus : std::int32_t { Actual = 0, Outdated = 1 };
VT_ENUM(BuildsStatus, Actual, Outdated);
enum class ConnectionStatus : std::int32_t { No = 0, Checking = 1, Yes = 2 };
VT_ENUM(ConnectionStatus, No, Checking, Yes);
enum class LatencyQuality : std::int32_t { Optimal = 0, Suboptimal = 1, Prohibited = 2 };
VT_ENUM(LatencyQuality, Optimal, Suboptimal, Prohibited);

class ObservableServicesStatus final : public ObservableValue<ServicesStatus> {
    VT_REFLECTABLE(ObservableServicesStatus);

public:
    explicit ObservableServicesStatus(ServicesStatus defaultValue) : ObservableValue(defaultValue) {}
};
class ObservableBuildStatus final : public ObservableValue<BuildsStatus> {
    VT_REFLECTABLE(ObservableBuildStatus);

public:
    explicit ObservableBuildStatus(BuildsStatus defaultValue) : ObservableValue(defaultValue) {}
};
class ObservableConnectionStatus final : public ObservableValue<ConnectionStatus> {
    VT_REFLECTABLE(ObservableConnectionStatus);

public:
    explicit ObservableConnectionStatus(ConnectionStatus defaultValue) : ObservableValue(defaultValue) {}
};
class ObservableLatencyQuality final : public ObservableValue<LatencyQuality> {
    VT_REFLECTABLE(ObservableLatencyQuality);

public:
    explicit ObservableLatencyQuality(LatencyQuality defaultValue) : ObservableValue(defaultValue) {}
};

// Milliseconds by region name. Each measurement is a new map: readers tell a new result by identity.
using LatencyMap = std::shared_ptr<const std::map<std::string, std::int32_t>>;
// Match-server nodes: address to region name, in the order the backend listed them.
using GameplayNodes = std::vector<std::pair<std::string, std::string>>;

using ServicesStatusesReceivedDelegate =
    std::function<void(bool success, std::shared_ptr<const ServiceStatusModel> model)>;
using BuildsStatusReceivedDelegate = std::function<void(bool success, std::shared_ptr<const BuildsStatusModel> model)>;
using InternetStatusReceivedDelagate = std::function<void(bool success)>;
using GameplayNodesReceivedDelegate = std::function<void(bool success, std::shared_ptr<const GameplayNodes> nodes)>;

// The backend questions of the environment probes. Each operation completes after its callback ran.
class ITelemetryService {
public:
    virtual ~ITelemetryService() = default;
    // A build list has been parsed at least once; a second time.
    virtual bool HasEnvironment() const = 0;
    virtual bool FixedEnvironment() const = 0;
    virtual std::shared_ptr<AsyncOperation<std::shared_ptr<const ServiceStatusModel>>>
    CheckServicesStatus(ServicesStatusesReceivedDelegate callback) = 0;
    virtual std::shared_ptr<AsyncOperation<std::shared_ptr<const BuildsStatusModel>>>
    CheckBuildsStatus(BuildsStatusReceivedDelegate callback) = 0;
    virtual std::shared_ptr<AsyncOperation<bool>> CheckInternetStatus(InternetStatusReceivedDelagate callback) = 0;
    virtual std::shared_ptr<AsyncOperation<std::shared_ptr<const GameplayNodes>>>
    GetGameplayNodes(std::optional<std::vector<std::string>> regions, std::optional<std::int32_t> count,
                     GameplayNodesReceivedDelegate callback) = 0;
};

class IActiveTelemetricProbe {
public:
    virtual ~IActiveTelemetricProbe() = default;
    // The service the probe asks; its owner sets it.
    virtual ObservableValue<ITelemetryService*>& TelemetryService() = 0;
    // The errors of the last run; none after a good one.
    virtual IReadOnlyObservable<std::shared_ptr<const AggregateException>>& LastProbeErrors() = 0;
    virtual IReadOnlyObservable<bool>& IsProbingNow() = 0;
    // Starts a run unless one is running.
    virtual void Probe() = 0;
};

class IServicesHealthProbe : public virtual IActiveTelemetricProbe {
public:
    virtual IReadOnlyObservable<ServicesStatus>& Status() = 0;
    virtual IReadOnlyObservable<std::string>& MaintenanceStartTime() = 0;
    virtual IReadOnlyObservable<std::int64_t>& MaintenanceDurationSeconds() = 0;
    virtual IReadOnlyObservable<std::string>& MaintenanceReason() = 0;
};

class IBuildInformationProbe : public virtual IActiveTelemetricProbe {
public:
    virtual IReadOnlyObservable<BuildsStatus>& Status() = 0;
    virtual IReadOnlyObservable<std::string>& Environment() = 0;
    virtual IReadOnlyObservable<bool>& UseSandboxAnalytics() = 0;
    virtual IReadOnlyObservable<std::int32_t>& ActualPptosVersion() = 0;
};

class IInternetConnectionProbe : public virtual IActiveTelemetricProbe {
public:
    virtual IReadOnlyObservable<ConnectionStatus>& Status() = 0;
};

class IRegionsLatenciesProbe : public virtual IActiveTelemetricProbe {
public:
    virtual IReadOnlyObservable<LatencyQuality>& Quality() = 0;
    virtual IReadOnlyObservable<LatencyMap>& Latencies() = 0;
};

class IServicesConnectionListener {
public:
    virtual ~IServicesConnectionListener() = default;
    virtual IReadOnlyObservable<ConnectionStatus>& Status() = 0;
};

class IGameplayConnectionListener {
public:
    virtual ~IGameplayConnectionListener() = default;
    virtual IReadOnlyObservable<ConnectionStatus>& Status() = 0;
};

} // namespace VT
