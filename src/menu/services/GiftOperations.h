#pragma once

// The profile operations that send friend gifts, accept gifts and rewards, and keep the friend-gift
// counters, with the gift acceptance the reward services claim through.

#include "core/util/DateTime.h"
#include "data/meta/FriendGiftBalanceData.h"
#include "profile/operations/AUpdateProfileOperation.h"
#include "profile/services/GiftAcceptance.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace VT::Requests {

// The inventory unlock a gifted skin goes through; set by the client's assembly. Without one a skin in a
// gift fails the acceptance (logged), so nothing is counted as granted that was not.
class GiftSteps {
public:
    using SkinUnlock = std::function<std::shared_ptr<AUpdateProfileOperation>(const std::string& itemId)>;
    static void SetSkinUnlock(SkinUnlock make) { _skinUnlock = std::move(make); }
    static std::shared_ptr<AUpdateProfileOperation> UnlockSkin(const std::string& itemId);

private:
    static SkinUnlock _skinUnlock;
};

// Records a gift sent to one friend and posts it to the friend's inbox; a failed post drops the counters.
class PlayerSendFriendGiftRequest : public AUpdateProfileOperation {
public:
    std::string Receiver;
    std::int32_t Count = 0;
    // Days from the server's date.
    float ExpirationDate = 3.0F;
    std::optional<DateTime> OverwriteExpirationDate;
    std::function<void(bool success)> OnResult;

    std::optional<std::vector<std::string>> Fields() const override;
    std::optional<Engine::Task<>> UpdateProfile(DataContainers::ProfileData& rod, UpdateComplete onComplete) override;
    void OnOperationComplete(bool success) override;

protected:
    Engine::Task<> Run(DataContainers::ProfileData& rod, std::vector<std::string> receivers, UpdateComplete onComplete);
};

// The same for several friends at once, in one post.
class PlayerSendFriendGiftsRequest : public PlayerSendFriendGiftRequest {
public:
    std::vector<std::string> Receivers;

    std::optional<Engine::Task<>> UpdateProfile(DataContainers::ProfileData& rod, UpdateComplete onComplete) override;
};

// Grants a gift's items (cards, currencies, chests, avatars, skins) and records a login reward day or a
// season reward rating; any grant that fails drops the whole acceptance.
class PlayerAcceptGift : public AUpdateProfileOperation {
public:
    DataContainers::FriendGiftBalanceData GiftBalanceData;
    bool FriendGift = false;
    std::string SenderId;
    std::optional<std::int32_t> SeasonRewardRating;
    std::optional<std::int32_t> LoginRewardDayNumber;
    std::function<void(bool success)> OnResult;

    std::optional<Engine::Task<>> UpdateProfile(DataContainers::ProfileData& rod, UpdateComplete onComplete) override;
    void OnOperationComplete(bool success) override;

private:
    Engine::Task<> Run(DataContainers::ProfileData& rod, UpdateComplete onComplete);
};

// Several senders' friend gifts at once: only the currencies count.
class PlayerAcceptFriendsGifts : public AUpdateProfileOperation {
public:
    DataContainers::FriendGiftBalanceData GiftBalanceData;
    std::vector<std::string> SenderIds;
    std::function<void(bool success)> OnResult;

    std::optional<Engine::Task<>> UpdateProfile(DataContainers::ProfileData& rod, UpdateComplete onComplete) override;
    void OnOperationComplete(bool success) override;

private:
    Engine::Task<> Run(DataContainers::ProfileData& rod, UpdateComplete onComplete);
};

// The daily reset of friend gifts: the sent list cleared, the next reset tomorrow, the history shifted.
class PlayerResetFriendGiftCooldownRequest : public AUpdateProfileOperation {
public:
    std::int32_t DaysPast = 1;
    std::function<void()> OnSuccess;

    std::optional<std::vector<std::string>> Fields() const override;
    std::optional<Engine::Task<>> UpdateProfile(DataContainers::ProfileData& rod, UpdateComplete onComplete) override;
    void OnOperationComplete(bool success) override;
};

// The profile upgrade from the weekly gift counter to the seven-day history.
class PlayerUpdateWeeklyGiftsStats : public AUpdateProfileOperation {
public:
    std::optional<std::string> SenderType() const override { return FullClassName(); }
    std::optional<Engine::Task<>> UpdateProfile(DataContainers::ProfileData& rod, UpdateComplete onComplete) override;
};

// The reward services' claims run as gift acceptances.
class GiftAcceptanceOperation final : public Services::IGiftAcceptance {
public:
    std::shared_ptr<AsyncOperation<bool>> Accept(Services::GiftClaim claim,
                                                 std::function<void(bool)> onResult) override;
};

// The server's date when it is known, else the device's: a date of year 1 would expire or reset at once.
DateTime GiftDateToday();

} // namespace VT::Requests
