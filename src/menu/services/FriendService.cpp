/*
 * Talks to the friends backend over HTTP and turns its answers into ids, counts, statuses and
 * invite lists. A request method makes an AsyncOperation, fills the player's id into a path, ties
 * the caller's callback to the request and hands both to the request manager; without a manager
 * nothing is sent and the operation completes at once. Accepting, sending and adding share
 * PostForStatus, and everything that removes ends in Delete. Apart from the requests, pushes
 * subscribed to in the constructor are decoded and raised as OnFriendshipStatusChanged.
 */
#include "menu/services/FriendService.h"

#include "backend/client/HTTPRequest.h"
#include "backend/client/RequestManager.h"
#include "backend/push/WebSocketHandler.h"
#include "core/util/KLogger.h"
#include "core/util/ParameterizedUrlBuilder.h"
#include "core/util/StringExtensions.h"
#include "data/json/Envelopes.h"
#include "data/json/JsonSerializationExtension.h"
#include "data/messages/TransportPayloads.h"

#include <span>
#include <stdexcept>
#include <utility>

namespace VT::Models {

// Both lists are rebuilt from nothing, so ids of an earlier answer do not linger. For the user
// "Ab1", an open request from "aB1" to "X" puts "X" among the sent ones, and one from "Y" puts "Y"
// among the awaiting ones. The recipient is not looked at in the second case: whatever the user
// did not send counts as awaiting.
void FriendInviteCollectionModel::UpdateFrom(const DataContainers::IFriendshipRequestCollectionData& data) {
    _userSentInvites.clear();
    _userAwaitingInvites.clear();
    for (const DataContainers::IFriendshipRequestData& request : data.GetFriendRequests()) {
        if (request.GetAccepted()) {
            continue;
        }
        // True means equal here, unlike the C strcmp family, where 0 does.
        if (StringExtensions::strcmpic(request.GetSenderId(), _userID)) {
            _userSentInvites.push_back(request.GetRecipientId());
        } else {
            _userAwaitingInvites.push_back(request.GetSenderId());
        }
    }
}

} // namespace VT::Models

