#pragma once

// The in-memory models of the matchmaking answers: reports, history, running matches, tickets, per-player
// totals and recently met players. Each is made empty with its nested models, and UpdateFrom overwrites every
// field: nested models in place, model lists resized to the record's count (kept elements updated in order).

#include "app/StatusModels.h"
#include "core/util/DateTime.h"
#include "data/messages/ActivityData.h"
#include "data/messages/MatchCompleteData.h"
#include "data/messages/MatchHistoryData.h"
#include "data/messages/MatchmakingPlayerStatsData.h"
#include "data/messages/MatchmakingTicketData.h"
#include "data/messages/PlayerProgressData.h"
#include "engine/json/Json.h"
#include "profile/model/IModel.h"
#include "profile/model/ProfileSubModels.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace VT::Models {

// Resizes a model list to `count` (surplus dropped from the end, new empty models appended) and updates
// element i from record i.
template <class Model, class Records>
void UpdateList(std::vector<std::shared_ptr<Model>>& models, const Records& records) {
    const std::size_t count = records.Count();
    if (models.size() > count) {
        models.resize(count);
    }
    while (models.size() < count) {
        models.push_back(std::make_shared<Model>());
    }
    for (std::size_t i = 0; i < count; ++i) {
        models[i]->UpdateFrom(records[i]);
    }
}

class SpellUseStatisticsModel final : public IModel<DataContainers::ISpellUseStatisticsData> {
public:
    std::string Id;
    std::int32_t CastCount = 0;
    std::int32_t SuccessfulCastCount = 0;
    void UpdateFrom(const DataContainers::ISpellUseStatisticsData& data) override;
};

class MatchPlayerBotDataModel final : public IModel<DataContainers::IMatchPlayerBotData> {
public:
    std::int32_t AvatarId = 0;
    std::string Nickname;
    std::int32_t Level = 0;
    std::int32_t LeagueNumber = 0;
    std::int32_t LeagueStage = 0;
    std::int64_t Rating = 0;
    void UpdateFrom(const DataContainers::IMatchPlayerBotData& data) override;
};

class MatchPlayerStatisticsModel final : public IModel<DataContainers::IMatchPlayerStatisticsData> {
public:
    bool IsAlive = false;
    std::int32_t RemainingHealth = 0;
    std::int32_t Kills = 0;
    std::int32_t AmuletsChange = 0;
    std::int32_t Assists = 0;
    std::int32_t Damage = 0;
    std::int32_t Heal = 0;
    std::int32_t Deaths = 0;
    std::int32_t Gold = 0;
    std::int32_t Bonus = 0;
    bool Abandoned = false;
    std::int32_t BotRatingDelta = 0;
    std::int32_t LeftStatus = 0;
    std::int32_t Disconnects = 0;
    std::int32_t RuneCapturingSeconds = 0;
    std::int32_t ManaPicked = 0;
    std::int32_t MeleeDamageDealt = 0;
    std::int32_t VoidtideDamageDealt = 0;
    std::int32_t SurvivedSeconds = 0;
    std::int32_t SecondsInStealth = 0;
    std::int32_t SecondsWithFullHealth = 0;
    std::int32_t BuffSeconds = 0;

    const std::vector<std::shared_ptr<SpellUseStatisticsModel>>& SpellUseDataList() const { return _spellUse; }
    // Cleared on every update and refilled from the record when it has them.
    const std::vector<std::string>& CollectedRunes() const { return _collectedRunes; }
    const std::vector<std::string>& SuperSpells() const { return _superSpells; }

    void UpdateFrom(const DataContainers::IMatchPlayerStatisticsData& data) override;

private:
    std::vector<std::shared_ptr<SpellUseStatisticsModel>> _spellUse;
    std::vector<std::string> _collectedRunes;
    std::vector<std::string> _superSpells;
};

// One player's result in a report, also the "PlayerResult" push.
class MatchPlayerModel final : public IModel<DataContainers::IMatchPlayerData> {
public:
    std::string PlayerId;
    bool IsBot = false;
    std::string Team;
    std::int32_t RatingChange = 0;
    std::int32_t Place = 0;
    std::vector<std::string> UsedCards;
    std::vector<std::int32_t> UsedCardsLevels;

    MatchPlayerStatisticsModel& Statistics() { return _statistics; }
    const MatchPlayerStatisticsModel& Statistics() const { return _statistics; }
    const MatchPlayerBotDataModel& BotData() const { return _botData; }

    void UpdateFrom(const DataContainers::IMatchPlayerData& data) override;

private:
    MatchPlayerStatisticsModel _statistics;
    MatchPlayerBotDataModel _botData;
};

// A match report.
class MatchCompleteModel final : public IModel<DataContainers::IMatchCompleteData> {
public:
    std::string Id;
    std::string MatchId;
    std::int32_t GameMode = 0;
    std::string Map;
    bool Succeeded = false;
    float Duration = 0;
    std::vector<std::string> ProcessedPlayers;

    const std::vector<std::shared_ptr<MatchPlayerModel>>& Players() const { return _players; }

    void UpdateFrom(const DataContainers::IMatchCompleteData& data) override;

private:
    std::vector<std::shared_ptr<MatchPlayerModel>> _players;
};

