#pragma once

#include <functional>
#include <memory>
#include <string>

namespace Engine {
class CertificateStore;
}

namespace VT {

// The socket's state, numbered as the platform numbers it; None before the first connection.
enum class WebSocketClientState : int { None = -1, Connecting = 0, Open = 1, Closing = 2, Closed = 3 };

const char* ToString(WebSocketClientState state);

// What the push client needs of one socket connection. The events may run on any thread; they only hand
// their data on. `Connect` and `Close` never wait for the socket's thread.
class IWebSocketConnection {
public:
    virtual ~IWebSocketConnection() = default;
    virtual WebSocketClientState State() const = 0;
    virtual void Connect() = 0;
    virtual void Close() = 0;
    // Drops the frame when the connection is not open.
    virtual void SendText(std::string text) = 0;
};

struct WebSocketConnectionEvents {
    std::function<void()> OnOpen;
    std::function<void()> OnClose;
    std::function<void(std::string message)> OnError;
    std::function<void(std::string text)> OnMessage;
};

// Makes a connection to the address, not yet connecting. Destroying it detaches the events: none runs after
// its destructor returns.
using WebSocketConnectionFactory =
    std::function<std::unique_ptr<IWebSocketConnection>(const std::string& url, WebSocketConnectionEvents events)>;

// Real connections over TLS, the server checked against the roots of the store.
WebSocketConnectionFactory MakeWebSocketConnectionFactory(std::shared_ptr<Engine::CertificateStore> rootStore);

} // namespace VT
