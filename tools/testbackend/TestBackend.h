#pragma once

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

    // First value of a header, the name compared without letter case.
    std::optional<std::string> Header(std::string_view name) const;
    // A query parameter, percent-decoded ('+' stays '+').
    std::optional<std::string> QueryParameter(std::string_view name) const;
};

struct BackendResponse {
    int Status = 200;
    std::vector<BackendHeader> Headers; // written in order; Content-Length is added
    std::string Body;
    std::string Reason; // empty: the standard reason phrase
};

using BackendHandler = std::function<BackendResponse(const BackendRequest& request)>;

// Applied to matching requests on top of their route's answer.
struct BackendFault {
    double DelaySeconds = 0;         // answer this much later (other connections go on meanwhile)
    std::optional<int> Status;       // replaces the status
    std::optional<std::string> Body; // replaces the body (a bad body)
    bool DropConnection = false;     // read the request, then close the connection without answering
    int Times = 1;                   // how many matching requests it applies to; 0 = all
};

// A local backend peer for tests and the demo: HTTPS on 127.0.0.1 at a port chosen at start, with a root
// and a server certificate (for "localhost" and 127.0.0.1) made at start, so clients trust it through the
// root store it hands out. Tests fill the route table, read the recorder and inject faults; handlers run
// on the backend's I/O thread, so state they share with the test must be synchronised.
//
// Each connection is a session that reads requests and answers them in turn; a WebSocket endpoint is a
// session that upgrades instead of answering (the upgrade branch is where one is added).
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
    // match, the one added last answers (same method and path: it replaces the earlier). Unrouted
    // requests get 404; a handler that throws gets 500.
    void Route(std::string method, std::string path, BackendHandler handler);
    void ClearRoutes();
    // Faults are matched in the order injected, the first match applies (same patterns as routes).
    void InjectFault(std::string method, std::string path, BackendFault fault);
    void ClearFaults();

    std::vector<BackendRequest> Requests() const;
    std::size_t RequestCount() const;
    void ClearRequests();
    // Waits (real time, bounded) until at least count requests were recorded.
    bool WaitForRequests(std::size_t count, std::chrono::milliseconds timeout) const;

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

} // namespace VT
