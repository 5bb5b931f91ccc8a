/*
 * Sends a host's text message over the local network, gathers the messages heard there and checks
 * whether one describes a match that can be joined. Broadcast and Search create their socket
 * objects on first use and restart them on each later call. Update then drives whichever is
 * running, once per call, and hands the decoded texts to the listeners as one batch.
 */
#include "app/Discovery.h"

#include "app/GameplayScene.h"
#include "core/util/KLogger.h"
#include "data/records/GameModeRecords.h"
#include "engine/net/LanMatchAnnouncement.h"

#include <charconv>

#include <span>

namespace VT {

namespace {

// The result has at least one entry, and a trailing newline adds an empty one: "a\nb\n" gives "a",
// "b" and "".
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) {
            return lines;
        }
        start = end + 1;
    }
}

} // namespace

std::optional<HostBroadcast> ParseHostBroadcast(const std::string& message) {
    const std::vector<std::string> lines = Lines(message);
    // The first line is not checked, and lines after the third are ignored.
    if (lines.size() < 3) {
        return std::nullopt;
    }
    const std::string& text = lines[2];
    int mode = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), mode);
    // The number must fill the whole line: from_chars stops at the first character it cannot use,
    // so "3x" parses as 3 but fails the end test. An empty line gives an error, and "-1" parses
    // but is out of range.
    if (error != std::errc{} || end != text.data() + text.size() || mode < GameModeType::Deathmatch ||
        mode > GameModeType::DuelMaster || mode == GameModeType::LocalTutorial ||
        !GameplaySceneHelper::IsGameplayScenePath(lines[1])) {
        return std::nullopt;
    }
    return HostBroadcast{lines[1], mode};
}

bool Discovery::Broadcast() {
    if (!_sender) {
        _sender = std::make_unique<Engine::BroadcastSender>();
    }
    // Stopping before the encoding means that a message which cannot be sent also ends the
    // previous broadcast.
    _sender->Stop();
    const std::optional<std::vector<std::uint8_t>> payload = Engine::EncodeBroadcastText(_message, PayloadSize);
    if (!payload) {
        KLogger::LogError("[Discovery] Cannot broadcast: the message is not UTF-8 text or does not fit a broadcast");
        return false;
    }
    const Engine::NetworkError error = _sender->Start(broadcastPort, credentials, std::span(*payload),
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
    // Restarting lets a changed port or changed credentials take effect.
    _listener->Stop();
    const Engine::NetworkError error = _listener->Start(broadcastPort, credentials, PayloadSize);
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
    // With broadcastPort 0 the real port is known only to the running listener.
    return IsSearching() ? _listener->Port() : broadcastPort;
}

void Discovery::Update() {
    if (IsBroadcasting()) {
        _sender->Update();
    }
    if (!IsSearching()) {
        return;
    }
    // The queue is drained before anyone is told, so a handler that stops or restarts the search
    // does not disturb the polling loop. Frames without a readable message raise no event.
    std::vector<BroadcastResult> results;
    Engine::BroadcastReceived received;
    while (_listener->Poll(received)) {
        // The listener already dropped datagrams of other credentials or sizes; text that does not decode is
        // no host's either.
        if (std::optional<std::string> text = Engine::DecodeBroadcastText(received.Payload)) {
            results.push_back({received.Address, std::move(*text)});
        }
    }
    if (!results.empty()) {
        OnBroadcastReceived.Invoke(results);
    }
}

} // namespace VT
