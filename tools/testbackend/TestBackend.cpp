// The backend's HTTPS side: Beast and Asio (with SocketSession.cpp), completion handlers on one I/O thread.
#include "testbackend/TestBackend.h"

#include "engine/log/Log.h"
#include "engine/text/Ascii.h"
#include "engine/tls/CertificateStore.h"
#include "testbackend/SocketHub.h"
#include "testbackend/SocketSession.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>

#include <openssl/ssl.h>

#include <algorithm>
#include <condition_variable>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <thread>

namespace VT {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

// The limits for one connection: how long the TLS handshake may take, how long a read or write may
// take before the stream times out, and the largest request body the parser accepts. IdleTimeLimit
// is also the longest an answer is held part-way.
constexpr auto HandshakeTimeLimit = std::chrono::seconds(30);
constexpr auto IdleTimeLimit = std::chrono::seconds(60);
constexpr std::size_t BodyLimit = 16 * 1024 * 1024;

bool Matches(const std::string& pattern, std::string_view value) {
    if (!pattern.empty() && pattern.back() == '*') {
        return value.substr(0, pattern.size() - 1) == std::string_view(pattern).substr(0, pattern.size() - 1);
    }
    return pattern == value;
}

// Strips spaces and tabs, such as the space after ';' in a Cookie header; text of nothing else
// gives an empty view.
std::string_view Trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The values of the session cookie among "name=value" pairs separated by ';' (a Cookie header, or the first
// pair of a Set-Cookie header).
void AddSessionCookies(std::string_view pairs, bool firstOnly, std::set<std::string>& into) {
    while (!pairs.empty()) {
        // find gives npos for the last pair, and min turns that into the end of the text.
        const std::size_t end = std::min(pairs.find(';'), pairs.size());
        const std::string_view pair = pairs.substr(0, end);
        const std::size_t equals = pair.find('=');
        if (equals != std::string_view::npos && Trim(pair.substr(0, equals)) == TestBackend::SessionCookie) {
            const std::string_view value = Trim(pair.substr(equals + 1));
            // An empty value, as when a cookie is being cleared, does not count as a session.
            if (!value.empty()) {
                into.emplace(value);
            }
        }
        // What follows in a Set-Cookie header are attributes such as Path, not further cookies.
        if (firstOnly) {
            return;
        }
        // Skips the ';' as well. After the last pair end + 1 would lie past the text, and the
        // clamp leaves an empty view that ends the loop.
        pairs.remove_prefix(std::min(end + 1, pairs.size()));
    }
}

// A Method of "*" stands for every method, and Path is a pattern for Matches; the same holds for
// FaultEntry.
struct RouteEntry {
    std::string Method;
    std::string Path;
    BackendHandler Handler;
};

struct FaultEntry {
    std::string Method;
    std::string Path;
    BackendFault Fault;
};

// What to do with one request: the answer and the fault.
struct Plan {
    // Delay is in seconds. Drop overrides the answer: the connection is cut and nothing is
    // written. HoldBodyAfter is the number of body bytes sent before the rest is held.
    BackendResponse Response;
    double Delay = 0;
    bool Drop = false;
    std::optional<std::size_t> HoldBodyAfter;
};

// The sessions' view of the backend: records a request and decides its answer.
class RequestDecider {
public:
    virtual Plan Decide(BackendRequest request) = 0;
    // For a push socket upgrade (numbered like any request): status 101 accepts it; token is its "jwt".
    virtual Plan DecideUpgrade(BackendRequest& request, std::string& token) = 0;
    virtual const std::shared_ptr<Detail::SocketHub>& Sockets() const = 0;
    // Keeps the release of an answer held part-way; ReleaseHeldBodies runs it on the I/O thread.
    virtual void AddHeld(std::function<void()> release) = 0;
    // Numbers a completed TLS handshake (from 1) and counts it.
    virtual std::uint64_t CountHandshake(bool resumed) = 0;

protected:
    // Protected and not virtual, so a session cannot delete the backend through this interface.
    ~RequestDecider() = default;
};

} // namespace

// The state behind TestBackend, used by the test's threads and by the I/O thread, which runs the
// sessions. Start writes the certificates, Tls, Io and Acceptor before that thread exists and Stop
// resets the last three after joining it, so the thread reads them without Mutex. The tables below
// Mutex outlive Stop: routes, faults, the log and open sessions are still there after a new Start.
struct TestBackend::Impl final : RequestDecider {
    Options Config;
    Engine::IssuedCertificate Root;
    Engine::IssuedCertificate Server;
    std::vector<std::uint8_t> Store;
    std::uint16_t BoundPort = 0;

