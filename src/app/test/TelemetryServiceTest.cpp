/*
 * Runs the real telemetry service over real HTTP against a local test backend and checks its
 * requests, parsed answers and time-out steps. The fixture starts the backend, installs the
 * service factory, builds a registry and points the service's hosts at the backend. A test then
 * shapes the answers with routes or injected faults, starts a request and runs frames until its
 * operation completes. The service keeps its time-out indexes and environment flags between
 * requests, so the order of calls within a test matters.
 */
#include "app/TelemetryService.h"
#include "app/StatusModels.h"
#include "backend/client/ServiceManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/http/HttpClient.h"
#include "engine/log/Log.h"
#include "engine/time/Clock.h"
#include "testbackend/EnvironmentRoutes.h"
#include "testbackend/TestBackend.h"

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

// The telemetry service of a live registry against the test backend, which is also its content host and
// connectivity check.
struct TelemetryServiceTest : ::testing::Test {
    // Declared first and therefore destroyed last, so the capture spans the whole life of the
    // runtime and the backend.
    Engine::LogCapture log;
    Engine::Runtime runtime{std::make_shared<Engine::ManualClock>()};
    TestBackend backend;
    std::unique_ptr<EnvironmentRoutes> routes;
    // Neither pointer owns anything: the registry is a component of the object created in SetUp,
    // and the service is reached through the registry.
    ServiceManager* registry = nullptr;
    TelemetryService* service = nullptr;

    void SetUp() override {
        // A failed ASSERT in SetUp makes the framework skip the test body, so the tests can use
        // service without a null check.
        ASSERT_TRUE(backend.Start());
        routes = std::make_unique<EnvironmentRoutes>(backend);
        // Must come before GetService below, which needs the factory to produce a
        // TelemetryService.
        InstallTelemetryServiceFactory();
        BackendSettings settings;
        settings.Client = std::make_shared<Engine::HttpClient>(
            runtime.Loop().MainThread(), std::make_shared<Engine::CertificateStore>(backend.CaStore()));
        registry = Engine::GameObject::Create("Services").AddComponent<ServiceManager>(settings);
        ASSERT_NE(registry, nullptr);
        registry->SetDefaultEndpoint(backend.Host());
        service = ServiceManager::GetService<TelemetryService>().Get();
        ASSERT_NE(service, nullptr);
        // Replaces the service's own hosts, so that no request in these tests leaves for a public
        // server. The host name then also shows up in the build list's path and as the
        // environment's name.
        service->ContentHost = backend.Host();
        service->ConnectivityCheckUrl = backend.Url("/generate_204");
    }
    // The factory slot is static and outlives the registry, so it is emptied to keep this factory
    // out of later tests.
    void TearDown() override { ServiceManager::SetServiceFactory(ServiceSlot::Telemetry, nullptr); }

    // Frames until the operation is complete; bounded in real time because the I/O is real.
    template <class Op> bool Finish(const std::shared_ptr<Op>& operation) {
        // Taken from the steady clock, because the runtime runs on a manual clock that would not
        // notice a stuck request.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!operation->IsComplete()) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            runtime.RunFrames(1, 1.0 / 60);
            std::this_thread::yield();
        }
        // Two frames more, so that work put off to the frame after completion has also run before
        // the test looks.
        runtime.RunFrames(2, 1.0 / 60);
        return true;
    }

    bool CheckInternet() {
        // Starts as false, so a true result also proves that the callback was called. The
        // comparison below then requires the operation to carry the same answer as the callback.
        bool told = false;
        auto operation = service->CheckInternetStatus([&](bool success) { told = success; });
        EXPECT_TRUE(Finish(operation));
        EXPECT_EQ(operation->Data(), told);
        return told;
    }
    bool CheckServices() {
        // Without a callback the operation's data is the only sign of the outcome: null means that
        // the check failed.
        auto operation = service->CheckServicesStatus(nullptr);
        EXPECT_TRUE(Finish(operation));
        return operation->Data() != nullptr;
    }
    std::shared_ptr<const BuildsStatusModel> CheckBuilds() {
        // Returns null for a failed fetch as well as for an unreadable list; tests tell the two
        // apart by what they set up beforehand.
        auto operation = service->CheckBuildsStatus(nullptr);
        EXPECT_TRUE(Finish(operation));
        return operation->Data();
    }
};

