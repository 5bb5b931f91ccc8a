/*
 * Turns inbox messages about donated cards into cards for the player and on-screen notices. A
 * receiver waits for a live inbox, then passes on pushed messages one at a time and the stored
 * ones as a list. Two listeners take both events independently: one grants the cards and then
 * deletes the message, the other shows a toast for a pushed gift or windows grouped by card for a
 * list. Message deletion and profile fetches go through the receiver's services. The waiting is
 * done in coroutines, and the notices also depend on a helper profile cache that stays filled
 * while tasks count themselves as waiting.
 */
#include "menu/squads/clans/CardHelp.h"
#include "menu/squads/clans/ClanWindowParts.h"

#include "app/CanvasController.h"
#include "backend/client/ServiceManager.h"
#include "core/util/KLogger.h"
#include "core/util/TextFormat.h"
#include "data/localization/Localization.h"
#include "data/records/CardServerData.h"
#include "data/records/RecordsRegistryData.h"
#include "data/records/ViewRecords.h"
#include "data/registry/RegistryData.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/tasks/WaitUntil.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiChild.h"
#include "engine/ui/UiLayout.h"
#include "menu/cards/views/ItemDataView.h"
#include "profile/model/ShortProfileModel.h"
#include "profile/operations/CardOperations.h"
#include "profile/service/ProfileService.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <string_view>

