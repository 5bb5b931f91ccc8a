// The social list tab as the friend unit's tab builder makes it beside the running unit: the rating order with its places, the rows added once per
// player, the pushed statuses relayed through the tab model with the top duplicate of a player in the menu, and
// the loading and empty views.
#include "menu/friends/FriendsTab.h"
#include "menu/friends/FriendsUnit.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ScrollRect.h"
#include "menu/friends/test/FriendsTesting.h"
#include "profile/model/ShortProfileModel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace VT::MainMenu::Friend::Testing {
namespace {

using DataContainers::PlayerStatus;

// Rows built from an id alone share the default rating and change time, so the order between them
// falls through to the id. Each call makes its own profile object, so two rows for the same player
// do not share one.
InfinityShortProfileData Row(const std::string& userId, std::int64_t rating = 1000,
                             DateTime ratingChanged = DateTime(2026, 3, 10, 9, 0, 0, 0, DateTimeKind::Utc)) {
    InfinityShortProfileData row;
    row.Profile = std::make_shared<ShortProfileModel>();
    row.Profile->UserId = userId;
    row.Profile->RealRating = rating;
    row.Profile->RealRatingUpdatedTime = ratingChanged;
    return row;
}

// "id:place", with "+" before a duplicate and "…" for a loading row.
std::vector<std::string> Listed(const ShortProfileRows& rows) {
    std::vector<std::string> out;
    for (const InfinityShortProfileData& row : rows) {
        // Tested first, so a loading row never shows its id, a duplicate mark or a place, even
        // though it carries a profile.
        if (row.IsLoadingItem) {
            out.emplace_back("...");
            continue;
        }
        out.push_back((row.IsDuplicate ? "+" : "") + row.Profile->UserId + ":" + std::to_string(row.RealPlace));
    }
    return out;
}

struct FriendsTabTest : FriendsFixture {
    FriendsTabView* tab = nullptr;
    int refreshes = 0;

