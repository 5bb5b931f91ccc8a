/*
 * Builds short texts from a time span by adding number and unit pieces, largest first, with the
 * unit words looked up in the selected language. The methods keep no state, so a result changes
 * with the language and must be built again after a switch. FormatDuration and
 * FormatPlaytimeDuration lower-case their pieces at the end, while FormatDurationDayHours keeps
 * the case of the language file.
 */
#include "data/localization/TimeHelper.h"

#include "data/localization/Localization.h"
#include "data/localization/LocalizationCulture.h"

#include <cmath>
#include <cstdio>

namespace VT {

namespace {

std::string TwoDigits(int value) {
    char buffer[16];
    std::snprintf(buffer, sizeof(buffer), "%02d", value);
    return buffer;
}

std::string Number(int value) {
    return std::to_string(value);
}

} // namespace

std::string TimeHelper::FormatDuration(TimeSpan span, bool uppercase, bool showLastPart) {
    const int days = span.Days();
    const int hours = span.Hours();
    const int minutes = span.Minutes();
    const int seconds = span.Seconds();
    std::string text;
    bool daysPart = false;
    bool hoursPart = false;
    bool minutesPart = false;
    if (days >= 1) {
        text += Number(days) + Localization::Text["UI_PROFILE_PROFILE_TXT_TIME_DAY"];
        daysPart = true;
    }
    if (hours > 0 || (daysPart && showLastPart && hours == 0)) {
        // A number is padded to two digits only when it follows a larger unit: "1d 05h", but "5h
        // 07m".
        text += daysPart ? " " + TwoDigits(hours) : Number(hours);
        text += Localization::Text["TIME_HOUR"];
        hoursPart = true;
    }
    if (!daysPart && (minutes > 0 || (hoursPart && showLastPart && minutes == 0))) {
        text += hoursPart ? " " + TwoDigits(minutes) : Number(minutes);
        text += Localization::Text["TIME_MINUTE"];
        minutesPart = true;
    }
    if (!hoursPart) {
        if (minutesPart) {
            text += ' ';
        }
        // A negative span adds no larger unit and its seconds are raised to zero, so -5 seconds
        // reads "00s".
        text += TwoDigits(seconds < 0 ? 0 : seconds) + Localization::Text["TIME_SECOND"];
    }
    return uppercase ? text : ToLowerText(text);
}

std::string TimeHelper::FormatDurationDayHours(TimeSpan span) {
    std::string text;
    if (span.Hours() >= 1) {
        if (span.Days() >= 1) {
            text += Number(span.Days()) + " " + Localization::Text["UI_PROFILE_PROFILE_TXT_TIME_DAY"] + " ";
        }
        text += Number(span.Hours()) + " " + Localization::Text["TIME_HOUR"];
    } else {
        if (span.Minutes() >= 1) {
            text += Number(span.Minutes()) + " " + Localization::Text["TIME_MINUTE"] + " ";
        }
        text += Number(span.Seconds()) + " " + Localization::Text["TIME_SECOND"];
    }
    return text;
}

std::string TimeHelper::FormatPlaytimeDuration(TimeSpan span) {
    const double totalDays = span.TotalDays();
    // Months count as 30 days and years as 365. For example, 400 days leave 35 after one year and
    // give one year and one month; 45 days give one month and two weeks; 17 days give two weeks
    // and three days.
    const int whole = static_cast<int>(std::trunc(totalDays));
    std::string text;
    int years = 0;
    if (whole >= 365) {
        years = whole / 365;
        text += Number(years) + Localization::Text["UI_PROFILE_PROFILE_TXT_TIME_YEAR"];
    }
    const int rest = static_cast<int>(std::trunc(totalDays - years * 365.0));
    int months = 0;
    if (rest >= 30) {
        months = rest / 30;
        text += (years > 0 ? " " : "") + Number(months) + Localization::Text["UI_PROFILE_PROFILE_TXT_TIME_MONTH"];
    }
    // With years shown, weeks and days are too fine to add. From here on years is zero, so the
    // week count below needs to take off the months alone.
    if (whole >= 365) {
        return ToLowerText(text);
    }
    const int weekDays = static_cast<int>(std::trunc(totalDays - months * 30.0));
    int weeks = 0;
    if (weekDays >= 7) {
        weeks = weekDays / 7;
        text += (months > 0 ? " " : "") + Number(weeks) + Localization::Text["UI_PROFILE_PROFILE_TXT_TIME_WEEK"];
    }
    if (rest >= 30) {
        return ToLowerText(text);
    }
    // No months were counted if this point is reached, so taking off the weeks leaves the
    // remaining days.
    const int days = span.Days() - weeks * 7;
    if (days >= 2) {
        text += (weeks > 0 ? " " : "") + Number(days) + Localization::Text["UI_PROFILE_PROFILE_TXT_TIME_DAY"];
        return ToLowerText(text);
    }
    // One leftover day is dropped after weeks: 8 days read as one week.
    if (weekDays >= 7) {
        return ToLowerText(text);
    }
    // Less than two days, negative spans included. This text keeps its own case.
    return Localization::Text["UI_PROFILE_HISTORY_TXT_TIMER_TODAY"];
}

} // namespace VT
