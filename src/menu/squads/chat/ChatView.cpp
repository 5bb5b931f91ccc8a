/*
 * Runs one group chat's message list, from requesting pages of messages to placing and removing
 * their rows. The host's window events start, open, close and end the chat, while the chat service
 * delivers pages and pushed messages. A message that belongs to this chat goes out through
 * OnMessageAdded, and a finished row comes back through AddMessageView, which keeps it under its
 * message id and places it by index. The rest serves the rows and the input: localized text that
 * follows the language, creation times and a focus-loss event. Callbacks that may run after their
 * object is gone hold a Ref, and some also check the shared _alive flag.
 */
#include "menu/squads/chat/ChatView.h"

#include "app/Squad.h"
#include "backend/client/ServiceManager.h"
#include "core/util/StringExtensions.h"
#include "core/util/TextFormat.h"
#include "data/localization/Localization.h"
#include "data/records/RecordsRegistryData.h"
#include "data/records/ViewRecords.h"
#include "engine/core/GameObject.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "menu/shell/MenuNotificationSystem.h"
#include "menu/shell/widgets/ScrollRectEx.h"
#include "menu/squads/SquadsWindow.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace VT::MainMenuClasses::View::ChatClasses {

namespace {

// A label that is unset or already destroyed is skipped, so a row may leave out the texts it does
// not need.
void Write(const Engine::Ref<Engine::Text>& label, std::string text) {
    if (Engine::Text* live = label.Get()) {
        live->setText(std::move(text));
    }
}

} // namespace

Transport::ChatService* Chats() {
    return Transport::ChatService::Live();
}

std::string PlayerUserId() {
    const std::shared_ptr<ProfileModel> profile = VT::Profile::Current();
    return profile ? profile->UserId : std::string();
}

// --- ChatMessage

void ChatMessage::Awake() {
    _rectTransform = dynamic_cast<Engine::RectTransform*>(&transform());
    if (Engine::Button* button = _button.Get()) {
        // The listener is not removed in OnDestroy, so it checks the flag and the Ref before
        // touching the row. AddUserId is read at the click, which lets it be filled after Awake.
        button->onClick().AddListener([self = Engine::Ref<ChatMessage>(this), alive = _alive] {
            if (*alive) {
                if (ChatMessage* live = self.Get()) {
                    live->OnBtnClicked.Invoke(live->AddUserId);
                }
            }
        });
    }
    _fullSquadPlayerView = GetComponent<IFullSquadPlayerView>();
    Localization::OnLanguageChange() += {this, &ChatMessage::LanguageChanged};
}

// The row starts at zero scale and grows to full size in 0.3 seconds.
void ChatMessage::Start() {
    transform().setLocalScale(Engine::Vector3::zero);
    Engine::Tweens::ScaleTo(transform(), 1.0F, 0.3F);
}

void ChatMessage::OnDestroy() {
    *_alive = false;
    Localization::OnLanguageChange() -= {this, &ChatMessage::LanguageChanged};
}

// Runs on a language change, and SetLocMessage leaves behind the key and arguments needed to build
// the text again.
void ChatMessage::LanguageChanged() {
    // A player's own words have no key and stay as written.
    if (!_textFormat.empty()) {
        OnLanguageChanged();
    }
}

void ChatMessage::SetLocMessage(std::string key, std::vector<std::string> arguments) {
    _textFormat = std::move(key);
    _nicknames = std::move(arguments);
    OnLanguageChanged();
}

// If the arguments do not fit the translated format, the format itself is shown with its
// placeholders, so the row is not left blank.
void ChatMessage::OnLanguageChanged() {
    const std::string format = Localization::GetText(_textFormat);
    SetMessage(TryFormat(format, _nicknames).value_or(format));
}

void ChatMessage::SetMessage(const std::string& text) {
    Write(_messageText, text);
}

void ChatMessage::SetMessage(const std::string& text, const std::string& nickname) {
    SetMessage(text);
    SetNickname(nickname);
}

