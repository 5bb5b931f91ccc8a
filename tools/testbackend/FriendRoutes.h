#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace VT {

class PlayerSockets;
class TestBackend;

// The friends service and the friends' activity feed on a started test backend. Friendships go both ways and
// open friend requests wait for their recipient; each change is pushed to the other player as
// {"type":"FriendshipStatusChanged","payload":{"friendId":<the player who acted>,"status":..}}:
//   GET    /friends/v1/{id}              the player's friend ids (a JSON array; "count" and "skip" page it)
//   GET    /friends/v1/{id}/count        their number
//   GET    /friends/v1/invites/{id}      the open requests the player sent or received
//   POST   /friends/v1/invites/{id}/{to} sends a request: "OK" (pushed "REQUEST_ADDED"), "REQUEST_TO_YOURSELF",
//                                        "ALREADY_FRIENDS" or "ALREADY_INVITED"
//   POST   /friends/v1/{id}/{from}       accepts {from}'s request: "OK" (pushed "FRIEND_ADDED") or "NOT_EXIST"
//   POST   /friends/v1/force/{id}/{to}   befriends at once (an invite link): as sending, pushed "FRIEND_ADDED"
//   DELETE /friends/v1/invites/{id}/{from}  declines {from}'s request (pushed "REQUEST_DECLINED"), or takes back
//                                        the player's own request to {from}
//   DELETE /friends/v1/{id}/{friend}     ends the friendship (pushed "FRIEND_REMOVED")
//   DELETE /friends/v1/{id}?friendIds=a,b, /friends/v1/invites/{id}?friendIds=a,b  the same for each of those
//   POST   /activity/v1                  {"activityType","playerId","data"}: recorded with "createdAt" (Unix ms) and
//                                        pushed as "ActivityMessage" to the player's friends
//   GET    /activity/v1/{id}             the activities of the player's friends, newest first ("addIds" adds
//                                        players, "onlySpecified=true" keeps only those; "count" and "skip" page it)
//   PUT    /subscription/v1/{user}/{type}       the user's whole set of ids of that push type (a JSON array)
//   DELETE /subscription/v1/{user}/{type}/{id}  one id out of it
//   GET    /statuses/v1/?_id.in=a,b             the known statuses of those players (a JSON object by id)
//   PUT    /statuses/v1/?id=..&status=..         a player's status; pushed as "playerStatus" to every user
//                                               subscribed to that player
// A caller acts only as itself (TestBackend::Caller): the player a path names first, an activity's "playerId" and
// a subscription's user and a status's player must be the caller, or the answer is 403. Statuses are read by
// anyone.
// Thread-safe.
class FriendRoutes {
public:
    // `sockets`, when given, carries the status pushes.
    explicit FriendRoutes(TestBackend& backend, PlayerSockets* sockets = nullptr);
    ~FriendRoutes();
    FriendRoutes(const FriendRoutes&) = delete;
    FriendRoutes& operator=(const FriendRoutes&) = delete;

    // Both players are each other's friends from now on (no push).
    void Befriend(const std::string& playerId, const std::string& friendId);
    std::vector<std::string> FriendsOf(const std::string& playerId) const;
    // An open request from `senderId` to `recipientId`, as the sender's client would send it (pushed).
    void Invite(const std::string& senderId, const std::string& recipientId);
    // An activity of the player, as the player's own client posts it (pushed to the player's friends).
    void AddActivity(const std::string& playerId, int activityType, const std::string& dataJson = "{}");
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
