#pragma once

// How the reward services hand a claimed reward to the gift-accepting profile operation, which grants the
// items and records the claim (the login reward day, or the season reward rating). That operation comes
// with the inbox; until it is installed the stand-in reports every claim as failed, so nothing is ever
// counted as granted that was not.

#include "data/backend/AsyncOperation.h"
#include "data/messages/GiftData.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace VT::Services {

struct GiftClaim {
    std::vector<DataContainers::GiftData> Gifts;
    std::optional<std::int32_t> LoginRewardDayNumber;
    std::optional<std::int32_t> SeasonRewardRating;
};

class IGiftAcceptance {
public:
    virtual ~IGiftAcceptance() = default;
    // Runs the claim; onResult gets its outcome once. The handle is the operation's own.
    virtual std::shared_ptr<AsyncOperation<bool>> Accept(GiftClaim claim, std::function<void(bool)> onResult) = 0;
};

class GiftAcceptance {
public:
    // The one in use: the installed one, else the failing stand-in.
    static IGiftAcceptance& Current();
    // Null restores the stand-in.
    static void Install(std::shared_ptr<IGiftAcceptance> acceptance);
};

} // namespace VT::Services
