/*
 * Pairs a tree of read-only interfaces with a tree of records that implement them. ChatData holds
 * the common fields and drives the filling through virtual hooks; ChatMessageData and
 * ChatNotificationData split it into the two families, and their subclasses override one further
 * hook each where they have more to read. The message or notification kind is fixed by the
 * constructor, not read from the item, so the right class must be chosen before Populate is
 * called. Interfaces inherit virtually, so a record has a single IChatData however many paths lead
 * to it.
 */
#pragma once

// The items of the clan and squad chats: player messages (with a typed attachment) and system
// notifications. They are not read by the JSON mapping: the chat factory picks the record for an item,
// which then fills itself, name by name, from the item's JSON tree, and is read-only afterwards.

#include "data/messages/ChatTypeHelper.h"
#include "engine/json/Json.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace VT::DataContainers {

namespace Detail {
// A forward declaration is enough because the hooks take the reader by reference, which keeps its
// header out of this one.
class TokenReader;
}

// What every chat item offers, whatever its kind. Text getters return references, which stay valid
// no longer than the record they came from.
class IChatData {
public:
    // Lets a record be destroyed through a pointer to any of its interfaces.
    virtual ~IChatData() = default;
    virtual const std::string& GetId() const = 0;
    virtual DataContainers::ChatType GetChatType() const = 0;
    virtual const std::string& GetChatId() const = 0;
    virtual std::int32_t GetIndex() const = 0;
    // Unix milliseconds.
    virtual std::int64_t GetCreatedAt() const = 0;
    // False for every message, true for every notification.
    virtual bool IsSystemMessage() const = 0;
};

// Virtual inheritance lets the getters in ChatMessageData also serve the narrower interfaces.
// Without it, a record such as DeckChatMessageData would hold a second IChatMessageData whose
// getters nobody implements, and could not be created. It also means that going from a base
// interface to a derived one takes dynamic_cast, since static_cast cannot cross a virtual base.
class IChatMessageData : public virtual IChatData {
public:
    virtual const std::string& GetSenderId() const = 0;
    virtual const std::string& GetSenderName() const = 0;
    virtual const std::string& GetText() const = 0;
    // Tells which narrower interface fits: Deck, for example, is reported by DeckChatMessageData,
    // which implements IDeckChatMessageData.
    virtual ChatAttachmentType GetAttachmentType() const = 0;
};

class IPlayerChatMessageData : public virtual IChatMessageData {
public:
    virtual std::int32_t GetSenderAvatarId() const = 0;
};

class IDeckChatMessageData : public virtual IChatMessageData {
public:
    // Card identifiers.
    virtual const std::vector<std::string>& GetDeck() const = 0;
};

class IMessageRefChatMessageData : public virtual IChatMessageData {
public:
    // The message referred to, as opposed to GetId, which identifies this item itself.
    virtual const std::string& GetMessageId() const = 0;
    virtual const std::string& GetRefType() const = 0;
};

class IAddFriendMessageData : public virtual IChatMessageData {
public:
    // The added friend; the player who added them is the sender.
    virtual const std::string& GetAddUserId() const = 0;
    virtual const std::string& GetAddUserName() const = 0;
    virtual std::int64_t GetAddUserRating() const = 0;
};

// Adds no getters: the sender and the attachment type already say everything, and the interface
// only marks the kind.
class IProhibitedLatencyMessageData : public virtual IChatMessageData {};

class INotificationData : public virtual IChatData {
public:
    // The kind given at construction; Unknown when the creator named none.
    virtual SystemMessageType GetType() const = 0;
};

class IPlayerNotificationData : public virtual INotificationData {
public:
    virtual const std::string& GetPlayerId() const = 0;
};

class IKickedNotificationData : public virtual INotificationData {
public:
    virtual const std::string& GetKickedId() const = 0;
    virtual const std::string& GetKickerId() const = 0;
};

// Both roles are passed on as the payload's texts, without being checked against a list of known
// roles.
class IRoleChangeNotificationData : public virtual INotificationData {
public:
    virtual const std::string& GetPlayerId() const = 0;
    virtual const std::string& GetActorId() const = 0;
    virtual const std::string& GetPreviousRole() const = 0;
    virtual const std::string& GetNewRole() const = 0;
};

