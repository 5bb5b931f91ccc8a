#pragma once

#include "engine/http/HttpTypes.h"
#include "engine/time/MainThreadQueue.h"
#include "engine/tls/CertificateStore.h"

#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace Engine {

// An asynchronous HTTP(S) client. Requests run on one worker thread that drives all transfers at once
// (a curl multi handle); each finished request's callback is posted to the main thread's queue and so
// runs on the main thread, never inside Send. TLS trusts only the roots of the root store (the client's,
// or a request's own), checked by DefaultCertificateVerifyer at every connection set-up.
//
// Connections to a host are kept alive and TLS sessions resumed, for requests on the client's own store: a GET,
// HEAD or OPTIONS takes a kept connection (curl may send such a request again on a new connection when the kept
// one closes before the answer, which they allow); any other request connects afresh, resuming a kept session,
// and closes after, so it is never resent behind the caller's back. A reload of the store retires every kept
// connection and session, so each connection is verified against the store as it is then. A request with a
// store of its own, or on the cookie jar, connects afresh with a full handshake. Redirects are followed only
// when the request asks. HTTP/1.1 only.
// Nothing is logged: requests and answers carry cookies and tokens.
//
// The worker sleeps while no request runs, waking for nothing but a request or the client's end.
//
// Destroying the client (on the main thread) aborts the requests in flight; their callbacks are not called, nor
// those of answers that arrived and wait in the main thread's queue.
class HttpClient {
public:
    struct Settings {
        double ConnectTimeout = 20; // seconds
        double Timeout = 60;        // seconds, the whole request
        // Called on the worker as it begins each wait, with the longest it waits in milliseconds (NoLimit while
        // no request runs: only a new request or the client's end wakes it then). Tests count the wake-ups.
        std::function<void(int limitMs)> OnWorkerWait;
    };
    static constexpr int NoLimit = -1;
    using Callback = std::function<void(const HttpResponse& response)>;
    using ProgressCallback = std::function<void(const HttpProgress& progress)>;

    HttpClient(std::shared_ptr<MainThreadQueue> mainThread, std::shared_ptr<CertificateStore> rootStore);
    HttpClient(std::shared_ptr<MainThreadQueue> mainThread, std::shared_ptr<CertificateStore> rootStore,
               Settings settings);
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // A request that is malformed (method, URL, header or cookie text) is not sent: its callback gets
    // the error kind Other with the reason.
    // With onProgress, it runs on the main thread as more of the answer's body arrives: with the figures
    // of that moment, at most one call waiting in the queue at a time (a burst of data is one call), and
    // never once the request has finished (its last figures may be left out; onFinished has the body).
    // A request given by reference is copied over one the client kept from an earlier request, into its room, made
    // as large as the sender's (up to 64 KiB of body): a caller that sends a kept request again and again, without
    // a progress callback and with a callback small enough for std::function to hold in place (two trivially
    // copied words), allocates nothing on its thread once the first has been sent, while its body stays within
    // the room it reserved. The URL is checked on the worker, whose parser allocates.
    void Send(HttpRequest&& request, Callback onFinished, ProgressCallback onProgress = nullptr);
    void Send(const HttpRequest& request, Callback onFinished, ProgressCallback onProgress = nullptr);
    // Keeps a transfer with the room of the given request's URL and body, so that even the first such request sent
    // by reference allocates nothing on the sender's thread (a server's first upload, in the middle of a fight).
    void Prepare(const HttpRequest& like);
    // Requests sent whose callbacks have not yet run (on the main thread).
    std::size_t InFlight() const;

    const std::shared_ptr<CertificateStore>& RootStore() const;
    const Settings& GetSettings() const;

    // The cookie jar used by requests with UseCookieJar. Main thread.
    std::vector<HttpCookie> Cookies() const;
    // The last cookie of that name in the jar.
    std::optional<HttpCookie> GetCookie(std::string_view name) const;
    // Adds or replaces (same name, domain and path) a cookie; false when the name, value, domain or path
    // cannot be stored (empty name or domain, control characters, ';' or tabs).
    bool SetCookie(const HttpCookie& cookie);
    void ClearCookies();

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

} // namespace Engine
