/*
 * Answers a test backend's account requests: signing in, registering, linking tokens, searching
 * players, finding friends and checking whether an account exists. The constructor adds the
 * routes, and each handler works on one shared state under its lock; the class's public methods
 * fill or read that same state from the test's side. The account's own document and user id stay
 * with the profile routes, which registration writes to and sign-in reads from. Requests that
 * concern another account are passed on to routes added earlier. Where paths overlap, the order in
 * which routes are added decides who answers.
 */
#include "testbackend/AccountRoutes.h"

#include "testbackend/StateRoutes.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <functional>
#include <mutex>
#include <optional>
#include <random>
#include <set>
#include <string_view>
#include <utility>

namespace VT {
namespace {

using Json = nlohmann::ordered_json;

// The member that makes each kind of token one account's.
std::string CredentialMember(const std::string& type) {
    // The names are compared exactly, case included. An unknown type gives an empty name, which
    // TokenKey turns into an empty key, so callers have a single failure to test for.
    if (type == "Device") {
        return "vendorId";
    }
    if (type == "Facebook") {
        return "inputToken";
    }
    if (type == "AppleIdJwt") {
        return "jwt";
    }
    if (type == "GooglePlay") {
        return "authCode";
    }
    if (type == "GameCenter") {
        return "playerId";
    }
    return {};
}

// "type:credential", or empty for a token that is no object of a known kind.
std::string TokenKey(const Json& token) {
    // Reading a missing member of a const JSON value is undefined, so presence and type are
    // checked before each read. A body that failed to parse is no object either and ends here,
    // which lets callers hand over the parse result unchecked.
    if (!token.is_object() || !token.contains("type") || !token["type"].is_string()) {
        return {};
    }
    const std::string type = token["type"].get<std::string>();
    const std::string member = CredentialMember(type);
    if (member.empty() || !token.contains(member) || !token[member].is_string()) {
        return {};
    }
    // A token with type Device and vendorId abc becomes "Device:abc". AddKnownToken and
    // AddOtherAccountToken build the same form, so keys from both sides can be compared directly.
    return type + ":" + token[member].get<std::string>();
}

std::string Lower(std::string text) {
    // tolower is undefined for negative values other than EOF, so each byte goes through unsigned
    // char. The work is done byte by byte, not by whole UTF-8 letters.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Empty parts are kept: "a,,b" gives "a", "" and "b", and an empty text gives one empty part, not
// none. Callers have to allow for that empty part.
std::vector<std::string> Split(const std::string& text) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= text.size()) {
        // With no comma left, find returns npos and min cuts it to the length, so the last part
        // runs to the end. start then lies one past the length and the loop stops.
        const std::size_t comma = std::min(text.find(',', start), text.size());
        parts.push_back(text.substr(start, comma - start));
        start = comma + 1;
    }
    return parts;
}

BackendResponse JsonAnswer(int status, const Json& body, std::vector<BackendHeader> headers = {}) {
    headers.push_back({"Content-Type", "application/json"});
    return {status, std::move(headers), body.dump()};
}

} // namespace

// Its methods do not lock. Whoever calls them holds Mutex already, and since that mutex is not
// recursive, locking again inside would hang.
struct AccountRoutes::State {
    mutable std::mutex Mutex;
    // Both pointers are borrowed, so the backend and the profile routes have to live for as long
    // as requests are handled.
    TestBackend* Backend = nullptr;
    ProfileRoutes* Profiles = nullptr;
    // Known holds whole "type:credential" keys for looking up. KnownTypes keeps just the types, in
    // the order added and one for each key, so two Device tokens list Device twice.
    std::set<std::string> Known;
    std::vector<std::string> KnownTypes;
    std::set<std::string> OtherAccounts;
    std::vector<std::string> Registrations;
    Json SyncIds = Json::object();
    // Holds the status for one registration and is emptied when used, so the attempt after it goes
    // through.
    std::optional<int> RegistrationRefusal;
    std::vector<Player> Players;
    std::vector<FacebookFriend> Friends;
    std::string LastSession;
    std::mt19937_64 Random{std::random_device{}()};

