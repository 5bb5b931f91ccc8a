/*
 * Shows the player's inbox as a list of cards, fills in who sent each message, and counts the
 * unread ones for the menu badge. The panel requests the list when it gets a profile, merges the
 * answer into the cards on screen and adds pushed messages as they arrive. A card with a sender
 * stays hidden while it looks up that player and, if there is one, the clan. The counter listens
 * to the same service on its own. Answers may come after their card or panel is gone, so callbacks
 * hold references and check them first. The end of the file assembles the objects.
 */
#include "menu/profile/window/InboxPanel.h"

#include "app/CanvasController.h"
#include "app/DialogWindowSystem.h"
#include "app/audio/UISound.h"
#include "backend/client/ServiceManager.h"
#include "core/scene/ExtendedButton.h"
#include "core/util/KLogger.h"
#include "core/util/StringExtensions.h"
#include "core/util/TextFormat.h"
#include "data/localization/Localization.h"
#include "data/records/RecordsRegistryData.h"
#include "data/records/ViewRecords.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/tasks/WaitUntil.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMarkup.h"
#include "engine/ui/UiChild.h"
#include "menu/profile/window/MatchHistoryList.h"
#include "menu/services/ClanService.h"
#include "menu/services/InboxService.h"
#include "menu/shell/BaseTweenAnimations.h"
#include "menu/shell/MenuNotificationSystem.h"
#include "menu/shell/widgets/ScrollRectEx.h"
#include "menu/shell/widgets/TimeViews.h"
#include "profile/model/ProfileModel.h"
#include "profile/model/ShortProfileModel.h"
#include "profile/service/ProfileService.h"

#include <algorithm>
#include <limits>

