#pragma once

// One connection status of the live environment's telemetry, followed across a change of the environment: the
// callback runs each time the status turns Yes from anything else. The status found when following starts (and on
// each new environment) is taken as unchanged, so it never runs the callback by itself.

#include "app/TelemetryInterfaces.h"
#include "core/observables/ObservableValue.h"
#include "engine/core/Ref.h"

#include <functional>

namespace VT {
class EnvironmentSingleton;
class Telemetry;
template <class T> class Singleton;
} // namespace VT

namespace VT::MainMenu::Friend {

class ConnectionRegain {
public:
    enum class Status { Internet, Services };

    ConnectionRegain(Status status, std::function<void()> regained);
    ~ConnectionRegain();
    ConnectionRegain(const ConnectionRegain&) = delete;
    ConnectionRegain& operator=(const ConnectionRegain&) = delete;

    // Follows the current environment's telemetry, and each one set later.
    void Start();
    void Stop();

private:
    void EnvironmentChanged(Singleton<EnvironmentSingleton>* sender, EnvironmentSingleton* oldValue,
                            EnvironmentSingleton* newValue);
    void Follow(Telemetry* telemetry, bool subscribe);
    void Changed(ConnectionStatus oldValue, ConnectionStatus newValue);
    IReadOnlyObservable<ConnectionStatus>& StatusOf(Telemetry& telemetry) const;

    Status _status;
    std::function<void()> _regained;
    Engine::Ref<Telemetry> _telemetry;
    bool _following = false;
};

} // namespace VT::MainMenu::Friend
