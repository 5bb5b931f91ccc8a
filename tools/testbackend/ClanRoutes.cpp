/*
 * Keeps clans in memory and answers the requests that found, search, edit, join and leave them,
 * and those by which members ask each other for cards. The routes share one State and touch its
 * clans under its Lock. A change of membership is written to Clans first, then State::Changed
 * hands the new members to the chat and pushes the clan to their sockets, and only then does a
 * chat notice go out, because a notice reaches the members the chat knows at that moment. Edits go
 * through ApplyUpdate on copies, which replace the clan's data only if the whole body is accepted.
 */
#include "testbackend/ClanRoutes.h"

#include "testbackend/ChatRoutes.h"
#include "testbackend/InboxRoutes.h"
#include "testbackend/PlayerSockets.h"
#include "testbackend/StateRoutes.h"
#include "testbackend/TestBackend.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string_view>

namespace VT {

using Json = nlohmann::ordered_json;

namespace {

// Wall-clock seconds since the epoch, with the fraction cut off. The waits and daily limits below
// compare these values, so they move with the system clock.
std::int64_t NowSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Stands apart from State because RankIn and ApplyUpdate work on plain vectors of it. Role holds
// one of the names RankOf knows: new members enter as "USUAL" or "DIRECTOR", and ApplyUpdate
// checks a role before storing it.
struct ClanRoutesMember {
    std::string Id;
    std::string Role;
    std::int64_t JoinedAt = 0;
};

} // namespace

// The state behind every route. It holds plain references to the backend, sockets and chats, so
// those three must outlive any request that still reaches it.
struct ClanRoutes::State {
    State(TestBackend& backend, PlayerSockets& sockets, ChatRoutes& chats)
        : Backend(backend), Sockets(sockets), Chats(chats) {}

    using Member = ClanRoutesMember;
    // Info leaves out the members and their count so that they are kept in one place only; InfoOf
    // adds both whenever the clan is sent.
    struct Clan {
        Json Info; // without its members
        std::vector<Member> Members;
        std::vector<Json> HelpRequests; // help request records, in the order they were asked
        std::vector<Json> JoinRequests; // players waiting to join a closed clan, in the order they asked
    };

    // Who calls: the player of the session a request carries, else the one it names.
    TestBackend& Backend;
    PlayerSockets& Sockets;
    ChatRoutes& Chats;
    // Where each gift of cards leaves its message to the asker; none keeps no record of gifts.
    InboxRoutes* Inbox = nullptr;
    // Guards everything below and is held across the calls to the chat, the sockets and the inbox.
    // It is not recursive, so nothing called under it may come back to a method or handler that
    // locks it.
    mutable std::mutex Lock;
    // Entries are added and changed but not removed, so a clan whose last member left is still
    // found by its id.
    std::map<std::string, Clan> Clans;
    // The players each clan kicked or turned away, who may still get its letters.
    std::map<std::string, std::set<std::string>> Dismissed;
    // Clan ids in the order of founding, which the search and ClanIds follow. The map can't give
    // that order, since it sorts ids as text and puts "clan-10" before "clan-2".
    std::vector<std::string> Order;
    // One counter for clans, card requests and join requests alike, so numbers don't repeat across
    // kinds: a first clan "clan-1" may be followed by "help-2" and "request-3".
    int NextId = 1;
    // Seconds a player waits between two card requests, and when each last asked.
    std::int64_t HelpRequestDelay = 480 * 60;
    // Keyed by player and not by clan, so moving to another clan doesn't shorten the wait.
    std::map<std::string, std::int64_t> LastAsked;
    // MostAsked caps the cards of a single request, MostGivenToOne what one giver adds to the same
    // request over all its gifts, and MostGivenADay what a giver gives to all requests within its
    // day.
    ClanRoutes::CardHelpLimits HelpLimits;
    // Cards each giver gave since its day began, and when its next day begins.
    struct GiverDay {
        // Counts accepted gifts only, over all requests and clans.
        std::int64_t Given = 0;
        // Zero in a new entry, which is already past, so a giver's first gift opens its day.
        std::int64_t NextDay = 0;
    };
    std::map<std::string, GiverDay> GivenToday;
    static constexpr std::int64_t Day = 24 * 60 * 60;

