// The only file of the engine that sees Beast and Asio: completion handlers on the socket's own I/O thread.
#include "engine/websocket/WebSocket.h"

#include "engine/log/Log.h"
#include "engine/text/Ascii.h"
#include "engine/tls/DefaultCertificateVerifyer.h"
#include "engine/tls/TlsContext.h"
#include "engine/websocket/WebSocketUrl.h"

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>

#include <openssl/ssl.h>
#include <openssl/x509_vfy.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>

namespace Engine {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;
using Stream = websocket::stream<beast::ssl_stream<beast::tcp_stream>>;

// A close frame is a control frame, whose payload may hold 125 bytes; the two-byte close code
// comes out of that, which leaves 123 for the reason.
constexpr std::size_t MaxCloseReasonBytes = 123;

// Decodes one sequence per round and checks the resulting code point, so overlong forms and
// surrogates are caught as well as broken bytes. Empty text is valid. SendText and Close both rely
// on it before anything reaches the I/O thread.
bool IsValidUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        std::size_t length = 0;
        std::uint32_t code = 0;
        std::uint32_t minimum = 0;
        // The leading bits give the sequence length, and the mask keeps the payload bits of the
        // lead byte. `minimum` is the smallest code point that needs that many bytes.
        if ((lead & 0xe0) == 0xc0) {
            length = 2, code = lead & 0x1f, minimum = 0x80;
        } else if ((lead & 0xf0) == 0xe0) {
            length = 3, code = lead & 0x0f, minimum = 0x800;
        } else if ((lead & 0xf8) == 0xf0) {
            length = 4, code = lead & 0x07, minimum = 0x10000;
        } else {
            // A continuation byte (0x80 to 0xbf) standing where a sequence should start, or a lead
            // of 0xf8 and above.
            return false;
        }
        // A sequence cut off by the end of the text; without this test the loop below would read
        // past it.
        if (i + length > text.size()) {
            return false;
        }
        for (std::size_t k = 1; k < length; ++k) {
            auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xc0) != 0x80) {
                return false;
            }
            // Each continuation byte adds six bits. E2 82 AC starts with code 0x2, becomes 0x82
            // after the second byte and 0x20AC after the third.
            code = (code << 6) | (next & 0x3f);
        }
        // Rejects overlong forms (C0 80 decodes to 0, below the minimum of 0x80), values past the
        // end of Unicode, and the surrogate range, which UTF-8 may not encode.
        if (code < minimum || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) {
            return false;
        }
        i += length;
    }
    return true;
}

// Codes an endpoint may put in its own close frame (RFC 6455 section 7.4 and the IANA registry).
bool IsSendableCloseCode(int code) {
    // 1005 and 1006 fall in the gap because they are only reported locally, in OnClose, and never
    // travel in a frame.
    return (code >= 1000 && code <= 1003) || (code >= 1007 && code <= 1014) || (code >= 3000 && code <= 4999);
}

