/*
 * Runs the assembled squad unit in a menu scene and checks what its nodes show and which requests,
 * toasts and events come out. The fixture loads the scene, finds the window's presenter and the
 * squad manager, and records the chat events. Tests push input in three ways: a squad or search
 * state written into the application's models, manager and friend events raised by hand as if data
 * had arrived, and button clicks. Results are read from the named child nodes, so those paths are
 * part of what is tested. Tests that swap texts, resources or the profile queue put the earlier
 * ones back before they end.
 */
#include "menu/squads/SquadsWindow.h"

#include "data/localization/Localization.h"
#include "data/meta/FriendGiftBalanceData.h"
#include "data/profile/ProfileData.h"
#include "data/records/PlayerServerData.h"
#include "data/records/RecordsRegistryData.h"
#include "data/registry/RegistryData.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMarkup.h"
#include "engine/ui/UiChild.h"
#include "menu/cards/collection/CollectionTexts.h"
#include "menu/cards/views/CompactCardViews.h"
#include "menu/league/play/PlayInterfaces.h"
#include "menu/services/Friends.h"
#include "menu/services/SquadService.h"
#include "menu/shell/WarningWindow.h"
#include "menu/squads/SquadCardsSets.h"
#include "menu/squads/SquadEntries.h"
#include "menu/squads/SquadManager.h"
#include "menu/squads/SquadUnit.h"
#include "menu/squads/test/SquadsFixture.h"
#include "profile/model/ProfileModel.h"
#include "profile/model/ShortProfileModel.h"
#include "profile/model/SquadPlayerProfileModel.h"
#include "profile/operations/AUpdateProfileOperation.h"
#include "profile/operations/CardOperations.h"
#include "testing/SoftReset.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace VT {
namespace {

using MainMenuClasses::SquadsWindow::FullSquadPlayerView;
using MainMenuClasses::SquadsWindow::ShortProfilePtr;
using MainMenuClasses::SquadsWindow::SquadPlayerPresenter;
using MainMenuClasses::SquadsWindow::SquadPlayerView;
using MainMenuClasses::SquadsWindow::SquadsWindowPresenter;
using PlayerStatus = DataContainers::PlayerStatus;
using Testing::Dt;
using Testing::MakeSquad;

// A profile with just an id and a nickname. Without a nickname the id is used, so Short("a") is
// also named "a" and sorts by that.
std::shared_ptr<ShortProfileModel> Short(const std::string& id, const std::string& nickname = "") {
    auto profile = std::make_shared<ShortProfileModel>();
    profile->UserId = id;
    profile->Nickname = nickname.empty() ? id : nickname;
    return profile;
}

// The squad unit as the client's menu assembles it, on a canvas with the mode chooser.
struct SquadsWindowTest : Testing::SquadsFixture {
    // Root of the loaded scene; destroying it in TearDown takes the whole unit along.
    Engine::GameObject* canvas = nullptr;
    Testing::ModeChooserComponent* chooser = nullptr;
    SquadsWindowPresenter* presenter = nullptr;
    // Tests raise this object's events themselves to deliver statuses and profiles, in place of an
    // answer from the backend.
    MainMenu::Squad::Presenter::ISquadManagerPresenter* manager = nullptr;
    // Short names of the chat events in the order they were raised, so one comparison checks both
    // which came and in what order.
    std::vector<std::string> chat;

