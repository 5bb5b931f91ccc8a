/*
 * Decides when a friend's news earns the tray pop-up and runs it from opening to hiding. Status
 * changes, pushed activities and accepted gifts arrive as events; the first two must pass a
 * per-player cooldown and a friendship and privacy check before a card record goes to the profile
 * view. Open then plays the show tween, its completion starts AutoHide, and AutoHide or a click
 * leads to Close, which deactivates the window once the hide tween has ended. Cooldown and
 * last-offline times live in static maps keyed by player id, and subscriptions made in Start and
 * Begin are undone in OnDestroy.
 */
#include "menu/friends/TrayNotification.h"

#include "app/TweenController.h"
#include "backend/client/ServiceManager.h"
#include "app/audio/UISound.h"
#include "core/util/KLogger.h"
#include "data/adapter/RegistryDataAdapter.h"
#include "data/meta/CurrencyServerData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tasks/WaitUntil.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/time/Time.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "menu/cards/currency/CurrencyPanels.h"
#include "menu/friends/ActivitiesTab.h"
#include "menu/friends/FriendGifts.h"
#include "menu/friends/QuickGifts.h"
#include "menu/shell/widgets/InfinityScrollViews.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"
#include "profile/model/ShortProfileModel.h"

#include <utility>

namespace VT::MainMenu::Friend {

namespace {

using Models::FriendActivityType;

float Now() {
    return Engine::Time::time();
}

// The activity is moved into a shared, read-only record. With nullopt the record keeps its default
// ActivityView, which is how an accepted gift first shows the sender's card without an activity.
InfinityShortProfileData CardRecord(const ShortProfile& profile, std::optional<ActivityRecord> activity) {
    InfinityShortProfileData record;
    record.Profile = profile;
    if (activity) {
        record.ActivityView = std::make_shared<const ActivityRecord>(std::move(*activity));
    }
    return record;
}

} // namespace

// Keeps bare pointers, so the services have to outlive this component: OnDestroy still calls two
// of them.
void TrayNotification::Construct(IFriends& friends, IActivityService& activities, IPlayerService& players) {
    _friends = &friends;
    _activityService = &activities;
    _playerService = &players;
}

void TrayNotification::Awake() {
    // The first pop-up in a world to wake stays the instance; a later one leaves it alone, and
    // OnDestroy clears the slot just for the pop-up that holds it.
    if (!_instance->Get()) {
        _instance = this;
    }
    _soundPlayer = GetComponent<UISoundPlayer>();
}

void TrayNotification::Start() {
    if (Engine::Button* button = _button.Get()) {
        button->onClick().AddListener({this, &TrayNotification::OnClicked});
    }
    _animator = GetComponent<TweenControllerClasses::TweenController>();
    _shortProfileDataView = GetComponent<InfinityShortProfileDataView>();
    StartCoroutine(Begin());
}

Engine::Task<> TrayNotification::Begin() {
    Engine::WaitUntil receiver([] { return FriendGiftReciever::Instance() != nullptr; });
    co_await receiver;
    _gifts = FriendGiftReciever::Instance();
    _gifts->OnFriendGiftAccepted += {this, &TrayNotification::FriendGiftAccepted};
    _gifts->OnFriendGiftReceived += {this, &TrayNotification::FriendGiftReceived};
    // The services' events are followed from the services that exist when they are first asked for.
    Engine::WaitUntil services([] { return ServiceManager::IsReady(); });
    co_await services;
    if (_activityService && _playerService) {
        _activityService->OnDynamicActivityReceived() += {this, &TrayNotification::ActivityReceived};
        _playerService->AddOnPlayerStatusReceived({this, &TrayNotification::PlayerStatusReceived});
        // Set after both service subscriptions are made, so OnDestroy knows the two pointers are
        // non-null and there is something to remove.
        _subscribed = true;
    }
}

void TrayNotification::OnDestroy() {
    if (_instance->Get() == this) {
        _instance = nullptr;
    }
    if (FriendGiftReciever* gifts = _gifts.Get()) {
        gifts->OnFriendGiftAccepted -= {this, &TrayNotification::FriendGiftAccepted};
        gifts->OnFriendGiftReceived -= {this, &TrayNotification::FriendGiftReceived};
    }
    if (_subscribed) {
        _activityService->OnDynamicActivityReceived() -= {this, &TrayNotification::ActivityReceived};
        _playerService->RemoveOnPlayerStatusReceived({this, &TrayNotification::PlayerStatusReceived});
    }
    if (Engine::Button* button = _button.Get()) {
        button->onClick().RemoveListener({this, &TrayNotification::OnClicked});
    }
    StopAllCoroutines();
}

void TrayNotification::ResetTimer(const std::string& userId) {
    (*_lastMessageTime)[userId] = Now();
}

// A player without a stamp is not cooling down. The limit itself is outside the cooldown: with 600
// seconds and a stamp at 100, a call at 699 returns true and one at 700 returns false.
bool TrayNotification::IsInCoolDown(const std::string& userId) const {
    const auto shown = _lastMessageTime->find(userId);
    return shown != _lastMessageTime->end() && _messagesCooldown > Now() - shown->second;
}

// Filters out short reconnects. A player not yet seen going offline counts as really absent; with
// a 30 second span and a drop at 100, coming back at 130 is still too soon, while 131 passes.
bool TrayNotification::WasOfflineForReal(const std::string& userId) const {
    const auto offline = _offlineMessageTime->find(userId);
    return offline == _offlineMessageTime->end() || _realOfflineTimeSpan < Now() - offline->second;
}

ShortProfile TrayNotification::VisibleFriend(const std::string& userId) const {
    ShortProfile friendProfile = _friends ? _friends->GetFriend(userId) : nullptr;
    return friendProfile && friendProfile->AllowsFriendsSeeActivity ? friendProfile : nullptr;
}

void TrayNotification::PlayerStatusReceived(DataContainers::PlayerStatus status, const std::string& playerId) {
    // The drop is recorded ahead of the friend and cooldown checks, because WasOfflineForReal
    // needs its time even when no pop-up follows.
    if (status == DataContainers::PlayerStatus::Offline) {
        (*_offlineMessageTime)[playerId] = Now();
        return;
    }
    if (status != DataContainers::PlayerStatus::Online || IsInCoolDown(playerId) || !WasOfflineForReal(playerId)) {
        return;
    }
    const ShortProfile friendProfile = VisibleFriend(playerId);
    if (!friendProfile) {
        return;
    }
    Show(CardRecord(friendProfile, ActivityRecord(FriendActivityType::BecameOnline, playerId)), playerId);
    FriendBecameOnline.Invoke(playerId);
}

void TrayNotification::ActivityReceived(const Models::FriendActivityModel& activity) {
    // News that falls within the cooldown is dropped, not queued. SentHelp is left out here; the
    // accepted-gift handler opens the pop-up for gifts.
    if (IsInCoolDown(activity.PlayerID) || activity.ActivityType == FriendActivityType::SentHelp) {
        return;
    }
    if (const ShortProfile friendProfile = VisibleFriend(activity.PlayerID)) {
        Show(CardRecord(friendProfile, ActivityRecord(activity)), activity.PlayerID);
    }
}

void TrayNotification::Show(InfinityShortProfileData record, const std::string& userId) {
    if (InfinityShortProfileDataView* holder = _shortProfileDataView.Get()) {
        // Index is read into a local first because C++ does not fix the order in which a call's
        // arguments are evaluated, and the record is handed over by move in that same call.
        const int index = record.Index;
        holder->DataChanged(index, std::move(record));
    }
    Open();
    ResetTimer(userId);
}

void TrayNotification::FriendGiftReceived(const DataContainers::FriendGiftBalanceData&, const ShortProfile&) {
    if (FakeCoinsPanelView* coins = FakeCoinsPanelView::Instance()) {
        coins->Show();
    }
}

void TrayNotification::FriendGiftAccepted(const DataContainers::FriendGiftBalanceData& gift,
                                          const ShortProfile& sender) {
    const std::string senderId = sender ? sender->UserId : std::string();
    // Starts the sender's cooldown before the gift is examined, so it holds even when an empty
    // gift list or an unknown currency ends the handler without opening the pop-up.
    ResetTimer(senderId);
    InfinityShortProfileDataView* holder = _shortProfileDataView.Get();
    if (holder) {
        holder->DataChanged(0, CardRecord(sender, std::nullopt));
    }
    if (!gift.Gifts || gift.Gifts->empty()) {
        return;
    }
    const DataContainers::GiftBalanceData& first = gift.Gifts->front();
    const std::shared_ptr<IRegistryDataAdapter> registry = RegistryDataAdapter::Instance();
    if (!registry || !registry->GetDataById<DataContainers::CurrencyServerData>(first.ItemId)) {
        KLogger::LogErrorFormat("[{0}] There is no {1} with {2} ID", name(), "CurrencyServerData", first.ItemId);
        return;
    }
    const std::shared_ptr<ProfileModel> profile = VT::Profile::Current();
    const std::int32_t gold = profile ? profile->Monet().Value() : 0;
    if (Engine::RectTransform* origin = _avatarPosition.Get()) {
        // The flight gets the balance without the gift, then the gift: with 125 gold held and a
        // gift of 25 it is passed 100 and 25.
        FlyGiftCoins(origin->transform(), gold - first.Count, first.Count);
    } else {
        FlyGiftCoins(transform(), gold - first.Count, first.Count);
    }
    if (holder) {
        holder->DataChanged(0, CardRecord(sender, ActivityRecord::FromGlobalGift(senderId)));
    }
    Open();
}

void TrayNotification::Open() {
    if (Engine::RectTransform* window = _window.Get()) {
        window->gameObject().SetActive(true);
    }
    if (UISoundPlayer* sound = _soundPlayer.Get(); sound && !_openSound.empty()) {
        sound->Play(_openSound);
    }
    TweenControllerClasses::TweenController* animator = _animator.Get();
    if (!animator) {
        return;
    }
    animator->KillAllAnimations();
    std::shared_ptr<Engine::Tween> show = animator->Play("Show");
    // Runs when the show tween completes, or at once if Play gave no tween, so the hide countdown
    // starts either way. The Ref is checked again because the tween can finish after this object
    // is gone.
    const auto shown = [live = Engine::Ref<TrayNotification>(this)] {
        if (TrayNotification* self = live.Get()) {
            if (TweenControllerClasses::TweenController* tweens = self->_animator.Get()) {
                tweens->StartPlay("Shining");
            }
            self->StartCoroutine(self->AutoHide());
        }
    };
    if (show) {
        show->OnComplete(shown);
    } else {
        shown();
    }
}

Engine::Task<> TrayNotification::AutoHide() {
    co_await Engine::WaitForSeconds(_starApperanceDelay);
    if (Engine::Image* star = _starAnimation.Get()) {
        star->setColor(Engine::Color(1.0F, 1.0F, 1.0F, 1.0F));
    }
    co_await Engine::WaitForSeconds(0.1F);
    if (Engine::Image* star = _starAnimation.Get()) {
        star->setColor(Engine::Color(1.0F, 1.0F, 1.0F, 0.0F));
    }
    // With the defaults the waits are 1.2, 0.1 and 3.0 - 1.2 = 1.8 seconds, so Close comes about
    // 3.1 seconds after the show tween ends.
    co_await Engine::WaitForSeconds(_showTime - _starApperanceDelay);
    Close();
}

void TrayNotification::Close() {
    TweenControllerClasses::TweenController* animator = _animator.Get();
    if (!animator || _isClosing) {
        return;
    }
    // A second Close while the hide tween runs, from a click or from the timer, returns early
    // instead of restarting it; the completion callback lifts the flag.
    _isClosing = true;
    animator->KillAllAnimations();
    std::shared_ptr<Engine::Tween> hide = animator->Play("Hide");
    const auto hidden = [live = Engine::Ref<TrayNotification>(this)] {
        if (TrayNotification* self = live.Get()) {
            self->_isClosing = false;
            if (Engine::RectTransform* window = self->_window.Get()) {
                window->gameObject().SetActive(false);
            }
        }
    };
    if (hide) {
        hide->OnComplete(hidden);
    } else {
        hidden();
    }
}

} // namespace VT::MainMenu::Friend
