#include "backend/client/DefaultEndpoint.h"

#include "backend/client/IDefaultEndpoint.h"

#include <cstdlib>
#include <memory>

namespace VT {

namespace {
std::string& EndpointStorage() {
    static std::string endpoint = [] {
        const char* host = std::getenv(DefaultEndpoint::HostSetting);
        return std::string(host && *host ? host : DefaultEndpoint::DefaultHost);
    }();
    return endpoint;
}

std::string GetEndpoint() {
    return EndpointStorage();
}

void StoreEndpoint(std::string endpoint) {
    EndpointStorage() = std::move(endpoint);
}
} // namespace

std::string DefaultEndpoint::Endpoint() {
    return EndpointStorage();
}

void DefaultEndpoint::SetEndpoint(std::string endpoint) {
    EndpointObservation().Value(std::move(endpoint));
}

Nimbra::ObservableField<DefaultEndpoint, std::string>& DefaultEndpoint::EndpointObservation() {
    static const auto field =
        Nimbra::ObservableField<DefaultEndpoint, std::string>::Create(nullptr, &StoreEndpoint, &GetEndpoint);
    return *field;
}

void DefaultEndpoint::OnEnable() {
    EndpointObservation().Subscribe({this, &DefaultEndpoint::OnEndpointChanged});
    ApplyToClients();
}

void DefaultEndpoint::OnDisable() {
    EndpointObservation().Unsubscribe({this, &DefaultEndpoint::OnEndpointChanged});
    ApplyToClients();
}

void DefaultEndpoint::OnEndpointChanged(DefaultEndpoint* /*sender*/, std::string /*oldValue*/,
                                        std::string /*newValue*/) {
    ApplyToClients();
}

void DefaultEndpoint::ApplyToClients() {
    const std::string endpoint = Endpoint();
    for (const auto& client : Clients) {
        if (Engine::GameObject* object = client.Get()) {
            for (IDefaultEndpoint* target : object->GetComponents<IDefaultEndpoint>()) {
                target->SetDefaultEndpoint(endpoint);
            }
        }
    }
}

} // namespace VT