    void AddKnown(const std::string& key) {
        // insert tells whether the key is new, so adding a token again leaves the list of types
        // alone. The type ends at the first colon; later ones belong to the credential.
        if (Known.insert(key).second) {
            KnownTypes.push_back(key.substr(0, key.find(':')));
        }
    }
    // A new session: the cookie a sign-in or registration answer sets.
    BackendHeader NewSession() {
        const std::string token = "session-" + std::to_string(Random());
        LastSession = token;
        // The backend learns the token before the cookie is sent, so the client's next request
        // already finds its session. Older sessions are not closed here; LastSession just moves on
        // to the newest.
        Backend->OpenSession(token, Profiles->UserId());
        return {"Set-Cookie", std::string(TestBackend::SessionCookie) + "=" + token + "; Path=/; HttpOnly"};
    }
    bool ForOtherPlayer(const BackendRequest& request) const {
        // A request without the header compares unequal to any user id, so it counts as another
        // player's.
        return request.Header("X-Profile-Id") != std::optional<std::string>(Profiles->UserId());
    }
    // A directory player's stored profile as the backend answers it.
    static Json Envelope(const Player& player) {
        // The id appears twice, as _id and as UserId, and both have to agree. The times are fixed,
        // so the same player always gives the same answer.
        return {{"_id", player.Id},
                {"version", 1},
                {"updatedAt", 1700000000},
                {"createdAt", 1700000000},
                {"progress",
                 {{"UserId", player.Id},
                  {"Nickname", player.Nickname},
                  {"RealRating", player.RealRating},
                  {"Tutorial_Big_State", player.TutorialBigState},
                  {"SerializationVersion", player.SerializationVersion},
                  {"AllowsAddThroughProfile", player.AllowsAddThroughProfile}}}};
    }
    // GET "/profile/v1/{id}" of a directory player; anything else is the earlier routes'.
    BackendResponse OtherProfile(const BackendRequest& request) const {
        // The route's pattern already ensures the prefix, which the substr below relies on.
        constexpr std::string_view prefix = "/profile/v1/";
        const std::string_view rest = std::string_view(request.Path).substr(prefix.size());
        // The slash is looked for before decoding: a longer path such as "abc/def" gives an empty
        // id and is passed on, while an encoded slash remains part of the id.
        const std::string id = rest.find('/') == std::string_view::npos ? PercentDecode(rest) : std::string();
        for (const Player& player : Players) {
            if (!id.empty() && player.Id == id) {
                return JsonAnswer(200, Envelope(player));
            }
        }
        return PassOn({404, {}, "no such profile"});
    }

    BackendResponse SignIn(const BackendRequest& request) {
        // Parsing without exceptions turns a malformed body into a discarded value, which is no
        // array and so gets the 400.
        const Json tokens = Json::parse(request.Body, nullptr, false);
        if (!tokens.is_array()) {
            return {400, {}, "the body is not a JSON array of tokens"};
        }
        // The tokens are tried in the order sent and the first known one wins. With an unknown
        // Facebook token before a known Device token, the answer names Device; unreadable tokens
        // are skipped without failing the rest.
        for (const Json& token : tokens) {
            const std::string key = TokenKey(token);
            if (!key.empty() && Known.contains(key)) {
                // The stored envelope is text, so it is parsed again to be nested as an object and
                // not as a quoted string.
                return JsonAnswer(200, {{"profile", Json::parse(Profiles->Envelope())}, {"tokenType", token["type"]}},
                                  {NewSession()});
            }
        }
        return PassOn({404, {}, "no profile for these tokens"});
    }

    BackendResponse Register(const BackendRequest& request) {
        // The headers are checked before the refusal, so a request that lacks them does not use it
        // up. The refusal comes before the body is read, so a request with a bad body does.
        if (!request.Header("X-Signature") || request.Header("X-Session-Id") != std::optional<std::string>("temp")) {
            return {400, {}, "a registration needs X-Signature and X-Session-Id: temp"};
        }
        if (RegistrationRefusal) {
            // The status is copied out first, because reset empties the optional it comes from.
            const int status = *RegistrationRefusal;
            RegistrationRefusal.reset();
            return {status, {}, "registration refused"};
        }
        const Json body = Json::parse(request.Body, nullptr, false);
        if (!body.is_object() || !body.contains("auth") || !body.contains("progress") ||
            !body["progress"].is_object()) {
            return {400, {}, "the body needs \"auth\" and \"progress\""};
        }
        const std::string key = TokenKey(body["auth"]);
        if (key.empty()) {
            return {400, {}, "the auth token is not one the backend knows"};
        }
        // Nothing is recorded until every check has passed, so a rejected registration leaves no
        // trace but a used refusal. Making the key known here is what lets the same token sign in
        // afterwards.
        Registrations.push_back(body["auth"].dump());
        AddKnown(key);
        Json progress = body["progress"];
        // The client's progress is kept except for these two members, which are overwritten
        // whatever it sent: the account always has the id of the profile routes and starts at
        // commit 1. A second registration replaces the stored document.
        progress["UserId"] = Profiles->UserId();
        progress["CommitId"] = 1;
        Profiles->SetDocument(progress.dump(), 1);
        // The body is the bare user id, not JSON, and therefore has no JSON content type.
        return {200, {NewSession()}, Profiles->UserId()};
    }

