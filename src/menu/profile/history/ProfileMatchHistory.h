#pragma once

// The profile window's match history. Built so far: the relative date text that the history entries, the
// friends' last-seen texts and the menu's elapsed-time labels show.

#include "core/util/DateTime.h"

#include <cstdint>
#include <string>

namespace VT::MainMenu {

class ProfileMatchHistory {
public:
    // How long ago, in the largest two units down to minutes ("3 weeks, 1 day ago"), or the just-now text
    // under a minute (a negative span included).
    static std::string GetMatchHistoryDateFormat(TimeSpan span);
    // Measured from the current UTC time to a match's end time (UTC).
    static std::string GetMatchHistoryDateFormat(const DateTime& endTimeUtc);
    // The word form for a count: nominative for a last digit 1, genitive for 2 to 4, plural otherwise and for
    // 11 to 19 whatever the last digit.
    static const std::string& GetDeclension(std::int64_t number, const std::string& nominative,
                                            const std::string& genitive, const std::string& plural);
};

} // namespace VT::MainMenu
