/*
 * Sends requests through a live registry's request manager to a loopback backend and checks both
 * ends: the body, headers and cookies that arrive, and the results, events and log lines that come
 * back. A test sets its routes first, then usually lets the fixture's Run send the request and
 * pump frames until the send task has ended. Refused requests finish within a frame and must leave
 * the backend's record unchanged. The redaction tests at the end call static functions and need no
 * backend.
 */
#include "backend/client/test/BackendFixture.h"

#include "engine/log/Log.h"
#include "engine/reflect/TypeBuilder.h"

#include <gmock/gmock.h>

#include <optional>
#include <tuple>
#include <vector>

namespace VT::BackendTest {

// A reflected body with a number and an optional left unset, to show how an absent value is
// written.
class ProgressBody {
    VT_REFLECTABLE(ProgressBody);

public:
    int Count = 3;
    std::optional<std::string> Name;
};

VT_DESCRIBE(ProgressBody) {
    VT_FIELD(Count);
    VT_FIELD(Name);
}

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

// Every value of a recorded header (names without letter case).
std::vector<std::string> HeaderValues(const BackendRequest& request, std::string_view name) {
    std::vector<std::string> values;
    for (const auto& header : request.Headers) {
        // Asks the engine's own name matching about one header at a time. A header sent twice
        // gives two values, so callers can also check that it was sent just once.
        if (Engine::HeaderValues({{header.Name, header.Value}}, name).size() == 1) {
            values.push_back(header.Value);
        }
    }
    return values;
}

BackendHandler Answer(int status, std::string body = "{}", std::vector<BackendHeader> headers = {}) {
    // Captures by copy, because the backend calls the handler long after this function has
    // returned.
    return [=](const BackendRequest&) { return BackendResponse{status, headers, body}; };
}

using RequestManagerTest = BackendFixture;

TEST_F(RequestManagerTest, SignedObjectBodyGoesOnTheWireExactly) {
    // Routes match on the path alone; the query of the request below shows up only in the recorded
    // target.
    backend.Route("PUT", "/profile/v1", Answer(200));
    ProgressBody body;
    // The last three arguments are the user id, whether to send the stored cookies and whether to
    // sign.
    auto request = Manager().CreateRequest("PUT", "/profile/v1?commitId=7", body, "user-1", true, true);
    EXPECT_EQ(request->Uri(), "https://" + backend.Host() + "/profile/v1?commitId=7");
    Run(request);
    EXPECT_EQ(request->Http().ConnectTimeout, 20.0);

    auto recorded = backend.Requests();
    ASSERT_EQ(recorded.size(), 1u);
    const BackendRequest& sent = recorded[0];
    EXPECT_EQ(sent.Method, "PUT");
    EXPECT_EQ(sent.Target, "/profile/v1?commitId=7");
    // The signature is computed over these exact bytes, so a change of indent, member order or the
    // null for the unset name would change it as well.
    EXPECT_EQ(sent.Body, "{\n\t\"Count\": 3,\n\t\"Name\": null\n}");
    EXPECT_THAT(HeaderValues(sent, "X-Build-Version"), ElementsAre("1.4.0.2676"));
    // ElementsAre with one value also fails if the header is sent twice.
    EXPECT_THAT(HeaderValues(sent, "Content-Type"), ElementsAre("application/json"));
    // MD5 hex of (MD5 hex of the body + "abcd").
    EXPECT_THAT(HeaderValues(sent, "X-Signature"), ElementsAre("8dfdb62c4d9b1dc64ace5e6465b7482a"));
    EXPECT_THAT(HeaderValues(sent, "X-Profile-Id"), ElementsAre("user-1"));
    // No cookies are stored yet, so none are sent.
    EXPECT_TRUE(HeaderValues(sent, "Cookie").empty());
}

TEST_F(RequestManagerTest, WhatAnAnswersListenerSendsAtOnceCarriesTheSessionTheAnswerSet) {
    // The session cookie has to be stored before the finish callback runs; stored later, the
    // request made inside that callback would go out without it.
    backend.Route("POST", "/profile/v3/tokens", Answer(200, "{}", {{"Set-Cookie", "orvanta=signed-in; Path=/"}}));
    backend.Route("GET", "/friends/v1/user-1", Answer(200, "[]"));
    auto signIn = Manager().CreateRequest("POST", "/profile/v3/tokens", "{}");
    // Lives outside the callback so that the wait below can watch it; it stays null until the
    // sign-in has been answered.
    std::shared_ptr<HTTPRequest> followUp;
    signIn->SetFinishCallback([&](const HTTPRequest&) {
        // As the sign-in's listeners do: the profile it sets has them fetch in the same callback.
        followUp = Manager().CreateRequest("GET", "/friends/v1/user-1", nullptr, "", true);
        Manager().SendRequest(followUp, false, true, true, std::string("Test"));
    });
    // Sent directly, because Run would set its own finish callback on the request.
    Manager().SendRequest(signIn, false, true, true, std::string("Test"));
    ASSERT_TRUE(PumpUntil([&] { return followUp && followUp->IsFinished(); }));
    auto recorded = backend.Requests();
    ASSERT_EQ(recorded.size(), 2u);
    // Only name and value go back to the server; attributes such as Path are dropped.
    EXPECT_EQ(recorded[1].Header("Cookie"), "orvanta=signed-in");
}

TEST_F(RequestManagerTest, HeadersFollowTheCallersChoices) {
    backend.Route("*", "/*", Answer(200));
    // For the three headers an empty optional means the header must be absent, which is different
    // from present with an empty value.
    struct Case {
        const char* name;
        RequestData data;
        const char* userId;
        bool sign;
        std::optional<std::string> body, contentType, signature, profileId;
    };
    // The last case asks for a signature but has no data: neither X-Signature nor Content-Type is
    // sent. An empty user id likewise means no X-Profile-Id.
    const std::vector<Case> cases = {
        {"text as is, signed", RequestData("plain text"), "", true, "plain text", "application/json",
         "90676fc52096cb820c829ac3745905a4", std::nullopt},
        {"data without signature", RequestData("plain text"), "u", false, "plain text", "application/json",
         std::nullopt, "u"},
        {"no data, signature asked", RequestData(), "", true, "", std::nullopt, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Keeps each case's record to one request, so index 0 is the case under test.
        backend.ClearRequests();
        Run(Manager().CreateRequest("POST", "/activity/v1", c.data, c.userId, false, c.sign));
        auto recorded = backend.Requests();
        ASSERT_EQ(recorded.size(), 1u);
        auto first = [&](std::string_view name) -> std::optional<std::string> {
            auto values = HeaderValues(recorded[0], name);
            return values.empty() ? std::nullopt : std::optional<std::string>(values[0]);
        };
        EXPECT_EQ(recorded[0].Body, c.body.value_or(""));
        EXPECT_EQ(first("Content-Type"), c.contentType);
        EXPECT_EQ(first("X-Signature"), c.signature);
        EXPECT_EQ(first("X-Profile-Id"), c.profileId);
        EXPECT_EQ(first("X-Build-Version"), "1.4.0.2676");
    }
}

TEST_F(RequestManagerTest, SessionCookiesAreKeptFromSuccessfulAnswersOnly) {
    EXPECT_EQ(Manager().JWT(), std::nullopt);
    // Two of the three cookies share a name, which shows that the list keeps duplicates and which
    // of them supplies the token.
    backend.Route("POST", "/profile/v2/login",
                  Answer(200, "{}",
                         {{"Set-Cookie", "orvanta=first-session-token; Path=/"},
                          {"Set-Cookie", "region=eu; Path=/"},
                          {"Set-Cookie", "orvanta=second-session-token; Path=/"}}));
    backend.Route("GET", "/plain", Answer(200));
    backend.Route("GET", "/failed", Answer(500, "{}", {{"Set-Cookie", "orvanta=from-a-failure"}}));
    backend.Route("GET", "/one", Answer(200, "{}", {{"Set-Cookie", "other=1"}}));

    Run(Manager().CreateRequest("POST", "/profile/v2/login", "{}"), /*readCookies=*/false);
    EXPECT_TRUE(Manager().StoredCookies().empty()) << "readCookies was off";

    Run(Manager().CreateRequest("POST", "/profile/v2/login", "{}"));
    EXPECT_EQ(Manager().StoredCookies().size(), 3u);
    EXPECT_EQ(Manager().JWT(), "second-session-token") << "the last cookie of the name counts";

    // The first answer has no cookies and the second is a 500 that does set one; neither may touch
    // the stored list.
    Run(Manager().CreateRequest("GET", "/plain", nullptr, "", true));
    Run(Manager().CreateRequest("GET", "/failed", nullptr, "", true));
    EXPECT_EQ(Manager().StoredCookies().size(), 3u) << "no cookies, or a failure, keep the list";
    auto recorded = backend.Requests();
    // Two logins, then /plain and /failed, so index 2 below is the first request that was asked to
    // send cookies.
    ASSERT_EQ(recorded.size(), 4u);
    // All stored cookies go into one header in the order received, both of the same name included.
    EXPECT_EQ(recorded[2].Header("Cookie"), "orvanta=first-session-token; region=eu; orvanta=second-session-token");
    EXPECT_EQ(recorded[0].Header("Cookie"), std::nullopt);

    Run(Manager().CreateRequest("GET", "/plain"));
    EXPECT_EQ(backend.Requests().back().Header("Cookie"), std::nullopt) << "cookies only when asked";

    // A successful answer with cookies replaces the whole list instead of merging into it: three
    // cookies become one, and the session token is gone with them.
    Run(Manager().CreateRequest("GET", "/one"));
    ASSERT_EQ(Manager().StoredCookies().size(), 1u);
    EXPECT_EQ(Manager().StoredCookies()[0].Name, "other");
    EXPECT_EQ(Manager().JWT(), std::nullopt);
}

TEST_F(RequestManagerTest, SessionTokenNeverReachesTheLog) {
    backend.Route("POST", "/profile/v2/login", Answer(200, "{}", {{"Set-Cookie", "orvanta=secret-session-42"}}));
    Run(Manager().CreateRequest("POST", "/profile/v2/login", "{}"));
    Engine::LogCapture log;
    // This line does not come from the request manager, so the token can only be masked by its
    // value, which the log must have learned when the answer set the cookie.
    Engine::Log::Error("pushing to wss://host/client?jwt=secret-session-42");
    EXPECT_FALSE(log.Contains("secret-session-42"));
}

TEST_F(RequestManagerTest, BanGateRefusesProfileRoutesWithAFailedResult) {
    backend.Route("*", "/*", Answer(200));
    // The gate is a flag on BanService, which the request manager consults for each request.
    ServiceManager::GetService<BanService>()->SetIsProfileServiceBanned(true);

    auto refused = Manager().CreateRequest("GET", "/profile/v1/time");
    auto op = std::make_shared<AsyncOperation<bool>>();
    std::vector<bool> reported;
    ProbeService::SetSuccessCallback(*refused, op, [&](bool ok) { reported.push_back(ok); });
    auto returned = Manager().SendRequest<bool>(refused, op, false, true, true);
    EXPECT_EQ(returned, op) << "never none";
    // A refusal is delivered in a later frame, as a real answer would be, so callers never hear
    // back before SendRequest has returned.
    EXPECT_TRUE(reported.empty()) << "not inside SendRequest";
    runtime.RunFrames(1, 1.0 / 60);
    EXPECT_THAT(reported, ElementsAre(false));
    EXPECT_TRUE(op->IsComplete());
    EXPECT_FALSE(op->Data());
    EXPECT_TRUE(refused->IsRefused());
    // With no response object, a refusal can be told apart from an error the server sent.
    EXPECT_EQ(refused->Response(), nullptr);

    // Chat stays open while the profile service is banned, and this request also proves that the
    // gate did not block everything.
    Run(Manager().CreateRequest("GET", "/chat/v1/group/a/b/messages"));
    auto recorded = backend.Requests();
    ASSERT_EQ(recorded.size(), 1u) << "the profile request was not sent";
    EXPECT_EQ(recorded[0].Path, "/chat/v1/group/a/b/messages");

    ServiceManager::GetService<BanService>()->SetIsProfileServiceBanned(false);
    Run(Manager().CreateRequest("GET", "/profile/v1/time"));
    // The chat request plus this one. The refused request is not sent late once the ban is lifted.
    EXPECT_EQ(backend.RequestCount(), 2u);
}

TEST_F(RequestManagerTest, ARequestWithoutAPathIsRefusedUnsent) {
    backend.Route("*", "/*", Answer(200));
    // Nothing at all, a query without a path, and a path without its leading slash.
    for (std::string_view url : {"", "?count=5", "friends/v1"}) {
        // Opened anew for each address, so the count of one error belongs to that address alone.
        Engine::LogCapture capture;
        auto refused = Manager().CreateRequest("GET", url);
        auto op = std::make_shared<AsyncOperation<bool>>();
        std::vector<bool> reported;
        ProbeService::SetSuccessCallback(*refused, op, [&](bool ok) { reported.push_back(ok); });
        Manager().SendRequest<bool>(refused, op, false, true, true);
        runtime.RunFrames(1, 1.0 / 60);
        EXPECT_THAT(reported, ElementsAre(false)) << '"' << url << '"';
        EXPECT_TRUE(refused->IsRefused()) << '"' << url << '"';
        EXPECT_EQ(capture.Count(Engine::LogLevel::Error), 1u) << '"' << url << '"';
    }
    EXPECT_EQ(backend.RequestCount(), 0u);
    // The same path as the last refused one, now with its slash, is sent, so it was the form of
    // the address that mattered.
    Run(Manager().CreateRequest("GET", "/friends/v1"));
    EXPECT_EQ(backend.RequestCount(), 1u);
}

TEST_F(RequestManagerTest, ProfileAndChatAnswersAreReportedForBans) {
    backend.Route("GET", "/chat/v1/group/a/b/messages", Answer(403));
    backend.Route("GET", "/profile/v1/banned", Answer(403, "{}", {{"X-Ban-Id", "ban-7"}, {"X-Ban-Id", "ban-8"}}));
    backend.Route("GET", "/profile/v1/time", Answer(200));
    backend.Route("GET", "/news/v1", Answer(403));
    backend.Route("GET", "/status", Answer(200));
    std::vector<std::tuple<std::string, std::optional<std::string>, bool>> reports;
    // The subscriber gets the full address, the ban id if there is one, and whether the status was
    // 403.
    Manager().OnIs403.Subscribe([&](const std::string& route, const std::optional<std::string>& banId, bool is403) {
        reports.emplace_back(route, banId, is403);
    });
    Engine::LogCapture log;

    // Only the path counts: a query that mentions a route does not make one.
    for (const char* path : {"/chat/v1/group/a/b/messages", "/profile/v1/banned", "/profile/v1/time", "/news/v1",
                             "/status", "/news/v1?from=/chat/x", "/status?back=/profile/"}) {
        Run(Manager().CreateRequest("GET", path));
    }
    const std::string base = "https://" + backend.Host();
    using Report = std::tuple<std::string, std::optional<std::string>, bool>;
    // Seven requests give three reports, since only profile and chat paths count. A 403 without
    // the header gives no ban id, a repeated header gives its first value, and an answer other
    // than 403 gives an empty string rather than no value.
    EXPECT_THAT(reports, ElementsAre(Report{base + "/chat/v1/group/a/b/messages", std::nullopt, true},
                                     Report{base + "/profile/v1/banned", "ban-7", true},
                                     Report{base + "/profile/v1/time", "", false}));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "[Request Manager] received 403 {"));
    EXPECT_TRUE(log.Contains("\"StatusCode\":403"));
}

