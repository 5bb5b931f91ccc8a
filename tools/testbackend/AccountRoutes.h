#pragma once

#include "testbackend/ProfileRoutes.h"
#include "testbackend/TestBackend.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace VT {

// The backend's account side beside a ProfileRoutes player: sign-in by the first known token, registration
// (the new account is that player, its document stored under commit number 1), token and sync-id links,
// existence checks, the player search over a small directory (by name prefix, rating, or the ids of "_id.in") and
// the directory players' profiles (GET "/profile/v1/{id}", as the player's own is answered).
// Sign-in and registration answers set the "orvanta" session cookie to a new session token, which the backend then
// holds as this player's (TestBackend::OpenSession). A token is known by its type and its first credential member
// (the device's vendorId, Facebook's inputToken, Apple's jwt, Google Play's authCode, Game Center's playerId). Another
// player's requests, and sign-ins with tokens this player does not hold, are passed on to the routes of the players
// added before. State is shared with the routes, so it may be read while the backend serves.
class AccountRoutes {
public:
    // One player the search can find (besides nobody else).
    struct Player {
        std::string Id;
        std::string Nickname;
        std::int32_t RealRating = 0;
        bool AllowsFind = true;
        std::int32_t MatchNum = 1;
        // Past the tutorial, taking friend requests through the profile.
        std::int32_t TutorialBigState = 3;
        std::int32_t SerializationVersion = 1;
        bool AllowsAddThroughProfile = true;
    };
    // One friend the Facebook look-up answers for its Facebook id.
    struct FacebookFriend {
        std::string FacebookId;
        std::string Id;
        std::string Nickname;
        // The Apple identity the profile holds too, for lookups by "appleId".
        std::string AppleId;
    };

    // Without takesRegistrations, no route of these takes "POST /profile/v2": whoever hands out the backend's new
    // accounts gives this player its registration through Register.
    AccountRoutes(TestBackend& backend, ProfileRoutes& profiles, bool takesRegistrations = true);
    ~AccountRoutes();
    AccountRoutes(const AccountRoutes&) = delete;
    AccountRoutes& operator=(const AccountRoutes&) = delete;

    // Makes the token (type, credential) the player's: a returning device or a linked account.
    void AddKnownToken(const std::string& type, const std::string& credential);
    // A token another account holds: linking it is a conflict (code 1010). A link is refused too when the
    // player's profile is gone (1001) or already holds another token of the type (1011).
    void AddOtherAccountToken(const std::string& type, const std::string& credential);
    std::vector<std::string> KnownTokenTypes() const;
    // The session token the last sign-in or registration set (the player's push socket token); empty before.
    std::string Session() const;
    // The "auth" objects of the registrations, as JSON text, in order.
    std::vector<std::string> Registrations() const;
    // The sync ids linked to the player, as a JSON object.
    std::string SyncIds() const;
    // The next registration is refused with this status.
    void RefuseRegistration(int status);
    // A registration as the route answers it: the new account, on success, is this player.
    BackendResponse Register(const BackendRequest& request);

    void AddPlayer(Player player);
    void AddFacebookFriend(FacebookFriend entry);

private:
    struct State;
    std::shared_ptr<State> _state;
};

} // namespace VT
