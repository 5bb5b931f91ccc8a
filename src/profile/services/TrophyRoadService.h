#pragma once

// The trophy road and its seasons: the backend's season events, the road rewards the player has reached,
// claimed or still has ahead (computed from the built-in road and the profile), the season end's rating
// rescale, and claiming a reward. It never writes the profile itself: changes are profile operations.

#include "backend/client/BackendServices.h"
#include "core/util/DateTime.h"
#include "data/backend/AsyncOperation.h"
#include "data/meta/TrophyRoadServerData.h"
#include "engine/reflect/HandlerList.h"
#include "profile/model/ServerEventModel.h"
#include "profile/services/TrophyRoadSeams.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace VT::Services {

using DataContainers::TrophyRoad::TrophyRoadRewardData;
using ServerEvents = std::vector<std::shared_ptr<ServerEventModel>>;

// Fills the registry's trophy road slot.
class TrophyRoadService : public VT::TrophyRoadService {
public:
    static constexpr const char* GET_EVENTS = "/events/v1/filter";

    // The season operations ask this service for their events while it lives.
    TrophyRoadService();
    // The subscriptions of Start outlive the service; they do nothing once it is gone.
    ~TrophyRoadService() override;

    Engine::Event<void(const RescaleMessageModel&)> SeasonEnded;
    Engine::Event<void()> SeasonStarted;
    Engine::Event<void(const TrophyRoadRewardData&)> OnAcquiredReward;
    Engine::Event<void(const TrophyRoadRewardData&)> OnUnlockedReward;

    // Subscribes to the inbox's pushed rescale messages and to the current profile's trophy road rating.
    void Start();
    // The start-up, polling every 50 ms: once the persistence manager exists, hooks
    // ReceivedRatingChangeHandler to its forced updates; once the current profile exists, runs Start. The
    // registry's service runs it from its creation.
    void StartWhenReady();
    // Before a forced profile update: once the server time runs, asks for the rescale messages and
    // discards the answer.
    void ReceivedRatingChangeHandler();
    bool IsReady() const;

    // Every event the backend announces; none on failure. The callback comes before the handle.
    std::shared_ptr<AsyncOperation<std::optional<ServerEvents>>>
    GetSeasonEvents(std::function<void(const std::optional<ServerEvents>&)> callback);
    // The enabled season-end event running at the date (start included, end excluded); null when none.
    // The handle completes before the callback gets (found, event).
    std::shared_ptr<AsyncOperation<std::shared_ptr<ServerEventModel>>>
    GetEvent(const DateTime& date, std::function<void(bool, std::shared_ptr<ServerEventModel>)> callback);
    // The event with the id; null when the backend has none or fails.
    std::shared_ptr<AsyncOperation<std::shared_ptr<ServerEventModel>>>
    GetEvent(std::int32_t id, std::function<void(bool, std::shared_ptr<ServerEventModel>)> callback);
    // The end of the season running now; none when no season runs (the handle always completes).
    std::shared_ptr<AsyncOperation<std::optional<DateTime>>> GetSeasonEndTimeUtc();

    // The current season's rewards, league by league, computed on each call.
    std::vector<TrophyRoadRewardData> GetAcquiredTrophies() const;
    std::vector<TrophyRoadRewardData> GetUnlockedTrophies() const;
    std::vector<TrophyRoadRewardData> GetUnlockedTrophies(std::int32_t rating) const;
    std::vector<TrophyRoadRewardData> GetLockedTrophies() const;

    // Claims the reward sitting at the rating through the gift acceptance; raises OnAcquiredReward on success.
    std::shared_ptr<AsyncOperation<bool>> AcquireTrophy(const TrophyRoadRewardData& reward, std::int32_t rewardRating,
                                                        std::function<void(bool)> callback);
    // Applies every rescale message of the inbox; true when there was one.
    std::shared_ptr<AsyncOperation<bool>> CheckRatingRescales();
    // Rank of the first rescale message (-1 without one); every fetched message is then deleted.
    std::shared_ptr<AsyncOperation<std::int32_t>> GetOldPlaceInTop();

    // Raises OnUnlockedReward for each reward the rise reaches.
    void TrophyRoadRatingChangedHandler(std::int32_t oldRating, std::int32_t newRating);
    // Runs the season update above the master-league bottom, raises the season's end and start and
    // deletes the message.
    void RescaleRatingHandler(const RescaleMessageModel& message);

private:
    std::shared_ptr<AsyncOperation<std::optional<ServerEvents>>>
    Fetch(const std::string& url, std::function<void(const std::optional<ServerEvents>&)> done);
    template <class Keep> std::vector<TrophyRoadRewardData> Rewards(Keep keep) const;

    class SeasonEventSource;

    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
    std::unique_ptr<SeasonEventSource> _seasonEvents;
};

void InstallTrophyRoadServiceFactory();

} // namespace VT::Services
