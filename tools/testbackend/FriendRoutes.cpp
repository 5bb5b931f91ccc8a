/*
 * Serves friendships, friend requests, activities, push subscriptions and player statuses over
 * HTTP, all kept in memory in one State object that the route handlers and the public methods
 * share. A handler splits the path into segments, checks that the caller may act for the named
 * player, takes the lock, then reads or changes State. Changes that concern another player are
 * pushed through the player sockets, when there are any. The State helpers expect the caller to
 * hold the lock, except Put, which takes it itself and so must be called without it. The public
 * methods do the same work for the code that runs the backend, without the caller check.
 */
#include "testbackend/FriendRoutes.h"

#include "testbackend/PlayerSockets.h"
#include "testbackend/StateRoutes.h"
#include "testbackend/TestBackend.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace VT {

namespace {

// This is wall-clock time, which can be set back, so the activity feed is ordered by position in
// the list and not by this value.
std::int64_t UnixMilliseconds() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

} // namespace

struct FriendRoutes::State {
    // The pair is directed: p1 to p2 and p2 to p1 are two requests and can both be open. Both
    // places that add one check HasRequest first, so the same pair is not listed twice.
    struct Request {
        std::string Sender;
        std::string Recipient;
    };

    // Guards the containers below. It is not recursive, so a method that locks must not be called
    // from code that already holds it.
    std::mutex Lock;
    // Both ways: each friend lists the other.
    std::map<std::string, std::set<std::string>> Friends;
    // Open requests, in the order they were sent.
    std::vector<Request> Requests;
    // Activity records, in the order they were posted.
    std::vector<nlohmann::json> Activities;
    // By user and push type.
    std::map<std::pair<std::string, std::string>, std::set<std::string>> Subscriptions;
    // Last status per player. A player without an entry has no known status, which differs from a
    // stored empty one.
    std::map<std::string, std::string> Statuses;
    // Not owned. When null, changes are still stored and nothing is pushed.
    PlayerSockets* Sockets = nullptr;
    // Not owned; ActsAs and the activity route ask it who the caller is, so it has to be valid
    // whenever a handler runs.
    TestBackend* Backend = nullptr;

    // The request acts as that player: a caller acts only as itself.
    bool ActsAs(const BackendRequest& request, const std::string& playerId) const {
        // A request without a known caller yields an empty optional, which never equals one
        // holding a string, so it is refused even if playerId is empty. No guarded container is
        // read, so this needs no lock.
        return Backend->Caller(request) == std::optional<std::string>(playerId);
    }

    // Stores the status and pushes it to the player's subscribers; the users reached.
    std::vector<std::string> Put(const std::string& playerId, const std::string& status) {
        // The subscribers are copied under the lock and pushed to after it is released, so a slow
        // socket does not hold up other requests. Each user appears at most once, because user and
        // push type together form the map key.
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
        // The status is already stored at this point; without sockets just the list of reached
        // users stays empty.
        if (!Sockets) {
            return reached;
        }
        const std::string frame =
            nlohmann::json{{"type", StatusPushType}, {"payload", {{"status", status}, {"playerId", playerId}}}}.dump();
        for (const std::string& user : subscribers) {
            // A user counts as reached when Push reports success, so the result can be shorter
            // than the list of subscribers.
            if (Sockets->Push(user, frame)) {
                reached.push_back(user);
            }
        }
        return reached;
    }
    // Part of the subscription key as well as the "type" of the pushed frame. Put finds nobody if
    // Befriend and Put use different values.
    static constexpr const char* StatusPushType = "playerStatus";