    mutable std::mutex Mutex; // guards the tables and the recorder
    mutable std::condition_variable Recorded;
    std::vector<RouteEntry> Routes;
    std::vector<FaultEntry> Faults;
    std::vector<BackendRequest> Log;
    // Session cookies, Authorization values and socket tokens seen in requests or handed out in
    // answers; a test can search the log for them.
    std::set<std::string> Credentials;
    std::map<std::string, std::string> Sessions; // token, user id
    // Keeps counting when the request log is cleared, so a sequence number is not given out twice.
    std::uint64_t NextSequence = 1;
    TestBackend::TlsHandshakeCount Handshakes;
    std::vector<std::function<void()>> Held;
    // Made with the object rather than by Start, so socket settings can be given before the
    // backend runs.
    std::shared_ptr<Detail::SocketHub> Hub = std::make_shared<Detail::SocketHub>();

    // Declared so that connections die before the context and the context before the TLS settings.
    std::unique_ptr<asio::ssl::context> Tls;
    // Null while the backend is not running; Running tests just this.
    std::unique_ptr<asio::io_context> Io;
    std::unique_ptr<tcp::acceptor> Acceptor;
    std::thread Thread;

    // Records the request and takes the fault that applies to it; with handlers, also finds its routes, the
    // one added last first.
    std::optional<BackendFault> Record(BackendRequest& request, std::vector<BackendHandler>* handlers) {
        std::optional<BackendFault> fault;
        {
            std::lock_guard lock(Mutex);
            // Set before the copy into Log, so that the logged request has its number as well.
            request.Sequence = NextSequence++;
            Log.push_back(request);
            for (const BackendHeader& header : request.Headers) {
                if (Engine::EqualsIgnoreCase(header.Name, "Cookie")) {
                    AddSessionCookies(header.Value, false, Credentials);
                } else if (Engine::EqualsIgnoreCase(header.Name, "Authorization") && !header.Value.empty()) {
                    Credentials.insert(header.Value);
                }
            }
            // Upgrades pass no list and so skip the routes. The handlers are copied out and run by
            // Decide after the lock is released, which lets a handler call locking methods such as
            // Caller or Route.
            for (auto it = Routes.rbegin(); handlers != nullptr && it != Routes.rend(); ++it) {
                if ((it->Method == "*" || it->Method == request.Method) && Matches(it->Path, request.Path)) {
                    handlers->push_back(it->Handler);
                }
            }
            // Unlike routes, faults are searched from the oldest on, and only the first match
            // applies. Several faults for one path are therefore used up one after another.
            for (auto it = Faults.begin(); it != Faults.end(); ++it) {
                if ((it->Method == "*" || it->Method == request.Method) && Matches(it->Path, request.Path)) {
                    // Copied before the entry may be erased. With Times 2 the first match leaves 1
                    // and the second reaches 0 and removes the entry; with Times 0 it stays until
                    // ClearFaults.
                    fault = it->Fault;
                    if (it->Fault.Times > 0 && --it->Fault.Times == 0) {
                        Faults.erase(it);
                    }
                    break;
                }
            }
        }
        // Wakes WaitForRequests as soon as the request is logged, which is before its answer has
        // been decided.
        Recorded.notify_all();
        return fault;
    }

    // Lays the fault over an answer already decided, so the handler has run even if the connection
    // is then dropped. The answer's headers stay as they are, also when the body is replaced.
    static void Apply(const std::optional<BackendFault>& fault, Plan& plan) {
        if (!fault) {
            return;
        }
        plan.Delay = fault->DelaySeconds;
        plan.Drop = fault->DropConnection;
        plan.HoldBodyAfter = fault->HoldBodyAfter;
        if (fault->Status) {
            plan.Response.Status = *fault->Status;
            // The old reason phrase belonged to the status that has just been replaced.
            plan.Response.Reason.clear();
        }
        if (fault->Body) {
            plan.Response.Body = *fault->Body;
        }
    }

    // Socket upgrades do not go through the routes: the hub's token check decides between 101 and
    // 401. The request is recorded and faults apply as for any other, so a fault's status can turn
    // an accepted upgrade into an ordinary answer.
    Plan DecideUpgrade(BackendRequest& request, std::string& token) override {
        std::optional<BackendFault> fault = Record(request, nullptr);
        token = request.QueryParameter("jwt").value_or("");
        if (!token.empty()) {
            std::lock_guard lock(Mutex);
            Credentials.insert(token);
        }
        Plan plan;
        plan.Response.Status = 101;
        // Called without Mutex held, so a test's token check may use the locking methods of
        // TestBackend.
        if (!Hub->CheckToken(token)) {
            plan.Response = {401, {{"Content-Type", "text/plain"}}, "invalid token"};
        }
        Apply(fault, plan);
        return plan;
    }

    const std::shared_ptr<Detail::SocketHub>& Sockets() const override { return Hub; }
    void AddHeld(std::function<void()> release) override {
        std::lock_guard lock(Mutex);
        Held.push_back(std::move(release));
    }

