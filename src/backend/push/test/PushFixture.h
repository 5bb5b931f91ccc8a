#pragma once

#include "backend/push/WebSocketClient.h"
#include "backend/push/WebSocketConnection.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/time/Clock.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace VT::Testing {

// One connection the fake factory made, kept after the client has dropped it. The test plays the socket's
// threads: the Raise* calls put events in as the socket would.
struct FakeSocket {
    std::string Url;
    WebSocketConnectionEvents Events;
    WebSocketClientState State = WebSocketClientState::Closed;
    std::vector<std::string> Sent;
    int Connects = 0;
    int Closes = 0;
    bool Alive = true;
    // Runs inside Close(), as a socket that reports at once from within the call.
    std::function<void(FakeSocket&)> OnCloseCall;
    // Runs once, right after the next read of the state: the socket's threads moving on just after it was read.
    std::function<void(FakeSocket&)> AfterStateRead;

    void RaiseOpen() {
        State = WebSocketClientState::Open;
        Events.OnOpen();
    }
    void RaiseClose() {
        State = WebSocketClientState::Closed;
        Events.OnClose();
    }
    void RaiseMessage(std::string text) { Events.OnMessage(std::move(text)); }
    void RaiseError(std::string message) { Events.OnError(std::move(message)); }
};

class FakeConnection final : public IWebSocketConnection {
public:
    explicit FakeConnection(std::shared_ptr<FakeSocket> socket) : _socket(std::move(socket)) {}
    ~FakeConnection() override { _socket->Alive = false; }
    WebSocketClientState State() const override {
        const WebSocketClientState state = _socket->State;
        if (auto after = std::exchange(_socket->AfterStateRead, {})) {
            after(*_socket);
        }
        return state;
    }
    void Connect() override {
        ++_socket->Connects;
        _socket->State = WebSocketClientState::Connecting;
    }
    void Close() override {
        ++_socket->Closes;
        if (_socket->State == WebSocketClientState::Open || _socket->State == WebSocketClientState::Connecting) {
            _socket->State = WebSocketClientState::Closing;
        }
        if (_socket->OnCloseCall) {
            _socket->OnCloseCall(*_socket);
        }
    }
    void SendText(std::string text) override {
        if (_socket->State == WebSocketClientState::Open) {
            _socket->Sent.push_back(std::move(text));
        }
    }

private:
    std::shared_ptr<FakeSocket> _socket;
};

// A runtime on a manual clock (one frame = 0.02 s) and a push client over fake connections.
struct PushFixture : ::testing::Test {
    static constexpr double Dt = 0.02;
    std::vector<std::shared_ptr<FakeSocket>> sockets;
    std::shared_ptr<Engine::ManualClock> clock = std::make_shared<Engine::ManualClock>();
    Engine::Runtime runtime{clock};
    Engine::GameObject& object = Engine::GameObject::Create("Push");
    WebSocketClient* client = object.AddComponent<WebSocketClient>(
        [this](const std::string& url, WebSocketConnectionEvents events) -> std::unique_ptr<IWebSocketConnection> {
            auto socket = std::make_shared<FakeSocket>();
            socket->Url = url;
            socket->Events = std::move(events);
            sockets.push_back(socket);
            return std::make_unique<FakeConnection>(socket);
        });

    void Frames(int count = 1) { runtime.RunFrames(count, Dt); }

    FakeSocket& Last() { return *sockets.back(); }

    // Opens the client and lets the fake socket report the open.
    FakeSocket& OpenClient() {
        client->Open();
        Frames();
        FakeSocket& socket = Last();
        socket.RaiseOpen();
        Frames();
        return socket;
    }
};

// The "type" and "payload" of a frame the client sent, as compact JSON.
std::string Compact(const std::string& frame);

} // namespace VT::Testing