    // Under the lock.
    bool AreFriends(const std::string& a, const std::string& b) const {
        // Looks in one direction only, which is enough because Befriend and Unfriend change both
        // sides together. Using find avoids creating an entry for an unknown player.
        const auto found = Friends.find(a);
        return found != Friends.end() && found->second.contains(b);
    }
    // Direction matters: an open request from p1 to p2 does not answer for p2 to p1.
    bool HasRequest(const std::string& sender, const std::string& recipient) const {
        return std::any_of(Requests.begin(), Requests.end(),
                           [&](const Request& r) { return r.Sender == sender && r.Recipient == recipient; });
    }
    // Returns whether a request was open, which Decline uses to choose between telling the sender
    // and taking back the player's own request.
    bool DropRequest(const std::string& sender, const std::string& recipient) {
        return std::erase_if(Requests,
                             [&](const Request& r) { return r.Sender == sender && r.Recipient == recipient; }) > 0;
    }
    // The backend keeps each friend's status subscription to the other: a client that loads its friend list only
    // notes them.
    void Befriend(const std::string& a, const std::string& b) {
        // The containers are sets, so befriending the same two players again changes nothing. No
        // push is sent from here; the routes send their own afterwards.
        Friends[a].insert(b);
        Friends[b].insert(a);
        Subscriptions[{a, StatusPushType}].insert(b);
        Subscriptions[{b, StatusPushType}].insert(a);
        // Requests in both directions go. If p1 and p2 had invited each other, accepting one would
        // otherwise leave the other open between two friends.
        DropRequest(a, b);
        DropRequest(b, a);
    }
    // Under the lock: records the activity and pushes it to the player's friends.
    void Post(const std::string& playerId, const nlohmann::json& activityType, const nlohmann::json& data) {
        // The same record is stored and sent, so a friend who gets the push sees the same
        // "createdAt" as one who reads the feed later.
        const nlohmann::json record{
            {"activityType", activityType}, {"playerId", playerId}, {"createdAt", UnixMilliseconds()}, {"data", data}};
        Activities.push_back(record);
        const std::string frame = nlohmann::json{{"type", "ActivityMessage"}, {"payload", record}}.dump();
        if (Sockets) {
            // The index operator adds an empty set for a player without friends, which reads the
            // same as no entry elsewhere. The activity's own player is not pushed to unless listed
            // as a friend.
            for (const std::string& player : Friends[playerId]) {
                Sockets->Push(player, frame);
            }
        }
    }
    // Tells `to` that `by` changed their friendship.
    void PushChange(const std::string& to, const std::string& by, const char* status) const {
        // Reads none of the guarded containers. The callers change State first and push after, so
        // the message describes a change that is already in place.
        if (Sockets) {
            Sockets->Push(to, nlohmann::json{{"type", "FriendshipStatusChanged"},
                                             {"payload", {{"friendId", by}, {"status", status}}}}
                                  .dump());
        }
    }
    // The answer to a new request or a forced add, before anything changes; empty when it may go ahead.
    std::string Refusal(const std::string& sender, const std::string& recipient) const {
        // Checked first, so naming oneself gets this answer whatever the friend list holds. An
        // open request is not looked at here, because a forced add may go ahead despite one.
        if (sender == recipient) {
            return "REQUEST_TO_YOURSELF";
        }
        if (AreFriends(sender, recipient)) {
            return "ALREADY_FRIENDS";
        }
        return {};
    }
    // Does nothing for players who are not friends, so an id repeated in "friendIds" pushes one
    // removal and not two. Both friend entries and both status subscriptions go together,
    // mirroring Befriend.
    void Unfriend(const std::string& player, const std::string& other) {
        if (AreFriends(player, other)) {
            Friends[player].erase(other);
            Friends[other].erase(player);
            Subscriptions[{player, StatusPushType}].erase(other);
            Subscriptions[{other, StatusPushType}].erase(player);
            PushChange(other, player, "FRIEND_REMOVED");
        }
    }
    // A request received from the other player comes first, and its sender is told. Otherwise the
    // player's own request is taken back without a push. With requests open in both directions,
    // one call removes the received one and a second call removes the sent one.
    void Decline(const std::string& player, const std::string& other) {
        if (DropRequest(other, player)) {
            PushChange(other, player, "REQUEST_DECLINED");
        } else {
            DropRequest(player, other);
        }
    }
};

