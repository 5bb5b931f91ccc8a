#include "match/session/MatchResultDataModel.h"

#include "data/records/GameModeType.h"
#include "profile/model/ShortProfileModel.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <numeric>
#include <tuple>

namespace VT {

namespace {

bool SameIgnoringCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

const ShortProfileModel* FindProfile(const MatchResultDataModel::Profiles& profiles, const std::string& userId) {
    for (const auto& profile : profiles) {
        if (profile && profile->UserId == userId) {
            return profile.get();
        }
    }
    return nullptr;
}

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
    std::int32_t Next(std::int32_t place) { return place == 0 ? Winners++ : Losers++; }
};

bool IsTeamBattle(std::int32_t mode) {
    return mode == GameModeType::Team;
}

// What both documents give of a player's line.
template <class Source>
void FillCommon(PlayerResultDataModel& line, const Source& source, const std::string& matchId, std::int32_t mode,
                const std::string& myUserId, const Maxima& maxima, std::int32_t kills, std::int32_t damage,
                std::int32_t heal) {
    line.UserId = source.PlayerId;
    line.MatchId = matchId;
    line.Mode = mode;
    line.RatingDelta = source.RatingChange;
    line.Kills = kills;
    line.Damage = damage;
    line.Heal = heal;
    line.IsKillsMax = kills == maxima.Kills;
    line.IsDamageMax = damage == maxima.Damage;
    line.IsHealMax = heal == maxima.Heal;
    line.Me = SameIgnoringCase(source.PlayerId, myUserId);
    line.SetUsedCards(source.UsedCards, source.UsedCardsLevels);
}

// Avatar, name and level from the profile, else from the bot data; neither leaves them empty.
void FillIdentity(PlayerResultDataModel& line, const ShortProfileModel* profile,
                  const std::optional<Models::MatchPlayerBotDataModel>& botData) {
    if (profile) {
        line.AvatarId = profile->AvatarId;
        line.Nickname = profile->Nickname;
        line.Level = profile->Level;
    } else if (botData) {
        line.AvatarId = botData->AvatarId;
        line.Nickname = botData->Nickname;
        line.Level = botData->Level;
    }
}

} // namespace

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

MatchResultDataModel MatchResultDataModel::FromMatchCompleteModel(const Models::MatchCompleteModel& report,
                                                                  const std::string& myUserId,
                                                                  const Profiles& profiles) {
    MatchResultDataModel result;
    result.MatchId = report.MatchId;
    result.MapName = report.Map;
    result.Mode = report.GameMode;
    const auto& players = report.Players;
    Maxima maxima;
    for (const auto& player : players) {
        maxima.Take(player.Statistics.Kills, player.Statistics.Damage, player.Statistics.Heal);
    }
    // The display ranking of a match that did not end normally: survivors first, by health, then by place.
    std::vector<std::size_t> ranking(players.size());
    std::iota(ranking.begin(), ranking.end(), 0);
    if (!report.Succeeded) {
        std::stable_sort(ranking.begin(), ranking.end(), [&](std::size_t a, std::size_t b) {
            const auto& x = players[a];
            const auto& y = players[b];
            const auto key = [](const Models::MatchPlayerModel& p) {
                return std::tuple(!p.Statistics.IsAlive, -static_cast<std::int64_t>(p.Statistics.RemainingHealth),
                                  p.Place, -static_cast<std::int64_t>(p.Statistics.Kills),
                                  -static_cast<std::int64_t>(p.Statistics.Damage));
            };
            return key(x) < key(y);
        });
    }
    std::string myTeam;
    for (const auto& player : players) {
        if (SameIgnoringCase(player.PlayerId, myUserId)) {
            myTeam = player.Team;
            break;
        }
    }
    TeamOrders orders;
    for (std::size_t i = 0; i < players.size(); ++i) {
        const auto& player = players[i];
        const auto& statistics = player.Statistics;
        PlayerResultDataModel line;
        FillCommon(line, player, report.MatchId, report.GameMode, myUserId, maxima, statistics.Kills, statistics.Damage,
                   statistics.Heal);
        const ShortProfileModel* profile = player.IsBot ? nullptr : FindProfile(profiles, player.PlayerId);
        if (IsTeamBattle(report.GameMode)) {
            line.Order = orders.Next(player.Place);
        } else if (report.Succeeded) {
            line.Order = player.Place;
        } else {
            line.Order = static_cast<std::int32_t>(std::find(ranking.begin(), ranking.end(), i) - ranking.begin());
        }
        line.Place = !report.Succeeded && statistics.IsAlive ? -1 : player.Place;
        line.IsBot = profile == nullptr;
        line.IsProfileRemoved = profile == nullptr && !player.IsBot;
        FillIdentity(line, profile, player.BotData);
        if (profile) {
            line.LeagueNumber = profile->LeagueNumber;
            line.LeagueStage = profile->LeagueStageId;
            line.Rating = static_cast<std::int32_t>(profile->RealRating);
        } else if (player.BotData) {
            line.LeagueNumber = player.BotData->LeagueNumber;
            line.LeagueStage = player.BotData->LeagueStage;
            line.Rating = static_cast<std::int32_t>(player.BotData->Rating);
        }
        line.AmuletsChange = statistics.AmuletsChange;
        line.SetCollectedRunes(statistics.CollectedRunes);
        line.SetSuperSpells(statistics.SuperSpells);
        line.TeamIndex = player.Team.empty() || !SameIgnoringCase(player.Team, myTeam) ? 1 : 0;
        line.MyTeamIndex = 0;
        result.PlayerResults.push_back(std::move(line));
    }
    return result;
}

MatchResultDataModel MatchResultDataModel::FromMatchHistoryModel(const Models::MatchHistoryModel& record,
                                                                 const std::string& myUserId,
                                                                 const Profiles& realPlayers) {
    MatchResultDataModel result;
    result.MatchId = record.GUID;
    result.MapName = record.Map;
    result.Mode = record.GameMode;
    result.EndTime = record.EndTime;
    Maxima maxima;
    for (const auto& player : record.PlayerResults) {
        maxima.Take(player.Kills, player.Damage, player.Heal);
    }
    TeamOrders orders;
    for (const auto& player : record.PlayerResults) {
        PlayerResultDataModel line;
        FillCommon(line, player, record.GUID, record.GameMode, myUserId, maxima, player.Kills, player.Damage,
                   player.Heal);
        line.Order = IsTeamBattle(record.GameMode) ? orders.Next(player.Place) : player.Place;
        const ShortProfileModel* profile = player.IsBot ? nullptr : FindProfile(realPlayers, player.PlayerId);
        line.IsBot = player.IsBot;
        line.IsProfileRemoved = !player.IsBot && profile == nullptr;
        FillIdentity(line, profile, player.BotData);
        line.Place = player.Place;
        line.AmuletsChange = player.AmuletsChange;
        line.SetSuperSpells(player.SuperSpells);
        line.SetCollectedRunes(player.CollectedRunes);
        result.PlayerResults.push_back(std::move(line));
    }
    return result;
}

} // namespace VT