bool IsTokenChar(char c) {
    // The cast matters: isalnum has undefined behaviour for a negative char, which a byte of 0x80
    // or more can be.
    return std::isalnum(static_cast<unsigned char>(c)) != 0 ||
           std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

// Why the headers cannot be sent, or empty. Values are never repeated: they may carry credentials.
std::string ValidateHeaders(const std::vector<WebSocketHeader>& headers) {
    // Compared without regard to case, so "host" is refused like "Host". Letting one of these
    // through would put a second, conflicting field beside the one the handshake writes, or
    // announce a body the request does not have.
    static constexpr std::string_view Reserved[] = {"Host",
                                                    "Upgrade",
                                                    "Connection",
                                                    "Sec-WebSocket-Key",
                                                    "Sec-WebSocket-Version",
                                                    "Sec-WebSocket-Extensions",
                                                    "Content-Length",
                                                    "Transfer-Encoding"};
    for (const auto& header : headers) {
        // all_of is true for an empty range, so the empty name needs its own test. The message
        // leaves the name out, since it may contain arbitrary bytes.
        if (header.Name.empty() || !std::all_of(header.Name.begin(), header.Name.end(), IsTokenChar)) {
            return "invalid header name";
        }
        for (std::string_view reserved : Reserved) {
            if (EqualsIgnoreCase(header.Name, reserved)) {
                return "the header \"" + header.Name + "\" is set by the handshake itself";
            }
        }
        // A CR or LF in a value would end the header line and start another one in the request.
        // Tab is allowed, and bytes from 0x80 up pass.
        if (std::any_of(header.Value.begin(), header.Value.end(), [](char c) {
                auto u = static_cast<unsigned char>(c);
                return (u < 0x20 && c != '\t') || u == 0x7f;
            })) {
            return "the value of the header \"" + header.Name + "\" contains control characters";
        }
    }
    return {};
}

asio::steady_timer::duration Duration(double seconds) {
    // The cast truncates to whole clock ticks, so fractions of a tick are lost.
    return std::chrono::duration_cast<asio::steady_timer::duration>(std::chrono::duration<double>(seconds));
}

std::string FormatSeconds(double seconds) {
    std::string text = std::to_string(seconds);
    // to_string gives six decimals: 2.5 becomes "2.500000" and then "2.5". For 100 the trimming of
    // "100.000000" stops at the point, so the zeros of the whole part stay, and the point itself
    // goes next.
    text.erase(text.find_last_not_of('0') + 1);
    if (!text.empty() && text.back() == '.') {
        text.pop_back();
    }
    return text;
}

// What the socket and its connections share; outlives both when events wait in the event queue.
struct Shared {
    std::shared_ptr<CertificateStore> Store;
    // Written by the constructor before the worker starts and only read afterwards, so it needs no
    // lock.
    WebSocket::Settings Config;
    // Moved by the calling threads (Connect, Close) and by the I/O thread. Transitions that depend
    // on the old value use compare-exchange, so that neither side overwrites a step the other has
    // just made.
    std::atomic<WebSocketState> State{WebSocketState::Closed};

    std::mutex HandlersMutex;
    std::shared_ptr<const WebSocketHandlers> Handlers; // null once the socket is destroyed
};

using EventCall = std::function<void(const WebSocketHandlers&)>;

// The pointer is copied under the lock and the call is made without it. A handler can therefore
// call SetHandlers or destroy the socket without deadlock, and the copy keeps the running function
// alive if the set is replaced meanwhile.
void Invoke(Shared& shared, const EventCall& call) {
    std::shared_ptr<const WebSocketHandlers> handlers;
    {
        std::lock_guard lock(shared.HandlersMutex);
        handlers = shared.Handlers;
    }
    if (!handlers) {
        return;
    }
    try {
        call(*handlers);
    } catch (const std::exception& e) {
        Log::Write(LogLevel::Exception, std::string("WebSocket: an event handler failed: ") + e.what());
    } catch (...) {
        Log::Write(LogLevel::Exception, "WebSocket: an event handler failed with an unknown exception");
    }
}

// Runs the handler now (I/O thread) or posts it to the event queue, where it reads the handlers as they are then.
void Raise(const std::shared_ptr<Shared>& shared, EventCall call) {
    if (shared->Config.EventQueue) {
        // The posted event holds the shared state itself, so it can still run after the socket is
        // gone; it then finds no handlers and does nothing.
        shared->Config.EventQueue->Post([shared, call = std::move(call)] { Invoke(*shared, call); });
    } else {
        Invoke(*shared, call);
    }
}

// Ends an attempt for which no Connection could be made, with the same sequence as
// Connection::Finish: Closed first, then OnError, then OnClose with 1006. Because the state is
// stored first, a handler can call Connect again at once.
void RaiseFailure(const std::shared_ptr<Shared>& shared, const std::string& logUrl, const std::string& error) {
    shared->State.store(WebSocketState::Closed);
    if (!error.empty()) {
        Log::Warning("WebSocket: " + logUrl + ": " + error);
        Raise(shared, [error](const WebSocketHandlers& h) {
            if (h.OnError) {
                h.OnError(error);
            }
        });
    }
    Raise(shared, [](const WebSocketHandlers& h) {
        if (h.OnClose) {
            h.OnClose(WebSocketCloseAbnormal, {});
        }
    });
}

// One connection attempt and its life; all of it runs on the I/O thread.
class Connection : public std::enable_shared_from_this<Connection> {
public:
    // The stream is built from the member `_tls`, not from the parameter, which has been moved
    // from by then. This depends on `_tls` being declared before `_ws`.
    Connection(asio::io_context& io, std::shared_ptr<Shared> shared, WebSocketUrl url, std::string logUrl,
               std::vector<WebSocketHeader> headers, asio::ssl::context tls)
        : _shared(std::move(shared)), _url(std::move(url)), _logUrl(std::move(logUrl)), _headers(std::move(headers)),
          _tls(std::move(tls)), _ws(io, _tls), _resolver(io), _deadline(io) {}

    void Start() {
        Log::Info("WebSocket: connecting to " + _logUrl);
        // SNI carries host names only, so it is skipped for an IP address. It must be set before
        // the TLS handshake, because it goes out in the first message.
        if (!_url.HostIsIpAddress &&
            SSL_set_tlsext_host_name(_ws.next_layer().native_handle(), _url.Host.c_str()) != 1) {
            Finish(WebSocketCloseAbnormal, {}, "the server name could not be set");
            return;
        }
        // One timer spans resolving, connecting, TLS and the upgrade; OnUpgraded cancels it. Zero
        // or less starts no timer at all.
        if (double limit = _shared->Config.ConnectTimeout; limit > 0) {
            _deadline.expires_after(Duration(limit));
            _deadline.async_wait([self = shared_from_this()](beast::error_code ec) { self->OnDeadline(ec); });
        }
        // Each completion handler captures a shared_ptr to the connection, so the object lives
        // until its pending operations have completed, even when Impl has already let go of it.
        _resolver.async_resolve(_url.Host, std::to_string(_url.Port),
                                [self = shared_from_this()](beast::error_code ec, tcp::resolver::results_type found) {
                                    self->OnResolved(ec, std::move(found));
                                });
    }

    void Send(std::string text) {
        // SendText checks the state on the caller's thread, and the connection may have ended or
        // begun closing before the posted call runs. Such text is dropped here, which also keeps
        // text from being queued behind a close.
        if (_phase != Phase::Open || _closeQueued) {
            return;
        }
        _outbox.push_back(std::move(text));
        Pump();
    }

    void RequestClose(int code, const std::string& reason) {
        if (_phase == Phase::Done) {
            return;
        }
        if (_phase == Phase::Connecting) {
            // No close handshake is possible before the upgrade. The reason is recorded first and
            // the pending step is then cancelled; its handler sees the reason and ends the attempt
            // through FailConnect.
            _abort = Abort::Closed;
            Teardown();
            return;
        }
        if (_closeQueued) {
            return;
        }
        // From here Send refuses new text, while frames already in the outbox still go out before
        // the close frame. A second request returns above, so the first code and reason stand.
        _closeQueued = true;
        _closeReason = websocket::close_reason(static_cast<websocket::close_code>(code), reason);
        Pump();
    }

private:
    enum class Phase : std::uint8_t { Connecting, Open, Done };
    enum class Abort : std::uint8_t { None, Timeout, Closed };

    void OnDeadline(beast::error_code ec) {
        // A cancelled timer arrives with an error. The phase test covers one that had already
        // expired, with its handler queued, when the upgrade succeeded.
        if (ec || _phase != Phase::Connecting) {
            return;
        }
        _abort = Abort::Timeout;
        Teardown();
    }

    // Cancels whatever is pending; the handlers see the abort reason.
    void Teardown() {
        // The connect steps run one after another, so only one is pending: the resolver's cancel
        // reaches the lookup, and closing the TCP stream reaches the rest. The step completes with
        // an error, and its handler finishes the attempt.
        _resolver.cancel();
        beast::get_lowest_layer(_ws).close();
    }

    // Ends a connect step that failed or was abandoned.
    void FailConnect(std::string reason) {
        // A cancelled step reports only a generic abort, so the recorded cause replaces its text.
        // An empty reason tells Finish to skip OnError, so a connect given up by Close yields
        // OnClose with 1006 alone.
        if (_abort == Abort::Timeout) {
            reason = "connect timed out after " + FormatSeconds(_shared->Config.ConnectTimeout) + " s";
        } else if (_abort == Abort::Closed) {
            reason.clear();
        }
        Finish(WebSocketCloseAbnormal, {}, std::move(reason));
    }

    // The abort is tested besides the error because a step may already have succeeded, with its
    // handler queued, when Teardown ran. Without it the attempt would go on to the next step.
    bool Stopped(beast::error_code ec) const { return ec || _abort != Abort::None; }

    void OnResolved(beast::error_code ec, tcp::resolver::results_type found) {
        if (_phase == Phase::Done) {
            return;
        }
        if (Stopped(ec)) {
            FailConnect("cannot resolve the host: " + ec.message());
            return;
        }
        // Tries the resolved endpoints in turn until one accepts, all within the one connect
        // deadline.
        beast::get_lowest_layer(_ws).async_connect(
            found, [self = shared_from_this()](beast::error_code connectError, const tcp::endpoint&) {
                self->OnConnected(connectError);
            });
    }

    void OnConnected(beast::error_code ec) {
        if (_phase == Phase::Done) {
            return;
        }
        if (Stopped(ec)) {
            FailConnect("cannot connect: " + ec.message());
            return;
        }
        _ws.next_layer().async_handshake(
            asio::ssl::stream_base::client,
            [self = shared_from_this()](beast::error_code handshakeError) { self->OnTlsHandshake(handshakeError); });
    }

    void OnTlsHandshake(beast::error_code ec) {
        if (_phase == Phase::Done) {
            return;
        }
        if (Stopped(ec)) {
            // Tells a rejected certificate from other handshake failures, whose own error text is
            // kept. FailConnect still replaces either text after a time-out or Close.
            bool untrusted = SSL_get_verify_result(_ws.next_layer().native_handle()) != X509_V_OK;
            FailConnect(untrusted ? "TLS handshake failed: the server's certificate is not trusted"
                                  : "TLS handshake failed: " + ec.message());
            return;
        }
        // The decorator runs when the upgrade request is built, so it must be set before
        // async_handshake. insert adds a field rather than replacing one, so a name given twice is
        // sent twice.
        _ws.set_option(websocket::stream_base::decorator([headers = _headers](websocket::request_type& request) {
            for (const auto& header : headers) {
                request.insert(header.Name, header.Value);
            }
        }));
        _ws.async_handshake(
            _upgradeResponse, _url.HostHeader(), _url.Target,
            [self = shared_from_this()](beast::error_code upgradeError) { self->OnUpgraded(upgradeError); });
    }

    void OnUpgraded(beast::error_code ec) {
        if (_phase == Phase::Done) {
            return;
        }
        if (Stopped(ec)) {
            // The response was received and parsed in this case, so its status can be reported,
            // for example "HTTP 403 Forbidden". For other errors it may be empty.
            if (ec == websocket::error::upgrade_declined) {
                FailConnect("the server refused the upgrade: HTTP " + std::to_string(_upgradeResponse.result_int()) +
                            " " + std::string(_upgradeResponse.reason()));
            } else {
                FailConnect("the upgrade failed: " + ec.message());
            }
            return;
        }
        // The connect limit ends here; from now on only the stream's own time-outs set below
        // apply.
        _deadline.cancel();
        _phase = Phase::Open;

        websocket::stream_base::timeout limits{};
        double closeLimit = _shared->Config.CloseTimeout;
        // Beast applies handshake_timeout to the closing handshake too. The upgrade is already
        // over, so here it limits only the close, 5 seconds by default.
        limits.handshake_timeout = closeLimit > 0 ? Duration(closeLimit) : websocket::stream_base::none();
        // A quiet connection is never dropped for being idle, so the only time-out a read can
        // report later belongs to the close handshake.
        limits.idle_timeout = websocket::stream_base::none();
        limits.keep_alive_pings = false;
        _ws.set_option(limits);
        // Beast calls this while it reads the peer's close frame, before it answers and tears down.
        _ws.control_callback([this](websocket::frame_type kind, beast::string_view) {
            // Pings and pongs arrive here too and need nothing. The exchange succeeds only from
            // Open, so a Closing set by Close() stays; once it succeeds, SendText refuses further
            // text.
            if (kind == websocket::frame_type::close) {
                _closeFrameReceived = true;
                auto open = WebSocketState::Open;
                _shared->State.compare_exchange_strong(open, WebSocketState::Closing);
            }
        });
        // This only starts the read. Its completion cannot run before the current handler returns,
        // so OnOpen is still raised ahead of the first OnMessage.
        Read();

        // Close() while connecting has already moved the state on; its request follows in the queue.
        auto connecting = WebSocketState::Connecting;
        // If Close() got in first, the state is already Closing and OnOpen is not raised. The
        // queued RequestClose then finds the phase Open and performs a normal close handshake.
        if (_shared->State.compare_exchange_strong(connecting, WebSocketState::Open)) {
            Log::Info("WebSocket: open " + _logUrl);
            Raise(_shared, [](const WebSocketHandlers& h) {
                if (h.OnOpen) {
                    h.OnOpen();
                }
            });
        }
    }

    void Read() {
        // Reads one whole message, however many frames it has. A read is kept pending for the life
        // of the connection because Beast handles pings and the peer's close frame only while
        // reading.
        _ws.async_read(_buffer, [self = shared_from_this()](beast::error_code ec, std::size_t) { self->OnRead(ec); });
    }

    void OnRead(beast::error_code ec) {
        if (_phase == Phase::Done) {
            return;
        }
        // Once the close frames are exchanged, a failing TLS shutdown or TCP teardown changes nothing.
        if (ec == websocket::error::closed || (ec && PeerClosed())) {
            FinishWithPeerReason();
            return;
        }
        if (ec == asio::error::operation_aborted && _closeSent) {
            // Without an end reported here, OnCloseSent must know that no read is left to do it;
            // this flag tells it.
            _readAborted = true; // our close took the read over and reports the end
            return;
        }
        if (ec) {
            Finish(WebSocketCloseAbnormal, {},
                   ec == beast::error::timeout ? "the close handshake timed out" : "connection lost: " + ec.message());
            return;
        }
        if (_ws.got_text()) {
            std::string text = beast::buffers_to_string(_buffer.data());
            // async_read appends to the buffer, so without this the next message would begin with
            // the old one. The text has been copied out by now.
            _buffer.consume(_buffer.size());
            Raise(_shared, [text = std::move(text)](const WebSocketHandlers& h) {
                if (h.OnMessage) {
                    h.OnMessage(text);
                }
            });
        } else {
            // Binary messages raise no event, but their bytes must be removed just the same.
            _buffer.consume(_buffer.size());
        }
        Read();
    }

    // One write at a time: text frames in order, then the close frame once they are out.
    void Pump() {
        // Called after each change that may allow a write: new text, a close request, a finished
        // write. With "a", "b" and a close queued, "a" goes out first, OnWritten returns here for
        // "b", and the next return sends the close frame.
        if (_writing || _phase != Phase::Open) {
            return;
        }
        if (!_outbox.empty()) {
            _writing = true;
            // Moved out of the queue because the asio buffer only points at the bytes; the member
            // keeps them in place until OnWritten.
            _inFlight = std::move(_outbox.front());
            _outbox.pop_front();
            _ws.text(true);
            _ws.async_write(asio::buffer(_inFlight),
                            [self = shared_from_this()](beast::error_code ec, std::size_t) { self->OnWritten(ec); });
        } else if (_closeQueued && !_closeSent) {
            _writing = true;
            // Set before the call so that OnRead can tell a read aborted by our own close from a
            // lost connection. It is never reset, so the close is started once.
            _closeSent = true;
            _ws.async_close(_closeReason, [self = shared_from_this()](beast::error_code ec) { self->OnCloseSent(ec); });
        }
    }

    void OnWritten(beast::error_code ec) {
        // Cleared before any return, since the write is over whatever its result.
        _writing = false;
        if (_phase == Phase::Done) {
            return;
        }
        // A write that fails because the peer closed or the read side failed is reported by the read.
        if (ec && ec != asio::error::operation_aborted && ec != websocket::error::closed) {
            Finish(WebSocketCloseAbnormal, {}, "sending failed: " + ec.message());
            return;
        }
        Pump();
    }

    void OnCloseSent(beast::error_code ec) {
        _writing = false;
        if (_phase == Phase::Done) {
            return;
        }
        // Besides plain success, the close counts as complete when the peer's frame is known to
        // have arrived, even if the TLS or TCP shutdown then failed. When both the close and the
        // read were aborted, no other handler would end the attempt, so it ends here.
        if (!ec || PeerClosed() || (ec == asio::error::operation_aborted && _readAborted)) {
            FinishWithPeerReason();
            return;
        }
        if (ec == asio::error::operation_aborted) {
            return; // the pending read received the peer's close frame and reports it
        }
        Finish(WebSocketCloseAbnormal, {},
               ec == beast::error::timeout ? "the close handshake timed out" : "closing failed: " + ec.message());
    }

    // The peer's close frame has arrived, through the read (control callback) or through our close.
    bool PeerClosed() const { return _closeFrameReceived || _ws.reason().code != websocket::close_code::none; }

    void FinishWithPeerReason() {
        const websocket::close_reason& reason = _ws.reason();
        // A close frame without a code leaves `none`, reported as 1005. A peer that sends 1001
        // with "bye" produces OnClose(1001, "bye").
        int code = reason.code == websocket::close_code::none ? WebSocketCloseNoStatus : reason.code;
        Finish(code, std::string(reason.reason.data(), reason.reason.size()), {});
    }

    // The one end of every attempt: the state becomes Closed, then OnError (when failed) and OnClose.
    void Finish(int code, std::string reason, std::string error) {
        // Several handlers can reach this point for the same connection; the first one wins, which
        // keeps OnClose to one call per attempt.
        if (_phase == Phase::Done) {
            return;
        }
        // Set before anything is cancelled: the handlers of the cancelled operations run later,
        // see Done and return without reporting a second failure.
        _phase = Phase::Done;
        _deadline.cancel();
        _resolver.cancel();
        beast::get_lowest_layer(_ws).close();
        _outbox.clear();
        // Stored before the events are raised, so Connect succeeds from inside OnError or OnClose.
        // Its work is posted and starts only after this handler has returned.
        _shared->State.store(WebSocketState::Closed);
        if (!error.empty()) {
            Log::Warning("WebSocket: " + _logUrl + ": " + error);
            Raise(_shared, [error](const WebSocketHandlers& h) {
                if (h.OnError) {
                    h.OnError(error);
                }
            });
        }
        Log::Info("WebSocket: closed " + _logUrl + " (" + std::to_string(code) + (reason.empty() ? "" : " ") + reason +
                  ")");
        Raise(_shared, [code, reason = std::move(reason)](const WebSocketHandlers& h) {
            if (h.OnClose) {
                h.OnClose(code, reason);
            }
        });
    }

    std::shared_ptr<Shared> _shared;
    WebSocketUrl _url;
    // The address with its query redacted; log lines use this one, never `_url`.
    std::string _logUrl;
    std::vector<WebSocketHeader> _headers;
    asio::ssl::context _tls; // before the stream, which refers to it
    Stream _ws;
    tcp::resolver _resolver;
    asio::steady_timer _deadline;
    websocket::response_type _upgradeResponse;
    beast::flat_buffer _buffer;

    Phase _phase = Phase::Connecting;
    Abort _abort = Abort::None;
    // Texts waiting for their turn. Finish discards whatever is still here.
    std::deque<std::string> _outbox;
    std::string _inFlight; // the frame being written; its buffer must stay alive until the write ends
    // True while a text frame or the close is under way; Pump starts nothing else until it is
    // cleared.
    bool _writing = false;
    bool _closeQueued = false;
    bool _closeSent = false;
    bool _closeFrameReceived = false;
    bool _readAborted = false;
    websocket::close_reason _closeReason;
};

// Workers of sockets destroyed from their own handlers. Such a worker cannot be joined by its socket, yet it must
// not run on into the process's exit: its thread-exit work (OpenSSL frees its per-thread state there) would race
// the static teardown. Finished workers are joined when the next one is handed over, the rest at exit, before
// the libraries registered earlier (OpenSSL) clean up. Never destroyed, so a hand-over during exit stays valid.
class OrphanedWorkers {
public:
    static OrphanedWorkers& Instance() {
        // The initialiser runs once even when threads race for it, so the exit handler is
        // registered once, at the first hand-over. Exit handlers run in reverse order, which puts
        // this one ahead of those registered before.
        static OrphanedWorkers* instance = [] {
            auto* created = new OrphanedWorkers;
            std::atexit([] { Instance().JoinAll(); });
            return created;
        }();
        return *instance;
    }

    // `finished` is set by the worker once it has released everything it holds.
    void Adopt(std::thread worker, std::shared_ptr<const std::atomic<bool>> finished) {
        // Finished threads are collected under the lock and joined after it is released, so other
        // callers do not wait for a join.
        std::vector<std::thread> done;
        {
            std::lock_guard lock(_mutex);
            if (_exiting) {
                worker.detach(); // the process is ending and nobody is left to join it
                return;
            }
            // Moves the entries still running to the front. The worker handed over is the calling
            // thread itself; it is added only after this step, so it can never be asked to join
            // itself.
            auto end = std::partition(_workers.begin(), _workers.end(),
                                      [](const Entry& entry) { return !entry.Finished->load(); });
            for (auto it = end; it != _workers.end(); ++it) {
                done.push_back(std::move(it->Worker));
            }
            // These entries were moved from and hold no thread any more; destroying a joinable
            // std::thread would terminate the process.
            _workers.erase(end, _workers.end());
            _workers.push_back({std::move(worker), std::move(finished)});
        }
        for (auto& thread : done) {
            thread.join(); // only the thread's own exit is left
        }
    }

private:
    struct Entry {
        std::thread Worker;
        std::shared_ptr<const std::atomic<bool>> Finished;
    };

    void JoinAll() {
        std::vector<Entry> workers;
        {
            std::lock_guard lock(_mutex);
            // The list is taken and the lock released before joining. A worker being waited for
            // may itself destroy a socket and call Adopt, which then gets the lock and detaches
            // instead of deadlocking.
            _exiting = true;
            workers.swap(_workers);
        }
        for (auto& entry : workers) {
            entry.Worker.join();
        }
    }

    std::mutex _mutex;
    std::vector<Entry> _workers;
    bool _exiting = false;
};

} // namespace

