/*
 * Checks the helpers that translate the backend's words to enum values and back, and the factory
 * that turns a chat item's JSON text into a typed record. Message and Notification wrap a test's
 * JSON in the two envelopes used here, and Create passes the text to the factory and narrows the
 * result to the expected type. Texts that cannot be read must give null and an error in the log.
 */
#include "data/messages/ChatFactory.h"
#include "data/messages/ChatTypeHelper.h"
#include "engine/log/Log.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace VT::DataContainers {
namespace {

TEST(ChatTypeHelpers, TranslateWordsIgnoringCase) {
    EXPECT_EQ(ChatAttachmentTypeHelper::ToType("playerInfo"), ChatAttachmentType::PlayerInfo);
    EXPECT_EQ(ChatAttachmentTypeHelper::ToType("PLAYERinfo"), ChatAttachmentType::PlayerInfo);
    // The whole word has to match: one letter more or one letter less falls back to Standard, with
    // no prefix matching.
    EXPECT_EQ(ChatAttachmentTypeHelper::ToType("playerInfos"), ChatAttachmentType::Standard);
    EXPECT_EQ(ChatAttachmentTypeHelper::ToType("playerInf"), ChatAttachmentType::Standard);
    EXPECT_EQ(ChatAttachmentTypeHelper::ToType("MessageRef"), ChatAttachmentType::MessageRef);
    EXPECT_EQ(ChatAttachmentTypeHelper::ToString(ChatAttachmentType::Deck), "deck");
    // Standard has no word of its own, hence nullopt. The chat type and player status helpers
    // differ: their Unknown gives an empty text.
    EXPECT_EQ(ChatAttachmentTypeHelper::ToString(ChatAttachmentType::Standard), std::nullopt);

    EXPECT_EQ(ChatTypeHelper::ToType("CLAN"), ChatType::Clan);
    EXPECT_EQ(ChatTypeHelper::ToString(ChatType::Squad), "squad");
    EXPECT_EQ(ChatTypeHelper::ToString(ChatType::Unknown), "");

    // Words and roles are not named alike: "helper" is read as Moderator, and Administrator is
    // written as "DIRECTOR". A word that is not known gives the plain User role, so a bad word
    // does not raise anyone's rank.
    EXPECT_EQ(ClanMemberRoleHelper::ToRole("helper"), ClanMemberRole::Moderator);
    EXPECT_EQ(ClanMemberRoleHelper::ToRole("boss"), ClanMemberRole::User);
    EXPECT_EQ(ClanMemberRoleHelper::ToString(ClanMemberRole::Administrator), "DIRECTOR");
    // The cast makes a value the helper has no word for. ToString answers with nullopt, while
    // GetRoleFormat below falls back to the plain user's key.
    EXPECT_EQ(ClanMemberRoleHelper::ToString(static_cast<ClanMemberRole>(4)), std::nullopt);
    EXPECT_EQ(ClanMemberRoleHelper::GetRoleFormat(ClanMemberRole::Administrator), "UI_SOCIAL_GUILD_RANG_ADMIN");
    EXPECT_EQ(ClanMemberRoleHelper::GetRoleFormat(static_cast<ClanMemberRole>(9)), "UI_SOCIAL_GUILD_RANG_USER");

    EXPECT_EQ(PlayerStatusHelper::ToStatus("in_the_squad"), PlayerStatus::InSquad);
    EXPECT_EQ(PlayerStatusHelper::ToStatus("PLAYING"), PlayerStatus::PlayingFFA);
    EXPECT_EQ(PlayerStatusHelper::ToString(PlayerStatus::Searching), "SEARCHING");
    EXPECT_EQ(PlayerStatusHelper::ToString(PlayerStatus::Unknown), "");
    // Walks the numeric values 0 to 8 and expects 2 to 7 to be menu statuses, so inserting or
    // reordering enumerators breaks this check.
    for (int status = 0; status <= 8; ++status) {
        EXPECT_EQ(PlayerStatusHelper::IsOneOfMenuStatuses(static_cast<PlayerStatus>(status)),
                  status >= 2 && status <= 7)
            << status;
    }

    EXPECT_EQ(SystemMessageTypeHelper::ToType("level_change"), SystemMessageType::ClanRoleChange);
    EXPECT_EQ(SystemMessageTypeHelper::ToType("disconnected"), SystemMessageType::PlayerDisconnected);
    EXPECT_EQ(SystemMessageTypeHelper::ToString(SystemMessageType::SquadLeaderChange), "NewLeader");
    EXPECT_EQ(SystemMessageTypeHelper::ToString(SystemMessageType::Unknown), std::nullopt);

    EXPECT_EQ(InboxMessageTypeHelper::ToType("BAN"), InboxMessageType::BanNotification);
    // An unknown word counts as an ordinary inbox message, so it has no separate unknown result to
    // test for.
    EXPECT_EQ(InboxMessageTypeHelper::ToType("letter"), InboxMessageType::Inbox);
    EXPECT_EQ(InboxMessageTypeHelper::ToString(InboxMessageType::QuickGift), "quickGift");
    EXPECT_EQ(InboxMessageTypeHelper::ToString(static_cast<InboxMessageType>(6)), std::nullopt);
}

// Both arguments are raw JSON. The extra text is pasted straight after the value of "text", so it
// must begin with a comma, and an empty attachment leaves the member out instead of writing null.
// The tests below depend on these fixed values, and some search the text for them.
std::string Message(const std::string& attachment, const std::string& extra = "") {
    return R"({".ServerMessage$GroupMessage": {"id": "m1", "groupType": "clan", "groupId": "c1", "index": 4,
        "date": 1700000000123, "senderId": "p1", "username": "Sender", "text": "hello")" +
           extra + (attachment.empty() ? "" : ", \"attachment\": " + attachment) + "}}";
}

