/*
 * Builds the "guild" and "chat" analytics events from the clan or squad passed in and logs them
 * through the installed hub. The text message and deck share methods reduce their input to one
 * string and hand it to the general squad chat method, which adds the channel, the other members
 * and the matchmaking state. Nothing is kept between calls: the hub, the player's profile and the
 * application are looked up each time. Without a hub an event is dropped silently.
 */
#include "menu/services/AnalyticsUtils.h"

#include "app/AnalyticsHub.h"
#include "app/Application.h"
#include "app/Squad.h"
#include "core/util/DateTime.h"
#include "core/util/StringExtensions.h"
#include "engine/text/Ascii.h"
#include "menu/services/ClanService.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"

#include <array>
#include <cstdint>

namespace VT::AnalyticsClasses {

// An access type other than Public is reported as "Private", so a new type would fall under that
// name too.
void AnalyticsUtils::LogClanEvent(const Models::ClanInfoModel& clan, const std::string& operation,
                                  const std::string& valueA, const std::string& valueB) {
    IAnalyticsHub* hub = AnalyticsHub::Instance();
    if (!hub) {
        return;
    }
    // Active members are counted against the current UTC time and the rest follow by subtraction:
    // 30 members with 12 active give an unactive_count of 18.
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

void AnalyticsUtils::LogSquadChatEvent(const SquadModel& squad, const std::string& messageType,
                                       const std::string& messageText) {
    IAnalyticsHub* hub = AnalyticsHub::Instance();
    if (!hub) {
        return;
    }
    // Without a profile the own id stays empty, so the player's own entry is no longer filtered
    // out and can take one of the two places.
    const std::shared_ptr<ProfileModel> profile = Profile::Current();
    const std::string own = profile ? profile->UserId : std::string();
    std::array<std::string, 2> others{"0", "0"};
    std::size_t found = 0;
    // Members are taken in squad order and ids compared without regard to case. With the player as
    // "me", {"A", "ME", "B", "C"} gives "A" and "B"; "C" finds both places taken.
    for (const std::string& member : squad.Players) {
        if (found < others.size() && !Engine::EqualsIgnoreCase(member, own)) {
            others[found++] = member;
        }
    }
    const Application* application = Application::Instance();
    // The msg_length property carries messageText unchanged: a decimal count from the text path,
    // the joined ids from the deck path. Without an application the search flag is false.
    hub->LogEvent(IAnalyticsHub::KSTATS, "chat",
                  AnalyticsProperties{{"channel_id", squad.Id},
                                      {"msg_type", messageType},
                                      {"value_a", others[0]},
                                      {"value_b", others[1]},
                                      {"msg_length", messageText},
                                      {"in_serching", application && application->IsMatchmakingStarted()}});
}

void AnalyticsUtils::LogSquadChatMessageEvent(const SquadModel& squad, const std::string& message) {
    // One piece per character.
    LogSquadChatEvent(squad, "text_message", std::to_string(StringExtensions::Slice(message, 1).size()));
}

void AnalyticsUtils::LogSquadChatDeckShareEvent(const SquadModel& squad, const std::vector<std::string>& cardIds) {
    std::string joined;
    // The separator goes in front of an id once something has been joined, so {"a", "b"} gives
    // "a.b" and an empty deck gives an empty string.
    for (const std::string& id : cardIds) {
        joined += (joined.empty() ? "" : ".") + id;
    }
    LogSquadChatEvent(squad, "deck_share", joined);
}

} // namespace VT::AnalyticsClasses
