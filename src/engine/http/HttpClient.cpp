#include "engine/http/HttpClient.h"

#include "engine/log/Log.h"
#include "engine/text/Ascii.h"
#include "engine/tls/DefaultCertificateVerifyer.h"
#include "engine/tls/TlsContext.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <chrono>
#include <cmath>
#include <limits>
#include <map>
#include <mutex>
#include <set>
#include <thread>

namespace Engine {
namespace {

void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool IsTokenChar(char c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
        return true;
    }
    return std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

bool IsToken(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), IsTokenChar);
}

bool HasControl(std::string_view text, std::string_view alsoForbidden = {}) {
    return std::any_of(text.begin(), text.end(), [&](char c) {
        auto u = static_cast<unsigned char>(c);
        return (u < 0x20 && c != '\t') || u == 0x7f || alsoForbidden.find(c) != std::string_view::npos;
    });
}

bool HasHeader(const HttpHeaders& headers, std::string_view name) {
    return std::any_of(headers.begin(), headers.end(),
                       [&](const HttpHeader& h) { return EqualsIgnoreCase(h.Name, name); });
}

std::string_view TrimSpace(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' || text.back() == '\n')) {
        text.remove_suffix(1);
    }
    return text;
}

struct UrlParts {
    std::string Scheme;
    std::string Host;
    // The URL's port, or its scheme's.
    std::string Port;
};

