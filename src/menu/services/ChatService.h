#pragma once

#include "backend/client/BackendServices.h"
#include "core/util/DateTime.h"
#include "data/messages/ChatData.h"
#include "data/messages/ChatTypeHelper.h"
#include "engine/reflect/HandlerList.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace VT::Models {

using DataContainers::ChatAttachmentType;
using DataContainers::ChatType;
using DataContainers::SystemMessageType;

// One item of a squad or clan chat. Each model copies its record's values, then its base's.
class ChatModel {
public:
    virtual ~ChatModel() = default;
    std::string Id;
    DataContainers::ChatType ChatType = DataContainers::ChatType::Unknown;
    std::string ChatId;
    DateTime CreatedAt;
    std::int32_t Index = 0;
    bool IsSystemMessage = false;
    virtual void UpdateFrom(const DataContainers::IChatData& data);
};

class ChatMessageModel : public ChatModel {
public:
    using ChatModel::UpdateFrom;
    std::string SenderId;
    std::string SenderName;
    std::string Text;
    ChatAttachmentType AttachmentType = ChatAttachmentType::Standard;
    void UpdateFrom(const DataContainers::IChatMessageData& data);
};

class PlayerChatMessageModel : public ChatMessageModel {
public:
    using ChatMessageModel::UpdateFrom;
    std::int32_t SenderAvatarId = 0;
    void UpdateFrom(const DataContainers::IPlayerChatMessageData& data);
};

class DeckChatMessageModel : public ChatMessageModel {
public:
    using ChatMessageModel::UpdateFrom;
    std::vector<std::string> Deck;
    void UpdateFrom(const DataContainers::IDeckChatMessageData& data);
};

class MessageRefMessageModel : public ChatMessageModel {
public:
    using ChatMessageModel::UpdateFrom;
    std::string MessageId;
    std::string RefType;
    void UpdateFrom(const DataContainers::IMessageRefChatMessageData& data);
};

class AddFriendMessageModel : public ChatMessageModel {
public:
    using ChatMessageModel::UpdateFrom;
    std::string AddUserId;
    std::string AddUserName;
    std::int64_t AddUserRating = 0;
    void UpdateFrom(const DataContainers::IAddFriendMessageData& data);
};

class ProhibitedLatencyMessageModel : public ChatMessageModel {
public:
    using ChatMessageModel::UpdateFrom;
    void UpdateFrom(const DataContainers::IProhibitedLatencyMessageData& data);
};

class ChatNotificationModel : public ChatModel {
public:
    using ChatModel::UpdateFrom;
    SystemMessageType Type = SystemMessageType::Unknown;
    void UpdateFrom(const DataContainers::INotificationData& data);
};

class PlayerChatNotificationModel : public ChatNotificationModel {
public:
    using ChatNotificationModel::UpdateFrom;
    std::string PlayerId;
    void UpdateFrom(const DataContainers::IPlayerNotificationData& data);
};

class KickedChatNotificationModel : public ChatNotificationModel {
public:
    using ChatNotificationModel::UpdateFrom;
    std::string KickedId;
    std::string KickerId;
    void UpdateFrom(const DataContainers::IKickedNotificationData& data);
};

class HelpNotificationModel : public ChatNotificationModel {
public:
    using ChatNotificationModel::UpdateFrom;
    std::string HelpId;
    std::string ClanId;
    std::string PlayerId;
    std::string CardId;
    std::int32_t RequestAmount = 0;
    std::map<std::string, std::int32_t> Contributions;
    // The sum of the contributions; the request is closed once they reach the amount asked for.
    std::int32_t ContributionAmount = 0;
    bool Closed = false;
    void UpdateFrom(const DataContainers::IHelpNotificationData& data);
};

class JoinRequestNotificationModel : public ChatNotificationModel {
public:
    using ChatNotificationModel::UpdateFrom;
    std::string PlayerId;
    std::string ClanId;
    std::string Status;
    void UpdateFrom(const DataContainers::IJoinRequestNotificationData& data);
};

