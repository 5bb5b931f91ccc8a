/*
 * Turns away banned players' profile requests and answers look-ups of ban records, both from one
 * map of bans. Impose and Lift change that map while the route handlers read it, so each of them
 * takes the mutex first. The two look-ups in State take no lock themselves and return pointers
 * into the map, which stay good only while the caller still holds it. The handlers are registered
 * with a weak pointer, which does not by itself keep the state alive.
 */
#include "testbackend/BanRoutes.h"

#include "engine/text/Ascii.h"
#include "testbackend/StateRoutes.h"
#include "testbackend/TestBackend.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>
#include <mutex>
#include <string_view>
#include <utility>

namespace VT {

struct BanRoutes::State {
    mutable std::mutex Mutex;
    std::map<std::string, Ban> Bans; // by the banned player's id

    // The ban under its code or its player's id.
    const Ban* Find(const std::string& id) const {
        // A player id wins over a code, so an id that equals another player's ban code still finds
        // that player's own ban.
        if (const auto found = Bans.find(id); found != Bans.end()) {
            return &found->second;
        }
        // Codes are not indexed or checked for duplicates; if two bans share one, the ban of the
        // player whose id sorts first is returned.
        for (const auto& [player, ban] : Bans) {
            if (ban.Code == id) {
                return &ban;
            }
        }
        return nullptr;
    }
    // Takes a player id only, not a code, and compares services without regard to case: a ban
    // listing "Profile" covers "profile", one listing just "chat" gives null.
    const Ban* BannedFrom(const std::string& userId, std::string_view service) const {
        const auto found = Bans.find(userId);
        if (found == Bans.end()) {
            return nullptr;
        }
        const std::vector<std::string>& services = found->second.Services;
        const bool covered = std::any_of(services.begin(), services.end(), [service](const std::string& listed) {
            return Engine::EqualsIgnoreCase(listed, service);
        });
        return covered ? &found->second : nullptr;
    }
};

BanRoutes::BanRoutes(TestBackend& backend) : _state(std::make_shared<State>()) {
    const std::weak_ptr<State> weak = _state;
    RouteToState<State>(backend, weak, "*", "/profile/*", [](State& state, const BackendRequest& request) {
        std::lock_guard lock(state.Mutex);
        const std::optional<std::string> player = request.Header("X-Profile-Id");
        // A request without the header counts as not banned and is passed on.
        const Ban* ban = player ? state.BannedFrom(*player, "profile") : nullptr;
        if (!ban) {
            return PassOn({404, {}, ""});
        }
        return BackendResponse{403, {{"X-Ban-Id", ban->Code}}, ""};
    });
    RouteToState<State>(backend, weak, "GET", "/blacklist/v1/history/*",
                        [](State& state, const BackendRequest& request) {
                            std::lock_guard lock(state.Mutex);
                            const std::string id =
                                PercentDecode(request.Path.substr(std::string_view("/blacklist/v1/history/").size()));
                            const Ban* ban = state.Find(id);
                            if (!ban) {
                                return JsonReply(404, R"({"error": "no such ban"})");
                            }
                            nlohmann::ordered_json record = {{"code", ban->Code}, {"services", ban->Services}};
                            if (ban->ExpiresUnixMs) {
                                record["expires"] = *ban->ExpiresUnixMs;
                            }
                            return JsonReply(200, record.dump());
                        });
}

BanRoutes::~BanRoutes() = default;

void BanRoutes::Impose(const std::string& userId, Ban ban) {
    std::lock_guard lock(_state->Mutex);
    _state->Bans[userId] = std::move(ban);
}

void BanRoutes::Lift(const std::string& userId) {
    std::lock_guard lock(_state->Mutex);
    _state->Bans.erase(userId);
}

} // namespace VT
