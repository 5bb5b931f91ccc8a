/*
 * Turns raw match values into what the analytics report carries: a quick-chat number becomes its
 * phrase name, a modifier's text identifier becomes a number, and a report becomes a property
 * list. The functions keep no state between calls, and the two lookups answer input they cannot
 * convert with an empty text or 0 instead of an error.
 */
#include "analytics/telemetry/MatchInfoReport.h"

#include <array>
#include <charconv>

namespace VT::Gameplay::Model::Reports {

namespace {

// The position is the identifier, so the order matters: 0 gives Hello, 9 gives CaptureRune and 28
// gives HitTheHoofstomp. An entry inserted in the middle would rename the phrases after it.
constexpr std::array<std::string_view, 29> QuoteKeys = {
    "Hello",        "EverythingWasCalculated", "Whoops",       "AttackNow",       "NeedHelp",
    "Attention",    "NeedHealing",             "ICanTankOn",   "NeedToCollectManasphere",
    "CaptureRune",  "BreakTempestCore",        "LeftTillShrinking", "FollowMe",   "HideInBushes",
    "Wait",         "Initiate",                "NeedControl",  "NeedDamage",      "BadNetwork",
    "HitSpirit",    "SavingMana",              "WellPlayed",   "Lucky",           "Impressive",
    "Sorry",        "GoodGame",                "Thanks",       "HitTheMegaburst", "HitTheHoofstomp"};

} // namespace

std::string_view QuoteKey(std::int64_t quoteId) {
    return quoteId >= 0 && quoteId < static_cast<std::int64_t>(QuoteKeys.size())
               ? QuoteKeys[static_cast<std::size_t>(quoteId)]
               : std::string_view();
}

std::int32_t ModifierIdNumber(std::string_view id) {
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(id.data(), id.data() + id.size(), value);
    // The end check refuses trailing text: "42" gives 42, while "42a" stops at the letter and
    // gives 0. A number too large for 32 bits also gives 0.
    return error == std::errc{} && end == id.data() + id.size() && !id.empty() ? value : 0;
}

AnalyticsProperties MatchInfoProperties(const MatchInfoReport& report) {
    return AnalyticsProperties{{"match_id", report.MatchId},
                               {"version", report.Version},
                               {"region", report.Region},
                               {"ip_address", report.IPAdress},
                               {"match_type", report.MatchType},
                               {"forced_bot_match", report.ForcedBotMatch},
                               {"map_id", report.MapId},
                               {"start_time", report.StartTime},
                               {"match_duration", report.MatchDuration},
                               {"firstblood_time", report.FirstBloodTime},
                               {"avg_rating", report.AvgSoloRating},
                               {"players_count", report.PlayersCount}};
}

} // namespace VT::Gameplay::Model::Reports