TEST_F(TelemetryServiceTest, TheConnectivityCheckCountsOnlyA204AndItsTimeOutClimbsAndFallsOnItsLadder) {
    EXPECT_TRUE(CheckInternet());
    // Answers 200 with a page, as a captive portal does. The request itself succeeds, so only a
    // check for the exact status 204 can turn it into a failure. The fault lasts for all three
    // steps below.
    backend.InjectFault("GET", "/generate_204", BackendFault{0, 200, std::string("<html>portal</html>"), false, 0});
    struct Step {
        bool Succeeds;
        int Index; // after the answer
    };
    // Two failures reach 12 s, more stay there, a success comes back to 7.5 s.
    const Step steps[] = {{false, 1}, {false, 2}, {false, 2}};
    for (const Step& step : steps) {
        EXPECT_EQ(CheckInternet(), step.Succeeds);
        EXPECT_EQ(service->InternetTimeoutIndex(), step.Index);
    }
    EXPECT_EQ(TelemetryService::InternetTimeouts[2], 12000);
    backend.ClearFaults();
    // One success is enough to leave the 12000 ms step.
    EXPECT_TRUE(CheckInternet());
    EXPECT_EQ(TelemetryService::InternetTimeouts[static_cast<std::size_t>(service->InternetTimeoutIndex())], 7500);
}

TEST_F(TelemetryServiceTest, TheServicesStatusWaitsLongerAfterEachFailureUpTo14500AndAnswerTooLateIsAFailure) {
    // An answer later than the first step (2.5 s) is a time-out.
    backend.InjectFault("GET", "/status", BackendFault{3.5, {}, {}, false, 1});
    EXPECT_FALSE(CheckServices());
    EXPECT_EQ(service->ServiceTimeoutIndex(), 1);
    backend.ClearFaults();
    backend.InjectFault("GET", "/status", BackendFault{0, 500, {}, false, 0});
    // Continues from index 1: three failures climb to 4, and the fourth stays there because 4 is
    // the top step.
    for (int expected : {2, 3, 4, 4}) {
        EXPECT_FALSE(CheckServices());
        EXPECT_EQ(service->ServiceTimeoutIndex(), expected);
    }
    EXPECT_EQ(TelemetryService::Timeouts[4], 14500);
    EXPECT_EQ(service->BuildTimeoutIndex(), 0) << "the build list keeps its own step";
    backend.ClearFaults();
    // A success does not return to the first step of 2.5 s: from 14500 the wait falls only to
    // 12000.
    EXPECT_TRUE(CheckServices());
    EXPECT_EQ(TelemetryService::Timeouts[static_cast<std::size_t>(service->ServiceTimeoutIndex())], 12000);
}

TEST_F(TelemetryServiceTest, TheServicesStatusIsReadWithoutRegardToLetterCase) {
    // The keys are all lower case, while the model's fields are StartTime, Duration and so on; an
    // exact match of names would leave them unfilled.
    routes->SetServicesStatus(R"({"status":"maintenance","reason":"upgrade","starttime":1700000000,"duration":600})");
    std::shared_ptr<const ServiceStatusModel> told;
    bool success = false;
    auto operation = service->CheckServicesStatus([&](bool ok, std::shared_ptr<const ServiceStatusModel> model) {
        success = ok;
        told = model;
    });
    ASSERT_TRUE(Finish(operation));
    ASSERT_TRUE(success);
    ASSERT_NE(told, nullptr);
    EXPECT_EQ(told->Status, "maintenance");
    EXPECT_EQ(told->Reason, "upgrade");
    EXPECT_EQ(told->StartTime, 1700000000);
    EXPECT_EQ(told->Duration, 600);
    // Compares the pointers, so the callback and the operation must share one model, not two equal
    // ones.
    EXPECT_EQ(operation->Data(), told);
}

TEST_F(TelemetryServiceTest, TheBuildListComesFromTheContentHostWithoutBuildHeaderOrCookies) {
    // A session cookie the request manager keeps from the nodes answer.
    backend.Route("GET", "/match/v1/ips", [](const BackendRequest&) {
        return BackendResponse{200, {{"Set-Cookie", "orvanta=session-token; Path=/"}}, "{}"};
    });
    // Only has to finish, because the cookie comes with the answer's headers. It must run first,
    // or the status request would have no cookie to carry.
    ASSERT_TRUE(Finish(service->GetGameplayNodes(std::nullopt, std::nullopt, nullptr)));
    ASSERT_TRUE(CheckServices());
    ASSERT_NE(CheckBuilds(), nullptr);
    const auto requests = backend.Requests();
    // Stops the test before the indexing below. The order is that of the calls: nodes, status,
    // builds.
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[1].Path, "/status");
    EXPECT_TRUE(requests[1].Header("X-Build-Version").has_value());
    EXPECT_TRUE(requests[1].Header("Cookie").has_value()) << "the status goes with the stored cookies";
    EXPECT_EQ(requests[2].Path, "/" + backend.Host() + "/builds.json");
    EXPECT_FALSE(requests[2].Header("X-Build-Version").has_value());
    // Content host and backend are the same server here, so the stored cookie would match by host
    // and path; its absence shows that the request leaves it out.
    EXPECT_FALSE(requests[2].Header("Cookie").has_value());
}

