// The social window's activity tab on the running friend unit: friends' activities page by page and pushed, the
// quick gifts on top with their badges and the gold reminder's date, the expiry sweep, the profile feed, and the
// reloads on a friendship change, a returning connection and a friend's new privacy.
#include "menu/friends/ActivitiesTab.h"
#include "engine/ui/EventSystem.h"
#include "core/scene/ExtendedButton.h"
#include "menu/cards/currency/BuyCurrencyAnimation.h"
#include "menu/cards/currency/CurrencyUnit.h"
#include "menu/friends/FriendGifts.h"
#include "menu/friends/PlayerCollectGiftButton.h"
#include "menu/services/GiftOperations.h"
#include "menu/friends/test/FriendsTesting.h"
#include "menu/shell/MenuNotificationSystem.h"
#include "menu/shell/widgets/ScrollRectEx.h"
#include "profile/model/ProfileModel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace VT::MainMenu::Friend::Testing {
namespace {

using Models::FriendActivityType;
using Type = FriendActivityType;

// Runs the tab with two sharing friends, "pal" and "mate", and fake services that record requests
// until a test answers them. Answering an activity request takes it off its list, so an empty list
// later means nothing new was asked; gift and friend callbacks stay listed until the test clears
// them.
struct ActivitiesTabTest : FriendsFixture {
    ActivitiesTabView* tab = nullptr;
    FriendsActivityHandler* handler = nullptr;
    Shell::MenuNotificationSystem* badges = nullptr;

