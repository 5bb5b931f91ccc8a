#include "testbackend/FriendRoutes.h"

#include "testbackend/PlayerSockets.h"
#include "testbackend/StateRoutes.h"
#include "testbackend/TestBackend.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <mutex>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace VT {

struct FriendRoutes::State {
    std::mutex Lock;
    std::string Friends = "[]";
    std::string Invites = "[]";
    // By user and push type.
    std::map<std::pair<std::string, std::string>, std::set<std::string>> Subscriptions;
    std::map<std::string, std::string> Statuses;
    PlayerSockets* Sockets = nullptr;

    // Stores the status and pushes it to the player's subscribers; the users reached.
    std::vector<std::string> Put(const std::string& playerId, const std::string& status) {
        std::vector<std::string> subscribers;
        {
            std::lock_guard lock(Lock);
            Statuses[playerId] = status;
            for (const auto& [key, ids] : Subscriptions) {
                if (key.second == StatusPushType && ids.contains(playerId)) {
                    subscribers.push_back(key.first);
                }
            }
        }
        std::vector<std::string> reached;
        if (!Sockets) {
            return reached;
        }
        const std::string frame =
            nlohmann::json{{"type", StatusPushType}, {"payload", {{"status", status}, {"playerId", playerId}}}}.dump();
        for (const std::string& user : subscribers) {
            if (Sockets->Push(user, frame)) {
                reached.push_back(user);
            }
        }
        return reached;
    }
    static constexpr const char* StatusPushType = "playerStatus";
};

namespace {

// The decoded segments of a path after its prefix.
std::vector<std::string> Segments(const std::string& path, std::string_view prefix) {
    std::vector<std::string> segments;
    std::string_view rest = std::string_view(path).substr(prefix.size());
    while (!rest.empty()) {
        const std::size_t slash = rest.find('/');
        segments.push_back(PercentDecode(rest.substr(0, slash)));
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
    }
    return segments;
}

constexpr std::string_view SubscriptionPrefix = "/subscription/v1/";

} // namespace

FriendRoutes::FriendRoutes(TestBackend& backend, PlayerSockets* sockets) : _state(std::make_shared<State>()) {
    _state->Sockets = sockets;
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
    RouteToState<State>(backend, _state, "PUT", "/subscription/v1/*",
                        Handler([](State& state, const BackendRequest& request) {
                            const std::vector<std::string> at = Segments(request.Path, SubscriptionPrefix);
                            const nlohmann::json ids = nlohmann::json::parse(request.Body, nullptr, false);
                            if (at.size() != 2 || !ids.is_array()) {
                                return BackendResponse{400, {}, ""};
                            }
                            std::set<std::string> set;
                            for (const nlohmann::json& id : ids) {
                                if (!id.is_string()) {
                                    return BackendResponse{400, {}, ""};
                                }
                                set.insert(id.get<std::string>());
                            }
                            std::lock_guard lock(state.Lock);
                            state.Subscriptions[{at[0], at[1]}] = std::move(set);
                            return BackendResponse{200, {}, ""};
                        }));
    RouteToState<State>(backend, _state, "DELETE", "/subscription/v1/*",
                        Handler([](State& state, const BackendRequest& request) {
                            const std::vector<std::string> at = Segments(request.Path, SubscriptionPrefix);
                            if (at.size() != 3) {
                                return BackendResponse{400, {}, ""};
                            }
                            std::lock_guard lock(state.Lock);
                            state.Subscriptions[{at[0], at[1]}].erase(at[2]);
                            return BackendResponse{200, {}, ""};
                        }));
    RouteToState<State>(backend, _state, "GET", "/statuses/v1/",
                        Handler([](State& state, const BackendRequest& request) {
                            nlohmann::json answer = nlohmann::json::object();
                            // Each id is encoded on its own, the commas between them are not.
                            std::string_view ids = request.RawQueryParameter("_id.in").value_or("");
                            std::lock_guard lock(state.Lock);
                            while (!ids.empty()) {
                                const std::size_t comma = ids.find(',');
                                const std::string id = PercentDecode(ids.substr(0, comma));
                                if (const auto found = state.Statuses.find(id); found != state.Statuses.end()) {
                                    answer[id] = found->second;
                                }
                                ids = comma == std::string_view::npos ? std::string_view() : ids.substr(comma + 1);
                            }
                            return JsonReply(200, answer.dump());
                        }));
    RouteToState<State>(backend, _state, "PUT", "/statuses/v1/",
                        Handler([](State& state, const BackendRequest& request) {
                            const std::optional<std::string> id = request.QueryParameter("id");
                            if (!id || id->empty()) {
                                return BackendResponse{400, {}, ""};
                            }
                            state.Put(*id, request.QueryParameter("status").value_or(""));
                            return BackendResponse{200, {}, ""};
                        }));
}

void FriendRoutes::Subscribe(const std::string& userId, const std::string& type, const std::set<std::string>& ids) {
    std::lock_guard lock(_state->Lock);
    _state->Subscriptions[{userId, type}].insert(ids.begin(), ids.end());
}

std::vector<std::string> FriendRoutes::SetStatus(const std::string& playerId, const std::string& status) {
    return _state->Put(playerId, status);
}

FriendRoutes::~FriendRoutes() = default;

void FriendRoutes::SetFriends(std::string jsonArray) {
    std::lock_guard lock(_state->Lock);
    _state->Friends = std::move(jsonArray);
}

std::set<std::string> FriendRoutes::Subscribed(const std::string& userId, const std::string& type) const {
    std::lock_guard lock(_state->Lock);
    const auto found = _state->Subscriptions.find({userId, type});
    return found == _state->Subscriptions.end() ? std::set<std::string>() : found->second;
}

void FriendRoutes::SetInvites(std::string jsonArray) {
    std::lock_guard lock(_state->Lock);
    _state->Invites = std::move(jsonArray);
}

} // namespace VT
