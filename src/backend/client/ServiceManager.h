#pragma once

#include "backend/client/BackendSettings.h"
#include "backend/client/IDefaultEndpoint.h"
#include "backend/client/ServiceRef.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace VT {

class AService;
class RequestManager;

// The registry's service slots, in creation order.
enum class ServiceSlot : std::uint8_t {
    Activity,
    Config,
    Friend,
    GeoLoc,
    Squad,
    Player,
    Ping,
    Matchmaking,
    Inbox,
    Clan,
    Chat,
    GlobalGift,
    News,
    Top,
    IAP,
    Profile,
    Time,
    Status,
    SpecialOffer,
    LocalSpecialOffer,
    Telemetry,
    Ban,
    LoginReward,
    TrophyRoad,
};
inline constexpr std::size_t ServiceSlotCount = 24;

// The backend service registry: an engine component that lives for the whole run. When it wakes it creates
// the request manager and the twenty-four backend services in their fixed order and hands them out by
// type. It holds the backend host every REST request goes to, and runs the request manager's send tasks.
// A second registry made while one is live destroys itself. Main thread only.
//
// Services whose operations need a library built on this one (the push channel's TimeService and
// PingService) are made by factories that library installs before the registry wakes; a slot without a
// factory and without a built-in service stays empty (logged), so the order of the others never shifts.
class ServiceManager : public Engine::MonoBehaviour, public IDefaultEndpoint {
    VT_REFLECTABLE(ServiceManager);

public:
    using ServiceFactory = std::function<std::unique_ptr<AService>()>;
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

    // Makes registries woken from now on create the slot's service with `factory`; an empty factory
    // restores the built-in one. Installed factories are kept across soft resets.
    static void SetServiceFactory(ServiceSlot slot, ServiceFactory factory);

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
    static void LogMissing(const char* typeName, bool registryExists);
    // The soft-reset registry sets "Instance" through these.
    static ServiceManager* GetInstance();
    static void SetInstance(ServiceManager* instance);

    BackendSettings _settings;
    std::string _defaultEndpoint;
    std::unique_ptr<RequestManager> _requestManager;
    std::vector<std::unique_ptr<AService>> _services;
    bool _ready = false;
};

} // namespace VT
