/*
 * Describes the chat attachments for reflection, which is how ChatData.cpp fills them from an
 * item's "attachment" object. The derived descriptions name BaseChatMessageAttachment as their
 * base and so share its "type" entry.
 */
#include "data/messages/ChatAttachments.h"

#include "engine/reflect/TypeBuilder.h"

namespace VT::DataContainers::Transport::ChatAttachments {

VT_DESCRIBE(BaseChatMessageAttachment) {
    // The word has no public member, so it is described through its getter, with the private _type
    // named as the storage behind it.
    VT_PROPERTY(Type, GetType).JsonName("type");
    VT_BACKING(_type);
}

VT_DESCRIBE(PlayerInfoAttachment) {
    VT_BASE(BaseChatMessageAttachment);
    VT_FIELD(Username).JsonName("username");
    VT_FIELD(AvatarId).JsonName("avatarId");
}

VT_DESCRIBE(DeckAttachment) {
    VT_BASE(BaseChatMessageAttachment);
    VT_FIELD(Deck).JsonName("deck");
    VT_FIELD(Username).JsonName("username");
}

VT_DESCRIBE(AddFriendAttachment) {
    VT_BASE(BaseChatMessageAttachment);
    VT_FIELD(AddedUsername).JsonName("addedUsername");
    VT_FIELD(AddedUserId).JsonName("addedUserId");
    VT_FIELD(AddedUserRating).JsonName("addedUserRating");
    VT_FIELD(Username).JsonName("username");
    VT_FIELD(UserId).JsonName("userId");
}

VT_DESCRIBE(ProhibitedLatencyAttachment) {
    VT_BASE(BaseChatMessageAttachment);
    VT_FIELD(Username).JsonName("username");
    VT_FIELD(UserId).JsonName("userId");
}

VT_DESCRIBE(MessageReferenceAttachment) {
    VT_BASE(BaseChatMessageAttachment);
    VT_FIELD(MessageId).JsonName("messageId");
    // "refType" belongs to the reference itself and is separate from the base's "type", which the
    // constructor sets to "messageRef".
    VT_FIELD(RefType).JsonName("refType");
}

} // namespace VT::DataContainers::Transport::ChatAttachments
