#pragma once

#include "core/util/DateTime.h"
#include "engine/math/Color.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace VT {

// Conversions between the backend's time text ("inner time"), dates and unix seconds or milliseconds. All
// in UTC and in the en-US culture, whatever the device's settings.
class TimeUtils {
public:
    // Four-digit year, month, day, T, 24-hour hour, minutes, seconds, up to three digits of fraction, Z.
    // Written without trailing zeros in the fraction, and without the point when it is zero.
    static constexpr std::string_view TIME_FORMAT = "yyyy-MM-ddTHH:mm:ss.FFFZ";
    static constexpr std::int64_t MIN_TIME = -62135596800; // the first second of year 1
    static constexpr std::int64_t MAX_TIME = 253402300799; // the last second of year 9999
    static constexpr DateTime Epoch() { return DateTime::UnixEpoch(); }
    static constexpr std::string_view CultureUS = "en-US";

    // Empty text gives the minimum date (UTC). Text that does not read is read again cut after its first
    // Z. Text that reads neither way is logged as an error and gives the minimum date too.
    static DateTime InnerTimeToUtc(std::string_view text);
    // The same without the log: nullopt for text that reads neither way (empty text gives the minimum date).
    static std::optional<DateTime> TryInnerTimeToUtc(std::string_view text);
    // The date's own fields as inner time, without conversion (the caller passes a UTC date).
    static std::string UtcToInnerTime(const DateTime& date);

    // Seconds clamped to MIN_TIME .. MAX_TIME.
    static DateTime UnixSecondsToUtc(std::int64_t seconds);
    static std::string UnixSecondsToInnerTime(std::int64_t seconds);
    // The date made universal, then whole seconds (milliseconds) since 1970, rounded toward the earlier one.
    static std::int64_t UtcToUnixSeconds(const DateTime& date);
    static std::int64_t UtcToUnixMilliSeconds(const DateTime& date);
    static std::int64_t InnerTimeToUnixSeconds(std::string_view text);
    static std::int64_t InnerTimeToUnixMilliseconds(std::string_view text);
    // Milliseconds outside year 1 .. 9999 are logged as an error and give empty text.
    static std::string UnixMillisecondsToInnerTime(std::int64_t milliseconds);

    // A span in a custom span format ("hh\:mm\:ss": d..dddddddd, h, hh, m, mm, s, ss, f..fffffff,
    // F..FFFFFFF, \x and quoted literals, %) or a standard one ("c", "t", "T", "g", "G"). An invalid format
    // is logged as an error and gives empty text.
    static std::string ToStringUS(const TimeSpan& span, std::string_view format);
    // The en-US general form: month/day/year, then the 12-hour time with seconds and AM or PM
    // ("3/4/2021 5:06:07 AM").
    static std::string ToStringUS(const DateTime& date);

    // The last-seen text of a player and its colour, against the current UTC time.
    static std::pair<Engine::Color, std::string>
    GetLastVisitString(std::string_view updatedAt, bool isOnline, std::string_view lastVisitPrefix,
                       std::string_view lastVisitLongAgo, std::string_view lastVisitRecently,
                       std::string_view lastVisitOnlineText, Engine::Color lastVisitOnlineColor,
                       Engine::Color lastVisitOfflineColor);
    // The same against a given UTC time.
    static std::pair<Engine::Color, std::string>
    GetLastVisitString(const DateTime& utcNow, std::string_view updatedAt, bool isOnline,
                       std::string_view lastVisitPrefix, std::string_view lastVisitLongAgo,
                       std::string_view lastVisitRecently, std::string_view lastVisitOnlineText,
                       Engine::Color lastVisitOnlineColor, Engine::Color lastVisitOfflineColor);
};

} // namespace VT