// The status is likewise the payload's own text, taken over unchanged.
class IJoinRequestNotificationData : public virtual INotificationData {
public:
    virtual const std::string& GetPlayerId() const = 0;
    virtual const std::string& GetClanId() const = 0;
    virtual const std::string& GetStatus() const = 0;
};

class IHelpNotificationData : public virtual INotificationData {
public:
    // The chat item's identifier.
    virtual const std::string& GetHelpId() const = 0;
    virtual const std::string& GetClanId() const = 0;
    virtual const std::string& GetPlayerId() const = 0;
    // Empty when the payload names no card.
    virtual const std::string& GetCardId() const = 0;
    // 0 when the payload has no requested amount.
    virtual std::int32_t GetRequestAmount() const = 0;
    // Player identifier to the count given.
    virtual const std::map<std::string, std::int32_t>& GetContributions() const = 0;
};

// Holds the common fields and fixes the order of filling. Populate is not virtual; subclasses add
// their part by overriding PopulateFromToken. It suits a newly built record, since a second call
// would, for instance, add to the contributions of a help request and not replace them.
class ChatData : public virtual IChatData {
public:
    // Fills the record from the chat item's tree: "id", "groupType", "groupId", "index" (a number), "date" (a
    // number), then what the kind reads. A name it needs that the tree lacks, or a value of the wrong kind,
    // fails; the record is then to be dropped.
    Engine::JsonStatus Populate(const Engine::JsonNode& item);

    const std::string& GetId() const override { return _id; }
    DataContainers::ChatType GetChatType() const override { return _chatType; }
    const std::string& GetChatId() const override { return _chatId; }
    std::int32_t GetIndex() const override { return _index; }
    std::int64_t GetCreatedAt() const override { return _createdAt; }

protected:
    // Protected because only subclasses can be built; the class stays abstract through the hook
    // below.
    ChatData() = default;
    // Called by Populate after the common fields are set, so an override may rely on them. It
    // reports trouble by failing the reader, as it has no return value.
    virtual void PopulateFromToken(Detail::TokenReader& item) = 0;

private:
    // Private, with no setters: subclasses too go through the getters, as GetHelpId and GetClanId
    // do with the item and chat identifiers.
    std::string _id;
    // Stays Unknown until Populate has read "groupType".
    DataContainers::ChatType _chatType = DataContainers::ChatType::Unknown;
    std::string _chatId;
    std::int32_t _index = 0;
    std::int64_t _createdAt = 0;
};

// A standard message, and the base of the messages with an attachment.
class ChatMessageData : public ChatData, public virtual IChatMessageData {
public:
    // The default makes a plain ChatMessageData a standard message; each subclass passes its own
    // type.
    explicit ChatMessageData(ChatAttachmentType attachmentType = ChatAttachmentType::Standard)
        : _attachmentType(attachmentType) {}

    bool IsSystemMessage() const override { return false; }
    const std::string& GetSenderId() const override { return _senderId; }
    const std::string& GetSenderName() const override { return _senderName; }
    const std::string& GetText() const override { return _text; }
    ChatAttachmentType GetAttachmentType() const override { return _attachmentType; }

protected:
    // "senderId", "username", "text", then the attachment.
    void PopulateFromToken(Detail::TokenReader& item) override;
    // Reads the item's "attachment" object; a standard message reads nothing (and needs none).
    virtual void PopulateFromAttachment(Detail::TokenReader& item);

    // Protected and not private because the attachment overrides change the sender: a deck
    // message, for example, takes its sender name from the attachment, replacing the item's
    // "username".
    std::string _senderId;
    std::string _senderName;
    std::string _text;

private:
    // Private, so a subclass can choose the type only through the constructor and it cannot drift
    // from the class.
    ChatAttachmentType _attachmentType;
};

// A message whose attachment describes the sender: the avatar, and a user name that replaces the
// item's.
class PlayerChatMessageData final : public ChatMessageData, public IPlayerChatMessageData {
public:
    PlayerChatMessageData() : ChatMessageData(ChatAttachmentType::PlayerInfo) {}
    std::int32_t GetSenderAvatarId() const override { return _senderAvatarId; }

private:
    // Private, yet still reached: the base calls it through the virtual function it declares as
    // protected.
    void PopulateFromAttachment(Detail::TokenReader& item) override;
    // Remains 0 when the attachment has no "avatarId".
    std::int32_t _senderAvatarId = 0;
};