namespace VT::MainMenuClasses::View::ProfileWindowClasses {

namespace {

constexpr const char* DeleteDialogType = "DeleteInboxMessage";
constexpr float InboxCardHeight = 220.0F;

// Null while the services are not ready, or when the registered inbox is not the Transport
// implementation whose events and calls are used here; callers must check the result.
Transport::InboxService* InboxOfTheMenu() {
    if (!ServiceManager::IsReady() || !ServiceManager::Instance()) {
        return nullptr;
    }
    return dynamic_cast<Transport::InboxService*>(ServiceManager::GetService<VT::InboxService>().Get());
}

void InboxWrite(const Engine::Ref<Engine::Text>& label, const std::string& text) {
    if (Engine::Text* live = label.Get()) {
        live->setText(text);
    }
}

std::string InboxFormatted(const std::string& format, const std::string& value) {
    const std::string args[] = {value};
    // If the format cannot be applied, the bare value is shown, so a bad format string costs the
    // decoration but not the text.
    return TryFormat(format, args).value_or(value);
}

// A header or body names a localization entry or is shown as it came; a player's or a clan's own words are
// never read as markup.
std::string Localized(const std::string& text, bool fromSender) {
    // The key lookup comes first, so markup in a localization entry keeps working; escaping
    // applies only to a sender's text that is no key.
    if (Localization::GetKeyExists(text)) {
        return Localization::GetText(text);
    }
    return fromSender ? Engine::TextMarkup::Escape(text) : text;
}

} // namespace

// ---- card ----

void InboxMessageItem::CanSend(bool value) {
    if (ExtendedButton* button = _itemButton.Get()) {
        button->gameObject().SetActive(value);
    }
}

void InboxMessageItem::HasImage(bool value) {
    if (Engine::Image* image = _senderImage.Get()) {
        // Only the image component is switched, so its object stays active, whereas CanSend hides
        // the whole button object.
        image->setEnabled(value);
    }
}

void InboxMessageItem::Visible(bool value) {
    if (Engine::CanvasGroup* group = _canvasGroup.Get()) {
        // Uses alpha and not activation, so the card's object stays active while its sender is
        // still being looked up.
        group->setAlpha(value ? 1.0F : 0.0F);
    }
}

bool InboxMessageItem::IsVisible() const {
    const Engine::CanvasGroup* group = _canvasGroup.Get();
    return group && group->alpha() > 0.0F;
}

void InboxMessageItem::IsClanMessage(bool value) {
    if (Engine::Text* sender = _senderText.Get()) {
        sender->gameObject().SetActive(value);
    }
}

// Dresses the card as a notice first, whoever sent it. A message without a sender is then complete
// and shown; one with a sender goes on to ShowSender and perhaps ShowClan, which overwrite the
// notice parts. If a lookup fails, the card's visibility is left as it was.
void InboxMessageItem::SetMessage(const Models::InboxMessageModel& messageData) {
    MessageId = messageData.Id;
    // Kept on the card because ShowSender compares it with the answer, which may arrive after the
    // card was given another message.
    SenderId = messageData.SenderId;
    PostedAt = messageData.PostedAt;
    WasRead = messageData.IsRead();
    const bool fromSender = !SenderId.empty();

    InboxWrite(_tagText, InboxFormatted(_tagTextFormatForNoticeAndEvents,
                                        Localization::GetText("UI_PROFILE_INBOX_TXT_TAG_NOTICE")));
    InboxWrite(_headerText,
               InboxFormatted(_headerTextFormatForNoticeAndEvents, Localized(messageData.Header, fromSender)));
    InboxWrite(_messageText, Localized(messageData.Text, fromSender));
    if (TimeSpanTextView* date = _dateView.Get()) {
        date->SetTime(PostedAt, std::string());
    }
    if (Engine::Image* header = _headerImage.Get()) {
        header->setSprite(_noticeAndEventsHeaderBackground);
    }
    // Clears what an earlier message may have switched on, so that a refilled card does not keep a
    // clan's sender line, button or picture.
    IsClanMessage(false);
    CanSend(false);
    HasImage(false);
    if (!fromSender) {
        Visible(true);
        return;
    }
    ProfileService* profiles =
        ServiceManager::Instance() ? ServiceManager::GetService<ProfileService>().Get() : nullptr;
    if (!profiles) {
        return;
    }
    // The message is copied into the callback, since the reference passed in need not outlive this
    // call. One id is asked for, so only the first entry of the answer is read.
    profiles->GetShortProfiles({SenderId}, [self = Engine::Ref<InboxMessageItem>(this), message = messageData](
                                               bool success, const IProfileService::ShortProfileList& found) {
        InboxMessageItem* item = self.Get();
        if (!item || !success || !found || found->empty() || !found->front()) {
            return;
        }
        item->ShowSender(message, *found->front());
    });
}

// Second stage of a card with a sender. For a player without a clan this is the last one;
// otherwise the card remains hidden until the clan's answer has changed the header, the picture
// and the tag once more.
void InboxMessageItem::ShowSender(const Models::InboxMessageModel& message, const ShortProfileModel& sender) {
    // An answer about somebody else leaves the card unshown rather than showing the wrong sender.
    if (!StringExtensions::strcmpic(sender.UserId, SenderId)) {
        return;
    }
    HasImage(true);
    const auto avatars = RecordsRegistryData::AvatarList();
    if (Engine::Image* image = _senderImage.Get(); image && avatars) {
        image->setSprite(avatars->GetAvatar(sender.AvatarId));
    }
    // Escaped once here, because the same text goes into both the header and the sender line.
    const std::string nickname = Engine::TextMarkup::Escape(sender.Nickname);
    InboxWrite(_tagText, InboxFormatted(_tagTextFormatForGuildAndPlayers,
                                        Localization::GetText("UI_PROFILE_INBOX_TXT_TAG_MESSAGE")));
    // The two parts are joined before formatting, so a placeholder in the localized text is filled
    // with the nickname just like one in the format.
    InboxWrite(_headerText, InboxFormatted(_headerTextFormatForPlayers + " " +
                                               Localization::GetText("UI_PROFILE_INBOX_TXT_MESSAGE_SENT"),
                                           nickname));
    if (Engine::Image* header = _headerImage.Get()) {
        header->setSprite(_guildAndPlayersHeaderBackground);
    }
    if (sender.ClanId.empty()) {
        Visible(true);
        return;
    }
    // The clan's name will take over the header, so the player's name moves to a line of its own,
    // which ShowClan makes visible.
    InboxWrite(_senderText, nickname);
    Transport::ClanService* clans =
        ServiceManager::Instance()
            ? dynamic_cast<Transport::ClanService*>(ServiceManager::GetService<VT::ClanService>().Get())
            : nullptr;
    if (!clans) {
        return;
    }
    clans->GetClanInfo(sender.ClanId, [self = Engine::Ref<InboxMessageItem>(this),
                                       message](bool success, const std::shared_ptr<Models::ClanInfoModel>& clan) {
        InboxMessageItem* item = self.Get();
        if (item && success && clan) {
            item->ShowClan(message, *clan);
        }
    });
}

// Last stage for a sender in a clan. A help message gets the action button and a fixed localized
// header; any other type keeps its own header, treated as a sender's words and therefore escaped
// unless it is a key.
void InboxMessageItem::ShowClan(const Models::InboxMessageModel& message, const Models::ClanInfoModel& clan) {
    const bool help = message.MessageType == DataContainers::InboxMessageType::Help;
    CanSend(help);
    const std::string header =
        help ? Localization::GetText("UI_PROFILE_INBOX_TXT_GUILD_MESSAGE") : Localized(message.Header, true);
    // Clan name and header are passed as one value, so the format needs a single placeholder: a
    // clan "Wolves" with the header "Hello" fills it with "Wolves Hello".
    InboxWrite(_headerText,
               InboxFormatted(_headerTextFormatForGuild, Engine::TextMarkup::Escape(clan.Name) + " " + header));
    IsClanMessage(true);
    const auto banners = RecordsRegistryData::GuildBannerList();
    if (Engine::Image* image = _senderImage.Get(); image && banners) {
        // Replaces the avatar set in ShowSender, as both use the same image.
        image->setSprite(banners->GetBanner(clan.Emblem.Id));
    }
    InboxWrite(_tagText, InboxFormatted(_tagTextFormatForGuildAndPlayers,
                                        Localization::GetText("UI_PROFILE_INBOX_TXT_TAG_GUILD")));
    // Shown only now, so the player never sees the half-finished stages before it.
    Visible(true);
}

// ---- panel ----

void InboxPanel::OnDestroy() {
    // The subscriptions go first, and then the cards' button events, whose handlers point at this
    // panel and could otherwise be called after it is gone.
    Disable();
    for (const Engine::Ref<InboxMessageItem>& card : _messages) {
        if (InboxMessageItem* item = card.Get()) {
            item->OnDeleteButtonClicked.Clear();
            item->OnSendHelpButtonClicked.Clear();
        }
    }
}

void InboxPanel::Enable(std::shared_ptr<ProfileModel> profile) {
    // Enabling twice in a row must not subscribe the handlers twice, or each pushed message would
    // add two cards.
    if (_subscribed) {
        Disable();
    }
    _profileObservation.Value(std::move(profile));
    _profileObservation.OnChanged().Subscribe({this, &InboxPanel::OnProfileChanged});
    _profileObservation.Flush({this, &InboxPanel::OnProfileChanged});
    if (Transport::InboxService* inbox = InboxOfTheMenu()) {
        inbox->OnDynamicInboxMessageReceived.Subscribe({this, &InboxPanel::OnMessageReceived});
    }
    // Set even when there was no inbox service, because the profile handler is subscribed in
    // either case and Disable has to remove it.
    _subscribed = true;
}

void InboxPanel::Disable() {
    if (_subscribed) {
        _profileObservation.OnChanged().Unsubscribe({this, &InboxPanel::OnProfileChanged});
        if (Transport::InboxService* inbox = InboxOfTheMenu()) {
            inbox->OnDynamicInboxMessageReceived.Unsubscribe({this, &InboxPanel::OnMessageReceived});
        }
        _subscribed = false;
    }
    // Makes answers still on their way out of date: a request that carries number 3 finds 4 here
    // and is dropped. This runs even when nothing was subscribed.
    ++_load;
    // Cleared after the handler is unsubscribed, so dropping the profile does not come back to
    // OnProfileChanged.
    _profileObservation.Value(nullptr);
}

void InboxPanel::OnProfileChanged(std::shared_ptr<ProfileModel> /*oldProfile*/,
                                  std::shared_ptr<ProfileModel> newProfile) {
    // Without a profile there is nothing to ask for, and the cards already shown are left alone.
    if (!newProfile) {
        return;
    }
    Transport::InboxService* inbox = InboxOfTheMenu();
    if (!inbox) {
        KLogger::LogError("[InboxPanel] There is no inbox service to ask for the messages");
        return;
    }
    if (Engine::GameObject* empty = _emptyGameObj.Get()) {
        empty->SetActive(false);
    }
    if (Shell::LoadingAnimation* loading = _loading.Get()) {
        loading->StartAnimation();
    }
    // Each request takes the next number and its answer counts only while that number is the
    // latest. If the profile changes while request 1 is open, request 2 starts and the late answer
    // to 1 is ignored, so an old list cannot overwrite a newer one.
    inbox->GetInboxMessages(
        [self = Engine::Ref<InboxPanel>(this), load = ++_load](
            bool success, const Transport::InboxService::MessageList<Models::InboxMessageModel>& messages) {
            InboxPanel* panel = self.Get();
            if (!panel || panel->_load != load) {
                return;
            }
            if (!success) {
                // The cards already shown stay; the spinner keeps turning over the failure note.
                if (Engine::GameObject* failed = panel->_failedGameObj.Get()) {
                    failed->SetActive(true);
                }
                return;
            }
            if (Engine::GameObject* empty = panel->_emptyGameObj.Get()) {
                // Set from the answer at first; adding and removing cards in Merge then adjusts it
                // to what is really on screen.
                empty->SetActive(messages.empty());
            }
            if (Engine::GameObject* failed = panel->_failedGameObj.Get()) {
                failed->SetActive(false);
            }
            if (Shell::LoadingAnimation* loading = panel->_loading.Get()) {
                loading->StopAnimation();
            }
            panel->Merge(messages);
        });
}

// Brings the cards in line with a full list from the service. Cards whose message is still listed
// are kept and only have their read state renewed, so their senders are not looked up again; the
// others are removed, and new messages get cards.
void InboxPanel::Merge(const std::vector<std::shared_ptr<Models::InboxMessageModel>>& messages) {
    // Runs backwards because both branches that drop a card also shorten the list: erasing index 2
    // moves only the entries after it, which have been visited already. The decrement inside the
    // test keeps the unsigned index from wrapping and makes an empty list do nothing.
    for (std::size_t i = _messages.size(); i-- > 0;) {
        InboxMessageItem* item = _messages[i].Get();
        if (!item) {
            _messages.erase(_messages.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        const auto found = std::find_if(messages.begin(), messages.end(),
                                        [&](const auto& message) { return message && message->Id == item->MessageId; });
        if (found != messages.end()) {
            item->WasRead = (*found)->IsRead();
        } else {
            RemoveCard(*item);
        }
    }
    for (const auto& message : messages) {
        if (!message) {
            continue;
        }
        // Looks through the live list, which already includes cards added earlier in this loop, so
        // an id that occurs twice in the answer gets one card.
        const bool shown =
            std::any_of(_messages.begin(), _messages.end(), [&](const Engine::Ref<InboxMessageItem>& card) {
                return card && card->MessageId == message->Id;
            });
        if (!shown) {
            // Sorting is put off here and done once after the loop, not once per new card.
            AddMessage(*message, false);
        }
    }
    Sort();
}

void InboxPanel::OnMessageReceived(const Models::InboxMessageModel& message) {
    // A single new card arrives outside a merge, so it has to be sorted into place at once.
    AddMessage(message, true);
}

void InboxPanel::AddMessage(const Models::InboxMessageModel& message, bool sort) {
    Engine::Transform* holder = _messageHolder.Get();
    // Without a holder or a template no card can be made, and the message is passed over.
    InboxMessageItem* item = holder && _messageTemplate ? _messageTemplate(*holder) : nullptr;
    if (!item) {
        return;
    }
    item->gameObject().SetActive(true);
    // Must come before SetMessage, which shows a notice immediately; hiding the card afterwards
    // would undo that.
    item->Visible(false);
    item->OnSendHelpButtonClicked.Subscribe({this, &InboxPanel::SendHelp});
    item->OnDeleteButtonClicked.Subscribe({this, &InboxPanel::DeleteMessage});
    item->SetMessage(message);
    _messages.emplace_back(item);
    ShowEmptyWhenNoCards();
    if (sort) {
        Sort();
    }
}

void InboxPanel::Sort() {
    // Dead references have to go first, as the comparison and the loop below use each card without
    // checking it.
    std::erase_if(_messages, [](const Engine::Ref<InboxMessageItem>& card) { return !card; });
    // Newest first: cards posted at 10, 30 and 20 end up as 30, 20, 10. The sort is stable, so
    // cards with the same time keep their order and do not swap places on a later sort.
    std::stable_sort(_messages.begin(), _messages.end(),
                     [](const Engine::Ref<InboxMessageItem>& a, const Engine::Ref<InboxMessageItem>& b) {
                         return a->PostedAt > b->PostedAt;
                     });
    for (std::size_t i = 0; i < _messages.size(); ++i) {
        // The list order is passed on to the scene, where the position among siblings decides the
        // order on screen.
        _messages[i]->transform().SetSiblingIndex(static_cast<int>(i));
    }
}

void InboxPanel::RemoveCard(InboxMessageItem& item) {
    // The handlers are cleared first, so a card that is being removed can no longer call the
    // panel.
    item.OnDeleteButtonClicked.Clear();
    item.OnSendHelpButtonClicked.Clear();
    // The entry leaves the list before the object is destroyed and before the empty note is
    // updated; removing the last card therefore brings up the note.
    std::erase_if(_messages, [&](const Engine::Ref<InboxMessageItem>& card) { return card.Get() == &item; });
    Engine::Object::Destroy(&item.gameObject());
    ShowEmptyWhenNoCards();
}

void InboxPanel::ShowEmptyWhenNoCards() {
    if (Engine::GameObject* empty = _emptyGameObj.Get()) {
        empty->SetActive(_messages.empty());
    }
}

void InboxPanel::SendHelp(InboxMessageItem& /*item*/) {
    // The action of a clan's help message is not decided yet.
}

// Asks the player first and removes nothing by itself. The card goes only after the service has
// confirmed the deletion, so a refused or failed request leaves it in the list.
void InboxPanel::DeleteMessage(InboxMessageItem& item) {
    DialogWindowSystem* dialogs = DialogWindowSystem::Instance();
    if (!dialogs) {
        return;
    }
    dialogs->Builder()
        .SetType(DeleteDialogType)
        .SetCaption(Localization::GetText("UI_PROFILE_INBOX_TXT_TAG_NOTICE"))
        .SetHasClose(true)
        .SetContent(Localization::GetText("UI_PROFILE_INBOX_TXT_DELETESURE"))
        .SetButton(Localization::GetText("UI_PROFILE_INBOX_BTN_DELETE"), DialogWindowButtonType::Red,
                   [self = Engine::Ref<InboxPanel>(this), card = Engine::Ref<InboxMessageItem>(&item)](DialogWindow&) {
                       Transport::InboxService* inbox = InboxOfTheMenu();
                       // The dialog can stay open for a long time, and a merge may have removed
                       // the card meanwhile; in that case there is no message left to delete.
                       const InboxMessageItem* asked = card.Get();
                       if (!inbox || !asked) {
                           return;
                       }
                       inbox->DeleteMessage(asked->MessageId, [self, card](bool success) {
                           InboxPanel* panel = self.Get();
                           InboxMessageItem* deleted = card.Get();
                           // Checked again, because the panel or the card may have gone between
                           // the request and its answer.
                           if (success && panel && deleted) {
                               panel->RemoveCard(*deleted);
                           }
                       });
                   })
        .SetButton(Localization::GetText("UI_PROFILE_INBOX_BTN_CANCEL"), DialogWindowButtonType::Blue, nullptr)
        .Show();
}

void InboxPanel::ReadMessages() {
    // Only the first card's message is reported, which is the newest after Sort. That reference
    // can be dead if its card was destroyed elsewhere, hence the last check.
    if (!_profileObservation.Value() || _messages.empty() || !_messages.front()) {
        return;
    }
    Transport::InboxService* inbox = InboxOfTheMenu();
    if (!inbox) {
        return;
    }
    inbox->ReadMessage(_messages.front()->MessageId,
                       [self = Engine::Ref<InboxPanel>(this)](bool success, const std::string& messageId) {
                           if (InboxPanel* panel = self.Get()) {
                               panel->OnMessageRead(success, messageId);
                           }
                       });
}

// The card is looked up by id and not by position, since the list may have been sorted or changed
// while the request was open. The counter is lowered even if the card is no longer there.
void InboxPanel::OnMessageRead(bool success, const std::string& messageId) {
    if (!success) {
        return;
    }
    const auto found = std::find_if(_messages.begin(), _messages.end(), [&](const Engine::Ref<InboxMessageItem>& card) {
        return card && card->MessageId == messageId;
    });
    if (found != _messages.end()) {
        (*found)->WasRead = true;
    }
    if (InboxUnreadCounter* counter = InboxUnreadCounter::Instance()) {
        counter->Count(static_cast<std::int64_t>(counter->Count()) - 1);
    }
}

void InboxPanel::ScrollToStart() {
    if (ScrollRectEx* scroll = _messagesScrollRect.Get()) {
        // For a scroll position 1 is the top, where the newest card lies.
        scroll->setVerticalNormalizedPosition(1.0F);
    }
}

// ---- unread count ----

void InboxUnreadCounter::Awake() {
    // The first live counter stays in charge and a second one only reports itself. A destroyed
    // predecessor reads as null here, so a counter created later can take its place.
    if (InboxUnreadCounter* live = _instance->Get(); live && live != this) {
        KLogger::LogError("Duplicate instance of InboxUnreadCounter singleton!");
        return;
    }
    *_instance = this;
}

void InboxUnreadCounter::OnDestroy() {
    // Only the registered counter clears the entry; a duplicate that is destroyed must leave the
    // live one reachable.
    if (_instance->Get() == this) {
        *_instance = nullptr;
    }
}

void InboxUnreadCounter::Start() {
    Transport::InboxService* inbox = InboxOfTheMenu();
    if (!inbox) {
        return;
    }
    // Set before the request, because the answer might come within the call itself; set
    // afterwards, the flag would then stay on and pushed ids would pile up.
    _firstCountAsked = true;
    inbox->GetInboxMessages(
        [self = Engine::Ref<InboxUnreadCounter>(this)](
            bool success, const Transport::InboxService::MessageList<Models::InboxMessageModel>& messages) {
            InboxUnreadCounter* counter = self.Get();
            if (!counter) {
                return;
            }
            // The ids collected so far are taken over and the flag is lowered before the result is
            // examined, so collecting ends on failure too. The clear is needed because a
            // moved-from vector has unspecified contents.
            std::vector<std::string> pushed = std::move(counter->_pushedSinceAsked);
            counter->_pushedSinceAsked.clear();
            counter->_firstCountAsked = false;
            // After a failure the count built up from pushed messages stands as it is.
            if (!success) {
                return;
            }
            // One step per unread message, as each is one entry of the badge.
            counter->Count(0);
            // Suppose a, b and c were pushed while waiting and the list holds a and b unread. The
            // loop counts to 2 and strikes both from the pushed ids; c is left over and raises the
            // count to 3.
            for (const auto& message : messages) {
                if (message && !message->IsRead()) {
                    counter->Count(static_cast<std::int64_t>(counter->Count()) + 1);
                }
                if (message) {
                    // Struck out whether read or not, so that a message the list reports as read
                    // is not counted as unread after all.
                    std::erase(pushed, message->Id);
                }
            }
            // A message pushed after the backend made its list is counted on top of it, once.
            for (std::size_t i = 0; i < pushed.size(); ++i) {
                counter->Count(static_cast<std::int64_t>(counter->Count()) + 1);
            }
        });
}

void InboxUnreadCounter::OnEnable() {
    // If the service is missing, the flag stays unset and the next enable tries again; once
    // subscribed, a repeated call adds no second handler.
    if (Transport::InboxService* inbox = InboxOfTheMenu(); inbox && !_subscribed) {
        inbox->OnDynamicInboxMessageReceived.Subscribe({this, &InboxUnreadCounter::OnMessageReceived});
        _subscribed = true;
    }
}

void InboxUnreadCounter::OnDisable() {
    if (!_subscribed) {
        return;
    }
    if (Transport::InboxService* inbox = InboxOfTheMenu()) {
        inbox->OnDynamicInboxMessageReceived.Unsubscribe({this, &InboxUnreadCounter::OnMessageReceived});
    }
    // Cleared even when the service has gone, so that a later enable can subscribe to a new one.
    _subscribed = false;
}

void InboxUnreadCounter::OnMessageReceived(const Models::InboxMessageModel& message) {
    if (message.IsRead()) {
        return;
    }
    // Ids are needed only while the first list is on its way, to keep a message from being counted
    // both as pushed and as listed.
    if (_firstCountAsked) {
        _pushedSinceAsked.push_back(message.Id);
    }
    // The badge rises at once without waiting for the first list, whose answer starts again from
    // zero.
    Count(static_cast<std::int64_t>(_count) + 1);
    StartCoroutine(PlayWhenMenuLoaded());
}

Engine::Task<> InboxUnreadCounter::PlayWhenMenuLoaded() {
    // The menu's canvas first, then its loading.
    Engine::WaitUntil loaded([] {
        const CanvasController* controller = CanvasController::Instance();
        return controller && controller->IsMainMenuLoaded();
    });
    co_await loaded;
    if (UISound* sound = UISound::Instance()) {
        sound->PlayOneShot(MessageSound);
    }
}

// Takes 64 bits so that callers can add or subtract one without overflow: one above the 32-bit
// maximum is held at that maximum, and one below zero becomes 0.
void InboxUnreadCounter::Count(std::int64_t value) {
    _count = static_cast<std::int32_t>(std::clamp<std::int64_t>(value, 0, std::numeric_limits<std::int32_t>::max()));
    if (Shell::IMenuNotificationSystem* badges = Shell::MenuNotificationSystem::Instance()) {
        // Only the direction of the change matters, not its size: a jump from 0 to 3 in one call
        // adds a single entry, which is why callers raise the count in steps of one.
        if (_count > _prevCount) {
            badges->Add(Shell::MenuNotificationKey::PROFILE_INBOX, Shell::MenuNotificationType::Express, {}, true);
        } else if (_count < _prevCount) {
            badges->RemoveAll(Shell::MenuNotificationKey::PROFILE_INBOX);
        }
    }
    // Updated even when there is no badge system, so the next change is measured from the last
    // count and not from the last one displayed.
    _prevCount = _count;
}

// ---- assembly ----

namespace {

Engine::Text& AddCardLabel(Engine::GameObject& parent, const char* name) {
    return *Engine::CreateUIChild(parent, name).AddComponent<Engine::Text>();
}

ExtendedButton& AddCardButton(Engine::GameObject& parent, const char* name, InboxMessageItem& item,
                              void (InboxMessageItem::*press)()) {
    Engine::GameObject& object = Engine::CreateUIChild(parent, name);
    object.AddComponent<Engine::Image>();
    auto* button = object.AddComponent<ExtendedButton>();
    // The listener refers to the card, which sits on the button's parent object and so shares its
    // lifetime.
    button->onClick().AddListener({&item, press});
    return *button;
}

// One card: the header strip with its tag, header and sender, the body, the age and the two buttons.
InboxMessageItem* MakeCard(Engine::Transform& holder) {
    // Only builds and wires the parts; AddMessage hides the card, connects its events and fills
    // it. A part left unwired here would be skipped silently, as the card checks each reference
    // before use.
    Engine::GameObject& object = Engine::CreateUIChild(holder.gameObject(), "InboxMessageItem");
    object.AddComponent<Engine::LayoutElement>()->setPreferredHeight(InboxCardHeight);
    auto* item = object.AddComponent<InboxMessageItem>();
    item->_canvasGroup = object.AddComponent<Engine::CanvasGroup>();
    Engine::GameObject& header = Engine::CreateUIChild(object, "Header");
    item->_headerImage = header.AddComponent<Engine::Image>();
    item->_tagText = &AddCardLabel(header, "Tag");
    item->_headerText = &AddCardLabel(header, "HeaderText");
    item->_senderText = &AddCardLabel(header, "Sender");
    item->_senderImage = Engine::CreateUIChild(header, "SenderImage").AddComponent<Engine::Image>();
    item->_messageText = &AddCardLabel(object, "Message");
    Engine::GameObject& date = Engine::CreateUIChild(object, "Date");
    auto* age = date.AddComponent<TimeSpanTextView>();
    // The age text shares the view's object, so one object carries both the time and its label.
    age->_timeText = date.AddComponent<Engine::Text>();
    item->_dateView = age;
    item->_deleteButton = &AddCardButton(object, "DeleteButton", *item, &InboxMessageItem::DeleteButtonPressed);
    item->_itemButton = &AddCardButton(object, "ActionButton", *item, &InboxMessageItem::SendHelpButtonPressed);
    const Engine::Vector2 headerSize{1200.0F, 60.0F};
    item->_noticeAndEventsHeaderBackground = Engine::Sprite::Create("inbox_header_notice", headerSize);
    item->_guildAndPlayersHeaderBackground = Engine::Sprite::Create("inbox_header_players", headerSize);
    return item;
}

} // namespace

// Builds the panel's contents and hands them to its fields but requests nothing; messages are
// asked for once Enable is called with a profile.
InboxPanel& AddInboxPanel(Engine::GameObject& panel) {
    auto* inbox = panel.AddComponent<InboxPanel>();
    ScrollRectEx& scroll = AddTopDownScrollList(panel, "InboxScroll");
    inbox->_messagesScrollRect = &scroll;
    // New cards are created under the scrolled content, so the holder and the scroll view must
    // belong together.
    inbox->_messageHolder = scroll.content();
    // Called once for each new card; together with the holder it is what AddMessage needs to show
    // anything.
    inbox->_messageTemplate = &MakeCard;
    inbox->_loading = &AddPanelSpinner(panel, "Loading");
    Engine::GameObject& failed = Engine::CreateUIChild(panel, "Failed");
    // Both notes start hidden, since neither applies until a request has been answered or the
    // cards have changed.
    failed.SetActive(false);
    AddStateLabel(failed, "UI_PROFILE_INBOX_TXT_FAILED");
    inbox->_failedGameObj = &failed;
    Engine::GameObject& empty = Engine::CreateUIChild(panel, "Empty");
    empty.SetActive(false);
    AddStateLabel(empty, "UI_PROFILE_INBOX_TXT_EMPTY");
    inbox->_emptyGameObj = &empty;
    return *inbox;
}

} // namespace VT::MainMenuClasses::View::ProfileWindowClasses
