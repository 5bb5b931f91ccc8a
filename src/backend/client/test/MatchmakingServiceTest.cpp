#include "backend/client/test/BackendFixture.h"

#include <map>
#include <optional>
#include <string>

namespace VT::BackendTest {
namespace {

struct MatchmakingServiceTest : BackendFixture {
    MatchmakingService& Service() { return *ServiceManager::GetService<MatchmakingService>().Get(); }

    // Runs one success-flag operation to its end: the request the backend saw and the flag.
    template <class Start> std::pair<BackendRequest, bool> RunFlag(Start start) {
        backend.ClearRequests();
        std::optional<bool> flag;
        start([&flag](bool success) { flag = success; });
        EXPECT_TRUE(PumpUntil([&] { return flag.has_value(); }));
        EXPECT_EQ(backend.Requests().size(), 1U);
        return {backend.Requests().empty() ? BackendRequest{} : backend.Requests().back(), flag.value_or(false)};
    }
};

TEST_F(MatchmakingServiceTest, TheSearchOperationsAskTheirPathsForThePlayer) {
    userId = "user-7";
    backend.Route("POST", "/match/v1", [](const BackendRequest&) { return BackendResponse{}; });
    backend.Route("DELETE", "/match/v1", [](const BackendRequest&) { return BackendResponse{204, {}, {}, {}}; });
    backend.Route("PUT", "/match/v1/reports/r%2F1%20x", [](const BackendRequest&) { return BackendResponse{}; });

    const std::map<std::string, std::int32_t> pings{{"eu", 40}};
    auto [search, searched] = RunFlag([&](auto done) { Service().StartMatchmaking(7, 12, true, &pings, done); });
    EXPECT_TRUE(searched);
    EXPECT_EQ(search.Method, "POST");
    EXPECT_EQ(search.Body, R"({"matchType":"DUEL","balanceVersion":12,"buildVersion":2676,"pings":{"eu":40}})");
    EXPECT_EQ(search.Header("X-Match-Placement"), "clanforge");
    EXPECT_EQ(search.Header("X-Profile-Id"), "user-7");

    auto [cancel, cancelled] = RunFlag([&](auto done) { Service().CancelMatchmaking(done); });
    EXPECT_TRUE(cancelled) << "204 is a success";
    EXPECT_EQ(cancel.Method, "DELETE");
    EXPECT_EQ(cancel.Header("X-Profile-Id"), "user-7");

    // The id stays inside its one path segment.
    auto [report, processed] = RunFlag([&](auto done) { Service().ProcessReport("r/1 x", done); });
    EXPECT_TRUE(processed);
    EXPECT_EQ(report.Method, "PUT");
    EXPECT_EQ(report.Target, "/match/v1/reports/r%2F1%20x");
}

TEST_F(MatchmakingServiceTest, ARefusedSearchCompletesTheHandleWithFalseBeforeTheCallback) {
    backend.Route("POST", "/match/v1", [](const BackendRequest&) { return BackendResponse{409, {}, {}, {}}; });
    std::optional<bool> completedFirst;
    std::shared_ptr<AsyncOperation<bool>> op;
    op = Service().StartMatchmaking(0, 1, false, nullptr, [&](bool success) {
        EXPECT_FALSE(success);
        completedFirst = op && op->IsComplete();
    });
    ASSERT_TRUE(PumpUntil([&] { return completedFirst.has_value(); }));
    EXPECT_TRUE(*completedFirst);
    EXPECT_FALSE(op->Data());
    ASSERT_FALSE(backend.Requests().empty());
    EXPECT_EQ(backend.Requests().back().Body,
              R"({"matchType":"FFA","balanceVersion":1,"buildVersion":2676,"pings":null})");
}

} // namespace
} // namespace VT::BackendTest
