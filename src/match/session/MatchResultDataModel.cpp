/*
 * Turns a match document, either a fresh report or a history entry, into the lines the result
 * screens show. Both conversions walk the players twice: the first walk finds the best kills,
 * damage and heal, and the second builds the lines, because a line can be marked as best only once
 * every player has been seen. Shared helpers fill what both documents have in common, then each
 * conversion adds its own order, place and identity rules. Lines stay in the document's order; a
 * screen that wants the display order has to use Order.
 */
#include "match/session/MatchResultDataModel.h"

#include "core/util/KLogger.h"
#include "core/util/TimeUtils.h"
#include "data/messages/MatchCompleteData.h"
#include "data/messages/MatchHistoryData.h"
#include "data/records/GameModeType.h"
#include "engine/json/Json.h"
#include "profile/model/ShortProfileModel.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <numeric>
#include <tuple>

namespace VT {

namespace {

// The size test must come first: std::equal reads as many characters from b as a has. The casts to
// unsigned char are needed because std::tolower is undefined for negative values, which a plain
// char can hold.
bool SameIgnoringCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// Compares ids exactly, unlike the check for the viewing player, which ignores case. Empty entries
// are skipped. The returned pointer is borrowed from the list and stays valid only while the list
// keeps that profile.
const ShortProfileModel* FindProfile(const MatchResultDataModel::Profiles& profiles, const std::string& userId) {
    for (const auto& profile : profiles) {
        if (profile && profile->UserId == userId) {
            return profile.get();
        }
    }
    return nullptr;
}

// The running best of three statistics. Starting at the lowest value lets the first player replace
// it even with a negative number; starting at 0 would leave nobody marked if all values were below
// 0.
struct Maxima {
    std::int32_t Kills = std::numeric_limits<std::int32_t>::min();
    std::int32_t Damage = std::numeric_limits<std::int32_t>::min();
    std::int32_t Heal = std::numeric_limits<std::int32_t>::min();

