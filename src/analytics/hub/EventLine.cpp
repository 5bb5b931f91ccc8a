/*
 * Turns an event into one line of JSON for the collector, appended to a buffer the caller owns.
 * AppendEventLine writes the type, the time and then each property through AppendCollectorValue,
 * which makes every value a quoted string, numbers included. Texts and plain integers take a
 * direct path there; the rest goes through CollectorValueText, where the key as well as the type
 * picks the format. Nothing is cleared first, so several events can be gathered in the same
 * buffer.
 */
#include "analytics/hub/EventLine.h"

#include "core/util/StringExtensions.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace kstats {

namespace {

// Keys are compared whole and with case, and only a float value under one of them gets the money
// format.
constexpr std::array<std::string_view, 7> MoneyKeys = {"price",       "spent_dollars", "spent_bank",      "count_bank",
                                                       "price_first", "price_last",    "spent_offer_real"};

bool IsMoneyKey(std::string_view key) {
    for (std::string_view money : MoneyKeys) {
        if (money == key) {
            return true;
        }
    }
    return false;
}

// "#####.00" in the en-US culture: the double's 15 significant digits rounded to two decimals, halves away
// from zero (0.125 gives .13, where printf would round the exact half to even); no digit before the point
// when the whole part is 0.
std::string MoneyText(double value) {
    // Works on decimal digits rather than on the binary value. The float 4.99 widens to
    // 4.98999977111816: the exponent is 0, so three digits are kept, 498, and the following 9
    // rounds them up to 499, written as 4.99.
    std::array<char, 64> buffer{};
    // Infinities and NaN have no digits to cut, so printf's own text is returned.
    if (!std::isfinite(value)) {
        const int written = std::snprintf(buffer.data(), buffer.size(), "%.2f", value);
        return std::string(buffer.data(), written > 0 ? static_cast<std::size_t>(written) : 0);
    }
    constexpr int Significant = 15;
    // "d.dddddddddddddde±x": the digits, then the power of ten of the first one.
    std::snprintf(buffer.data(), buffer.size(), "%.*e", Significant - 1, std::fabs(value));
    // Index 1 holds the decimal point, so the remaining digits start at index 2.
    std::string digits(1, buffer[0]);
    digits.append(buffer.data() + 2, Significant - 1);
    const int exponent = std::atoi(std::strchr(buffer.data(), 'e') + 1);
    // The digits down to hundredths, then the one after them that decides the rounding.
    const int kept = exponent + 3;
    // A value below 0.001 has its first digit past the thousandths, which makes the count
    // negative; no digit is kept and none rounds up.
    std::string cents = kept > 0 ? digits.substr(0, static_cast<std::size_t>(std::min(kept, Significant))) : "";
    // From 14 whole digits on, the hundredths lie beyond the 15 significant digits, and zeros fill
    // the gap.
    if (kept > Significant) {
        cents.append(static_cast<std::size_t>(kept - Significant), '0');
    }
    // At exactly 15 kept digits there is no further digit to look at, and the bound also keeps the
    // index inside the string.
    const bool roundUp = kept >= 0 && kept < Significant && digits[static_cast<std::size_t>(kept)] >= '5';
    if (roundUp) {
        std::size_t i = cents.size();
        while (i > 0 && cents[i - 1] == '9') {
            cents[--i] = '0';
        }
        // The carry ran through every digit, or there was none: 9.999 goes from 999 to 000 and
        // then 1000, written 10.00, and 0.005 goes from nothing to 1.
        if (i == 0) {
            cents.insert(cents.begin(), '1');
        } else {
            ++cents[i - 1];
        }
    }
    // Two digits are needed for the decimals: the lone 1 from 0.005 becomes 01, giving .01.
    if (cents.size() < 2) {
        cents.insert(0, 2 - cents.size(), '0');
    }
    std::string whole = cents.substr(0, cents.size() - 2);
    // For an all-zero whole part the search returns npos, and the min turns that into erasing the
    // full string, so 0 gives .00.
    whole.erase(0, std::min(whole.find_first_not_of('0'), whole.size()));
    return (std::signbit(value) ? "-" : "") + whole + "." + cents.substr(cents.size() - 2);
}

} // namespace

// Line breaks inside a text are escaped, so they cannot split an event's line in two.
void AppendJsonString(std::string& out, std::string_view text) {
    static constexpr char Hex[] = "0123456789abcdef";
    out += '"';
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        default:
            // The unsigned byte matters: where char is signed, bytes from 0x80 up would be
            // negative and count as control characters. They are copied as they are, so UTF-8 text
            // passes through unchanged.
            if (byte < 0x20) {
                out += "\\u00";
                out += Hex[byte >> 4];
                out += Hex[byte & 0x0F];
            } else {
                out += c;
            }
        }
    }
    out += '"';
}

std::string CollectorValueText(std::string_view key, const Engine::Any& value) {
    // A double under a money key is not matched here and keeps the general text.
    if (const float* money = value.As<float>(); money && IsMoneyKey(key)) {
        return MoneyText(static_cast<double>(*money));
    }
    if (const std::int32_t* time = value.As<std::int32_t>();
        time && AnalyticsExtensions::StringExtensions::IsTimestampKey(key)) {
        return AnalyticsExtensions::IntExtensions::FormatTimestamp(*time);
    }
    return VT::Requests::AnalyticValueText(value);
}

void AppendCollectorValue(std::string& out, std::string_view key, const Engine::Any& value) {
    // Texts and plain integers are written in place: a line into a buffer with room allocates nothing, which
    // the match server's periodic events rely on.
    if (const std::string* text = value.As<std::string>()) {
        AppendJsonString(out, *text);
        return;
    }
    const std::int32_t* small = value.As<std::int32_t>();
    const std::int64_t* large = value.As<std::int64_t>();
    // A 32-bit integer under a timestamp key is left to CollectorValueText, which formats it as a
    // time; a 64-bit one is written as plain digits whatever its key. The 24 characters hold the
    // longest case, 20 for the lowest 64-bit value.
    if ((small && !AnalyticsExtensions::StringExtensions::IsTimestampKey(key)) || large) {
        std::array<char, 24> digits{};
        const auto written = small ? std::to_chars(digits.data(), digits.data() + digits.size(), *small)
                                   : std::to_chars(digits.data(), digits.data() + digits.size(), *large);
        AppendJsonString(out, std::string_view(digits.data(), static_cast<std::size_t>(written.ptr - digits.data())));
        return;
    }
    AppendJsonString(out, CollectorValueText(key, value));
}

// A login event with an integer count of 5 at time 1000 gives
// {"type":"login","time":1000,"data":{"count":"5"}} and a line break. Only the time is a bare
// number. Properties keep their order, and an empty set leaves empty braces.
void AppendEventLine(std::string& out, std::int64_t timeMs, std::string_view eventId,
                     const VT::AnalyticsProperties& properties) {
    out += "{\"type\":";
    AppendJsonString(out, eventId);
    out += ",\"time\":";
    std::array<char, 24> time{};
    const auto written = std::to_chars(time.data(), time.data() + time.size(), timeMs);
    out.append(time.data(), static_cast<std::size_t>(written.ptr - time.data()));
    out += ",\"data\":{";
    bool first = true;
    for (const auto& [key, value] : properties) {
        if (!first) {
            out += ',';
        }
        first = false;
        AppendJsonString(out, key);
        out += ':';
        AppendCollectorValue(out, key, value);
    }
    out += "}}\n";
}

// This is wall-clock time since the Unix epoch, so it can jump when the device's clock is changed
// and is no measure of elapsed time.
std::int64_t NowMilliseconds() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

} // namespace kstats