namespace {

// The decoded segments of a path after its prefix.
std::vector<std::string> Segments(const std::string& path, std::string_view prefix) {
    // "p1/count" gives two segments. A trailing slash adds none, while a doubled one in the middle
    // gives an empty segment: "p1//p2" becomes "p1", "" and "p2".
    std::vector<std::string> segments;
    // The path must be at least as long as the prefix, since substr throws std::out_of_range
    // beyond the end.
    std::string_view rest = std::string_view(path).substr(prefix.size());
    while (!rest.empty()) {
        const std::size_t slash = rest.find('/');
        // Splitting comes before decoding, so an encoded slash stays inside its id and does not
        // start a new segment. When no slash is left, npos makes substr take the whole rest.
        segments.push_back(PercentDecode(rest.substr(0, slash)));
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
    }
    return segments;
}

constexpr std::string_view SubscriptionPrefix = "/subscription/v1/";
constexpr std::string_view FriendsPrefix = "/friends/v1/";

// A whole number at least 0 of a query parameter; `fallback` when absent or not such a number.
long CountOf(const BackendRequest& request, std::string_view name, long fallback) {
    const std::string text = request.QueryParameter(name).value_or("");
    char* end = nullptr;
    // strtol stops at the first character that is no digit, so "12x" leaves end at the "x" and
    // falls back. A number too large for long comes back as LONG_MAX and is accepted.
    const long value = std::strtol(text.c_str(), &end, 10);
    return text.empty() || *end != '\0' || value < 0 ? fallback : value;
}

// The ids of a comma-separated list parameter, each decoded on its own.
std::vector<std::string> ListOf(const BackendRequest& request, std::string_view name) {
    std::vector<std::string> ids;
    std::string_view rest = request.RawQueryParameter(name).value_or("");
    while (!rest.empty()) {
        const std::size_t comma = rest.find(',');
        // Empty items are dropped, so "a,,b" gives "a" and "b". Decoding each item after the split
        // keeps an encoded comma inside its id.
        if (std::string id = PercentDecode(rest.substr(0, comma)); !id.empty()) {
            ids.push_back(std::move(id));
        }
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    }
    return ids;
}

// The page of `items` that "skip" and "count" ask for.
template <class T> std::vector<T> Page(const std::vector<T>& items, const BackendRequest& request) {
    // CountOf never returns a negative number when the fallback is 0, so the cast cannot wrap
    // around.
    const auto skip = static_cast<std::size_t>(CountOf(request, "skip", 0));
    const long count = CountOf(request, "count", 0);
    std::vector<T> page;
    // A count of 0, which is also the fallback, means no limit. With four items, skip=1 and
    // count=2 give the second and third; a skip past the end gives an empty page.
    for (std::size_t i = skip; i < items.size() && (count == 0 || static_cast<long>(page.size()) < count); ++i) {
        page.push_back(items[i]);
    }
    return page;
}

// The body is a JSON string, so OK is sent with its quotes. Refusals such as ALREADY_FRIENDS also
// travel with HTTP status 200; the text alone tells them apart.
BackendResponse StatusReply(std::string_view status) {
    return JsonReply(200, nlohmann::json(status).dump());
}

} // namespace

