#pragma once

// What the trophy road needs from pieces around it: the inbox's rating rescale messages and the season
// update. The inbox is a stand-in until the inbox is built (its fetch fails and it deletes nothing); the
// season update runs the profile's season operation unless a test installs its own.

#include "engine/reflect/HandlerList.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace VT::Services {

// The inbox message the backend leaves when a season ends and ratings are rescaled.
struct RescaleMessageModel {
    std::optional<std::string> Id;
    std::string EventId;
    std::int64_t RealRating = 0;
    std::int64_t RescaledRating = 0;
    std::int32_t Rank = 0;
};

class IRescaleInbox {
public:
    virtual ~IRescaleInbox() = default;
    // The inbox's rescale messages, in order; failure gives none.
    virtual void FetchRescaleMessages(std::function<void(bool success, std::vector<RescaleMessageModel>)> done) = 0;
    virtual void DeleteMessages(const std::vector<std::string>& ids) = 0;
    // Rescale messages pushed while the player is online.
    virtual Engine::Event<void(const RescaleMessageModel&)>& OnDynamicRescaleMessageReceived() = 0;
};

// Runs the season update operation with the message and the reward rating.
class ISeasonUpdate {
public:
    virtual ~ISeasonUpdate() = default;
    virtual void Run(const RescaleMessageModel& message, std::int64_t rewardRating) = 0;
};

class TrophyRoadSeams {
public:
    static IRescaleInbox& Inbox();
    static ISeasonUpdate& SeasonUpdate();
    // Null restores the stand-in.
    static void InstallInbox(std::shared_ptr<IRescaleInbox> inbox);
    static void InstallSeasonUpdate(std::shared_ptr<ISeasonUpdate> update);
};

} // namespace VT::Services
