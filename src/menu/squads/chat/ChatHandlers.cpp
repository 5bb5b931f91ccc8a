/*
 * Turns chat models into the rows of a ChatView and keeps track of which rows the player has read.
 * The message handlers share one pattern: HandleMessage casts the model to the class it handles,
 * drops models of other classes and those already shown, builds a row from a template and passes
 * it to AddMessageView, except for the audio handler, which only plays a sound. NewMessageHandler
 * works beside them on the rows the view reports, storing the last read index in PlayerPrefs and
 * managing the divider and the button for unread messages. Rows and handlers can disappear while a
 * request, scroll or dialog is pending, so callbacks hold Ref or _alive and test it before use.
 */
#include "menu/squads/chat/ChatHandlers.h"

#include "app/DialogWindowSystem.h"
#include "app/Squad.h"
#include "app/audio/UISound.h"
#include "backend/client/ServiceManager.h"
#include "core/util/StringExtensions.h"
#include "core/util/TextFormat.h"
#include "data/localization/Localization.h"
#include "data/messages/ChatTypeHelper.h"
#include "data/records/CardServerData.h"
#include "data/registry/RegistryData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/resources/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMarkup.h"
#include "menu/services/AnalyticsUtils.h"
#include "menu/services/SquadService.h"
#include "menu/shell/WarningWindow.h"
#include "menu/squads/SquadEntries.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"
#include "profile/model/ShortProfileModel.h"
#include "profile/service/ProfileService.h"

#include <algorithm>
#include <cctype>
#include <map>

