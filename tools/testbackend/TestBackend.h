#pragma once

#include "engine/log/Log.h"
#include "engine/tls/CertificateFactory.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace VT {

struct BackendHeader {
    std::string Name;
    std::string Value;
};

// Percent-escapes ("%41") turned back into their bytes; anything else, a malformed escape included, stays
// as it is ('+' stays '+').
std::string PercentDecode(std::string_view text);

// One request as the backend read it.
struct BackendRequest {
    std::uint64_t Sequence = 0; // 1-based order of arrival
    std::string Method;
    std::string Target; // path and query as sent
    std::string Path;
    std::string Query;                  // without '?', still percent-encoded
    std::vector<BackendHeader> Headers; // in wire order, names as sent
    std::string Body;
    std::string ServerName; // the TLS server name the client indicated; empty when none
    std::uint64_t Connection = 0; // the TLS connection it came on, numbered from 1 in the order of their handshakes
    bool ResumedSession = false;  // that connection resumed an earlier TLS session (no certificate was sent)

    // First value of a header, the name compared without letter case.
    std::optional<std::string> Header(std::string_view name) const;
    // A query parameter, percent-decoded ('+' stays '+').
    std::optional<std::string> QueryParameter(std::string_view name) const;
    // A query parameter as sent, still encoded (for lists whose separators may be escaped inside items).
    std::optional<std::string_view> RawQueryParameter(std::string_view name) const;
};

struct BackendResponse {
    int Status = 200;
    std::vector<BackendHeader> Headers; // written in order; Content-Length is added
    std::string Body;
    std::string Reason; // empty: the standard reason phrase
    // The route does not serve the request (another player's, or the route's owner is gone): the earlier routes
    // that match it are asked in turn, and this answer goes out only when none of them serves it either. So one
    // player's routes work beside another's.
    bool PassOn = false;
};

// A JSON answer with the given status (an empty body for none).
inline BackendResponse JsonReply(int status, std::string body = {}) {
    return BackendResponse{status, {{"Content-Type", "application/json"}}, std::move(body)};
}

// The answer of a route that does not serve the request: `answer`, unless an earlier route serves it.
inline BackendResponse PassOn(BackendResponse answer) {
    answer.PassOn = true;
    return answer;
}

using BackendHandler = std::function<BackendResponse(const BackendRequest& request)>;

// A push socket connection the backend accepted.
struct SocketConnection {
    std::uint64_t Id = 0;          // 1-based, in order of acceptance
    std::string Token;             // the "jwt" query parameter, percent-decoded
    BackendRequest Upgrade;        // the handshake request (also in Requests())
    std::vector<std::string> Sent; // the text frames the backend sent on it, in order
    bool Open = true;
    std::optional<int> CloseCode; // from the client's close frame, when the connection ended with one
    std::string CloseReason;
};

// One frame a push socket client sent, in order of arrival over all connections.
struct SocketFrame {
    std::uint64_t Sequence = 0; // 1-based
    std::uint64_t Connection = 0;
    std::string Text; // exactly as received
    bool Binary = false;
    std::string Type; // the text member "type" when the frame is a JSON object with one, else empty
    // For a "confirm" frame: the frame sent on the same connection whose MD5 digest its text payload is;
    // nothing when the payload matches none.
    std::optional<std::string> Confirms;
};

// Applied to matching requests on top of their route's answer.
struct BackendFault {
    double DelaySeconds = 0;         // answer this much later (other connections go on meanwhile)
    std::optional<int> Status;       // replaces the status
    std::optional<std::string> Body; // replaces the body (a bad body)
    bool DropConnection = false;     // read the request, then close the connection without answering
    int Times = 1;                   // how many matching requests it applies to; 0 = all
    // Writes the answer's headers and this many bytes of its body at once and holds the rest until
    // ReleaseHeldBodies (at most a minute); the connection then closes. DelaySeconds does not apply.
    std::optional<std::size_t> HoldBodyAfter;
};

// A local backend peer for tests and the demo: HTTPS on 127.0.0.1 at a port chosen at start, with a root
// and a server certificate (for "localhost" and 127.0.0.1) made at start, so clients trust it through the
// root store it hands out. Tests fill the route table, read the recorder and inject faults; handlers run
// on the backend's I/O thread, so state they share with the test must be synchronised.
//
// Each connection is a session that reads requests and answers them in turn; a WebSocket upgrade request
// for SocketPath becomes a push socket session instead.
//
// The push socket, "wss://127.0.0.1:<port>/client?jwt=<token>": the upgrade is recorded like any request,
// then answered 101 when the token check passes, else 401. Faults for "GET /client" apply to the upgrade: a
// status refuses it with that status (and the fault's body), DropConnection drops it unanswered,
// DelaySeconds delays the 101. Frame texts are free: the backend sends what it is told ("ping" pushes carry
// "timestamp", Unix milliseconds) and records every client frame. Socket operations name a connection by
// its id; 0 means the open connection accepted last. They return false when there is no such open
// connection, and act asynchronously on the backend's I/O thread, in the order called.
class TestBackend {
public:
    struct Options {
        bool SendRootInChain = false; // the server also sends its self-signed root after its certificate
    };

    TestBackend();
    explicit TestBackend(Options options);
    ~TestBackend();
    TestBackend(const TestBackend&) = delete;
    TestBackend& operator=(const TestBackend&) = delete;

