/*
 * Adapts the engine's WebSocket to the small connection interface of the push client. The
 * constructor hands the event handlers to the socket, and Connect, Close and SendText then pass
 * through to it. The factory at the end gives each connection the same root store.
 */
#include "backend/push/WebSocketConnection.h"

#include "engine/tls/CertificateStore.h"
#include "engine/websocket/WebSocket.h"

#include <utility>

namespace VT {

const char* ToString(WebSocketClientState state) {
    switch (state) {
    case WebSocketClientState::None:
        return "None";
    case WebSocketClientState::Connecting:
        return "Connecting";
    case WebSocketClientState::Open:
        return "Open";
    case WebSocketClientState::Closing:
        return "Closing";
    case WebSocketClientState::Closed:
        return "Closed";
    }
    // Reached only by a number outside the enum, which the cast in State() does not rule out.
    return "Unknown";
}

namespace {

class EngineWebSocketConnection final : public IWebSocketConnection {
public:
    EngineWebSocketConnection(std::shared_ptr<Engine::CertificateStore> rootStore, std::string url,
                              WebSocketConnectionEvents events)
        : _url(std::move(url)), _socket(std::move(rootStore)) {
        Engine::WebSocketHandlers handlers;
        handlers.OnOpen = std::move(events.OnOpen);
        // Kept as a member because Connect calls it too; the socket's handler gets its own copy
        // and drops the close code and reason.
        _onClose = std::move(events.OnClose);
        if (_onClose) {
            handlers.OnClose = [onClose = _onClose](int, const std::string&) { onClose(); };
        }
        handlers.OnError = std::move(events.OnError);
        handlers.OnMessage = std::move(events.OnMessage);
        _socket.SetHandlers(std::move(handlers));
    }

    WebSocketClientState State() const override {
        // Relies on both enums using the same numbers, so a change to either must be made in both.
        return static_cast<WebSocketClientState>(static_cast<int>(_socket.State()));
    }

    void Connect() override {
        // A refused address raises no events: report the close ourselves, or the client would keep a
        // connection that never ends.
        if (!_socket.Connect(_url) && _onClose) {
            _onClose();
        }
    }

    void Close() override { _socket.Close(); }

    void SendText(std::string text) override {
        if (_socket.State() == Engine::WebSocketState::Open) {
            _socket.SendText(std::move(text));
        }
    }

private:
    std::string _url;
    std::function<void()> _onClose;
    // Declared last and therefore destroyed first, while the other members still exist.
    Engine::WebSocket _socket;
};

} // namespace

WebSocketConnectionFactory MakeWebSocketConnectionFactory(std::shared_ptr<Engine::CertificateStore> rootStore) {
    // The lambda shares ownership of the store, which thus lives at least as long as the factory.
    return [rootStore = std::move(rootStore)](const std::string& url, WebSocketConnectionEvents events) {
        return std::make_unique<EngineWebSocketConnection>(rootStore, url, std::move(events));
    };
}

} // namespace VT
