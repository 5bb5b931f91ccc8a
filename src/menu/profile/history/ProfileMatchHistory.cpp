/*
 * Turns an elapsed time into a localized text of at most two units, choosing the word form that
 * fits the count for weeks and days. The date overload subtracts from the current UTC time and
 * passes the span on to the other, which tests the units from weeks down to minutes.
 */
#include "menu/profile/history/ProfileMatchHistory.h"

#include "data/localization/Localization.h"

#include <cstdlib>

namespace VT::MainMenu {

namespace {

std::string TimerWord(const char* key) {
    return Localization::GetText(std::string("UI_PROFILE_HISTORY_TXT_TIMER_") + key);
}

std::string CountOf(std::int64_t count, const std::string& word) {
    return std::to_string(count) + " " + word;
}

// GetDeclension returns a reference to one of these temporary strings. Returning by value copies
// it before they are destroyed.
std::string WeekWord(std::int64_t weeks) {
    return ProfileMatchHistory::GetDeclension(weeks, TimerWord("WEEK"), TimerWord("WEEKS_0"), TimerWord("WEEKS"));
}

std::string DayWord(std::int64_t days) {
    return ProfileMatchHistory::GetDeclension(days, TimerWord("DAY"), TimerWord("DAYS_0"), TimerWord("DAYS"));
}

} // namespace

const std::string& ProfileMatchHistory::GetDeclension(std::int64_t number, const std::string& nominative,
                                                      const std::string& genitive, const std::string& plural) {
    // Two digits decide the form: 112 leaves 12 and takes the plural, while 122 leaves 22, whose
    // last digit 2 takes the genitive.
    const std::int64_t hundreds = std::llabs(number) % 100;
    if (hundreds >= 11 && hundreds <= 19) {
        return plural;
    }
    const std::int64_t last = hundreds % 10;
    if (last == 1) {
        return nominative;
    }
    return last >= 2 && last <= 4 ? genitive : plural;
}

std::string ProfileMatchHistory::GetMatchHistoryDateFormat(TimeSpan span) {
    const std::string ago = " " + TimerWord("AGO");
    if (span.TotalDays() >= 7.0) {
        // For 22 days and 3 hours this gives 3 weeks and 1 day, and the hours are dropped.
        const std::int64_t weeks = span.Days() / 7;
        const std::int64_t days = span.Days() % 7;
        std::string text = CountOf(weeks, WeekWord(weeks));
        if (days >= 1) {
            text += ", " + CountOf(days, DayWord(days));
        }
        return text + ago;
    }
    if (span.TotalDays() >= 1.0) {
        std::string text = CountOf(span.Days(), DayWord(span.Days()));
        // A zero second unit is left out and not replaced by a smaller one: 1 day and 59 minutes
        // reads as 1 day.
        if (span.Hours() >= 1) {
            text += ", " + CountOf(span.Hours(), TimerWord("HOUR"));
        }
        return text + ago;
    }
    if (span.TotalHours() >= 1.0) {
        std::string text = CountOf(span.Hours(), TimerWord("HOUR"));
        if (span.Minutes() >= 1) {
            text += ", " + CountOf(span.Minutes(), TimerWord("MIN"));
        }
        return text + ago;
    }
    if (span.TotalMinutes() >= 1.0) {
        return CountOf(span.Minutes(), TimerWord("MIN")) + ago;
    }
    return TimerWord("JUSTNOW");
}

std::string ProfileMatchHistory::GetMatchHistoryDateFormat(const DateTime& endTimeUtc) {
    return GetMatchHistoryDateFormat(DateTime::UtcNow() - endTimeUtc);
}

} // namespace VT::MainMenu
