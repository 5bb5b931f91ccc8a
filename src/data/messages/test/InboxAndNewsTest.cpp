/*
 * Feeds JSON text to the readers of inbox messages, chat items, news posts and player reports, and
 * checks the typed values that come out. Inbox tests wrap an attachment in an envelope with Frame,
 * then parse and cast it with CreateInbox; report tests use Read on a bare record. The readers
 * fail in two ways: the inbox factory returns null and logs an error, while news content and
 * report statistics are parsed when their getter is called, so the getter's result carries the
 * failure. The tests share no state and can run in any order.
 */
#include "data/json/JsonSerializationExtension.h"
#include "data/messages/ChatData.h"
#include "data/messages/ChatFactory.h"
#include "data/messages/GiftData.h"
#include "data/messages/InboxMessageFactory.h"
#include "data/messages/MatchHistoryData.h"
#include "data/messages/NewsData.h"
#include "engine/log/Log.h"
#include "testing/RecordsTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace VT::DataContainers {
namespace {

using Testing::Read;

// Both arguments are pasted in as raw JSON, so a text must bring its own quotes, as the default
// does. The attachment comes last, which keeps the position of everything before it the same for
// any attachment as long as the text is unchanged.
std::string Frame(const std::string& attachment, const std::string& text = "\"hi\"") {
    return R"({".ServerMessage$InboxMessage": {"id": "i1", "senderId": "support", "text": )" + text +
           R"(, "read": false, "date": 1700000000000, "attachment": )" + attachment + "}}";
}

// Uses EXPECT because the ASSERT macros return without a value and do not compile in a function
// that returns one. A failed parse or a wrong type is recorded together with the input, and the
// caller then receives null.
template <class T> std::shared_ptr<T> CreateInbox(const std::string& text) {
    auto record = InboxMessageFactory::CreateMessageData(text);
    EXPECT_NE(record, nullptr) << text;
    auto typed = std::dynamic_pointer_cast<T>(record);
    EXPECT_NE(typed, nullptr) << text;
    return typed;
}

// The attachment's type decides the class of the record, while id, sender, read flag and date come
// from the envelope around it.
TEST(InboxMessageFactory, MakesTheRecordTheAttachmentNames) {
    const auto inbox =
        CreateInbox<InboxMessageData>(Frame(R"({"type": "inbox", "header": "News", "content": "Body"})"));
    EXPECT_EQ(inbox->GetId(), "i1");
    EXPECT_EQ(inbox->GetSenderId(), "support");
    EXPECT_FALSE(inbox->GetIsRead());
    EXPECT_EQ(inbox->GetPostedAt(), 1700000000000);
    EXPECT_EQ(inbox->GetHeader(), "News");
    EXPECT_EQ(inbox->GetText(), "Body") << "an inbox message's text is its content";
    // Without content the text is empty; the envelope's "hi" does not stand in for it.
    EXPECT_EQ(CreateInbox<InboxMessageData>(Frame(R"({"type": "inbox"})"))->GetText(), "");
    // An unknown type such as "letter" is still delivered, as an ordinary inbox message, instead
    // of being dropped.
    EXPECT_EQ(CreateInbox<InboxMessageData>(Frame(R"({"type": "letter", "content": "x"})"))->GetType(),
              InboxMessageType::Inbox);

    // Cast to the general MessageData because a quick gift is not an InboxMessageData, which the
    // last check of this group confirms. The attachment's content "x" is ignored.
    const auto quick = CreateInbox<MessageData>(Frame(R"({"type": "quickGift", "content": "x"})"));
    EXPECT_EQ(quick->GetType(), InboxMessageType::QuickGift);
    EXPECT_EQ(quick->GetText(), "hi") << "a quick gift keeps its own text";
    EXPECT_EQ(std::dynamic_pointer_cast<InboxMessageData>(quick), nullptr);

    // Gifts keep the order of the items array. Localisations are a map of maps, from language to
    // key to text.
    const auto gift = CreateInbox<IGiftMessageData>(Frame(
        R"({"type": "supportGift", "items": [{"id": "gold", "count": 100}, {"id": "gems", "count": 5}],
            "localizations": {"English": {"T": "Thanks"}}})"));
    ASSERT_EQ(gift->GetGifts().Count(), 2U);
    EXPECT_EQ(gift->GetGifts()[1].GetId(), "gems");
    EXPECT_EQ(gift->GetGifts()[0].GetCount(), 100);
    ASSERT_TRUE(gift->GetLocalisations());
    EXPECT_EQ(gift->GetLocalisations()->at("English").at("T"), "Thanks");
    // An empty items array is accepted, whereas a missing one makes the factory drop the message.
    // Absent localisations stay unset rather than becoming an empty map.
    EXPECT_FALSE(CreateInbox<IGiftMessageData>(Frame(R"({"type": "supportGift", "items": []})"))->GetLocalisations());

    // The grant is sent as the string "3" and becomes a number; helpType looks numeric but stays a
    // string.
    const auto help = CreateInbox<IHelpMessageData>(Frame(R"({"type": "help", "grant": "3", "helpType": "200002"})"));
    EXPECT_EQ(help->GetGrant(), 3);
    EXPECT_EQ(help->GetHelpType(), "200002");
    const auto numeric = CreateInbox<IHelpMessageData>(Frame(R"({"type": "help", "grant": 4, "helpType": "c"})"));
    EXPECT_EQ(numeric->GetGrant(), 4) << "numbers are read as their text";

    // All four rescale values arrive as strings. The rank is required: the same attachment without
    // it is among the dropped inputs further down.
    const auto rescale = CreateInbox<IRescaleMessageData>(
        Frame(R"({"type": "rescale", "eventId": "1", "realRating": "2400", "rescaledRating": "2000", "rank": "12"})"));
    EXPECT_EQ(rescale->GetRealRating(), 2400);
    EXPECT_EQ(rescale->GetRank(), 12);
}

TEST(InboxMessageFactory, ReadsBanExpiryOnlyFromANumber) {
    // The word "null", an empty string, a JSON null and a missing member all mean that no expiry
    // is set. A number is kept as it is, quoted or not, so -1 stays -1 and is not turned into "no
    // expiry". The first row also shows that the type matches in upper case.
    const std::pair<const char*, std::optional<std::int64_t>> cases[] = {
        {R"({"type": "BAN", "code": "c1", "expires": "null"})", std::nullopt},
        {R"({"type": "ban", "code": "c1", "expires": ""})", std::nullopt},
        {R"({"type": "ban", "code": "c1", "expires": null})", std::nullopt},
        {R"({"type": "ban", "code": "c1"})", std::nullopt},
        {R"({"type": "ban", "code": "c1", "expires": "1700000000000"})", 1700000000000},
        {R"({"type": "ban", "code": "c1", "expires": -1})", -1},
    };
    for (const auto& [attachment, expires] : cases) {
        const auto ban = CreateInbox<IBanNotificationMessageData>(Frame(attachment));
        ASSERT_NE(ban, nullptr) << attachment;
        EXPECT_EQ(ban->GetExpires(), expires) << attachment;
        EXPECT_EQ(ban->GetNotificationId(), "c1");
        // None of the rows has a userId, so the reported player must be unset, not an empty
        // string.
        EXPECT_FALSE(ban->GetReportedPlayerId());
    }
    const auto reported = CreateInbox<IBanNotificationMessageData>(
        Frame(R"({"type": "ban", "code": "c", "userId": "p1", "ruleClause": "4.2"})"));
    EXPECT_EQ(reported->GetReportedPlayerId(), "p1");
    EXPECT_EQ(reported->GetReportedRuleClause(), "4.2");
}

TEST(InboxMessageFactory, DropsAndLogsWhatItCannotRead) {
    // The inputs go from a wrong outer shape to single bad members. The replace call finds "false"
    // in Frame("{}") and uses that offset in another frame, which works because the read flag
    // stands before the attachment; it swaps the 5 characters for a quoted "no", so the flag is no
    // longer a boolean.
    const std::string cases[] = {
        "{}",
        "[1]",
        R"({".ServerMessage$InboxMessage": {"senderId": "s", "text": "t", "read": true, "attachment": {}}})",
        Frame(R"({"type": "inbox"})").replace(Frame("{}").find("false"), 5, "\"no\""),
        Frame(R"("inbox")"),
        Frame(R"({"type": "help", "helpType": "c"})"),
        Frame(R"({"type": "help", "grant": "many", "helpType": "c"})"),
        Frame(R"({"type": "rescale", "eventId": "1", "realRating": "2400", "rescaledRating": "2000"})"),
        Frame(R"({"type": "supportGift"})"),
        Frame(R"({"type": "supportGift", "items": "gold"})"),
        Frame(R"({"type": "ban"})"),
        Frame(R"({"type": "ban", "code": "c", "expires": "soon"})"),
    };
    for (const std::string& text : cases) {
        // A fresh capture for each input makes every one of them log its own error; a capture
        // shared by the loop could pass on an entry left by an earlier input.
        Engine::LogCapture log;
        EXPECT_EQ(InboxMessageFactory::CreateMessageData(text), nullptr) << text;
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "[InboxMessageFactory]")) << text;
    }
    // A missing date alone does not drop the message: it is read as 0.
    const auto undated = CreateInbox<MessageData>(R"({".ServerMessage$InboxMessage": {"id": "i2", "senderId": "s",
        "text": "t", "read": true, "attachment": {"type": "quickGift"}}})");
    ASSERT_NE(undated, nullptr);
    EXPECT_EQ(undated->GetPostedAt(), 0);
}