    // The total after counting serves as the connection's number, so the first handshake gets 1.
    std::uint64_t CountHandshake(bool resumed) override {
        std::lock_guard lock(Mutex);
        Handshakes.Resumed += resumed ? 1 : 0;
        return ++Handshakes.All;
    }

    // The session cookies a request carries: the players whose open sessions they are, and whether there was any.
    struct PresentedSessions {
        std::set<std::string> Owners;
        bool Any = false;
    };
    // Under the lock.
    PresentedSessions SessionsOf(const BackendRequest& request) const {
        std::set<std::string> tokens;
        for (const BackendHeader& header : request.Headers) {
            if (Engine::EqualsIgnoreCase(header.Name, "Cookie")) {
                AddSessionCookies(header.Value, false, tokens);
            }
        }
        PresentedSessions presented;
        presented.Any = !tokens.empty();
        for (const std::string& token : tokens) {
            // A token that was never opened leaves Any set but adds no owner. That is how callers
            // tell an unknown session from none at all.
            if (const auto open = Sessions.find(token); open != Sessions.end()) {
                presented.Owners.insert(open->second);
            }
        }
        return presented;
    }

    // The refusal of a request that names a player its sessions are not; none when it may go to its routes.
    std::optional<BackendResponse> SessionRefusal(const BackendRequest& request) const {
        const std::optional<std::string> player = request.Header("X-Profile-Id");
        std::lock_guard lock(Mutex);
        // Requests that name no player are not checked, and neither is anything before the first
        // OpenSession.
        if (!player || Sessions.empty()) {
            return std::nullopt;
        }
        const PresentedSessions presented = SessionsOf(request);
        // The client sends a few requests before it signs in (and so holds no session yet): they stay its own.
        if (!presented.Any || presented.Owners.count(*player)) {
            return std::nullopt;
        }
        // With token t open for player a, a request with t that names b gets 403. One with an
        // unknown token that names b gets 401.
        const bool anyOpen = !presented.Owners.empty();
        BackendResponse refusal;
        refusal.Status = anyOpen ? 403 : 401;
        refusal.Headers.push_back({"Content-Type", "text/plain"});
        refusal.Body = anyOpen ? "the session is another player's" : "no such session";
        return refusal;
    }

    // Records the request, then lets the session check or the handlers produce the answer, and
    // applies the fault last. It runs on the I/O thread, so a handler that blocks holds up every
    // connection.
    Plan Decide(BackendRequest request) override {
        std::vector<BackendHandler> handlers;
        std::optional<BackendFault> fault = Record(request, &handlers);

        Plan plan;
        // A refused request has been recorded and has used up its fault, but no handler sees it.
        if (std::optional<BackendResponse> refusal = SessionRefusal(request)) {
            plan.Response = std::move(*refusal);
            Apply(fault, plan);
            return plan;
        }
        if (handlers.empty()) {
            plan.Response = {
                404, {{"Content-Type", "text/plain"}}, "no route for " + request.Method + " " + request.Path};
        }
        std::optional<BackendResponse> passedOn;
        for (const BackendHandler& handler : handlers) {
            try {
                // Each handler's answer replaces the one before it as a whole. An exception
                // becomes a 500 that is not passed on, so older routes are not tried after it.
                plan.Response = handler(request);
            } catch (const std::exception& e) {
                Engine::Log::Error(std::string("[TestBackend] handler failed: ") + e.what());
                plan.Response = {500, {{"Content-Type", "text/plain"}}, std::string("handler failed: ") + e.what()};
            }
            if (!plan.Response.PassOn) {
                passedOn.reset();
                break;
            }
            // Only the first passed-on answer is kept. If a newer and an older route both pass on,
            // the client gets the newer one's answer; if the older one answers for good, the kept
            // one is discarded.
            if (!passedOn) {
                passedOn = plan.Response;
            }
        }
        if (passedOn) {
            plan.Response = std::move(*passedOn);
        }
        plan.Response.PassOn = false;
        Apply(fault, plan);
        {
            // Locked anew, because the handlers had to run without the lock. Session cookies
            // handed out in the answer are credentials too.
            std::lock_guard lock(Mutex);
            for (const BackendHeader& header : plan.Response.Headers) {
                if (Engine::EqualsIgnoreCase(header.Name, "Set-Cookie")) {
                    AddSessionCookies(header.Value, true, Credentials);
                }
            }
        }
        return plan;
    }

    void Accept();
};

namespace {

// One TLS connection: handshake, then read, decide and write in a loop until one side ends it or
// the stream becomes a push socket. No list of sessions exists; each pending operation holds a
// shared pointer, and the session dies when the last one completes or is destroyed. Its code runs
// on the I/O thread, so its fields need no lock.
class Session : public std::enable_shared_from_this<Session> {
public:
    Session(tcp::socket socket, asio::ssl::context& tls, RequestDecider& backend)
        : _stream(std::move(socket), tls), _timer(_stream.get_executor()), _backend(backend) {}

