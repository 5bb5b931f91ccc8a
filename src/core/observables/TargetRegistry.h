#pragma once

#include <algorithm>
#include <cstddef>
#include <unordered_map>
#include <utility>

namespace DesignPatterns::NextObservables::Detail {

// A registry of the polled observables, by key, found in constant time. Each entry belongs to a target
// that may be destroyed (IsGone{}(entry) tells). No notice comes when one is, so once the registry has
// doubled since its last sweep, the next addition first drops every entry whose target is gone: gone
// entries never outnumber the live ones for long, and adding stays constant time on average.
template <class Key, class Entry, class IsGone> class TargetRegistry {
public:
    Entry* Find(const Key& key) {
        auto found = _entries.find(key);
        return found == _entries.end() ? nullptr : &found->second;
    }
    // Adds the entry, or replaces the one under the key. Other entries stay where they are.
    Entry& Put(const Key& key, Entry entry) {
        if (_entries.size() >= _sweepAt) {
            Sweep();
        }
        return _entries.insert_or_assign(key, std::move(entry)).first->second;
    }
    std::size_t Count() const { return _entries.size(); }

private:
    static constexpr std::size_t FirstSweep = 16;

    void Sweep() {
        std::erase_if(_entries, [](const auto& entry) { return IsGone{}(entry.second); });
        _sweepAt = std::max(FirstSweep, 2 * _entries.size());
    }

    std::unordered_map<Key, Entry> _entries;
    std::size_t _sweepAt = FirstSweep;
};

} // namespace DesignPatterns::NextObservables::Detail
