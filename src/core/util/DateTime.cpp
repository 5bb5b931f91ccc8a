/*
 * Does the date arithmetic that needs a calendar, the clock or the device's time zone, on tick
 * counts starting at year 1. Calendar fields pass through day numbers relative to the Unix epoch.
 * Zone conversions pass through whole Unix seconds, for which LocalOffsetAt gives an offset that
 * is added for local time and subtracted for UTC. The fractional span factories share one
 * saturating conversion, while calendar fields out of range throw.
 */
#include "core/util/DateTime.h"

#include <date/date.h>

#include <chrono>
#include <cmath>
#include <ctime>
#include <limits>
#include <stdexcept>

namespace VT {

namespace {

constexpr std::int64_t DaysToUnixEpoch = DateTime::UnixEpochTicks / TimeSpan::TicksPerDay;

// Scales to ticks and rounds to the nearest one: FromSeconds(1.5) gives 15,000,000.
TimeSpan FromUnits(double value, double ticksPerUnit) {
    const double ticks = value * ticksPerUnit;
    if (std::isnan(ticks)) {
        return TimeSpan(0);
    }
    // The bound is 2^63 as a double, one past the largest tick count, so llround below only sees
    // values that fit 64 bits.
    if (ticks >= 9.2233720368547758e18) {
        return TimeSpan::MaxValue();
    }
    if (ticks <= -9.2233720368547758e18) {
        return TimeSpan::MinValue();
    }
    return TimeSpan(static_cast<std::int64_t>(std::llround(ticks)));
}

// Ticks of a DateTime are never negative, so the division rounds down to whole days. Tick 0 gives
// day -719162 from the Unix epoch, which is 0001-01-01.
date::year_month_day CivilDate(std::int64_t ticks) {
    const auto days = static_cast<int>(ticks / TimeSpan::TicksPerDay - DaysToUnixEpoch);
    return date::year_month_day(date::sys_days(date::days(days)));
}

// The device's offset from UTC, in seconds, at the given UTC second.
std::int64_t LocalOffsetAt(std::int64_t unixSeconds) {
    // localtime_r need not reread the TZ variable itself, so this call makes a changed zone take
    // effect.
    tzset();
    const auto time = static_cast<std::time_t>(unixSeconds);
    std::tm local{};
    if (!localtime_r(&time, &local)) {
        return 0;
    }
    return local.tm_gmtoff;
}

// Rounds down on both sides of the epoch, where plain division would round toward zero. Half a
// second before it, since is -5,000,000 and the result is -1, not 0.
std::int64_t UnixSecondsOf(std::int64_t ticks) {
    const std::int64_t since = ticks - DateTime::UnixEpochTicks;
    return since >= 0 ? since / TimeSpan::TicksPerSecond
                      : -((-since + TimeSpan::TicksPerSecond - 1) / TimeSpan::TicksPerSecond);
}

} // namespace

TimeSpan TimeSpan::FromDays(double days) {
    return FromUnits(days, static_cast<double>(TicksPerDay));
}
TimeSpan TimeSpan::FromHours(double hours) {
    return FromUnits(hours, static_cast<double>(TicksPerHour));
}
TimeSpan TimeSpan::FromMinutes(double minutes) {
    return FromUnits(minutes, static_cast<double>(TicksPerMinute));
}
TimeSpan TimeSpan::FromSeconds(double seconds) {
    return FromUnits(seconds, static_cast<double>(TicksPerSecond));
}
TimeSpan TimeSpan::FromMilliseconds(double milliseconds) {
    return FromUnits(milliseconds, static_cast<double>(TicksPerMillisecond));
}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond, DateTimeKind kind)
    : _kind(kind) {
    const date::year_month_day ymd{date::year(year), date::month(static_cast<unsigned>(month)),
                                   date::day(static_cast<unsigned>(day))};
    // ok() knows the month lengths and leap years, so 29 February 2023 is refused here.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || !ymd.ok() || hour < 0 || hour > 23 ||
        minute < 0 || minute > 59 || second < 0 || second > 59 || millisecond < 0 || millisecond > 999) {
        throw std::out_of_range("DateTime: a field is out of range");
    }
    const std::int64_t days = date::sys_days(ymd).time_since_epoch().count() + DaysToUnixEpoch;
    _ticks = days * TimeSpan::TicksPerDay + hour * TimeSpan::TicksPerHour + minute * TimeSpan::TicksPerMinute +
             second * TimeSpan::TicksPerSecond + millisecond * TimeSpan::TicksPerMillisecond;
}

DateTime DateTime::UtcNow() {
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    const auto ticks =
        std::chrono::duration_cast<std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>>(since);
    return DateTime(UnixEpochTicks + ticks.count(), DateTimeKind::Utc);
}

DateTime DateTime::Now() {
    return UtcNow().ToLocalTime();
}

int DateTime::Year() const {
    return static_cast<int>(CivilDate(_ticks).year());
}
int DateTime::Month() const {
    return static_cast<int>(static_cast<unsigned>(CivilDate(_ticks).month()));
}
int DateTime::Day() const {
    return static_cast<int>(static_cast<unsigned>(CivilDate(_ticks).day()));
}

DateTime DateTime::ToUniversalTime() const {
    if (_kind == DateTimeKind::Utc) {
        return *this;
    }
    // The offset at the local wall time, refined once at the instant it gives (right across DST changes).
    const std::int64_t wall = UnixSecondsOf(_ticks);
    // The first look-up reads the wall time as if it were UTC. At two hours ahead, wall 12:00 is
    // looked up at 12:00 UTC, then again at 10:00 UTC.
    std::int64_t offset = LocalOffsetAt(wall);
    offset = LocalOffsetAt(wall - offset);
    return DateTime(_ticks - offset * TimeSpan::TicksPerSecond, DateTimeKind::Utc);
}

DateTime DateTime::ToLocalTime() const {
    if (_kind == DateTimeKind::Local) {
        return *this;
    }
    // Only the look-up works in whole seconds; the offset is added to the full tick count, so
    // fractions of a second survive.
    const std::int64_t offset = LocalOffsetAt(UnixSecondsOf(_ticks));
    return DateTime(_ticks + offset * TimeSpan::TicksPerSecond, DateTimeKind::Local);
}

DateTime DateTime::Add(TimeSpan span) const {
    const std::int64_t delta = span.Ticks();
    // Compares against the room left instead of adding first, since a huge span such as
    // TimeSpan::MaxValue() would overflow the sum.
    if (delta > 0 && _ticks > MaxTicks - delta) {
        return DateTime(MaxTicks, _kind);
    }
    if (delta < 0 && _ticks < MinTicks - delta) {
        return DateTime(MinTicks, _kind);
    }
    return DateTime(_ticks + delta, _kind);
}

} // namespace VT