class DeckChatMessageData final : public ChatMessageData, public IDeckChatMessageData {
public:
    DeckChatMessageData() : ChatMessageData(ChatAttachmentType::Deck) {}
    const std::vector<std::string>& GetDeck() const override { return _deck; }

private:
    void PopulateFromAttachment(Detail::TokenReader& item) override;
    // Empty both for an empty deck and for an attachment without one.
    std::vector<std::string> _deck;
};

// Unlike the other attachment kinds, this one leaves the sender's name and identifier as the item
// gave them.
class MessageRefMessageData final : public ChatMessageData, public IMessageRefChatMessageData {
public:
    MessageRefMessageData() : ChatMessageData(ChatAttachmentType::MessageRef) {}
    const std::string& GetMessageId() const override { return _messageId; }
    const std::string& GetRefType() const override { return _refType; }

private:
    void PopulateFromAttachment(Detail::TokenReader& item) override;
    std::string _messageId;
    std::string _refType;
};

class AddFriendMessageData final : public ChatMessageData, public IAddFriendMessageData {
public:
    AddFriendMessageData() : ChatMessageData(ChatAttachmentType::AddFriend) {}
    const std::string& GetAddUserId() const override { return _addUserId; }
    const std::string& GetAddUserName() const override { return _addUserName; }
    std::int64_t GetAddUserRating() const override { return _addUserRating; }

private:
    void PopulateFromAttachment(Detail::TokenReader& item) override;
    // These three describe the added player, not the sender, whose data stays in the base.
    std::string _addUserId;
    std::string _addUserName;
    std::int64_t _addUserRating = 0;
};

// Needs no fields of its own, since its attachment holds only the sender's name and identifier,
// which the base already stores.
class ProhibitedLatencyMessageData final : public ChatMessageData, public IProhibitedLatencyMessageData {
public:
    ProhibitedLatencyMessageData() : ChatMessageData(ChatAttachmentType::ProhibitedLatency) {}

private:
    void PopulateFromAttachment(Detail::TokenReader& item) override;
};

// A system notification of an unknown kind, and the base of the known ones. The payload tree may be
// absent (JSON null), when the notification carried none.
class ChatNotificationData : public ChatData, public virtual INotificationData {
public:
    // The payload is supplied here, apart from the item given to Populate later, so the creator
    // has to extract it first.
    explicit ChatNotificationData(Engine::JsonValue payload, SystemMessageType type = SystemMessageType::Unknown)
        : _type(type), _payload(std::move(payload)) {}

    bool IsSystemMessage() const override { return true; }
    SystemMessageType GetType() const override { return _type; }

protected:
    // Reads from the stored payload; the item's reader is used only to report a failure.
    void PopulateFromToken(Detail::TokenReader& item) override;
    // Reads the payload tree; an unknown notification reads nothing.
    virtual void PopulateFromPayload(Detail::TokenReader& payload);

private:
    SystemMessageType _type;
    // Kept as a member because it is needed after construction, when Populate runs.
    Engine::JsonValue _payload;
};

// The type is left to the caller because the record fits any notification whose payload is read
// for just a "playerId".
class PlayerNotificationData final : public ChatNotificationData, public IPlayerNotificationData {
public:
    PlayerNotificationData(Engine::JsonValue payload, SystemMessageType type)
        : ChatNotificationData(std::move(payload), type) {}
    const std::string& GetPlayerId() const override { return _playerId; }

private:
    void PopulateFromPayload(Detail::TokenReader& payload) override;
    std::string _playerId;
};

