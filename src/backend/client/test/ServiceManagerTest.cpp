#include "backend/client/test/BackendFixture.h"

#include "backend/client/DefaultEndpoint.h"
#include "backend/client/RequestQueue.h"
#include "core/lifetime/ResetUtility.h"

#include "engine/core/Object.h"
#include "engine/log/Log.h"
#include "engine/reflect/Reflect.h"

#include <gmock/gmock.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <typeindex>
#include <vector>

namespace VT::BackendTest {

enum class Mode : std::uint8_t { Unknown = 0, Team = 1, Duel = 2 };
VT_ENUM(Mode, Unknown, Team, Duel);

namespace {

using ::testing::ElementsAre;
using ::testing::Pair;

class UnregisteredService : public AService {
public:
    int Value = 0;
};

struct HostListener {
    void OnChanged(DefaultEndpoint* /*sender*/, std::string /*oldValue*/, std::string newValue) {
        Told.push_back(std::move(newValue));
    }
    std::vector<std::string> Told;
};

// Stand-ins for the services the push, profile and application libraries install in the slots the registry
// leaves to others.
class SlotPingService : public AService {};
class SlotTimeService : public AService {};
class SlotPlayerService : public AService {};
class SlotProfileService : public AService {};
class SlotTelemetryService : public AService {};
class SlotConfigService : public AService {};

struct SlotFactories {
    SlotFactories() {
        ServiceManager::SetServiceFactory(ServiceSlot::Ping, [] { return std::make_unique<SlotPingService>(); });
        ServiceManager::SetServiceFactory(ServiceSlot::Time, [] { return std::make_unique<SlotTimeService>(); });
        ServiceManager::SetServiceFactory(ServiceSlot::Player, [] { return std::make_unique<SlotPlayerService>(); });
        ServiceManager::SetServiceFactory(ServiceSlot::Profile, [] { return std::make_unique<SlotProfileService>(); });
        ServiceManager::SetServiceFactory(ServiceSlot::Telemetry,
                                          [] { return std::make_unique<SlotTelemetryService>(); });
        ServiceManager::SetServiceFactory(ServiceSlot::Config, [] { return std::make_unique<SlotConfigService>(); });
    }
    ~SlotFactories() {
        ServiceManager::SetServiceFactory(ServiceSlot::Ping, nullptr);
        ServiceManager::SetServiceFactory(ServiceSlot::Time, nullptr);
        ServiceManager::SetServiceFactory(ServiceSlot::Player, nullptr);
        ServiceManager::SetServiceFactory(ServiceSlot::Profile, nullptr);
        ServiceManager::SetServiceFactory(ServiceSlot::Telemetry, nullptr);
        ServiceManager::SetServiceFactory(ServiceSlot::Config, nullptr);
    }
};

// The factories are installed before the fixture's registry wakes.
struct ServiceManagerTest : SlotFactories, BackendFixture {
    BackendSettings Settings() const {
        BackendSettings settings;
        settings.Client = client;
        return settings;
    }
};

TEST_F(ServiceManagerTest, CreatesTheServicesInTheirFixedOrder) {
    EXPECT_TRUE(ServiceManager::IsReady());
    EXPECT_EQ(ServiceManager::Instance(), registry);
    EXPECT_EQ(ServiceManager::GetRequestManager(), &registry->Requests());
    std::vector<std::type_index> order;
    for (const auto& service : registry->Services()) {
        order.emplace_back(typeid(*service));
    }
    const std::vector<std::type_index> expected = {typeid(ActivityService),      typeid(SlotConfigService),
                                                   typeid(FriendService),        typeid(GeoLocService),
                                                   typeid(SquadService),         typeid(SlotPlayerService),
                                                   typeid(SlotPingService),      typeid(MatchmakingService),
                                                   typeid(InboxService),         typeid(ClanService),
                                                   typeid(ChatService),          typeid(GlobalGiftService),
                                                   typeid(NewsService),          typeid(TopService),
                                                   typeid(IAPService),           typeid(SlotProfileService),
                                                   typeid(SlotTimeService),      typeid(StatusService),
                                                   typeid(SpecialOfferService),  typeid(LocalSpecialOfferService),
                                                   typeid(SlotTelemetryService), typeid(BanService),
                                                   typeid(LoginRewardService),   typeid(TrophyRoadService)};
    EXPECT_EQ(order, expected);
    EXPECT_EQ(ServiceManager::GetService<AService>().Get(), registry->Services().front().get());
    EXPECT_EQ(ServiceManager::GetService<BanService>().Get(), registry->Services()[21].get());
}

TEST_F(ServiceManagerTest, ASecondRegistryDestroysItself) {
    Engine::GameObject& other = Engine::GameObject::Create("Other");
    Engine::Ref<ServiceManager> second = other.AddComponent<ServiceManager>();
    runtime.RunFrames(1, 1.0 / 60);
    EXPECT_FALSE(second) << "still alive after the frame";
    EXPECT_EQ(ServiceManager::Instance(), registry);
    EXPECT_EQ(registry->Services().size(), 24u);
}

TEST_F(ServiceManagerTest, ASlotWithNothingToMakeItStaysEmptyAndTheOthersKeepTheirOrder) {
    Engine::Object::DestroyImmediate(&registry->gameObject());
    ServiceManager::SetServiceFactory(ServiceSlot::Time, nullptr);
    ServiceManager::SetServiceFactory(ServiceSlot::Ban, [] { return std::make_unique<BanService>(); });
    Engine::LogCapture capture;
    auto* second = Engine::GameObject::Create("Services").AddComponent<ServiceManager>(Settings());
    ASSERT_EQ(ServiceManager::Instance(), second);
    EXPECT_TRUE(ServiceManager::IsReady());
    EXPECT_TRUE(capture.Contains(Engine::LogLevel::Error, "[ServiceManager] nothing makes the TimeService"));
    ASSERT_EQ(second->Services().size(), 23u);
    EXPECT_EQ(typeid(*second->Services()[6]), typeid(SlotPingService));
    EXPECT_EQ(typeid(*second->Services()[16]), typeid(StatusService));
    EXPECT_FALSE(ServiceManager::GetService<SlotTimeService>());
    ServiceManager::SetServiceFactory(ServiceSlot::Ban, nullptr);
}

// The reset alone (the objects are not destroyed first) forgets the registry and the queue and puts the
// built-in host back; a registry made afterwards takes over.
TEST_F(ServiceManagerTest, ASoftResetForgetsTheRegistryAndTheQueueAndRestoresTheHost) {
    RequestQueue& queue = RequestQueue::Instance();
    ASSERT_EQ(RequestQueue::Existing(), &queue);
    const char* configured = std::getenv(DefaultEndpoint::HostSetting);
    const std::string builtIn = configured && *configured ? configured : DefaultEndpoint::DefaultHost;
    DefaultEndpoint::SetEndpoint("changed.example");
    HostListener listener;
    DefaultEndpoint::EndpointObservation().Subscribe({&listener, &HostListener::OnChanged});

    ResetUtility::Reset();

    EXPECT_EQ(ServiceManager::Instance(), nullptr);
    EXPECT_FALSE(ServiceManager::IsReady());
    EXPECT_EQ(ServiceManager::GetRequestManager(), nullptr);
    EXPECT_EQ(RequestQueue::Existing(), nullptr);
    EXPECT_EQ(DefaultEndpoint::Endpoint(), builtIn);
    EXPECT_EQ(listener.Told, std::vector<std::string>{builtIn}) << "the host comes back through the observation";
    DefaultEndpoint::EndpointObservation().Unsubscribe({&listener, &HostListener::OnChanged});

    auto* fresh = Engine::GameObject::Create("Services").AddComponent<ServiceManager>(Settings());
    EXPECT_EQ(ServiceManager::Instance(), fresh);
    EXPECT_NE(&fresh->Requests(), &registry->Requests());
    EXPECT_NE(&RequestQueue::Instance(), &queue);
}

TEST_F(ServiceManagerTest, AMissingServiceIsADefinedFailure) {
    Engine::LogCapture log;
    ServiceRef<UnregisteredService> missing = ServiceManager::GetService<UnregisteredService>();
    EXPECT_FALSE(missing);
    EXPECT_EQ(missing.Get(), nullptr);
    EXPECT_THROW((void)missing->Value, std::logic_error);
    EXPECT_TRUE(log.Contains(
        Engine::LogLevel::Error,
        "[ServiceManager] no registered service is a VT::BackendTest::(anonymous namespace)::UnregisteredService"));

    Engine::Object::DestroyImmediate(registry);
    EXPECT_FALSE(ServiceManager::IsReady());
    EXPECT_EQ(ServiceManager::GetRequestManager(), nullptr);
    EXPECT_FALSE(ServiceManager::GetService<BanService>());
}

TEST_F(ServiceManagerTest, UserIdIsReadAtEachCall) {
    ProbeService probe;
    EXPECT_EQ(probe.UserId(), "");
    userId = "user-9";
    EXPECT_EQ(probe.UserId(), "user-9");
}

TEST_F(ServiceManagerTest, SuccessCallbackCompletesTheOperation) {
    backend.Route("GET", "/ok", [](const BackendRequest&) { return BackendResponse{200, {}, "{}"}; });
    backend.Route("GET", "/missing", [](const BackendRequest&) { return BackendResponse{404, {}, "{}"}; });
    for (auto [path, expected] : {std::pair{"/ok", true}, std::pair{"/missing", false}}) {
        SCOPED_TRACE(path);
        auto request = Manager().CreateRequest("GET", path);
        auto op = Manager().SendRequest<bool>(request, false, false, true);
        std::vector<bool> calls;
        // Installed after SendRequest: still in time, the callback never runs before the next frame.
        ProbeService::SetSuccessCallback(*request, op, [&](bool ok) { calls.push_back(ok); });
        ASSERT_TRUE(PumpUntil([&] { return op->IsComplete(); }));
        EXPECT_EQ(op->Data(), expected);
        EXPECT_THAT(calls, ElementsAre(expected));
    }
}

TEST_F(ServiceManagerTest, RequestCallbackMapsStatusAndBody) {
    struct Case {
        int status;
        std::string body;
        bool ok;
        int data;
        const char* logged; // the body text in the error line; null when nothing is logged
    };
    const std::vector<Case> cases = {
        {200, "5", true, 5, nullptr}, {201, "7", true, 7, nullptr},  {204, "", true, 0, nullptr},
        {304, "", true, 0, nullptr},  {500, "5", false, 0, nullptr}, {200, "abc", true, 0, "abc"},
        {200, "", true, 0, "null"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.status) + " " + c.body);
        backend.Route("GET", "/value", [c](const BackendRequest&) { return BackendResponse{c.status, {}, c.body}; });
        Engine::LogCapture log;
        auto request = Manager().CreateRequest("GET", "/value");
        std::vector<std::pair<bool, int>> calls;
        ProbeService::SetRequestCallback<int>(*request, [&](bool ok, int data) { calls.emplace_back(ok, data); });
        Manager().SendRequest(request, false, false, true);
        ASSERT_TRUE(PumpUntil([&] { return !calls.empty(); }));
        EXPECT_THAT(calls, ElementsAre(Pair(c.ok, c.data)));
        if (c.logged) {
            EXPECT_TRUE(log.Contains(Engine::LogLevel::Error,
                                     std::string("[Service] SetRequestCallback was not able to deserialize json: \"") +
                                         c.logged + "\" into int32"));
        }
        EXPECT_EQ(log.Count(Engine::LogLevel::Error), c.logged ? 1u : 0u);
    }
}

TEST_F(ServiceManagerTest, EnumCallbackIgnoresLetterCaseAndFallsBack) {
    struct Case {
        int status;
        std::string body;
        bool ok;
        Mode value;
    };
    const std::vector<Case> cases = {
        {200, "\"tEAm\"", true, Mode::Team},
        {200, "\"nothing\"", true, Mode::Duel},
        {500, "\"Team\"", false, Mode::Duel},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        backend.Route("GET", "/mode", [c](const BackendRequest&) { return BackendResponse{c.status, {}, c.body}; });
        auto request = Manager().CreateRequest("GET", "/mode");
        std::vector<std::pair<bool, Mode>> calls;
        ProbeService::SetEnumCallback<Mode>(*request, Mode::Duel,
                                            [&](bool ok, Mode value) { calls.emplace_back(ok, value); });
        Manager().SendRequest(request, false, false, true);
        ASSERT_TRUE(PumpUntil([&] { return !calls.empty(); }));
        EXPECT_THAT(calls, ElementsAre(Pair(c.ok, c.value)));
    }
}

} // namespace
} // namespace VT::BackendTest
