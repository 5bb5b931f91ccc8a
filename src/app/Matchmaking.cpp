/*
 * Keeps the state, result and match facts of a search, and copies the data of a match that can be
 * rejoined. Observers react to the state, so the result and facts are written before the state
 * becomes Complete.
 */
#include "app/Matchmaking.h"

#include "engine/reflect/TypeBuilder.h"

#include <utility>

namespace VT {

VT_DESCRIBE(Matchmaking) {
    VT_FIELD(OnInternetRestored);
    VT_FIELD(OnSearchTimedOut);
}

// For example, in Preparing, Close(false, false, ...) returns at once, while Close(true, false,
// ...) ends as Canceled.
void Matchmaking::Close(bool isManual, bool disconnect, bool /*cancelMatchmaking*/) {
    const MatchmakingState state = State();
    if (state == MatchmakingState::None || (state == MatchmakingState::Preparing && !disconnect && !isManual)) {
        return;
    }
    Result = isManual ? MatchmakingResult::Canceled : MatchmakingResult::Closed;
    // Observers are told of Complete while the ids and address are still there; only then does the
    // reset clear them and move the state on to None.
    State(MatchmakingState::Complete);
    ResetSearch();
}

void Matchmaking::Simulate(std::int32_t gameMode, std::int32_t balanceVersion, std::string matchId,
                           std::string playerSessionId, std::string map, std::string address, std::int32_t port) {
    StoreMatch(gameMode, balanceVersion, std::move(matchId), std::move(playerSessionId), std::move(map),
               std::move(address), port);
    Result = MatchmakingResult::Succeed;
    State(MatchmakingState::Complete);
}

void Matchmaking::StoreMatch(std::int32_t gameMode, std::int32_t balanceVersion, std::string matchId,
                             std::string playerSessionId, std::string map, std::string address, std::int32_t port) {
    GameMode = gameMode;
    BalanceVersion = balanceVersion;
    MatchId = std::move(matchId);
    PlayerSessionId = std::move(playerSessionId);
    Map = std::move(map);
    Address = std::move(address);
    Port = port;
}

// Result, GameMode and Map keep their values, so the outcome can still be read after a close.
void Matchmaking::ResetSearch() {
    PlayerSessionId.clear();
    MatchId.clear();
    Address.clear();
    Port = 0;
    BalanceVersion = 0;
    TicketId.clear();
    State(MatchmakingState::None);
}

// Overwrites each field, so nothing of an earlier match remains; absent tickets become an empty
// list.
void MatchmakingWaitingModel::UpdateFromData(const DataContainers::IMatchmakingWaitingData& data) {
    MatchId = data.GetMatchId();
    IpAddress = data.GetIpAddress();
    Port = data.GetPort();
    PlayerSessionId = data.GetPlayerSessionId();
    BalanceVersion = data.GetBalanceVersion();
    Tickets = data.GetTickets().value_or(std::vector<std::string>{});
    MatchType = data.GetMatchType();
    Map = data.GetMap();
}

} // namespace VT