// A clan kick ("playerId", "kicker") or a squad dismissal ("dismissedId", "performerId").
class KickedNotificationData : public ChatNotificationData, public IKickedNotificationData {
public:
    const std::string& GetKickedId() const override { return _kickedId; }
    const std::string& GetKickerId() const override { return _kickerId; }

protected:
    // Takes the JSON names of the two players. With "dismissedId" and "performerId", a payload of
    // {"dismissedId": "a", "performerId": "b"} gives "a" as the kicked player and "b" as the
    // kicker.
    KickedNotificationData(Engine::JsonValue payload, SystemMessageType type, const char* kickedName,
                           const char* kickerName)
        : ChatNotificationData(std::move(payload), type), _kickedName(kickedName), _kickerName(kickerName) {}

private:
    void PopulateFromPayload(Detail::TokenReader& payload) override;
    // Only the pointers are stored, so the names must outlive the record. Both subclasses pass
    // string literals, which last for the whole program.
    const char* _kickedName;
    const char* _kickerName;
    std::string _kickedId;
    std::string _kickerId;
};

// Here "playerId" is the player who was removed, not the one who acted.
class KickedClanNotificationData final : public KickedNotificationData {
public:
    explicit KickedClanNotificationData(Engine::JsonValue payload)
        : KickedNotificationData(std::move(payload), SystemMessageType::PlayerKickedClan, "playerId", "kicker") {}
};

class KickedSquadNotificationData final : public KickedNotificationData {
public:
    explicit KickedSquadNotificationData(Engine::JsonValue payload)
        : KickedNotificationData(std::move(payload), SystemMessageType::PlayerKickedSquad, "dismissedId",
                                 "performerId") {}
};

// The actor is the one who made the change and the player the one whose role changed; the new role
// arrives simply as "role".
class ClanRoleChangeNotificationData final : public ChatNotificationData, public IRoleChangeNotificationData {
public:
    explicit ClanRoleChangeNotificationData(Engine::JsonValue payload)
        : ChatNotificationData(std::move(payload), SystemMessageType::ClanRoleChange) {}
    const std::string& GetPlayerId() const override { return _playerId; }
    const std::string& GetActorId() const override { return _actorId; }
    const std::string& GetPreviousRole() const override { return _previousRole; }
    const std::string& GetNewRole() const override { return _newRole; }

private:
    void PopulateFromPayload(Detail::TokenReader& payload) override;
    std::string _playerId;
    std::string _actorId;
    std::string _previousRole;
    std::string _newRole;
};

// The payload is read for the player and the status only, so the clan has to come from the chat
// the item belongs to.
class ClanJoinRequestNotificationData final : public ChatNotificationData, public IJoinRequestNotificationData {
public:
    explicit ClanJoinRequestNotificationData(Engine::JsonValue payload)
        : ChatNotificationData(std::move(payload), SystemMessageType::ClanJoinRequest) {}
    const std::string& GetPlayerId() const override { return _playerId; }
    // The chat's identifier: the clan's chat.
    const std::string& GetClanId() const override { return GetChatId(); }
    const std::string& GetStatus() const override { return _status; }

private:
    void PopulateFromPayload(Detail::TokenReader& payload) override;
    std::string _playerId;
    std::string _status;
};

// A request for cards with what has been given so far. Unlike the join request, it takes the clan
// from the payload's "clanId" and not from the chat identifier.
class HelpNotificationData final : public ChatNotificationData, public IHelpNotificationData {
public:
    explicit HelpNotificationData(Engine::JsonValue payload)
        : ChatNotificationData(std::move(payload), SystemMessageType::ClanHelpRequest) {}
    // The request has no identifier of its own in the payload, so the chat item's stands for it.
    const std::string& GetHelpId() const override { return GetId(); }
    const std::string& GetClanId() const override { return _clanId; }
    const std::string& GetPlayerId() const override { return _playerId; }
    const std::string& GetCardId() const override { return _cardId; }
    std::int32_t GetRequestAmount() const override { return _requestAmount; }
    const std::map<std::string, std::int32_t>& GetContributions() const override { return _contributions; }

private:
    void PopulateFromPayload(Detail::TokenReader& payload) override;
    std::string _clanId;
    std::string _playerId;
    std::string _cardId;
    std::int32_t _requestAmount = 0;
    // Ordered by player identifier, not by when each player gave. The counts are stored as they
    // came and are not compared with _requestAmount.
    std::map<std::string, std::int32_t> _contributions;
};

} // namespace VT::DataContainers
