// The push socket sessions: Beast's WebSocket server, completion handlers on the backend's I/O thread.
#include "testbackend/SocketSession.h"

#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>

#include <chrono>
#include <deque>

namespace VT::Detail {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;

constexpr auto HandshakeTimeLimit = std::chrono::seconds(30);

std::int64_t UnixMilliseconds() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

class SocketSession final : public ISocketPeer, public std::enable_shared_from_this<SocketSession> {
public:
    SocketSession(std::shared_ptr<SocketHub> hub, TlsStream stream, http::request<http::string_body> upgrade,
                  BackendRequest recorded, std::string token)
        : _hub(std::move(hub)), _ws(std::move(stream)), _pingTimer(_ws.get_executor()), _upgrade(std::move(upgrade)),
          _recorded(std::move(recorded)), _token(std::move(token)) {}

    ~SocketSession() {
        if (_id != 0) {
            _hub->RecordClosed(_id, std::nullopt, {}); // the backend stopped: no-op when already recorded
        }
    }

    void Start() {
        websocket::stream_base::timeout limits{};
        limits.handshake_timeout = HandshakeTimeLimit;
        limits.idle_timeout = websocket::stream_base::none();
        limits.keep_alive_pings = false;
        _ws.set_option(limits);
        _ws.async_accept(_upgrade, [self = shared_from_this()](beast::error_code ec) { self->OnAccepted(ec); });
    }

    void Send(std::string text) override {
        asio::post(_ws.get_executor(),
                   [self = shared_from_this(), text = std::move(text)]() mutable { self->DoSend(std::move(text)); });
    }

    void Close(int code, std::string reason) override {
        asio::post(_ws.get_executor(), [self = shared_from_this(), code, reason = std::move(reason)] {
            if (self->_ended || self->_closeQueued) {
                return;
            }
            self->_closeQueued = true;
            self->_closeReason = websocket::close_reason(static_cast<websocket::close_code>(code), reason);
            self->Pump();
        });
    }

    void Drop() override {
        asio::post(_ws.get_executor(), [self = shared_from_this()] {
            beast::error_code ignored;
            beast::get_lowest_layer(self->_ws).socket().shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
            beast::get_lowest_layer(self->_ws).close();
        });
    }

    void SetPingInterval(double seconds) override {
        asio::post(_ws.get_executor(), [self = shared_from_this(), seconds] { self->SchedulePing(seconds); });
    }

private:
    void OnAccepted(beast::error_code ec) {
        if (ec) {
            return;
        }
        _id = _hub->Register(weak_from_this(), std::move(_recorded), std::move(_token));
        _ws.control_callback([this](websocket::frame_type kind, beast::string_view) {
            _closeFrameReceived = _closeFrameReceived || kind == websocket::frame_type::close;
        });
        SchedulePing(_hub->PingInterval());
        Read();
    }

    void SchedulePing(double seconds) {
        _pingInterval = seconds > 0 ? seconds : 0;
        _pingTimer.cancel();
        if (_ended || _pingInterval == 0) {
            return;
        }
        _pingTimer.expires_after(
            std::chrono::duration_cast<asio::steady_timer::duration>(std::chrono::duration<double>(_pingInterval)));
        _pingTimer.async_wait([self = shared_from_this()](beast::error_code ec) {
            if (ec || self->_ended) {
                return;
            }
            self->DoSend(PingFrame(UnixMilliseconds()));
            self->SchedulePing(self->_pingInterval);
        });
    }

    void Read() {
        _ws.async_read(_buffer, [self = shared_from_this()](beast::error_code ec, std::size_t) { self->OnRead(ec); });
    }

    void OnRead(beast::error_code ec) {
        if (ec == asio::error::operation_aborted && _closeSent && !PeerClosed()) {
            _readAborted = true; // our close took the read over and records the end
            return;
        }
        if (ec) {
            // A teardown that fails after the close frames were exchanged still ends a closed handshake.
            EndWithClientReason(ec == websocket::error::closed || PeerClosed());
            return;
        }
        _hub->RecordReceived(_id, beast::buffers_to_string(_buffer.data()), !_ws.got_text());
        _buffer.consume(_buffer.size());
        Read();
    }

    bool PeerClosed() const { return _closeFrameReceived || _ws.reason().code != websocket::close_code::none; }

    // The client's close code (1005 when its close frame had none) when it sent one.
    void EndWithClientReason(bool closeReceived) {
        const auto& reason = _ws.reason();
        std::optional<int> code;
        if (closeReceived) {
            code = reason.code == websocket::close_code::none ? 1005 : reason.code;
        }
        End(code, closeReceived ? std::string(reason.reason.data(), reason.reason.size()) : std::string());
    }

    void End(std::optional<int> code, std::string reason) {
        if (_ended) {
            return;
        }
        _ended = true;
        _pingTimer.cancel();
        _outbox.clear();
        _hub->RecordClosed(_id, code, std::move(reason));
    }

    void DoSend(std::string text) {
        if (_ended || _closeQueued) {
            return;
        }
        // Recorded before it can reach the client, so its confirm always finds it.
        _hub->RecordSent(_id, text);
        _outbox.push_back(std::move(text));
        Pump();
    }

    void Pump() {
        if (_writing || _ended) {
            return;
        }
        if (!_outbox.empty()) {
            _writing = true;
            _inFlight = std::move(_outbox.front());
            _outbox.pop_front();
            _ws.text(true);
            _ws.async_write(asio::buffer(_inFlight), [self = shared_from_this()](beast::error_code ec, std::size_t) {
                self->_writing = false;
                if (!ec) {
                    self->Pump();
                }
            });
        } else if (_closeQueued && !_closeSent) {
            _writing = true;
            _closeSent = true;
            _ws.async_close(_closeReason, [self = shared_from_this()](beast::error_code ec) {
                self->_writing = false;
                if (!ec || self->PeerClosed() || self->_readAborted) {
                    self->EndWithClientReason(!ec || self->PeerClosed());
                } else if (ec != asio::error::operation_aborted) {
                    self->End(std::nullopt, {});
                }
            });
        }
    }

    std::shared_ptr<SocketHub> _hub;
    websocket::stream<TlsStream> _ws;
    asio::steady_timer _pingTimer;
    http::request<http::string_body> _upgrade;
    BackendRequest _recorded;
    std::string _token;
    beast::flat_buffer _buffer;
    std::uint64_t _id = 0;
    double _pingInterval = 0;
    bool _ended = false;
    std::deque<std::string> _outbox;
    std::string _inFlight;
    bool _writing = false;
    bool _closeQueued = false;
    bool _closeSent = false;
    bool _closeFrameReceived = false;
    bool _readAborted = false;
    websocket::close_reason _closeReason;
};

} // namespace

void StartSocketSession(std::shared_ptr<SocketHub> hub, TlsStream stream, http::request<http::string_body> upgrade,
                        BackendRequest recorded, std::string token) {
    std::make_shared<SocketSession>(std::move(hub), std::move(stream), std::move(upgrade), std::move(recorded),
                                    std::move(token))
        ->Start();
}

} // namespace VT::Detail