class RoleChangedChatNotificationModel : public ChatNotificationModel {
public:
    using ChatNotificationModel::UpdateFrom;
    std::string PlayerId;
    std::string ActorId;
    DataContainers::ClanMemberRole PreviousRole = DataContainers::ClanMemberRole::User;
    DataContainers::ClanMemberRole NewRole = DataContainers::ClanMemberRole::User;
    void UpdateFrom(const DataContainers::IRoleChangeNotificationData& data);
};

} // namespace VT::Models

namespace VT::Transport {

enum class ChatMessageSorting : std::int32_t { OldestToNewest = 1, NewestToOldest = -1 };

// The model class of a chat record: by attachment type for messages, by kind for notifications.
class ChatModelFactory {
public:
    static std::shared_ptr<Models::ChatModel> CreateModelFor(const DataContainers::ChatData* data);
    // The text right after the frame's first double quote starts with one of the two envelope names.
    static bool CanParseMessage(std::string_view frame);
};

// The squad and clan group chats: history pages, the player's own posts, and chat items pushed over the
// push socket turned into models. Made by the registry in the chat slot once the client installs it
// (InstallMenuServices).
class ChatService : public VT::ChatService {
public:
    static constexpr const char* CHAT_MESSAGES_REQUEST = "/chat/v1/group/{0}/{1}/messages";
    static constexpr const char* CHAT_SEND_MESSAGE = "/chat/v1/group/{0}/{1}/message";

    using ChatList = std::vector<std::shared_ptr<Models::ChatModel>>;
    using MessagesCallback = std::function<void(bool success, const ChatList& messages)>;
    using SentCallback = std::function<void(bool success)>;

    ChatService();
    ~ChatService() override;

    // The live registry's chat service; none before the registry is ready, once it is gone, or when it holds none.
    static ChatService* Live();

    Engine::Event<void(Models::ChatType type, const std::string& chatId, ChatMessageSorting sort,
                       std::optional<std::int32_t> offset, std::optional<std::int32_t> limit, const ChatList& messages)>
        OnChatMessagesReceived;
    Engine::Event<void(const Models::ChatModel& item)> OnDynamicChatReceived;

    // The current squad's id, the current clan's id, else empty.
    static std::string GetChatIdForType(Models::ChatType type);

    std::shared_ptr<AsyncOperation<ChatList>> GetChatMessages(Models::ChatType type, ChatMessageSorting sort,
                                                              std::optional<std::int32_t> offset,
                                                              std::optional<std::int32_t> limit,
                                                              MessagesCallback callback);
    // Plain text, with the player's nickname and avatar.
    std::shared_ptr<AsyncOperation<bool>> SendChatMessage(Models::ChatType type, const std::string& text,
                                                          SentCallback callback);
    std::shared_ptr<AsyncOperation<bool>> SendDeckMessage(Models::ChatType type, const std::vector<std::string>& deck,
                                                          SentCallback callback);
    std::shared_ptr<AsyncOperation<bool>> SendAddFriendMessage(Models::ChatType type, const std::string& addedUsername,
                                                               const std::string& addedUserId,
                                                               std::int64_t addedUserRating,
                                                               const std::string& username, const std::string& userId,
                                                               SentCallback callback);
    std::shared_ptr<AsyncOperation<bool>> SendProhibitedLatencyMessage(Models::ChatType type,
                                                                       const std::string& username,
                                                                       const std::string& userId,
                                                                       SentCallback callback);
    std::shared_ptr<AsyncOperation<bool>> SendReferenceMessage(Models::ChatType type, const std::string& messageId,
                                                               const std::string& refType, SentCallback callback);

    void HandleDynamicChatMessage(const std::string& frame);

    // The clan chat's id: the clan controller's current clan. Set by the clan controller's library.
    static void SetCurrentClanId(std::function<std::string()> source) { _currentClanId = std::move(source); }

private:
    std::shared_ptr<AsyncOperation<bool>> Post(Models::ChatType type, std::optional<std::string> body,
                                               SentCallback callback);
    static std::function<std::string()> _currentClanId;
};

} // namespace VT::Transport
