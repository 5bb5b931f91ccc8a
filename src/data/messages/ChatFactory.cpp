/*
 * Turns one chat item into a typed record in two steps: a word inside the JSON tree picks the
 * record class, then the new record fills itself through Populate. The text overload parses and
 * hands over to the tree overload, which does the choosing. Failures on either path end in
 * DropChatItem, so the caller sees null and the log holds the reason.
 */
#include "data/messages/ChatFactory.h"

#include "core/util/KLogger.h"
#include "data/messages/detail/TokenReader.h"

#include <string>
#include <utility>

namespace VT {

namespace {

using namespace DataContainers;

constexpr std::string_view MessageName = ".ServerMessage$GroupMessage";
constexpr std::string_view NotificationName = ".ServerMessage$GroupNotification";

std::shared_ptr<ChatData> DropChatItem(std::string_view reason) {
    KLogger::LogError("[ChatFactory] The chat item is dropped: " + std::string(reason));
    return nullptr;
}

const Engine::JsonNode* Member(const Engine::JsonNode& node, std::string_view name) {
    return DataContainers::Detail::FindMember(node, name);
}

// A null node, an absent member and a member that is not a string all give the empty word, so
// callers need no checks of their own. A message without an attachment therefore reads as
// Standard.
std::string WordOf(const Engine::JsonNode* node, std::string_view name) {
    const Engine::JsonNode* word = node ? Member(*node, name) : nullptr;
    return word && word->is_string() ? word->get<std::string>() : std::string();
}

// Types without a record class of their own share ChatMessageData, which is told its type because
// the class alone does not show it.
std::shared_ptr<ChatMessageData> MakeMessage(ChatAttachmentType type) {
    switch (type) {
    case ChatAttachmentType::PlayerInfo:
        return std::make_shared<PlayerChatMessageData>();
    case ChatAttachmentType::Deck:
        return std::make_shared<DeckChatMessageData>();
    case ChatAttachmentType::MessageRef:
        return std::make_shared<MessageRefMessageData>();
    case ChatAttachmentType::AddFriend:
        return std::make_shared<AddFriendMessageData>();
    case ChatAttachmentType::ProhibitedLatency:
        return std::make_shared<ProhibitedLatencyMessageData>();
    default:
        return std::make_shared<ChatMessageData>(type);
    }
}

// The types left to the default, such as PlayerJoinedClan and SquadLeaderChange, share
// PlayerNotificationData and so pass their type along. Unknown needs its own case, or it would
// land there too.
std::shared_ptr<ChatNotificationData> MakeNotification(SystemMessageType type, Engine::JsonValue payload) {
    switch (type) {
    case SystemMessageType::PlayerKickedClan:
        return std::make_shared<KickedClanNotificationData>(std::move(payload));
    case SystemMessageType::ClanHelpRequest:
        return std::make_shared<HelpNotificationData>(std::move(payload));
    case SystemMessageType::ClanRoleChange:
        return std::make_shared<ClanRoleChangeNotificationData>(std::move(payload));
    case SystemMessageType::ClanJoinRequest:
        return std::make_shared<ClanJoinRequestNotificationData>(std::move(payload));
    case SystemMessageType::PlayerKickedSquad:
        return std::make_shared<KickedSquadNotificationData>(std::move(payload));
    case SystemMessageType::Unknown:
        return std::make_shared<ChatNotificationData>(std::move(payload));
    default:
        return std::make_shared<PlayerNotificationData>(std::move(payload), type);
    }
}

} // namespace

std::shared_ptr<ChatData> ChatFactory::CreateData(std::string_view text) {
    auto item = Engine::JsonValue::Parse(text);
    if (!item) {
        return DropChatItem("it is not JSON: " + item.Error());
    }
    return CreateData(*item);
}

std::shared_ptr<ChatData> ChatFactory::CreateData(const Engine::JsonValue& item) {
    const Engine::JsonNode& root = item.Node();
    std::shared_ptr<ChatData> record;
    const Engine::JsonNode* tree = nullptr;
    // The condition also sets tree, which keeps the matched subtree for Populate below. The
    // message key is tried first, so an item with both keys becomes a message.
    if ((tree = Member(root, MessageName))) {
        const Engine::JsonNode* attachment = Member(*tree, "attachment");
        record = MakeMessage(ChatAttachmentTypeHelper::ToType(WordOf(attachment, "type")));
    } else if ((tree = Member(root, NotificationName))) {
        const Engine::JsonNode* payload = Member(*tree, "payload");
        if (!payload || !payload->is_object()) {
            return DropChatItem("the notification has no \"payload\" object");
        }
        // {"event":"KICK","body":{"id":"p1"}} gives KICK with {"id":"p1"} as the body, while
        // {"type":"Joined","id":"p1"} gives Joined with the whole payload. An event without a body
        // gets a default JsonValue.
        std::string word = WordOf(payload, "event");
        Engine::JsonValue body;
        if (!word.empty()) {
            const Engine::JsonNode* event = Member(*payload, "body");
            body = event ? Engine::JsonValue(*event) : Engine::JsonValue();
        } else {
            word = WordOf(payload, "type");
            // With neither word present the type becomes Unknown, so the item goes on as a plain
            // ChatNotificationData instead of being dropped here.
            body = word.empty() ? Engine::JsonValue() : Engine::JsonValue(*payload);
        }
        record = MakeNotification(SystemMessageTypeHelper::ToType(word), std::move(body));
    } else {
        return DropChatItem("it is neither a group message nor a group notification");
    }
    // Populate reads the object under the kind's key, not the root. If it fails, the new record is
    // released on return.
    const Engine::JsonStatus status = record->Populate(*tree);
    if (!status) {
        return DropChatItem(status.Error());
    }
    return record;
}

} // namespace VT
