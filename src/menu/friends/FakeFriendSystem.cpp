/*
 * Keeps the nickname and match pairs already asked for in one list that holds no pair twice,
 * because sending looks the pair up first; the same nickname in another match counts as new.
 */
#include "menu/friends/FakeFriendSystem.h"

#include <algorithm>

namespace VT::MainMenu::Friend {

bool FakeFriendSystem::SendInvite(const std::string& nickname, const std::string& matchId) {
    if (IsInvited(nickname, matchId)) {
        return false;
    }
    _invites.emplace_back(nickname, matchId);
    return true;
}

bool FakeFriendSystem::IsInvited(const std::string& nickname, const std::string& matchId) const {
    return std::any_of(_invites.begin(), _invites.end(),
                       [&](const auto& invite) { return invite.first == nickname && invite.second == matchId; });
}

} // namespace VT::MainMenu::Friend