TEST_F(TelemetryServiceTest, TheFirstParsedBuildListGivesTheEnvironmentAndTheSecondFixesIt) {
    auto first = CheckBuilds();
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(first->Versions().size(), 1u);
    EXPECT_EQ(first->Versions()[0]->Version, "2676");
    EXPECT_EQ(first->Versions()[0]->Environment, backend.Host());
    EXPECT_TRUE(service->HasEnvironment());
    EXPECT_FALSE(service->FixedEnvironment());

    // Placed between the two good lists to show that the environment becomes fixed by counting
    // parsed lists, not requests.
    backend.InjectFault("GET", EnvironmentRoutes::BuildsPath(backend.Host()), BackendFault{0, 500, {}, false, 1});
    EXPECT_EQ(CheckBuilds(), nullptr);
    EXPECT_FALSE(service->FixedEnvironment()) << "a failed fetch counts for nothing";
    EXPECT_EQ(service->BuildTimeoutIndex(), 1);

    routes->SetBuilds("not json");
    EXPECT_EQ(CheckBuilds(), nullptr);
    EXPECT_FALSE(service->FixedEnvironment()) << "nor does one that does not parse";

    // A list without versions still parses, so it counts as the second one and fixes the
    // environment.
    routes->SetBuilds(R"({"ActualPptosTextVersion":3})");
    auto second = CheckBuilds();
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->Versions().empty());
    EXPECT_EQ(second->ActualPptosTextVersion, 3);
    EXPECT_TRUE(service->FixedEnvironment());
}

TEST_F(TelemetryServiceTest, TheNodesRequestEncodesEachRegionAndJoinsThemWithCommas) {
    struct Case {
        std::optional<std::vector<std::string>> Regions;
        std::optional<std::int32_t> Count;
        std::string Path;
    };
    // Regions are escaped one by one and then joined, so a bare comma separates regions while %2C
    // belongs to a name. A region containing "&limit=9" therefore cannot add a parameter. An empty
    // list still sends "regions=", whereas no list leaves the parameter out.
    const Case cases[] = {
        {std::vector<std::string>{"A", "B"}, 3, "/match/v1/ips?regions=A,B&limit=3"},
        {std::vector<std::string>{}, std::nullopt, "/match/v1/ips?regions="},
        {std::vector<std::string>{"eu west", "a,b&limit=9"}, std::nullopt,
         "/match/v1/ips?regions=eu%20west,a%2Cb%26limit%3D9"},
        {std::nullopt, 2, "/match/v1/ips?limit=2"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TelemetryService::GameplayNodesPath(c.Regions, c.Count), c.Path);
    }

    // Of four nodes, the one in "us" lies outside the regions asked for, which leaves three. The
    // first two are deliberately out of numeric order, so sorting would show.
    routes->SetNodes({{"10.0.0.2", "eu west"}, {"10.0.0.1", "eu west"}, {"10.0.0.3", "a,b"}, {"10.0.0.4", "us"}});
    auto operation = service->GetGameplayNodes(std::vector<std::string>{"eu west", "a,b"}, 3, nullptr);
    ASSERT_TRUE(Finish(operation));
    ASSERT_NE(operation->Data(), nullptr);
    const GameplayNodes expected = {{"10.0.0.2", "eu west"}, {"10.0.0.1", "eu west"}, {"10.0.0.3", "a,b"}};
    EXPECT_EQ(*operation->Data(), expected) << "in the order answered";
    EXPECT_EQ(backend.Requests().back().Target, "/match/v1/ips?regions=eu%20west,a%2Cb&limit=3");
}

TEST_F(TelemetryServiceTest, AnUnreadableNodesAnswerIsAFailureWithoutNodes) {
    // Valid JSON, but an array of numbers rather than nodes, so the failure comes from reading the
    // answer and not from the transfer.
    backend.InjectFault("GET", "/match/v1/ips", BackendFault{0, {}, std::string("[1,2]"), false, 1});
    // Starts as true, so that only a callback reporting failure can make the check below pass.
    bool success = true;
    auto operation = service->GetGameplayNodes(std::vector<std::string>{"eu"}, 3,
                                               [&](bool ok, std::shared_ptr<const GameplayNodes>) { success = ok; });
    ASSERT_TRUE(Finish(operation));
    EXPECT_FALSE(success);
    EXPECT_EQ(operation->Data(), nullptr);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "SetRequestCallback was not able to deserialize json"));
}

} // namespace
} // namespace VT
