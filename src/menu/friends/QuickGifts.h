/*
 * Declares the chain from inbox to feed row, with interfaces between the parts so that the model
 * and the view can be replaced separately. The handler and the fetch presenter do not know each
 * other: both listen to the manager model, which is how a claim or an expiry found in one row
 * reaches the list behind the feed. Construct supplies the collaborators and subscribes to them,
 * and OnDestroy undoes the subscriptions. The services answer through callbacks, so the model and
 * the handler each carry a shared flag telling a late answer whether its owner still exists.
 */
#pragma once

// Quick gifts received from friends: listed from the inbox with their senders, told apart when expired, and
// claimed one or many at once (the inbox message deleted, then the player's own gift balance granted); the
// feed's source of gift items and the gift block of a feed row, with the coins flying in once granted. Also
// the relay of the friend gift sender's events for the collect-all button.

#include "app/TelemetryInterfaces.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/di/Inject.h"
#include "engine/reflect/HandlerList.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/TaskScheduler.h"
#include "menu/friends/ActivityFeed.h"
#include "menu/friends/ActivityFeedList.h"
#include "menu/friends/ConnectionRegain.h"
#include "menu/friends/FriendGifts.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Engine {
class Button;
class Text;
class Transform;
} // namespace Engine

namespace VT {
class EnvironmentSingleton;
class Telemetry;
class TimeSpanTextView;
template <class T> class Singleton;
} // namespace VT

namespace VT::MainMenu::Friend {

using GiftMessages = std::vector<GiftMessage>;
using GiftSending = void(const std::string& receiverId, std::int32_t amount);
using GiftSent = void(bool success, const std::string& receiverId, std::int32_t amount);

// Flies five gold coins from the point to the gold counter, the k-th landing setting the counter to initial plus
// amount x k / 5; nothing without the menu's flying currency.
void FlyGiftCoins(const Engine::Transform& from, std::int32_t initialAmount, std::int32_t amount);

// What rows, the feed source and other gift controls share. Results come by callback for the
// caller and by event for everyone else, so a control can follow claims and sendings it did not
// start.
class IQuickGiftManagerModel {
public:
    virtual ~IQuickGiftManagerModel() = default;
    virtual Engine::Event<void(const GiftMessage&)>& OnGiftExpired() = 0;
    // Raised once per gift, also within a batch, and before the outcome is known; a claim that
    // started need not end in OnGiftsClaimed.
    virtual Engine::Event<void(const GiftMessage&)>& OnGiftClaimStarted() = 0;
    // Raised only after the grant has been confirmed; a single claim arrives as a list of one.
    virtual Engine::Event<void(const GiftMessages&)>& OnGiftsClaimed() = 0;
    virtual Engine::Event<GiftSending>& OnGiftSendingStarted() = 0;
    virtual Engine::Event<GiftSent>& OnGiftSendingCompleted() = 0;
    virtual Engine::Event<void()>& OnGiftSendCooldownReset() = 0;
    virtual void GetGifts(std::function<void(const GiftMessages&)> onComplete) = 0;
    virtual void GetGiftsSenders(const GiftMessages& gifts, std::function<void(const ShortProfiles&)> onComplete) = 0;
    // Both overloads change the list passed in. This one returns the number removed, the other the
    // removed items themselves, which the feed needs for its report.
    virtual std::int32_t RemoveExpiredGifts(GiftMessages& gifts) = 0;
    virtual ActivityItems RemoveExpiredGifts(ActivityItems& items) = 0;
    // Raises OnGiftExpired when the answer is true, so calling it can change the feed.
    virtual bool IsGiftExpired(const GiftMessage& gift) = 0;
    // Both callbacks may be empty. Neither is called when the claim fails, so a caller cannot take
    // silence for success.
    virtual void AcceptGift(const GiftMessage& gift, std::function<void()> onAcceptStarted,
                            std::function<void()> onAccepted) = 0;
    virtual void AcceptGifts(const GiftMessages& gifts, std::function<void()> onAcceptStarted,
                             std::function<void()> onAccepted) = 0;
    // The list is passed as a mutable reference, so callers should not count on it being unchanged
    // afterwards.
    virtual void SendGifts(std::vector<std::string>& receivers, std::function<void(bool)> onCompleted) = 0;
    virtual const std::vector<std::string>& GetCurrentGiftReceivers() const = 0;
};

// Holds no gift list of its own: gifts are fetched or passed in on each call, and the only state
// kept is the receivers of sendings under way.
class QuickGiftManagerModel : public Engine::MonoBehaviour, public IQuickGiftManagerModel, public Engine::IInjectable {
    VT_INJECTABLE(QuickGiftManagerModel);

public:
    void Construct(IInboxService& inboxService, IProfileService& profileService, IFriendGiftSender& friendGiftSender,
                   IPlayerClientDataAdapter& playerClientDataAdapter, IRegistryDataAdapter& registryDataAdapter);

