/*
 * Drives the parts of one player row through recording fakes. A profile set on the row's item
 * presenter reaches the invite, answer, open and gift parts, a fake button event stands for a
 * click, and the test answers a request by calling the callback the fake kept. The invite and
 * answer views write to the same log as the fake requests, so comparing the log also checks the
 * order of calls between them. Several tests give an id as "p" in one place and "P" in another,
 * because both must count as the same player.
 */
#include "menu/friends/ProfileItems.h"
#include "menu/friends/test/FriendsTesting.h"
#include "menu/friends/test/ProfileItemsTesting.h"
#include "data/localization/Localization.h"
#include "profile/operations/test/FakeServerClock.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace VT::MainMenu::Friend::Testing {
namespace {

using Sent = FriendInviteSentStatus;
using Accepted = FriendInviteAcceptedStatus;

// Blocking is only logged here and does not stop the events, so a test can invoke Accept or
// Decline at any time and must check the block through the log.
class FakeAnswerView final : public Engine::MonoBehaviour, public IProfileItemInviteView {
public:
    // Null until SetUp points it at the fixture's log; the logging methods dereference it
    // unchecked.
    std::vector<std::string>* Log = nullptr;
    Engine::Event<void()> Decline;
    Engine::Event<void()> Accept;
    Engine::Event<void()>& OnDeclineButtonClicked() override { return Decline; }
    Engine::Event<void()>& OnAcceptButtonClicked() override { return Accept; }
    void BlockButtons(bool block) override { Log->push_back(block ? "block" : "unblock"); }
    void ShowSenderLimitReachedMessage() override { Log->push_back("sender limit"); }
    void ShowRecipientLimitReachedMessage() override { Log->push_back("recipient limit"); }
    void ShowNotExistsMessage() override { Log->push_back("not exists"); }
};

class FakeOpenView final : public Engine::MonoBehaviour, public IProfileItemOpenView {
public:
    Engine::Event<void()> Clicked;
    Engine::Event<void()>& OnOpenButtonClicked() override { return Clicked; }
};

class FakeWindows final : public Shell::IProfileWindowManager {
public:
    // Set by the test alone. Open adds to Opens and leaves this untouched, so one click does not
    // change what the next one finds.
    std::string Opened;
    std::vector<std::string> Opens;
    std::string OpenedProfileId() const override { return Opened; }
    void Open(const std::string& userId) override { Opens.push_back(userId); }
};

class FakeGiftView final : public Engine::MonoBehaviour, public IProfileItemGiftAmountView {
public:
    // Takes one entry per drawn text, so comparing the whole vector also shows that a profile was
    // drawn once.
    std::vector<std::string> Texts;
    void SetNewbieText() override { Texts.push_back("newbie"); }
    void SetGiftAmountText(int amount) override { Texts.push_back(std::to_string(amount)); }
};

// Changes a copy of the profile that Player returns, so the setting stays with this one value.
ShortProfileModel Someone(const std::string& id, bool allowsAdd = true) {
    ShortProfileModel profile = *Player(id);
    profile.AllowsAddThroughProfile = allowsAdd;
    return profile;
}

// One row: its item presenter over the handlers of this file, each given its stand-ins.
struct ProfileItemsTest : ::testing::Test {
    // Declared first and so destroyed last: the engine runtime outlives every other member.
    Engine::Runtime runtime{std::make_shared<Engine::ManualClock>()};
    std::vector<std::string> log;
    FakeFriends friends;
    // Holds a reference to log, which therefore has to be declared before it.
    FakeRequests requests{log};
    FakeWindows windows;
    Requests::Testing::FakeServerClock server{DateTime(2026, 6, 10, 12, 0, 0, 0, DateTimeKind::Utc)};
    // Starts level with the server's clock; a test moves it to set the two clocks apart.
    DateTime device = DateTime(2026, 6, 10, 12, 0, 0, 0, DateTimeKind::Utc);
    Engine::GameObject* row = nullptr;
    Shell::ItemPresenter<ShortProfileModel>* item = nullptr;
    FakeInviteView* inviteView = nullptr;
    ProfileItemFriendInvitePresenter* invite = nullptr;
    FakeAnswerView* answerView = nullptr;
    FakeOpenView* openView = nullptr;
    FakeGiftView* giftView = nullptr;
    ProfileItemGiftAmountPresenter* gifts = nullptr;
    std::vector<bool> invitedChanges;

