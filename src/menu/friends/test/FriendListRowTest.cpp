/*
 * Drives the rows of the friends menu's player list through a loaded menu unit and checks what
 * their child objects show. SetUp loads the unit with one view-data asset; List then fills the tab
 * and runs a frame, and Row finds the bound row by user id. The tab re-uses its rows, so a pointer
 * kept from Row may show another player after the next List. Profile fetches and opened windows
 * land in fakes inherited from the fixture, so a test decides when an answer arrives.
 */
#include "menu/friends/FriendListRow.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "menu/friends/FriendsTab.h"
#include "menu/shell/widgets/RatingOverride.h"
#include "menu/shell/widgets/TimeViews.h"
#include "menu/friends/test/FriendsTesting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace VT::MainMenu::Friend {
namespace {

using namespace Testing;
using Status = DataContainers::PlayerStatus;

// Records what a row has its rating panel show.
struct RecordingRating final : Engine::MonoBehaviour, Shell::IRatingOverride {
    // One entry per call, in order, so that clearing an override and then setting one reads as
    // "none" followed by the user id.
    std::vector<std::string> Shown;
    void OverrideProfile(std::shared_ptr<ShortProfileModel> profile) override {
        Shown.push_back(profile ? profile->UserId : "none");
    }
};

// The rows of the menu's list tab of players.
struct FriendListRowTest : FriendsFixture {
    // Null until SetUp has found it in the loaded unit; List and Row dereference it unchecked.
    FriendsTabView* tab = nullptr;

