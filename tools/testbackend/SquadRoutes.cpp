/*
 * Keeps squads of up to three players in memory and serves them over HTTP. A handler that changes
 * a squad takes the state's single lock, finds the squad, checks the request against it and edits
 * it in place. It then calls Changed, which updates the chat's members, pushes the new record to
 * the players and may start a team search. SquadRoutes owns the state while the routes refer to it
 * only weakly, and its own methods read it under the same lock. The wildcard route must be
 * registered before the fixed paths, because the newest matching route answers first.
 */
#include "testbackend/SquadRoutes.h"

#include "testbackend/ChatRoutes.h"
#include "testbackend/MatchmakerRoutes.h"
#include "testbackend/ProfileRoutes.h"
#include "testbackend/StateRoutes.h"
#include "testbackend/TestBackend.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <functional>
#include <mutex>
#include <string_view>
#include <utility>

namespace VT {

// The squad data, guarded by Lock. The functions in here take no lock themselves; their callers
// hold it, and std::mutex is not recursive. Changed, Notice and the TeamBattleUnlocked lookup also
// run with it held, so nothing they call may come back into SquadOf or TeamTickets of SquadRoutes
// on the same thread.
struct SquadRoutes::State {
    // The front of Players is the leader, so when the leader leaves, the next in line takes over
    // without further work. Ready is a subset of Players, since leaving removes the id from both.
    // No list holds the same id twice.
    struct Squad {
        std::string Id;
        std::vector<std::string> Players;
        std::vector<std::string> Invites;
        std::vector<std::string> Ready;
        std::int64_t CreatedAt = 0;
    };

    // Members are initialised in the order they are declared, so each handle must stay declared
    // before the reference or pointer taken from it. Without chats both chat members are null, and
    // the chat calls are skipped.
    State(MatchmakerRoutes& matchmaker, ChatRoutes* chats)
        : MatchmakerHandle(matchmaker.Share()), Matchmaker(*MatchmakerHandle),
          ChatsHandle(chats ? chats->Share() : nullptr), Chats(ChatsHandle.get()) {}

    static bool Has(const std::vector<std::string>& list, const std::string& id) {
        return std::find(list.begin(), list.end(), id) != list.end();
    }
    static void Remove(std::vector<std::string>& list, const std::string& id) {
        list.erase(std::remove(list.begin(), list.end(), id), list.end());
    }

    static nlohmann::json Record(const Squad& squad) {
        return {{"_id", squad.Id},
                {"players", squad.Players},
                {"invites", squad.Invites},
                {"ready", squad.Ready},
                {"createdAt", squad.CreatedAt}};
    }

    // The pointer goes into the Squads vector: it is valid only while the lock is held and until a
    // squad is added or erased.
    Squad* Find(const std::string& id) {
        auto it = std::find_if(Squads.begin(), Squads.end(), [&](const Squad& squad) { return squad.Id == id; });
        return it == Squads.end() ? nullptr : &*it;
    }
    // A player is in one squad at most, because joining is refused with 409 otherwise, so the
    // first hit is the only one. An empty id finds nothing, as the handlers let no empty id into
    // Players. The result is as short-lived as that of Find.
    Squad* SquadOf(const std::string& user) {
        auto it =
            std::find_if(Squads.begin(), Squads.end(), [&](const Squad& squad) { return Has(squad.Players, user); });
        return it == Squads.end() ? nullptr : &*it;
    }

    // Tells every member, then starts the team search once all are ready with no invitation open.
    void Changed(const Squad& squad) {
        // The chat gets the new member list first, so a Notice sent after Changed goes by the new
        // membership.
        if (Chats) {
            Chats->SetMembers("squad", squad.Id, squad.Players);
        }
        const std::string payload = nlohmann::json{{"squad", Record(squad)}}.dump();
        for (const std::string& player : squad.Players) {
            Matchmaker.PushTo(player, "squadCurrent", payload);
        }
        // With players {a, b}, ready {a} and no invitation this is false; once b is ready too it
        // becomes true. A single open invitation holds it back even when both are ready. The test
        // for no players is needed because all_of is true for an empty list.
        const bool allReady = !squad.Players.empty() && squad.Invites.empty() &&
                              std::all_of(squad.Players.begin(), squad.Players.end(),
                                          [&](const std::string& player) { return Has(squad.Ready, player); });
        // A player alone in a squad can be ready, but that starts no team search.
        if (allReady && squad.Players.size() > 1) {
            TeamTickets.push_back(Matchmaker.StartTeamSearch(squad.Players));
        }
    }

