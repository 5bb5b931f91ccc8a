/*
 * Reads friend activity from the backend and posts the player's own. Fetched records and pushed
 * frames both pass through FriendActivityModel::UpdateFrom, so a model looks the same whichever
 * way it arrived; fetched ones go out as a list, pushed ones through OnDynamicActivityReceived.
 * The specific post methods only choose a type and build a small JSON payload, then hand over to
 * PostActivity. The push subscription lasts as long as the service: the constructor adds it and
 * the destructor takes it away.
 */
#include "menu/services/ActivityService.h"

#include "backend/client/HTTPRequest.h"
#include "backend/client/RequestManager.h"
#include "backend/push/WebSocketHandler.h"
#include "core/util/KLogger.h"
#include "core/util/ParameterizedUrlBuilder.h"
#include "core/util/TimeUtils.h"
#include "data/json/Envelopes.h"
#include "data/json/JsonSerializationExtension.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>
#include <utility>

namespace VT::Models {

// Overwrites every field it reads from the record, so a reused model keeps none of these from
// before. The creation time counts milliseconds from the epoch: 1500 becomes one and a half
// seconds after it.
void FriendActivityModel::UpdateFrom(const DataContainers::IActivityData& data) {
    ActivityType = static_cast<FriendActivityType>(data.GetType());
    PlayerID = data.GetPlayerID();
    CreatedAt = TimeUtils::Epoch() + TimeSpan::FromMilliseconds(static_cast<double>(data.GetCreatedAt()));
    _data = data.GetData();
}

// Gives the value under the key as text. A string comes back without quotes, 7 becomes "7" and
// true becomes "true"; a missing key, null, array or object gives the fallback.
std::string FriendActivityModel::Text(const std::string& key, std::string fallback) const {
    auto found = _data.find(key);
    if (found == _data.end()) {
        return fallback;
    }
    // With exceptions switched off, text that does not parse yields a discarded value, which is no
    // string, number or boolean and so ends in the fallback.
    const nlohmann::json value = nlohmann::json::parse(found->second.Dump(), nullptr, false);
    if (value.is_string()) {
        return value.get<std::string>();
    }
    return value.is_number() || value.is_boolean() ? value.dump() : fallback;
}

// Reads a whole number that may be stored either as a JSON number or as a string holding one: 12
// and "12" both give 12. Fractions are cut toward zero, so 3.9 gives 3.
int FriendActivityModel::Number(const std::string& key, int fallback) const {
    auto found = _data.find(key);
    if (found == _data.end()) {
        return fallback;
    }
    nlohmann::json value = nlohmann::json::parse(found->second.Dump(), nullptr, false);
    // Unwraps one level of quoting only. A string such as "abc" parses to a discarded value and
    // falls to the fallback below.
    if (value.is_string()) {
        value = nlohmann::json::parse(value.get<std::string>(), nullptr, false);
    }
    if (!value.is_number()) {
        return fallback;
    }
    const double number = value.get<double>();
    // The range must be checked before the cast, because converting a double that does not fit an
    // int is undefined behaviour. 3000000000 therefore gives the fallback. NaN would pass both
    // comparisons, hence the separate finite test.
    if (!std::isfinite(number) || number < std::numeric_limits<int>::min() ||
        number > std::numeric_limits<int>::max()) {
        return fallback;
    }
    return static_cast<int>(number);
}

} // namespace VT::Models

