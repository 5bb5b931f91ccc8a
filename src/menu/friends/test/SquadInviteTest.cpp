/*
 * Runs the squad invite window and invite button, with their real models and presenters, against
 * fake services and against views that append text lines to one shared log. A test usually fills
 * the fake friends, calls Start() to activate the object and run a frame, and answers the pending
 * status request with Statuses(). It then fires events on the fakes and compares the log, or reads
 * the models directly. Take() empties the log, so a comparison covers what was drawn since the
 * previous Take(). Comparing whole lists checks the order of the view calls as well as their
 * presence.
 */
#include "menu/friends/SquadInvite.h"
#include "menu/friends/test/FriendsTesting.h"
#include "profile/facade/PlayerClientDataAdapter.h"
#include "testing/FramePump.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace VT::MainMenu::Friend::Testing {
namespace {

using PS = PlayerStatus;

// Gives fixed answers, so the one thing a test can drive here is the Accepting event. The
// asynchronous calls hand back a null operation, which means this fake cannot serve a test that
// waits for an invitation to complete.
class FakeSquadService final : public Transport::ISquadService {
public:
    Engine::Event<void(const std::string&)> Accepting;
    void AddOnInviteAccepting(InviteAcceptingHandler handler) override { Accepting += std::move(handler); }
    void RemoveOnInviteAccepting(const InviteAcceptingHandler& handler) override { Accepting -= handler; }
    std::shared_ptr<AsyncOperation<bool>> InvitePlayer(const std::string&, SquadParamActionDelegate) override {
        return nullptr;
    }
    bool CanInvitePlayer(const std::string&) const override { return true; }
    bool CanRecommendPlayer(const std::string&) const override { return false; }
    std::shared_ptr<AsyncOperation<bool>> ChangeReadiness(bool, std::int32_t, std::function<void(bool)>) override {
        return nullptr;
    }
    bool LeaderOfSquad() const override { return true; }
    bool CurrentSquadHasSpace() const override { return true; }
    bool Is3x3AllowedForPlayer(const std::string&) const override { return true; }
};

// Owns the current squad and announces each change made through Set() or Leave(). Assigning
// Current directly changes the squad silently, which suits a squad that has to exist before the
// button starts listening.
class FakeSquad final : public ISquad {
public:
    std::unique_ptr<SquadModel> Current;
    Engine::Event<void(const SquadModel*, const SquadModel*)> Changed;
    // Adds minus removals, regardless of which handler was passed. A value of 2 would reveal a
    // double subscription, and a value above 0 after team mode ends would reveal a missed removal.
    int Subscribers = 0;
    const SquadModel* CurrentSquad() const override { return Current.get(); }
    void AddOnCurrentSquadChanged(SquadChangedHandler handler) override {
        ++Subscribers;
        Changed += std::move(handler);
    }
    void RemoveOnCurrentSquadChanged(const SquadChangedHandler& handler) override {
        --Subscribers;
        Changed -= handler;
    }
    void Set(std::vector<std::string> players) {
        auto next = std::make_unique<SquadModel>();
        next->Players = std::move(players);
        // The old model moves into a local that outlives the Invoke below, so handlers receive two
        // valid pointers. Current is replaced before the event, so a handler that calls
        // CurrentSquad() already sees the new squad.
        std::unique_ptr<SquadModel> old = std::move(Current);
        Current = std::move(next);
        Changed.Invoke(old.get(), Current.get());
    }
    void Leave() {
        // Moving out of Current leaves it null, so CurrentSquad() returns null while the handlers
        // run. The old model is freed when this method returns, so a handler must not keep the
        // pointer.
        std::unique_ptr<SquadModel> old = std::move(Current);
        Changed.Invoke(old.get(), nullptr);
    }
};

struct Log {
    std::vector<std::string> Lines;
    void Add(std::string line) { Lines.push_back(std::move(line)); }
    // Returns the lines and leaves the log empty in one step. Calling it without using the result
    // discards whatever the setup has drawn so far.
    std::vector<std::string> Take() { return std::exchange(Lines, {}); }
};

class InviteWindowView final : public Engine::MonoBehaviour, public IFriendInviteWindowView {
public:
    // Points at the fixture's log and is not owned. It has to be set before a presenter calls the
    // view, because the methods below dereference it unchecked.
    Log* Out = nullptr;
    Engine::Event<void()> Close, FriendList;
    Engine::Event<void()>& OnCloseButtonClicked() override { return Close; }
    Engine::Event<void()>& OnFriendListButtonClicked() override { return FriendList; }
    void Show() override { Out->Add("show"); }
    void Hide() override { Out->Add("hide"); }
    void ShowEmptyContent() override { Out->Add("empty on"); }
    void HideEmptyContent() override { Out->Add("empty off"); }
    void ShowFriendsContent() override { Out->Add("friends on"); }
    void HideFriendsContent() override { Out->Add("friends off"); }
};

// Reloading fills the one row object with every row in turn, as a tall viewport would.
class InviteScrollView final : public Engine::MonoBehaviour, public IFriendInviteScrollView {
public:
    Log* Out = nullptr;
    IFriendInviteItemPresenter* Row = nullptr;
    // Stays -1 until Setup() runs, so a Reload() before that draws no rows. Afterwards it holds
    // the padded row count, not the number of friends.
    int Rows = -1;
    Engine::Event<void(IFriendInviteItemPresenter&, int)> Reloaded;
    Engine::Event<void(IFriendInviteItemPresenter&, int)>& OnItemReloaded() override { return Reloaded; }
    void Init() override {}
    void Setup(int rowCount) override {
        Rows = rowCount;
        Out->Add("rows " + std::to_string(rowCount));
    }
    void Reload() override {
        for (int i = 0; i < Rows; ++i) {
            // The same row object is passed for each index, so a row's drawing must replace
            // everything the previous index left behind.
            Reloaded.Invoke(*Row, i);
        }
    }
};

// Builds one log line per friend row out of several calls: ShowNonEmptyItem clears it,
// SetPlaceText starts it, ShowPlaceImage appends, and SetTopRank writes it out. Place 2 with image
// 1 and rank 7 gives "2 icon 1 rank 7". The order matters, since SetPlaceText overwrites an icon
// added earlier and nothing is logged until the rank arrives. A hidden icon adds no text, hence "4
// rank -1".
class InviteRowView final : public Engine::MonoBehaviour, public IFriendInviteItemView, public IProfileItemLeagueView {
public:
    Log* Out = nullptr;
    std::string Line;
    void ShowEmptyItem() override { Out->Add("empty"); }
    void ShowNonEmptyItem() override { Line.clear(); }
    void SetPlaceText(int place) override { Line = std::to_string(place); }
    void ShowPlaceImage(int index) override { Line += " icon " + std::to_string(index); }
    void HidePlaceImage() override {}
    void SetTopRank(std::int32_t rank) override { Out->Add(Line + " rank " + std::to_string(rank)); }
};

class TeamModeChooser final : public IGameModePopupPresenter {
public:
    std::int32_t Mode = GameModes::Deathmatch;
    Engine::Event<void(std::int32_t)> Changed;
    Engine::Event<void()> ForceExit;
    std::int32_t CurrentGameMode() override { return Mode; }
    Engine::Event<void(std::int32_t)>& OnGameModeChanged() override { return Changed; }
    Engine::Event<void()>& OnForceExitFromSquad() override { return ForceExit; }
    void ChangeGameModeToTeam() override { Select(GameModes::TeamBattle); }
    void OpenWindow() override {}
    // Stores the mode before firing, so a handler that asks CurrentGameMode() gets the new value.
    // It fires even when the mode is unchanged, which lets a test check that a repeated selection
    // has no second effect.
    void Select(std::int32_t mode) {
        Mode = mode;
        Changed.Invoke(mode);
    }
};

// Writes to the same log as the invite window's view, so a test can tell which of the two windows
// acted first.
class FakeFriendsWindow final : public Shell::IFriendsWindowPresenter {
public:
    Log* Out = nullptr;
    void Show() override { Out->Add("friends window"); }
    // Not asked of the menu's window everywhere yet.
    void Hide() {}
};

class FakeButtonView final : public Engine::MonoBehaviour, public IFriendInviteButtonView {
public:
    Log* Out = nullptr;
    Engine::Event<void()> Clicked;
    Engine::Event<void()>& OnInviteButtonClicked() override { return Clicked; }
    void ShowOnLeft() override { Out->Add("left"); }
    void ShowOnRight() override { Out->Add("right"); }
    void Hide() override { Out->Add("hidden"); }
    void ShowTooltip() override { Out->Add("tooltip"); }
    void HideTooltip() override { Out->Add("no tooltip"); }
    void PlayAppearAnimation() override { Out->Add("appear"); }
    void PlayDisappearAnimation() override { Out->Add("disappear"); }
};

// Builds a friend with a chosen rating. An empty nickname keeps the one Player() assigned, so
// tests that depend on name order should pass their own.
ShortProfile Rated(const std::string& id, std::int64_t rating, const std::string& nickname = {}) {
    ShortProfile profile = Player(id);
    profile->RealRating = rating;
    if (!nickname.empty()) {
        profile->Nickname = nickname;
    }
    return profile;
}

// The squad invite window and button over the player "me" rated 1200, with stand-in views and services.
struct SquadInviteTest : ::testing::Test {
    // Declared first, so it is constructed before the fakes and destroyed after them. The manual
    // clock means time passes when a test runs frames, not with the wall clock.
    Engine::Runtime runtime{std::make_shared<Engine::ManualClock>()};
    Log out;
    FakeFriends friends;
    FakePlayerService players;
    FakeTopSystem top;
    FakeSquadService squadService;
    FakeSquad squad;
    FakeFriendsWindow friendsWindow;
    TeamModeChooser gameMode;
    Engine::GameObject* window = nullptr;
    InviteWindowView* windowView = nullptr;
    FriendInviteWindowModel* windowModel = nullptr;
    FriendInviteWindowPresenter* windowPresenter = nullptr;
    FakeButtonView* buttonView = nullptr;
    FriendInviteButtonModel* buttonModel = nullptr;
    Shell::ItemPresenter<ShortProfileModel>* tooltip = nullptr;

