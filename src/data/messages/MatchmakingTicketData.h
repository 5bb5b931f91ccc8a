#pragma once

// Matchmaking: the ticket, the placed match with its server, and the matches in progress.

#include "data/profile/RecordView.h"
#include "engine/reflect/Reflect.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace VT::DataContainers {

class IPlayerSessionData {
public:
    virtual ~IPlayerSessionData() = default;
    VT_VIEW(const std::string&, PlayerId);
    VT_VIEW(const std::string&, PlayerSessionId);
};

// One player's session on the match server.
class PlayerSessionData : public IPlayerSessionData {
    VT_REFLECTABLE(PlayerSessionData);

public:
    std::string PlayerId;
    // The session identifier the player presents to the match server.
    std::string PlayerSessionId;

    VT_VIEW_OF(PlayerId)
    VT_VIEW_OF(PlayerSessionId)
};

class IConnectionInfoData {
public:
    virtual ~IConnectionInfoData() = default;
    VT_VIEW(const std::string&, IpAddress);
    VT_VIEW(std::int32_t, Port);
    VT_VIEW(ViewList<IPlayerSessionData>, MatchedPlayerSessions);
};

// Where the placed match runs.
class ConnectionInfoData : public IConnectionInfoData {
    VT_REFLECTABLE(ConnectionInfoData);

public:
    std::string IpAddress;
    std::int32_t Port = 0;
    // One session per matched player.
    NullableList<PlayerSessionData> MatchedPlayerSessionsData;

    VT_VIEW_OF(IpAddress)
    VT_VIEW_OF(Port)
    ViewList<IPlayerSessionData> GetMatchedPlayerSessions() const override { return MatchedPlayerSessionsData; }
};

class IMatchmakingTicketData {
public:
    virtual ~IMatchmakingTicketData() = default;
    VT_VIEW(const std::string&, Id);
    VT_VIEW(const std::vector<std::string>&, Players);
    VT_VIEW(const std::string&, Type);
    VT_VIEW(const std::string&, Status);
    VT_VIEW(const std::string&, CreatedAt);
    VT_VIEW(const std::string&, UpdatedAt);
    VT_VIEW(const std::string&, MatchId);
    VT_VIEW(std::int32_t, BalanceVersion);
    VT_VIEW(const IConnectionInfoData*, ConnectionInfo);
};

// The player's matchmaking ticket (GET "/match/v1/ticket").
class MatchmakingTicketData : public IMatchmakingTicketData {
    VT_REFLECTABLE(MatchmakingTicketData);

public:
    // Only "get_id" (in any letter case) fills it, not "_id".
    std::string Id;
    // The players on the ticket.
    std::vector<std::string> Players;
    // The match type of the search.
    std::string Type;
    std::string Status;
    std::string CreatedAt;
    std::string UpdatedAt;
    // The match the ticket was placed into.
    std::string MatchId;
    // The game-data version the search was made with.
    std::int32_t BalanceVersion = 0;
    std::optional<DataContainers::ConnectionInfoData> ConnectionInfoData;

    VT_VIEW_OF(Id)
    VT_VIEW_OF(Players)
    VT_VIEW_OF(Type)
    VT_VIEW_OF(Status)
    VT_VIEW_OF(CreatedAt)
    VT_VIEW_OF(UpdatedAt)
    VT_VIEW_OF(MatchId)
    VT_VIEW_OF(BalanceVersion)
    const IConnectionInfoData* GetConnectionInfo() const override {
        return ConnectionInfoData ? &*ConnectionInfoData : nullptr;
    }
};

class IMatchmakingWaitingData {
public:
    virtual ~IMatchmakingWaitingData() = default;
    VT_VIEW(const std::string&, MatchId);
    VT_VIEW(const std::string&, IpAddress);
    VT_VIEW(std::int32_t, Port);
    VT_VIEW(const std::string&, PlayerSessionId);
    VT_VIEW(std::int32_t, BalanceVersion);
    VT_VIEW(const NullableList<std::string>&, Tickets);
    VT_VIEW(const std::string&, MatchType);
    VT_VIEW(const std::string&, Map);
};

// A match that has been placed and can be joined: the "matchStarted" push, the current and found match answers, or the
// record the client keeps to reconnect.
class MatchmakingWaitingData : public IMatchmakingWaitingData {
    VT_REFLECTABLE(MatchmakingWaitingData);

public:
    std::string MatchId;
    std::string IpAddress;
    std::int32_t Port = 0;
    // This player's session on the match server.
    std::string PlayerSessionId;
    std::int32_t BalanceVersion = 0;
    NullableList<std::string> Tickets;
    std::string MatchType;
    std::string Map;

    VT_VIEW_OF(MatchId)
    VT_VIEW_OF(IpAddress)
    VT_VIEW_OF(Port)
    VT_VIEW_OF(PlayerSessionId)
    VT_VIEW_OF(BalanceVersion)
    VT_VIEW_OF(Tickets)
    VT_VIEW_OF(MatchType)
    VT_VIEW_OF(Map)
};

class IGameSessionInfoData {
public:
    virtual ~IGameSessionInfoData() = default;
    VT_VIEW(const std::string&, IpAddress);
    VT_VIEW(std::int32_t, Port);
};

// The match server of a match in progress.
class GameSessionInfoData : public IGameSessionInfoData {
    VT_REFLECTABLE(GameSessionInfoData);

public:
    std::string IpAddress;
    std::int32_t Port = 0;

    VT_VIEW_OF(IpAddress)
    VT_VIEW_OF(Port)
};

class IMatchInfoData {
public:
    virtual ~IMatchInfoData() = default;
    VT_VIEW(const std::string&, Id);
    VT_VIEW(const NullableList<std::string>&, Tickets);
    VT_VIEW(const NullableList<std::string>&, Players);
    VT_VIEW(const std::string&, Type);
    VT_VIEW(const std::string&, Status);
    VT_VIEW(const std::string&, CreatedAt);
    VT_VIEW(const std::string&, StartTime);
    VT_VIEW(const std::string&, BalanceVersion);
    VT_VIEW(const IGameSessionInfoData*, GameSessionInfo);
};

// One match in progress.
class MatchInfoData : public IMatchInfoData {
    VT_REFLECTABLE(MatchInfoData);

public:
    std::string Id;
    NullableList<std::string> Tickets;
    NullableList<std::string> Players;
    std::string Type;
    std::string Status;
    std::string CreatedAt;
    std::string StartTime;
    // Text here, unlike the tickets and waiting records.
    std::string BalanceVersion;
    std::optional<DataContainers::GameSessionInfoData> GameSessionInfoData;

    VT_VIEW_OF(Id)
    VT_VIEW_OF(Tickets)
    VT_VIEW_OF(Players)
    VT_VIEW_OF(Type)
    VT_VIEW_OF(Status)
    VT_VIEW_OF(CreatedAt)
    VT_VIEW_OF(StartTime)
    VT_VIEW_OF(BalanceVersion)
    const IGameSessionInfoData* GetGameSessionInfo() const override {
        return GameSessionInfoData ? &*GameSessionInfoData : nullptr;
    }
};

} // namespace VT::DataContainers
