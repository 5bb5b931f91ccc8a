#pragma once

// The clan ("guild") and squad chat ("chat") analytics events, logged through the installed hub to the maker's
// collector.

#include <string>
#include <vector>

namespace VT {
class SquadModel;
}

namespace VT::Models {
class ClanInfoModel;
}

namespace VT::AnalyticsClasses {

class AnalyticsUtils {
public:
    // "guild" for the clan; an empty value goes out as "0".
    static void LogClanEvent(const Models::ClanInfoModel& clan, const std::string& operation,
                             const std::string& valueA = {}, const std::string& valueB = {});
    // "chat" in the squad's channel: the first two members other than the player ("0" for a missing one), the
    // message text and whether a search has started.
    static void LogSquadChatEvent(const SquadModel& squad, const std::string& messageType,
                                  const std::string& messageText);
    // A text message: its length in characters.
    static void LogSquadChatMessageEvent(const SquadModel& squad, const std::string& message);
    // A shared deck: its card ids joined by ".".
    static void LogSquadChatDeckShareEvent(const SquadModel& squad, const std::vector<std::string>& cardIds);
};

} // namespace VT::AnalyticsClasses
