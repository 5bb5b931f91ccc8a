#pragma once

#include <algorithm>
#include <functional>
#include <utility>

// A vector kept sorted by a key of its entries, used as a flat map: the frame searches these short keyed lists
// often and grows them seldom, and a vector with reserved room does that without a node per entry. `keyOf`
// is anything std::invoke takes: a member pointer (&Entry::Id, &std::pair<K, V>::first) or a callable.
namespace VT::SortedVector {

// The first entry whose key is not below `key`.
template <class Entries, class Key, class KeyOf> auto LowerBound(Entries& entries, const Key& key, KeyOf keyOf) {
    return std::lower_bound(entries.begin(), entries.end(), key, [&keyOf](const auto& entry, const Key& wanted) {
        return std::invoke(keyOf, entry) < wanted;
    });
}

// The entry keyed `key`, or null.
template <class Entries, class Key, class KeyOf> auto* Find(Entries& entries, const Key& key, KeyOf keyOf) {
    const auto at = LowerBound(entries, key, keyOf);
    return at != entries.end() && std::invoke(keyOf, *at) == key ? &*at : nullptr;
}

// The entry keyed `key`; if there is none, `make()`'s entry goes in at its place. The flag tells whether it was
// made. `make` runs after the search, so it may move from what `key` refers to.
template <class Entries, class Key, class KeyOf, class Make>
std::pair<typename Entries::value_type&, bool> FindOrInsert(Entries& entries, const Key& key, KeyOf keyOf,
                                                            Make&& make) {
    const auto at = LowerBound(entries, key, keyOf);
    if (at != entries.end() && std::invoke(keyOf, *at) == key) {
        return {*at, false};
    }
    return {*entries.insert(at, std::forward<Make>(make)()), true};
}

} // namespace VT::SortedVector
