/*
 * Turns one inbox frame into a filled message record, or null. Text is parsed first and then takes
 * the same path as a frame that is already a tree: find the message object, read the type word of
 * its attachment, make the record class for that type and let the record fill itself. Each failure
 * checked here is logged through one helper that returns null, so callers must test the pointer.
 */
#include "data/messages/InboxMessageFactory.h"

#include "data/messages/detail/TokenReader.h"

#include "core/util/KLogger.h"

#include <nlohmann/json.hpp>

#include <string>

namespace VT {

namespace {

using namespace DataContainers;

std::shared_ptr<MessageData> DropInboxMessage(std::string_view reason) {
    KLogger::LogError("[InboxMessageFactory] The inbox message is dropped: " + std::string(reason));
    return nullptr;
}

// Quick gifts use the base record itself, and types without a case of their own share
// InboxMessageData, so this step gives no null.
std::shared_ptr<MessageData> MakeMessage(InboxMessageType type) {
    switch (type) {
    case InboxMessageType::SupportGift:
        return std::make_shared<GiftMessageData>();
    case InboxMessageType::Help:
        return std::make_shared<HelpMessageData>();
    case InboxMessageType::BanNotification:
        return std::make_shared<BanNotificationMessageData>();
    case InboxMessageType::Rescale:
        return std::make_shared<RescaleMessageData>();
    case InboxMessageType::QuickGift:
        return std::make_shared<MessageData>();
    default:
        return std::make_shared<InboxMessageData>();
    }
}

} // namespace

std::shared_ptr<MessageData> InboxMessageFactory::CreateMessageData(std::string_view text) {
    auto frame = Engine::JsonValue::Parse(text);
    if (!frame) {
        return DropInboxMessage("it is not JSON: " + frame.Error());
    }
    return CreateMessageData(*frame);
}

std::shared_ptr<MessageData> InboxMessageFactory::CreateMessageData(const Engine::JsonValue& frame) {
    const Engine::JsonNode& root = frame.Node();
    const Engine::JsonNode* found = DataContainers::Detail::FindMember(root, ".ServerMessage$InboxMessage");
    // A member that is present but null, a list or a text is refused like a missing one.
    if (!found || !found->is_object()) {
        return DropInboxMessage("the frame holds no \".ServerMessage$InboxMessage\" object");
    }
    const Engine::JsonNode& message = *found;
    // Stays empty when there is no attachment or its "type" is not a string; the message is then
    // still read, not dropped.
    std::string word;
    if (const Engine::JsonNode* attachment = DataContainers::Detail::FindMember(message, "attachment")) {
        if (const Engine::JsonNode* type = DataContainers::Detail::FindMember(*attachment, "type"); type && type->is_string()) {
            word = type->get<std::string>();
        }
    }
    const InboxMessageType type = InboxMessageTypeHelper::ToType(word);
    std::shared_ptr<MessageData> record = MakeMessage(type);
    // The record is told its type because its class alone does not settle it: several types can
    // share InboxMessageData.
    const Engine::JsonStatus status = record->Populate(message, type);
    if (!status) {
        return DropInboxMessage(status.Error());
    }
    return record;
}

} // namespace VT