    void SetUp() override {
        auto* profile = Engine::GameObject::Create("Profile").AddComponent<Profile>();
        auto own = std::make_shared<ProfileModel>();
        DataContainers::ProfileData data;
        data.UserId = "me";
        // The reference point for suggestions: the button compares friends by their distance from
        // this rating, so 1100 and 1300 tie at 100 each.
        data.RealRating = 1200;
        own->UpdateFrom(data);
        own->UserId = "me";
        profile->CurrentProfile(own);
        friendsWindow.Out = &out;
        window = &Engine::GameObject::Create("SquadInvite");
        // Components are added while the object is inactive, so all the Construct() wiring below
        // is finished before Start() activates it.
        window->SetActive(false);
        windowView = window->AddComponent<InviteWindowView>();
        windowView->Out = &out;
        auto* scrollView = window->AddComponent<InviteScrollView>();
        scrollView->Out = &out;
        windowModel = window->AddComponent<FriendInviteWindowModel>();
        windowModel->Construct(friends, players, squadService, top);
        auto* scroll = window->AddComponent<FriendInviteScrollPresenter>();
        scroll->Construct(*scrollView);
        windowPresenter = window->AddComponent<FriendInviteWindowPresenter>();
        windowPresenter->Construct(*windowModel, *windowView, *scroll, friendsWindow);

        Engine::GameObject& row = Engine::GameObject::Create("Row");
        // Puts the row under the window, the object that Start() activates and TearDown()
        // destroys.
        row.transform().SetParent(&window->transform());
        auto* friendItem = row.AddComponent<Shell::ItemPresenter<FriendEntry>>();
        auto* card = row.AddComponent<Shell::ItemPresenter<ShortProfileModel>>();
        auto* rowView = row.AddComponent<InviteRowView>();
        rowView->Out = &out;
        auto* rowPresenter = row.AddComponent<FriendInviteItemPresenter>();
        // The row view is passed twice because it implements both the item view and the league
        // view. The place and the rank therefore end up in the same log line.
        rowPresenter->Construct(*rowView, InviteFriendPresenter(*friendItem), InviteProfilePresenter(*card), *rowView);
        // Reload() dereferences this pointer, so it must be set before the window can draw any
        // rows.
        scrollView->Row = rowPresenter;

        buttonView = window->AddComponent<FakeButtonView>();
        buttonView->Out = &out;
        buttonModel = window->AddComponent<FriendInviteButtonModel>();
        buttonModel->Construct(friends, players, squad, PlayerClientDataAdapter::Instance());
        Engine::GameObject& tip = Engine::GameObject::Create("Tooltip");
        tip.transform().SetParent(&window->transform());
        tooltip = tip.AddComponent<Shell::ItemPresenter<ShortProfileModel>>();
        window->AddComponent<FriendInviteButtonPresenter>()->Construct(
            *buttonModel, *buttonView, *windowPresenter, InviteButtonProfilePresenter(*tooltip), gameMode);
    }
    // Runs before the fixture's members are destroyed, so the components go while the fakes and
    // the log they refer to still exist.
    void TearDown() override { Engine::Object::DestroyImmediate(window); }

