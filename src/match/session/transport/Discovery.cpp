/*
 * Runs local-network discovery as a small state machine: stopped, searching or broadcasting.
 * Search and Broadcast start from Stopped, obtain a probe host through MakeProbeHost, and set the
 * new state as their last step, so a failed start leaves it at Stopped. Update then drives the
 * sender or drains the listener once per frame, and Stop releases both and returns to Stopped. The
 * setters pass through Change, which refuses them while running, so a live sender or listener does
 * not drift from the stored values.
 */
#include "match/session/transport/Discovery.h"

#include "core/util/KLogger.h"
#include "engine/net/LanMatchAnnouncement.h"
#include "engine/net/Utf8.h"
#include "engine/time/Clock.h"
#include "engine/time/Time.h"

#include <cstdlib>
#include <string_view>

namespace VT {

namespace {

// The frame loop's real time, so broadcasts follow the world's clock (the manual one in tests).
class FrameRealtimeClock final : public Engine::IClock {
public:
    double Now() const override { return Engine::Time::realtimeSinceStartupAsDouble(); }
};

std::string NameOf(DiscoveryState state) {
    switch (state) {
    case DiscoveryState::Stopped:
        return "Stopped";
    case DiscoveryState::Searching:
        return "Searching";
    case DiscoveryState::Broadcasting:
        return "Broadcasting";
    }
    return std::to_string(static_cast<int>(state));
}

std::string NameOf(Engine::NetworkError error) {
    return std::string(Engine::ToString(error));
}

} // namespace

std::string DecodeBroadcastMessage(std::span<const std::uint8_t> payload) {
    std::u16string units(payload.size() / 2, u'\0');
    for (std::size_t i = 0; i < units.size(); ++i) {
        // The low byte comes first: 0x48 0x00 becomes 0x0048, the letter H.
        units[i] = static_cast<char16_t>(payload[2 * i] | (payload[2 * i + 1] << 8));
    }
    units.erase(units.find_last_not_of(u'\0') + 1); // npos + 1 == 0: all padding
    // An unpaired surrogate stands for a character that did not arrive whole.
    for (std::size_t i = 0; i < units.size(); ++i) {
        const char16_t unit = units[i];
        // A high surrogate followed by a low one is a whole character, so both units are stepped
        // over; the size test keeps the look-ahead inside the string. A surrogate reaching the
        // other branch has no partner.
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
            units[i + 1] <= 0xDFFF) {
            ++i;
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            units[i] = u'\uFFFD';
        }
    }
    return Engine::Utf16ToUtf8(units).value_or(std::string());
}

// State is the sole condition: the value itself is not checked here, so range checks happen when a
// search or broadcast starts.
template <class T> void Discovery::Change(T& field, T value) {
    if (_state != DiscoveryState::Stopped) {
        KLogger::LogErrorFormat("Cannot change discovery properties while it's {0}", NameOf(_state));
        return;
    }
    field = std::move(value);
}

void Discovery::HostTopolohy(std::optional<HostTopology> value) {
    Change(_hostTopology, value);
}
void Discovery::BroadcastingPort(int value) {
    Change(_broadcastingPort, value);
}
void Discovery::BroadcastingKey(int value) {
    Change(_broadcastingKey, value);
}
void Discovery::BroadcastingMajorVersion(int value) {
    Change(_broadcastingMajorVersion, value);
}
void Discovery::BroadcastingMinorVersion(int value) {
    Change(_broadcastingMinorVersion, value);
}
void Discovery::BroadcastingPeriod(int value) {
    Change(_broadcastingPeriod, value);
}
void Discovery::BroadcastingMessage(std::string value) {
    Change(_broadcastingMessage, std::move(value));
}
void Discovery::BroadcastingMessageMaxSize(int value) {
    Change(_broadcastingMessageMaxSize, value);
}
void Discovery::BroadcastingDestination(std::string value) {
    Change(_broadcastingDestination, std::move(value));
}

int Discovery::SearchPort() const {
    return _state == DiscoveryState::Searching && _listener ? _listener->Port() : 0;
}

Engine::BroadcastCredentials Discovery::Credentials() const {
    return {_broadcastingKey, _broadcastingMajorVersion, _broadcastingMinorVersion};
}