    void SetUp() override {
        SquadsFixture::SetUp();
        canvas = Testing::LoadMenuScene(runtime, "SquadsWindowMenu",
                                        [](Engine::GameObject& menu) { MainMenu::AddSquadUnit(menu); });
        ASSERT_NE(canvas, nullptr);
        chooser = canvas->GetComponentInChildren<Testing::ModeChooserComponent>();
        presenter = SquadsWindowPresenter::Instance();
        ASSERT_NE(presenter, nullptr);
        // Looked up by its concrete component type but kept as the interface, whose events are all
        // the tests use.
        manager = canvas->GetComponentInChildren<MainMenu::Squad::Presenter::SquadManagerPresenter>();
        for (auto [name, event] :
             {std::pair{"new", &presenter->OnCreatedNewChat()}, std::pair{"init", &presenter->OnChatInit()},
              std::pair{"dispose", &presenter->OnChatDispose()}, std::pair{"closed", &presenter->OnChatClosed()}}) {
            event->Subscribe({[this, name = std::string(name)] { chat.push_back(name); }});
        }
        // The unit gets its first frames here, and whatever the chat heard during them is dropped,
        // so a test's record starts empty.
        runtime.RunFrames(3, Dt);
        chat.clear();
    }
    void TearDown() override {
        // The unit is taken down before the base stops the backend and drops its routes, so it
        // never outlives what it talks to.
        Engine::Object::DestroyImmediate(canvas);
        SquadsFixture::TearDown();
    }
    // The path starts at the presenter's own node, with a slash between levels, such as
    // "Members/Member1/Player".
    Engine::GameObject& Child(const std::string& path) {
        Engine::Transform* node = presenter->transform().Find(path);
        EXPECT_NE(node, nullptr) << path;
        return node->gameObject();
    }
    // The index is the place in the squad and matches the number in the node name: Slot(1) is the
    // card under "Members/Member1".
    SquadPlayerPresenter& Slot(int i) { return *presenter->_squadPlayers[static_cast<std::size_t>(i)].Get(); }
    // The state the buttons panel shows.
    std::string ViewState() {
        // Joins the names of all active panels rather than returning the first, so two panels
        // shown together give a text such as "Ready Waiting" and fail the comparison.
        std::string shown;
        for (const char* name : {"Ready", "NotReady", "Waiting", "MatchFound"}) {
            if (Child(std::string("Buttons/") + name).activeSelf()) {
                shown += shown.empty() ? name : std::string(" ") + name;
            }
        }
        return shown;
    }
};

TEST_F(SquadsWindowTest, TheViewStateFollowsReadinessAndTheSearch) {
    struct Case {
        const char* Name;
        std::vector<std::string> Players, Ready, Invited;
        std::string Expected;
    };
    // The player's own readiness decides first: while "me" is not ready the panel is Ready,
    // whatever the others do. Once "me" is ready, it is Waiting as long as another member is not,
    // and NotReady when every member is. Somebody merely invited does not count as a member still
    // to wait for.
    const std::vector<Case> cases = {
        {"both ready, no search yet", {"me", "a"}, {"me", "a"}, {}, "NotReady"},
        {"only the player ready", {"me", "a"}, {"me"}, {}, "Waiting"},
        {"only the other ready", {"me", "a"}, {"a"}, {}, "Ready"},
        {"nobody ready", {"me", "a"}, {}, {}, "Ready"},
        {"both ready, a third invited", {"me", "a"}, {"me", "a"}, {"b"}, "NotReady"},
        {"alone and ready", {"me"}, {"me"}, {}, "NotReady"},
    };
    for (const Case& c : cases) {
        // Nobody ready first: a search the last case prepared ends, and the next update shows the state.
        this->squad->SetCurrentSquad(MakeSquad(c.Players), "me");
        // This local hides the fixture's member of the same name, which is why the state object is
        // reached through `this` in this loop.
        auto squad = MakeSquad(c.Players, c.Ready);
        squad->InvitedPlayers = c.Invited;
        this->squad->SetCurrentSquad(squad, "me");
        EXPECT_EQ(ViewState(), c.Expected) << c.Name;
    }
    // Team mode has to be set before the search state changes, since the window's model ignores
    // another mode's search.
    matchmaking->GameMode = 1;
    this->squad->SetCurrentSquad(MakeSquad({"me", "a"}, {"me"}), "me");
    matchmaking->State(MatchmakingState::Placing);
    // With nobody ready this squad would show Ready, as in the table; the search in Placing
    // overrides that.
    this->squad->SetCurrentSquad(MakeSquad({"me", "a"}, {}), "me");
    EXPECT_EQ(ViewState(), "MatchFound") << "any squad while the match is found";
}

TEST_F(SquadsWindowTest, AMiddleMemberLeavingMovesTheNextOneUp) {
    // The places follow the order of the player list: "me" at 0, "a" at 1, "b" at 2. All three get
    // their profiles before "a" leaves, so there is something to move.
    squad->SetCurrentSquad(MakeSquad({"me", "a", "b"}), "me");
    EXPECT_EQ(Slot(1).AwaitingProfileId(), "a");
    Slot(0).SetData(Short("me"));
    Slot(1).SetData(Short("a"));
    Slot(2).SetData(Short("b"));
    // Place 1 now waits for "b" and already shows the profile taken over from place 2, so the card
    // does not go blank in between. Place 2 waits for nobody and turns to its empty look.
    squad->SetCurrentSquad(MakeSquad({"me", "b"}), "me");
    EXPECT_EQ(Slot(0).Model().GetData()->UserId, "me");
    EXPECT_EQ(Slot(1).AwaitingProfileId(), "b");
    EXPECT_EQ(Slot(1).Model().GetData()->UserId, "b") << "moved up until b's own profile comes";
    EXPECT_EQ(Slot(2).AwaitingProfileId(), "");
    EXPECT_TRUE(Child("Members/Member2/Empty").activeSelf());
}

// The kick button is on another member's card, and only for the squad's leader.
TEST_F(SquadsWindowTest, OnlyTheLeaderSeesAKickButtonAndOnlyOnAnotherMembersCard) {
    const struct {
        const char* Leader;
        int Slot;
        const char* Member;
        bool Shown;
    } cases[] = {
        {"me", 0, "me", false},
        {"me", 1, "a", true},
        {"a", 0, "me", false},
        {"a", 1, "a", false},
    };
    for (const auto& c : cases) {
        // The player is "me" in every case and only the leader changes. The profile follows the
        // squad, so the card is filled with the leader already known.
        squad->SetCurrentSquad(MakeSquad({"me", "a"}, {}, c.Leader), "me");
        Slot(c.Slot).SetData(Short(c.Member));
        EXPECT_EQ(Child("Members/Member" + std::to_string(c.Slot) + "/Player/Kick").activeSelf(), c.Shown)
            << c.Member << " led by " << c.Leader;
    }
}

// A member card's readiness and connection: an offline member is dimmed, marked disconnected and not ready, and
// shows neither ready label; a status of somebody playing leaves the readiness shown.
TEST_F(SquadsWindowTest, AMemberCardShowsItsStateAndConnection) {
    // What one card shows, gathered into a single value so that a case is compared as a whole.
    // LabelsEnabled is true only when both the ready and the not-ready text are enabled; it is
    // separate from the flags that say which of the two is active.
    struct Shown {
        bool Empty, Player, Ready, NotReady, Disconnected, LabelsEnabled;
        float Alpha;
        bool operator==(const Shown&) const = default;
    };
    // In the offline row the state is Ready, yet NotReady is the active label and both texts are
    // disabled, so neither can be read. An unknown status also counts as not ready but is neither
    // dimmed nor marked disconnected. The empty row sets no status and keeps the Online one given
    // before it.
    const struct {
        const char* Name;
        MainMenuClasses::SquadsWindow::SquadPlayerState State;
        std::optional<PlayerStatus> Status;
        Shown Expected;
    } cases[] = {
        {"empty",
         MainMenuClasses::SquadsWindow::SquadPlayerState::Empty,
         std::nullopt,
         {true, false, false, true, false, true, 1.0F}},
        {"ready online",
         MainMenuClasses::SquadsWindow::SquadPlayerState::Ready,
         PlayerStatus::Online,
         {false, true, true, false, false, true, 1.0F}},
        {"not ready searching",
         MainMenuClasses::SquadsWindow::SquadPlayerState::NotReady,
         PlayerStatus::Searching,
         {false, true, false, true, false, true, 1.0F}},
        {"ready playing",
         MainMenuClasses::SquadsWindow::SquadPlayerState::Ready,
         PlayerStatus::PlayingTeam,
         {false, true, true, false, false, true, 1.0F}},
        {"ready offline",
         MainMenuClasses::SquadsWindow::SquadPlayerState::Ready,
         PlayerStatus::Offline,
         {false, true, false, true, true, false, 0.6F}},
        {"ready unknown",
         MainMenuClasses::SquadsWindow::SquadPlayerState::Ready,
         PlayerStatus::Unknown,
         {false, true, false, true, false, true, 1.0F}},
    };
    const std::string card = "Members/Member1/";
    for (const auto& c : cases) {
        // From a connected, not-ready member each time.
        Slot(1).SetState(MainMenuClasses::SquadsWindow::SquadPlayerState::NotReady);
        // Undoes what an earlier case left behind, such as the dimming and disabled labels of the
        // offline row, so the order of the rows does not matter.
        Slot(1).SetPlayerStatus(PlayerStatus::Online);
        // State first and status second: an offline status has to win over a Ready state that was
        // already set.
        Slot(1).SetState(c.State);
        if (c.Status) {
            Slot(1).SetPlayerStatus(*c.Status);
        }
        // activeSelf gives a node's own flag, not its parent's. That is why the empty card can
        // report an active NotReady label although the Player node above it is off.
        const Shown shown{
            Child(card + "Empty").activeSelf(),
            Child(card + "Player").activeSelf(),
            Child(card + "Player/Ready").activeSelf(),
            Child(card + "Player/NotReady").activeSelf(),
            Child(card + "Player/Disconnected").activeSelf(),
            Child(card + "Player/Ready").GetComponent<Engine::Text>()->enabled() &&
                Child(card + "Player/NotReady").GetComponent<Engine::Text>()->enabled(),
            Child(card + "Player").GetComponent<Engine::CanvasGroup>()->alpha(),
        };
        EXPECT_EQ(shown, c.Expected) << c.Name;
    }
}

// The spinner starts when an empty card learns whom it waits for, not again for a card that waits already, and
// stops with the profile.
TEST_F(SquadsWindowTest, AMemberCardsSpinnerStartsOnlyForAnEmptyCard) {
    auto& view = *Slot(2).GetComponent<SquadPlayerView>();
    // Clearing empties the awaited id, so "a" counts as the first id this card learns.
    Slot(2).Clear();
    Slot(2).SetAwaitingProfileId("a");
    EXPECT_TRUE(view.LoadingAnimationRuns());
    EXPECT_TRUE(Child("Members/Member2/Loading").activeSelf());
    // Stopped by hand while the card still waits for "a". Replacing the id with "b" must then
    // change the id alone and leave the spinner off.
    Slot(2).SetLoadingAnimation(false);
    Slot(2).SetAwaitingProfileId("b");
    EXPECT_FALSE(view.LoadingAnimationRuns()) << "it had an id already";
    EXPECT_EQ(Slot(2).AwaitingProfileId(), "b");
    // Started by hand so that the checks below show SetData stopping it, rather than finding it
    // stopped already.
    Slot(2).SetLoadingAnimation(true);
    Slot(2).SetData(Short("b"));
    EXPECT_FALSE(view.LoadingAnimationRuns());
    EXPECT_FALSE(Child("Members/Member2/Loading").activeSelf());
    Slot(2).Clear();
    EXPECT_EQ(Slot(2).AwaitingProfileId(), "");
    EXPECT_TRUE(Child("Members/Member2/Empty").activeSelf());
    // Clear took the id away, so this is again the step from no id to one, and the spinner starts.
    Slot(2).SetAwaitingProfileId("c");
    EXPECT_TRUE(view.LoadingAnimationRuns()) << "empty again";
}

TEST_F(SquadsWindowTest, OnlyAFullSquadsMemberCardsAreColouredByPlace) {
    // The three coloured parts of a card in a fixed order: nickname, first frame image, level
    // button. The expected lists use the same order.
    const auto colours = [&](int i) {
        auto* look = Slot(i).GetComponent<FullSquadPlayerView>();
        return std::vector<Engine::Color>{
            Child("Members/Member" + std::to_string(i) + "/Player/Nickname").GetComponent<Engine::Text>()->color(),
            look->_frameImages[0]->color(), look->_levelButtonImage->color()};
    };
    // The expectation is read from the card's own colour lists at the index of its place. Frame
    // and level button share the frame colour, hence the repeated entry.
    const auto byPlace = [&](int i) {
        auto* look = Slot(i).GetComponent<FullSquadPlayerView>();
        const auto at = static_cast<std::size_t>(i);
        return std::vector<Engine::Color>{look->_nicknameColors.at(at), look->_frameColors.at(at),
                                          look->_frameColors.at(at)};
    };
    const std::vector<Engine::Color> plain(3, Engine::Color::white);
    const Engine::Color own{0.2F, 0.9F, 0.2F, 1.0F};
    // A colour set for this test, so that the player's own colour can be told apart from white.
    Slot(0).GetComponent<SquadPlayerView>()->_selfColor = own;
    squad->SetCurrentSquad(MakeSquad({"me", "a", "b"}), "me");
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(colours(i), byPlace(i)) << "place " << i;
    }
    // The profiles come after the squad: each keeps its place's colour, the player's own card too.
    Slot(0).SetData(Short("me"));
    Slot(1).SetData(Short("a"));
    Slot(2).SetData(Short("b"));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(colours(i), byPlace(i)) << "place " << i << " once its profile came";
    }
    // Dropping to two members must turn the cards white at once, before any profile is given
    // again.
    squad->SetCurrentSquad(MakeSquad({"me", "b"}), "me");
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(colours(i), plain) << "place " << i << " of two";
    }
    // Outside a full squad, filling the card colours its name: the player's own name takes
    // _selfColor, another member's stays white. In the full squad above the place's colour won
    // over both.
    Slot(0).SetData(Short("me"));
    Slot(1).SetData(Short("b"));
    EXPECT_EQ(colours(0)[0], own) << "out of a full squad the player's name has the player's colour";
    EXPECT_EQ(colours(1)[0], Engine::Color::white);
}

