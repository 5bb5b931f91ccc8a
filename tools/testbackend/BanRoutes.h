#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace VT {

class TestBackend;

// The backend's bans on a started test backend, by the banned player's id:
//   any request under "/profile/" that names a player banned from "profile" in "X-Profile-Id" is refused with 403
//   and the ban's code in "X-Ban-Id" (routes of the profile side added after these are not refused)
//   GET /blacklist/v1/history/{id}  the ban's record, {"code", "services", "expires" (Unix ms; absent for a ban
//                                   without end)}, by its code or by the banned player's id; 404 for none
// Thread-safe.
class BanRoutes {
public:
    struct Ban {
        std::string Code;
        // The services it covers, as the backend names them ("profile", "chat").
        std::vector<std::string> Services;
        std::optional<std::int64_t> ExpiresUnixMs;
    };

    explicit BanRoutes(TestBackend& backend);
    ~BanRoutes();
    BanRoutes(const BanRoutes&) = delete;
    BanRoutes& operator=(const BanRoutes&) = delete;

    // Bans the player (a later ban replaces an earlier one).
    void Impose(const std::string& userId, Ban ban);
    void Lift(const std::string& userId);

private:
    struct State;
    std::shared_ptr<State> _state;
};

} // namespace VT