    Engine::Event<void(const GiftMessage&)>& OnGiftExpired() override { return _onGiftExpired; }
    Engine::Event<void(const GiftMessage&)>& OnGiftClaimStarted() override { return _onGiftClaimStarted; }
    Engine::Event<void(const GiftMessages&)>& OnGiftsClaimed() override { return _onGiftsClaimed; }
    Engine::Event<GiftSending>& OnGiftSendingStarted() override { return _onGiftSendingStarted; }
    Engine::Event<GiftSent>& OnGiftSendingCompleted() override { return _onGiftSendingCompleted; }
    Engine::Event<void()>& OnGiftSendCooldownReset() override { return _onGiftSendCooldownReset; }
    void GetGifts(std::function<void(const GiftMessages&)> onComplete) override;
    void GetGiftsSenders(const GiftMessages& gifts, std::function<void(const ShortProfiles&)> onComplete) override;
    std::int32_t RemoveExpiredGifts(GiftMessages& gifts) override;
    ActivityItems RemoveExpiredGifts(ActivityItems& items) override;
    bool IsGiftExpired(const GiftMessage& gift) override;
    void AcceptGift(const GiftMessage& gift, std::function<void()> onAcceptStarted,
                    std::function<void()> onAccepted) override;
    void AcceptGifts(const GiftMessages& gifts, std::function<void()> onAcceptStarted,
                     std::function<void()> onAccepted) override;
    // Hands the whole job to the sender. Progress comes back through the sender's events, which
    // also fill and empty the receivers list.
    void SendGifts(std::vector<std::string>& receivers, std::function<void(bool)> onCompleted) override {
        _friendGiftSender->Send(receivers, std::move(onCompleted));
    }
    // Refers to the live list, which changes as sendings start and end; copy it to keep a
    // snapshot.
    const std::vector<std::string>& GetCurrentGiftReceivers() const override { return _giftReceivers; }

protected:
    void OnDestroy() override;

private:
    bool Expired(const GiftMessage& gift) const;
    // The player's friend gift balance; none (logged) without one, and then nothing may be claimed.
    std::shared_ptr<DataContainers::FriendGiftBalanceData> Balance() const;
    void SendingStarted(const std::string& receiver, std::int32_t amount);
    // Success and failure share one path and differ only in the flag, so the receiver leaves the
    // list either way.
    void SendingSucceeded(const std::string& receiver, std::int32_t amount) { SendingEnded(true, receiver, amount); }
    void SendingFailed(const std::string& receiver, std::int32_t amount) { SendingEnded(false, receiver, amount); }
    void SendingEnded(bool success, const std::string& receiver, std::int32_t amount);
    void CooldownReset() { _onGiftSendCooldownReset.Invoke(); }

