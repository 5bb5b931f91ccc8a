/*
 * Fetches and posts leaderboard scores and ranks and fetches and deletes global gifts over HTTP,
 * turning the answers into models. A service call creates an AsyncOperation, builds a request
 * through _requestManager, attaches a handler and passes request and operation to SendRequest. The
 * handler converts the received data, runs the caller's callback, then completes the operation, so
 * a caller may use either or both. Without a request manager nothing is sent, and the callback and
 * the operation get the failure value before the call returns. The model UpdateFrom methods at the
 * top do the conversion and overwrite what the model held.
 */
#include "menu/services/TopService.h"

#include "backend/client/HTTPRequest.h"
#include "backend/client/RequestManager.h"
#include "core/util/ParameterizedUrlBuilder.h"
#include "core/util/TimeUtils.h"
#include "data/messages/Profile.h"
#include "profile/model/ShortProfileModel.h"
#include "profile/service/ProfileService.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <utility>

namespace VT::Models {

void TopRecordModel::UpdateFrom(const DataContainers::ITopRecordData& data) {
    UserId = data.GetUserId();
    Scores = data.GetScores();
    Delta = data.GetDelta();
}

// Refreshes the board in place. Resizing first makes the row count match the data, so going from 5
// rows to 3 drops the last two and the remaining three are overwritten. Growing may move the rows
// in memory, so references to rows must not be kept across an update.
void TopModel::UpdateFrom(const DataContainers::ITopData& data) {
    Rank = data.GetRank();
    const auto records = data.GetRecords();
    TopRecords.resize(records.Count());
    for (std::size_t i = 0; i < records.Count(); ++i) {
        TopRecords[i].UpdateFrom(records[i]);
    }
}

// Replaces the whole gift description, including the list of gifts, which is resized to the
// received count in the same way as the rows of a board.
void GlobalGiftModel::UpdateFrom(const DataContainers::IGlobalGiftData& data) {
    Id = data.GetId();
    Name = data.GetName();
    Start = data.GetStart();
    End = data.GetEnd();
    Enabled = data.GetEnabled();
    const auto gifts = data.GetGifts();
    Gifts.resize(gifts.Count());
    for (std::size_t i = 0; i < gifts.Count(); ++i) {
        Gifts[i].UpdateFrom(gifts[i]);
    }
    Localisations = data.GetLocalisations();
}

} // namespace VT::Models