std::optional<UrlParts> ParseUrl(const std::string& url) {
    CURLU* handle = curl_url();
    if (handle == nullptr) {
        return std::nullopt;
    }
    std::optional<UrlParts> parts;
    char* scheme = nullptr;
    char* host = nullptr;
    char* port = nullptr;
    if (curl_url_set(handle, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK &&
        curl_url_get(handle, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
        curl_url_get(handle, CURLUPART_HOST, &host, 0) == CURLUE_OK) {
        parts = UrlParts{scheme, host, {}};
        if (curl_url_get(handle, CURLUPART_PORT, &port, CURLU_DEFAULT_PORT) == CURLUE_OK) {
            parts->Port = port;
        }
    }
    curl_free(scheme);
    curl_free(host);
    curl_free(port);
    curl_url_cleanup(handle);
    return parts;
}

long Milliseconds(double seconds) {
    if (!(seconds > 0)) {
        return 0; // curl's "no limit" / default
    }
    return static_cast<long>(std::min(seconds * 1000.0, 1e9));
}

HttpErrorKind Classify(CURLcode code) {
    switch (code) {
    case CURLE_OK:
        return HttpErrorKind::None;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_CONNECT:
        return HttpErrorKind::ConnectFailure;
    case CURLE_OPERATION_TIMEDOUT:
        return HttpErrorKind::Timeout;
    case CURLE_PEER_FAILED_VERIFICATION:
        return HttpErrorKind::TlsRefused;
    default:
        return HttpErrorKind::Other;
    }
}

// One cookie line of curl's jar (the Netscape format: domain, subdomains, path, secure, expiry, name, value).
std::optional<HttpCookie> ParseJarLine(std::string_view line) {
    HttpCookie cookie;
    constexpr std::string_view HttpOnlyPrefix = "#HttpOnly_";
    if (line.substr(0, HttpOnlyPrefix.size()) == HttpOnlyPrefix) {
        cookie.HttpOnly = true;
        line.remove_prefix(HttpOnlyPrefix.size());
    }
    std::vector<std::string_view> fields;
    while (fields.size() < 6) {
        std::size_t tab = line.find('\t');
        if (tab == std::string_view::npos) {
            return std::nullopt;
        }
        fields.push_back(line.substr(0, tab));
        line.remove_prefix(tab + 1);
    }
    fields.push_back(line);
    cookie.Domain = std::string(fields[0]);
    if (!cookie.Domain.empty() && cookie.Domain.front() == '.') {
        cookie.Domain.erase(0, 1);
    }
    cookie.Path = std::string(fields[2]);
    cookie.Secure = fields[3] == "TRUE";
    std::from_chars(fields[4].data(), fields[4].data() + fields[4].size(), cookie.Expires);
    cookie.Name = std::string(fields[5]);
    cookie.Value = std::string(fields[6]);
    return cookie;
}

// Hands a transfer's download figures from the worker to the main thread: one post in the queue at a time,
// which reads the figures as they are when it runs; nothing after the transfer has ended.
struct ProgressRelay : std::enable_shared_from_this<ProgressRelay> {
    HttpClient::ProgressCallback Callback;
    std::shared_ptr<MainThreadQueue> MainThread;
    std::mutex Mutex;
    HttpProgress Latest;
    bool Posted = false;
    bool Ended = false;

    // Worker thread.
    void Update(curl_off_t downloaded, curl_off_t total) {
        {
            std::lock_guard lock(Mutex);
            if (Ended || (Latest.Downloaded == downloaded && Latest.Total == total)) {
                return;
            }
            Latest = {static_cast<std::int64_t>(downloaded), static_cast<std::int64_t>(total)};
            if (Posted) {
                return;
            }
            Posted = true;
        }
        MainThread->Post([self = shared_from_this()] { self->Deliver(); });
    }
    void End() {
        std::lock_guard lock(Mutex);
        Ended = true;
    }
    // Main thread.
    void Deliver() {
        HttpProgress progress;
        {
            std::lock_guard lock(Mutex);
            Posted = false;
            if (Ended) {
                return;
            }
            progress = Latest;
        }
        Callback(progress);
    }
};

// Connections kept alive and TLS sessions kept for resumption, for the client's own store as it was at one
// generation. A reload of the store retires the pool: no transfer after it takes a connection or a session from
// the old one, and its idle connections close once the last transfer that holds it has ended. Worker thread only.
struct ConnectionPool {
    CURLSH* Share = nullptr;
    std::uint64_t Generation = 0;
    // Hosts ("https://host:port") whose first transfer is still out, and those with a session to resume.
    std::set<std::string> Opening;
    std::set<std::string> Resumable;

    explicit ConnectionPool(std::uint64_t generation) : Share(curl_share_init()), Generation(generation) {
        if (Share != nullptr && (curl_share_setopt(Share, CURLSHOPT_SHARE, CURL_LOCK_DATA_CONNECT) != CURLSHE_OK ||
                                 curl_share_setopt(Share, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION) != CURLSHE_OK)) {
            curl_share_cleanup(Share);
            Share = nullptr;
        }
    }
    ~ConnectionPool() {
        if (Share != nullptr) {
            curl_share_cleanup(Share);
        }
    }
    ConnectionPool(const ConnectionPool&) = delete;
    ConnectionPool& operator=(const ConnectionPool&) = delete;
};

struct Transfer {
    HttpRequest Request;
    HttpClient::Callback Callback;
    std::shared_ptr<ProgressRelay> Progress;
    std::shared_ptr<CertificateStore> Store;
    CURL* Easy = nullptr;
    curl_slist* HeaderList = nullptr;
    char ErrorBuffer[CURL_ERROR_SIZE] = {};
    HttpResponse Response;
    // Released after the transfer's handle is cleaned up (members go after the destructor's body), so a retired
    // pool is cleaned up with nothing attached to it.
    std::shared_ptr<ConnectionPool> Pool;
    // The host this transfer opens the pool's first session with, and where it notes that its connection got a
    // session to resume; empty and null for the others.
    std::string OpensHost;
    std::shared_ptr<std::set<std::string>> SessionsStored;

    ~Transfer() { Release(); }

    // A kept transfer's body keeps its room up to this much: more is given back.
    static constexpr std::size_t KeptBodyRoom = 64 * 1024;

    // Room for a request like that one: its URL's and its body's room (up to KeptBodyRoom), not only their lengths,
    // so that a longer one from the same sender fits too.
    void MakeRoomFor(const HttpRequest& like) {
        Request.Url.reserve(like.Url.capacity());
        Request.Body.reserve(std::min(like.Body.capacity(), KeptBodyRoom));
    }

    // Lets go of everything the finished request held, keeping the room of its URL and body for the next request
    // to be copied over.
    void Reset() {
        Release();
        Request.Headers.clear();
        Request.Cookies.clear();
        Request.Body.clear();
        if (Request.Body.capacity() > KeptBodyRoom) {
            std::string().swap(Request.Body);
        }
        Request.RootStore.reset();
        Callback = nullptr;
        Store.reset();
        ErrorBuffer[0] = '\0';
        Response = HttpResponse{};
        Pool.reset();
        OpensHost.clear();
        SessionsStored.reset();
    }

private:
    void Release() {
        if (Progress) {
            Progress->End();
            Progress.reset();
        }
        if (Easy != nullptr) {
            curl_easy_cleanup(Easy);
            Easy = nullptr;
        }
        curl_slist_free_all(HeaderList);
        HeaderList = nullptr;
    }
};

size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    transfer->Response.Body.append(data, size * count);
    return size * count;
}

int OnProgress(void* user, curl_off_t downloadTotal, curl_off_t downloaded, curl_off_t, curl_off_t) {
    static_cast<Transfer*>(user)->Progress->Update(downloaded, downloadTotal);
    return 0;
}

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    std::string_view line(data, size * count);
    HttpResponse& response = transfer->Response;
    if (line.substr(0, 5) == "HTTP/") {
        // A new answer (after 1xx or a followed redirect): only the last one's headers count.
        response.Headers.clear();
        line = TrimSpace(line);
        std::size_t first = line.find(' ');
        std::size_t second = first == std::string_view::npos ? first : line.find(' ', first + 1);
        response.StatusMessage = second == std::string_view::npos ? "" : std::string(line.substr(second + 1));
        return size * count;
    }
    if (!line.empty() && (line.front() == ' ' || line.front() == '\t')) {
        if (!response.Headers.empty()) { // an obsolete folded continuation
            response.Headers.back().Value += " ";
            response.Headers.back().Value += TrimSpace(line);
        }
        return size * count;
    }
    std::size_t colon = line.find(':');
    if (colon != std::string_view::npos) {
        response.Headers.push_back(
            {std::string(TrimSpace(line.substr(0, colon))), std::string(TrimSpace(line.substr(colon + 1)))});
    }
    return size * count;
}

