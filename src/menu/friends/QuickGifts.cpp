/*
 * Claims quick gifts from friends and keeps the feed's rows in step with them. The manager model
 * sits in the middle: it queries the inbox and profile services, deletes a claimed message before
 * granting its gift, and announces the stages as events. The fetch presenter turns gifts and their
 * senders into feed items and drops them once the model reports them claimed or expired. A row's
 * handler passes clicks from its view to the model and starts the coin animation from the model's
 * callbacks. Construct has to run first, since the other methods work through the pointers it
 * stores.
 */
#include "menu/friends/QuickGifts.h"

#include "app/Telemetry.h"
#include "core/util/KLogger.h"
#include "core/util/StringExtensions.h"
#include "core/util/TextFormat.h"
#include "data/localization/Localization.h"
#include "data/meta/FriendGiftBalanceData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/math/Vector3.h"
#include "engine/tasks/WaitUntil.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "menu/cards/currency/BuyCurrencyAnimation.h"
#include "menu/cards/currency/CurrencyPanels.h"
#include "menu/shell/WarningWindow.h"
#include "menu/shell/widgets/TimeViews.h"

#include <algorithm>
#include <utility>

namespace VT::MainMenu::Friend {

namespace {

// Serves both as the number of coins launched and as the divisor that splits the amount between
// landings, so the last landing brings the counter to the full amount.
constexpr std::int32_t GiftCoins = 5;

// An item without a gift matches no id, so feed items of other kinds are passed over. The item
// itself must not be null.
bool SameGift(const ActivityItem& item, const std::string& giftId) {
    return item->Gift() && StringExtensions::strcmpic(item->Gift()->Id, giftId);
}

} // namespace

void FlyGiftCoins(const Engine::Transform& from, std::int32_t initialAmount, std::int32_t amount) {
    BuyCurrencyAnimation* flight = BuyCurrencyAnimation::Instance();
    if (!flight) {
        return;
    }
    const Engine::Vector3 start = from.position();
    // The count is shared because the landing callback outlives this call and may be copied: every
    // copy has to add to the same number.
    auto landed = std::make_shared<std::int32_t>(0);
    flight->AnimateCurrencyBuying(
        {start.x, start.y}, DataContainers::PriceType::Gold, GiftCoins, nullptr,
        [landed, initialAmount, amount] {
            ++*landed;
            // The instance is looked up again at each landing, since the one that launched the
            // coins may be gone by then.
            if (BuyCurrencyAnimation* live = BuyCurrencyAnimation::Instance()) {
                // Multiplying before dividing keeps rounding losses from adding up: from 100 with
                // an amount of 7, the counter goes 101, 102, 104, 105, 107.
                live->OnCoinFlyEnded(
                    initialAmount + amount * *landed / GiftCoins,
                    Engine::Random::Range(std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
            }
        },
        nullptr);
}

// ---- the model ----

void QuickGiftManagerModel::Construct(IInboxService& inboxService, IProfileService& profileService,
                                      IFriendGiftSender& friendGiftSender,
                                      IPlayerClientDataAdapter& playerClientDataAdapter,
                                      IRegistryDataAdapter& registryDataAdapter) {
    // Only addresses are kept, so the injected services must outlive this object.
    _inboxService = &inboxService;
    _profileService = &profileService;
    _friendGiftSender = &friendGiftSender;
    _playerClientDataAdapter = &playerClientDataAdapter;
    _registryDataAdapter = &registryDataAdapter;
    // Each subscription here has its counterpart in OnDestroy; one added here must be removed
    // there too, or the sender would keep calling a destroyed model.
    _friendGiftSender->OnGiftSendingStarted() += {this, &QuickGiftManagerModel::SendingStarted};
    _friendGiftSender->OnGiftSendingSucceeded() += {this, &QuickGiftManagerModel::SendingSucceeded};
    _friendGiftSender->OnGiftSendingFailed() += {this, &QuickGiftManagerModel::SendingFailed};
    _friendGiftSender->OnGiftCooldownReseted() += {this, &QuickGiftManagerModel::CooldownReset};
}

void QuickGiftManagerModel::OnDestroy() {
    *_alive = false;
    // The sender is null if Construct never ran, and then there is nothing to unsubscribe.
    if (_friendGiftSender) {
        _friendGiftSender->OnGiftSendingStarted() -= {this, &QuickGiftManagerModel::SendingStarted};
        _friendGiftSender->OnGiftSendingSucceeded() -= {this, &QuickGiftManagerModel::SendingSucceeded};
        _friendGiftSender->OnGiftSendingFailed() -= {this, &QuickGiftManagerModel::SendingFailed};
        _friendGiftSender->OnGiftCooldownReseted() -= {this, &QuickGiftManagerModel::CooldownReset};
    }
}

// Hands on the list alone; the service's success flag is not passed to the caller. The callback
// may come after this call has returned, and is dropped if the model has been destroyed meanwhile.
void QuickGiftManagerModel::GetGifts(std::function<void(const GiftMessages&)> onComplete) {
    _inboxService->GetQuickGifts(
        [alive = _alive, onComplete = std::move(onComplete)](bool, const IInboxService::GiftMessages& gifts) {
            if (*alive && onComplete) {
                onComplete(gifts);
            }
        });
}

// Collects the sender id of each non-null gift and asks for the profiles in one request. Ids are
// not made unique: two gifts from one friend put that id in the request twice.
void QuickGiftManagerModel::GetGiftsSenders(const GiftMessages& gifts,
                                            std::function<void(const ShortProfiles&)> onComplete) {
    std::vector<std::string> ids;
    for (const GiftMessage& gift : gifts) {
        if (gift) {
            ids.push_back(gift->SenderId);
        }
    }
    // With no ids the answer is given at once, without a request. It must still be given, because
    // FetchGifts waits until this callback has run.
    if (ids.empty()) {
        if (onComplete) {
            onComplete({});
        }
        return;
    }
    _profileService->GetShortProfiles(
        ids, [alive = _alive, onComplete = std::move(onComplete)](bool, const IProfileService::ShortProfileList& list) {
            if (*alive && onComplete) {
                // A missing list becomes an empty one, so the caller gets a valid reference either
                // way.
                onComplete(list ? *list : ShortProfiles{});
            }
        });
}

// The plain test, raising no event; IsGiftExpired is the one that announces. A null gift counts as
// not expired.
bool QuickGiftManagerModel::Expired(const GiftMessage& gift) const {
    return gift && _friendGiftSender->IsGiftExpired(gift->PostedAt);
}

// Filters the list in place, keeping the order of the rest, and returns how many were dropped. No
// event is raised.
std::int32_t QuickGiftManagerModel::RemoveExpiredGifts(GiftMessages& gifts) {
    return static_cast<std::int32_t>(std::erase_if(gifts, [this](const GiftMessage& gift) { return Expired(gift); }));
}

// Returns the removed items in reverse order, since the list is walked from its end. With A, B, C
// where A and C have expired, B stays and the result is C, A. Items without a gift stay.
ActivityItems QuickGiftManagerModel::RemoveExpiredGifts(ActivityItems& items) {
    ActivityItems removed;
    // The iterator starts past the last element, so it is stepped back before each read; an empty
    // list never enters the loop.
    for (auto it = items.end(); it != items.begin();) {
        --it;
        if (Expired((*it)->Gift())) {
            removed.push_back(*it);
            // After erase the iterator points at the element behind the removed one, which was
            // already checked, so the next step back reaches an unvisited element.
            it = items.erase(it);
        }
    }
    return removed;
}

// More than a query: when the gift has expired, the event makes the fetch presenter take its items
// out of the feed before this returns.
bool QuickGiftManagerModel::IsGiftExpired(const GiftMessage& gift) {
    if (!Expired(gift)) {
        return false;
    }
    _onGiftExpired.Invoke(gift);
    return true;
}

std::shared_ptr<DataContainers::FriendGiftBalanceData> QuickGiftManagerModel::Balance() const {
    std::shared_ptr<DataContainers::FriendGiftBalanceData> balance = _registryDataAdapter->FriendGiftData();
    // Callers use the first entry of the gift list, so a balance with a missing or empty list is
    // treated as no balance at all.
    if (!balance || !balance->Gifts || balance->Gifts->empty()) {
        KLogger::LogError("[QuickGiftManagerModel] there is no friend gift balance: the gift stays in the inbox");
        return nullptr;
    }
    return balance;
}

// Runs in stages: announce the claim, delete the inbox message, call onAcceptStarted, grant, call
// onAccepted, announce the gift as claimed. If the deletion fails, nothing is granted and neither
// callback runs.
void QuickGiftManagerModel::AcceptGift(const GiftMessage& gift, std::function<void()> onAcceptStarted,
                                       std::function<void()> onAccepted) {
    if (!gift) {
        return;
    }
    // Raised before any request goes out, so a row showing this gift blocks its button while the
    // answer is pending.
    _onGiftClaimStarted.Invoke(gift);
    // What the grant needs is looked at first: without it the gift is not deleted to be lost.
    std::shared_ptr<DataContainers::FriendGiftBalanceData> balance = Balance();
    if (!balance) {
        return;
    }
    // The gift and the balance are captured by value because the answer may arrive after the
    // caller's references have ended.
    _inboxService->DeleteMessage(gift->Id, [this, alive = _alive, gift, balance,
                                            onAcceptStarted = std::move(onAcceptStarted),
                                            onAccepted = std::move(onAccepted)](bool deleted) {
        if (!*alive || !deleted) {
            return;
        }
        // Called between deletion and grant, the last moment at which the caller can read the gold
        // total without this gift in it.
        if (onAcceptStarted) {
            onAcceptStarted();
        }
        _playerClientDataAdapter->AcceptGift(*balance, gift->SenderId, [this, alive, gift, onAccepted] {
            if (!*alive) {
                return;
            }
            // The caller goes first: it launches the coins from the row's button, while the event
            // below makes the feed drop that row's item.
            if (onAccepted) {
                onAccepted();
            }
            _onGiftsClaimed.Invoke(GiftMessages{gift});
        });
    });
}

// The batch form of AcceptGift, with the same stages but one deletion request and one grant for
// all gifts. The gifts must not be null, as their ids are read unchecked.
void QuickGiftManagerModel::AcceptGifts(const GiftMessages& gifts, std::function<void()> onAcceptStarted,
                                        std::function<void()> onAccepted) {
    for (const GiftMessage& gift : gifts) {
        _onGiftClaimStarted.Invoke(gift);
    }
    // Filled in step, one entry per gift, so a friend who sent two gifts is listed twice and both
    // are passed to the grant.
    std::vector<std::string> senders;
    std::vector<std::string> messages;
    for (const GiftMessage& gift : gifts) {
        senders.push_back(gift->SenderId);
        messages.push_back(gift->Id);
    }
    std::shared_ptr<DataContainers::FriendGiftBalanceData> balance = Balance();
    if (!balance) {
        return;
    }
    _inboxService->DeleteMessages(messages, [this, alive = _alive, gifts, senders, balance,
                                             onAcceptStarted = std::move(onAcceptStarted),
                                             onAccepted = std::move(onAccepted)](bool deleted) {
        if (!*alive || !deleted) {
            return;
        }
        if (onAcceptStarted) {
            onAcceptStarted();
        }
        _playerClientDataAdapter->AcceptGifts(*balance, senders, [this, alive, gifts, onAccepted] {
            if (!*alive) {
                return;
            }
            if (onAccepted) {
                onAccepted();
            }
            // One event carries the whole batch, so the fetch presenter can report all the removed
            // items together.
            _onGiftsClaimed.Invoke(gifts);
        });
    });
}

void QuickGiftManagerModel::SendingStarted(const std::string& receiver, std::int32_t amount) {
    // The list is changed before the event is raised, here and in SendingEnded, so a listener that
    // reads GetCurrentGiftReceivers sees the new state.
    _giftReceivers.push_back(receiver);
    _onGiftSendingStarted.Invoke(receiver, amount);
}

// Erases one entry at most: a receiver with two sendings under way stays listed until the second
// ends. The event is raised even if the receiver was not in the list.
void QuickGiftManagerModel::SendingEnded(bool success, const std::string& receiver, std::int32_t amount) {
    if (const auto found = std::find(_giftReceivers.begin(), _giftReceivers.end(), receiver);
        found != _giftReceivers.end()) {
        _giftReceivers.erase(found);
    }
    _onGiftSendingCompleted.Invoke(success, receiver, amount);
}

// ---- the gift source ----

void QuickGiftFetchPresenter::Construct(IQuickGiftManagerModel& quickGiftManagerModel) {
    _quickGiftManagerModel = &quickGiftManagerModel;
    _quickGiftManagerModel->OnGiftExpired() += {this, &QuickGiftFetchPresenter::GiftExpired};
    _quickGiftManagerModel->OnGiftsClaimed() += {this, &QuickGiftFetchPresenter::GiftsClaimed};
}

void QuickGiftFetchPresenter::Start() {
    _internet.Start();
    _check = StartCoroutine(CheckPeriodically());
}

void QuickGiftFetchPresenter::OnDestroy() {
    _internet.Stop();
    StopCoroutine(_check);
    if (_quickGiftManagerModel) {
        _quickGiftManagerModel->OnGiftExpired() -= {this, &QuickGiftFetchPresenter::GiftExpired};
        _quickGiftManagerModel->OnGiftsClaimed() -= {this, &QuickGiftFetchPresenter::GiftsClaimed};
    }
}

// Checks at once when the application regains focus, instead of leaving expired gifts on show
// until the next periodic round.
void QuickGiftFetchPresenter::OnApplicationFocus(bool hasFocus) {
    if (hasFocus) {
        CheckExpiredGifts();
    }
}

// Stops a running fetch, whose completion then does not come, and empties the items without
// raising OnItemsRemoved.
void QuickGiftFetchPresenter::ResetFetch() {
    StopCoroutine(_fetch);
    _data.clear();
}

void QuickGiftFetchPresenter::Fetch(Completion onComplete) {
    _fetch = StartCoroutine(FetchGifts(std::move(onComplete)));
}

Engine::Task<> QuickGiftFetchPresenter::FetchGifts(Completion onComplete) {
    // The answer slot is shared with the callback, so a late answer still has somewhere to write
    // if this task has been stopped. An empty optional means no answer yet, which differs from an
    // answer with no gifts.
    auto gifts = std::make_shared<std::optional<GiftMessages>>();
    _quickGiftManagerModel->GetGifts([gifts](const GiftMessages& list) { *gifts = list; });
    Engine::WaitUntil listed([gifts] { return gifts->has_value(); });
    co_await listed;
    GiftMessages current = **gifts;
    // Expired gifts go before the senders are looked up, so no profiles are requested for gifts
    // that will not be shown.
    _quickGiftManagerModel->RemoveExpiredGifts(current);
    auto senders = std::make_shared<std::optional<ShortProfiles>>();
    _quickGiftManagerModel->GetGiftsSenders(current, [senders](const ShortProfiles& list) { *senders = list; });
    Engine::WaitUntil found([senders] { return senders->has_value(); });
    co_await found;
    ActivityItems built;
    for (const GiftMessage& gift : current) {
        const auto sender = std::find_if((*senders)->begin(), (*senders)->end(), [&](const ShortProfile& profile) {
            return profile && gift && StringExtensions::strcmpic(profile->UserId, gift->SenderId);
        });
        // A gift whose sender has no profile in the answer gets no item. Two gifts from one friend
        // give two items sharing the profile.
        if (sender != (*senders)->end()) {
            built.push_back(std::make_shared<ActivityItemData>(*sender, gift));
        }
    }
    // Stored before the completion runs, so a listener calling GetItems from it already sees the
    // new list.
    _data = built;
    if (onComplete) {
        onComplete(built);
    }
}

Engine::Task<> QuickGiftFetchPresenter::CheckPeriodically() {
    // Has no exit of its own; OnDestroy ends it by stopping the coroutine.
    while (true) {
        co_await Engine::WaitForSeconds(_expiredGiftsCheckInterval);
        CheckExpiredGifts();
    }
}

void QuickGiftFetchPresenter::CheckExpiredGifts() {
    // A fetch on its way brings the current gifts itself; a check with nothing to remove would only refetch.
    if (_fetch.IsRunning() || !_quickGiftManagerModel) {
        return;
    }
    ActivityItems removed = _quickGiftManagerModel->RemoveExpiredGifts(_data);
    if (!removed.empty()) {
        _onItemsRemoved.Invoke(removed);
    }
}

// Takes out every item with this gift id, not just the first, and returns them in feed order; the
// result is empty if none matches.
ActivityItems QuickGiftFetchPresenter::TakeItemsOf(const std::string& giftId) {
    ActivityItems removed;
    for (auto it = _data.begin(); it != _data.end();) {
        if (SameGift(*it, giftId)) {
            removed.push_back(*it);
            it = _data.erase(it);
        } else {
            ++it;
        }
    }
    return removed;
}

void QuickGiftFetchPresenter::GiftExpired(const GiftMessage& gift) {
    // The event goes out even when nothing was taken, so listeners must accept an empty list.
    _onItemsRemoved.Invoke(gift ? TakeItemsOf(gift->Id) : ActivityItems{});
}

void QuickGiftFetchPresenter::GiftsClaimed(const GiftMessages& gifts) {
    ActivityItems removed;
    for (const GiftMessage& gift : gifts) {
        if (gift) {
            ActivityItems taken = TakeItemsOf(gift->Id);
            removed.insert(removed.end(), taken.begin(), taken.end());
        }
    }
    _onItemsRemoved.Invoke(removed);
}

// ---- the gift block ----

void QuickGiftView::Awake() {
    // The message is built from a localized text, so it has to be written again when the language
    // changes.
    Localization::OnLanguageChange() += {this, &QuickGiftView::WriteMessage};
}

void QuickGiftView::OnDestroy() {
    Localization::OnLanguageChange() -= {this, &QuickGiftView::WriteMessage};
}

void QuickGiftView::BlockClaimButton(bool block) {
    if (Engine::Button* button = _claimButton.Get()) {
        button->setInteractable(!block);
    }
}

void QuickGiftView::ShowGiftExpiredMessage() {
    if (Shell::WarningWindow* warning = Shell::WarningWindow::Instance()) {
        warning->ShowWarning(Engine::Vector3{}, Localization::GetText(ExpiredKey),
                             Shell::WarningWindow::WarningType::MESSAGE, "QuickGiftView", nullptr, nullptr,
                             Shell::WarningWindow::WarningIcon::NONE, Shell::WarningWindow::WatningFont::Novarese);
    }
}

void QuickGiftView::SetTime(const DateTime& time) {
    if (TimeSpanTextView* age = _timeSpanTextView.Get()) {
        age->SetTime(time, "");
    }
}

void QuickGiftView::SetGiftText(std::int32_t amount) {
    // Remembered so that WriteMessage can rebuild the text on a language change without asking the
    // handler.
    _amount = amount;
    WriteMessage();
}

void QuickGiftView::WriteMessage() {
    Engine::Text* message = _messageText.Get();
    if (!message) {
        return;
    }
    // Formats in two steps: an amount of 20 becomes "<sprite=1> 20", which then fills the
    // placeholder of the localized text. If the first step fails, the bare number is used; if the
    // second does, the localized text is shown unfilled.
    const std::string amount = TryFormatValues("<sprite=1> {0}", _amount).value_or(std::to_string(_amount));
    const std::string format = Localization::GetText(GiftTextKey);
    message->setText(TryFormatValues(format, amount).value_or(format));
}

void QuickGiftView::InitAcceptAnimation(std::int32_t goldAmount) {
    if (FakeCoinsPanelView* coins = FakeCoinsPanelView::Instance()) {
        coins->Show(goldAmount);
    }
}

void QuickGiftView::PlayAcceptAnimation(std::int32_t initialAmount, std::int32_t amount) {
    const Engine::Button* button = _claimButton.Get();
    // The coins start from the claim button, or from the view itself if no button is set.
    FlyGiftCoins(button ? button->transform() : transform(), initialAmount, amount);
}

void QuickGiftHandler::Construct(IQuickGiftManagerModel& quickGiftManagerModel, IQuickGiftView& quickGiftView,
                                 QuickGiftProfilePresenter profilePresenter, IRegistryDataAdapter& registryDataAdapter,
                                 IPlayerClientDataAdapter& playerClientDataAdapter) {
    _quickGiftManagerModel = &quickGiftManagerModel;
    _quickGiftView = &quickGiftView;
    _profilePresenter = &profilePresenter.Get();
    _registryDataAdapter = &registryDataAdapter;
    _playerClientDataAdapter = &playerClientDataAdapter;
    // This event also fires for claims begun elsewhere, such as a batch through AcceptGifts, and
    // lets this row react to them.
    _quickGiftManagerModel->OnGiftClaimStarted() += {this, &QuickGiftHandler::GiftClaimStarted};
    _quickGiftView->OnClaimButtonClicked() += {this, &QuickGiftHandler::ClaimClicked};
}

void QuickGiftHandler::Awake() {
    Localization::OnLanguageChange() += {this, &QuickGiftHandler::LanguageChanged};
}

void QuickGiftHandler::OnDestroy() {
    *_alive = false;
    Localization::OnLanguageChange() -= {this, &QuickGiftHandler::LanguageChanged};
    // The view is set in the same Construct call as the model, so one check covers both.
    if (_quickGiftManagerModel) {
        _quickGiftManagerModel->OnGiftClaimStarted() -= {this, &QuickGiftHandler::GiftClaimStarted};
        _quickGiftView->OnClaimButtonClicked() -= {this, &QuickGiftHandler::ClaimClicked};
    }
}

// Only the first entry of the balance counts; without a usable balance the amount is 0.
std::int32_t QuickGiftHandler::Amount() const {
    const auto balance = _registryDataAdapter->FriendGiftData();
    return balance && balance->Gifts && !balance->Gifts->empty() ? balance->Gifts->front().Count : 0;
}

void QuickGiftHandler::Show(const ActivityItem& item) {
    _data = item;
    if (!_data) {
        return;
    }
    if (_data->Profile()) {
        _profilePresenter->SetData(*_data->Profile());
    }
    _quickGiftView->SetTime(_data->CreatedAt());
    _quickGiftView->SetGiftText(Amount());
    _quickGiftView->ShowContent();
    // An item whose claim has begun keeps its mark, so showing it again does not reopen the
    // button.
    _quickGiftView->BlockClaimButton(_data->Claimed());
}

void QuickGiftHandler::ClaimClicked() {
    if (!_data || !_data->Gift()) {
        return;
    }
    // Blocked before anything else, so a second click cannot start another claim while this one is
    // pending.
    _quickGiftView->BlockClaimButton(true);
    if (_quickGiftManagerModel->IsGiftExpired(_data->Gift())) {
        _quickGiftView->ShowGiftExpiredMessage();
        return;
    }
    // Read once, so the coins show the amount known at the click even if the balance changes
    // before the grant.
    const std::int32_t amount = Amount();
    _quickGiftManagerModel->AcceptGift(
        _data->Gift(),
        [this, alive = _alive] {
            if (*alive) {
                _quickGiftView->InitAcceptAnimation(_playerClientDataAdapter->Gold().Value());
            }
        },
        [this, alive = _alive, amount] {
            if (*alive) {
                // The total is read after the grant and the amount taken off to get the starting
                // point: 120 with a gift of 20 makes the counter run from 100 to 120.
                _quickGiftView->PlayAcceptAnimation(_playerClientDataAdapter->Gold().Value() - amount, amount);
            }
        });
}

void QuickGiftHandler::GiftClaimStarted(const GiftMessage& gift) {
    if (_data && _data->Gift() && gift && StringExtensions::strcmpic(_data->Gift()->Id, gift->Id)) {
        // The mark is set on the item, which the row shares with the feed's list, so it outlasts
        // this row showing something else.
        _data->Claimed(true);
        _quickGiftView->BlockClaimButton(true);
    }
}

void QuickGiftHandler::LanguageChanged() {
    if (_data) {
        // Only the age is set again here; the view rewrites the gift message through its own
        // subscription.
        _quickGiftView->SetTime(_data->CreatedAt());
    }
}

} // namespace VT::MainMenu::Friend
