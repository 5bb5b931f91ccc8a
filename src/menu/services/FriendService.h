#pragma once

#include "backend/client/BackendServices.h"
#include "data/messages/ActivityData.h"
#include "engine/reflect/HandlerList.h"
#include "engine/reflect/Reflect.h"
#include "profile/model/IModel.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace VT {

enum class FriendshipStatusChangeType : std::int32_t {
    Unknown = 0,
    FriendAdded = 1,
    FriendRemoved = 2,
    RequestAdded = 3,
    RequestDeclined = 4,
    RequestExpired = 5,
};
VT_ENUM(FriendshipStatusChangeType, Unknown, FriendAdded, FriendRemoved, RequestAdded, RequestDeclined, RequestExpired);

} // namespace VT

namespace VT::Models {

// The open friend invitations of one player, split into those the player sent and those waiting for the player.
class FriendInviteCollectionModel final : public IModel<DataContainers::IFriendshipRequestCollectionData> {
public:
    explicit FriendInviteCollectionModel(std::string userId) : _userID(std::move(userId)) {}

    const std::vector<std::string>& UserSentInvites() const { return _userSentInvites; }
    const std::vector<std::string>& UserAwaitingInvites() const { return _userAwaitingInvites; }

    // Accepted requests count for neither list; the sender is compared without letter case.
    void UpdateFrom(const DataContainers::IFriendshipRequestCollectionData& data) override;

private:
    std::string _userID;
    std::vector<std::string> _userSentInvites;
    std::vector<std::string> _userAwaitingInvites;
};

} // namespace VT::Models

namespace VT::Transport {

// The client's friends service: the friend list and count, invitations both ways, accepting, declining and
// removing, the forced add of invite links, and the "FriendshipStatusChanged" push (read only while somebody
// listens). Requests carry no profile id; both ids are percent-encoded into their path segments. Made by the
// registry in the friend slot once the client installs it (InstallMenuServices).
class FriendService : public VT::FriendService {
public:
    enum class FriendInviteAcceptedStatus : std::int32_t {
        OK = 0,
        SENDER_FRIEND_LIMIT_REACHED = 1,
        RECIPIENT_FRIEND_LIMIT_REACHED = 2,
        NOT_EXIST = 3,
        UNKNOWN = 4,
    };
    VT_NESTED_ENUM(FriendInviteAcceptedStatus, OK, SENDER_FRIEND_LIMIT_REACHED, RECIPIENT_FRIEND_LIMIT_REACHED,
                   NOT_EXIST, UNKNOWN);
    enum class FriendInviteSentStatus : std::int32_t {
        OK = 0,
        SENDER_WAITING_LIMIT_REACHED = 1,
        RECIPIENT_WAITING_LIMIT_REACHED = 2,
        REQUEST_TO_YOURSELF = 3,
        ALREADY_FRIENDS = 4,
        SENDER_FRIEND_LIMIT_REACHED = 5,
        WRONG_INVITE_CODE = 6,
        ALREADY_INVITED = 7,
        RECIPIENT_PRIVATE = 8,
        RECIPIENT_FRIEND_LIMIT_REACHED = 9,
        UNKNOWN = 10,
    };
    VT_NESTED_ENUM(FriendInviteSentStatus, OK, SENDER_WAITING_LIMIT_REACHED, RECIPIENT_WAITING_LIMIT_REACHED,
                   REQUEST_TO_YOURSELF, ALREADY_FRIENDS, SENDER_FRIEND_LIMIT_REACHED, WRONG_INVITE_CODE,
                   ALREADY_INVITED, RECIPIENT_PRIVATE, RECIPIENT_FRIEND_LIMIT_REACHED, UNKNOWN);

    static constexpr const char* FRIEND_LIST = "/friends/v1/{0}";
    static constexpr const char* FRIEND_COUNT = "/friends/v1/{0}/count";
    static constexpr const char* FRIEND_DELETE = "/friends/v1/{0}/{1}";
    static constexpr const char* FRIEND_ADD = "/friends/v1/force/{0}/{1}";
    static constexpr const char* INVITE_LIST = "/friends/v1/invites/{0}";
    static constexpr const char* INVITE_CREATE = "/friends/v1/invites/{0}/{1}";
    static constexpr const char* INVITE_DELETE = "/friends/v1/invites/{0}/{1}";
    static constexpr const char* INVITE_ACCEPT = "/friends/v1/{0}/{1}";

    using FriendIds = std::shared_ptr<const std::vector<std::string>>;
    // (success, count or -1, skip or -1, ids).
    using FriendsReceived = std::function<void(bool success, int count, int skip, const FriendIds& friendIds)>;
    template <class Status> using InviteStatus = std::function<void(Status result, const std::string& id)>;
    using FriendResult = std::function<void(bool success, const std::string& id)>;
    using InviteCollection = std::shared_ptr<Models::FriendInviteCollectionModel>;

    FriendService();
    ~FriendService() override;

    Engine::Event<void(const std::string& playerId, FriendshipStatusChangeType status)> OnFriendshipStatusChanged;

    // "count" and "skip" only when given and above 0. Completes with the ids, null on failure.
    std::shared_ptr<AsyncOperation<FriendIds>> FetchFriends(std::optional<int> count, std::optional<int> skip,
                                                            FriendsReceived callback);
    std::shared_ptr<AsyncOperation<int>> GetFriendCount(std::function<void(bool success, int friendCount)> callback);
    // Completes first, then calls back; the model stays empty on failure.
    std::shared_ptr<AsyncOperation<InviteCollection>>
    GetInvites(std::function<void(bool success, const InviteCollection& invites)> callback);
    std::shared_ptr<AsyncOperation<bool>> AcceptInvite(const std::string& friendId,
                                                       InviteStatus<FriendInviteAcceptedStatus> callback);
    std::shared_ptr<AsyncOperation<bool>> SendInvite(const std::string& friendId,
                                                     InviteStatus<FriendInviteSentStatus> callback);
    // The invite link's add, which the other side need not confirm.
    std::shared_ptr<AsyncOperation<bool>> AddFriend(const std::string& friendId,
                                                    InviteStatus<FriendInviteSentStatus> callback);
    std::shared_ptr<AsyncOperation<bool>> DeclineInvite(const std::string& friendId, FriendResult callback);
    std::shared_ptr<AsyncOperation<bool>> RemoveFriend(const std::string& friendId, FriendResult callback);
    // Nothing to remove completes at once with true, without the callback.
    std::shared_ptr<AsyncOperation<bool>> RemoveFriends(const std::vector<std::string>& friendIds,
                                                        std::function<void(bool success)> callback);
    std::shared_ptr<AsyncOperation<bool>> DeclineInvites(const std::vector<std::string>& inviterIds,
                                                         std::function<void(bool success)> callback);

private:
    template <class Status>
    std::shared_ptr<AsyncOperation<bool>> PostForStatus(const char* pattern, const std::string& friendId,
                                                        InviteStatus<Status> callback);
    std::shared_ptr<AsyncOperation<bool>> Delete(const std::string& path, std::function<void(bool success)> then);
    std::shared_ptr<AsyncOperation<bool>> DeleteMany(const char* pattern, const std::vector<std::string>& ids,
                                                     std::function<void(bool success)> callback);
    void FriendsMessageHandler(const std::string& frame);
};

} // namespace VT::Transport
