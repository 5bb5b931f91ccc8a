/*
 * Reads and writes the backend's time text, converts it to and from unix time, and formats spans
 * and dates for display. Conversions meet in DateTime ticks: text goes through ParseExact, unix
 * values are offset from UnixEpochTicks, and UtcToInnerTime writes the result back. The formatting
 * helpers return nullopt on a bad format and leave logging to the public methods, which then fall
 * back to the minimum date or empty text. No state is kept between calls.
 */
#include "core/util/TimeUtils.h"

#include "core/util/KLogger.h"

#include <cstdio>
#include <cstdlib>

namespace VT {

namespace {

// Reads exactly `count` digits starting at `at`, with no sign or blanks. The length check comes
// first, so a short text fails instead of being read past its end. On failure `value` may hold a
// partial number.
bool Digits(std::string_view text, std::size_t at, std::size_t count, int& value) {
    if (at + count > text.size()) {
        return false;
    }
    value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') {
            return false;
        }
        value = value * 10 + (text[i] - '0');
    }
    return true;
}

// Exactly TIME_FORMAT: yyyy-MM-ddTHH:mm:ss, then "." with up to three digits or nothing, then Z.
std::optional<DateTime> ParseExact(std::string_view text) {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    // The shortest valid text, "2021-03-04T05:06:07Z", has 20 characters. Checking that before the
    // separators keeps the fixed indexes up to 18 in range; the evaluation order of this condition
    // matters.
    if (!Digits(text, 0, 4, year) || text.size() < 20 || text[4] != '-' || !Digits(text, 5, 2, month) ||
        text[7] != '-' || !Digits(text, 8, 2, day) || text[10] != 'T' || !Digits(text, 11, 2, hour) ||
        text[13] != ':' || !Digits(text, 14, 2, minute) || text[16] != ':' || !Digits(text, 17, 2, second)) {
        return std::nullopt;
    }
    std::size_t at = 19;
    int fractionTicks = 0;
    if (at < text.size() && text[at] == '.') {
        ++at;
        // The first fraction digit is worth a tenth of a second, and each further one a tenth of
        // the previous: ".25" adds 2 * 1000000 + 5 * 100000 = 2500000 ticks. A point with no
        // digits after it is accepted as zero.
        int scale = static_cast<int>(TimeSpan::TicksPerSecond / 10);
        std::size_t digits = 0;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
            if (++digits > 3) {
                return std::nullopt;
            }
            fractionTicks += (text[at] - '0') * scale;
            scale /= 10;
            ++at;
        }
    }
    // The Z must be the very last character; trailing text is refused here, and TryInnerTimeToUtc
    // relies on that to decide when to cut.
    if (at + 1 != text.size() || text[at] != 'Z') {
        return std::nullopt;
    }
    if (year < 1 || month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 59) {
        return std::nullopt;
    }
    try {
        const DateTime date(year, month, day, hour, minute, second, 0, DateTimeKind::Utc);
        return DateTime(date.Ticks() + fractionTicks, DateTimeKind::Utc);
    } catch (const std::out_of_range&) {
        return std::nullopt; // a day the month does not have
    }
}

// Pads with zeros on the left up to `width` but never shortens: 5 at width 2 gives "05", 123 at
// width 2 stays "123". The sign is dropped.
std::string Padded(std::int64_t value, int width) {
    std::string text = std::to_string(value < 0 ? -value : value);
    if (static_cast<int>(text.size()) < width) {
        text.insert(0, static_cast<std::size_t>(width) - text.size(), '0');
    }
    return text;
}

// The first `count` digits of the seven-digit fraction; trimmed of trailing zeros when `trim`.
std::string Fraction(std::int64_t fractionTicks, std::size_t count, bool trim) {
    // Padding to seven digits first keeps the leading zeros: 500000 ticks become "0500000", three
    // digits of which are "050", trimmed to "05". Extra digits are cut, not rounded.
    std::string digits = Padded(fractionTicks, 7).substr(0, count);
    if (trim) {
        while (!digits.empty() && digits.back() == '0') {
            digits.pop_back();
        }
    }
    return digits;
}

