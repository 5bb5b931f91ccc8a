/*
 * Keeps a growing list of players, each with its own profile and account routes, behind one mutex.
 * The registration handler and the public methods all work on the same shared state under that
 * lock. A registration either goes on to other routes or creates a player and lets that player's
 * account routes answer it.
 */
#include "testbackend/NewPlayerRoutes.h"

#include "testbackend/StateRoutes.h"

#include <mutex>
#include <utility>

namespace VT {

struct NewPlayerRoutes::State {
    struct Player {
        // Accounts is built on Profiles, so Profiles has to stay declared first.
        Player(TestBackend& backend, const std::string& userId)
            : Profiles(backend, userId), Accounts(backend, Profiles, false) {}
        ProfileRoutes Profiles;
        AccountRoutes Accounts;
    };

    mutable std::mutex Mutex;
    TestBackend* Backend = nullptr;
    AccountRoutes* First = nullptr;
    // Held by pointer so that references handed out stay valid when the vector grows.
    std::vector<std::unique_ptr<Player>> Players;

    // The first player counts as the first: the next is "player-2".
    Player& Make() {
        // The number comes from the current size: an empty list gives "player-2", two entries give
        // "player-4".
        Players.push_back(std::make_unique<Player>(*Backend, "player-" + std::to_string(Players.size() + 2)));
        return *Players.back();
    }

    BackendResponse Register(const BackendRequest& request) {
        if (First->KnownTokenTypes().empty()) {
            return PassOn({404, {}, "no route takes registrations"});
        }
        Player& player = Make();
        BackendResponse answer = player.Accounts.Register(request);
        // A refused registration makes nobody.
        if (answer.Status != 200) {
            // Still under the handler's lock, so the last entry is the one just made; its number
            // is free again for the next registration.
            Players.pop_back();
        }
        return answer;
    }
};

NewPlayerRoutes::NewPlayerRoutes(TestBackend& backend, AccountRoutes& first) : _state(std::make_shared<State>()) {
    _state->Backend = &backend;
    _state->First = &first;
    RouteToState<State>(backend, _state, "POST", "/profile/v2", [](State& state, const BackendRequest& request) {
        std::lock_guard lock(state.Mutex);
        return state.Register(request);
    });
}

NewPlayerRoutes::~NewPlayerRoutes() = default;

ProfileRoutes& NewPlayerRoutes::AddReturningDevice(const std::string& device) {
    std::lock_guard lock(_state->Mutex);
    State::Player& player = _state->Make();
    player.Accounts.AddKnownToken("Device", device);
    return player.Profiles;
}

std::vector<std::string> NewPlayerRoutes::UserIds() const {
    std::lock_guard lock(_state->Mutex);
    std::vector<std::string> ids;
    for (const auto& player : _state->Players) {
        ids.push_back(player->Profiles.UserId());
    }
    return ids;
}

ProfileRoutes* NewPlayerRoutes::Profiles(const std::string& userId) const {
    std::lock_guard lock(_state->Mutex);
    for (const auto& player : _state->Players) {
        if (player->Profiles.UserId() == userId) {
            // The lock covers only the lookup, not later use of the pointer.
            return &player->Profiles;
        }
    }
    return nullptr;
}

} // namespace VT
