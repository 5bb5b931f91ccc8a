#pragma once

// Friend gifts, a small present of gold a player sends each friend once a day: the sender with its daily
// cooldown and the reset at midnight, the receiver that claims a pushed gift at once, and the server gifts
// (global ones for everyone, targeted ones in the support inbox) that the gift window grants.

#include "core/lifetime/MonoSingleton.h"
#include "core/lifetime/ResettableMonoSingleton.h"
#include "core/util/DateTime.h"
#include "data/adapter/IRegistryDataAdapter.h"
#include "engine/di/Inject.h"
#include "engine/reflect/HandlerList.h"
#include "engine/tasks/Task.h"
#include "menu/friends/FriendServices.h"
#include "profile/facade/PlayerClientDataAdapter.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace VT {
class ProfileModel;
namespace DataContainers {
class FriendGiftBalanceData;
}
namespace Models {
class GlobalGiftModel;
}
} // namespace VT

namespace VT::MainMenu::Friend {

using OnGiftSentDelegate = void(const std::string& receiverId, std::int32_t giftSize);

class IFriendGiftSender {
public:
    virtual ~IFriendGiftSender() = default;
    virtual Engine::Event<OnGiftSentDelegate>& OnGiftSendingStarted() = 0;
    virtual Engine::Event<OnGiftSentDelegate>& OnGiftSendingSucceeded() = 0;
    virtual Engine::Event<OnGiftSentDelegate>& OnGiftSendingFailed() = 0;
    virtual Engine::Event<void()>& OnGiftIsInCooldown() = 0;
    virtual Engine::Event<void()>& OnGiftCooldownReseted() = 0;
    // The gift posted at `createdAt` (server UTC) has expired.
    virtual bool IsGiftExpired(const DateTime& createdAt) const = 0;
    virtual void Send(const std::string& receiverId, std::function<void(std::int32_t)> onSendStarted) = 0;
    // The friends gifted today leave `receiverIds`, the caller's own list.
    virtual void Send(std::vector<std::string>& receiverIds, std::function<void(bool)> onSent) = 0;
};

// The gift lifetime a developer sets while the profile's cheats are on.
class FriendGiftSenderCheat : public MonoSingleton<FriendGiftSenderCheat> {
public:
    // Minutes.
    float _giftTtl = 2.0F;