TEST_F(RequestManagerTest, FailuresAreLoggedWithoutSecrets) {
    // Secrets sit in two places, a Set-Cookie header and a JSON member, and two headers differ
    // only in letter case.
    backend.Route("GET", "/profile/v1",
                  Answer(500, R"({"error":"boom","token":"tok-123456789"})",
                         {{"Set-Cookie", "orvanta=cookie-secret-1"}, {"X-Trace", "a"}, {"x-trace", "b"}}));
    backend.Route("GET", "/ok", Answer(200));
    std::vector<bool> responses;
    Manager().OnHasResponse.Subscribe([&](bool has) { responses.push_back(has); });
    Engine::LogCapture log;

    Run(Manager().CreateRequest("GET", "/ok"));
    // The capture was opened just before this request, so the zero covers it alone.
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0u) << "success logs nothing";

    Run(Manager().CreateRequest("GET", "/profile/v1"));
    const std::string address = "https://" + backend.Host() + "/profile/v1";
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "[Request Manager] - GET " + address + " Test - 500 "));
    // Headers whose names differ only in case are joined under the first spelling, with their
    // values in order.
    EXPECT_TRUE(log.Contains("X-Trace : a,b\n"));
    EXPECT_TRUE(log.Contains("Set-Cookie : <redacted>\n"));
    EXPECT_TRUE(log.Contains("\"error\":\"boom\""));
    // Looks through every entry, not just the failure line, since another message could carry the
    // secret too.
    for (const auto& entry : log.Entries()) {
        EXPECT_THAT(entry.Message, Not(HasSubstr("cookie-secret-1")));
        EXPECT_THAT(entry.Message, Not(HasSubstr("tok-123456789")));
    }

    log.Clear();
    // A GET that a kept connection loses unanswered is sent once more on a new connection: dropped there too, it
    // fails.
    backend.InjectFault("GET", "/ok", BackendFault{.DropConnection = true, .Times = 2});
    // Kept in a variable because Run returns a reference into the request; with a temporary, that
    // reference would dangle after the statement.
    auto request = Manager().CreateRequest("GET", "/ok");
    const HTTPRequest& dropped = Run(request);
    EXPECT_EQ(dropped.Response(), nullptr);
    EXPECT_FALSE(dropped.ExceptionMessage().empty());
    // With no answer there is no status, so the address and the caller's name are followed by the
    // error text instead of a number.
    EXPECT_TRUE(
        log.Contains(Engine::LogLevel::Error, "[Request Manager] - GET https://" + backend.Host() + "/ok Test "));
    // The 500 counts as having a response. The lost request reports false once, although it was
    // sent twice.
    EXPECT_THAT(responses, ElementsAre(true, true, false));
}