struct WebSocket::Impl {
    std::shared_ptr<Shared> Core = std::make_shared<Shared>();
    // The hint of 1 says that a single thread runs this context. All Connection code relies on
    // that and uses no locks of its own.
    asio::io_context Io{1};
    // Keeps run() from returning while nothing is pending, such as before the first Connect and
    // between connections.
    asio::executor_work_guard<asio::io_context::executor_type> Work{Io.get_executor()};
    std::shared_ptr<Connection> Current; // I/O thread only; declared after Io so it goes first
    std::thread Thread;
    std::shared_ptr<std::atomic<bool>> WorkerFinished = std::make_shared<std::atomic<bool>>(false);

    // I/O thread: makes and starts a connection, or reports why it cannot be made.
    void StartConnection(WebSocketUrl url, std::string logUrl, std::vector<WebSocketHeader> headers) {
        // Connect is accepted only from Closed, so the previous connection has already finished.
        // If the set-up below fails, this stays null and posted sends and closes skip it.
        Current.reset();
        try {
            // A fresh context for each attempt, so that changes in the certificate store take
            // effect at the next connect.
            asio::ssl::context tls(asio::ssl::context::tls_client);
            // Before the stream exists: a connection takes its verify settings from the context when made.
            if (!InstallCertificateVerifier(tls.native_handle(), DefaultCertificateVerifyer::Create(Core->Store.get()),
                                            url.Host)) {
                RaiseFailure(Core, logUrl, "the TLS context could not be configured");
                return;
            }
            // `logUrl` is copied, unlike the other arguments, because the catch block still needs
            // it.
            Current =
                std::make_shared<Connection>(Io, Core, std::move(url), logUrl, std::move(headers), std::move(tls));
        } catch (const std::exception& e) {
            RaiseFailure(Core, logUrl, std::string("the connection could not be set up: ") + e.what());
            return;
        }
        Current->Start();
    }
};

