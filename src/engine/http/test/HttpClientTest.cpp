/*
 * Runs HttpClient against a TLS backend that the fixture starts for the test, and checks
 * ParseSetCookie on plain strings. A test sets up routes and faults on the backend, sends requests
 * through the client, then compares what the callback received with what the backend recorded.
 * Answers travel from the client's worker to the main thread's queue and are delivered when a
 * frame runs, so waiting for one means pumping the loop on the test's own thread. The client
 * shares the fixture's certificate store, so a reload in a test changes which servers later
 * requests accept. Request counts and connection numbers start fresh with the fixture's backend.
 */
#include "engine/http/HttpClient.h"
#include "engine/log/Log.h"
#include "engine/testing/allocations/AllocationProbe.h"
#include "engine/text/Ascii.h"
#include "engine/time/PlayerLoop.h"
#include "testbackend/TestBackend.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace Engine {
namespace {

using ::testing::ElementsAre;
using ::testing::Field;
using VT::BackendRequest;
using VT::BackendResponse;

// Every header of a recorded request with that name (letter case ignored).
std::vector<std::string> Recorded(const BackendRequest& request, std::string_view name) {
    // Values keep the order of the request and repeated headers stay separate, so matching a list
    // of one value also proves that the header was sent once.
    std::vector<std::string> values;
    for (const auto& header : request.Headers) {
        if (Engine::EqualsIgnoreCase(header.Name, name)) {
            values.push_back(header.Value);
        }
    }
    return values;
}

class HttpClientTest : public ::testing::Test {
protected:
    // The order is fixed by what each step consumes: the store is built from the backend's roots
    // and the client from the store. A failed ASSERT here ends SetUp, and GoogleTest then skips
    // the test body but still calls TearDown.
    void SetUp() override {
        ASSERT_TRUE(backend.Start());
        store = std::make_shared<CertificateStore>(backend.CaStore());
        client = std::make_unique<HttpClient>(loop.MainThread(), store);
        // Answers with the request's own body for whatever method is used, so a test can compare
        // both directions of a transfer in one exchange.
        backend.Route("*", "/echo", [](const BackendRequest& r) {
            return BackendResponse{200, {{"Content-Type", "text/plain"}}, r.Body};
        });
    }
    // Runs after the test body while the fixture's members still exist, so the check covers
    // whatever was logged since the capture was constructed, SetUp included.
    void TearDown() override {
        // Every credential the backend saw or handed out stays out of the log.
        EXPECT_THAT(VT::TestBackend::LogLinesRevealing(scan.Entries(), backend.Credentials()), ::testing::IsEmpty());
    }

    // Runs frames until the predicate holds; the bound is real time because the I/O is real.
    bool PumpUntil(const std::function<bool()>& done, std::chrono::seconds limit = std::chrono::seconds(20)) {
        auto deadline = std::chrono::steady_clock::now() + limit;
        // The predicate is tested before the deadline: a condition that already holds returns true
        // without running a frame, and one met by the last frame still counts even if time ran out
        // meanwhile.
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            loop.RunFrames(1, 1.0 / 60);
            std::this_thread::yield();
        }
        return true;
    }

    // Sends and waits; also checks that the callback ran once, on the main thread, after Send returned.
    HttpResponse Run(HttpRequest request) {
        // The callback writes to these locals by reference without a lock. That works because it
        // runs on this thread, from within the frames pumped below.
        std::optional<HttpResponse> result;
        int calls = 0;
        std::thread::id thread;
        client->Send(std::move(request), [&](const HttpResponse& response) {
            ++calls;
            thread = std::this_thread::get_id();
            result = response;
        });
        // No frame has run since Send returned, so a value here can only come from a callback made
        // inside Send.
        EXPECT_FALSE(result.has_value()) << "the callback ran inside Send";
        EXPECT_TRUE(PumpUntil([&] { return result.has_value(); })) << "no answer in time";
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(thread, std::this_thread::get_id());
        // After a timeout the expectation above has already failed; a default response lets the
        // caller go on to its own checks instead of reading an empty optional.
        return result.value_or(HttpResponse{});
    }

    // The path may carry a query string. Everything but method and URL stays at its default, so a
    // test states just the settings it is about.
    HttpRequest Request(std::string method, std::string_view path) {
        HttpRequest request;
        request.Method = std::move(method);
        request.Url = backend.Url(path);
        return request;
    }

    // Members are destroyed in reverse order of declaration: the client goes first, while the
    // store, backend and loop it works with still exist, and the log capture goes last, so it also
    // spans their construction and teardown.
    LogCapture scan;
    PlayerLoop loop{std::make_shared<ManualClock>()};
    VT::TestBackend backend;
    std::shared_ptr<CertificateStore> store;
    std::unique_ptr<HttpClient> client;
};

