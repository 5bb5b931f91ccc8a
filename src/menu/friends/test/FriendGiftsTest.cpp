#include "menu/friends/FriendGifts.h"
#include "menu/friends/test/FriendsTesting.h"

#include "backend/client/ServiceManager.h"
#include "backend/push/WebSocketHandler.h"
#include "engine/resources/PlayerPrefs.h"
#include "menu/services/GiftOperations.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace VT::MainMenu::Friend::Testing {
namespace {

// Base of the sender tests. Derived fixtures change the starting state by overriding Before(), not
// SetUp().
struct FriendGiftSenderTest : FriendsFixture {
    FriendGiftSender* sender = nullptr;
    std::vector<std::string> events;

    // What the profile and the clock hold when the sender starts; by default no reset is due.
    virtual void Before() {}

    // The order matters: the defaults come first so that Before() can replace them, and the
    // profile is filled from the record before Load(), since the sender's check for a due reset
    // belongs to its start. The listeners need the loaded sender, so events raised during loading
    // are not in the list.
    void SetUp() override {
        GiftBalance(10);
        record.FriendsGiftsResetTime = "2026-03-11T00:00:00.000Z";
        Before();
        profile->UpdateFrom(record);
        Load();
        sender = Part<FriendGiftSender>();
        ASSERT_NE(sender, nullptr);
        ASSERT_EQ(FriendGiftSender::Instance(), sender);
        sender->OnGiftSendingStarted() += [this](const std::string& id, int size) { Note("started", id, size); };
        sender->OnGiftSendingSucceeded() += [this](const std::string& id, int size) { Note("sent", id, size); };
        sender->OnGiftSendingFailed() += [this](const std::string& id, int size) { Note("failed", id, size); };
        sender->OnGiftIsInCooldown() += [this] { events.push_back("cooldown"); };
        sender->OnGiftCooldownReseted() += [this] { events.push_back("reset"); };
    }
    void Note(const char* what, const std::string& id, int size) {
        events.push_back(std::string(what) + " " + id + " " + std::to_string(size));
    }
    // A request to many friends also turns up when the queue is asked for single ones, so whatever
    // casts to the request for many is dropped here.
    std::vector<std::shared_ptr<Requests::PlayerSendFriendGiftRequest>> SingleSends() const {
        std::vector<std::shared_ptr<Requests::PlayerSendFriendGiftRequest>> singles;
        for (const auto& send : queue.Of<Requests::PlayerSendFriendGiftRequest>()) {
            if (!std::dynamic_pointer_cast<Requests::PlayerSendFriendGiftsRequest>(send)) {
                singles.push_back(send);
            }
        }
        return singles;
    }
};

TEST_F(FriendGiftSenderTest, ASingleSendMarksTheFriendAtOnceAndReportsItsResult) {
    std::vector<int> started;
    sender->Send("a", [&](int size) { started.push_back(size); });
    // The friend counts as busy from the first call on, before any answer. The repeated call
    // therefore runs no callback, raises no event and queues no request.
    sender->Send("a", [&](int size) { started.push_back(size); });
    EXPECT_EQ(started, std::vector<int>{10}) << "the second send, while the first is in flight, is ignored";
    EXPECT_EQ(events, std::vector<std::string>{"started a 10"});
    ASSERT_EQ(SingleSends().size(), 1U);
    EXPECT_EQ(SingleSends()[0]->Receiver, "a");
    EXPECT_EQ(SingleSends()[0]->Count, 10);
    EXPECT_FLOAT_EQ(SingleSends()[0]->ExpirationDate, 3.0F);
    EXPECT_TRUE(sender->IsRequestRunning("a"));
    Finish(true);
    EXPECT_EQ(events.back(), "sent a 10");
    EXPECT_FALSE(sender->IsRequestRunning("a"));

    sender->Send("b", nullptr);
    Finish(false);
    EXPECT_EQ(events.back(), "failed b 10");
    EXPECT_FALSE(sender->IsRequestRunning("b")) << "a failure frees the friend too";
}

TEST_F(FriendGiftSenderTest, ASendToAFriendGiftedTodayRaisesOnlyTheCooldown) {
    // The friend is marked as gifted before the send, so the sender must refuse on the profile's
    // state alone, with no request of its own running.
    SentGiftsTo({"b"});
    bool called = false;
    sender->Send("b", [&](int) { called = true; });
    EXPECT_FALSE(called);
    EXPECT_EQ(events, std::vector<std::string>{"cooldown"});
    EXPECT_TRUE(queue.Executed.empty());
}

TEST_F(FriendGiftSenderTest, ASendToManyLeavesOutTheGiftedAndSendsTheRestInOneRequest) {
    SentGiftsTo({"b"});
    std::vector<std::string> receivers = {"a", "b", "c"};
    std::vector<bool> sent;
    // The callback writes into the same list as the events, which lets the test prove that it runs
    // after the "sent" event of the last receiver.
    sender->Send(receivers, [&](bool success) {
        sent.push_back(success);
        events.push_back("onSent");
    });
    // The list is filtered in place: a, b, c becomes a, c once b, already gifted, is taken out. A
    // caller that still needs the full list has to keep a copy.
    EXPECT_EQ(receivers, (std::vector<std::string>{"a", "c"})) << "the caller's own list";
    const auto many = queue.Of<Requests::PlayerSendFriendGiftsRequest>();
    ASSERT_EQ(many.size(), 1U);
    EXPECT_EQ(many[0]->Receivers, (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(many[0]->Count, 10) << "per receiver";
    EXPECT_TRUE(sender->IsRequestRunning("c"));
    Finish(true);
    EXPECT_EQ(events, (std::vector<std::string>{"started a 10", "started c 10", "sent a 10", "sent c 10", "onSent"}));
    EXPECT_EQ(sent, std::vector<bool>{true});
    EXPECT_FALSE(sender->IsRequestRunning("a"));

    // With b as the only name, the filter leaves an empty list. The callback still runs, with
    // false, and the queue stays at the one request from before.
    std::vector<std::string> gifted = {"b"};
    sender->Send(gifted, [&](bool success) { sent.push_back(success); });
    EXPECT_EQ(sent.back(), false);
    EXPECT_TRUE(log.Contains("[Friends] No receivers to send!"));
    EXPECT_EQ(queue.Executed.size(), 1U);
}

// Before() runs after SetUp has stored the balance of 10, so this asset takes its place for the
// load that follows.
struct FriendGiftSizeTest : FriendGiftSenderTest {
    void Before() override {
        Asset("DataContainers/Server/Currencies/GiftForFriend", "FriendGiftBalanceData",
              R"("Gifts": [{"ItemId": "gold", "Count": 7}, {"ItemId": "gems", "Count": 99}])");
    }
};

TEST_F(FriendGiftSizeTest, TheGiftSizeIsTheFirstEntrysCount) {
    // The first entry gives 7. The 99 of the second entry is there to show that entries are
    // neither added up nor compared.
    int size = 0;
    sender->Send("a", [&](int given) { size = given; });
    EXPECT_EQ(size, 7);
}

// The balance exists but its gift list is empty, so there is no first entry to take a size from.
struct FriendGiftWithoutBalanceTest : FriendGiftSenderTest {
    void Before() override {
        Asset("DataContainers/Server/Currencies/GiftForFriend", "FriendGiftBalanceData", R"("Gifts": [])");
    }
};

TEST_F(FriendGiftWithoutBalanceTest, AGiftWithoutASizeIsAnErrorAndSendsNothing) {
    int size = 0;
    sender->Send("z", [&](int given) { size = given; });
    std::vector<std::string> many = {"y"};
    // Starts as true so that the false at the end proves the callback ran. The single send
    // differs: its callback is not run and size stays 0. Both calls log the same error, hence two
    // messages.
    bool result = true;
    sender->Send(many, [&](bool success) { result = success; });
    EXPECT_EQ(size, 0);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(result);
    EXPECT_EQ(log.Messages(Engine::LogLevel::Error),
              (std::vector<std::string>{"[Friends] Specify gift size!", "[Friends] Specify gift size!"}));
    EXPECT_TRUE(queue.Executed.empty());
}

// Worked through: from the 10th at 00:00 to the 12th at 05:00 two whole days and five hours pass,
// giving 2 + 1 = 3. One tick after the reset time no whole day has passed, giving 0 + 1 = 1. At
// the exact time nothing is due, yet exactly one day later the count is already 2.
TEST(FriendGiftSkippedDaysTest, AResetIsDueStrictlyAfterItsTimeAndCountsTheWholeDaysPassedPlusOne) {
    const DateTime reset(2026, 3, 10, 0, 0, 0, 0, DateTimeKind::Utc);
    const TimeSpan tick(1);
    EXPECT_EQ(FriendGiftSender::SkippedDays(reset, reset - tick), std::nullopt);
    EXPECT_EQ(FriendGiftSender::SkippedDays(reset, reset), std::nullopt);
    EXPECT_EQ(FriendGiftSender::SkippedDays(reset, reset.Add(tick)), 1);
    EXPECT_EQ(FriendGiftSender::SkippedDays(reset, reset.AddDays(1) - tick), 1);
    EXPECT_EQ(FriendGiftSender::SkippedDays(reset, reset.AddDays(1)), 2);
    EXPECT_EQ(FriendGiftSender::SkippedDays(reset, DateTime(2026, 3, 12, 5, 0, 0, 0, DateTimeKind::Utc)), 3);
}

// Started on the 12th at 05:00 with the reset due on the 10th at midnight.
struct FriendGiftDueResetTest : FriendGiftSenderTest {
    // Replaces the base fixture's reset time, which lies ahead of the clock, with one already
    // passed. The daily counts differ from one another where it matters, so a shift by the wrong
    // number of days would show.
    void Before() override {
        serverClock.now = DateTime(2026, 3, 12, 5, 0, 0, 0, DateTimeKind::Utc);
        record.FriendsGiftsResetTime = "2026-03-10T00:00:00.000Z";
        record.GaveGiftsPerDay = std::vector<std::int32_t>{5, 4, 3, 2, 1, 0, 0};
        record.SentGiftToFriends = std::vector<std::string>{"a"};
    }
};

TEST_F(FriendGiftDueResetTest, AStartDaysAfterTheResetTimeResetsOnceForEveryDayMissedAndThenAtTheNextMidnight) {
    // The request is already queued when the test body begins: the start itself makes the first
    // check, without waiting for a midnight.
    auto resets = queue.Of<Requests::PlayerResetFriendGiftCooldownRequest>();
    ASSERT_EQ(resets.size(), 1U);
    EXPECT_EQ(resets[0]->DaysPast, 3);
    EXPECT_TRUE(events.empty()) << "raised only once the reset succeeded";
    // The loop looks again every 5 s: no second reset goes out while the first is on its way.
    Seconds(12);
    EXPECT_EQ(queue.Of<Requests::PlayerResetFriendGiftCooldownRequest>().size(), 1U);
    // Lets the waiting reset succeed; the event, the shifted counts and the emptied list of gifted
    // friends all follow from that success.
    Settle();
    EXPECT_EQ(events, std::vector<std::string>{"reset"});
    // Three zeros enter at the front and the last three entries, 1, 0 and 0, fall off the end, so
    // the list keeps its seven entries.
    EXPECT_EQ(*record.GaveGiftsPerDay, (std::vector<std::int32_t>{0, 0, 0, 5, 4, 3, 2})) << "shifted by three days";
    EXPECT_TRUE(profile->SentGiftToFriends.empty());
    EXPECT_EQ(sender->NextMidnight(), DateTime(2026, 3, 13, 0, 0, 0, 0, DateTimeKind::Utc));
    Seconds(12);
    EXPECT_EQ(queue.Of<Requests::PlayerResetFriendGiftCooldownRequest>().size(), 1U) << "once for those midnights";

    // The next midnight is noticed within the loop's pause after it.
    serverClock.now = DateTime(2026, 3, 13, 0, 0, 1, 0, DateTimeKind::Utc);
    // Just over the loop's pause of 5 s, so at least one look falls after the clock was moved.
    Seconds(5.1);
    resets = queue.Of<Requests::PlayerResetFriendGiftCooldownRequest>();
    ASSERT_EQ(resets.size(), 2U);
    // The count of 1 shows that the first reset moved the due time on. Measured from the 10th, one
    // second past midnight on the 13th would give 3 + 1 = 4.
    EXPECT_EQ(resets[1]->DaysPast, 1);
    // Midnight stays passed until that reset lands: the loop's next looks send no second one for it.
    Seconds(12);
    EXPECT_EQ(queue.Of<Requests::PlayerResetFriendGiftCooldownRequest>().size(), 2U);
}

// The profile holder is there before the player's profile: the start's check waits for the profile.
struct FriendGiftLateProfileTest : FriendGiftDueResetTest {
    // Keeps the due reset of the parent fixture and adds the late profile, so the count of 3
    // expected below comes from the same dates.
    void Before() override {
        FriendGiftDueResetTest::Before();
        profileLater = true;
    }
};

TEST_F(FriendGiftLateProfileTest, TheStartsResetWaitsForThePlayersProfile) {
    Seconds(1);
    EXPECT_TRUE(queue.Of<Requests::PlayerResetFriendGiftCooldownRequest>().empty());
    // Two frames are enough after the profile arrives: the start's check is waiting for it and
    // does not need the loop's 5 s pause to run out.
    VT::Profile::Instance()->CurrentProfile(profile);
    Frames(2);
    const auto resets = queue.Of<Requests::PlayerResetFriendGiftCooldownRequest>();
    ASSERT_EQ(resets.size(), 1U);
    EXPECT_EQ(resets[0]->DaysPast, 3);
}

TEST_F(FriendGiftDueResetTest, AFailedResetRaisesNothingAndIsAskedAgainOnTheNextPass) {
    ASSERT_EQ(queue.Of<Requests::PlayerResetFriendGiftCooldownRequest>().size(), 1U);
    // A failure leaves the due time in the profile on the 10th, so the reset is still owed when
    // the loop next looks.
    Finish(false);
    EXPECT_TRUE(events.empty());
    // The next midnight stays the start's, tomorrow's: the loop looks again then.
    serverClock.now = DateTime(2026, 3, 13, 0, 0, 0, 0, DateTimeKind::Utc);
    // The clock stands exactly on midnight, which is enough for the loop to look. The reset itself
    // is due because its own time, the 10th, lies strictly in the past.
    Seconds(5.1);
    EXPECT_EQ(queue.Of<Requests::PlayerResetFriendGiftCooldownRequest>().size(), 2U);
}

TEST_F(FriendGiftSenderTest, TheLoopChecksOnlyOnceTheNextMidnightIsReached) {
    // Due at 13:00 today, passed at 13:30: the loop waits for midnight to look.
    record.FriendsGiftsResetTime = "2026-03-10T13:00:00.000Z";
    // Nothing was due when the sender started, so no request is waiting. The due time is moved
    // into the past only now, which leaves the loop as the one thing that could notice it.
    profile->UpdateFrom(record);
    serverClock.now = DateTime(2026, 3, 10, 13, 30, 0, 0, DateTimeKind::Utc);
    Seconds(12);
    EXPECT_TRUE(queue.Of<Requests::PlayerResetFriendGiftCooldownRequest>().empty());
    serverClock.now = DateTime(2026, 3, 10, 23, 59, 59, 0, DateTimeKind::Utc);
    Seconds(5.1);
    EXPECT_TRUE(queue.Of<Requests::PlayerResetFriendGiftCooldownRequest>().empty());
    serverClock.now = DateTime(2026, 3, 11, 0, 0, 0, 0, DateTimeKind::Utc);
    Seconds(5.1);
    EXPECT_EQ(queue.Of<Requests::PlayerResetFriendGiftCooldownRequest>().size(), 1U);
}

TEST_F(FriendGiftSenderTest, AGiftExpiresStrictlyAfterItsLifetimeOfThreeDaysOrTwoMinutesWithCheats) {
    const TimeSpan tick(1);
    const DateTime now = serverClock.now;
    // A gift sent exactly three days ago still counts; one tick older and it is gone. The same
    // edge is tested below for the two minutes that apply once the profile has cheats.
    EXPECT_FALSE(sender->IsGiftExpired(now.AddDays(-3)));
    EXPECT_TRUE(sender->IsGiftExpired(now.AddDays(-3) - tick));
    EXPECT_FALSE(sender->IsGiftExpired(now.AddDays(-3).Add(tick)));
    record.Cheats = true;
    profile->UpdateFrom(record);
    EXPECT_FALSE(sender->IsGiftExpired(now.Add(-TimeSpan::FromMinutes(2))));
    EXPECT_TRUE(sender->IsGiftExpired(now.Add(-TimeSpan::FromMinutes(2)) - tick));
    // With the value at 10 a gift nine minutes old is still good, while the lifetime of two
    // minutes would have ended it.
    FriendGiftSenderCheat::Instance()->_giftTtl = 10;
    EXPECT_FALSE(sender->IsGiftExpired(now.Add(-TimeSpan::FromMinutes(9))));
}

// Pushed friend gifts and the server gifts.
struct FriendGiftRecieverTest : FriendsFixture {
    FriendGiftReciever* reciever = nullptr;
    GiftsManagerModel* gifts = nullptr;
    std::vector<std::string> events;

    // Called before Load() so that the balance asset is in place when the receiver starts. An
    // override replaces the balance of 10 altogether.
    virtual void Before() { GiftBalance(10); }
    // The push socket's handler and a registry that is ready, which the receiver waits for.
    void SceneExtras() override {
        Engine::GameObject::Create("Push").AddComponent<WebSocketHandler>();
        Engine::GameObject::Create("Services").AddComponent<ServiceManager>();
    }

    void SetUp() override {
        Before();
        Load();
        reciever = Part<FriendGiftReciever>();
        gifts = Part<GiftsManagerModel>();
        ASSERT_NE(reciever, nullptr);
        ASSERT_NE(gifts, nullptr);
        // The sender's profile may still be null when a gift is received, so the note adds " from"
        // only if there is one. The accepted event reads the profile without a check, as it comes
        // after the lookup.
        reciever->OnFriendGiftReceived +=
            [this](const DataContainers::FriendGiftBalanceData& balance, const ShortProfile& from) {
                events.push_back("received " + std::to_string(balance.Gifts->front().Count) + (from ? " from" : ""));
            };
        reciever->OnFriendGiftAccepted +=
            [this](const DataContainers::FriendGiftBalanceData&, const ShortProfile& from) {
                events.push_back("accepted from " + from->UserId);
            };
    }
    // The sender is "friend" in every message built here, and the tests compare that id in the
    // accept request and in the profile lookup.
    static Models::MessageModel Message(const std::string& id, DataContainers::InboxMessageType type) {
        Models::MessageModel message;
        message.Id = id;
        message.SenderId = "friend";
        message.MessageType = type;
        return message;
    }
};

TEST_F(FriendGiftRecieverTest, APushedQuickGiftIsDeletedThenGrantedThenItsSenderIsShown) {
    Frames(2);
    inbox.FriendGiftPushes.Invoke(Message("m-9", DataContainers::InboxMessageType::Inbox));
    EXPECT_TRUE(inbox.Deletes.empty()) << "another kind of message is left alone";
    inbox.FriendGiftPushes.Invoke(Message("m-1", DataContainers::InboxMessageType::QuickGift));
    ASSERT_EQ(inbox.Deletes.size(), 1U);
    EXPECT_EQ(inbox.Deletes.front().Ids, std::vector<std::string>{"m-1"});
    EXPECT_TRUE(queue.Of<Requests::PlayerAcceptGift>().empty()) << "nothing is granted before the delete succeeded";
    // Deleting first means a message whose delete failed grants nothing. Once it succeeds, the
    // received event is raised and the accept request is queued, before that request has any
    // result.
    inbox.AnswerDelete(true);
    EXPECT_EQ(events, std::vector<std::string>{"received 10"});
    const auto accepts = queue.Of<Requests::PlayerAcceptGift>();
    ASSERT_EQ(accepts.size(), 1U);
    EXPECT_TRUE(accepts[0]->FriendGift);
    EXPECT_EQ(accepts[0]->SenderId, "friend");
    // The accept request succeeds here. The accepted event still has to wait for the sender's
    // profile, which the test answers separately below.
    Settle();
    EXPECT_EQ(record.Monet, 110) << "the player's own balance is granted";
    ASSERT_EQ(profiles.Calls.size(), 1U);
    EXPECT_EQ(profiles.Calls.front().Ids, std::vector<std::string>{"friend"});
    profiles.Answer(ShortProfiles{Player("friend")});
    EXPECT_EQ(events.back(), "accepted from friend");

    // A failed delete stops it there.
    inbox.FriendGiftPushes.Invoke(Message("m-2", DataContainers::InboxMessageType::QuickGift));
    inbox.AnswerDelete(false);
    // The count stays at the one accept request of the first gift, so the failed delete of m-2
    // added none.
    EXPECT_EQ(queue.Of<Requests::PlayerAcceptGift>().size(), 1U);
}

struct FriendGiftRecieverWithoutBalanceTest : FriendGiftRecieverTest {
    void Before() override {
        Asset("DataContainers/Server/Currencies/GiftForFriend", "FriendGiftBalanceData", R"("Gifts": [])");
    }
};

TEST_F(FriendGiftRecieverWithoutBalanceTest, APushedGiftStaysInTheInbox) {
    Frames(2);
    // Without a balance there is nothing to grant, so the receiver must stop before the delete;
    // deleting first would lose the gift. The log names the message that was kept.
    inbox.FriendGiftPushes.Invoke(Message("m-1", DataContainers::InboxMessageType::QuickGift));
    EXPECT_TRUE(inbox.Deletes.empty());
    EXPECT_TRUE(log.Contains("there is no friend gift balance: the gift m-1 stays in the inbox"));
}

TEST_F(FriendGiftRecieverTest, ServerGiftsAreReportedInOrderAndDeletedByTheirKind) {
    // The id is not plain ASCII on purpose of the check: its five Cyrillic letters take two bytes
    // each in UTF-8 and "-1" adds two, so 12 bytes become 16 Base64 characters without padding.
    Engine::PlayerPrefs::SetString(VT::Profile::KEY_USER_ID, "игрок-1");
    std::vector<std::string> shown;
    gifts->CheckGlobalGifts();
    ASSERT_EQ(globalGifts.DeviceData.size(), 1U);
    EXPECT_EQ(globalGifts.DeviceData[0], "0LjQs9GA0L7Qui0x") << "Base64 of the stored id's UTF-8 bytes";
    auto list = std::make_shared<std::vector<std::shared_ptr<Models::GlobalGiftModel>>>();
    for (const char* id : {"g1", "g2"}) {
        list->push_back(std::make_shared<Models::GlobalGiftModel>());
        list->back()->Id = id;
    }
    // This answer comes before anyone listens and is not kept for later: g1 and g2 appear once in
    // the final list, from the second check.
    globalGifts.GiftCalls.front()(true, list);
    EXPECT_TRUE(shown.empty()) << "nobody listened: nothing reported";
    gifts->OnResponseGlobalGift += [&](const Models::GlobalGiftModel& gift) { shown.push_back("global " + gift.Id); };
    gifts->OnResponseTargetGift += [&](const Models::GiftMessageModel& gift) { shown.push_back("target " + gift.Id); };
    gifts->CheckGlobalGifts();
    globalGifts.GiftCalls.back()(true, list);
    gifts->CheckGlobalGifts();
    // A failed answer carries a null list, so success has to be looked at before the list is read.
    // It adds nothing to what is shown.
    globalGifts.GiftCalls.back()(false, nullptr);
    gifts->CheckTargetGifts();
    IInboxService::GiftMessages support;
    for (const char* id : {"s1", "s2"}) {
        support.push_back(std::make_shared<Models::GiftMessageModel>());
        support.back()->Id = id;
    }
    inbox.SupportGiftCalls.front()(true, support);
    Models::GiftMessageModel pushed;
    pushed.Id = "s3";
    // A pushed support gift goes through the same event as the fetched ones, so a listener needs
    // no separate path for it.
    inbox.SupportGiftPushes.Invoke(pushed);
    EXPECT_EQ(shown, (std::vector<std::string>{"global g1", "global g2", "target s1", "target s2", "target s3"}));

    std::vector<std::string> deleted;
    gifts->OnGlobalGiftDeleted +=
        [&](bool success, const std::string& id) { deleted.push_back(id + (success ? " ok" : " failed")); };
    // The kind picks the service: a global gift is deleted through the global gift service, a
    // targeted one as an inbox message. The value 7 matches neither kind and must leave both lists
    // of deletes as they were.
    gifts->AcceptGift(GiftType::Global, "g1");
    gifts->AcceptGift(GiftType::Target, "s1");
    gifts->AcceptGift(static_cast<GiftType>(7), "x");
    EXPECT_EQ(globalGifts.Deleted, std::vector<std::string>{"g1"});
    ASSERT_EQ(inbox.Deletes.size(), 1U);
    EXPECT_EQ(inbox.Deletes.front().Ids, std::vector<std::string>{"s1"});
    // The service's answer is passed on with its gift id even when the delete failed, so a
    // listener can tell which gift is still there.
    globalGifts.DeleteCalls.front()(false, "g1");
    EXPECT_EQ(deleted, std::vector<std::string>{"g1 failed"});
}

} // namespace
} // namespace VT::MainMenu::Friend::Testing