    void SceneExtras() override {
        AddEnvironment();
        Engine::GameObject::Create("Services").AddComponent<ServiceManager>();
        badges = Engine::CreateUIObject("Badges").AddComponent<Shell::MenuNotificationSystem>();
    }
    void SetUp() override {
        FriendsActivityHandler::ResetOlderGoldDate();
        friends.Friends = {Player("pal"), Player("mate")};
        Load();
        tab = Part<ActivitiesTabView>();
        handler = Part<FriendsActivityHandler>();
        ASSERT_TRUE(tab && handler);
        Frames(2);
        // Start-up makes requests of its own. Dropping them here lets the tests expect exact call
        // counts and take the front callback as the one they caused.
        friends.FriendsCalls.clear();
        activities.Calls.clear();
        inbox.QuickGiftCalls.clear();
    }
    // The day is read from the server clock at each call, so once a test moves the clock the same
    // hour can mean a different day.
    DateTime At(int hour) const { return serverClock.now.Date().Add(TimeSpan::FromHours(hour)); }
    static IInboxService::GiftMessages::value_type Gift(const std::string& id, const std::string& sender,
                                                        DateTime postedAt) {
        auto gift = std::make_shared<Models::GiftMessageModel>();
        gift->Id = id;
        gift->SenderId = sender;
        gift->PostedAt = postedAt;
        return gift;
    }
    // "user type", gift rows as "user gift id".
    std::vector<std::string> Rows() const {
        std::vector<std::string> out;
        for (const InfinityShortProfileData& row : tab->InfinityScrollData) {
            const ActivityRecord& activity = *row.ActivityView;
            out.push_back(row.Profile->UserId + (IsGiftRow(row) ? " gift " + activity.MessageId()
                                                                : " " + std::to_string(static_cast<int>(activity.GetType()))));
        }
        return out;
    }
    // Position 0 is the bottom of the scroll. The end of the drag is invoked directly, without
    // simulated pointer input, and the two frames let the handler's reaction run.
    void DragToBottom() {
        auto* scroll = static_cast<ScrollRectEx*>(handler->_infinityScrollRect.Get());
        scroll->setVerticalNormalizedPosition(0.0F);
        Engine::PointerEventData drag;
        scroll->EndDrag.Invoke(drag);
        Frames(2);
    }
};

// The six received activities all count as downloaded, but three give rows: the stranger is no
// friend, and SentHelp and BecameOnline are not listed. The numbers in the rows are activity
// types, so 4, 8 and 3 stand for the ones posted at 10, 9 and 8 o'clock.
TEST_F(ActivitiesTabTest, ListsFriendsActivitiesNewestFirstUnderTheGiftsWithABadgeEachAndLowersTheGoldDate) {
    tab->Init();
    ASSERT_EQ(activities.Calls.size(), 1U);
    EXPECT_EQ(activities.Calls[0].Count, 50);
    EXPECT_EQ(activities.Calls[0].Skip, 0);
    EXPECT_EQ(activities.Calls[0].Player, "");
    EXPECT_TRUE(tab->_loadingSpinner->activeSelf());
    activities.Answer(std::vector<ActivityModelPtr>{
        Activity("pal", Type::ReachedMaxLevel, At(8)), Activity("stranger", Type::ReachedMaxLevel, At(11)),
        Activity("pal", Type::LegendaryCardOpen, At(10), {{"cardId", "\"c1\""}}),
        Activity("mate", Type::SentHelp, At(11)), Activity("mate", Type::BecameOnline, At(11)),
        Activity("pal", Type::ReachedNewLeague, At(9), {{"leagueId", "4"}, {"leagueStageId", "0"}})});
    EXPECT_EQ(handler->DownloadedItemsCount(), 6);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"pal 4", "pal 8", "pal 3"}));

    ASSERT_EQ(inbox.QuickGiftCalls.size(), 1U);
    // One tick past the three days a gift lives, so the gift posted then must give no row and no
    // badge.
    const DateTime expiredAt = serverClock.now.AddDays(-3) - TimeSpan(1);
    inbox.QuickGiftCalls.front()(true, {Gift("g1", "mate", At(7)), Gift("g2", "ghost", At(11)),
                                        Gift("old", "mate", expiredAt), Gift("g3", "mate", At(6))});
    inbox.QuickGiftCalls.clear();
    ASSERT_EQ(profiles.Calls.size(), 1U);
    // A sender is asked for once, although "mate" sent two live gifts. The answer leaves "ghost"
    // out, so g2 gets no row and the badges count g1 and g3.
    EXPECT_EQ(profiles.Calls[0].Ids, (std::vector<std::string>{"mate", "ghost"}));
    EXPECT_TRUE(tab->_loadingSpinner->activeSelf());
    profiles.Answer(ShortProfiles{Player("mate")});
    EXPECT_FALSE(tab->_loadingSpinner->activeSelf());
    EXPECT_EQ(Rows(), (std::vector<std::string>{"mate gift g1", "mate gift g3", "pal 4", "pal 8", "pal 3"}));
    EXPECT_EQ(badges->Count(), 2U);
    // The ghost's gift shows nothing but still calls for the reminder.
    EXPECT_EQ(FriendsActivityHandler::OlderGoldDate(), serverClock.now.AddDays(3));

    // The sweep after a minute takes the gift that has expired by then, with one badge.
    serverClock.now = At(6).AddDays(3) + TimeSpan(1);
    // The clock now stands one tick past the expiry of g3, posted at 6, while g1, posted at 7, has
    // almost an hour left. After 59 seconds the sweep is not yet due, so the expired gift keeps
    // its badge until the next wait crosses the minute.
    Seconds(59);
    EXPECT_EQ(badges->Count(), 2U);
    Seconds(1.5);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"mate gift g1", "pal 4", "pal 8", "pal 3"}));
    EXPECT_EQ(badges->Count(), 1U);
}

TEST_F(ActivitiesTabTest, AQuickGiftWithoutARowStillLowersTheGoldDateAndAFailedListingOnlyStopsLoading) {
    tab->Init();
    activities.Answer(std::vector<ActivityModelPtr>{});
    inbox.QuickGiftCalls.front()(false, {});
    inbox.QuickGiftCalls.clear();
    EXPECT_FALSE(tab->_loadingSpinner->activeSelf());
    EXPECT_EQ(FriendsActivityHandler::OlderGoldDate(), DateTime::MaxValue());

    handler->RebuildViewFromScratch();
    activities.Answer(std::vector<ActivityModelPtr>{});
    ASSERT_EQ(inbox.QuickGiftCalls.size(), 1U) << "a rebuild asks for the gifts again";
    // The sender is missing from the profile answer, so the gift makes neither row nor badge, yet
    // the date still moves to three days from now. The date depends on the listing, not on what
    // can be shown.
    inbox.QuickGiftCalls.front()(true, {Gift("g1", "ghost", At(11))});
    profiles.Answer(ShortProfiles{Player("mate")});
    EXPECT_TRUE(tab->InfinityScrollData.empty());
    EXPECT_EQ(badges->Count(), 0U);
    EXPECT_EQ(FriendsActivityHandler::OlderGoldDate(), serverClock.now.AddDays(3));
}

