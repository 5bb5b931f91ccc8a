/*
 * Keeps the backend host name in per-world storage and pushes it to client components. Public
 * writes go through an observable field, which stores the value and notifies enabled instances;
 * each of these then hands the host to its clients. The soft-reset registry reaches the same
 * storage through reflected accessors and runs Initialize to restore the host.
 */
#include "backend/client/DefaultEndpoint.h"

#include "backend/client/IDefaultEndpoint.h"
#include "core/lifetime/ResetUtility.h"
#include "engine/perworld/PerWorld.h"
#include "engine/reflect/TypeBuilder.h"

#include <cstdlib>
#include <memory>

namespace VT {

namespace {
std::string BuiltInHost() {
    const char* host = std::getenv(DefaultEndpoint::HostSetting);
    return std::string(host && *host ? host : DefaultEndpoint::DefaultHost);
}

// Registered on first use with the default "" and then set to the host at once; a reset empties it and
// the set-up (Initialize) puts the host back.
std::string& EndpointStorage() {
    // Each world's starts as the host.
    static Engine::PerWorld<std::string> endpoint{BuiltInHost()};
    // The static initialiser makes this registration run once, on the first access to the
    // endpoint, however many worlds use it.
    [[maybe_unused]] static const bool registered = [] {
        ResetUtility::Register<DefaultEndpoint, std::string>("Endpoint");
        ResetUtility::SetDefaultStaticInitializator(Engine::TypeOf<DefaultEndpoint>(), "Initialize");
        return true;
    }();
    return endpoint.Get();
}

std::string GetEndpoint() {
    return EndpointStorage();
}

void StoreEndpoint(std::string endpoint) {
    EndpointStorage() = std::move(endpoint);
}
} // namespace

VT_DESCRIBE(DefaultEndpoint) {
    VT_PROPERTY(Endpoint, GetEndpointValue, SetEndpointValue).Private();
    VT_METHOD(Initialize);
}

std::string DefaultEndpoint::GetEndpointValue() {
    return EndpointStorage();
}

// Writes the storage directly, so subscribers hear nothing when a reset empties the value;
// Initialize goes through the observable field instead.
void DefaultEndpoint::SetEndpointValue(std::string endpoint) {
    StoreEndpoint(std::move(endpoint));
}

void DefaultEndpoint::Initialize() {
    // Reads the environment again, so a reset picks up a host variable changed since the start.
    SetEndpoint(BuiltInHost());
}

std::string DefaultEndpoint::Endpoint() {
    return EndpointStorage();
}

void DefaultEndpoint::SetEndpoint(std::string endpoint) {
    EndpointObservation().Value(std::move(endpoint));
}

Nimbra::ObservableField<DefaultEndpoint, std::string>& DefaultEndpoint::EndpointObservation() {
    // The endpoint is static, so the field has no owning instance and works through the two
    // functions.
    static const auto field =
        Nimbra::ObservableField<DefaultEndpoint, std::string>::Create(nullptr, &StoreEndpoint, &GetEndpoint);
    return *field;
}

void DefaultEndpoint::OnEnable() {
    EndpointObservation().Subscribe({this, &DefaultEndpoint::OnEndpointChanged});
    // Changes made while disabled were not delivered, so the current host is applied at once.
    ApplyToClients();
}

void DefaultEndpoint::OnDisable() {
    // Must name the same object and method as the Subscribe call to match it.
    EndpointObservation().Unsubscribe({this, &DefaultEndpoint::OnEndpointChanged});
    ApplyToClients();
}

void DefaultEndpoint::OnEndpointChanged(DefaultEndpoint* /*sender*/, std::string /*oldValue*/,
                                        std::string /*newValue*/) {
    ApplyToClients();
}

void DefaultEndpoint::ApplyToClients() {
    // One copy is taken for the whole pass, so all targets receive the same host even if one of
    // them changes the endpoint.
    const std::string endpoint = Endpoint();
    for (const auto& client : Clients) {
        // Entries that no longer resolve to an object are skipped.
        if (Engine::GameObject* object = client.Get()) {
            for (IDefaultEndpoint* target : object->GetComponents<IDefaultEndpoint>()) {
                target->SetDefaultEndpoint(endpoint);
            }
        }
    }
}

} // namespace VT
