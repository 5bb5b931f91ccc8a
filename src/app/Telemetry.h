#pragma once

#include "app/TelemetryInterfaces.h"
#include "core/lifetime/Singleton.h"
#include "core/observables/ObservableValue.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/tasks/TaskScheduler.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace VT {

class ActiveTelemetricProbe;
class IUdpClientProvider;
class ApplicationSingleton;
class ClientsSingleton;
class GameplayIndicator;
class BuildInformationProbe;
class GameplayConnectionListener;
class InternetConnectionProbe;
class RegionsLatenciesProbe;
class ServicesConnectionListener;
class ServicesHealthProbe;

// The environment as the rest of the application reads it.
class ITelemetry {
public:
    virtual ~ITelemetry() = default;
    virtual IReadOnlyObservable<VT::ServicesStatus>& ServicesStatus() = 0;
    virtual IReadOnlyObservable<std::string>& MaintenanceStartTime() = 0;
    virtual IReadOnlyObservable<std::int64_t>& MaintenanceDurationSeconds() = 0;
    virtual IReadOnlyObservable<std::string>& MaintenanceReason() = 0;
    virtual IReadOnlyObservable<BuildsStatus>& BuildStatus() = 0;
    virtual IReadOnlyObservable<std::string>& Environment() = 0;
    virtual IReadOnlyObservable<bool>& UseSandboxAnalytics() = 0;
    virtual IReadOnlyObservable<ConnectionStatus>& InternetConnectionStatus() = 0;
    virtual IReadOnlyObservable<std::int32_t>& PptosVersion() = 0;
    virtual IReadOnlyObservable<ConnectionStatus>& GameplayConnectionStatus() = 0;
    virtual IReadOnlyObservable<ConnectionStatus>& ServicesConnectionStatus() = 0;
    virtual IReadOnlyObservable<LatencyQuality>& RegionsLatenciesQuality() = 0;
    virtual IReadOnlyObservable<LatencyMap>& RegionsLatencies() = 0;
};

// The single picture of the client's environment. It measures nothing itself: it copies the results of the
// probes and listeners placed in its holders, probes again every RegularProbingPeriod seconds and when the
// application regains focus, and forwards region latencies measured while the push connection is up to the
// matchmaking backend. Main thread only.
class Telemetry : public Engine::MonoBehaviour, public ITelemetry {
    VT_REFLECTABLE(Telemetry);

public:
    ObservableValue<IServicesHealthProbe*> ServicesHealthProbe{nullptr};
    ObservableValue<IBuildInformationProbe*> BuildInformationProbe{nullptr};
    ObservableValue<IInternetConnectionProbe*> InternetConnectionProbe{nullptr};
    ObservableValue<IGameplayConnectionListener*> GameplayConnectionListener{nullptr};
    ObservableValue<IServicesConnectionListener*> ServicesConnectionListener{nullptr};
    ObservableValue<IRegionsLatenciesProbe*> RegionsLatenciesProbe{nullptr};

    float RegularProbingPeriod = 5;

    IReadOnlyObservable<VT::ServicesStatus>& ServicesStatus() override { return _servicesStatus; }
    IReadOnlyObservable<std::string>& MaintenanceStartTime() override { return _maintenanceStartTime; }
    IReadOnlyObservable<std::int64_t>& MaintenanceDurationSeconds() override { return _maintenanceDurationSeconds; }
    IReadOnlyObservable<std::string>& MaintenanceReason() override { return _maintenanceReason; }
    IReadOnlyObservable<BuildsStatus>& BuildStatus() override { return _buildStatus; }
    IReadOnlyObservable<std::string>& Environment() override { return _environment; }
    IReadOnlyObservable<bool>& UseSandboxAnalytics() override { return _useSandboxAnalytics; }
    IReadOnlyObservable<ConnectionStatus>& InternetConnectionStatus() override { return _internetConnectionStatus; }
    IReadOnlyObservable<std::int32_t>& PptosVersion() override { return _pptosVersion; }
    IReadOnlyObservable<ConnectionStatus>& GameplayConnectionStatus() override { return _gameplayConnectionStatus; }
    IReadOnlyObservable<ConnectionStatus>& ServicesConnectionStatus() override { return _servicesConnectionStatus; }
    IReadOnlyObservable<LatencyQuality>& RegionsLatenciesQuality() override { return _regionsLatenciesQuality; }
    IReadOnlyObservable<LatencyMap>& RegionsLatencies() override { return _regionsLatencies; }

    // The internet is reachable.
    bool IsConnectionFine() const { return _internetConnectionStatus.Value() == ConnectionStatus::Yes; }

    // Asks every attached probe to probe: services health, build information, internet, region latencies.
    void ProbeAll();
    virtual void Bind();
    virtual void Unbind();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnApplicationFocus(bool hasFocus) override;

private:
    Engine::Task<> RegularProbing();

