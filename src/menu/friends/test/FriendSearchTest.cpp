/*
 * Runs the friend search window's model, presenter and scroll presenter against fake views and
 * services, from the typed text to the rows shown. Every page takes two answers, first the profile
 * search and then the list of sent invites that marks rows as invited; AnswerPage gives both in
 * that order. The fakes keep the callbacks until a test answers, so a test can look at the state
 * while a page loads or start another search in between. Clicks and drags are played by invoking
 * the fake views' events. The last test adds a row presenter and binds one row to several items in
 * turn.
 */
#include "menu/friends/FriendSearch.h"
#include "menu/friends/test/FriendsTesting.h"
#include "menu/friends/test/ProfileItemsTesting.h"
#include "profile/facade/PlayerClientDataAdapter.h"
#include "testing/FramePump.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace VT::MainMenu::Friend::Testing {
namespace {

// Searches the test answers when it likes, with what they asked for.
class FakeSearchService final : public IProfileService {
public:
    // What one search asked for, kept with the callback that answers it.
    struct Call {
        std::string Text;
        bool ById = false;
        std::optional<std::pair<std::int32_t, std::int32_t>> Rating;
        std::int32_t Count = 0;
        std::int32_t Page = 0;
        std::optional<bool> AllowsFind;
        std::optional<std::string> Ignored;
        ProfileUsernameSearchResult Callback;
    };
    // Oldest first. A call stays until Answer takes it, even when a newer search has replaced it,
    // so the size counts the searches that are still unanswered.
    std::deque<Call> Calls;

    std::shared_ptr<AsyncOperation<ShortProfileList>>
    ProfileSearch(const std::string& text, bool byId, std::optional<std::pair<std::int32_t, std::int32_t>> rating,
                  std::int32_t count, std::int32_t page, std::optional<bool> allowsFind,
                  const std::optional<std::string>& ignored, ProfileUsernameSearchResult callback) override {
        Calls.push_back({text, byId, rating, count, page, allowsFind, ignored, std::move(callback)});
        // There is no operation to hand back, so the callback is the one way an answer reaches the
        // caller.
        return nullptr;
    }
    std::shared_ptr<AsyncOperation<ShortProfileList>> GetShortProfiles(const std::vector<std::string>&,
                                                                       ShortProfilesReceived callback) override {
        // Fails at once instead of storing the callback, so a caller is not left waiting for an
        // answer that no test gives.
        callback(false, std::nullopt);
        return nullptr;
    }
    // Answers the oldest open search (none: a failure).
    void Answer(std::optional<ShortProfiles> players) {
        // Guards front(), which is undefined on an empty deque. The assertion leaves this helper
        // only; the calling test goes on.
        ASSERT_FALSE(Calls.empty()) << "no search is open";
        Call call = std::move(Calls.front());
        // Taken out before the callback runs, because the callback may start the next search and
        // add to Calls.
        Calls.pop_front();
        call.Callback(players.has_value(), players);
    }
};

class FakeWindowView final : public Engine::MonoBehaviour, public IFriendSearchWindowView {
public:
    // A test invokes these to act as the player using the window.
    Engine::Event<void()> Close, Left, Right, Search;
    Engine::Event<void(const std::string&)> Text;
    // Showing, hiding and the spinner share one log, so their order can be checked, such as
    // "spinner off" before "spinner on" when a search is restarted.
    std::vector<std::string> Log;
    // -1 tells a value that was never set from a real 0; the same goes for the count below.
    std::int32_t Rating = -1;
    std::int32_t Count = -1;

