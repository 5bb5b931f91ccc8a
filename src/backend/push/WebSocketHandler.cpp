/*
 * Routes push frames from the socket client to listeners registered by type. Awake looks up the
 * client on the same object, and OnEnable and OnDisable attach and detach the two event handlers.
 * Without a client nothing is attached and SetJWT does nothing, though listeners can still be
 * registered.
 */
#include "backend/push/WebSocketHandler.h"

#include "core/util/KLogger.h"
#include "data/json/JsonSerializationExtension.h"
#include "engine/text/Ascii.h"

#include <algorithm>
#include <utility>

namespace VT {

// Orders the listener map, so "Chat" and "chat" share one list under the spelling that was
// registered first.
bool WebSocketHandler::CaseInsensitiveLess::operator()(std::string_view a, std::string_view b) const {
    return Engine::LessIgnoreCase(a, b);
}

void WebSocketHandler::Awake() {
    MonoSingleton::Awake();
    if (Instance() != this) {
        return; // a second handler: reported and removed by the singleton base
    }
    _client = GetComponent<WebSocketClient>();
    if (!_client) {
        KLogger::LogError("[WebSocketHandler] - no push socket client on the object");
    }
    // Listeners registered before Awake are lost here, so subscribe after it.
    _listeners.clear();
}

void WebSocketHandler::OnEnable() {
    if (_client) {
        _client->OnMessageReceived +=
            Engine::Delegate<void(const std::string&, const std::string&)>(this, &WebSocketHandler::OnMessageReceived);
        _client->OnConnectionOpened += Engine::Delegate<void()>(this, &WebSocketHandler::OnConnectionOpened);
    }
}

void WebSocketHandler::OnDisable() {
    if (_client) {
        _client->OnMessageReceived -=
            Engine::Delegate<void(const std::string&, const std::string&)>(this, &WebSocketHandler::OnMessageReceived);
        _client->OnConnectionOpened -= Engine::Delegate<void()>(this, &WebSocketHandler::OnConnectionOpened);
    }
}

void WebSocketHandler::SubscribeListener(std::string_view key, PushListener listener) {
    if (!listener) {
        return;
    }
    auto found = _listeners.find(key);
    if (found == _listeners.end()) {
        found = _listeners.emplace(std::string(key), std::vector<PushListener>{}).first;
    }
    found->second.push_back(std::move(listener));
}

void WebSocketHandler::UnsubscribeListener(std::string_view key, const PushListener& listener) {
    const auto found = _listeners.find(key);
    if (found == _listeners.end()) {
        return;
    }
    auto& list = found->second;
    // One call removes one entry, so a listener added twice needs two. An emptied list stays under
    // its key and simply calls nobody.
    if (const auto at = std::find(list.begin(), list.end(), listener); at != list.end()) {
        list.erase(at);
    }
}

void WebSocketHandler::SetJWT(std::string jwt) {
    if (_client) {
        // Replaces the whole parameter list, not just the token. The client builds its address
        // when it creates a connection, so an open one keeps the old token.
        _client->Parameters = {WebSocketParameter{"jwt", std::move(jwt)}};
    }
}

bool WebSocketHandler::HasJWT() const {
    // Tests for the key only: after SetJWT with an empty text the answer is still true.
    return _client && std::any_of(_client->Parameters.begin(), _client->Parameters.end(),
                                  [](const WebSocketParameter& parameter) { return parameter.Key == "jwt"; });
}

void WebSocketHandler::OnConnectionOpened() {
    if (_client) {
        _client->SendFlush();
    }
}

void WebSocketHandler::OnMessageReceived(const std::string& type, const std::string& frame) {
    const auto state = _client ? _client->State().Value() : WebSocketClientState::None;
    // While the channel is closing, frames are not routed, only searched for the reason. The match
    // is exact and on a top-level member; a frame that does not read as text members is ignored.
    // Returning normally lets the client go on to confirm it.
    if (state == WebSocketClientState::Closing || state == WebSocketClientState::Closed) {
        std::map<std::string, std::string> members;
        if (JsonSerializationExtension::TryDeserialize(frame, members)) {
            const auto reason = members.find("reason");
            if (reason != members.end() && reason->second == "duplicate login") {
                _isAuthorityLost.Value(true);
            }
        }
        return;
    }
    const auto found = _listeners.find(type);
    if (found == _listeners.end()) {
        return;
    }
    // A copy: a listener may add or remove listeners while the frame is handed round.
    const std::vector<PushListener> listeners = found->second;
    for (const auto& listener : listeners) {
        listener(frame);
    }
}

} // namespace VT
