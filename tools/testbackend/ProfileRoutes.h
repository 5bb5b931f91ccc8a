#pragma once

#include "testbackend/TestBackend.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace VT {

// The backend's profile side on a TestBackend: one player's stored profile document under a commit number,
// the pending profile commands, and recovery answers on request. A save (PUT "/profile/v1") whose commitId
// is the stored number is taken (a partial one member by member, top level) and numbered one higher; any
// other number gets "CHOICE" with the stored number. Requests that name another player in "X-Profile-Id" are
// passed on to the routes of the players added before, and refused with 403 when none is theirs. A DELETE of
// "/profile/v1" empties the document and the commands. A lookup of several players (GET "/profile/v1?ids=a,b")
// answers every listed player that has routes on the backend, whichever player's routes take it. The state is shared
// with the routes, so it may be read while the backend serves.
class ProfileRoutes {
public:
    struct Save {
        std::string Query;
        std::string Body;
        bool Accepted = false;
    };

    // Installs the routes on the backend for the player.
    ProfileRoutes(TestBackend& backend, std::string userId);
    ~ProfileRoutes();
    ProfileRoutes(const ProfileRoutes&) = delete;
    ProfileRoutes& operator=(const ProfileRoutes&) = delete;

    // The stored document as JSON text, and its commit number.
    void SetDocument(const std::string& json, std::int32_t version);
    std::string Document() const;
    std::int32_t Version() const;
    // A top-level member of the stored document as JSON text; "null" when absent.
    std::string Member(const std::string& name) const;

    // The next `times` saves meet another device's save first (the number moves on) and get "CHOICE".
    void AnswerChoice(int times);
    // The next save meets a backend-side change: the members of `changes` (a JSON object) are written into
    // the stored document, the number moves on, the commands "forceUpdate" and "forceUpdateFields" (the
    // names of the changed members) are set, and the answer is "FORCE".
    void AnswerForce(const std::string& changes);
    // The pending commands as a JSON object.
    void SetCommands(const std::string& json);
    std::string Commands() const;

    std::vector<Save> Saves() const;

    const std::string& UserId() const;
    // The stored profile as the backend answers it ("_id", "version", times, "progress"), as JSON text.
    std::string Envelope() const;

private:
    struct State;
    struct Directory;
    std::shared_ptr<State> _state;
};

} // namespace VT
