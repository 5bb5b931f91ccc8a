#pragma once

#include "match/session/SessionServices.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace VT::MatchScene {

// The configured backend as the server reaches it: its HTTPS client, base address and the server's key.
struct BackendConnection;

// A dedicated server with a backend configured (the backend's host in VT_BACKEND_HOST, the server's key in
// VT_SERVER_KEY) hands its final results to the backend, which builds the match's report from them: a POST of
// {"port": the server's port, "results": the results} to "/match/v1/results", authenticated by the key
// in "X-Server-Key". Roots: the file VT_ROOT_STORE names, else the built-in store. Without both settings
// nothing is installed and nothing leaves the server.
struct BackendMatchResults {
    static constexpr std::string_view ResultsPath = "/match/v1/results";
    static constexpr std::string_view KeyHeader = "X-Server-Key";
    static constexpr const char* KeySetting = "VT_SERVER_KEY";

    // Installs the sender for the current world when the settings are there; true when it did.
    static bool Install();
    // The server's profiles from that backend under the same settings; none without them.
    static std::shared_ptr<IMatchBackend> MakeProfiles();
};

// The players' stored profiles, as a configured backend holds them, for a dedicated server: one GET of
// "/profile/v1?ids=<id>" per player with the server's key, all answered before the callback. Player statuses are
// not kept there: every player reads as offline and status changes are dropped.
class BackendMatchProfiles final : public IMatchBackend, public std::enable_shared_from_this<BackendMatchProfiles> {
public:
    explicit BackendMatchProfiles(std::shared_ptr<BackendConnection> connection);

    void GetBattleProfiles(std::vector<std::string> userIds, ProfilesCallback callback) override;
    void GetProfiles(std::vector<std::string> userIds, ProfilesCallback callback) override;
    void GetPlayerStatuses(std::vector<std::string> userIds, StatusesCallback callback) override;
    void SetPlayerStatus(const std::string&, PlayerStatus) override {}

private:
    std::shared_ptr<BackendConnection> _connection;
};

} // namespace VT::MatchScene
