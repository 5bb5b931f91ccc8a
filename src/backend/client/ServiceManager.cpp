/*
 * Creates the backend services when a registry wakes and keeps track of the one live registry.
 * Waking publishes the registry, makes the request manager, then walks the slots in order, taking
 * an installed factory or else a built-in one for each. The ready flag is set last, so code that
 * runs during creation can find the registry but sees it as not ready. Installed factories are
 * held outside the registry and are read only while it wakes, so a later change does not touch
 * services already made.
 */
#include "backend/client/ServiceManager.h"

#include "backend/client/AService.h"
#include "backend/client/BackendServices.h"
#include "backend/client/RequestManager.h"
#include "backend/client/RootCertificatesLoader.h"
#include "core/lifetime/DontDestroyOnLoadRegistry.h"
#include "core/lifetime/ResetUtility.h"
#include "core/util/KLogger.h"
#include "engine/core/World.h"
#include "engine/http/HttpClient.h"
#include "engine/perworld/PerWorld.h"
#include "engine/reflect/TypeBuilder.h"

#include <cxxabi.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>

namespace VT {

namespace {
// "VT::BanService" rather than the mangled name.
std::string ReadableTypeName(const char* mangled) {
    int status = 0;
    // __cxa_demangle returns memory from malloc, hence std::free as the deleter. A name it cannot
    // read gives a non-zero status, and the mangled text is used instead.
    std::unique_ptr<char, decltype(&std::free)> readable(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                         &std::free);
    return status == 0 && readable ? std::string(readable.get()) : std::string(mangled);
}
} // namespace

namespace Detail {
void ThrowMissingService(const char* typeName) {
    throw std::logic_error("no backend service of type " + ReadableTypeName(typeName) + " is registered");
}
} // namespace Detail

namespace {
// Registers "Instance" with the soft reset, with a function that gives null as its reset value.
Engine::PerWorld<Engine::Ref<ServiceManager>> s_serviceManager{ResetUtility::Register<ServiceManager, ServiceManager*>(
    "Instance", [] { return static_cast<ServiceManager*>(nullptr); })};

using Factories = std::array<ServiceManager::ServiceFactory, ServiceSlotCount>;

template <class T> ServiceManager::ServiceFactory Make() {
    return [] { return std::make_unique<T>(); };
}

// The slots' own services; the config, player, ping, profile, telemetry and time slots have none here (their
// libraries install them).
Factories BuiltInFactories() {
    // The position in this list is the slot number, so the entries must follow the order of
    // ServiceSlot. A nullptr becomes an empty function, which Initialise tests for.
    return {Make<ActivityService>(),
            nullptr, // Config
            Make<FriendService>(),
            Make<GeoLocService>(),
            Make<SquadService>(),
            nullptr, // Player
            nullptr, // Ping
            Make<MatchmakingService>(),
            Make<InboxService>(),
            Make<ClanService>(),
            Make<ChatService>(),
            Make<GlobalGiftService>(),
            Make<NewsService>(),
            Make<TopService>(),
            Make<IAPService>(),
            nullptr, // Profile
            nullptr, // Time
            Make<StatusService>(),
            Make<SpecialOfferService>(),
            Make<LocalSpecialOfferService>(),
            nullptr, // Telemetry
            Make<BanService>(),
            Make<LoginRewardService>(),
            Make<TrophyRoadService>()};
}

// A function-local static is built at the first call, so a library may install a factory even
// during static initialisation.
Factories& InstalledFactories() {
    static Factories factories;
    return factories;
}

// Indexed by slot number like the factories, so a new slot needs its name at the same position
// here.
constexpr std::array<const char*, ServiceSlotCount> SlotNames = {
    "ActivityService",  "ConfigService",     "FriendService",      "GeoLocService",       "SquadService",
    "PlayerService",    "PingService",       "MatchmakingService", "InboxService",        "ClanService",
    "ChatService",      "GlobalGiftService", "NewsService",        "TopService",          "IAPService",
    "ProfileService",   "TimeService",       "StatusService",      "SpecialOfferService", "LocalSpecialOfferService",
    "TelemetryService", "BanService",        "LoginRewardService", "TrophyRoadService"};

// The client the registry makes when none is given: the current world's queue and the process's roots.
std::shared_ptr<Engine::HttpClient> MakeDefaultClient() {
    Engine::World* world = Engine::World::Current();
    // Without a current world the client gets a new queue that belongs to no world.
    auto queue = world ? world->MainThread() : std::make_shared<Engine::MainThreadQueue>();
    return std::make_shared<Engine::HttpClient>(std::move(queue), DefaultRootStore());
}
} // namespace

VT_DESCRIBE(ServiceManager) {
    VT_PROPERTY(Instance, GetInstance, SetInstance).Private();
}

ServiceManager* ServiceManager::GetInstance() {
    return s_serviceManager->Get();
}

void ServiceManager::SetInstance(ServiceManager* instance) {
    s_serviceManager = instance;
}

void ServiceManager::SetServiceFactory(ServiceSlot slot, ServiceFactory factory) {
    const auto index = static_cast<std::size_t>(slot);
    // The enum's underlying type can hold values past the last slot: 24 cast to ServiceSlot would
    // index one past the array's end.
    if (index >= ServiceSlotCount) {
        KLogger::LogErrorFormat("[ServiceManager] no service slot {0}", index);
        return;
    }
    InstalledFactories()[index] = std::move(factory);
}

ServiceManager::ServiceManager() : ServiceManager(BackendSettings::FromEnvironment()) {}

ServiceManager::ServiceManager(BackendSettings settings) : _settings(std::move(settings)) {}

// Defined here because the header only forward-declares AService and RequestManager, and
// unique_ptr needs the full types to delete them. Members go in reverse order of declaration, so
// the services are destroyed before the request manager.
ServiceManager::~ServiceManager() = default;

ServiceManager* ServiceManager::Instance() {
    return s_serviceManager->Get();
}

bool ServiceManager::IsReady() {
    ServiceManager* registry = Instance();
    return registry && registry->_ready;
}

RequestManager* ServiceManager::GetRequestManager() {
    ServiceManager* registry = Instance();
    return registry ? registry->_requestManager.get() : nullptr;
}

void ServiceManager::LogMissing(const char* typeName, bool registryExists) {
    if (registryExists) {
        KLogger::LogErrorFormat("[ServiceManager] no registered service is a {0}", ReadableTypeName(typeName));
    } else {
        KLogger::LogErrorFormat("[ServiceManager] no live registry to give a {0}", ReadableTypeName(typeName));
    }
}

void ServiceManager::Awake() {
    // A duplicate leaves before Initialise, so it has no request manager and Requests() must not
    // be called on it.
    if (ServiceManager* live = Instance(); live && live != this) {
        Object::Destroy(this);
        return;
    }
    // Published before Initialise, so a service's constructor can already reach the registry
    // through Instance().
    s_serviceManager = this;
    DontDestroyOnLoadRegistry::DontDestroyOnLoad(gameObject());
    Initialise();
}

void ServiceManager::OnDestroy() {
    // Only the live registry clears the entry; the end of a duplicate must not hide the one still
    // in use.
    if (Instance() == this) {
        s_serviceManager = nullptr;
    }
}

void ServiceManager::Initialise() {
    // Filled in first because the request manager is constructed from these settings. A client the
    // caller supplied is kept.
    if (!_settings.Client) {
        _settings.Client = MakeDefaultClient();
    }
    _requestManager = std::make_unique<RequestManager>(*this, _settings);
    const Factories builtIn = BuiltInFactories();
    for (std::size_t slot = 0; slot < ServiceSlotCount; ++slot) {
        // An installed factory wins over the built-in one. If it returns null the slot stays
        // empty; the built-in one is not tried in its place.
        const ServiceFactory& factory = InstalledFactories()[slot] ? InstalledFactories()[slot] : builtIn[slot];
        std::unique_ptr<AService> service = factory ? factory() : nullptr;
        if (!service) {
            KLogger::LogErrorFormat("[ServiceManager] nothing makes the {0}: its slot stays empty", SlotNames[slot]);
            // An empty slot adds no element, so _services cannot be indexed by ServiceSlot: with
            // nothing for Config (slot 1), the FriendService of slot 2 sits at index 1.
            continue;
        }
        _services.push_back(std::move(service));
    }
    _ready = true;
}

} // namespace VT
