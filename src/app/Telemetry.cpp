/*
 * Gathers what separate probes and listeners learn about the environment into one set of
 * observable statuses, through two levels of subscription. Telemetry follows its holders; when a
 * holder gets a source, a handler follows that source's observables, and their values are copied
 * into the private statuses. EnvironmentSingleton supplies the other end: its Awake finds the
 * components, configures the probes and fills the holders, and its Bind, which needs the
 * references Awake collected, passes changing clients and managers on to the listeners.
 */
#include "app/Telemetry.h"

#include "app/Application.h"
#include "app/ConnectionListeners.h"
#include "app/EnvironmentProbes.h"
#include "app/GameplayIndicator.h"
#include "app/NetworkManager.h"
#include "app/RegionsLatenciesProbe.h"
#include "app/TelemetryService.h"
#include "backend/client/BackendServices.h"
#include "backend/client/ServiceManager.h"
#include "core/preferences/PreferencesStorage.h"
#include "data/balance/BalanceRecords.h"
#include "data/balance/BalanceRegistryData.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/tasks/YieldInstruction.h"

#include <utility>

namespace VT {

namespace {

// Subscribes first and then has Flush deliver the value the source already holds, so a handler
// attached late need not wait for the next change.
template <class T> void Follow(IReadOnlyObservable<T>& source, const ValueChangedDelegate<T>& handler) {
    ObservableExtensions::Flush(ObservableExtensions::Subscribe(source, handler), handler);
}

// The counterpart of Follow: after unsubscribing, the handler is given the detached value as if
// the source had changed to it. type_identity_t keeps that argument out of template deduction;
// otherwise the nullptr passed for a LatencyMap would deduce a conflicting T and not compile.
template <class T>
void Leave(IReadOnlyObservable<T>& source, const ValueChangedDelegate<T>& handler, std::type_identity_t<T> detached) {
    ObservableExtensions::Fake(ObservableExtensions::Unsubscribe(source, handler), handler, std::move(detached));
}

// A function-local static is built on first use, so a factory can be installed before any holder
// exists. It starts empty, which Awake tests for.
EnvironmentSingleton::UdpClientProviderFactory& InstalledUdpClientProviderFactory() {
    static EnvironmentSingleton::UdpClientProviderFactory factory;
    return factory;
}

// The store the build probe reads the developer preferences from; it holds no state of its own.
Orvanta::Voidtide::Utils::PreferencesStorage& Preferences() {
    static Orvanta::Voidtide::Utils::PreferencesStorage storage;
    return storage;
}

} // namespace

VT_DESCRIBE(ObservableServicesStatus) {
    VT_BASE(ObservableValue<ServicesStatus>);
}
VT_DESCRIBE(ObservableBuildStatus) {
    VT_BASE(ObservableValue<BuildsStatus>);
}
VT_DESCRIBE(ObservableConnectionStatus) {
    VT_BASE(ObservableValue<ConnectionStatus>);
}
VT_DESCRIBE(ObservableLatencyQuality) {
    VT_BASE(ObservableValue<LatencyQuality>);
}

// The statuses, so the developer diagnostics list who follows each.
VT_DESCRIBE(Telemetry) {
    VT_FIELD(_servicesStatus).Private();
    VT_FIELD(_maintenanceStartTime).Private();
    VT_FIELD(_maintenanceDurationSeconds).Private();
    VT_FIELD(_maintenanceReason).Private();
    VT_FIELD(_buildStatus).Private();
    VT_FIELD(_environment).Private();
    VT_FIELD(_useSandboxAnalytics).Private();
    VT_FIELD(_internetConnectionStatus).Private();
    VT_FIELD(_pptosVersion).Private();
    VT_FIELD(_gameplayConnectionStatus).Private();
    VT_FIELD(_servicesConnectionStatus).Private();
    VT_FIELD(_regionsLatenciesQuality).Private();
    VT_FIELD(_regionsLatencies).Private();
}

// ---- Telemetry ----

template <auto Field, class T> void Telemetry::Copy(T /*oldValue*/, T newValue) {
    (this->*Field).Value(std::move(newValue));
}

// A measurement arriving while the push connection is down is dropped, not queued, so the
// connection coming back does not send it. The null map handed over when a probe is detached is
// ignored too, so the last kept latencies stay readable.
void Telemetry::OnLatenciesChanged(LatencyMap oldValue, LatencyMap newValue) {
    // Only a new measurement, and only one taken while the push connection is up, is kept and forwarded.
    if (newValue == oldValue || !newValue || _servicesConnectionStatus.Value() != ConnectionStatus::Yes) {
        return;
    }
    _regionsLatencies.Value(newValue);
    // The map is stored before this check, so readers get it even when there is no service to send
    // it to.
    if (!ServiceManager::Instance()) {
        return;
    }
    if (auto matchmaking = ServiceManager::GetService<MatchmakingService>()) {
        matchmaking->SendLatencies(*newValue, nullptr);
    }
}

// The old source is left before the new one is followed, because leaving writes defaults: in the
// opposite order they would overwrite what the new probe has just delivered. Replacing a probe
// thus takes the status to Online first and then to the new probe's value. The old source is still
// called here, so it must be alive when its holder changes.
void Telemetry::OnServicesHealthProbeChanged(IServicesHealthProbe* oldSource, IServicesHealthProbe* newSource) {
    // The VT:: is required, since the member function ServicesStatus() hides the type of the same
    // name in this class. The delegates are rebuilt on each call, so unsubscribing relies on equal
    // object and method making equal delegates.
    const ValueChangedDelegate<VT::ServicesStatus> status{
        this, &Telemetry::Copy<&Telemetry::_servicesStatus, VT::ServicesStatus>};
    const ValueChangedDelegate<std::string> start{this,
                                                  &Telemetry::Copy<&Telemetry::_maintenanceStartTime, std::string>};
    const ValueChangedDelegate<std::int64_t> duration{
        this, &Telemetry::Copy<&Telemetry::_maintenanceDurationSeconds, std::int64_t>};
    const ValueChangedDelegate<std::string> reason{this, &Telemetry::Copy<&Telemetry::_maintenanceReason, std::string>};
    if (oldSource) {
        Leave(oldSource->Status(), status, VT::ServicesStatus::Online);
        Leave(oldSource->MaintenanceStartTime(), start, std::string());
        Leave(oldSource->MaintenanceDurationSeconds(), duration, std::int64_t{0});
        Leave(oldSource->MaintenanceReason(), reason, std::string());
    }
    if (newSource) {
        Follow(newSource->Status(), status);
        Follow(newSource->MaintenanceStartTime(), start);
        Follow(newSource->MaintenanceDurationSeconds(), duration);
        Follow(newSource->MaintenanceReason(), reason);
    }
}

// Follows the same leave-then-follow order. The values written on leaving equal the statuses'
// initial ones, so a detached build probe reads like one that was never attached.
void Telemetry::OnBuildInformationProbeChanged(IBuildInformationProbe* oldSource, IBuildInformationProbe* newSource) {
    const ValueChangedDelegate<BuildsStatus> status{this, &Telemetry::Copy<&Telemetry::_buildStatus, BuildsStatus>};
    const ValueChangedDelegate<std::string> environment{this, &Telemetry::Copy<&Telemetry::_environment, std::string>};
    const ValueChangedDelegate<bool> sandbox{this, &Telemetry::Copy<&Telemetry::_useSandboxAnalytics, bool>};
    const ValueChangedDelegate<std::int32_t> pptos{this, &Telemetry::Copy<&Telemetry::_pptosVersion, std::int32_t>};
    if (oldSource) {
        Leave(oldSource->Status(), status, BuildsStatus::Actual);
        Leave(oldSource->Environment(), environment, std::string());
        Leave(oldSource->UseSandboxAnalytics(), sandbox, false);
        Leave(oldSource->ActualPptosVersion(), pptos, 0);
    }
    if (newSource) {
        Follow(newSource->Status(), status);
        Follow(newSource->Environment(), environment);
        Follow(newSource->UseSandboxAnalytics(), sandbox);
        Follow(newSource->ActualPptosVersion(), pptos);
    }
}

// Field picks the status to write at compile time, so one body serves the internet probe and both
// listeners. Losing a source reads as No; for the services listener this also makes
// OnLatenciesChanged drop measurements until a source reports Yes again.
template <auto Field, class S> void Telemetry::OnConnectionSourceChanged(S* oldSource, S* newSource) {
    const ValueChangedDelegate<ConnectionStatus> status{this, &Telemetry::Copy<Field, ConnectionStatus>};
    if (oldSource) {
        Leave(oldSource->Status(), status, ConnectionStatus::No);
    }
    if (newSource) {
        Follow(newSource->Status(), status);
    }
}

void Telemetry::OnRegionsLatenciesProbeChanged(IRegionsLatenciesProbe* oldSource, IRegionsLatenciesProbe* newSource) {
    const ValueChangedDelegate<LatencyMap> latencies{this, &Telemetry::OnLatenciesChanged};
    const ValueChangedDelegate<LatencyQuality> quality{
        this, &Telemetry::Copy<&Telemetry::_regionsLatenciesQuality, LatencyQuality>};
    if (oldSource) {
        Leave(oldSource->Latencies(), latencies, nullptr);
        Leave(oldSource->Quality(), quality, LatencyQuality::Optimal);
    }
    if (newSource) {
        Follow(newSource->Latencies(), latencies);
        Follow(newSource->Quality(), quality);
    }
}

// Only the holders are followed here; each handler then attaches to the source it finds. An empty
// holder attaches nothing, and one filled later is picked up as a change.
void Telemetry::Bind() {
    Follow<IServicesHealthProbe*>(ServicesHealthProbe, {this, &Telemetry::OnServicesHealthProbeChanged});
    Follow<IBuildInformationProbe*>(BuildInformationProbe, {this, &Telemetry::OnBuildInformationProbeChanged});
    Follow<IInternetConnectionProbe*>(
        InternetConnectionProbe,
        {this, &Telemetry::OnConnectionSourceChanged<&Telemetry::_internetConnectionStatus, IInternetConnectionProbe>});
    Follow<IGameplayConnectionListener*>(
        GameplayConnectionListener,
        {this,
         &Telemetry::OnConnectionSourceChanged<&Telemetry::_gameplayConnectionStatus, IGameplayConnectionListener>});
    // Followed ahead of the latencies probe, because OnLatenciesChanged reads the push connection
    // status: in the opposite order a map already measured would meet the initial No and be
    // dropped.
    Follow<IServicesConnectionListener*>(
        ServicesConnectionListener,
        {this,
         &Telemetry::OnConnectionSourceChanged<&Telemetry::_servicesConnectionStatus, IServicesConnectionListener>});
    Follow<IRegionsLatenciesProbe*>(RegionsLatenciesProbe, {this, &Telemetry::OnRegionsLatenciesProbeChanged});
}

// Each handler is told that its source became null, so it unsubscribes and resets the statuses.
// The holders keep their pointers, which lets a later Bind attach to the same sources. The
// handlers must match those in Bind, template arguments included, or a subscription would remain.
void Telemetry::Unbind() {
    Leave<IServicesHealthProbe*>(ServicesHealthProbe, {this, &Telemetry::OnServicesHealthProbeChanged}, nullptr);
    Leave<IBuildInformationProbe*>(BuildInformationProbe, {this, &Telemetry::OnBuildInformationProbeChanged}, nullptr);
    Leave<IInternetConnectionProbe*>(
        InternetConnectionProbe,
        {this, &Telemetry::OnConnectionSourceChanged<&Telemetry::_internetConnectionStatus, IInternetConnectionProbe>},
        nullptr);
    Leave<IGameplayConnectionListener*>(
        GameplayConnectionListener,
        {this,
         &Telemetry::OnConnectionSourceChanged<&Telemetry::_gameplayConnectionStatus, IGameplayConnectionListener>},
        nullptr);
    Leave<IServicesConnectionListener*>(
        ServicesConnectionListener,
        {this,
         &Telemetry::OnConnectionSourceChanged<&Telemetry::_servicesConnectionStatus, IServicesConnectionListener>},
        nullptr);
    Leave<IRegionsLatenciesProbe*>(RegionsLatenciesProbe, {this, &Telemetry::OnRegionsLatenciesProbeChanged}, nullptr);
}

// The two listeners are not asked, and an empty holder is skipped. Results do not come back from
// these calls but through the observables followed since Bind.
void Telemetry::ProbeAll() {
    if (IServicesHealthProbe* probe = ServicesHealthProbe.Value()) {
        probe->Probe();
    }
    if (IBuildInformationProbe* probe = BuildInformationProbe.Value()) {
        probe->Probe();
    }
    if (IInternetConnectionProbe* probe = InternetConnectionProbe.Value()) {
        probe->Probe();
    }
    if (IRegionsLatenciesProbe* probe = RegionsLatenciesProbe.Value()) {
        probe->Probe();
    }
}

// Probes before the first wait: with a period of 5 the rounds start at about 0, 5 and 10 seconds.
// The period is read anew for each wait, so a change counts from the next one. The loop has no
// exit of its own and runs until OnDisable stops it.
Engine::Task<> Telemetry::RegularProbing() {
    while (true) {
        ProbeAll();
        co_await Engine::WaitForSeconds(RegularProbingPeriod);
    }
}

void Telemetry::OnEnable() {
    Bind();
    _regularProbing = StartCoroutine(RegularProbing());
}

void Telemetry::OnDisable() {
    Unbind();
    StopCoroutine(_regularProbing);
}

void Telemetry::OnApplicationFocus(bool hasFocus) {
    // This round comes on top of the regular ones and does not shift the coroutine's timing.
    if (hasFocus) {
        ProbeAll();
    }
}

// ---- EnvironmentSingleton ----

void EnvironmentSingleton::SetUdpClientProviderFactory(UdpClientProviderFactory factory) {
    InstalledUdpClientProviderFactory() = std::move(factory);
}

EnvironmentSingleton& EnvironmentSingleton::Assemble(Engine::GameObject& object) {
    // If Telemetry is enabled before the holder wakes, its Bind finds empty holders, and the
    // sources set by the holder's Awake reach it as changes.
    object.AddComponent<VT::Telemetry>();
    object.AddComponent<VT::ServicesHealthProbe>();
    object.AddComponent<VT::BuildInformationProbe>();
    object.AddComponent<VT::InternetConnectionProbe>();
    object.AddComponent<VT::ServicesConnectionListener>();
    object.AddComponent<VT::GameplayConnectionListener>();
    object.AddComponent<VT::RegionsLatenciesProbe>();
    return *object.AddComponent<EnvironmentSingleton>();
}

void EnvironmentSingleton::Awake() {
    Engine::GameObject& self = gameObject();
    // Any of these components may be missing, so each use of a reference checks it first.
    _telemetry = self.GetComponent<VT::Telemetry>();
    _servicesHealthProbe = self.GetComponent<VT::ServicesHealthProbe>();
    _buildInformationProbe = self.GetComponent<VT::BuildInformationProbe>();
    _internetConnectionProbe = self.GetComponent<VT::InternetConnectionProbe>();
    _servicesConnectionListener = self.GetComponent<VT::ServicesConnectionListener>();
    _gameplayConnectionListener = self.GetComponent<VT::GameplayConnectionListener>();
    _regionsLatenciesProbe = self.GetComponent<VT::RegionsLatenciesProbe>();

    ITelemetryService* service = nullptr;
    if (ServiceManager::Instance()) {
        auto found = ServiceManager::GetService<TelemetryService>();
        service = found.Get();
    }
    // Each probe starts a run as soon as it is enabled with a service.
    for (ActiveTelemetricProbe* probe : {static_cast<ActiveTelemetricProbe*>(_regionsLatenciesProbe.Get()),
                                         static_cast<ActiveTelemetricProbe*>(_internetConnectionProbe.Get()),
                                         static_cast<ActiveTelemetricProbe*>(_buildInformationProbe.Get()),
                                         static_cast<ActiveTelemetricProbe*>(_servicesHealthProbe.Get())}) {
        if (probe) {
            probe->TelemetryService().Value(service);
        }
    }

    if (VT::BuildInformationProbe* build = _buildInformationProbe.Get()) {
        build->Preferences = &Preferences();
    }
    // A source this object lacks leaves its holder as it is.
    if (VT::Telemetry* telemetry = _telemetry.Get()) {
        auto fill = [](auto& holder, auto* source) {
            if (source) {
                holder.Value(source);
            }
        };
        fill(telemetry->ServicesHealthProbe, _servicesHealthProbe.Get());
        fill(telemetry->BuildInformationProbe, _buildInformationProbe.Get());
        fill(telemetry->InternetConnectionProbe, _internetConnectionProbe.Get());
        fill(telemetry->ServicesConnectionListener, _servicesConnectionListener.Get());
        fill(telemetry->GameplayConnectionListener, _gameplayConnectionListener.Get());
        fill(telemetry->RegionsLatenciesProbe, _regionsLatenciesProbe.Get());
    }

    if (VT::RegionsLatenciesProbe* regions = _regionsLatenciesProbe.Get()) {
        // Settings and regions are each taken only when the game data has them; otherwise the
        // probe keeps what it has.
        if (auto data = BalanceRegistryData::StartMatchData()) {
            regions->ApplySettings(*data);
        }
        if (auto data = BalanceRegistryData::GameServerRegions(); data && data->Regions) {
            regions->Regions = *data->Regions;
        }
        // An empty factory tests false; calling it would throw std::bad_function_call.
        if (const auto& factory = InstalledUdpClientProviderFactory()) {
            regions->ClientProvider = factory();
        }
    }
    // Called last, so whatever the base class does with the instance happens after the components
    // are wired.
    Singleton::Awake();
}

// Each handler is also called by hand with the present instance, so one created before this point
// is not missed. Sender and old value can be null because the handlers read only the new value.
void EnvironmentSingleton::Bind() {
    ClientsSingleton::InstanceObservation().Subscribe({this, &EnvironmentSingleton::OnClientsHolderChanged});
    OnClientsHolderChanged(nullptr, nullptr, ClientsSingleton::InstanceObservation().Value());
    GameplayIndicator::InstanceObservation().Subscribe({this, &EnvironmentSingleton::OnIndicatorChanged});
    OnIndicatorChanged(nullptr, nullptr, GameplayIndicator::InstanceObservation().Value());
    ApplicationSingleton::InstanceObservation().Subscribe({this, &EnvironmentSingleton::OnApplicationHolderChanged});
    OnApplicationHolderChanged(nullptr, nullptr, ApplicationSingleton::InstanceObservation().Value());
}

// The calls with null make the listeners let go of the client, the indicator and the manager,
// whose replacement would no longer be noticed once unsubscribed.
void EnvironmentSingleton::Unbind() {
    ClientsSingleton::InstanceObservation().Unsubscribe({this, &EnvironmentSingleton::OnClientsHolderChanged});
    OnClientsHolderChanged(nullptr, nullptr, nullptr);
    GameplayIndicator::InstanceObservation().Unsubscribe({this, &EnvironmentSingleton::OnIndicatorChanged});
    OnIndicatorChanged(nullptr, nullptr, nullptr);
    ApplicationSingleton::InstanceObservation().Unsubscribe({this, &EnvironmentSingleton::OnApplicationHolderChanged});
    OnApplicationHolderChanged(nullptr, nullptr, nullptr);
}

// Passes on the client inside the holder, not the holder itself; when the holder goes away, the
// listener gets null.
void EnvironmentSingleton::OnClientsHolderChanged(Singleton<ClientsSingleton>*, ClientsSingleton*,
                                                  ClientsSingleton* newValue) {
    if (VT::ServicesConnectionListener* listener = _servicesConnectionListener.Get()) {
        listener->WebSocketClient.Value(newValue ? newValue->WebSocketClient() : nullptr);
    }
}

void EnvironmentSingleton::OnIndicatorChanged(GameplayIndicator*, GameplayIndicator*, GameplayIndicator* newValue) {
    if (VT::GameplayConnectionListener* listener = _gameplayConnectionListener.Get()) {
        listener->GameplayIndicator.Value(newValue);
    }
}

// The gameplay listener has two inputs, the indicator and this manager, each set by its own
// handler, so they may change in either order.
void EnvironmentSingleton::OnApplicationHolderChanged(Singleton<ApplicationSingleton>*, ApplicationSingleton*,
                                                      ApplicationSingleton* newValue) {
    if (VT::GameplayConnectionListener* listener = _gameplayConnectionListener.Get()) {
        listener->NetworkManager.Value(newValue ? newValue->NetworkManager() : nullptr);
    }
}

void EnvironmentSingleton::OnCurrentGameDynamicChanged() {
    VT::RegionsLatenciesProbe* regions = _regionsLatenciesProbe.Get();
    auto data = BalanceRegistryData::StartMatchData();
    // Without a region probe or start-match data the thresholds in use stay as they are.
    if (regions && data) {
        regions->ApplyThresholds(*data);
    }
}

} // namespace VT