    // Separate from the constructor, because shared_from_this works only once a shared_ptr owns
    // the object.
    void Start() {
        beast::get_lowest_layer(_stream).expires_after(HandshakeTimeLimit);
        _stream.async_handshake(asio::ssl::stream_base::server,
                                [self = shared_from_this()](beast::error_code ec) { self->OnHandshake(ec); });
    }

private:
    void OnHandshake(beast::error_code ec) {
        if (ec) {
            return; // refused by the client (an untrusted certificate) or not TLS: nothing to answer
        }
        // The name belongs to the SSL object, so it is copied; without SNI the pointer is null and
        // the name stays empty.
        if (const char* name = SSL_get_servername(_stream.native_handle(), TLSEXT_NAMETYPE_host_name)) {
            _serverName = name;
        }
        _resumed = SSL_session_reused(_stream.native_handle()) == 1;
        _connection = _backend.CountHandshake(_resumed);
        Read();
    }

    void Read() {
        // A Beast parser handles a single message, hence a new one for each request. _buffer is
        // kept, as it may already hold the start of the next request.
        _parser.emplace();
        _parser->body_limit(BodyLimit);
        beast::get_lowest_layer(_stream).expires_after(IdleTimeLimit);
        http::async_read(_stream, _buffer, *_parser,
                         [self = shared_from_this()](beast::error_code ec, std::size_t) { self->OnRead(ec); });
    }

    void OnRead(beast::error_code ec) {
        // The client closed the connection between two requests, so the TLS shutdown is completed
        // in return.
        if (ec == http::error::end_of_stream) {
            Close();
            return;
        }
        if (ec) {
            return; // the client went away or sent garbage
        }
        http::request<http::string_body> request = _parser->release();
        _parser.reset();

        BackendRequest recorded;
        recorded.Method = std::string(request.method_string());
        recorded.Target = std::string(request.target());
        // "/a?x=1" gives the path "/a" and the query "x=1". Without a '?' the whole target is the
        // path. Both stay percent-encoded here.
        std::size_t question = recorded.Target.find('?');
        recorded.Path = recorded.Target.substr(0, question);
        recorded.Query = question == std::string::npos ? "" : recorded.Target.substr(question + 1);
        for (const auto& field : request) {
            recorded.Headers.push_back({std::string(field.name_string()), std::string(field.value())});
        }
        recorded.Body = std::move(request.body());
        recorded.ServerName = _serverName;
        recorded.Connection = _connection;
        recorded.ResumedSession = _resumed;

        // A websocket upgrade to another path is treated as an ordinary request and goes to the
        // routes.
        bool upgrade = request.method() == http::verb::get &&
                       beast::iequals(request[http::field::upgrade], "websocket") &&
                       recorded.Path == TestBackend::SocketPath;
        std::string token;
        // The record is moved only into Decide. An upgrade passes it by reference, because it is
        // still needed for the hand-over below.
        Plan plan = upgrade ? _backend.DecideUpgrade(recorded, token) : _backend.Decide(std::move(recorded));
        // The status is tested because the token check or a fault may have refused the upgrade;
        // the refusal is then written below like any other answer.
        if (upgrade && !plan.Drop && plan.Response.Status == 101) {
            // The socket session writes the 101 itself and owns the stream from then on.
            _upgrade = std::move(request);
            _upgradeRecord = std::move(recorded);
            _token = std::move(token);
            if (plan.Delay > 0) {
                Wait(plan.Delay, [](Session& self) { self.HandOver(); });
            } else {
                HandOver();
            }
            return;
        }
        if (plan.Drop) {
            beast::error_code ignored;
            // No TLS close is sent, so the client sees a broken connection rather than an orderly
            // end.
            beast::get_lowest_layer(_stream).socket().shutdown(tcp::socket::shutdown_both, ignored);
            beast::get_lowest_layer(_stream).close();
            return;
        }

        _response = {};
        // The version comes before keep_alive, which picks its Connection header by it. The body
        // comes before prepare_payload, which takes the Content-Length from it.
        _response.version(11);
        _response.result(static_cast<unsigned>(plan.Response.Status));
        if (!plan.Response.Reason.empty()) {
            _response.reason(plan.Response.Reason);
        }
        for (const auto& header : plan.Response.Headers) {
            // insert adds a field and does not replace one, so an answer can carry several
            // Set-Cookie headers.
            _response.insert(header.Name, header.Value);
        }
        _response.body() = std::move(plan.Response.Body);
        // A refused upgrade and a held body both end the connection after the answer.
        _response.keep_alive(request.keep_alive() && !upgrade && !plan.HoldBodyAfter);
        _response.prepare_payload();

        if (plan.HoldBodyAfter) {
            WriteHeld(*plan.HoldBodyAfter);
            return;
        }

        if (plan.Delay > 0) {
            Wait(plan.Delay, [](Session& self) { self.Write(); });
            return;
        }
        Write();
    }

