#include "backend/client/ServiceManager.h"

#include "backend/client/AService.h"
#include "backend/client/BackendServices.h"
#include "backend/client/RequestManager.h"
#include "core/util/KLogger.h"
#include "engine/core/Runtime.h"
#include "engine/http/HttpClient.h"
#include "engine/resources/Resources.h"
#include "engine/tls/CertificateStore.h"

#include <cxxabi.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>

namespace VT {

namespace {
// "VT::BanService" rather than the mangled name.
std::string ReadableTypeName(const char* mangled) {
    int status = 0;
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
Engine::Ref<ServiceManager> s_instance;

// The client the registry makes when none is given: the current frame loop's queue and the shipped roots.
std::shared_ptr<Engine::HttpClient> MakeDefaultClient() {
    auto store = std::make_shared<Engine::CertificateStore>();
    if (auto asset =
            Engine::Resources::Load<Engine::TextAsset>(Engine::CertificateStore::DEFAULT_CERTIFICATE_RESOURCE)) {
        auto bytes = asset->bytes();
        store->LoadFromFile(
            std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    }
    Engine::Runtime* runtime = Engine::Runtime::Current();
    auto queue = runtime ? runtime->Loop().MainThread() : std::make_shared<Engine::MainThreadQueue>();
    return std::make_shared<Engine::HttpClient>(std::move(queue), std::move(store));
}
} // namespace

ServiceManager::ServiceManager() : ServiceManager(BackendSettings::FromEnvironment()) {}

ServiceManager::ServiceManager(BackendSettings settings) : _settings(std::move(settings)) {}

ServiceManager::~ServiceManager() = default;

ServiceManager* ServiceManager::Instance() {
    return s_instance.Get();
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
    if (ServiceManager* live = Instance(); live && live != this) {
        Object::Destroy(this);
        return;
    }
    s_instance = this;
    Object::DontDestroyOnLoad(this);
    Initialise();
}

void ServiceManager::OnDestroy() {
    if (Instance() == this) {
        s_instance = nullptr;
    }
}

void ServiceManager::Initialise() {
    if (!_settings.Client) {
        _settings.Client = MakeDefaultClient();
    }
    _requestManager = std::make_unique<RequestManager>(*this, _settings);
    AddService<ActivityService>();
    AddService<ConfigService>();
    AddService<FriendService>();
    AddService<GeoLocService>();
    AddService<SquadService>();
    AddService<PlayerService>();
    AddService<PingService>();
    AddService<MatchmakingService>();
    AddService<InboxService>();
    AddService<ClanService>();
    AddService<ChatService>();
    AddService<GlobalGiftService>();
    AddService<NewsService>();
    AddService<TopService>();
    AddService<IAPService>();
    AddService<ProfileService>();
    AddService<TimeService>();
    AddService<StatusService>();
    AddService<SpecialOfferService>();
    AddService<LocalSpecialOfferService>();
    AddService<TelemetryService>();
    AddService<BanService>();
    AddService<LoginRewardService>();
    AddService<TrophyRoadService>();
    _ready = true;
}

} // namespace VT
