#pragma once

#include "match/session/SessionServices.h"

namespace VT::MatchScene {

// A match server's backend where no profile service is configured (a local server): every player is
// known by its user id with the default profile, and statuses are not kept. On a local host the device's
// own player is known by the profile it plays with, its chosen skins among it.
class OfflineMatchBackend final : public IMatchBackend {
public:
    explicit OfflineMatchBackend(bool knowsDevicePlayer = false) : _knowsDevicePlayer(knowsDevicePlayer) {}

    void GetBattleProfiles(std::vector<std::string> userIds, ProfilesCallback callback) override;
    void GetProfiles(std::vector<std::string> userIds, ProfilesCallback callback) override;
    void GetPlayerStatuses(std::vector<std::string> userIds, StatusesCallback callback) override;
    void SetPlayerStatus(const std::string&, PlayerStatus) override {}

    // The answer of a backend that keeps no statuses: every player offline.
    static void AnswerAllOffline(const std::vector<std::string>& userIds, const StatusesCallback& callback);

private:
    bool _knowsDevicePlayer;
};

} // namespace VT::MatchScene