    // Lifts the deadline left by Read, as the delay may be longer; Write sets its own afterwards.
    // Fractions count, so 0.25 waits 250 ms. The callback is a plain function pointer that gets
    // the session passed in, and the pending wait keeps the session alive.
    void Wait(double seconds, void (*then)(Session&)) {
        beast::get_lowest_layer(_stream).expires_never();
        _timer.expires_after(
            std::chrono::duration_cast<asio::steady_timer::duration>(std::chrono::duration<double>(seconds)));
        _timer.async_wait([self = shared_from_this(), then](beast::error_code waitError) {
            if (!waitError) {
                then(*self);
            }
        });
    }

    // Lifts the deadline, so that the limit set for reading a request does not cut a quiet push
    // socket. The stream is moved out, so nothing may use this session's _stream afterwards; with
    // no operation left pending, the session ends by itself.
    void HandOver() {
        beast::get_lowest_layer(_stream).expires_never();
        Detail::StartSocketSession(_backend.Sockets(), std::move(_stream), std::move(_upgrade),
                                   std::move(_upgradeRecord), std::move(_token));
    }

    // The response is a member because async_write only refers to it, and it must live until the
    // write has completed.
    void Write() {
        beast::get_lowest_layer(_stream).expires_after(IdleTimeLimit);
        http::async_write(_stream, _response, [self = shared_from_this()](beast::error_code ec, std::size_t) {
            if (ec) {
                return;
            }
            if (self->_response.keep_alive()) {
                self->Read();
            } else {
                self->Close();
            }
        });
    }

    // The headers and the first `bytes` of the body now, the rest once released (or a minute later).
    void WriteHeld(std::size_t bytes) {
        // Turned into one string so that it can be cut at any byte. With 100 bytes of header and
        // bytes = 10, the first write ends at 110 and WriteRest starts there. The Content-Length
        // already states the full body, so the client knows that more will come. If bytes exceeds
        // the body, the first write sends it all.
        std::ostringstream wire;
        wire << _response;
        _wire = std::move(wire).str();
        const std::size_t headerEnd = _wire.find("\r\n\r\n");
        const std::size_t first = std::min(_wire.size(), (headerEnd == std::string::npos ? 0 : headerEnd + 4) + bytes);
        // Registered before the write, so a release that comes as the first bytes arrive is not missed.
        _backend.AddHeld([weak = std::weak_ptr<Session>(shared_from_this())] {
            // Held keeps only a weak pointer, so a session that has ended is not kept alive by it
            // and its release does nothing.
            if (auto self = weak.lock()) {
                self->_released = true;
                self->_timer.cancel();
            }
        });
        beast::get_lowest_layer(_stream).expires_never();
        asio::async_write(_stream, asio::buffer(_wire.data(), first),
                          [self = shared_from_this(), first](beast::error_code ec, std::size_t) {
                              if (ec) {
                                  return;
                              }
                              // A release during the first write finds no wait to cancel, so the
                              // flag is what carries it over to this point.
                              if (self->_released) {
                                  self->WriteRest(first);
                                  return;
                              }
                              self->_timer.expires_after(IdleTimeLimit);
                              // The error code is ignored on purpose: a cancelled wait means
                              // released and an expired one means the time is up, and both send
                              // the rest.
                              self->_timer.async_wait([self, first](beast::error_code) { self->WriteRest(first); });
                          });
    }

    // _wire is not touched between the two writes, as both send straight from its memory. The
    // connection closes afterwards, as the response headers announced.
    void WriteRest(std::size_t from) {
        asio::async_write(_stream, asio::buffer(_wire.data() + from, _wire.size() - from),
                          [self = shared_from_this()](beast::error_code ec, std::size_t) {
                              if (!ec) {
                                  self->Close();
                              }
                          });
    }

    // Sends the TLS close and waits at most five seconds for the client's. The socket is closed
    // whatever the outcome, so a client that does not answer cannot keep the session alive.
    void Close() {
        beast::get_lowest_layer(_stream).expires_after(std::chrono::seconds(5));
        _stream.async_shutdown(
            [self = shared_from_this()](beast::error_code) { beast::get_lowest_layer(self->_stream).close(); });
    }