TEST(NewsData, ReadsItsContentElements) {
    NewsData news;
    // A post without content has an empty list, which is not an error.
    EXPECT_TRUE(news.GetContentData()->empty());
    // Seven elements go in and five come out, because "video" and "9" are unknown types and are
    // skipped. A type may be a name in any letter case or a number: 2 gives an image. The
    // survivors close up, so the image moves from position 3 to 2 and the divider from 5 to 3.
    news.content =
        R"([{"type": "text", "text": "Hello"}, {"type": "Poll", "header": "Q", "answerList": [{"answer": "A"}]},
        {"type": "video", "url": "x"}, {"type": 2, "url": "i.png"}, {"type": "9"}, {"type": "divider"},
        {"type": "DECK", "ids": ["200002"]}])";
    const auto elements = news.GetContentData();
    ASSERT_TRUE(elements) << elements.Error();
    // Must be an ASSERT, since the lines below index up to element 4.
    ASSERT_EQ(elements->size(), 5U);
    EXPECT_EQ(dynamic_cast<const ITextContentData&>(*(*elements)[0]).GetText(), "Hello");
    const auto& poll = dynamic_cast<const IPollContentData&>(*(*elements)[1]);
    EXPECT_EQ(poll.GetType(), NewsContentType::poll);
    EXPECT_EQ(poll.GetAnswers()[0].GetAnswer(), "A");
    EXPECT_EQ(dynamic_cast<const IImageContentData&>(*(*elements)[2]).GetURL(), "i.png");
    EXPECT_EQ((*elements)[3]->GetType(), NewsContentType::divider);
    EXPECT_EQ(dynamic_cast<const IDeckContentData&>(*(*elements)[4]).GetIds(), std::vector<std::string>{"200002"});
    // The first list is still alive here, so its element's address cannot be reused and differing
    // pointers prove a second parse.
    EXPECT_NE(news.GetContentData()->front(), elements->front()) << "a new list on every call";

    // These fail the whole post: content that is not an array, an element without a type, and JSON
    // that is cut short. An unknown type or an unreadable body costs just its own element.
    for (const char* broken : {"{\"type\": \"text\"}", "[{\"text\": \"no type\"}]", "["}) {
        news.content = broken;
        EXPECT_FALSE(news.GetContentData()) << broken;
    }
    news.content = R"([{"type": "text", "text": {}}, {"type": "divider"}])";
    const auto unreadable = news.GetContentData();
    ASSERT_TRUE(unreadable) << "an element the reader cannot read is left out, not the post";
    ASSERT_EQ(unreadable->size(), 1U);
    EXPECT_EQ(unreadable->front()->GetType(), NewsContentType::divider);
    EXPECT_TRUE(Read<NewsData>(R"({"id": "n1"})").GetContentData()->empty());
    EXPECT_TRUE(GlobalGiftData().GiftList.empty());
}

