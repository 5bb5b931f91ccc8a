#pragma once

#include "app/Squad.h"
#include "core/observables/ObservableMembers.h"
#include "data/messages/MatchmakingTicketData.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/reflect/Reflect.h"
#include "profile/model/ACachedModel.h"

#include <cstdint>
#include <string>
#include <vector>

namespace VT {

enum class MatchmakingState : std::int32_t {
    None = 0,
    Preparing = 1,
    SearchRequested = 2,
    Searching = 3,
    Placing = 4,
    Complete = 5,
};
VT_ENUM(MatchmakingState, None, Preparing, SearchRequested, Searching, Placing, Complete);

enum class MatchmakingResult : std::int32_t {
    None = 0,
    SuboptimalLatency = 1,
    ProhibitedLatency = 2,
    InSquad = 3,
    Canceled = 4,
    Closed = 5,
    Succeed = 6,
    Failed = 7,
};
VT_ENUM(MatchmakingResult, None, SuboptimalLatency, ProhibitedLatency, InSquad, Canceled, Closed, Succeed, Failed);

// The matchmaking component of the application object, as far as the application follows it: the state of
// the search, its result and the facts of the match it found. The search itself is not here.
class Matchmaking : public Engine::MonoBehaviour {
    VT_REFLECTABLE(Matchmaking);
    VT_OBSERVABLE_OWNER(Matchmaking);
    VT_OBSERVABLE(MatchmakingState, State, MatchmakingState::None);

public:
    MatchmakingResult Result = MatchmakingResult::None;
    std::int32_t GameMode = 0;
    std::string Map;
    std::string PlayerSessionId;
    std::string MatchId;
    std::string Address;
    std::int32_t Port = 0;
    std::int32_t BalanceVersion = 0;
    std::string TicketId;

    // Raised when the internet comes back during a search; true when the match can be rejoined.
    Engine::Event<void(bool isReconnect)> OnInternetRestored;
    // Raised when a search gives up waiting for a match.
    Engine::Event<void()> OnSearchTimedOut;

    // Ends the search: nothing in None, nor in Preparing unless it is manual or a disconnection; otherwise
    // the result is Canceled (manual) or Closed, the state Complete, and then the search is reset.
    virtual void Close(bool isManual, bool disconnect, bool cancelMatchmaking);
    // Completes as if the search had found this match: its facts stored, the result Succeed, the state
    // Complete.
    virtual void Simulate(std::int32_t gameMode, std::int32_t balanceVersion, std::string matchId,
                          std::string playerSessionId, std::string map, std::string address, std::int32_t port);

protected:
    // Back to None, without the facts of the search.
    void ResetSearch();
    // Stores the facts of a match found without a search.
    void StoreMatch(std::int32_t gameMode, std::int32_t balanceVersion, std::string matchId,
                    std::string playerSessionId, std::string map, std::string address, std::int32_t port);
};

// A placed match that can be joined, as the client keeps it to reconnect.
class MatchmakingWaitingModel final : public ACachedModel<DataContainers::IMatchmakingWaitingData> {
public:
    MatchmakingWaitingModel() = default;

    std::string MatchId;
    std::string IpAddress;
    std::int32_t Port = 0;
    std::string PlayerSessionId;
    std::int32_t BalanceVersion = 0;
    std::vector<std::string> Tickets;
    std::string MatchType;
    std::string Map;

protected:
    void UpdateFromData(const DataContainers::IMatchmakingWaitingData& data) override;
};

} // namespace VT
