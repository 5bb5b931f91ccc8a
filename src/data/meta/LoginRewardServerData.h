#pragma once

// The login reward campaign: one reward per day from the day the player finished the tutorial.

#include "data/profile/RecordView.h"
#include "engine/json/DataAsset.h"
#include "engine/reflect/Reflect.h"

#include <cstdint>
#include <string>
#include <vector>

namespace VT::DataContainers::LoginReward {

enum class LoginRewardState : std::int32_t { Locked = 0, Unlocked = 1, Acquired = 2 };
VT_ENUM(LoginRewardState, Locked, Unlocked, Acquired);

class ILoginRewardData {
public:
    virtual ~ILoginRewardData() = default;
    VT_VIEW(std::int32_t, Amount);
    VT_VIEW(const std::string&, Id);
};

class LoginRewardData : public ILoginRewardData {
    VT_REFLECTABLE(LoginRewardData);

public:
    // The card, chest, currency, skin or avatar given.
    std::string Id;
    std::int32_t Amount = 1;

    VT_VIEW_OF(Amount)
    VT_VIEW_OF(Id)
};

class ILoginRewardServerData {
public:
    virtual ~ILoginRewardServerData() = default;
    virtual const NullableList<LoginRewardData>& GetRewards() const = 0;
    virtual void SetRewards(NullableList<LoginRewardData> rewards) = 0;
};

class LoginRewardServerData : public Engine::DataAsset, public ILoginRewardServerData {
    VT_REFLECTABLE(LoginRewardServerData);

public:
    // Days the campaign runs.
    std::int32_t ActionLengthDays = 10;
    // One per campaign day, in order.
    NullableList<LoginRewardData> Rewards;

    const NullableList<LoginRewardData>& GetRewards() const override { return Rewards; }
    void SetRewards(NullableList<LoginRewardData> rewards) override { Rewards = std::move(rewards); }
};

} // namespace VT::DataContainers::LoginReward