// _hostId serves as a flag: -1 means no probe host and 0 means one exists. It is set after the
// listener or sender has been created, so a failure on the way leaves it at -1 and the call can be
// repeated.
bool Discovery::MakeProbeHost(bool forSearch) {
    if (_hostId != -1) {
        KLogger::LogErrorFormat("Probe host already initialized for {0}", NameOf(_state));
        return false;
    }
    if (!_hostTopology || _hostTopology->UnreliableChannels < 1 || _hostTopology->MaxConnections < 1) {
        KLogger::LogError("Host topology is null or incorrect");
        return false;
    }
    if (forSearch) {
        // The listener takes the credentials as it binds the broadcast port.
        auto listener = std::make_unique<Engine::BroadcastListener>();
        // Checked before the narrowing cast, which would turn 70000 into port 4464. Port 0 is
        // allowed here, unlike in Broadcast, and the || below skips Start when the range check
        // fails.
        const bool portInRange =
            _broadcastingPort >= 0 && _broadcastingPort <= 65535 && _broadcastingMessageMaxSize > 0;
        if (!portInRange ||
            listener->Start(static_cast<std::uint16_t>(_broadcastingPort), Credentials(),
                            static_cast<std::size_t>(_broadcastingMessageMaxSize)) != Engine::NetworkError::Ok) {
            KLogger::LogError("Probe host wasn't created by NetwortTransport.AddHost()");
            return false;
        }
        _listener = std::move(listener);
    } else {
        // The sender is made but not started; Broadcast starts it once the message is encoded.
        _sender = std::make_unique<Engine::BroadcastSender>(std::make_shared<FrameRealtimeClock>());
    }
    _hostId = 0;
    return true;
}

void Discovery::RemoveProbeHost() {
    if (_hostId == -1) {
        return;
    }
    _listener.reset();
    _sender.reset();
    _hostId = -1;
}

void Discovery::Search() {
    if (_state != DiscoveryState::Stopped) {
        KLogger::LogErrorFormat("Discovery was already started for {0}", NameOf(_state));
        return;
    }
    if (_hostId == -1 && !MakeProbeHost(true)) {
        return;
    }
    if (!_listener || !_listener->Running()) {
        // A probe host left from a broadcast that could not start serves no search.
        KLogger::LogErrorFormat("Couldn't set broadcast credentials. Error \"{0}\".",
                                NameOf(Engine::NetworkError::WrongOperation));
        return;
    }
    _state = DiscoveryState::Searching;
}

void Discovery::Broadcast() {
    if (_state != DiscoveryState::Stopped) {
        KLogger::LogErrorFormat("Discovery was already started for {0}", NameOf(_state));
        return;
    }
    if (_hostId == -1 && !MakeProbeHost(false)) {
        return;
    }
    // The size is tested before the cast, as a negative int would become a huge size_t. A size of
    // 0 or less and a message that does not fit both end as an empty optional.
    const std::optional<std::vector<std::uint8_t>> payload =
        _broadcastingMessageMaxSize > 0
            ? Engine::EncodeBroadcastText(_broadcastingMessage, static_cast<std::size_t>(_broadcastingMessageMaxSize))
            : std::nullopt;
    if (!payload) {
        KLogger::LogErrorFormat("The broadcast message does not fit {0} bytes of UTF-16 text (Parameter 'message')",
                                _broadcastingMessageMaxSize);
        return;
    }
    // Starts as an error, so a missing sender or a setting out of range takes the same path as a
    // failed Start. Port 0 is refused here because a broadcast needs a known target port.
    Engine::NetworkError error = Engine::NetworkError::WrongOperation;
    if (_sender && _broadcastingPort > 0 && _broadcastingPort <= 65535 && _broadcastingPeriod > 0) {
        error = _sender->Start(static_cast<std::uint16_t>(_broadcastingPort), Credentials(), *payload,
                               static_cast<std::uint32_t>(_broadcastingPeriod), _broadcastingDestination);
    }
    if (error != Engine::NetworkError::Ok) {
        KLogger::LogErrorFormat("Unable to start broadcast due \"{0}\" error. Shutdown probe host.", NameOf(error));
        RemoveProbeHost();
        return;
    }
    _state = DiscoveryState::Broadcasting;
}

void Discovery::Stop() {
    if (_state == DiscoveryState::Stopped) {
        return;
    }
    if (_state == DiscoveryState::Broadcasting && _sender) {
        _sender->Stop();
    }
    RemoveProbeHost();
    _state = DiscoveryState::Stopped;
}

void Discovery::Awake() {
    // Writes the field directly, without Change. The setting replaces the default address, and the
    // pointer is tested before it is read because getenv returns null for an unset name.
    if (const char* destination = std::getenv(DestinationSetting); destination && *destination) {
        _broadcastingDestination = destination;
    }
}

void Discovery::Update() {
    if (_state == DiscoveryState::Broadcasting) {
        // Broadcasting is set only after _sender has started, so the pointer is not null here.
        _sender->Update();
        return;
    }
    if (_state != DiscoveryState::Searching) {
        return;
    }
    std::vector<BroadcastResult> results;
    Engine::BroadcastReceived received;
    // The listener drops, and counts, datagrams of other credentials and sizes; what it hands out is only
    // decoded here, never acted on.
    while (_listener->Poll(received)) {
        results.push_back({received.Address, received.Port, DecodeBroadcastMessage(received.Payload)});
    }
    // One call per frame with the whole batch, and none for a frame without broadcasts. _listener
    // is not used after this point, so a handler that calls Stop does not take it away in the
    // middle of the loop.
    if (!results.empty()) {
        OnBroadcastReceived.Invoke(results);
    }
}

void Discovery::OnDestroy() {
    Stop();
}

} // namespace VT