TEST_F(ActivitiesTabTest, AProfileFeedListsOneFriendWithoutGiftsAndIgnoresOtherPushes) {
    // A badge is present before the profile feed opens, so the zero below proves that Init removed
    // it rather than that there was none.
    badges->Add(Shell::MenuNotificationKey::SOCIAL_FRIENDSGIFT, Shell::MenuNotificationType::Regular, {}, false);
    auto filter = std::make_shared<ProfileModel>();
    filter->UserId = "pal";
    tab->Init(filter);
    EXPECT_EQ(badges->Count(), 0U);
    EXPECT_FALSE(handler->ShowsSentHelp());
    ASSERT_EQ(activities.Calls.size(), 1U);
    EXPECT_EQ(activities.Calls[0].Player, "pal");
    EXPECT_TRUE(inbox.QuickGiftCalls.empty());
    EXPECT_FALSE(tab->_loadingSpinner->activeSelf());
    activities.Answer(std::vector<ActivityModelPtr>{Activity("pal", Type::ReachedMaxLevel, At(8))});

    // The count is checked along with the rows because it becomes the next page's offset: a push
    // for another player must not raise it, while one for the filtered player does.
    activities.Pushes.Invoke(*Activity("mate", Type::ReachedMaxLevel, At(11)));
    EXPECT_EQ(handler->DownloadedItemsCount(), 1);
    activities.Pushes.Invoke(*Activity("pal", Type::EnteredGlobalTop10, At(11)));
    EXPECT_EQ(handler->DownloadedItemsCount(), 2);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"pal 11", "pal 3"}));

    // Going back to the full feed keeps it without gifts.
    tab->Init(nullptr);
    EXPECT_FALSE(handler->ShowsSentHelp());
    EXPECT_TRUE(inbox.QuickGiftCalls.empty());
}

TEST_F(ActivitiesTabTest, AFailedPageIsAskedAgainAfterTheDelayAndABottomDragAsksForTheNextPage) {
    auto filter = std::make_shared<ProfileModel>();
    filter->UserId = "pal";
    tab->Init(filter);
    activities.Answer(std::nullopt);
    // The two waits bracket the retry delay: nothing after 4.9 seconds, one request by 5.1.
    Seconds(4.9);
    EXPECT_TRUE(activities.Calls.empty());
    Seconds(0.2);
    ASSERT_EQ(activities.Calls.size(), 1U);
    activities.Answer(std::vector<ActivityModelPtr>{Activity("pal", Type::ReachedMaxLevel, At(8)),
                                                    Activity("pal", Type::EnteredGlobalTop1, At(9))});

    // A next page is a two-step pass: the drag fetches the friends, and the activities are
    // requested after that succeeds. A second drag in between must add nothing, or the same page
    // would be asked for twice.
    DragToBottom();
    ASSERT_EQ(friends.FriendsCalls.size(), 1U);
    EXPECT_TRUE(activities.Calls.empty()) << "the friends are fetched first";
    DragToBottom();
    EXPECT_EQ(friends.FriendsCalls.size(), 1U) << "one next page at a time";
    friends.FriendsCalls.front()(true, 2, 0, nullptr);
    friends.FriendsCalls.clear();
    Frames(2);
    ASSERT_EQ(activities.Calls.size(), 1U);
    EXPECT_EQ(activities.Calls[0].Skip, 2);
    activities.Answer(std::vector<ActivityModelPtr>{});

    // A failed friends fetch loads nothing; the next drag tries again.
    DragToBottom();
    friends.FriendsCalls.front()(false, -1, -1, nullptr);
    friends.FriendsCalls.clear();
    Frames(2);
    EXPECT_TRUE(activities.Calls.empty());

    // A friend who stopped sharing since the rows were added makes the drag rebuild the list.
    friends.Friends[0]->AllowsFriendsSeeActivity = false;
    DragToBottom();
    friends.FriendsCalls.front()(true, 2, 0, nullptr);
    friends.FriendsCalls.clear();
    Frames(2);
    ASSERT_EQ(activities.Calls.size(), 1U);
    // The offset is 0 instead of 2 because the list is built anew; the old rows are gone before
    // the answer comes.
    EXPECT_EQ(activities.Calls[0].Skip, 0);
    EXPECT_TRUE(tab->InfinityScrollData.empty());
}