TEST_F(HttpClientTest, GetSendsExactlyTheGivenHeadersAndReadsTheWholeAnswer) {
    backend.Route("GET", "/profile/v1/time", [](const BackendRequest&) {
        return BackendResponse{
            200, {{"X-Multi", "one"}, {"X-Multi", "two, three"}, {"Content-Type", "text/plain"}}, "1700000000"};
    });
    // The query must travel exactly as written: the backend records "a%2Bb" unchanged, and only
    // its parameter lookup decodes it to "a+b". A client that decoded or re-encoded the URL would
    // fail one of the two checks.
    HttpRequest request = Request("GET", "/profile/v1/time?jwt=a%2Bb&x=1");
    request.Headers = {{"X-Build-Version", "1.4.0.2676"}, {"X-Profile-Id", "user-42"}};
    HttpResponse response = Run(request);

    ASSERT_TRUE(response.HasResponse()) << response.ErrorText;
    EXPECT_EQ(response.StatusCode, 200);
    EXPECT_EQ(response.StatusMessage, "OK");
    EXPECT_EQ(response.Body, "1700000000");
    // The lookup ignores letter case and returns one entry per header line. The comma inside "two,
    // three" does not split it, and the two lines are not joined.
    EXPECT_THAT(HeaderValues(response.Headers, "x-multi"), ElementsAre("one", "two, three"));
    // The body "1700000000" is ten characters long, hence the length.
    EXPECT_EQ(FirstHeaderValue(response.Headers, "Content-Length"), "10");

    auto requests = backend.Requests();
    ASSERT_EQ(requests.size(), 1u);
    const BackendRequest& got = requests[0];
    EXPECT_EQ(got.Method, "GET");
    EXPECT_EQ(got.Path, "/profile/v1/time");
    EXPECT_EQ(got.Query, "jwt=a%2Bb&x=1");
    EXPECT_EQ(got.QueryParameter("jwt"), "a+b");
    EXPECT_THAT(Recorded(got, "X-Build-Version"), ElementsAre("1.4.0.2676"));
    EXPECT_THAT(Recorded(got, "X-Profile-Id"), ElementsAre("user-42"));
    // The request set neither a content type nor cookies, so their absence shows that the client
    // adds none by itself.
    EXPECT_TRUE(Recorded(got, "Content-Type").empty());
    EXPECT_TRUE(Recorded(got, "Cookie").empty());
    EXPECT_TRUE(got.Body.empty());
    EXPECT_EQ(got.ServerName, "") << "no server name is indicated for an IP address";
}

TEST_F(HttpClientTest, BodiesArriveByteForByteWithOneContentTypeAndNoExpect) {
    // Tab-indented JSON, UTF-8, a NUL byte, and a size past curl's 100-continue threshold.
    std::string json = "{\n\t\"name\": \"\xd0\x98\xd0\xb3\xd1\x80\xd0\xbe\xd0\xba\",\n\t\"value\": null\n}";
    // The explicit length is needed: built from the literal alone, the string would end at the NUL
    // and hold just "a".
    std::string binary("a\0b", 3);
    std::string large(70000, 'x');
    struct Case {
        const char* Method;
        std::string Body;
        bool WithContentType;
    };
    // The empty PUT is the edge case: it still has to announce its length, so the backend must see
    // a Content-Length of "0", and no content type, since none was given.
    const Case cases[] = {
        {"POST", json, true},    {"PUT", json, true},   {"DELETE", json, true},
        {"PATCH", binary, true}, {"POST", large, true}, {"PUT", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Method) + " of " + std::to_string(c.Body.size()) + " bytes");
        // Without this the backend would still hold the earlier cases' requests, and the count of
        // one below would fail from the second case on.
        backend.ClearRequests();
        HttpRequest request = Request(c.Method, "/echo");
        request.Body = c.Body;
        if (c.WithContentType) {
            request.Headers = {{"Content-Type", "application/json"}};
        }
        HttpResponse response = Run(request);
        ASSERT_TRUE(response.HasResponse()) << response.ErrorText;
        // Comparing the echoed body checks the receiving side; the backend's record further down
        // checks the sending side on its own, so a failure shows which direction changed the
        // bytes.
        EXPECT_EQ(response.Body, c.Body);

        auto requests = backend.Requests();
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].Method, c.Method);
        EXPECT_EQ(requests[0].Body, c.Body);
        EXPECT_THAT(Recorded(requests[0], "Content-Length"), ElementsAre(std::to_string(c.Body.size())));
        if (c.WithContentType) {
            EXPECT_THAT(Recorded(requests[0], "Content-Type"), ElementsAre("application/json"));
        } else {
            EXPECT_TRUE(Recorded(requests[0], "Content-Type").empty());
        }
        EXPECT_TRUE(Recorded(requests[0], "Expect").empty());
    }
}

TEST_F(HttpClientTest, ErrorStatusesAreAnswersWithTheirHeadersAndBody) {
    struct Case {
        int Status;
        std::string Body;
        const char* Message;
    };
    // HTTP gives 204 and 304 no body, so these two show that a transfer still completes, with its
    // headers, when no content follows.
    const Case cases[] = {{403, "banned", "Forbidden"},
                          {500, "oops", "Internal Server Error"},
                          {204, "", "No Content"},
                          {304, "", "Not Modified"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Status);
        // Registering the same method and path again replaces the previous answer. The handler
        // holds the case by reference, which is enough because Run waits for the answer before the
        // loop moves on.
        backend.Route("GET", "/status", [&](const BackendRequest&) {
            return BackendResponse{c.Status, {{"X-Ban-Id", "ban-7"}}, c.Body};
        });
        HttpResponse response = Run(Request("GET", "/status"));
        ASSERT_TRUE(response.HasResponse()) << response.ErrorText;
        // Error describes the transfer, not the status: a 500 that arrived in full has
        // HttpErrorKind::None, and callers have to look at StatusCode themselves.
        EXPECT_EQ(response.Error, HttpErrorKind::None);
        EXPECT_EQ(response.StatusCode, c.Status);
        EXPECT_EQ(response.StatusMessage, c.Message);
        EXPECT_EQ(response.Body, c.Body);
        EXPECT_EQ(FirstHeaderValue(response.Headers, "X-Ban-Id"), "ban-7");
    }
}

