/*
 * Sends the player's squad requests and turns their answers, together with two kinds of push, into
 * events. Actions that need only success or failure share Send; accepting an invitation needs the
 * status code, and the listing calls need the body, so they build their own requests. The service
 * stores no squad: its checks read the one held by the VT::Squad instance, which the squad
 * controller updates from OnSquadCurrentReceived. The checks therefore reflect the last squad
 * delivered through that event, not a request still under way.
 */
#include "menu/services/SquadService.h"

#include "app/Telemetry.h"
#include "backend/client/HTTPRequest.h"
#include "backend/client/RequestManager.h"
#include "backend/client/ServiceManager.h"
#include "backend/push/WebSocketHandler.h"
#include "core/util/KLogger.h"
#include "core/util/ParameterizedUrlBuilder.h"
#include "core/util/StringExtensions.h"
#include "core/util/TimeUtils.h"
#include "data/json/Envelopes.h"
#include "data/json/JsonSerializationExtension.h"
#include "data/messages/TransportPayloads.h"
#include "menu/services/Friends.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace VT::Transport {
namespace {

constexpr const char* Sender = "SquadService";

// Writes compact JSON. Bytes that are not valid UTF-8 are replaced, because the library's default
// handling would throw in the middle of building a request.
std::string Dump(const nlohmann::ordered_json& body) {
    return body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// The latest region latencies of the environment's probe, in whole milliseconds.
nlohmann::ordered_json CurrentPings() {
    // Starting from an explicit object makes the result {} when there is no environment, telemetry
    // or measurement; a default value would be written as null.
    nlohmann::ordered_json pings = nlohmann::ordered_json::object();
    EnvironmentSingleton* environment = EnvironmentSingleton::InstanceObservation().Value();
    VT::Telemetry* telemetry = environment ? environment->Telemetry() : nullptr;
    if (LatencyMap latencies = telemetry ? telemetry->RegionsLatencies().Value() : nullptr) {
        for (const auto& [region, milliseconds] : *latencies) {
            pings[region] = milliseconds;
        }
    }
    return pings;
}

// Throws when the frame does not parse, so the handlers below never go on with a half-read
// payload. The type is used only in the message.
DataContainers::Transport::DynamicSquadReceivedPayload ReadSquadPush(const std::string& frame, const char* type) {
    Packet<DataContainers::Transport::DynamicSquadReceivedPayload> packet;
    if (!JsonSerializationExtension::TryDeserialize(frame, packet)) {
        throw std::runtime_error(std::string("[SquadService] - a \"") + type + "\" push does not read");
    }
    // The payload is a member of a local, which a plain return would copy, so it is moved out
    // explicitly.
    return std::move(packet.payload);
}

// Null covers both a missing controller and a player without a squad; the checks below treat the
// two alike.
const SquadModel* Current() {
    VT::Squad* squad = VT::Squad::Instance();
    return squad ? squad->CurrentSquad() : nullptr;
}

} // namespace

SquadService* SquadService::Live() {
    // Readiness is tested before the registry is asked for a service, so callers can poll this
    // early in the start-up and simply get null.
    if (!ServiceManager::IsReady() || !ServiceManager::Instance()) {
        return nullptr;
    }
    // The slot is typed by the base class. If it holds some other implementation the cast gives
    // null, and the squad controller then attaches to nothing.
    return dynamic_cast<SquadService*>(ServiceManager::GetService<VT::SquadService>().Get());
}

SquadService::SquadService() {
    WebSocketHandler* handler = WebSocketHandler::Instance();
    // Without a push handler the service still sends requests; only the two pushes stay silent.
    if (!handler) {
        KLogger::LogError("[SquadService] - there is no push handler: squad pushes are not heard");
        return;
    }
    handler->SubscribeListener("squadCurrent", PushListener(this, &SquadService::SquadCurrentMessageHandler));
    handler->SubscribeListener("squadInvite", PushListener(this, &SquadService::SquadInviteMessageHandler));
}

SquadService::~SquadService() {
    // The handler is looked up again, not remembered, since it may be gone by now. The listeners
    // are built from the same object and methods as in the constructor, which is how they are
    // matched for removal.
    if (WebSocketHandler* handler = WebSocketHandler::Instance()) {
        handler->UnsubscribeListener("squadCurrent", PushListener(this, &SquadService::SquadCurrentMessageHandler));
        handler->UnsubscribeListener("squadInvite", PushListener(this, &SquadService::SquadInviteMessageHandler));
    }
}

// Common path for the actions that end in a plain yes or no. The operation and the optional
// callback report the same result, and both are served even when no request can be sent.
std::shared_ptr<AsyncOperation<bool>> SquadService::Send(const std::string& method, const std::string& path,
                                                         std::string body, std::function<void(bool success)> then) {
    auto op = std::make_shared<AsyncOperation<bool>>();
    // An empty path counts as a failed request, which RemoveFromSquad relies on when there is no
    // squad. Here the callback runs before the method returns.
    if (!_requestManager || path.empty()) {
        op->CompleteWithData(false);
        if (then) {
            then(false);
        }
        return op;
    }
    // An empty body becomes a default RequestData, so the join, decline and kick requests carry no
    // text.
    RequestData data = body.empty() ? RequestData() : RequestData(std::move(body));
    auto request = _requestManager->CreateRequest(method, path, data, UserId(), true, false);
    SetSuccessCallback(*request, op, std::move(then));
    return _requestManager->SendRequest(request, op, false, true, true, std::string(Sender));
}

std::shared_ptr<AsyncOperation<bool>> SquadService::JoinSquad(const std::string& squadId,
                                                              SquadParamActionDelegate callback) {
    return Send("PUT", ParameterizedUrlBuilder::FormatPath(ROUTE_JOIN_SQUAD, {squadId}), {},
                [this, squadId, callback = std::move(callback)](bool success) {
                    // The event fires only on success and ahead of the caller's callback, so by
                    // then the controller has already dropped the invitation to that squad. The
                    // callback runs either way and gets the id back.
                    if (success) {
                        OnSquadJoined.Invoke(squadId);
                    }
                    if (callback) {
                        callback(success, squadId);
                    }
                });
}

std::shared_ptr<AsyncOperation<bool>> SquadService::ChangeSquadLeader(const std::string& leaderId, std::int32_t,
                                                                      SquadParamActionDelegate callback) {
    // The library reads a list holding one name and value pair as an object, so the leader "u7"
    // gives {"leader":"u7"} and not an array.
    nlohmann::ordered_json body{{"leader", leaderId}};
    return Send("PUT", ROUTE_CHANGE_LEADER, Dump(body), [leaderId, callback = std::move(callback)](bool success) {
        if (callback) {
            callback(success, leaderId);
        }
    });
}

std::shared_ptr<AsyncOperation<bool>> SquadService::ChangeReadiness(bool isReady, std::int32_t balanceVersion,
                                                                    SuccessCallback callback) {
    // The ordered type writes the keys in the order they are added, as in
    // {"ready":true,"balanceVersion":7,"pings":{"eu":42}}. The build version travels in the query
    // and not in the body.
    nlohmann::ordered_json body = nlohmann::ordered_json::object();
    body["ready"] = isReady;
    body["balanceVersion"] = balanceVersion;
    body["pings"] = CurrentPings();
    ParameterizedUrlBuilder url(ROUTE_CHANGE_READINESS);
    url.AddField("buildVersion", std::to_string(MatchmakingService::BuildVersion));
    return Send("PUT", url.ToString(), Dump(body), std::move(callback));
}

std::shared_ptr<AsyncOperation<bool>> SquadService::CreateSquad(std::int32_t balanceVersion, SuccessCallback callback) {
    // Creating a squad is the readiness request with ready set to false, so it sends the pings and
    // the build version as well.
    return ChangeReadiness(false, balanceVersion, std::move(callback));
}

std::shared_ptr<AsyncOperation<bool>> SquadService::InvitePlayer(const std::string& playerId,
                                                                 SquadParamActionDelegate callback) {
    nlohmann::ordered_json body{{"friendId", playerId}};
    return Send("POST", ROUTE_SEND_INVITE, Dump(body), [playerId, callback = std::move(callback)](bool success) {
        if (callback) {
            callback(success, playerId);
        }
    });
}

std::shared_ptr<AsyncOperation<bool>> SquadService::AcceptInvite(const std::string& squadId,
                                                                 SquadParamActionDelegate callback) {
    // Raised before anything is checked, so listeners hear of the attempt even when no request
    // goes out. One of the two result events follows in either case.
    OnInviteAccepting.Invoke(squadId);
    auto op = std::make_shared<AsyncOperation<bool>>();
    const std::string path = ParameterizedUrlBuilder::FormatPath(ROUTE_SQUAD_INVITE, {squadId});
    // Repeats the early exit of Send, because this path must also raise the failure event. No
    // answer exists to take a code from, so the error is Unknown.
    if (!_requestManager || path.empty()) {
        op->CompleteWithData(false);
        OnInviteAcceptedFailed.Invoke(SquadInviteError::Unknown, squadId);
        if (callback) {
            callback(false, squadId);
        }
        return op;
    }
    auto request = _requestManager->CreateRequest("PUT", path, {}, UserId(), true, false);
    // The finish callback gets the whole request and not just a success flag, since the status
    // code decides which error is reported.
    request->SetFinishCallback([this, op, squadId, callback = std::move(callback)](const HTTPRequest& finished) {
        const Engine::HttpResponse* response = finished.Response();
        const bool success = IsSuccessfulResponse(response);
        op->CompleteWithData(success);
        if (success) {
            // The invitation has to be marked before the event is raised: the squad controller
            // answers the event by removing the entry, and the search by squad id would then find
            // nothing to mark.
            SquadInviteAccepted(squadId);
            OnInviteAccepted.Invoke(squadId);
        } else {
            // A request that ended without a response is given code 0, which maps to Unknown.
            OnInviteAcceptedFailed.Invoke(GetInviteErrorForCode(response ? response->StatusCode : 0), squadId);
        }
        if (callback) {
            callback(success, squadId);
        }
    });
    return _requestManager->SendRequest(request, op, false, true, true, std::string(Sender));
}

std::shared_ptr<AsyncOperation<bool>> SquadService::DeclineInvite(const std::string& squadId,
                                                                  SquadParamActionDelegate callback) {
    // Uses the same route as accepting; only the HTTP method differs. The expiry sweep calls this
    // without a callback, which is why the callback is tested before use.
    return Send("DELETE", ParameterizedUrlBuilder::FormatPath(ROUTE_SQUAD_INVITE, {squadId}), {},
                [this, squadId, callback = std::move(callback)](bool success) {
                    if (success) {
                        OnInviteDeclined.Invoke(squadId);
                    }
                    if (callback) {
                        callback(success, squadId);
                    }
                });
}

std::shared_ptr<AsyncOperation<bool>> SquadService::RemoveFromSquad(const std::string& playerId,
                                                                    SuccessCallback callback) {
    const SquadModel* squad = Current();
    if (!squad) {
        KLogger::LogError("[SquadService] - there is no current squad to leave or kick from");
        // Sending with an empty path goes through the failure branch of Send, so the caller still
        // gets its callback and a completed operation.
        return Send("DELETE", {}, {}, std::move(callback));
    }
    return Send("DELETE", ParameterizedUrlBuilder::FormatPath(ROUTE_SQUAD_KICK_MEMBER, {squad->Id, playerId}), {},
                std::move(callback));
}

std::shared_ptr<AsyncOperation<bool>> SquadService::LeaveSquad(SuccessCallback callback) {
    // Leaving is the kick request aimed at the player's own id.
    return RemoveFromSquad(UserId(), std::move(callback));
}

std::shared_ptr<AsyncOperation<bool>> SquadService::KickFromSquad(const std::string& playerToKick,
                                                                  SuccessCallback callback) {
    return RemoveFromSquad(playerToKick, std::move(callback));
}

std::shared_ptr<AsyncOperation<SquadService::SquadPtr>> SquadService::RefreshCurrentSquad() {
    auto op = std::make_shared<AsyncOperation<SquadPtr>>();
    if (!_requestManager) {
        // Subscribers are told null here too, so the controller is handed no squad when the
        // request cannot be sent at all.
        OnSquadCurrentReceived.Invoke(nullptr);
        op->CompleteWithData(nullptr);
        return op;
    }
    ParameterizedUrlBuilder url(ROUTE_LIST_SQUADS);
    url.AddField("players", UserId());
    auto request = _requestManager->CreateRequest("GET", url.ToString(), {}, UserId(), true, false);
    using Records = std::optional<std::vector<DataContainers::SquadData>>;
    SetRequestCallback<Records>(*request, [this, op](bool success, const Records& records) {
        // Only the first record is used. A failed request, a missing list and an empty one all
        // give null, so a subscriber cannot tell an error from having no squad.
        SquadPtr squad = success && records && !records->empty() ? SquadModel::FromRecord(records->front()) : nullptr;
        // The event comes before the operation completes, so code waiting on the operation finds
        // the controller's squad already updated.
        OnSquadCurrentReceived.Invoke(squad);
        op->CompleteWithData(squad);
    });
    return _requestManager->SendRequest(request, op, false, true, true, std::string(Sender));
}

std::shared_ptr<AsyncOperation<SquadService::SquadList>>
SquadService::ListSquads(const std::vector<std::string>& players,
                         std::function<void(bool success, const SquadList&)> callback) {
    auto op = std::make_shared<AsyncOperation<SquadList>>();
    if (!_requestManager) {
        op->CompleteWithData(nullptr);
        if (callback) {
            callback(false, nullptr);
        }
        return op;
    }
    ParameterizedUrlBuilder url(ROUTE_LIST_SQUADS);
    url.AddFields("players", std::span<const std::string>(players));
    // Without a current profile the id is empty, and no header goes.
    auto request = _requestManager->CreateRequest("GET", url.ToString(), {}, UserId(), true, false);
    using Records = std::optional<std::vector<DataContainers::SquadData>>;
    SetRequestCallback<Records>(*request, [op, callback = std::move(callback)](bool success, const Records& records) {
        // The list stays null unless the request succeeded. A success without a body gives an
        // empty list, so null always means failure here.
        SquadList list;
        if (success) {
            auto squads = std::make_shared<std::vector<SquadPtr>>();
            for (const DataContainers::SquadData& record : records.value_or(std::vector<DataContainers::SquadData>{})) {
                // Records that yield no model are left out, so the result can be shorter than the
                // answer and its positions need not match the ids asked for.
                if (SquadPtr squad = SquadModel::FromRecord(record)) {
                    squads->push_back(std::move(squad));
                }
            }
            list = std::move(squads);
        }
        op->CompleteWithData(list);
        if (callback) {
            callback(success, list);
        }
    });
    return _requestManager->SendRequest(request, op, false, true, true, std::string(Sender));
}

std::shared_ptr<AsyncOperation<SquadService::InviteList>>
SquadService::ListSquadInvites(std::function<void(bool success, const InviteList&)> callback) {
    auto op = std::make_shared<AsyncOperation<InviteList>>();
    if (!_requestManager) {
        op->CompleteWithData(nullptr);
        if (callback) {
            callback(false, nullptr);
        }
        return op;
    }
    auto request = _requestManager->CreateRequest("GET", ROUTE_LIST_INVITE, {}, UserId(), true, false);
    using Ids = std::optional<std::vector<std::string>>;
    SetRequestCallback<Ids>(*request, [op, callback = std::move(callback)](bool success, const Ids& ids) {
        // Follows the same rule as ListSquads: null for failure, an empty list for a success
        // without ids.
        InviteList list =
            success ? std::make_shared<const std::vector<std::string>>(ids.value_or(std::vector<std::string>{}))
                    : nullptr;
        op->CompleteWithData(list);
        if (callback) {
            callback(success, list);
        }
    });
    return _requestManager->SendRequest(request, op, false, true, true, std::string(Sender));
}

// ---- checks ----

bool SquadService::AmILeader() const {
    const SquadModel* squad = Current();
    // A player without a squad counts as leader, which is what allows a first invitation to be
    // sent.
    return !squad || StringExtensions::strcmpic(squad->LeaderId, UserId());
}

bool SquadService::HasSpace() const {
    const SquadModel* squad = Current();
    // Strictly less, so there must be room for one more: with a limit of 3, two members pass and
    // three do not. No squad means there is space.
    return !squad || squad->Players.size() < _maxPlayersInSquad;
}

bool SquadService::IsPlayerInMySquad(const std::string& friendId) const {
    const SquadModel* squad = Current();
    // The ids are compared exactly, and without a squad nobody is a member.
    return squad && std::find(squad->Players.begin(), squad->Players.end(), friendId) != squad->Players.end();
}

bool SquadService::IsTeamBattleAllowedForPlayer(const std::string& friendId) const {
    Friends* friends = Friends::Instance();
    const ShortProfileModel* profile = friends ? friends->GetFriend(friendId) : nullptr;
    // Someone who is not found among the friends is refused, as is everyone while the friends
    // controller is missing. The rating bound is exclusive: 299 fails and 300 passes.
    return profile && profile->TeamBattleUnlocked && profile->RealRating > 299;
}

bool SquadService::CanInvitePlayer(const std::string& friendId) const {
    // Differs from CanRecommendPlayer only in the leader test, so for one player at one moment at
    // most one of the two is true. Without a squad only inviting is possible.
    return AmILeader() && HasSpace() && !IsPlayerInMySquad(friendId) && IsTeamBattleAllowedForPlayer(friendId);
}

bool SquadService::CanRecommendPlayer(const std::string& friendId) const {
    return !AmILeader() && HasSpace() && !IsPlayerInMySquad(friendId) && IsTeamBattleAllowedForPlayer(friendId);
}

// Translates the status codes of a refused acceptance. Any code not listed, including the 0 used
// for a missing response, becomes Unknown.
SquadInviteError SquadService::GetInviteErrorForCode(int code) {
    switch (code) {
    case 403:
        return SquadInviteError::FullLobby;
    case 404:
        return SquadInviteError::SquadNotFound;
    case 409:
        return SquadInviteError::AlreadyInSquad;
    default:
        return SquadInviteError::Unknown;
    }
}

void SquadService::SquadInviteAccepted(const std::string& squadId) {
    VT::Squad* squad = VT::Squad::Instance();
    if (!squad) {
        return;
    }
    // Changes the local invitation in place and stops at the first match. An id that is not in the
    // list is simply ignored, as after the expiry sweep has removed it.
    for (const Squad::InvitePtr& invite : squad->SquadInvites()) {
        if (invite->Squad.Id == squadId) {
            DataContainers::SquadInviteStateData state;
            state.Accepted = true;
            state.ExpireTimestamp = 0;
            invite->UpdateStateFrom(state);
            return;
        }
    }
}

// ---- pushes ----

void SquadService::SquadCurrentMessageHandler(const std::string& frame) {
    // With no subscriber the frame is not parsed at all, so a malformed one throws only when
    // somebody is listening.
    if (OnSquadCurrentReceived.Empty()) {
        return;
    }
    auto payload = ReadSquadPush(frame, "squadCurrent");
    // A push without a squad is passed on as null, and the controller then sets no squad as the
    // current one.
    SquadPtr squad = payload.squad ? SquadModel::FromRecord(*payload.squad) : nullptr;
    OnSquadCurrentReceived.Invoke(squad);
}

void SquadService::SquadInviteMessageHandler(const std::string& frame) {
    if (OnSquadInviteReceived.Empty()) {
        return;
    }
    auto payload = ReadSquadPush(frame, "squadInvite");
    // All three tests are needed in this order, since each one makes the next access valid. Such a
    // push is logged and dropped, unlike one that does not parse, which throws.
    if (!payload.squad || !payload.squad->Players || payload.squad->Players->empty()) {
        KLogger::LogError("[SquadService] - a squad invitation without a squad of players is ignored");
        return;
    }
    const std::int64_t now = TimeUtils::UtcToUnixSeconds(UtcNow());
    // The expiry is counted from the moment of receipt by this service's clock, in Unix seconds:
    // received at 1000, the invitation ends at 1000 + SQUAD_INVITE_TIMEOUT. The controller's sweep
    // declines it after that.
    DataContainers::SquadInviteData record(*payload.squad, now + SQUAD_INVITE_TIMEOUT, false);
    auto invite = std::make_shared<SquadInviteModel>();
    invite->UpdateFrom(record);
    OnSquadInviteReceived.Invoke(invite);
}

} // namespace VT::Transport