    // A notice of the squad's chat, to its members as they are now.
    void Notice(const Squad& squad, const nlohmann::json& payload) {
        if (Chats) {
            Chats->Notify("squad", squad.Id, payload.dump());
        }
    }

    // One who left is no longer in Players, so Changed would not reach them; they get their own
    // push with a null squad.
    void Left(const std::string& user) { Matchmaker.PushTo(user, "squadCurrent", R"({"squad":null})"); }

    // Shared handles: a squad handler still running when the test's routes go keeps what it calls alive.
    std::shared_ptr<MatchmakerRoutes> MatchmakerHandle;
    MatchmakerRoutes& Matchmaker;
    std::shared_ptr<ChatRoutes> ChatsHandle;
    ChatRoutes* Chats;
    SquadRoutes::TeamBattleLookup TeamBattleUnlocked;
    std::mutex Lock;
    std::vector<Squad> Squads;
    std::vector<std::string> TeamTickets;
    int NextId = 0;
};

namespace {

BackendResponse JsonDocument(const nlohmann::json& body) {
    return BackendResponse{200, {{"Content-Type", "application/json"}}, body.dump()};
}

// The text goes out as the response body, without a Content-Type, and not as the HTTP reason
// phrase.
BackendResponse Status(int status, std::string reason = {}) {
    return BackendResponse{status, {}, std::move(reason)};
}

// A missing header gives an empty id, which the handlers treat as no player.
std::string User(const BackendRequest& request) {
    return request.Header("X-Profile-Id").value_or("");
}

// Parsing without exceptions gives a discarded value for malformed text. That and anything else
// but an object becomes {}, so value() on the result falls back to its default instead of throwing
// for a non-object. A field of the wrong type still throws, and the backend answers 500.
nlohmann::json Body(const BackendRequest& request) {
    nlohmann::json body = nlohmann::json::parse(request.Body, nullptr, false);
    return body.is_object() ? body : nlohmann::json::object();
}

// The path's segments after "/squad/v1/", each percent-decoded.
std::vector<std::string> Segments(const std::string& path) {
    // "/squad/v1/squad-1/player/b" gives {"squad-1", "player", "b"}. The path must begin with the
    // prefix, which the route's pattern ensures. Splitting comes before decoding, so an encoded
    // slash stays inside its segment, and a slash at the end adds no empty segment.
    std::vector<std::string> segments;
    std::string_view rest = std::string_view(path).substr(std::string_view("/squad/v1/").size());
    while (!rest.empty()) {
        const std::size_t end = rest.find('/');
        segments.push_back(PercentDecode(rest.substr(0, end)));
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
    return segments;
}

std::int64_t NowMilliseconds() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

} // namespace

SquadRoutes::SquadRoutes(TestBackend& backend, MatchmakerRoutes& matchmaker, ChatRoutes* chats)
    : _state(std::make_shared<State>(matchmaker, chats)) {
    using Handler = std::function<BackendResponse(State&, const BackendRequest&)>;
    // The fixed paths below are added later, so they answer before this pattern.
    // "{squad}/invite", "{squad}/player" and "{squad}/player/{id}".
    RouteToState<State>(
        backend, _state, "*", "/squad/v1/*", Handler([](State& state, const BackendRequest& request) {
            state.Matchmaker.NoteSession(request);
            std::lock_guard lock(state.Lock);
            const std::string user = User(request);
            const std::vector<std::string> segments = Segments(request.Path);
            State::Squad* squad = segments.empty() ? nullptr : state.Find(segments[0]);
            // Tested before the lookup result, so a path with fewer than two segments gets 400 and
            // not 404.
            if (user.empty() || segments.size() < 2) {
                return Status(400, "bad squad request");
            }
            if (!squad) {
                return Status(404, "no such squad");
            }
            const bool invite = segments[1] == "invite" && segments.size() == 2;
            const bool join = segments[1] == "player" && segments.size() == 2;
            // Accepting and joining share this branch; only accepting demands an invitation.
            if ((invite || join) && request.Method == "PUT") {
                if (invite && !State::Has(squad->Invites, user)) {
                    return Status(404, "no invitation");
                }
                if (state.SquadOf(user)) {
                    return Status(409, "already in a squad");
                }
                // Open invitations do not count towards the three places. With two members and two
                // invitations, the first to accept takes the third place and the second gets 403
                // here.
                if (squad->Players.size() >= 3) {
                    return Status(403, "full");
                }
                // Also done for a plain join, so that an invitation the player no longer needs
                // does not hold back the team search.
                State::Remove(squad->Invites, user);
                squad->Players.push_back(user);
                state.Changed(*squad);
                // Sent after Changed, which has made the new player a member of the chat. The
                // newcomer is not in Ready, so joining alone starts no search.
                state.Notice(*squad, {{"event", "Joined"}, {"body", {{"playerId", user}}}});
                return Status(200);
            }
            if (invite && request.Method == "DELETE") {
                if (!State::Has(squad->Invites, user)) {
                    return Status(404, "no invitation");
                }
                State::Remove(squad->Invites, user);
                // Declining can start the search: with two ready players and this as the last
                // invitation, Changed finds everything it waits for.
                state.Changed(*squad);
                return Status(200);
            }
            if (segments[1] == "player" && segments.size() == 3 && request.Method == "DELETE") {
                const std::string& removed = segments[2];
                // Both the caller and the one to be removed must be members; when a player leaves,
                // the two are the same.
                if (!State::Has(squad->Players, user) || !State::Has(squad->Players, removed)) {
                    return Status(404, "no such member");
                }
                // Members may remove themselves, while removing someone else is for the front
                // player alone.
                if (removed != user && squad->Players.front() != user) {
                    return Status(403, "only the leader kicks");
                }
                State::Remove(squad->Players, removed);
                State::Remove(squad->Ready, removed);
                state.Left(removed);
                if (squad->Players.empty()) {
                    // A copy is needed, because remove_if moves the squads around in the vector
                    // and squad->Id could then be that of another squad.
                    const std::string id = squad->Id;
                    if (state.Chats) {
                        // An empty list closes the chat. Changed is not called for a squad without
                        // players, so this has to be done here.
                        state.Chats->SetMembers("squad", id, {});
                    }
                    state.Squads.erase(std::remove_if(state.Squads.begin(), state.Squads.end(),
                                                      [&](const State::Squad& s) { return s.Id == id; }),
                                       state.Squads.end());
                } else {
                    state.Changed(*squad);
                    state.Notice(*squad,
                                 removed == user
                                     ? nlohmann::json{{"event", "Left"}, {"body", {{"playerId", user}}}}
                                     : nlohmann::json{{"event", "Dismissed"},
                                                      {"body", {{"dismissedId", removed}, {"performerId", user}}}});
                }
                return Status(200);
            }
            return Status(405, "not a squad operation");
        }));
    RouteToState<State>(
        backend, _state, "PUT", "/squad/v1/readiness", Handler([](State& state, const BackendRequest& request) {
            state.Matchmaker.NoteSession(request);
            std::lock_guard lock(state.Lock);
            const std::string user = User(request);
            if (user.empty()) {
                return Status(400, "no player");
            }
            const nlohmann::json body = Body(request);
            const bool ready = body.value("ready", false);
            State::Squad* squad = state.SquadOf(user);
            if (!squad) {
                // Ids run "squad-1", "squad-2" and so on; the counter only grows, so the id of an
                // ended squad is not used again. The new squad has the caller as its leader.
                state.Squads.push_back({"squad-" + std::to_string(++state.NextId), {user}, {}, {}, NowMilliseconds()});
                squad = &state.Squads.back();
            }
            // Removing first keeps the id from appearing twice when a player reports ready again,
            // and is all that is needed for not ready.
            State::Remove(squad->Ready, user);
            if (ready) {
                squad->Ready.push_back(user);
            }
            state.Changed(*squad);
            return Status(200);
        }));
    RouteToState<State>(backend, _state, "PUT", "/squad/v1/leader",
                        Handler([](State& state, const BackendRequest& request) {
                            state.Matchmaker.NoteSession(request);
                            std::lock_guard lock(state.Lock);
                            State::Squad* squad = state.SquadOf(User(request));
                            const std::string leader = Body(request).value("leader", std::string());
                            if (!squad || !State::Has(squad->Players, leader)) {
                                return Status(404, "no such member");
                            }
                            // Moving the id to the front makes that player the leader; the others
                            // keep their order. With {a, b, c} and leader c the result is {c, a,
                            // b}.
                            State::Remove(squad->Players, leader);
                            squad->Players.insert(squad->Players.begin(), leader);
                            state.Changed(*squad);
                            return Status(200);
                        }));
    RouteToState<State>(
        backend, _state, "POST", "/squad/v1/invite", Handler([](State& state, const BackendRequest& request) {
            state.Matchmaker.NoteSession(request);
            std::lock_guard lock(state.Lock);
            State::Squad* squad = state.SquadOf(User(request));
            const std::string friendId = Body(request).value("friendId", std::string());
            if (!squad || friendId.empty()) {
                return Status(404, "no squad");
            }
            if (squad->Players.size() >= 3) {
                return Status(403, "full");
            }
            if (squad->Players.front() != User(request)) {
                return Status(403, "not the leader");
            }
            // Runs under the lock, so the lookup must not call this object's locking methods.
            // Without a lookup the test is skipped.
            if (state.TeamBattleUnlocked && !state.TeamBattleUnlocked(friendId)) {
                return Status(403, "team battles locked");
            }
            // A repeated invitation is not listed again, but the push below is sent once more.
            if (!State::Has(squad->Invites, friendId)) {
                squad->Invites.push_back(friendId);
            }
            // The friend is not reached by Changed for being invited, so the invitation needs its
            // own push. It follows the list update, so the record already contains the friend
            // under "invites".
            state.Matchmaker.PushTo(friendId, "squadInvite", nlohmann::json{{"squad", State::Record(*squad)}}.dump());
            state.Changed(*squad);
            return Status(200);
        }));
    RouteToState<State>(
        backend, _state, "GET", "/squad/v1/list", Handler([](State& state, const BackendRequest& request) {
            state.Matchmaker.NoteSession(request);
            std::lock_guard lock(state.Lock);
            std::vector<std::string> players;
            // Taken undecoded, so that only literal commas separate ids: "a%2Cb,c" gives "a,b" and
            // "c". Without the parameter the list is empty and the answer is [].
            std::string_view rest = request.RawQueryParameter("players").value_or("");
            while (!rest.empty()) {
                const std::size_t end = rest.find(',');
                players.push_back(PercentDecode(rest.substr(0, end)));
                rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
            }
            nlohmann::json squads = nlohmann::json::array();
            for (const State::Squad& squad : state.Squads) {
                // Tested squad by squad, so a squad appears once even when several of its players
                // were asked for.
                if (std::any_of(players.begin(), players.end(),
                                [&](const std::string& player) { return State::Has(squad.Players, player); })) {
                    squads.push_back(State::Record(squad));
                }
            }
            return JsonDocument(squads);
        }));
    RouteToState<State>(backend, _state, "GET", "/squad/v1/invites",
                        Handler([](State& state, const BackendRequest& request) {
                            state.Matchmaker.NoteSession(request);
                            std::lock_guard lock(state.Lock);
                            nlohmann::json ids = nlohmann::json::array();
                            for (const State::Squad& squad : state.Squads) {
                                if (State::Has(squad.Invites, User(request))) {
                                    ids.push_back(squad.Id);
                                }
                            }
                            return JsonDocument(ids);
                        }));
}

// The routes hold the state weakly: once it is gone they pass requests on with 410. A handler
// already running finishes on its own reference.
SquadRoutes::~SquadRoutes() = default;

// Only a JSON true unlocks; false, other types and text that does not parse count as locked.
bool SquadRoutes::TeamBattleUnlocked(const ProfileRoutes& profile) {
    const nlohmann::json unlocked = nlohmann::json::parse(profile.Member("TeamBattleUnlocked"), nullptr, false);
    return unlocked.is_boolean() && unlocked.get<bool>();
}

// Under the lock, since a handler on the I/O thread may be using the old lookup.
void SquadRoutes::SetTeamBattleUnlocked(TeamBattleLookup lookup) {
    std::lock_guard lock(_state->Lock);
    _state->TeamBattleUnlocked = std::move(lookup);
}

std::string SquadRoutes::SquadOf(const std::string& userId) const {
    std::lock_guard lock(_state->Lock);
    State::Squad* squad = _state->SquadOf(userId);
    return squad ? State::Record(*squad).dump() : std::string();
}

std::vector<std::string> SquadRoutes::TeamTickets() const {
    std::lock_guard lock(_state->Lock);
    return _state->TeamTickets;
}

} // namespace VT