TEST_F(HttpClientTest, FaultsReplaceStatusAndBodyForTheGivenNumberOfRequests) {
    backend.Route("GET", "/profile/*", [](const BackendRequest&) { return BackendResponse{200, {}, "{\"ok\":true}"}; });
    // With Times at 1 the first matching request uses up the fault and the second reaches the
    // route again. The body is deliberately broken JSON, and the client has to hand it over
    // unparsed.
    backend.InjectFault("GET", "/profile/*", {.Status = 502, .Body = "{not json", .Times = 1});
    HttpResponse faulty = Run(Request("GET", "/profile/v1/me"));
    HttpResponse healthy = Run(Request("GET", "/profile/v1/me"));
    EXPECT_EQ(faulty.StatusCode, 502);
    EXPECT_EQ(faulty.Body, "{not json");
    EXPECT_EQ(healthy.StatusCode, 200);
    EXPECT_EQ(healthy.Body, "{\"ok\":true}");
    // Neither the route nor the fault pattern matches this path, so the backend answers 404 by
    // itself.
    EXPECT_EQ(Run(Request("GET", "/unrouted")).StatusCode, 404);
}

TEST_F(HttpClientTest, ResponseCookiesAreParsedAndTheJarSendsThemBack) {
    backend.Route("POST", "/login", [](const BackendRequest&) {
        return BackendResponse{
            200,
            {{"Set-Cookie", "orvanta=token123; Path=/; HttpOnly"}, {"Set-Cookie", "region=eu; Max-Age=3600; Secure"}},
            "{}"};
    });
    // A capture of its own, so that the token can be searched for in what is logged from here on.
    LogCapture log;
    HttpRequest login = Request("POST", "/login");
    login.UseCookieJar = true;
    HttpResponse response = Run(login);
    ASSERT_TRUE(response.HasResponse()) << response.ErrorText;
    ASSERT_EQ(response.Cookies.size(), 2u);
    EXPECT_EQ(response.Cookies[0].Name, "orvanta");
    EXPECT_EQ(response.Cookies[0].Value, "token123");
    EXPECT_TRUE(response.Cookies[0].HttpOnly);
    EXPECT_EQ(response.Cookies[1].Name, "region");
    EXPECT_TRUE(response.Cookies[1].Secure);
    // Max-Age is relative, 3600 seconds here, but the cookie stores a point in time. The exact
    // value depends on the clock, so the check is just that an expiry was set.
    EXPECT_GT(response.Cookies[1].Expires, 0);

    auto jwt = client->GetCookie("orvanta");
    ASSERT_TRUE(jwt.has_value());
    EXPECT_EQ(jwt->Value, "token123");
    // The Set-Cookie line names no domain, so the jar files the cookie under the host that sent
    // it.
    EXPECT_EQ(jwt->Domain, "127.0.0.1");
    EXPECT_TRUE(jwt->HttpOnly);

    ASSERT_TRUE(client->SetCookie({.Name = "extra", .Value = "v1", .Domain = "127.0.0.1", .Path = "/"}));
    HttpRequest withJar = Request("GET", "/echo");
    withJar.UseCookieJar = true;
    Run(withJar);
    HttpRequest withoutJar = Request("GET", "/echo");
    // Using the jar is a choice made per request: the jar holds three cookies at this point, and
    // this request must still send none.
    Run(withoutJar);
    HttpRequest explicitCookies = Request("GET", "/echo");
    explicitCookies.Cookies = {{.Name = "orvanta", .Value = "stored"}, {.Name = "b", .Value = "2"}};
    Run(explicitCookies);

    // The indices follow the order of sending: 0 is the login, 1 used the jar, 2 did not, 3
    // brought its own cookies.
    auto requests = backend.Requests();
    ASSERT_EQ(requests.size(), 4u);
    ASSERT_EQ(Recorded(requests[1], "Cookie").size(), 1u);
    // The jar's cookies share one Cookie header. Their order within it is left open, so each pair
    // is searched for separately.
    std::string sent = Recorded(requests[1], "Cookie")[0];
    EXPECT_NE(sent.find("orvanta=token123"), std::string::npos) << sent;
    EXPECT_NE(sent.find("region=eu"), std::string::npos) << sent;
    EXPECT_NE(sent.find("extra=v1"), std::string::npos) << sent;
    EXPECT_TRUE(Recorded(requests[2], "Cookie").empty());
    // Explicit cookies are joined with "; " in the order given, and nothing from the jar is mixed
    // in: "orvanta" has the request's value "stored", not the jar's "token123".
    EXPECT_THAT(Recorded(requests[3], "Cookie"), ElementsAre("orvanta=stored; b=2"));

    for (const auto& entry : log.Entries()) {
        EXPECT_EQ(entry.Message.find("token123"), std::string::npos) << entry.Message;
    }
    client->ClearCookies();
    EXPECT_TRUE(client->Cookies().empty());
}

