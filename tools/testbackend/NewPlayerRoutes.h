#pragma once

#include "testbackend/AccountRoutes.h"
#include "testbackend/ProfileRoutes.h"
#include "testbackend/TestBackend.h"

#include <memory>
#include <string>
#include <vector>

namespace VT {

// Each new device its own player, as the backend gives one: a registration ("POST /profile/v2") makes a player
// with its own profile and account routes, "player-2", "player-3" and on in the order they are made, which it
// then signs in as. Only while the first player's account holds no token yet does a registration go to the first
// player's own routes (the first device is that player, as with those routes alone). A returning device may be
// given a player of its own up front. Install it after the first player's routes; the players live as long as
// this object. A player registered while the backend serves has its routes ahead of all added before (BanRoutes'
// among them). State is shared with the routes, so it may be read while the backend serves.
class NewPlayerRoutes {
public:
    NewPlayerRoutes(TestBackend& backend, AccountRoutes& first);
    ~NewPlayerRoutes();
    NewPlayerRoutes(const NewPlayerRoutes&) = delete;
    NewPlayerRoutes& operator=(const NewPlayerRoutes&) = delete;

    // A player of its own, made now, whose account holds the device's token: a returning device.
    ProfileRoutes& AddReturningDevice(const std::string& device);
    // The players made here so far, in order.
    std::vector<std::string> UserIds() const;
    // The profile routes of a player made here; null for any other id.
    ProfileRoutes* Profiles(const std::string& userId) const;

private:
    struct State;
    std::shared_ptr<State> _state;
};

} // namespace VT