TEST_F(SquadsWindowTest, AMembersDeckShowsTheCardsTheDataHoldsAndAveragesOverEveryId) {
    Engine::Testing::TempDir root;
    // Writes data for two cards with mana costs 3 and 4. The id "gone" used further down gets no
    // file on purpose.
    for (auto [id, mana] : {std::pair{"c1", 3}, std::pair{"c2", 4}}) {
        root.Write(std::string("DataContainers/Server/Cards/") + id + ".json",
                   std::string(R"({"$type": "VT.DataContainers.WeaponCardServerData, VT.DataContainer", "Id": ")") +
                       id + R"(", "ManaCost": )" + std::to_string(mana) + "}");
    }
    const std::string before = Engine::Resources::Root();
    // New root first, then the cached resources dropped, then the registry reset: the registry
    // must be read afresh, and from the temporary folder.
    Engine::Resources::SetRoot(root.Path().string());
    Engine::Resources::UnloadAll();
    VT::Testing::SimulateSoftReset(&Engine::TypeOf<RegistryData>());
    auto* deck = Child("Members/Member1/Deck").GetComponent<MainMenuClasses::SquadsWindow::SquadPlayerCardsView>();
    ASSERT_NE(deck, nullptr) << "the client's member card has a deck view";
    std::vector<std::string> shown;
    // Hidden beforehand, so a place the deck leaves alone can be recognised: it stays hidden and
    // is recorded as an empty text.
    for (const auto& card : deck->_cards) {
        card->Hide();
    }
    deck->SetData({"c1", "gone", "c2"}, "<b>Mine</b>");
    for (const auto& card : deck->_cards) {
        shown.push_back(card->gameObject().activeSelf() && card->ShownCard() ? card->ShownCard()->Id : "");
    }
    // The texts are copied and the old root is restored before the checks below, because a failing
    // ASSERT leaves the test at once and would otherwise leave the temporary root set for later
    // tests.
    const std::string average = deck->_avgManaCount->text();
    const std::string name = deck->_deckNameText->text();
    Engine::Resources::SetRoot(before);
    Engine::Resources::UnloadAll();
    VT::Testing::SimulateSoftReset(&Engine::TypeOf<RegistryData>());
    ASSERT_GE(shown.size(), 3u);
    EXPECT_EQ(shown[0], "c1");
    EXPECT_EQ(shown[1], "") << "a card the data lacks leaves its place as it was";
    EXPECT_EQ(shown[2], "c2");
    // 3 + 4 is 7, and 7 / 3 is 2.33, shown as 2.3. Dividing by the two cards found would give 3.5.
    EXPECT_EQ(average, "2.3") << "7 over the three ids";
    // A deck name is shown as plain text, so tags inside it are escaped rather than applied.
    EXPECT_EQ(name, Engine::TextMarkup::Escape("<b>Mine</b>"));
}

