#pragma once

// The clan ("guild") analytics event, logged through the installed hub to the maker's collector.

#include <string>

namespace VT::Models {
class ClanInfoModel;
}

namespace VT::AnalyticsClasses {

class AnalyticsUtils {
public:
    // "guild" for the clan; an empty value goes out as "0".
    static void LogClanEvent(const Models::ClanInfoModel& clan, const std::string& operation,
                             const std::string& valueA = {}, const std::string& valueB = {});
};

} // namespace VT::AnalyticsClasses
