/*
 * Plain data in two separate trees. A completed match holds players whose fight figures sit in a
 * nested statistics object; a history entry holds flatter player reports with the figures directly
 * inside. Both share the bot data type.
 */
#pragma once

// The backend's documents of a finished match, as the match's result screens read them: a fresh match
// report and an entry of the player's match history.

#include "core/util/DateTime.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace VT::Models {

// Alive state, remaining health, assists and deaths exist only here; the history's player report
// has no field for them.
struct MatchPlayerStatisticsModel {
    bool IsAlive = false;
    std::int32_t RemainingHealth = 0;
    std::int32_t Kills = 0;
    std::int32_t AmuletsChange = 0;
    std::int32_t Assists = 0;
    std::int32_t Damage = 0;
    std::int32_t Heal = 0;
    std::int32_t Deaths = 0;
    std::vector<std::string> CollectedRunes;
    std::vector<std::string> SuperSpells;
};

struct MatchPlayerBotDataModel {
    std::int32_t AvatarId = 0;
    std::string Nickname;
    std::int32_t Level = 0;
    std::int32_t LeagueNumber = 0;
    std::int32_t LeagueStage = 0;
    std::int64_t Rating = 0;
};

struct MatchPlayerModel {
    std::string PlayerId;
    bool IsBot = false;
    std::string Team;
    std::int32_t RatingChange = 0;
    std::int32_t Place = 0;
    std::vector<std::string> UsedCards;
    // Kept apart from UsedCards, and nothing in the type ties their lengths, so compare both sizes
    // before pairing by index.
    std::vector<std::int32_t> UsedCardsLevels;
    MatchPlayerStatisticsModel Statistics;
    // None for a real player.
    std::optional<MatchPlayerBotDataModel> BotData;
};

struct MatchCompleteModel {
    std::string Id;
    std::string MatchId;
    std::int32_t GameMode = 0;
    std::string Map;
    bool Succeeded = false;
    float Duration = 0;
    std::vector<MatchPlayerModel> Players;
};

struct PlayerReportModel {
    std::string PlayerId;
    std::string Team;
    std::int32_t Place = 0;
    // The 64-bit width matches the bot data's rating, while the change beside it has 32 bits.
    std::int64_t Rating = 0;
    std::int32_t RatingChange = 0;
    std::int32_t Kills = 0;
    std::int32_t AmuletsChange = 0;
    std::int32_t Damage = 0;
    std::int32_t Heal = 0;
    std::vector<std::string> UsedCards;
    std::vector<std::int32_t> UsedCardsLevels;
    bool IsBot = false;
    // Nothing ties this to IsBot, so test the optional itself before reading it.
    std::optional<MatchPlayerBotDataModel> BotData;
    std::vector<std::string> SuperSpells;
    std::vector<std::string> CollectedRunes;
};

// Has an end time but no duration or success flag, unlike the completed match.
struct MatchHistoryModel {
    std::string GUID;
    std::int32_t GameMode = 0;
    std::string Map;
    DateTime EndTime;
    std::vector<PlayerReportModel> PlayerResults;
};

} // namespace VT::Models
