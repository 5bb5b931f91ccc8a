#include "core/util/StringExtensions.h"

#include "core/util/TextFormat.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <stdexcept>

namespace {

// The next code point of UTF-8 text, or the byte itself (negated) when it does not decode.
UChar32 NextCharacter(std::string_view text, std::int32_t& at) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto length = static_cast<std::int32_t>(text.size());
    const std::int32_t start = at;
    UChar32 c = 0;
    U8_NEXT(bytes, at, length, c);
    return c < 0 ? -1 - static_cast<UChar32>(bytes[start]) : c;
}

} // namespace

bool StringExtensions::strcmpic(std::string_view a, std::string_view b) {
    std::int32_t i = 0;
    std::int32_t j = 0;
    const auto aLength = static_cast<std::int32_t>(a.size());
    const auto bLength = static_cast<std::int32_t>(b.size());
    while (i < aLength && j < bLength) {
        UChar32 x = NextCharacter(a, i);
        UChar32 y = NextCharacter(b, j);
        if (x != y && (x < 0 || y < 0 || u_toupper(x) != u_toupper(y))) {
            return false;
        }
    }
    return i == aLength && j == bLength;
}

std::string StringExtensions::ToUpper(std::string_view text) {
    std::string upper;
    upper.reserve(text.size());
    const auto length = static_cast<std::int32_t>(text.size());
    for (std::int32_t at = 0; at < length;) {
        const std::int32_t start = at;
        const UChar32 c = NextCharacter(text, at);
        if (c < 0) {
            upper.append(text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(at - start)));
            continue;
        }
        std::array<std::uint8_t, U8_MAX_LENGTH> encoded{};
        std::int32_t size = 0;
        UBool failed = false;
        U8_APPEND(encoded.data(), size, U8_MAX_LENGTH, u_toupper(c), failed);
        (void)failed;
        upper.append(reinterpret_cast<const char*>(encoded.data()), static_cast<std::size_t>(size));
    }
    return upper;
}

bool StringExtensions::TryParseInt(std::string_view text, int radix, std::int64_t& result) {
    static constexpr std::string_view digits = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    result = 0;
    if (radix < 2 || radix > 36 || text.empty()) {
        return false;
    }
    std::uint64_t value = 0;
    std::uint64_t place = 1;
    for (std::size_t i = text.size(); i-- > 0;) {
        char c = text[i];
        if (i == 0 && c == '-') {
            value = 0 - value;
            break;
        }
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
        const std::size_t digit = digits.find(c);
        // A digit must be below the radix: "9" is no binary digit.
        if (digit == std::string_view::npos || digit >= static_cast<std::size_t>(radix)) {
            return false;
        }
        value += digit * place;
        place *= static_cast<std::uint64_t>(radix);
    }
    result = static_cast<std::int64_t>(value);
    return true;
}

std::vector<std::string> StringExtensions::Slice(std::string_view text, int size) {
    std::vector<std::string> pieces;
    if (size < 0 || text.empty()) {
        return pieces;
    }
    if (size == 0) {
        pieces.emplace_back();
        return pieces;
    }
    std::int32_t at = 0;
    const auto length = static_cast<std::int32_t>(text.size());
    while (at < length) {
        const std::int32_t start = at;
        for (int n = 0; n < size && at < length; ++n) {
            NextCharacter(text, at);
        }
        pieces.emplace_back(text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(at - start)));
    }
    return pieces;
}

std::string IntExtensions::StageToRomanString(int stage) {
    if (stage < -1 || stage > 2) {
        throw std::out_of_range("StageToRomanString: stage outside 0 to 2");
    }
    return std::string(static_cast<std::size_t>(1 + stage), 'I');
}

namespace AnalyticsExtensions {

std::string IntExtensions::FormatTimestamp(std::int32_t timestamp) {
    return timestamp == 0 ? std::string() : std::to_string(timestamp);
}

bool StringExtensions::IsTimestampKey(std::string_view key) {
    for (std::string_view timestampKey : TimestampKeys) {
        if (key == timestampKey) {
            return true;
        }
    }
    return false;
}

} // namespace AnalyticsExtensions

namespace VT {

bool ParseUtils::CanParseMessageForPacketType(std::string_view message, std::string_view packetType) {
    if (message.size() < packetType.size()) {
        return false;
    }
    const std::size_t quote = message.find('"');
    if (quote == std::string_view::npos) {
        return false;
    }
    return message.substr(quote + 1).starts_with(packetType);
}

} // namespace VT

std::optional<std::string> SocialUtils::GetUrl(std::string_view route, std::string_view endPoint,
                                               std::span<const std::string> arguments) {
    std::string url(endPoint);
    url += route;
    if (arguments.empty()) {
        return url;
    }
    return VT::TryFormat(url, arguments);
}
