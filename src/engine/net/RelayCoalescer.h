#pragma once

#include "engine/net/NetworkWriter.h"

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

namespace Engine {

class NetworkServer;

namespace Detail {

// The server's relays of coalesced calls (NetworkOperation::Coalesced): per object and call, what a client's
// command asks to relay goes out at once when the call's last send is a send interval old, and otherwise
// waits, replaced by each newer one, for the interval to pass. So one client's burst costs the others one
// call per interval. An object's waiting calls go out in the order they were made, and before any newer
// call of that object, so the others never see an older value after a newer one. A call the server makes
// of itself (no command runs) supersedes what waits of that call and goes out at once.
class RelayCoalescer {
public:
    // More replaced relays of one call in a second than a client at 60 frames a second makes of any is
    // plainly a flood: a fault of the sender, once a second.
    static constexpr std::uint32_t AbusivePerSecond = 120;

    // fromCommand: a client's command runs. True when this relay makes the burst plainly abusive (once a
    // second): the sender's fault.
    bool Relay(NetworkServer& server, std::uint32_t netId, std::uint32_t operationId, float interval,
               std::uint8_t channel, const NetworkWriter& message, bool fromCommand, double now);
    // Makes the object's entry of the call, with room for a message, so that relaying it first allocates
    // nothing. Done when the object is spawned.
    void Prepare(std::uint32_t netId, std::uint32_t operationId);
    // The object is gone: its entries go, and what waits of them is dropped.
    void Forget(std::uint32_t netId);
    void Clear();
    // Sends what has waited its interval; forgets the objects that are gone.
    void Flush(NetworkServer& server, double now);
    std::size_t Waiting() const { return _pending; }

private:
    using Key = std::pair<std::uint32_t, std::uint32_t>; // net id, operation id
    struct Entry {
        NetworkWriter Message;
        std::uint8_t Channel = 0;
        float Interval = 0;
        double LastSent = -1.0e18;
        bool Pending = false;
        std::uint64_t Sequence = 0;
        double WindowStart = -1.0e18;
        std::uint32_t Replaced = 0;
        bool Faulted = false;
    };

    void Send(NetworkServer& server, Entry& entry, double now);
    void SetPending(Entry& entry, bool pending);
    // Sends the object's waiting calls made before `before`, oldest first.
    void SendOlder(NetworkServer& server, std::uint32_t netId, std::uint64_t before, double now);

    std::map<Key, Entry> _entries;
    std::uint64_t _sequence = 0;
    // Entries that wait: none, and a flush has nothing to look at.
    std::size_t _pending = 0;
    // The lists of one SendOlder or Flush, their room kept between calls.
    std::vector<Entry*> _older;
    std::vector<std::pair<std::uint64_t, Key>> _due;
};

} // namespace Detail
} // namespace Engine
