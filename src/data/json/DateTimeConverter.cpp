/*
 * Turns DateTime values into ISO 8601 text and back for the JSON layer. Write prints the
 * wall-clock fields, seven fraction digits and a suffix chosen by the date's kind. Read hands the
 * text to ParseRoundTrip, which checks it by fixed positions, and reports a failure through the
 * context when nothing comes back. The suffix carries the kind across, so both directions must
 * agree on it.
 */
#include "data/json/DateTimeConverter.h"

#include "core/util/DateTime.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

namespace VT {

namespace {

// Digits at text[at, at + count) as a number; -1 when they are not all digits.
int Digits(const std::string& text, std::size_t at, std::size_t count) {
    // Text that ends too early gives -1 like a non-digit does, so callers need no length check of
    // their own.
    if (at + count > text.size()) {
        return -1;
    }
    int value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') {
            return -1;
        }
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

std::optional<DateTime> ParseRoundTrip(const std::string& text) {
    // yyyy-MM-ddTHH:mm:ss
    const int year = Digits(text, 0, 4), month = Digits(text, 5, 2), day = Digits(text, 8, 2);
    const int hour = Digits(text, 11, 2), minute = Digits(text, 14, 2), second = Digits(text, 17, 2);
    // The order of these tests matters: a valid second proves the text has at least 19 characters,
    // and only then are the separators indexed.
    if (year < 0 || month < 0 || day < 0 || hour < 0 || minute < 0 || second < 0 || text[4] != '-' || text[7] != '-' ||
        (text[10] != 'T' && text[10] != ' ') || text[13] != ':' || text[16] != ':') {
        return std::nullopt;
    }
    std::size_t at = 19;
    std::int64_t fraction = 0;
    if (at < text.size() && text[at] == '.') {
        std::size_t digits = 0;
        while (at + 1 + digits < text.size() && text[at + 1 + digits] >= '0' && text[at + 1 + digits] <= '9') {
            ++digits;
        }
        // Seven digits are the resolution of one tick, so a longer fraction is refused rather than
        // rounded.
        if (digits == 0 || digits > 7) {
            return std::nullopt;
        }
        fraction = Digits(text, at + 1, digits);
        // Scales the fraction to ticks: ".5" gives 5, then six multiplications make it 5000000,
        // half a second.
        for (std::size_t i = digits; i < 7; ++i) {
            fraction *= 10;
        }
        at += 1 + digits;
    }
    DateTimeKind kind = DateTimeKind::Unspecified;
    int offsetMinutes = 0;
    if (at < text.size()) {
        // A suffix must end the text exactly; trailing characters after "Z" or the offset make the
        // whole date invalid.
        if (text[at] == 'Z' && at + 1 == text.size()) {
            kind = DateTimeKind::Utc;
        } else if ((text[at] == '+' || text[at] == '-') && at + 6 == text.size() && text[at + 3] == ':') {
            const int hours = Digits(text, at + 1, 2), minutes = Digits(text, at + 4, 2);
            if (hours < 0 || minutes < 0 || hours > 14 || minutes > 59) {
                return std::nullopt;
            }
            offsetMinutes = (hours * 60 + minutes) * (text[at] == '-' ? -1 : 1);
            kind = DateTimeKind::Local;
        } else {
            return std::nullopt;
        }
    }
    try {
        // A date with an offset is first built as UTC, so that ToLocalTime below has a UTC value
        // to convert. For "07:08:09+03:00" the offset is 180 minutes, and subtracting it gives
        // 04:08:09 UTC.
        const DateTimeKind wallKind = kind == DateTimeKind::Local ? DateTimeKind::Utc : kind;
        DateTime date(year, month, day, hour, minute, second, 0, wallKind);
        date = date.Add(TimeSpan(fraction));
        if (kind == DateTimeKind::Local) {
            // The wall time at the offset, as UTC, then on the device's clock.
            date =
                date.Add(TimeSpan(-static_cast<std::int64_t>(offsetMinutes) * TimeSpan::TicksPerMinute)).ToLocalTime();
        }
        // Digits proves digits and not calendar ranges, so month 13 gets as far as the
        // constructor; an out_of_range thrown in this block becomes an empty result.
        return date;
    } catch (const std::out_of_range&) {
        return std::nullopt;
    }
}

} // namespace

bool DateTimeConverter::CanConvert(const Engine::TypeInfo& type) const {
    return &type == &Engine::TypeOf<DateTime>();
}

Engine::JsonNode DateTimeConverter::Write(const void* value, const Engine::TypeInfo&, Engine::JsonWriteContext&) const {
    const auto& date = *static_cast<const DateTime*>(value);
    char buffer[48];
    std::snprintf(buffer, sizeof(buffer), "%04d-%02d-%02dT%02d:%02d:%02d.%07lld", date.Year(), date.Month(), date.Day(),
                  date.Hour(), date.Minute(), date.Second(),
                  static_cast<long long>(date.Ticks() % TimeSpan::TicksPerSecond));
    std::string text = buffer;
    if (date.Kind() == DateTimeKind::Utc) {
        text += 'Z';
    } else if (date.Kind() == DateTimeKind::Local) {
        const TimeSpan offset = date - date.ToUniversalTime();
        const std::int64_t minutes = offset.Ticks() / TimeSpan::TicksPerMinute;
        // The sign is printed apart from the absolute value, which keeps it when the hour is zero:
        // -30 minutes gives "-00:30".
        std::snprintf(buffer, sizeof(buffer), "%c%02lld:%02lld", minutes < 0 ? '-' : '+',
                      static_cast<long long>(std::llabs(minutes) / 60),
                      static_cast<long long>(std::llabs(minutes) % 60));
        text += buffer;
    }
    return text;
}

void DateTimeConverter::Read(const Engine::JsonNode& node, void* value, const Engine::TypeInfo&,
                             Engine::JsonReadContext& context) const {
    if (!node.is_string()) {
        context.Fail("expected a date text");
    }
    auto date = ParseRoundTrip(node.get<std::string>());
    // The dereference that follows relies on Fail not returning.
    if (!date) {
        context.Fail("expected an ISO 8601 date, got a string that is not one");
    }
    *static_cast<DateTime*>(value) = *date;
}

} // namespace VT