TEST_F(RequestManagerTest, AThrowingSubscriberDoesNotStopTheSendTask) {
    backend.Route("GET", "/profile/v1/time", Answer(200, "{}", {{"Set-Cookie", "orvanta=kept-after-throw"}}));
    // Keeping the cookie, reporting for bans and finishing the request all belong to the same send
    // task, so each is checked after this throw.
    Manager().OnHasResponse.Subscribe([](bool) { throw std::runtime_error("observer failed"); });
    bool reported = false;
    Manager().OnIs403.Subscribe([&](const std::string&, const std::optional<std::string>&, bool) { reported = true; });
    Engine::LogCapture log;
    // Run itself waits for the finish callback, so it would time out if the exception ended the
    // task early.
    Run(Manager().CreateRequest("GET", "/profile/v1/time"));
    EXPECT_TRUE(log.Contains("observer failed"));
    EXPECT_EQ(Manager().JWT(), "kept-after-throw");
    EXPECT_TRUE(reported);
}

TEST(RequestManagerRedaction, MasksSecretMembersAndKeepsOtherBodies) {
    // Secret members are masked by name at any depth, inside arrays too. A body that is changed is
    // written out again with its members sorted, which is why "list" comes before "nested" in the
    // result.
    EXPECT_EQ(RequestManager::RedactBody(R"({"a":1,"nested":{"accessToken":"x","auth":"y"},"list":[{"jwt":"z"}]})"),
              R"({"a":1,"list":[{"jwt":"<redacted>"}],"nested":{"accessToken":"<redacted>","auth":"<redacted>"}})");
    EXPECT_EQ(RequestManager::RedactBody("{\n\t\"a\": 1\n}"), "{\n\t\"a\": 1\n}") << "unchanged text is kept as sent";
    EXPECT_EQ(RequestManager::RedactBody("not json"), "not json");
    // Header names are matched without regard to letter case; a header that is not a credential
    // passes through as it is.
    EXPECT_EQ(RequestManager::RedactHeaderValue("cookie", "a=b"), "<redacted>");
    EXPECT_EQ(RequestManager::RedactHeaderValue("X-Ban-Id", "b"), "b");
}

