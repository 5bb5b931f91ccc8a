#pragma once

// The probes of the backend services' health, of this build's standing and environment, and of the
// internet connection. Each asks the telemetry service and hands its results over through the
// synchronisation section.

#include "app/ActiveTelemetricProbe.h"
#include "core/preferences/PreferencesStorage.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace VT {

class ServicesHealthProbe : public ActiveTelemetricProbe, public IServicesHealthProbe {
public:
    static constexpr std::string_view ONLINE_STATUS = "online";
    static constexpr std::string_view MAINTENANCE_STATUS = "maintenance";

    IReadOnlyObservable<ServicesStatus>& Status() override { return _status; }
    IReadOnlyObservable<std::string>& MaintenanceStartTime() override { return _maintenanceStartTime; }
    IReadOnlyObservable<std::int64_t>& MaintenanceDurationSeconds() override { return _maintenanceDurationSeconds; }
    IReadOnlyObservable<std::string>& MaintenanceReason() override { return _maintenanceReason; }

protected:
    Engine::Task<> ProbingProcedure() override;

private:
    ObservableServicesStatus _status{ServicesStatus::Online};
    ObservableString _maintenanceStartTime{"0001-01-01T00:00:00Z"};
    ObservableLong _maintenanceDurationSeconds{0};
    ObservableString _maintenanceReason{""};
};

class BuildInformationProbe : public ActiveTelemetricProbe, public IBuildInformationProbe {
public:
    // The developer preference that makes an outdated build count as actual when above 0.
    static constexpr std::string_view IgnoreBuildOutdateKey = "IgnoreBuildOutdate";

    // The production backend host: the endpoint holder's built-in host.
    static std::string DEFAULT_ENVIRONMENT();
    // A host name or IPv4 address with an optional port, or a bracketed IPv6 address with one: the only
    // form a build entry's environment may take to become the backend host.
    static bool IsHostWithOptionalPort(std::string_view text);

    BuildInformationProbe();

    // Set by the environment holder.
    Orvanta::Voidtide::Utils::IReadOnlySimpleKeyValueStorage* Preferences = nullptr;

    IReadOnlyObservable<BuildsStatus>& Status() override { return _status; }
    IReadOnlyObservable<std::string>& Environment() override { return _environment; }
    IReadOnlyObservable<bool>& UseSandboxAnalytics() override { return _useSandboxAnalytics; }
    IReadOnlyObservable<std::int32_t>& ActualPptosVersion() override { return _actualPptosVersion; }

protected:
    Engine::Task<> ProbingProcedure() override;

private:
    ObservableBuildStatus _status{BuildsStatus::Actual};
    ObservableString _environment;
    ObservableBoolean _useSandboxAnalytics{true};
    ObservableInteger _actualPptosVersion{-1};
};

class InternetConnectionProbe : public ActiveTelemetricProbe, public IInternetConnectionProbe {
public:
    std::int32_t TotalAttemptsCount = 5;
    std::int32_t SatisfiedAttemptsCount = 3;
    std::int32_t PeriodMilliseconds = 200;

    IReadOnlyObservable<ConnectionStatus>& Status() override { return _status; }

protected:
    Engine::Task<> ProbingProcedure() override;

private:
    ObservableConnectionStatus _status{ConnectionStatus::Yes};
};

} // namespace VT