TEST_F(HttpClientTest, SetCookieRefusesWhatTheJarCannotHold) {
    // Each entry breaks one rule: empty name, space in the name, tab in the value, line break in
    // the value, missing domain, path without a leading slash. The line break matters most, as it
    // could otherwise turn one cookie into an extra header line.
    const HttpCookie refused[] = {
        {.Name = "", .Value = "v", .Domain = "127.0.0.1"},
        {.Name = "a b", .Value = "v", .Domain = "127.0.0.1"},
        {.Name = "a", .Value = "v\tx", .Domain = "127.0.0.1"},
        {.Name = "a", .Value = "v\nSet-Cookie: b=c", .Domain = "127.0.0.1"},
        {.Name = "a", .Value = "v", .Domain = ""},
        {.Name = "a", .Value = "v", .Domain = "127.0.0.1", .Path = "relative"},
    };
    for (const auto& cookie : refused) {
        EXPECT_FALSE(client->SetCookie(cookie)) << cookie.Name << "=" << cookie.Value;
    }
    EXPECT_TRUE(client->Cookies().empty());
}

TEST_F(HttpClientTest, DelayedAnswerPastTheTimeoutIsATimeout) {
    // The delay is longer than the 20 seconds PumpUntil allows, so an ignored Timeout fails the
    // test by running out of time and cannot pass as a slow but normal answer.
    backend.InjectFault("GET", "/echo", {.DelaySeconds = 30});
    HttpRequest request = Request("GET", "/echo");
    request.Timeout = 0.3;
    HttpResponse response = Run(request);
    EXPECT_EQ(response.Error, HttpErrorKind::Timeout) << response.ErrorText;
    EXPECT_FALSE(response.HasResponse());
    EXPECT_EQ(response.StatusCode, 0);
}

TEST_F(HttpClientTest, DroppedConnectionIsAnErrorAndIsNotRetried) {
    // Puts one request on record and leaves a kept connection behind, so the POST is made by a
    // client that has already talked to this host.
    ASSERT_TRUE(Run(Request("GET", "/echo")).HasResponse());
    backend.InjectFault("POST", "/echo", {.DropConnection = true});
    HttpRequest request = Request("POST", "/echo");
    request.Body = "once";
    HttpResponse response = Run(request);
    EXPECT_EQ(response.Error, HttpErrorKind::Other);
    EXPECT_FALSE(response.ErrorText.empty());
    EXPECT_FALSE(response.HasResponse());
    // The backend records a request even when it drops the connection, so two entries mean the GET
    // plus a single attempt at the POST. Sending a POST twice could carry out its effect twice.
    auto requests = backend.Requests();
    ASSERT_EQ(requests.size(), 2u) << "the dropped request was sent again";
    EXPECT_EQ(requests[1].Body, "once");
}

TEST_F(HttpClientTest, NothingListeningIsAConnectFailure) {
    // Starting and then stopping a second backend yields a URL whose port was just free to bind
    // and now has no listener, without guessing a port number.
    VT::TestBackend gone;
    ASSERT_TRUE(gone.Start());
    std::string url = gone.Url("/echo");
    gone.Stop();
    // Plain http and https alike get as far as connecting.
    for (const std::string& scheme : {std::string("https"), std::string("http")}) {
        SCOPED_TRACE(scheme);
        HttpRequest request;
        // The first colon is the one after the scheme, so the rest starts at "://" and keeps the
        // same host and port for both schemes.
        request.Url = scheme + url.substr(url.find(':'));
        HttpResponse response = Run(request);
        EXPECT_EQ(response.Error, HttpErrorKind::ConnectFailure) << response.ErrorText;
    }
}

TEST_F(HttpClientTest, ServersOutsideTheStoreAreRefused) {
    auto empty = std::make_shared<CertificateStore>();
    auto other = std::make_shared<CertificateStore>();
    // A well-formed certificate authority that did not issue the backend's certificate. It
    // separates "the store has roots, but not the right one" from "the store has none".
    auto otherRoot = IssueCertificate({.CommonName = "Other Root", .CertificateAuthority = true});
    ASSERT_TRUE(otherRoot);
    other->LoadFromFile(CertificateStore::Serialize({otherRoot->Der}));

    for (const auto& rootStore : {empty, other}) {
        SCOPED_TRACE(rootStore->Empty() ? "empty store" : "other root");
        LogCapture log;
        HttpRequest request = Request("GET", "/echo");
        // A store set on the request takes the place of the client's own, which does hold the
        // backend's root and would let the request through.
        request.RootStore = rootStore;
        HttpResponse response = Run(request);
        EXPECT_EQ(response.Error, HttpErrorKind::TlsRefused) << response.ErrorText;
        EXPECT_FALSE(response.HasResponse());
        if (rootStore->Empty()) {
            // The text is matched as spelled here and has to stay identical to what the verifier
            // logs.
            EXPECT_TRUE(log.Contains(LogLevel::Error, "DefaultCertificateVerifier: No root certifictes passed into "
                                                      "verifyer. Verification is pointless."));
        }
    }
    // The refusal happens during the TLS handshake, before any part of the request is written, so
    // the backend has nothing on record.
    EXPECT_EQ(backend.RequestCount(), 0u);
}

TEST_F(HttpClientTest, StoreReloadAppliesToTheNextConnection) {
    ASSERT_TRUE(Run(Request("GET", "/echo")).HasResponse());
    store->LoadFromFile(std::vector<std::uint8_t>{0, 0, 0, 0}); // no roots
    // The first GET left a connection that could have carried this one. The refusal shows that a
    // reload also takes such connections out of use.
    EXPECT_EQ(Run(Request("GET", "/echo")).Error, HttpErrorKind::TlsRefused);
    store->LoadFromFile(backend.CaStore());
    EXPECT_TRUE(Run(Request("GET", "/echo")).HasResponse());
    // Three requests were made, but the refused one in the middle never reached the backend.
    EXPECT_EQ(backend.RequestCount(), 2u);
}

