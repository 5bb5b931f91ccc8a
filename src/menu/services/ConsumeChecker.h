#pragma once

#include "app/TelemetryInterfaces.h"
#include "core/lifetime/Singleton.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"

#include <string>
#include <vector>

namespace VT {
class EnvironmentSingleton;
class Telemetry;
} // namespace VT

namespace VT::Model {

// Retries the consumption of purchases whose consume the backend refused, whenever the internet, the
// services or the services connection comes back; one consumption per purchase at a time, none at start-up.
// On "Prefabs/Model/SDKs" beside the store component.
class ConsumeChecker final : public Engine::MonoBehaviour {
public:
    void TryToConsume();
    const std::vector<std::string>& ConsumingTransactions() const { return _consumingTransactions; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void OnEnvironmentChanged(Singleton<EnvironmentSingleton>* sender, EnvironmentSingleton* oldValue,
                              EnvironmentSingleton* newValue);
    void InternetConnectionChanged(ConnectionStatus oldValue, ConnectionStatus newValue);
    void ServicesStatusChanged(ServicesStatus oldValue, ServicesStatus newValue);
    void ServicesConnectionChanged(ConnectionStatus oldValue, ConnectionStatus newValue);
    bool IsConnectionFine() const;

    std::vector<std::string> _consumingTransactions;
    Engine::Ref<VT::Telemetry> _telemetry;
    bool _subscribed = false;
};

} // namespace VT::Model