std::string_view ToString(WebSocketState state) {
    switch (state) {
    case WebSocketState::Connecting:
        return "Connecting";
    case WebSocketState::Open:
        return "Open";
    case WebSocketState::Closing:
        return "Closing";
    case WebSocketState::Closed:
        return "Closed";
    }
    return "Unknown";
}

WebSocket::WebSocket(std::shared_ptr<CertificateStore> rootStore) : WebSocket(std::move(rootStore), Settings{}) {}

WebSocket::WebSocket(std::shared_ptr<CertificateStore> rootStore, Settings settings) : _impl(std::make_shared<Impl>()) {
    // Both must be in place before the thread starts; starting it makes them visible to the worker
    // without a lock.
    _impl->Core->Store = std::move(rootStore);
    _impl->Core->Config = std::move(settings);
    // The worker holds the state too, so a socket destroyed from its own handler is freed when the worker ends:
    // on this thread, pending handlers and all.
    _impl->Thread = std::thread([impl = _impl, finished = _impl->WorkerFinished]() mutable {
        // An exception from a handler leaves run(), but the context is not stopped, so calling
        // run() again continues with the remaining work. The loop ends when run() returns
        // normally, after the destructor has stopped the context.
        while (true) {
            try {
                impl->Io.run();
                break;
            } catch (const std::exception& e) {
                Log::Write(LogLevel::Exception, std::string("WebSocket: I/O handler failed: ") + e.what());
            }
        }
        // Released before the flag is set, so a true flag means only the thread's own exit is
        // left. The flag is captured separately because Impl may be destroyed by this very reset.
        impl.reset();
        finished->store(true);
    });
}

