#pragma once

#include "core/util/DateTime.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/reflect/HandlerList.h"
#include "engine/ui/InputField.h"
#include "menu/services/ChatService.h"
#include "menu/squads/SquadEntries.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class Button;
class CanvasGroup;
class Image;
class RectTransform;
class Text;
} // namespace Engine

namespace VT {
class ScrollRectEx;
namespace MainMenuClasses {
class IChatWindow;
}
} // namespace VT

namespace VT::MainMenuClasses::View::ChatClasses {

using Models::ChatModel;
using Models::ChatType;
using Transport::ChatMessageSorting;

using SquadsWindow::IFullSquadPlayerView;

// The view of one chat message; handlers fill it and register it with the panel.
class ChatMessage : public Engine::MonoBehaviour {
public:
    Engine::Ref<Engine::Text> _senderNameText;
    Engine::Ref<Engine::Text> _messageText;
    Engine::Ref<Engine::Text> _memberPostText;
    Engine::Ref<Engine::Image> _avatarImage;
    Engine::Ref<Engine::Image> _backgroundImage;
    Engine::Ref<Engine::Button> _button;
    // Localization key of the message text and its positional arguments (already escaped for rich text).
    std::string _textFormat;
    DateTime CreatedAt;
    std::int32_t Index = 0;
    std::string SenderId;
    std::string AddUserId;
    Engine::Event<void(const std::string&)> OnBtnClicked;
    std::vector<std::string> _nicknames;

    Engine::RectTransform* RectTransform() const { return _rectTransform.Get(); }

    void SetLocMessage(std::string key, std::vector<std::string> arguments);
    virtual void OnLanguageChanged();
    void SetMessage(const std::string& text);
    void SetMessage(const std::string& text, const std::string& nickname);
    virtual void SetMessage(const std::string& text, std::int32_t avatarId, const std::string& nickname);
    void SetAvatar(std::int32_t avatarId);
    void SetNickname(const std::string& nickname);
    void SetMemberPost(const std::string& text);
    void SetBackgroundColor(const Engine::Color& color);
    void SetFullSquadView(std::int32_t position);
    void SetActiveButton(bool value);
    void SetButtonInteractable(bool value);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void LanguageChanged();

    Engine::Ref<Engine::RectTransform> _rectTransform;
    IFullSquadPlayerView* _fullSquadPlayerView = nullptr;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

// The creation time of a message: the local time of day within a day, then "a day ago", then "{0} days ago".
class CreatedTimeTextView : public Engine::MonoBehaviour {
public:
    Engine::Ref<Engine::Text> _createdTimeText;

    void SetTime(const DateTime& createdAtUtc);
    void SetTime(std::int64_t unixMilliseconds);
    // The label of a creation time (milliseconds since the Unix epoch) seen at `nowUtc`.
    static std::string Label(std::int64_t unixMilliseconds, const DateTime& nowUtc);
};

// The message input: the engine's field that also tells when it loses focus.
class InputFieldEx : public Engine::InputField {
public:
    Engine::Event<void()> Deselected;
    void OnDeselect(Engine::BaseEventData& eventData) override;
};

// One group chat of the player (the squad's or the clan's): loads pages, hears pushed messages and keeps one
// view per message id in index order. Handlers on the same object make the views from OnMessageAdded.
class ChatView : public Engine::MonoBehaviour {
public:
    std::int32_t _chatMessagesMaxCount = 200;
    std::int32_t _chatLoadCount = 20;
    float _chatLoadThreshold = 0.1F;
    ChatType _chatType = ChatType::Squad;
    Engine::Ref<Engine::RectTransform> _messagesHolder;
    Engine::Ref<ScrollRectEx> _scrollRect;
    Engine::Ref<Engine::CanvasGroup> _canvasGroup;
    float _scrollingSpeed = 0.3F;
    float _newMessageThreshold = 10.0F;

    Engine::Event<void(const ChatModel&)> OnMessageAdded;
    Engine::Event<void(ChatMessage&, std::int32_t)> OnMessageViewAdded;
    Engine::Event<void(const Transport::ChatService::ChatList&)> OnChatMessagesReceived;
    Engine::Event<void()> OnOpened;
    Engine::Event<void()> OnClosed;
    Engine::Event<void()> OnDisposed;
    Engine::Event<void()> OnScrolled;

    bool IsNewChat() const { return _isNewChat; }
    bool IsActive() const { return _isActive; }
    ChatType GetChatType() const { return _chatType; }
    std::string CurrentSquadId() const;
    // The id of the chat this panel shows; empty without a squad or clan.
    std::string CurrentChatId() const;
    bool AwaitingMessages() const { return _awaitingMessages; }
    std::size_t MessageViewCount() const { return _messagesById.size(); }

    void Initialize();
    void GetMessages(ChatMessageSorting sort, std::int32_t offset);
    void Dispose();
    void Open();
    void Close();
    void CreateNewChat();
    void HandleMessage(const ChatModel& model);

    bool HasMessageView(const std::string& messageId) const;
    ChatMessage& GetMessageView(const std::string& messageId) const;
    void RemoveMessageView(const std::string& messageId);
    void RemoveAllMessageViews();
    void AddMessageView(const std::string& messageId, ChatMessage& chatMessage, std::int32_t messageIndex,
                        const DateTime& createdAt);

    void ScrollingTo(float target, float delay, std::function<void()> onComplete);
    float CalculateVerticalPosition(Engine::RectTransform& element);
    bool IsBottomViewport() const;
    bool IsInsideViewport(const Engine::RectTransform& element) const;
    void RebuildCanvas();
    void FixMessagesScrollRect(Engine::RectTransform& view);
    void CanControl(bool value);
    void SortMessages();
    // The end of a drag: near the top an older page loads.
    void ScrolledHandler();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void PageReceived(ChatType type, const std::string& chatId, ChatMessageSorting sort,
                      std::optional<std::int32_t> offset, std::optional<std::int32_t> limit,
                      const Transport::ChatService::ChatList& messages);
    void DynamicReceived(const ChatModel& model);
    void EndDrag(Engine::PointerEventData& data);
    void DestroyViews();

    std::map<std::string, Engine::Ref<ChatMessage>> _messagesById;
    std::vector<ChatMessage*> _messagesList;
    bool _awaitingMessages = false;
    std::int32_t _lastMessageIndex = 0;
    IChatWindow* _chatWindow = nullptr;
    bool _isNewChat = false;
    bool _isActive = false;
    Engine::Ref<Engine::MonoBehaviour> _chatWindowOwner;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

// The chat service the panels and handlers use; none before the client installs it.
Transport::ChatService* Chats();
// The player's own user id; empty without a profile.
std::string PlayerUserId();

} // namespace VT::MainMenuClasses::View::ChatClasses