TEST_F(SquadsWindowTest, TheChatHearsANewChatOnlyForAnotherSquadThanTheStoredOne) {
    // The profile holds no matching previous squad id yet, so this squad counts as new: the old
    // chat is disposed of, a new one announced, then initialised.
    squad->SetCurrentSquad(MakeSquad({"me", "a"}), "me");
    EXPECT_EQ(chat, (std::vector<std::string>{"dispose", "new", "init"}));
    // Stored by hand as the id MakeSquad gives each squad; from here on a squad with this id is
    // the known one.
    me->PrevSquadId = "sq/1";
    chat.clear();
    // Readiness only: the same squad.
    squad->SetCurrentSquad(MakeSquad({"me", "a"}, {"a"}), "me");
    EXPECT_EQ(chat, (std::vector<std::string>{"init"}));
    chat.clear();
    // Two comparisons disagree on "SQ/1". Against the stored "sq/1" letter case counts, so a new
    // chat is announced. Against the current squad it does not, so the squad is taken as the same
    // and no "dispose" comes.
    auto other = MakeSquad({"me"});
    other->Id = "SQ/1";
    squad->SetCurrentSquad(other, "me");
    EXPECT_EQ(chat, (std::vector<std::string>{"new", "init"})) << "the id compares without case for the squad";
    chat.clear();
    squad->SetCurrentSquad(nullptr, "me");
    EXPECT_EQ(chat, (std::vector<std::string>{"dispose"}));
}

TEST_F(SquadsWindowTest, OpeningNeedsASquadAndClosingTellsTheChatTwice) {
    presenter->Open(true);
    EXPECT_FALSE(presenter->Opened()) << "no squad: a toast instead";
    squad->SetCurrentSquad(MakeSquad({"me", "a"}), "me");
    int opened = 0;
    int closed = 0;
    // Subscribed after the refused opening, so the counters cover just the opening and closing
    // that follow.
    presenter->OnOpened.Subscribe({[&] { ++opened; }});
    presenter->OnClosed.Subscribe({[&] { ++closed; }});
    presenter->Open(true);
    EXPECT_TRUE(presenter->Opened());
    EXPECT_EQ(opened, 1);
    chat.clear();
    presenter->CloseFromButton();
    EXPECT_EQ(closed, 1);
    // One press gives a single OnClosed but two OnChatClosed events. A listener for the chat must
    // therefore cope with hearing the close twice.
    EXPECT_EQ(chat, (std::vector<std::string>{"closed", "closed"}));
    presenter->CloseFromButton();
    EXPECT_EQ(closed, 1) << "closing a closed window does nothing";
}

TEST_F(SquadsWindowTest, FriendsSortByStatusWeightThenLastSeenThenNickname) {
    squad->SetCurrentSquad(MakeSquad({"me"}), "me");
    presenter->Open(false);
    auto* friends = VT::Friends::Instance();
    ASSERT_NE(friends, nullptr);
    // Times are relative to now and an hour apart. TimeSpan(1) with a single argument is one tick,
    // the smallest step, so "bea" and "zoe" differ from the others by the least possible.
    const DateTime early = DateTime::UtcNow();
    const DateTime late = early + TimeSpan(1, 0, 0);
    struct Row {
        std::string Id;
        DateTime Seen;
        PlayerStatus Status;
    };
    // Last seen one tick either side of the others online, and equal to them.
    const std::vector<Row> rows = {{"zed", late, PlayerStatus::Online},
                                   {"off", late, PlayerStatus::Offline},
                                   {"bea", late - TimeSpan(1), PlayerStatus::Online},
                                   {"amy", late, PlayerStatus::Online},
                                   {"srch", late, PlayerStatus::Searching},
                                   {"inv", early, PlayerStatus::Invited},
                                   {"Bob", late, PlayerStatus::Online},
                                   {"zoe", late + TimeSpan(1), PlayerStatus::Online}};
    // All friends are added before any status is sent, so every status finds the entry it belongs
    // to.
    for (const Row& row : rows) {
        auto profile = Short(row.Id);
        profile->LastSeen = row.Seen;
        friends->OnFriendAddedInvoker(profile);
    }
    for (const Row& row : rows) {
        manager->OnPlayersStatusReceivedEvent().Invoke(row.Status, row.Id);
    }
    std::vector<std::string> order;
    for (const auto& entry : presenter->Friends()) {
        order.push_back(entry->ProfileId());
    }
    // Status comes first: "inv" was seen an hour before "srch" and "off" and still precedes them.
    // Among those online "zoe" leads by one tick and "bea" trails by one. The three seen at the
    // same moment go by nickname, where "Bob" follows "amy"; by character code the capital B would
    // put him first.
    EXPECT_EQ(order, (std::vector<std::string>{"zoe", "amy", "Bob", "zed", "bea", "inv", "srch", "off"}))
        << "the later seen first; then nicknames in alphabetical order, not by code";
    // The nodes must be reordered too, not just the presenter's list, as the child order is what
    // the player sees.
    const Engine::Transform& holder = Child("FriendsTab/Friends").transform();
    EXPECT_EQ(holder.GetChild(0)->GetComponent<MainMenuClasses::SquadsWindow::FriendPresenter>()->ProfileId(), "zoe");
    // Eight friends less the offline one make 7, so searching and invited friends count as online
    // here.
    EXPECT_TRUE(Child("FriendsTab/OnlineCount").GetComponent<Engine::Text>()->text().ends_with(" (7)"))
        << "everyone but the offline friend";
}

TEST_F(SquadsWindowTest, ANewFriendListKeepsOneEntryPerListedFriendAndClosingEmptiesTheList) {
    squad->SetCurrentSquad(MakeSquad({"me"}), "me");
    presenter->Open(false);
    auto* friends = VT::Friends::Instance();
    ASSERT_NE(friends, nullptr);
    // The ids in the order the window lists them, read anew at each call.
    const auto listed = [&] {
        std::vector<std::string> ids;
        for (const auto& entry : presenter->Friends()) {
            ids.push_back(entry->ProfileId());
        }
        return ids;
    };
    // Equal in status, last seen and nickname: the list's order stands.
    for (const auto& list : {std::vector<std::string>{"s1", "s2", "y"}, std::vector<std::string>{"s1", "s2", "y"}}) {
        std::vector<ShortProfilePtr> profiles;
        for (const std::string& id : list) {
            profiles.push_back(Short(id, id == "y" ? "Yan" : "Sam"));
        }
        friends->OnFriendListReceived.Invoke(profiles);
    }
    // Each status sorts the list once.
    for (const char* id : {"s1", "s2"}) {
        // "s1" and "s2" share the nickname "Sam", so neither status, time nor name separates them.
        // An unstable sort could swap them, which the comparison below would catch.
        manager->OnPlayersStatusReceivedEvent().Invoke(PlayerStatus::Online, id);
    }
    EXPECT_EQ(listed(), (std::vector<std::string>{"s1", "s2", "y"})) << "the same list again adds nobody";
    // The received list replaces the former one: "s1" and "y" are missing from it and lose their
    // entries, while "s2" keeps its one.
    friends->OnFriendListReceived.Invoke({Short("s2", "Sam")});
    EXPECT_EQ(listed(), std::vector<std::string>{"s2"}) << "who left the list goes";

    presenter->Close();
    // A frame passes before the children are counted, so that the removal of the entries can take
    // effect.
    runtime.RunFrames(1, Dt);
    EXPECT_EQ(Child("FriendsTab/Friends").transform().childCount(), 0);
}

