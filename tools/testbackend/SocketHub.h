#pragma once

// The push socket endpoint's bookkeeping, shared by the upgrade branch, the socket sessions and the public
// interface; free of Beast so it compiles apart from the sessions.

#include "testbackend/TestBackend.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace VT::Detail {

// What the hub asks of a live connection. Implementations hand the work to the backend's I/O thread and
// return at once, so they may be called with the hub's lock held.
class ISocketPeer {
public:
    virtual void Send(std::string text) = 0;
    // The close frame goes out after the frames sent before it.
    virtual void Close(int code, std::string reason) = 0;
    // Ends the TCP connection without a close frame.
    virtual void Drop() = 0;
    virtual void SetPingInterval(double seconds) = 0;

protected:
    ~ISocketPeer() = default;
};

// The text of a "ping" push carrying the time in Unix milliseconds.
std::string PingFrame(std::int64_t unixMilliseconds);

class SocketHub {
public:
    using TokenCheck = std::function<bool(const std::string& token)>;

    static constexpr double DefaultPingInterval = 5;

    void SetTokenCheck(TokenCheck check);
    // Runs the hook on the calling (I/O) thread; without a hook every non-empty token passes.
    bool CheckToken(const std::string& token) const;
    void SetPingInterval(double seconds);
    double PingInterval() const;

    // From the sessions, on the I/O thread.
    std::uint64_t Register(std::weak_ptr<ISocketPeer> peer, BackendRequest upgrade, std::string token);
    void RecordSent(std::uint64_t connection, const std::string& text);
    void RecordReceived(std::uint64_t connection, std::string text, bool binary);
    void RecordClosed(std::uint64_t connection, std::optional<int> code, std::string reason);

    // From tests, any thread; connection 0 is the open connection accepted last. False when there is no such
    // open connection.
    bool Send(std::uint64_t connection, std::string text);
    bool Close(std::uint64_t connection, int code, std::string reason);
    bool Drop(std::uint64_t connection);
    bool DuplicateLogin(std::uint64_t connection);

    std::vector<SocketConnection> Connections() const;
    std::size_t OpenCount() const;
    std::vector<SocketFrame> Frames() const;
    void ClearFrames();
    bool WaitForConnections(std::size_t count, std::chrono::milliseconds timeout) const;
    bool WaitForOpenCount(std::size_t count, std::chrono::milliseconds timeout) const;
    bool WaitForFrames(std::size_t count, std::chrono::milliseconds timeout) const;

private:
    struct Entry {
        SocketConnection Info;
        std::weak_ptr<ISocketPeer> Peer;
    };

    // Under the lock: the open connection's peer, or null.
    std::shared_ptr<ISocketPeer> FindOpen(std::uint64_t connection) const;

    mutable std::mutex _mutex;
    mutable std::condition_variable _changed;
    TokenCheck _tokenCheck;
    // As a backend does, well inside the client's 15 s time-out.
    double _pingInterval = DefaultPingInterval;
    std::vector<Entry> _connections; // index = id - 1
    std::vector<SocketFrame> _frames;
    std::uint64_t _nextFrame = 1;
};

} // namespace VT::Detail