// One player's line in a history entry; absent statistics read as 0 or empty.
class PlayerReportModel final : public IModel<DataContainers::IPlayerReportData> {
public:
    std::string PlayerId;
    std::string Team;
    std::int32_t Place = 0;
    std::int64_t Rating = 0;
    std::int32_t RatingChange = 0;
    std::int32_t BotRatingDelta = 0;
    std::int32_t Kills = 0;
    std::int32_t AmuletsChange = 0;
    std::int32_t Damage = 0;
    std::int32_t Heal = 0;
    std::int32_t Deaths = 0;
    std::int32_t LeftStatus = 0;
    std::vector<std::string> UsedCards;
    std::vector<std::int32_t> UsedCardsLevels;
    bool IsBot = false;
    std::vector<std::string> SuperSpells;
    std::vector<std::string> CollectedRunes;

    const std::vector<std::shared_ptr<SpellUseStatisticsModel>>& SpellUseData() const { return _spellUse; }
    const MatchPlayerBotDataModel& BotData() const { return _botData; }

    void UpdateFrom(const DataContainers::IPlayerReportData& data) override;

private:
    std::vector<std::shared_ptr<SpellUseStatisticsModel>> _spellUse;
    MatchPlayerBotDataModel _botData;
};

// One entry of a player's match history.
class MatchHistoryModel final : public IModel<DataContainers::IMatchHistoryData> {
public:
    std::string GUID;
    std::int32_t GameMode = 0;
    std::string Map;
    DateTime StartTime;
    DateTime EndTime;
    // The duration as the date that many seconds after 1970-01-01.
    DateTime Duration;
    std::vector<std::string> Players;
    // The backend's record it was read from, which the match details window loads the stored match with;
    // none when it came from another kind of record.
    std::shared_ptr<const DataContainers::MatchHistoryData> Record;

    const std::vector<std::shared_ptr<PlayerReportModel>>& PlayerResults() const { return _results; }

    // The team of the best (smallest) place, the earliest report winning a tie; empty without reports.
    std::string GetWinnerTeam() const;
    // The last report of that player (exact), or null.
    const PlayerReportModel* GetReportById(const std::string& id) const;

    void UpdateFrom(const DataContainers::IMatchHistoryData& data) override;

private:
    std::vector<std::shared_ptr<PlayerReportModel>> _results;
};

class GameSessionInfoModel final : public IModel<DataContainers::IGameSessionInfoData> {
public:
    std::string IpAddress;
    std::int32_t Port = 0;
    void UpdateFrom(const DataContainers::IGameSessionInfoData& data) override;
};

// A running match, for spectating.
class MatchInfoModel final : public IModel<DataContainers::IMatchInfoData> {
public:
    std::string Id;
    std::string Type;
    std::string Status;
    std::string CreatedAt;
    std::string StartTime;
    std::string BalanceVersion;
    std::vector<std::string> Tickets;
    std::vector<std::string> Players;
    const GameSessionInfoModel& GameSessionInfo() const { return _session; }
    // Whether the match is placed: its answer had a game session info.
    bool HasGameSessionInfo() const { return _hasSession; }

    void UpdateFrom(const DataContainers::IMatchInfoData& data) override;

private:
    GameSessionInfoModel _session;
    bool _hasSession = false;
};

class MatchmakingTicketModel final : public IModel<DataContainers::IMatchmakingTicketData> {
public:
    std::string Id;
    std::string Type;
    std::string Status;
    std::string CreatedAt;
    std::string UpdatedAt;
    std::string MatchId;
    std::vector<std::string> Players;
    std::int32_t BalanceVersion = 0;
    const ConnectionInfoModel& ConnectionInfo() const { return _connection; }

    void UpdateFrom(const DataContainers::IMatchmakingTicketData& data) override;

private:
    ConnectionInfoModel _connection;
};

// A player met in a recent match.
class RecentPlayerModel final : public IModel<DataContainers::IRecentPlayerData> {
public:
    std::string PlayerId;
    bool Teammate = false;
    std::int32_t GameMode = 0;
    void UpdateFrom(const DataContainers::IRecentPlayerData& data) override;
};

// A match player's profile document as the players' meta answer gives it: its progress holds the nickname and
// the rating; the free-form members are kept as they came.
class MatchPlayersProgressModel final : public IModel<DataContainers::IMatchPlayersProgressData> {
public:
    std::string Id;
    std::string Version;
    std::string UpdatedAt;
    std::string CreatedAt;
    Engine::JsonValue Commands;
    PlayerProgressModel Progress;
    std::string LastSessionId;
    std::string SupportId;
    Engine::JsonValue Tags;

    void UpdateFrom(const DataContainers::IMatchPlayersProgressData& data) override;
};

} // namespace VT::Models

namespace VT {

class MatchmakingPlayerStatsModel final : public IModel<IMatchmakingPlayerStatsData> {
public:
    std::int32_t FFAWins = 0;
    std::int32_t TeamWins = 0;
    std::int32_t DuelWins = 0;
    std::int32_t TotalKills = 0;
    std::string FavouriteCardId;
    std::string PlayerId;
    void UpdateFrom(const IMatchmakingPlayerStatsData& data) override;
};

} // namespace VT