// The routes are registered here and share the one State. Sockets and Backend are set first, so a
// request that arrives straight after registration finds them in place.
FriendRoutes::FriendRoutes(TestBackend& backend, PlayerSockets* sockets) : _state(std::make_shared<State>()) {
    _state->Sockets = sockets;
    _state->Backend = &backend;
    using Handler = std::function<BackendResponse(State&, const BackendRequest&)>;
    RouteToState<State>(
        backend, _state, "GET", "/friends/v1/*", Handler([](State& state, const BackendRequest& request) {
            const std::vector<std::string> at = Segments(request.Path, FriendsPrefix);
            // Index of the segment naming the acting player: 1 for "invites/p1", 0 for "p1" or
            // "p1/count".
            const std::size_t acting = !at.empty() && at[0] == "invites" ? 1 : 0;
            // The size test must come before the index. A path with no player in it gets 403, like
            // a path naming someone else.
            if (at.size() <= acting || !state.ActsAs(request, at[acting])) {
                return JsonReply(403);
            }
            std::lock_guard lock(state.Lock);
            if (at.size() == 2 && at[0] == "invites") {
                nlohmann::json list = nlohmann::json::array();
                for (const State::Request& open : state.Requests) {
                    // Both directions are listed, so the client tells sent from received by
                    // comparing "senderId" with its own id.
                    if (open.Sender == at[1] || open.Recipient == at[1]) {
                        list.push_back(
                            {{"senderId", open.Sender}, {"recipientId", open.Recipient}, {"accepted", false}});
                    }
                }
                return JsonReply(200, list.dump());
            }
            if (at.empty() || at.size() > 2 || (at.size() == 2 && at[1] != "count")) {
                return JsonReply(404);
            }
            const auto found = state.Friends.find(at[0]);
            // Copied from a sorted set, so the order is by id and stays the same between requests,
            // which lets "skip" and "count" walk the list without gaps while it does not change.
            const std::vector<std::string> ids =
                found == state.Friends.end() ? std::vector<std::string>()
                                             : std::vector<std::string>(found->second.begin(), found->second.end());
            // The number covers the whole list; "skip" and "count" have no effect on it.
            if (at.size() == 2) {
                return JsonReply(200, std::to_string(ids.size()));
            }
            return JsonReply(200, nlohmann::json(Page(ids, request)).dump());
        }));
    RouteToState<State>(backend, _state, "POST", "/friends/v1/*",
                        Handler([](State& state, const BackendRequest& request) {
                            const std::vector<std::string> at = Segments(request.Path, FriendsPrefix);
                            // The bool serves as an index: true becomes 1, the segment after
                            // "invites" or "force", and false becomes 0.
                            const std::size_t acting = !at.empty() && (at[0] == "invites" || at[0] == "force");
                            if (at.size() <= acting || !state.ActsAs(request, at[acting])) {
                                return JsonReply(403);
                            }
                            if (at.size() == 3 && (at[0] == "invites" || at[0] == "force")) {
                                const std::string& player = at[1];
                                const std::string& other = at[2];
                                std::lock_guard lock(state.Lock);
                                // The check and the change happen under one lock, so two requests
                                // running at once cannot both pass the check and add the same
                                // pair.
                                if (std::string refusal = state.Refusal(player, other); !refusal.empty()) {
                                    return StatusReply(refusal);
                                }
                                // A forced add needs no open request and skips the ALREADY_INVITED
                                // check; Befriend clears requests left open between the two.
                                if (at[0] == "force") {
                                    state.Befriend(player, other);
                                    state.PushChange(other, player, "FRIEND_ADDED");
                                    return StatusReply("OK");
                                }
                                // Only the same direction counts. If p2 has already invited p1, p1
                                // may still invite p2, and both requests stay open until one is
                                // accepted or dropped.
                                if (state.HasRequest(player, other)) {
                                    return StatusReply("ALREADY_INVITED");
                                }
                                state.Requests.push_back({player, other});
                                state.PushChange(other, player, "REQUEST_ADDED");
                                return StatusReply("OK");
                            }
                            // Accepting takes exactly two segments, the accepting player and the
                            // sender. The keywords are refused here so that "invites/p1" is not
                            // read as a player called "invites".
                            if (at.size() != 2 || at[0] == "invites" || at[0] == "force") {
                                return JsonReply(404);
                            }
                            std::lock_guard lock(state.Lock);
                            // The arguments are swapped against the path: POST p2/p1 accepts the
                            // request that p1 sent to p2. A player therefore cannot accept a
                            // request they sent.
                            if (!state.HasRequest(at[1], at[0])) {
                                return StatusReply("NOT_EXIST");
                            }
                            state.Befriend(at[0], at[1]);
                            state.PushChange(at[1], at[0], "FRIEND_ADDED");
                            return StatusReply("OK");
                        }));
    RouteToState<State>(backend, _state, "DELETE", "/friends/v1/*",
                        Handler([](State& state, const BackendRequest& request) {
                            std::vector<std::string> at = Segments(request.Path, FriendsPrefix);
                            const bool invites = !at.empty() && at[0] == "invites";
                            if (invites) {
                                // With the keyword gone, at[0] is the acting player and at[1] the
                                // other one in both forms of the path.
                                at.erase(at.begin());
                            }
                            if (at.empty() || at.size() > 2) {
                                return JsonReply(404);
                            }
                            if (!state.ActsAs(request, at[0])) {
                                return JsonReply(403);
                            }
                            // An id in the path wins over "friendIds". With neither, the list is
                            // empty and the answer is 200 with nothing changed.
                            const std::vector<std::string> others =
                                at.size() == 2 ? std::vector<std::string>{at[1]} : ListOf(request, "friendIds");
                            std::lock_guard lock(state.Lock);
                            // One lock covers the whole list, so other requests see either none or
                            // all of its removals.
                            for (const std::string& other : others) {
                                if (invites) {
                                    state.Decline(at[0], other);
                                } else {
                                    state.Unfriend(at[0], other);
                                }
                            }
                            // Ids that matched no friend or request are passed over, so repeating
                            // the call gives the same answer.
                            return JsonReply(200);
                        }));
    RouteToState<State>(backend, _state, "POST", "/activity/v1",
                        Handler([](State& state, const BackendRequest& request) {
                            // The false argument turns off exceptions: a body that is no JSON
                            // becomes a discarded value, which is no object and so gets 400.
                            const nlohmann::json body = nlohmann::json::parse(request.Body, nullptr, false);
                            if (!body.is_object() || !body.contains("activityType") ||
                                !body["activityType"].is_number_integer() || !body.contains("playerId") ||
                                !body["playerId"].is_string() || (body.contains("data") && !body["data"].is_object())) {
                                return JsonReply(400);
                            }
                            // A match activity (5 to 7) may be about another player of the match; every other
                            // activity is the caller's own.
                            const int type = body["activityType"].get<int>();
                            const bool aboutAnotherPlayer = type >= 5 && type <= 7;
                            const std::string playerId = body["playerId"].get<std::string>();
                            // Types 5 to 7 need just a known caller. Caller p1 may post type 6
                            // about p2, but type 4 about p2 gets 403.
                            if (aboutAnotherPlayer ? !state.Backend->Caller(request)
                                                   : !state.ActsAs(request, playerId)) {
                                return JsonReply(403);
                            }
                            std::lock_guard lock(state.Lock);
                            // "data" may be left out and is then stored as an empty object, so a
                            // record carries it either way.
                            state.Post(playerId, body["activityType"],
                                       body.value("data", nlohmann::json::object()));
                            return JsonReply(200);
                        }));
    RouteToState<State>(backend, _state, "GET", "/activity/v1/*",
                        Handler([](State& state, const BackendRequest& request) {
                            const std::vector<std::string> at = Segments(request.Path, "/activity/v1/");
                            if (at.size() != 1) {
                                return JsonReply(404);
                            }
                            if (!state.ActsAs(request, at[0])) {
                                return JsonReply(403);
                            }
                            std::set<std::string> players;
                            for (const std::string& id : ListOf(request, "addIds")) {
                                players.insert(id);
                            }
                            std::lock_guard lock(state.Lock);
                            // Friends are included unless the value is exactly "true". The
                            // player's own activities appear only if "addIds" names them.
                            if (request.QueryParameter("onlySpecified").value_or("") != "true") {
                                const std::set<std::string>& friends = state.Friends[at[0]];
                                players.insert(friends.begin(), friends.end());
                            }
                            std::vector<nlohmann::json> list;
                            // New records go to the back, so walking backwards gives newest first.
                            // Filtering comes before paging, so "skip" and "count" refer to
                            // matching records and not to the whole history.
                            for (auto it = state.Activities.rbegin(); it != state.Activities.rend(); ++it) {
                                if (players.contains((*it)["playerId"].get<std::string>())) {
                                    list.push_back(*it);
                                }
                            }
                            return JsonReply(200, nlohmann::json(Page(list, request)).dump());
                        }));
    RouteToState<State>(backend, _state, "PUT", "/subscription/v1/*",
                        Handler([](State& state, const BackendRequest& request) {
                            const std::vector<std::string> at = Segments(request.Path, SubscriptionPrefix);
                            const nlohmann::json ids = nlohmann::json::parse(request.Body, nullptr, false);
                            if (at.size() != 2 || !ids.is_array()) {
                                return BackendResponse{400, {}, ""};
                            }
                            if (!state.ActsAs(request, at[0])) {
                                return BackendResponse{403, {}, ""};
                            }
                            std::set<std::string> set;
                            // The new set is built fully before State is touched, so a bad element
                            // leaves the old subscription as it was. Repeated ids collapse into
                            // one.
                            for (const nlohmann::json& id : ids) {
                                if (!id.is_string()) {
                                    return BackendResponse{400, {}, ""};
                                }
                                set.insert(id.get<std::string>());
                            }
                            std::lock_guard lock(state.Lock);
                            // Replaces and does not merge: for "playerStatus" this also drops ids
                            // that Befriend added, unless the body repeats them.
                            state.Subscriptions[{at[0], at[1]}] = std::move(set);
                            return BackendResponse{200, {}, ""};
                        }));
    RouteToState<State>(backend, _state, "DELETE", "/subscription/v1/*",
                        Handler([](State& state, const BackendRequest& request) {
                            const std::vector<std::string> at = Segments(request.Path, SubscriptionPrefix);
                            if (at.size() != 3) {
                                return BackendResponse{400, {}, ""};
                            }
                            if (!state.ActsAs(request, at[0])) {
                                return BackendResponse{403, {}, ""};
                            }
                            std::lock_guard lock(state.Lock);
                            // Removing an id that is not there does nothing and still answers 200.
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
                                // Players without a stored status are left out of the answer, so
                                // the client gets fewer keys than it asked for.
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
                            if (!state.ActsAs(request, *id)) {
                                return BackendResponse{403, {}, ""};
                            }
                            // No lock is taken here because Put takes it. A missing "status"
                            // parameter stores an empty status and pushes it like any other.
                            state.Put(*id, request.QueryParameter("status").value_or(""));
                            return BackendResponse{200, {}, ""};
                        }));
}

