#pragma once

// A player's match history, a page at a time, with every participant's result.

#include "data/messages/MatchCompleteData.h"
#include "data/profile/RecordView.h"
#include "engine/json/Json.h"
#include "engine/reflect/Reflect.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace VT::DataContainers {

class IPlayerReportData {
public:
    virtual ~IPlayerReportData() = default;
    VT_VIEW(const std::string&, PlayerId);
    VT_VIEW(const std::string&, Team);
    VT_VIEW(std::int32_t, Place);
    VT_VIEW(std::int64_t, Rating);
    VT_VIEW(std::int32_t, RatingChange);
    VT_VIEW(std::int32_t, BotRatingDelta);
    VT_VIEW(bool, IsBot);
    VT_VIEW(const IMatchPlayerBotData&, BotData);
    VT_VIEW(const NullableList<std::string>&, UsedCards);
    VT_VIEW(const NullableList<std::int32_t>&, UsedCardsLevels);
    // Read from the statistics on every call (0 or empty when absent); a value that cannot be converted
    // fails the read.
    virtual Engine::JsonResult<std::int32_t> GetKills() const = 0;
    virtual Engine::JsonResult<std::int32_t> GetAmuletsChange() const = 0;
    virtual Engine::JsonResult<std::int32_t> GetDamage() const = 0;
    virtual Engine::JsonResult<std::int32_t> GetHeal() const = 0;
    virtual Engine::JsonResult<std::int32_t> GetDeaths() const = 0;
    virtual Engine::JsonResult<std::int32_t> GetLeftStatus() const = 0;
    virtual Engine::JsonResult<std::vector<SpellUseStatisticsData>> GetSpellUse() const = 0;
    virtual Engine::JsonResult<std::vector<std::string>> GetSuperSpells() const = 0;
    virtual Engine::JsonResult<std::vector<std::string>> GetCollectedRunes() const = 0;
};

// One participant's result in a past match. The statistics arrive as a free-form map, from which the derived values
// are read.
class PlayerReportData : public IPlayerReportData {
    VT_REFLECTABLE(PlayerReportData);

public:
    std::string PlayerId;
    std::string Team;
    std::int32_t Place = 0;
    // The rating after the match.
    std::int64_t Rating = 0;
    std::int32_t RatingChange = 0;
    std::int32_t BotRatingDelta = 0;
    // The statistics block as sent.
    std::map<std::string, Engine::JsonValue> StatDictionary;
    bool IsBot = false;
    MatchPlayerBotData BotDataRaw;
    NullableList<std::string> UsedCards;
    NullableList<std::int32_t> UsedCardsLevels;

    Engine::JsonResult<std::int32_t> GetKills() const override;
    Engine::JsonResult<std::int32_t> GetAmuletsChange() const override;
    Engine::JsonResult<std::int32_t> GetDamage() const override;
    Engine::JsonResult<std::int32_t> GetHeal() const override;
    Engine::JsonResult<std::int32_t> GetDeaths() const override;
    Engine::JsonResult<std::int32_t> GetLeftStatus() const override;
    Engine::JsonResult<std::vector<SpellUseStatisticsData>> GetSpellUse() const override;
    Engine::JsonResult<std::vector<std::string>> GetSuperSpells() const override;
    Engine::JsonResult<std::vector<std::string>> GetCollectedRunes() const override;

    VT_VIEW_OF(PlayerId)
    VT_VIEW_OF(Team)
    VT_VIEW_OF(Place)
    VT_VIEW_OF(Rating)
    VT_VIEW_OF(RatingChange)
    VT_VIEW_OF(BotRatingDelta)
    VT_VIEW_OF(IsBot)
    const IMatchPlayerBotData& GetBotData() const override { return BotDataRaw; }
    VT_VIEW_OF(UsedCards)
    VT_VIEW_OF(UsedCardsLevels)
};

class IMatchHistoryData {
public:
    virtual ~IMatchHistoryData() = default;
    VT_VIEW(const std::string&, GUID);
    VT_VIEW(const NullableList<std::string>&, Players);
    VT_VIEW(const std::string&, Type);
    VT_VIEW(const std::string&, Map);
    VT_VIEW(std::int64_t, StartTime);
    VT_VIEW(std::int64_t, EndTime);
    VT_VIEW(std::int64_t, Duration);
    VT_VIEW(ViewList<IPlayerReportData>, Results);
};

// One past match.
class MatchHistoryData : public IMatchHistoryData {
    VT_REFLECTABLE(MatchHistoryData);

public:
    std::string GUID;
    NullableList<std::string> Players;
    std::string Type;
    std::string Map;
    // Unix seconds, as EndTime.
    std::int64_t StartTime = 0;
    std::int64_t EndTime = 0;
    std::int64_t Duration = 0;
    NullableList<PlayerReportData> ResultData;
    // A match against bots; not in the view.
    bool IsBot = false;

    VT_VIEW_OF(GUID)
    VT_VIEW_OF(Players)
    VT_VIEW_OF(Type)
    VT_VIEW_OF(Map)
    VT_VIEW_OF(StartTime)
    VT_VIEW_OF(EndTime)
    VT_VIEW_OF(Duration)
    ViewList<IPlayerReportData> GetResults() const override { return ResultData; }
};

class IMatchHistoryCollectionData {
public:
    virtual ~IMatchHistoryCollectionData() = default;
    VT_VIEW(std::int32_t, Count);
    VT_VIEW(ViewList<IMatchHistoryData>, Matches);
};

// One page of match history (GET "/match/v1/history/{0}").
class MatchHistoryCollectionData : public IMatchHistoryCollectionData {
    VT_REFLECTABLE(MatchHistoryCollectionData);

public:
    // The number of matches the backend reports.
    std::int32_t Count = 0;
    NullableList<MatchHistoryData> Matches;

    VT_VIEW_OF(Count)
    ViewList<IMatchHistoryData> GetMatches() const override { return Matches; }
};

} // namespace VT::DataContainers