    Engine::Event<void()>& OnCloseButtonClicked() override { return Close; }
    Engine::Event<void(const std::string&)>& OnTextInput() override { return Text; }
    Engine::Event<void()>& OnRatingLeftButtonClicked() override { return Left; }
    Engine::Event<void()>& OnRatingRightButtonClicked() override { return Right; }
    Engine::Event<void()>& OnSearchButtonClicked() override { return Search; }
    void Show() override { Log.push_back("show"); }
    void Hide() override { Log.push_back("hide"); }
    void SetRatingText(std::int32_t rating) override { Rating = rating; }
    void PlayLoadingAnimation() override { Log.push_back("spinner on"); }
    void StopLoadingAnimation() override { Log.push_back("spinner off"); }
    void SetResultCount(std::int32_t count) override { Count = count; }
};

class FakeScrollView final : public Engine::MonoBehaviour, public IFriendSearchScrollView {
public:
    Engine::Event<void(IFriendSearchItemPresenter&, int)> Reloaded;
    // Carries where the drag ended. The paging test uses a negative value for past the end, which
    // asks for the next page, and 0 for not past it.
    Engine::Event<void(float)> DragEnd;
    int Rows = -1;
    bool Empty = false;
    int Inits = 0;
    Engine::Event<void(IFriendSearchItemPresenter&, int)>& OnItemReloaded() override { return Reloaded; }
    Engine::Event<void(float)>& OnDragEnd() override { return DragEnd; }
    void Init() override { ++Inits; }
    void Setup(int rowCount) override { Rows = rowCount; }
    void Reload() override {}
    void ShowEmptyItem() override { Empty = true; }
    void HideEmptyItem() override { Empty = false; }
};

// One component plays both the row view and the league view, which is why the row test passes it
// to Construct twice.
class FakeRowView final : public Engine::MonoBehaviour, public IFriendSearchItemView, public IProfileItemLeagueView {
public:
    std::vector<std::string> Log;
    // Starts at -2 because -1 is what a row is given for a player without a rank.
    int Rank = -2;
    void SetProfileView() override { Log.push_back("profile"); }
    void SetLoadingView() override { Log.push_back("loading"); }
    void PlayLoadingAnimation() override { Log.push_back("spin"); }
    void StopLoadingAnimation() override { Log.push_back("stop"); }
    void SetTopRank(std::int32_t rank) override { Rank = rank; }
};

// The defaults pass the tutorial filter: for version 1 the state 1 is dropped and 2 is kept, so 3
// stays in the results.
ShortProfile Found(const std::string& id, std::int32_t version = 1, std::int32_t tutorial = 3) {
    ShortProfile player = Player(id);
    player->SerializationVersion = version;
    player->TutorialBigState = tutorial;
    player->AllowsAddThroughProfile = true;
    return player;
}

// The loading check comes first, since a loading row stands for no player and may have no profile
// to read.
std::vector<std::string> Ids(const FriendSearchItems& rows) {
    std::vector<std::string> ids;
    for (const FriendSearchItem& row : rows) {
        ids.push_back(row->IsLoadingItem() ? "(loading)" : row->Profile()->UserId);
    }
    return ids;
}

// The window's model, presenter and scroll presenter over the player "me", stand-in views and services.
struct FriendSearchTest : ::testing::Test {
    // Declared first, so it is built before the other members and destroyed after them. The manual
    // clock leaves the passing of time to the test.
    Engine::Runtime runtime{std::make_shared<Engine::ManualClock>()};
    // Shared by the fake requests and, in the row test, by the invite view.
    std::vector<std::string> log;
    FakeSearchService search;
    FakeRequests requests{log};
    FakeFriendService friendService;
    FakeTopSystem top;
    Engine::GameObject* window = nullptr;
    FakeWindowView* view = nullptr;
    FakeScrollView* scrollView = nullptr;
    FriendSearchWindowModel* model = nullptr;
    FriendSearchWindowPresenter* presenter = nullptr;
    // Shared with the model, so a test can change a limit after SetUp, as the rating test does
    // with MinRating.
    std::shared_ptr<DataContainers::FriendsSearchSettings> settings =
        std::make_shared<DataContainers::FriendsSearchSettings>();

    void SetUp() override {
        // The player's own id is needed by the searches: it is sent as the ignored id, and a
        // result with that id is dropped.
        auto* profile = Engine::GameObject::Create("Profile").AddComponent<Profile>();
        auto own = std::make_shared<ProfileModel>();
        own->UserId = "me";
        profile->CurrentProfile(own);
        // These limits give the arrows four stops, 0, 100, 200 and 300, before they wrap.
        settings->MinRating = 0;
        settings->MaxRating = 300;
        settings->DeltaRating = 100;
        settings->SearchingCount = 20;
        window = &Engine::GameObject::Create("Search");
        view = window->AddComponent<FakeWindowView>();
        scrollView = window->AddComponent<FakeScrollView>();
        model = window->AddComponent<FriendSearchWindowModel>();
        // Built from the inside out: the model and the scroll presenter get their parts before the
        // window presenter is constructed on top of them.
        model->Construct(PlayerClientDataAdapter::Instance(), search, friendService);
        model->SetFriendsSearchSettings(settings);
        auto* scroll = window->AddComponent<FriendSearchScrollPresenter>();
        scroll->Construct(*scrollView);
        presenter = window->AddComponent<FriendSearchWindowPresenter>();
        presenter->Construct(*model, *view, *scroll, top);
        // The first frame starts the window, which shows the default rating and sets up the scroll
        // view.
        runtime.RunFrames(1, VT::Testing::Dt);
    }
    // Runs before the fake members are destroyed. The window's components were constructed with
    // references to these fakes, so they have to go first, and at once.
    void TearDown() override { Engine::Object::DestroyImmediate(window); }