    void Take(std::int32_t kills, std::int32_t damage, std::int32_t heal) {
        Kills = std::max(Kills, kills);
        Damage = std::max(Damage, damage);
        Heal = std::max(Heal, heal);
    }
};

// Team battles list the winners from 0 and the losers from 3.
struct TeamOrders {
    std::int32_t Winners = 0;
    std::int32_t Losers = 3;
    // Numbers players in the order they are met. Places 1, 0, 0, 1 give the orders 3, 0, 1, 4. The
    // two ranges stay apart as long as there are at most three winners, since a fourth would also
    // get 3.
    std::int32_t Next(std::int32_t place) { return place == 0 ? Winners++ : Losers++; }
};

// Lets callers treat a null list as an empty one without copying. The shared empty vector is
// static because the function returns a reference, which must outlive the call.
template <class T> const std::vector<T>& Listed(const DataContainers::NullableList<T>& list) {
    static const std::vector<T> none;
    return list ? *list : none;
}

// A history report's statistic; one that cannot be read counts as absent.
template <class T> T Statistic(const Engine::JsonResult<T>& read, const std::string& playerId) {
    if (read.Ok()) {
        return read.Value();
    }
    KLogger::LogError("[MatchResultDataModel] The history report of \"" + playerId + "\": " + read.Error());
    return T{};
}

// What both documents give of a player's line.
template <class Source>
void FillCommon(PlayerResultDataModel& line, const Source& source, const std::string& matchId, std::int32_t mode,
                const std::string& myUserId, const Maxima& maxima, std::int32_t kills, std::int32_t damage,
                std::int32_t heal) {
    line.UserId = source.GetPlayerId();
    line.MatchId = matchId;
    line.Mode = mode;
    line.RatingDelta = source.GetRatingChange();
    line.Kills = kills;
    line.Damage = damage;
    line.Heal = heal;
    // Equality works as the test because the maxima were taken over these same values. Passing
    // maxima from another set of numbers could leave no line marked.
    line.IsKillsMax = kills == maxima.Kills;
    line.IsDamageMax = damage == maxima.Damage;
    line.IsHealMax = heal == maxima.Heal;
    line.Me = SameIgnoringCase(source.GetPlayerId(), myUserId);
}

// Avatar, name and level from the profile, else from the bot data (empty for a real player).
void FillIdentity(PlayerResultDataModel& line, const ShortProfileModel* profile,
                  const DataContainers::IMatchPlayerBotData& botData) {
    line.AvatarId = profile ? profile->AvatarId : botData.GetAvatarId();
    line.Nickname = profile ? profile->Nickname : botData.GetNickname();
    line.Level = profile ? profile->Level : botData.GetLevel();
}

} // namespace

// Cards a, b, a with levels 3, 5, 7 become (a, 3), (b, 5): the third entry is dropped together
// with its level.
void PlayerResultDataModel::SetUsedCards(const std::vector<std::string>& cards,
                                         const std::vector<std::int32_t>& levels) {
    _usedCards.clear();
    for (std::size_t i = 0; i < cards.size(); ++i) {
        const bool seen = std::any_of(_usedCards.begin(), _usedCards.end(),
                                      [&](const auto& entry) { return entry.first == cards[i]; });
        if (!seen) {
            _usedCards.emplace_back(cards[i], i < levels.size() ? levels[i] : 0);
        }
    }
}

// Cards a, b, a with levels 3, 5, 7 become (a, 7), (b, 5). The card keeps its first position and
// only its level is replaced.
void PlayerResultDataModel::SetUsedCardsKeepingLastLevel(const std::vector<std::string>& cards,
                                                         const std::vector<std::int32_t>& levels) {
    _usedCards.clear();
    for (std::size_t i = 0; i < cards.size(); ++i) {
        // A missing level counts as 0 and still overwrites an earlier one: with levels 3, 5 only,
        // the second use of a turns (a, 3) into (a, 0).
        const std::int32_t level = i < levels.size() ? levels[i] : 0;
        auto seen = std::find_if(_usedCards.begin(), _usedCards.end(),
                                 [&](const auto& entry) { return entry.first == cards[i]; });
        if (seen == _usedCards.end()) {
            _usedCards.emplace_back(cards[i], level);
        } else {
            seen->second = level;
        }
    }
}

// Works from the lines themselves, so it can be called again after their statistics change.
// Earlier marks are overwritten in both directions, and an empty list is left as it is.
void MatchResultDataModel::MarkBestValues() {
    Maxima maxima;
    for (const PlayerResultDataModel& line : PlayerResults) {
        maxima.Take(line.Kills, line.Damage, line.Heal);
    }
    for (PlayerResultDataModel& line : PlayerResults) {
        line.IsKillsMax = line.Kills == maxima.Kills;
        line.IsDamageMax = line.Damage == maxima.Damage;
        line.IsHealMax = line.Heal == maxima.Heal;
    }
}

// Looks up profiles for real players and falls back to the bot data otherwise. EndTime keeps its
// default here; the history conversion is the one that sets it.
MatchResultDataModel MatchResultDataModel::FromMatchCompleteModel(const DataContainers::IMatchCompleteData& report,
                                                                  const std::string& myUserId,
                                                                  const Profiles& profiles) {
    MatchResultDataModel result;
    result.MatchId = report.GetMatchId();
    result.MapName = report.GetMap();
    result.Mode = GameModeType::FromServices(report.GetType());
    const auto players = report.GetPlayers();
    Maxima maxima;
    for (const auto& player : players) {
        const auto& statistics = player.GetPlayerStatistics();
        maxima.Take(statistics.GetKills(), statistics.GetDamage(), statistics.GetHeal());
    }
    // The display ranking of a match that did not end normally: survivors first, by health, then by place.
    std::vector<std::size_t> ranking(players.Count());
    // The ranking holds indices into players, not the players themselves, so sorting it leaves the
    // document's order alone. For a match that succeeded it stays unsorted and is not read.
    std::iota(ranking.begin(), ranking.end(), 0);
    if (!report.GetSucceeded()) {
        const auto key = [](const DataContainers::IMatchPlayerData& p) {
            const auto& s = p.GetPlayerStatistics();
            // Tuples compare from left to right and smaller comes first. False sorts before true,
            // so the living lead, and negated numbers put high values first. Widening to 64 bits
            // keeps the negation of the lowest 32-bit value from overflowing. Survivors with 50
            // and 80 health and a dead player rank as 80, 50, dead.
            return std::tuple(!s.GetIsAlive(), -static_cast<std::int64_t>(s.GetRemainingHealth()), p.GetPlace(),
                              -static_cast<std::int64_t>(s.GetKills()), -static_cast<std::int64_t>(s.GetDamage()));
        };
        // A stable sort keeps players with fully equal keys in the document's order, so the same
        // report gives the same ranking.
        std::stable_sort(ranking.begin(), ranking.end(),
                         [&](std::size_t a, std::size_t b) { return key(players[a]) < key(players[b]); });
    }
    // The viewer's team has to be known before the lines are built, since the viewer may stand
    // anywhere in the list. If the viewer is not found it stays empty, and every line then gets
    // team index 1.
    std::string myTeam;
    for (const auto& player : players) {
        if (SameIgnoringCase(player.GetPlayerId(), myUserId)) {
            myTeam = player.GetTeam();
            break;
        }
    }
    TeamOrders orders;
    for (std::size_t i = 0; i < players.Count(); ++i) {
        const auto& player = players[i];
        const auto& statistics = player.GetPlayerStatistics();
        const auto& botData = player.GetBotData();
        PlayerResultDataModel line;
        FillCommon(line, player, result.MatchId, result.Mode, myUserId, maxima, statistics.GetKills(),
                   statistics.GetDamage(), statistics.GetHeal());
        line.SetUsedCards(player.GetUsedCards(), player.GetUsedCardsLevels());
        const ShortProfileModel* profile = player.GetIsBot() ? nullptr : FindProfile(profiles, player.GetPlayerId());
        if (GameModeType::IsTeamBattle(result.Mode)) {
            line.Order = orders.Next(player.GetPlace());
        } else if (report.GetSucceeded()) {
            line.Order = player.GetPlace();
        } else {
            // Turns the ranking around, from position to player into player to position. With the
            // ranking 2, 0, 1, player 0 is found at position 1 and gets the order 1.
            line.Order = static_cast<std::int32_t>(std::find(ranking.begin(), ranking.end(), i) - ranking.begin());
        }
        // Survivors of a match that did not succeed have no final place. The -1 also keeps Won()
        // false for them, as it tests for place 0.
        line.Place = !report.GetSucceeded() && statistics.GetIsAlive() ? -1 : player.GetPlace();
        // Here IsBot means that no profile was found, so a real player without one has both this
        // flag and IsProfileRemoved set. The history conversion takes IsBot from the record
        // instead.
        line.IsBot = profile == nullptr;
        line.IsProfileRemoved = profile == nullptr && !player.GetIsBot();
        FillIdentity(line, profile, botData);
        line.LeagueNumber = profile ? profile->LeagueNumber : botData.GetLeagueNumber();
        line.LeagueStage = profile ? profile->LeagueStageId : botData.GetLeagueStage();
        line.Rating = static_cast<std::int32_t>(profile ? profile->RealRating : botData.GetRating());
        line.AmuletsChange = statistics.GetAmuletsChange();
        line.SetCollectedRunes(Listed(statistics.GetCollectedRunes()));
        line.SetSuperSpells(Listed(statistics.GetSuperSpells()));
        // A player without a team goes to the other side, even when the viewer has no team either;
        // comparing two empty names would otherwise count as a match.
        line.TeamIndex = player.GetTeam().empty() || !SameIgnoringCase(player.GetTeam(), myTeam) ? 1 : 0;
        line.MyTeamIndex = 0;
        result.PlayerResults.push_back(std::move(line));
    }
    return result;
}

// Unlike a fresh report, a history entry gives statistics as reads that can fail, so they pass
// through Statistic. There is no ranking for unfinished matches: outside team battles Order is the
// recorded place, and Place is copied unchanged.
MatchResultDataModel MatchResultDataModel::FromMatchHistoryModel(const DataContainers::IMatchHistoryData& record,
                                                                 const std::string& myUserId,
                                                                 const Profiles& realPlayers) {
    MatchResultDataModel result;
    result.MatchId = record.GetGUID();
    result.MapName = record.GetMap();
    result.Mode = GameModeType::FromServices(record.GetType());
    result.EndTime = TimeUtils::UnixSecondsToUtc(record.GetEndTime());
    struct Counts {
        std::int32_t Kills = 0;
        std::int32_t Damage = 0;
        std::int32_t Heal = 0;
    };
    const auto reports = record.GetResults();
    std::vector<Counts> counts;
    Maxima maxima;
    for (const auto& player : reports) {
        const std::string& id = player.GetPlayerId();
        // The counts are read once and kept under the player's index in reports. Both walks then
        // use the same numbers, and an unreadable value is logged once instead of twice. A failed
        // read enters the maxima as 0.
        counts.push_back(
            {Statistic(player.GetKills(), id), Statistic(player.GetDamage(), id), Statistic(player.GetHeal(), id)});
        maxima.Take(counts.back().Kills, counts.back().Damage, counts.back().Heal);
    }
    TeamOrders orders;
    for (std::size_t i = 0; i < reports.Count(); ++i) {
        const auto& player = reports[i];
        const std::string& id = player.GetPlayerId();
        PlayerResultDataModel line;
        FillCommon(line, player, result.MatchId, result.Mode, myUserId, maxima, counts[i].Kills, counts[i].Damage,
                   counts[i].Heal);
        // A null levels list is read as empty, which gives every card the level 0.
        line.SetUsedCards(Listed(player.GetUsedCards()), Listed(player.GetUsedCardsLevels()));
        line.Order = GameModeType::IsTeamBattle(result.Mode) ? orders.Next(player.GetPlace()) : player.GetPlace();
        const ShortProfileModel* profile = player.GetIsBot() ? nullptr : FindProfile(realPlayers, id);
        line.IsBot = player.GetIsBot();
        line.IsProfileRemoved = !player.GetIsBot() && profile == nullptr;
        FillIdentity(line, profile, player.GetBotData());
        line.Place = player.GetPlace();
        line.AmuletsChange = Statistic(player.GetAmuletsChange(), id);
        line.SetSuperSpells(Statistic(player.GetSuperSpells(), id));
        line.SetCollectedRunes(Statistic(player.GetCollectedRunes(), id));
        result.PlayerResults.push_back(std::move(line));
    }
    return result;
}

} // namespace VT