// The payload is raw JSON and comes in two shapes below: flat, with the word in "type" beside the
// fields, or with the word in "event" and the fields in "body".
std::string Notification(const std::string& payload) {
    return R"({".ServerMessage$GroupNotification": {"id": "n1", "groupType": "squad", "groupId": "s1", "index": 2,
        "date": 5, "payload": )" +
           payload + "}}";
}

// The cast is a check in itself: it succeeds when the factory chose a class that is, or
// implements, T. EXPECT is used because gtest's ASSERT macros cannot stand in a function that
// returns a value, so after a failure the null pointer goes back to the caller.
template <class T> std::shared_ptr<T> Create(const std::string& text) {
    auto record = ChatFactory::CreateData(text);
    EXPECT_NE(record, nullptr) << text;
    auto typed = std::dynamic_pointer_cast<T>(record);
    EXPECT_NE(typed, nullptr) << text;
    return typed;
}

TEST(ChatFactory, MakesMessagesByTheirAttachment) {
    const auto standard = Create<ChatMessageData>(Message(""));
    EXPECT_EQ(standard->GetId(), "m1");
    EXPECT_EQ(standard->GetChatType(), ChatType::Clan);
    EXPECT_EQ(standard->GetChatId(), "c1");
    EXPECT_EQ(standard->GetIndex(), 4);
    EXPECT_EQ(standard->GetCreatedAt(), 1700000000123);
    EXPECT_EQ(standard->GetSenderName(), "Sender");
    EXPECT_EQ(standard->GetText(), "hello");
    EXPECT_EQ(standard->GetAttachmentType(), ChatAttachmentType::Standard);
    EXPECT_FALSE(standard->IsSystemMessage());

    const auto player =
        Create<IPlayerChatMessageData>(Message(R"({"type": "PlayerInfo", "username": "Renamed", "avatarId": 7})"));
    EXPECT_EQ(player->GetSenderAvatarId(), 7);
    // The attachment's "username" takes precedence over the envelope's "Sender". The sender's id
    // goes the other way, as the friend and latency messages below show.
    EXPECT_EQ(player->GetSenderName(), "Renamed");

    const auto deck =
        Create<IDeckChatMessageData>(Message(R"({"type": "deck", "deck": ["200002", "200003"], "username": "D"})"));
    EXPECT_EQ(deck->GetDeck(), (std::vector<std::string>{"200002", "200003"}));
    EXPECT_EQ(deck->GetSenderName(), "D");

    const auto reference =
        Create<IMessageRefChatMessageData>(Message(R"({"type": "messageRef", "messageId": "m0", "refType": "reply"})"));
    EXPECT_EQ(reference->GetMessageId(), "m0");
    EXPECT_EQ(reference->GetRefType(), "reply");

    const auto friendAdded = Create<IAddFriendMessageData>(Message(
        R"({"type": "addFriend", "addedUsername": "New", "addedUserId": "p9", "addedUserRating": 6000000000,
            "username": "Adder", "userId": "p2"})"));
    EXPECT_EQ(friendAdded->GetAddUserName(), "New");
    EXPECT_EQ(friendAdded->GetAddUserId(), "p9");
    // The rating is larger than 32 bits can hold, which keeps the whole path from JSON to getter
    // 64-bit.
    EXPECT_EQ(friendAdded->GetAddUserRating(), 6000000000);
    EXPECT_EQ(friendAdded->GetSenderName(), "Adder");
    EXPECT_EQ(friendAdded->GetSenderId(), "p1") << "the backend's sender id stands over the attachment's";

    const auto latency = Create<IProhibitedLatencyMessageData>(
        Message(R"({"type": "prohibitedLatency", "username": "L", "userId": "p3"})"));
    EXPECT_EQ(latency->GetSenderId(), "p1");
    // The envelope is written out by hand because Message fixes the sender to "p1", and this case
    // needs it empty.
    const auto unsent = Create<IProhibitedLatencyMessageData>(
        R"({".ServerMessage$GroupMessage": {"id": "m1", "groupType": "clan", "groupId": "c1", "index": 4, "date": 1, "senderId": "",
            "username": "S", "text": "t", "attachment": {"type": "prohibitedLatency", "username": "L", "userId": "p3"}}})");
    EXPECT_EQ(unsent->GetSenderId(), "p3") << "an attachment's id fills a sender the backend left empty";

    // An unknown attachment word is a standard message, which reads nothing from its attachment.
    EXPECT_EQ(Create<ChatMessageData>(Message(R"({"type": "sticker"})"))->GetAttachmentType(),
              ChatAttachmentType::Standard);
}

