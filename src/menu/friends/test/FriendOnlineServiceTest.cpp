/*
 * Checks how the friend list service merges game friends, Facebook friends and pushed changes into
 * one list of records, and in which order it reports them. The fixture takes the service from the
 * loaded unit and logs its fetch, added and removed events as strings, so tests compare whole
 * sequences. Announced friends go through two steps: a fake controller event names them, which
 * makes the service ask for their statuses, and they are merged once players.Answer supplies
 * these. The last test uses the record type alone, without a service.
 */
#include "menu/friends/FriendOnlineService.h"
#include "menu/friends/test/FriendsTesting.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace VT::MainMenu::Friend::Testing {
namespace {

using DataContainers::PlayerStatus;

struct FriendOnlineServiceTest : FriendsFixture {
    // Belongs to the loaded unit and is null until SetUp has looked it up.
    FriendOnlineService* service = nullptr;
    // Every event the service raises, in order, with what it carried.
    std::vector<std::string> events;

    void SetUp() override {
        Load();
        service = Part<FriendOnlineService>();
        ASSERT_NE(service, nullptr) << "the unit makes the service";
        // Subscribed before a test acts, so the log holds everything from the first refresh on;
        // tests that care about a later step clear it first.
        service->OnFetchComplete() += [this](bool success) { events.push_back(success ? "done" : "failed"); };
        service->OnFriendsAdded() += [this](const FriendFetched& added) { events.push_back("added " + Ids(added)); };
        service->OnFriendsRemoved() +=
            [this](const FriendFetched& removed) { events.push_back("removed " + Ids(removed)); };
    }
    // The brackets keep an empty list visible as "[]". A length above 1 means an id already
    // follows the opening bracket, so the first id gets no comma: "[a,b]".
    static std::string Ids(const FriendFetched& records) {
        std::string ids = "[";
        for (const auto& record : records) {
            ids += (ids.size() > 1 ? "," : "") + record->Profile()->UserId;
        }
        return ids + "]";
    }
    std::string Listed() const { return Ids(service->Data()); }
    // Hands out the shared record itself, so comparing two results tells whether the service kept
    // the object or made a new one. Null for a player who is not listed.
    std::shared_ptr<IFriendItemData> Record(const std::string& id) const {
        for (const auto& record : service->Data()) {
            if (record->Profile()->UserId == id) {
                return record;
            }
        }
        return nullptr;
    }
    // The friends controller reports its game friends; the statuses are answered with `statuses`.
    void GameFriends(const ShortProfiles& list, const IPlayerService::StatusMap& statuses, bool success = true) {
        // The controller's own list is set before the event because the service goes by it again
        // when the statuses arrive; a friend missing from it by then is left out.
        friends.Friends = list;
        friends.ListReceived.Invoke(list);
        players.Answer(success, statuses);
    }
};

TEST_F(FriendOnlineServiceTest, GameThenFacebookFriendsMergeByUserIdWithTheGameProfileKept) {
    const ShortProfile a = Player("a");
    const ShortProfile b = Player("b");
    // "a" has a rank and no gift, "b" a gift and no rank, so values that landed on the wrong
    // record would show.
    top.Ranks = {{"a", 4}};
    SentGiftsTo({"b"});
    GameFriends({a, b}, {{"a", PlayerStatus::Online}, {"b", PlayerStatus::PlayingTeam}});
    EXPECT_EQ(Listed(), "[a,b]");
    EXPECT_EQ(events, (std::vector<std::string>{"added [a,b]", "removed []", "done"}));
    EXPECT_EQ(Record("a")->Status().Value(), PlayerStatus::Online);
    EXPECT_EQ(Record("a")->TopRank().Value(), 4);
    EXPECT_FALSE(Record("a")->GiftSent());
    EXPECT_EQ(Record("b")->TopRank().Value(), -1) << "no rank";
    EXPECT_TRUE(Record("b")->GiftSent());

    // "b" also plays as a Facebook friend; "c" is one only.
    const std::shared_ptr<IFriendItemData> kept = Record("b");
    // The profile for "b" comes from a separate Player call, so the comparison with the first one
    // below can tell which of the two the record kept.
    friends.Facebook = {{{"fb-b", "Bea"}, Player("b")}, {{"fb-c", "Cy"}, Player("c")}};
    events.clear();
    friends.FacebookReceived.Invoke();
    ASSERT_EQ(players.Calls.size(), 1U);
    EXPECT_EQ(players.Calls.front().Ids, (std::vector<std::string>{"b", "c"}));
    // The answer has no entry for "b", who must stay listed all the same: a missing status does
    // not remove a friend.
    players.Answer(true, {{"c", PlayerStatus::Searching}});
    EXPECT_EQ(Listed(), "[a,b,c]") << "listed once each, game friends first";
    EXPECT_EQ(Record("b"), kept) << "the record lives on";
    EXPECT_EQ(Record("b")->Profile(), b) << "with the game profile";
    // The identity is optional, so its presence is asserted before the next line reads the name.
    ASSERT_TRUE(Record("b")->FacebookData().Value().has_value());
    EXPECT_EQ(Record("b")->FacebookData().Value()->Name, "Bea");
    EXPECT_EQ(Record("c")->Status().Value(), PlayerStatus::Searching);
    EXPECT_EQ(events, (std::vector<std::string>{"added [c]", "removed []", "done"}));

    // Nobody joined or left: both diffs still come, empty, before the completion.
    events.clear();
    // This list does not name "c", yet "c" is not reported as removed: a friend known through
    // Facebook outlives a refresh of the game friends.
    GameFriends({a, b}, {{"a", PlayerStatus::Offline}});
    EXPECT_EQ(Record("a")->Status().Value(), PlayerStatus::Offline);
    EXPECT_EQ(events, (std::vector<std::string>{"added []", "removed []", "done"}));
}

TEST_F(FriendOnlineServiceTest, AFacebookOnlyFriendIsOfflineWithoutRankUntilAFacebookStatusAnswerHasIt) {
    friends.Facebook = {{{"fb-c", "Cy"}, Player("c")}};
    friends.FacebookReceived.Invoke();
    // An empty but successful answer still adds "c", with Offline and rank -1 standing for what is
    // not known.
    players.Answer(true, {});
    ASSERT_NE(Record("c"), nullptr);
    EXPECT_EQ(Record("c")->Status().Value(), PlayerStatus::Offline);
    EXPECT_EQ(Record("c")->TopRank().Value(), -1);
    // The game friends' refresh asks for their own statuses only.
    friends.Friends = {Player("a")};
    friends.ListReceived.Invoke(friends.Friends);
    EXPECT_EQ(players.Calls.front().Ids, std::vector<std::string>{"a"});
    players.Answer(true, {{"a", PlayerStatus::Online}});
    // Nobody asked about "c" in this refresh, so the earlier status stands.
    EXPECT_EQ(Record("c")->Status().Value(), PlayerStatus::Offline);
    friends.FacebookReceived.Invoke();
    players.Answer(true, {{"c", PlayerStatus::Online}});
    EXPECT_EQ(Record("c")->Status().Value(), PlayerStatus::Online);
    // "c" joined first, through Facebook, and the game friend goes behind: the order follows
    // arrival, not the source.
    EXPECT_EQ(Listed(), "[c,a]") << "the list grows at its end";
}

// The handlers read the service while it raises its events, which makes the steps of one refresh
// visible. When the added event comes, "c" is in and "a" is still listed; by the removed event "a"
// is gone.
TEST_F(FriendOnlineServiceTest, EachRefreshRaisesItsDiffsAfterTheRecordsAreUpdated) {
    GameFriends({Player("a"), Player("b")}, {{"a", PlayerStatus::Offline}, {"b", PlayerStatus::Offline}});
    std::vector<std::string> seen;
    // Added after the first refresh, so that "seen" records the second one alone.
    service->OnFriendsAdded() += [&](const FriendFetched&) {
        seen.push_back(Listed() + " " + std::to_string(static_cast<int>(Record("b")->Status().Value())) + " " +
                       std::to_string(Record("b")->TopRank().Value()) + (Record("b")->GiftSent() ? " sent" : ""));
    };
    service->OnFriendsRemoved() += [&](const FriendFetched&) { seen.push_back(Listed()); };
    // 0 is a real rank and must come through as such; a player without one reads -1.
    top.Ranks = {{"b", 0}};
    SentGiftsTo({"b"});
    events.clear();
    // "a" left; "c" joined.
    GameFriends({Player("b"), Player("c")}, {{"b", PlayerStatus::PlayingFFA}, {"c", PlayerStatus::Online}});
    EXPECT_EQ(events, (std::vector<std::string>{"added [c]", "removed [a]", "done"}));
    // In "[a,b,c] 5 0 sent" the 5 is the number of PlayingFFA and the 0 is the rank, so status,
    // rank and gift mark of "b" were all written before the event.
    EXPECT_EQ(seen, (std::vector<std::string>{"[a,b,c] 5 0 sent", "[b,c]"}))
        << "the new list is in place, updated, before each event";
}

TEST_F(FriendOnlineServiceTest, FailedAnswersChangeNothing) {
    GameFriends({Player("a")}, {{"a", PlayerStatus::Online}});
    events.clear();
    // "b" is new in this list, so a merge in spite of the failure would show as "[a,b]".
    GameFriends({Player("a"), Player("b")}, {}, false);
    EXPECT_EQ(Listed(), "[a]");
    EXPECT_TRUE(events.empty()) << "no diff and no completion from a failed status answer";

    // An empty friend list answer asks nothing.
    friends.ListReceived.Invoke({});
    EXPECT_TRUE(players.Calls.empty());

    // The id answer reports on its own, with its flag.
    service->Fetch();
    EXPECT_TRUE(service->IsFetching() == false) << "a player who did not sign in with Facebook waits for nothing";
    ASSERT_EQ(friends.FriendsCalls.size(), 1U);
    EXPECT_EQ(friends.FacebookCalls, 0);
    // The callback's flag goes straight to the completion event: "failed" is raised, with no diffs
    // before it and the list untouched.
    friends.FriendsCalls.front()(false, -1, -1, nullptr);
    EXPECT_EQ(events, (std::vector<std::string>{"failed"}));
    EXPECT_EQ(Listed(), "[a]");

    // Eligibility adds a Facebook request to the fetch and makes IsFetching true. The id answer
    // alone ends that state; the Facebook request is never answered here.
    friends.Eligible = true;
    service->Fetch();
    EXPECT_TRUE(service->IsFetching()) << "until the id answer";
    EXPECT_EQ(friends.FacebookCalls, 1);
    // The first call was answered but not taken out of the fake, so the newest one is at the back.
    friends.FriendsCalls.back()(true, 1, 0, nullptr);
    EXPECT_FALSE(service->IsFetching());
}

TEST_F(FriendOnlineServiceTest, AFriendWhoLeftWhileTheAnswersCameIsLeftOut) {
    const ShortProfiles list = {Player("a"), Player("b")};
    friends.Friends = list;
    friends.ListReceived.Invoke(list);
    // "b" leaves the controller's list between the question and the answer. The service has to
    // filter by the list as it is when the statuses come, even though they include "b".
    friends.Friends = {list[0]};
    players.Answer(true, {{"a", PlayerStatus::Online}, {"b", PlayerStatus::Online}});
    EXPECT_EQ(Listed(), "[a]");
}

TEST_F(FriendOnlineServiceTest, AnAddedFriendJoinsOnceAndARepeatUpdatesItsRecordInPlace) {
    top.Ranks = {{"d", 2}};
    friends.Added.Invoke(Player("d"));
    ASSERT_EQ(players.Calls.size(), 1U);
    EXPECT_EQ(players.Calls.front().Ids, std::vector<std::string>{"d"});
    players.Answer(true, {{"d", PlayerStatus::Online}});
    // A single added friend raises just the added event; the removed and completion events belong
    // to a refresh.
    EXPECT_EQ(events, (std::vector<std::string>{"added [d]"}));
    EXPECT_EQ(Record("d")->Status().Value(), PlayerStatus::Online);
    EXPECT_EQ(Record("d")->TopRank().Value(), 2);

    const std::shared_ptr<IFriendItemData> record = Record("d");
    const ShortProfile newer = Player("d");
    SentGiftsTo({"d"});
    // The repeat replaces profile, status and gift mark inside the same record, so whoever holds
    // that record sees the new values.
    friends.Added.Invoke(newer);
    players.Answer(true, {{"d", PlayerStatus::InSquad}});
    EXPECT_EQ(events.size(), 1U) << "no event for a friend already listed";
    EXPECT_EQ(Record("d"), record);
    EXPECT_EQ(record->Profile(), newer);
    EXPECT_EQ(record->Status().Value(), PlayerStatus::InSquad);
    EXPECT_TRUE(record->GiftSent());

    friends.Added.Invoke(Player("e"));
    players.Answer(false, {});
    EXPECT_EQ(Record("e"), nullptr) << "a failed status answer adds nobody";

    // A removal needs no status answer: the event has been raised by the time Invoke returns.
    friends.Removed.Invoke(Player("d"), WhoBrokeFriendship::ByThem);
    EXPECT_EQ(events.back(), "removed [d]");
    EXPECT_EQ(Listed(), "[]");
}

TEST_F(FriendOnlineServiceTest, AStatusPushUpdatesTheRecordBeforeItsEventEvenWithoutAChange) {
    GameFriends({Player("a")}, {{"a", PlayerStatus::Offline}});
    std::vector<std::string> pushed;
    std::vector<std::string> observed;
    // This event belongs to the record and fires on a real change, whereas the service's event
    // below also reports a push that repeats the current status.
    Record("a")->Status().OnChanged() += [&](PlayerStatus from, PlayerStatus to) {
        observed.push_back(std::to_string(static_cast<int>(from)) + ">" + std::to_string(static_cast<int>(to)));
    };
    service->OnFriendStatusUpdated() += [&](const std::string& id, PlayerStatus from, PlayerStatus to) {
        pushed.push_back(id + " " + std::to_string(static_cast<int>(from)) + ">" +
                         std::to_string(static_cast<int>(to)) + " reads " +
                         std::to_string(static_cast<int>(Record(id)->Status().Value())));
    };
    // Three pushes: Offline to Online (1 to 2), the same again (2 to 2), and one for an id that is
    // not listed, which raises neither event.
    players.Pushes.Invoke(PlayerStatus::Online, "a");
    players.Pushes.Invoke(PlayerStatus::Online, "a");
    players.Pushes.Invoke(PlayerStatus::Online, "stranger");
    EXPECT_EQ(pushed, (std::vector<std::string>{"a 1>2 reads 2", "a 2>2 reads 2"}));
    EXPECT_EQ(observed, std::vector<std::string>{"1>2"});
}

TEST(FriendItemDataTest, RecordsAreOneFriendByUserIdAndAFacebookNameChangeIsNoChange) {
    // The first two records share nothing but the user id: status, identity, gift mark and rank
    // all differ, so equality can rest on the id alone.
    FriendItemData first(Player("x"), PlayerStatus::Online, std::nullopt, false, 3);
    FriendItemData second(Player("x"), PlayerStatus::Offline, Sdk::UserData{"fb", "F"}, true, -1);
    FriendItemData other(Player("y"), PlayerStatus::Online, std::nullopt, false, 3);
    EXPECT_TRUE(first == second);
    EXPECT_FALSE(first == other);
    // Equal records must give equal values here, as hashed containers need; otherwise one friend
    // could be stored twice.
    EXPECT_EQ(ShortProfileUserIdComparer{}(first.Profile()), ShortProfileUserIdComparer{}(second.Profile()));

    int changes = 0;
    second.FacebookData().OnChanged() += [&](const FacebookIdentity&, const FacebookIdentity&) { ++changes; };
    second.SetFacebookData(Sdk::UserData{"fb", "Renamed"});
    EXPECT_EQ(changes, 0) << "the same id";
    // Present to absent counts 1, the repeated absence adds nothing, and the new identity makes it
    // 2.
    second.SetFacebookData(std::nullopt);
    second.SetFacebookData(std::nullopt);
    second.SetFacebookData(Sdk::UserData{"fb2", "F"});
    EXPECT_EQ(changes, 2) << "present to absent, absent to present";
}

} // namespace
} // namespace VT::MainMenu::Friend::Testing
