/*
 * Builds the JSON texts of group and inbox messages and describes the two plain chat records for
 * reflection. Both builders fill an ordered object, wrap it under the message class name and pass
 * it to CompactJson, so the keys come out in the order they are assigned. The group builder
 * returns a result because its attachment is written through reflection, which can fail; the inbox
 * attachment is a list of texts put together beforehand by CreateAttachment.
 */
#include "data/messages/ClientChatMessagePayload.h"

#include "data/messages/CompactJson.h"
#include "engine/reflect/TypeBuilder.h"

#include <nlohmann/json.hpp>

namespace VT::DataContainers::Transport {

Engine::JsonResult<std::string> Detail::GroupMessageJson(const std::string& text, Engine::ObjectRef attachment) {
    nlohmann::ordered_json message;
    message["text"] = text;
    if (attachment) {
        auto written = Engine::Json::ToValue(attachment);
        // A failed attachment ends the call with an error instead of giving a body without it.
        if (!written) {
            return Engine::JsonError{"the chat attachment cannot be written: " + written.Error()};
        }
        message["attachment"] = written->Node();
    }
    nlohmann::ordered_json body;
    body[".ClientMessage$GroupMessage"] = std::move(message);
    return CompactJson(body);
}

MessagePayload::Attachment MessagePayload::CreateAttachment(InboxMessageType type, std::string_view header,
                                                            std::string_view content) {
    Attachment attachment;
    // A type that has no word is still written, as an empty text, so "type" is present and comes
    // first.
    attachment.emplace_back("type", std::string(InboxMessageTypeHelper::ToString(type).value_or("")));
    if (!header.empty()) {
        attachment.emplace_back("header", std::string(header));
    }
    if (!content.empty()) {
        attachment.emplace_back("content", std::string(content));
    }
    return attachment;
}

std::string MessagePayload::ToJson() const {
    // Made an object at once, so that an empty list is written as {} and not as null.
    nlohmann::ordered_json attachment = nlohmann::ordered_json::object();
    for (const auto& [name, value] : _attachment) {
        attachment[name] = value;
    }
    nlohmann::ordered_json message;
    message["text"] = _text;
    message["recipients"] = _recipients;
    message["attachment"] = std::move(attachment);
    nlohmann::ordered_json body;
    body[".ClientMessage$InboxMessage"] = std::move(message);
    return CompactJson(body);
}

VT_DESCRIBE(ChatMessage) {
    VT_FIELD(senderId);
    VT_FIELD(text);
}

VT_DESCRIBE(SquadSendChatMessagePayload) {
    VT_FIELD(squadId);
    VT_FIELD(senderId);
    VT_FIELD(text);
}

} // namespace VT::DataContainers::Transport
