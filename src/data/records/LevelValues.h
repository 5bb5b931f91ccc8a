#pragma once

// The per-level reading of the records' lists: element n for level n, the last element for a level past the
// end, the zero value for an absent or empty list. A negative level is a caller error: logged, zero value.

#include "data/profile/RecordView.h"

#include <cstddef>
#include <string_view>
#include <vector>

namespace VT::DataContainers {

namespace Detail {
void LogNegativeLevel(int level);
}

template <class T> T AtLevel(const std::vector<T>& list, int level) {
    if (level < 0) {
        Detail::LogNegativeLevel(level);
        return T{};
    }
    if (list.empty()) {
        return T{};
    }
    const auto index = static_cast<std::size_t>(level);
    return index < list.size() ? list[index] : list.back();
}

template <class T> T AtLevel(const NullableList<T>& list, int level) {
    return list ? AtLevel(*list, level) : T{};
}

} // namespace VT::DataContainers