TEST_F(SquadsWindowTest, TheOnlineCountIsRewrittenInANewLanguage) {
    // Declared outside the block because the label has to be read while the replacement texts
    // live. When the block ends the former language is loaded and the label may be rewritten.
    std::string shown;
    {
        // Loading these texts changes the language, and that alone must rewrite the label: the
        // window is never opened and no friend is added, hence the count of 0.
        const Testing::LanguageTexts texts(R"(, "UI_BATTLE_TEAM_TXT_FRIENDS_ONLINE": "Friends online")");
        shown = Child("FriendsTab/OnlineCount").GetComponent<Engine::Text>()->text();
    }
    EXPECT_EQ(shown, "Friends online (0)");
}

TEST_F(SquadsWindowTest, AFoundMatchWithdrawsOnlyAReadyPlayersReadiness) {
    // Pairs the ready players with the number of withdrawals expected: none when only "a" is
    // ready, one when "me" is ready as well.
    for (const auto& [ready, withdrawn] :
         {std::pair{std::vector<std::string>{"a"}, 0u}, std::pair{std::vector<std::string>{"me", "a"}, 1u}}) {
        squad->SetCurrentSquad(MakeSquad({"me", "a"}, ready), "me");
        matchmaking->GameMode = 1;
        matchmaking->State(MatchmakingState::Searching);
        // Cleared between Searching and Placing, so only requests caused by the found match are
        // counted.
        backend.ClearRequests();
        matchmaking->State(MatchmakingState::Placing);
        ASSERT_TRUE(Idle());
        EXPECT_EQ(RequestsTo("/squad/v1/readiness"), withdrawn) << ready.size() << " ready";
        // Ends the search, so the next round enters Searching and Placing as real changes.
        matchmaking->State(MatchmakingState::None);
    }
}

TEST_F(SquadsWindowTest, AMembersSquadProfileGoesToItsOwnSlotOnly) {
    squad->SetCurrentSquad(MakeSquad({"me", "a"}), "me");
    // Built from an empty profile, since only the id matters here: "a" stands at place 1, so card
    // 1 takes the profile and card 0 is left without one.
    auto profile = SquadPlayerProfileModel::FromProfileModel(std::make_shared<ProfileModel>());
    profile->UserId = "a";
    profile->Nickname = "Ann";
    manager->OnPlayersProfileReceivedEvent().Invoke({profile});
    EXPECT_EQ(Slot(1).Model().GetCardsData(), profile);
    EXPECT_EQ(Slot(0).Model().GetCardsData(), nullptr);
}

// The ranks are the menu's, from its container: a member's card shows theirs, the others none.
TEST_F(SquadsWindowTest, AMembersCardShowsTheRankTheMenusRanksGive) {
    // Put in place before the profiles arrive, so the answer to a request for ranks already holds
    // it. "me" is not in the map and keeps -1, which stands for no rank.
    canvas->GetComponent<Testing::ModeChooserBindings>()->Ranks.Given = {{"a", 4}};
    squad->SetCurrentSquad(MakeSquad({"me", "a"}), "me");
    manager->OnPlayersShortProfileReceivedEvent().Invoke({Short("me"), Short("a")});
    EXPECT_EQ(Slot(1).GetComponent<SquadPlayerView>()->TopRank(), 4);
    EXPECT_EQ(Slot(0).GetComponent<SquadPlayerView>()->TopRank(), -1);
}

TEST_F(SquadsWindowTest, InviteButtonsNeedAnOpenStatusTeamBattlesAndRating300) {
    squad->SetCurrentSquad(MakeSquad({"me", "in"}), "me");
    presenter->Open(false);
    // Invite says whether the button is shown, Interactable whether it can be pressed. The second
    // is checked only where the first is true.
    struct Case {
        std::string Id;
        std::int64_t Rating;
        bool Unlocked;
        PlayerStatus Status;
        bool Invite, Interactable;
    };
    // Ratings 299, 300 and 301 pin the limit: 300 is already enough. A friend without team battles
    // gets no button even at 900. Online, InSquad and Searching leave a friend open to invitation;
    // PlayingTeam and Invited do not. The friend "in" already belongs to the player's squad, so
    // the button appears but is locked.
    const std::vector<Case> cases = {
        {"r299", 299, true, PlayerStatus::Online, false, false},
        {"r300", 300, true, PlayerStatus::Online, true, true},
        {"r301", 301, true, PlayerStatus::InSquad, true, true},
        {"locked", 900, false, PlayerStatus::Online, false, false},
        {"seeking", 900, true, PlayerStatus::Searching, true, true},
        {"playing", 900, true, PlayerStatus::PlayingTeam, false, false},
        {"invited", 900, true, PlayerStatus::Invited, false, false},
        {"in", 900, true, PlayerStatus::Online, true, false},
    };
    for (const Case& c : cases) {
        // Rating and unlocking are filled in before the friend is added; the status follows, and
        // with it the entry decides on its buttons.
        auto profile = Short(c.Id);
        profile->RealRating = c.Rating;
        profile->TeamBattleUnlocked = c.Unlocked;
        VT::Friends::Instance()->OnFriendAddedInvoker(profile);
        manager->OnPlayersStatusReceivedEvent().Invoke(c.Status, c.Id);
    }
    for (const Case& c : cases) {
        // Searched by id because the list is sorted by status and name, so its order is not that
        // of the table.
        const auto entry = std::find_if(presenter->Friends().begin(), presenter->Friends().end(),
                                        [&](const auto& e) { return e->ProfileId() == c.Id; });
        ASSERT_NE(entry, presenter->Friends().end()) << c.Id;
        Engine::GameObject& row = (*entry)->gameObject();
        Engine::Transform* invite = row.transform().Find("Invite");
        EXPECT_EQ(invite->gameObject().activeSelf(), c.Invite) << c.Id;
        EXPECT_FALSE(row.transform().Find("Recommend")->gameObject().activeSelf()) << c.Id << ": the leader invites";
        if (c.Invite) {
            EXPECT_EQ(invite->GetComponent<Engine::Button>()->interactable(), c.Interactable) << c.Id;
        }
    }
}