    BackendResponse Link(const BackendRequest& request) {
        if (ForOtherPlayer(request)) {
            return PassOn({403, {}, ""});
        }
        const std::string key = TokenKey(Json::parse(request.Body, nullptr, false));
        if (key.empty()) {
            return {400, {}, "not a token"};
        }
        // The backend's refusals: the session's profile is gone (1001), another account holds the token (1010),
        // the profile already holds another token of the type (1011).
        if (Json::parse(Profiles->Document(), nullptr, false).empty()) {
            // A document that is null, an empty object or an empty array counts as gone. This is
            // checked before the token's owner, so code 1001 wins when several refusals would fit.
            return JsonAnswer(409, {{"code", 1001}, {"message", "profile not found"}});
        }
        if (OtherAccounts.contains(key)) {
            return JsonAnswer(409, {{"code", 1010}, {"message", "token occupied"}});
        }
        // The colon is kept in the prefix, so a type can match just itself and not a longer name
        // that starts the same way.
        const std::string type = key.substr(0, key.find(':') + 1);
        // The same key is left out of the comparison, so linking a token the account already holds
        // succeeds and changes nothing. With "Device:a" known, "Device:a" passes and "Device:b"
        // gets 1011.
        const bool otherOfType = std::any_of(Known.begin(), Known.end(), [&](const std::string& known) {
            return known != key && known.starts_with(type);
        });
        if (otherOfType) {
            return JsonAnswer(409, {{"code", 1011}, {"message", "profile occupied"}});
        }
        AddKnown(key);
        return {200, {}, ""};
    }

    BackendResponse Search(const BackendRequest& request) const {
        const auto query = [&](const char* name) { return request.QueryParameter(name); };
        // A parameter that is absent sets no condition. Nicknames are lowered but this prefix is
        // taken as sent, so it has to be in lower case already: "ann" finds Anna and "Ann" finds
        // nobody.
        const std::optional<std::string> prefix = query("progress.LowerUsername.sw");
        const std::optional<std::string> id = query("_id.eq");
        const std::optional<std::string> ignored = query("_id.ne");
        const std::optional<std::string> allows = query("progress.AllowsFindProfileInSearch.eq");
        const std::optional<std::string> low = query("progress.RealRating.gte");
        const std::optional<std::string> high = query("progress.RealRating.lte");
        const std::optional<std::string> listed = query("_id.in");
        const std::vector<std::string> ids = Split(listed.value_or(""));
        const std::optional<int> lowest = Number(low);
        const std::optional<int> highest = Number(high);
        // A bound that was sent but is no number is an error. Without this check it would look
        // like a bound that was never sent and widen the search unnoticed.
        if ((low && !lowest) || (high && !highest)) {
            return BackendResponse{400, {}, "bad rating"};
        }
        // The pointers lead into Players. They hold because the lock is kept until the answer is
        // built and nothing here adds a player.
        std::vector<const Player*> found;
        for (const Player& player : Players) {
            // The conditions are joined by "and". The last one depends on no parameter: a player
            // without a single match is never found, not even by id. The flag for allowing
            // searches is compared as the exact text True or False.
            const bool matches = (!prefix || Lower(player.Nickname).starts_with(*prefix)) &&
                                 (!id || player.Id == *id) && (!ignored || player.Id != *ignored) &&
                                 (!listed || std::find(ids.begin(), ids.end(), player.Id) != ids.end()) &&
                                 (!allows || *allows == (player.AllowsFind ? "True" : "False")) &&
                                 (!lowest || player.RealRating >= *lowest) &&
                                 (!highest || player.RealRating <= *highest) && player.MatchNum >= 1;
            if (matches) {
                found.push_back(&player);
            }
        }
        // Any other sort field leaves the players in the order they were added. The sort is
        // stable, so equal ratings keep that order in both directions.
        if (query("sort") == "progress.RealRating") {
            const bool descending = query("orderBy") == "desc";
            std::stable_sort(found.begin(), found.end(), [descending](const Player* a, const Player* b) {
                return descending ? a->RealRating > b->RealRating : a->RealRating < b->RealRating;
            });
        }
        // Pages of `count` players, the first page 1; without a count, every match.
        std::size_t first = 0;
        std::size_t last = found.size();
        // With three matches and a count of 2, page 2 runs from 2 to 3 and holds one player; page
        // 3 starts at 3 and is empty, because both ends are cut to the number found. A missing,
        // unreadable or non-positive count gives every match, and a page below 1 becomes 1.
        if (const std::optional<int> count = Number(query("count")); count && *count > 0) {
            const int page = std::max(1, Number(query("page")).value_or(1));
            first = std::min(found.size(), static_cast<std::size_t>(page - 1) * static_cast<std::size_t>(*count));
            last = std::min(found.size(), first + static_cast<std::size_t>(*count));
        }
        Json list = Json::array();
        for (std::size_t index = first; index < last; ++index) {
            list.push_back(Envelope(*found[index]));
        }
        // Another player's accounts, without a directory of their own, leave the search to the one that has it.
        return Players.empty() ? PassOn(JsonAnswer(200, list)) : JsonAnswer(200, list);
    }
    static std::optional<int> Number(const std::optional<std::string>& text) {
        if (!text) {
            return std::nullopt;
        }
        int value = 0;
        // The whole text has to be a number that fits an int. "-5" is read; "", "12a", " 5", "+5"
        // and a value too large all give nothing, just as an absent parameter does.
        const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), value);
        return error == std::errc{} && end == text->data() + text->size() ? std::optional<int>(value) : std::nullopt;
    }

    BackendResponse FriendsOf(const BackendRequest& request) const {
        const std::vector<std::string> ids = Split(request.QueryParameter("facebookId").value_or(""));
        const std::vector<std::string> appleIds = Split(request.QueryParameter("appleId").value_or(""));
        const auto listed = [](const std::vector<std::string>& list, const std::string& id) {
            // A missing parameter splits into one empty part, which would match every friend who
            // has no id of that kind. Empty ids are therefore never looked up.
            return !id.empty() && std::find(list.begin(), list.end(), id) != list.end();
        };
        Json list = Json::array();
        for (const FacebookFriend& entry : Friends) {
            // A friend who matches by both ids is still listed once. The answer names the Facebook
            // id even when the Apple id made the match.
            if (listed(ids, entry.FacebookId) || listed(appleIds, entry.AppleId)) {
                list.push_back({{"compatibleProfile", true},
                                {"profile",
                                 {{"_id", entry.Id},
                                  {"version", 1},
                                  {"updatedAt", 1700000000},
                                  {"createdAt", 1700000000},
                                  {"progress", {{"UserId", entry.Id}, {"Nickname", entry.Nickname}}}}},
                                {"syncIds", {{"id", entry.Id}, {"facebookId", entry.FacebookId}}}});
            }
        }
        return JsonAnswer(200, list);
    }
};

