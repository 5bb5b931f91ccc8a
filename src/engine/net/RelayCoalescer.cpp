/*
 * Limits how often a call on an object is relayed to clients, keeping only the newest message
 * while the interval runs. Relay either sends at once or leaves the message waiting in its entry,
 * and Flush, called repeatedly with the same clock, sends what has become due. One running
 * sequence number orders the calls, so an object's older waiting calls go out before a newer one.
 * _pending counts the waiting entries and must match their Pending flags.
 */
#include "engine/net/RelayCoalescer.h"

#include "engine/net/NetworkServer.h"

#include <algorithm>
#include <vector>

namespace Engine::Detail {

bool RelayCoalescer::Relay(NetworkServer& server, std::uint32_t netId, std::uint32_t operationId, float interval,
                           std::uint8_t channel, const NetworkWriter& message, bool fromCommand, double now) {
    Entry& entry = _entries[{netId, operationId}];
    entry.Channel = channel;
    entry.Interval = interval;
    const std::uint64_t sequence = ++_sequence;
    // Only relays from a command are held back. With interval 0.5 and a last send at 10.0, relays
    // at 10.2 and 10.3 wait, the second replacing the first, and a Flush at 10.5 sends the second.
    if (!fromCommand || now - entry.LastSent >= interval) {
        // What waits of this call is older than this value: superseded.
        SetPending(entry, false);
        // This entry is no longer pending, so SendOlder passes over it and the superseded value is
        // not sent.
        SendOlder(server, netId, sequence, now);
        entry.Message = message;
        Send(server, entry, now);
        return false;
    }
    bool abusive = false;
    // Only overwriting a waiting message counts as a replacement. Faulted limits the true result
    // to once per window of a second.
    if (entry.Pending) {
        if (now - entry.WindowStart >= 1.0) {
            entry.WindowStart = now;
            entry.Replaced = 0;
            entry.Faulted = false;
        }
        if (++entry.Replaced > AbusivePerSecond && !entry.Faulted) {
            entry.Faulted = true;
            abusive = true;
        }
    }
    entry.Message = message;
    SetPending(entry, true);
    // A replacement also takes a new place in the order: if A waits, then B, and A is replaced, B
    // now goes first.
    entry.Sequence = sequence;
    return abusive;
}

void RelayCoalescer::Prepare(std::uint32_t netId, std::uint32_t operationId) {
    _entries[{netId, operationId}].Message.Reserve(NetworkWriter::UsualMessageBytes);
}

void RelayCoalescer::Forget(std::uint32_t netId) {
    // 0 is the smallest operation id, so this finds the object's first entry.
    auto first = _entries.lower_bound({netId, 0});
    auto last = first;
    for (; last != _entries.end() && last->first.first == netId; ++last) {
        // Lowers _pending before the entry goes; otherwise the count would never return to zero
        // and Flush could not return early.
        SetPending(last->second, false);
    }
    _entries.erase(first, last);
}

void RelayCoalescer::Clear() {
    _entries.clear();
    _pending = 0;
}

// Counts real changes only, so setting the same state twice is harmless.
void RelayCoalescer::SetPending(Entry& entry, bool pending) {
    if (entry.Pending != pending) {
        entry.Pending = pending;
        pending ? ++_pending : --_pending;
    }
}

void RelayCoalescer::Send(NetworkServer& server, Entry& entry, double now) {
    SetPending(entry, false);
    entry.LastSent = now;
    server.SendWriterToReady(entry.Message, entry.Channel);
}

// Sends without regard to each entry's interval, since order within an object comes before rate.
// The map runs by operation id, hence the sort by sequence.
void RelayCoalescer::SendOlder(NetworkServer& server, std::uint32_t netId, std::uint64_t before, double now) {
    std::vector<Entry*>& older = _older;
    older.clear();
    for (auto it = _entries.lower_bound({netId, 0}); it != _entries.end() && it->first.first == netId; ++it) {
        if (it->second.Pending && it->second.Sequence < before) {
            older.push_back(&it->second);
        }
    }
    std::sort(older.begin(), older.end(), [](const Entry* a, const Entry* b) { return a->Sequence < b->Sequence; });
    for (Entry* entry : older) {
        Send(server, *entry, now);
    }
}

void RelayCoalescer::Flush(NetworkServer& server, double now) {
    // An entry stays while its object does, though nothing waits: its message's room and its node are used
    // again by the next relay instead of being made anew.
    if (_pending == 0) {
        return;
    }
    std::vector<std::pair<std::uint64_t, Key>>& due = _due;
    due.clear();
    for (auto it = _entries.begin(); it != _entries.end();) {
        Entry& entry = it->second;
        if (!server.FindIdentity(it->first.first)) {
            SetPending(entry, false);
            it = _entries.erase(it);
            continue;
        }
        if (entry.Pending && now - entry.LastSent >= entry.Interval) {
            due.emplace_back(entry.Sequence, it->first);
        }
        ++it;
    }
    // Pairs compare by sequence first, so the oldest message goes first across all objects.
    std::sort(due.begin(), due.end());
    for (const auto& [sequence, key] : due) {
        // Looked up again by key, so an entry that is gone or no longer waiting is skipped.
        auto found = _entries.find(key);
        if (found != _entries.end() && found->second.Pending) {
            // An object's older waiting calls precede it, whether due or not.
            SendOlder(server, key.first, sequence, now);
            Send(server, found->second, now);
        }
    }
}

} // namespace Engine::Detail