void ChatMessage::SetMessage(const std::string& text, std::int32_t avatarId, const std::string& nickname) {
    SetMessage(text, nickname);
    SetAvatar(avatarId);
}

void ChatMessage::SetAvatar(std::int32_t avatarId) {
    Engine::Image* image = _avatarImage.Get();
    const auto avatars = RecordsRegistryData::AvatarList();
    // Without an avatar list the image keeps the sprite it had.
    if (image && avatars) {
        image->setSprite(avatars->GetAvatar(avatarId));
    }
}

void ChatMessage::SetNickname(const std::string& nickname) {
    Write(_senderNameText, nickname);
}

void ChatMessage::SetMemberPost(const std::string& text) {
    Write(_memberPostText, text);
}

void ChatMessage::SetBackgroundColor(const Engine::Color& color) {
    if (Engine::Image* image = _backgroundImage.Get()) {
        image->setColor(color);
    }
}

void ChatMessage::SetFullSquadView(std::int32_t position) {
    // A negative position means there is no squad place to show. Rows without an
    // IFullSquadPlayerView component are left alone too.
    if (position < 0 || !_fullSquadPlayerView) {
        return;
    }
    _fullSquadPlayerView->UpdateAvatarFrame(position);
    _fullSquadPlayerView->UpdateNicknameColor(position);
}

void ChatMessage::SetActiveButton(bool value) {
    if (Engine::Button* button = _button.Get()) {
        button->gameObject().SetActive(value);
    }
}

void ChatMessage::SetButtonInteractable(bool value) {
    if (Engine::Button* button = _button.Get()) {
        button->setInteractable(value);
    }
}

// --- CreatedTimeTextView

void CreatedTimeTextView::SetTime(const DateTime& createdAtUtc) {
    const std::int64_t seconds = (createdAtUtc.Ticks() - DateTime::UnixEpochTicks) / TimeSpan::TicksPerSecond;
    SetTime(seconds * 1000);
}

void CreatedTimeTextView::SetTime(std::int64_t unixMilliseconds) {
    Write(_createdTimeText, Label(unixMilliseconds, DateTime::UtcNow()));
}

std::string CreatedTimeTextView::Label(std::int64_t unixMilliseconds, const DateTime& nowUtc) {
    const DateTime created(DateTime::UnixEpochTicks + unixMilliseconds * TimeSpan::TicksPerMillisecond,
                           DateTimeKind::Utc);
    // Days counts full 24-hour spans and not calendar dates: 23 hours ago gives 0 and a clock
    // time, 30 hours gives 1, and 50 hours gives "2 days ago". A creation time slightly ahead of
    // this device's clock also lands in the first branch.
    const int days = (nowUtc - created).Days();
    if (days <= 0) {
        const DateTime local = created.ToLocalTime();
        // A time such as "23:59" takes five characters and the terminator, which fits in the
        // eight.
        char text[8];
        std::snprintf(text, sizeof text, "%02d:%02d", local.Hour(), local.Minute());
        return text;
    }
    if (days == 1) {
        return "a day ago";
    }
    return std::to_string(days) + " days ago";
}

// --- InputFieldEx

void InputFieldEx::OnDeselect(Engine::BaseEventData& eventData) {
    // The field handles its own loss of focus first, so listeners run after that has finished.
    Engine::InputField::OnDeselect(eventData);
    Deselected.Invoke();
}

// --- ChatView

void ChatView::Awake() {
    // The window is looked up once, here. If the host has no IChatWindow at this point, none of
    // the events below reach the panel.
    _chatWindow = GetComponent<IChatWindow>();
    if (_chatWindow) {
        // _chatWindow is a plain interface pointer and cannot tell when its component is
        // destroyed. This Ref to the same component can, and OnDestroy asks it before using the
        // pointer.
        _chatWindowOwner = dynamic_cast<Engine::MonoBehaviour*>(_chatWindow);
        _chatWindow->OnChatInit().Subscribe({this, &ChatView::Initialize});
        _chatWindow->OnChatDispose().Subscribe({this, &ChatView::Dispose});
        _chatWindow->OnChatOpened().Subscribe({this, &ChatView::Open});
        _chatWindow->OnChatClosed().Subscribe({this, &ChatView::Close});
        _chatWindow->OnCreatedNewChat().Subscribe({this, &ChatView::CreateNewChat});
    }
}