// A member who does not lead recommends instead of inviting; a tap raises the entry's event with the friend and
// locks both buttons until the next status; a new entry has no buttons before its first status.
TEST_F(SquadsWindowTest, AFriendEntryInvitesOrRecommendsOnceUntilItsNextStatus) {
    squad->SetCurrentSquad(MakeSquad({"me", "lead"}, {}, "lead"), "me");
    presenter->Open(false);
    auto profile = Short("f", "Fay");
    // Exactly the lowest rating that may be invited, with team battles unlocked, so the missing
    // buttons before the first status cannot be due to either.
    profile->RealRating = 300;
    profile->TeamBattleUnlocked = true;
    VT::Friends::Instance()->OnFriendAddedInvoker(profile);
    const auto entry = std::find_if(presenter->Friends().begin(), presenter->Friends().end(),
                                    [](const auto& e) { return e->ProfileId() == "f"; });
    ASSERT_NE(entry, presenter->Friends().end());
    MainMenuClasses::SquadsWindow::FriendPresenter& row = **entry;
    Engine::GameObject& invite = row.transform().Find("Invite")->gameObject();
    Engine::GameObject& recommend = row.transform().Find("Recommend")->gameObject();
    EXPECT_FALSE(invite.activeSelf() || recommend.activeSelf()) << "no button before the first status";
    EXPECT_EQ(row.Nickname(), "Fay");
    EXPECT_EQ(row.Rating(), 300);
    // The entry's buttons are listened to from its first frame.
    runtime.RunFrames(1, 0.0);

    std::vector<std::string> raised;
    row.OnInvitePressed.Subscribe({[&](const std::string& id) { raised.push_back("invite " + id); }});
    row.OnRecommendedPressed.Subscribe({[&](const std::string& nickname, const std::string& id, std::int64_t rating) {
        raised.push_back("recommend " + nickname + " " + id + " " + std::to_string(rating));
    }});
    manager->OnPlayersStatusReceivedEvent().Invoke(PlayerStatus::Online, "f");
    EXPECT_FALSE(invite.activeSelf());
    ASSERT_TRUE(recommend.activeSelf()) << "a member who does not lead recommends";
    // The click goes through the button's own event, so it also proves that the entry listens to
    // its button.
    recommend.GetComponent<Engine::Button>()->onClick().Invoke();
    EXPECT_EQ(raised, (std::vector<std::string>{"recommend Fay f 300"}));
    EXPECT_FALSE(recommend.GetComponent<Engine::Button>()->interactable());
    // Both buttons are locked, not just the one pressed, so a friend cannot be recommended and
    // invited on the strength of one status.
    EXPECT_FALSE(invite.GetComponent<Engine::Button>()->interactable());

    // The player now leads a squad alone. The status sent next is the same as before, and still it
    // renews the entry: Invite replaces Recommend and the lock is lifted.
    squad->SetCurrentSquad(MakeSquad({"me"}), "me");
    manager->OnPlayersStatusReceivedEvent().Invoke(PlayerStatus::Online, "f");
    ASSERT_TRUE(invite.activeSelf()) << "the leader invites";
    EXPECT_FALSE(recommend.activeSelf());
    EXPECT_TRUE(invite.GetComponent<Engine::Button>()->interactable()) << "unlocked by the next status";
    invite.GetComponent<Engine::Button>()->onClick().Invoke();
    EXPECT_EQ(raised.back(), "invite f");
    EXPECT_FALSE(invite.GetComponent<Engine::Button>()->interactable());
}

TEST_F(SquadsWindowTest, JoinsAndKicksReachTheSquadsChatAsNotices) {
    auto* service = Transport::SquadService::Live();
    ASSERT_NE(service, nullptr);
    auto created = service->CreateSquad(1, nullptr);
    ASSERT_TRUE(Testing::RunFramesUntil(
        runtime, [&] { return created->IsComplete(); }, 20, 0.0));
    // No push socket here: the squad is read back.
    auto current = service->RefreshCurrentSquad();
    ASSERT_TRUE(Testing::RunFramesUntil(
        runtime, [&] { return current->IsComplete(); }, 20, 0.0));
    ASSERT_TRUE(current->Data());
    const std::string id = current->Data()->Id;
    auto invited = service->InvitePlayer("a", nullptr);
    ASSERT_TRUE(Testing::RunFramesUntil(
        runtime, [&] { return invited->IsComplete(); }, 20, 0.0));
    // Accepting has to be done in the invited player's name. The same client is used and only the
    // id its requests carry changes; it is "me" again before the kick, which thereby names "me" as
    // its performer.
    actingAs = "a";
    auto accepted = service->AcceptInvite(id, nullptr);
    ASSERT_TRUE(Testing::RunFramesUntil(
        runtime, [&] { return accepted->IsComplete(); }, 20, 0.0));
    actingAs = "me";
    auto kicked = service->KickFromSquad("a", nullptr);
    // Each request is waited for before the next one goes out, since each builds on the squad the
    // one before it left.
    ASSERT_TRUE(Testing::RunFramesUntil(
        runtime, [&] { return kicked->IsComplete(); }, 20, 0.0));
    const std::vector<std::string> items = chats->Items("squad", id);
    // Exactly two: creating the squad and inviting "a" leave no notice of their own. The order is
    // that of the events, joining before dismissal.
    ASSERT_EQ(items.size(), 2U);
    EXPECT_NE(items[0].find(R"("body":{"playerId":"a"},"event":"Joined")"), std::string::npos) << items[0];
    EXPECT_NE(items[1].find(R"("body":{"dismissedId":"a","performerId":"me"},"event":"Dismissed")"), std::string::npos)
        << items[1];
}

// Losing the squad in team mode: a toast that it is gone for its leader and for a member who chose another mode;
// a member who did neither was kicked (the dialog naming the leader instead); out of team mode, nothing.
TEST_F(SquadsWindowTest, LosingTheSquadInTeamModeToastsItsRemovalOnlyForTheLeaderOrAChosenExit) {
    // Templates and window must both exist before the first squad is lost, or there would be no
    // toast to take.
    Shell::RegisterWarningTemplates();
    auto* warnings = Engine::CreateUIObject("Warnings").AddComponent<Shell::WarningWindow>();
    struct Case {
        const char* Name;
        const char* Leader;
        bool ChoseAnotherMode;
        std::int32_t Mode;
        bool Removed;
    };
    // The first three rows lose the squad in team mode and differ in who leads and who chose to
    // go. The last repeats the leader's row in mode 0, where the removal must not be announced.
    const std::vector<Case> cases = {
        {"the leader", "me", false, 1, true},
        {"a member who chose another mode", "a", true, 1, true},
        {"a member who did not", "a", false, 1, false},
        {"the leader out of team mode", "me", false, 0, false},
    };
    const std::string removed = Localization::GetText("UI_BATTLE_TEAM_TXT_SQUADREMOVED");
    for (const Case& c : cases) {
        // Set again for each case, so every squad is joined in team mode whatever mode the case
        // before ended in.
        chooser->Mode = 1;
        squad->SetCurrentSquad(MakeSquad({"me", "a"}, {}, c.Leader), "me");
        if (c.ChoseAnotherMode) {
            chooser->ForceExit.Invoke();
        }
        // Changed while the squad still exists, so the mode is already in place at the moment the
        // squad is lost.
        chooser->Mode = c.Mode;
        squad->SetCurrentSquad(nullptr, "me");
        runtime.RunFrames(1, Dt);
        // Taking the toast also removes it, so it cannot be mistaken for the next case's. A false
        // result covers no toast as well as one with another text.
        EXPECT_EQ(TakeToast(*warnings) == removed, c.Removed) << c.Name;
    }
    chooser->Mode = 1;
}

