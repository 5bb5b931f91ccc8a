/*
 * Runs the matchmaking operations against the loopback backend and checks the request that
 * arrives, the result the caller hears and the order of callback and handle. Operations that
 * report a plain success flag complete their handle before the callback, while typed reads call
 * back first. Both orders are checked by looking at the handle from inside the callback. Each test
 * sets its own routes before it calls the service, then pumps frames until an answer has come.
 */
#include "backend/client/test/BackendFixture.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace VT::BackendTest {
namespace {

struct MatchmakingServiceTest : BackendFixture {
    MatchmakingService& Service() { return *ServiceManager::GetService<MatchmakingService>().Get(); }

    // Runs one success-flag operation to its end: the request the backend saw and the flag.
    template <class Start> std::pair<BackendRequest, bool> RunFlag(Start start) {
        // Clearing first lets the count below prove that this one operation sent exactly one
        // request.
        backend.ClearRequests();
        // An optional tells a callback that never ran from one that reported false.
        std::optional<bool> flag;
        start([&flag](bool success) { flag = success; });
        EXPECT_TRUE(PumpUntil([&] { return flag.has_value(); }));
        EXPECT_EQ(backend.Requests().size(), 1U);
        // A failed expectation does not stop the helper, so an empty list must give a blank
        // request here instead of a call to back() on nothing.
        return {backend.Requests().empty() ? BackendRequest{} : backend.Requests().back(), flag.value_or(false)};
    }
};

TEST_F(MatchmakingServiceTest, TheSearchOperationsAskTheirPathsForThePlayer) {
    userId = "user-7";
    backend.Route("POST", "/match/v1", [](const BackendRequest&) { return BackendResponse{}; });
    backend.Route("DELETE", "/match/v1", [](const BackendRequest&) { return BackendResponse{204, {}, {}, {}}; });
    // The route is written in its encoded form: in "r/1 x" the slash becomes %2F and the space
    // %20.
    backend.Route("PUT", "/match/v1/reports/r%2F1%20x", [](const BackendRequest&) { return BackendResponse{}; });

    const std::map<std::string, std::int32_t> pings{{"eu", 40}};
    auto [search, searched] = RunFlag([&](auto done) { Service().StartMatchmaking(7, 12, true, &pings, done); });
    EXPECT_TRUE(searched);
    EXPECT_EQ(search.Method, "POST");
    // The whole body is compared, so member order counts too. The 12 passed in is balanceVersion,
    // and the map becomes a nested object.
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
    // A report id that is only dots would process another route: refused, unsent.
    const std::size_t sent = backend.RequestCount();
    std::optional<bool> refused;
    Service().ProcessReport("..", [&](bool success) { refused = success; });
    // ASSERT rather than EXPECT, because the next line reads the optional.
    ASSERT_TRUE(PumpUntil([&] { return refused.has_value(); }));
    EXPECT_FALSE(*refused);
    // Compared with the count taken before the call, since the earlier operation's request is
    // still recorded.
    EXPECT_EQ(backend.RequestCount(), sent);
}

TEST_F(MatchmakingServiceTest, ARefusedSearchCompletesTheHandleWithFalseBeforeTheCallback) {
    backend.Route("POST", "/match/v1", [](const BackendRequest&) { return BackendResponse{409, {}, {}, {}}; });
    std::optional<bool> completedFirst;
    // Declared before the call so that the callback can capture it. If the callback ran inside
    // StartMatchmaking, op would still be null and completedFirst would be false, so the test also
    // shows that the callback comes later.
    std::shared_ptr<AsyncOperation<bool>> op;
    op = Service().StartMatchmaking(0, 1, false, nullptr, [&](bool success) {
        EXPECT_FALSE(success);
        completedFirst = op && op->IsComplete();
    });
    ASSERT_TRUE(PumpUntil([&] { return completedFirst.has_value(); }));
    EXPECT_TRUE(*completedFirst);
    EXPECT_FALSE(op->Data());
    ASSERT_FALSE(backend.Requests().empty());
    // A null ping map is written as null, not left out or sent as an empty object.
    EXPECT_EQ(backend.Requests().back().Body,
              R"({"matchType":"FFA","balanceVersion":1,"buildVersion":2676,"pings":null})");
}

// A typed read hands its answer to the callback before its handle completes; an answer without a match that
// reads is still a success.
TEST_F(MatchmakingServiceTest, TheMatchReadsCallBackBeforeCompleting) {
    // Success and match are separate expectations because a read can succeed with no match to
    // show, as the 204 case does.
    struct Case {
        const char* path;
        int status;
        std::string body;
        bool success;
        bool match;
    };
    const std::vector<Case> cases = {
        {"/match/v1/found", 200, R"({"matchId":"m1","ipAddress":"127.0.0.1","port":7777})", true, true},
        {"/match/v1/current", 200, R"({"matchId":"m2"})", true, true},
        {"/match/v1/found", 204, "", true, false},
        {"/match/v1/current", 200, "not a match", true, false},
        {"/match/v1/found", 500, "{}", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " " + std::to_string(c.status));
        // Cases share paths, so the test relies on a later route replacing an earlier one for the
        // same path. The handler copies the case, because the backend keeps it beyond this loop.
        backend.Route("GET", c.path, [c](const BackendRequest&) { return BackendResponse{c.status, {}, c.body}; });
        std::optional<bool> completedFirst;
        std::optional<MatchmakingService::FoundMatch> heard;
        std::shared_ptr<AsyncOperation<MatchmakingService::FoundMatch>> op;
        const auto callback = [&](const MatchmakingService::FoundMatch& found) {
            completedFirst = op && op->IsComplete();
            heard = found;
        };
        // The path is made a std::string so that == compares the text, not two pointers.
        op = std::string(c.path) == "/match/v1/found" ? Service().GetFoundMatch(callback)
                                                      : Service().GetCurrentMatch(callback);
        // Waits for the handle, not the callback: a callback that came after completion might not
        // have been heard by the next check.
        ASSERT_TRUE(PumpUntil([&] { return op->IsComplete(); }));
        ASSERT_TRUE(heard.has_value());
        // An empty optional does not equal false, so this also fails when the callback never ran.
        EXPECT_EQ(completedFirst, false);
        EXPECT_EQ(heard->Success, c.success);
        EXPECT_EQ(heard->Match != nullptr, c.match);
        EXPECT_EQ(op->Data().Success, c.success);
    }
}

} // namespace
} // namespace VT::BackendTest