TEST_F(HttpClientTest, RepeatableRequestsKeepTheirConnectionAndTheOthersResumeItsSession) {
    for (const char* method : {"GET", "HEAD", "GET", "POST", "PUT", "GET"}) {
        ASSERT_TRUE(Run(Request(method, "/echo")).HasResponse()) << method;
    }
    auto requests = backend.Requests();
    ASSERT_EQ(requests.size(), 6u);
    // The GETs and the HEAD share the first connection; each request that must not be sent twice gets a
    // connection of its own, set up by resuming the first one's session, and closed after it.
    std::vector<std::uint64_t> connections;
    std::vector<bool> resumed;
    for (const auto& request : requests) {
        connections.push_back(request.Connection);
        resumed.push_back(request.ResumedSession);
    }
    // POST and PUT are the fourth and fifth requests and get connections 2 and 3; the last GET
    // returns to 1. A request on a kept connection does no handshake, so the three connections
    // account for three: one full, two resumed.
    EXPECT_THAT(connections, ElementsAre(1u, 1u, 1u, 2u, 3u, 1u));
    EXPECT_THAT(resumed, ElementsAre(false, false, false, true, true, false));
    EXPECT_EQ(backend.TlsHandshakes().All, 3u);
}

// Requests that leave together for a host with no session yet: the first sets one up, the others wait for it
// and then take its kept connection or resume its session, so the host costs one full handshake.
TEST_F(HttpClientTest, RequestsLeavingTogetherForANewHostSetUpOneTlsSession) {
    std::vector<int> statuses;
    for (const char* method : {"GET", "POST", "GET", "PUT"}) {
        client->Send(Request(method, "/echo"),
                     [&](const HttpResponse& response) { statuses.push_back(response.StatusCode); });
    }
    ASSERT_TRUE(PumpUntil([&] { return statuses.size() == 4; }));
    EXPECT_THAT(statuses, ElementsAre(200, 200, 200, 200)) << "the first answered first, then the held ones";
    const auto handshakes = backend.TlsHandshakes();
    // The difference is the number of full handshakes. The total is not fixed, because a held GET
    // may either take the kept connection or resume the session, depending on timing.
    EXPECT_EQ(handshakes.All - handshakes.Resumed, 1u) << handshakes.All << " handshakes";
    // A host whose first request failed lets the next one try in its place.
    store->LoadFromFile(std::vector<std::uint8_t>{0, 0, 0, 0}); // no roots
    std::vector<HttpErrorKind> errors;
    for (int i = 0; i < 2; ++i) {
        client->Send(Request("GET", "/echo"), [&](const HttpResponse& response) { errors.push_back(response.Error); });
    }
    // The second request is held back while the first tries. If a failure did not release it, its
    // callback would not run and this wait would end without the second error.
    ASSERT_TRUE(PumpUntil([&] { return errors.size() == 2; })) << "the held request was let go";
    EXPECT_THAT(errors, ElementsAre(HttpErrorKind::TlsRefused, HttpErrorKind::TlsRefused));
}

TEST_F(HttpClientTest, StoreReloadRetiresTheKeptConnectionsAndSessions) {
    ASSERT_TRUE(Run(Request("GET", "/echo")).HasResponse());
    // The same roots again: still a new generation, so nothing set up before is taken again, and the next
    // connection is a full handshake verified against the store as it is now.
    store->LoadFromFile(backend.CaStore());
    ASSERT_TRUE(Run(Request("GET", "/echo")).HasResponse());
    ASSERT_TRUE(Run(Request("POST", "/echo")).HasResponse());
    auto requests = backend.Requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].Connection, 1u);
    // The GET after the reload opens connection 2 with a full handshake, and the POST resumes that
    // session on a connection of its own, number 3. That is why the request with its own store
    // comes out as number 4 below.
    EXPECT_EQ(requests[1].Connection, 2u);
    EXPECT_FALSE(requests[1].ResumedSession);
    EXPECT_TRUE(requests[2].ResumedSession) << "a session of the new generation is resumed";
    // A request with a store of its own neither takes nor leaves a kept connection or session.
    HttpRequest own = Request("GET", "/echo");
    own.RootStore = std::make_shared<CertificateStore>(backend.CaStore());
    ASSERT_TRUE(Run(own).HasResponse());
    ASSERT_TRUE(Run(Request("GET", "/echo")).HasResponse());
    // The earlier list is a copy taken after three requests, so it has to be fetched again to see
    // the two new ones.
    requests = backend.Requests();
    ASSERT_EQ(requests.size(), 5u);
    EXPECT_EQ(requests[3].Connection, 4u);
    EXPECT_FALSE(requests[3].ResumedSession);
    // The plain GET goes back to connection 2: the request with its own store, in between, neither
    // replaced nor closed it.
    EXPECT_EQ(requests[4].Connection, 2u);
}

TEST_F(HttpClientTest, HostNameIsIndicatedToTheServer) {
    HttpRequest request;
    // The URL is written by hand because the backend's own URLs use the IP address, for which no
    // server name is sent.
    request.Url = "https://localhost:" + std::to_string(backend.Port()) + "/echo";
    HttpResponse response = Run(request);
    ASSERT_TRUE(response.HasResponse()) << response.ErrorText;
    auto requests = backend.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].ServerName, "localhost");
}