    // These pointers are not owned and stay null until Construct has run.
    IInboxService* _inboxService = nullptr;
    IProfileService* _profileService = nullptr;
    IFriendGiftSender* _friendGiftSender = nullptr;
    IPlayerClientDataAdapter* _playerClientDataAdapter = nullptr;
    IRegistryDataAdapter* _registryDataAdapter = nullptr;
    // One entry per sending under way, in starting order; a receiver can appear more than once.
    std::vector<std::string> _giftReceivers;
    Engine::Event<void(const GiftMessage&)> _onGiftExpired;
    Engine::Event<void(const GiftMessage&)> _onGiftClaimStarted;
    Engine::Event<void(const GiftMessages&)> _onGiftsClaimed;
    Engine::Event<GiftSending> _onGiftSendingStarted;
    Engine::Event<GiftSent> _onGiftSendingCompleted;
    Engine::Event<void()> _onGiftSendCooldownReset;
    // Callbacks hold their own copy of this pointer, so the flag can still be read after the model
    // is gone. OnDestroy sets it to false, and a callback must test it before touching any member.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

// The feed's source of received quick gifts.
class QuickGiftFetchPresenter : public Engine::MonoBehaviour, public IFetchPresenter, public Engine::IInjectable {
    VT_INJECTABLE(QuickGiftFetchPresenter);

public:
    // In seconds. It is read anew for each round, so a changed value takes effect after the wait
    // in progress. An expired gift can stay on show for about this long if nothing else triggers a
    // check.
    float _expiredGiftsCheckInterval = 60.0F;

    void Construct(IQuickGiftManagerModel& quickGiftManagerModel);

    Engine::Event<void()>& OnNewFetchNeeded() override { return _onNewFetchNeeded; }
    Engine::Event<void(const ActivityItem&)>& OnItemAdded() override { return _onItemAdded; }
    Engine::Event<void(const ActivityItems&)>& OnItemsRemoved() override { return _onItemsRemoved; }
    void ResetFetch() override;
    void Fetch(Completion onComplete) override;
    // Refers to the presenter's own list, which fetches, claims and expiry checks change.
    const ActivityItems& GetItems() const override { return _data; }

    // Removes the items whose gifts have expired, reporting them; nothing while a fetch runs, nor when none did.
    void CheckExpiredGifts();

protected:
    void Start() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool hasFocus) override;

private:
    Engine::Task<> FetchGifts(Completion onComplete);
    Engine::Task<> CheckPeriodically();
    // Removes without raising an event; the callers report, so that several gifts can go out in
    // one event.
    ActivityItems TakeItemsOf(const std::string& giftId);
    void GiftExpired(const GiftMessage& gift);
    void GiftsClaimed(const GiftMessages& gifts);

    IQuickGiftManagerModel* _quickGiftManagerModel = nullptr;
    Engine::TaskHandle _check;
    // Also tells whether a fetch is running, which holds back the expiry check.
    Engine::TaskHandle _fetch;
    // The items of the last finished fetch, less those claimed or expired since.
    ActivityItems _data;
    // Declared before _internet, whose callback raises it: members are destroyed in reverse order,
    // so the event outlives its user.
    Engine::Event<void()> _onNewFetchNeeded;
    Engine::Event<void(const ActivityItem&)> _onItemAdded;
    Engine::Event<void(const ActivityItems&)> _onItemsRemoved;
    // The internet coming back asks the feed for a full refetch.
    ConnectionRegain _internet{ConnectionRegain::Status::Internet, [this] { _onNewFetchNeeded.Invoke(); }};
};

// Lets the handler decide what is shown without touching widgets. The view makes no decisions on
// claims; it reports the click and waits to be told.
class IQuickGiftView {
public:
    virtual ~IQuickGiftView() = default;
    virtual Engine::Event<void()>& OnClaimButtonClicked() = 0;
    virtual void ShowContent() = 0;
    virtual void HideContent() = 0;
    virtual void BlockClaimButton(bool block) = 0;
    virtual void ShowGiftExpiredMessage() = 0;
    virtual void SetTime(const DateTime& time) = 0;
    virtual void SetGiftText(std::int32_t amount) = 0;
    // Called before the grant with the gold total of that moment, so the counter can show it until
    // the coins land.
    virtual void InitAcceptAnimation(std::int32_t goldAmount) = 0;
    // Called after the grant; initialAmount is the total without the gift, and amount is what the
    // coins add to it.
    virtual void PlayAcceptAnimation(std::int32_t initialAmount, std::int32_t amount) = 0;
};

class QuickGiftView : public Engine::MonoBehaviour, public IQuickGiftView {
public:
    static constexpr const char* ExpiredKey = "UI_SOCIAL_FRIENDS_NOTIFY_COMPLIMENT_EXPIRED";
    static constexpr const char* GiftTextKey = "UI_SOCIAL_FRIENDS_ACTIVITY_COMPLIMENT";