    beast::ssl_stream<beast::tcp_stream> _stream;
    asio::steady_timer _timer;
    beast::flat_buffer _buffer;
    std::optional<http::request_parser<http::string_body>> _parser;
    http::response<http::string_body> _response;
    std::string _wire;
    bool _released = false;
    std::string _serverName;
    std::uint64_t _connection = 0;
    bool _resumed = false;
    http::request<http::string_body> _upgrade;
    BackendRequest _upgradeRecord;
    std::string _token;
    // A plain reference: Stop destroys the sessions while the Impl still exists.
    RequestDecider& _backend;
};

} // namespace

// Keeps one accept pending at a time and renews it after each connection. A failed accept is
// skipped and the next one started; only a cancelled accept or a closed acceptor ends the chain.
void TestBackend::Impl::Accept() {
    Acceptor->async_accept(*Io, [this](beast::error_code ec, tcp::socket socket) {
        if (ec == asio::error::operation_aborted || !Acceptor->is_open()) {
            return;
        }
        if (!ec) {
            std::make_shared<Session>(std::move(socket), *Tls, *this)->Start();
        }
        Accept();
    });
}

std::optional<std::string> BackendRequest::Header(std::string_view name) const {
    for (const auto& header : Headers) {
        if (beast::iequals(header.Name, name)) {
            return header.Value;
        }
    }
    return std::nullopt;
}

// "%41b" becomes "Ab". An incomplete or non-hex escape such as "%4" or "%zz" is kept as it stands,
// and '+' is not turned into a space.
std::string PercentDecode(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && Engine::HexValue(text[i + 1]) >= 0 &&
            Engine::HexValue(text[i + 2]) >= 0) {
            out += static_cast<char>(Engine::HexValue(text[i + 1]) * 16 + Engine::HexValue(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// The first pair with the name wins, and names are decoded before comparing. "a" without '=' gives
// an empty value, while an absent name gives nullopt. The view points into Query, so the request
// must outlive it.
std::optional<std::string_view> BackendRequest::RawQueryParameter(std::string_view name) const {
    std::string_view rest = Query;
    while (!rest.empty()) {
        std::size_t amp = rest.find('&');
        std::string_view pair = rest.substr(0, amp);
        rest = amp == std::string_view::npos ? std::string_view{} : rest.substr(amp + 1);
        std::size_t eq = pair.find('=');
        if (PercentDecode(pair.substr(0, eq)) == name) {
            return eq == std::string_view::npos ? std::string_view{} : pair.substr(eq + 1);
        }
    }
    return std::nullopt;
}

std::optional<std::string> BackendRequest::QueryParameter(std::string_view name) const {
    const std::optional<std::string_view> raw = RawQueryParameter(name);
    if (!raw) {
        return std::nullopt;
    }
    return PercentDecode(*raw);
}

TestBackend::TestBackend() : TestBackend(Options{}) {}

TestBackend::TestBackend(Options options) : _impl(std::make_unique<Impl>()) {
    _impl->Config = options;
}

TestBackend::~TestBackend() {
    Stop();
}

// Issues a root and a server certificate, sets up TLS, binds a free local port and starts the I/O
// thread. Does nothing when already running. The certificates are issued again on each start, so
// CaStore has to be read after it.
bool TestBackend::Start() {
    if (Running()) {
        return true;
    }
    auto fail = [](const std::string& what) {
        Engine::Log::Error("[TestBackend] cannot start: " + what);
        return false;
    };
    auto root = Engine::IssueCertificate({.CommonName = "Voidtide Test Backend Root", .CertificateAuthority = true});
    if (!root) {
        return fail("root certificate");
    }
    // BaseUrl uses the IP address, so the certificate must list it besides the name "localhost",
    // or a client that checks host names would refuse it.
    auto server = Engine::IssueCertificate(
        {.CommonName = "localhost", .DnsNames = {"localhost"}, .IpAddresses = {"127.0.0.1"}}, &*root);
    if (!server) {
        return fail("server certificate");
    }
    _impl->Root = std::move(*root);
    _impl->Server = std::move(*server);
    _impl->Store = Engine::CertificateStore::Serialize({_impl->Root.Der});

    try {
        _impl->Tls = std::make_unique<asio::ssl::context>(asio::ssl::context::tls_server);
        _impl->Tls->set_options(asio::ssl::context::default_workarounds | asio::ssl::context::no_sslv2 |
                                asio::ssl::context::no_sslv3);
        std::string chain = _impl->Server.CertificatePem;
        if (_impl->Config.SendRootInChain) {
            chain += _impl->Root.CertificatePem;
        }
        _impl->Tls->use_certificate_chain(asio::buffer(chain));
        _impl->Tls->use_private_key(asio::buffer(_impl->Server.PrivateKeyPem), asio::ssl::context::pem);

        // The 1 tells Asio that a single thread will run the context.
        _impl->Io = std::make_unique<asio::io_context>(1);
        _impl->Acceptor = std::make_unique<tcp::acceptor>(*_impl->Io);
        // Port 0 lets the system choose a free port, which is read back below once the socket is
        // bound.
        tcp::endpoint endpoint(asio::ip::make_address("127.0.0.1"), 0);
        _impl->Acceptor->open(endpoint.protocol());
        _impl->Acceptor->set_option(asio::socket_base::reuse_address(true));
        _impl->Acceptor->bind(endpoint);
        _impl->Acceptor->listen(asio::socket_base::max_listen_connections);
        _impl->BoundPort = _impl->Acceptor->local_endpoint().port();
    } catch (const std::exception& e) {
        // Puts everything back to null, so that Running is false and a later Start can try again.
        _impl->Acceptor.reset();
        _impl->Io.reset();
        _impl->Tls.reset();
        return fail(e.what());
    }
    // Must come before the thread starts: io_context::run returns at once when it has no work, and
    // the pending accept is that work.
    _impl->Accept();
    _impl->Thread = std::thread([io = _impl->Io.get()] {
        try {
            io->run();
        } catch (const std::exception& e) {
            Engine::Log::Error(std::string("[TestBackend] I/O thread stopped: ") + e.what());
        }
    });
    return true;
}

// Must not be called from a handler, because the I/O thread would then have to join itself. Does
// nothing when not running, so the destructor can call it in any case.
void TestBackend::Stop() {
    if (!_impl->Io) {
        return;
    }
    _impl->Io->stop();
    // The thread must have ended before the objects it uses are destroyed below.
    if (_impl->Thread.joinable()) {
        _impl->Thread.join();
    }
    // Destroying the context destroys the sessions its pending handlers hold.
    _impl->Acceptor.reset();
    _impl->Io.reset();
    _impl->Tls.reset();
    _impl->BoundPort = 0;
}

bool TestBackend::Running() const {
    return _impl->Io != nullptr;
}

std::uint16_t TestBackend::Port() const {
    return _impl->BoundPort;
}

std::string TestBackend::Host() const {
    return "127.0.0.1:" + std::to_string(Port());
}

std::string TestBackend::BaseUrl() const {
    return "https://" + Host();
}

std::string TestBackend::Url(std::string_view pathAndQuery) const {
    return BaseUrl() + std::string(pathAndQuery);
}

const std::vector<std::uint8_t>& TestBackend::CaStore() const {
    return _impl->Store;
}

// False before the first successful certificate issue, when the store is still empty. An error in
// opening or writing the file shows in the stream state after the flush.
bool TestBackend::WriteCaStore(const std::string& path) const {
    if (_impl->Store.empty()) {
        return false;
    }
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(_impl->Store.data()), static_cast<std::streamsize>(_impl->Store.size()));
    return static_cast<bool>(file.flush());
}

const Engine::IssuedCertificate& TestBackend::RootCertificate() const {
    return _impl->Root;
}

void TestBackend::Route(std::string method, std::string path, BackendHandler handler) {
    std::lock_guard lock(_impl->Mutex);
    // An earlier route for the same method and path stays behind it, for the requests it passes on.
    _impl->Routes.push_back({std::move(method), std::move(path), std::move(handler)});
}

void TestBackend::ClearRoutes() {
    std::lock_guard lock(_impl->Mutex);
    _impl->Routes.clear();
}

void TestBackend::InjectFault(std::string method, std::string path, BackendFault fault) {
    std::lock_guard lock(_impl->Mutex);
    _impl->Faults.push_back({std::move(method), std::move(path), fault});
}

// The list is swapped out under the lock, so each release runs once. They are posted to the I/O
// thread because they touch a session's timer and flag, which belong to that thread. When the
// backend is not running they are simply discarded.
void TestBackend::ReleaseHeldBodies() {
    std::vector<std::function<void()>> held;
    {
        std::lock_guard lock(_impl->Mutex);
        held.swap(_impl->Held);
    }
    if (_impl->Io) {
        asio::post(*_impl->Io, [held = std::move(held)] {
            for (const auto& release : held) {
                release();
            }
        });
    }
}

void TestBackend::ClearFaults() {
    std::lock_guard lock(_impl->Mutex);
    _impl->Faults.clear();
}

std::vector<BackendRequest> TestBackend::Requests() const {
    std::lock_guard lock(_impl->Mutex);
    return _impl->Log;
}

// The first call also switches on the session check for requests that name a player. Opening a
// token again gives it to the new user.
void TestBackend::OpenSession(const std::string& token, const std::string& userId) {
    std::lock_guard lock(_impl->Mutex);
    _impl->Sessions[token] = userId;
}

// Works out whose request this is from its session cookies and the player it names; nullopt when
// they contradict each other or the claim cannot stand. An empty header counts as naming nobody.
std::optional<std::string> TestBackend::Caller(const BackendRequest& request) const {
    std::optional<std::string> claimed = request.Header("X-Profile-Id");
    if (claimed && claimed->empty()) {
        claimed.reset();
    }
    std::lock_guard lock(_impl->Mutex);
    const Impl::PresentedSessions presented = _impl->SessionsOf(request);
    if (presented.Owners.size() == 1) {
        const std::string& owner = *presented.Owners.begin();
        // One owner is enough by itself: with a's session, a request naming a or nobody is a's,
        // and one naming b is nobody's.
        return !claimed || *claimed == owner ? std::optional<std::string>(owner) : std::nullopt;
    }
    // With sessions of several players only the header can decide, and it must name one of them.
    if (!presented.Owners.empty()) {
        return claimed && presented.Owners.count(*claimed) ? claimed : std::nullopt;
    }
    // Cookies were sent but none is open, so the claimed name is not accepted either.
    if (presented.Any) {
        return std::nullopt;
    }
    // Without a session of its own, a request names its player itself, unless that player signed in here.
    const bool signedIn = claimed && std::any_of(_impl->Sessions.begin(), _impl->Sessions.end(),
                                                 [&](const auto& entry) { return entry.second == *claimed; });
    return signedIn ? std::nullopt : claimed;
}

std::vector<std::string> TestBackend::Credentials() const {
    std::lock_guard lock(_impl->Mutex);
    return {_impl->Credentials.begin(), _impl->Credentials.end()};
}

// One line for each pair of entry and secret, so an entry that reveals two secrets appears twice.
// The result contains the secrets themselves and should not be logged where it would be searched
// again.
std::vector<std::string> TestBackend::LogLinesRevealing(const std::vector<Engine::LogEntry>& entries,
                                                        const std::vector<std::string>& secrets) {
    std::vector<std::string> revealing;
    for (const Engine::LogEntry& entry : entries) {
        for (const std::string& secret : secrets) {
            if (Engine::Log::Reveals(entry.Message, secret)) {
                revealing.push_back("\"" + secret + "\" in: " + entry.Message);
            }
        }
    }
    return revealing;
}

std::size_t TestBackend::RequestCount() const {
    std::lock_guard lock(_impl->Mutex);
    return _impl->Log.size();
}

TestBackend::TlsHandshakeCount TestBackend::TlsHandshakes() const {
    std::lock_guard lock(_impl->Mutex);
    return _impl->Handshakes;
}

// Also resets what RequestCount and WaitForRequests count, so a wait after it needs that many new
// requests.
void TestBackend::ClearRequests() {
    std::lock_guard lock(_impl->Mutex);
    _impl->Log.clear();
}

// Returns at once if enough requests are logged already, and false when the time runs out first. A
// request counts once recorded, so its handler may still be running when this returns.
bool TestBackend::WaitForRequests(std::size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(_impl->Mutex);
    return _impl->Recorded.wait_for(lock, timeout, [&] { return _impl->Log.size() >= count; });
}

std::string TestBackend::SocketUrl(std::string_view token) const {
    return "wss://" + Host() + std::string(SocketPath) + "?jwt=" + std::string(token);
}

// The socket calls from here on forward to the hub without taking Mutex. As the hub exists from
// construction on, they can be used before Start.
void TestBackend::SetSocketTokenCheck(std::function<bool(const std::string& token)> check) {
    _impl->Hub->SetTokenCheck(std::move(check));
}

void TestBackend::SetSocketPingInterval(double seconds) {
    _impl->Hub->SetPingInterval(seconds);
}

// The frame carries the current time in Unix milliseconds.
bool TestBackend::SendSocketPing(std::uint64_t connection) {
    auto now =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch());
    return _impl->Hub->Send(connection, Detail::PingFrame(now.count()));
}

bool TestBackend::PushSocketFrame(std::string text, std::uint64_t connection) {
    return _impl->Hub->Send(connection, std::move(text));
}

bool TestBackend::CloseSocket(int code, std::string reason, std::uint64_t connection) {
    return _impl->Hub->Close(connection, code, std::move(reason));
}

bool TestBackend::SimulateDuplicateLogin(std::uint64_t connection) {
    return _impl->Hub->DuplicateLogin(connection);
}

bool TestBackend::DropSocket(std::uint64_t connection) {
    return _impl->Hub->Drop(connection);
}

std::vector<SocketConnection> TestBackend::SocketConnections() const {
    return _impl->Hub->Connections();
}

std::size_t TestBackend::OpenSocketCount() const {
    return _impl->Hub->OpenCount();
}

std::vector<SocketFrame> TestBackend::SocketFrames() const {
    return _impl->Hub->Frames();
}

void TestBackend::ClearSocketFrames() {
    _impl->Hub->ClearFrames();
}

bool TestBackend::WaitForSocketConnections(std::size_t count, std::chrono::milliseconds timeout) const {
    return _impl->Hub->WaitForConnections(count, timeout);
}

bool TestBackend::WaitForOpenSocketCount(std::size_t count, std::chrono::milliseconds timeout) const {
    return _impl->Hub->WaitForOpenCount(count, timeout);
}

bool TestBackend::WaitForSocketFrames(std::size_t count, std::chrono::milliseconds timeout) const {
    return _impl->Hub->WaitForFrames(count, timeout);
}

} // namespace VT