// Runs for every new TLS connection of the transfer: binds the store's roots as they are now and the
// host of the URL being connected to (a followed redirect connects to another).
CURLcode OnSslContext(CURL* easy, void* sslContext, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    std::string host;
    char* url = nullptr;
    if (curl_easy_getinfo(easy, CURLINFO_EFFECTIVE_URL, &url) == CURLE_OK && url != nullptr) {
        if (auto parts = ParseUrl(url)) {
            host = parts->Host;
        }
    }
    auto verifier = DefaultCertificateVerifyer::Create(transfer->Store.get());
    if (!InstallCertificateVerifier(static_cast<ssl_ctx_st*>(sslContext), std::move(verifier), std::move(host))) {
        return CURLE_SSL_CERTPROBLEM;
    }
    if (transfer->SessionsStored && !ObserveNewSessions(static_cast<ssl_ctx_st*>(sslContext),
                                                        [stored = transfer->SessionsStored,
                                                         opened = transfer->OpensHost] { stored->insert(opened); })) {
        return CURLE_SSL_CERTPROBLEM;
    }
    return CURLE_OK;
}

// Requests that a connection's loss before the answer lets curl send again without harm (safe methods).
bool MayRepeat(std::string_view method) {
    return method == "GET" || method == "HEAD" || method == "OPTIONS";
}

// The reason a request's URL cannot be sent to, or empty. The URL parser allocates, so the worker asks this, not
// the sender's thread (a frame thread that sends must not allocate).
std::string ValidateUrl(const std::string& text) {
    auto url = ParseUrl(text);
    if (!url || url->Host.empty() || HasControl(text, " ")) {
        return "invalid URL";
    }
    if (url->Scheme != "http" && url->Scheme != "https") {
        return "unsupported URL scheme \"" + url->Scheme + "\"";
    }
    return {};
}

// The reason a request cannot be sent as given, apart from its URL (ValidateUrl), or empty.
std::string Validate(const HttpRequest& request) {
    if (!IsToken(request.Method)) {
        return "invalid method \"" + request.Method + "\"";
    }
    for (const auto& header : request.Headers) {
        if (!IsToken(header.Name) || HasControl(header.Value)) {
            return "invalid header \"" + (IsToken(header.Name) ? header.Name : std::string("?")) + "\"";
        }
    }
    for (const auto& cookie : request.Cookies) {
        if (!IsToken(cookie.Name) || HasControl(cookie.Value, ";")) {
            return "invalid cookie";
        }
    }
    if (request.MaxRedirects < 0) {
        return "invalid redirect limit";
    }
    return {};
}

} // namespace

struct HttpClient::Impl {
    // The longest the worker waits while transfers run.
    static constexpr int ActiveWaitMs = 1000;

    std::shared_ptr<MainThreadQueue> MainThread;
    std::shared_ptr<CertificateStore> Store;
    Settings Config;

    CURLM* Multi = nullptr;
    CURLSH* Share = nullptr;
    CURL* JarHandle = nullptr; // main thread: reads and writes the shared jar
    std::mutex ShareLocks[CURL_LOCK_DATA_LAST];

    // Transfers kept for the next requests, so that a request sent again and again (an upload every few seconds)
    // makes no new transfer, and a request copied over a kept one reuses its text's room.
    static constexpr std::size_t SpareRoom = 4;
    // Room for the requests sent between two of the worker's looks, made at the start.
    static constexpr std::size_t IncomingRoom = 8;

    // What the posted answers share with the client; they may run after it is gone.
    struct Answers {
        std::atomic<std::size_t> InFlight = 0;
        // Cleared as the client goes: an answer already posted then is not delivered.
        std::atomic<bool> Open = true;
    };

    mutable std::mutex Mutex; // guards Incoming, Spare and Stopping
    std::vector<std::unique_ptr<Transfer>> Incoming;
    std::vector<std::unique_ptr<Transfer>> Spare;
    bool Stopping = false;
    std::shared_ptr<Answers> Shared = std::make_shared<Answers>();
    std::thread Worker;

