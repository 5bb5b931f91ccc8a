#pragma once

// The bodies the client posts to the chat and the inbox, each wrapped in a one-member object whose name
// tells the backend the message class.

#include "data/messages/ChatAttachments.h"
#include "data/messages/ChatTypeHelper.h"
#include "engine/json/Json.h"
#include "engine/reflect/Reflect.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace VT::DataContainers::Transport {

class AChatMessagePayload {
public:
    virtual ~AChatMessagePayload() = default;
    virtual Engine::JsonResult<std::string> ToJson() const = 0;
};

namespace Detail {
// {".ClientMessage$GroupMessage":{"text":...,"attachment":...}}, compact; no "attachment" without one.
Engine::JsonResult<std::string> GroupMessageJson(const std::string& text, Engine::ObjectRef attachment);
} // namespace Detail

// A group chat message (clan or squad) with its typed attachment, posted to
// "/chat/v1/group/{0}/{1}/message".
template <class T> class ClientChatMessagePayload final : public AChatMessagePayload {
public:
    ClientChatMessagePayload(std::string text, std::optional<T> attachment)
        : _text(std::move(text)), _attachment(std::move(attachment)) {}

    const std::string& GetText() const { return _text; }
    const std::optional<T>& GetAttachment() const { return _attachment; }

    Engine::JsonResult<std::string> ToJson() const override {
        return Detail::GroupMessageJson(_text, _attachment ? Engine::ObjectRef::Of(const_cast<T&>(*_attachment))
                                                           : Engine::ObjectRef{});
    }

private:
    std::string _text;
    std::optional<T> _attachment;
};

// An inbox message, posted to "/chat/v1/inbox/message/": {".ClientMessage$InboxMessage":{"text":"",
// "recipients":[...],"attachment":{...}}}. The kinds only choose the attachment.
class MessagePayload {
public:
    // Names and texts in the order they are written.
    using Attachment = std::vector<std::pair<std::string, std::string>>;

    virtual ~MessagePayload() = default;

    // "type" is the message type's word; "header" and "content" follow, in that order, only when not empty.
    static Attachment CreateAttachment(InboxMessageType type, std::string_view header, std::string_view content);

    std::string ToJson() const;
    const std::vector<std::string>& GetRecipients() const { return _recipients; }
    const Attachment& GetAttachment() const { return _attachment; }

protected:
    MessagePayload(std::vector<std::string> recipients, Attachment attachment)
        : _recipients(std::move(recipients)), _attachment(std::move(attachment)) {}

private:
    // Always empty: the message's text travels in the attachment.
    std::string _text;
    std::vector<std::string> _recipients;
    Attachment _attachment;
};

class InboxMessagePayload final : public MessagePayload {
public:
    InboxMessagePayload(std::string_view header, std::string_view text, std::vector<std::string> recipients)
        : MessagePayload(std::move(recipients), CreateAttachment(InboxMessageType::Inbox, header, text)) {}
};

// A gift message; `gifts` is the JSON text of the gift records.
class GiftMessagePayload : public MessagePayload {
protected:
    GiftMessagePayload(InboxMessageType type, std::string_view gifts, std::vector<std::string> recipients)
        : MessagePayload(std::move(recipients), CreateAttachment(type, {}, gifts)) {}
};

class SupportGiftMessagePayload final : public GiftMessagePayload {
public:
    SupportGiftMessagePayload(std::string_view gifts, std::vector<std::string> recipients)
        : GiftMessagePayload(InboxMessageType::SupportGift, gifts, std::move(recipients)) {}
};

class QuickGiftMessagePayload final : public GiftMessagePayload {
public:
    explicit QuickGiftMessagePayload(std::vector<std::string> recipients)
        : GiftMessagePayload(InboxMessageType::QuickGift, {}, std::move(recipients)) {}
};

// Records of chat bodies that no code here sends.
class ChatMessage {
    VT_REFLECTABLE(ChatMessage);

public:
    std::string senderId;
    std::string text;
};

class SquadSendChatMessagePayload {
    VT_REFLECTABLE(SquadSendChatMessagePayload);

public:
    std::string squadId;
    std::string senderId;
    std::string text;
};

} // namespace VT::DataContainers::Transport