    void SetUp() override {
        Load();
        tab = &AddFriendsTab(*unit);
        Frames(2);
        // Subscribed only after the two frames above, so refreshes made while the tab starts are
        // not in the count.
        tab->OnScrollViewUpdated += Engine::Delegate<void()>([this] { ++refreshes; });
    }
    bool PlaceholderShown() const { return tab->_noFriendsPlaceholder->activeSelf(); }
    // Reads the rows the scroll view holds rather than the tab's InfinityScrollData, so a check on
    // it also proves that a change reached the view.
    std::vector<std::string> Shown() const { return Listed(tab->_infinityShortProfileScrollView->Data()); }
};

TEST_F(FriendsTabTest, OrdersByRatingThenEarlierChangeThenIdAndNumbersPlacesPastDuplicatesAndLoadingRows) {
    const DateTime nine(2026, 3, 10, 9, 0, 0, 0, DateTimeKind::Utc);
    const DateTime ten(2026, 3, 10, 10, 0, 0, 0, DateTimeKind::Utc);
    struct Case {
        const char* Name;
        ShortProfileRows Rows;
        std::vector<std::string> Expected;
    };
    // The highest rating of its case: if the loading flag were ignored in the sort, this row would
    // come first instead of last.
    InfinityShortProfileData loading = Row("me", 5000);
    loading.IsLoadingItem = true;
    InfinityShortProfileData duplicate = Row("low", 900);
    duplicate.IsDuplicate = true;
    // In the first case early and late tie at 1200, and the change at nine beats the one at ten,
    // so they take places 0 and 1 and low gets 2. In the last case the numbering passes over the
    // duplicate, so high still gets 0 and low gets 1.
    const std::vector<Case> cases = {
        {"higher rating, then the earlier change",
         {Row("low", 900), Row("late", 1200, ten), Row("early", 1200, nine)},
         {"early:0", "late:1", "low:2"}},
        {"the user id on equal ratings and times", {Row("b"), Row("c"), Row("a")}, {"a:0", "b:1", "c:2"}},
        {"a loading row last without a place, whatever its rating",
         {loading, Row("low", 900), Row("high", 1200)},
         {"high:0", "low:1", "..."}},
        {"a duplicate on top, not counted",
         {Row("high", 1200), Row("low", 900), duplicate},
         {"+low:0", "high:0", "low:1"}},
    };
    for (const Case& one : cases) {
        SCOPED_TRACE(one.Name);
        tab->ClearFriendsView();
        // Written straight into the data, past the once-per-player check of the add methods, so
        // that UpdateScrollView alone is under test for sorting and numbering.
        tab->InfinityScrollData = one.Rows;
        tab->UpdateScrollView();
        // The tab's own list is checked as well as the view's, because the sort has to reorder the
        // data itself.
        EXPECT_EQ(Listed(tab->InfinityScrollData), one.Expected);
        EXPECT_EQ(Shown(), one.Expected);
    }
}

TEST_F(FriendsTabTest, AddsAPlayerOnceIgnoringCaseOrMergesTheStatusUnlessDuplicatesAreKept) {
    tab->AddFriendView(Row("Friend", 1000));
    // Differs from the first row in case and rating only. The rating of 1000 checked below shows
    // that the first row stays as it was rather than being replaced.
    tab->AddFriendView(Row("friend", 2000));
    tab->InsertFriendView(0, Row("FRIEND"));
    ASSERT_EQ(Listed(tab->InfinityScrollData), (std::vector<std::string>{"Friend:0"}));
    EXPECT_EQ(tab->InfinityScrollData[0].Profile->RealRating, 1000);

    InfinityShortProfileData update = Row("FRIEND");
    update.PlayerStatus = PlayerStatus::PlayingTeam;
    update.IsFriendGiftSent = true;
    // With false, the row that matches by id takes over the status and the gift flag, while
    // "other" is new and lands behind it with 500 against 1000.
    tab->AddRangeFriendView({update, Row("other", 500)}, false);
    ASSERT_EQ(Listed(tab->InfinityScrollData), (std::vector<std::string>{"Friend:0", "other:1"}));
    EXPECT_EQ(tab->InfinityScrollData[0].PlayerStatus, PlayerStatus::PlayingTeam);
    EXPECT_TRUE(tab->InfinityScrollData[0].IsFriendGiftSent);

    // With true there is no matching by id: both rows go in beside "Friend". They are ordinary
    // rows without the duplicate flag, so they are numbered too, and "other" moves from place 1 to
    // 3.
    tab->AddRangeFriendView({Row("friend", 800), Row("friend", 700)}, true);
    EXPECT_EQ(Listed(tab->InfinityScrollData),
              (std::vector<std::string>{"Friend:0", "friend:1", "friend:2", "other:3"}));
}

TEST_F(FriendsTabTest, RemovesByIdIgnoringCaseOrByMatchAndRefreshesOnlyWhenARowWent) {
    tab->AddRangeFriendView({Row("a", 3), Row("B", 2), Row("c", 1)}, true);
    // Drops what the setup counted, leaving only the removals.
    refreshes = 0;
    tab->RemoveFriendView(std::string("nobody"));
    tab->RemoveFriendView([](const InfinityShortProfileData&) { return false; });
    EXPECT_EQ(refreshes, 0);
    tab->RemoveFriendView(std::string("b"));
    EXPECT_EQ(Shown(), (std::vector<std::string>{"a:0", "c:1"}));
    tab->RemoveFriendView([](const InfinityShortProfileData& row) { return row.Profile->RealRating == 1; });
    EXPECT_EQ(Shown(), (std::vector<std::string>{"a:0"}));
    // Four removals were asked for and two of them found a row.
    EXPECT_EQ(refreshes, 2);
}

TEST_F(FriendsTabTest, APushedMenuStatusPutsTheFriendOnTopWithThePlaceAndOfflineTakesTheCopyAway) {
    // Lets a pushed status add a copy of the row on top; the next test leaves it alone and gets no
    // copy.
    tab->_addDublication = true;
    tab->AddRangeFriendView({Row("top", 2000), Row("pal", 1000)}, true);
    refreshes = 0;
    players.Pushes.Invoke(PlayerStatus::Online, "pal");
    // The copy stands first but shows place 1, the place of pal's real row, and top keeps 0.
    EXPECT_EQ(Shown(), (std::vector<std::string>{"+pal:1", "top:0", "pal:1"}));
    for (const InfinityShortProfileData& row : tab->InfinityScrollData) {
        EXPECT_EQ(row.PlayerStatus, row.Profile->UserId == "pal" ? PlayerStatus::Online : PlayerStatus::Unknown);
    }
    // A second status while the copy is there must update that copy and not stack another one on
    // it.
    players.Pushes.Invoke(PlayerStatus::Searching, "pal");
    ASSERT_EQ(Shown(), (std::vector<std::string>{"+pal:1", "top:0", "pal:1"}));
    EXPECT_EQ(tab->InfinityScrollData[0].PlayerStatus, PlayerStatus::Searching);

    // Offline removes only the copy: the real row stays in its place and takes the status.
    players.Pushes.Invoke(PlayerStatus::Offline, "pal");
    ASSERT_EQ(Shown(), (std::vector<std::string>{"top:0", "pal:1"}));
    EXPECT_EQ(tab->InfinityScrollData[1].PlayerStatus, PlayerStatus::Offline);

    // The id is compared exactly, and a player without a row changes nothing.
    refreshes = 0;
    players.Pushes.Invoke(PlayerStatus::Online, "PAL");
    players.Pushes.Invoke(PlayerStatus::Online, "stranger");
    EXPECT_EQ(refreshes, 0);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"top:0", "pal:1"}));
}