    mutable std::mutex JarMutex;

    std::shared_ptr<ConnectionPool> CurrentPool; // worker thread
    // Transfers held until their host's first connection has a session to resume, by host; the hosts whose
    // first connection got one since the last look (worker thread).
    std::map<std::string, std::vector<std::unique_ptr<Transfer>>> Waiting;
    std::shared_ptr<std::set<std::string>> SessionsStored = std::make_shared<std::set<std::string>>();
    CertificateStore::ListenerId StoreListener = 0;

    static void Lock(CURL*, curl_lock_data data, curl_lock_access, void* user) {
        static_cast<Impl*>(user)->ShareLocks[data].lock();
    }
    static void Unlock(CURL*, curl_lock_data data, void* user) { static_cast<Impl*>(user)->ShareLocks[data].unlock(); }

    // A kept transfer, else a new one; roomiest: the one whose body has the most room, for a request to be copied.
    std::unique_ptr<Transfer> TakeTransfer(bool roomiest) {
        {
            std::lock_guard lock(Mutex);
            if (!Spare.empty()) {
                auto taken = Spare.end() - 1;
                if (roomiest) {
                    taken = std::max_element(Spare.begin(), Spare.end(), [](const auto& a, const auto& b) {
                        return a->Request.Body.capacity() < b->Request.Body.capacity();
                    });
                }
                std::unique_ptr<Transfer> transfer = std::move(*taken);
                Spare.erase(taken);
                return transfer;
            }
        }
        return std::make_unique<Transfer>();
    }

    // Keeps a transfer with nothing in flight for a later request while there is room.
    void Keep(std::unique_ptr<Transfer> transfer) {
        std::lock_guard lock(Mutex);
        if (Spare.size() < SpareRoom) {
            Spare.push_back(std::move(transfer));
        }
    }

    // Keeps a finished transfer for a later request.
    void Recycle(std::unique_ptr<Transfer> transfer) {
        transfer->Reset();
        Keep(std::move(transfer));
    }

    void Complete(std::unique_ptr<Transfer> transfer) {
        auto callback = std::move(transfer->Callback);
        HttpResponse response = std::move(transfer->Response);
        Recycle(std::move(transfer));
        if (!callback) {
            --Shared->InFlight;
            return;
        }
        // Counted until its callback runs, so a caller that waits for none in flight also waits for the answer
        // to be taken; uncounted just before, so the callback sees only the requests still out.
        MainThread->Post([callback = std::move(callback), response = std::move(response), shared = Shared] {
            --shared->InFlight;
            if (shared->Open) {
                callback(response);
            }
        });
    }

    // Hands a filled transfer to the worker, or fails it where it cannot be sent.
    void Submit(std::unique_ptr<Transfer> transfer, Callback onFinished, ProgressCallback onProgress) {
        if (onProgress) {
            transfer->Progress = std::make_shared<ProgressRelay>();
            transfer->Progress->Callback = std::move(onProgress);
            transfer->Progress->MainThread = MainThread;
        }
        transfer->Store = transfer->Request.RootStore ? transfer->Request.RootStore : Store;
        transfer->Callback = std::move(onFinished);
        ++Shared->InFlight;
        if (std::string error = Validate(transfer->Request); !error.empty()) {
            Fail(std::move(transfer), HttpErrorKind::Other, std::move(error));
            return;
        }
        if (!Worker.joinable()) {
            Fail(std::move(transfer), HttpErrorKind::Other, "the HTTP library is not initialised");
            return;
        }
        {
            std::lock_guard lock(Mutex);
            Incoming.push_back(std::move(transfer));
        }
        curl_multi_wakeup(Multi);
    }

    void Fail(std::unique_ptr<Transfer> transfer, HttpErrorKind kind, std::string text) {
        transfer->Response = HttpResponse{};
        transfer->Response.Error = kind;
        transfer->Response.ErrorText = std::move(text);
        Complete(std::move(transfer));
    }