namespace VT::Transport {

namespace {

// Ends an operation early with its failure value. T is deduced from both arguments and must agree,
// which is why callers pass a typed empty pointer and not a bare nullptr.
template <class T> void Fail(const std::shared_ptr<AsyncOperation<T>>& op, T value) {
    op->CompleteWithData(std::move(value));
}

} // namespace

// Shared by both score posts: the board type goes into the path, the country and the scores into
// the body.
std::shared_ptr<AsyncOperation<bool>> TopService::InternalPostScores(const char* type, const std::string& country,
                                                                     std::int32_t scores,
                                                                     std::function<void(bool)> callback) {
    auto op = std::make_shared<AsyncOperation<bool>>();
    if (!_requestManager) {
        op->CompleteWithData(false);
        if (callback) {
            callback(false);
        }
        return op;
    }
    // Each inner pair starts with a string, so the JSON library builds an object and not an array.
    // The ordered variant keeps this order: country "DE" with 120 gives
    // {"country":"DE","scores":120}. Dumping throws if the country is not valid UTF-8.
    nlohmann::ordered_json body = {{"country", country}, {"scores", scores}};
    auto request = _requestManager->CreateRequest("POST", ParameterizedUrlBuilder::FormatPath(TOP_SCORES_TYPE, {type}),
                                                  RequestData(body.dump()), UserId(), true, false);
    // The callback is moved away here and must not be used below this line.
    SetSuccessCallback(*request, op, std::move(callback));
    return _requestManager->SendRequest(request, op, true, true, true, std::string("TopService"));
}

std::shared_ptr<AsyncOperation<bool>> TopService::PostFFAScores(const std::string& country, std::int32_t scores,
                                                                std::function<void(bool)> callback) {
    return InternalPostScores(GLOBAL_FFA, country, scores, std::move(callback));
}

std::shared_ptr<AsyncOperation<bool>> TopService::PostTeamBattleScores(const std::string& country, std::int32_t scores,
                                                                       std::function<void(bool)> callback) {
    return InternalPostScores(GLOBAL_3X3, country, scores, std::move(callback));
}

// Shared by the four board reads. A callback gets a null board exactly when success is false; the
// operation carries no separate flag, so whoever waits on it tells failure by the null.
std::shared_ptr<AsyncOperation<std::shared_ptr<Models::TopModel>>>
TopService::InternalGetTop(const char* type, const std::string& country, std::optional<std::int32_t> scores,
                           std::optional<std::int32_t> offset, std::optional<std::int32_t> limit,
                           TopReceivedDelegate callback) {
    auto op = std::make_shared<AsyncOperation<std::shared_ptr<Models::TopModel>>>();
    if (!_requestManager) {
        if (callback) {
            callback(false, nullptr);
        }
        Fail(op, std::shared_ptr<Models::TopModel>());
        return op;
    }
    // An empty country selects the path without a country segment, so it must never be put into
    // the country path as an empty part.
    ParameterizedUrlBuilder url(country.empty()
                                    ? ParameterizedUrlBuilder::FormatPath(TOP_SCORES_TYPE, {type})
                                    : ParameterizedUrlBuilder::FormatPath(TOP_SCORES_TYPE_COUNTRY, {type, country}));
    // Adds just the parameters that hold a value, in this order. The test is for presence, not for
    // zero: no scores, offset 0 and limit 10 adds offset=0 and limit=10 and leaves scores out.
    for (const auto& [key, value] :
         {std::pair{"scores", scores}, std::pair{"offset", offset}, std::pair{"limit", limit}}) {
        if (value) {
            url.AddField(key, std::to_string(*value));
        }
    }
    auto request = _requestManager->CreateRequest("GET", url.ToString(), {}, UserId(), true, false);
    // The lambda holds its own reference to the operation and owns the callback, so both outlive
    // this call until the answer arrives.
    SetRequestCallback<std::optional<DataContainers::TopData>>(
        *request, [op, callback = std::move(callback)](bool success, std::optional<DataContainers::TopData> data) {
            // An answer without a record that reads (a 204, say) is an empty board.
            std::shared_ptr<Models::TopModel> top;
            if (success) {
                top = std::make_shared<Models::TopModel>();
                top->UpdateFrom(data.value_or(DataContainers::TopData{}));
            }
            // The callback runs before the operation completes, and both receive the same model
            // object, so changes made by the callback are visible to whoever waits on the
            // operation.
            if (callback) {
                callback(success, top);
            }
            op->CompleteWithData(top);
        });
    return _requestManager->SendRequest(request, op, true, true, true, std::string("TopService"));
}

std::shared_ptr<AsyncOperation<std::shared_ptr<Models::TopModel>>>
TopService::GetFFAScores(std::optional<std::int32_t> scores, std::optional<std::int32_t> offset,
                         std::optional<std::int32_t> limit, TopReceivedDelegate callback) {
    // The empty braces become an empty country, which selects the board without a country.
    return InternalGetTop(GLOBAL_FFA, {}, scores, offset, limit, std::move(callback));
}

std::shared_ptr<AsyncOperation<std::shared_ptr<Models::TopModel>>>
TopService::GetFFAScoresByCountry(const std::string& country, std::optional<std::int32_t> scores,
                                  std::optional<std::int32_t> offset, std::optional<std::int32_t> limit,
                                  TopReceivedDelegate callback) {
    // An empty country is not rejected: it gives the same request as GetFFAScores.
    return InternalGetTop(GLOBAL_FFA, country, scores, offset, limit, std::move(callback));
}

std::shared_ptr<AsyncOperation<std::shared_ptr<Models::TopModel>>>
TopService::GetTeamBattleScores(std::optional<std::int32_t> scores, std::optional<std::int32_t> offset,
                                std::optional<std::int32_t> limit, TopReceivedDelegate callback) {
    return InternalGetTop(GLOBAL_3X3, {}, scores, offset, limit, std::move(callback));
}

std::shared_ptr<AsyncOperation<std::shared_ptr<Models::TopModel>>>
TopService::GetTeamBattleScoresByCountry(const std::string& country, std::optional<std::int32_t> scores,
                                         std::optional<std::int32_t> offset, std::optional<std::int32_t> limit,
                                         TopReceivedDelegate callback) {
    return InternalGetTop(GLOBAL_3X3, country, scores, offset, limit, std::move(callback));
}

// Asks for the short profiles around a league and rating. On success the list is non-null, though
// it may be empty, and holds one model per received profile in the received order; on failure it
// is null.
std::shared_ptr<AsyncOperation<std::shared_ptr<std::vector<std::shared_ptr<ShortProfileModel>>>>>
TopService::GetTopByLeague(std::int32_t league, std::int64_t rating, LeagueTopReceivedDelegate callback) {
    using List = std::shared_ptr<std::vector<std::shared_ptr<ShortProfileModel>>>;
    auto op = std::make_shared<AsyncOperation<List>>();
    if (!_requestManager) {
        if (callback) {
            callback(false, nullptr);
        }
        Fail(op, List());
        return op;
    }
    ParameterizedUrlBuilder url(TOP_BY_LEAGUE);
    // The field list asks for the short profile set, matching the ShortProfileModel built from the
    // answer.
    url.AddField("league", std::to_string(league))
        .AddField("rating", std::to_string(rating))
        .AddField("fields", ProfileFieldsHelper::SHORT_PROFILE);
    auto request = _requestManager->CreateRequest("GET", url.ToString(), {}, UserId(), true, false);
    SetRequestCallback<std::vector<DataContainers::Transport::Profile>>(
        *request,
        [op, callback = std::move(callback)](bool success, std::vector<DataContainers::Transport::Profile> profiles) {
            List list;
            if (success) {
                list = std::make_shared<std::vector<std::shared_ptr<ShortProfileModel>>>();
                list->reserve(profiles.size());
                for (auto& element : profiles) {
                    // A profile without progress still gets an entry, built from default data, so
                    // the list is as long as the answer.
                    DataContainers::ProfileData progress = element.progress.value_or(DataContainers::ProfileData{});
                    // The id and the update time sit on the outer profile, not in its progress, so
                    // they must be copied in before UpdateFrom reads the data.
                    progress.UserId = element._id;
                    // Clamping comes before the conversion so that it only sees times within
                    // MIN_TIME to MAX_TIME; a later time is treated as MAX_TIME.
                    progress.UpdatedAt = TimeUtils::UnixSecondsToInnerTime(
                        std::clamp(element.updatedAt, TimeUtils::MIN_TIME, TimeUtils::MAX_TIME));
                    auto model = std::make_shared<ShortProfileModel>();
                    model->UpdateFrom(progress);
                    list->push_back(std::move(model));
                }
            }
            if (callback) {
                callback(success, list);
            }
            op->CompleteWithData(list);
        });
    return _requestManager->SendRequest(request, op, true, true, true, std::string("TopService"));
}

// Reads the player's rank on the GLOBAL_FFA board. Failure is reported as -1, which is all that a
// waiter on the operation can go by.
std::shared_ptr<AsyncOperation<std::int32_t>> TopService::GetPlayerRankInTop(TopRankReceivedDelegate callback) {
    auto op = std::make_shared<AsyncOperation<std::int32_t>>();
    if (!_requestManager) {
        if (callback) {
            callback(false, -1);
        }
        Fail(op, -1);
        return op;
    }
    auto request = _requestManager->CreateRequest(
        "GET", ParameterizedUrlBuilder::FormatPath(TOP_PLAYER_RANK, {GLOBAL_FFA}), {}, UserId(), true, false);
    // The board type travels in a header as well as in the path. Headers have to be added before
    // SendRequest.
    request->Http().Headers.push_back({"type", GLOBAL_FFA});
    SetRequestCallback<std::int32_t>(*request, [op, callback = std::move(callback)](bool success, std::int32_t rank) {
        // On failure the rank passed in is ignored, so a default of 0 cannot be mistaken for a
        // real rank.
        const std::int32_t value = success ? rank : -1;
        if (callback) {
            callback(success, value);
        }
        op->CompleteWithData(value);
    });
    return _requestManager->SendRequest(request, op, true, true, true, std::string("TopService"));
}

// Looks up the ranks of several players in one request, as a map from string keys to ranks. A null
// map means failure, an empty one a successful answer without ranks.
std::shared_ptr<AsyncOperation<TopService::Ranks>>
TopService::GetPlayerRanksInTop(const std::vector<std::string>& userIds, TopRanksReceivedDelegate callback) {
    auto op = std::make_shared<AsyncOperation<Ranks>>();
    if (!_requestManager) {
        if (callback) {
            callback(false, nullptr);
        }
        Fail(op, Ranks());
        return op;
    }
    ParameterizedUrlBuilder url(ParameterizedUrlBuilder::FormatPath(TOP_PLAYER_RANKS, {GLOBAL_FFA}));
    url.AddFields("playerIds", userIds);
    // No user id is passed here, unlike in the other requests; the players are named by the
    // playerIds fields.
    auto request = _requestManager->CreateRequest("GET", url.ToString(), {}, {}, true, false);
    request->Http().Headers.push_back({"type", GLOBAL_FFA});
    SetRequestCallback<std::map<std::string, std::int32_t>>(
        *request, [op, callback = std::move(callback)](bool success, std::map<std::string, std::int32_t> ranks) {
            // The map is moved into shared storage once, and the callback and the operation then
            // share it.
            Ranks value = success ? std::make_shared<std::map<std::string, std::int32_t>>(std::move(ranks)) : nullptr;
            if (callback) {
                callback(success, value);
            }
            op->CompleteWithData(value);
        });
    return _requestManager->SendRequest(request, op, true, true, true, std::string("TopService"));
}

std::shared_ptr<AsyncOperation<GlobalGiftService::GiftList>>
GlobalGiftService::GetGlobalGifts(const std::string& deviceData, std::function<void(bool, GiftList)> callback) {
    auto op = std::make_shared<AsyncOperation<GiftList>>();
    if (!_requestManager) {
        if (callback) {
            callback(false, nullptr);
        }
        Fail(op, GiftList());
        return op;
    }
    auto request = _requestManager->CreateRequest("GET", GET_GLOBAL_GIFTS, {}, UserId(), true, false);
    // The device data goes out as a header, so it is not part of the URL.
    request->Http().Headers.push_back({"deviceData", deviceData});
    SetRequestCallback<std::vector<DataContainers::GlobalGiftData>>(
        *request,
        [op, callback = std::move(callback)](bool success, std::vector<DataContainers::GlobalGiftData> gifts) {
            GiftList list;
            // A successful answer without gifts gives an empty list; null is kept for failure.
            if (success) {
                list = std::make_shared<std::vector<std::shared_ptr<Models::GlobalGiftModel>>>();
                for (const auto& gift : gifts) {
                    auto model = std::make_shared<Models::GlobalGiftModel>();
                    model->UpdateFrom(gift);
                    list->push_back(std::move(model));
                }
            }
            if (callback) {
                callback(success, list);
            }
            op->CompleteWithData(list);
        });
    return _requestManager->SendRequest(request, op, true, true, true, std::string("GlobalGiftService"));
}

std::shared_ptr<AsyncOperation<bool>>
GlobalGiftService::DeleteGlobalGift(const std::string& giftId, std::function<void(bool, const std::string&)> callback) {
    auto op = std::make_shared<AsyncOperation<bool>>();
    // Adapts the caller's callback, which also wants the gift id, to the plain success flag of the
    // request. The id is captured by copy because the parameter is a reference that may be gone
    // when the answer arrives.
    auto done = [giftId, callback = std::move(callback)](bool success) {
        if (callback) {
            callback(success, giftId);
        }
    };
    // Here the operation completes before the callback runs, as in InternalPostScores and the
    // reverse of the reads.
    if (!_requestManager) {
        op->CompleteWithData(false);
        done(false);
        return op;
    }
    auto request = _requestManager->CreateRequest(
        "DELETE", ParameterizedUrlBuilder::FormatPath(DELETE_GLOBAL_GIFT, {giftId}), {}, UserId(), true, false);
    SetSuccessCallback(*request, op, std::move(done));
    return _requestManager->SendRequest(request, op, true, true, true, std::string("GlobalGiftService"));
}

} // namespace VT::Transport