    void SetUp() override {
        // Set before Load so that rows built afterwards carry a RecordingRating, which the rating
        // test later finds among a row's children.
        ratingPanels = [](Engine::GameObject& object) -> Engine::MonoBehaviour& {
            return *object.AddComponent<RecordingRating>();
        };
        // The colours differ in red alone: 1 online, 2 squad, 3 battling, 9 offline. DotRed can
        // therefore tell from one number which colour a row took.
        Asset("DataContainers/Application/Friends/FriendItemViewData", "FriendItemViewData",
              R"("OnlineTextColor": {"r": 1, "g": 0, "b": 0, "a": 255}, "OfflineTextColor": {"r": 9, "g": 0, "b": 0, "a": 255},
                 "InSquadTextColor": {"r": 2, "g": 0, "b": 0, "a": 255}, "BattlingTextColor": {"r": 3, "g": 0, "b": 0, "a": 255},
                 "OnlineText": "ONLINE", "InSquadText": "SQUAD", "PlayingDUELText": "DUEL", "PlayingTeamText": "TEAM")");
        Load();
        Engine::Transform* found = unit->transform().Find("SocialFriendsTab");
        // A fatal failure in SetUp keeps the test body from running, so no test starts with a null
        // tab.
        ASSERT_TRUE(found);
        tab = found->GetComponent<FriendsTabView>();
        ASSERT_TRUE(tab);
        tab->Show();
    }
    static InfinityShortProfileData Record(const std::string& id, Status status = Status::Online, int level = 4) {
        InfinityShortProfileData data;
        data.Profile = Player(id);
        data.Profile->Level = level;
        data.Profile->ClanName = "clan " + id;
        data.PlayerStatus = status;
        return data;
    }
    // Clearing first makes the given records the whole list instead of an addition to the last
    // one.
    void List(ShortProfileRows rows) {
        tab->ClearFriendsView();
        tab->AddRangeFriendView(std::move(rows), false);
        Frames(1);
    }
    // The search takes in inactive children, so the activeSelf check is what skips an unused row
    // that may still hold an old id. Gives null when no live row shows the player.
    FriendItem* Row(const std::string& id) const {
        for (FriendItem* row : tab->GetComponentsInChildren<FriendItem>(true)) {
            if (row->gameObject().activeSelf() && row->UserId() == id) {
                return row;
            }
        }
        return nullptr;
    }
    // A missing child, or one without a text, gives "-", so the comparison fails with a readable
    // value instead of a crash.
    static std::string Text(FriendItem& row, const std::string& name) {
        Engine::Transform* child = row.transform().Find(name);
        Engine::Text* text = child ? child->GetComponent<Engine::Text>() : nullptr;
        return text ? text->text() : "-";
    }
    // The named child must exist on the row; unlike Text, this does not check for it.
    static bool Shown(FriendItem& row, const std::string& name) {
        return row.transform().Find(name)->gameObject().activeSelf();
    }
    // Scales the 0 to 1 channel back to the asset's 0 to 255. Rounding matters: 9 / 255 * 255 may
    // come out just under 9, and a bare cast would make that 8.
    static int DotRed(FriendItem& row) {
        return static_cast<int>(std::lround(row.transform().Find("Status")->GetComponent<Engine::Image>()->color().r * 255.0F));
    }
    // Counts open fetches for exactly this one id. Answered calls are erased by AnswerFetch, and a
    // call that asks for several ids does not match.
    std::size_t FetchesOf(const std::string& id) const {
        std::size_t count = 0;
        for (const auto& call : profiles.Calls) {
            count += call.Ids == std::vector<std::string>{id} ? 1 : 0;
        }
        return count;
    }
    // Answers the open fetch of that player's profile (none: a failure).
    void AnswerFetch(const std::string& id, std::optional<ShortProfiles> answer) {
        for (auto it = profiles.Calls.begin(); it != profiles.Calls.end(); ++it) {
            if (it->Ids == std::vector<std::string>{id}) {
                // The callback is moved out and its call erased before it runs, because it may
                // start another fetch, and adding to Calls could invalidate the iterator.
                auto callback = std::move(it->Callback);
                profiles.Calls.erase(it);
                callback(answer.has_value(), answer);
                Frames(1);
                return;
            }
        }
        ADD_FAILURE() << "no fetch of " << id << " is open";
    }
};

// One row goes through all the cases in turn, so each case also shows that nothing of the previous
// status is left. After InSquad gave 2 and "SQUAD", Online must bring back 1 and "ONLINE".
TEST_F(FriendListRowTest, EachStatusHasItsDotLineAndColourInvitedLooksOnlineAndHigherStatusesChangeNothing) {
    List({Record("a")});
    FriendItem* row = Row("a");
    ASSERT_TRUE(row);
    struct Case {
        Status Given;
        int Red;
        const char* Line;
    };
    // Order matters at the end: Searching and the number 9 (6 + 3) expect just what Unknown has
    // left on the row, red 9 and "Unknown". If they move behind another status, their expected
    // values must be looked at again.
    const Case cases[] = {
        {Status::InSquad, 2, "SQUAD"},   {Status::Online, 1, "ONLINE"},      {Status::PlayingFFA, 3, "DUEL"},
        {Status::Invited, 1, "ONLINE"},  {Status::PlayingTeam, 3, "TEAM"},   {Status::Unknown, 9, "Unknown"},
        {Status::Searching, 9, "Unknown"}, {static_cast<Status>(6 + 3), 9, "Unknown"},
    };
    for (const Case& c : cases) {
        row->SetStatus(c.Given);
        // The row reports the status it was given even where it is drawn like another one: Invited
        // reads back as Invited while looking online.
        EXPECT_EQ(row->Status(), c.Given) << static_cast<int>(c.Given);
        EXPECT_EQ(DotRed(*row), c.Red) << static_cast<int>(c.Given);
        EXPECT_EQ(Text(*row, "StatusLine"), c.Line) << static_cast<int>(c.Given);
    }
}

// Going offline has two stages: the dot turns at once, the name and line follow from the fetched
// profile. Row "a" gets an answer, row "b" first a failure and then an answer that comes after the
// list was replaced.
TEST_F(FriendListRowTest, AnOfflineRowFetchesAFreshProfileAndRedrawsFromItUnlessTheFetchFailsOrTheRowMovedOn) {
    List({Record("a"), Record("b")});
    ASSERT_TRUE(Row("a") && Row("b"));
    Row("a")->SetStatus(Status::Offline);
    Row("b")->SetStatus(Status::Offline);
    EXPECT_EQ(DotRed(*Row("a")), 9);
    EXPECT_EQ(Text(*Row("a"), "StatusLine"), "ONLINE") << "the line waits for the answer";
    ASSERT_EQ(FetchesOf("a"), 1U);

    ShortProfile fresh = Player("a");
    fresh->Nickname = "renamed";
    // The age is told on the device's clock while the server's time is unknown; half an hour off a whole
    // number of days keeps a passing minute from changing the text.
    const TimeSpan away = TimeSpan::FromDays(3) + TimeSpan::FromMinutes(30);
    fresh->LastSeen = DateTime::UtcNow() - away;
    AnswerFetch("a", ShortProfiles{fresh});
    EXPECT_EQ(Text(*Row("a"), "Nickname"), "renamed");
    EXPECT_EQ(Text(*Row("a"), "StatusLine"), TimeSpanTextView::AgeText(away, false, ""));

    // Without profiles the callback gets success false; the row keeps its old name and line, while
    // the dot stays offline.
    AnswerFetch("b", std::nullopt);
    EXPECT_EQ(Text(*Row("b"), "Nickname"), "nick b");
    EXPECT_EQ(Text(*Row("b"), "StatusLine"), "ONLINE");
    EXPECT_EQ(DotRed(*Row("b")), 9);

    // The answer for a player the row no longer shows is dropped.
    FriendItem* row = Row("b");
    // The first fetch of "b" is closed by now, so setting Offline again has to open a second one,
    // or AnswerFetch below would find nothing to answer.
    row->SetStatus(Status::Offline);
    List({Record("c")});
    ShortProfile late = Player("b");
    late->Nickname = "late";
    AnswerFetch("b", ShortProfiles{late});
    // Looked up anew, since which of the row objects shows "c" is up to the tab.
    ASSERT_TRUE(Row("c"));
    EXPECT_EQ(Text(*Row("c"), "Nickname"), "nick c");
}

TEST_F(FriendListRowTest, ABoundRowShowsThePlayerWithTheSendInviteButtonAndTheTypeChoosesTheButtons) {
    List({Record("a", Status::Online, 0)});
    FriendItem* row = Row("a");
    ASSERT_TRUE(row);
    EXPECT_EQ(Text(*row, "Nickname"), "nick a");
    EXPECT_EQ(Text(*row, "Clan"), "clan a");
    // Level 0 in the record reads "1" on the row, so the shown number is not the stored one.
    EXPECT_EQ(Text(*row, "Level"), "1");
    EXPECT_FALSE(Shown(*row, "InviteCaption"));
    struct Case {
        FriendItem::Type Given;
        bool SendInvite, Remove, Accept, Decline;
    };
    const Case cases[] = {
        {FriendItem::Type::Search, true, false, false, false},
        {FriendItem::Type::Friend, false, true, false, false},
        {FriendItem::Type::Request, false, false, true, true},
        {FriendItem::Type::NoButtons, false, false, false, false},
    };
    // Nobody has set a type yet, so this is the one that binding gives.
    EXPECT_EQ(row->BtnType(), FriendItem::Type::Search);
    // The same row takes every type in turn, which also checks that the previous buttons go:
    // NoButtons after Request must hide both accept and decline.
    for (const Case& c : cases) {
        row->BtnType(c.Given);
        const int type = static_cast<int>(c.Given);
        EXPECT_EQ(Shown(*row, "SendInvite"), c.SendInvite) << type;
        EXPECT_EQ(Shown(*row, "RemoveFriend"), c.Remove) << type;
        EXPECT_EQ(Shown(*row, "AcceptInvite"), c.Accept) << type;
        EXPECT_EQ(Shown(*row, "DeclineInvite"), c.Decline) << type;
    }
    // A re-bound row is a search row again, whatever it was.
    List({Record("a", Status::Online, 0)});
    // The loop ended on NoButtons, so a type that outlived the re-binding would show up here.
    EXPECT_EQ(Row("a")->BtnType(), FriendItem::Type::Search);
    EXPECT_TRUE(Shown(*Row("a"), "SendInvite"));
}

TEST_F(FriendListRowTest, PressingTheRowRaisesItsEventAndOpensTheProfileUnlessItHasNoButtons) {
    List({Record("a")});
    FriendItem* row = Row("a");
    ASSERT_TRUE(row);
    int pressed = 0;
    row->OnItemPressed += [&pressed](FriendItem&) { ++pressed; };
    row->GetComponent<Engine::Button>()->Press();
    EXPECT_EQ(profileWindows.Opened, std::vector<std::string>{"a"});
    // From here on a press still raises the event but opens no window, hence two presses counted
    // and a single "a" opened.
    row->BtnType(FriendItem::Type::NoButtons);
    row->GetComponent<Engine::Button>()->Press();
    EXPECT_EQ(pressed, 2);
    EXPECT_EQ(profileWindows.Opened, std::vector<std::string>{"a"});
}

TEST_F(FriendListRowTest, TheRatingPanelFollowsTheShownPlayer) {
    List({Record("a")});
    FriendItem* row = Row("a");
    ASSERT_TRUE(row);
    auto* rating = row->GetComponentInChildren<RecordingRating>(true);
    ASSERT_TRUE(rating);
    EXPECT_EQ(rating->Shown, std::vector<std::string>{"a"}) << "a row that showed nobody has no override to clear";
    // Emptied so that the second binding stands alone: the old override is cleared first, then the
    // one for "b" is set.
    rating->Shown.clear();
    List({Record("b")});
    ASSERT_EQ(Row("b"), row) << "the one live row is re-bound";
    EXPECT_EQ(rating->Shown, (std::vector<std::string>{"none", "b"}));
}

} // namespace
} // namespace VT::MainMenu::Friend
