/*
 * Turns text into the 64-bit value that the EnumUtils templates cast to an enumeration. Spaces and
 * tabs at the ends are dropped, then the first character decides: a digit or sign leads to number
 * parsing, everything else to the registered names. A number that fails to parse is not tried as a
 * name.
 */
#include "core/util/EnumUtils.h"

#include "engine/text/Ascii.h"

#include <charconv>
#include <limits>
#include <system_error>

namespace VT::Detail {

namespace {

std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
        text.remove_suffix(1);
    }
    return text;
}

// For one byte the signed limit is 1 << 7 = 128, which admits -128 to 127; unsigned admits 0 to
// 255. Eight bytes return early because their bounds cannot be formed by shifting within int64_t.
bool Fits(std::int64_t value, bool negative, std::size_t size, bool isSigned) {
    if (size >= 8) {
        return isSigned || !negative;
    }
    const int bits = static_cast<int>(size * 8);
    if (isSigned) {
        const std::int64_t limit = std::int64_t{1} << (bits - 1);
        return value >= -limit && value < limit;
    }
    return value >= 0 && value < (std::int64_t{1} << bits);
}

} // namespace

std::optional<std::int64_t> ParseEnumText(const Engine::EnumInfo* info, std::string_view text, bool ignoreCase,
                                          std::size_t underlyingSize, bool isSigned) {
    text = Trim(text);
    if (text.empty()) {
        return std::nullopt;
    }
    const char first = text.front();
    if ((first >= '0' && first <= '9') || first == '-' || first == '+') {
        std::string_view digits = first == '+' ? text.substr(1) : text;
        const bool negative = !digits.empty() && digits.front() == '-';
        // Values above the int64_t maximum need an unsigned read. They return as the same bit
        // pattern, which TryParse casts back: 18446744073709551615 travels as -1.
        if (!isSigned && underlyingSize >= 8 && !negative) {
            std::uint64_t unsignedValue = 0;
            auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), unsignedValue);
            if (ec != std::errc() || end != digits.data() + digits.size()) {
                return std::nullopt;
            }
            return static_cast<std::int64_t>(unsignedValue);
        }
        std::int64_t value = 0;
        auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
        // from_chars stops at the first character it cannot use, so the end check is what rejects
        // "12abc".
        if (ec != std::errc() || end != digits.data() + digits.size() ||
            !Fits(value, negative, underlyingSize, isSigned)) {
            return std::nullopt;
        }
        return value;
    }
    if (!info) {
        return std::nullopt;
    }
    for (const auto& entry : info->Entries()) {
        if (entry.Name == text) {
            return entry.Value;
        }
    }
    // The exact pass comes first so that, of two names differing only in case, the text finds its
    // own and not the one listed earlier.
    if (ignoreCase) {
        for (const auto& entry : info->Entries()) {
            if (Engine::EqualsIgnoreCase(entry.Name, text)) {
                return entry.Value;
            }
        }
    }
    return std::nullopt;
}

} // namespace VT::Detail
