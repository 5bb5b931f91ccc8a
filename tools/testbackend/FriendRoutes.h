#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>

namespace VT {

class TestBackend;

// The friends service on a started test backend, for one player's friends:
//   GET    /friends/v1/{id}           the friend ids (a JSON array), none unless set
//   GET    /friends/v1/{id}/count     their number
//   GET    /friends/v1/invites/{id}   the open friend requests (a JSON array of requests), none unless set
//   POST   /friends/v1/...            invitations, accepts and forced adds: "OK"
//   DELETE /friends/v1/...            removals and declines: 200
//   PUT    /subscription/v1/{user}/{type}       the user's whole set of ids of that push type (a JSON array)
//   DELETE /subscription/v1/{user}/{type}/{id}  one id out of it
// Thread-safe.
class FriendRoutes {
public:
    explicit FriendRoutes(TestBackend& backend);
    ~FriendRoutes();
    FriendRoutes(const FriendRoutes&) = delete;
    FriendRoutes& operator=(const FriendRoutes&) = delete;

    void SetFriends(std::string jsonArray);
    void SetInvites(std::string jsonArray);
    // The ids the user is subscribed to for pushes of the type.
    std::set<std::string> Subscribed(const std::string& userId, const std::string& type) const;

private:
    struct State;
    std::shared_ptr<State> _state;
};

} // namespace VT
