#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace VT {

class PlayerSockets;
class TestBackend;

// The friends service on a started test backend, for one player's friends:
//   GET    /friends/v1/{id}           the friend ids (a JSON array), none unless set
//   GET    /friends/v1/{id}/count     their number
//   GET    /friends/v1/invites/{id}   the open friend requests (a JSON array of requests), none unless set
//   POST   /friends/v1/...            invitations, accepts and forced adds: "OK"
//   DELETE /friends/v1/...            removals and declines: 200
//   PUT    /subscription/v1/{user}/{type}       the user's whole set of ids of that push type (a JSON array)
//   DELETE /subscription/v1/{user}/{type}/{id}  one id out of it
//   GET    /statuses/v1/?_id.in=a,b             the known statuses of those players (a JSON object by id)
//   PUT    /statuses/v1/?id=..&status=..         a player's status; pushed as "playerStatus" to every user
//                                               subscribed to that player
// Thread-safe.
class FriendRoutes {
public:
    // `sockets`, when given, carries the status pushes.
    explicit FriendRoutes(TestBackend& backend, PlayerSockets* sockets = nullptr);
    ~FriendRoutes();
    FriendRoutes(const FriendRoutes&) = delete;
    FriendRoutes& operator=(const FriendRoutes&) = delete;

    void SetFriends(std::string jsonArray);
    void SetInvites(std::string jsonArray);
    // The ids the user is subscribed to for pushes of the type.
    std::set<std::string> Subscribed(const std::string& userId, const std::string& type) const;
    // Adds ids to the user's subscriptions, as the backend keeps them for the friends it hands out.
    void Subscribe(const std::string& userId, const std::string& type, const std::set<std::string>& ids);
    // The player's status changes as its client would put it: the subscribers are pushed the change. The
    // users pushed to (those with a bound socket).
    std::vector<std::string> SetStatus(const std::string& playerId, const std::string& status);

private:
    struct State;
    std::shared_ptr<State> _state;
};

} // namespace VT
