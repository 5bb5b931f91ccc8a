/*
 * Checks which warning the result of a sent invite leads to, how incoming friend requests become
 * activity items, and how the activity feed counts them in badges. The request tests raise events
 * of the fake friends controller and compare the added and removed strings that the fixture logs
 * from the request source. The feed test follows the same path further, from the source to the
 * feed presenter and its badge count. The unit is loaded while the services connection is
 * Checking, so a test chooses when it becomes Yes.
 */
#include "menu/friends/FriendRequests.h"
#include "menu/friends/test/FriendsTesting.h"
#include "menu/shell/MenuNotificationSystem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace VT::MainMenu::Friend::Testing {
namespace {

using Status = FriendInviteSentStatus;

TEST(FriendInviteSentStatusHelperTest, EachStatusHasItsWarningOrIsLoggedWithItsNameAndSource) {
    // The two sender limits share one text and the two recipient limits another. An empty key
    // means that there is no warning to show, which also holds for the number 42.
    const std::vector<std::pair<Status, std::string>> table = {
        {Status::OK, "UI_SOCIAL_FRIENDSEARCH_TXT_REQUESTSEND"},
        {Status::SENDER_WAITING_LIMIT_REACHED, "UI_SOCIAL_FRIENDS_NOTIFY_ADDFRIEND_FRIENDLIMIT"},
        {Status::SENDER_FRIEND_LIMIT_REACHED, "UI_SOCIAL_FRIENDS_NOTIFY_ADDFRIEND_FRIENDLIMIT"},
        {Status::RECIPIENT_WAITING_LIMIT_REACHED, "UI_SOCIAL_FRIENDS_NOTIFY_ADDFRIEND_UNABLELIMIT"},
        {Status::RECIPIENT_FRIEND_LIMIT_REACHED, "UI_SOCIAL_FRIENDS_NOTIFY_ADDFRIEND_UNABLELIMIT"},
        {Status::ALREADY_INVITED, "UI_SOCIAL_FRIENDS_NOTIFY_ADDFRIEND_ALREADYSENT"},
        {Status::RECIPIENT_PRIVATE, "UI_SOCIAL_FRIENDS_NOTIFY_ADDFRIEND_BLOCKED"},
        {Status::REQUEST_TO_YOURSELF, ""},
        {Status::ALREADY_FRIENDS, ""},
        {Status::WRONG_INVITE_CODE, ""},
        {Status::UNKNOWN, ""},
        {static_cast<Status>(42), ""},
    };
    for (const auto& [status, key] : table) {
        EXPECT_EQ(FriendInviteSentStatusHelper::WarningKey(status), key) << static_cast<int>(status);
    }
    // Opened after the table loop, so that what it holds comes from the two handler calls.
    Engine::LogCapture log;
    FriendInviteSentStatusHelper::HandleFriendInviteSentStatus(Status::ALREADY_FRIENDS, "SearchWindow");
    // Without a toast in the scene a warning is skipped silently.
    FriendInviteSentStatusHelper::HandleFriendInviteSentStatus(Status::OK, "SearchWindow");
    // The whole list is compared, so an error logged for the OK call would fail the test as well.
    EXPECT_EQ(log.Messages(Engine::LogLevel::Error),
              std::vector<std::string>{
                  "[FriendInviteSentStatusHelper] Unhandled status ALREADY_FRIENDS (from SearchWindow)"});
}

struct FriendRequestsTest : FriendsFixture {
    InviteFetchPresenter* source = nullptr;
    std::vector<std::string> events;

    Shell::MenuNotificationSystem* badges = nullptr;