    // Worker thread: configures the transfer; false when curl refused an option.
    bool Configure(Transfer& t) {
        const HttpRequest& r = t.Request;
        CURL* e = t.Easy;
        bool ok = true;
        auto set = [&](CURLoption option, auto value) { ok = ok && curl_easy_setopt(e, option, value) == CURLE_OK; };
        set(CURLOPT_PRIVATE, static_cast<void*>(&t));
        set(CURLOPT_URL, r.Url.c_str());
        set(CURLOPT_PROTOCOLS_STR, "http,https");
        set(CURLOPT_REDIR_PROTOCOLS_STR, r.Url.rfind("https:", 0) == 0 ? "https" : "http,https");
        set(CURLOPT_NOSIGNAL, 1L);
        set(CURLOPT_PROXY, ""); // no proxy from the environment
        set(CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
        if (t.Pool) {
            set(CURLOPT_SHARE, t.Pool->Share);
            // curl sends a request again, on a new connection, when a reused one closes before any answer: only a
            // request that may be repeated takes a kept connection. The others connect afresh (resuming the TLS
            // session) and close after.
            if (!MayRepeat(r.Method)) {
                set(CURLOPT_FRESH_CONNECT, 1L);
                set(CURLOPT_FORBID_REUSE, 1L);
            }
        } else {
            set(CURLOPT_FRESH_CONNECT, 1L);
            set(CURLOPT_FORBID_REUSE, 1L);
            set(CURLOPT_SSL_SESSIONID_CACHE, 0L);
        }
        set(CURLOPT_CONNECTTIMEOUT_MS, Milliseconds(r.ConnectTimeout.value_or(Config.ConnectTimeout)));
        set(CURLOPT_TIMEOUT_MS, Milliseconds(r.Timeout.value_or(Config.Timeout)));
        set(CURLOPT_FOLLOWLOCATION, r.FollowRedirects ? 1L : 0L);
        set(CURLOPT_MAXREDIRS, static_cast<long>(r.MaxRedirects));
        set(CURLOPT_ERRORBUFFER, t.ErrorBuffer);
        set(CURLOPT_WRITEFUNCTION, OnBody);
        set(CURLOPT_WRITEDATA, static_cast<void*>(&t));
        set(CURLOPT_HEADERFUNCTION, OnHeader);
        set(CURLOPT_HEADERDATA, static_cast<void*>(&t));
        if (t.Progress) {
            set(CURLOPT_XFERINFOFUNCTION, OnProgress);
            set(CURLOPT_XFERINFODATA, static_cast<void*>(&t));
            set(CURLOPT_NOPROGRESS, 0L);
        }

        // Trust: only the verifier on the store's roots, installed on each connection's SSL context.
        set(CURLOPT_SSL_VERIFYPEER, 1L);
        set(CURLOPT_SSL_VERIFYHOST, 2L);
        set(CURLOPT_CAINFO, static_cast<const char*>(nullptr));
        set(CURLOPT_CAPATH, static_cast<const char*>(nullptr));
        set(CURLOPT_SSL_CTX_FUNCTION, OnSslContext);
        set(CURLOPT_SSL_CTX_DATA, static_cast<void*>(&t));

        bool hasBody = !r.Body.empty() || r.Method == "POST" || r.Method == "PUT" || r.Method == "PATCH";
        if (r.Method == "HEAD") {
            set(CURLOPT_NOBODY, 1L);
        } else if (hasBody) {
            set(CURLOPT_POSTFIELDS, r.Body.data());
            set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.Body.size()));
            if (r.Method != "POST") {
                set(CURLOPT_CUSTOMREQUEST, r.Method.c_str());
            }
        } else if (r.Method == "GET") {
            set(CURLOPT_HTTPGET, 1L);
        } else {
            set(CURLOPT_CUSTOMREQUEST, r.Method.c_str());
        }

        for (const auto& header : r.Headers) {
            // "Name;" is curl's form of a header with an empty value.
            std::string line = header.Value.empty() ? header.Name + ";" : header.Name + ": " + header.Value;
            t.HeaderList = curl_slist_append(t.HeaderList, line.c_str());
        }
        // curl's own additions the caller did not ask for: a form content type and "Expect: 100-continue".
        if (hasBody && !HasHeader(r.Headers, "Content-Type")) {
            t.HeaderList = curl_slist_append(t.HeaderList, "Content-Type:");
        }
        if (!HasHeader(r.Headers, "Expect")) {
            t.HeaderList = curl_slist_append(t.HeaderList, "Expect:");
        }
        set(CURLOPT_HTTPHEADER, t.HeaderList);