// The components of a negative span are negative too, so they are made absolute and a single "-"
// is put in front. For 1 day, 2 hours, 3 minutes and 4.5 seconds, "c" gives "1.02:03:04.5000000",
// "g" gives "1:2:03:04.5" and "G" gives "1:02:03:04.5000000". Only "G" writes days and fraction
// even when they are zero.
std::optional<std::string> FormatStandardSpan(const TimeSpan& span, char format) {
    const std::int64_t ticks = span.Ticks();
    const bool negative = ticks < 0;
    const std::int64_t days = std::llabs(span.Days());
    const std::int64_t hours = std::llabs(span.Hours());
    const std::int64_t minutes = std::llabs(span.Minutes());
    const std::int64_t seconds = std::llabs(span.Seconds());
    const std::int64_t fraction = std::llabs(ticks % TimeSpan::TicksPerSecond);
    std::string text = negative ? "-" : "";
    switch (format) {
    case 'c':
    case 't':
    case 'T':
        if (days != 0) {
            text += std::to_string(days) + ".";
        }
        text += Padded(hours, 2) + ":" + Padded(minutes, 2) + ":" + Padded(seconds, 2);
        if (fraction != 0) {
            text += "." + Padded(fraction, 7);
        }
        return text;
    case 'g':
        if (days != 0) {
            text += std::to_string(days) + ":";
        }
        text += std::to_string(hours) + ":" + Padded(minutes, 2) + ":" + Padded(seconds, 2);
        if (fraction != 0) {
            text += "." + Fraction(fraction, 7, true);
        }
        return text;
    case 'G':
        return text + std::to_string(days) + ":" + Padded(hours, 2) + ":" + Padded(minutes, 2) + ":" +
               Padded(seconds, 2) + "." + Padded(fraction, 7);
    default:
        return std::nullopt;
    }
}

// Walks the format in runs of one repeated character, the run length being the minimum digit
// count. No sign is written, so a negative span reads like its positive counterpart. Separators
// must be escaped or quoted: a bare ":" reaches the default case and makes the format invalid.
std::optional<std::string> FormatCustomSpan(const TimeSpan& span, std::string_view format) {
    const std::int64_t days = std::llabs(span.Days());
    const std::int64_t hours = std::llabs(span.Hours());
    const std::int64_t minutes = std::llabs(span.Minutes());
    const std::int64_t seconds = std::llabs(span.Seconds());
    const std::int64_t fraction = std::llabs(span.Ticks() % TimeSpan::TicksPerSecond);
    std::string text;
    std::size_t i = 0;
    while (i < format.size()) {
        const char c = format[i];
        std::size_t run = 1;
        while (i + run < format.size() && format[i + run] == c) {
            ++run;
        }
        switch (c) {
        case 'd':
            if (run > 8) {
                return std::nullopt;
            }
            text += Padded(days, static_cast<int>(run));
            break;
        case 'h':
        case 'm':
        case 's': {
            if (run > 2) {
                return std::nullopt;
            }
            const std::int64_t value = c == 'h' ? hours : (c == 'm' ? minutes : seconds);
            text += Padded(value, static_cast<int>(run));
            break;
        }
        case 'f':
        case 'F':
            if (run > 7) {
                return std::nullopt;
            }
            text += Fraction(fraction, run, c == 'F');
            break;
        case '\\':
            if (i + 1 >= format.size()) {
                return std::nullopt;
            }
            text += format[i + 1];
            // Replaces the counted run, since a backslash takes exactly one character with it; two
            // backslashes give one literal backslash.
            run = 2;
            break;
        case '\'':
        case '"': {
            const std::size_t close = format.find(c, i + 1);
            if (close == std::string_view::npos) {
                return std::nullopt;
            }
            text += format.substr(i + 1, close - i - 1);
            // Steps over both quotes and the text between them, whatever run was counted; an empty
            // pair of quotes adds nothing.
            run = close - i + 1;
            break;
        }
        case '%':
            // Marks a lone custom specifier; "%%" is invalid.
            if (i + 1 >= format.size() || format[i + 1] == '%') {
                return std::nullopt;
            }
            // Moves past the "%" alone, so the specifier after it is handled on the next turn.
            run = 1;
            break;
        default:
            return std::nullopt;
        }
        i += run;
    }
    return text;
}