    void OnServicesHealthProbeChanged(IServicesHealthProbe* oldSource, IServicesHealthProbe* newSource);
    void OnBuildInformationProbeChanged(IBuildInformationProbe* oldSource, IBuildInformationProbe* newSource);
    // A source of one connection status (internet probe, either listener), copied into the status at Field.
    template <auto Field, class S> void OnConnectionSourceChanged(S* oldSource, S* newSource);
    void OnRegionsLatenciesProbeChanged(IRegionsLatenciesProbe* oldSource, IRegionsLatenciesProbe* newSource);

    // Sets the status the member points at.
    template <auto Field, class T> void Copy(T oldValue, T newValue);
    void OnLatenciesChanged(LatencyMap oldValue, LatencyMap newValue);

    ObservableServicesStatus _servicesStatus{VT::ServicesStatus::Online};
    ObservableString _maintenanceStartTime{"0001-01-01T00:00:00Z"};
    ObservableLong _maintenanceDurationSeconds{0};
    ObservableString _maintenanceReason{""};
    ObservableBuildStatus _buildStatus{BuildsStatus::Actual};
    ObservableString _environment{""};
    ObservableBoolean _useSandboxAnalytics{false};
    ObservableConnectionStatus _internetConnectionStatus{ConnectionStatus::No};
    ObservableInteger _pptosVersion{0};
    ObservableConnectionStatus _gameplayConnectionStatus{ConnectionStatus::No};
    ObservableConnectionStatus _servicesConnectionStatus{ConnectionStatus::No};
    ObservableLatencyQuality _regionsLatenciesQuality{LatencyQuality::Optimal};
    ObservableValue<LatencyMap> _regionsLatencies{nullptr};

    Engine::TaskHandle _regularProbing;
};

// The holder of the persistent environment object: Telemetry, the four probes and the two listeners, all
// components of its object. When it wakes it wires them together, hands the probes the telemetry service and
// sets the region probe up from the game data; while enabled it keeps the listeners on the current push
// client, match indicator and match connection manager.
class EnvironmentSingleton : public Singleton<EnvironmentSingleton> {
public:
    VT::Telemetry* Telemetry() const { return _telemetry.Get(); }
    VT::ServicesHealthProbe* ServicesHealthProbe() const { return _servicesHealthProbe.Get(); }
    VT::BuildInformationProbe* BuildInformationProbe() const { return _buildInformationProbe.Get(); }
    VT::InternetConnectionProbe* InternetConnectionProbe() const { return _internetConnectionProbe.Get(); }
    VT::ServicesConnectionListener* ServicesConnectionListener() const { return _servicesConnectionListener.Get(); }
    VT::GameplayConnectionListener* GameplayConnectionListener() const { return _gameplayConnectionListener.Get(); }
    VT::RegionsLatenciesProbe* RegionsLatenciesProbe() const { return _regionsLatenciesProbe.Get(); }

    virtual void Bind();
    virtual void Unbind();

    using UdpClientProviderFactory = std::function<std::shared_ptr<IUdpClientProvider>()>;
    // Makes holders woken from now on give the region probe a provider from this factory (the match
    // transport installs its own); an empty one leaves the probe's provider as it is.
    static void SetUdpClientProviderFactory(UdpClientProviderFactory factory);

    // Adds the environment components to an object, the holder last, so that it finds the others when it
    // wakes; on an inactive object they wake when it is activated.
    static EnvironmentSingleton& Assemble(Engine::GameObject& object);

    // Takes the latency thresholds of the current game data into the region probe again; the remote
    // configuration calls it after every game-data change. The other probe settings stay.
    void OnCurrentGameDynamicChanged();

protected:
    void Awake() override;
    void OnEnable() override { Bind(); }
    void OnDisable() override { Unbind(); }

private:
    void OnClientsHolderChanged(Singleton<ClientsSingleton>* sender, ClientsSingleton* oldValue,
                                ClientsSingleton* newValue);
    void OnIndicatorChanged(GameplayIndicator* sender, GameplayIndicator* oldValue, GameplayIndicator* newValue);
    void OnApplicationHolderChanged(Singleton<ApplicationSingleton>* sender, ApplicationSingleton* oldValue,
                                    ApplicationSingleton* newValue);

    Engine::Ref<VT::Telemetry> _telemetry;
    Engine::Ref<VT::ServicesHealthProbe> _servicesHealthProbe;
    Engine::Ref<VT::BuildInformationProbe> _buildInformationProbe;
    Engine::Ref<VT::InternetConnectionProbe> _internetConnectionProbe;
    Engine::Ref<VT::ServicesConnectionListener> _servicesConnectionListener;
    Engine::Ref<VT::GameplayConnectionListener> _gameplayConnectionListener;
    Engine::Ref<VT::RegionsLatenciesProbe> _regionsLatenciesProbe;
};

} // namespace VT