        if (!r.Cookies.empty()) {
            std::string cookies;
            for (const auto& cookie : r.Cookies) {
                cookies += (cookies.empty() ? "" : "; ") + cookie.Name + "=" + cookie.Value;
            }
            set(CURLOPT_COOKIE, cookies.c_str());
        }
        if (r.UseCookieJar) {
            // The share holds the jar; an empty cookie file name switches the engine on without a file.
            set(CURLOPT_SHARE, Share);
            set(CURLOPT_COOKIEFILE, "");
        }
        return ok;
    }

    // The pool for a transfer on the client's own store; none for a request with a store of its own or on the
    // cookie jar (whose share holds the cookies), which connect afresh as before.
    std::shared_ptr<ConnectionPool> PoolFor(const Transfer& transfer) {
        if (transfer.Store != Store || transfer.Request.UseCookieJar) {
            return nullptr;
        }
        RetireStalePool();
        if (!CurrentPool) {
            auto pool = std::make_shared<ConnectionPool>(Store->Generation());
            if (pool->Share == nullptr) {
                return nullptr;
            }
            CurrentPool = std::move(pool);
        }
        return CurrentPool;
    }

    // Drops the pool set up under roots the store no longer holds; its idle connections close now when no
    // transfer holds it, else when the last one ends.
    void RetireStalePool() {
        if (CurrentPool && CurrentPool->Generation != Store->Generation()) {
            CurrentPool.reset();
        }
    }

    // "https://host:port" of a TLS request's URL; empty for any other.
    static std::string TlsHost(const std::string& url) {
        const auto parts = ParseUrl(url);
        if (!parts || !EqualsIgnoreCase(parts->Scheme, "https") || parts->Port.empty()) {
            return {};
        }
        return "https://" + ToLowerAscii(parts->Host) + ":" + parts->Port;
    }

    using ActiveTransfers = std::map<CURL*, std::unique_ptr<Transfer>>;

    // Requests that leave together for a host the pool has no session with would each set up a full TLS
    // session: the first goes, the others wait until its connection has a session (or it ended) and then resume
    // that session or take its kept connection.
    bool HoldUntilSessionOpens(std::unique_ptr<Transfer>& transfer) {
        if (!transfer->Pool) {
            return false;
        }
        ConnectionPool& pool = *transfer->Pool;
        std::string host = TlsHost(transfer->Request.Url);
        if (host.empty() || pool.Resumable.contains(host)) {
            return false;
        }
        if (pool.Opening.contains(host)) {
            transfer->Pool.reset(); // taken again when it starts: the store may have moved on by then
            Waiting[host].push_back(std::move(transfer));
            return true;
        }
        pool.Opening.insert(host);
        transfer->OpensHost = std::move(host);
        transfer->SessionsStored = SessionsStored;
        return false;
    }

    void ReleaseWaiting(const std::string& host, CURLM* multi, ActiveTransfers& active) {
        auto waiting = Waiting.find(host);
        if (waiting == Waiting.end()) {
            return;
        }
        std::vector<std::unique_ptr<Transfer>> held = std::move(waiting->second);
        Waiting.erase(waiting);
        for (auto& transfer : held) {
            Start(multi, std::move(transfer), active);
        }
    }

    // The host's first transfer ended: a completed one leaves a session to resume; after a failed one the next
    // waiting transfer tries in its place.
    void SessionOpenEnded(Transfer& opener, bool completed, CURLM* multi, ActiveTransfers& active) {
        if (opener.OpensHost.empty()) {
            return;
        }
        if (opener.Pool) {
            opener.Pool->Opening.erase(opener.OpensHost);
            if (completed) {
                opener.Pool->Resumable.insert(opener.OpensHost);
            }
        }
        const std::string host = std::move(opener.OpensHost);
        opener.OpensHost.clear();
        ReleaseWaiting(host, multi, active);
    }

    // The first connections that got a session while their transfer is still out (a slow answer) let their
    // hosts' waiting transfers go now.
    void ReleaseStoredSessions(CURLM* multi, ActiveTransfers& active) {
        if (SessionsStored->empty()) {
            return;
        }
        std::set<std::string> stored;
        stored.swap(*SessionsStored);
        if (CurrentPool) {
            for (const std::string& host : stored) {
                CurrentPool->Opening.erase(host);
                CurrentPool->Resumable.insert(host);
            }
        }
        for (const std::string& host : stored) {
            ReleaseWaiting(host, multi, active);
        }
    }

    void Start(CURLM* multi, std::unique_ptr<Transfer> transfer, ActiveTransfers& active) {
        transfer->Pool = PoolFor(*transfer);
        if (HoldUntilSessionOpens(transfer)) {
            return;
        }
        auto refuse = [&](const char* text) {
            SessionOpenEnded(*transfer, false, multi, active);
            Fail(std::move(transfer), HttpErrorKind::Other, text);
        };
        transfer->Easy = curl_easy_init();
        if (transfer->Easy == nullptr) {
            refuse("cannot create a transfer");
            return;
        }
        if (!Configure(*transfer)) {
            refuse("the HTTP library refused the request's settings");
            return;
        }
        if (curl_multi_add_handle(multi, transfer->Easy) != CURLM_OK) {
            refuse("cannot start the transfer");
            return;
        }
        CURL* easy = transfer->Easy;
        active.emplace(easy, std::move(transfer));
    }

    void Finish(std::unique_ptr<Transfer> transfer, CURLcode code) {
        HttpResponse& response = transfer->Response;
        char* url = nullptr;
        if (curl_easy_getinfo(transfer->Easy, CURLINFO_EFFECTIVE_URL, &url) == CURLE_OK && url != nullptr) {
            response.EffectiveUrl = url;
        }
        if (code != CURLE_OK) {
            // A request that ended without a complete answer has no response at all.
            std::string text = transfer->ErrorBuffer[0] != '\0' ? transfer->ErrorBuffer : curl_easy_strerror(code);
            std::string effective = std::move(response.EffectiveUrl);
            response = HttpResponse{};
            response.Error = Classify(code);
            response.ErrorText = std::move(text);
            response.EffectiveUrl = std::move(effective);
            Complete(std::move(transfer));
            return;
        }
        long status = 0;
        curl_easy_getinfo(transfer->Easy, CURLINFO_RESPONSE_CODE, &status);
        response.StatusCode = static_cast<int>(status);
        auto now =
            std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch());
        for (const auto& value : HeaderValues(response.Headers, "Set-Cookie")) {
            if (auto cookie = ParseSetCookie(value, now.count())) {
                response.Cookies.push_back(std::move(*cookie));
            }
        }
        Complete(std::move(transfer));
    }

    void Run() {
        ActiveTransfers active;
        // Swapped with Incoming and emptied each round, so neither side loses its room.
        std::vector<std::unique_ptr<Transfer>> incoming;
        incoming.reserve(IncomingRoom);
        for (;;) {
            {
                std::lock_guard lock(Mutex);
                if (Stopping) {
                    break;
                }
                incoming.swap(Incoming);
            }
            RetireStalePool();
            for (auto& transfer : incoming) {
                if (std::string error = ValidateUrl(transfer->Request.Url); !error.empty()) {
                    Fail(std::move(transfer), HttpErrorKind::Other, std::move(error));
                } else {
                    Start(Multi, std::move(transfer), active);
                }
            }
            incoming.clear();
            int running = 0;
            curl_multi_perform(Multi, &running);
            int queued = 0;
            while (CURLMsg* message = curl_multi_info_read(Multi, &queued)) {
                if (message->msg != CURLMSG_DONE) {
                    continue;
                }
                CURL* easy = message->easy_handle;
                CURLcode code = message->data.result;
                curl_multi_remove_handle(Multi, easy);
                auto it = active.find(easy);
                if (it != active.end()) {
                    auto transfer = std::move(it->second);
                    active.erase(it);
                    SessionOpenEnded(*transfer, code == CURLE_OK, Multi, active);
                    Finish(std::move(transfer), code);
                }
            }
            ReleaseStoredSessions(Multi, active);
            // curl's own timers (connect and request time-outs) shorten the wait while transfers run.
            const int limit = active.empty() ? NoLimit : ActiveWaitMs;
            if (Config.OnWorkerWait) {
                Config.OnWorkerWait(limit);
            }
            curl_multi_poll(Multi, nullptr, 0, limit == NoLimit ? std::numeric_limits<int>::max() : limit, nullptr);
        }
        for (auto& [easy, transfer] : active) {
            curl_multi_remove_handle(Multi, easy);
        }
        active.clear();
        Waiting.clear();
        CurrentPool.reset();
    }
};

