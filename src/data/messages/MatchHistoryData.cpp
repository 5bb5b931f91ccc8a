/*
 * Ties the match history records to their JSON keys and reads single statistics on demand. A
 * player's "stat" object is kept as a map of names to raw JSON values, and each getter looks up
 * one name and converts it through WholeStatistic or ListStatistic. A missing statistic gives 0 or
 * an empty list, while one that cannot be converted gives an error from that getter alone, so the
 * other statistics stay readable. Nothing is cached: each call converts again.
 */
#include "data/messages/MatchHistoryData.h"

#include "data/messages/detail/TokenReader.h"

#include "data/json/JsonSerializationExtension.h"
#include "engine/reflect/TypeBuilder.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <system_error>
#include <utility>

namespace VT::DataContainers {

VT_DESCRIBE(PlayerReportData) {
    t.TextsAbsentWhenEmpty();
    VT_FIELD(PlayerId).JsonName("playerId");
    VT_FIELD(Team).JsonName("team");
    VT_FIELD(Place).JsonName("place");
    VT_FIELD(Rating).JsonName("rating");
    VT_FIELD(RatingChange).JsonName("ratingChange");
    VT_FIELD(BotRatingDelta).JsonName("botRatingDelta");
    // Stays a map of raw values, unlike the typed block that MatchPlayerData reads from the same
    // key; the getters below do the conversion.
    VT_FIELD(StatDictionary).JsonName("stat");
    VT_FIELD(IsBot).JsonName("bot");
    VT_FIELD(BotDataRaw).JsonName("botData");
    VT_FIELD(UsedCards).JsonName("usedCards");
    VT_FIELD(UsedCardsLevels).JsonName("usedCardsLevels");
}

VT_DESCRIBE(MatchHistoryData) {
    t.TextsAbsentWhenEmpty();
    VT_FIELD(GUID).JsonName("_id");
    // Elements are PlayerReportData records, the ones with the statistics getters.
    VT_FIELD(Players).JsonName("matchedPlayers");
    VT_FIELD(Type).JsonName("type");
    VT_FIELD(Map).JsonName("map");
    VT_FIELD(StartTime).JsonName("startTime");
    VT_FIELD(EndTime).JsonName("endTime");
    VT_FIELD(Duration).JsonName("duration");
    VT_FIELD(ResultData).JsonName("results");
    VT_FIELD(IsBot).JsonName("bot");
}

VT_DESCRIBE(MatchHistoryCollectionData) {
    t.TextsAbsentWhenEmpty();
    VT_FIELD(Count).JsonName("count");
    VT_FIELD(Matches).JsonName("matches");
}

namespace {

// The standard numeric conversion: null is 0, flags are 0 or 1, a fraction rounds half to even, text
// must be a whole decimal number; outside the int32 range, or anything else, fails.
Engine::JsonResult<std::int32_t> ToInt32(const nlohmann::ordered_json& value, std::string_view name) {
    // Puts the statistic's name and its raw value into the error, so that a log line shows which
    // entry was at fault.
    const auto failure = [&] {
        return Engine::JsonError{"the statistic \"" + std::string(name) + "\" is not a 32-bit number: " + value.dump()};
    };
    constexpr auto low = std::numeric_limits<std::int32_t>::min();
    constexpr auto high = std::numeric_limits<std::int32_t>::max();
    switch (value.type()) {
    case nlohmann::ordered_json::value_t::null:
        return 0;
    case nlohmann::ordered_json::value_t::boolean:
        return value.get<bool>() ? 1 : 0;
    case nlohmann::ordered_json::value_t::number_integer: {
        const auto number = value.get<std::int64_t>();
        // Both ends are checked before the cast, which would otherwise change the value:
        // -2147483649 fails, -2147483648 passes.
        if (number < low || number > high) {
            return failure();
        }
        return static_cast<std::int32_t>(number);
    }
    // The JSON parser stores whole numbers without a minus sign as unsigned, so ordinary counts
    // arrive here. Only the upper end needs a check: 2147483647 passes, 2147483648 fails.
    case nlohmann::ordered_json::value_t::number_unsigned: {
        const auto number = value.get<std::uint64_t>();
        if (number > static_cast<std::uint64_t>(high)) {
            return failure();
        }
        return static_cast<std::int32_t>(number);
    }
    case nlohmann::ordered_json::value_t::number_float: {
        // Rounding comes before the range check: 2.5 gives 2 and 3.5 gives 4, while 2147483647.4
        // still fits and 2147483647.5 rounds up out of range.
        const double rounded = std::nearbyint(value.get<double>());
        // Written as a negated range test so that NaN, for which each comparison is false, fails
        // as well.
        if (!(rounded >= low && rounded <= high)) {
            return failure();
        }
        return static_cast<std::int32_t>(rounded);
    }
    case nlohmann::ordered_json::value_t::string: {
        const auto& text = value.get_ref<const std::string&>();
        std::int32_t number = 0;
        const auto parsed = std::from_chars(text.data(), text.data() + text.size(), number);
        // The end pointer must reach the end of the text, since from_chars stops quietly at the
        // first foreign character: "12a" would otherwise give 12. "-7" is read, while "+7", " 7"
        // and "1.5" fail, although the number 1.5 is accepted and rounds to 2.
        if (text.empty() || parsed.ec != std::errc() || parsed.ptr != text.data() + text.size()) {
            return failure();
        }
        return number;
    }
    // Objects and arrays end up here.
    default:
        return failure();
    }
}

// A whole-number statistic: 0 when absent.
Engine::JsonResult<std::int32_t> WholeStatistic(const std::map<std::string, Engine::JsonValue>& statistics,
                                                std::string_view name) {
    const auto found = DataContainers::Detail::FindMember(statistics, name);
    // Absent is not an error, but a value that is present and unreadable is, so callers can tell
    // the two apart.
    if (found == statistics.end()) {
        return 0;
    }
    return ToInt32(found->second.Node(), name);
}

// A list statistic, a new list on every call: empty when absent or not an array; each element read as T.
template <class T>
Engine::JsonResult<std::vector<T>> ListStatistic(const std::map<std::string, Engine::JsonValue>& statistics,
                                                 std::string_view name) {
    std::vector<T> list;
    const auto found = DataContainers::Detail::FindMember(statistics, name);
    // An explicit null counts as no list too, and gives an empty one.
    if (found == statistics.end() || !found->second.Node().is_array()) {
        return list;
    }
    for (const auto& element : found->second.Node()) {
        // A fresh item for each element, so nothing carries over from the one before.
        T item{};
        const Engine::JsonStatus status = Engine::Json::ReadInto(Engine::JsonValue(element), &item, Engine::TypeOf<T>(),
                                                                 JsonSerializationExtension::ReaderSettings());
        // One bad element fails the whole list; those already read are discarded with it, not
        // returned as a partial result.
        if (!status) {
            return Engine::JsonError{"an element of the statistic \"" + std::string(name) +
                                     "\" cannot be read: " + status.Error()};
        }
        list.push_back(std::move(item));
    }
    return list;
}

} // namespace

// This getter and the five after it differ only in the key. For a "stat" of {"kills":"3"} this
// gives 3, for {} it gives 0, and for {"kills":[]} an error.
Engine::JsonResult<std::int32_t> PlayerReportData::GetKills() const {
    return WholeStatistic(StatDictionary, "kills");
}

Engine::JsonResult<std::int32_t> PlayerReportData::GetAmuletsChange() const {
    return WholeStatistic(StatDictionary, "amuletsChange");
}

Engine::JsonResult<std::int32_t> PlayerReportData::GetDamage() const {
    return WholeStatistic(StatDictionary, "damage");
}

Engine::JsonResult<std::int32_t> PlayerReportData::GetHeal() const {
    return WholeStatistic(StatDictionary, "heal");
}

Engine::JsonResult<std::int32_t> PlayerReportData::GetDeaths() const {
    return WholeStatistic(StatDictionary, "deaths");
}

Engine::JsonResult<std::int32_t> PlayerReportData::GetLeftStatus() const {
    return WholeStatistic(StatDictionary, "leftStatus");
}

// Elements use the keys described for the match report:
// {"id":"a","castsCount":4,"successCastsCount":3} becomes a record with 4 casts, 3 of them
// successful.
Engine::JsonResult<std::vector<SpellUseStatisticsData>> PlayerReportData::GetSpellUse() const {
    return ListStatistic<SpellUseStatisticsData>(StatDictionary, "spellUseDatas");
}

// Builds a new list on each call, so keep the result instead of calling again inside a loop.
Engine::JsonResult<std::vector<std::string>> PlayerReportData::GetSuperSpells() const {
    return ListStatistic<std::string>(StatDictionary, "superSpells");
}

Engine::JsonResult<std::vector<std::string>> PlayerReportData::GetCollectedRunes() const {
    return ListStatistic<std::string>(StatDictionary, "collectedRunes");
}

} // namespace VT::DataContainers
