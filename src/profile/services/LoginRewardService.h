#pragma once

// The login reward campaign: after the first tutorial a new player can claim one reward per day of
// logging in, for a limited number of days. Its progress lives in the profile; every change is a profile
// operation.

#include "backend/client/BackendServices.h"
#include "core/util/DateTime.h"
#include "data/backend/AsyncOperation.h"
#include "data/meta/LoginRewardServerData.h"
#include "engine/reflect/HandlerList.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace VT {
class IPlayerClientDataAdapter;
}

namespace VT::Services {

using DataContainers::LoginReward::ILoginRewardData;
using DataContainers::LoginReward::LoginRewardState;

class ILoginRewardService {
public:
    using RewardAcquired = Engine::Event<void(const std::string& itemId, std::int32_t dayNumber)>;
    using RewardStatus = std::pair<std::shared_ptr<const ILoginRewardData>, LoginRewardState>;

    virtual ~ILoginRewardService() = default;
    virtual bool IsReady() const = 0;
    virtual bool IsCampaignStarted() const = 0;
    virtual bool IsCampaignOn() const = 0;
    virtual RewardAcquired& OnRewardAcquired() = 0;
    virtual bool IsCampaignEnded() const = 0;
    virtual std::shared_ptr<AsyncOperation<bool>> AcquireReward(std::shared_ptr<const ILoginRewardData> reward,
                                                                std::int32_t dayNumber,
                                                                std::function<void(bool)> callback) = 0;
    virtual bool IsNewLoginRewardDay() const = 0;
    virtual std::shared_ptr<AsyncOperation<bool>> RegisterNewLoginRewardDay(std::function<void(bool)> callback) = 0;
    virtual std::vector<RewardStatus> GetRewardsStatus() const = 0;
    virtual std::optional<TimeSpan> GetCampaignRemainingTime() const = 0;
    virtual void Inject(std::shared_ptr<IPlayerClientDataAdapter> adapter) = 0;
};

// Fills the registry's login reward slot.
class LoginRewardService : public VT::LoginRewardService, public ILoginRewardService {
public:
    // The tutorial big state from which the campaign can start.
    static constexpr std::int32_t RequiredTutorialStep = 2;

    bool IsReady() const override;
    // The tutorial is far enough and has a finishing date.
    bool IsCampaignStarted() const override;
    bool IsCampaignOn() const override;
    RewardAcquired& OnRewardAcquired() override { return _onRewardAcquired; }
    // The remaining time is negative.
    bool IsCampaignEnded() const override;
    // Claims the reward through the gift acceptance; raises OnRewardAcquired for an avatar or skin.
    std::shared_ptr<AsyncOperation<bool>> AcquireReward(std::shared_ptr<const ILoginRewardData> reward,
                                                        std::int32_t dayNumber,
                                                        std::function<void(bool)> callback) override;
    // The date of now is on or after the day after the last registered day.
    bool IsNewLoginRewardDay() const override;
    // Registers a new day of a running campaign; false at once otherwise.
    std::shared_ptr<AsyncOperation<bool>> RegisterNewLoginRewardDay(std::function<void(bool)> callback) override;
    // Each reward: Acquired up to the claimed day, Unlocked up to the unlocked day, Locked after.
    std::vector<RewardStatus> GetRewardsStatus() const override;
    // The finishing date plus the campaign's days minus now; none before the campaign started.
    std::optional<TimeSpan> GetCampaignRemainingTime() const override;
    void Inject(std::shared_ptr<IPlayerClientDataAdapter> adapter) override;

private:
    void Log(const std::string& text) const;

    RewardAcquired _onRewardAcquired;
    bool _writeLogs = false;
};

void InstallLoginRewardServiceFactory();

} // namespace VT::Services