void ChatView::Start() {
    if (ScrollRectEx* scroll = _scrollRect.Get()) {
        scroll->EndDrag.Subscribe({this, &ChatView::EndDrag});
    }
    if (Transport::ChatService* chats = Chats()) {
        chats->OnDynamicChatReceived.Subscribe({this, &ChatView::DynamicReceived});
        chats->OnChatMessagesReceived.Subscribe({this, &ChatView::PageReceived});
    }
}

void ChatView::OnDestroy() {
    *_alive = false;
    if (Transport::ChatService* chats = Chats()) {
        chats->OnDynamicChatReceived.Unsubscribe({this, &ChatView::DynamicReceived});
        chats->OnChatMessagesReceived.Unsubscribe({this, &ChatView::PageReceived});
    }
    // The window may be destroyed before the panel, so its events are touched only while the owner
    // is still alive.
    if (_chatWindow && _chatWindowOwner.Get()) {
        _chatWindow->OnChatInit().Unsubscribe({this, &ChatView::Initialize});
        _chatWindow->OnChatDispose().Unsubscribe({this, &ChatView::Dispose});
        _chatWindow->OnChatOpened().Unsubscribe({this, &ChatView::Open});
        _chatWindow->OnChatClosed().Unsubscribe({this, &ChatView::Close});
        _chatWindow->OnCreatedNewChat().Unsubscribe({this, &ChatView::CreateNewChat});
    }
    if (ScrollRectEx* scroll = _scrollRect.Get()) {
        scroll->EndDrag.Unsubscribe({this, &ChatView::EndDrag});
    }
}

std::string ChatView::CurrentSquadId() const {
    return Transport::ChatService::GetChatIdForType(ChatType::Squad);
}

std::string ChatView::CurrentChatId() const {
    return Transport::ChatService::GetChatIdForType(_chatType);
}

// Offset 0 with newest first asks for the latest page.
void ChatView::Initialize() {
    GetMessages(ChatMessageSorting::NewestToOldest, 0);
}

// One request runs at a time. A call made while a page is awaited is dropped, not queued, so a
// drag that ends near the top twice does not load the same page twice.
void ChatView::GetMessages(ChatMessageSorting sort, std::int32_t offset) {
    if (_awaitingMessages) {
        return;
    }
    Transport::ChatService* chats = Chats();
    if (!chats) {
        return;
    }
    // Set before the request goes out, so that an answer arriving during the call itself would
    // still find the flag set and could clear it.
    _awaitingMessages = true;
    // A failed page raises no page event: the flag clears here so that pages load again.
    chats->GetChatMessages(_chatType, sort, offset, _chatLoadCount,
                           [self = Engine::Ref<ChatView>(this), alive = _alive](bool success, const auto&) {
                               // Only failure is handled here. On success PageReceived clears the
                               // flag, once it has matched the page to this chat.
                               if (*alive && !success) {
                                   if (ChatView* live = self.Get()) {
                                       live->_awaitingMessages = false;
                                   }
                               }
                           });
}

void ChatView::PageReceived(ChatType type, const std::string& chatId, ChatMessageSorting, std::optional<std::int32_t>,
                            std::optional<std::int32_t>, const Transport::ChatService::ChatList& messages) {
    // The service's page event is not tied to one panel, so pages of another type or another chat
    // id are dropped. The id check also drops a late page of a squad or clan the player has since
    // left.
    if (type != _chatType || !StringExtensions::strcmpic(chatId, CurrentChatId())) {
        return;
    }
    _awaitingMessages = false;
    for (const auto& model : messages) {
        if (model) {
            // Messages go out one by one first, so listeners of the page event below run after the
            // rows could be made.
            OnMessageAdded.Invoke(*model);
        }
    }
    OnChatMessagesReceived.Invoke(messages);
    // Cleared last, so handlers called above can still see from IsNewChat that this is the first
    // page of a new chat.
    _isNewChat = false;
}

