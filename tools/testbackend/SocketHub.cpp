#include "testbackend/SocketHub.h"

#include "engine/tls/Md5.h"

#include <nlohmann/json.hpp>

namespace VT::Detail {

std::string PingFrame(std::int64_t unixMilliseconds) {
    return "{\"type\":\"ping\",\"timestamp\":" + std::to_string(unixMilliseconds) + "}";
}

void SocketHub::SetTokenCheck(TokenCheck check) {
    std::lock_guard lock(_mutex);
    _tokenCheck = std::move(check);
}

bool SocketHub::CheckToken(const std::string& token) const {
    TokenCheck check;
    {
        std::lock_guard lock(_mutex);
        check = _tokenCheck;
    }
    return check ? check(token) : !token.empty();
}

void SocketHub::SetPingInterval(double seconds) {
    std::vector<std::shared_ptr<ISocketPeer>> peers;
    {
        std::lock_guard lock(_mutex);
        _pingInterval = seconds > 0 ? seconds : 0;
        for (const auto& entry : _connections) {
            if (auto peer = entry.Info.Open ? entry.Peer.lock() : nullptr) {
                peers.push_back(std::move(peer));
            }
        }
    }
    for (const auto& peer : peers) {
        peer->SetPingInterval(seconds);
    }
}

double SocketHub::PingInterval() const {
    std::lock_guard lock(_mutex);
    return _pingInterval;
}

std::uint64_t SocketHub::Register(std::weak_ptr<ISocketPeer> peer, BackendRequest upgrade, std::string token) {
    std::uint64_t id = 0;
    {
        std::lock_guard lock(_mutex);
        id = _connections.size() + 1;
        Entry entry;
        entry.Info.Id = id;
        entry.Info.Token = std::move(token);
        entry.Info.Upgrade = std::move(upgrade);
        entry.Peer = std::move(peer);
        _connections.push_back(std::move(entry));
    }
    _changed.notify_all();
    return id;
}

void SocketHub::RecordSent(std::uint64_t connection, const std::string& text) {
    std::lock_guard lock(_mutex);
    if (connection >= 1 && connection <= _connections.size()) {
        _connections[connection - 1].Info.Sent.push_back(text);
    }
}

void SocketHub::RecordReceived(std::uint64_t connection, std::string text, bool binary) {
    SocketFrame frame;
    frame.Connection = connection;
    frame.Binary = binary;
    std::string confirmed;
    if (!binary) {
        // Client frames are JSON objects {"type": ..., "payload": ...}; anything else is kept as text only.
        auto json = nlohmann::json::parse(text, nullptr, false);
        if (json.is_object() && json.contains("type") && json["type"].is_string()) {
            frame.Type = json["type"].get<std::string>();
            if (frame.Type == "confirm" && json.contains("payload") && json["payload"].is_string()) {
                confirmed = json["payload"].get<std::string>();
            }
        }
    }
    frame.Text = std::move(text);
    {
        std::lock_guard lock(_mutex);
        frame.Sequence = _nextFrame++;
        if (!confirmed.empty() && connection >= 1 && connection <= _connections.size()) {
            for (const auto& sent : _connections[connection - 1].Info.Sent) {
                if (Engine::Md5Hex(sent) == confirmed) {
                    frame.Confirms = sent;
                    break;
                }
            }
        }
        _frames.push_back(std::move(frame));
    }
    _changed.notify_all();
}

void SocketHub::RecordClosed(std::uint64_t connection, std::optional<int> code, std::string reason) {
    {
        std::lock_guard lock(_mutex);
        if (connection < 1 || connection > _connections.size() || !_connections[connection - 1].Info.Open) {
            return;
        }
        SocketConnection& info = _connections[connection - 1].Info;
        info.Open = false;
        info.CloseCode = code;
        info.CloseReason = std::move(reason);
    }
    _changed.notify_all();
}

std::shared_ptr<ISocketPeer> SocketHub::FindOpen(std::uint64_t connection) const {
    if (connection == 0) {
        for (auto it = _connections.rbegin(); it != _connections.rend(); ++it) {
            if (it->Info.Open) {
                return it->Peer.lock();
            }
        }
        return nullptr;
    }
    if (connection > _connections.size() || !_connections[connection - 1].Info.Open) {
        return nullptr;
    }
    return _connections[connection - 1].Peer.lock();
}

bool SocketHub::Send(std::uint64_t connection, std::string text) {
    std::lock_guard lock(_mutex);
    auto peer = FindOpen(connection);
    if (peer) {
        peer->Send(std::move(text));
    }
    return peer != nullptr;
}

bool SocketHub::Close(std::uint64_t connection, int code, std::string reason) {
    std::lock_guard lock(_mutex);
    auto peer = FindOpen(connection);
    if (peer) {
        peer->Close(code, std::move(reason));
    }
    return peer != nullptr;
}

bool SocketHub::Drop(std::uint64_t connection) {
    std::lock_guard lock(_mutex);
    auto peer = FindOpen(connection);
    if (peer) {
        peer->Drop();
    }
    return peer != nullptr;
}

bool SocketHub::DuplicateLogin(std::uint64_t connection) {
    std::lock_guard lock(_mutex);
    auto peer = FindOpen(connection);
    if (peer) {
        // The frame goes out right before the close, so the client reads it while its socket is closing.
        peer->Send("{\"reason\":\"duplicate login\"}");
        peer->Close(1000, "duplicate login");
    }
    return peer != nullptr;
}

std::vector<SocketConnection> SocketHub::Connections() const {
    std::lock_guard lock(_mutex);
    std::vector<SocketConnection> out;
    out.reserve(_connections.size());
    for (const auto& entry : _connections) {
        out.push_back(entry.Info);
    }
    return out;
}

std::size_t SocketHub::OpenCount() const {
    std::lock_guard lock(_mutex);
    std::size_t count = 0;
    for (const auto& entry : _connections) {
        count += entry.Info.Open ? 1 : 0;
    }
    return count;
}

std::vector<SocketFrame> SocketHub::Frames() const {
    std::lock_guard lock(_mutex);
    return _frames;
}

void SocketHub::ClearFrames() {
    std::lock_guard lock(_mutex);
    _frames.clear();
}

bool SocketHub::WaitForConnections(std::size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(_mutex);
    return _changed.wait_for(lock, timeout, [&] { return _connections.size() >= count; });
}

bool SocketHub::WaitForOpenCount(std::size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(_mutex);
    return _changed.wait_for(lock, timeout, [&] {
        std::size_t open = 0;
        for (const auto& entry : _connections) {
            open += entry.Info.Open ? 1 : 0;
        }
        return open == count;
    });
}

bool SocketHub::WaitForFrames(std::size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(_mutex);
    return _changed.wait_for(lock, timeout, [&] { return _frames.size() >= count; });
}

} // namespace VT::Detail