    float GiftTtl() const { return _giftTtl; }
    // Bound in developer scenes; gifts of a short life come from the lifetime alone.
    void CheatAddShortLifeGift() {}
};

class FriendGiftSender : public ResettableMonoSingleton<FriendGiftSender>,
                         public IFriendGiftSender,
                         public Engine::IInjectable {
    VT_INJECTABLE(FriendGiftSender);

public:
    float _cooldownCheckDelay = 5.0F;
    float _giftExpirationDays = 3.0F;

    void Construct(IRegistryDataAdapter& registryDataAdapter) { _registryDataAdapter = &registryDataAdapter; }

    float GiftExpirationDays() const { return _giftExpirationDays; }
    const DateTime& NextMidnight() const { return _nextMidnight; }
    bool IsRequestRunning(const std::string& receiverId) const { return _isRequestRunning.contains(receiverId); }

    Engine::Event<OnGiftSentDelegate>& OnGiftSendingStarted() override { return _onGiftSendingStarted; }
    Engine::Event<OnGiftSentDelegate>& OnGiftSendingSucceeded() override { return _onGiftSendingSucceeded; }
    Engine::Event<OnGiftSentDelegate>& OnGiftSendingFailed() override { return _onGiftSendingFailed; }
    Engine::Event<void()>& OnGiftIsInCooldown() override { return _onGiftIsInCooldown; }
    Engine::Event<void()>& OnGiftCooldownReseted() override { return _onGiftCooldownReseted; }
    bool IsGiftExpired(const DateTime& createdAt) const override;
    // Past the days since `createdAt` by the server's clock, or past the developer's minutes with cheats on.
    static bool IsGiftExpired(const DateTime& createdAt, float expirationDays);
    void Send(const std::string& receiverId, std::function<void(std::int32_t)> onSendStarted) override;
    void Send(std::vector<std::string>& receiverIds, std::function<void(bool)> onSent) override;

    // The first gift entry's count; none (logged) without a balance or entries.
    std::optional<std::int32_t> GiftSize();
    // Whole days since the reset time plus one when it has passed by `now`, else none.
    static std::optional<std::int32_t> SkippedDays(const DateTime& resetTime, const DateTime& now);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Task<> Begin();
    Engine::Task<> CheckLoop();
    Engine::Task<> NextMidnightTask();
    void Check(const std::shared_ptr<ProfileModel>& profile, const DateTime& now);

    IRegistryDataAdapter* _registryDataAdapter = nullptr;
    DateTime _nextMidnight;
    std::set<std::string> _isRequestRunning;
    // One reset goes out at a time: the passed midnight shifts the history once.
    bool _resetInFlight = false;
    Engine::Event<OnGiftSentDelegate> _onGiftSendingStarted;
    Engine::Event<OnGiftSentDelegate> _onGiftSendingSucceeded;
    Engine::Event<OnGiftSentDelegate> _onGiftSendingFailed;
    Engine::Event<void()> _onGiftIsInCooldown;
    Engine::Event<void()> _onGiftCooldownReseted;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

// Claims every friend gift pushed while the menu runs: deletes its message, then grants the player's own
// friend gift balance.
class FriendGiftReciever : public MonoSingleton<FriendGiftReciever>, public Engine::IInjectable {
    VT_INJECTABLE(FriendGiftReciever);

public:
    using OnFriendGiftDelegate = void(const DataContainers::FriendGiftBalanceData& giftsClientData,
                                      const ShortProfile& profile);

    void Construct(IInboxService& inboxService, IProfileService& profileService,
                   IPlayerClientDataAdapter& playerClientDataAdapter, IRegistryDataAdapter& registryDataAdapter);

    Engine::Event<OnFriendGiftDelegate> OnFriendGiftAccepted;
    Engine::Event<OnFriendGiftDelegate> OnFriendGiftReceived;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Task<> Begin();
    void FriendGiftReceived(const Models::MessageModel& message);

    IInboxService* _inboxService = nullptr;
    IProfileService* _profileService = nullptr;
    IPlayerClientDataAdapter* _playerClientDataAdapter = nullptr;
    IRegistryDataAdapter* _registryDataAdapter = nullptr;
    bool _subscribed = false;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

enum class GiftType : std::int32_t { Global = 0, Target = 1 };

// The server gifts: asked for at the menu's start-up, each reported for the gift window, and deleted once
// the window has granted it.
class GiftsManagerModel : public ResettableMonoSingleton<GiftsManagerModel>, public Engine::IInjectable {
    VT_INJECTABLE(GiftsManagerModel);

public:
    void Construct(IGlobalGiftService& globalGiftService, IInboxService& inboxService);

    Engine::Event<void(const Models::GlobalGiftModel&)> OnResponseGlobalGift;
    Engine::Event<void(bool success, const std::string& giftId)> OnGlobalGiftDeleted;
    Engine::Event<void(const Models::GiftMessageModel&)> OnResponseTargetGift;

    void CheckGlobalGifts();
    void CheckTargetGifts();
    void AcceptGift(GiftType giftType, const std::string& giftId);

    // The user id stored on the device, as the global gifts' "deviceData" carries it.
    static std::string DeviceData();

protected:
    void OnDestroy() override;

private:
    void SupportGiftReceived(const Models::GiftMessageModel& message);

    IGlobalGiftService* _globalGiftService = nullptr;
    IInboxService* _inboxService = nullptr;
    int _supportSubscriptions = 0;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

} // namespace VT::MainMenu::Friend