// Unlike the route, this parses with exceptions on: text that is no JSON throws before anything is
// recorded, and the guard releases the lock.
void FriendRoutes::AddActivity(const std::string& playerId, int activityType, const std::string& dataJson) {
    std::lock_guard lock(_state->Lock);
    _state->Post(playerId, activityType, nlohmann::json::parse(dataJson));
}

// Adds to the ids already there, where the PUT route replaces them.
void FriendRoutes::Subscribe(const std::string& userId, const std::string& type, const std::set<std::string>& ids) {
    std::lock_guard lock(_state->Lock);
    _state->Subscriptions[{userId, type}].insert(ids.begin(), ids.end());
}

// Must not lock, since Put does so itself.
std::vector<std::string> FriendRoutes::SetStatus(const std::string& playerId, const std::string& status) {
    return _state->Put(playerId, status);
}

FriendRoutes::~FriendRoutes() = default;

// Takes the lock and leaves the rest to State, so the friendship, both status subscriptions and
// the clearing of open requests match what the accept route does.
void FriendRoutes::Befriend(const std::string& playerId, const std::string& friendId) {
    std::lock_guard lock(_state->Lock);
    _state->Befriend(playerId, friendId);
}

// Returns a copy sorted by id, which stays valid after the lock is released; an unknown player
// gives an empty list.
std::vector<std::string> FriendRoutes::FriendsOf(const std::string& playerId) const {
    std::lock_guard lock(_state->Lock);
    const auto found = _state->Friends.find(playerId);
    return found == _state->Friends.end() ? std::vector<std::string>()
                                          : std::vector<std::string>(found->second.begin(), found->second.end());
}

// A request already open in this direction is left alone, and the recipient is not told a second
// time.
void FriendRoutes::Invite(const std::string& senderId, const std::string& recipientId) {
    std::lock_guard lock(_state->Lock);
    if (!_state->HasRequest(senderId, recipientId)) {
        _state->Requests.push_back({senderId, recipientId});
        _state->PushChange(recipientId, senderId, "REQUEST_ADDED");
    }
}

// Returns a copy, empty for an unknown user or type. Looking up with find keeps a mere query from
// adding an entry.
std::set<std::string> FriendRoutes::Subscribed(const std::string& userId, const std::string& type) const {
    std::lock_guard lock(_state->Lock);
    const auto found = _state->Subscriptions.find({userId, type});
    return found == _state->Subscriptions.end() ? std::set<std::string>() : found->second;
}

} // namespace VT