namespace VT::MainMenuClasses::View::ChatClasses {

namespace {

bool SameId(std::string_view a, std::string_view b) {
    return StringExtensions::strcmpic(a, b);
}

bool IsOwn(const std::string& senderId) {
    return SameId(senderId, PlayerUserId());
}

// Null without a squad state or a squad. The squad is looked up again at each click or message,
// since it may have changed since the row was built.
const SquadModel* CurrentSquad() {
    const Squad* squad = Squad::Instance();
    return squad ? squad->CurrentSquad() : nullptr;
}

void Warn(std::string_view key, Shell::WarningWindow::WarningType type) {
    if (Shell::WarningWindow* warning = Shell::WarningWindow::Instance()) {
        warning->ShowWarning(Engine::Vector3{}, Localization::GetText(key), type, "AddFriendMessageHandler",
                             Shell::WarningWindow::WarningIcon::NONE);
    }
}

// Asks the profile service for the short profiles of the ids; the answer reaches a handler still alive.
void RequestProfiles(const std::vector<std::string>& ids, const std::shared_ptr<bool>& alive,
                     std::function<void(const std::vector<std::shared_ptr<ShortProfileModel>>&)> onFound,
                     std::function<void()> onFailed = nullptr) {
    ProfileService* profiles = ServiceManager::GetService<ProfileService>().Get();
    // A missing service counts as a failure and is reported before this function returns, so
    // onFailed must be ready to run at once.
    if (!profiles) {
        if (onFailed) {
            onFailed();
        }
        return;
    }
    profiles->GetShortProfiles(ids, [alive, onFound = std::move(onFound), onFailed = std::move(onFailed)](
                                        bool success, const IProfileService::ShortProfileList& list) {
        // Once the handler is destroyed neither callback runs.
        if (!*alive) {
            return;
        }
        // onFound gets a list with at least one entry, which is why its users may call front()
        // unchecked. The list may still be shorter than ids and its entries may be null. An empty
        // list counts as a failure.
        if (success && list && !list->empty()) {
            onFound(*list);
        } else if (onFailed) {
            onFailed();
        }
    });
}

} // namespace

// --- ChatMessageHandler

void ChatMessageHandler::Awake() {
    // A derived handler with an Awake of its own has to call this one, or it never hears of a new
    // message.
    _chatView = GetComponent<ChatView>();
    if (ChatView* view = _chatView.Get()) {
        view->OnMessageAdded.Subscribe({this, &ChatMessageHandler::Dispatch});
    }
}

// Clearing _alive makes RequestProfiles drop the answers still on their way. An override has to
// end by calling this, or the view keeps a delegate to a destroyed handler.
void ChatMessageHandler::OnDestroy() {
    *_alive = false;
    if (ChatView* view = _chatView.Get()) {
        view->OnMessageAdded.Unsubscribe({this, &ChatMessageHandler::Dispatch});
    }
}

// True only while the view exists and has no row for this id, so a model delivered twice gives one
// row. It also proves _chatView is there, which lets the HandleMessage methods use it afterwards
// without another test.
bool ChatMessageHandler::Fresh(const ChatModel& model) const {
    ChatView* view = _chatView.Get();
    return view && !view->HasMessageView(model.Id);
}

// --- NewMessageHandler

void NewMessageHandler::Awake() {
    _chatView = GetComponent<ChatView>();
    if (ChatView* view = _chatView.Get()) {
        view->OnMessageViewAdded.Subscribe({this, &NewMessageHandler::UnreadMessageHandling});
        view->OnDisposed.Subscribe({this, &NewMessageHandler::Dispose});
        view->OnChatMessagesReceived.Subscribe({this, &NewMessageHandler::ChatMessagesReceived});
        // CheckUnreadedMessages is subscribed ahead of ScrollingUnreadMessages: rows already
        // visible on opening should leave the unread list before that list decides whether to
        // scroll.
        view->OnOpened.Subscribe({this, &NewMessageHandler::CheckUnreadedMessages});
        view->OnOpened.Subscribe({this, &NewMessageHandler::ScrollingUnreadMessages});
        view->OnClosed.Subscribe({this, &NewMessageHandler::Closing});
        view->OnScrolled.Subscribe({this, &NewMessageHandler::CheckUnreadedMessages});
        view->OnScrolled.Subscribe({this, &NewMessageHandler::CheckUnreadedMessagesPanel});
    }
}

void NewMessageHandler::Start() {
    if (Engine::Button* button = _newMessagesBtn.Get()) {
        button->onClick().AddListener({this, &NewMessageHandler::ScrollingUnreadMessagesPanel});
    }
}

// Each subscription made in Awake and Start needs its counterpart here. A button or view that is
// already gone gives null and has nothing left to remove.
void NewMessageHandler::OnDestroy() {
    if (Engine::Button* button = _newMessagesBtn.Get()) {
        button->onClick().RemoveListener({this, &NewMessageHandler::ScrollingUnreadMessagesPanel});
    }
    if (ChatView* view = _chatView.Get()) {
        view->OnMessageViewAdded.Unsubscribe({this, &NewMessageHandler::UnreadMessageHandling});
        view->OnDisposed.Unsubscribe({this, &NewMessageHandler::Dispose});
        view->OnChatMessagesReceived.Unsubscribe({this, &NewMessageHandler::ChatMessagesReceived});
        view->OnOpened.Unsubscribe({this, &NewMessageHandler::CheckUnreadedMessages});
        view->OnOpened.Unsubscribe({this, &NewMessageHandler::ScrollingUnreadMessages});
        view->OnClosed.Unsubscribe({this, &NewMessageHandler::Closing});
        view->OnScrolled.Unsubscribe({this, &NewMessageHandler::CheckUnreadedMessages});
        view->OnScrolled.Unsubscribe({this, &NewMessageHandler::CheckUnreadedMessagesPanel});
    }
}

// The mark is kept per chat type and per player, so two accounts on one device, or two kinds of
// chat, do not mark each other's messages as read. The spelling is part of the stored key;
// changing it would lose the marks players already have.
std::string NewMessageHandler::LastReadKey() const {
    const ChatView* view = _chatView.Get();
    const ChatType type = view ? view->GetChatType() : ChatType::Squad;
    return "LAST_READED_MESSAGE_ID_" + ToDisplayText(type) + "_" + PlayerUserId();
}

// Without a stored mark the answer is 0, so messages count as unread from index 1 up.
std::int32_t NewMessageHandler::GetLastReadedMessage() const {
    return Engine::PlayerPrefs::GetInt(LastReadKey(), 0);
}

void NewMessageHandler::SetLastReadedMessage(std::int32_t index) const {
    Engine::PlayerPrefs::SetInt(LastReadKey(), index);
}

// Decides for a row just added whether it has been read. With a last read index of 7, rows up to 7
// are ignored and row 8 goes through the cases below.
void NewMessageHandler::UnreadMessageHandling(ChatMessage& view, std::int32_t index) {
    ChatView* chat = _chatView.Get();
    if (!chat || chat->IsNewChat() || GetLastReadedMessage() >= index) {
        return;
    }
    // A hidden chat shows nothing, so the row is unread wherever the list is scrolled, even if the
    // player sent it.
    if (!chat->IsActive()) {
        MarkUnread(view);
    } else if (chat->IsBottomViewport()) {
        // The player is looking at the end of the list, where the new row appears.
        SetLastReadedMessage(index);
    } else if (view.SenderId != PlayerUserId()) {
        // Scrolled up in an open chat, the player may miss somebody else's message, but knows of
        // their own.
        MarkUnread(view);
    } else {
        SetLastReadedMessage(index);
    }
}

void NewMessageHandler::MarkUnread(ChatMessage& view) {
    _unreadMessages.emplace_back(&view);
    // Only the first unread row gets a divider; later ones join the list below it. The row has
    // been added to the list by now, so it is tracked even when no divider can be made.
    if (_unreadMessagePanel.Get() || !_dividerTemplate) {
        return;
    }
    Engine::RectTransform* holder = _messagesHolder.Get();
    if (!holder) {
        return;
    }
    if (Engine::GameObject* divider = _dividerTemplate(*holder)) {
        divider->transform().SetParent(holder, false);
        // The divider takes the row's place and pushes it down: for a row at 5 the divider lands
        // at 5 and the row moves to 6.
        divider->transform().SetSiblingIndex(view.transform().GetSiblingIndex());
        _unreadMessagePanel = divider;
    }
}

void NewMessageHandler::ChatMessagesReceived(const Transport::ChatService::ChatList&) {
    ChatView* chat = _chatView.Get();
    Engine::GameObject* divider = _unreadMessagePanel.Get();
    if (!chat || chat->IsNewChat() || _unreadMessages.empty() || !divider) {
        return;
    }
    if (ChatMessage* last = _unreadMessages.back().Get()) {
        // Puts the divider directly above the row last added to the list. With the divider at 3
        // and the row at 8, taking the divider out moves the row to 7; putting it back at 7
        // returns the row to 8. Hence the minus one.
        divider->transform().SetSiblingIndex(last->transform().GetSiblingIndex() - 1);
    }
}

// Takes the rows now visible off the unread list and moves the mark forward. It runs on opening
// and on each scroll.
void NewMessageHandler::CheckUnreadedMessages() {
    ChatView* chat = _chatView.Get();
    if (!chat) {
        return;
    }
    // The index advances only when a row stays. After an erase the next row slides into position
    // i, and advancing then would skip it.
    for (std::size_t i = 0; i < _unreadMessages.size();) {
        ChatMessage* view = _unreadMessages[i].Get();
        // The row was destroyed in the meantime; it leaves the list without moving the mark, as it
        // was not seen here.
        if (!view) {
            _unreadMessages.erase(_unreadMessages.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        Engine::RectTransform* rect = view->RectTransform();
        if (rect && chat->IsInsideViewport(*rect)) {
            // The mark only moves forward here. It may already be past this row, for instance
            // after the player's own later message set it, and lowering it would make read
            // messages unread again.
            if (view->Index > GetLastReadedMessage()) {
                SetLastReadedMessage(view->Index);
            }
            _unreadMessages.erase(_unreadMessages.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
}

void NewMessageHandler::CheckUnreadedMessagesPanel() {
    ChatView* chat = _chatView.Get();
    Engine::GameObject* divider = _unreadMessagePanel.Get();
    // The position test needs a RectTransform; a divider with a plain transform is treated as
    // absent.
    auto* rect = divider ? dynamic_cast<Engine::RectTransform*>(&divider->transform()) : nullptr;
    // Once the divider is in sight the button has nowhere left to lead. Only the button is hidden:
    // the unread list stays as it is.
    if (chat && rect && chat->IsInsideViewport(*rect)) {
        ShowButton(false);
    }
}

void NewMessageHandler::ScrollingUnreadMessages() {
    ChatView* chat = _chatView.Get();
    if (!chat || _unreadMessages.empty()) {
        return;
    }
    Engine::GameObject* divider = _unreadMessagePanel.Get();
    if (auto* rect = divider ? dynamic_cast<Engine::RectTransform*>(&divider->transform()) : nullptr) {
        // Taken before the scroll starts, because ScrollingUnreadMessagesPanel uses this stored
        // position to bring the player back to the divider.
        _newMessagesPanelVertPos = chat->CalculateVerticalPosition(*rect);
    }
    // The scroll can outlast the handler, so its callback goes through a Ref. The button is left
    // until then, when the count has settled.
    chat->ScrollingTo(0, 1.0F, [self = Engine::Ref<NewMessageHandler>(this)] {
        if (NewMessageHandler* live = self.Get()) {
            live->ShowNewMessagesButton();
        }
    });
}

void NewMessageHandler::ShowNewMessagesButton() {
    // Scrolling may have brought rows into view and off the list, so the list is counted now and
    // not when the scroll began. Below the threshold the button is left as it is.
    if (_unreadMessages.size() < ButtonThreshold) {
        return;
    }
    if (Engine::Text* count = _newMessagesCountText.Get()) {
        count->setText(std::to_string(_unreadMessages.size()));
    }
    ShowButton(true);
}

// Goes to the position saved by the last ScrollingUnreadMessages and does not work it out again.
// With no unread rows or no divider there is nothing to go to.
void NewMessageHandler::ScrollingUnreadMessagesPanel() {
    ChatView* chat = _chatView.Get();
    if (!chat || _unreadMessages.empty() || !_unreadMessagePanel.Get()) {
        return;
    }
    chat->ScrollingTo(_newMessagesPanelVertPos, 0, [self = Engine::Ref<NewMessageHandler>(this)] {
        if (NewMessageHandler* live = self.Get()) {
            live->ShowButton(false);
        }
    });
}

// While unread rows remain, the divider and the button are kept for the next opening.
void NewMessageHandler::Closing() {
    if (_unreadMessages.empty()) {
        DestroyDivider();
        ShowButton(false);
    }
}

void NewMessageHandler::Dispose() {
    DestroyDivider();
    _unreadMessages.clear();
    // Indices in the next chat may start low again: a mark left at 40 would make its messages 1 to
    // 40 count as read.
    SetLastReadedMessage(0);
    ShowButton(false);
}

void NewMessageHandler::ShowButton(bool shown) {
    if (Engine::Button* button = _newMessagesBtn.Get()) {
        button->gameObject().SetActive(shown);
    }
}

void NewMessageHandler::DestroyDivider() {
    if (Engine::GameObject* divider = _unreadMessagePanel.Get()) {
        Engine::Object::Destroy(divider);
    }
    // Cleared at once, so the next MarkUnread makes a new divider without depending on when
    // Destroy takes effect.
    _unreadMessagePanel = nullptr;
}

// --- TextMessageHandler

void TextMessageHandler::Start() {
    // The two events end differently: submitting leads to the send path, while losing focus throws
    // the draft away.
    if (InputFieldEx* input = _messageInputField.Get()) {
        input->onSubmit().AddListener({this, &TextMessageHandler::InputFieldOnSubmit});
        input->Deselected.Subscribe({this, &TextMessageHandler::InputFieldOnDeselect});
    }
}

void TextMessageHandler::OnDestroy() {
    // The input may outlive the handler (another panel's field): it must not call into a gone handler.
    if (InputFieldEx* input = _messageInputField.Get()) {
        input->onSubmit().RemoveListener({this, &TextMessageHandler::InputFieldOnSubmit});
        input->Deselected.Unsubscribe({this, &TextMessageHandler::InputFieldOnDeselect});
    }
    // The base takes Dispatch off the view and clears _alive; without this call messages would
    // still be delivered to a destroyed handler.
    ChatMessageHandler::OnDestroy();
}

void TextMessageHandler::HandleMessage(const ChatModel& model) {
    const auto* message = dynamic_cast<const Models::PlayerChatMessageModel*>(&model);
    if (!message || !Fresh(model)) {
        return;
    }
    const MessageTemplate<ChatMessage>& make = IsOwn(message->SenderId) ? _ownTemplate : _othersTemplate;
    // The template may be unset or may make nothing; the message is then left out.
    ChatMessage* view = make ? make() : nullptr;
    if (!view) {
        return;
    }
    // Text and name come from players and go into a label that reads markup, so they are escaped:
    // a typed tag should appear as characters and not restyle the row.
    view->SetMessage(Engine::TextMarkup::Escape(message->Text), message->SenderAvatarId,
                     Engine::TextMarkup::Escape(message->SenderName));
    if (auto* time = view->GetComponent<CreatedTimeTextView>()) {
        time->SetTime(message->CreatedAt);
    }
    view->SenderId = message->SenderId;
    const SquadModel* squad = CurrentSquad();
    // Only a full squad marks rows by the sender's place in the member list. With members a, b, c
    // and d, a message from c gets 2; a sender who has since left gets -1.
    if (message->ChatType == ChatType::Squad && squad && squad->IsSquadFull()) {
        const auto found = std::find(squad->Players.begin(), squad->Players.end(), message->SenderId);
        view->SetFullSquadView(
            found == squad->Players.end() ? -1 : static_cast<std::int32_t>(found - squad->Players.begin()));
    }
    _chatView->AddMessageView(model.Id, *view, model.Index, model.CreatedAt);
}

// Sends what is in the input field to the chat the view shows, then empties the field.
void TextMessageHandler::SendChatMessage() {
    InputFieldEx* input = _messageInputField.Get();
    ChatView* chat = _chatView.Get();
    if (!input) {
        return;
    }
    // This is a reference to the field's own text, so the field must not be cleared until after
    // the send.
    const std::string& text = input->text();
    const bool blank =
        std::all_of(text.begin(), text.end(), [](char c) { return std::isspace(static_cast<unsigned char>(c)); });
    if (!blank && chat) {
        if (Transport::ChatService* chats = Chats()) {
            chats->SendChatMessage(chat->GetChatType(), text, nullptr);
        }
    }
    // Runs for blank input too, so spaces do not stay behind in the field.
    input->setText("");
}

void TextMessageHandler::InputFieldOnDeselect() {
    if (InputFieldEx* input = _messageInputField.Get()) {
        input->setText("");
    }
}

// --- ChatAudioNotifyMessageHandler

void ChatAudioNotifyMessageHandler::Awake() {
    // The base subscribes this handler to the view; without it no sound would ever play.
    ChatMessageHandler::Awake();
    _audioPlayer = GetComponent<UISoundPlayer>();
}

void ChatAudioNotifyMessageHandler::HandleMessage(const ChatModel& model) {
    const auto* message = dynamic_cast<const Models::PlayerChatMessageModel*>(&model);
    // Fresh is false once the view holds a row for this id, so the sound depends on this handler
    // hearing the model before the row is added. The player's own messages stay silent.
    if (!message || !Fresh(model) || IsOwn(message->SenderId)) {
        return;
    }
    if (UISoundPlayer* player = _audioPlayer.Get()) {
        player->Play(_soundToPlay);
    }
}

// --- PostMessage

void PostMessage::Awake() {
    ChatMessage::Awake();
    if (Engine::Button* like = _likeButton.Get()) {
        // This lambda is not removed from the button again, so it holds a Ref and does nothing
        // once the message is gone.
        like->onClick().AddListener([self = Engine::Ref<PostMessage>(this)] {
            if (PostMessage* live = self.Get()) {
                live->OnLikeButtonClicked.Invoke();
            }
        });
    }
}

void PostMessage::OnDestroy() {
    // Raised ahead of the base teardown, so listeners still receive a message whose base part is
    // intact.
    OnDestroyAction.Invoke(*this);
    ChatMessage::OnDestroy();
}

void PostMessage::SetDeck(const std::string& messageId, const std::string& nickname, std::int32_t avatarId,
                          const std::vector<std::string>& cardIds, const std::string& deckName) {
    MessageId = messageId;
    const std::string name = Engine::TextMarkup::Escape(nickname);
    if (Engine::Text* title = _titleText.Get()) {
        // A format that cannot be applied gives no value, and the bare name is shown instead. With
        // the format "{0} {1}" and the name Ann the title reads "Ann had posted a deck". The deck
        // name below falls back in the same way.
        title->setText(TryFormatValues(_titleTextFormat, name, "had posted a deck").value_or(name));
    }
    if (Engine::Text* deck = _deckNameText.Get()) {
        const std::string escaped = Engine::TextMarkup::Escape(deckName);
        deck->setText(TryFormatValues(_deckNameTextFormat, escaped).value_or(escaped));
    }
    SetAvatar(avatarId);
    // One call both fills the card views and returns their total mana, from which the average is
    // made: a sum of 28 over 8 cards is 3.5.
    const std::int32_t manaSum = SquadsWindow::ShowDeckCards(_cardsView, cardIds);
    if (Engine::Text* average = _avgManaCountText.Get()) {
        average->setText(SquadsWindow::AverageManaText(manaSum, cardIds.size()));
    }
}

void PostMessage::ToggleLike(const std::string& playerId) {
    // erase returns how many ids it removed. A result of 0 means the player had not liked the
    // post, so the like is added; a second call for the same player takes it away again.
    if (!_likeIds.erase(playerId)) {
        _likeIds.insert(playerId);
    }
    // The button's colour shows only the local player's like, while the count below is refreshed
    // whoever toggled.
    if (playerId == PlayerUserId()) {
        if (Engine::Button* like = _likeButton.Get()) {
            if (auto* image = like->GetComponent<Engine::Image>()) {
                image->setColor(_likeIds.contains(playerId) ? Engine::Color::red : Engine::Color::white);
            }
        }
    }
    if (Engine::Text* count = _likeCountText.Get()) {
        count->setText(std::to_string(LikeCount()));
    }
}

// --- PostDeckMessageHandler

void PostDeckMessageHandler::HandleMessage(const ChatModel& model) {
    // Works like the text handler with another model class and row type, and also places the new
    // row under the messages holder itself.
    const auto* message = dynamic_cast<const Models::DeckChatMessageModel*>(&model);
    if (!message || !Fresh(model)) {
        return;
    }
    const bool others = message->SenderId != PlayerUserId();
    const MessageTemplate<PostMessage>& make = others ? _othersTemplate : _ownTemplate;
    PostMessage* view = make ? make() : nullptr;
    if (!view) {
        return;
    }
    if (Engine::RectTransform* holder = _messagesHolder.Get()) {
        // Passing false keeps the row's local position and scale relative to its new parent, so
        // the template's layout is not distorted.
        view->transform().SetParent(holder, false);
    }
    view->SetDeck(message->Id, message->SenderName, 1, message->Deck, "");
    if (auto* time = view->GetComponent<CreatedTimeTextView>()) {
        time->SetTime(message->CreatedAt);
    }
    view->SenderId = message->SenderId;
    _chatView->AddMessageView(model.Id, *view, model.Index, model.CreatedAt);
}

void PostDeckMessageHandler::SendDecks() {
    const std::shared_ptr<ProfileModel> profile = VT::Profile::Current();
    // Decks are shared with the squad chat only, so without a squad, or a profile to take the deck
    // from, nothing is sent.
    if (!CurrentSquad() || !profile) {
        return;
    }
    const std::vector<std::string>& deck = profile->ActiveCardsIds().Value();
    // A deck with fewer cards than the minimum is not shared, and the player gets no message about
    // it.
    if (deck.size() < MinimumDeckSize) {
        return;
    }
    if (Transport::ChatService* chats = Chats()) {
        chats->SendDeckMessage(ChatType::Squad, deck, nullptr);
    }
    AnalyticsClasses::AnalyticsUtils::LogSquadChatDeckShareEvent(*CurrentSquad(), deck);
}

// --- AddFriendMessageHandler

bool AddFriendMessageHandler::CurrentPlayerIsLeader() {
    // Without a squad the leader id is taken as empty, which does not match the id of a player who
    // has a profile.
    const SquadModel* squad = CurrentSquad();
    return SameId(squad ? squad->LeaderId : std::string(), PlayerUserId());
}

void AddFriendMessageHandler::HandleMessage(const ChatModel& model) {
    const auto* message = dynamic_cast<const Models::AddFriendMessageModel*>(&model);
    if (!message || !Fresh(model)) {
        return;
    }
    ChatMessage* view = _template ? _template() : nullptr;
    if (!view) {
        return;
    }
    // Both ids go on the row: the sender is the one recommending, AddUserId the player
    // recommended.
    view->SenderId = message->SenderId;
    view->AddUserId = message->AddUserId;
    view->SetMessage("");
    // Escaping is applied to the names alone, before the tags are joined on, so the handler's
    // colour and icon tags still work. For Bob with a rating of 1250 the second argument is "Bob
    // <color=#F5FBB7> <sprite=0>1250".
    view->SetLocMessage("UI_BATTLE_TEAM_TXT_ADDFRIEND",
                        {Engine::TextMarkup::Escape(message->SenderName),
                         Engine::TextMarkup::Escape(message->AddUserName) + " <color=#F5FBB7> <sprite=0>" +
                             std::to_string(message->AddUserRating)});
    // Visibility is settled when the row is built. Leadership can pass to someone else later, so
    // OnAddFriendMessageClicked checks it again.
    view->SetActiveButton(CurrentPlayerIsLeader());
    view->SetButtonInteractable(true);
    // The handler and the row can be destroyed independently, so each has a Ref of its own: one is
    // tested at the click, the other when the button state changes.
    view->OnBtnClicked.Subscribe([self = Engine::Ref<AddFriendMessageHandler>(this),
                                  button = Engine::Ref<ChatMessage>(view)](const std::string& userId) {
        if (AddFriendMessageHandler* live = self.Get()) {
            live->OnAddFriendMessageClicked(userId, [button](bool value) {
                if (ChatMessage* target = button.Get()) {
                    target->SetButtonInteractable(value);
                }
            });
        }
    });
    _chatView->AddMessageView(model.Id, *view, model.Index, model.CreatedAt);
}

void AddFriendMessageHandler::OnAddFriendMessageClicked(const std::string& userId,
                                                        std::function<void(bool)> setInteractable) {
    // Turned off before anything else, so a second click cannot start another request while the
    // first is pending. Only a failed profile request turns it on again; the other outcomes leave
    // it off.
    setInteractable(false);
    const SquadModel* squad = CurrentSquad();
    const bool member =
        squad && std::find(squad->Players.begin(), squad->Players.end(), userId) != squad->Players.end();
    const bool invited = squad && std::find(squad->InvitedPlayers.begin(), squad->InvitedPlayers.end(), userId) !=
                                      squad->InvitedPlayers.end();
    if (!CurrentPlayerIsLeader()) {
        return;
    }
    // Membership is tested before invitations, so a player found in both lists is reported as
    // already in the squad.
    if (member) {
        ShowAlrearyInSquadWindow();
        return;
    }
    if (invited) {
        ShowInvitedSquadWindow();
        return;
    }
    // The dialog displays the recommended player's profile, so it opens only when the answer
    // arrives. _alive stops the answer for a destroyed handler, and the failure callback gives the
    // button back for another try.
    RequestProfiles(
        {userId}, _alive,
        [self = Engine::Ref<AddFriendMessageHandler>(this)](const auto& profiles) {
            if (AddFriendMessageHandler* live = self.Get()) {
                live->ShowInvityPlayerWindow(profiles.front());
            }
        },
        [setInteractable] { setInteractable(true); });
}

void AddFriendMessageHandler::ShowAlrearyInSquadWindow() {
    Warn("UI_BATTLE_INVITE_TXT_FRIEND_IN_SQUAD", Shell::WarningWindow::WarningType::NONE);
}

void AddFriendMessageHandler::ShowInvitedSquadWindow() {
    Warn("UI_BATTLE_INVITE_TXT_SENT", Shell::WarningWindow::WarningType::NONE);
}

void AddFriendMessageHandler::ShowInvityPlayerWindow(const std::shared_ptr<ShortProfileModel>& profile) {
    DialogWindowSystem* dialogs = DialogWindowSystem::Instance();
    if (!dialogs || !profile) {
        return;
    }
    // The dialog can stay open longer than the handler lives, so the confirm button holds a Ref
    // and its own copy of the user id. Only confirming sends the invitation; cancel has no action
    // attached.
    dialogs->Builder()
        .SetType("BattleTeamRecommendedInvite")
        .SetCaption(Localization::GetText("UI_BATTLE_TXT_WINDOW_CONFIRM"))
        .SetContent(Localization::GetText("UI_BATTLE_TEAM_TXT_RECOMMENDED"))
        .SetContent(std::shared_ptr<const ShortProfileModel>(profile))
        .SetButton(Localization::GetText("UI_BATTLE_BTN_CONFIRM"), DialogWindowButtonType::Green,
                   [self = Engine::Ref<AddFriendMessageHandler>(this), userId = profile->UserId](DialogWindow&) {
                       if (AddFriendMessageHandler* live = self.Get()) {
                           live->InvitePlayer(userId);
                       }
                   })
        .SetButton(Localization::GetText("UI_BATTLE_BTN_CANCEL"), DialogWindowButtonType::Red, nullptr)
        .Show();
}

void AddFriendMessageHandler::InvitePlayer(const std::string& userId) {
    const SquadModel* squad = CurrentSquad();
    // Tested on confirmation and not at the first click, because the last place may be taken while
    // the dialog is open.
    if (squad && squad->IsSquadFull()) {
        Warn("UI_POPUP_NO_SLOT", Shell::WarningWindow::WarningType::MESSAGE);
        return;
    }
    if (Transport::SquadService* service = Transport::SquadService::Live()) {
        service->InvitePlayer(userId, nullptr);
    }
}

// --- ProhibitedLatencyMessageHandler

void ProhibitedLatencyMessageHandler::HandleMessage(const ChatModel& model) {
    const auto* message = dynamic_cast<const Models::ProhibitedLatencyMessageModel*>(&model);
    if (!message || !Fresh(model)) {
        return;
    }
    ChatMessage* view = _template ? _template() : nullptr;
    if (!view) {
        return;
    }
    view->SenderId = message->SenderId;
    // The row's wording comes from a localization key, so the plain text is emptied and only the
    // sender's name is passed as an argument.
    view->SetMessage("");
    view->SetLocMessage("UI_BATTLE_TEAM_TXT_LATENCY", {Engine::TextMarkup::Escape(message->SenderName)});
    _chatView->AddMessageView(model.Id, *view, model.Index, model.CreatedAt);
}

// --- SystemMessageHandler

void SystemMessageHandler::HandleMessage(const ChatModel& model) {
    // The shared notification class is enough for the kind; each maker casts further to the class
    // that holds the ids it needs.
    const auto* notice = dynamic_cast<const Models::ChatNotificationModel*>(&model);
    if (!notice || !Fresh(model)) {
        return;
    }
    using Type = DataContainers::SystemMessageType;
    using Self = SystemMessageHandler;
    // The nine kinds shown and what makes each one's view; any other kind is not shown.
    static const std::map<Type, ChatMessage* (*)(Self&, const ChatModel&)> makers = {
        {Type::PlayerJoinedClan, [](Self& s, const ChatModel& m) { return s.HandlePlayerJoinedOrLeft(m, true); }},
        {Type::PlayerLeftClan, [](Self& s, const ChatModel& m) { return s.HandlePlayerJoinedOrLeft(m, false); }},
        {Type::PlayerKickedClan, [](Self& s, const ChatModel& m) { return s.HandlePlayerKickedMessage(m); }},
        {Type::ClanRoleChange, [](Self& s, const ChatModel& m) { return s.HandleClanRoleChangeMessage(m); }},
        {Type::PlayerJoinedSquad, [](Self& s, const ChatModel& m) { return s.HandlePlayerJoinedOrLeftSquad(m, true); }},
        {Type::PlayerLeftSquad, [](Self& s, const ChatModel& m) { return s.HandlePlayerJoinedOrLeftSquad(m, false); }},
        {Type::PlayerKickedSquad, [](Self& s, const ChatModel& m) { return s.HandlePlayerKickedMessageSquad(m); }},
        {Type::SquadLeaderChange, [](Self& s, const ChatModel& m) { return s.HandleSquadLeaderChange(m); }},
        {Type::PlayerDisconnected, [](Self& s, const ChatModel& m) { return s.HandlePlayerDisconnected(m); }},
    };
    const auto maker = makers.find(notice->Type);
    // A null view means a kind with no maker, or a model whose class does not fit its kind. No row
    // is added in either case.
    ChatMessage* view = maker == makers.end() ? nullptr : maker->second(*this, model);
    if (view) {
        _chatView->AddMessageView(model.Id, *view, model.Index, model.CreatedAt);
    }
}

// names lists the positions in arguments that wait for a nickname, and ids the players in matching
// order: the profile for ids[i] fills arguments[names[i]]. Both must have the same length, one or
// two. The row is returned without waiting for the profiles, so it can appear straight away.
ChatMessage* SystemMessageHandler::Build(std::string key, std::vector<std::string> arguments,
                                         std::vector<std::size_t> names, std::vector<std::string> ids) {
    ChatMessage* view = _template ? _template() : nullptr;
    if (!view) {
        return nullptr;
    }
    for (std::size_t at : names) {
        // Arguments not listed in names, such as a role, keep their text. Should the profiles
        // never come, the loading text stays, since no failure callback is given.
        arguments[at] = std::string(LoadingText);
    }
    view->SetMessage("");
    view->SetLocMessage(std::move(key), arguments);
    // The names arrive in the order of the ids; each goes into its argument.
    auto fill = [view = Engine::Ref<ChatMessage>(view), arguments, names](const std::vector<ProfilePtr>& found) {
        // The row may have been removed while the profiles were on their way.
        ChatMessage* live = view.Get();
        if (!live) {
            return;
        }
        std::vector<std::string> filled = arguments;
        for (std::size_t i = 0; i < names.size(); ++i) {
            // For a role change, arguments are {"", role, ""} and names are {0, 2}: the first
            // profile goes to 0, the second to 2, and the role between them is untouched.
            filled[names[i]] = Engine::TextMarkup::Escape(found[i]->Nickname);
        }
        live->_nicknames = std::move(filled);
        // Builds the row's text again from the names just stored, by the same path a change of
        // language takes.
        live->OnLanguageChanged();
    };
    // Any count other than one goes to the pair branch, which reads ids[1]; an empty ids must not
    // be passed.
    if (ids.size() == 1) {
        WaitForProfile(ids[0], [fill](const ProfilePtr& profile) { fill({profile}); });
    } else {
        WaitForProfilePair(ids[0], ids[1], [fill](const ProfilePtr& first, const ProfilePtr& second) {
            fill({first, second});
        });
    }
    return view;
}

// Shared by the notices that name a single player; a model without a player id gives null and so
// no row.
ChatMessage* SystemMessageHandler::OnePlayer(const ChatModel& model, std::string key) {
    const auto* notice = dynamic_cast<const Models::PlayerChatNotificationModel*>(&model);
    return notice ? Build(std::move(key), {""}, {0}, {notice->PlayerId}) : nullptr;
}

ChatMessage* SystemMessageHandler::HandlePlayerJoinedOrLeft(const ChatModel& model, bool joined) {
    return OnePlayer(model, joined ? "UI_SOCIAL_GUILD_CHAT_JOINED" : "UI_SOCIAL_GUILD_CHAT_LEFT");
}

ChatMessage* SystemMessageHandler::HandlePlayerKickedMessage(const ChatModel& model) {
    const auto* notice = dynamic_cast<const Models::KickedChatNotificationModel*>(&model);
    // The clan's text names the kicked player first.
    return notice ? Build("UI_SOCIAL_GUILD_CHAT_KICK", {"", ""}, {0, 1}, {notice->KickedId, notice->KickerId})
                  : nullptr;
}

ChatMessage* SystemMessageHandler::HandleClanRoleChangeMessage(const ChatModel& model) {
    const auto* notice = dynamic_cast<const Models::RoleChangedChatNotificationModel*>(&model);
    if (!notice) {
        return nullptr;
    }
    // Roles are compared by enum order, where a greater value means a higher rank, so reordering
    // the enum would swap the two texts.
    const bool promoted = notice->PreviousRole < notice->NewRole;
    const std::string role =
        Localization::GetText(DataContainers::ClanMemberRoleHelper::GetRoleFormat(notice->NewRole));
    // The role goes in as finished text at position 1. Position 0 is the player whose role changed
    // and position 2 the one who changed it.
    return Build(promoted ? "UI_SOCIAL_GUILD_CHAT_PROMOTION" : "UI_SOCIAL_GUILD_CHAT_DEMOTION", {"", role, ""}, {0, 2},
                 {notice->PlayerId, notice->ActorId});
}

ChatMessage* SystemMessageHandler::HandlePlayerJoinedOrLeftSquad(const ChatModel& model, bool joined) {
    return OnePlayer(model, joined ? "UI_BATTLE_TEAM_TXT_ENTERED_LOBBY" : "UI_BATTLE_TEAM_TXT_LEFT");
}

ChatMessage* SystemMessageHandler::HandlePlayerKickedMessageSquad(const ChatModel& model) {
    const auto* notice = dynamic_cast<const Models::KickedChatNotificationModel*>(&model);
    // The squad's text names the kicker first: {0} is filled by the second profile asked for.
    return notice ? Build("UI_BATTLE_TEAM_TXT_PLAYERKICKED", {"", ""}, {1, 0}, {notice->KickedId, notice->KickerId})
                  : nullptr;
}

ChatMessage* SystemMessageHandler::HandleSquadLeaderChange(const ChatModel& model) {
    return OnePlayer(model, "UI_BATTLE_TEAM_TXT_LEADERNOW");
}

ChatMessage* SystemMessageHandler::HandlePlayerDisconnected(const ChatModel& model) {
    return OnePlayer(model, "UI_BATTLE_TEAM_TXT_PLAYER_DISCONNECT");
}

void SystemMessageHandler::WaitForProfile(const std::string& playerId,
                                          std::function<void(const ProfilePtr&)> callback) {
    RequestProfiles({playerId}, _alive, [callback = std::move(callback)](const std::vector<ProfilePtr>& profiles) {
        // The list has at least one entry but that entry can be null; the callback is then skipped
        // and the row keeps its loading text.
        if (profiles.front()) {
            callback(profiles.front());
        }
    });
}

void SystemMessageHandler::WaitForProfilePair(const std::string& firstId, const std::string& secondId,
                                              std::function<void(const ProfilePtr&, const ProfilePtr&)> callback) {
    RequestProfiles({firstId, secondId}, _alive,
                    [firstId, secondId, callback = std::move(callback)](const std::vector<ProfilePtr>& profiles) {
                        ProfilePtr first;
                        ProfilePtr second;
                        // Profiles are matched by id, so the order of the reply does not matter.
                        // The two tests are independent, so if both ids are the same, a single
                        // profile fills both places.
                        for (const ProfilePtr& each : profiles) {
                            if (each && !first && SameId(each->UserId, firstId)) {
                                first = each;
                            }
                            if (each && !second && SameId(each->UserId, secondId)) {
                                second = each;
                            }
                        }
                        // Both or none: fill reads one profile for each name, so a reply with only
                        // one of the two leaves both names as loading text.
                        if (first && second) {
                            callback(first, second);
                        }
                    });
}

} // namespace VT::MainMenuClasses::View::ChatClasses
