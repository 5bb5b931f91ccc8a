#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/HandlerList.h"
#include "menu/squads/chat/ChatView.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class Button;
class GameObject;
class Text;
class Transform;
} // namespace Engine

namespace VT {
class ShortProfileModel;
class UISoundPlayer;
} // namespace VT

namespace VT::MainMenuClasses::View::ChatClasses {

// A view made from a template set in the scene; the panel gives it its parent when it registers it.
template <class View> using MessageTemplate = std::function<View*()>;

// A companion of the panel on its object: hears every message the panel adds.
class ChatMessageHandler : public Engine::MonoBehaviour {
public:
    virtual void HandleMessage(const ChatModel& model) = 0;

protected:
    void Awake() override;
    void OnDestroy() override;
    // The panel, and whether it shows nothing yet for the model's id.
    bool Fresh(const ChatModel& model) const;

    Engine::Ref<ChatView> _chatView;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);

private:
    void Dispatch(const ChatModel& model) { HandleMessage(model); }
};

// Remembers per chat and player the last message read, marks the first unread place with a divider and
// offers a button back to it once six or more messages came unread.
class NewMessageHandler : public Engine::MonoBehaviour {
public:
    std::function<Engine::GameObject*(Engine::Transform& holder)> _dividerTemplate;
    Engine::Ref<Engine::RectTransform> _messagesHolder;
    Engine::Ref<Engine::Button> _newMessagesBtn;
    Engine::Ref<Engine::Text> _newMessagesCountText;

    static constexpr std::size_t ButtonThreshold = 6;

    std::string LastReadKey() const;
    std::int32_t GetLastReadedMessage() const;
    void SetLastReadedMessage(std::int32_t index) const;
    const std::vector<Engine::Ref<ChatMessage>>& UnreadMessages() const { return _unreadMessages; }
    Engine::GameObject* UnreadMessagePanel() const { return _unreadMessagePanel.Get(); }

    void UnreadMessageHandling(ChatMessage& view, std::int32_t index);
    void ChatMessagesReceived(const Transport::ChatService::ChatList& messages);
    void CheckUnreadedMessages();
    void CheckUnreadedMessagesPanel();
    void ScrollingUnreadMessages();
    void ShowNewMessagesButton();
    void ScrollingUnreadMessagesPanel();
    void Closing();
    void Dispose();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void MarkUnread(ChatMessage& view);
    void ShowButton(bool shown);
    void DestroyDivider();

    Engine::Ref<ChatView> _chatView;
    std::vector<Engine::Ref<ChatMessage>> _unreadMessages;
    Engine::Ref<Engine::GameObject> _unreadMessagePanel;
    float _newMessagesPanelVertPos = 0;
};

// Players' text messages, and sending the player's own text.
class TextMessageHandler : public ChatMessageHandler {
public:
    MessageTemplate<ChatMessage> _othersTemplate;
    MessageTemplate<ChatMessage> _ownTemplate;
    Engine::Ref<InputFieldEx> _messageInputField;

    void HandleMessage(const ChatModel& model) override;
    void SendChatMessage();
    void InputFieldOnSubmit(const std::string&) { SendChatMessage(); }
    void InputFieldOnDeselect();
    void OnKeyboardDone() { SendChatMessage(); }

protected:
    void Start() override;
    void OnDestroy() override;
};

// The sound of another player's new text message; must hear each message before the text handler.
class ChatAudioNotifyMessageHandler : public ChatMessageHandler {
public:
    std::string _soundToPlay;
    void HandleMessage(const ChatModel& model) override;

protected:
    void Awake() override;

private:
    Engine::Ref<UISoundPlayer> _audioPlayer;
};

// A shared deck: its cards, title, name and average mana cost.
class PostMessage : public ChatMessage {
public:
    Engine::Ref<Engine::Text> _titleText;
    Engine::Ref<Engine::Text> _deckNameText;
    Engine::Ref<Engine::Text> _avgManaCountText;
    Engine::Ref<Engine::Text> _likeCountText;
    Engine::Ref<Engine::Button> _likeButton;
    std::string _deckNameTextFormat = "{0}";
    std::string _titleTextFormat = "{0} {1}";
    std::vector<Engine::Ref<ProfileCardView>> _cardsView;
    std::string MessageId;
    Engine::Event<void(PostMessage&)> OnDestroyAction;
    Engine::Event<void()> OnLikeButtonClicked;

    void SetDeck(const std::string& messageId, const std::string& nickname, std::int32_t avatarId,
                 const std::vector<std::string>& cardIds, const std::string& deckName);
    void ToggleLike(const std::string& playerId);
    std::size_t LikeCount() const { return _likeIds.size(); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    std::set<std::string> _likeIds;
};

// Shared decks, and sharing the player's active deck to the squad chat.
class PostDeckMessageHandler : public ChatMessageHandler {
public:
    MessageTemplate<PostMessage> _ownTemplate;
    MessageTemplate<PostMessage> _othersTemplate;
    Engine::Ref<Engine::RectTransform> _messagesHolder;

    static constexpr std::size_t MinimumDeckSize = 6;

    void HandleMessage(const ChatModel& model) override;
    void SendDecks();
};

// A player recommended for the squad, with an invite button for the leader.
class AddFriendMessageHandler : public ChatMessageHandler {
public:
    MessageTemplate<ChatMessage> _template;

    void HandleMessage(const ChatModel& model) override;
    void OnAddFriendMessageClicked(const std::string& userId, std::function<void(bool)> setInteractable);
    static bool CurrentPlayerIsLeader();
    void ShowAlrearyInSquadWindow();
    void ShowInvitedSquadWindow();
    void ShowInvityPlayerWindow(const std::shared_ptr<ShortProfileModel>& profile);
    void InvitePlayer(const std::string& userId);
};

// A member's latency is too high for the team battle.
class ProhibitedLatencyMessageHandler : public ChatMessageHandler {
public:
    MessageTemplate<ChatMessage> _template;
    void HandleMessage(const ChatModel& model) override;
};

// The backend's membership notices as one-line messages, with "Loading" for each name until its profile comes.
class SystemMessageHandler : public ChatMessageHandler {
public:
    static constexpr std::string_view LoadingText = "Loading";
    MessageTemplate<ChatMessage> _template;

    using ProfilePtr = std::shared_ptr<ShortProfileModel>;

    void HandleMessage(const ChatModel& model) override;
    ChatMessage* HandlePlayerJoinedOrLeft(const ChatModel& model, bool joined);
    ChatMessage* HandlePlayerKickedMessage(const ChatModel& model);
    ChatMessage* HandleClanRoleChangeMessage(const ChatModel& model);
    ChatMessage* HandlePlayerJoinedOrLeftSquad(const ChatModel& model, bool joined);
    ChatMessage* HandlePlayerKickedMessageSquad(const ChatModel& model);
    ChatMessage* HandleSquadLeaderChange(const ChatModel& model);
    ChatMessage* HandlePlayerDisconnected(const ChatModel& model);

    void WaitForProfile(const std::string& playerId, std::function<void(const ProfilePtr&)> callback);
    void WaitForProfilePair(const std::string& firstId, const std::string& secondId,
                            std::function<void(const ProfilePtr&, const ProfilePtr&)> callback);

private:
    // A view reading the key with `arguments`, "Loading" standing in at `names`' positions until the
    // profiles of `ids` come.
    ChatMessage* Build(std::string key, std::vector<std::string> arguments, std::vector<std::size_t> names,
                       std::vector<std::string> ids);
    ChatMessage* OnePlayer(const ChatModel& model, std::string key);
};

} // namespace VT::MainMenuClasses::View::ChatClasses
