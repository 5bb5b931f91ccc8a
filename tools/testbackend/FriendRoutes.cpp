#include "testbackend/FriendRoutes.h"

#include "testbackend/StateRoutes.h"
#include "testbackend/TestBackend.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <mutex>
#include <utility>

namespace VT {

struct FriendRoutes::State {
    std::mutex Lock;
    std::string Friends = "[]";
    std::string Invites = "[]";
};


FriendRoutes::FriendRoutes(TestBackend& backend) : _state(std::make_shared<State>()) {
    using Handler = std::function<BackendResponse(State&, const BackendRequest&)>;
    RouteToState<State>(backend, _state, "GET", "/friends/v1/*",
                        Handler([](State& state, const BackendRequest& request) {
                            std::lock_guard lock(state.Lock);
                            if (request.Path.starts_with("/friends/v1/invites/")) {
                                return JsonReply(200, state.Invites);
                            }
                            if (request.Path.ends_with("/count")) {
                                const nlohmann::json friends = nlohmann::json::parse(state.Friends, nullptr, false);
                                return JsonReply(200, std::to_string(friends.is_array() ? friends.size() : 0));
                            }
                            return JsonReply(200, state.Friends);
                        }));
    RouteToState<State>(backend, _state, "POST", "/friends/v1/*",
                        Handler([](State&, const BackendRequest&) { return JsonReply(200, R"("OK")"); }));
    RouteToState<State>(backend, _state, "DELETE", "/friends/v1/*", Handler([](State&, const BackendRequest&) {
                            return BackendResponse{200, {}, ""};
                        }));
}

FriendRoutes::~FriendRoutes() = default;

void FriendRoutes::SetFriends(std::string jsonArray) {
    std::lock_guard lock(_state->Lock);
    _state->Friends = std::move(jsonArray);
}

void FriendRoutes::SetInvites(std::string jsonArray) {
    std::lock_guard lock(_state->Lock);
    _state->Invites = std::move(jsonArray);
}

} // namespace VT
