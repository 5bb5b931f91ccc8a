#pragma once

// Clamped look-ups of the per-level, per-stage and per-rarity lists of the meta records.

#include "data/profile/RecordView.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace VT::DataContainers::Detail {

// The element at the index, the last one at or past the end, the first one for a negative index; the
// default value for an absent or empty list.
template <class T> T ClampedAt(const std::vector<T>& list, std::int64_t index) {
    if (list.empty()) {
        return T{};
    }
    if (index < 0) {
        return list.front();
    }
    return static_cast<std::size_t>(index) >= list.size() ? list.back() : list[static_cast<std::size_t>(index)];
}

template <class T> T ClampedAt(const NullableList<T>& list, std::int64_t index) {
    return list ? ClampedAt(*list, index) : T{};
}

// The element at the index; the default value for an index outside the list.
template <class T> T At(const std::vector<T>& list, std::int64_t index) {
    return index >= 0 && static_cast<std::size_t>(index) < list.size() ? list[static_cast<std::size_t>(index)] : T{};
}

template <class T> T At(const NullableList<T>& list, std::int64_t index) {
    return list ? At(*list, index) : T{};
}

template <class T> std::size_t CountOf(const NullableList<T>& list) {
    return list ? list->size() : 0;
}

} // namespace VT::DataContainers::Detail
