#include "menu/services/MatchRecords.h"

#include "core/util/TimeUtils.h"
#include "data/records/GameModeType.h"

#include <utility>

namespace VT::Models {
namespace {

template <class T> std::vector<T> Copy(const DataContainers::NullableList<T>& list) {
    return list ? *list : std::vector<T>{};
}

template <class T> T Or(Engine::JsonResult<T> result, T fallback) {
    return result ? std::move(result.Value()) : std::move(fallback);
}

} // namespace

void SpellUseStatisticsModel::UpdateFrom(const DataContainers::ISpellUseStatisticsData& data) {
    Id = data.GetId();
    CastCount = data.GetCastCount();
    SuccessfulCastCount = data.GetSuccessfulCastCount();
}

void MatchPlayerBotDataModel::UpdateFrom(const DataContainers::IMatchPlayerBotData& data) {
    AvatarId = data.GetAvatarId();
    Nickname = data.GetNickname();
    Level = data.GetLevel();
    LeagueNumber = data.GetLeagueNumber();
    LeagueStage = data.GetLeagueStage();
    Rating = data.GetRating();
}

void MatchPlayerStatisticsModel::UpdateFrom(const DataContainers::IMatchPlayerStatisticsData& data) {
    IsAlive = data.GetIsAlive();
    RemainingHealth = data.GetRemainingHealth();
    Kills = data.GetKills();
    AmuletsChange = data.GetAmuletsChange();
    Assists = data.GetAssists();
    Damage = data.GetDamage();
    Heal = data.GetHeal();
    Deaths = data.GetDeaths();
    Gold = data.GetGold();
    Bonus = data.GetBonus();
    Abandoned = data.GetAbandoned();
    BotRatingDelta = data.GetBotRatingDelta();
    LeftStatus = data.GetLeftStatus();
    Disconnects = data.GetDisconnects();
    UpdateList(_spellUse, data.GetSpellUseDataList());
    _collectedRunes.clear();
    if (const auto& runes = data.GetCollectedRunes()) {
        _collectedRunes.insert(_collectedRunes.end(), runes->begin(), runes->end());
    }
    _superSpells.clear();
    if (const auto& spells = data.GetSuperSpells()) {
        _superSpells.insert(_superSpells.end(), spells->begin(), spells->end());
    }
    RuneCapturingSeconds = data.GetRuneCapturingSeconds();
    ManaPicked = data.GetManaPicked();
    MeleeDamageDealt = data.GetMeleeDamageDealt();
    VoidtideDamageDealt = data.GetVoidtideDamageDealt();
    SurvivedSeconds = data.GetSurvivedSeconds();
    SecondsInStealth = data.GetSecondsInStealth();
    SecondsWithFullHealth = data.GetSecondsWithFullHealth();
    BuffSeconds = data.GetBuffSeconds();
}

void MatchPlayerModel::UpdateFrom(const DataContainers::IMatchPlayerData& data) {
    PlayerId = data.GetPlayerId();
    IsBot = data.GetIsBot();
    Team = data.GetTeam();
    RatingChange = data.GetRatingChange();
    Place = data.GetPlace();
    UsedCards = data.GetUsedCards();
    UsedCardsLevels = data.GetUsedCardsLevels();
    _statistics.UpdateFrom(data.GetPlayerStatistics());
    _botData.UpdateFrom(data.GetBotData());
}

void MatchCompleteModel::UpdateFrom(const DataContainers::IMatchCompleteData& data) {
    Id = data.GetId();
    MatchId = data.GetMatchId();
    GameMode = VT::GameModeType::FromServices(data.GetType());
    Map = data.GetMap();
    Succeeded = data.GetSucceeded();
    Duration = data.GetDuration();
    UpdateList(_players, data.GetPlayers());
    ProcessedPlayers = data.GetProcessedPlayers();
}

void PlayerReportModel::UpdateFrom(const DataContainers::IPlayerReportData& data) {
    PlayerId = data.GetPlayerId();
    Team = data.GetTeam();
    Place = data.GetPlace();
    Rating = data.GetRating();
    RatingChange = data.GetRatingChange();
    BotRatingDelta = data.GetBotRatingDelta();
    Kills = Or(data.GetKills(), 0);
    AmuletsChange = Or(data.GetAmuletsChange(), 0);
    Damage = Or(data.GetDamage(), 0);
    Heal = Or(data.GetHeal(), 0);
    Deaths = Or(data.GetDeaths(), 0);
    LeftStatus = Or(data.GetLeftStatus(), 0);
    UsedCards = Copy(data.GetUsedCards());
    UsedCardsLevels = Copy(data.GetUsedCardsLevels());
    const std::vector<DataContainers::SpellUseStatisticsData> spellUse = Or(data.GetSpellUse(), {});
    UpdateList(_spellUse, DataContainers::ViewList<DataContainers::ISpellUseStatisticsData>(spellUse));
    IsBot = data.GetIsBot();
    _botData.UpdateFrom(data.GetBotData());
    SuperSpells = Or(data.GetSuperSpells(), {});
    CollectedRunes = Or(data.GetCollectedRunes(), {});
}

std::string MatchHistoryModel::GetWinnerTeam() const {
    const PlayerReportModel* best = nullptr;
    for (const auto& report : _results) {
        if (!best || report->Place < best->Place) {
            best = report.get();
        }
    }
    return best ? best->Team : std::string();
}

const PlayerReportModel* MatchHistoryModel::GetReportById(const std::string& id) const {
    const PlayerReportModel* found = nullptr;
    for (const auto& report : _results) {
        if (report->PlayerId == id) {
            found = report.get();
        }
    }
    return found;
}

void MatchHistoryModel::UpdateFrom(const DataContainers::IMatchHistoryData& data) {
    GUID = data.GetGUID();
    GameMode = VT::GameModeType::FromServices(data.GetType());
    Map = data.GetMap();
    StartTime = TimeUtils::UnixSecondsToUtc(data.GetStartTime());
    EndTime = TimeUtils::UnixSecondsToUtc(data.GetEndTime());
    Duration = TimeUtils::UnixSecondsToUtc(data.GetDuration());
    Players = Copy(data.GetPlayers());
    UpdateList(_results, data.GetResults());
    const auto* record = dynamic_cast<const DataContainers::MatchHistoryData*>(&data);
    Record = record ? std::make_shared<const DataContainers::MatchHistoryData>(*record) : nullptr;
}

void GameSessionInfoModel::UpdateFrom(const DataContainers::IGameSessionInfoData& data) {
    IpAddress = data.GetIpAddress();
    Port = data.GetPort();
}

void MatchInfoModel::UpdateFrom(const DataContainers::IMatchInfoData& data) {
    Id = data.GetId();
    Type = data.GetType();
    Status = data.GetStatus();
    CreatedAt = data.GetCreatedAt();
    StartTime = data.GetStartTime();
    BalanceVersion = data.GetBalanceVersion();
    Tickets = Copy(data.GetTickets());
    Players = Copy(data.GetPlayers());
    _hasSession = data.GetGameSessionInfo() != nullptr;
    if (const DataContainers::IGameSessionInfoData* session = data.GetGameSessionInfo()) {
        _session.UpdateFrom(*session);
    } else {
        _session.UpdateFrom(DataContainers::GameSessionInfoData{});
    }
}

void MatchmakingTicketModel::UpdateFrom(const DataContainers::IMatchmakingTicketData& data) {
    Id = data.GetId();
    Type = data.GetType();
    Status = data.GetStatus();
    CreatedAt = data.GetCreatedAt();
    UpdatedAt = data.GetUpdatedAt();
    MatchId = data.GetMatchId();
    Players = data.GetPlayers();
    BalanceVersion = data.GetBalanceVersion();
    if (const DataContainers::IConnectionInfoData* connection = data.GetConnectionInfo()) {
        _connection.UpdateFrom(*connection);
    } else {
        _connection.UpdateFrom(DataContainers::ConnectionInfoData{});
    }
}

void RecentPlayerModel::UpdateFrom(const DataContainers::IRecentPlayerData& data) {
    PlayerId = data.GetCoPlayerId();
    Teammate = data.GetTeammate();
    GameMode = VT::GameModeType::FromServices(data.GetType());
}

void MatchPlayersProgressModel::UpdateFrom(const DataContainers::IMatchPlayersProgressData& data) {
    Id = data.GetId();
    Version = data.GetVersion();
    UpdatedAt = data.GetUpdatedAt();
    CreatedAt = data.GetCreatedAt();
    Commands = data.GetCommands();
    Progress.UpdateFrom(data.GetProgress());
    LastSessionId = data.GetLastSessionId();
    SupportId = data.GetSupportId();
    Tags = data.GetTags();
}

} // namespace VT::Models

namespace VT {

void MatchmakingPlayerStatsModel::UpdateFrom(const IMatchmakingPlayerStatsData& data) {
    FFAWins = data.GetFFAWins();
    TeamWins = data.GetTeamWins();
    DuelWins = data.GetDuelWins();
    TotalKills = data.GetTotalKills();
    FavouriteCardId = data.GetFavouriteSpellId();
    PlayerId = data.GetPlayerId();
}

} // namespace VT
