#pragma once

#include "backend/client/AService.h"
#include "data/backend/AsyncOperation.h"
#include "data/messages/ChatTypeHelper.h"
#include "engine/reflect/HandlerList.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace VT {

class ProfileModel;

class IPlayerService {
public:
    using PlayerStatusReceivedDelegate =
        Engine::Delegate<void(DataContainers::PlayerStatus status, const std::string& playerId)>;
    using StatusMap = std::map<std::string, DataContainers::PlayerStatus>;
    using PlayersStatusesCallback = std::function<void(bool success, const StatusMap& statuses)>;

    virtual ~IPlayerService() = default;
    virtual void AddOnPlayerStatusReceived(PlayerStatusReceivedDelegate handler) = 0;
    virtual void RemoveOnPlayerStatusReceived(const PlayerStatusReceivedDelegate& handler) = 0;
    virtual std::shared_ptr<AsyncOperation<StatusMap>> GetPlayerStatuses(const std::vector<std::string>& playerIds,
                                                                         PlayersStatusesCallback callback) = 0;
};

// The players' online statuses: reads and sets them on the backend, and turns the "playerStatus" and
// "findPlayersResult" pushes into events. Listens on the push handler that exists when it is made.
class PlayerService : public AService, public IPlayerService {
public:
    static constexpr std::string_view PLAYER_STATUS = "/statuses/v1/";

    PlayerService();
    ~PlayerService() override;

    Engine::Event<void(const std::vector<std::shared_ptr<ProfileModel>>& players)> OnPlayersFound;
    Engine::Event<void(DataContainers::PlayerStatus status, const std::string& playerId)> OnPlayerStatusReceived;
    Engine::Event<void(bool success, const StatusMap& statuses)> OnPlayersStatusesReceived;

    void AddOnPlayerStatusReceived(PlayerStatusReceivedDelegate handler) override;
    void RemoveOnPlayerStatusReceived(const PlayerStatusReceivedDelegate& handler) override;
    // GET "/statuses/v1/?_id.in=a,b": an unknown status text is Unknown.
    std::shared_ptr<AsyncOperation<StatusMap>> GetPlayerStatuses(const std::vector<std::string>& playerIds,
                                                                 PlayersStatusesCallback callback) override;
    // PUT "/statuses/v1/?id=..&status=..": Unknown is sent as an empty status.
    std::shared_ptr<AsyncOperation<bool>> SetPlayerStatus(const std::string& playerId,
                                                          DataContainers::PlayerStatus status,
                                                          std::function<void(bool success)> callback);

    // The push listeners (public for the push handler's delegates).
    void OnPlayerStatusFrame(const std::string& frame);
    void OnPlayersFoundFrame(const std::string& frame);

private:
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

} // namespace VT