HttpClient::HttpClient(std::shared_ptr<MainThreadQueue> mainThread, std::shared_ptr<CertificateStore> rootStore)
    : HttpClient(std::move(mainThread), std::move(rootStore), Settings{}) {}

HttpClient::HttpClient(std::shared_ptr<MainThreadQueue> mainThread, std::shared_ptr<CertificateStore> rootStore,
                       Settings settings)
    : _impl(std::make_unique<Impl>()) {
    GlobalInit();
    if (!mainThread) {
        Log::Error("[HttpClient] created without a main-thread queue; callbacks will wait in a queue nobody drains");
        mainThread = std::make_shared<MainThreadQueue>();
    }
    _impl->MainThread = std::move(mainThread);
    _impl->Store = rootStore ? std::move(rootStore) : std::make_shared<CertificateStore>();
    _impl->Config = settings;
    _impl->Incoming.reserve(Impl::IncomingRoom);
    _impl->Spare.reserve(Impl::SpareRoom);
    _impl->Multi = curl_multi_init();
    _impl->Share = curl_share_init();
    if (_impl->Share != nullptr) {
        curl_share_setopt(_impl->Share, CURLSHOPT_LOCKFUNC, Impl::Lock);
        curl_share_setopt(_impl->Share, CURLSHOPT_UNLOCKFUNC, Impl::Unlock);
        curl_share_setopt(_impl->Share, CURLSHOPT_USERDATA, _impl.get());
        curl_share_setopt(_impl->Share, CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE);
        _impl->JarHandle = curl_easy_init();
        if (_impl->JarHandle != nullptr) {
            curl_easy_setopt(_impl->JarHandle, CURLOPT_SHARE, _impl->Share);
        }
    }
    if (_impl->Multi == nullptr || _impl->JarHandle == nullptr) {
        Log::Error("[HttpClient] cannot initialise the HTTP library; every request will fail");
        return;
    }
    _impl->Worker = std::thread([impl = _impl.get()] { impl->Run(); });
    // A reload wakes the worker, which retires the connections and sessions set up under the old roots at once.
    _impl->StoreListener = _impl->Store->AddChangeListener([multi = _impl->Multi] { curl_multi_wakeup(multi); });
}

