/*
 * Turns a loosely typed boxed value into a 32-bit integer by probing the types it may hold, one
 * after another. Text is parsed and numbers are widened, and both end in Checked, the single place
 * that enforces the int range.
 */
#include "core/util/DictUtils.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <system_error>

namespace VT {

namespace {

// The negated test also catches NaN, which fails both comparisons and so throws like an oversized
// value.
int Checked(long double value) {
    if (!(value >= static_cast<long double>(std::numeric_limits<int>::min()) &&
          value <= static_cast<long double>(std::numeric_limits<int>::max()))) {
        throw std::out_of_range("Value was either too large or too small for an Int32.");
    }
    return static_cast<int>(value);
}

int FromText(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
        text.remove_suffix(1);
    }
    // from_chars accepts a leading minus but not a plus, so " +42 " is cut down to "42" first.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    long long value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Tested before the range error, so "12x" is a format error, while a digit string too long for
    // long long goes on to the out_of_range throw.
    if (text.empty() || ec == std::errc::invalid_argument || end != text.data() + text.size()) {
        throw std::invalid_argument("Input string was not in a correct format.");
    }
    if (ec == std::errc::result_out_of_range) {
        throw std::out_of_range("Value was either too large or too small for an Int32.");
    }
    return Checked(static_cast<long double>(value));
}

template <class T> bool Try(const Engine::Any& value, int& out) {
    if (const T* typed = value.As<T>()) {
        // Rounding comes first because the cast in Checked truncates; in the default rounding mode
        // 2.5 gives 2 and 3.5 gives 4.
        if constexpr (std::is_floating_point_v<T>) {
            out = Checked(static_cast<long double>(std::nearbyint(static_cast<double>(*typed))));
        } else {
            out = Checked(static_cast<long double>(*typed));
        }
        return true;
    }
    return false;
}

} // namespace

int DictUtils::ToInt32(const Engine::Any& value) {
    if (!value.HasValue()) {
        return 0;
    }
    if (const std::string* text = value.As<std::string>()) {
        return FromText(*text);
    }
    if (const bool* flag = value.As<bool>()) {
        return *flag ? 1 : 0;
    }
    int out = 0;
    // Stops at the first type that matches; a match outside the int range throws instead of trying
    // the next.
    if (Try<int>(value, out) || Try<long>(value, out) || Try<long long>(value, out) || Try<unsigned>(value, out) ||
        Try<unsigned long>(value, out) || Try<unsigned long long>(value, out) || Try<short>(value, out) ||
        Try<unsigned short>(value, out) || Try<signed char>(value, out) || Try<unsigned char>(value, out) ||
        Try<char>(value, out) || Try<double>(value, out) || Try<float>(value, out)) {
        return out;
    }
    throw std::invalid_argument("the value cannot be converted to an Int32");
}

} // namespace VT