AccountRoutes::AccountRoutes(TestBackend& backend, ProfileRoutes& profiles, bool takesRegistrations)
    : _state(std::make_shared<State>()) {
    _state->Backend = &backend;
    _state->Profiles = &profiles;
    // Every handler holds the state's lock.
    auto route = [&backend, weak = std::weak_ptr<State>(_state)](
                     std::string method, std::string path,
                     std::function<BackendResponse(State&, const BackendRequest&)> handler) {
        // The route holds the state through a weak pointer, so the handlers left with the backend
        // do not keep it alive once this object is gone.
        RouteToState<State>(backend, weak, std::move(method), std::move(path),
                            [handler = std::move(handler)](State& state, const BackendRequest& request) {
                                // The lock covers the whole handler, so a request sees the state
                                // either before or after another one, never halfway through.
                                std::lock_guard lock(state.Mutex);
                                return handler(state, request);
                            });
    };
    // Added first: the more specific paths below answer for their own.
    route("GET", "/profile/v1/*",
          [](State& state, const BackendRequest& request) { return state.OtherProfile(request); });
    route("POST", "/profile/v3/tokens",
          [](State& state, const BackendRequest& request) { return state.SignIn(request); });
    // Without this flag the registration path is left to others, but the public Register method
    // still works.
    if (takesRegistrations) {
        route("POST", "/profile/v2",
              [](State& state, const BackendRequest& request) { return state.Register(request); });
    }
    route("GET", "/profile/v2", [](State& state, const BackendRequest& request) { return state.Search(request); });
    route("POST", "/profile/v2/sync", [](State& state, const BackendRequest& request) { return state.Link(request); });
    route("GET", "/profile/v2/sync", [](State& state, const BackendRequest& request) {
        if (state.ForOtherPlayer(request)) {
            return PassOn({403, {}, ""});
        }
        std::string types;
        // Each type is followed by a comma, the last one too: "Device,Facebook,". No known token
        // gives an empty body.
        for (const std::string& type : state.KnownTypes) {
            types += type + ",";
        }
        return BackendResponse{200, {}, types};
    });
    route("POST", "/profile/v1/sync", [](State& state, const BackendRequest& request) {
        const Json ids = Json::parse(request.Body, nullptr, false);
        // Whose request it is comes first, so another player's is passed on even when its body
        // could not be read here.
        if (state.ForOtherPlayer(request)) {
            return PassOn({403, {}, ""});
        }
        if (!ids.is_object()) {
            return BackendResponse{400, {}, ""};
        }
        // The ids are merged: a name already stored gets the new value, and names not sent stay as
        // they were.
        for (const auto& [name, value] : ids.items()) {
            state.SyncIds[name] = value;
        }
        return BackendResponse{200, {}, ""};
    });
    route("DELETE", "/profile/v1/sync/*", [](State& state, const BackendRequest& request) {
        if (state.ForOtherPlayer(request)) {
            return PassOn({403, {}, ""});
        }
        // Erasing a name that is not stored does nothing and still answers 200. SyncIds is an
        // object from the start, which erasing by name requires.
        state.SyncIds.erase(PercentDecode(request.Path.substr(std::string("/profile/v1/sync/").size())));
        return BackendResponse{200, {}, ""};
    });
    route("GET", "/profile/v1/sync",
          [](State& state, const BackendRequest& request) { return state.FriendsOf(request); });
    route("GET", "/profile/v1/exists/*", [](State& state, const BackendRequest& request) {
        const std::string id = PercentDecode(request.Path.substr(std::string("/profile/v1/exists/").size()));
        // A different id is not denied outright: the false goes along with the request as it is
        // passed on, since an earlier route may know that account.
        return id == state.Profiles->UserId() ? JsonAnswer(200, true) : PassOn(JsonAnswer(200, false));
    });
    // Added after the user-id check: the more specific path answers.
    route("GET", "/profile/v1/exists/vendorId/*", [](State& state, const BackendRequest& request) {
        const std::string id = PercentDecode(request.Path.substr(std::string("/profile/v1/exists/vendorId/").size()));
        // The key is built in the form TokenKey gives a Device token, so a device counts as
        // existing once it was registered, linked or added by a test.
        return state.Known.contains("Device:" + id) ? JsonAnswer(200, true) : PassOn(JsonAnswer(200, false));
    });
}