void ChatView::DynamicReceived(const ChatModel& model) {
    if (model.ChatType == _chatType && model.ChatId == CurrentChatId()) {
        // A badge is added only for a squad message that has no row yet and arrives while the chat
        // is closed. This must stay before OnMessageAdded: once a handler has made the row,
        // HasMessageView would be true and no badge would appear.
        if (_chatType == ChatType::Squad && !HasMessageView(model.Id) && !_isActive && !CurrentSquadId().empty()) {
            if (Shell::IMenuNotificationSystem* badges = Shell::MenuNotificationSystem::Instance()) {
                badges->Add(Shell::MenuNotificationKey::BATTLE_TEAMBATTLE, Shell::MenuNotificationType::Express);
            }
        }
        OnMessageAdded.Invoke(model);
    }
    const auto* message = dynamic_cast<const Models::ChatMessageModel*>(&model);
    // The player's own message brings the list back to the bottom, even if they had scrolled up to
    // read older ones.
    if (message && StringExtensions::strcmpic(message->SenderId, PlayerUserId())) {
        ScrollingTo(0, 0, nullptr);
    }
}

// Ends the current chat but keeps the panel and its subscriptions, so Initialize can load another
// chat afterwards.
void ChatView::Dispose() {
    DestroyViews();
    if (ScrollRectEx* scroll = _scrollRect.Get()) {
        scroll->setVerticalNormalizedPosition(0);
    }
    // Indexes of the next chat are compared with this value, and a high one left over would send
    // its first rows to the top.
    _lastMessageIndex = 0;
    // A page asked for the chat that ended will be ignored: the next chat must still load.
    _awaitingMessages = false;
    OnDisposed.Invoke();
}

// The active flag is set before OnOpened, so listeners already see the panel as open. Opening the
// squad chat also clears its badges.
void ChatView::Open() {
    _isActive = true;
    OnOpened.Invoke();
    if (_chatType == ChatType::Squad) {
        if (Shell::IMenuNotificationSystem* badges = Shell::MenuNotificationSystem::Instance()) {
            badges->RemoveAll(Shell::MenuNotificationKey::BATTLE_TEAMBATTLE);
        }
    }
}

void ChatView::Close() {
    _isActive = false;
    OnClosed.Invoke();
}

void ChatView::CreateNewChat() {
    _isNewChat = true;
}

void ChatView::HandleMessage(const ChatModel& model) {
    OnMessageAdded.Invoke(model);
}

bool ChatView::HasMessageView(const std::string& messageId) const {
    return _messagesById.contains(messageId);
}

// The id must be registered and its row still alive, so check HasMessageView first: at throws for
// an unknown id, and a destroyed row leaves nothing to dereference.
ChatMessage& ChatView::GetMessageView(const std::string& messageId) const {
    return *_messagesById.at(messageId).Get();
}

void ChatView::RemoveMessageView(const std::string& messageId) {
    const auto found = _messagesById.find(messageId);
    if (found == _messagesById.end()) {
        return;
    }
    // The row may have been destroyed elsewhere, in which case just the entry is left to erase.
    if (ChatMessage* view = found->second.Get()) {
        Engine::Object::Destroy(&view->gameObject());
    }
    _messagesById.erase(found);
    RebuildCanvas();
}

void ChatView::RemoveAllMessageViews() {
    DestroyViews();
    RebuildCanvas();
}

// Does not rebuild the layout. RemoveAllMessageViews does that itself, while Dispose goes without.
void ChatView::DestroyViews() {
    for (const auto& [id, view] : _messagesById) {
        if (ChatMessage* live = view.Get()) {
            Engine::Object::Destroy(&live->gameObject());
        }
    }
    _messagesById.clear();
}