TEST_F(HttpClientTest, RedirectsAreFollowedOnlyWhenAsked) {
    backend.Route("GET", "/old", [](const BackendRequest&) {
        return BackendResponse{302, {{"Location", "/echo?moved=1"}}, ""};
    });
    HttpResponse stay = Run(Request("GET", "/old"));
    EXPECT_EQ(stay.StatusCode, 302);
    EXPECT_EQ(FirstHeaderValue(stay.Headers, "Location"), "/echo?moved=1");

    HttpRequest follow = Request("GET", "/old");
    follow.FollowRedirects = true;
    HttpResponse moved = Run(follow);
    EXPECT_EQ(moved.StatusCode, 200);
    // The Location was relative, so the client has to resolve it against the request's address,
    // and EffectiveUrl reports the absolute result.
    EXPECT_EQ(moved.EffectiveUrl, backend.Url("/echo?moved=1"));
    EXPECT_FALSE(FirstHeaderValue(moved.Headers, "Location").has_value()) << "headers are the final answer's";

    // A limit of none is a limit, not a malformed request: it is sent, and its first redirect is one too many.
    follow.MaxRedirects = 0;
    const std::size_t sent = backend.RequestCount();
    const HttpResponse none = Run(follow);
    EXPECT_EQ(backend.RequestCount(), sent + 1);
    // Passing the limit is a failed transfer: the caller gets an error and not the 302 that was
    // received.
    EXPECT_FALSE(none.HasResponse());
}

TEST_F(HttpClientTest, MalformedRequestsFailWithoutBeingSent) {
    struct Case {
        const char* Name;
        HttpRequest Request;
    };
    // Starts from a request that would succeed and changes one thing, so the failure can be put
    // down to that change.
    auto make = [&](auto change) {
        HttpRequest r = Request("GET", "/echo");
        change(r);
        return r;
    };
    const Case cases[] = {
        {"method with a space", make([](HttpRequest& r) { r.Method = "GE T"; })},
        {"empty method", make([](HttpRequest& r) { r.Method = ""; })},
        {"not a URL", make([](HttpRequest& r) { r.Url = "not a url"; })},
        {"other scheme", make([](HttpRequest& r) { r.Url = "ftp://127.0.0.1/file"; })},
        {"header injection", make([](HttpRequest& r) {
             // Written out as it stands, this value would end its header line and start a second
             // header.
             r.Headers = {{"X-A", "1\r\nX-Injected: 2"}};
         })},
        {"header name with a colon", make([](HttpRequest& r) {
             r.Headers = {{"X:A", "1"}};
         })},
        {"cookie injection", make([](HttpRequest& r) { r.Cookies = {{.Name = "a", .Value = "1; admin=1"}}; })},
        {"negative redirect limit", make([](HttpRequest& r) { r.MaxRedirects = -1; })},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Run also checks delivery here: a request rejected before sending still reports through
        // the callback, once, in a later frame and not inside Send.
        HttpResponse response = Run(c.Request);
        EXPECT_EQ(response.Error, HttpErrorKind::Other);
        EXPECT_FALSE(response.ErrorText.empty());
    }
    EXPECT_EQ(backend.RequestCount(), 0u);
}

TEST_F(HttpClientTest, RequestsRunConcurrentlyAndDestroyingTheClientAbortsThem) {
    backend.InjectFault("GET", "/slow", {.DelaySeconds = 30});
    backend.Route("GET", "/slow", [](const BackendRequest&) { return BackendResponse{200, {}, "late"}; });
    bool slowDone = false;
    bool fastDone = false;
    client->Send(Request("GET", "/slow"), [&](const HttpResponse&) { slowDone = true; });
    // Makes sure the slow request is already at the backend before the fast one is sent. The fast
    // one finishing first then proves that they overlap and are not queued one behind the other.
    ASSERT_TRUE(backend.WaitForRequests(1, std::chrono::seconds(20)));
    client->Send(Request("GET", "/echo"), [&](const HttpResponse&) { fastDone = true; });
    ASSERT_TRUE(PumpUntil([&] { return fastDone; }));
    EXPECT_FALSE(slowDone);
    EXPECT_EQ(client->InFlight(), 1u);
    client.reset();
    // Frames after the client is gone give a leftover callback the chance to run, so that the flag
    // staying false means something.
    loop.RunFrames(2, 1.0 / 60);
    EXPECT_FALSE(slowDone);
}

