/*
 * Takes quick gifts from the inbox listing to the gold counter, once through a row of the activity
 * feed and once through the collect-all button. The feed and the button each ask the inbox for
 * their own list, so two listings can be open at once and the helpers differ in which one they
 * answer. A claim first deletes the inbox message, then queues the grant, and the counter climbs
 * after the grant has settled. Tests advance frames between these steps because the feed fetches
 * and the rows bind over several frames.
 */
#include "menu/friends/QuickGifts.h"
#include "menu/friends/CollectAllButton.h"
#include "menu/friends/test/FriendsTesting.h"

#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "menu/cards/currency/CurrencyPanels.h"
#include "menu/cards/currency/CurrencyUnit.h"
#include "menu/services/GiftOperations.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace VT::MainMenu::Friend::Testing {
namespace {

// Noon on the day before the fixture's reset time, and recent enough by the server's clock for the
// gifts not to have expired.
DateTime GiftTime() {
    return DateTime(2026, 3, 10, 12, 0, 0, 0, DateTimeKind::Utc);
}

// Quick gifts of 10 gold; the player holds 100.
struct QuickGiftsTest : FriendsFixture {
    ActivityFeedPresenter* feed = nullptr;
    QuickGiftManagerModel* model = nullptr;
    QuickGiftFetchPresenter* source = nullptr;
    CollectAllButtonPresenter* collect = nullptr;

