#pragma once

#include "core/util/DateTime.h"

#include <string>

namespace VT {

// Time spans as short localized texts for countdowns and statistics. The unit words come from the
// language files; the number-and-unit order and spacing are fixed here.
class TimeHelper {
public:
    // A countdown of at most two adjacent units: "1d 05h", "3h 07m", "4m 09s", "42s" (units as the
    // language writes them), lower-cased unless `uppercase`. With `showLastPart`, a zero second unit is
    // shown ("1d 00h").
    static std::string FormatDuration(TimeSpan span, bool uppercase, bool showLastPart);
    // Days and hours ("2 d 3 h"), or below one hour minutes and seconds ("5 m 9 s").
    static std::string FormatDurationDayHours(TimeSpan span);
    // A coarse age: years and months, months and weeks, weeks and days, days (from two), or "today".
    static std::string FormatPlaytimeDuration(TimeSpan span);
};

} // namespace VT
