#pragma once

#include "core/lifetime/Singleton.h"
#include "core/observables/ObservableValue.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"

#include <cstdint>
#include <string>

namespace VT {

enum class ConnectionStatus : std::int32_t { No = 0, Checking = 1, Yes = 2 };
VT_ENUM(ConnectionStatus, No, Checking, Yes);

class ObservableConnectionStatus final : public ObservableValue<ConnectionStatus> {
public:
    explicit ObservableConnectionStatus(ConnectionStatus defaultValue) : ObservableValue(defaultValue) {}
};

// The observed environment, as far as the application follows it: the backend host of this build (empty
// while unknown) and the state of the match connection. Its sources feed the statuses.
class Telemetry : public Engine::MonoBehaviour {
public:
    ObservableString EnvironmentStatus{""};
    ObservableConnectionStatus GameplayConnectionStatusValue{ConnectionStatus::No};

    IReadOnlyObservable<std::string>& Environment() { return EnvironmentStatus; }
    IReadOnlyObservable<ConnectionStatus>& GameplayConnectionStatus() { return GameplayConnectionStatusValue; }
};

// The holder of the environment object: its telemetry, found on the same object.
class EnvironmentSingleton : public Singleton<EnvironmentSingleton> {
public:
    VT::Telemetry* Telemetry() const { return _telemetry.Get(); }

protected:
    void Awake() override;

private:
    Engine::Ref<VT::Telemetry> _telemetry;
};

} // namespace VT
