/*
 * Keeps at most one push connection and moves its events to the main thread. The socket's handlers
 * only put entries into shared queues; Update publishes the socket's state, then drains opens and
 * closes, errors and messages, in that order. Open and Close merely start tasks, which wait for
 * _connection to become null; draining a close entry brings that about, so they depend on Update
 * running. A message goes to the listeners first and is confirmed afterwards.
 */
#include "backend/push/WebSocketClient.h"

#include "core/util/KLogger.h"
#include "data/messages/TransportPayloads.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/tasks/WaitUntil.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/time/Time.h"
#include "engine/tls/Md5.h"

#include <exception>
#include <stdexcept>
#include <utility>

namespace VT {

namespace {
// Limits only OpenTask's wait: when it runs out, the connection is kept and may still open, but a
// further Open() is no longer ignored and replaces it.
constexpr double OpenWaitSeconds = 3;
}

VT_DESCRIBE(WebSocketClient) {
    VT_FIELD(OnMessageReceived);
    VT_FIELD(OnConnectionOpened);
    VT_FIELD(OnConnectionError);
    VT_FIELD(OnConnectionClosed);
}

WebSocketClient::WebSocketClient(WebSocketConnectionFactory factory) : _factory(std::move(factory)) {}

WebSocketClient::~WebSocketClient() = default;

void WebSocketClient::OnDestroy() {
    // Dropping the connection detaches its events; tasks stop with the behaviour.
    _connection.reset();
}

void WebSocketClient::Open() {
    if (!_openTask.IsRunning()) {
        _openTask = StartCoroutine(OpenTask());
    }
}

void WebSocketClient::Close() {
    if (!_closeTask.IsRunning()) {
        _closeTask = StartCoroutine(CloseTask());
    }
}

std::string WebSocketClient::Address() const {
    // Every "{0}" of the pattern stands for the host.
    std::string address;
    const std::string_view placeholder = "{0}";
    std::size_t from = 0;
    for (auto at = Route.find(placeholder); at != std::string::npos; at = Route.find(placeholder, from)) {
        address += Route.substr(from, at - from) + DefaultEndpoint;
        from = at + placeholder.size();
    }
    address += Route.substr(from);
    for (std::size_t i = 0; i < Parameters.size(); ++i) {
        address += i == 0 ? "?" : "&";
        address += Parameters[i].Key + "=" + Parameters[i].Value;
    }
    return address;
}

void WebSocketClient::CreateConnection() {
    if (_connection || !_factory) {
        return;
    }
    WebSocketConnectionEvents events;
    std::weak_ptr<Queues> queues = _queues;
    events.OnOpen = [queues] {
        if (auto q = queues.lock()) {
            q->Open.Put(true);
        }
    };
    events.OnClose = [queues] {
        if (auto q = queues.lock()) {
            q->Open.Put(false);
        }
    };
    events.OnError = [queues](std::string message) {
        if (auto q = queues.lock()) {
            q->Errors.Put(std::move(message));
        }
    };
    events.OnMessage = [queues](std::string text) {
        if (auto q = queues.lock()) {
            q->Messages.Put(std::move(text));
        }
    };
    _connection = _factory(Address(), std::move(events));
}

void WebSocketClient::DestroyConnection() {
    // A connection that is not yet Closed stays. The flag makes Update publish Closed, as no
    // socket is left to read the state from.
    if (_connection && _connection->State() == WebSocketClientState::Closed) {
        _connection.reset();
        _connectionDropped = true;
    }
}

Engine::Task<> WebSocketClient::OpenTask() {
    if (_connection) {
        _connection->Close();
        Engine::WaitUntil closed([this] { return _connection == nullptr; });
        co_await closed;
    }
    CreateConnection();
    if (_connection) {
        _connection->Connect();
        const double start = Engine::Time::timeAsDouble();
        // Started at 10.0 and still Connecting, the wait ends at 13.0. The null test comes first
        // because a drained close may have reset the pointer in the meantime.
        Engine::WaitUntil settled([this, start] {
            return !_connection || _connection->State() == WebSocketClientState::Open ||
                   Engine::Time::timeAsDouble() - start >= OpenWaitSeconds;
        });
        co_await settled;
    }
}

Engine::Task<> WebSocketClient::CloseTask() {
    if (_connection) {
        _connection->Close();
        Engine::WaitUntil closed([this] { return _connection == nullptr; });
        co_await closed;
    }
}

// Reaching the end means no ping restarted the timer: with the default 15, a ping at second 20
// moves the deadline to 35.
Engine::Task<> WebSocketClient::PingTimer() {
    co_await Engine::WaitForSeconds(PingTimeout);
    KLogger::LogErrorFormat("[WebSocket] - [{0}] - Closing by timeout ({1})", ToString(_state.Value()),
                            Engine::ToText(PingTimeout));
    Close();
}

void WebSocketClient::StartPingTimer() {
    StopPingTimer();
    _pingTimer = StartCoroutine(PingTimer());
}

void WebSocketClient::StopPingTimer() {
    if (_pingTimer.IsRunning()) {
        StopCoroutine(_pingTimer);
    }
    _pingTimer = {};
}

void WebSocketClient::SendPong() {
    StartPingTimer();
    Send("pong", DataContainers::Transport::PongPayload{});
}

// The digest covers the text exactly as received; a frame parsed and written again could differ in
// spacing and give another value.
void WebSocketClient::SendConfirm(const std::string& text) {
    Send("confirm", Engine::Md5Hex(text));
}

void WebSocketClient::SendFlush() {
    Send("flush", Engine::JsonValue{});
}

void WebSocketClient::Update() {
    // Read before the drains, so listeners see this update's state. States passed through between
    // two updates are not published: Connecting, Open, Closing shows only Closing.
    if (_connection && _connection->State() != _state.Value()) {
        _state.Value(_connection->State());
    }
    DrainOpenQueue();
    DrainErrorQueue();
    // Messages come last, so those arriving together with a close still reach the listeners, but
    // once the connection is dropped their confirmations are not sent.
    DrainMessageQueue();
    // The socket's threads may close it between the read above and the drain that drops it; with no connection
    // left to read, the state would keep its last live value (Open or Connecting) and nothing would reopen it.
    if (std::exchange(_connectionDropped, false) && !_connection) {
        _state.Value(WebSocketClientState::Closed);
    }
}

void WebSocketClient::DrainOpenQueue() {
    std::deque<bool> entries = _queues->Open.TakeAll();
    while (!entries.empty()) {
        const bool opened = entries.front();
        entries.pop_front();
        StopPingTimer();
        try {
            if (opened) {
                WasOpenedForFirstTime = true;
                StartPingTimer();
                OnConnectionOpened.Invoke();
            } else {
                OnConnectionClosed.Invoke();
                DestroyConnection();
            }
        } catch (...) {
            // The listener's failure ends this drain; the entries after it are handled next frame.
            _queues->Open.PutBack(std::move(entries));
            // The close entry is already off the queue, so without this the connection would stay
            // and the tasks waiting for null would not end.
            if (!opened) {
                DestroyConnection();
            }
            throw;
        }
    }
}

void WebSocketClient::DrainErrorQueue() {
    std::deque<std::string> errors = _queues->Errors.TakeAll();
    while (!errors.empty()) {
        const std::string message = std::move(errors.front());
        errors.pop_front();
        KLogger::LogErrorFormat("[WebSocket] - [{0}] - Error: {1}", ToString(_state.Value()),
                                message.empty() ? std::string("Unknown") : message);
        try {
            OnConnectionError.Invoke();
        } catch (...) {
            _queues->Errors.PutBack(std::move(errors));
            throw;
        }
    }
}

void WebSocketClient::DrainMessageQueue() {
    std::deque<std::string> texts = _queues->Messages.TakeAll();
    while (!texts.empty()) {
        const std::string text = std::move(texts.front());
        // Removed before handling, so a text that throws is not retried: of A, B and C with B
        // failing, A is confirmed, B is gone and C goes back ahead of newer texts.
        texts.pop_front();
        try {
            auto frame = JsonSerializationExtension::Deserialize<Packet<Engine::JsonValue>>(text);
            if (!frame) {
                throw std::runtime_error("[WebSocket] - a received frame is not a JSON object: " + frame.Error());
            }
            OnMessageReceived.Invoke(frame.Value().type, text);
            // The match is exact, unlike the handler's routing, which ignores letter case.
            if (frame.Value().type == "ping") {
                SendPong();
            }
            SendConfirm(text);
        } catch (...) {
            // Not confirmed; the texts after it wait for the next frame.
            _queues->Messages.PutBack(std::move(texts));
            throw;
        }
    }
}

} // namespace VT