// Takes a filled row into the panel. The id should not be registered yet, because emplace keeps
// the existing entry for a duplicate.
void ChatView::AddMessageView(const std::string& messageId, ChatMessage& chatMessage, std::int32_t messageIndex,
                              const DateTime& createdAt) {
    _messagesById.emplace(messageId, &chatMessage);
    chatMessage.Index = messageIndex;
    chatMessage.CreatedAt = createdAt;
    Engine::RectTransform* holder = _messagesHolder.Get();
    if (holder) {
        chatMessage.transform().SetParent(holder, false);
    }
    // Rows go to one end or the other, not in between. With a last index of 12, a row of index 5
    // goes to the top, while 12 or 13 goes to the bottom and becomes the new last index.
    if (messageIndex < _lastMessageIndex) {
        chatMessage.transform().SetAsFirstSibling();
        if (Engine::RectTransform* rect = chatMessage.RectTransform()) {
            // A row added on top would push the visible ones down, so the content is shifted to
            // keep the reader's place.
            FixMessagesScrollRect(*rect);
        }
    } else {
        if (holder) {
            // The row has just become a child of the holder, so childCount - 1 is the last place.
            chatMessage.transform().SetSiblingIndex(holder->childCount() - 1);
        }
        _lastMessageIndex = messageIndex;
        // The list follows a new message only when the reader is already near the bottom, so
        // someone reading older messages is not pulled away.
        if (_isActive && IsBottomViewport()) {
            ScrollingTo(0, 0, nullptr);
        }
    }
    OnMessageViewAdded.Invoke(chatMessage, messageIndex);
}

// Target 0 is the bottom of the list and 1 the top. Without a scroll rect there is nothing to
// animate, and onComplete runs at once so the caller's next step still happens.
void ChatView::ScrollingTo(float target, float delay, std::function<void()> onComplete) {
    ScrollRectEx* scroll = _scrollRect.Get();
    if (!scroll) {
        if (onComplete) {
            onComplete();
        }
        return;
    }
    // Input is off while the list moves, so the player cannot work against the animation, and the
    // completion callback turns it on again.
    CanControl(false);
    Engine::Tweens::Kill(scroll);
    Engine::Tweens::VerticalNormalizedPosTo(*scroll, target, _scrollingSpeed)
        ->SetDelay(delay)
        .OnComplete([self = Engine::Ref<ChatView>(this), onComplete = std::move(onComplete)] {
            // If the panel is destroyed before the scroll ends, neither the controls nor
            // onComplete are touched.
            if (ChatView* live = self.Get()) {
                live->CanControl(true);
                if (onComplete) {
                    onComplete();
                }
            }
        });
}

// Not a pure calculation: the content is moved so that the element comes into place, and the
// resulting normalized position is read back. The content stays there when the method returns.
float ChatView::CalculateVerticalPosition(Engine::RectTransform& element) {
    ScrollRectEx* scroll = _scrollRect.Get();
    Engine::RectTransform* content = scroll ? scroll->content() : nullptr;
    if (!content) {
        return 0;
    }
    // Both points are brought into the scroll rect's space, so their difference can be used as an
    // anchored position.
    const Engine::Vector3 contentPosition = scroll->transform().InverseTransformPoint(content->position());
    const Engine::Vector3 elementPosition = scroll->transform().InverseTransformPoint(element.position());
    Engine::Vector2 result{contentPosition.x - elementPosition.x, contentPosition.y - elementPosition.y};
    result.y -= element.rect().height;
    content->setAnchoredPosition(result);
    return scroll->verticalNormalizedPosition();
}