    static std::int64_t Now() { return NowSeconds(); }
    // The clan as clients see it: a copy of Info with the members and their count worked out from
    // Members. The last visit and the score aren't tracked, so each member shows the current time
    // and 0.
    static Json InfoOf(const Clan& clan) {
        Json info = clan.Info;
        Json members = Json::array();
        for (const Member& member : clan.Members) {
            members.push_back({{"id", member.Id},
                               {"role", member.Role},
                               {"joinedAt", member.JoinedAt},
                               {"lastVisited", Now()},
                               {"score", 0}});
        }
        info["memberAmount"] = clan.Members.size();
        info["members"] = std::move(members);
        return info;
    }
    // The full record: the clan's info with its open join requests and its card requests. Closed
    // card requests stay in the list with "IsClosed" set. Both arrays are built explicitly, so a
    // clan without requests sends [] and not null.
    static Json RecordOf(const Clan& clan) {
        Json help = Json::array();
        for (const Json& request : clan.HelpRequests) {
            help.push_back(request);
        }
        Json joins = Json::array();
        for (const Json& request : clan.JoinRequests) {
            joins.push_back(request);
        }
        return {{"Info", InfoOf(clan)}, {"JoinRequests", std::move(joins)}, {"HelpRequests", std::move(help)}};
    }
    // Under the lock: the clan chat's notice of a card request, one item a request that each gift replaces.
    void HelpNotice(const Json& help) {
        // Takes the whole state of the request each time, not just the latest gift, because the
        // item it replaces is lost. The request's GUID is the item id that ties the two together.
        const Json body = {{"clanId", help["ClanId"]},
                           {"playerId", help["PlayerId"]},
                           {"type", help["Type"]},
                           {"requested", help["Grant"]},
                           {"contribution", help["Contributions"]}};
        Chats.Notify("clan", help["ClanId"].get<std::string>(), Json{{"event", "HELP"}, {"body", body}}.dump(),
                     help["GUID"].get<std::string>());
    }
    // Under the lock: a notice of the clan's chat ("JOIN", "QUIT", "KICK", "LEVEL_CHANGE", "REQUEST"), to its
    // members as they are now; a later notice under the same item id replaces it.
    void Notice(const std::string& id, const char* event, Json body, const std::string& item = {}) {
        Chats.Notify("clan", id, Json{{"event", event}, {"body", std::move(body)}}.dump(), item);
    }
    // Under the lock: the chat follows the membership, and every member hears of it.
    void Changed(const std::string& id, const std::string& leaver = {}) {
        // Indexing would create an empty clan for an unknown id, so callers must have found or
        // created the clan first.
        const Clan& clan = Clans[id];
        std::vector<std::string> players;
        for (const Member& member : clan.Members) {
            players.push_back(member.Id);
        }
        // Comes before any notice a caller sends next: a joiner must already be in the chat to get
        // its "JOIN", and a leaver must be out of it.
        Chats.SetMembers("clan", id, players);
        // Built once, so every member gets the same text, including the same times.
        const std::string frame = Json{{"type", "ClanInfoUpdated"}, {"payload", {{"clanInfo", InfoOf(clan)}}}}.dump();
        for (const std::string& player : players) {
            Sockets.Push(player, frame);
        }
        // The leaver is no longer among the players above, so it gets its own frame, whose empty
        // payload carries no clan.
        if (!leaver.empty()) {
            Sockets.Push(leaver, Json{{"type", "ClanInfoUpdated"}, {"payload", Json::object()}}.dump());
        }
    }
};

namespace {

// The clan id of "/clan/v<n>/<id>[/member]", decoded; empty when the path is not of that shape.
std::string ClanIdOf(const std::string& path, bool member) {
    // With `member` set, "/clan/v2/clan-1/member" gives "clan-1"; without it, "/clan/v1/clan-1"
    // does. A path with neither prefix keeps its leading slash and so ends up empty at the last
    // check.
    std::string_view rest(path);
    for (std::string_view prefix : {"/clan/v1/", "/clan/v2/"}) {
        if (rest.starts_with(prefix)) {
            rest.remove_prefix(prefix.size());
            break;
        }
    }
    if (member) {
        if (!rest.ends_with("/member")) {
            return {};
        }
        rest.remove_suffix(std::string_view("/member").size());
    }
    // The slash is looked for before decoding, so an id may contain an encoded slash while a
    // further path segment is refused.
    return rest.empty() || rest.find('/') != std::string_view::npos ? std::string() : PercentDecode(rest);
}

// The path's segments after "/clan/v1/", decoded.
std::vector<std::string> SegmentsOf(const std::string& path) {
    // For example "/clan/v1/clan-1/help/request" gives "clan-1", "help" and "request". Another
    // prefix gives no segments, which the callers answer with 404.
    std::vector<std::string> segments;
    std::string_view rest(path);
    if (!rest.starts_with("/clan/v1/")) {
        return segments;
    }
    rest.remove_prefix(std::string_view("/clan/v1/").size());
    while (!rest.empty()) {
        const std::size_t slash = rest.find('/');
        segments.push_back(PercentDecode(rest.substr(0, slash)));
        // A slash at the very end leaves nothing to read, so "clan-1/" is one segment, while a
        // doubled slash gives an empty segment between its neighbours.
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
    }
    return segments;
}

// A whole decimal number of a query parameter; none when absent or not a number.
std::optional<std::int64_t> NumberOf(const BackendRequest& request, std::string_view name) {
    const std::optional<std::string> text = request.QueryParameter(name);
    if (!text || text->empty()) {
        return std::nullopt;
    }
    char* end = nullptr;
    const long long value = std::strtoll(text->c_str(), &end, 10);
    // The parse must have stopped at the end of the text: "12" gives 12 and "12x" gives none. A
    // sign is accepted, so callers check the range themselves, and a number too large for the type
    // comes back as its largest or smallest value.
    return *end == '\0' ? std::optional<std::int64_t>(value) : std::nullopt;
}

bool ContainsIgnoringCase(std::string_view text, std::string_view part) {
    // Takes an unsigned char because std::tolower is undefined for the negative values a plain
    // char may hold. It works byte by byte, so letters outside ASCII aren't folded in UTF-8 text.
    const auto lower = [](unsigned char c) { return static_cast<char>(std::tolower(c)); };
    std::string a(text.size(), ' ');
    std::string b(part.size(), ' ');
    std::transform(text.begin(), text.end(), a.begin(), lower);
    std::transform(part.begin(), part.end(), b.begin(), lower);
    return a.find(b) != std::string::npos;
}

// A text member of a body; empty when absent or null (a clan founded without a region).
std::string TextOf(const Json& body, const char* name) {
    const auto found = body.find(name);
    return found != body.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// A role's rank, -1 for none: "USUAL", "ELDER", "HELPER", "DIRECTOR" from the lowest.
int RankOf(std::string_view role) {
    constexpr std::array<std::string_view, 4> ranks{"USUAL", "ELDER", "HELPER", "DIRECTOR"};
    const auto found = std::find(ranks.begin(), ranks.end(), role);
    return found == ranks.end() ? -1 : static_cast<int>(found - ranks.begin());
}

// The rank of a player within these members, -1 for someone who isn't one of them, so a single
// comparison covers both membership and standing.
int RankIn(const std::vector<ClanRoutesMember>& members, std::string_view id) {
    const auto found =
        std::find_if(members.begin(), members.end(), [&](const ClanRoutesMember& m) { return m.Id == id; });
    return found == members.end() ? -1 : RankOf(found->Role);
}

// The outcome of a whole body: the first command that fails decides it, and the PUT route answers
// 400 for Malformed and 403 for Forbidden.
enum class Update { Applied, Malformed, Forbidden };

// Applies one clan update body (its upper-case command members) to the clan as the caller may: the clan's
// fields from a moderator up; a kick or a role change only on another member of a lower role, and no role
// above the caller's own. A body that names no known command or carries a value of the wrong kind is
// malformed. The players kicked, the role changes (player, role before, role after) and the join requests an
// officer ("ELDER" up) answered, each with "Accepted" set, go to `changes`.
struct RoleChange {
    std::string Player, Before, After;
};
// Filled while the commands are applied, so after a refusal it may hold changes that didn't take
// place. Use it only when ApplyUpdate returned Applied.
struct ClanChanges {
    std::vector<std::string> Kicked;
    std::vector<RoleChange> Roles;
    std::vector<Json> Answered;
};
Update ApplyUpdate(const Json& body, const std::string& caller, Json& info, std::vector<ClanRoutesMember>& members,
                   std::vector<Json>& requests, ClanChanges& changes) {
    std::vector<std::string>& kicked = changes.Kicked;
    std::vector<RoleChange>& roles = changes.Roles;
    if (!body.is_object() || body.empty()) {
        return Update::Malformed;
    }
    // Taken once for all commands. It can't go stale, since `below` refuses the caller as a target
    // and so no command kicks the caller or changes its role.
    const int rank = RankIn(members, caller);
    if (rank < 0) {
        return Update::Forbidden;
    }
    // Looks the target up afresh each time, so it sees earlier kicks and role changes of the same
    // body. Naming a player twice in "KICK_MEMBERS" therefore fails the second time, as it is no
    // longer a member.
    const auto below = [&](const std::string& id) {
        const int target = RankIn(members, id);
        return id != caller && target >= 0 && target < rank;
    };
    // The commands run in the order the body lists them, because ordered_json keeps it. A role
    // raised by one command already counts for the next.
    for (const auto& [command, value] : body.items()) {
        // Role changes are left out here because they are judged target by target below. Of the
        // ranks 0 to 3, the other edits need at least 2, "HELPER".
        if (command.starts_with("EDIT_") && command != "EDIT_MEMBER_PERMISSIONS" && rank < RankOf("HELPER")) {
            return Update::Forbidden;
        }
        if (command == "EDIT_NAME" || command == "EDIT_DESCRIPTION") {
            if (!value.is_string()) {
                return Update::Malformed;
            }
            info[command == "EDIT_NAME" ? "name" : "description"] = value;
        } else if (command == "EDIT_ACCESS_TYPE") {
            if (value != "PUBLIC" && value != "PRIVATE") {
                return Update::Malformed;
            }
            info["accessType"] = value;
        } else if (command == "EDIT_MIN_LEVEL") {
            if (!value.is_number_integer()) {
                return Update::Malformed;
            }
            info["minLevel"] = value;
        } else if (command == "EDIT_EMBLEM") {
            if (!value.is_object() || !value.contains("Id")) {
                return Update::Malformed;
            }
            info["emblem"] = value;
        } else if (command == "KICK_MEMBERS") {
            if (!value.is_array()) {
                return Update::Malformed;
            }
            for (const Json& id : value) {
                if (!id.is_string()) {
                    return Update::Malformed;
                }
                if (!below(id.get<std::string>())) {
                    return Update::Forbidden;
                }
                std::erase_if(members, [&](const ClanRoutesMember& m) { return m.Id == id; });
                kicked.push_back(id.get<std::string>());
            }
        } else if (command == "EDIT_MEMBER_PERMISSIONS") {
            if (!value.is_object()) {
                return Update::Malformed;
            }
            for (const auto& [id, role] : value.items()) {
                if (!role.is_string() || RankOf(role.get<std::string>()) < 0) {
                    return Update::Malformed;
                }
                // The new role may equal the caller's: a "HELPER" (2) may raise an "ELDER" (1) to
                // "HELPER", but not to "DIRECTOR" (3), and may not touch another "HELPER".
                if (!below(id) || RankOf(role.get<std::string>()) > rank) {
                    return Update::Forbidden;
                }
                for (ClanRoutesMember& member : members) {
                    if (member.Id == id) {
                        roles.push_back({id, member.Role, role.get<std::string>()});
                        member.Role = role.get<std::string>();
                    }
                }
            }
        } else if (command == "ACCEPT_REQUESTS" || command == "REMOVE_REQUESTS") {
            if (!value.is_array()) {
                return Update::Malformed;
            }
            if (rank < RankOf("ELDER")) {
                return Update::Forbidden;
            }
            for (const Json& guid : value) {
                const auto request =
                    std::find_if(requests.begin(), requests.end(), [&](const Json& r) { return r["GUID"] == guid; });
                // A request already answered is gone from the list, so a GUID given twice, or one
                // both accepted and removed, makes the whole body malformed.
                if (request == requests.end()) {
                    return Update::Malformed;
                }
                // Copied before the erase below, which ends the life of the record `request`
                // points to. The copy carries the player and GUID on to the notices.
                Json answered = *request;
                answered["Accepted"] = command == "ACCEPT_REQUESTS";
                if (answered["Accepted"].get<bool>()) {
                    members.push_back({answered["PlayerId"].get<std::string>(), "USUAL", NowSeconds()});
                }
                requests.erase(request);
                changes.Answered.push_back(std::move(answered));
            }
        } else {
            return Update::Malformed;
        }
    }
    return Update::Applied;
}

} // namespace

ClanRoutes::ClanRoutes(TestBackend& backend, PlayerSockets& sockets, ChatRoutes& chats)
    : _state(std::make_shared<State>(backend, sockets, chats)) {
    // The routes are given a weak pointer, so registering them doesn't by itself keep the state
    // alive.
    std::weak_ptr<State> weak = _state;
    RouteToState<State>(backend, weak, "POST", "/clan/v2", [](State& state, const BackendRequest& request) {
        // Parsing without exceptions turns bad JSON into a discarded value, which isn't an object
        // and so gets the 400 below.
        const Json body = Json::parse(request.Body, nullptr, false);
        if (!body.is_object() || !body.contains("owner") || !body["owner"].is_string() || !body.contains("name")) {
            return JsonReply(400);
        }
        const std::string owner = body["owner"].get<std::string>();
        // A missing header also differs from the owner, so a request without one is refused as
        // well.
        if (request.Header("X-Profile-Id") != owner) {
            return JsonReply(403);
        }
        std::lock_guard lock(state.Lock);
        const std::string id = "clan-" + std::to_string(state.NextId++);
        State::Clan& clan = state.Clans[id];
        clan.Info = {{"_id", id},
                     {"createdAt", State::Now()},
                     {"name", TextOf(body, "name")},
                     {"country", TextOf(body, "country")},
                     {"description", TextOf(body, "description")},
                     {"owner", owner},
                     {"score", 0},
                     {"accessType", "PUBLIC"},
                     {"minLevel", 0}};
        // The founder starts at the highest rank; a clan with only "USUAL" members would have no
        // one able to edit it or promote others.
        clan.Members.push_back({owner, "DIRECTOR", State::Now()});
        state.Order.push_back(id);
        state.Changed(id);
        return JsonReply(200, State::InfoOf(clan).dump());
    });
    // The search: the filters the clan windows send, then skip and limit.
    RouteToState<State>(backend, weak, "GET", "/clan/v1", [](State& state, const BackendRequest& request) {
        const std::optional<std::string> country = request.QueryParameter("country.eq");
        const std::optional<std::int64_t> minLevel = NumberOf(request, "minLevel.gte");
        const std::optional<std::string> name = request.QueryParameter("name.like");
        // A negative skip counts as none, and a limit that is absent, zero or negative means no
        // limit.
        const std::int64_t skip = std::max<std::int64_t>(0, NumberOf(request, "skip").value_or(0));
        const std::int64_t limit = NumberOf(request, "limit").value_or(0);
        std::lock_guard lock(state.Lock);
        Json list = Json::array();
        std::int64_t matched = 0;
        for (const std::string& id : state.Order) {
            const State::Clan& clan = state.Clans[id];
            if ((country && clan.Info.value("country", "") != *country) ||
                (minLevel && clan.Info.value("minLevel", 0) < *minLevel) ||
                (name && !ContainsIgnoringCase(clan.Info.value("name", ""), *name))) {
                continue;
            }
            // Only clans that passed the filters are counted. With three matches, skip=1 and
            // limit=1, the first is passed over, the second is listed and the third ends the loop.
            if (matched++ < skip) {
                continue;
            }
            if (limit > 0 && static_cast<std::int64_t>(list.size()) >= limit) {
                break;
            }
            list.push_back(State::InfoOf(clan));
        }
        return JsonReply(200, list.dump());
    });
    // The clan's edits and its leaders' commands: one upper-case member per change.
    RouteToState<State>(backend, weak, "PUT", "/clan/v1/*", [](State& state, const BackendRequest& request) {
        const std::vector<std::string> at = SegmentsOf(request.Path);
        if (at.size() != 1) {
            return JsonReply(404);
        }
        std::lock_guard lock(state.Lock);
        const auto clan = state.Clans.find(at[0]);
        if (clan == state.Clans.end()) {
            return JsonReply(404);
        }
        // ApplyUpdate changes these copies as it goes and may fail halfway through a body, so the
        // clan itself stays untouched until every command has passed.
        Json info = clan->second.Info;
        std::vector<State::Member> members = clan->second.Members;
        std::vector<Json> requests = clan->second.JoinRequests;
        ClanChanges changes;
        const std::optional<std::string> caller = state.Backend.Caller(request);
        if (!caller) {
            return JsonReply(403);
        }
        switch (ApplyUpdate(Json::parse(request.Body, nullptr, false), *caller, info, members, requests, changes)) {
        case Update::Malformed:
            return JsonReply(400);
        case Update::Forbidden:
            return JsonReply(403);
        case Update::Applied:
            break;
        }
        clan->second.Info = std::move(info);
        clan->second.Members = std::move(members);
        clan->second.JoinRequests = std::move(requests);
        // Membership is settled before the notices below, so accepted players get the news of
        // their joining, while kicked ones are already out of the chat.
        state.Changed(at[0]);
        const std::vector<std::string>& kicked = changes.Kicked;
        state.Dismissed[at[0]].insert(kicked.begin(), kicked.end());
        for (const Json& answered : changes.Answered) {
            const std::string player = answered["PlayerId"].get<std::string>();
            const bool accepted = answered["Accepted"].get<bool>();
            // Sent under the request's GUID, the item id its "CREATED" notice used, so the answer
            // takes that notice's place in the chat.
            state.Notice(at[0], "REQUEST", {{"playerId", player}, {"status", accepted ? "ACCEPTED" : "REMOVED"}},
                         answered["GUID"].get<std::string>());
            if (accepted) {
                state.Notice(at[0], "JOIN", {{"playerId", player}});
            } else {
                // The request has just left JoinRequests, so without this entry the letter gate
                // would no longer let the clan write to the player it turned down.
                state.Dismissed[at[0]].insert(player);
            }
        }
        for (const std::string& player : kicked) {
            // Changed reached only the remaining members, so each kicked player is told here that
            // it has no clan.
            state.Sockets.Push(player, Json{{"type", "ClanInfoUpdated"}, {"payload", Json::object()}}.dump());
            state.Notice(at[0], "KICK", {{"playerId", player}, {"kicker", *caller}});
        }
        for (const RoleChange& change : changes.Roles) {
            state.Notice(at[0], "LEVEL_CHANGE",
                         {{"playerId", change.Player},
                          {"actorId", *caller},
                          {"prevRole", change.Before},
                          {"role", change.After}});
        }
        return JsonReply(200);
    });
    // A visit, and the card help: a member asking (the answer is the request's id) and
    // giving to a request, which closes once its grant is given.
    RouteToState<State>(backend, weak, "POST", "/clan/v1/*", [](State& state, const BackendRequest& request) {
        const std::vector<std::string> at = SegmentsOf(request.Path);
        const std::optional<std::string> caller = state.Backend.Caller(request);
        std::lock_guard lock(state.Lock);
        // A path without segments has no at[0] to look up, so it takes the same 404 as an unknown
        // clan.
        const auto clan = at.empty() ? state.Clans.end() : state.Clans.find(at[0]);
        if (clan == state.Clans.end()) {
            return JsonReply(404);
        }
        // A visit changes nothing; it only confirms that the clan exists.
        if (at.size() == 2 && at[1] == "member") {
            return JsonReply(200);
        }
        if (at.size() != 3 || at[1] != "help") {
            return JsonReply(404);
        }
        const std::optional<std::int64_t> grant = NumberOf(request, "grant");
        // Zero and negative amounts stop here for asking and giving alike, so a gift can't lower
        // the totals summed below.
        if (!grant || *grant <= 0) {
            return JsonReply(400);
        }
        if (at[2] == "request") {
            if (*grant > state.HelpLimits.MostAsked) {
                return JsonReply(400);
            }
            // Only a member asks its clan, as itself.
            const std::vector<State::Member>& members = clan->second.Members;
            // Reads `caller` unchecked, which holds only because the condition below tests for a
            // missing caller before it runs this.
            const auto asking = [&](const State::Member& m) { return m.Id == *caller; };
            if (!caller || std::none_of(members.begin(), members.end(), asking)) {
                return JsonReply(403);
            }
            const std::optional<std::string> player = caller;
            const std::optional<std::string> type = request.QueryParameter("type");
            if (!type || type->empty()) {
                return JsonReply(400);
            }
            const auto last = state.LastAsked.find(*player);
            if (last != state.LastAsked.end() && State::Now() - last->second < state.HelpRequestDelay) {
                return JsonReply(429);
            }
            // Set only once every check has passed, so a refused request doesn't start the wait.
            // With a delay of 0 the check above lets each request through.
            state.LastAsked[*player] = State::Now();
            const std::string guid = "help-" + std::to_string(state.NextId++);
            clan->second.HelpRequests.push_back({{"GUID", guid},
                                                 {"ClanId", at[0]},
                                                 {"PlayerId", *player},
                                                 {"Grant", *grant},
                                                 {"Type", *type},
                                                 {"ContributorsAmount", 0},
                                                 {"CreatedAt", State::Now()},
                                                 {"IsClosed", false},
                                                 {"Contributions", Json::object()}});
            state.HelpNotice(clan->second.HelpRequests.back());
            return JsonReply(200, Json(guid).dump());
        }
        // Only a member gives, as itself, and never to its own request.
        const std::vector<State::Member>& members = clan->second.Members;
        if (!caller ||
            std::none_of(members.begin(), members.end(), [&](const State::Member& m) { return m.Id == *caller; })) {
            return JsonReply(403);
        }
        const std::string& donor = *caller;
        for (Json& help : clan->second.HelpRequests) {
            if (help["GUID"] != at[2]) {
                continue;
            }
            if (help["PlayerId"] == donor) {
                return JsonReply(403);
            }
            if (help["IsClosed"].get<bool>()) {
                return JsonReply(409);
            }
            // What is left is worked out from the gifts themselves. For a request of 10 with gifts
            // of 4 and 3, `given` is 7: another 3 fills and closes it, while 4 would pass 10 and
            // gets 409.
            std::int64_t given = 0;
            for (const auto& [giver, cards] : help["Contributions"].items()) {
                given += cards.get<std::int64_t>();
            }
            if (given + *grant > help["Grant"].get<std::int64_t>()) {
                return JsonReply(409);
            }
            const std::int64_t mine = help["Contributions"].value(donor, std::int64_t{0});
            State::GiverDay& day = state.GivenToday[donor];
            // A giver's day lasts 24 hours from the gift that opens it and isn't tied to midnight.
            // The next one starts with the first gift tried after that.
            if (day.NextDay <= State::Now()) {
                day = {0, State::Now() + State::Day};
            }
            // Both limits count this gift. If MostGivenToOne were 4 and the donor had given 3
            // here, 1 more would pass and 2 would get 429. Nothing has been counted yet, so a
            // refusal costs the giver none of its allowance.
            if (mine + *grant > state.HelpLimits.MostGivenToOne ||
                day.Given + *grant > state.HelpLimits.MostGivenADay) {
                return JsonReply(429);
            }
            day.Given += *grant;
            // One entry per giver that grows with each gift, so the size taken next counts givers
            // and not gifts.
            help["Contributions"][donor] = mine + *grant;
            help["ContributorsAmount"] = help["Contributions"].size();
            help["IsClosed"] = given + *grant >= help["Grant"].get<std::int64_t>();
            state.HelpNotice(help);
            // Optional, as the inbox is set only by LeaveHelpIn. The letter goes to the asker in
            // the donor's name, with the amount of this gift alone, as text.
            if (state.Inbox) {
                state.Inbox->Deliver(help["PlayerId"].get<std::string>(), donor,
                                     Json{{"type", "help"},
                                          {"grant", std::to_string(*grant)},
                                          {"helpType", help["Type"].get<std::string>()}}
                                         .dump());
            }
            return JsonReply(200);
        }
        return JsonReply(404);
    });
    RouteToState<State>(backend, weak, "GET", "/clan/v1/*", [](State& state, const BackendRequest& request) {
        std::lock_guard lock(state.Lock);
        const auto clan = state.Clans.find(ClanIdOf(request.Path, false));
        return clan == state.Clans.end() ? JsonReply(404) : JsonReply(200, State::RecordOf(clan->second).dump());
    });
    RouteToState<State>(backend, weak, "PUT", "/clan/v2/*", [](State& state, const BackendRequest& request) {
        // The player joining is the caller, whoever the body names.
        const std::optional<std::string> caller = state.Backend.Caller(request);
        if (!caller) {
            return JsonReply(403);
        }
        const std::string player = *caller;
        std::lock_guard lock(state.Lock);
        const std::string id = ClanIdOf(request.Path, true);
        const auto clan = state.Clans.find(id);
        if (clan == state.Clans.end()) {
            return JsonReply(200, Json{{"status", "CLAN_NOT_FOUND"}}.dump());
        }
        auto& members = clan->second.Members;
        // A member who joins again isn't added twice and skips the closed-clan check; it gets the
        // clan once more under the same "JOINED" answer, without a new notice.
        const bool joining =
            std::none_of(members.begin(), members.end(), [&](const State::Member& m) { return m.Id == player; });
        if (joining && clan->second.Info.value("accessType", "") == "PRIVATE") {
            // A closed clan takes a player only through an officer's yes to its request.
            std::vector<Json>& requests = clan->second.JoinRequests;
            const auto asked =
                std::find_if(requests.begin(), requests.end(), [&](const Json& r) { return r["PlayerId"] == player; });
            // One open request per player and clan: asking again returns the first one and sends
            // no second notice.
            if (asked != requests.end()) {
                return JsonReply(200, Json{{"status", "REQUEST_ALREADY_SENT"}, {"request", *asked}}.dump());
            }
            const std::string guid = "request-" + std::to_string(state.NextId++);
            requests.push_back({{"GUID", guid},
                                {"InvokerId", "PLAYER"},
                                {"ClanId", id},
                                {"PlayerId", player},
                                {"JoiningHash", ""},
                                {"MessageIndex", 0}});
            state.Notice(id, "REQUEST", {{"playerId", player}, {"status", "CREATED"}}, guid);
            return JsonReply(200, Json{{"status", "REQUESTED"}, {"request", requests.back()}}.dump());
        }
        if (joining) {
            members.push_back({player, "USUAL", State::Now()});
        }
        state.Changed(id);
        if (joining) {
            state.Notice(id, "JOIN", {{"playerId", player}});
        }
        return JsonReply(200, Json{{"status", "JOINED"}, {"clan", State::RecordOf(clan->second)}}.dump());
    });
    RouteToState<State>(backend, weak, "DELETE", "/clan/v1/*", [](State& state, const BackendRequest& request) {
        const std::optional<std::string> player = request.Header("X-Profile-Id");
        std::lock_guard lock(state.Lock);
        const std::string id = ClanIdOf(request.Path, true);
        const auto clan = state.Clans.find(id);
        if (!player || clan == state.Clans.end()) {
            return JsonReply(404);
        }
        // False when the player wasn't a member. The reply is still 200, but the chat gets no
        // "QUIT".
        const bool left =
            std::erase_if(clan->second.Members, [&](const State::Member& m) { return m.Id == *player; }) > 0;
        state.Changed(id, *player);
        if (left) {
            state.Notice(id, "QUIT", {{"playerId", *player}});
        }
        return JsonReply(200);
    });
}

ClanRoutes::~ClanRoutes() = default;

// Keeps a plain pointer, so the inbox must live as long as gifts can still be made. Calling it
// again moves later letters to the new inbox.
void ClanRoutes::LeaveHelpIn(InboxRoutes& inbox) {
    std::lock_guard lock(_state->Lock);
    _state->Inbox = &inbox;
}

void ClanRoutes::GateLettersIn(InboxRoutes& inbox) {
    // Holds the state weakly, so an inbox that outlives these routes doesn't keep it alive; once
    // the state is gone the answer is false for every pair.
    inbox.GateLetters([weak = std::weak_ptr<State>(_state)](const std::string& sender, const std::string& recipient) {
        const std::shared_ptr<State> state = weak.lock();
        if (!state) {
            return false;
        }
        // Declared after `state`, so the mutex is released before the pointer that may be the last
        // one holding it.
        std::lock_guard lock(state->Lock);
        const auto in = [](const State::Clan& clan, const std::string& player) {
            return std::any_of(clan.Members.begin(), clan.Members.end(),
                               [&](const State::Member& m) { return m.Id == player; });
        };
        // A requester may be written to while its request is still open: an officer's refusal and its letter go
        // out together, and either may land first.
        const auto asking = [](const State::Clan& clan, const std::string& player) {
            return std::any_of(clan.JoinRequests.begin(), clan.JoinRequests.end(),
                               [&](const Json& r) { return r.value("PlayerId", "") == player; });
        };
        // One clan must satisfy both halves: the sender is a member, and the recipient is a
        // member, is waiting to join, or was dismissed by that same clan. Being dismissed doesn't
        // work the other way, so such a player can't write back on that ground.
        for (const auto& [id, clan] : state->Clans) {
            if (in(clan, sender) &&
                (in(clan, recipient) || asking(clan, recipient) || state->Dismissed[id].contains(recipient))) {
                return true;
            }
        }
        return false;
    });
}

// Applies at once to waits already running, because the routes store when a player last asked and
// not when it may ask again.
void ClanRoutes::HoldHelpRequestsFor(std::chrono::seconds delay) {
    std::lock_guard lock(_state->Lock);
    _state->HelpRequestDelay = delay.count();
}

// Replaces all the limits together. Gifts already counted stay counted, so a lower daily limit can
// stop a giver in the middle of its day.
void ClanRoutes::LimitCardHelp(const CardHelpLimits& limits) {
    std::lock_guard lock(_state->Lock);
    _state->HelpLimits = limits;
}

// Puts a player in directly, whatever the clan's access type, then follows the same steps as the
// joining route: the member is stored, Changed updates the chat, and the notice comes last. False
// for an unknown clan.
bool ClanRoutes::Join(const std::string& clanId, const std::string& player) {
    std::lock_guard lock(_state->Lock);
    const auto clan = _state->Clans.find(clanId);
    if (clan == _state->Clans.end()) {
        return false;
    }
    clan->second.Members.push_back({player, "USUAL", State::Now()});
    _state->Changed(clanId);
    _state->Notice(clanId, "JOIN", {{"playerId", player}});
    return true;
}

// A copy in founding order, so the caller can go through it without the lock while clans are still
// being founded.
std::vector<std::string> ClanRoutes::ClanIds() const {
    std::lock_guard lock(_state->Lock);
    return _state->Order;
}

// Ids in the order the members were added. An unknown clan and one that everybody left both give
// an empty list.
std::vector<std::string> ClanRoutes::Members(const std::string& clanId) const {
    std::lock_guard lock(_state->Lock);
    std::vector<std::string> members;
    const auto clan = _state->Clans.find(clanId);
    if (clan != _state->Clans.end()) {
        for (const State::Member& member : clan->second.Members) {
            members.push_back(member.Id);
        }
    }
    return members;
}

} // namespace VT
