#pragma once

#include "core/util/SortedVector.h"
#include "match/combat/BuffElements.h"
#include "match/combat/TypeEvent.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <stdexcept>
#include <utility>
#include <vector>

namespace VT::Gameplay::Model::Modifiers::Experimental {

// Lookups by kind over a vector sorted by kind, as a map would order them. The kinds are a few dozen interfaces, so
// the room reserved up front lets a kind an avatar meets for the first time in a fight take its place without
// allocating.
namespace KindOrder {
inline constexpr std::size_t Room = 32;
struct Less {
    template <class Entry> bool operator()(const Entry& entry, Kind kind) const { return entry.first < kind; }
    template <class Entry> bool operator()(Kind kind, const Entry& entry) const { return kind < entry.first; }
};
// The entries of one kind.
template <class Entries> auto Range(Entries& entries, Kind kind) {
    return std::equal_range(entries.begin(), entries.end(), kind, Less{});
}
} // namespace KindOrder

// How many active buffs of each kind the avatar carries; the events fire only on 0 -> 1 and on -> 0.
class StatusReporter {
public:
    TypeEvent OnActivate;
    TypeEvent OnDeactivate;

    StatusReporter() { _statusContainer.reserve(KindOrder::Room); }

    void Add(Kind kind) {
        Entry& entry = SortedVector::FindOrInsert(_statusContainer, kind, &Entry::first, [kind] {
                           return Entry{kind, 0};
                       }).first;
        if (++entry.second == 1) {
            ++_active;
            OnActivate.Invoke(kind);
        }
    }
    void Remove(Kind kind) {
        int* count = Find(kind);
        if (!count) {
            return;
        }
        if (*count == 1) {
            --_active;
        }
        *count = std::max(0, *count - 1);
        if (*count == 0) {
            OnDeactivate.Invoke(kind);
        }
    }
    bool Check(Kind kind) const {
        if (_active == 0) {
            return false;
        }
        const int* count = Find(kind);
        return count && *count > 0;
    }
    template <class T> void Add() { Add(Kind(typeid(T))); }
    template <class T> void Remove() { Remove(Kind(typeid(T))); }
    template <class T> bool Check() const { return Check(Kind(typeid(T))); }
    template <class A, class B> bool CheckAnd() const { return Check<A>() && Check<B>(); }
    template <class A, class B> bool CheckOr() const { return Check<A>() || Check<B>(); }
    // The number of active buffs of kind T.
    template <class T> int CheckCount() const {
        if (_active == 0) {
            return 0;
        }
        const int* count = Find(Kind(typeid(T)));
        return count ? *count : 0;
    }
    void Clear() {
        _statusContainer.clear();
        _active = 0;
        OnActivate.Clear();
        OnDeactivate.InvokeAll();
        OnDeactivate.Clear();
    }
    void ClearSilent() {
        _statusContainer.clear();
        _active = 0;
        OnActivate.Clear();
        OnDeactivate.Clear();
    }

private:
    int* Find(Kind kind) {
        Entry* entry = SortedVector::Find(_statusContainer, kind, &Entry::first);
        return entry ? &entry->second : nullptr;
    }
    const int* Find(Kind kind) const { return const_cast<StatusReporter*>(this)->Find(kind); }

    // A kind stays once added (at 0 when its buffs are gone), as removal at 0 still raises OnDeactivate.
    using Entry = std::pair<Kind, int>;
    std::vector<Entry> _statusContainer;
    // The kinds above 0: most checks come while an avatar carries no buff at all, and then need no look-up.
    int _active = 0;
};

// The active buff objects of each kind, for buffs that contribute values; buffs register themselves. One
// list for all kinds, grouped by kind and in the order of addition within a kind.
class BuffContainer {
public:
    TypeEvent OnStatusAdd;
    TypeEvent OnStatusRemove;

    BuffContainer() {
        _buffContainer.reserve(KindOrder::Room);
        _walkRoom.reserve(KindOrder::Room);
    }

    template <class T> void Add(IBuffElement* element) {
        const Kind kind(typeid(T));
        _buffContainer.emplace(KindOrder::Range(_buffContainer, kind).second, kind, element);
        OnStatusAdd.Invoke(kind);
    }
    template <class T> void Remove(IBuffElement* element) {
        const Kind kind(typeid(T));
        auto [from, to] = KindOrder::Range(_buffContainer, kind);
        if (auto at = std::find_if(from, to, [element](const Entry& entry) { return entry.second == element; });
            at != to) {
            _buffContainer.erase(at);
        }
        OnStatusRemove.Invoke(kind);
    }
    template <class T, class F> void ForEach(F&& action) const {
        auto [from, to] = KindOrder::Range(_buffContainer, Kind(typeid(T)));
        if (from == to) {
            return;
        }
        // A copy, as an action may add or remove buffs; it takes the room the last walk left (a nested walk
        // finds it taken and makes its own), so a walk allocates nothing.
        std::vector<IBuffElement*> elements = std::move(_walkRoom);
        elements.clear();
        for (auto at = from; at != to; ++at) {
            elements.push_back(at->second);
        }
        for (IBuffElement* element : elements) {
            action(dynamic_cast<T*>(element));
        }
        elements.clear();
        _walkRoom = std::move(elements);
    }
    template <class T, class P> T* Get(P&& predicate) const {
        auto [from, to] = KindOrder::Range(_buffContainer, Kind(typeid(T)));
        for (auto at = from; at != to; ++at) {
            if (T* typed = dynamic_cast<T*>(at->second); predicate(typed)) {
                return typed;
            }
        }
        return nullptr;
    }
    template <class T> T* Get(int index) const {
        auto [from, to] = KindOrder::Range(_buffContainer, Kind(typeid(T)));
        if (from == to) {
            return nullptr;
        }
        if (index < 0 || index >= to - from) {
            throw std::out_of_range("BuffContainer::Get: no buff at that index");
        }
        return dynamic_cast<T*>((from + index)->second);
    }
    template <class T> T* GetLast() const {
        auto [from, to] = KindOrder::Range(_buffContainer, Kind(typeid(T)));
        return from == to ? nullptr : dynamic_cast<T*>(std::prev(to)->second);
    }
    template <class T> int Count() const {
        auto [from, to] = KindOrder::Range(_buffContainer, Kind(typeid(T)));
        return static_cast<int>(to - from);
    }
    template <class T> std::vector<IBuffElement*> GetBuffElements() const {
        auto [from, to] = KindOrder::Range(_buffContainer, Kind(typeid(T)));
        std::vector<IBuffElement*> elements;
        for (auto at = from; at != to; ++at) {
            elements.push_back(at->second);
        }
        return elements;
    }
    template <class T> std::vector<T*> GetList() const {
        auto [from, to] = KindOrder::Range(_buffContainer, Kind(typeid(T)));
        std::vector<T*> list;
        for (auto at = from; at != to; ++at) {
            list.push_back(dynamic_cast<T*>(at->second));
        }
        return list;
    }
    // Every registration, whatever its kind (a leak check).
    std::size_t TotalCount() const { return _buffContainer.size(); }
    void Clear() {
        _buffContainer.clear();
        OnStatusAdd.Clear();
        OnStatusRemove.Clear();
    }

private:
    using Entry = std::pair<Kind, IBuffElement*>;

    std::vector<Entry> _buffContainer;
    mutable std::vector<IBuffElement*> _walkRoom; // ForEach's copy, kept between walks
};

} // namespace VT::Gameplay::Model::Modifiers::Experimental
