/*
 * Turns matchmaking push frames into typed events and sends the GET reads whose JSON answers
 * become models. The constructor registers a listener per frame type with the push handler and the
 * destructor takes them off again; a frame is parsed into its payload and raised as the matching
 * event. The typed reads go through RequestList or RequestModel, except the map list, which needs
 * no models and sends its own request. In both paths the caller's callback runs before the
 * returned handle completes, and without a request manager both happen at once with a null result.
 */
#include "menu/services/MatchmakingPushService.h"

#include "backend/client/RequestManager.h"
#include "backend/push/WebSocketHandler.h"
#include "core/util/KLogger.h"
#include "core/util/ParameterizedUrlBuilder.h"
#include "data/json/Envelopes.h"
#include "data/json/JsonSerializationExtension.h"
#include "data/messages/MatchmakingTicketData.h"
#include "data/messages/PlayerProgressData.h"
#include "data/messages/TransportPayloads.h"
#include "data/records/GameModeType.h"

#include <array>
#include <stdexcept>
#include <string_view>

namespace VT::Transport {
namespace {

// The payload of a push frame; a frame that does not read is the dispatcher's error.
template <class T> T ReadPayload(const std::string& frame, std::string_view type) {
    VT::Packet<T> packet;
    if (!JsonSerializationExtension::TryDeserialize(frame, packet)) {
        // The type is copied into a std::string because a string_view cannot be joined to a string
        // with +.
        throw std::runtime_error("[MatchmakingService] - a \"" + std::string(type) + "\" push does not read");
    }
    // The payload is a member of the local packet, which a plain return would copy; the explicit
    // move avoids that.
    return std::move(packet.payload);
}

} // namespace

// The frames in the order their listeners are registered.
const std::array<MatchmakingService::FrameListener, 7>& MatchmakingService::Frames() {
    // Built once, on the first call. The constructor and the destructor both walk this table, so a
    // frame type added here is subscribed and unsubscribed without further edits. The names are
    // string literals, so the string_view in an entry stays valid.
    static const std::array<FrameListener, 7> frames{{
        {"matchFound", &MatchmakingService::MatchmakingFound},
        {"matchStarted", &MatchmakingService::MatchmakingStarted},
        {"matchFailed", &MatchmakingService::MatchmakingFailed},
        {"matchSearchStarted", &MatchmakingService::MatchmakingSearchStarted},
        {"matchSearchCancel", &MatchmakingService::MatchmakingSearchCancelled},
        {"matchComplete", &MatchmakingService::MatchmakingMatchCompleted},
        {"PlayerResult", &MatchmakingService::MatchmakingPlayerResult},
    }};
    return frames;
}

// Subscribing happens only here. If there is no push handler at this moment, the object stays deaf
// to pushes for its whole life, though its requests and typed reads do not depend on the handler.
MatchmakingService::MatchmakingService() {
    WebSocketHandler* handler = WebSocketHandler::Instance();
    if (!handler) {
        KLogger::LogError("[MatchmakingService] - there is no push handler: search pushes are not heard");
        return;
    }
    for (const auto& [type, method] : Frames()) {
        handler->SubscribeListener(type, PushListener(this, method));
    }
}

// The handler is looked up again instead of being kept from the constructor, since it may be gone
// by now; then there is nothing to unsubscribe from. The listeners hold this object's address, so
// they have to come off before it goes away.
MatchmakingService::~MatchmakingService() {
    if (WebSocketHandler* handler = WebSocketHandler::Instance()) {
        for (const auto& [type, method] : Frames()) {
            handler->UnsubscribeListener(type, PushListener(this, method));
        }
    }
}

void MatchmakingService::MatchmakingFound(const std::string& frame) {
    // The check comes before the parse: with no subscriber even a malformed frame is dropped
    // quietly, while with one it throws out of ReadPayload and Invoke is not reached. The handlers
    // below keep the same order.
    if (OnMatchmakingFound.Empty()) {
        return;
    }
    auto payload = ReadPayload<DataContainers::Transport::MatchmakingFoundResponsePayload>(frame, "matchFound");
    OnMatchmakingFound.Invoke(payload.ticketId, payload.selectedMap);
}

// Mind the names: a "matchStarted" frame raises OnMatchmakingWaiting. OnMatchmakingStarted belongs
// to "matchSearchStarted", which reports the start of the search, not of the match.
void MatchmakingService::MatchmakingStarted(const std::string& frame) {
    if (OnMatchmakingWaiting.Empty()) {
        return;
    }
    auto payload = ReadPayload<DataContainers::MatchmakingWaitingData>(frame, "matchStarted");
    // Subscribers get a reference to this local model, which dies when the method returns; one
    // that needs the match later must copy it.
    MatchmakingWaitingModel match;
    match.UpdateFrom(payload);
    OnMatchmakingWaiting.Invoke(match);
}

void MatchmakingService::MatchmakingFailed(const std::string& frame) {
    if (OnMatchmakingFailed.Empty()) {
        return;
    }
    auto payload = ReadPayload<DataContainers::Transport::MatchmakingFailedResponsePayload>(frame, "matchFailed");
    OnMatchmakingFailed.Invoke(payload.ticketId);
}

void MatchmakingService::MatchmakingSearchStarted(const std::string& frame) {
    if (OnMatchmakingStarted.Empty()) {
        return;
    }
    auto payload =
        ReadPayload<DataContainers::Transport::MatchmakingStartedResponsePayload>(frame, "matchSearchStarted");
    // The payload names the match type in the services' terms; FromServices turns it into the
    // integer game mode that subscribers expect.
    OnMatchmakingStarted.Invoke(payload.ticketId, VT::GameModeType::FromServices(payload.matchType));
}

void MatchmakingService::MatchmakingSearchCancelled(const std::string& frame) {
    if (OnMatchmakingCancel.Empty()) {
        return;
    }
    auto payload = ReadPayload<DataContainers::Transport::MatchmakingCancelResponsePayload>(frame, "matchSearchCancel");
    // The event is raised for a refused cancellation too, so a subscriber has to look at the flag
    // before treating the search as over.
    OnMatchmakingCancel.Invoke(payload.ticketId, payload.successful);
}

void MatchmakingService::MatchmakingMatchCompleted(const std::string& frame) {
    if (OnMatchmakingMatchCompleted.Empty()) {
        return;
    }
    auto payload = ReadPayload<DataContainers::Transport::MatchReportPayload>(frame, "matchComplete");
    Models::MatchCompleteModel match;
    // A push without a report still raises the event, with the match id and a default-constructed
    // model.
    if (payload.matchReport) {
        match.UpdateFrom(*payload.matchReport);
    }
    OnMatchmakingMatchCompleted.Invoke(payload.matchId, match);
}

void MatchmakingService::MatchmakingPlayerResult(const std::string& frame) {
    if (OnMatchmakingPlayerResult.Empty()) {
        return;
    }
    auto payload = ReadPayload<DataContainers::Transport::MatchPlayerResultPayload>(frame, "PlayerResult");
    Models::MatchPlayerModel player;
    // As with the completed match, a missing report leaves the model at its defaults and the event
    // still goes out.
    if (payload.playerReport) {
        player.UpdateFrom(*payload.playerReport);
    }
    OnMatchmakingPlayerResult.Invoke(payload.matchId, player);
}

// ---- typed reads ----

namespace Detail {

// A history answer's entries as models.
struct HistoryPage {
    // Null until UpdateFrom runs. The type has a default constructor and an UpdateFrom because
    // that is what RequestModel needs of a model.
    MatchmakingService::ModelList<Models::MatchHistoryModel> Matches;
    void UpdateFrom(const DataContainers::IMatchHistoryCollectionData& data) {
        // Filled through a pointer to a mutable vector, then handed over as a pointer to a const
        // one. A collection without entries gives an empty list, not null.
        auto models = std::make_shared<std::vector<std::shared_ptr<Models::MatchHistoryModel>>>();
        for (const DataContainers::IMatchHistoryData& entry : data.GetMatches()) {
            models->push_back(std::make_shared<Models::MatchHistoryModel>());
            models->back()->UpdateFrom(entry);
        }
        Matches = std::move(models);
    }
};

} // namespace Detail

// Reads a JSON array of Record and turns it into a list of Model in the same order: three records
// give three models. Model needs a default constructor and an UpdateFrom that takes the Record. An
// empty array gives an empty list; a failure or an absent array gives null.
template <class Record, class Model>
std::shared_ptr<AsyncOperation<MatchmakingService::ModelList<Model>>>
MatchmakingService::RequestList(const std::string& path, bool ownId, ListCallback<Model> callback) {
    auto op = std::make_shared<AsyncOperation<ModelList<Model>>>();
    if (!_requestManager) {
        // Here the callback runs before this method returns, so a caller must not rely on already
        // holding the handle inside it.
        if (callback) {
            callback(false, nullptr);
        }
        op->CompleteWithData(nullptr);
        return op;
    }
    auto request = _requestManager->CreateRequest("GET", path, {}, ownId ? UserId() : std::string(), true, false);
    // The lambda shares ownership of the handle, so the handle outlives a caller that ignores the
    // return value.
    SetRequestCallback<std::optional<std::vector<Record>>>(
        *request, [op, callback = std::move(callback)](bool success, std::optional<std::vector<Record>> records) {
            ModelList<Model> list;
            // Success and a list are separate matters: an answer without an array reaches the
            // callback as true with a null list, so callers must test both.
            if (success && records) {
                auto models = std::make_shared<std::vector<std::shared_ptr<Model>>>();
                for (const Record& record : *records) {
                    models->push_back(std::make_shared<Model>());
                    models->back()->UpdateFrom(record);
                }
                list = std::move(models);
            }
            if (callback) {
                // The callback and the handle share the same list and the same models; a change
                // the callback makes to a model is seen by whoever reads the handle.
                callback(success, list);
            }
            op->CompleteWithData(list);
        });
    return _requestManager->SendRequest(request, op, false, true, true, std::string("MatchmakingService"));
}

// The single-object twin of RequestList, with the same order of callback and handle. The model is
// made only when a record arrived, so success can be true while the model is null.
template <class Record, class Model>
std::shared_ptr<AsyncOperation<std::shared_ptr<Model>>>
MatchmakingService::RequestModel(const std::string& path, bool ownId,
                                 std::function<void(bool success, const std::shared_ptr<Model>& model)> callback) {
    auto op = std::make_shared<AsyncOperation<std::shared_ptr<Model>>>();
    if (!_requestManager) {
        if (callback) {
            callback(false, nullptr);
        }
        op->CompleteWithData(nullptr);
        return op;
    }
    auto request = _requestManager->CreateRequest("GET", path, {}, ownId ? UserId() : std::string(), true, false);
    SetRequestCallback<std::optional<Record>>(
        *request, [op, callback = std::move(callback)](bool success, std::optional<Record> record) {
            std::shared_ptr<Model> model;
            if (success && record) {
                model = std::make_shared<Model>();
                model->UpdateFrom(*record);
            }
            if (callback) {
                callback(success, model);
            }
            op->CompleteWithData(model);
        });
    return _requestManager->SendRequest(request, op, false, true, true, std::string("MatchmakingService"));
}

std::shared_ptr<AsyncOperation<MatchmakingService::ModelList<Models::MatchCompleteModel>>>
MatchmakingService::GetUnprocessedReports(ListCallback<Models::MatchCompleteModel> callback) {
    return RequestList<DataContainers::MatchCompleteData, Models::MatchCompleteModel>(MATCH_UNPROCESSED_REPORTS, true,
                                                                                      std::move(callback));
}

std::shared_ptr<AsyncOperation<MatchmakingService::ModelList<Models::MatchInfoModel>>>
MatchmakingService::ListMatches(ListCallback<Models::MatchInfoModel> callback) {
    ParameterizedUrlBuilder url(MATCH);
    // The filters travel in the query and the answer is not filtered again here.
    url.AddField("status.eq", "IN_PROGRESS").AddField("limit", "5").AddFields("type.in", {"FFA", "TEAM3x3"});
    return RequestList<DataContainers::MatchInfoData, Models::MatchInfoModel>(url.ToString(), false,
                                                                              std::move(callback));
}

std::shared_ptr<AsyncOperation<MatchmakingService::ModelList<Models::RecentPlayerModel>>>
MatchmakingService::GetRecentPlayers(ListCallback<Models::RecentPlayerModel> callback) {
    return RequestList<DataContainers::RecentPlayerData, Models::RecentPlayerModel>(MATCH_RECENT_PLAYERS, true,
                                                                                    std::move(callback));
}

std::shared_ptr<AsyncOperation<MatchmakingService::ModelList<Models::MatchHistoryModel>>>
MatchmakingService::DescribeMatchmakingHistory(std::optional<std::int32_t> count, std::optional<std::int32_t> skip,
                                               ListCallback<Models::MatchHistoryModel> callback,
                                               std::optional<std::string> userId) {
    // Without a userId the player's own id fills {0}, so "p1" gives /match/v1/history/p1. A given
    // but empty string counts as given and is not replaced.
    ParameterizedUrlBuilder url(ParameterizedUrlBuilder::FormatPath(MATCH_HISTORY_ARG, {userId.value_or(UserId())}));
    // Tests presence, not value: a count of 0 is still sent. A count of 20 with a skip of 40 sends
    // count=20, then skip=40.
    if (count) {
        url.AddField("count", std::to_string(*count));
    }
    if (skip) {
        url.AddField("skip", std::to_string(*skip));
    }
    // The answer is one collection; its entries become the list (JSON nulls among them are dropped).
    auto op = std::make_shared<AsyncOperation<ModelList<Models::MatchHistoryModel>>>();
    // The handle returned by this call is dropped because it carries the page, while the caller
    // waits for the list. The lambda completes the caller's handle on success, on failure and when
    // there is no request manager.
    RequestModel<DataContainers::MatchHistoryCollectionData, Detail::HistoryPage>(
        url.ToString(), false,
        [op, callback = std::move(callback)](bool success, const std::shared_ptr<Detail::HistoryPage>& page) {
            ModelList<Models::MatchHistoryModel> list = page ? page->Matches : nullptr;
            if (callback) {
                callback(success, list);
            }
            op->CompleteWithData(list);
        });
    return op;
}

std::shared_ptr<AsyncOperation<std::shared_ptr<Models::MatchmakingTicketModel>>>
MatchmakingService::GetCurrentTicket(ModelCallback<Models::MatchmakingTicketModel> callback) {
    return RequestModel<DataContainers::MatchmakingTicketData, Models::MatchmakingTicketModel>(
        MATCH_TICKET, true,
        [this, callback = std::move(callback)](bool success,
                                               const std::shared_ptr<Models::MatchmakingTicketModel>& ticket) {
            // Raised on failure as well and without regard to whether a callback was given. The
            // pointer is null when no ticket was read, and it is borrowed: the shared pointer
            // behind it is not passed on, so a subscriber must copy what it wants to keep.
            OnCurrentMatchmakingTicketReceived.Invoke(success, ticket.get());
            if (callback) {
                callback(success, ticket);
            }
        });
}

std::shared_ptr<AsyncOperation<MatchmakingService::MapList>>
MatchmakingService::GetMapList(const std::optional<std::vector<std::string>>& playerIds,
                               const std::optional<std::string>& mode, std::int32_t limit,
                               std::function<void(bool success, const MapList& maps)> callback) {
    ParameterizedUrlBuilder url(MATCH_MAPS);
    // An absent list leaves the field out; a given one is passed to the builder even when empty.
    // The span only views the caller's vector.
    if (playerIds) {
        url.AddFields("playerIds", std::span<const std::string>(*playerIds));
    }
    if (mode) {
        url.AddField("mode", *mode);
    }
    // Sent in every request and not range-checked, so zero or a negative number goes out as it is.
    url.AddField("limit", std::to_string(limit));
    auto op = std::make_shared<AsyncOperation<MapList>>();
    if (!_requestManager) {
        if (callback) {
            callback(false, nullptr);
        }
        op->CompleteWithData(nullptr);
        return op;
    }
    auto request = _requestManager->CreateRequest("GET", url.ToString(), {}, {}, true, false);
    using Maps = std::optional<std::vector<std::vector<std::string>>>;
    SetRequestCallback<Maps>(*request, [op, callback = std::move(callback)](bool success, Maps maps) {
        // The entries are plain lists of strings, so the parsed answer is moved into the result
        // whole: [["a","b"],["c"]] stays two inner lists. A failure or an absent answer gives
        // null.
        MapList list =
            success && maps ? std::make_shared<const std::vector<std::vector<std::string>>>(std::move(*maps)) : nullptr;
        if (callback) {
            callback(success, list);
        }
        op->CompleteWithData(list);
    });
    return _requestManager->SendRequest(request, op, false, true, true, std::string("MatchmakingService"));
}

std::shared_ptr<AsyncOperation<std::shared_ptr<MatchmakingPlayerStatsModel>>>
MatchmakingService::GetPlayerStats(std::optional<std::string> playerId,
                                   ModelCallback<MatchmakingPlayerStatsModel> callback) {
    // The id is part of the path, with the player's own as the default, which is why the request
    // below passes false for ownId.
    const std::string path = ParameterizedUrlBuilder::FormatPath(MATCH_PLAYER_STATS_ARG, {playerId.value_or(UserId())});
    return RequestModel<MatchmakingPlayerStatsData, MatchmakingPlayerStatsModel>(path, false, std::move(callback));
}

std::shared_ptr<AsyncOperation<MatchmakingService::ModelList<Models::MatchPlayersProgressModel>>>
MatchmakingService::PlayersMeta(const std::vector<std::string>& playerIds,
                                ListCallback<Models::MatchPlayersProgressModel> callback) {
    ParameterizedUrlBuilder url(PLAYERS_META);
    // Only these two properties are requested for the listed ids. An empty list of ids is not
    // caught here; the request is sent all the same.
    url.AddFields("_id.in", std::span<const std::string>(playerIds)).AddFields("fields", {"Nickname", "RealRating"});
    return RequestList<DataContainers::MatchPlayersProgressData, Models::MatchPlayersProgressModel>(
        url.ToString(), false, std::move(callback));
}

} // namespace VT::Transport
