#pragma once

#include "backend/push/WebSocketClient.h"
#include "core/lifetime/MonoSingleton.h"
#include "core/observables/ObservableValue.h"
#include "engine/reflect/Delegate.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace VT {

using PushListener = Engine::Delegate<void(const std::string& frame)>;

// The push channel's protocol above the socket: the session token as the address's parameter, "flush" on
// every open, frames routed by type (letter case ignored) to their listeners, and the authority-lost flag
// when the backend closes the channel because the account logged in elsewhere. Lives on the object of the
// push client.
class WebSocketHandler : public MonoSingleton<WebSocketHandler> {
public:
    WebSocketClient* Client() const { return _client; }
    const IReadOnlyObservable<bool>& IsAuthorityLost() const { return _isAuthorityLost; }

    // The same listener may be added twice and is then called twice.
    void SubscribeListener(std::string_view key, PushListener listener);
    // Removes the first equal listener under the key.
    void UnsubscribeListener(std::string_view key, const PushListener& listener);

    void SetJWT(std::string jwt);
    bool HasJWT() const;

    // A received frame, as the client hands it over. A failing listener stops the others and leaves the
    // exception to the client, which then does not confirm the frame.
    void OnMessageReceived(const std::string& type, const std::string& frame);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    struct CaseInsensitiveLess {
        using is_transparent = void;
        bool operator()(std::string_view a, std::string_view b) const;
    };

    void OnConnectionOpened();

    WebSocketClient* _client = nullptr;
    std::map<std::string, std::vector<PushListener>, CaseInsensitiveLess> _listeners;
    ObservableValue<bool> _isAuthorityLost{false};
};

} // namespace VT