    // Each reference may be unset: the methods then skip that widget, and the rest of the block
    // still works.
    Engine::Ref<Engine::Button> _claimButton;
    Engine::Ref<TimeSpanTextView> _timeSpanTextView;
    Engine::Ref<Engine::Text> _messageText;
    // Showing and hiding are only announced; whatever is subscribed to these two events does the
    // actual switching.
    Engine::Event<void()> _onShowContent;
    Engine::Event<void()> _onHideContent;

    Engine::Event<void()>& OnClaimButtonClicked() override { return _onClaimButtonClicked; }
    void ShowContent() override { _onShowContent.Invoke(); }
    void HideContent() override { _onHideContent.Invoke(); }
    void BlockClaimButton(bool block) override;
    void ShowGiftExpiredMessage() override;
    void SetTime(const DateTime& time) override;
    void SetGiftText(std::int32_t amount) override;
    void InitAcceptAnimation(std::int32_t goldAmount) override;
    void PlayAcceptAnimation(std::int32_t initialAmount, std::int32_t amount) override;
    // The claim button.
    void ClaimClicked() { _onClaimButtonClicked.Invoke(); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void WriteMessage();

    // The last amount set, kept for rewriting the message when the language changes.
    std::int32_t _amount = 0;
    Engine::Event<void()> _onClaimButtonClicked;
};

// The gift block of a feed row.
class QuickGiftHandler : public Engine::MonoBehaviour, public IActivityHandler, public Engine::IInjectable {
    VT_INJECTABLE(QuickGiftHandler);

public:
    void Construct(IQuickGiftManagerModel& quickGiftManagerModel, IQuickGiftView& quickGiftView,
                   QuickGiftProfilePresenter profilePresenter, IRegistryDataAdapter& registryDataAdapter,
                   IPlayerClientDataAdapter& playerClientDataAdapter);

    // Restricts this block to gift items; the feed's other item types need handlers of their own.
    bool CanHandle(ActivityItemType type) const override { return type == ActivityItemType::Gift; }
    void Show(const ActivityItem& item) override;
    // Hides the content but keeps the item, so a claim started elsewhere is still marked on it
    // while the block is hidden.
    void Hide() override { _quickGiftView->HideContent(); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    std::int32_t Amount() const;
    void ClaimClicked();
    void GiftClaimStarted(const GiftMessage& gift);
    void LanguageChanged();

    IQuickGiftManagerModel* _quickGiftManagerModel = nullptr;
    IQuickGiftView* _quickGiftView = nullptr;
    ShortProfilePresenter* _profilePresenter = nullptr;
    IRegistryDataAdapter* _registryDataAdapter = nullptr;
    IPlayerClientDataAdapter* _playerClientDataAdapter = nullptr;
    // The item last passed to Show, possibly null. It is shared with the feed, so a claimed mark
    // set here is seen wherever the item is used.
    ActivityItem _data;
    // Guards the two animation callbacks given to AcceptGift: the model may still finish a claim
    // after this row has been destroyed, and the grant then goes through without the animation.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

} // namespace VT::MainMenu::Friend