// The backend's member names carry no meaning in their letter case: the hand-written readers find them in
// any case, as the reflective reader does.
TEST(HandWrittenReaders, FindMemberNamesInAnyLetterCase) {
    // The envelope name and the attachment's type value vary in case too, not just the member
    // names. GroupType 2 comes out as a clan chat.
    const auto item = ChatFactory::CreateData(
        R"({".SERVERMESSAGE$GROUPMESSAGE": {"ID": "m1", "GroupType": 2, "GROUPID": "c1", "Index": 4, "DATE": 7,
            "SENDERID": "p1", "UserName": "S", "Text": "hi", "ATTACHMENT": {"TYPE": "PlayerInfo", "AvatarId": 7}}})");
    const auto player = std::dynamic_pointer_cast<IPlayerChatMessageData>(item);
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->GetId(), "m1");
    EXPECT_EQ(player->GetChatType(), ChatType::Clan);
    EXPECT_EQ(player->GetIndex(), 4);
    EXPECT_EQ(player->GetText(), "hi");
    EXPECT_EQ(player->GetSenderAvatarId(), 7);

    const auto help = CreateInbox<IHelpMessageData>(
        R"({".serverMessage$inboxMessage": {"Id": "i1", "SenderId": "s", "TEXT": "t", "Read": true,
            "Attachment": {"Type": "help", "GRANT": "3", "HelpType": "200002"}}})");
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->GetGrant(), 3);
    EXPECT_EQ(help->GetHelpType(), "200002");
    EXPECT_TRUE(help->GetIsRead());
    const auto inbox = CreateInbox<InboxMessageData>(Frame(R"({"TYPE": "inbox", "Header": "H", "CONTENT": "B"})"));
    EXPECT_EQ(inbox->GetHeader(), "H");
    EXPECT_EQ(inbox->GetText(), "B");

    NewsData news;
    news.content = R"([{"TYPE": "text", "text": "Hello"}, {"Type": "divider"}])";
    const auto elements = news.GetContentData();
    ASSERT_TRUE(elements) << elements.Error();
    ASSERT_EQ(elements->size(), 2U);
    EXPECT_EQ((*elements)[1]->GetType(), NewsContentType::divider);

    // The names inside the stat map are matched in any case as well, although that map is searched
    // by the getters.
    const auto report = Read<PlayerReportData>(
        R"({"stat": {"KILLS": 3, "LeftStatus": 2, "SpellUseDatas": [{"id": "200002", "castsCount": 4}],
            "collectedrunes": ["r1"]}})");
    EXPECT_EQ(*report.GetKills(), 3);
    EXPECT_EQ(*report.GetLeftStatus(), 2);
    EXPECT_EQ(report.GetSpellUse()->size(), 1U);
    EXPECT_EQ(*report.GetCollectedRunes(), std::vector<std::string>{"r1"});
    // An exact name wins over one that differs only in case.
    EXPECT_EQ(*Read<PlayerReportData>(R"({"stat": {"Kills": 1, "kills": 2}})").GetKills(), 2);
}

