#pragma once

#include <concepts>
#include <type_traits>

namespace VT {

// The default equality by which observables decide whether a value changed: numbers and enumerations by
// value (for floating point NaN equals NaN and 0 equals -0), text by its characters, pointers and handles
// by identity, other types by their own operator==.
template <class T> bool ObservableEquals(const T& a, const T& b) {
    if constexpr (std::is_floating_point_v<T>) {
        return a == b || (a != a && b != b);
    } else {
        static_assert(std::equality_comparable<T>, "an observable value type needs operator== (or is a pointer)");
        return static_cast<bool>(a == b);
    }
}

} // namespace VT
