/*
 * Runs the server-time and subscription calls through the real client stack against a TestBackend
 * in the same process. The base fixture builds a runtime, a backend, an HTTP client and a
 * ServiceManager; a test then registers a route, starts a call and spins Pump until the reply has
 * been handled. RegistryServicesTest puts a push handler and service factories in place first and
 * only then lets the base SetUp create the manager, so both are there when it makes its services.
 * Every test ends with a scan of the captured log for credentials.
 */
#include "backend/push/BackendRequests.h"
#include "backend/client/BackendServices.h"
#include "backend/client/RequestManager.h"
#include "backend/client/RequestQueue.h"
#include "backend/client/ServiceManager.h"
#include "backend/push/PingService.h"
#include "backend/push/PushServices.h"
#include "backend/push/ServerTime.h"
#include "backend/push/Subscriptions.h"
#include "backend/push/WebSocketHandler.h"
#include "core/util/TimeUtils.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/http/HttpClient.h"
#include "engine/log/Log.h"
#include "engine/time/Clock.h"
#include "testbackend/TestBackend.h"
#include "testing/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace VT {
namespace {

// The server-time and subscription calls through the real request manager and request queue, against the
// local test backend.
struct BackendRequestsTest : ::testing::Test {
    // Declared first, so it exists before the runtime and the backend are built; TearDown reads
    // what it gathered over the whole test.
    Engine::LogCapture scan;
    Engine::Runtime runtime{std::make_shared<Engine::ManualClock>()};
    TestBackend backend;
    std::shared_ptr<Engine::HttpClient> http;
    ServiceManager* registry = nullptr;

    void SetUp() override {
        // A fatal failure here leaves SetUp at once; gtest then skips the test body but still runs
        // TearDown.
        ASSERT_TRUE(backend.Start());
        // The client gets the backend's own CA store, so that it can verify the certificate the
        // local server presents.
        http = std::make_shared<Engine::HttpClient>(runtime.Loop().MainThread(),
                                                    std::make_shared<Engine::CertificateStore>(backend.CaStore()));
        BackendSettings settings;
        settings.Client = http;
        registry = Engine::GameObject::Create("Services").AddComponent<ServiceManager>(settings);
        ASSERT_NE(registry, nullptr);
        registry->SetDefaultEndpoint(backend.Host());
    }
    void TearDown() override {
        // Every credential the backend saw or handed out stays out of the log.
        EXPECT_THAT(TestBackend::LogLinesRevealing(scan.Entries(), backend.Credentials()), ::testing::IsEmpty());
    }

    // Steps the runtime one frame at a time until done() holds, and gives up with false after 20 s
    // of real time instead of hanging. Each frame also moves game time by 1/60 s, so waits on the
    // game clock progress too. A condition that already holds costs no frame.
    bool Pump(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            runtime.RunFrames(1, 1.0 / 60);
            // The loop never sleeps, so this gives other threads a chance to run between frames.
            std::this_thread::yield();
        }
        return true;
    }
};

TEST_F(BackendRequestsTest, ServerTimeIsAskedWithoutProfileIdOrSignature) {
    backend.Route("GET", "/profile/v1/time", [](const BackendRequest&) {
        return BackendResponse{200, {}, "1700000000"};
    });
    RequestManagerTimeRequests requests([this] { return &registry->Requests(); });
    Push::TimeService service(requests);
    // No callback is passed; the result is read from the returned operation.
    auto operation = service.GetServerTime({});
    ASSERT_NE(operation, nullptr);
    ASSERT_TRUE(Pump([&] { return operation->IsComplete(); }));
    // 1700000000 s is 19675 whole days (1699920000 s) plus 80000 s, which is 22:13:20 on
    // 2023-11-14.
    EXPECT_EQ(TimeUtils::UtcToInnerTime(operation->Data()), "2023-11-14T22:13:20Z");
    const auto recorded = backend.Requests();
    // Fatal, because recorded[0] below needs an element; the exact count also shows that the call
    // sent no second request.
    ASSERT_EQ(recorded.size(), 1u);
    EXPECT_EQ(recorded[0].Method, "GET");
    EXPECT_EQ(recorded[0].Path, "/profile/v1/time");
    EXPECT_FALSE(recorded[0].Header("X-Profile-Id").has_value());
    EXPECT_FALSE(recorded[0].Header("X-Signature").has_value());
}

// Stand-ins for the services the profile and application libraries install in their slots.
class SlotPlayerService : public AService {};
class SlotProfileService : public AService {};
class SlotTelemetry : public AService {};
class SlotConfig : public AService {};

// With this library's factories installed, the registry makes the real time and ping services in their slots.
struct RegistryServicesTest : BackendRequestsTest {
    // Owned by its game object. It dangles once a test destroys that object, so it must be
    // reassigned before it is used again.
    WebSocketHandler* handler = nullptr;

    void SetUp() override {
        // Made before the registry: a ping service created while there is no handler logs an error
        // and listens on none.
        handler = Engine::GameObject::Create("Push").AddComponent<WebSocketHandler>();
        InstallPushServiceFactories();
        ServiceManager::SetServiceFactory(ServiceSlot::Player, [] { return std::make_unique<SlotPlayerService>(); });
        ServiceManager::SetServiceFactory(ServiceSlot::Profile, [] { return std::make_unique<SlotProfileService>(); });
        ServiceManager::SetServiceFactory(ServiceSlot::Telemetry, [] { return std::make_unique<SlotTelemetry>(); });
        ServiceManager::SetServiceFactory(ServiceSlot::Config, [] { return std::make_unique<SlotConfig>(); });
        BackendRequestsTest::SetUp();
    }
    void TearDown() override {
        // The factories are static and outlive the fixture, so without this later tests in the
        // same process would get them as well.
        for (const ServiceSlot slot : {ServiceSlot::Ping, ServiceSlot::Time, ServiceSlot::Player, ServiceSlot::Profile,
                                       ServiceSlot::Telemetry, ServiceSlot::Config}) {
            ServiceManager::SetServiceFactory(slot, nullptr);
        }
        BackendRequestsTest::TearDown();
    }
};