TEST_F(ActivitiesTabTest, RebuildsWhenTheInternetReturnsOrAFriendshipChanges) {
    tab->Init();
    activities.Answer(std::vector<ActivityModelPtr>{Activity("pal", Type::ReachedMaxLevel, At(8))});
    inbox.QuickGiftCalls.clear();
    ASSERT_EQ(tab->InfinityScrollData.size(), 1U);
    struct Step {
        const char* Name;
        std::function<void()> Do;
        bool Rebuilds;
    };
    // The steps run in order, each from the state the last one left. That is how both ways back to
    // Yes, from No and from Checking, get covered, while leaving Yes must not rebuild.
    const std::vector<Step> steps = {
        {"the connection drops", [&] { internet.StatusValue.Value(ConnectionStatus::No); }, false},
        {"it comes back", [&] { internet.StatusValue.Value(ConnectionStatus::Yes); }, true},
        {"it is checked", [&] { internet.StatusValue.Value(ConnectionStatus::Checking); }, false},
        {"it comes back from checking", [&] { internet.StatusValue.Value(ConnectionStatus::Yes); }, true},
        {"a friend is added", [&] { friends.Added.Invoke(Player("new")); }, true},
        {"a friend is removed", [&] { friends.Removed.Invoke(Player("mate"), WhoBrokeFriendship::ByThem); }, true},
    };
    // The friends window's own feed asks the same stand-in at its own page size.
    handler->_fetchSize = 7;
    // Drops the other feed's requests from the list as well as counting, so the tab's own request
    // is the one left for Answer further down.
    const auto ownCalls = [&] {
        std::erase_if(activities.Calls, [](const FakeActivityService::Call& call) { return call.Count != 7; });
        return activities.Calls.size();
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.Name);
        activities.Calls.clear();
        step.Do();
        Frames(1);
        EXPECT_EQ(ownCalls(), step.Rebuilds ? 1U : 0U);
        // A rebuild empties the rows at once and they stay empty until the answer; without a
        // rebuild the row from the previous step must survive.
        EXPECT_EQ(tab->InfinityScrollData.empty(), step.Rebuilds);
        if (step.Rebuilds) {
            activities.Answer(std::vector<ActivityModelPtr>{Activity("pal", Type::ReachedMaxLevel, At(8))});
            inbox.QuickGiftCalls.clear();
        }
    }
}

// One placeholder stands for a friends list reported empty, the other for a list that is
// unreported or has friends in it. The choice follows the last report and is applied by
// SetLoadingView(false); while loading, the one for an empty list stays hidden.
TEST_F(ActivitiesTabTest, TheNoFriendsPlaceholderShowsOnceAnEmptyFriendsListWasReported) {
    tab->SetLoadingView(false);
    EXPECT_TRUE(tab->_noFriendsPlaceholder->activeSelf()) << "no list reported yet";
    EXPECT_FALSE(tab->_realNoFriendsPlaceHolder->activeSelf());
    friends.ListReceived.Invoke(ShortProfiles{});
    tab->SetLoadingView(true);
    EXPECT_FALSE(tab->_realNoFriendsPlaceHolder->activeSelf());
    tab->SetLoadingView(false);
    EXPECT_TRUE(tab->_realNoFriendsPlaceHolder->activeSelf());
    EXPECT_FALSE(tab->_noFriendsPlaceholder->activeSelf());
    friends.ListReceived.Invoke(ShortProfiles{Player("pal")});
    tab->SetLoadingView(false);
    EXPECT_FALSE(tab->_realNoFriendsPlaceHolder->activeSelf());
    EXPECT_TRUE(tab->_noFriendsPlaceholder->activeSelf());
}