    void SceneExtras() override {
        AddEnvironment();
        badges = Engine::CreateUIObject("Badges").AddComponent<Shell::MenuNotificationSystem>();
    }
    void SetUp() override {
        // Set before Load, so that the unit comes up on Checking and a later Yes is a real change
        // to react to.
        servicesConnection.StatusValue.Value(ConnectionStatus::Checking);
        inbox.QuickGifts.emplace();
        Load();
        source = Part<InviteFetchPresenter>();
        ASSERT_NE(source, nullptr);
        source->OnItemAdded() +=
            [this](const ActivityItem& item) { events.push_back("added " + item->Profile()->UserId); };
        source->OnItemsRemoved() += [this](const ActivityItems& items) {
            // Every id brings its own leading space, so an event without items reads as plain
            // "removed".
            std::string ids;
            for (const ActivityItem& item : items) {
                ids += " " + item->Profile()->UserId;
            }
            events.push_back("removed" + ids);
        };
    }
};

// Ids are compared ignoring case and the first spelling stays: "ann" after "Ann" raises no event
// and adds no item, whichever origin it came with.
TEST_F(FriendRequestsTest, ARequesterAnnouncedAgainInAnyLetterCaseGivesOneItem) {
    friends.InvitationAdded.Invoke(Player("Ann"), "push");
    friends.InvitationAdded.Invoke(Player("ann"), "reload");
    friends.InvitationAdded.Invoke(Player("bob"), "reload");
    EXPECT_EQ(events, (std::vector<std::string>{"added Ann", "added bob"}));
    ASSERT_EQ(source->GetItems().size(), 2U);
    EXPECT_EQ(source->GetItems()[0]->Type(), ActivityItemType::Invite);
    EXPECT_EQ(source->GetItems()[0]->Activity(), nullptr);
    EXPECT_EQ(source->GetItems()[0]->Gift(), nullptr);

    // A fetch hands back what is known at once and asks for a reload, whose answers come as events.
    ActivityItems handed;
    // Compared as a difference, because loading the unit may already have asked for the requests.
    const int reloads = friends.RequestCalls;
    source->Fetch([&](const ActivityItems& items) { handed = items; });
    EXPECT_EQ(handed.size(), 2U);
    EXPECT_EQ(friends.RequestCalls, reloads + 1);
}

TEST_F(FriendRequestsTest, AnAcceptedADeclinedOrALinkedRequestLeavesAndAnUnknownOneReportsNothingRemoved) {
    for (const char* id : {"a", "b", "c"}) {
        friends.InvitationAdded.Invoke(Player(id), "reload");
    }
    events.clear();
    // The id decides, not the two flags: all three combinations used here take the request away,
    // and "A" matches the item "a".
    friends.Accepted.Invoke("A", true, false);
    friends.Accepted.Invoke("b", false, false);
    friends.Accepted.Invoke("c", true, true);
    friends.InvitationRemoved.Invoke("nobody", "reload");
    // The unknown id still raises the event, with an empty list, so a listener must cope with a
    // removal of nothing.
    EXPECT_EQ(events, (std::vector<std::string>{"removed a", "removed b", "removed c", "removed"}));
    EXPECT_TRUE(source->GetItems().empty());
}

// Only the arrival at Yes reloads. No and Checking ask for nothing, Yes asks once, and setting Yes
// again is no change and asks no more.
TEST_F(FriendRequestsTest, TheRequestsReloadWhenTheServicesConnectionBecomesYes) {
    const int reloads = friends.RequestCalls;
    servicesConnection.StatusValue.Value(ConnectionStatus::No);
    servicesConnection.StatusValue.Value(ConnectionStatus::Checking);
    EXPECT_EQ(friends.RequestCalls, reloads) << "No to Checking";
    servicesConnection.StatusValue.Value(ConnectionStatus::Yes);
    EXPECT_EQ(friends.RequestCalls, reloads + 1) << "Checking to Yes";
    servicesConnection.StatusValue.Value(ConnectionStatus::Yes);
    EXPECT_EQ(friends.RequestCalls, reloads + 1);
}

TEST_F(FriendRequestsTest, TheFeedKeepsOneRequestBadgePerRequestAndARemovalRefetchesEverything) {
    auto* feed = Part<ActivityFeedPresenter>();
    friends.InvitationAdded.Invoke(Player("a"), "push");
    friends.InvitationAdded.Invoke(Player("b"), "push");
    EXPECT_EQ(feed->Items().size(), 2U) << "each added request rebuilds the feed";
    EXPECT_EQ(badges->Count(), 2U);
    feed->Fetch();
    EXPECT_EQ(badges->Count(), 0U) << "a new fetch starts from none";
    // The activities have nothing to add, so the two items and two badges that follow come from
    // the requests alone. The frames after the answer let the feed finish.
    activities.Answer(std::vector<ActivityModelPtr>{});
    Frames(2);
    EXPECT_FALSE(feed->IsFetching());
    EXPECT_EQ(feed->Items().size(), 2U);
    EXPECT_EQ(badges->Count(), 2U) << "and counts every request its sources return";
    friends.Accepted.Invoke("a", true, false);
    // The item goes at once, before the refetch that its removal started has been answered.
    EXPECT_EQ(feed->Items().size(), 1U);
    EXPECT_TRUE(feed->IsFetching()) << "a removal refetches everything";
    activities.Answer(std::vector<ActivityModelPtr>{});
    Frames(2);
    EXPECT_EQ(badges->Count(), 1U);
}

} // namespace
} // namespace VT::MainMenu::Friend::Testing