// Integer division truncates toward zero, which would put the second before 1970 in the same
// bucket as the one after it. For negatives this rounds down: -15000000 by 10000000 gives
// -(24999999 / 10000000) = -2.
std::int64_t FloorDiv(std::int64_t value, std::int64_t by) {
    return value >= 0 ? value / by : -((-value + by - 1) / by);
}

} // namespace

std::optional<DateTime> TimeUtils::TryInnerTimeToUtc(std::string_view text) {
    if (text.empty()) {
        return DateTime(DateTime::MinTicks, DateTimeKind::Utc);
    }
    if (auto date = ParseExact(text)) {
        return date;
    }
    const std::size_t z = text.find('Z');
    if (z == std::string_view::npos) {
        return std::nullopt;
    }
    // Keeps the Z itself, which ParseExact requires, so "2021-03-04T05:06:07Z+junk" reads as the
    // time before the "+".
    return ParseExact(text.substr(0, z + 1));
}

DateTime TimeUtils::InnerTimeToUtc(std::string_view text) {
    if (auto date = TryInnerTimeToUtc(text)) {
        return *date;
    }
    KLogger::LogErrorFormat("[TimeUtils] Can't parse \"{0}\" as time {1}", text, TIME_FORMAT);
    return DateTime(DateTime::MinTicks, DateTimeKind::Utc);
}

std::string TimeUtils::UtcToInnerTime(const DateTime& date) {
    char head[32];
    std::snprintf(head, sizeof(head), "%04d-%02d-%02dT%02d:%02d:%02d", date.Year(), date.Month(), date.Day(),
                  date.Hour(), date.Minute(), date.Second());
    std::string text(head);
    // Milliseconds are truncated, so a fraction of .9996 is written as ".999" and never carries
    // into the seconds.
    const std::string fraction = Fraction(date.Ticks() % TimeSpan::TicksPerSecond, 3, true);
    if (!fraction.empty()) {
        text += "." + fraction;
    }
    return text + "Z";
}

DateTime TimeUtils::UnixSecondsToUtc(std::int64_t seconds) {
    // Clamping before the multiplication also keeps the tick product within 64 bits for extreme
    // inputs.
    const std::int64_t clamped = seconds < MIN_TIME ? MIN_TIME : (seconds > MAX_TIME ? MAX_TIME : seconds);
    return DateTime(DateTime::UnixEpochTicks + clamped * TimeSpan::TicksPerSecond, DateTimeKind::Utc);
}

std::string TimeUtils::UnixSecondsToInnerTime(std::int64_t seconds) {
    return UtcToInnerTime(UnixSecondsToUtc(seconds));
}

std::int64_t TimeUtils::UtcToUnixSeconds(const DateTime& date) {
    return FloorDiv(date.ToUniversalTime().Ticks() - DateTime::UnixEpochTicks, TimeSpan::TicksPerSecond);
}

std::int64_t TimeUtils::UtcToUnixMilliSeconds(const DateTime& date) {
    return FloorDiv(date.ToUniversalTime().Ticks() - DateTime::UnixEpochTicks, TimeSpan::TicksPerMillisecond);
}

// Empty or unreadable text yields the seconds of the minimum date, a large negative number and not
// 0, so callers cannot test for 0 to detect it.
std::int64_t TimeUtils::InnerTimeToUnixSeconds(std::string_view text) {
    return UtcToUnixSeconds(InnerTimeToUtc(text));
}

std::int64_t TimeUtils::InnerTimeToUnixMilliseconds(std::string_view text) {
    return UtcToUnixMilliSeconds(InnerTimeToUtc(text));
}

std::string TimeUtils::UnixMillisecondsToInnerTime(std::int64_t milliseconds) {
    constexpr std::int64_t minMs = MIN_TIME * 1000;
    // The extra 999 admits the whole last second of year 9999. The range test must precede the
    // multiplication by ticks, which could overflow otherwise.
    constexpr std::int64_t maxMs = MAX_TIME * 1000 + 999;
    if (milliseconds < minMs || milliseconds > maxMs) {
        KLogger::LogErrorFormat("[TimeUtils] {0} unix milliseconds are outside the representable dates", milliseconds);
        return {};
    }
    return UtcToInnerTime(
        DateTime(DateTime::UnixEpochTicks + milliseconds * TimeSpan::TicksPerMillisecond, DateTimeKind::Utc));
}