WebSocket::~WebSocket() {
    {
        std::lock_guard lock(_impl->Core->HandlersMutex);
        _impl->Core->Handlers.reset();
    }
    // The handlers are gone, so a handler that still raises an event finds nobody; pending work is dropped
    // with the context.
    _impl->Work.reset();
    // Releasing the work guard is not enough, since a pending read would keep run() going. stop()
    // makes it return after the handler now running.
    _impl->Io.stop();
    // True when one of the socket's own handlers destroys it. A thread cannot join itself, so the
    // thread object is handed on.
    if (_impl->Thread.get_id() == std::this_thread::get_id()) {
        OrphanedWorkers::Instance().Adopt(std::move(_impl->Thread), _impl->WorkerFinished);
    } else if (_impl->Thread.joinable()) {
        _impl->Thread.join();
    }
}

void WebSocket::SetHandlers(WebSocketHandlers handlers) {
    // The set is replaced as a whole and never changed in place, so an event sees either all the
    // old handlers or all the new ones.
    auto shared = std::make_shared<const WebSocketHandlers>(std::move(handlers));
    std::lock_guard lock(_impl->Core->HandlersMutex);
    _impl->Core->Handlers = std::move(shared);
}

bool WebSocket::Connect(std::string_view url, const std::vector<WebSocketHeader>& headers) {
    std::string reason;
    auto parsed = ParseWebSocketUrl(url, &reason);
    if (!parsed) {
        Log::Error("WebSocket: cannot connect: " + reason);
        return false;
    }
    std::string logUrl = RedactUrlQuery(url);
    if (reason = ValidateHeaders(headers); !reason.empty()) {
        Log::Error("WebSocket: cannot connect to " + logUrl + ": " + reason);
        return false;
    }
    auto closed = WebSocketState::Closed;
    // The state is claimed before the work is posted, so of two simultaneous calls only one gets
    // through. On failure the exchange writes the actual state into `closed`, which is what the
    // log line prints.
    if (!_impl->Core->State.compare_exchange_strong(closed, WebSocketState::Connecting)) {
        Log::Error("WebSocket: cannot connect to " + logUrl + ": the socket is " + std::string(ToString(closed)));
        return false;
    }
    // The task holds a plain pointer: a shared_ptr to Impl stored in the context that Impl owns
    // would be a cycle. The worker's own reference keeps Impl alive while tasks run. The headers
    // are copied, as the caller's vector may be gone by then.
    asio::post(_impl->Io,
               [impl = _impl.get(), url = std::move(*parsed), logUrl = std::move(logUrl), headers]() mutable {
                   impl->StartConnection(std::move(url), std::move(logUrl), std::move(headers));
               });
    return true;
}