    void SetUp() override {
        row = &Engine::GameObject::Create("Row");
        // The row stays inactive until all parts are added and constructed, so activation finds
        // each of them with its model, view or service in place.
        row->SetActive(false);
        inviteView = row->AddComponent<FakeInviteView>();
        inviteView->Log = &log;
        auto* model = row->AddComponent<ProfileItemFriendInviteModel>();
        model->Construct(friends, requests);
        invite = row->AddComponent<ProfileItemFriendInvitePresenter>();
        invite->_source = "Search";
        invite->Construct(*model, *inviteView);
        answerView = row->AddComponent<FakeAnswerView>();
        answerView->Log = &log;
        row->AddComponent<ProfileItemInviteHandler>()->Construct(*answerView, requests);
        openView = row->AddComponent<FakeOpenView>();
        row->AddComponent<ProfileItemOpenPresenter>()->Construct(*openView, windows);
        giftView = row->AddComponent<FakeGiftView>();
        gifts = row->AddComponent<ProfileItemGiftAmountPresenter>();
        gifts->Construct(*giftView, server);
        // Reads the field at each call, so a test can move device after SetUp and the presenter
        // sees the new time.
        gifts->DeviceUtcNow = [this] { return device; };
        // Added after the handlers, which are thus already on the row when the presenter that
        // feeds them arrives.
        item = row->AddComponent<Shell::ItemPresenter<ShortProfileModel>>();
        row->SetActive(true);
        invite->OnIsInvitedChanged() += [this](bool invited) { invitedChanges.push_back(invited); };
    }
    // Before the stand-ins go.
    void TearDown() override { Engine::Object::DestroyImmediate(row); }
};

TEST_F(ProfileItemsTest, TheInviteButtonFollowsFriendshipRequestsAndTheProfilesSetting) {
    struct Case {
        const char* name;
        bool isFriend;
        bool isFacebookFriend;
        bool theirRequest;
        bool allowsAdd;
        bool shown;
        State state;
    };
    // Either kind of friendship hides the button, and state then goes unchecked. Otherwise the
    // button shows, and an open request from the other player gives InviteSent even though that
    // row does not allow adding. Without a request the profile's own setting decides between
    // CanInvite and CannotInvite.
    const Case cases[] = {
        {"game friend", true, false, false, true, false, State::CannotInvite},
        {"facebook friend", false, true, false, true, false, State::CannotInvite},
        {"their request open", false, false, true, false, true, State::InviteSent},
        {"may be added", false, false, false, true, true, State::CanInvite},
        {"private", false, false, false, false, true, State::CannotInvite},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An unrelated friend keeps the list from being empty, so the button must be hidden by a
        // match and not by having friends at all.
        friends.Friends = {Player("x")};
        friends.Facebook.clear();
        requests.TheirRequests.clear();
        if (c.isFriend) {
            friends.Friends.push_back(Player("P"));
        }
        if (c.isFacebookFriend) {
            Sdk::UserData identity;
            identity.Id = "fb";
            friends.Facebook[identity] = Player("P");
        }
        if (c.theirRequest) {
            // Lower case like the row's id, because the fake compares ids exactly.
            requests.TheirRequests.push_back("p");
        }
        // Wipes the state left by the previous case: "may be added" follows one that ended in
        // InviteSent and has to set CanInvite itself.
        inviteView->Current = State::CannotInvite;
        item->SetData(Someone("p", c.allowsAdd));
        EXPECT_EQ(inviteView->Shown, c.shown);
        if (c.shown) {
            EXPECT_EQ(inviteView->Current, c.state);
        }
    }
}

TEST_F(ProfileItemsTest, AClickSendsOnceEvenToAPrivateProfileAndTheAnswerDecidesTheMark) {
    struct Case {
        Sent status;
        // Whether the row stays marked as invited after the answer. An existing invitation and a
        // private recipient keep the mark just as OK does.
        bool invited;
    };
    for (const Case& c : {Case{Sent::OK, true}, Case{Sent::ALREADY_INVITED, true},
                          Case{Sent::RECIPIENT_PRIVATE, true}, Case{Sent::ALREADY_FRIENDS, false},
                          Case{Sent::SENDER_WAITING_LIMIT_REACHED, false}, Case{Sent::UNKNOWN, false}}) {
        SCOPED_TRACE(static_cast<int>(c.status));
        log.clear();
        invitedChanges.clear();
        // Binding the profile again clears the mark of the previous case; otherwise the first
        // click after the OK case would only warn and send nothing.
        item->SetData(Someone("p", false));
        inviteView->Clicked.Invoke();
        EXPECT_TRUE(inviteView->Blocked);
        EXPECT_EQ(inviteView->Current, State::InviteSent) << "marked at once";
        // The fake's button still fires while blocked, so this click reaches the presenter, which
        // must warn and not send again.
        inviteView->Clicked.Invoke();
        EXPECT_EQ(log, (std::vector<std::string>{"send p from Search", "already invited Search"}));
        ASSERT_EQ(requests.Sends.size(), 1U);
        // The callback runs while still in the queue and is dropped afterwards, so it stays alive
        // for the length of its own call.
        requests.Sends.front()(c.status, "p");
        requests.Sends.clear();
        EXPECT_FALSE(inviteView->Blocked);
        // The change is announced at the click and again at the answer, even when the value stays
        // the same: OK gives true, true and UNKNOWN gives true, false.
        EXPECT_EQ(invitedChanges, (std::vector<bool>{true, c.invited}));
        // A withdrawn mark falls back to the profile's setting, here CannotInvite because the
        // profile does not allow adding.
        EXPECT_EQ(inviteView->Current, c.invited ? State::InviteSent : State::CannotInvite);
        EXPECT_EQ(log.back(), "message " + std::to_string(static_cast<int>(c.status)) + " Search");
    }
}

TEST_F(ProfileItemsTest, TheirOpenRequestWarnsInsteadOfSendingAndOnlyThisPlayersEventsCount) {
    item->SetData(Someone("p"));
    // Added after the profile was bound, so the request must be looked up at the click and not
    // remembered from SetData.
    requests.TheirRequests.push_back("p");
    inviteView->Clicked.Invoke();
    EXPECT_EQ(log, std::vector<std::string>{"request exists Search"});
    EXPECT_TRUE(requests.Sends.empty());

    invite->SetInvited(true);
    EXPECT_EQ(inviteView->Current, State::InviteSent);
    EXPECT_TRUE(invitedChanges.empty()) << "setting from outside tells nobody";
    requests.Declined.Invoke("someone else");
    EXPECT_EQ(inviteView->Current, State::InviteSent);
    // Matches the bound "p" in the other letter case. The state returns to CanInvite, since this
    // profile allows adding, although TheirRequests still lists the player.
    requests.Declined.Invoke("P");
    EXPECT_EQ(invitedChanges, std::vector<bool>{false});
    EXPECT_EQ(inviteView->Current, State::CanInvite);

    // The list already holds the player before any event, so the next event, which names someone
    // else, shows that only an event about this row's player makes it look again.
    friends.Friends = {Player("P")};
    friends.Added.Invoke(Player("other"));
    EXPECT_TRUE(inviteView->Shown);
    friends.Added.Invoke(Player("P"));
    EXPECT_FALSE(inviteView->Shown);
    // Emptied before the event is raised, so a friendship check made while handling it no longer
    // finds the player.
    friends.Friends.clear();
    friends.Removed.Invoke(Player("p"), WhoBrokeFriendship::ByThem);
    EXPECT_TRUE(inviteView->Shown);
}

TEST_F(ProfileItemsTest, AnAcceptedRequestMakesAFriendAndEveryOtherAnswerWarnsOrOnlyFreesTheButtons) {
    struct Case {
        Accepted status;
        std::vector<std::string> then;
    };
    // Only OK changes the friends and the requests, and it frees the buttons last. The other
    // answers leave both alone, and UNKNOWN does not even warn.
    const Case cases[] = {
        {Accepted::OK, {"add friend p", "delete request p", "unblock"}},
        {Accepted::SENDER_FRIEND_LIMIT_REACHED, {"sender limit", "unblock"}},
        {Accepted::RECIPIENT_FRIEND_LIMIT_REACHED, {"recipient limit", "unblock"}},
        {Accepted::NOT_EXIST, {"not exists", "unblock"}},
        {Accepted::UNKNOWN, {"unblock"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.status));
        item->SetData(Someone("p"));
        log.clear();
        answerView->Accept.Invoke();
        EXPECT_EQ(log, (std::vector<std::string>{"block", "accept p"}));
        // Rebinds the row to another player while the request is open. The answer must still add
        // and delete "p", not the "q" now shown.
        item->SetData(Someone("q"));
        log.clear();
        requests.Accepts.front()(c.status, "p");
        requests.Accepts.pop_front();
        EXPECT_EQ(log, c.then) << "about the player asked for, though the row moved on";
    }
    for (const bool declined : {true, false}) {
        SCOPED_TRACE(declined);
        // The accept cases left the row on "q", so it is bound to "p" again before declining.
        item->SetData(Someone("p"));
        log.clear();
        answerView->Decline.Invoke();
        requests.Declines.front()(declined, "p");
        requests.Declines.pop_front();
        const std::vector<std::string> expected =
            declined ? std::vector<std::string>{"block", "decline p", "delete request p", "unblock"}
                     : std::vector<std::string>{"block", "decline p", "unblock"};
        EXPECT_EQ(log, expected);
    }
}

TEST_F(ProfileItemsTest, OpeningTheProfileWhoseWindowIsOpenDoesNothing) {
    item->SetData(Someone("p"));
    // Upper case against the row's "p": the open window must be recognised whatever the letter
    // case.
    windows.Opened = "P";
    openView->Clicked.Invoke();
    EXPECT_TRUE(windows.Opens.empty());
    windows.Opened = "q";
    openView->Clicked.Invoke();
    EXPECT_EQ(windows.Opens, std::vector<std::string>{"p"});
}

TEST_F(ProfileItemsTest, NewAccountsShowAsNewAndOthersTheGiftsOfTheirLastSeenWeek) {
    // Oldest day first, 10 gifts in all. A player last seen n whole days ago loses the last n
    // entries: for 2 days the first five remain, 3 + 0 + 2 + 1 + 0 = 6.
    const std::vector<std::int32_t> week = {3, 0, 2, 1, 0, 0, 4};
    struct Case {
        const char* name;
        double createdDaysAgo;
        double lastSeenDaysAgo;
        // Days by which the device's clock runs ahead of the server's.
        double deviceAhead;
        bool hasList;
        std::string text;
    };
    // Ages count in whole days, so 7.9 days is still 7 and new, while 8.0 is not. The device's
    // clock only decides whether the week is over: 2 + 5 = 7 days gives 0, but 2 + 4.9 stays under
    // 7, and the sum then uses the server's 2 days and gives 6. A last visit in the future counts
    // as today.
    const Case cases[] = {
        {"7 whole days old", 7.9, 0, 0, true, "newbie"},
        {"8 days old", 8.0, 0, 0, true, "10"},
        {"seen 2 days ago", 30, 2, 0, true, "6"},
        {"seen 6 days ago", 30, 6.5, 0, true, "3"},
        {"seen 7 days ago by the device", 30, 2, 5, true, "0"},
        {"seen 6 days ago by the device", 30, 2, 4.9, true, "6"},
        {"without a list", 30, 0, 0, false, "0"},
        {"seen after the server's now", 30, -1.5, 0, true, "10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShortProfileModel profile = Someone("p");
        profile.CreatedAt = server.now.AddDays(-c.createdDaysAgo);
        profile.LastSeen = server.now.AddDays(-c.lastSeenDaysAgo);
        if (c.hasList) {
            profile.GaveGiftsPerDay = week;
        }
        device = server.now.AddDays(c.deviceAhead);
        giftView->Texts.clear();
        item->SetData(profile);
        EXPECT_EQ(giftView->Texts, std::vector<std::string>{c.text});
    }
    // The ends of the range: 7 days drops the whole list, and 6 days leaves only the first entry,
    // 3.
    EXPECT_EQ(ProfileItemGiftAmountPresenter::GiftsOfTheWeek(week, 7), 0);
    EXPECT_EQ(ProfileItemGiftAmountPresenter::GiftsOfTheWeek(week, 6), 3);
    giftView->Texts.clear();
    // The row is still bound to the last case, whose text was 10; no new SetData is needed for the
    // redraw.
    Localization::OnLanguageChange().Invoke();
    EXPECT_EQ(giftView->Texts, std::vector<std::string>{"10"}) << "redrawn in the new language";
}

} // namespace
} // namespace VT::MainMenu::Friend::Testing