    // The friends a test starts with are set before this call. Later changes to the fake list have
    // to be announced through its events.
    void Start() {
        window->SetActive(true);
        runtime.RunFrames(1, VT::Testing::Dt);
    }
    // The window's model fetched the ranks at once; this answers its status request.
    void Statuses(const IPlayerService::StatusMap& statuses, bool success = true) { players.Answer(success, statuses); }
    // The ids in the model's own order, so comparing the result checks the sorting as well as who
    // is listed.
    std::vector<std::string> Online() {
        std::vector<std::string> ids;
        for (const FriendRecord& entry : windowModel->GetOnlineFriends()) {
            ids.push_back(entry->UserId());
        }
        return ids;
    }
};

TEST_F(SquadInviteTest, TheWindowListsOnlineFriendsBestFirstPaddedToFiveRowsWithThreePlaceIcons) {
    // f1 and f2 share the best rating and go by nickname ("Ann" before "bob"); the others by rating, f0 last.
    ShortProfiles all;
    IPlayerService::StatusMap statuses;
    for (int i = 0; i < 7; ++i) {
        const std::string id = "f" + std::to_string(i);
        // Gives f1 and f2 rating 500 and the others 100 + i. With seven friends the order is f2
        // (Ann), f1 (bob), f6, f5, f4, f3, f0. With three it is f2, f1, f0, followed by two empty
        // rows.
        all.push_back(Rated(id, i == 1 || i == 2 ? 500 : 100 + i, i == 1 ? "bob" : i == 2 ? "Ann" : ""));
        // Alternates two different statuses that both count as online, so neither a squad nor a
        // running match keeps a friend off the list.
        statuses[id] = i % 2 ? PS::InSquad : PS::PlayingFFA;
    }
    statuses["off"] = PS::Offline;
    // Only f1 has a rank, so rank 7 has to follow it to second place. The friends missing from
    // this map show -1.
    top.Ranks = {{"f1", 7}};
    struct Case {
        std::size_t online;
        std::vector<std::string> rows;
    };
    const Case cases[] = {
        {3, {"rows 5", "1 icon 0 rank -1", "2 icon 1 rank 7", "3 icon 2 rank -1", "empty", "empty"}},
        {7,
         {"rows 7", "1 icon 0 rank -1", "2 icon 1 rank 7", "3 icon 2 rank -1", "4 rank -1", "5 rank -1", "6 rank -1",
          "7 rank -1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.online);
        friends.Friends.assign(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(c.online));
        // The offline friend has by far the highest rating, so it would take the first row if
        // offline friends were not filtered out.
        friends.Friends.push_back(Rated("off", 9999));
        std::vector<std::string> expected = {"empty off", "friends on"};
        expected.insert(expected.end(), c.rows.begin(), c.rows.end());
        // The first case opens the window, and "show" comes after the rows because the content is
        // drawn before the window appears. The second case refreshes the window while it is open,
        // so the same drawing happens without "show".
        if (c.online == 3) {
            Start();
            Statuses(statuses);
            out.Take();
            windowPresenter->Show();
            expected.push_back("show");
        } else {
            friends.ListReceived.Invoke(friends.Friends);
            Statuses(statuses);
        }
        EXPECT_EQ(out.Take(), expected);
        EXPECT_EQ(windowModel->GetOnlineFriends()[0]->Profile()->Nickname, "Ann");
    }
}

TEST_F(SquadInviteTest, FriendsOfEqualRatingGoInAlphabeticalOrderOfNicknameInAnyScript) {
    // Latin names come before Cyrillic ones, and case is ignored within each script. Comparing
    // code points would put "Вера" before "борис", because capital letters precede small ones
    // there.
    const std::vector<std::string> nicknames = {"Вера", "bob", "борис",
                                                "Ann", "Анна"};
    friends.Friends.clear();
    IPlayerService::StatusMap statuses;
    for (std::size_t i = 0; i < nicknames.size(); ++i) {
        const std::string id = "f" + std::to_string(i);
        friends.Friends.push_back(Rated(id, 500, nicknames[i]));
        statuses[id] = PS::Online;
    }
    Start();
    Statuses(statuses);
    windowPresenter->Show();
    std::vector<std::string> order;
    for (const auto& entry : windowModel->GetOnlineFriends()) {
        order.push_back(entry->Profile()->Nickname);
    }
    EXPECT_EQ(order, (std::vector<std::string>{"Ann", "bob", "Анна", "борис",
                                               "Вера"}));
}

TEST_F(SquadInviteTest, StatusChangesMoveFriendsInAndOutWhileTheWindowIsShown) {
    friends.Friends = {Rated("a", 10), Rated("b", 20)};
    Sdk::UserData identity{"fb-b", "Bee"};
    // The same friend as "b" with the id in another case. Ids are matched without regard to case,
    // so the Facebook data joins the existing entry instead of adding a third one.
    friends.Facebook[identity] = Rated("B", 20);
    Start();
    ASSERT_EQ(windowModel->AllFriends().size(), 2U) << "a game and Facebook friend is listed once";
    EXPECT_EQ(windowModel->AllFriends()[1]->FacebookData().Value(), identity);
    Statuses({{"a", PS::Online}});
    windowPresenter->Show();
    out.Take();

    players.Pushes.Invoke(PS::PlayingTeam, "a");
    EXPECT_TRUE(out.Take().empty()) << "between two online statuses only the row changes";
    EXPECT_EQ(windowModel->AllFriends()[0]->Status().Value(), PS::PlayingTeam);
    players.Pushes.Invoke(PS::Online, "stranger");
    EXPECT_EQ(Online(), std::vector<std::string>{"a"});
    // The pushed id differs in case from the stored "b" and still finds it. Its rating of 20 beats
    // 10, so it goes in ahead of "a".
    players.Pushes.Invoke(PS::Searching, "B");
    EXPECT_EQ(Online(), (std::vector<std::string>{"b", "a"})) << "sorted as it refreshed";
    players.Pushes.Invoke(PS::Offline, "A");
    EXPECT_EQ(Online(), std::vector<std::string>{"b"});
    EXPECT_EQ(out.Take().front(), "empty off");
    // Unknown counts as not online, so the last visible friend drops out and the empty content
    // replaces the list. No "rows" line follows, because the scroll is not set up again.
    players.Pushes.Invoke(PS::Unknown, "b");
    EXPECT_EQ(out.Take(), (std::vector<std::string>{"empty on", "friends off"})) << "the list is left as it was";

    players.Pushes.Invoke(PS::Online, "a");
    // Removal also matches the id without regard to case. It takes the friend out of both lists,
    // whereas going offline leaves the friend in AllFriends().
    friends.Removed.Invoke(Rated("A", 10), WhoBrokeFriendship::ByThem);
    EXPECT_TRUE(Online().empty());
    EXPECT_EQ(windowModel->AllFriends().size(), 1U);
    out.Take();
    // The friends window opens before this one hides, and the expected order of the two lines
    // fixes that sequence.
    windowView->FriendList.Invoke();
    EXPECT_EQ(out.Take(), (std::vector<std::string>{"friends window", "hide"}));
    players.Pushes.Invoke(PS::Online, "b");
    EXPECT_TRUE(out.Take().empty()) << "hidden, it listens no more";
}

TEST_F(SquadInviteTest, AcceptingAnotherSquadsInvitationClosesTheWindowAndFailedStatusesChangeNothing) {
    friends.Friends = {Rated("a", 10)};
    Start();
    Statuses({{"a", PS::Online}});
    // Adding a friend triggers a new status request. When it fails, "c" stays out of the online
    // list while "a" keeps the status it already had.
    friends.Added.Invoke(Rated("c", 30));
    Statuses({}, false);
    EXPECT_EQ(Online(), std::vector<std::string>{"a"});
    windowPresenter->Show();
    out.Take();
    friends.ListReceived.Invoke(friends.Friends);
    Statuses({}, false);
    EXPECT_TRUE(out.Take().empty()) << "a refresh whose statuses failed redraws nothing";
    // Accepting an invitation hides the window once. The second event below finds it already
    // hidden and must log nothing.
    squadService.Accepting.Invoke("sq");
    EXPECT_EQ(out.Take(), std::vector<std::string>{"hide"});
    squadService.Accepting.Invoke("sq");
    EXPECT_TRUE(out.Take().empty());
}

// The list asks for rows by index: one past the padded rows, or before the first, leaves the row as it was.
TEST_F(SquadInviteTest, ARowAskedOutsideTheListIsLeftAsItWas) {
    friends.Friends = {Rated("a", 10)};
    Start();
    Statuses({{"a", PS::Online}});
    windowPresenter->Show();
    auto* scrollView = window->GetComponent<InviteScrollView>();
    ASSERT_NE(scrollView, nullptr);
    // One online friend is padded to five rows, so the valid indices are 0 to 4: index 0 is the
    // friend and 1 to 4 are placeholders.
    ASSERT_EQ(scrollView->Rows, 5);
    out.Take();
    const std::vector<std::string> friendRow{"1 icon 0 rank -1"};
    const std::vector<std::string> placeholder{"empty"};
    struct Case {
        int index;
        std::vector<std::string> drawn; // each after the friend's row was drawn
    };
    for (const Case& c : {Case{-1, {}}, Case{0, friendRow}, Case{4, placeholder}, Case{5, {}}, Case{6, {}}}) {
        // Draws the friend first so that each case starts from a filled row. An index out of range
        // must then log nothing, not even "empty".
        scrollView->Reloaded.Invoke(*scrollView->Row, 0);
        ASSERT_EQ(out.Take(), friendRow);
        scrollView->Reloaded.Invoke(*scrollView->Row, c.index);
        EXPECT_EQ(out.Take(), c.drawn) << c.index;
    }
}

TEST_F(SquadInviteTest, TheButtonShowsInTeamModeOnlyPlacedBySquadSize) {
    Start();
    EXPECT_TRUE(out.Take().empty()) << "not team mode";
    EXPECT_EQ(squad.Subscribers, 0);
    gameMode.Select(GameModes::TeamBattle);
    // Selecting team mode again must not subscribe or animate a second time, so one "left", one
    // "appear" and one subscriber are expected for both calls.
    gameMode.Select(GameModes::TeamBattle);
    EXPECT_EQ(out.Take(), (std::vector<std::string>{"left", "appear"})) << "run once: the squad size first";
    EXPECT_EQ(squad.Subscribers, 1);
    struct Case {
        std::vector<std::string> members;
        const char* placed;
    };
    // The player alone puts the button on the left, two members put it on the right and three hide
    // it. Each change also picks a suggestion again, and with nobody to suggest that logs "no
    // tooltip".
    for (const Case& c : {Case{{"me"}, "left"}, Case{{"me", "x"}, "right"}, Case{{"me", "x", "y"}, "hidden"}}) {
        squad.Set(c.members);
        EXPECT_EQ(out.Take(), (std::vector<std::string>{c.placed, "no tooltip"}));
    }
    // With no squad the button sits on the left, as it does for a squad of one, but here no new
    // suggestion is picked.
    squad.Leave();
    EXPECT_EQ(out.Take(), std::vector<std::string>{"left"}) << "no pick";
    gameMode.Select(GameModes::Duel);
    EXPECT_EQ(out.Take(), std::vector<std::string>{"disappear"});
    EXPECT_EQ(squad.Subscribers, 0);
    // The click still opens the invite window after team mode has ended, and with no online
    // friends the window shows its empty content.
    buttonView->Clicked.Invoke();
    EXPECT_EQ(out.Take(), (std::vector<std::string>{"empty on", "friends off", "show"}));
}

TEST_F(SquadInviteTest, TheSuggestionIsTheOnlineNonMemberClosestInRatingTiesToTheLaterNickname) {
    // Distances from 1200 are 200 for low, 150 for high, 10 for off and 0 for mate. The two
    // closest are ruled out, one as offline and one as a squad member, which leaves high.
    friends.Friends = {Rated("low", 1000), Rated("high", 1350), Rated("off", 1210), Rated("mate", 1200)};
    Start();
    Statuses({{"low", PS::Online}, {"high", PS::Online}, {"off", PS::Offline}, {"mate", PS::InSquad}});
    // Assigned without Set(), so no change event fires. The button finds this squad when team mode
    // is selected below. "MATE" has to match the friend "mate" despite the case.
    squad.Current = std::make_unique<SquadModel>();
    squad.Current->Players = {"me", "MATE"};
    gameMode.Select(GameModes::TeamBattle);
    // Entering team mode makes the button send a status request of its own, apart from the
    // window's, which was answered above.
    Statuses({{"low", PS::Online}, {"high", PS::Online}, {"off", PS::Offline}, {"mate", PS::InSquad}});
    ASSERT_TRUE(buttonModel->GetTopOnlineFriend());
    EXPECT_EQ(buttonModel->GetTopOnlineFriend()->UserId, "high");
    EXPECT_EQ(tooltip->GetData().UserId, "high");
    EXPECT_EQ(out.Take().back(), "tooltip");

    players.Pushes.Invoke(PS::Offline, "high");
    EXPECT_EQ(buttonModel->GetTopOnlineFriend()->UserId, "low") << "the suggested friend went offline";
    // At a distance of 10, "off" beats "low" at 200, so a friend coming online can displace the
    // current suggestion.
    players.Pushes.Invoke(PS::Online, "off");
    EXPECT_EQ(buttonModel->GetTopOnlineFriend()->UserId, "off");

    // Equal distances: the later nickname, in either list order; an equal nickname keeps the first.
    struct Tie {
        ShortProfiles list;
        const char* suggested;
    };
    const Tie ties[] = {
        {{Rated("a", 1100, "Anna"), Rated("b", 1300, "Bert")}, "b"},
        {{Rated("b", 1300, "Bert"), Rated("a", 1100, "Anna")}, "b"},
        // Alphabetical, not by code points: a capital Cyrillic letter sorts by its letter, not before every small one.
        {{Rated("a", 1100, "борис"), Rated("b", 1300, "Вера")}, "b"},
        {{Rated("a", 1100, "anna"), Rated("b", 1300, "Bert")}, "b"},
        {{Rated("b", 1300, "Bert"), Rated("b2", 1100, "Bert")}, "b"},
    };
    for (const Tie& tie : ties) {
        friends.Friends = tie.list;
        IPlayerService::StatusMap online;
        for (const ShortProfile& entry : tie.list) {
            online[entry->UserId] = PS::Online;
        }
        // One list event makes both the window and the button ask for statuses, so two answers are
        // needed before the suggestion is up to date.
        friends.ListReceived.Invoke(friends.Friends);
        Statuses(online); // the window's
        Statuses(online); // the button's
        EXPECT_EQ(buttonModel->GetTopOnlineFriend()->UserId, tie.suggested) << tie.list.front()->Nickname;
    }

    // The last tie left "b" and "b2" as the friends. With both offline there is no candidate, and
    // the tooltip is withdrawn.
    players.Pushes.Invoke(PS::Offline, "b");
    players.Pushes.Invoke(PS::Offline, "b2");
    EXPECT_EQ(buttonModel->GetTopOnlineFriend(), nullptr);
    EXPECT_EQ(out.Take().back(), "no tooltip");

    // A removed friend is picked again only when it was the suggestion.
    friends.Removed.Invoke(Rated("gone", 1200), WhoBrokeFriendship::ByThem);
    EXPECT_EQ(buttonModel->GetTopOnlineFriend(), nullptr) << "nothing suggested";
    players.Pushes.Invoke(PS::Online, "b");
    // "b2" has the same distance and nickname as "b", so its return does not displace the
    // suggestion already made.
    players.Pushes.Invoke(PS::Online, "b2");
    ASSERT_EQ(buttonModel->GetTopOnlineFriend()->UserId, "b");
    out.Take();
    friends.Removed.Invoke(Rated("b2", 1100), WhoBrokeFriendship::ByThem);
    EXPECT_TRUE(out.Take().empty()) << "another friend left";
    // The id matches without regard to case, so this removes the suggested friend. "b2" was
    // dropped by the removal before it, so nobody is left to pick.
    friends.Removed.Invoke(Rated("B", 1300), WhoBrokeFriendship::ByThem);
    EXPECT_EQ(buttonModel->GetTopOnlineFriend(), nullptr);
    EXPECT_EQ(out.Take(), std::vector<std::string>{"no tooltip"});
}

} // namespace
} // namespace VT::MainMenu::Friend::Testing
