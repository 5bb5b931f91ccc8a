/*
 * Runs the two special offer services through the service registry. One talks over HTTP to a test
 * backend, so its list answers arrive while Done runs frames; the local one answers inside the
 * call and sends no request. The tests follow a result along its three ways out, the
 * OnOffersReceived event, the callback and the returned handle, and keep a missing list apart from
 * an empty one.
 */
#include "profile/services/SpecialOfferServices.h"

#include "backend/client/ServiceManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/http/HttpClient.h"
#include "engine/log/Log.h"
#include "engine/time/Clock.h"
#include "testbackend/OfferRoutes.h"
#include "testbackend/TestBackend.h"
#include "testing/FramePump.h"
#include "testing/MetaFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace VT {
namespace {

using Services::SpecialOfferResult;

struct SpecialOfferServicesTest : MetaTest::MetaFixture {
    Engine::LogCapture log;
    Engine::Runtime runtime{std::make_shared<Engine::ManualClock>()};
    TestBackend backend;
    // Built on the backend and declared after it, so it is destroyed first.
    std::unique_ptr<OfferRoutes> routes;
    std::shared_ptr<Engine::HttpClient> http;
    // Non-owning; SetUp takes both services from the registry and stops the test if either is
    // null.
    Services::SpecialOfferService* service = nullptr;
    Services::LocalSpecialOfferService* local = nullptr;

    // The backend has to be started before its host becomes the default endpoint, and the
    // factories have to be in place before the registry is asked for the services.
    void SetUp() override {
        ASSERT_TRUE(backend.Start());
        routes = std::make_unique<OfferRoutes>(backend);
        Services::InstallSpecialOfferServiceFactories();
        http = std::make_shared<Engine::HttpClient>(runtime.Loop().MainThread(),
                                                    std::make_shared<Engine::CertificateStore>(backend.CaStore()));
        BackendSettings settings;
        settings.Client = http;
        auto* registry = Engine::GameObject::Create("Services").AddComponent<ServiceManager>(settings);
        registry->SetDefaultEndpoint(backend.Host());
        service = ServiceManager::GetService<Services::SpecialOfferService>().Get();
        local = ServiceManager::GetService<Services::LocalSpecialOfferService>().Get();
        ASSERT_NE(service, nullptr);
        ASSERT_NE(local, nullptr);
    }
    // The factories are set through static calls and would otherwise stay in place for the tests
    // that follow.
    void TearDown() override {
        ServiceManager::SetServiceFactory(ServiceSlot::SpecialOffer, nullptr);
        ServiceManager::SetServiceFactory(ServiceSlot::LocalSpecialOffer, nullptr);
    }
    bool Done(const std::shared_ptr<AsyncOperation<SpecialOfferResult>>& op) {
        return Testing::RunFramesUntil(runtime, [&] { return op->IsComplete(); });
    }
};

TEST_F(SpecialOfferServicesTest, TheOfferListIsAskedForThePlatformCountryAndLanguage) {
    // The second offer carries nothing but an id and is still listed, so the other fields may be
    // absent.
    routes->SetOffers(R"([{"Id": "o1", "TitleId": "T", "Type": "Sale", "StartDate": "0", "EndDate": "60000",
                           "Duration": 5, "Destroy": true, "Bundles": []}, {"Id": "o2"}])");
    std::vector<std::string> raised;
    service->OnOffersReceived += [&](const Services::SpecialOfferList& offers) {
        for (const auto& offer : offers) {
            raised.push_back(offer->Id());
        }
    };
    std::vector<std::string> called;
    auto op = service->GetOffersList("b&r=1", [&](bool success, const SpecialOfferResult& offers) {
        // 99 marks a missing list, so that it cannot be mistaken for an empty one, which gives 0.
        called.push_back(std::string(success ? "ok " : "failed ") + std::to_string(offers ? offers->size() : 99));
    });
    ASSERT_TRUE(Done(op));
    EXPECT_EQ(raised, (std::vector<std::string>{"o1", "o2"}));
    EXPECT_EQ(called, (std::vector<std::string>{"ok 2"}));
    ASSERT_TRUE(op->Data());
    EXPECT_EQ((*op->Data())[0]->Type(), Models::SpecialOfferType::Sale);
    // The end date travels as text in milliseconds: 60000 is 60 seconds after the epoch.
    EXPECT_EQ((*op->Data())[0]->EndDate(), DateTime::UnixEpoch().AddSeconds(60));
    const auto requests = backend.Requests();
    ASSERT_EQ(requests.size(), 1U);
    EXPECT_EQ(requests[0].Target, "/offer/v1?platform=android&country=b%26r%3D1&language=en")
        << "the country is one field, whatever it holds";

    routes->SetOffers("[]");
    auto empty = service->GetOffersList("", nullptr);
    ASSERT_TRUE(Done(empty));
    // An empty list adds no ids whether or not the event is raised, so the count stays at the
    // first answer's 2.
    EXPECT_EQ(raised.size(), 2U);
    ASSERT_TRUE(empty->Data());
    EXPECT_TRUE(empty->Data()->empty()) << "no offers is a success";
    EXPECT_EQ(backend.Requests()[1].QueryParameter("country"), "");
}

TEST_F(SpecialOfferServicesTest, AFailedRequestGivesNoneAndRaisesNothing) {
    backend.InjectFault("GET", "/offer/v1", BackendFault{0, 500});
    bool raised = false;
    service->OnOffersReceived += [&](const Services::SpecialOfferList&) { raised = true; };
    std::vector<bool> results;
    auto op = service->GetOffersList("de", [&](bool success, const SpecialOfferResult& offers) {
        // One flag covers both signs of success: it is false when the call failed and also handed
        // over no list.
        results.push_back(success || offers.has_value());
    });
    ASSERT_TRUE(Done(op));
    EXPECT_EQ(results, (std::vector<bool>{false}));
    EXPECT_FALSE(op->Data());
    EXPECT_FALSE(raised);

    auto single = service->GetOffer("de", {"o1"}, nullptr);
    // No frame runs between the call and this check, so the handle has to be complete on return.
    EXPECT_TRUE(single->IsComplete()) << "the unprovided request still completes";
    EXPECT_FALSE(single->Data());
}

TEST_F(SpecialOfferServicesTest, TheLocalServiceAnswersAtOnceWithNoOffers) {
    // The first pass asks for the list, the second for offers by id; both must give the same empty
    // success.
    for (int call = 0; call < 2; ++call) {
        std::vector<std::string> called;
        const auto callback = [&](bool success, const SpecialOfferResult& offers) {
            called.push_back(std::string(success ? "ok " : "failed ") + std::to_string(offers ? offers->size() : 99));
        };
        auto op = call == 0 ? local->GetOffersList("de", callback) : local->GetOffer("de", {"a", "b"}, callback);
        EXPECT_EQ(called, (std::vector<std::string>{"ok 0"})) << "before the call returns";
        EXPECT_TRUE(op->IsComplete());
        ASSERT_TRUE(op->Data());
        EXPECT_TRUE(op->Data()->empty());
    }
    EXPECT_EQ(backend.RequestCount(), 0U);
}

} // namespace
} // namespace VT
