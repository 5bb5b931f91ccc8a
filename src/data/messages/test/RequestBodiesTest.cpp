/*
 * Checks the JSON bodies built for clan requests, chat messages and inbox messages. Each test
 * fills a payload, turns it into text, and compares that text exactly where layout and member
 * order matter, or parses it again where just the content does. The exact comparisons pin spacing
 * and order, so a change of either in a payload class shows up here even if the JSON stays
 * equivalent.
 */
#include "data/messages/ClanRequestPayloads.h"
#include "data/messages/ClientChatMessagePayload.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

namespace VT::DataContainers::Transport {
namespace {

using namespace ChatAttachments;

TEST(ClanRequestPayloads, AreWellFormedJsonWithTheIdsAsStrings) {
    // A single id is still sent inside an array, and as a string even when it is numeric.
    EXPECT_EQ(KickClanMemberPayload("42").ToJson(), R"({"KICK_MEMBERS":["42"]})");
    EXPECT_EQ(AcceptClanJoinRequestPayload("r1").ToJson(), R"({"ACCEPT_REQUESTS":["r1"]})");
    EXPECT_EQ(RemoveClanJoinRequestPayload("r1").ToJson(), R"({"REMOVE_REQUESTS":["r1"]})");
    EXPECT_EQ(EditClanMemberRolePayload("7", ClanMemberRole::Elder).ToJson(),
              R"({"EDIT_MEMBER_PERMISSIONS":{"7":"ELDER"}})");
    // The word sent differs from the enum name: Moderator is "HELPER", and User further down is
    // "USUAL".
    EXPECT_EQ(EditClanMemberRolePayload("7", ClanMemberRole::Moderator).ToJson(),
              R"({"EDIT_MEMBER_PERMISSIONS":{"7":"HELPER"}})");

    // Text that would break out of a hand-built body stays inside its string.
    const std::string hostile = R"(1"],"DISBAND":["x)";
    // Parsing the body again must give one member holding one id; an unescaped quote would end the
    // string early and add a second member.
    const auto body = nlohmann::json::parse(KickClanMemberPayload(hostile).ToJson());
    EXPECT_EQ(body, nlohmann::json({{"KICK_MEMBERS", {hostile}}}));
    // Here the id is a member name, so its backslash and line break have to be escaped in keys as
    // well as in values.
    const auto role = nlohmann::json::parse(EditClanMemberRolePayload("a\\b\n", ClanMemberRole::User).ToJson());
    EXPECT_EQ(role["EDIT_MEMBER_PERMISSIONS"]["a\\b\n"], "USUAL");
}

TEST(UpdateClanRequestParameters, WritesOneLinePerEditedSetting) {
    // A value is written when its IsEdit flag is set. This case sets one flag, so the defaults of
    // the other settings must not show up.
    UpdateClanRequestParameters name;
    name.IsEditName = true;
    name.NewName = "Wolves";
    EXPECT_EQ(name.ToJSON(), "{\n\"EDIT_NAME\":\"Wolves\"\n}");

    UpdateClanRequestParameters access;
    access.IsEditAccessType = true;
    access.NewAccessType = ClanAccessType::Public;
    access.IsEditMinLevel = true;
    access.NewMinLevel = 5;
    // Entries are parted by a comma and a line break, with none after the last. The level is a
    // bare number, the access type a quoted word.
    EXPECT_EQ(access.ToJSON(), "{\n\"EDIT_ACCESS_TYPE\":\"PUBLIC\",\n\"EDIT_MIN_LEVEL\":5\n}");

    // NewName, NewAccessType and NewMinLevel are left alone, so the expected text also pins their
    // defaults: newName, PRIVATE and 100.
    UpdateClanRequestParameters all;
    all.IsEditEmblem = all.IsEditName = all.IsEditDescription = all.IsEditAccessType = all.IsEditMinLevel = true;
    all.NewEmblem = "banner_3";
    all.NewDescription = "We \"win\"\\";
    EXPECT_EQ(all.ToJSON(), "{\n\"EDIT_EMBLEM\":{\n\t\"Id\": \"banner_3\"\n},\n\"EDIT_NAME\":\"newName\",\n"
                            "\"EDIT_DESCRIPTION\":\"We \\\"win\\\"\\\\\",\n\"EDIT_ACCESS_TYPE\":\"PRIVATE\",\n"
                            "\"EDIT_MIN_LEVEL\":100\n}");
    // Reading the text back shows that the hand-laid format is valid JSON and that quotes and the
    // final backslash survive.
    const auto parsed = nlohmann::json::parse(all.ToJSON());
    EXPECT_EQ(parsed["EDIT_DESCRIPTION"], "We \"win\"\\");
    EXPECT_EQ(parsed["EDIT_EMBLEM"]["Id"], "banner_3");

    EXPECT_EQ(UpdateClanRequestParameters().ToJSON(), "{\n}") << "nothing to edit is an empty object";
}

TEST(ClientChatMessagePayload, WrapsTheMessageAndItsAttachment) {
    PlayerInfoAttachment player;
    player.Username = "Hero";
    player.AvatarId = 3;
    EXPECT_EQ(
        *ClientChatMessagePayload<PlayerInfoAttachment>("hi", player).ToJson(),
        R"({".ClientMessage$GroupMessage":{"text":"hi","attachment":{"type":"playerInfo","username":"Hero","avatarId":3}}})");
    // Without an attachment the member is left out altogether, not written as null; the empty text
    // stays.
    EXPECT_EQ(*ClientChatMessagePayload<PlayerInfoAttachment>("", std::nullopt).ToJson(),
              R"({".ClientMessage$GroupMessage":{"text":""}})");

    DeckAttachment deck;
    deck.Deck = std::vector<std::string>{"200002"};
    deck.Username = "Hero";
    EXPECT_EQ(
        *ClientChatMessagePayload<DeckAttachment>("NOT BLANK", deck).ToJson(),
        R"({".ClientMessage$GroupMessage":{"text":"NOT BLANK","attachment":{"type":"deck","deck":["200002"],"username":"Hero"}}})");
    AddFriendAttachment added;
    // 6000000000 does not fit in 32 bits, so this would catch a narrowing of the rating.
    added.AddedUserRating = 6000000000;
    const auto body =
        nlohmann::json::parse(*ClientChatMessagePayload<AddFriendAttachment>("NOT BLANK", added).ToJson());
    const auto& attachment = body[".ClientMessage$GroupMessage"]["attachment"];
    EXPECT_EQ(attachment["type"], "addFriend");
    EXPECT_EQ(attachment["addedUserRating"], 6000000000);
    // Strings that were never set are still written, so the receiver finds each of these members.
    for (const char* name : {"addedUsername", "addedUserId", "username", "userId"}) {
        EXPECT_TRUE(attachment.contains(name)) << name;
    }
    MessageReferenceAttachment reference;
    reference.MessageId = "m0";
    // Compared as parsed JSON, so member order plays no part. The unset refType is sent as an
    // empty string.
    EXPECT_EQ(nlohmann::json::parse(*ClientChatMessagePayload<MessageReferenceAttachment>("_", reference)
                                         .ToJson())[".ClientMessage$GroupMessage"]["attachment"],
              nlohmann::json({{"type", "messageRef"}, {"messageId", "m0"}, {"refType", ""}}));
    EXPECT_EQ(ProhibitedLatencyAttachment().GetType(), "prohibitedLatency");
}

TEST(MessagePayload, WrapsTheInboxMessage) {
    // The outer text is empty in these bodies; what the reader sees travels in the attachment.
    EXPECT_EQ(QuickGiftMessagePayload({"P1"}).ToJson(),
              R"({".ClientMessage$InboxMessage":{"text":"","recipients":["P1"],"attachment":{"type":"quickGift"}}})");
    EXPECT_EQ(InboxMessagePayload("Hello", "Body", {"P1", "P2"}).ToJson(),
              R"({".ClientMessage$InboxMessage":{"text":"","recipients":["P1","P2"],)"
              R"("attachment":{"type":"inbox","header":"Hello","content":"Body"}}})");
    // An empty header is left out of the attachment. The rescale case below shows the same for
    // empty content.
    EXPECT_EQ(InboxMessagePayload("", "Body", {"P1"}).GetAttachment(),
              (MessagePayload::Attachment{{"type", "inbox"}, {"content", "Body"}}));
    // The gift list stays one string under content and is not unpacked into JSON.
    EXPECT_EQ(SupportGiftMessagePayload(R"([{"id":"gold","count":5}])", {"P1"}).GetAttachment(),
              (MessagePayload::Attachment{{"type", "supportGift"}, {"content", R"([{"id":"gold","count":5}])"}}));
    EXPECT_EQ(MessagePayload::CreateAttachment(InboxMessageType::Rescale, "h", ""),
              (MessagePayload::Attachment{{"type", "rescale"}, {"header", "h"}}));
}

} // namespace
} // namespace VT::DataContainers::Transport