    // Makes the certificates, binds 127.0.0.1 on a free port and starts serving; false (logged) on failure.
    bool Start();
    // Stops serving and closes every connection; requests in flight get no answer. Idempotent.
    void Stop();
    bool Running() const;

    std::uint16_t Port() const;
    std::string Host() const;    // "127.0.0.1:<port>": the endpoint form, without scheme
    std::string BaseUrl() const; // "https://127.0.0.1:<port>"
    std::string Url(std::string_view pathAndQuery) const;

    // The root store file ("CAStore" format) that trusts this backend; empty before Start.
    const std::vector<std::uint8_t>& CaStore() const;
    bool WriteCaStore(const std::string& path) const;
    const Engine::IssuedCertificate& RootCertificate() const;

    // Exact path, or a prefix when the path ends in '*'; method "*" matches any. When several routes
    // match, the one added last answers (same method and path: it overrides the earlier), unless its answer
    // passes the request on (BackendResponse::PassOn). Unrouted
    // requests get 404; a handler that throws gets 500.
    void Route(std::string method, std::string path, BackendHandler handler);
    void ClearRoutes();
    // Faults are matched in the order injected, the first match applies (same patterns as routes).
    void InjectFault(std::string method, std::string path, BackendFault fault);
    void ClearFaults();
    // Lets every answer held so far by HoldBodyAfter write the rest of its body.
    void ReleaseHeldBodies();

    // The cookie that carries the player's session token.
    static constexpr std::string_view SessionCookie = "orvanta";
    // The session token a sign-in or registration handed out is the player's. Once any session is open, a request
    // that names a player in "X-Profile-Id" and brings a session cookie must bring one of that player's, as the
    // backend checks: with another player's session only it is refused with 403, with sessions never opened with
    // 401, and no route sees it. A request with no session cookie at all (what a client sends before it signs in)
    // is not checked, nor is anything on a backend that opened no session.
    void OpenSession(const std::string& token, const std::string& userId);
    // Every credential that went through the backend: the session cookie's values it set or was sent, the
    // Authorization headers and the push socket tokens. Clients must never log them.
    std::vector<std::string> Credentials() const;
    // The log lines that show one of the secrets (as the log's redaction would find it), each with the
    // secret it shows; empty when none does.
    static std::vector<std::string> LogLinesRevealing(const std::vector<Engine::LogEntry>& entries,
                                                      const std::vector<std::string>& secrets);

    // The player a request acts as, for routes that find their player elsewhere than in "X-Profile-Id" (a path,
    // a body): the owner of the session it carries, or without one its "X-Profile-Id" (a player who never signed in
    // here). None when it names another player than its session's, carries sessions of two players without naming
    // one of them, carries only sessions never opened, names a player who signed in here without their session, or
    // names nobody: a caller acts only as itself.
    std::optional<std::string> Caller(const BackendRequest& request) const;

    std::vector<BackendRequest> Requests() const;
    std::size_t RequestCount() const;
    // The TLS handshakes completed so far: in all, and of those, the ones that resumed an earlier session.
    struct TlsHandshakeCount {
        std::uint64_t All = 0;
        std::uint64_t Resumed = 0;
    };
    TlsHandshakeCount TlsHandshakes() const;
    void ClearRequests();
    // Waits (real time, bounded) until at least count requests were recorded.
    bool WaitForRequests(std::size_t count, std::chrono::milliseconds timeout) const;

    static constexpr std::string_view SocketPath = "/client";
    // "wss://127.0.0.1:<port>/client?jwt=<token>", the token as given.
    std::string SocketUrl(std::string_view token) const;
    // Decides on each upgrade's token (empty when missing); runs on the backend's I/O thread. Without a check
    // (the default, or after setting an empty one) every non-empty token is accepted.
    void SetSocketTokenCheck(std::function<bool(const std::string& token)> check);
    // Pings every open connection (and later ones) every that many seconds of real time, 5 s until set; 0 stops
    // it.
    void SetSocketPingInterval(double seconds);
    // Sends {"type":"ping","timestamp":<now, Unix ms>}.
    bool SendSocketPing(std::uint64_t connection = 0);
    // Sends any text frame (a push).
    bool PushSocketFrame(std::string text, std::uint64_t connection = 0);
    // Starts the close handshake after the frames sent before; code 0 sends a close frame without a code.
    bool CloseSocket(int code, std::string reason, std::uint64_t connection = 0);
    // What the backend does when the account logs in elsewhere: the frame {"reason":"duplicate login"},
    // then the close handshake with 1000 and the reason "duplicate login".
    bool SimulateDuplicateLogin(std::uint64_t connection = 0);
    // Ends the TCP connection without a close frame.
    bool DropSocket(std::uint64_t connection = 0);

    std::vector<SocketConnection> SocketConnections() const;
    std::size_t OpenSocketCount() const;
    std::vector<SocketFrame> SocketFrames() const;
    void ClearSocketFrames();
    // Bounded real-time waits: for at least count accepted connections, for exactly count open ones, and
    // for at least count recorded client frames.
    bool WaitForSocketConnections(std::size_t count, std::chrono::milliseconds timeout) const;
    bool WaitForOpenSocketCount(std::size_t count, std::chrono::milliseconds timeout) const;
    bool WaitForSocketFrames(std::size_t count, std::chrono::milliseconds timeout) const;

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

} // namespace VT