    void Type(const std::string& text) { view->Text.Invoke(text); }
    // Answers the open page: its players, then the sent invites.
    void AnswerPage(std::optional<ShortProfiles> players, const std::vector<std::string>& invited = {},
                    bool invitesAnswered = true) {
        search.Answer(std::move(players));
        // The sent invites are asked for after the search has answered, so the two answers cannot
        // be swapped.
        friendService.AnswerSentInvites(invitesAnswered, invited);
    }
    // Needs a session, so it may be used once a search has been started.
    const FriendSearchItems& Result() const { return *presenter->CurrentSession()->Result; }
};

TEST_F(FriendSearchTest, TheTypedTextPicksIdOrNameSearchLowerCasedAndLeavesThePlayerOut) {
    struct Case {
        const char* typed;
        bool byId;
        const char* text;
    };
    // A leading # picks the search by id and is cut off, so "#AbC1" asks for "abc1"; further
    // inside, as in "a#B", it is plain text. Lower-casing has to reach beyond ASCII, which the
    // Cyrillic and the accented case check.
    for (const Case& c : {Case{"#AbC1", true, "abc1"}, Case{"#", true, ""}, Case{"NiCk", false, "nick"},
                          Case{"", false, ""}, Case{"a#B", false, "a#b"},
                          Case{"АнНа", false, "анна"}, Case{"#ÉTÉ", true, "été"}}) {
        SCOPED_TRACE(c.typed);
        Type(c.typed);
        view->Search.Invoke();
        ASSERT_EQ(search.Calls.size(), 1U);
        const FakeSearchService::Call& call = search.Calls.front();
        EXPECT_EQ(call.ById, c.byId);
        EXPECT_EQ(call.Text, c.text);
        EXPECT_EQ(call.Rating, std::make_pair(0, 300));
        EXPECT_EQ(call.Count, 20);
        // Pages are counted from 1, not 0.
        EXPECT_EQ(call.Page, 1);
        EXPECT_EQ(call.AllowsFind, true);
        EXPECT_EQ(call.Ignored, "me");
        // Closes the search of this case; left open, it would still be at the front of Calls in
        // the next round and break the size check.
        AnswerPage(ShortProfiles{});
    }
}

TEST_F(FriendSearchTest, TheRatingArrowsWrapAroundAndTypingLastResetsTheRating) {
    EXPECT_EQ(view->Rating, 0) << "the default, shown when the window starts";
    EXPECT_EQ(scrollView->Inits, 1);
    struct Case {
        std::int32_t set;
        std::int32_t kept;
    };
    // A value outside the range jumps to the opposite limit, however far out it is: -1 gives 300
    // and 301 gives 0. The limits themselves are kept.
    for (const Case& c : {Case{-1, 300}, Case{0, 0}, Case{1, 1}, Case{299, 299}, Case{300, 300}, Case{301, 0}}) {
        presenter->RatingCriteria(c.set);
        EXPECT_EQ(presenter->RatingCriteria(), c.kept) << c.set;
        EXPECT_EQ(view->Rating, c.kept);
    }
    presenter->RatingCriteria(0);
    // One step left of 0 is -100, which wraps to 300. Left and right then go to 200 and back to
    // 300, and one more step right would be 400, which wraps to 0.
    view->Left.Invoke();
    EXPECT_EQ(presenter->RatingCriteria(), 300) << "left of the minimum";
    view->Left.Invoke();
    view->Right.Invoke();
    EXPECT_EQ(presenter->RatingCriteria(), 300) << "a step ending on the maximum stays there";
    view->Right.Invoke();
    EXPECT_EQ(presenter->RatingCriteria(), 0) << "right of the maximum";

    // Raises the rating to 100, which the typing after it undoes, so the search asks from 0 again.
    view->Right.Invoke();
    Type("nick");
    view->Search.Invoke();
    EXPECT_EQ(search.Calls.back().Rating, std::make_pair(0, 300)) << "the name was changed last";
    AnswerPage(ShortProfiles{});
    Type("nick");
    // The step starts from the reset rating: it gives 100, where a kept 100 would have become 200.
    view->Right.Invoke();
    view->Search.Invoke();
    EXPECT_EQ(search.Calls.back().Rating, std::make_pair(100, 300)) << "an arrow was pressed last";
    AnswerPage(ShortProfiles{});

    // The default was 0 at the start, so raising the minimum to 100 puts it out of range.
    settings->MinRating = 100;
    presenter->RatingCriteria(model->GetDefaultRating());
    EXPECT_EQ(presenter->RatingCriteria(), 300) << "a default below the minimum wraps";
}

TEST_F(FriendSearchTest, ThePlayerAndPlayersInTheTutorialAreDroppedAndTheRestMarkedAndRanked) {
    struct Case {
        const char* id;
        std::int32_t version;
        std::int32_t tutorial;
        bool kept;
    };
    // Pairs around the limit of each version: version 0 drops state 9 and keeps 10, version 1
    // drops 1 and keeps 2. Version -1 keeps even state 0.
    const Case cases[] = {
        {"v0-9", 0, 9, false},  {"v0-10", 0, 10, true}, {"v1-1", 1, 1, false},
        {"v1-2", 1, 2, true},   {"v2-2", 2, 2, true},   {"v-1", -1, 0, true},
    };
    // The player's own id is "me", so "ME" must be dropped as well: this comparison ignores case
    // too.
    ShortProfiles players = {Found("ME")};
    std::vector<std::string> kept;
    // Collects the expected ids in table order, so the comparison below also checks that the
    // filter keeps the order.
    for (const Case& c : cases) {
        players.push_back(Found(c.id, c.version, c.tutorial));
        if (c.kept) {
            kept.push_back(c.id);
        }
    }
    top.Ranks = {{"v1-2", 4}};
    view->Search.Invoke();
    EXPECT_EQ(view->Log, std::vector<std::string>{"spinner on"});
    // The invite list spells one id in capitals and names "someone" who is not among the results,
    // which must do no harm.
    AnswerPage(players, {"V0-10", "someone"});
    EXPECT_EQ(view->Log, (std::vector<std::string>{"spinner on", "spinner off"}));
    // Asserted before the loop, so the checks per row run on exactly the expected rows.
    ASSERT_EQ(Ids(Result()), kept);
    for (const FriendSearchItem& row : Result()) {
        SCOPED_TRACE(row->Profile()->UserId);
        EXPECT_EQ(row->IsInvited(), row->Profile()->UserId == "v0-10") << "ids compared ignoring case";
        EXPECT_EQ(row->TopRank(), row->Profile()->UserId == "v1-2" ? 4 : -1);
    }
    EXPECT_EQ(view->Count, static_cast<std::int32_t>(kept.size()));
    EXPECT_FALSE(scrollView->Empty);
    EXPECT_EQ(scrollView->Rows, static_cast<int>(kept.size()));
}

TEST_F(FriendSearchTest, LaterPagesShowALoadingRowUntilTheyArriveAndFailuresAddNothing) {
    scrollView->DragEnd.Invoke(-0.1F);
    EXPECT_TRUE(search.Calls.empty()) << "no search yet";
    view->Search.Invoke();
    AnswerPage(ShortProfiles{Found("a"), Found("b")});
    scrollView->DragEnd.Invoke(0.0F);
    EXPECT_TRUE(search.Calls.empty()) << "not past the end";
    // Opens page 2 and leaves it unanswered, so the placeholder row can be seen. It counts as a
    // row for the scroll view: two players and the loading row make 3.
    scrollView->DragEnd.Invoke(-0.1F);
    ASSERT_EQ(search.Calls.size(), 1U);
    EXPECT_EQ(search.Calls.front().Page, 2);
    EXPECT_EQ(Ids(Result()), (std::vector<std::string>{"a", "b", "(loading)"}));
    EXPECT_EQ(scrollView->Rows, 3);
    scrollView->DragEnd.Invoke(-0.1F);
    EXPECT_EQ(search.Calls.size(), 1U) << "one page at a time";
    // "c" is named as invited, but that answer is flagged as failed: the player is still added,
    // without the mark.
    AnswerPage(ShortProfiles{Found("c")}, {"c"}, false);
    EXPECT_EQ(Ids(Result()), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_FALSE(Result().back()->IsInvited()) << "the sent invites failed";
    EXPECT_EQ(view->Count, 3);
    EXPECT_EQ(view->Log, (std::vector<std::string>{"spinner on", "spinner off"})) << "the spinner is page 1's";

    scrollView->DragEnd.Invoke(-0.1F);
    search.Answer(std::nullopt);
    // The sent invites are asked for even after a failed search, so the page is finished by this
    // answer.
    friendService.AnswerSentInvites(true, {});
    EXPECT_EQ(Ids(Result()), (std::vector<std::string>{"a", "b", "c"})) << "a failed page adds no rows";
    EXPECT_EQ(view->Count, 3);
    // The page number moved on when page 3 was asked for and does not go back after the failure.
    EXPECT_EQ(presenter->CurrentSession()->Page, 3);
}

TEST_F(FriendSearchTest, SearchingWhileAPageLoadsStartsAgainAtPageOneAndDropsTheOldAnswer) {
    view->Search.Invoke();
    AnswerPage(ShortProfiles{Found("a")});
    scrollView->DragEnd.Invoke(-1.0F);
    AnswerPage(ShortProfiles{Found("b")});
    // Pages 1 and 2 are answered; this opens page 3 and keeps it open for the new search to
    // interrupt.
    scrollView->DragEnd.Invoke(-1.0F);
    ASSERT_EQ(search.Calls.back().Page, 3);
    view->Log.clear();
    Type("x");
    view->Search.Invoke();
    // Stopping the running load turns the spinner off, although a later page never turned it on;
    // the new page 1 then turns it on.
    EXPECT_EQ(view->Log, (std::vector<std::string>{"spinner off", "spinner on"}));
    // The fake does not cancel anything, so the stopped page 3 is still queued in front of the new
    // search.
    ASSERT_EQ(search.Calls.size(), 2U);
    EXPECT_EQ(search.Calls.back().Page, 1);
    // Takes the oldest call, which is the stopped one. Its player must not reach the results.
    search.Answer(ShortProfiles{Found("old")});
    EXPECT_TRUE(friendService.Pending.empty()) << "the stopped load goes no further";
    AnswerPage(ShortProfiles{Found("x1")});
    EXPECT_EQ(Ids(Result()), std::vector<std::string>{"x1"});
    EXPECT_EQ(presenter->CurrentSession()->Name, "x");

    // Closing clears the typed name but leaves the session with its results alone.
    view->Close.Invoke();
    EXPECT_EQ(presenter->NameCriteria(), "");
    presenter->Show();
    EXPECT_EQ(Ids(Result()), std::vector<std::string>{"x1"}) << "reopening keeps the last results";
    EXPECT_EQ(view->Log.back(), "show");
}

// A row: the search row presenter over a short card whose add-friend item keeps the sent mark in the row data.
TEST_F(FriendSearchTest, ASentMarkSurvivesTheRowBeingRecycledForAnotherPlayer) {
    view->Search.Invoke();
    AnswerPage(ShortProfiles{Found("a"), Found("b")});
    FakeFriends friends;
    Engine::GameObject& row = Engine::GameObject::Create("Row");
    // Kept inactive while it is put together, so that the components start after Construct has
    // given them their parts.
    row.SetActive(false);
    auto* inviteView = row.AddComponent<FakeInviteView>();
    inviteView->Log = &log;
    auto* inviteModel = row.AddComponent<ProfileItemFriendInviteModel>();
    inviteModel->Construct(friends, requests);
    row.AddComponent<ProfileItemFriendInvitePresenter>()->Construct(*inviteModel, *inviteView);
    auto* card = row.AddComponent<Shell::ItemPresenter<ShortProfileModel>>();
    auto* rowView = row.AddComponent<FakeRowView>();
    auto* rowPresenter = row.AddComponent<FriendSearchItemPresenter>();
    rowPresenter->Construct(*rowView, SearchProfilePresenter(*card), *rowView);
    row.SetActive(true);

    // Stands for the scroll view binding this row to item 0, which is "a".
    scrollView->Reloaded.Invoke(*rowPresenter, 0);
    // The spinner is stopped on a plain row as well, since the same row may have shown the loading
    // item before.
    EXPECT_EQ(rowView->Log, (std::vector<std::string>{"stop", "profile"}));
    EXPECT_EQ(rowView->Rank, -1);
    EXPECT_EQ(inviteView->Current, State::CanInvite);
    // Sends the invite for "a". The mark goes into the item, where the re-bindings below find it
    // again.
    inviteView->Clicked.Invoke();
    EXPECT_TRUE(Result()[0]->IsInvited());
    scrollView->Reloaded.Invoke(*rowPresenter, 1);
    EXPECT_EQ(inviteView->Current, State::CanInvite) << "b";
    scrollView->Reloaded.Invoke(*rowPresenter, 0);
    EXPECT_EQ(inviteView->Current, State::InviteSent) << "a again";

    // Page 2 stays unanswered, so index 2, after "a" and "b", is the loading item.
    scrollView->DragEnd.Invoke(-1.0F);
    rowView->Log.clear();
    scrollView->Reloaded.Invoke(*rowPresenter, 2);
    EXPECT_EQ(rowView->Log, (std::vector<std::string>{"loading", "spin"}));
    // Destroyed here because its invite model was constructed with the local "friends", which ends
    // with this test body, before TearDown runs.
    Engine::Object::DestroyImmediate(&row);
}

} // namespace
} // namespace VT::MainMenu::Friend::Testing