TEST_F(FriendsTabTest, WithoutDuplicatesAPushedStatusOnlyChangesTheRow) {
    tab->AddFriendView(Row("pal"));
    players.Pushes.Invoke(PlayerStatus::InSquad, "pal");
    ASSERT_EQ(Shown(), (std::vector<std::string>{"pal:0"}));
    EXPECT_EQ(tab->_infinityShortProfileScrollView->Data()[0].PlayerStatus, PlayerStatus::InSquad);
}

TEST_F(FriendsTabTest, TheLoadingViewsTheEmptyPlaceholderAndTheTrailingLoadingRow) {
    tab->SetLoadingView(true);
    EXPECT_TRUE(tab->_loadingSpinner->activeSelf());
    EXPECT_FALSE(PlaceholderShown());
    EXPECT_EQ(tab->_itemsHolderCanvasGroup->alpha(), 0.0F);
    tab->SetLoadingView(false);
    EXPECT_FALSE(tab->_loadingSpinner->activeSelf());
    // The placeholder needs both conditions, loading finished and no rows. That is why it was
    // hidden while the spinner ran, and why it stays hidden below once a row is there.
    EXPECT_TRUE(PlaceholderShown());
    EXPECT_EQ(tab->_itemsHolderCanvasGroup->alpha(), 1.0F);

    tab->AddFriendView(Row("pal"));
    EXPECT_FALSE(PlaceholderShown());
    tab->SetLoadingView(false);
    EXPECT_FALSE(PlaceholderShown());

    // Starts from the opposite end, so the 0 checked below can only come from the jump to the
    // loading row at the bottom.
    tab->_scrollRect->setVerticalNormalizedPosition(1.0F);
    tab->SetItemLoadingView(true);
    ASSERT_EQ(Shown(), (std::vector<std::string>{"pal:0", "..."}));
    // The loading row is given the player's own profile; "me" is the user id the fixture puts in
    // its record.
    EXPECT_EQ(tab->InfinityScrollData[1].Profile->UserId, "me");
    EXPECT_EQ(tab->_scrollRect->verticalNormalizedPosition(), 0.0F);
    tab->SetItemLoadingView(false);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"pal:0"}));

    // Clearing refreshes nothing: the placeholder stays hidden on the emptied list.
    refreshes = 0;
    tab->ClearFriendsView();
    EXPECT_TRUE(tab->IsEmpty());
    EXPECT_TRUE(Shown().empty());
    EXPECT_FALSE(PlaceholderShown());
    EXPECT_EQ(refreshes, 0);
}

TEST_F(FriendsTabTest, ShowAndHideOpenAndCloseTheTabsCanvasGroup) {
    int showed = 0;
    int hided = 0;
    tab->OnShowed += Engine::Delegate<void()>([&] { ++showed; });
    tab->OnHided += Engine::Delegate<void()>([&] { ++hided; });
    const Engine::CanvasGroup& group = *tab->_canvasGroup;
    // A tab starts out invisible and only Show brings its alpha to 1.
    EXPECT_EQ(group.alpha(), 0.0F);
    tab->Show();
    EXPECT_TRUE(group.interactable() && group.blocksRaycasts());
    EXPECT_EQ(group.alpha(), 1.0F);
    tab->HideWindow();
    EXPECT_FALSE(group.interactable() || group.blocksRaycasts());
    EXPECT_EQ(group.alpha(), 0.0F);
    EXPECT_FALSE(tab->CanBeHided());
    EXPECT_EQ(showed, 1);
    EXPECT_EQ(hided, 1);
}

TEST_F(FriendsTabTest, ASecondTabModelIsRefusedAndTheFirstKeepsRelaying) {
    FriendsTabModel* first = FriendsTabModel::Instance();
    ASSERT_NE(first, nullptr);
    Engine::GameObject& other = Engine::GameObject::Create("OtherTabModel");
    other.AddComponent<FriendsTabModel>();
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Duplicate instance of FriendsTabModel singleton!"));
    EXPECT_EQ(FriendsTabModel::Instance(), first);
    // Destroyed at once, so the teardown of the refused model runs before the next check. It must
    // leave Instance pointing at the first one.
    Engine::Object::DestroyImmediate(&other);
    EXPECT_EQ(FriendsTabModel::Instance(), first);
    tab->AddFriendView(Row("pal"));
    // The push has to travel through the first model to reach the row, which shows that its
    // subscription survived as well as its pointer.
    players.Pushes.Invoke(PlayerStatus::Online, "pal");
    EXPECT_EQ(tab->InfinityScrollData[0].PlayerStatus, PlayerStatus::Online);
}

} // namespace
} // namespace VT::MainMenu::Friend::Testing