std::string TimeUtils::ToStringUS(const TimeSpan& span, std::string_view format) {
    // A single character is always taken as a standard format, so a lone custom specifier has to
    // be written with "%": "%d" has two characters and goes to the custom branch.
    std::optional<std::string> text =
        format.size() == 1 ? FormatStandardSpan(span, format[0]) : FormatCustomSpan(span, format);
    if (!text) {
        KLogger::LogErrorFormat("[TimeUtils] Invalid time span format \"{0}\"", format);
        return {};
    }
    return *text;
}

std::string TimeUtils::ToStringUS(const DateTime& date) {
    const int hour = date.Hour();
    // Hours 0 and 12 both show as 12, told apart by AM and PM; 13 shows as 1 PM.
    const int hour12 = hour % 12 == 0 ? 12 : hour % 12;
    char text[48];
    std::snprintf(text, sizeof(text), "%d/%d/%04d %d:%02d:%02d %s", date.Month(), date.Day(), date.Year(), hour12,
                  date.Minute(), date.Second(), hour < 12 ? "AM" : "PM");
    return text;
}

std::pair<Engine::Color, std::string>
TimeUtils::GetLastVisitString(std::string_view updatedAt, bool isOnline, std::string_view lastVisitPrefix,
                              std::string_view lastVisitLongAgo, std::string_view lastVisitRecently,
                              std::string_view lastVisitOnlineText, Engine::Color lastVisitOnlineColor,
                              Engine::Color lastVisitOfflineColor) {
    return GetLastVisitString(DateTime::UtcNow(), updatedAt, isOnline, lastVisitPrefix, lastVisitLongAgo,
                              lastVisitRecently, lastVisitOnlineText, lastVisitOnlineColor, lastVisitOfflineColor);
}

std::pair<Engine::Color, std::string>
TimeUtils::GetLastVisitString(const DateTime& utcNow, std::string_view updatedAt, bool isOnline,
                              std::string_view lastVisitPrefix, std::string_view lastVisitLongAgo,
                              std::string_view lastVisitRecently, std::string_view lastVisitOnlineText,
                              Engine::Color lastVisitOnlineColor, Engine::Color lastVisitOfflineColor) {
    // An online player returns before `updatedAt` is parsed, so a bad time is neither logged nor
    // used in that case.
    if (isOnline) {
        return {lastVisitOnlineColor, std::string(lastVisitOnlineText)};
    }
    // An empty or unreadable time becomes the minimum date, which against a present-day clock ends
    // up in the long-ago branch.
    const TimeSpan age = utcNow - InnerTimeToUtc(updatedAt);
    std::string text(lastVisitPrefix);
    // Tests run from the longest age down, so each branch relies on the earlier ones having
    // failed. Exactly 90 days still shows "90d"; 2 days and 5 hours show "2d 5h", and 90 minutes
    // show "1h 30m".
    if (age > TimeSpan(90, 0, 0, 0)) {
        text += lastVisitLongAgo;
    } else if (age >= TimeSpan(3, 0, 0, 0)) {
        text += std::to_string(age.Days()) + "d";
    } else if (age >= TimeSpan(1, 0, 0, 0)) {
        text += std::to_string(age.Days()) + "d " + std::to_string(age.Hours()) + "h";
    } else if (age >= TimeSpan(1, 0, 0)) {
        text +=
            std::to_string(static_cast<std::int64_t>(age.TotalHours())) + "h " + std::to_string(age.Minutes()) + "m";
    } else if (age >= TimeSpan(0, 2, 0)) {
        text += std::to_string(static_cast<std::int64_t>(age.TotalMinutes())) + "m";
    } else {
        // Covers anything under two minutes, including a negative age when `updatedAt` lies ahead
        // of `utcNow`.
        text += lastVisitRecently;
    }
    return {lastVisitOfflineColor, text};
}

} // namespace VT
