#pragma once

// Friend requests to players without a profile (the bots of a match): remembered on the device only, by nickname
// and match, so that the add-friend button shows the same sent state as for a real request and refuses a second
// one. Nothing is sent or stored beyond the component's life.

#include "core/lifetime/MonoSingleton.h"

#include <string>
#include <utility>
#include <vector>

namespace VT::MainMenu::Friend {

class IFakeFriendSystem {
public:
    virtual ~IFakeFriendSystem() = default;
    // False, remembering nothing, when that request was made already.
    virtual bool SendInvite(const std::string& nickname, const std::string& matchId) = 0;
    // Nickname and match compared exactly.
    virtual bool IsInvited(const std::string& nickname, const std::string& matchId) const = 0;
};

class FakeFriendSystem : public MonoSingleton<FakeFriendSystem>, public IFakeFriendSystem {
public:
    bool SendInvite(const std::string& nickname, const std::string& matchId) override;
    bool IsInvited(const std::string& nickname, const std::string& matchId) const override;

private:
    std::vector<std::pair<std::string, std::string>> _invites;
};

} // namespace VT::MainMenu::Friend
