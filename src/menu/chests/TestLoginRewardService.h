#pragma once

// A login reward service that needs neither backend nor profile: every day list it gives is a new random
// seven-day campaign drawn from the game data, with a random number of days already claimed. For trying the
// login reward window out; nothing binds it.

#include "profile/services/LoginRewardService.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace VT::MainMenu::LoginRewards {

using DataContainers::LoginReward::ILoginRewardData;
using DataContainers::LoginReward::LoginRewardState;

class TestLoginRewardService final : public Services::ILoginRewardService {
public:
    static constexpr std::size_t Days = 7;
    // How many of each of the cards, skins and avatars are drawn as candidates.
    static constexpr std::size_t DrawnPerKind = 10;
    using SeedSource = std::function<std::uint32_t()>;

    // The clock's current millisecond, 0 to 999.
    static std::uint32_t CurrentMillisecond();
    explicit TestLoginRewardService(SeedSource seed = CurrentMillisecond) : _seed(std::move(seed)) {}

    bool IsReady() const override { return true; }
    bool IsCampaignStarted() const override { return true; }
    bool IsCampaignOn() const override { return true; }
    RewardAcquired& OnRewardAcquired() override { return _onRewardAcquired; }
    bool IsCampaignEnded() const override { return false; }
    // Succeeds at once, claiming nothing.
    std::shared_ptr<AsyncOperation<bool>> AcquireReward(std::shared_ptr<const ILoginRewardData> reward,
                                                        std::int32_t dayNumber,
                                                        std::function<void(bool)> callback) override;
    bool IsNewLoginRewardDay() const override { return true; }
    std::shared_ptr<AsyncOperation<bool>> RegisterNewLoginRewardDay(std::function<void(bool)>) override {
        return nullptr;
    }
    // A new draw on every call, from a generator seeded by the seed source.
    std::vector<RewardStatus> GetRewardsStatus() const override;
    std::optional<TimeSpan> GetCampaignRemainingTime() const override { return std::nullopt; }
    void Inject(std::shared_ptr<IPlayerClientDataAdapter>) override {}

private:
    SeedSource _seed;
    RewardAcquired _onRewardAcquired;
};

} // namespace VT::MainMenu::LoginRewards