TEST(ChatFactory, MakesNotificationsByTheirWord) {
    const auto joined =
        Create<IPlayerNotificationData>(Notification(R"({"event": "Disconnected", "body": {"playerId": "p4"}})"));
    EXPECT_EQ(joined->GetType(), SystemMessageType::PlayerDisconnected);
    EXPECT_EQ(joined->GetPlayerId(), "p4");
    EXPECT_TRUE(joined->IsSystemMessage());
    EXPECT_EQ(joined->GetChatType(), ChatType::Squad);

    // Notification names a squad as the group in both cases, so it is the word that picks the
    // class: "KICK" gives the clan record and "Dismissed" the squad one. Each also has its own
    // field names for the two players.
    const auto kicked =
        Create<KickedClanNotificationData>(Notification(R"({"type": "KICK", "playerId": "p5", "kicker": "p6"})"));
    EXPECT_EQ(kicked->GetKickedId(), "p5");
    EXPECT_EQ(kicked->GetKickerId(), "p6");
    const auto dismissed = Create<KickedSquadNotificationData>(
        Notification(R"({"event": "Dismissed", "body": {"dismissedId": "p5", "performerId": "p6"}})"));
    EXPECT_EQ(dismissed->GetKickedId(), "p5");

    const auto role = Create<IRoleChangeNotificationData>(Notification(
        R"({"type": "LEVEL_CHANGE", "playerId": "p1", "actorId": "p2", "prevRole": "USUAL", "role": "ELDER"})"));
    EXPECT_EQ(role->GetPreviousRole(), "USUAL");
    EXPECT_EQ(role->GetNewRole(), "ELDER");

    const auto request = Create<IJoinRequestNotificationData>(
        Notification(R"({"type": "REQUEST", "playerId": "p7", "status": "OPEN"})"));
    EXPECT_EQ(request->GetClanId(), "s1") << "the chat's identifier";
    EXPECT_EQ(request->GetStatus(), "OPEN");

    const auto help = Create<IHelpNotificationData>(Notification(
        R"({"type": "HELP", "clanId": "c1", "playerId": "p1", "requested": 5, "contribution": {"p2": 1, "p3": 2}})"));
    EXPECT_EQ(help->GetHelpId(), "n1");
    EXPECT_EQ(help->GetCardId(), "HELP") << "the payload's \"type\" is also the card";
    EXPECT_EQ(help->GetRequestAmount(), 5);
    EXPECT_EQ(help->GetContributions().at("p3"), 2);
    // In the event and body shape the word is not in "type", so the card is empty here. A missing
    // "requested" gives 0 and does not reject the notification.
    const auto bare = Create<IHelpNotificationData>(
        Notification(R"({"event": "HELP", "body": {"clanId": "c1", "playerId": "p1", "contribution": {}}})"));
    EXPECT_EQ(bare->GetCardId(), "");
    EXPECT_EQ(bare->GetRequestAmount(), 0);

    // An unknown word, or no word at all, still makes a plain notification of type Unknown. It is
    // not dropped like the texts in the next test.
    const auto unknown = Create<ChatNotificationData>(Notification(R"({"type": "PARTY"})"));
    EXPECT_EQ(unknown->GetType(), SystemMessageType::Unknown);
    EXPECT_EQ(Create<ChatNotificationData>(Notification("{}"))->GetType(), SystemMessageType::Unknown);
}