// An answer that arrived and waits in the main thread's queue when the client goes is not delivered either: a
// caller that owns the client may hand it state that dies with it.
TEST_F(HttpClientTest, AnAnswerWaitingInTheQueueIsDroppedWithTheClient) {
    bool answered = false;
    client->Send(Request("GET", "/echo"), [&](const HttpResponse&) { answered = true; });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Sleeps instead of using PumpUntil, because running a frame would deliver the answer and
    // empty the very queue that is being watched.
    while (loop.MainThread()->Pending() == 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(loop.MainThread()->Pending(), 1u) << "the answer never came";
    client.reset();
    loop.RunFrames(2, 1.0 / 60);
    EXPECT_FALSE(answered);
}

// Finished transfers are kept for the next requests: a request sent by reference, again and again, is copied over
// one of them and carries nothing of the requests and answers before it, and the caller's request stays whole.
TEST_F(HttpClientTest, AKeptRequestSentAgainCarriesNothingOfTheOnesBefore) {
    // Passes the request as a const reference, so the client has to copy it. Run moves its request
    // in and would not exercise this path.
    const auto send = [&](const HttpRequest& request) {
        std::optional<HttpResponse> result;
        client->Send(request, [&](const HttpResponse& response) { result = response; });
        EXPECT_TRUE(PumpUntil([&] { return result.has_value(); })) << "no answer in time";
        return result.value_or(HttpResponse{});
    };
    HttpRequest first = Request("POST", "/echo");
    first.Headers = {{"X-First", "1"}};
    first.Cookies = {{.Name = "first", .Value = "1"}};
    first.Body = "first body";
    EXPECT_EQ(send(first).Body, "first body");
    // The failed transfer leaves an error text behind, which gives the empty ErrorText expected of
    // the later answers something to prove.
    backend.InjectFault("POST", "/echo", {.DropConnection = true});
    EXPECT_EQ(send(first).Error, HttpErrorKind::Other);

    HttpRequest kept = Request("POST", "/echo");
    // The lengths go up and then down: a single "4" after the longest body would show leftover
    // characters if the copy did not also shorten what was there.
    for (const char* body : {"second", "a third, longer than the second", "4"}) {
        SCOPED_TRACE(body);
        kept.Body = body;
        const HttpResponse response = send(kept);
        ASSERT_TRUE(response.HasResponse()) << response.ErrorText;
        EXPECT_EQ(response.Body, body);
        EXPECT_EQ(response.ErrorText, "");
        EXPECT_EQ(response.StatusMessage, "OK");
        const BackendRequest got = backend.Requests().back();
        EXPECT_EQ(got.Body, body);
        EXPECT_TRUE(Recorded(got, "X-First").empty());
        EXPECT_TRUE(Recorded(got, "Cookie").empty());
    }
    EXPECT_EQ(kept.Method, "POST");
    EXPECT_EQ(kept.Url, backend.Url("/echo"));
    EXPECT_EQ(kept.Body, "4");
}

// A sender that posts its kept request again and again (the collector's uploads from the server's frame) allocates
// nothing on its thread once the first is out, a longer body within the room it reserved included.
TEST_F(HttpClientTest, AKeptRequestSentAgainAllocatesNothingOnTheSendersThread) {
    HttpRequest kept = Request("POST", "/echo");
    // Covers the longest body sent below, 4096 characters, so the request's own string does not
    // have to grow between sends.
    kept.Body.reserve(4096);
    kept.Body = "first";
    int answers = 0;
    std::size_t lastLength = 0;
    // Captures just two references. A larger callable may need heap storage when it is wrapped,
    // and the probe would count that against Send.
    const auto answered = [&answers, &lastLength](const HttpResponse& response) {
        ++answers;
        lastLength = response.Body.size();
    };
    // The first send is left out of the measurement, as it may allocate what later sends reuse.
    client->Send(kept, answered);
    ASSERT_TRUE(PumpUntil([&] { return answers == 1; }));
    for (const std::size_t length : {std::size_t{10}, std::size_t{3000}, std::size_t{4096}}) {
        SCOPED_TRACE(length);
        kept.Body.assign(length, 'x');
        std::uint64_t allocations = 0;
        {
            // The probe's scope encloses Send and nothing else, so neither filling the body nor
            // the assertions and frames that follow are counted.
            const Testing::AllocationProbe probe;
            client->Send(kept, answered);
            allocations = probe.Count();
        }
        EXPECT_EQ(allocations, 0U);
        const int before = answers;
        // Each round waits for its answer, since the transfer has to be finished before the next
        // Send can reuse it.
        ASSERT_TRUE(PumpUntil([&] { return answers == before + 1; }));
        EXPECT_EQ(lastLength, length);
    }
}

TEST_F(HttpClientTest, AtMostFourTransfersAreKeptSoTheFifthRequestInFlightMakesItsOwn) {
    backend.Route("GET", "/held", [](const BackendRequest&) {
        return BackendResponse{200, {}, std::string(100, 'h')};
    });
    // Every answer is held, so no transfer comes back to be kept while the five go out.
    backend.InjectFault("GET", "/held", {.Times = 0, .HoldBodyAfter = 10});
    const HttpRequest kept = Request("GET", "/held");
    for (int i = 0; i < 5; ++i) {
        // Makes transfers ready ahead of the sends. Five are prepared although at most four are
        // kept, so the fifth send finds none left.
        client->Prepare(kept);
    }
    int answers = 0;
    std::uint64_t allocations[5] = {};
    for (std::uint64_t& counted : allocations) {
        // Constructed anew for each send, so every count covers one Send alone.
        const Testing::AllocationProbe probe;
        client->Send(kept, [&answers](const HttpResponse&) { ++answers; });
        counted = probe.Count();
    }
    // The counts are compared with the first one and not with zero: what matters is that the first
    // four sends cost the same and the fifth costs more.
    for (int i = 1; i < 4; ++i) {
        EXPECT_EQ(allocations[i], allocations[0]) << "send " << i + 1 << " takes a kept transfer too";
    }
    EXPECT_GT(allocations[4], allocations[3]) << "the fifth prepared transfer was not kept";
    // Some may reach the backend only after a first release.
    EXPECT_TRUE(PumpUntil([&] {
        backend.ReleaseHeldBodies();
        return answers == 5;
    }));
}

TEST_F(HttpClientTest, ProgressReportsTheBytesOfTheBodySoFarAndStopsWhenTheRequestFinishes) {
    const std::string body(100000, 'b');
    backend.Route("GET", "/bundle", [&body](const BackendRequest&) { return BackendResponse{200, {}, body}; });
    // Holding the body after 40000 of 100000 bytes gives the progress a known place to stop, which
    // makes the fraction exactly 0.4 and not a matter of timing.
    backend.InjectFault("GET", "/bundle", {.HoldBodyAfter = 40000});
    std::vector<std::string> events;
    std::optional<HttpProgress> latest;
    std::optional<HttpResponse> result;
    bool offMainThread = false;
    const std::thread::id main = std::this_thread::get_id();
    client->Send(
        Request("GET", "/bundle"),
        [&](const HttpResponse& response) {
            events.emplace_back("finished");
            result = response;
        },
        [&](const HttpProgress& progress) {
            // Remembers a single wrong thread for good, so one misplaced report among many correct
            // ones still fails the check at the end.
            offMainThread = offMainThread || std::this_thread::get_id() != main;
            events.emplace_back("progress");
            latest = progress;
        });
    ASSERT_TRUE(PumpUntil([&] { return latest && latest->Downloaded == 40000; })) << "no progress while held";
    EXPECT_EQ(latest->Total, 100000);
    EXPECT_FLOAT_EQ(latest->Fraction(), 0.4F);
    EXPECT_FALSE(result.has_value());
    backend.ReleaseHeldBodies();
    ASSERT_TRUE(PumpUntil([&] { return result.has_value(); }));
    // Extra frames after the answer give a late progress report time to show up behind "finished".
    loop.RunFrames(2, 1.0 / 60);
    EXPECT_EQ(result->Body, body);
    EXPECT_EQ(events.back(), "finished") << "no progress after the answer";
    EXPECT_EQ(std::count(events.begin(), events.end(), "finished"), 1);
    EXPECT_FALSE(offMainThread);

    // The figures while no length is known, and past it.
    EXPECT_EQ((HttpProgress{500, 0}).Fraction(), 0.0F);
    EXPECT_EQ((HttpProgress{500, 400}).Fraction(), 1.0F);
}

// The worker wakes for requests only: while none runs its wait has no limit (a client that lives through a match
// costs no thread wake-up a second), and after one it goes back to that wait.
TEST_F(HttpClientTest, TheWorkerWaitsWithoutLimitWhileNoRequestRuns) {
    std::mutex mutex;
    std::vector<int> waits;
    HttpClient::Settings settings;
    // The hook runs on the client's worker thread while the test reads the list, so both sides
    // take the mutex.
    settings.OnWorkerWait = [&](int limitMs) {
        const std::lock_guard lock(mutex);
        waits.push_back(limitMs);
    };
    // Returns a copy made under the lock, so the checks work on a stable list while the worker may
    // go on adding to it.
    const auto recorded = [&] {
        const std::lock_guard lock(mutex);
        return waits;
    };
    // Replaces the fixture's client with one that has the hook. The wait that follows lets the
    // worker reach its first idle wait before a request disturbs it.
    client = std::make_unique<HttpClient>(loop.MainThread(), store, settings);
    ASSERT_TRUE(PumpUntil([&] { return !recorded().empty(); }));
    EXPECT_EQ(recorded(), std::vector<int>{HttpClient::NoLimit});

    EXPECT_EQ(Run(Request("POST", "/echo")).StatusCode, 200);
    ASSERT_TRUE(PumpUntil([&] { return recorded().back() == HttpClient::NoLimit; }));
    const std::vector<int> all = recorded();
    // Waits with a limit may appear in between while the request runs, and their number is left
    // open. Just two unlimited ones show that the idle worker did not keep waking up.
    EXPECT_EQ(std::count(all.begin(), all.end(), HttpClient::NoLimit), 2) << "one before the request, one after";
    client.reset(); // its worker goes before what the hook writes to
}

TEST(SetCookieParseTest, AttributesAndExpiry) {
    // A fixed current time makes the relative case exact: Max-Age=60 has to give 1700000060.
    constexpr std::int64_t Now = 1'700'000'000;
    struct Case {
        const char* Header;
        std::optional<HttpCookie> Expected;
    };
    // Spaces around names and values are dropped, and a domain loses its leading dot and capitals.
    // Max-Age wins over Expires; a value of 0 gives 1, a moment long past. A Max-Age that is no
    // number and a path without a leading slash are ignored, not fatal. An empty value is allowed,
    // but a missing "=" or an empty name means there is no cookie at all.
    const Case cases[] = {
        {"orvanta=abc", HttpCookie{.Name = "orvanta", .Value = "abc"}},
        {" a = b ; Path=/x; Domain=.Example.COM; Secure; HttpOnly",
         HttpCookie{
             .Name = "a", .Value = "b", .Domain = "example.com", .Path = "/x", .Secure = true, .HttpOnly = true}},
        {"a=b; Expires=Wed, 21 Oct 2015 07:28:00 GMT", HttpCookie{.Name = "a", .Value = "b", .Expires = 1445412480}},
        {"a=b; Max-Age=60; Expires=Wed, 21 Oct 2015 07:28:00 GMT",
         HttpCookie{.Name = "a", .Value = "b", .Expires = Now + 60}},
        {"a=b; Max-Age=0", HttpCookie{.Name = "a", .Value = "b", .Expires = 1}},
        {"a=b; Max-Age=soon; Path=relative", HttpCookie{.Name = "a", .Value = "b"}},
        {"a=", HttpCookie{.Name = "a", .Value = ""}},
        {"novalue", std::nullopt},
        {"=b", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParseSetCookie(c.Header, Now), c.Expected) << c.Header;
    }
}

} // namespace
} // namespace Engine
