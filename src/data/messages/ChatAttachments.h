#pragma once

// The typed attachments of the group chat messages the client posts; each sets its own "type" word.

#include "data/messages/ChatTypeHelper.h"
#include "data/profile/RecordView.h"
#include "engine/reflect/Reflect.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace VT::DataContainers::Transport::ChatAttachments {

class BaseChatMessageAttachment {
    VT_REFLECTABLE(BaseChatMessageAttachment);

public:
    virtual ~BaseChatMessageAttachment() = default;
    // Written as "type"; only the attachment classes set it.
    const std::string& GetType() const { return _type; }

protected:
    explicit BaseChatMessageAttachment(std::string type) : _type(std::move(type)) {}
    // The word of the attachment type (empty for Standard, which has none).
    explicit BaseChatMessageAttachment(ChatAttachmentType type)
        : _type(ChatAttachmentTypeHelper::ToString(type).value_or("")) {}
    BaseChatMessageAttachment(const BaseChatMessageAttachment&) = default;
    BaseChatMessageAttachment& operator=(const BaseChatMessageAttachment&) = default;

private:
    std::string _type;
};

class PlayerInfoAttachment final : public BaseChatMessageAttachment {
    VT_REFLECTABLE(PlayerInfoAttachment);

public:
    PlayerInfoAttachment() : BaseChatMessageAttachment("playerInfo") {}
    std::string Username;
    std::int32_t AvatarId = 0;
};

class DeckAttachment final : public BaseChatMessageAttachment {
    VT_REFLECTABLE(DeckAttachment);

public:
    DeckAttachment() : BaseChatMessageAttachment("deck") {}
    // Card identifiers.
    NullableList<std::string> Deck;
    std::string Username;
};

class AddFriendAttachment final : public BaseChatMessageAttachment {
    VT_REFLECTABLE(AddFriendAttachment);

public:
    AddFriendAttachment() : BaseChatMessageAttachment("addFriend") {}
    std::string AddedUsername;
    std::string AddedUserId;
    std::int64_t AddedUserRating = 0;
    // The player who added the friend.
    std::string Username;
    std::string UserId;
};

class ProhibitedLatencyAttachment final : public BaseChatMessageAttachment {
    VT_REFLECTABLE(ProhibitedLatencyAttachment);

public:
    ProhibitedLatencyAttachment() : BaseChatMessageAttachment("prohibitedLatency") {}
    std::string Username;
    std::string UserId;
};

class MessageReferenceAttachment final : public BaseChatMessageAttachment {
    VT_REFLECTABLE(MessageReferenceAttachment);

public:
    MessageReferenceAttachment() : BaseChatMessageAttachment("messageRef") {}
    std::string MessageId;
    std::string RefType;
};

} // namespace VT::DataContainers::Transport::ChatAttachments
