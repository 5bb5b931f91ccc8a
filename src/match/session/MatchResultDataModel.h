#pragma once

#include "core/util/DateTime.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace VT::DataContainers {
class IMatchCompleteData;
class IMatchHistoryData;
} // namespace VT::DataContainers

namespace VT {

class ShortProfileModel;

// One player's line on the result screens of a finished match.
class PlayerResultDataModel {
public:
    std::string UserId;
    bool IsBot = false;
    // A real player whose profile no longer exists.
    bool IsProfileRemoved = false;
    std::string MatchId;
    std::int32_t Mode = 0;
    // Display position on the result screen.
    std::int32_t Order = 0;
    // 0 = first; -1 = still alive in a match that did not end normally.
    std::int32_t Place = 0;
    std::int32_t LeagueNumber = 0;
    std::int32_t LeagueStage = 0;
    std::int32_t Rating = 0;
    std::int32_t RatingDelta = 0;
    bool Me = false;
    // 0 = the viewing player's team, 1 = the other team.
    std::int32_t TeamIndex = 0;
    std::int32_t MyTeamIndex = 0;
    std::int32_t AvatarId = 0;
    std::int32_t Level = 0;
    std::string Nickname;
    std::int32_t Kills = 0;
    std::int32_t AmuletsChange = 0;
    bool IsKillsMax = false;
    std::int32_t Damage = 0;
    bool IsDamageMax = false;
    std::int32_t Heal = 0;
    bool IsHealMax = false;

    // (card id, card level), each card once, in the order of first use
    const std::vector<std::pair<std::string, std::int32_t>>& UsedCards() const { return _usedCards; }
    const std::vector<std::string>& CollectedRunes() const { return _collectedRunes; }
    const std::vector<std::string>& SuperSpells() const { return _superSpells; }
    bool Won() const { return Place == 0; }

    // The first use of each card decides its level; 0 when the levels list is shorter.
    void SetUsedCards(const std::vector<std::string>& cards, const std::vector<std::int32_t>& levels);
    // The live match's rule: each card once, in the order of first use, with the level of its last use.
    void SetUsedCardsKeepingLastLevel(const std::vector<std::string>& cards, const std::vector<std::int32_t>& levels);
    void SetCollectedRunes(std::vector<std::string> runes) { _collectedRunes = std::move(runes); }
    void SetSuperSpells(std::vector<std::string> spells) { _superSpells = std::move(spells); }

private:
    std::vector<std::pair<std::string, std::int32_t>> _usedCards;
    std::vector<std::string> _collectedRunes;
    std::vector<std::string> _superSpells;
};

// A finished match as the result screens show it: one line per player, in the source document's order.
class MatchResultDataModel {
public:
    using Profiles = std::vector<std::shared_ptr<ShortProfileModel>>;

    std::string MatchId;
    std::int32_t Mode = 0;
    std::string MapName;
    std::vector<PlayerResultDataModel> PlayerResults;
    DateTime EndTime;

    // Marks the best kills, damage and heal on every line whose value equals the match's maximum (ties all
    // marked; a maximum of 0 marks every line with 0).
    void MarkBestValues();

    // From a fresh match report; the report holds the viewing player. A real player with neither a profile
    // nor bot data gets a line without avatar, name and level.
    static MatchResultDataModel FromMatchCompleteModel(const DataContainers::IMatchCompleteData& report,
                                                       const std::string& myUserId, const Profiles& profiles);
    // From an entry of the match history; league, rating and team are not filled. A statistic that cannot be
    // read counts as absent (0, or no runes or super spells), with a logged error.
    static MatchResultDataModel FromMatchHistoryModel(const DataContainers::IMatchHistoryData& record,
                                                      const std::string& myUserId, const Profiles& realPlayers);
};

} // namespace VT