bool ChatView::IsBottomViewport() const {
    ScrollRectEx* scroll = _scrollRect.Get();
    Engine::RectTransform* content = scroll ? scroll->content() : nullptr;
    Engine::RectTransform* viewport = scroll ? scroll->viewport() : nullptr;
    if (!content || !viewport) {
        // With nothing to measure, the list counts as being at the bottom.
        return true;
    }
    const float bottom = content->GetWorldCorners()[0].y;
    const float view = viewport->position().y;
    const float distance = std::fabs(view - bottom);
    // With the viewport at 100 and the default threshold of 10, a content bottom at 95 is 5 away
    // and counts as the bottom, while 80 is 20 away and does not. A bottom above the viewport's
    // position counts only within 0.05, which absorbs rounding.
    if (distance < 0.05F || view > bottom) {
        return distance < _newMessageThreshold;
    }
    return false;
}

bool ChatView::IsInsideViewport(const Engine::RectTransform& element) const {
    ScrollRectEx* scroll = _scrollRect.Get();
    Engine::RectTransform* viewport = scroll ? scroll->viewport() : nullptr;
    return viewport && element.position().y > viewport->position().y;
}

// The holder is laid out first, so the scroll rect around it works with the holder's new size.
void ChatView::RebuildCanvas() {
    if (Engine::RectTransform* holder = _messagesHolder.Get()) {
        Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*holder);
    }
    if (ScrollRectEx* scroll = _scrollRect.Get()) {
        if (auto* rect = dynamic_cast<Engine::RectTransform*>(&scroll->transform())) {
            Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);
        }
    }
}

void ChatView::FixMessagesScrollRect(Engine::RectTransform& view) {
    ScrollRectEx* scroll = _scrollRect.Get();
    Engine::RectTransform* content = scroll ? scroll->content() : nullptr;
    if (!content) {
        RebuildCanvas();
        return;
    }
    // Read before the rebuild, which may move the content.
    const Engine::Vector2 kept = content->anchoredPosition();
    RebuildCanvas();
    float spacing = 0;
    if (auto* layout = content->gameObject().GetComponent<Engine::VerticalLayoutGroup>()) {
        spacing = layout->spacing();
    }
    // The content moves by the new row's height plus the gap below it: from y = -300, a row of 80
    // with a spacing of 10 gives -210.
    content->setAnchoredPosition({kept.x, kept.y + view.sizeDelta().y + spacing});
}

void ChatView::CanControl(bool value) {
    if (Engine::CanvasGroup* group = _canvasGroup.Get()) {
        group->setInteractable(value);
    }
}

// Puts the rows in ascending index order, and for equal indexes the newer one first. _messagesList
// is only working space, empty again at the end so that it keeps no raw pointers to rows.
void ChatView::SortMessages() {
    for (const auto& [id, view] : _messagesById) {
        if (ChatMessage* live = view.Get()) {
            _messagesList.push_back(live);
        }
    }
    std::stable_sort(_messagesList.begin(), _messagesList.end(), [](const ChatMessage* a, const ChatMessage* b) {
        // Each key decides both ways before the next is read; full ties keep the registry's order.
        if (a->Index < b->Index) {
            return true;
        }
        if (a->Index > b->Index) {
            return false;
        }
        return a->CreatedAt > b->CreatedAt;
    });
    for (std::size_t i = 0; i < _messagesList.size(); ++i) {
        _messagesList[i]->transform().SetSiblingIndex(static_cast<int>(i));
    }
    _messagesList.clear();
}

void ChatView::EndDrag(Engine::PointerEventData&) {
    ScrolledHandler();
}

// With the default threshold of 0.1, "near the top" is a normalized position above 0.9. The number
// of rows held serves as the offset: with 40 rows, the next page starts after the newest 40.
// Loading stops at _chatMessagesMaxCount, and an empty list asks for nothing here.
void ChatView::ScrolledHandler() {
    const auto count = static_cast<std::int32_t>(_messagesById.size());
    ScrollRectEx* scroll = _scrollRect.Get();
    if (count > 0 && count < _chatMessagesMaxCount && scroll &&
        scroll->verticalNormalizedPosition() > 1 - _chatLoadThreshold) {
        GetMessages(ChatMessageSorting::NewestToOldest, count);
    }
    OnScrolled.Invoke();
}

} // namespace VT::MainMenuClasses::View::ChatClasses
