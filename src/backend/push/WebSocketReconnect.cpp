/*
 * Reopens a push client that reports Closed, with pauses that grow after each failure. It follows
 * both the observable holding the client and the state of the client in it; a change to Closed
 * starts the Reconnection task unless one is running. The task opens, waits for a result and
 * closes an attempt that did not succeed. _failedAttempts outlives the task, so the pauses keep
 * growing until the state reports Open. Disabling detaches the handlers and stops the task.
 */
#include "backend/push/WebSocketReconnect.h"

#include "engine/tasks/WaitUntil.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/time/Time.h"

#include <algorithm>
#include <cmath>

namespace VT {

void WebSocketReconnect::OnEnable() {
    Bind();
    Force();
}

void WebSocketReconnect::OnDisable() {
    Unbind();
    Stop();
}

void WebSocketReconnect::Bind() {
    WebSocketClient.SubscribeOnChanged(
        ValueChangedDelegate<IWebSocketClient*>(this, &WebSocketReconnect::OnClientChanged));
    // Attaches to the client already present and handles its current state, since a client that is
    // already Closed may raise no further change.
    OnClientChanged(WebSocketClient.Value(), WebSocketClient.Value());
}

void WebSocketReconnect::Unbind() {
    WebSocketClient.UnsubscribeOnChanged(
        ValueChangedDelegate<IWebSocketClient*>(this, &WebSocketReconnect::OnClientChanged));
    OnClientChanged(WebSocketClient.Value(), nullptr);
}

void WebSocketReconnect::OnClientChanged(IWebSocketClient* oldClient, IWebSocketClient* newClient) {
    const ValueChangedDelegate<WebSocketClientState> handler(this, &WebSocketReconnect::OnStateChanged);
    if (oldClient) {
        oldClient->State().UnsubscribeOnChanged(handler);
        OnStateChanged(oldClient->State().Value(), WebSocketClientState::Connecting);
    }
    if (newClient) {
        newClient->State().SubscribeOnChanged(handler);
        OnStateChanged(newClient->State().Value(), newClient->State().Value());
    }
}

void WebSocketReconnect::OnStateChanged(WebSocketClientState, WebSocketClientState newState) {
    if (newState == WebSocketClientState::Open) {
        _failedAttempts = 0;
    }
    if (newState == WebSocketClientState::Closed && !_task.IsRunning()) {
        Force();
    }
}

void WebSocketReconnect::Force() {
    IWebSocketClient* client = WebSocketClient.Value();
    // Only Closed qualifies: a client still at None is left alone, so its first opening has to
    // come from elsewhere.
    if (client && client->State().Value() == WebSocketClientState::Closed) {
        _isReconnectingNow.Value(true);
        _task = StartCoroutine(Reconnection(client));
    }
}

void WebSocketReconnect::Stop() {
    if (_isReconnectingNow.Value()) {
        // Ends the retries only; the client is not closed, and an opening already asked for goes
        // on.
        _isReconnectingNow.Value(false);
        StopCoroutine(_task);
        _task = {};
    }
}

double WebSocketReconnect::NextBackoffSeconds() const {
    if (_failedAttempts == 0) {
        return 0;
    }
    // The factor is 1, 2, 4 for one, two, three failures. Capping the exponent at 16 holds it at
    // 65536 from the 17th on, before the maximum is applied.
    const double delay = FirstBackoffSeconds * std::ldexp(1.0, std::min(_failedAttempts - 1, 16));
    return std::min(delay, MaxBackoffSeconds);
}

// The task keeps this pointer across its waits, so the client must live until the task ends or is
// stopped.
Engine::Task<> WebSocketReconnect::Reconnection(IWebSocketClient* client) {
    while (true) {
        if (client->State().Value() != WebSocketClientState::Closed) {
            _isReconnectingNow.Value(false);
            _task = {};
            co_return;
        }
        if (const double pause = NextBackoffSeconds(); pause > 0) {
            co_await Engine::WaitForSeconds(pause);
            // The client may have been opened by someone else during the pause; going back to the
            // top then ends the task without another Open().
            if (client->State().Value() != WebSocketClientState::Closed) {
                continue;
            }
        }
        // Counted as failed until the state reports Open, which resets the count.
        ++_failedAttempts;
        client->Open();
        // An opening the client never starts (one still running, or one that fails before it reports) leaves the
        // state Closed: it counts as a failed attempt instead of stopping the reconnection for good.
        const double asked = Engine::Time::timeAsDouble();
        Engine::WaitUntil leftClosed([client, asked] {
            return client->State().Value() != WebSocketClientState::Closed ||
                   Engine::Time::timeAsDouble() - asked >= AttemptTimeoutSeconds;
        });
        co_await leftClosed;
        if (client->State().Value() == WebSocketClientState::Closed) {
            continue;
        }
        // A fresh clock, so one attempt can take up to twice AttemptTimeoutSeconds.
        const double start = Engine::Time::timeAsDouble();
        Engine::WaitUntil settled([client, start] {
            const auto state = client->State().Value();
            return state == WebSocketClientState::Open || state == WebSocketClientState::Closed ||
                   Engine::Time::timeAsDouble() - start >= AttemptTimeoutSeconds;
        });
        co_await settled;
        if (client->State().Value() != WebSocketClientState::Open) {
            // If the state is then still Closing, the check at the top ends the task, and the
            // later change to Closed starts a new one with the failure count kept.
            client->Close();
        }
    }
}

} // namespace VT
