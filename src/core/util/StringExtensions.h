#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class StringExtensions {
public:
    // Equality ignoring case, character by character (simple Unicode upper-casing, no culture).
    static bool strcmpic(std::string_view a, std::string_view b);
    // The text upper-cased character by character (simple Unicode upper-casing, no culture); bytes that do
    // not decode are kept.
    static std::string ToUpper(std::string_view text);
    // A whole number in base 2 to 36 ("0-9", "A-Z", either case), with an optional leading "-"; arithmetic
    // wraps in 64 bits and a lone "-" gives 0. False (result 0) for an empty text, a radix outside 2..36,
    // any other character, or a digit that is not below the radix.
    static bool TryParseInt(std::string_view text, int radix, std::int64_t& result);
    // The text cut into pieces of `size` characters, the last one shorter. A size of 0 gives one empty
    // piece for a non-empty text; a negative size gives no pieces. Characters are UTF-8 code points.
    static std::vector<std::string> Slice(std::string_view text, int size);
};

class IntExtensions {
public:
    // "I", "II" or "III" for stage 0, 1 or 2; empty text for -1; other stages throw std::out_of_range.
    static std::string StageToRomanString(int stage);
};

namespace AnalyticsExtensions {

class IntExtensions {
public:
    // Empty text for 0, else the number in decimal.
    static std::string FormatTimestamp(std::int32_t timestamp);
};

class StringExtensions {
public:
    static constexpr std::array<std::string_view, 3> TimestampKeys = {"last_bank", "last_offer_real",
                                                                      "last_offer_ingame"};
    static bool IsTimestampKey(std::string_view key);
};

} // namespace AnalyticsExtensions

namespace VT {

class ParseUtils {
public:
    // True when the message has a double quote and the text right after the first one begins with the
    // packet type (ordinal); false when it has none or is shorter than the packet type.
    static bool CanParseMessageForPacketType(std::string_view message, std::string_view packetType);
};

} // namespace VT

class SocialUtils {
public:
    // endPoint + route without arguments; otherwise (endPoint + route) with "{0}", "{1}", ... filled by the
    // arguments as given. Nullopt when a placeholder has no argument or the text is malformed.
    static std::optional<std::string> GetUrl(std::string_view route, std::string_view endPoint,
                                             std::span<const std::string> arguments);
};
