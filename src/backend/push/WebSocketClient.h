#pragma once

#include "backend/client/IDefaultEndpoint.h"
#include "backend/push/WebSocketConnection.h"
#include "core/observables/ObservableValue.h"
#include "data/json/Envelopes.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/reflect/HandlerList.h"
#include "engine/reflect/Reflect.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/TaskScheduler.h"

#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace VT {

VT_ENUM(WebSocketClientState, None, Connecting, Open, Closing, Closed);

struct WebSocketParameter {
    std::string Key;
    std::string Value;
};

class IWebSocketClient {
public:
    virtual ~IWebSocketClient() = default;
    virtual IReadOnlyObservable<WebSocketClientState>& State() = 0;
    virtual void Open() = 0;
    virtual void Close() = 0;
};

// The push channel's socket: builds the address, opens and closes the connection as tasks, hands the
// socket's events to the main thread through three locked queues, answers every frame and closes the
// connection when no ping came for the ping time-out.
class WebSocketClient : public Engine::MonoBehaviour, public IWebSocketClient, public IDefaultEndpoint {
    VT_REFLECTABLE(WebSocketClient);

public:
    explicit WebSocketClient(WebSocketConnectionFactory factory);
    ~WebSocketClient() override;

    std::string Route = "wss://{0}/client";
    float PingTimeout = 15;
    std::vector<WebSocketParameter> Parameters;
    std::string DefaultEndpoint;
    bool WasOpenedForFirstTime = false;

    Engine::Event<void(const std::string& type, const std::string& frame)> OnMessageReceived;
    Engine::Event<void()> OnConnectionOpened;
    Engine::Event<void()> OnConnectionError;
    Engine::Event<void()> OnConnectionClosed;

    // Pushed by the endpoint holder.
    void SetDefaultEndpoint(std::string endpoint) override { DefaultEndpoint = std::move(endpoint); }

    IReadOnlyObservable<WebSocketClientState>& State() override { return _state; }
    void Open() override;
    void Close() override;

    // The address from Route, DefaultEndpoint and Parameters (written as given: the peer reads the token
    // unescaped). It carries the session token: never log it.
    std::string Address() const;

    // Sends {"type": type, "payload": payload} when a connection exists; otherwise drops it.
    template <class T> void Send(std::string_view type, const T& payload) {
        if (!_connection) {
            return;
        }
        Packet<T> packet;
        packet.type = std::string(type);
        packet.payload = payload;
        auto text = JsonSerializationExtension::Serialize(packet);
        if (!text) {
            KLogger::LogError("[WebSocket] - cannot write a \"" + packet.type + "\" frame: " + text.Error());
            return;
        }
        _connection->SendText(std::move(text).Value());
    }
    void SendPong();
    void SendConfirm(const std::string& text);
    void SendFlush();

    bool HasConnection() const { return _connection != nullptr; }

protected:
    void Update() override;
    void OnDestroy() override;

private:
    template <class Item> struct LockedQueue {
        std::mutex Mutex;
        std::deque<Item> Items;
        void Put(Item item) {
            std::lock_guard lock(Mutex);
            Items.push_back(std::move(item));
        }
        // Everything queued, taken under the lock; listeners then run without it.
        std::deque<Item> TakeAll() {
            std::lock_guard lock(Mutex);
            return std::exchange(Items, {});
        }
        // Puts items that were taken but not handled back in front, in their order.
        void PutBack(std::deque<Item> rest) {
            std::lock_guard lock(Mutex);
            Items.insert(Items.begin(), std::make_move_iterator(rest.begin()), std::make_move_iterator(rest.end()));
        }
    };

    void CreateConnection();
    void DestroyConnection();
    void StartPingTimer();
    void StopPingTimer();
    Engine::Task<> OpenTask();
    Engine::Task<> CloseTask();
    Engine::Task<> PingTimer();
    void DrainOpenQueue();
    void DrainErrorQueue();
    void DrainMessageQueue();

    WebSocketConnectionFactory _factory;
    ObservableValue<WebSocketClientState> _state{WebSocketClientState::None};
    bool _connectionDropped = false;
    // The queues are shared with the connection's event handlers, so a late event after the client is gone
    // has somewhere harmless to go.
    struct Queues {
        LockedQueue<bool> Open;
        LockedQueue<std::string> Errors;
        LockedQueue<std::string> Messages;
    };
    std::shared_ptr<Queues> _queues = std::make_shared<Queues>();
    std::unique_ptr<IWebSocketConnection> _connection;
    Engine::TaskHandle _pingTimer;
    Engine::TaskHandle _openTask;
    Engine::TaskHandle _closeTask;
};

} // namespace VT