TEST_F(SquadsWindowTest, LeavingWhileSearchingOnlyWithdrawsReadiness) {
    squad->SetCurrentSquad(MakeSquad({"me", "a"}, {"me", "a"}), "me");
    // A search under way is what turns the leave button into a withdrawal of readiness.
    matchmaking->State(MatchmakingState::Preparing);
    backend.ClearRequests();
    presenter->LeaveSquadFromButton();
    ASSERT_TRUE(Testing::RunFramesUntil(
        runtime, [&] { return RequestsTo("/squad/v1/readiness") == 1; }, 20, 0.0));
    // The flag for a deliberate exit must stay down, since the player remains a member. The check
    // below adds that no DELETE request was sent.
    EXPECT_FALSE(presenter->IntentionallyLeft);
    const auto requests = backend.Requests();
    EXPECT_TRUE(std::none_of(requests.begin(), requests.end(), [](const BackendRequest& r) {
        return r.Method == "DELETE";
    })) << "still in the squad";
}

// Applies the set switches it is handed to the player's profile (other operations change nothing), holding them while
// `hold` is set.
struct SetSwitchQueue : Requests::IProfileOperationQueue {
    std::shared_ptr<ProfileModel> model;
    // Stands for the stored profile: a switch is written here first and the model is then
    // refreshed from it, so both hold the same active set.
    DataContainers::ProfileData* record = nullptr;
    bool hold = false;
    // Indexes of the sets that were applied, in order. A switch still held is not in here.
    std::vector<std::int32_t> sent;
    std::vector<Requests::ProfileOperationQueue::Entry> held;

    void QueueForProcessing(std::shared_ptr<Requests::AUpdateProfileOperation> operation,
                            Requests::ProfileUpdatedCallback profileUpdated, Requests::PersistedCallback) override {
        // Every operation passes through `held`, even when it is released at once, so both
        // settings of `hold` share one path. The persisted callback is dropped and never called.
        held.push_back({std::move(operation), std::move(profileUpdated), nullptr});
        if (!hold) {
            Release();
        }
    }
    void Release() {
        // The list is emptied before it is walked. A callback may queue the next switch, which
        // appends to `held`; without the exchange that would invalidate the loop's iterators.
        for (auto& entry : std::exchange(held, {})) {
            if (auto* change = dynamic_cast<Requests::CollectionChangeActiveCardSetRequest*>(entry.Operation.get())) {
                sent.push_back(change->Index);
                record->ActiveSetIndex = change->Index;
                model->UpdateFrom(*record);
            }
            // Reported as a success for every kind of operation, and after the model was
            // refreshed, so the listener finds the new active set in place.
            entry.ProfileUpdated(true);
        }
    }
};

TEST_F(SquadsWindowTest, TheDeckSetButtonsMarkTheActiveSetRefuseALockedOneAndSendOnlyTheLastOfQuickTaps) {
    const Testing::SourceTexts texts;
    // The registry is reset after the resource root has changed, so that it reads its data from
    // the game's own files.
    VT::Testing::SimulateSoftReset(&Engine::TypeOf<RegistryData>());
    Shell::RegisterWarningTemplates();
    auto* warnings = Engine::CreateUIObject("Warnings").AddComponent<Shell::WarningWindow>();
    DataContainers::ProfileData data;
    data.UserId = "me";
    std::vector<DataContainers::CardSetData> sets(5);
    for (std::size_t i = 0; i < sets.size(); ++i) {
        sets[i].GUID = "deck" + std::to_string(i);
    }
    // Five sets numbered from 0, with set 2 locked and set 1 active. That gives the first expected
    // marks, "-OL--".
    sets[2].Locked = true;
    data.ActiveCardsSet = sets;
    data.ActiveSetIndex = 1;
    me->UpdateFrom(data);
    SetSwitchQueue queue;
    queue.model = me;
    queue.record = &data;
    Requests::ProfileOperationQueue::Install(queue);
    // One character per set in order: L for locked, O for active, a dash for neither. It also
    // checks that each button shows either its text or its lock, never both.
    const auto marks = [this] {
        std::string shown;
        for (int i = 0; i < 5; ++i) {
            const std::string set = "CardSets/Set" + std::to_string(i) + "/";
            shown += Child(set + "Locked").activeSelf() ? 'L' : Child(set + "On").activeSelf() ? 'O' : '-';
            EXPECT_NE(Child(set + "Text").activeSelf(), Child(set + "Locked").activeSelf()) << set;
        }
        return shown;
    };
    // Clicks the button and runs one frame, so whatever the tap starts can begin before the next
    // tap.
    const auto tap = [this](int set) {
        Child("CardSets/Set" + std::to_string(set)).GetComponent<Engine::Button>()->onClick().Invoke();
        runtime.RunFrames(1, Dt);
    };
    squad->SetCurrentSquad(MakeSquad({"me", "a"}), "me");
    presenter->Open(false);
    EXPECT_EQ(marks(), "-OL--") << "the opening marks the active set";

    tap(2);
    // The level in the data counts from zero and is shown from 1, hence the + 1 in the expected
    // text.
    EXPECT_EQ(TakeToast(*warnings),
              MainMenu::Detail::FormatArgs(
                  Localization::GetText("UI_PROFILE_DECK_TXT_LOCKED"),
                  {std::to_string(RecordsRegistryData::PlayerCardsSettings()->CardSetsUnlockedLevel + 1)}));
    EXPECT_TRUE(queue.sent.empty()) << "a locked set sends nothing";

    queue.hold = true;
    // The tap on 0 goes out and is held. While it is on its way the taps on 3 and 4 send nothing,
    // and 4 replaces 3 as the wish to be sent next.
    tap(0);
    tap(3);
    tap(4);
    EXPECT_EQ(queue.held.size(), 1U) << "one switch on its way at a time";
    EXPECT_TRUE(queue.sent.empty());
    // Holding ends before the release, so the follow-up switch queued when set 0 is confirmed goes
    // straight through and `sent` becomes 0, 4.
    queue.hold = false;
    queue.Release();
    runtime.RunFrames(2, Dt);
    EXPECT_EQ(queue.sent, (std::vector<std::int32_t>{0, 4})) << "the taps between collapse into the last";
    EXPECT_EQ(marks(), "--L-O") << "the marks follow the profile";
    tap(4);
    EXPECT_EQ(queue.sent, (std::vector<std::int32_t>{0, 4})) << "the set already asked for sends nothing";

    // Changed in the profile without any tap, so the marks cannot depend on the buttons having
    // been used.
    data.ActiveSetIndex = 3;
    me->UpdateFrom(data);
    EXPECT_EQ(marks(), "--LO-") << "however the active set changed";

    // The window shut while a switch is on its way ends that wait with it; the next tap is still sent.
    queue.hold = true;
    tap(0);
    auto* switcher = Engine::Object::FindObjectOfType<MainMenuClasses::SquadsWindow::SquadCardsSetController>();
    ASSERT_NE(switcher, nullptr);
    switcher->gameObject().SetActive(false);
    // The held switch to set 0 is thrown away without its callback, so no confirmation ever comes.
    // Had the controller gone on waiting for it, the tap on set 1 would send nothing.
    queue.held.clear();
    switcher->gameObject().SetActive(true);
    queue.hold = false;
    tap(1);
    // Set 0 appears once, from the first round; the dropped switch was never applied.
    EXPECT_EQ(queue.sent, (std::vector<std::int32_t>{0, 4, 1}));
    // The queue is a local of this test, so it has to be uninstalled before it goes out of scope.
    Requests::ProfileOperationQueue::Uninstall(queue);
    Engine::Object::DestroyImmediate(&warnings->gameObject());
}