// A gift row's collect button, after a feed of one activity under the listed gifts.
struct CollectGiftTest : ActivitiesTabTest {
    void SceneExtras() override {
        ActivitiesTabTest::SceneExtras();
        AddCurrencyFlights(*canvas);
    }
    void SetUp() override {
        // Set before the base SetUp loads the scene, so the gift is worth 25 from the start.
        GiftBalance(25);
        ActivitiesTabTest::SetUp();
        tab->Init();
        activities.Answer(std::vector<ActivityModelPtr>{Activity("pal", Type::ReachedMaxLevel, At(8))});
        inbox.QuickGiftCalls.front()(true, {Gift("g1", "mate", At(11)), Gift("g2", "mate", At(10))});
        inbox.QuickGiftCalls.clear();
        profiles.Answer(ShortProfiles{Player("mate")});
        ASSERT_EQ(Rows(), (std::vector<std::string>{"mate gift g1", "mate gift g2", "pal 3"}));
        Frames(1);
    }
    // Rows are addressed by position and the row needs a live object, since it is dereferenced.
    // After a row is removed the same index can give another gift's button.
    ExtendedButton& Collect(int row) const {
        Engine::GameObject* object = tab->_infinityShortProfileScrollView->RowObject(row);
        return *object->GetComponent<PlayerCollectGiftButton>()->_collectGiftButton;
    }
};

TEST_F(CollectGiftTest, DeletesTheGiftThenGrantsItsGoldAndRemovesItsRowWithOneBadge) {
    EXPECT_TRUE(Collect(0).gameObject().activeSelf());
    EXPECT_FALSE(Collect(2).gameObject().activeSelf()) << "an activity row has no collect button";
    std::vector<int> counts;
    BuyCurrencyAnimation::Instance()->CoinFlyEnded += [&counts](int count, int) { counts.push_back(count); };
    Collect(0).onClick().Invoke();
    // Blocked while the request runs, so a second click cannot claim the same gift again.
    EXPECT_FALSE(Collect(0).interactable());
    ASSERT_EQ(inbox.Deletes.size(), 1U);
    EXPECT_EQ(inbox.Deletes[0].Ids, std::vector<std::string>{"g1"});
    // Deleting before granting means that a gift whose message could not be removed is not paid
    // out.
    EXPECT_TRUE(queue.Of<Requests::PlayerAcceptGift>().empty()) << "the message goes first";
    // The row shows another record before the answer: the clicked gift is still granted.
    tab->RemoveFriendView([](const InfinityShortProfileData& row) { return !IsGiftRow(row); });
    inbox.AnswerDelete(true);
    ASSERT_EQ(queue.Of<Requests::PlayerAcceptGift>().size(), 1U);
    Settle();
    EXPECT_EQ(record.Monet, 125);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"mate gift g2"}));
    EXPECT_EQ(badges->Count(), 1U);
    // A balance of 100 and a gift of 25 over five coins makes steps of 5, so the landings report
    // 105 up to 125; the wait is long enough for the last coin.
    Seconds(6.0);
    EXPECT_EQ(counts, (std::vector<int>{105, 110, 115, 120, 125})) << "five coins, each a fifth of the gift";
}