namespace VT::Transport {
namespace {

constexpr const char* ActivitySender = "ActivityService";
using Models::FriendActivityType;

// Writes compact JSON with the keys in insertion order. The replace handler swaps invalid UTF-8,
// for example in a player name, for the replacement character, where the default handler would
// throw.
std::string Data(const nlohmann::ordered_json& data) {
    return data.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

} // namespace

ActivityService::ActivityService() {
    WebSocketHandler* handler = WebSocketHandler::Instance();
    if (!handler) {
        // Only pushes are lost here; fetching and posting depend on the request manager instead.
        KLogger::LogError("[ActivityService] - there is no push handler: activity pushes are not heard");
        return;
    }
    handler->SubscribeListener(ACTIVITY_WEBSOCKET_TYPE, PushListener(this, &ActivityService::ActivityMessageHandler));
}

// Looks the handler up again instead of keeping a pointer, since it may be absent by now. The type
// and the listener's object and method must match those given in the constructor.
ActivityService::~ActivityService() {
    if (WebSocketHandler* handler = WebSocketHandler::Instance()) {
        handler->UnsubscribeListener(ACTIVITY_WEBSOCKET_TYPE,
                                     PushListener(this, &ActivityService::ActivityMessageHandler));
    }
}

// The result reaches the caller twice, first through the optional callback and then through the
// returned operation. A null list means failure; a success without records gives an empty list.
std::shared_ptr<AsyncOperation<ActivityService::Activities>>
ActivityService::FetchFriendActivity(std::optional<int> count, std::optional<int> skip, FriendActivityReceived callback,
                                     const std::string& specificPlayer) {
    auto op = std::make_shared<AsyncOperation<Activities>>();
    if (!_requestManager) {
        // Here the callback runs before this method returns, so callers can't count on it being
        // asynchronous.
        if (callback) {
            callback(false, nullptr);
        }
        op->CompleteWithData(nullptr);
        return op;
    }
    ParameterizedUrlBuilder url(ParameterizedUrlBuilder::FormatPath(ACTIVITY_FETCH, {UserId()}));
    if (!specificPlayer.empty()) {
        url.AddField("onlySpecified", "true").AddField("addIds", specificPlayer);
    }
    // Absent, zero and negative values are left out of the URL: count 20 with skip 0 sends only
    // count=20.
    if (count && *count > 0) {
        url.AddField("count", std::to_string(*count));
    }
    if (skip && *skip > 0) {
        url.AddField("skip", std::to_string(*skip));
    }
    auto request = _requestManager->CreateRequest("GET", url.ToString(), {}, {}, true, false);
    using Records = std::optional<std::vector<DataContainers::ActivityData>>;
    // The lambda shares ownership of the operation and does not capture the service, so its body
    // uses none of the service's state.
    SetRequestCallback<Records>(*request, [op, callback = std::move(callback)](bool success, const Records& records) {
        Activities list;
        if (success) {
            auto models = std::make_shared<std::vector<std::shared_ptr<Models::FriendActivityModel>>>();
            for (const DataContainers::ActivityData& record :
                 records.value_or(std::vector<DataContainers::ActivityData>{})) {
                models->push_back(std::make_shared<Models::FriendActivityModel>());
                models->back()->UpdateFrom(record);
            }
            list = std::move(models);
        }
        if (callback) {
            callback(success, list);
        }
        op->CompleteWithData(list);
    });
    return _requestManager->SendRequest(request, op, false, true, true, std::string(ActivitySender));
}

// Common path of all posts. dataJson must be well-formed JSON, because the parse below throws on
// anything else, including an empty string.
std::shared_ptr<AsyncOperation<bool>> ActivityService::PostActivity(FriendActivityType type, std::string dataJson,
                                                                    const std::optional<std::string>& playerId) {
    auto op = std::make_shared<AsyncOperation<bool>>();
    if (!_requestManager) {
        op->CompleteWithData(false);
        return op;
    }
    nlohmann::ordered_json body = nlohmann::ordered_json::object();
    body["activityType"] = static_cast<std::int32_t>(type);
    // Only an absent id is replaced by the current user's; an empty string is sent as given.
    body["playerId"] = playerId.value_or(UserId());
    // Parsing first nests the payload as an object, as in "data":{"cardId":"c7"}, where assigning
    // the text itself would send a quoted string.
    body["data"] = nlohmann::ordered_json::parse(dataJson);
    auto request = _requestManager->CreateRequest("POST", ACTIVITY_POST, RequestData(Data(body)), {}, true, false);
    SetSuccessCallback(*request, op, nullptr);
    return _requestManager->SendRequest(request, op, false, true, true, std::string(ActivitySender));
}

std::shared_ptr<AsyncOperation<bool>> ActivityService::PostActivityFacebookLinked(const std::string& playerName,
                                                                                  int avatarId) {
    return PostActivity(FriendActivityType::FacebookLinked, Data({{"playerName", playerName}, {"avatarId", avatarId}}));
}

std::shared_ptr<AsyncOperation<bool>> ActivityService::PostActivityCardMaxUpgrade(const std::string& cardId) {
    return PostActivity(FriendActivityType::CardMaxUpgrade, Data({{"cardId", cardId}}));
}

std::shared_ptr<AsyncOperation<bool>> ActivityService::PostActivityReachedMaxLevel() {
    // A type without details still needs an empty object, since PostActivity parses the text.
    return PostActivity(FriendActivityType::ReachedMaxLevel, "{}");
}

std::shared_ptr<AsyncOperation<bool>> ActivityService::PostActivityLegendaryCardOpen(const std::string& cardId) {
    return PostActivity(FriendActivityType::LegendaryCardOpen, Data({{"cardId", cardId}}));
}

// The id names the player the activity is posted for; without one it is the current user.
std::shared_ptr<AsyncOperation<bool>>
ActivityService::PostActivityPentakillEarnedFFA(const std::optional<std::string>& userId, const std::string& matchId) {
    return PostActivity(FriendActivityType::PentakillEarnedFFA, Data({{"matchId", matchId}}), userId);
}

std::shared_ptr<AsyncOperation<bool>>
ActivityService::PostActivityTriplekillEarned3V3(const std::optional<std::string>& userId, const std::string& matchId) {
    return PostActivity(FriendActivityType::TriplekillEarned3V3, Data({{"matchId", matchId}}), userId);
}

std::shared_ptr<AsyncOperation<bool>>
ActivityService::PostActivityDealtMostDamage(const std::optional<std::string>& userId, const std::string& cardId,
                                             const std::string& matchId) {
    return PostActivity(FriendActivityType::DealtMostDamage, Data({{"cardId", cardId}, {"matchId", matchId}}), userId);
}

std::shared_ptr<AsyncOperation<bool>> ActivityService::PostActivityReachedNewLeague(int leagueId, int leagueStageId) {
    return PostActivity(FriendActivityType::ReachedNewLeague,
                        Data({{"leagueId", leagueId}, {"leagueStageId", leagueStageId}}));
}

// The four ranking posts differ only in type. The place is not compared with the bracket, so the
// caller picks the matching method.
std::shared_ptr<AsyncOperation<bool>> ActivityService::PostActivityEnteredGlobalTop100(int place) {
    return PostActivity(FriendActivityType::EnteredGlobalTop100, Data({{"place", place}}));
}

std::shared_ptr<AsyncOperation<bool>> ActivityService::PostActivityEnteredGlobalTop50(int place) {
    return PostActivity(FriendActivityType::EnteredGlobalTop50, Data({{"place", place}}));
}

std::shared_ptr<AsyncOperation<bool>> ActivityService::PostActivityEnteredGlobalTop10(int place) {
    return PostActivity(FriendActivityType::EnteredGlobalTop10, Data({{"place", place}}));
}

std::shared_ptr<AsyncOperation<bool>> ActivityService::PostActivityEnteredGlobalTop1(int place) {
    return PostActivity(FriendActivityType::EnteredGlobalTop1, Data({{"place", place}}));
}

std::shared_ptr<AsyncOperation<bool>> ActivityService::PostActivityCompletedEvent() {
    return PostActivity(FriendActivityType::CompletedEvent, "{}");
}

// Skips the parsing when nobody listens, and drops a frame that does not deserialize without
// raising the event.
void ActivityService::ActivityMessageHandler(const std::string& frame) {
    if (OnDynamicActivityReceived.Empty()) {
        return;
    }
    Packet<DataContainers::ActivityData> packet;
    if (!JsonSerializationExtension::TryDeserialize(frame, packet)) {
        return;
    }
    // The model is local to this call, so a listener that needs it later must keep its own copy.
    Models::FriendActivityModel activity;
    activity.UpdateFrom(packet.payload);
    OnDynamicActivityReceived.Invoke(activity);
}

} // namespace VT::Transport
