#pragma once

#include "engine/time/MainThreadQueue.h"
#include "engine/tls/CertificateStore.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// The socket's states, numbered as platform sockets number them.
enum class WebSocketState : std::uint8_t { Connecting = 0, Open = 1, Closing = 2, Closed = 3 };

std::string_view ToString(WebSocketState state);

// Close codes (RFC 6455 section 7.4) that this layer reports of its own.
inline constexpr int WebSocketCloseNormal = 1000;
inline constexpr int WebSocketCloseNoStatus = 1005; // the peer's close frame carried no code
inline constexpr int WebSocketCloseAbnormal = 1006; // the connection ended without a close frame

struct WebSocketHeader {
    std::string Name;
    std::string Value;
};

// The socket's events. Each may be empty. Unless the socket posts them to a MainThreadQueue, they run on
// the socket's I/O thread: a handler must only hand its data on (take a lock, queue, return) and may call
// Connect, SendText and Close, which never wait for the I/O thread. An exception escaping a handler is
// logged and ignored.
struct WebSocketHandlers {
    std::function<void()> OnOpen;
    std::function<void(const std::string& text)> OnMessage; // one per text frame; binary frames are ignored
    std::function<void(const std::string& message)> OnError;
    // Once per accepted Connect, last: the peer's close code and reason, 1005 when its close frame had no code,
    // 1006 when the connection ended without one (a failed connect, a drop, a time-out, Close while connecting).
    std::function<void(int code, const std::string& reason)> OnClose;
};

// A WebSocket client connection over TLS ("wss://" only), on a worker thread of its own. The server's chain
// and host name are checked by DefaultCertificateVerifyer against the roots of the store as it is at each
// connect; the host name is also sent as SNI (not for IP addresses). The handshake sends no sub-protocol,
// cookies, user agent or origin: only the headers given to Connect.
//
// Events: OnOpen once the upgrade succeeded, then OnMessage per text frame; a failure raises OnError with the
// reason; every accepted Connect ends with exactly one OnClose, after which the state is Closed and Connect
// may be called again (also from inside OnClose). A socket error closes the connection (OnError, then OnClose
// with 1006). State() is the live state of the I/O thread; with an event queue, handlers run later and may
// see a state that has moved on.
//
// Destroying the socket drops the connection at once (no close handshake) and joins the worker; no handler
// runs after the destructor returns, and events still in the event queue are dropped. Destroying it from
// inside one of its own I/O-thread handlers is allowed: the worker then ends on its own once the handler
// returns, and is joined at process exit at the latest.
//
// Log lines carry the address with its query redacted (RedactUrlQuery): the session token travels there.
class WebSocket {
public:
    struct Settings {
        double ConnectTimeout = 15; // seconds for resolving, connecting, TLS and the upgrade together; <= 0: none
        double CloseTimeout = 5;    // seconds the peer has to finish the close handshake; <= 0: none
        // When set, events are posted here and run on the main thread when the queue is drained.
        std::shared_ptr<MainThreadQueue> EventQueue;
    };

    explicit WebSocket(std::shared_ptr<CertificateStore> rootStore);
    WebSocket(std::shared_ptr<CertificateStore> rootStore, Settings settings);
    ~WebSocket();
    WebSocket(const WebSocket&) = delete;
    WebSocket& operator=(const WebSocket&) = delete;

    // Replaces the handlers; empty handlers detach. Thread-safe. A handler already running on the I/O thread
    // finishes; queued events run the handlers current when they run.
    void SetHandlers(WebSocketHandlers handlers);

    // Starts connecting when the state is Closed; the result arrives as events. Returns false (logged, no
    // events) when the address or a header is invalid or the socket is not Closed. Headers that the
    // handshake itself sets (Host, Upgrade, Connection, Sec-WebSocket-Key/-Version/-Extensions) are refused.
    bool Connect(std::string_view url, const std::vector<WebSocketHeader>& headers = {});

    // Queues one text frame; frames go out in order. False when the socket is not Open or the text is not
    // valid UTF-8 (logged).
    bool SendText(std::string text);

    // Starts the close handshake once the frames queued before are sent (Open), or abandons the connect
    // (Connecting: OnClose with 1006). Does nothing when already Closing or Closed. Returns false (logged,
    // nothing done) when the code may not be sent (allowed: 1000-1003, 1007-1014, 3000-4999) or the reason
    // is longer than 123 bytes or not valid UTF-8.
    bool Close(int code = WebSocketCloseNormal, std::string_view reason = {});

    WebSocketState State() const;

private:
    struct Impl;
    std::shared_ptr<Impl> _impl;
};

} // namespace Engine
