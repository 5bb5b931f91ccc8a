/*
 * Turns numbers into text, picks enumerator names out of a comma-separated list and fills numbered
 * placeholders. The header's ToDisplayText dispatches on type to the Detail functions, and
 * TryFormatValues runs each argument through it before passing the resulting strings to TryFormat.
 * Nothing here keeps state, and a malformed format comes back as nullopt.
 */
#include "core/util/TextFormat.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace VT {

namespace Detail {

std::string SignedText(std::int64_t value) {
    return std::to_string(value);
}

std::string UnsignedText(std::uint64_t value) {
    return std::to_string(value);
}

namespace {
// Instantiated per type so a float is shortened as a float: 0.1F gives "0.1", while widening it
// first would give "0.10000000149011612". NaN and infinities are handled first because to_chars
// spells them differently.
template <class F> std::string ShortestText(F value) {
    if (std::isnan(value)) {
        return "NaN";
    }
    if (std::isinf(value)) {
        return value > 0 ? "Infinity" : "-Infinity";
    }
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    if (result.ec != std::errc()) {
        return {};
    }
    return std::string(buffer, result.ptr);
}
} // namespace

std::string FloatText(float value) {
    return ShortestText(value);
}

std::string DoubleText(double value) {
    return ShortestText(value);
}

// Skips `index` commas, then trims the blanks around the name: in "A, B, C" index 1 starts after
// the first comma, cuts " B" and returns "B". An index past the list gives an empty view. The
// result points into `names`.
std::string_view EnumNameAt(std::string_view names, std::size_t index) {
    std::size_t start = 0;
    for (std::size_t i = 0; i < index; ++i) {
        start = names.find(',', start);
        if (start == std::string_view::npos) {
            return {};
        }
        ++start;
    }
    std::size_t end = names.find(',', start);
    std::string_view name = names.substr(start, end == std::string_view::npos ? names.size() - start : end - start);
    while (!name.empty() && (name.front() == ' ' || name.front() == '\n' || name.front() == '\t')) {
        name.remove_prefix(1);
    }
    while (!name.empty() && (name.back() == ' ' || name.back() == '\n' || name.back() == '\t')) {
        name.remove_suffix(1);
    }
    return name;
}

} // namespace Detail

std::optional<std::string> TryFormat(std::string_view format, std::span<const std::string> args) {
    std::string out;
    out.reserve(format.size() + 16);
    for (std::size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        if (c == '}') {
            if (i + 1 < format.size() && format[i + 1] == '}') {
                out += '}';
                ++i;
                continue;
            }
            return std::nullopt;
        }
        if (c != '{') {
            out += c;
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == '{') {
            out += '{';
            ++i;
            continue;
        }
        std::size_t close = format.find('}', i + 1);
        if (close == std::string_view::npos || close == i + 1) {
            return std::nullopt;
        }
        std::string_view digits = format.substr(i + 1, close - i - 1);
        std::size_t index = 0;
        auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
        // The whole text between the braces must be digits, so "{0:N}", "{ 0}" and "{-1}" fail, as
        // does an index too large for size_t.
        if (ec != std::errc() || end != digits.data() + digits.size() || index >= args.size()) {
            return std::nullopt;
        }
        // The argument is appended without being scanned, so braces inside it stay as they are.
        out += args[index];
        i = close;
    }
    return out;
}

} // namespace VT