HttpClient::~HttpClient() {
    _impl->Shared->Open = false;
    if (_impl->StoreListener != 0) {
        _impl->Store->RemoveChangeListener(_impl->StoreListener);
    }
    if (_impl->Worker.joinable()) {
        {
            std::lock_guard lock(_impl->Mutex);
            _impl->Stopping = true;
        }
        curl_multi_wakeup(_impl->Multi);
        _impl->Worker.join();
    }
    _impl->Incoming.clear();
    if (_impl->JarHandle != nullptr) {
        curl_easy_cleanup(_impl->JarHandle);
    }
    if (_impl->Share != nullptr) {
        curl_share_cleanup(_impl->Share);
    }
    if (_impl->Multi != nullptr) {
        curl_multi_cleanup(_impl->Multi);
    }
}

void HttpClient::Send(HttpRequest&& request, Callback onFinished, ProgressCallback onProgress) {
    std::unique_ptr<Transfer> transfer = _impl->TakeTransfer(false);
    transfer->Request = std::move(request);
    _impl->Submit(std::move(transfer), std::move(onFinished), std::move(onProgress));
}

void HttpClient::Send(const HttpRequest& request, Callback onFinished, ProgressCallback onProgress) {
    std::unique_ptr<Transfer> transfer = _impl->TakeTransfer(true);
    transfer->MakeRoomFor(request);
    transfer->Request = request;
    _impl->Submit(std::move(transfer), std::move(onFinished), std::move(onProgress));
}

void HttpClient::Prepare(const HttpRequest& like) {
    auto transfer = std::make_unique<Transfer>();
    transfer->MakeRoomFor(like);
    _impl->Keep(std::move(transfer));
}

std::size_t HttpClient::InFlight() const {
    return _impl->Shared->InFlight.load();
}

const std::shared_ptr<CertificateStore>& HttpClient::RootStore() const {
    return _impl->Store;
}

const HttpClient::Settings& HttpClient::GetSettings() const {
    return _impl->Config;
}

std::vector<HttpCookie> HttpClient::Cookies() const {
    std::vector<HttpCookie> cookies;
    std::lock_guard lock(_impl->JarMutex);
    if (_impl->JarHandle == nullptr) {
        return cookies;
    }
    curl_slist* list = nullptr;
    if (curl_easy_getinfo(_impl->JarHandle, CURLINFO_COOKIELIST, &list) != CURLE_OK) {
        return cookies;
    }
    for (curl_slist* item = list; item != nullptr; item = item->next) {
        if (auto cookie = ParseJarLine(item->data)) {
            cookies.push_back(std::move(*cookie));
        }
    }
    curl_slist_free_all(list);
    return cookies;
}

std::optional<HttpCookie> HttpClient::GetCookie(std::string_view name) const {
    std::optional<HttpCookie> found;
    for (auto& cookie : Cookies()) {
        if (cookie.Name == name) {
            found = std::move(cookie);
        }
    }
    return found;
}

bool HttpClient::SetCookie(const HttpCookie& cookie) {
    const std::string_view forbidden = "\t;";
    if (!IsToken(cookie.Name) || HasControl(cookie.Value, forbidden) || cookie.Domain.empty() ||
        HasControl(cookie.Domain, " \t;") || HasControl(cookie.Path, forbidden) ||
        (!cookie.Path.empty() && cookie.Path.front() != '/') || cookie.Expires < 0) {
        return false;
    }
    std::string line = (cookie.HttpOnly ? "#HttpOnly_" : "") + cookie.Domain + "\tFALSE\t" +
                       (cookie.Path.empty() ? "/" : cookie.Path) + "\t" + (cookie.Secure ? "TRUE" : "FALSE") + "\t" +
                       std::to_string(cookie.Expires) + "\t" + cookie.Name + "\t" + cookie.Value;
    std::lock_guard lock(_impl->JarMutex);
    return _impl->JarHandle != nullptr &&
           curl_easy_setopt(_impl->JarHandle, CURLOPT_COOKIELIST, line.c_str()) == CURLE_OK;
}

void HttpClient::ClearCookies() {
    std::lock_guard lock(_impl->JarMutex);
    if (_impl->JarHandle != nullptr) {
        curl_easy_setopt(_impl->JarHandle, CURLOPT_COOKIELIST, "ALL");
    }
}

} // namespace Engine