TEST_F(RegistryServicesTest, TheRegistryMakesThePushLibrarysTimeAndPingServicesInTheirSlots) {
    // The positions are part of the check: ping at 6, time at 16, StatusService at 17. Adding or
    // moving a slot means updating these numbers.
    ASSERT_EQ(registry->Services().size(), 24u);
    auto time = ServiceManager::GetService<Push::TimeService>();
    ASSERT_TRUE(time);
    EXPECT_EQ(time.Get(), registry->Services()[16].get());
    auto ping = ServiceManager::GetService<Push::PingService>();
    ASSERT_TRUE(ping);
    EXPECT_EQ(ping.Get(), registry->Services()[6].get());
    // typeid of the dereferenced pointer gives the dynamic type, so a class derived from
    // StatusService would not match.
    EXPECT_EQ(typeid(*registry->Services()[17]), typeid(StatusService));

    backend.Route("GET", "/profile/v1/time", [](const BackendRequest&) {
        return BackendResponse{200, {}, "1700000000"};
    });
    auto operation = time->GetServerTime({});
    ASSERT_NE(operation, nullptr);
    ASSERT_TRUE(Pump([&] { return operation->IsComplete(); }));
    EXPECT_EQ(TimeUtils::UtcToInnerTime(operation->Data()), "2023-11-14T22:13:20Z");

    int pings = 0;
    ping->OnServerTimestampReceived.Subscribe([&](DateTime) { ++pings; });
    // Called on the service directly, bypassing the handler; the subscriber has to run before
    // OnPing returns. Only the number of calls is checked, not the date passed.
    ping->OnPing(R"({"type":"ping","timestamp":1700000000000})");
    EXPECT_EQ(pings, 1);
    // The handler may go first: the service then has nothing to leave.
    Engine::Object::DestroyImmediate(&handler->gameObject());
    Engine::Object::DestroyImmediate(&registry->gameObject());
}

// A soft reset destroys the handler and the registry and makes both anew: the next registry's ping service
// listens on the handler of its own time (and on none, logged, when there is none).
TEST_F(RegistryServicesTest, EachRegistrysPingServiceListensOnTheHandlerOfItsTime) {
    BackendSettings settings;
    settings.Client = http;
    Engine::Object::DestroyImmediate(&handler->gameObject());
    Engine::Object::DestroyImmediate(&registry->gameObject());
    // Opened after the old pair is gone, so the error found in it must come from the registry
    // created next.
    Engine::LogCapture log;
    // No endpoint is set on this registry or the one after it, since the test sends no request.
    registry = Engine::GameObject::Create("Services").AddComponent<ServiceManager>(settings);
    EXPECT_TRUE(ServiceManager::GetService<Push::PingService>());
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "[PingService] - there is no push handler"));
    Engine::Object::DestroyImmediate(&registry->gameObject());

    handler = Engine::GameObject::Create("Push").AddComponent<WebSocketHandler>();
    registry = Engine::GameObject::Create("Services").AddComponent<ServiceManager>(settings);
    auto ping = ServiceManager::GetService<Push::PingService>();
    ASSERT_TRUE(ping);
    int pings = 0;
    ping->OnServerTimestampReceived.Subscribe([&](DateTime) { ++pings; });
    // Raised on the new handler rather than on the service, so a count of 1 shows that the service
    // is subscribed to it, and only once.
    handler->OnMessageReceived("ping", R"({"type":"ping","timestamp":1700000000000})");
    EXPECT_EQ(pings, 1);
}

TEST_F(BackendRequestsTest, SubscriptionCallsRunThroughTheQueueAndRollBackOnFailure) {
    int puts = 0;
    backend.Route("PUT", "/subscription/v1/*", [&](const BackendRequest&) {
        // The first PUT succeeds and every later one fails with 503, so the second Add is the one
        // to be undone.
        return BackendResponse{++puts == 1 ? 200 : 503, {}, ""};
    });
    // The result is dropped; the call makes sure there is a queue for Existing() to return.
    RequestQueue::Instance();
    QueuedSubscriptionRequests requests([] { return RequestQueue::Existing(); }, http);
    Subscriptions* subscriptions =
        Engine::GameObject::Create("Subscriptions").AddComponent<Subscriptions>(requests, [this] {
            return backend.Host();
        });
    const std::string type(Subscriptions::SUBSCRIPTION_PLAYER_STATUS);
    subscriptions->Add("me", type, std::vector<std::string>{"a", "b"});
    subscriptions->Add("me", type, "c");
    // Both halves are needed: the second request reaches the backend before its failure is handled
    // here, and "c" disappears only after that.
    ASSERT_TRUE(Pump([&] { return backend.RequestCount() == 2 && !subscriptions->SubscriptionExists("c", type); }));
    // Only the failed call is undone; the ids accepted by the first PUT stay.
    EXPECT_EQ(subscriptions->Ids(type), (std::vector<std::string>{"a", "b"}));
    const auto recorded = backend.Requests();
    EXPECT_EQ(recorded[0].Target, "/subscription/v1/me/playerStatus");
    EXPECT_EQ(recorded[0].Body, R"(["a","b"])");
    EXPECT_EQ(recorded[0].Header("X-Profile-Id").value_or(""), "me");
    // A PUT carries the full list rather than the change, so the second body repeats "a" and "b".
    EXPECT_EQ(recorded[1].Body, R"(["a","b","c"])");
}

} // namespace
} // namespace VT