TEST(ChatFactory, DropsAndLogsWhatItCannotRead) {
    // The replaced positions are searched for in a message without attachment. They hold for the
    // longer one as well, since the attachment is appended at the end and the text before it is
    // the same. The lengths count the quotes: "index": 4 is 10 characters.
    const std::string cases[] = {
        R"({".ServerMessage$Other": {}})",
        "not json",
        // required names missing
        R"({".ServerMessage$GroupMessage": {"id": "m1", "groupType": "clan", "groupId": "c1", "index": 1, "date": 1}})",
        Message(R"({"type": "deck"})").replace(Message("").find("\"index\": 4"), 10, "\"index\": \"four\""),
        Message(R"({"type": "playerInfo", "avatarId": "seven"})"),
        Message("", "").replace(Message("").find("\"text\""), 6, "\"txt\""),
        Message(R"({"type": "deck", "deck": "200002"})"),
        Notification(R"({"type": "KICK", "playerId": "p5"})"),
        Notification(R"({"event": "Joined"})"),
        Notification(R"({"type": "HELP", "clanId": "c", "playerId": "p", "contribution": {"p2": "x"}})"),
        R"({".ServerMessage$GroupNotification": {"id": "n1", "groupType": "squad", "groupId": "s1", "index": 2, "date": 5}})",
    };
    for (const std::string& text : cases) {
        // A fresh capture for each text, made before the call, so the error has to come from this
        // text and not from an earlier one.
        Engine::LogCapture log;
        EXPECT_EQ(ChatFactory::CreateData(text), nullptr) << text;
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "[ChatFactory]")) << text;
    }
}

TEST(ChatFactory, ReadsAPresentNullAsAnEmptyText) {
    // The name stays and its value becomes null, which is accepted, whereas renaming "text" in the
    // test above makes the message fail.
    const auto message = Create<ChatMessageData>(Message("").replace(Message("").find("\"hello\""), 7, "null"));
    EXPECT_EQ(message->GetText(), "");
}

} // namespace
} // namespace VT::DataContainers
