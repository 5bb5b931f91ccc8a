/*
 * Binds the matchmaking records to their JSON keys, with no logic beyond that mapping. The records
 * nest: a ticket holds a ConnectionInfoData, which holds the PlayerSessionData entries, and a
 * match in progress holds a GameSessionInfoData.
 */
#include "data/messages/MatchmakingTicketData.h"

#include "engine/reflect/TypeBuilder.h"

namespace VT::DataContainers {

VT_DESCRIBE(PlayerSessionData) {
    VT_FIELD(PlayerId).JsonName("playerId");
    VT_FIELD(PlayerSessionId).JsonName("playerSessionId");
}

VT_DESCRIBE(ConnectionInfoData) {
    VT_FIELD(IpAddress).JsonName("ipAddress");
    VT_FIELD(Port).JsonName("port");
    // The key lacks the member's "Data" suffix, so it has to be spelled out.
    VT_FIELD(MatchedPlayerSessionsData).JsonName("matchedPlayerSessions");
}

VT_DESCRIBE(MatchmakingTicketData) {
    VT_FIELD(Id).JsonName("get_id");
    VT_FIELD(Players).JsonName("players");
    VT_FIELD(Type).JsonName("type");
    VT_FIELD(Status).JsonName("status");
    VT_FIELD(CreatedAt).JsonName("createdAt");
    VT_FIELD(UpdatedAt).JsonName("updatedAt");
    VT_FIELD(MatchId).JsonName("matchId");
    VT_FIELD(BalanceVersion).JsonName("balanceVersion");
    // The member is optional; while it is empty, GetConnectionInfo returns null.
    VT_FIELD(ConnectionInfoData).JsonName("connectionInfo");
}

// Flat, unlike the ticket: address, port and one session identifier sit beside the match id, not
// under "connectionInfo".
VT_DESCRIBE(MatchmakingWaitingData) {
    VT_FIELD(MatchId).JsonName("matchId");
    VT_FIELD(IpAddress).JsonName("ipAddress");
    VT_FIELD(Port).JsonName("port");
    VT_FIELD(PlayerSessionId).JsonName("playerSessionId");
    VT_FIELD(BalanceVersion).JsonName("balanceVersion");
    VT_FIELD(Tickets).JsonName("tickets");
    VT_FIELD(MatchType).JsonName("matchType");
    VT_FIELD(Map).JsonName("map");
}

VT_DESCRIBE(GameSessionInfoData) {
    VT_FIELD(IpAddress).JsonName("ipAddress");
    VT_FIELD(Port).JsonName("port");
}

VT_DESCRIBE(MatchInfoData) {
    // Here the identifier comes under "_id", while the ticket's comes under "get_id".
    VT_FIELD(Id).JsonName("_id");
    VT_FIELD(Tickets).JsonName("tickets");
    VT_FIELD(Players).JsonName("players");
    VT_FIELD(Type).JsonName("type");
    VT_FIELD(Status).JsonName("status");
    VT_FIELD(CreatedAt).JsonName("createdAt");
    VT_FIELD(StartTime).JsonName("startTime");
    VT_FIELD(BalanceVersion).JsonName("balanceVersion");
    VT_FIELD(GameSessionInfoData).JsonName("gameSessionInfo");
}

} // namespace VT::DataContainers
