#include "menu/services/AnalyticsUtils.h"

#include "app/AnalyticsHub.h"
#include "core/util/DateTime.h"
#include "menu/services/ClanService.h"

#include <cstdint>

namespace VT::AnalyticsClasses {

void AnalyticsUtils::LogClanEvent(const Models::ClanInfoModel& clan, const std::string& operation,
                                  const std::string& valueA, const std::string& valueB) {
    IAnalyticsHub* hub = AnalyticsHub::Instance();
    if (!hub) {
        return;
    }
    const std::int32_t active = clan.GetActiveMembersCount(DateTime::UtcNow());
    const auto members = static_cast<std::int32_t>(clan.Members.size());
    hub->LogEvent(IAnalyticsHub::KSTATS, "guild",
                  AnalyticsProperties{{"guild_id", clan.GUID},
                                      {"guild_name", clan.Name},
                                      {"guild_type", std::string(clan.AccessType == DataContainers::ClanAccessType::Public ? "Public" : "Private")},
                                      {"guild_geo", clan.Country},
                                      {"guild_solo_rating", clan.MinLevel},
                                      {"active_count", active},
                                      {"unactive_count", members - active},
                                      {"operation", operation},
                                      {"value_a", valueA.empty() ? std::string("0") : valueA},
                                      {"value_b", valueB.empty() ? std::string("0") : valueB}});
}

} // namespace VT::AnalyticsClasses
