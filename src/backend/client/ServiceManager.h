#pragma once

#include "backend/client/BackendSettings.h"
#include "backend/client/IDefaultEndpoint.h"
#include "backend/client/ServiceRef.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace VT {

class AService;
class RequestManager;

// The backend service registry: an engine component that lives for the whole run. When it wakes it creates
// the request manager and the twenty-four backend services in their fixed order and hands them out by
// type. It holds the backend host every REST request goes to, and runs the request manager's send tasks.
// A second registry made while one is live destroys itself. Main thread only.
class ServiceManager : public Engine::MonoBehaviour, public IDefaultEndpoint {
public:
    ServiceManager();
    explicit ServiceManager(BackendSettings settings);
    ~ServiceManager() override;

    // The live registry, or null.
    static ServiceManager* Instance();
    // Instance exists and has created every service.
    static bool IsReady();
    // The request manager of Instance, or null.
    static RequestManager* GetRequestManager();

    // The first service in creation order that is a T (a subclass counts); tests false (logged) when
    // there is no registry or no such service.
    template <class T> static ServiceRef<T> GetService() {
        static_assert(std::is_base_of_v<AService, T>, "GetService looks up backend services");
        ServiceManager* registry = Instance();
        if (registry) {
            for (const auto& service : registry->_services) {
                if (auto* found = dynamic_cast<T*>(service.get())) {
                    return ServiceRef<T>(found);
                }
            }
        }
        LogMissing(typeid(T).name(), registry != nullptr);
        return ServiceRef<T>();
    }

    const std::string& DefaultEndpoint() const { return _defaultEndpoint; }
    void SetDefaultEndpoint(std::string endpoint) override { _defaultEndpoint = std::move(endpoint); }

    RequestManager& Requests() { return *_requestManager; }
    // The services in creation order.
    const std::vector<std::unique_ptr<AService>>& Services() const { return _services; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Initialise();
    template <class T> void AddService() { _services.push_back(std::make_unique<T>()); }
    static void LogMissing(const char* typeName, bool registryExists);

    BackendSettings _settings;
    std::string _defaultEndpoint;
    std::unique_ptr<RequestManager> _requestManager;
    std::vector<std::unique_ptr<AService>> _services;
    bool _ready = false;
};

} // namespace VT
