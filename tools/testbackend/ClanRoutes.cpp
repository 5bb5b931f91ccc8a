#include "testbackend/ClanRoutes.h"

#include "testbackend/ChatRoutes.h"
#include "testbackend/PlayerSockets.h"
#include "testbackend/StateRoutes.h"
#include "testbackend/TestBackend.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <map>
#include <mutex>
#include <string_view>

namespace VT {

using Json = nlohmann::ordered_json;

struct ClanRoutes::State {
    State(PlayerSockets& sockets, ChatRoutes& chats) : Sockets(sockets), Chats(chats) {}

    struct Member {
        std::string Id;
        std::string Role;
        std::int64_t JoinedAt = 0;
    };
    struct Clan {
        Json Info; // without its members
        std::vector<Member> Members;
    };

    PlayerSockets& Sockets;
    ChatRoutes& Chats;
    mutable std::mutex Lock;
    std::map<std::string, Clan> Clans;
    std::vector<std::string> Order;
    int NextId = 1;

    static std::int64_t Now() {
        return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    }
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
    static Json RecordOf(const Clan& clan) {
        return {{"Info", InfoOf(clan)}, {"JoinRequests", Json::array()}, {"HelpRequests", Json::array()}};
    }
    // Under the lock: the chat follows the membership, and every member hears of it.
    void Changed(const std::string& id, const std::string& leaver = {}) {
        const Clan& clan = Clans[id];
        std::vector<std::string> players;
        for (const Member& member : clan.Members) {
            players.push_back(member.Id);
        }
        Chats.SetMembers("clan", id, players);
        const std::string frame = Json{{"type", "ClanInfoUpdated"}, {"payload", {{"clanInfo", InfoOf(clan)}}}}.dump();
        for (const std::string& player : players) {
            Sockets.Push(player, frame);
        }
        if (!leaver.empty()) {
            Sockets.Push(leaver, Json{{"type", "ClanInfoUpdated"}, {"payload", Json::object()}}.dump());
        }
    }
};

namespace {

// The clan id of "/clan/v<n>/<id>[/member]", decoded; empty when the path is not of that shape.
std::string ClanIdOf(const std::string& path, bool member) {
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
    return rest.empty() || rest.find('/') != std::string_view::npos ? std::string() : PercentDecode(rest);
}

} // namespace

ClanRoutes::ClanRoutes(TestBackend& backend, PlayerSockets& sockets, ChatRoutes& chats)
    : _state(std::make_shared<State>(sockets, chats)) {
    std::weak_ptr<State> weak = _state;
    RouteToState<State>(backend, weak, "POST", "/clan/v2", [](State& state, const BackendRequest& request) {
        const Json body = Json::parse(request.Body, nullptr, false);
        if (!body.is_object() || !body.contains("owner") || !body["owner"].is_string() || !body.contains("name")) {
            return JsonReply(400);
        }
        const std::string owner = body["owner"].get<std::string>();
        if (request.Header("X-Profile-Id") != owner) {
            return JsonReply(403);
        }
        std::lock_guard lock(state.Lock);
        const std::string id = "clan-" + std::to_string(state.NextId++);
        State::Clan& clan = state.Clans[id];
        clan.Info = {{"_id", id},
                     {"createdAt", State::Now()},
                     {"name", body.value("name", "")},
                     {"country", body.value("country", "")},
                     {"description", body.value("description", "")},
                     {"owner", owner},
                     {"score", 0},
                     {"accessType", "PUBLIC"},
                     {"minLevel", 0}};
        clan.Members.push_back({owner, "DIRECTOR", State::Now()});
        state.Order.push_back(id);
        state.Changed(id);
        return JsonReply(200, State::InfoOf(clan).dump());
    });
    RouteToState<State>(backend, weak, "GET", "/clan/v1/*", [](State& state, const BackendRequest& request) {
        std::lock_guard lock(state.Lock);
        const auto clan = state.Clans.find(ClanIdOf(request.Path, false));
        return clan == state.Clans.end() ? JsonReply(404) : JsonReply(200, State::RecordOf(clan->second).dump());
    });
    RouteToState<State>(backend, weak, "PUT", "/clan/v2/*", [](State& state, const BackendRequest& request) {
        const Json body = Json::parse(request.Body, nullptr, false);
        if (!body.is_object() || !body.contains("playerId") || !body["playerId"].is_string()) {
            return JsonReply(400);
        }
        const std::string player = body["playerId"].get<std::string>();
        std::lock_guard lock(state.Lock);
        const std::string id = ClanIdOf(request.Path, true);
        const auto clan = state.Clans.find(id);
        if (clan == state.Clans.end()) {
            return JsonReply(200, Json{{"status", "CLAN_NOT_FOUND"}}.dump());
        }
        auto& members = clan->second.Members;
        if (std::none_of(members.begin(), members.end(), [&](const State::Member& m) { return m.Id == player; })) {
            members.push_back({player, "USUAL", State::Now()});
        }
        state.Changed(id);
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
        std::erase_if(clan->second.Members, [&](const State::Member& m) { return m.Id == *player; });
        state.Changed(id, *player);
        return JsonReply(200);
    });
}

ClanRoutes::~ClanRoutes() = default;

bool ClanRoutes::Join(const std::string& clanId, const std::string& player) {
    std::lock_guard lock(_state->Lock);
    const auto clan = _state->Clans.find(clanId);
    if (clan == _state->Clans.end()) {
        return false;
    }
    clan->second.Members.push_back({player, "USUAL", State::Now()});
    _state->Changed(clanId);
    return true;
}

std::vector<std::string> ClanRoutes::ClanIds() const {
    std::lock_guard lock(_state->Lock);
    return _state->Order;
}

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
