#pragma once

#include "core/observables/ObservableField.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"

#include <string>
#include <vector>

namespace VT {

// Holds the backend host name and, while enabled, passes every change of it to the IDefaultEndpoint
// components of its client objects (the service registry's object and the push socket client's).
// Endpoint is a soft-reset static: a reset empties it and then sets it back to the built-in host.
class DefaultEndpoint : public Engine::MonoBehaviour {
    VT_REFLECTABLE(DefaultEndpoint);

public:
    // The environment variable that sets the host the game starts with.
    static constexpr const char* HostSetting = "VT_BACKEND_HOST";
    static constexpr const char* DefaultHost = "localhost";

    // The current host; starts as HostSetting, else DefaultHost, and is that again after a soft reset.
    static std::string Endpoint();
    // Writes through EndpointObservation, so its subscribers are told of a change.
    static void SetEndpoint(std::string endpoint);
    static Nimbra::ObservableField<DefaultEndpoint, std::string>& EndpointObservation();

    // The objects whose components take the host name.
    std::vector<Engine::Ref<Engine::GameObject>> Clients;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // The soft-reset registry's access to "Endpoint" and the set-up it runs after a reset.
    static std::string GetEndpointValue();
    static void SetEndpointValue(std::string endpoint);
    static void Initialize();

    void OnEndpointChanged(DefaultEndpoint* sender, std::string oldValue, std::string newValue);
    void ApplyToClients();
};

} // namespace VT