namespace VT::MainMenu::Clans {

namespace {

// Null while the service manager is not ready, so callers test the result on each use instead of
// keeping the pointer.
ProfileService* LiveProfiles() {
    if (!ServiceManager::IsReady() || !ServiceManager::Instance()) {
        return nullptr;
    }
    return ServiceManager::GetService<ProfileService>().Get();
}

bool MenuLoaded() {
    const CanvasController* canvas = CanvasController::Instance();
    return canvas && canvas->IsMainMenuLoaded();
}

std::shared_ptr<Engine::Sprite> Avatar(std::int32_t avatarId) {
    const auto avatars = RecordsRegistryData::AvatarList();
    return avatars ? avatars->GetAvatar(avatarId) : nullptr;
}

// Logs an unknown id and returns null; the callers here then leave their view untouched.
std::shared_ptr<DataContainers::CardServerData> CardOf(const std::string& cardId) {
    auto card = RegistryData::GetDataById<DataContainers::CardServerData>(cardId);
    if (!card) {
        KLogger::LogErrorFormat("[CardHelp] no card record {0}", cardId);
    }
    return card;
}

// Ordinal, letter case ignored.
bool SameId(std::string_view a, std::string_view b) {
    // The size test comes first because this form of std::equal reads as many characters from b as
    // a has. The casts matter because std::tolower is undefined for negative char values.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

// A format that cannot be filled is shown raw rather than leaving the label blank.
template <class... A> std::string Formatted(const std::string& format, const A&... args) {
    return TryFormatValues(format, args...).value_or(format);
}

void Write(const Engine::Ref<Engine::Text>& label, const std::string& text) {
    if (Engine::Text* live = label.Get()) {
        live->setText(text);
    }
}

void ShowAvatar(const Engine::Ref<Engine::Image>& image, std::int32_t avatarId) {
    if (Engine::Image* live = image.Get()) {
        live->setSprite(Avatar(avatarId));
    }
}

} // namespace

// ---- the registry's services ----

RegistryCardHelpServices& RegistryCardHelpServices::Shared() {
    static RegistryCardHelpServices shared;
    return shared;
}

// The pointer leads into the inbox service itself, so it is good only while that inbox lives. Null
// means there is no inbox yet.
ICardHelpServices::PushEvent* RegistryCardHelpServices::HelpPushes() {
    Transport::InboxService* inbox = LiveInbox();
    return inbox ? &inbox->OnDynamicHelpMessageReceived : nullptr;
}

void RegistryCardHelpServices::GetHelpMessages(HelpMessagesReceived callback) {
    if (Transport::InboxService* inbox = LiveInbox()) {
        inbox->GetHelpMessages(std::move(callback));
    } else if (callback) {
        // Answers at once with a failure, so a caller is not left waiting when there is no inbox.
        callback(false, {});
    }
}

// The result is never null: with no inbox, or no operation from it, the caller gets one already
// completed with false and can await it all the same.
std::shared_ptr<AsyncOperation<bool>> RegistryCardHelpServices::DeleteMessage(const std::string& messageId) {
    if (Transport::InboxService* inbox = LiveInbox()) {
        if (auto pending = inbox->DeleteMessage(messageId, nullptr)) {
            return pending;
        }
    }
    auto done = std::make_shared<AsyncOperation<bool>>();
    done->CompleteWithData(false);
    return done;
}

void RegistryCardHelpServices::GetShortProfiles(const std::vector<std::string>& ids,
                                                IProfileService::ShortProfilesReceived callback) {
    if (ProfileService* profiles = LiveProfiles()) {
        profiles->GetShortProfiles(ids, std::move(callback));
    } else if (callback) {
        callback(false, std::nullopt);
    }
}

// ---- the receiver ----

void HelpRequestUpdateReceiver::OnEnable() {
    StartCoroutine(FetchWhenReady());
}

void HelpRequestUpdateReceiver::OnDisable() {
    // Stops a wait for the inbox that is still pending; otherwise it could subscribe after the
    // receiver was disabled.
    StopAllCoroutines();
    Unsubscribe();
}

// The flag is shared with the fetch callback, which may run after this object is gone and must
// then not touch it.
void HelpRequestUpdateReceiver::OnDestroy() {
    *_alive = false;
    Unsubscribe();
}

void HelpRequestUpdateReceiver::Unsubscribe() {
    // The inbox may have gone with a soft reset: only the one still live holds the handler.
    if (_subscribed && _services->HelpPushes() == _subscribed) {
        *_subscribed -= {this, &HelpRequestUpdateReceiver::HandleDynamicInboxMessage};
    }
    // Cleared in every case, so the second call, from OnDestroy after OnDisable, does nothing.
    _subscribed = nullptr;
}

Engine::Task<> HelpRequestUpdateReceiver::FetchWhenReady() {
    Engine::WaitUntil inbox([this] { return _services->HelpPushes() != nullptr; });
    co_await inbox;
    // Drops any earlier subscription first, so the handler is not attached twice to the same
    // inbox. Subscribing before the fetch means a message pushed while the fetch runs is still
    // heard.
    Unsubscribe();
    _subscribed = _services->HelpPushes();
    *_subscribed += {this, &HelpRequestUpdateReceiver::HandleDynamicInboxMessage};
    // A fetch under way still answers after the receiver is disabled.
    _services->GetHelpMessages(
        [this, alive = _alive](bool success, const ICardHelpServices::HelpMessages& messages) {
            if (*alive) {
                HandleInboxMessages(success, messages);
            }
        });
}

void HelpRequestUpdateReceiver::HandleInboxMessages(bool success, const ICardHelpServices::HelpMessages& messages) {
    if (!success || messages.empty()) {
        return;
    }
    const auto listeners = OnListHelpRequestReceived.Snapshot();
    if (!listeners) {
        return;
    }
    // Each listener gets its own list with newly built views. The notification model merges
    // amounts in place, so with shared views the granting listener could read an already summed
    // amount and grant too much.
    for (const auto& listener : *listeners) {
        CardHelpList list;
        list.reserve(messages.size());
        for (const auto& message : messages) {
            if (message) {
                list.push_back(std::make_shared<CardHelpView>(*message));
            }
        }
        listener(list);
    }
}

void HelpRequestUpdateReceiver::HandleDynamicInboxMessage(const Models::HelpMessageModel& message) {
    // The view is built only if somebody listens. Unlike the list case, all listeners share this
    // one view, so they must not change it.
    if (!OnSingleHelpRequestReceived.Empty()) {
        OnSingleHelpRequestReceived.Invoke(std::make_shared<CardHelpView>(message));
    }
}

// ---- the granting consumer ----

void HelpRequestUpdateDataConsumer::OnEnable() {
    if (HelpRequestUpdateReceiver* receiver = _receiver.Get()) {
        _subscribedTo = receiver;
        receiver->OnSingleHelpRequestReceived += {this, &HelpRequestUpdateDataConsumer::OnHelpRequestUpdateSingleReceived};
        receiver->OnListHelpRequestReceived += {this, &HelpRequestUpdateDataConsumer::ListHelpRequestReceived};
    }
}

void HelpRequestUpdateDataConsumer::OnDisable() {
    // The raw pointer is used only while the reference still resolves to the same receiver; one
    // that has been destroyed or replaced is left alone.
    if (_subscribedTo && _receiver.Get() == _subscribedTo) {
        _subscribedTo->OnSingleHelpRequestReceived -=
            {this, &HelpRequestUpdateDataConsumer::OnHelpRequestUpdateSingleReceived};
        _subscribedTo->OnListHelpRequestReceived -= {this, &HelpRequestUpdateDataConsumer::ListHelpRequestReceived};
    }
    _subscribedTo = nullptr;
}

void HelpRequestUpdateDataConsumer::OnHelpRequestUpdateSingleReceived(const std::shared_ptr<CardHelpView>& help) {
    ConsumeHelpRequest(help);
}

void HelpRequestUpdateDataConsumer::ListHelpRequestReceived(CardHelpList& list) {
    for (const auto& help : list) {
        ConsumeHelpRequest(help);
    }
}

void HelpRequestUpdateDataConsumer::ConsumeHelpRequest(const std::shared_ptr<CardHelpView>& updateData) {
    if (!updateData) {
        return;
    }
    _pendingUpdates.push_back(updateData);
    // A size of one means the queue was empty before this push. Consume takes an entry out before
    // it awaits, so a gift arriving during that await starts a second Consume beside the first;
    // both share the queue and the set of granted ids.
    if (_pendingUpdates.size() == 1) {
        StartCoroutine(Consume());
    }
}

Engine::Task<> HelpRequestUpdateDataConsumer::Consume() {
    while (!_pendingUpdates.empty()) {
        const std::shared_ptr<CardHelpView> help = _pendingUpdates.front();
        _pendingUpdates.pop_front();
        // The id is recorded before the await, so the same message, arriving both as a push and in
        // the fetched list, is granted once even if two tasks overlap. A repeat skips the grant
        // and goes straight to the delete.
        if (_granted.insert(help->MessageId()).second) {
            auto grant = std::make_shared<Requests::PlayerAddManyCardsRequest>();
            grant->CardId = help->CardId();
            grant->Count = help->Amount;
            if (auto granted = grant->Execute()) {
                co_await *granted;
            }
        }
        HelpRequestUpdateReceiver* receiver = _receiver.Get();
        if (!receiver) {
            continue;
        }
        // The delete comes after the grant has been awaited, so the message stays in the inbox
        // until the request has ended.
        if (auto deleted = receiver->Services().DeleteMessage(help->MessageId())) {
            co_await *deleted;
        }
    }
}

// ---- the toast ----

void HelpRequestNotificationMini::Show(const CardHelpView& notification, const ShortProfileModel& helperProfile) {
    // Leaving here keeps the toast inactive, so the queue moves on to the next gift.
    const auto card = CardOf(notification.CardId());
    if (!card) {
        return;
    }
    ShowAvatar(_avatarImage, helperProfile.AvatarId);
    Write(_text, Formatted(Localization::GetText(_textFormat), notification.Amount,
                           Localization::GetText(card->NameId()), helperProfile.Nickname));
    // ToastTask holds back the next gift while this is set. It is cleared when the fade-out
    // completes, after twice the fade duration plus the life time, or at once if there is no
    // canvas group to fade.
    _active = true;
    Engine::CanvasGroup* group = _canvasGroup.Get();
    if (!group) {
        _active = false;
        return;
    }
    auto sequence = Engine::Tweens::NewSequence();
    sequence->Append(Engine::Tweens::FadeTo(*group, 1.0F, _fadeDuration));
    sequence->AppendInterval(_lifeTime);
    sequence->Append(Engine::Tweens::FadeTo(*group, 0.0F, _fadeDuration));
    // Holds a reference instead of a bare this, because the toast may be destroyed while the
    // sequence is still playing.
    sequence->OnComplete([self = Engine::Ref<HelpRequestNotificationMini>(this)] {
        if (HelpRequestNotificationMini* live = self.Get()) {
            live->_active = false;
        }
    });
}

// ---- the pop-up ----

void PresenterItemView::SetData(const CardHelpView& help, const ShortProfileModel& profile) {
    const auto card = CardOf(help.CardId());
    if (!card) {
        return;
    }
    ShowAvatar(_avatarImage, profile.AvatarId);
    // Levels are stored from zero and shown from one: a stored 4 reads 5. Widening first keeps the
    // addition from overflowing.
    Write(_levelText, std::to_string(static_cast<std::int64_t>(profile.Level) + 1));
    Write(_messageText_0, Formatted(_presentTextFormat, profile.Nickname));
    Write(_messageText_1, Formatted(_presentTextFormat, help.Amount, static_cast<std::int32_t>(card->Rarity())));
}

void HelpRequestNotificationWindow::SetData(const HelpGroup& group) {
    if (group.empty()) {
        KLogger::LogError("[HelpRequestNotificationWindow] an empty group");
        return;
    }
    // The entries of a group all concern the same card, so the first one is enough to find the
    // record.
    const auto card = CardOf(group.front().first->CardId());
    if (!card) {
        return;
    }
    if (auto* view = _itemDataView.Get()) {
        view->SetData(card);
    }
    std::int64_t total = 0;
    Engine::RectTransform* holder = _receivedCardHolder.Get();
    for (const auto& [help, profile] : group) {
        total += help->Amount;
        PresenterItemView* row = holder && _rowTemplate ? _rowTemplate(*holder) : nullptr;
        if (row && profile) {
            row->SetData(*help, *profile);
        }
    }
    // Gifts of 3 and 4 of a card whose rarity value is 2 give "7 <sprite=2>", which the label can
    // draw as a number and an icon.
    Write(_cardAmountText, Formatted("{0} <sprite={1}>", total, static_cast<std::int32_t>(card->Rarity())));
}

void HelpRequestNotificationWindow::TryShow() {
    if (Shell::IWaitingWindowsManager* manager = Shell::WaitingWindowsManager::Instance()) {
        // Set before the hand-over, so that if the manager shows the window from within AddWindow,
        // ShowWindow's reset is the last write.
        _queued = true;
        manager->AddWindow(*this);
    }
}

void HelpRequestNotificationWindow::ShowWindow() {
    _queued = false;
    _opened = true;
    if (Engine::Animator* animator = _animator.Get()) {
        animator->SetTrigger("ShowWindow");
    }
    if (_onShown) {
        _onShown();
    }
}

void HelpRequestNotificationWindow::HideWindow() {
    if (Engine::Animator* animator = _animator.Get()) {
        animator->SetTrigger("HideWindow");
    }
    if (_onHidden) {
        _onHidden();
    }
}

// ---- the notification model ----

void HelpRequestNotificationModel::OnEnable() {
    if (HelpRequestUpdateReceiver* receiver = _receiver.Get()) {
        _subscribedTo = receiver;
        receiver->OnSingleHelpRequestReceived += {this, &HelpRequestNotificationModel::OnHelpRequestUpdateSingleReceived};
        receiver->OnListHelpRequestReceived += {this, &HelpRequestNotificationModel::ListHelpRequestReceived};
    }
}

void HelpRequestNotificationModel::OnDisable() {
    if (_subscribedTo && _receiver.Get() == _subscribedTo) {
        _subscribedTo->OnSingleHelpRequestReceived -=
            {this, &HelpRequestNotificationModel::OnHelpRequestUpdateSingleReceived};
        _subscribedTo->OnListHelpRequestReceived -= {this, &HelpRequestNotificationModel::ListHelpRequestReceived};
    }
    _subscribedTo = nullptr;
}

std::shared_ptr<ShortProfileModel> HelpRequestNotificationModel::Profile(const std::string& userId) const {
    const auto found = _helperProfiles.find(userId);
    return found != _helperProfiles.end() ? found->second : nullptr;
}

void HelpRequestNotificationModel::FetchProfiles(const std::vector<std::string>& ids) {
    HelpRequestUpdateReceiver* receiver = _receiver.Get();
    if (!receiver) {
        return;
    }
    // The answer may come after this model is destroyed, so the shared flag is tested before any
    // member is used.
    receiver->Services().GetShortProfiles(
        ids, [this, alive = _alive](bool success, const IProfileService::ShortProfileList& profiles) {
            if (*alive) {
                OnHelperProfilesReceived(success, profiles);
            }
        });
}

void HelpRequestNotificationModel::OnHelperProfilesReceived(bool success,
                                                            const IProfileService::ShortProfileList& profiles) {
    if (!success || !profiles) {
        return;
    }
    for (const auto& profile : *profiles) {
        if (profile) {
            // emplace keeps the profile already held, so overlapping fetches for one helper do no
            // harm. Null entries are skipped, so a key found in the map has a profile behind it.
            _helperProfiles.emplace(profile->UserId, profile);
        }
    }
}

void HelpRequestNotificationModel::OnHelpRequestUpdateSingleReceived(const std::shared_ptr<CardHelpView>& cardHelp) {
    if (!cardHelp) {
        return;
    }
    if (!_helperProfiles.contains(cardHelp->HelperId())) {
        FetchProfiles({cardHelp->HelperId()});
    }
    _pendingNotification.push_back(cardHelp);
    if (_pendingNotification.size() == 1) {
        StartCoroutine(ToastTask());
    }
}

Engine::Task<> HelpRequestNotificationModel::ToastTask() {
    // Counted before the first await, so another task that finishes meanwhile does not clear the
    // profiles this one will need.
    ++_waitingTasks;
    Engine::WaitUntil loaded(MenuLoaded);
    co_await loaded;
    while (true) {
        if (_pendingNotification.empty()) {
            // Another task may still wait for a profile fetched already.
            if (--_waitingTasks == 0) {
                _helperProfiles.clear();
            }
            co_return;
        }
        const std::shared_ptr<CardHelpView> gift = _pendingNotification.front();
        // Taken out before the wait, so the next gift may find the queue empty and start its own
        // task. A gift whose helper profile is slow to arrive therefore does not block the others.
        _pendingNotification.pop_front();
        // Both at once: a task whose giver came late must not cut into a toast another task began meanwhile.
        Engine::WaitUntil ready([this, gift] {
            const HelpRequestNotificationMini* mini = _notificationMini.Get();
            return (!mini || !mini->Active()) && _helperProfiles.contains(gift->HelperId());
        });
        co_await ready;
        if (HelpRequestNotificationMini* mini = _notificationMini.Get()) {
            // Dereferencing is sound here: the wait ended only once the helper was in the cache,
            // and this task's count keeps the cache from being cleared.
            mini->Show(*gift, *Profile(gift->HelperId()));
        }
    }
}

// Merges gifts of the same card from the same helper into the earliest entry. Amounts 2, 5 and 1,
// where the first and third match, become 3 and 5. Entries must not be null.
void HelpRequestNotificationModel::FlattenCardHelpList(CardHelpList& list) {
    for (std::size_t first = 0; first < list.size(); ++first) {
        CardHelpView& entry = *list[first];
        // Runs from the back so that an erase shifts only entries already compared.
        for (std::size_t later = list.size() - 1; later > first; --later) {
            const CardHelpView& other = *list[later];
            if (SameId(other.CardId(), entry.CardId()) &&
                SameId(other.HelperId(), entry.HelperId())) {
                entry.Amount += other.Amount;
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(later));
            }
        }
    }
}

void HelpRequestNotificationModel::ListHelpRequestReceived(CardHelpList& list) {
    // Must come before the merge and the loops below, which dereference the entries unchecked.
    std::erase(list, nullptr);
    FlattenCardHelpList(list);
    std::vector<std::string> unknown;
    for (const auto& help : list) {
        if (!_helperProfiles.contains(help->HelperId())) {
            unknown.push_back(help->HelperId());
        }
    }
    if (!unknown.empty()) {
        FetchProfiles(unknown);
    }
    // The task takes the list by value, since the receiver's list is gone once this handler
    // returns, long before the windows have been shown.
    StartCoroutine(WindowTask(list));
}

Engine::Task<> HelpRequestNotificationModel::WindowTask(CardHelpList list) {
    ++_waitingTasks;
    Engine::WaitUntil loaded(MenuLoaded);
    co_await loaded;
    // Each pass shows one card and removes all its gifts. Card A from x, B from y and A from z
    // give two windows: A with z then x, and B with y.
    while (!list.empty()) {
        Engine::WaitUntil free([this] {
            const HelpRequestNotificationWindow* window = _notificationWindow.Get();
            // Unlike the toast, a window that is absent is waited for, so the gifts stay in the
            // list until there is one to show them.
            return window && !window->Busy();
        });
        co_await free;
        const std::string cardId = list.front()->CardId();
        HelpGroup group;
        // The card id was copied above because the front entry may be erased in this loop. Walking
        // backwards keeps the remaining indices valid after an erase, and the list belongs to this
        // task, so nothing changes it during the await. The front entry always matches, so the
        // group is never empty and the list shrinks on each pass.
        for (std::size_t at = list.size(); at-- > 0;) {
            const std::shared_ptr<CardHelpView> help = list[at];
            if (!SameId(help->CardId(), cardId)) {
                continue;
            }
            // The whole window waits until every helper in its group is known.
            Engine::WaitUntil known([this, help] { return _helperProfiles.contains(help->HelperId()); });
            co_await known;
            group.emplace_back(help, Profile(help->HelperId()));
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(at));
        }
        if (HelpRequestNotificationWindow* window = _notificationWindow.Get()) {
            window->SetData(group);
            window->TryShow();
        }
    }
    --_waitingTasks;
}

} // namespace VT::MainMenu::Clans