TEST(PlayerReportData, ReadsItsStatisticsFromTheMap) {
    // Without a stat map the getters succeed with zero or an empty list, so a caller cannot tell a
    // missing statistic from a zero one.
    const auto bare = Read<PlayerReportData>(R"({"playerId": "p1"})");
    EXPECT_EQ(*bare.GetKills(), 0);
    EXPECT_EQ(*bare.GetLeftStatus(), 0);
    EXPECT_TRUE(bare.GetSpellUse()->empty());
    EXPECT_TRUE(bare.GetSuperSpells()->empty());
    EXPECT_TRUE(bare.GetCollectedRunes()->empty());
    EXPECT_EQ(bare.GetBotData().GetLevel(), 0);
    EXPECT_EQ(bare.GetBotData().GetNickname(), "");

    // Covers the accepted forms of a number: 3.0 becomes 3, 2.5 becomes 2, null becomes 0 and the
    // string "-4" becomes -4.
    const auto report = Read<PlayerReportData>(R"({"stat": {"kills": 3, "damage": 3.0, "heal": 2.5, "deaths": null,
        "amuletsChange": "-4", "spellUseDatas": [{"id": "200002", "castsCount": 4, "successCastsCount": 2}],
        "superSpells": {"a": 1}, "collectedRunes": ["r1", 2]}})");
    EXPECT_EQ(*report.GetKills(), 3);
    EXPECT_EQ(*report.GetDamage(), 3);
    EXPECT_EQ(*report.GetHeal(), 2) << "halves round to even";
    EXPECT_EQ(*report.GetDeaths(), 0);
    EXPECT_EQ(*report.GetAmuletsChange(), -4);
    const auto spells = report.GetSpellUse();
    ASSERT_EQ(spells->size(), 1U);
    EXPECT_EQ((*spells)[0].GetCastCount(), 4);
    EXPECT_EQ((*spells)[0].GetSuccessfulCastCount(), 2);
    // The result of the first call is still held, so different addresses show that the second call
    // built its own list.
    EXPECT_NE(&*report.GetSpellUse(), &*spells);
    EXPECT_TRUE(report.GetSuperSpells()->empty()) << "not an array";
    // The number 2 in the array is converted to its text, not skipped.
    EXPECT_EQ(*report.GetCollectedRunes(), (std::vector<std::string>{"r1", "2"}));

    // 3000000000 is above 2147483647, the largest signed 32-bit value, and fails instead of
    // wrapping. One bad castsCount fails the whole spell list, unlike news content, where a bad
    // element is left out.
    const auto broken = Read<PlayerReportData>(
        R"({"stat": {"kills": 3000000000, "damage": {"a": 1}, "heal": "lots", "spellUseDatas": [{"castsCount": "x"}]}})");
    EXPECT_FALSE(broken.GetKills());
    EXPECT_FALSE(broken.GetDamage());
    EXPECT_FALSE(broken.GetHeal());
    EXPECT_FALSE(broken.GetSpellUse());
    EXPECT_EQ(*broken.GetDeaths(), 0) << "one bad value fails only its own read";
}

} // namespace
} // namespace VT::DataContainers