TEST_F(CollectGiftTest, AFailedDeleteOrGrantGivesTheButtonBackAndAnExpiredGiftOnlyLosesItsRow) {
    Settle(); // the start-up's own operations, so the grant is the one pending
    Collect(1).onClick().Invoke();
    inbox.AnswerDelete(false);
    EXPECT_TRUE(Collect(1).interactable());
    EXPECT_TRUE(queue.Of<Requests::PlayerAcceptGift>().empty());
    EXPECT_EQ(Rows().size(), 3U);

    Collect(1).onClick().Invoke();
    inbox.AnswerDelete(true);
    EXPECT_FALSE(Collect(1).interactable());
    Finish(false);
    EXPECT_TRUE(Collect(1).interactable()) << "a failed grant gives the button back";
    EXPECT_EQ(profile->Monet().Value(), 100);
    EXPECT_EQ(Rows().size(), 3U);

    // One tick past three days after g2 was posted at 10; g1, posted at 11, is still valid. The
    // click itself notices the expiry, so no delete is requested and the row goes along with its
    // badge.
    serverClock.now = At(10).AddDays(3) + TimeSpan(1);
    Collect(1).onClick().Invoke();
    EXPECT_TRUE(inbox.Deletes.empty());
    EXPECT_EQ(Rows(), (std::vector<std::string>{"mate gift g1", "pal 3"}));
    EXPECT_EQ(badges->Count(), 1U);
}

TEST(ActivityViewTest, ReadsEachTypesDataWithItsDefaults) {
    const DateTime at(2026, 3, 10, 9, 0, 0, 0, DateTimeKind::Utc);
    // Values are JSON fragments, so texts carry their own quotes while numbers do not.
    const ActivityRecord facebook(*Activity("p", Type::FacebookLinked, at, {{"playerName", "\"Ann\""}, {"avatarId", "7"}}));
    EXPECT_EQ(facebook.FacebookName(), "Ann");
    EXPECT_EQ(facebook.AvatarId(), 7);
    EXPECT_EQ(facebook.CreatedAt(), at);
    EXPECT_EQ(facebook.UserId(), "p");
    // A missing key gives "-1" or -1 for a type that uses it. A type that does not use it, checked
    // further down, leaves "" or 0, so the two cases can be told apart.
    const ActivityRecord bare(*Activity("p", Type::FacebookLinked, at));
    EXPECT_EQ(bare.FacebookName(), "-1");
    EXPECT_EQ(bare.AvatarId(), -1);
    for (Type type : {Type::CardMaxUpgrade, Type::LegendaryCardOpen, Type::DealtMostDamage}) {
        EXPECT_EQ(ActivityRecord(*Activity("p", type, at)).CardId(), "-1");
        EXPECT_EQ(ActivityRecord(*Activity("p", type, at, {{"cardId", "\"c\""}})).CardId(), "c");
    }
    const ActivityRecord league(*Activity("p", Type::ReachedNewLeague, at));
    EXPECT_EQ(league.LeagueId(), -1);
    EXPECT_EQ(league.LeagueStageId(), -1);
    // Another type reads nothing of the data.
    const ActivityRecord level(*Activity("p", Type::ReachedMaxLevel, at, {{"cardId", "\"c\""}, {"leagueId", "4"}}));
    EXPECT_EQ(level.CardId(), "");
    EXPECT_EQ(level.LeagueId(), 0);
    EXPECT_EQ(level.MessageId(), "");

    const ActivityRecord plain(Type::BecameOnline, "p");
    EXPECT_EQ(plain.MessageId(), "1");
    EXPECT_EQ(plain.CreatedAt(), DateTime());
    Models::GiftMessageModel gift;
    gift.Id = "m";
    gift.SenderId = "s";
    gift.PostedAt = at;
    const ActivityRecord received(gift);
    EXPECT_EQ(received.GetType(), Type::SentHelp);
    EXPECT_EQ(received.UserId(), "s");
    EXPECT_EQ(received.MessageId(), "m");
    EXPECT_EQ(received.CreatedAt(), at);
    // The tray pop-up uses this form for an accepted gift: SentHelp without an inbox message id.
    const ActivityRecord global = ActivityRecord::FromGlobalGift("g");
    EXPECT_EQ(global.GetType(), Type::SentHelp);
    EXPECT_EQ(global.MessageId(), "");
}

} // namespace
} // namespace VT::MainMenu::Friend::Testing
