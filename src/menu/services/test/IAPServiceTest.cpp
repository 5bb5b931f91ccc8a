#include "menu/services/IAPService.h"

#include "backend/client/ServiceManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/http/HttpClient.h"
#include "engine/time/Clock.h"
#include "engine/tls/CertificateStore.h"
#include "menu/services/MenuServices.h"
#include "testbackend/IapRoutes.h"
#include "testbackend/TestBackend.h"
#include "testing/FramePump.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace VT {
namespace {

// The client's receipt service in the registry's slot, against the test backend's receipt routes.
struct IAPServiceTest : ::testing::Test {
    Engine::Runtime runtime{std::make_shared<Engine::ManualClock>()};
    TestBackend backend;
    std::unique_ptr<IapRoutes> routes;
    Transport::IAPService* service = nullptr;

    void SetUp() override {
        ASSERT_TRUE(backend.Start());
        routes = std::make_unique<IapRoutes>(backend);
        InstallMenuServices();
        BackendSettings settings;
        settings.Client = std::make_shared<Engine::HttpClient>(
            runtime.Loop().MainThread(), std::make_shared<Engine::CertificateStore>(backend.CaStore()));
        settings.CurrentUserId = [] { return std::string("user 1"); };
        auto* registry = Engine::GameObject::Create("Services").AddComponent<ServiceManager>(settings);
        ASSERT_NE(registry, nullptr);
        registry->SetDefaultEndpoint(backend.Host());
        service = dynamic_cast<Transport::IAPService*>(ServiceManager::GetService<VT::IAPService>().Get());
        ASSERT_NE(service, nullptr) << "the client's service fills the IAP slot";
    }
    void TearDown() override { ServiceManager::SetServiceFactory(ServiceSlot::IAP, {}); }

    template <class F> bool Wait(F done) { return Testing::RunFramesUntil(runtime, done, 20, 1e-4); }
};

TEST_F(IAPServiceTest, VerifyLowerCasesTheStatusAndAnAnswerWithoutOneHasNone) {
    struct Case {
        int status;
        std::string body;
        bool success;
        std::optional<std::string> heard;
    };
    const std::vector<Case> cases = {
        {200, R"({"status": "PAID"})", true, "paid"},
        {200, R"({"STATUS": " Valid"})", true, " valid"},
        {200, R"({"other": 1})", true, std::nullopt},
        {200, "not json", true, std::nullopt},
        {204, "", true, std::nullopt},
        {500, R"({"status": "paid"})", false, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        routes->AddVerifyAnswer({c.status, c.body});
        std::optional<std::pair<bool, std::optional<std::string>>> heard;
        auto op =
            service->Verify("{\"type\": \"GoogleReceipt\"}", [&](bool success, std::optional<std::string> status) {
                heard.emplace(success, std::move(status));
            });
        ASSERT_TRUE(Wait([&] { return op->IsComplete(); }));
        ASSERT_TRUE(heard);
        EXPECT_EQ(heard->first, c.success);
        EXPECT_EQ(heard->second, c.heard);
        EXPECT_EQ(op->Data(), c.success);
    }
    EXPECT_EQ(routes->VerifiedReceipts().back(), "{\"type\": \"GoogleReceipt\"}");
    const BackendRequest request = backend.Requests().back();
    EXPECT_EQ(request.Header("X-Profile-Id"), "user 1");
}

TEST_F(IAPServiceTest, AConsumeSucceedsOnlyWhenFulfilledAndNamesThePlayerInTheQuery) {
    struct Case {
        int status;
        std::string body;
        bool success;
        bool completed;
    };
    const std::vector<Case> cases = {
        {200, "\"fulfilled\"", true, true},
        {200, "fulfilled", true, true},
        {200, "\"valid\"", false, true},
        {500, "fulfilled", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        routes->AddConsumeAnswer({c.status, c.body});
        std::optional<std::pair<bool, std::string>> heard;
        auto op = service->Consume("{}", [&](bool success, std::string text) { heard.emplace(success, text); });
        ASSERT_TRUE(Wait([&] { return op->IsComplete(); }));
        ASSERT_TRUE(heard);
        EXPECT_EQ(heard->first, c.success);
        EXPECT_EQ(op->Data(), c.completed);
        if (c.status == 200) {
            EXPECT_EQ(heard->second, c.body);
        }
    }
    EXPECT_EQ(routes->ConsumeUserIds(), std::vector<std::string>(4, "user 1"));
}

} // namespace
} // namespace VT