    void SceneExtras() override {
        AddEnvironment();
        AddCurrencyFlights(*canvas);
    }
    void SetUp() override {
        // The gift balance and the player's record are prepared before Load, so the parts find
        // them when they start.
        GiftBalance(10);
        record.FriendsGiftsResetTime = "2026-03-11T00:00:00.000Z";
        profile->UpdateFrom(record);
        Load();
        feed = Part<ActivityFeedPresenter>();
        model = Part<QuickGiftManagerModel>();
        source = Part<QuickGiftFetchPresenter>();
        collect = Part<CollectAllButtonPresenter>();
        ASSERT_TRUE(feed && model && source && collect);
        // The collect-all button's start lists the gifts once.
        ASSERT_EQ(inbox.QuickGiftCalls.size(), 1U);
    }
    // Each call makes a new message object, so two gifts with the same id are equal in content but
    // not the same pointer.
    static GiftMessage Gift(const std::string& id, const std::string& sender, DateTime postedAt) {
        auto gift = std::make_shared<Models::GiftMessageModel>();
        gift->Id = id;
        gift->SenderId = sender;
        gift->PostedAt = postedAt;
        gift->MessageType = DataContainers::InboxMessageType::QuickGift;
        return gift;
    }
    // A new fetch of the feed whose inbox lists the gifts and whose senders are those players.
    void FetchFeed(const GiftMessages& gifts, std::optional<ShortProfiles> senders) {
        // The collect-all button's listing may still be open, so the feed's own is recognised by
        // the count growing: with 1 open before, the loop waits for 2.
        const std::size_t listings = inbox.QuickGiftCalls.size();
        feed->Fetch();
        activities.Answer(std::vector<ActivityModelPtr>{});
        // Stops as soon as the listing appears; ten frames without one end in the assertion below.
        for (int frame = 0; frame < 10 && inbox.QuickGiftCalls.size() == listings; ++frame) {
            Frames(1);
        }
        ASSERT_GT(inbox.QuickGiftCalls.size(), listings) << "the feed did not come to its gifts";
        // The newest listing is the feed's. An older one stays at the front for ListGifts to
        // answer on the button's behalf.
        auto answer = std::move(inbox.QuickGiftCalls.back());
        inbox.QuickGiftCalls.pop_back();
        answer(true, gifts);
        Frames(1);
        // The senders are answered only if their profiles were requested; otherwise the argument
        // goes unused.
        if (!profiles.Calls.empty()) {
            profiles.Answer(std::move(senders));
        }
        Frames(2);
    }
    // Keeps the feed's order, so index 0 is the gift the feed shows first.
    ActivityItems GiftItems() const {
        ActivityItems gifts;
        for (const ActivityItem& item : feed->Items()) {
            if (item->Type() == ActivityItemType::Gift) {
                gifts.push_back(item);
            }
        }
        return gifts;
    }
    // The gold counter's texts until it stops changing.
    std::vector<std::string> CounterTexts() {
        // Takes a text only while the counter shows and only when it differs from the last one, so
        // a value that stays for many frames appears once. All 300 frames are run even after the
        // count has ended; without a counter the result is empty.
        std::vector<std::string> texts;
        FakeCoinsPanelView* counter = FakeCoinsPanelView::Instance();
        for (int frame = 0; frame < 300 && counter; ++frame) {
            Frames(1);
            const std::string text = counter->Text()->text();
            if (counter->IsShowing() && (texts.empty() || texts.back() != text)) {
                texts.push_back(text);
            }
        }
        return texts;
    }
    // Null when the list has no object for the row. The search includes inactive children.
    QuickGiftHandler* GiftRow(int index) const {
        Engine::GameObject* row = Part<ActivityScrollView>()->RowObject(index);
        return row ? row->GetComponentInChildren<QuickGiftHandler>(true) : nullptr;
    }
    // Requires an existing row, since nothing is checked on the way to the button; tests let a
    // frame pass after FetchFeed first.
    Engine::Button* ClaimButton(int index) const {
        return Part<ActivityScrollView>()
            ->RowObject(index)
            ->GetComponentInChildren<QuickGiftView>(true)
            ->_claimButton.Get();
    }
};

TEST_F(QuickGiftsTest, GiftsShowWithTheirSendersInAnyLetterCaseAndExpiredOrSenderlessOnesAreLeftOut) {
    // Of the four, "old" is three days and one tick old and so just expired, and "ghost" is
    // missing from the answered profiles. The two spellings of Alice must both find the one
    // profile.
    FetchFeed({Gift("g1", "Alice", GiftTime()), Gift("g2", "alice", GiftTime().AddMinutes(1)),
               Gift("old", "alice", serverClock.now.AddDays(-3) - TimeSpan(1)), Gift("g3", "ghost", GiftTime())},
              ShortProfiles{Player("alice")});
    // A single answer has served every profile request, the two spellings included.
    ASSERT_EQ(profiles.Calls.size(), 0U);
    const ActivityItems gifts = GiftItems();
    ASSERT_EQ(gifts.size(), 2U) << "two gifts of one sender, the expired and the senderless left out";
    EXPECT_EQ(gifts[0]->Gift()->Id, "g2") << "newest first";
    EXPECT_EQ(gifts[0]->Profile(), gifts[1]->Profile());
}

TEST_F(QuickGiftsTest, AClaimDeletesThenGrantsAndTheCounterClimbsInFiveSteps) {
    FetchFeed({Gift("g1", "alice", GiftTime())}, ShortProfiles{Player("alice")});
    Frames(1);
    QuickGiftHandler* row = GiftRow(0);
    ASSERT_NE(row, nullptr);
    Engine::Button* claim = ClaimButton(0);
    ASSERT_TRUE(claim->interactable());
    claim->onClick().Invoke();
    EXPECT_FALSE(claim->interactable());
    EXPECT_TRUE(GiftItems()[0]->Claimed());
    // Until the delete is answered no grant may be queued; a delete that fails then leaves nothing
    // to take back.
    ASSERT_EQ(inbox.Deletes.size(), 1U) << "the message goes first";
    EXPECT_TRUE(queue.Of<Requests::PlayerAcceptGift>().empty());
    inbox.AnswerDelete(true);
    ASSERT_EQ(queue.Of<Requests::PlayerAcceptGift>().size(), 1U);
    // Marks the grant as one for a friend's gift.
    EXPECT_TRUE(queue.Of<Requests::PlayerAcceptGift>()[0]->FriendGift);
    Settle();
    EXPECT_EQ(record.Monet, 110);
    // The gift of 10 is split into five steps of 2, from the 100 held before the claim to 110.
    EXPECT_EQ(CounterTexts(), (std::vector<std::string>{"100", "102", "104", "106", "108", "110"}));
    EXPECT_TRUE(GiftItems().empty()) << "the claimed gift leaves the feed";
    EXPECT_TRUE(feed->IsFetching()) << "which refetches everything";
}

TEST_F(QuickGiftsTest, AGiftThatExpiredWhileShownIsNotGrantedAndLeavesTheFeed) {
    FetchFeed({Gift("g1", "alice", serverClock.now.AddDays(-3))}, ShortProfiles{Player("alice")});
    Frames(1);
    ASSERT_EQ(GiftItems().size(), 1U) << "exactly three days old: not yet expired";
    // One tick more takes the gift past three days after it was shown, so expiry has to be checked
    // again at the click.
    serverClock.now = serverClock.now.Add(TimeSpan(1));
    Engine::Button* claim = ClaimButton(0);
    claim->onClick().Invoke();
    EXPECT_FALSE(claim->interactable());
    // No delete goes out for the expired gift; it is taken from the feed at once and a new fetch
    // starts.
    EXPECT_TRUE(inbox.Deletes.empty());
    EXPECT_TRUE(GiftItems().empty());
    EXPECT_TRUE(feed->IsFetching());
}

TEST_F(QuickGiftsTest, AFailedDeleteOrGrantGivesNothingAndKeepsTheButtonBlockedUntilTheNextFetch) {
    FetchFeed({Gift("g1", "alice", GiftTime()), Gift("g2", "alice", GiftTime())}, ShortProfiles{Player("alice")});
    Frames(1);
    ClaimButton(0)->onClick().Invoke();
    // The failed delete ends the claim: the gift stays listed but its button stays blocked,
    // because only a new fetch makes new items.
    inbox.AnswerDelete(false);
    EXPECT_TRUE(queue.Of<Requests::PlayerAcceptGift>().empty());
    EXPECT_EQ(GiftItems().size(), 2U);
    EXPECT_FALSE(ClaimButton(0)->interactable());
    // A refetch rebuilds the items: the claim button is free again.
    FetchFeed({Gift("g1", "alice", GiftTime()), Gift("g2", "alice", GiftTime())}, ShortProfiles{Player("alice")});
    Frames(1);
    // The new item starts unclaimed although it carries the id of the one whose claim failed.
    EXPECT_FALSE(GiftItems()[0]->Claimed());
    EXPECT_TRUE(ClaimButton(0)->interactable());
}

TEST_F(QuickGiftsTest, TheInternetComingBackRefetchesTheFeed) {
    int started = 0;
    // Counts the passes that start and not those that finish, as no answer is given in this test.
    feed->OnFetchStarted() += [&] { ++started; };
    // The status is already Yes, so setting it again is no return of the connection.
    internet.StatusValue.Value(ConnectionStatus::Yes);
    EXPECT_EQ(started, 0) << "Yes to Yes";
    internet.StatusValue.Value(ConnectionStatus::No);
    internet.StatusValue.Value(ConnectionStatus::Yes);
    EXPECT_EQ(started, 1);
    // Checking followed by Yes counts as a return just like No followed by Yes. The first pass is
    // still unanswered here, so the second one has to replace it.
    internet.StatusValue.Value(ConnectionStatus::Checking);
    internet.StatusValue.Value(ConnectionStatus::Yes);
    EXPECT_EQ(started, 2) << "the running pass gives way to a new one";
}

// The collect-all button over friends "a" (gifted today) and "b".
struct CollectAllTest : QuickGiftsTest {
    void SetUp() override {
        QuickGiftsTest::SetUp();
        friends.Friends = {Player("a"), Player("b")};
        Gifted({"a"});
    }
    // The friends gifted today, as the friends list's next refresh finds them.
    void Gifted(std::vector<std::string> ids) {
        // Set before the list event, so the refresh that the event starts already finds these ids
        // as gifted.
        SentGiftsTo(std::move(ids));
        friends.ListReceived.Invoke(friends.Friends);
        players.Answer(true,
                       {{"a", DataContainers::PlayerStatus::Online}, {"b", DataContainers::PlayerStatus::Online}});
    }
    bool Blocked() const { return !Part<CollectAllButtonView>()->_button.Get()->interactable(); }
    // Raises the click event directly, whatever the button's state, so tests check Blocked on its
    // own.
    void Press() { Part<CollectAllButtonView>()->_button.Get()->onClick().Invoke(); }
    void ListGifts(const GiftMessages& gifts) {
        // Takes the oldest listing, the one the button opened at its start in SetUp. It must still
        // be open, since the queue is not checked.
        auto answer = std::move(inbox.QuickGiftCalls.front());
        inbox.QuickGiftCalls.pop_front();
        answer(true, gifts);
    }
};

TEST_F(CollectAllTest, WithoutGiftsItSendsToTheUngiftedAndThenEndsItsExchange) {
    ListGifts({});
    EXPECT_FALSE(Blocked()) << "b has not been gifted";
    Press();
    EXPECT_TRUE(collect->Processing());
    const auto sends = queue.Of<Requests::PlayerSendFriendGiftsRequest>();
    ASSERT_EQ(sends.size(), 1U);
    // Only "b" receives a gift, because SetUp marked "a" as gifted today.
    EXPECT_EQ(sends[0]->Receivers, std::vector<std::string>{"b"});
    EXPECT_TRUE(Blocked()) << "blocked while sending, b being the one not gifted";
    // Answers the send; with no gifts listed, this alone ends the exchange.
    Finish(true);
    EXPECT_FALSE(collect->Processing());
    EXPECT_TRUE(inbox.Deletes.empty()) << "nothing to claim";
}

TEST_F(CollectAllTest, WithEveryFriendGiftedAndNoGiftsItIsBlockedUntilTheCooldownReset) {
    // Replaces the fixture's state, in which "b" was still open, so that neither sending nor
    // collecting is left to do.
    Gifted({"a", "b"});
    ListGifts({});
    EXPECT_TRUE(Blocked());
    // The reset makes both friends giftable again, which frees the button without a new listing of
    // gifts.
    Part<FriendGiftSender>()->OnGiftCooldownReseted().Invoke();
    EXPECT_FALSE(Blocked());
}

TEST_F(CollectAllTest, ItClaimsEveryGiftInOneRequestAndTheCounterClimbsToTheTotal) {
    Gifted({"a", "b"});
    ListGifts({Gift("g1", "a", GiftTime()), Gift("g2", "b", GiftTime()), Gift("g3", "b", GiftTime())});
    EXPECT_FALSE(Blocked()) << "gifts to collect, every friend gifted";
    // Set before the press, so the counter starts at 170 and not at the fixture's 100.
    record.Monet = 170;
    profile->UpdateFrom(record);
    Press();
    EXPECT_TRUE(queue.Of<Requests::PlayerSendFriendGiftsRequest>().empty()) << "nobody to send to";
    ASSERT_EQ(inbox.Deletes.size(), 1U);
    EXPECT_EQ(inbox.Deletes.front().Ids, (std::vector<std::string>{"g1", "g2", "g3"}));
    // The list is emptied before the delete is answered, so the same gifts cannot be collected a
    // second time meanwhile.
    EXPECT_TRUE(collect->Gifts().empty()) << "the claim's start takes them";
    inbox.AnswerDelete(true);
    const auto accepts = queue.Of<Requests::PlayerAcceptFriendsGifts>();
    ASSERT_EQ(accepts.size(), 1U);
    // One entry per gift and not per friend: "b" appears twice because g2 and g3 both came from
    // it.
    EXPECT_EQ(accepts[0]->SenderIds, (std::vector<std::string>{"a", "b", "b"}));
    Settle();
    EXPECT_EQ(record.Monet, 200);
    // Three gifts of 10 make 30, shown in five steps of 6: 170, 176 and so on up to 200.
    EXPECT_EQ(CounterTexts(), (std::vector<std::string>{"170", "176", "182", "188", "194", "200"}));
    EXPECT_FALSE(collect->Processing());
}

TEST_F(CollectAllTest, AGiftClaimedFromItsRowIsNoLongerCollectedAndACollectBlocksTheRowsOfItsGifts) {
    Gifted({"a", "b"});
    ListGifts({Gift("g1", "a", GiftTime()), Gift("g2", "b", GiftTime())});
    // The feed gets its own message objects with the ids the button already holds, so the two
    // lists cannot be matched by pointer.
    FetchFeed({Gift("g1", "a", GiftTime()), Gift("g2", "b", GiftTime())}, ShortProfiles{Player("a"), Player("b")});
    Frames(1);
    // Row 0 shows g1 or g2 (same time): claim it there.
    const std::string first = GiftItems()[0]->Gift()->Id;
    ClaimButton(0)->onClick().Invoke();
    ASSERT_EQ(collect->Gifts().size(), 1U);
    EXPECT_NE(collect->Gifts()[0]->Id, first);
    EXPECT_TRUE(ClaimButton(1)->interactable());
    Press();
    // The delete is unanswered, so this block comes from the start of the claim and not from its
    // result.
    EXPECT_FALSE(ClaimButton(1)->interactable()) << "the collect's claim blocks the other row too";
    EXPECT_TRUE(GiftItems()[1]->Claimed());
}

// A teardown may destroy the gift feed's object or the collect-all button's first; either way nothing dangles.
struct CollectAllTeardownTest : CollectAllTest, ::testing::WithParamInterface<bool> {};

// Makes no claim about the state afterwards: the test passes when both destructions and the frames
// after them run through.
TEST_P(CollectAllTeardownTest, TheFeedAndTheButtonMayBeDestroyedInEitherOrder) {
    const bool feedFirst = GetParam();
    // Both objects are looked up first, because model and collect cannot be used once their
    // objects are destroyed.
    Engine::GameObject* feedObject = &model->gameObject();
    Engine::GameObject* buttonObject = &collect->gameObject();
    ASSERT_NE(feedObject, buttonObject);
    // A frame apart, so that the first one's memory is given back before the second goes.
    Engine::Object::DestroyImmediate(feedFirst ? feedObject : buttonObject);
    Frames(1);
    Engine::Object::DestroyImmediate(feedFirst ? buttonObject : feedObject);
    Frames(1);
}

INSTANTIATE_TEST_SUITE_P(Orders, CollectAllTeardownTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& order) {
                             // Gives each order a readable test name; true destroys the feed
                             // first.
                             return order.param ? "FeedFirst" : "ButtonFirst";
                         });

TEST_F(QuickGiftsTest, WithoutAGiftBalanceAClaimDeletesNothing) {
    // Replaces the 10 gold balance that SetUp wrote with an empty list. The loaded resources and
    // the registry are then dropped, since either could still hold the old balance.
    Asset("DataContainers/Server/Currencies/GiftForFriend", "FriendGiftBalanceData", R"("Gifts": [])");
    Engine::Resources::UnloadAll();
    VT::Testing::SimulateSoftReset(&Engine::TypeOf<RegistryData>());
    // Calls the model directly with null callbacks, so no row or feed is needed. The missing
    // balance must be noticed before the message is deleted, or the gift would be lost.
    model->AcceptGift(Gift("g1", "alice", GiftTime()), nullptr, nullptr);
    EXPECT_TRUE(inbox.Deletes.empty());
    EXPECT_TRUE(log.Contains("[QuickGiftManagerModel] there is no friend gift balance: the gift stays in the inbox"));
}

} // namespace
} // namespace VT::MainMenu::Friend::Testing
