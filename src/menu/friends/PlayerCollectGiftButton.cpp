/*
 * The row's data view announces each record it is bound to, and the button shows only for gift
 * rows. A click runs a chain in which each step waits for the previous one: check the expiry,
 * check the gift balance, delete the inbox message, accept the gift, then fly the coins and remove
 * the row. The tab and the inbox are reached through parent components found in Start. Callbacks
 * share the _alive flag, since the button may be destroyed before an answer comes.
 */
#include "menu/friends/PlayerCollectGiftButton.h"

#include "core/scene/ExtendedButton.h"
#include "core/util/KLogger.h"
#include "core/util/StringExtensions.h"
#include "data/adapter/RegistryDataAdapter.h"
#include "data/meta/FriendGiftBalanceData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "menu/cards/currency/CurrencyPanels.h"
#include "menu/friends/ActivitiesTab.h"
#include "menu/friends/FriendGifts.h"
#include "menu/friends/FriendRequests.h"
#include "menu/friends/QuickGifts.h"
#include "menu/shell/MenuNotificationSystem.h"
#include "profile/facade/PlayerClientDataAdapter.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"
#include "profile/model/ShortProfileModel.h"

#include <utility>

namespace VT::MainMenu::Friend {

namespace {

// Without a current profile the amount counts as 0.
std::int32_t Gold() {
    const std::shared_ptr<ProfileModel> profile = VT::Profile::Current();
    return profile ? profile->Monet().Value() : 0;
}

} // namespace

void PlayerCollectGiftButton::Awake() {
    if (!_shortProfileDataView) {
        _shortProfileDataView = GetComponent<InfinityShortProfileDataView>();
    }
    if (InfinityShortProfileDataView* holder = _shortProfileDataView.Get()) {
        holder->OnDataChanged += {this, &PlayerCollectGiftButton::DataChangedHandler};
    }
}

void PlayerCollectGiftButton::Start() {
    if (ExtendedButton* button = _collectGiftButton.Get()) {
        button->onClick().AddListener({this, &PlayerCollectGiftButton::OnClicked});
    }
    _activitiesTab = GetComponentInParent<ActivitiesTabView>(true);
    _handler = GetComponentInParent<FriendsActivityHandler>(true);
}

// The flag is cleared first, so answers still on their way to OnClicked's callbacks are dropped.
void PlayerCollectGiftButton::OnDestroy() {
    *_alive = false;
    if (InfinityShortProfileDataView* holder = _shortProfileDataView.Get()) {
        holder->OnDataChanged -= {this, &PlayerCollectGiftButton::DataChangedHandler};
    }
    if (ExtendedButton* button = _collectGiftButton.Get()) {
        button->onClick().RemoveListener({this, &PlayerCollectGiftButton::OnClicked});
    }
}

void PlayerCollectGiftButton::DataChangedHandler(const InfinityShortProfileData& data) {
    const bool gift = IsGiftRow(data);
    if (ExtendedButton* button = _collectGiftButton.Get()) {
        // A click leaves the button off after a collected or expired gift, so a view bound to a
        // new record has to switch it on again.
        button->setInteractable(true);
        button->gameObject().SetActive(gift);
    }
    if (Engine::GameObject* background = _collectGiftButtonBG.Get()) {
        background->SetActive(gift);
    }
}

void PlayerCollectGiftButton::SetInteractable(bool value) {
    if (ExtendedButton* button = _collectGiftButton.Get()) {
        button->setInteractable(value);
    }
}

IInboxService* PlayerCollectGiftButton::Inbox() const {
    const FriendsActivityHandler* handler = _handler.Get();
    return handler ? handler->Inbox() : nullptr;
}

void PlayerCollectGiftButton::OnClicked() {
    const InfinityShortProfileDataView* holder = _shortProfileDataView.Get();
    // The profile is required as well as the gift, because the sender's id is taken from it below.
    if (!holder || !IsGiftRow(holder->Data()) || !holder->Data().Profile) {
        return;
    }
    SetInteractable(false);
    const ActivityRecord& gift = *holder->Data().ActivityView;
    const FriendGiftSender* sender = FriendGiftSender::Instance();
    // With no gift sender to ask, a gift is judged by a limit of 3 days.
    if (FriendsActivityHandler::IsGiftExpired(gift.CreatedAt(), sender ? sender->GiftExpirationDays() : 3.0F)) {
        FriendInviteSentStatusHelper::ShowWarning(ExpiredKey, "PlayerCollectGiftButton");
        RemoveRow(gift.MessageId());
        return;
    }
    // Listeners hear of a click only when the gift has not expired, but before it is known whether
    // the gift can be granted.
    OnClick.Invoke();
    // The row may be bound to another record before the answers: the gift taken is the one clicked.
    const std::string messageId = gift.MessageId();
    const std::string senderId = holder->Data().Profile->UserId;
    const std::shared_ptr<IRegistryDataAdapter> registry = RegistryDataAdapter::Instance();
    std::shared_ptr<DataContainers::FriendGiftBalanceData> balance = registry ? registry->FriendGiftData() : nullptr;
    IInboxService* inbox = Inbox();
    // This is checked before the message is deleted, so a missing balance doesn't cost the player
    // the gift. The check for an empty list also covers the front() call made once the gift is
    // accepted.
    if (!balance || !balance->Gifts || balance->Gifts->empty() || !inbox) {
        KLogger::LogError("[PlayerCollectGiftButton] there is no friend gift balance: the gift stays in the inbox");
        SetInteractable(true);
        return;
    }
    // The gift is accepted only after the deletion succeeded; if it failed, the message remains
    // and the button can be clicked again. The captured balance keeps the data alive through both
    // answers.
    inbox->DeleteMessage(messageId, [this, alive = _alive, messageId, senderId, balance](bool deleted) {
        if (!*alive) {
            return;
        }
        if (!deleted) {
            SetInteractable(true);
            return;
        }
        if (FakeCoinsPanelView* coins = FakeCoinsPanelView::Instance()) {
            // The panel gets the gold as it was before the gift, so this has to come before
            // AcceptGift.
            coins->Show(Gold());
        }
        IPlayerClientDataAdapter& adapter =
            _playerClientDataAdapter ? *_playerClientDataAdapter : PlayerClientDataAdapter::Instance();
        adapter.AcceptGift(*balance, senderId, [this, alive, messageId, balance] {
            if (!*alive) {
                return;
            }
            const std::int32_t size = balance->Gifts->front().Count;
            const Engine::Transform& from =
                _collectGiftButton ? _collectGiftButton->transform() : gameObject().transform();
            // Gold() is taken to include the gift by now, so the count starts from the amount
            // before it: with 520 gold after a gift of 20, it starts at 500.
            FlyGiftCoins(from, Gold() - size, size);
            RemoveRow(messageId);
        }, [this, alive] {
            if (*alive) {
                SetInteractable(true);
            }
        });
    });
}

// The badge count drops by exactly one per call, however many rows match and even if the tab is
// gone. An expired gift takes this path too.
void PlayerCollectGiftButton::RemoveRow(const std::string& messageId) {
    if (ActivitiesTabView* tab = _activitiesTab.Get()) {
        tab->RemoveFriendView([&](const InfinityShortProfileData& row) {
            return row.ActivityView && StringExtensions::strcmpic(row.ActivityView->MessageId(), messageId);
        });
    }
    if (Shell::IMenuNotificationSystem* badges = Shell::MenuNotificationSystem::Instance()) {
        badges->Remove(Shell::MenuNotificationKey::SOCIAL_FRIENDSGIFT, Shell::MenuNotificationType::Regular, 1);
    }
}

} // namespace VT::MainMenu::Friend