bool WebSocket::SendText(std::string text) {
    // Tested before the state, so bad text is logged even on a closed socket. A peer that receives
    // invalid UTF-8 in a text frame has to fail the whole connection.
    if (!IsValidUtf8(text)) {
        Log::Error("WebSocket: refused to send a text frame that is not valid UTF-8");
        return false;
    }
    if (State() != WebSocketState::Open) {
        return false;
    }
    // Tasks posted by one thread run in that order on the single I/O thread, which keeps frames in
    // sequence. A result of true means queued, not delivered.
    asio::post(_impl->Io, [impl = _impl.get(), text = std::move(text)]() mutable {
        if (impl->Current) {
            impl->Current->Send(std::move(text));
        }
    });
    return true;
}

bool WebSocket::Close(int code, std::string_view reason) {
    if (!IsSendableCloseCode(code)) {
        Log::Error("WebSocket: refused to close with the code " + std::to_string(code));
        return false;
    }
    // The limit counts bytes, not characters: 62 two-byte characters make 124 bytes and are
    // refused.
    if (reason.size() > MaxCloseReasonBytes || !IsValidUtf8(reason)) {
        Log::Error("WebSocket: refused a close reason that is longer than 123 bytes or not valid UTF-8");
        return false;
    }
    auto& state = _impl->Core->State;
    auto current = state.load();
    while (current == WebSocketState::Connecting || current == WebSocketState::Open) {
        // The weak exchange may fail without cause, or because the I/O thread has just moved
        // Connecting to Open. Either way `current` is reloaded and the loop tests it again. Only
        // the call that makes the change posts a request, so repeated calls send one close.
        if (state.compare_exchange_weak(current, WebSocketState::Closing)) {
            asio::post(_impl->Io, [impl = _impl.get(), code, reason = std::string(reason)] {
                if (impl->Current) {
                    impl->Current->RequestClose(code, reason);
                }
            });
            break;
        }
    }
    // Also reached when the socket was already Closing or Closed, which counts as success.
    return true;
}

WebSocketState WebSocket::State() const {
    return _impl->Core->State.load();
}

} // namespace Engine