TEST_F(SquadsWindowTest, TheCreatingCaptionBringsItsDotsOneByOneAndBackUntilTheWindowHides) {
    const Testing::LanguageTexts texts(R"(, "UI_BATTLE_TEAM_TXT_CREATEROOM": "Creating")");
    auto* view = presenter->GetComponent<MainMenuClasses::SquadsWindow::SquadsWindowView>();
    Engine::GameObject& caption = Child("CreatingSquad");
    const auto shown = [&] { return caption.GetComponent<Engine::Text>()->text(); };
    EXPECT_FALSE(caption.activeSelf());
    // Turning the state on swaps the title for the caption and locks the whole button panel as
    // well as the leave button.
    view->SetCreatingSquadAnination(true);
    EXPECT_TRUE(caption.activeSelf());
    EXPECT_FALSE(Child("Title").activeSelf());
    EXPECT_FALSE(Child("Buttons/Leave").GetComponent<Engine::Button>()->interactable());
    EXPECT_FALSE(Child("Buttons").GetComponent<Engine::CanvasGroup>()->interactable());
    // A value from 0 to 3 in a second and back: one dot per whole step begun.
    const struct {
        double At;
        const char* Text;
    } steps[] = {{0.1, "Creating."},    {0.3, "Creating."},   {0.4, "Creating.."}, {0.7, "Creating..."},
                 {0.95, "Creating..."}, {1.2, "Creating..."}, {1.6, "Creating.."}, {1.9, "Creating."},
                 {2.1, "Creating."},    {2.5, "Creating.."}};
    // The table holds times since the start, while RunFrames takes a frame's length, so each step
    // runs the difference. At 0.4 s the value is 1.2, which has begun its second step: two dots.
    // At 1.2 s it is on its way back at 2.4: three dots. At 2.1 s the next round is at 0.3: one
    // dot.
    double now = 0;
    for (const auto& step : steps) {
        runtime.RunFrames(1, step.At - now);
        now = step.At;
        EXPECT_EQ(shown(), step.Text) << "at " << step.At << " s";
    }
    view->SetCreatingSquadAnination(false);
    EXPECT_FALSE(caption.activeSelf());
    EXPECT_TRUE(Child("Title").activeSelf());
    EXPECT_TRUE(Child("Buttons/Leave").GetComponent<Engine::Button>()->interactable());
    // 0.3 s on from 2.5 s is 2.8 s, where the value is 2.4, hence three dots although the caption
    // is no longer shown.
    runtime.RunFrames(1, 0.3);
    EXPECT_EQ(shown(), "Creating...") << "turning the state off leaves the dots running";
    view->Hide();
    // 0.9 s in three frames would have moved the dots on; the caption staying bare shows that they
    // stopped.
    runtime.RunFrames(3, 0.3);
    EXPECT_EQ(shown(), "Creating") << "hiding stops them";
}

TEST_F(SquadsWindowTest, AFriendsStatusLineTellsAnOfflineFriendsLastSeenTime) {
    const Testing::SourceTexts texts;
    squad->SetCurrentSquad(MakeSquad({"me"}), "me");
    presenter->Open(false);
    auto* friends = VT::Friends::Instance();
    ASSERT_NE(friends, nullptr);
    const DateTime now = DateTime::UtcNow();
    // TimeSpan with three arguments is hours, minutes and seconds, and with four it starts with
    // days: two hours ago and three days ago.
    for (auto [id, seen] : {std::pair{"on", now}, std::pair{"hours", now - TimeSpan(2, 0, 0)},
                            std::pair{"days", now - TimeSpan(3, 0, 0, 0)}}) {
        auto profile = Short(id);
        profile->LastSeen = seen;
        friends->OnFriendAddedInvoker(profile);
    }
    manager->OnPlayersStatusReceivedEvent().Invoke(PlayerStatus::Online, "on");
    manager->OnPlayersStatusReceivedEvent().Invoke(PlayerStatus::Offline, "hours");
    manager->OnPlayersStatusReceivedEvent().Invoke(PlayerStatus::Offline, "days");
    // Keyed by id, as the list's order depends on status and last-seen time.
    std::map<std::string, std::string> lines;
    for (const auto& entry : presenter->Friends()) {
        lines[entry->ProfileId()] = entry->transform().Find("Status")->GetComponent<Engine::Text>()->text();
    }
    // The view data holds text keys, not texts. Looking them up here keeps the expectation right
    // if the wording changes.
    const auto look = Engine::Resources::Load<DataContainers::FriendItemViewData>(
        "DataContainers/Application/Friends/FriendItemViewData");
    ASSERT_NE(look, nullptr);
    EXPECT_EQ(lines["on"], Localization::GetText(look->OnlineText));
    // Only the beginning is compared, because the time since the friend was last seen follows it.
    // That the two offline lines differ proves that this time is really part of them.
    EXPECT_TRUE(lines["hours"].starts_with(Localization::GetText(look->OfflineText))) << lines["hours"];
    EXPECT_NE(lines["hours"], lines["days"]) << "the time since each was last seen";
}

} // namespace
} // namespace VT
