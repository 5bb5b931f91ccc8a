#pragma once

#include "app/Matchmaking.h"
#include "backend/client/BackendServices.h"
#include "engine/reflect/Delegate.h"
#include "engine/reflect/HandlerList.h"
#include "menu/services/MatchRecords.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace VT::Transport {

// The client's matchmaking service: the requests of the plain service, the reads of reports, matches, history,
// statistics and tickets into their models, and the matchmaking pushes turned into events. Ids are
// percent-encoded one by one into their path segments and query values. A push is read only while its event has a
// handler; one whose payload does not read throws into the push dispatch, which then leaves the frame unconfirmed. Made
// by the registry in the matchmaking slot once the client installs it (InstallMenuServices).
class MatchmakingService : public VT::MatchmakingService {
public:
    using MatchmakingStartedResponseDelegate =
        Engine::Delegate<void(const std::string& ticketId, std::int32_t gameMode)>;
    using MatchmakingFoundResponseDelegate =
        Engine::Delegate<void(const std::string& ticketId, const std::string& selectedMap)>;
    using MatchmakingWaitingResponseDelegate = Engine::Delegate<void(const MatchmakingWaitingModel& match)>;
    using MatchmakingFailedResponseDelegate = Engine::Delegate<void(const std::string& ticketId)>;
    using MatchmakingCancelResponseDelegate = Engine::Delegate<void(const std::string& ticketId, bool successful)>;

    // A read list: null when the request failed or the answer had no body.
    template <class Model> using ModelList = std::shared_ptr<const std::vector<std::shared_ptr<Model>>>;
    template <class Model> using ListCallback = std::function<void(bool success, const ModelList<Model>& list)>;
    template <class Model> using ModelCallback = std::function<void(bool success, std::shared_ptr<Model> model)>;
    using MapList = std::shared_ptr<const std::vector<std::vector<std::string>>>;

    static constexpr const char* MATCH_UNPROCESSED_REPORTS = "/match/v1/reports/unprocessed";
    static constexpr const char* MATCH_RECENT_PLAYERS = "/match/v1/recentPlayers";
    static constexpr const char* MATCH_HISTORY_ARG = "/match/v1/history/{0}";
    static constexpr const char* MATCH_TICKET = "/match/v1/ticket";
    static constexpr const char* MATCH_MAPS = "/match/internal/v1/maps";
    static constexpr const char* MATCH_PLAYER_STATS_ARG = "/match/v1/stats/{0}";
    // The players' meta is the profile service's.
    static constexpr const char* PLAYERS_META = "/profile/v2";

    MatchmakingService();
    ~MatchmakingService() override;

    // Typed reads: the callback gets (success, result), then the handle completes with the result.
    std::shared_ptr<AsyncOperation<ModelList<Models::MatchCompleteModel>>>
    GetUnprocessedReports(ListCallback<Models::MatchCompleteModel> callback);
    // The running free-for-all and team matches, five at most.
    std::shared_ptr<AsyncOperation<ModelList<Models::MatchInfoModel>>>
    ListMatches(ListCallback<Models::MatchInfoModel> callback);
    std::shared_ptr<AsyncOperation<ModelList<Models::RecentPlayerModel>>>
    GetRecentPlayers(ListCallback<Models::RecentPlayerModel> callback);
    // The history of `userId` (the player's own without one); "count", then "skip", each only when given.
    std::shared_ptr<AsyncOperation<ModelList<Models::MatchHistoryModel>>>
    DescribeMatchmakingHistory(std::optional<std::int32_t> count, std::optional<std::int32_t> skip,
                               ListCallback<Models::MatchHistoryModel> callback,
                               std::optional<std::string> userId = std::nullopt);
    // Raises OnCurrentMatchmakingTicketReceived before the callback.
    std::shared_ptr<AsyncOperation<std::shared_ptr<Models::MatchmakingTicketModel>>>
    GetCurrentTicket(ModelCallback<Models::MatchmakingTicketModel> callback);
    // "playerIds" (when given), "mode" (when given), then "limit".
    std::shared_ptr<AsyncOperation<MapList>>
    GetMapList(const std::optional<std::vector<std::string>>& playerIds, const std::optional<std::string>& mode,
               std::int32_t limit, std::function<void(bool success, const MapList& maps)> callback);
    // The totals of `playerId` (the player's own without one).
    std::shared_ptr<AsyncOperation<std::shared_ptr<MatchmakingPlayerStatsModel>>>
    GetPlayerStats(std::optional<std::string> playerId, ModelCallback<MatchmakingPlayerStatsModel> callback);
    // The nickname and rating of each of the players, as their profile documents.
    std::shared_ptr<AsyncOperation<ModelList<Models::MatchPlayersProgressModel>>>
    PlayersMeta(const std::vector<std::string>& playerIds, ListCallback<Models::MatchPlayersProgressModel> callback);

    Engine::Event<void(const std::string& ticketId, std::int32_t gameMode)> OnMatchmakingStarted;
    Engine::Event<void(const std::string& ticketId, const std::string& selectedMap)> OnMatchmakingFound;
    Engine::Event<void(const MatchmakingWaitingModel& match)> OnMatchmakingWaiting;
    Engine::Event<void(const std::string& ticketId)> OnMatchmakingFailed;
    Engine::Event<void(const std::string& ticketId, bool successful)> OnMatchmakingCancel;
    Engine::Event<void(const std::string& matchId, const Models::MatchCompleteModel& match)>
        OnMatchmakingMatchCompleted;
    Engine::Event<void(const std::string& matchId, const Models::MatchPlayerModel& player)> OnMatchmakingPlayerResult;
    Engine::Event<void(bool success, const Models::MatchmakingTicketModel* ticket)> OnCurrentMatchmakingTicketReceived;

private:
    struct FrameListener {
        std::string_view Type;
        void (MatchmakingService::*Method)(const std::string& frame);
    };
    static const std::array<FrameListener, 7>& Frames();

    template <class Record, class Model>
    std::shared_ptr<AsyncOperation<ModelList<Model>>> RequestList(const std::string& path, bool ownId,
                                                                  ListCallback<Model> callback);
    template <class Record, class Model>
    std::shared_ptr<AsyncOperation<std::shared_ptr<Model>>>
    RequestModel(const std::string& path, bool ownId,
                 std::function<void(bool success, const std::shared_ptr<Model>& model)> callback);

    void MatchmakingFound(const std::string& frame);
    void MatchmakingStarted(const std::string& frame);
    void MatchmakingFailed(const std::string& frame);
    void MatchmakingSearchStarted(const std::string& frame);
    void MatchmakingSearchCancelled(const std::string& frame);
    void MatchmakingMatchCompleted(const std::string& frame);
    void MatchmakingPlayerResult(const std::string& frame);
};

} // namespace VT::Transport