namespace VT::Transport {
namespace {

constexpr const char* Sender = "FriendService";
// The constructor and the destructor must use the same type, or the listener would not be found
// again when it is taken off.
constexpr const char* PushType = "FriendshipStatusChanged";

} // namespace

// Subscribes once and does not try again, so the push handler has to exist before this service is
// made. Without it the requests still work.
FriendService::FriendService() {
    WebSocketHandler* handler = WebSocketHandler::Instance();
    if (!handler) {
        KLogger::LogError("[FriendService] - there is no push handler: friendship pushes are not heard");
        return;
    }
    handler->SubscribeListener(PushType, PushListener(this, &FriendService::FriendsMessageHandler));
}

// The listener was not kept, so an equal one is built from the same object and method to take it
// off. The handler is asked for anew because it may be gone by now.
FriendService::~FriendService() {
    if (WebSocketHandler* handler = WebSocketHandler::Instance()) {
        handler->UnsubscribeListener(PushType, PushListener(this, &FriendService::FriendsMessageHandler));
    }
}

// The callback gets the figures asked for, not the number of ids received: a count of 20 without a
// skip reports (true, 20, -1, ids). A count of 0 is reported as 0 but leaves no field in the URL.
std::shared_ptr<AsyncOperation<FriendService::FriendIds>>
FriendService::FetchFriends(std::optional<int> count, std::optional<int> skip, FriendsReceived callback) {
    auto op = std::make_shared<AsyncOperation<FriendIds>>();
    const int shownCount = count.value_or(-1);
    const int shownSkip = skip.value_or(-1);
    if (!_requestManager) {
        if (callback) {
            callback(false, shownCount, shownSkip, nullptr);
        }
        op->CompleteWithData(nullptr);
        return op;
    }
    ParameterizedUrlBuilder url(ParameterizedUrlBuilder::FormatPath(FRIEND_LIST, {UserId()}));
    if (count && *count > 0) {
        url.AddField("count", std::to_string(*count));
    }
    if (skip && *skip > 0) {
        url.AddField("skip", std::to_string(*skip));
    }
    auto request = _requestManager->CreateRequest("GET", url.ToString(), {}, {}, true, false);
    using Ids = std::optional<std::vector<std::string>>;
    // A success without a list becomes an empty list, which keeps null for failure alone. The
    // lambda holds the operation, so it lives until the answer comes.
    SetRequestCallback<Ids>(
        *request, [op, shownCount, shownSkip, callback = std::move(callback)](bool success, Ids ids) {
            FriendIds list =
                success ? std::make_shared<const std::vector<std::string>>(ids.value_or(std::vector<std::string>{}))
                        : nullptr;
            if (callback) {
                callback(success, shownCount, shownSkip, list);
            }
            op->CompleteWithData(list);
        });
    return _requestManager->SendRequest(request, op, false, true, true, std::string(Sender));
}

// A result of 0 means either no friends or a failure; only the callback's flag tells them apart,
// not the operation.
std::shared_ptr<AsyncOperation<int>> FriendService::GetFriendCount(std::function<void(bool, int)> callback) {
    auto op = std::make_shared<AsyncOperation<int>>();
    if (!_requestManager) {
        if (callback) {
            callback(false, 0);
        }
        op->CompleteWithData(0);
        return op;
    }
    auto request = _requestManager->CreateRequest("GET", ParameterizedUrlBuilder::FormatPath(FRIEND_COUNT, {UserId()}),
                                                  {}, {}, true, false);
    SetRequestCallback<int>(*request, [op, callback = std::move(callback)](bool success, int count) {
        // A failed request yields 0 whatever count came along with it.
        const int result = success ? count : 0;
        if (callback) {
            callback(success, result);
        }
        op->CompleteWithData(result);
    });
    return _requestManager->SendRequest(request, op, false, true, true, std::string(Sender));
}

// The model takes the player's id when the call is made, and the answer is later split against
// that id. The operation and the callback share this one model.
std::shared_ptr<AsyncOperation<FriendService::InviteCollection>>
FriendService::GetInvites(std::function<void(bool, const InviteCollection&)> callback) {
    auto op = std::make_shared<AsyncOperation<InviteCollection>>();
    auto model = std::make_shared<Models::FriendInviteCollectionModel>(UserId());
    if (!_requestManager) {
        op->CompleteWithData(model);
        if (callback) {
            callback(false, model);
        }
        return op;
    }
    auto request = _requestManager->CreateRequest("GET", ParameterizedUrlBuilder::FormatPath(INVITE_LIST, {UserId()}),
                                                  {}, {}, true, false);
    using Requests = std::optional<std::vector<DataContainers::FriendshipRequest>>;
    SetRequestCallback<Requests>(*request,
                                 [op, model, callback = std::move(callback)](bool success, Requests requests) {
                                     // An answer without a list is read as an empty one. On
                                     // failure both lists are empty too, so a caller who must tell
                                     // "no invitations" from "no answer" needs the flag.
                                     if (success) {
                                         model->UpdateFrom(DataContainers::FriendshipRequestCollectionData(
                                             requests.value_or(std::vector<DataContainers::FriendshipRequest>{})));
                                     }
                                     op->CompleteWithData(model);
                                     if (callback) {
                                         callback(success, model);
                                     }
                                 });
    return _requestManager->SendRequest(request, op, false, true, true, std::string(Sender));
}

// Works for an enum that has an UNKNOWN member, which stands for the cases without an answer. The
// player's own id goes first into the pattern: INVITE_ACCEPT with "me" and "you" gives
// "/friends/v1/me/you".
template <class Status>
std::shared_ptr<AsyncOperation<bool>> FriendService::PostForStatus(const char* pattern, const std::string& friendId,
                                                                   InviteStatus<Status> callback) {
    auto op = std::make_shared<AsyncOperation<bool>>();
    const std::string path = ParameterizedUrlBuilder::FormatPath(pattern, {UserId(), friendId});
    // An empty path is treated like a missing manager: nothing is posted and the callback hears
    // UNKNOWN.
    if (!_requestManager || path.empty()) {
        if (callback) {
            callback(Status::UNKNOWN, friendId);
        }
        op->CompleteWithData(false);
        return op;
    }
    auto request = _requestManager->CreateRequest("POST", path, {}, {}, true, false);
    SetEnumCallback<Status>(*request, Status::UNKNOWN,
                            [op, friendId, callback = std::move(callback)](bool success, Status status) {
                                if (callback) {
                                    callback(status, friendId);
                                }
                                // The operation carries the success flag and not the status, so a
                                // caller who must tell OK from, say, ALREADY_FRIENDS has to read
                                // the callback's status.
                                op->CompleteWithData(success);
                            });
    return _requestManager->SendRequest(request, op, false, true, true, std::string(Sender));
}

// INVITE_ACCEPT and FRIEND_DELETE are the same path pattern; the POST made here is what sets
// accepting apart from removing.
std::shared_ptr<AsyncOperation<bool>> FriendService::AcceptInvite(const std::string& friendId,
                                                                  InviteStatus<FriendInviteAcceptedStatus> callback) {
    return PostForStatus(INVITE_ACCEPT, friendId, std::move(callback));
}

// The path is also that of DeclineInvite, which sends a DELETE to it.
std::shared_ptr<AsyncOperation<bool>> FriendService::SendInvite(const std::string& friendId,
                                                                InviteStatus<FriendInviteSentStatus> callback) {
    return PostForStatus(INVITE_CREATE, friendId, std::move(callback));
}

std::shared_ptr<AsyncOperation<bool>> FriendService::AddFriend(const std::string& friendId,
                                                               InviteStatus<FriendInviteSentStatus> callback) {
    return PostForStatus(FRIEND_ADD, friendId, std::move(callback));
}

// Takes a finished path, so the single and the bulk removals can share it. The callback hears of a
// request that could not be sent as false.
std::shared_ptr<AsyncOperation<bool>> FriendService::Delete(const std::string& path,
                                                            std::function<void(bool success)> then) {
    auto op = std::make_shared<AsyncOperation<bool>>();
    if (!_requestManager || path.empty()) {
        op->CompleteWithData(false);
        if (then) {
            then(false);
        }
        return op;
    }
    auto request = _requestManager->CreateRequest("DELETE", path, {}, {}, true, false);
    // Completing the operation is not done by a lambda here, as in the other requests: the helper
    // gets the operation together with the callback.
    SetSuccessCallback(*request, op, std::move(then));
    return _requestManager->SendRequest(request, op, false, true, true, std::string(Sender));
}

// Delete's callback knows only the flag, so the wrapper keeps a copy of the id and adds it. The
// wrapper itself is never empty, which is why the caller's callback is tested inside it.
std::shared_ptr<AsyncOperation<bool>> FriendService::DeclineInvite(const std::string& friendId, FriendResult callback) {
    return Delete(ParameterizedUrlBuilder::FormatPath(INVITE_DELETE, {UserId(), friendId}),
                  [friendId, callback = std::move(callback)](bool success) {
                      if (callback) {
                          callback(success, friendId);
                      }
                  });
}

// Wraps the callback as DeclineInvite does, on the friend path instead of the invite path.
std::shared_ptr<AsyncOperation<bool>> FriendService::RemoveFriend(const std::string& friendId, FriendResult callback) {
    return Delete(ParameterizedUrlBuilder::FormatPath(FRIEND_DELETE, {UserId(), friendId}),
                  [friendId, callback = std::move(callback)](bool success) {
                      if (callback) {
                          callback(success, friendId);
                      }
                  });
}

// One request names all the ids, so they share a single result; a failure does not tell which id
// caused it.
std::shared_ptr<AsyncOperation<bool>> FriendService::DeleteMany(const char* pattern,
                                                                const std::vector<std::string>& ids,
                                                                std::function<void(bool success)> callback) {
    // Without this check a DELETE that names nobody would go to the path of the whole list.
    if (ids.empty()) {
        auto op = std::make_shared<AsyncOperation<bool>>();
        op->CompleteWithData(true);
        return op;
    }
    ParameterizedUrlBuilder url(ParameterizedUrlBuilder::FormatPath(pattern, {UserId()}));
    url.AddFields("friendIds", std::span<const std::string>(ids));
    return Delete(url.ToString(), std::move(callback));
}

std::shared_ptr<AsyncOperation<bool>> FriendService::RemoveFriends(const std::vector<std::string>& friendIds,
                                                                   std::function<void(bool success)> callback) {
    return DeleteMany(FRIEND_LIST, friendIds, std::move(callback));
}

// The path is the one GetInvites reads, and the ids travel under "friendIds" here too, although
// they are inviters.
std::shared_ptr<AsyncOperation<bool>> FriendService::DeclineInvites(const std::vector<std::string>& inviterIds,
                                                                    std::function<void(bool success)> callback) {
    return DeleteMany(INVITE_LIST, inviterIds, std::move(callback));
}

// The frame is decoded only after the check for listeners, so an unreadable push throws only while
// somebody listens.
void FriendService::FriendsMessageHandler(const std::string& frame) {
    if (OnFriendshipStatusChanged.Empty()) {
        return;
    }
    Packet<DataContainers::Transport::FriendshipStatusChangedPayload> packet;
    if (!JsonSerializationExtension::TryDeserialize(frame, packet)) {
        throw std::runtime_error("[FriendService] - a \"FriendshipStatusChanged\" push does not read");
    }
    // The cast needs the payload's codes to agree with the numbers of the enum: code 2 becomes
    // FriendRemoved.
    const auto status = static_cast<FriendshipStatusChangeType>(packet.payload.StatusCode());
    // A status this client does not know tells it nothing it could act on.
    if (status == FriendshipStatusChangeType::Unknown) {
        KLogger::LogWarning("[FriendService] - a friendship push of unknown status \"" + packet.payload.status +
                            "\" is ignored");
        return;
    }
    OnFriendshipStatusChanged.Invoke(packet.payload.friendId, status);
}

} // namespace VT::Transport
