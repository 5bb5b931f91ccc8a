/*
 * Fills chat records from JSON trees. Populate reads the names common to all items, then hands
 * over to PopulateFromToken, which goes on to an attachment for messages or to the stored payload
 * for notifications. Failures gather in the token reader instead of being thrown or returned by
 * each step, so every nested reader or parse must pass its error back to the item's reader.
 * Populate returns that reader's status as the one result.
 */
#include "data/messages/ChatData.h"

#include "data/json/JsonSerializationExtension.h"
#include "data/messages/ChatAttachments.h"
#include "data/messages/detail/TokenReader.h"

#include <string_view>
#include <utility>

namespace VT::DataContainers {

namespace {

using namespace Transport::ChatAttachments;

// The item's "attachment" object read as the attachment record of the message's kind; missing names keep
// the record's defaults, a missing attachment or a value of the wrong kind fails.
template <class T> T ReadAttachment(Detail::TokenReader& item) {
    // A default-built record goes back when there is no node, so callers learn of a failure from
    // the reader and not from the returned value.
    T attachment;
    const Engine::JsonNode* node = item.Object("attachment");
    if (!node) {
        return attachment;
    }
    const Engine::JsonStatus status = Engine::Json::ReadInto(Engine::JsonValue(*node), &attachment, Engine::TypeOf<T>(),
                                                             JsonSerializationExtension::ReaderSettings());
    // ReadInto reports through its own status, which Populate never sees; without this step a
    // malformed attachment would pass as a good one.
    if (!status) {
        item.Fail("the attachment cannot be read: " + status.Error());
    }
    return attachment;
}

// Accepts "groupType" as an integer or as a word. The integer is cast directly, so the numeric
// values of ChatType are part of the wire format and must not be renumbered. A missing node falls
// through to String.
ChatType ChatTypeOf(Detail::TokenReader& item) {
    const Engine::JsonNode* node = item.Find("groupType");
    if (node && node->is_number_integer()) {
        return static_cast<ChatType>(item.Int32("groupType"));
    }
    return ChatTypeHelper::ToType(item.String("groupType"));
}

} // namespace

Engine::JsonStatus ChatData::Populate(const Engine::JsonNode& item) {
    Detail::TokenReader reader(&item, "chat item");
    _id = reader.String("id");
    _chatType = ChatTypeOf(reader);
    _chatId = reader.String("groupId");
    _index = reader.Int32("index");
    _createdAt = reader.Int64("date");
    // The part that depends on the kind runs only when the common names were read without failure.
    if (reader.Ok()) {
        PopulateFromToken(reader);
    }
    return reader.Status();
}

// The item's own sender fields must be read before the attachment, because several overrides
// replace _senderName and two fill _senderId only if it is still empty.
void ChatMessageData::PopulateFromToken(Detail::TokenReader& item) {
    _senderId = item.String("senderId");
    _senderName = item.String("username");
    _text = item.String("text");
    if (item.Ok()) {
        PopulateFromAttachment(item);
    }
}

void ChatMessageData::PopulateFromAttachment(Detail::TokenReader&) {}

void PlayerChatMessageData::PopulateFromAttachment(Detail::TokenReader& item) {
    auto attachment = ReadAttachment<PlayerInfoAttachment>(item);
    _senderAvatarId = attachment.AvatarId;
    _senderName = std::move(attachment.Username);
}

void DeckChatMessageData::PopulateFromAttachment(Detail::TokenReader& item) {
    auto attachment = ReadAttachment<DeckAttachment>(item);
    // An absent deck list becomes an empty vector, so GetDeck needs no separate null case.
    _deck = std::move(attachment.Deck).value_or(std::vector<std::string>());
    _senderName = std::move(attachment.Username);
}

void MessageRefMessageData::PopulateFromAttachment(Detail::TokenReader& item) {
    auto attachment = ReadAttachment<MessageReferenceAttachment>(item);
    _messageId = std::move(attachment.MessageId);
    _refType = std::move(attachment.RefType);
}

void AddFriendMessageData::PopulateFromAttachment(Detail::TokenReader& item) {
    auto attachment = ReadAttachment<AddFriendAttachment>(item);
    _addUserName = std::move(attachment.AddedUsername);
    _addUserId = std::move(attachment.AddedUserId);
    _addUserRating = attachment.AddedUserRating;
    _senderName = std::move(attachment.Username);
    // The backend's sender id stands: the attachment, written by the sending client, only fills a gap.
    if (_senderId.empty()) {
        _senderId = std::move(attachment.UserId);
    }
}

void ProhibitedLatencyMessageData::PopulateFromAttachment(Detail::TokenReader& item) {
    auto attachment = ReadAttachment<ProhibitedLatencyAttachment>(item);
    _senderName = std::move(attachment.Username);
    // The backend's sender id stands: the attachment, written by the sending client, only fills a gap.
    if (_senderId.empty()) {
        _senderId = std::move(attachment.UserId);
    }
}

// The payload was handed over at construction, so the item serves here only to carry the failure.
// A null payload is passed to the reader as a null pointer.
void ChatNotificationData::PopulateFromToken(Detail::TokenReader& item) {
    Detail::TokenReader payload(_payload.IsNull() ? nullptr : &_payload.Node(), "notification payload");
    PopulateFromPayload(payload);
    if (!payload.Ok()) {
        item.Fail(payload.Status().Error());
    }
}

void ChatNotificationData::PopulateFromPayload(Detail::TokenReader&) {}

void PlayerNotificationData::PopulateFromPayload(Detail::TokenReader& payload) {
    _playerId = payload.String("playerId");
}

void KickedNotificationData::PopulateFromPayload(Detail::TokenReader& payload) {
    // The names come from the constructor, which lets one body read both the clan and the squad
    // form.
    _kickedId = payload.String(_kickedName);
    _kickerId = payload.String(_kickerName);
}

void ClanRoleChangeNotificationData::PopulateFromPayload(Detail::TokenReader& payload) {
    _playerId = payload.String("playerId");
    _actorId = payload.String("actorId");
    _previousRole = payload.String("prevRole");
    _newRole = payload.String("role");
}

void ClanJoinRequestNotificationData::PopulateFromPayload(Detail::TokenReader& payload) {
    _playerId = payload.String("playerId");
    _status = payload.String("status");
}

void HelpNotificationData::PopulateFromPayload(Detail::TokenReader& payload) {
    _clanId = payload.String("clanId");
    _playerId = payload.String("playerId");
    // The card's identifier arrives under "type". It may be missing and is then empty, just as a
    // missing "requested" counts as 0.
    _cardId = payload.OptionalString("type").value_or("");
    _requestAmount = payload.Has("requested") ? payload.Int32("requested") : 0;
    const Engine::JsonNode* contribution = payload.Object("contribution");
    if (!contribution) {
        return;
    }
    // The object's keys are player identifiers, so {"a": 2, "b": 1} gives two map entries. Int32
    // looks each key up again through the reader, so that a count of the wrong kind is recorded as
    // a failure.
    Detail::TokenReader counts(contribution, "contribution");
    for (const auto& [playerId, count] : contribution->items()) {
        _contributions[playerId] = counts.Int32(playerId);
    }
    // The counts have a reader of their own, whose error must reach the payload's reader to travel
    // on to the item.
    if (!counts.Ok()) {
        payload.Fail(counts.Status().Error());
    }
}

} // namespace VT::DataContainers