AccountRoutes::~AccountRoutes() = default;

void AccountRoutes::AddKnownToken(const std::string& type, const std::string& credential) {
    std::lock_guard lock(_state->Mutex);
    // The type is not checked here. One that CredentialMember does not know would be listed among
    // the types but could never be used to sign in.
    _state->AddKnown(type + ":" + credential);
}

void AccountRoutes::AddOtherAccountToken(const std::string& type, const std::string& credential) {
    std::lock_guard lock(_state->Mutex);
    // Linking is where this set is consulted; a sign-in with such a token is treated like one with
    // any unknown token.
    _state->OtherAccounts.insert(type + ":" + credential);
}

std::vector<std::string> AccountRoutes::KnownTokenTypes() const {
    // The list is copied under the lock, so the caller's copy is not touched by requests that come
    // in later.
    std::lock_guard lock(_state->Mutex);
    return _state->KnownTypes;
}

std::string AccountRoutes::Session() const {
    std::lock_guard lock(_state->Mutex);
    // Empty until the first sign-in or registration has succeeded; afterwards the token of the
    // newest session, without the cookie's name.
    return _state->LastSession;
}

std::vector<std::string> AccountRoutes::Registrations() const {
    std::lock_guard lock(_state->Mutex);
    return _state->Registrations;
}

std::string AccountRoutes::SyncIds() const {
    std::lock_guard lock(_state->Mutex);
    return _state->SyncIds.dump();
}

void AccountRoutes::RefuseRegistration(int status) {
    std::lock_guard lock(_state->Mutex);
    // A second call before any registration replaces the waiting status; refusals do not add up.
    _state->RegistrationRefusal = status;
}

BackendResponse AccountRoutes::Register(const BackendRequest& request) {
    // Takes the lock itself, so it must not be called from within a handler, which holds it
    // already.
    std::lock_guard lock(_state->Mutex);
    return _state->Register(request);
}

void AccountRoutes::AddPlayer(Player player) {
    std::lock_guard lock(_state->Mutex);
    // The first player added also changes the search: from then on its answer is final, even when
    // nobody matches, and no longer passed on.
    _state->Players.push_back(std::move(player));
}

void AccountRoutes::AddFacebookFriend(FacebookFriend entry) {
    std::lock_guard lock(_state->Mutex);
    _state->Friends.push_back(std::move(entry));
}

} // namespace VT
