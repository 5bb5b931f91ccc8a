#pragma once

#include "backend/push/WebSocketClient.h"
#include "core/observables/ObservableValue.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/TaskScheduler.h"

namespace VT {

// Watches the push client's state and reopens the connection whenever it has closed. Failed attempts back
// off (0.5 s, doubling up to 30 s); an open connection resets the back-off.
class WebSocketReconnect : public Engine::MonoBehaviour {
public:
    static constexpr double AttemptTimeoutSeconds = 15;
    static constexpr double FirstBackoffSeconds = 0.5;
    static constexpr double MaxBackoffSeconds = 30;

    // Set by the holder of the push components.
    ObservableValue<IWebSocketClient*> WebSocketClient{nullptr};
    const IReadOnlyObservable<bool>& IsReconnectingNow() const { return _isReconnectingNow; }

    void Force();
    void Stop();
    void Bind();
    void Unbind();

    // The pause before the next attempt: 0 after a success, then 0.5 s doubling to 30 s.
    double NextBackoffSeconds() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnClientChanged(IWebSocketClient* oldClient, IWebSocketClient* newClient);
    void OnStateChanged(WebSocketClientState oldState, WebSocketClientState newState);
    Engine::Task<> Reconnection(IWebSocketClient* client);

    ObservableValue<bool> _isReconnectingNow{false};
    Engine::TaskHandle _task;
    int _failedAttempts = 0;
};

} // namespace VT