// Whatever form an unreadable answer takes, its credentials are masked by name, and the secrets the log knows
// (the session token once an answer set it) by value.
TEST(RequestManagerRedaction, MasksCredentialsInEveryFormOfBody) {
    // The last two cases need this: nothing in their text names a secret, so only the known value
    // gives it away, and it is masked as *** rather than <redacted>.
    Engine::Log::AddSecret("known-session-value");
    struct Case {
        std::string body;
        std::string redacted;
    };
    // Valid JSON is parsed and comes back with its members sorted. JSON that was cut short is
    // masked as text and keeps its order: the bare 42 is replaced without quotes, and a secret cut
    // in the middle is masked up to the end. In form data a value ends at the next &, in
    // cookie-like text at the semicolon.
    const std::vector<Case> cases = {
        {R"({"accessKey":"AK1","sessionId":"s1","profile":{"name":"n"}})",
         R"({"accessKey":"<redacted>","profile":{"name":"n"},"sessionId":"<redacted>"})"},
        {R"({"name":"n","accessToken":"tok-abcdef","sessionId": 42, "cut": "x)",
         R"({"name":"n","accessToken":"<redacted>","sessionId": <redacted>, "cut": "x)"},
        {R"({"accessToken":"tok-abc)", R"({"accessToken":"<redacted>)"},
        {"grant=code&password=hunter2&user=me&jwt=a.b.c", "grant=code&password=<redacted>&user=me&jwt=<redacted>"},
        {"<html>session=abc; theme=dark</html>", "<html>session=<redacted>; theme=dark</html>"},
        {"upstream said known-session-value", "upstream said ***"},
        {R"({"note":"known-session-value"})", R"({"note":"***"})"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RequestManager::RedactBody(c.body), c.redacted) << c.body;
    }
}

} // namespace
} // namespace VT::BackendTest
