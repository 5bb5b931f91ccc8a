#include "app/Discovery.h"

#include "core/util/KLogger.h"

#include <span>

namespace VT {

bool Discovery::Broadcast() {
    if (!_sender) {
        _sender = std::make_unique<Engine::BroadcastSender>();
    }
    _sender->Stop();
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(_message.data());
    const Engine::NetworkError error = _sender->Start(broadcastPort, credentials, std::span(bytes, _message.size()),
                                                      broadcastIntervalMilliseconds, broadcastDestination);
    if (error != Engine::NetworkError::Ok) {
        KLogger::LogErrorFormat("[Discovery] Cannot broadcast: {0}", std::string(Engine::ToString(error)));
        return false;
    }
    return true;
}

bool Discovery::Search() {
    if (!_listener) {
        _listener = std::make_unique<Engine::BroadcastListener>();
    }
    _listener->Stop();
    const Engine::NetworkError error = _listener->Start(broadcastPort, credentials);
    if (error != Engine::NetworkError::Ok) {
        KLogger::LogErrorFormat("[Discovery] Cannot listen for broadcasts: {0}", std::string(Engine::ToString(error)));
        return false;
    }
    return true;
}

void Discovery::Stop() {
    if (_sender) {
        _sender->Stop();
    }
    if (_listener) {
        _listener->Stop();
    }
}

std::uint16_t Discovery::BroadcastPort() const {
    return IsSearching() ? _listener->Port() : broadcastPort;
}

void Discovery::Update() {
    if (IsBroadcasting()) {
        _sender->Update();
    }
    if (!IsSearching()) {
        return;
    }
    std::vector<BroadcastResult> results;
    Engine::BroadcastReceived received;
    while (_listener->Poll(received)) {
        results.push_back({received.Address, std::string(received.Payload.begin(), received.Payload.end())});
    }
    if (!results.empty()) {
        OnBroadcastReceived.Invoke(results);
    }
}

} // namespace VT
