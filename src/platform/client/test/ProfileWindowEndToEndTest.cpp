// The profile windows in the client as its executable starts it, against the test backend, with other players on
// the same backend: the hub's profile button shows the live own profile with no lookup, another player's profile
// is looked up by id from the menu's callers (a results bar, a board row, a trophy-road friend), the deck's copy
// permission and average follow the viewer's cards, and a profile opened over a profile takes the next window.
#include "app/DialogWindowSystem.h"
#include "app/Telemetry.h"
#include "app/TelemetryInterfaces.h"
#include "core/util/DateTime.h"
#include "data/localization/Localization.h"
#include "data/localization/TimeHelper.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/di/DiContainer.h"
#include "engine/di/DiContext.h"
#include "engine/log/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Clipboard.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMarkup.h"
#include "match/results/ResultsMenuHooks.h"
#include "menu/cards/collection/DeckCopying.h"
#include "menu/cards/views/CompactCardViews.h"
#include "menu/friends/ActivitiesTab.h"
#include "menu/league/leagues/LeadersWindow.h"
#include "menu/league/trophyroad/TrophyRoadWindow.h"
#include "menu/match/MatchHistoryWindow.h"
#include "menu/profile/ChangeAvatarWindow.h"
#include "menu/profile/ChangeNameWindow.h"
#include "menu/profile/window/MatchHistoryList.h"
#include "menu/profile/window/ProfileViews.h"
#include "menu/profile/window/ProfileWindow.h"
#include "menu/profile/window/SocialHandler.h"
#include "menu/quests/window/QuestTipHighlightPresenter.h"
#include "menu/services/Friends.h"
#include "menu/services/MatchRecords.h"
#include "menu/shell/PlayerBadges.h"
#include "menu/shell/WarningWindow.h"
#include "menu/shell/WindowRegisterUnit.h"
#include "menu/shell/widgets/ScrollRectEx.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"
#include "testbackend/FriendRoutes.h"
#include "testbackend/MatchmakerRoutes.h"
#include "testbackend/NewPlayerRoutes.h"
#include "testing/client/ClientStartupFixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace VT {
namespace {

using MainMenuClasses::View::ProfileWindowClasses::ProfileWindow;
using MainMenuClasses::View::ProfileWindowClasses::ProfileWindowManager;
using MainMenuClasses::View::ProfileWindowClasses::SocialHandler;
using Testing::Me;

// A deck document: the ids as the profile stores them.
std::string Deck(const std::vector<std::string>& ids) {
    // Ids go in unescaped, so they must hold no quote or backslash. An empty id stays an entry of
    // its own, and an empty list gives a bare pair of brackets.
    std::string list;
    for (const std::string& id : ids) {
        list += std::string(list.empty() ? "" : ", ") + "\"" + id + "\"";
    }
    return "[" + list + "]";
}

// Eight spell cards c1..c8 costing 1..8 mana, of which the player owns c1..c7; the player is at level 3 and
// shows a deck of six of them.
struct ProfileWindowEndToEndTest : Testing::ClientStartupFixture {
    ProfileWindowEndToEndTest() : ClientStartupFixture(Me) {}

    std::unique_ptr<NewPlayerRoutes> players;
    std::unique_ptr<MatchmakerRoutes> matchmaker;
    // Borrowed from players, which owns the routes. SetOtherDeck writes through it, so it has to
    // be set first.
    ProfileRoutes* two = nullptr;

    void SetUp() override {
        ClientStartupFixture::SetUp();
        // Each card costs as much mana as its number, so a deck's average can be read off its ids:
        // c1 to c6 add up to 21, and 21 over 6 is 3.5.
        for (int i = 1; i <= 8; ++i) {
            const std::string id = "c" + std::to_string(i);
            WriteAsset("DataContainers/Server/Cards/" + id, "WeaponCardServerData",
                       R"("Id": ")" + id + R"(", "Rarity": 0, "ManaCost": )" + std::to_string(i));
        }
        // Of the place endings only the one for first place is given, so a sixth place in the
        // history tab shows its number with nothing after it.
        resources.Write("Localization/English.json",
                        R"({"Culture": "en-US", "UI_PROFILE_PROFILE_TXT_LVL": "Lvl {0}", )"
                        R"("UI_PROFILE_HISTORY_TXT_WIN": "Win", "UI_PROFILE_HISTORY_TXT_LOSE": "Lose", )"
                        R"("HUD_ENDGAME_TXT_YOUPLACED_PLURAL_1": "st"})");
        players = std::make_unique<NewPlayerRoutes>(backend, *accounts);
        two = &players->AddReturningDevice("device-2");
        SetOtherDeck(Deck({"c1", "c2", "c3", "c4", "c5", "c6"}));
        players->AddReturningDevice("device-3")
            .SetDocument(R"({"UserId": "player-3", "Nickname": "Three", "Tutorial_Big_State": 3})", 1);
        matchmaker = std::make_unique<MatchmakerRoutes>(backend);
        std::string owned;
        // The loop ends at c7, so c8 exists as a card but is not among the player's. The copy test
        // needs such a card.
        for (int i = 1; i <= 7; ++i) {
            owned += std::string(i > 1 ? ", " : "") + R"({"Id": "c)" + std::to_string(i) + R"(", "Level": 0})";
        }
        profiles->SetDocument(R"({"UserId": "player-1", "Nickname": "One", "Tutorial_Big_State": 3, "Level": 3,
                                  "Experience": 150, "CardsIds": [)" +
                                  owned + R"(], "ActiveCardsIds": )" + Deck({"c1", "c2", "c3", "c4", "c5", "c6"}) + "}",
                              3);
        // Runs after the common data, so a derived fixture can add files or write one of the same
        // paths again, and before Install, so the client starts with the result.
        WriteMoreData();
        Install();
        Consent();
        CreateClientFirstScene();
        ASSERT_TRUE(Until(InTheMainMenu)) << "the start-up did not reach the main menu";
        Play(0.5);
    }
    // Data a case adds to the built-in data before the client starts.
    virtual void WriteMoreData() {}
    // Replaces player-2's whole document, so it can be called again between two openings to change
    // what the next lookup returns. The nickname carries markup to show that names are escaped,
    // and level 0 is displayed as level 1.
    void SetOtherDeck(const std::string& deck) {
        two->SetDocument(R"({"UserId": "player-2", "Nickname": "<b>Two</b>", "Tutorial_Big_State": 3, "Level": 0,
                             "ActiveCardsIds": )" +
                             deck + "}",
                         1);
    }
    static ProfileWindowManager& Manager() { return *ProfileWindowManager::Instance(); }
    // The at call throws for an index past the chain instead of reading beyond it.
    static ProfileWindow& Window(std::size_t index) { return *Manager()._profileWindows.at(index); }
    std::size_t Lookups() const {
        std::size_t count = 0;
        for (const auto& request : backend.Requests()) {
            // Only a GET with an ids query counts as a lookup of players; a read of the same path
            // without it is left out. Tests compare the count before and after an action, because
            // the start-up may have added to it.
            count += request.Method == "GET" && request.Path == "/profile/v1" &&
                             request.Query.find("ids=") != std::string::npos
                         ? 1
                         : 0;
        }
        return count;
    }
    // Until the window has shown what it loaded.
    bool Loaded(std::size_t index) {
        // A window that was never opened, or was hidden again, is not loading either and passes at
        // once. Call this only after something has opened the window.
        return Until([&] { return !Window(index).Loading(); }, 10);
    }
    // An unset label gives a readable mismatch in the comparison instead of a null access.
    static std::string Text(const Engine::Ref<Engine::Text>& label) { return label ? label->text() : "(none)"; }
    static float DimAlpha(const ProfileWindow& window) { return window._bCopyDeck->color().a; }
    static std::string Toast() {
        const auto* toast = Engine::Object::FindObjectOfType<Shell::WarningNotification>(true);
        // Gives the notification's current text, or an empty string while no notification object
        // exists. Nothing here resets it between two presses.
        return toast ? toast->NotificationText() : std::string();
    }
    // Presses a button of the window by its object's name.
    static void Press(const ProfileWindow& window, const std::string& name) {
        // Buttons are looked up below the profile panel only. A missing one ends this helper but
        // not the calling test, which carries on with the failure recorded.
        Engine::Transform* found = window.transform().Find("Window/ProfilePanel/" + name);
        ASSERT_NE(found, nullptr) << name;
        // Raises the click event directly, without a pointer event. Tests that care whether a
        // button takes presses check interactable themselves.
        found->gameObject().GetComponent<Engine::Button>()->onClick().Invoke();
    }
};

TEST_F(ProfileWindowEndToEndTest, TheHubsButtonShowsTheLiveOwnProfileWithoutALookup) {
    // Counted after the start-up, so only lookups caused by opening the profile can change the
    // result.
    const std::size_t before = Lookups();
    ASSERT_TRUE(Testing::Tap("ProfileButton"));
    ASSERT_TRUE(Loaded(0));
    const ProfileWindow& window = Window(0);
    EXPECT_TRUE(window.Opened());
    EXPECT_EQ(window.ShownProfile(), Profile::Instance()->CurrentProfile()) << "the live object, not a copy";
    EXPECT_EQ(window.gameObject().name(), "ProfileWindow");
    EXPECT_FALSE(window.IsOtherPlayer());
    EXPECT_EQ(Text(window._profileInfoView->_levelText), "Lvl 4") << "levels count from 0";
    EXPECT_EQ(Text(window._profileInfoView->_playerIdText), "#player-1");
    EXPECT_EQ(window._profileInfoView->_contentCanvasGroup->alpha(), 1.0F) << "the views show once refreshed";
    EXPECT_EQ(Manager().OpenedProfileId(), Me);
    EXPECT_EQ(Lookups(), before);

    // A profile opened while this window is still open would go to the next window, so it is
    // hidden before the second opening is checked on index 0.
    Window(0).HideWindow();
    Manager().Open("PLAYER-1");
    ASSERT_TRUE(Loaded(0));
    EXPECT_EQ(Window(0).ShownProfile(), Profile::Instance()->CurrentProfile()) << "the own id in any case";
    EXPECT_EQ(Lookups(), before);
}

TEST_F(ProfileWindowEndToEndTest, EachCallerOpensAnotherPlayersLookedUpProfile) {
    auto* board = Engine::Object::FindObjectOfType<MainMenu::LeadersPanelPresenter>(true);
    auto* road = Engine::Object::FindObjectOfType<MainMenu::TrophyRoadWindowPresenter>(true);
    // The openers are copied into a list and called below, and calling an empty std::function
    // throws, so a missing one has to stop the test here.
    ASSERT_TRUE(board && board->OpenProfile);
    ASSERT_TRUE(road && road->_openers.ProfileWindow);
    const ResultsMenuHooks& results = ResultsMenuHooks::Current();
    ASSERT_TRUE(results.HasProfileWindow && results.HasProfileWindow());
    const std::vector<std::function<void(const std::string&)>> callers = {results.OpenProfile, board->OpenProfile,
                                                                          road->_openers.ProfileWindow};
    for (std::size_t i = 0; i < callers.size(); ++i) {
        SCOPED_TRACE(i);
        // Taken anew for each caller: all three ask for the same player, and each opening must
        // still cost exactly one lookup, with nothing reused from the one before.
        const std::size_t before = Lookups();
        callers[i]("player-2");
        ASSERT_TRUE(Loaded(0));
        const ProfileWindow& window = Window(0);
        ASSERT_TRUE(window.ShownProfile());
        EXPECT_EQ(window.ShownProfile()->UserId, "player-2");
        EXPECT_EQ(window.gameObject().name(), "ProfileofanotherWindow");
        EXPECT_TRUE(window.IsOtherPlayer());
        EXPECT_EQ(Text(window._profileInfoView->_nicknameText), Engine::TextMarkup::Escape("<b>Two</b>"))
            << "a player's name is never read as markup";
        EXPECT_EQ(Text(window._profileInfoView->_levelText), "Lvl 1");
        EXPECT_EQ(Lookups(), before + 1);
        Window(0).HideWindow();
    }
}

TEST_F(ProfileWindowEndToEndTest, TheIdFieldCopiesTheShownPlayersIdAndSaysSo) {
    // A known text goes in first, so an id left in the clipboard from earlier cannot pass for a
    // fresh copy.
    Engine::Clipboard::SetText("before");
    Manager().Open("player-2");
    ASSERT_TRUE(Loaded(0));
    Press(Window(0), "PlayerIdButton");
    // The copied text is the bare id, without the hash sign that the label puts in front of it.
    EXPECT_EQ(Engine::Clipboard::Text(), "player-2");
    EXPECT_EQ(Toast(), Localization::GetText("UI_PROFILE_PROFILE_TXT_PLAYERIDCOPY"));
}

TEST_F(ProfileWindowEndToEndTest, TheDeckCanBeCopiedOnlyWithSixOrMoreCardsAllOwned) {
    struct Case {
        std::vector<std::string> Deck;
        bool Copyable;
        std::string Average;
    };
    // The first deck fails on its five cards, the second on c8, which the viewer does not own.
    // Averages show at most one decimal: 15 over 5 is 3, and 23 over 6 is 3.83, shown as 3.8. In
    // the last two decks the empty id does not prevent copying, but it counts as an eighth card
    // without cost in the average.
    const std::vector<Case> cases = {
        {{"c1", "c2", "c3", "c4", "c5"}, false, "3"},
        {{"c1", "c2", "c3", "c4", "c5", "c8"}, false, "3.8"},
        {{"c1", "c2", "c3", "c4", "c5", "c6"}, true, "3.5"},
        // 26 over 8 is 3.25, which rounds to even; 27 over 8 is 3.375.
        {{"c1", "c2", "c3", "c4", "c5", "c6", "c5", ""}, true, "3.2"},
        {{"c1", "c2", "c3", "c4", "c5", "c6", "c6", ""}, true, "3.4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Deck(c.Deck));
        SetOtherDeck(Deck(c.Deck));
        Manager().Open("player-2");
        ASSERT_TRUE(Loaded(0));
        const ProfileWindow& window = Window(0);
        EXPECT_EQ(window.PossibilityToCopy(), c.Copyable);
        // The overlay is fully transparent when the deck can be copied and dims the button
        // otherwise.
        EXPECT_FLOAT_EQ(DimAlpha(window), c.Copyable ? 0.0F : ProfileWindow::NoCopyOverlayAlpha);
        EXPECT_EQ(Text(window._profileBattleDeck->_avgManaCount), c.Average);
        // The press is made in both cases, as the button answers even when copying is refused: it
        // then shows a toast instead of the copy window.
        Press(window, "CopyDeckButton");
        auto* copy = MainMenu::CopyDeckWindow::Instance();
        if (c.Copyable) {
            EXPECT_TRUE(copy->IsOpen());
            EXPECT_EQ(copy->CardsIds(), c.Deck);
            // Closed again so that a later case does not find it open.
            copy->HideWindow();
        } else {
            EXPECT_FALSE(copy->IsOpen());
            EXPECT_EQ(Toast(), Localization::GetText("UI_PROFILE_DECK_TXT_NOCARDS"));
        }
        const auto& cards = window._profileBattleDeck->cards;
        for (std::size_t slot = 0; slot < cards.size(); ++slot) {
            // A slot with an empty id inside the deck, such as the eighth of the last two decks,
            // is neither filled nor past the end, and nothing is asserted about it.
            const bool filled = slot < c.Deck.size() && !c.Deck[slot].empty();
            if (filled) {
                EXPECT_TRUE(cards[slot]->_icon->enabled()) << slot;
                // c8, which the viewer lacks, unlocks in a league above the viewer's.
                EXPECT_EQ(cards[slot]->IsLocked, c.Deck[slot] == "c8") << slot;
            } else if (slot >= c.Deck.size()) {
                EXPECT_FALSE(cards[slot]->_icon->enabled()) << "a slot past the deck is hidden: " << slot;
            }
        }
        Window(0).HideWindow();
    }
}

TEST_F(ProfileWindowEndToEndTest, AProfileOpenedOverAProfileTakesTheNextWindowUntilTheChainIsFull) {
    Manager().Open(Me);
    ASSERT_TRUE(Loaded(0));
    Manager().Open("player-2");
    ASSERT_TRUE(Loaded(1));
    EXPECT_EQ(Window(0).ShownProfile()->UserId, Me);
    EXPECT_EQ(Window(1).ShownProfile()->UserId, "player-2");
    // With both windows open the two queries differ: the opened id is that of the profile on top,
    // while the current window is the first open one of the chain.
    EXPECT_EQ(Manager().OpenedProfileId(), "player-2");
    EXPECT_EQ(Manager().GetCurrentProfileWindow(), &Window(0));

    // Both windows are taken now, so index 0 is loaded again and loses the own profile, while
    // index 1 keeps what it shows.
    Manager().Open("player-3");
    ASSERT_TRUE(Loaded(0));
    EXPECT_EQ(Window(0).ShownProfile()->UserId, "player-3") << "with every window open the first shows the new one";
    EXPECT_EQ(Window(1).ShownProfile()->UserId, "player-2");
}

// Leaving for the store closes the first open own profile of the chain, and only while the chain's first window
// is open.
TEST_F(ProfileWindowEndToEndTest, ClosingTheCurrentProfileHidesTheFirstOpenOwnOneOnlyWhileTheFirstWindowIsOpen) {
    // The order matters: the other player takes the first window and the own profile the second,
    // so the call below has to pass over an open window to find the own one.
    Manager().Open("player-2");
    ASSERT_TRUE(Loaded(0));
    Manager().Open(Me);
    ASSERT_TRUE(Loaded(1));
    Manager().CloseCurrentProfileWindow();
    EXPECT_TRUE(Window(0).Opened()) << "another player's profile stays";
    EXPECT_FALSE(Window(1).Opened());

    // The first window is still open with player-2, so the own profile goes to the second again.
    Manager().Open(Me);
    ASSERT_TRUE(Loaded(1));
    // Now an own profile is open at index 1 behind a closed first window, and the same call that
    // closed it before has to leave it alone.
    Window(0).HideWindow();
    Manager().CloseCurrentProfileWindow();
    EXPECT_TRUE(Window(1).Opened()) << "with the first window closed nothing closes";
    EXPECT_EQ(Manager().GetCurrentProfileWindow(), &Window(1));
}

TEST_F(ProfileWindowEndToEndTest, ASecondManagerSaysSoAndLeavesTheFirstInPlace) {
    ProfileWindowManager* live = ProfileWindowManager::Instance();
    // Set up before the component is added, because adding it is what logs the error.
    Engine::LogCapture log;
    Engine::GameObject& other = Engine::CreateUIObject("OtherManager");
    other.AddComponent<ProfileWindowManager>();
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "ProfileWindowManager singleton duplication in OtherManager"));
    EXPECT_EQ(ProfileWindowManager::Instance(), live);
    Engine::Object::Destroy(&other);
    // Gives the destruction time to take effect. The instance is checked once more afterwards, as
    // the duplicate's end must not clear the registration of the live manager.
    Play(0.1);
    EXPECT_EQ(ProfileWindowManager::Instance(), live);
}

TEST_F(ProfileWindowEndToEndTest, HidingDuringTheLoadForgetsItsAnswer) {
    Manager().Open("player-2");
    // Hidden with no time played since the opening, so the lookup is still under way. Loading ends
    // at once, without waiting for the answer.
    Window(0).HideWindow();
    EXPECT_FALSE(Window(0).Loading());
    // Leaves time for the answer to the abandoned lookup to arrive, so the checks below cover an
    // answer that is ignored and not merely one that is late.
    Play(1);
    EXPECT_FALSE(Window(0).Opened());
    EXPECT_FALSE(Window(0).ShownProfile()) << "the late answer shows nothing";
    EXPECT_TRUE(Manager().OpenedProfileId().empty());

    Manager().Open("player-2");
    ASSERT_TRUE(Loaded(0)) << "a new open loads afresh";
    EXPECT_EQ(Window(0).ShownProfile()->UserId, "player-2");
}

TEST_F(ProfileWindowEndToEndTest, ARenameFromTheOwnProfileShowsAtOnce) {
    ASSERT_TRUE(Testing::Tap("ProfileButton"));
    ASSERT_TRUE(Loaded(0));
    Press(Window(0), "RenameButton");
    auto& rename = *MainMenuClasses::Controller::ChangeNameWindowClasses::ChangeNameWindow::Instance();
    Engine::InputField& input = *rename._inputField;
    // Emptied first, so the typed name is not added to a name the field may already hold.
    input.setText({});
    input.ActivateInputField();
    input.ProcessTyping("Brightwing");
    rename._button->onClick().Invoke();
    // The label is read again on each poll, while the profile window stays open: the new name must
    // show without reopening it.
    EXPECT_TRUE(Until([] { return Text(Window(0)._profileInfoView->_nicknameText) == "Brightwing"; }, 20));
    const auto* badge = Engine::Object::FindObjectOfType<View::NicknameIcon>(true);
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(Text(badge->_nicknameText), "Brightwing") << "the hub's profile button follows the nickname";
}

TEST_F(ProfileWindowEndToEndTest, TheQuestsAvatarTipOpensTheOwnProfileWithItsAvatarChange) {
    auto* installer = Engine::Object::FindObjectOfType<Shell::MainMenuInstaller>();
    ASSERT_NE(installer, nullptr);
    auto* tip = installer->GetComponent<Engine::SceneContext>()->Container()->Resolve<Shell::IProfileTipPresenter>();
    ASSERT_NE(tip, nullptr) << "the quests window finds the tip in the menu's container";
    // One call has to do both: open the own profile in the first window and bring up the avatar
    // change, which is waited for separately because it may open later.
    tip->ShowAvatarChange();
    ASSERT_TRUE(Loaded(0));
    EXPECT_EQ(Window(0).ShownProfile(), Profile::Instance()->CurrentProfile());
    EXPECT_TRUE(Until([] {
        const auto* avatars = MainMenuClasses::Controller::ChangeAvatarWindowClasses::ChangeAvatarWindow::Instance();
        return avatars && avatars->IsOpen();
    }));
}

// The internet's reachability as a case sets it, in place of the client's own probe while the case runs.
class SetInternet final : public IInternetConnectionProbe {
public:
    // The probe in use is remembered before the body puts this object in its place. The telemetry
    // keeps a plain pointer to it, so this object must stay alive until its destructor has put the
    // earlier probe back.
    explicit SetInternet(Telemetry& telemetry)
        : _telemetry(telemetry), _before(telemetry.InternetConnectionProbe.Value()) {
        _telemetry.InternetConnectionProbe.Value(this);
    }
    ~SetInternet() override { _telemetry.InternetConnectionProbe.Value(_before); }
    // A copy would restore the earlier probe a second time when it is destroyed, possibly while
    // the original is still meant to be in use.
    SetInternet(const SetInternet&) = delete;
    SetInternet& operator=(const SetInternet&) = delete;

    // Public so that a case can change the status directly; whoever observes Status sees this same
    // value.
    ObservableConnectionStatus StatusValue{ConnectionStatus::Yes};
    IReadOnlyObservable<ConnectionStatus>& Status() override { return StatusValue; }
    ObservableValue<ITelemetryService*>& TelemetryService() override { return _service; }
    IReadOnlyObservable<std::shared_ptr<const AggregateException>>& LastProbeErrors() override { return _errors; }
    IReadOnlyObservable<bool>& IsProbingNow() override { return _probing; }
    // Does nothing, so the status changes only when a case sets it, whatever asks for a probe.
    void Probe() override {}

private:
    Telemetry& _telemetry;
    IInternetConnectionProbe* _before;
    ObservableValue<ITelemetryService*> _service{nullptr};
    ObservableAggregateException _errors{nullptr};
    ObservableBoolean _probing{false};
};

// Only the own profile's avatar opens the avatar change, and only while the internet is reachable.
TEST_F(ProfileWindowEndToEndTest, TheAvatarButtonTakesPressesOnTheOwnProfileOnlyWhileTheInternetIsReachable) {
    const EnvironmentSingleton* environment = EnvironmentSingleton::Instance();
    ASSERT_TRUE(environment && environment->Telemetry());
    // A local of the test body: it is destroyed before the fixture is torn down, so the client has
    // its own probe back by then.
    SetInternet internet(*environment->Telemetry());
    struct Case {
        std::string Id;
        ConnectionStatus Internet;
        bool Interactable;
    };
    // A single row is interactable: the own profile with a confirmed connection. A check still in
    // progress counts as no connection, and a good connection does not help on another player's
    // profile.
    const std::vector<Case> cases = {
        {Me, ConnectionStatus::Yes, true},
        {Me, ConnectionStatus::No, false},
        {Me, ConnectionStatus::Checking, false},
        {"player-2", ConnectionStatus::Yes, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Id + " internet " + std::to_string(static_cast<int>(c.Internet)));
        // Set before the opening, so the window starts from the status under test.
        internet.StatusValue.Value(c.Internet);
        Manager().Open(c.Id);
        ASSERT_TRUE(Loaded(0));
        EXPECT_EQ(Window(0)._changeAvatarBtn->interactable(), c.Interactable);
        Window(0).HideWindow();
    }
}

// Another player's deck longer than the strip, with a card the game does not know, and statistics the backend
// fails to give: the known cards fill the slots, the rest is left out, and the favourite spell is the dash.
TEST_F(ProfileWindowEndToEndTest, AnOverlongDeckWithAnUnknownCardAndFailedStatisticsStillShowTheProfile) {
    // Nine ids, of which zz has no card data. The eight known ones stand in mixed order, with c2
    // at the end.
    SetOtherDeck(Deck({"c1", "zz", "c3", "c4", "c5", "c6", "c7", "c8", "c2"}));
    // Only the statistics request is made to fail, with status 500. The profile lookup still
    // succeeds, so the window has to finish loading without the statistics.
    backend.InjectFault("GET", "/match/v1/stats/player-2", BackendFault{0, 500, {}, false, 0});
    Manager().Open("player-2");
    ASSERT_TRUE(Loaded(0));
    const ProfileWindow& window = Window(0);
    ASSERT_TRUE(window.ShownProfile());
    EXPECT_EQ(window.ShownProfile()->UserId, "player-2");
    EXPECT_EQ(Text(window._profileStatistics->_favouriteSpellNameText), "-");
    // Full alpha means the deck view was refreshed and shown, so neither the unknown card nor the
    // failed request stopped it halfway.
    EXPECT_EQ(window._profileBattleDeck->_contentCanvasGroup->alpha(), 1.0F);
}

// The play time counts from the profile singleton's creation time for the own profile object and from the
// shown profile's own creation time for anyone else's.
TEST_F(ProfileWindowEndToEndTest, ThePlayTimeCountsFromTheOwnSessionsCreationOrTheShownProfiles) {
    Profile& own = *Profile::Instance();
    // The singleton and the profile object get creation times 3 and 40 days back, so the displayed
    // text tells which of the two was used.
    own.CreatedAt = DateTime::UtcNow() - TimeSpan::FromDays(3);
    own.CurrentProfile()->CreatedAt = DateTime::UtcNow() - TimeSpan::FromDays(40);
    const auto playTime = [](const DateTime& since) {
        return TimeHelper::FormatPlaytimeDuration(DateTime::UtcNow() - since);
    };
    // Guards the test itself: if both times gave the same text, the check below would pass with
    // either source.
    ASSERT_NE(playTime(own.CreatedAt), playTime(own.CurrentProfile()->CreatedAt));

    Manager().Open(Me);
    ASSERT_TRUE(Loaded(0));
    EXPECT_EQ(Text(Window(0)._profileStatistics->_totalPlaytimeText), playTime(own.CreatedAt));
    Window(0).HideWindow();

    Manager().Open("player-2");
    ASSERT_TRUE(Loaded(0));
    const auto shown = Window(0).ShownProfile();
    ASSERT_TRUE(shown);
    // The same guard for the other player, whose creation time comes with the lookup and was not
    // set by this test.
    ASSERT_NE(playTime(shown->CreatedAt), playTime(own.CreatedAt));
    EXPECT_EQ(Text(Window(0)._profileStatistics->_totalPlaytimeText), playTime(shown->CreatedAt));
}

// A deck slot whose card the game does not know keeps what the slot showed before.
TEST_F(ProfileWindowEndToEndTest, ASlotWithAnUnknownCardKeepsItsPreviousCard) {
    // This first opening fills the slots from the default deck and puts c2 at index 1. Without it
    // there would be no earlier card to keep.
    Manager().Open("player-2");
    ASSERT_TRUE(Loaded(0));
    Window(0).HideWindow();
    SetOtherDeck(Deck({"c1", "zz", "c3", "c4", "c5", "c6"}));
    Manager().Open("player-2");
    ASSERT_TRUE(Loaded(0));
    const auto& cards = Window(0)._profileBattleDeck->cards;
    ASSERT_TRUE(cards.at(1)->ShownCard());
    EXPECT_EQ(cards.at(1)->ShownCard()->Id, "c2");
    // The unknown id leaves its own slot alone and does not move the cards after it: c3 is still
    // at index 2.
    ASSERT_TRUE(cards.at(2)->ShownCard());
    EXPECT_EQ(cards.at(2)->ShownCard()->Id, "c3");
}

// The deck's title names the active set only for an index inside the set list; a set's name is never markup.
TEST_F(ProfileWindowEndToEndTest, TheDeckTitleNamesTheActiveSetOnlyForAnIndexInsideTheList) {
    const std::string deck = Deck({"c1", "c2", "c3", "c4", "c5", "c6"});
    // Builds the list of sets with one entry for each name, all holding the same six cards, so the
    // cases differ only in index and names. Names go in unescaped.
    const auto sets = [&](const std::vector<std::string>& names) {
        std::string list;
        for (std::size_t i = 0; i < names.size(); ++i) {
            list += std::string(i ? ", " : "") + R"({"GUID": "deck)" + std::to_string(i) + R"(", "Name": ")" +
                    names[i] + R"(", "Locked": false, "Cards": )" + deck + "}";
        }
        return "[" + list + "]";
    };
    struct Case {
        std::int32_t Index;
        std::vector<std::string> Names;
        std::string Shown;
    };
    // The index counts from 0 and must be below the number of sets. Index 1 names the second of
    // two sets but is already past the end of a list of one, and index 0 is past the end of an
    // empty list. Those cases and the negative index show a dash.
    const std::vector<Case> cases = {
        {-1, {"First"}, "-"},
        {0, {"<b>First</b>"}, Engine::TextMarkup::Escape("<b>First</b>")},
        {1, {"First", "Second"}, "Second"},
        {1, {"First"}, "-"},
        {2, {"First"}, "-"},
        {0, {}, "-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.Index) + " of " + std::to_string(c.Names.size()));
        // Written directly, because the document that SetOtherDeck builds has no set list or
        // active index.
        two->SetDocument(R"({"UserId": "player-2", "Nickname": "Two", "Tutorial_Big_State": 3, "ActiveSetIndex": )" +
                             std::to_string(c.Index) + R"(, "ActiveCardsIds": )" + deck + R"(, "ActiveCardsSet": )" +
                             sets(c.Names) + "}",
                         1);
        Manager().Open("player-2");
        ASSERT_TRUE(Loaded(0));
        const std::string title = Text(Window(0)._profileBattleDeck->_titleText);
        const std::string open = "<color=#fceca1>";
        const std::size_t from = title.find(open);
        const std::size_t to = title.rfind("</color>");
        ASSERT_TRUE(from != std::string::npos && to != std::string::npos) << title;
        // Compares only the text between the opening colour tag and the last closing one, so the
        // rest of the title does not matter. A set name that contains tags is expected in escaped
        // form.
        EXPECT_EQ(title.substr(from + open.size(), to - from - open.size()), c.Shown);
        Window(0).HideWindow();
    }
}

// Cards c9, c10 and c11, which the viewer lacks, unlock in leagues 1, 2 and 3.
struct ProfileDeckLeagueTest : ProfileWindowEndToEndTest {
    void WriteMoreData() override {
        for (int league = 1; league <= 3; ++league) {
            // The offset of 8 makes league 1 unlock c9 and league 3 unlock c11, clear of the cards
            // c1 to c8 from the common data.
            const std::string id = "c" + std::to_string(league + 8);
            WriteAsset("DataContainers/Server/Cards/" + id, "WeaponCardServerData",
                       R"("Id": ")" + id + R"(", "Rarity": 0, "ManaCost": 1, "UnlockedInLeague": )" +
                           std::to_string(league));
        }
    }
};

TEST_F(ProfileDeckLeagueTest, AnUnownedCardIsLockedOnlyAboveTheViewersHighestLeague) {
    // Changed on the live profile after the start-up but before the opening, since the locks are
    // worked out from the viewer's state when the deck is shown.
    Profile::Instance()->CurrentProfile()->MaxAchievedLeagueId = 2;
    // The three unowned cards come first, so slots 0, 1 and 2 match leagues 1, 2 and 3. The owned
    // cards only fill the deck up to six.
    SetOtherDeck(Deck({"c9", "c10", "c11", "c1", "c2", "c3"}));
    Manager().Open("player-2");
    ASSERT_TRUE(Loaded(0));
    const auto& cards = Window(0)._profileBattleDeck->cards;
    EXPECT_FALSE(cards.at(0)->IsLocked) << "a league below the viewer's highest";
    EXPECT_FALSE(cards.at(1)->IsLocked) << "the viewer's highest league";
    EXPECT_TRUE(cards.at(2)->IsLocked) << "a league above it";
}

// Player data whose levels carry experience and health but no melee damage.
struct ProfileLevelDataTest : ProfileWindowEndToEndTest {
    void WriteMoreData() override {
        // The player's stored level 3 is shown as level 4, and entry 4 of the experience list is
        // 300. The bar is the plain ratio of 150 to 300, one half; measured from the 150 of the
        // entry before, it would be empty.
        WriteAsset("DataContainers/Server/PlayerServerBalance", "PlayerServerData",
                   R"("LevelupExperience": [0, 20, 60, 150, 300], "Health": [1000, 1035, 1070, 1105, 1145])");
    }
};

TEST_F(ProfileLevelDataTest, TheExperienceBarFillsTowardsTheNextLevelAndNoMeleeDamageLeavesTheAttackEmpty) {
    ASSERT_TRUE(Testing::Tap("ProfileButton"));
    ASSERT_TRUE(Loaded(0));
    const ProfileWindow& window = Window(0);
    EXPECT_FLOAT_EQ(window._profileInfoView->_experienceFillImage->fillAmount(), 0.5F) << "150 of the 300 of level 4";
    // Missing melee data leaves this label blank, while the health from the same data file still
    // shows.
    EXPECT_EQ(Text(window._profileInfoView->_attackCountText), "");
    EXPECT_NE(Text(window._profileInfoView->_healthCountText), "");
}

// The own profile's history tab on the backend's finished matches of the player.
struct MatchHistoryTabTest : ProfileWindowEndToEndTest {
    using History = MainMenuClasses::View::ProfileWindowClasses::ProfileMatchHistory;
    using Item = MainMenuClasses::View::ProfileWindowClasses::ProfileMatchHistoryItem;

    // A finished match of the player: its type, the player's place, team and rating change, and another player.
    void AddMatch(int n, const std::string& type = "FFA", int place = 0, int ratingChange = 0,
                  const std::string& team = "", const std::string& otherTeam = "", int otherPlace = 1) {
        const std::string id = "m-" + std::to_string(n);
        // Places count from 0. The figures are fixed because later checks rely on them: the
        // player's damage of 250, and the amulets 2 and 1 that a duel shows as 2-1. An empty team
        // stands for a mode without teams.
        matchmaker->AddReport(
            "r-" + std::to_string(n),
            R"({"id":"r-)" + std::to_string(n) + R"(","matchId":")" + id + R"(","type":")" + type +
                R"(","map":"Castle","succeeded":true,"processedPlayers":["player-1","player-2"],"players":[)"
                R"({"playerId":"player-1","team":")" +
                team + R"(","place":)" + std::to_string(place) + R"(,"ratingChange":)" + std::to_string(ratingChange) +
                R"(,"stat":{"damage":250,"amuletsChange":2,"deaths":1}},)"
                R"({"playerId":"player-2","team":")" +
                otherTeam + R"(","place":)" + std::to_string(otherPlace) +
                R"(,"ratingChange":0,"stat":{"damage":10,"amuletsChange":1}}]})");
    }
    // The own profile opened from the hub, on its history tab.
    History& OpenHistory() {
        // The method returns a reference, and ASSERT works only in functions without a result, so
        // EXPECT records a failure and the method goes on.
        EXPECT_TRUE(Testing::Tap("ProfileButton"));
        EXPECT_TRUE(Loaded(0));
        ProfileWindow& window = Window(0);
        window.SelectPanel(1);
        EXPECT_EQ(window.SelectedPanel()->Type, MainMenuClasses::View::ProfileWindowClasses::ProfilePanelType::History);
        return *window._matchHistory;
    }
    // The raw query strings in the order the backend received them, so a test sees how many pages
    // were asked for and with which offset.
    std::vector<std::string> HistoryQueries() const {
        std::vector<std::string> queries;
        for (const auto& request : backend.Requests()) {
            if (request.Method == "GET" && request.Path == "/match/v1/history/player-1") {
                queries.push_back(request.Query);
            }
        }
        return queries;
    }
    // The player pulls the list past its end.
    static void PullPastTheEnd(History& history) {
        ScrollRectEx& scroll = *history._matchHistoryScrollRect;
        // The bottom of the list is 0, so a negative position is a pull beyond it. It is set
        // before the drag's end is raised, since that event is what makes the list look at its
        // position.
        scroll.setVerticalNormalizedPosition(-0.2F);
        Engine::PointerEventData pull;
        scroll.EndDrag.Invoke(pull);
    }
    const Item* EntryOf(const History& history, const std::string& matchId) {
        for (const auto& item : history.Items()) {
            // Skips empty references and entries without a match. The result points at an entry of
            // the list and is null when no entry shows that match.
            if (item && item->Match() && item->Match()->GUID == matchId) {
                return item.Get();
            }
        }
        return nullptr;
    }
};

TEST_F(MatchHistoryTabTest, AShortFirstPageKeepsLoadingOnPullAndAnEmptyPullShowsTheNoMatchesNote) {
    // Twelve is less than the thirty asked for, yet a short page does not end the loading. The
    // next request skips 12, the number of entries received, and only its empty answer brings up
    // the note.
    for (int n = 1; n <= 12; ++n) {
        AddMatch(n);
    }
    History& history = OpenHistory();
    ASSERT_TRUE(Until([&] { return history.Items().size() == 12; })) << history.Items().size();
    EXPECT_TRUE(history.ShouldLoadMore());
    EXPECT_FALSE(history._noMatchesGameObj->activeSelf());
    PullPastTheEnd(history);
    ASSERT_TRUE(Until([&] { return HistoryQueries().size() == 2 && history._noMatchesGameObj->activeSelf(); }));
    EXPECT_EQ(HistoryQueries(), (std::vector<std::string>{"count=30&skip=0", "count=30&skip=12"}));
    EXPECT_EQ(history.Items().size(), 12U) << "the entries stay";
    EXPECT_FALSE(history._failedGameObj->activeSelf());

    Window(0).SelectPanel(0);
    history._matchHistoryScrollRect->setVerticalNormalizedPosition(0.3F);
    // Confirms that the list really left the top, or the check after coming back would hold
    // without any reset.
    ASSERT_FLOAT_EQ(history._matchHistoryScrollRect->verticalNormalizedPosition(), 0.3F);
    Window(0).SelectPanel(1);
    EXPECT_FLOAT_EQ(history._matchHistoryScrollRect->verticalNormalizedPosition(), 1.0F)
        << "entering the tab shows the newest first";
}

TEST_F(MatchHistoryTabTest, AFullPageStopsAtThirtyAndLoadsNoMore) {
    // One match more than a page holds, so exactly 30 entries show that the page size set the
    // limit and not the number of matches.
    for (int n = 1; n <= 31; ++n) {
        AddMatch(n);
    }
    History& history = OpenHistory();
    ASSERT_TRUE(Until([&] { return history.Items().size() == 30; })) << history.Items().size();
    EXPECT_FALSE(history.ShouldLoadMore());
    PullPastTheEnd(history);
    // Time for an unwanted second request to reach the backend before the requests are counted.
    Play(1);
    EXPECT_EQ(HistoryQueries().size(), 1U);
    EXPECT_EQ(history.Items().size(), 30U);
}

// Each mode's result text, the figures and the rating change's sign.
TEST_F(MatchHistoryTabTest, EntriesShowTheResultOfTheirModeAndTheSignedRatingChange) {
    AddMatch(1, "TEAM3x3", 1, -12, "blue", "red", 0); // the other team placed first: a loss
    AddMatch(2, "TEAM3x3", 0, 7, "blue", "red", 1);
    AddMatch(3, "DUEL", 1, 0);
    AddMatch(4, "FFA", 0, 7);
    AddMatch(5, "FFA", 5, 0);
    History& history = OpenHistory();
    ASSERT_TRUE(Until([&] { return history.Items().size() == 5; })) << history.Items().size();
    struct Case {
        const char* Match;
        std::size_t PlaceText;
        const char* Result;
        const char* Rating;
        bool Pressable;
    };
    // PlaceText is the index of the label that must be lit. A deathmatch uses its place: 0 for the
    // first, 5 for the sixth. Team matches and duels have only two outcomes and use label 0 for a
    // win and 5 for a loss. A gain gets a plus sign, a zero change no sign, and only the duel
    // cannot be pressed.
    for (const Case& expected :
         {Case{"m-1", 5, "Lose", "-12", true}, Case{"m-2", 0, "Win", "+7", true}, Case{"m-3", 5, "Lose", "0", false},
          Case{"m-4", 0, "<size=70>1<size=45>st", "+7", true}, Case{"m-5", 5, "<size=70>6<size=45>", "0", true}}) {
        // Found by match id, so the test does not depend on the order in which the list sorts its
        // entries.
        const Item* item = EntryOf(history, expected.Match);
        ASSERT_NE(item, nullptr) << expected.Match;
        EXPECT_EQ(Text(item->_placeTexts[expected.PlaceText]), expected.Result) << expected.Match;
        EXPECT_TRUE(item->_placeTexts[expected.PlaceText]->gameObject().activeSelf()) << expected.Match;
        EXPECT_EQ(Text(item->_ratingText), expected.Rating) << expected.Match;
        EXPECT_EQ(item->_matchHistoryButton->interactable(), expected.Pressable) << expected.Match;
    }
    // The loop above has already asserted that an entry for m-3 exists, so it can be dereferenced
    // here.
    const Item& duel = *EntryOf(history, "m-3");
    EXPECT_EQ(Text(duel._amuletText), "2-1") << "own amulets, then the opponent's";
    EXPECT_TRUE(duel._amuletText->enabled());
    // Entries show one figure by mode: amulets for a duel, with the damage label off, and damage
    // for the deathmatch checked next.
    EXPECT_FALSE(duel._damageText->enabled());
    EXPECT_EQ(Text(EntryOf(history, "m-4")->_damageText), "250");
}

TEST_F(MatchHistoryTabTest, ATappedEntryOpensTheMatchDetailsAndClosingTheProfileEmptiesTheList) {
    AddMatch(1);
    History& history = OpenHistory();
    ASSERT_TRUE(Until([&] { return history.Items().size() == 1; }));
    history.Items().front()->_matchHistoryButton->onClick().Invoke();
    ASSERT_NE(MatchHistoryWindowPresenter::Instance(), nullptr);
    EXPECT_TRUE(MatchHistoryWindowPresenter::Instance()->Opened());
    Play(1);
    MatchHistoryWindowPresenter::Instance()->Close();
    Window(0).HideWindow();
    // The list may empty a little after the window is hidden, so the check comes after some time
    // has played.
    Play(0.5);
    EXPECT_TRUE(history.Items().empty());
}

// The developer's fillers: after two seconds, a page of thirty made-up matches of the player, duels won for +10
// and lost for -10, or deathmatches, each ended within the last hundred days.
TEST_F(MatchHistoryTabTest, TheDevelopersFillersAddAPageOfMadeUpMatchesOfThePlayerAfterTwoSeconds) {
    for (const bool duel : {true, false}) {
        SCOPED_TRACE(duel ? "duels" : "deathmatches");
        History& history = OpenHistory();
        // No matches were added, so this note marks the end of the real first load. The fillers
        // are asked for only then, and the entries seen later must be theirs.
        ASSERT_TRUE(Until([&] { return history._noMatchesGameObj->activeSelf(); }));
        duel ? history.AddTestDuelHistory() : history.AddTestDeathMatchHistory();
        // Stops half a second short of the delay to show that nothing comes early; the wait below
        // then allows three more.
        Play(1.5);
        EXPECT_TRUE(history.Items().empty()) << "the page comes after two seconds";
        ASSERT_TRUE(Until([&] { return !history.Items().empty(); }, 3));
        ASSERT_EQ(history.Items().size(), 30U);
        EXPECT_FALSE(history.ShouldLoadMore());
        EXPECT_FALSE(history._scrollLoadingItem->gameObject().activeSelf());
        const DateTime now = DateTime::UtcNow();
        for (const auto& entry : history.Items()) {
            const Item& item = *entry;
            ASSERT_TRUE(item.Match());
            const auto* report = item.Match()->GetReportById(Me);
            ASSERT_NE(report, nullptr);
            // A made-up duel has two players and a deathmatch six, which is why the places further
            // down go up to 1 and 5.
            EXPECT_EQ(item.Match()->PlayerResults().size(), duel ? 2U : 6U);
            // A day either side for the local clock the age is taken from.
            EXPECT_LE(item.Match()->EndTime, now + TimeSpan::FromDays(1));
            EXPECT_GE(item.Match()->EndTime, now - TimeSpan::FromDays(101));
            if (duel) {
                EXPECT_TRUE(item._duelModeText->enabled());
                EXPECT_FALSE(item._matchHistoryButton->interactable());
                // Place 0 is the winner, and the rating text must agree with the place in the same
                // report.
                EXPECT_EQ(Text(item._ratingText), report->Place == 0 ? "+10" : "-10");
                EXPECT_LE(report->Place, 1);
                EXPECT_GE(report->AmuletsChange, 0);
                EXPECT_LE(report->AmuletsChange, 2);
            } else {
                EXPECT_TRUE(item._deathMatchText->enabled());
                EXPECT_LE(report->Place, 5);
            }
        }
        // Closing the profile empties its list, so the second round starts without the first
        // round's entries.
        Window(0).HideWindow();
        Play(0.5);
    }
}

// Player-2 is the player's friend, player-3 is not.
struct ProfileFriendButtonsTest : ProfileWindowEndToEndTest {
    std::unique_ptr<FriendRoutes> friendRoutes;

    void WriteMoreData() override {
        // Made here, and not after the base SetUp, so that the friendship and the activity exist
        // before the client starts.
        friendRoutes = std::make_unique<FriendRoutes>(backend, sockets.get());
        friendRoutes->Befriend(Me, "player-2");
        friendRoutes->AddActivity("player-2", static_cast<int>(Models::FriendActivityType::ReachedMaxLevel));
        // Holds no toast texts, so the cases below compare toasts with their bare keys.
        resources.Write("Localization/English.json",
                        R"({"Culture": "en-US", "UI_SOCIAL_FRIENDS_TXT_REMOVESURE": "Remove {0}?"})");
    }
    void SetUp() override {
        ProfileWindowEndToEndTest::SetUp();
        // The friend list arrives after the main menu does. Until player-2 is in it, a profile
        // could not be told apart from a stranger's.
        ASSERT_TRUE(Until([] { return Friends::Instance() && Friends::Instance()->GetFriend("player-2"); }, 10));
    }
    static SocialHandler& Social() { return *Window(0).gameObject().GetComponent<SocialHandler>(); }
    static bool Shown(const Engine::Ref<Engine::Button>& button) { return button->gameObject().activeSelf(); }
    static bool Looks(const std::shared_ptr<Engine::Sprite>& sprite) {
        return Social()._addFriendImage->sprite() == sprite;
    }
    // Matches the start of the path, so requests count whichever player id follows it.
    std::size_t Sent(const std::string& method, const std::string& pathStart) const {
        std::size_t count = 0;
        for (const auto& request : backend.Requests()) {
            count += request.Method == method && request.Path.starts_with(pathStart) ? 1 : 0;
        }
        return count;
    }
    void OpenOther(const std::string& userId) {
        Manager().Open(userId);
        ASSERT_TRUE(Loaded(0));
        // Leaves a moment after the load for the buttons and the feed to settle. As in the other
        // helpers, a failed ASSERT ends only this call.
        Play(0.5);
    }
    static DialogWindow* RemoveDialog() {
        DialogWindowSystem* dialogs = DialogWindowSystem::Instance();
        // Without a dialog system the loop runs over an empty list and the result is null. Dialogs
        // of another type, and ones already closed, are passed over.
        for (DialogWindow* dialog : dialogs ? dialogs->Dialogs() : std::vector<DialogWindow*>()) {
            if (dialog->Type == SocialHandler::RemoveDialogType && dialog->Opened()) {
                return dialog;
            }
        }
        return nullptr;
    }
    static bool ListsPlayerTwo() { return Friends::Instance()->GetFriend("player-2") != nullptr; }
    static MainMenu::Friend::ActivitiesTabView& Feed() { return *Window(0)._activityFeed; }
    static bool FeedTabShown() {
        Engine::Transform* tab = Window(0).transform().Find("Window/ActivityFeedTab");
        return tab && tab->gameObject().activeSelf();
    }
};

TEST_F(ProfileFriendButtonsTest, OnlyAFriendsProfileOffersItsFeedAndAFailedLoadEmptiesIt) {
    OpenOther("player-2");
    EXPECT_TRUE(FeedTabShown());
    ASSERT_TRUE(Until([] { return !Feed().IsEmpty(); }, 10)) << "the friend's activity is listed";
    for (const auto& row : Feed().InfinityScrollData) {
        ASSERT_TRUE(row.Profile && row.ActivityView);
        EXPECT_EQ(row.Profile->UserId, "player-2");
        EXPECT_FALSE(MainMenu::Friend::IsGiftRow(row)) << "a profile's feed has no gifts";
    }
    Window(0).HideWindow();
    Play(0.5);

    // The friend's profile has already requested a feed, so the stranger's opening is measured
    // against this count and not against zero.
    const std::size_t feeds = Sent("GET", "/activity/v1/");
    OpenOther("player-3");
    EXPECT_FALSE(FeedTabShown()) << "no feed on a stranger's profile";
    Play(1);
    EXPECT_EQ(Sent("GET", "/activity/v1/"), feeds) << "nor a request for one";
    Window(0).HideWindow();
    Play(0.5);

    // Every profile lookup from here on gets a 404, though the same player loaded well before and
    // left activities in the feed.
    backend.Route("GET", "/profile/v1", [](const BackendRequest&) { return JsonReply(404); });
    const std::size_t lookups = Lookups();
    Manager().Open("player-2");
    // Waits until the failing lookup has gone out, so the empty feed below belongs to this
    // opening. OpenOther would not do here, as it waits for a load that never ends.
    ASSERT_TRUE(Until([&] { return Lookups() > lookups; }, 10));
    EXPECT_TRUE(Until([] { return Feed().IsEmpty(); }, 10)) << "no earlier activities under a failed load";
    EXPECT_TRUE(Window(0).Loading()) << "the window keeps waiting";
}

TEST_F(ProfileFriendButtonsTest, TheButtonsFollowWhoseProfileEachOpeningShowsAndCloseHidesBoth) {
    struct Case {
        std::string UserId;
        bool Add;
        bool Remove;
    };
    // In one window, one after another: the flag stays true between two other players, so each opening
    // decides again from its own id.
    const std::vector<Case> cases = {
        {"player-2", false, true}, {"player-3", true, false}, {Me, false, false}, {"player-2", false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.UserId);
        OpenOther(c.UserId);
        EXPECT_EQ(Shown(Social()._addFriendRequestButton), c.Add);
        EXPECT_EQ(Shown(Social()._removeFriendRequestButton), c.Remove);
        Window(0).HideWindow();
        // Checked right after the hide with no time played, so the buttons must go within the call
        // itself.
        EXPECT_FALSE(Shown(Social()._addFriendRequestButton));
        EXPECT_FALSE(Shown(Social()._removeFriendRequestButton));
    }
}

TEST_F(ProfileFriendButtonsTest, ARequestGoesOnceAndAPendingOneGivesTheAlreadySentToastAfterReopening) {
    OpenOther("player-3");
    // Confirms the starting look, so the sent look further down is a real change.
    ASSERT_TRUE(Looks(Social()._addFriendSprite)) << "no request yet";
    Press(Window(0), "AddFriendButton");
    ASSERT_TRUE(Until([] { return Social().RequestSent(); }, 10));
    EXPECT_TRUE(Looks(Social()._addFriendSentSprite));
    EXPECT_TRUE(Social()._addFriendRequestButton->interactable());
    // Exactly one invite has gone out. The button stays pressable afterwards, as a second press is
    // answered with a toast.
    EXPECT_EQ(Sent("POST", "/friends/v1/invites/"), 1U);

    Window(0).HideWindow();
    OpenOther("player-3");
    // The window was closed in between, so the pending state has to be found again before the
    // press; otherwise the press could be taken as a first request.
    ASSERT_TRUE(Until([] { return Social().RequestSent(); }, 10)) << "the backend's sent requests tell it again";
    EXPECT_TRUE(Looks(Social()._addFriendSentSprite));
    Press(Window(0), "AddFriendButton");
    EXPECT_TRUE(Until([] { return Toast() == "UI_SOCIAL_FRIENDS_NOTIFY_ADDFRIEND_ALREADYSENT"; }, 10)) << Toast();
    // Time for a second invite to reach the backend, if the press had sent one after all.
    Play(1);
    EXPECT_EQ(Sent("POST", "/friends/v1/invites/"), 1U) << "nothing sent twice";
}

TEST_F(ProfileFriendButtonsTest, ARequestFromTheShownPlayerBlocksSendingWithTheExistingRequestToast) {
    friendRoutes->Invite("player-3", Me);
    // The request is made on the backend, so the client has to learn of it before the button is
    // pressed.
    ASSERT_TRUE(Until([] { return Friends::Instance()->ThisPlayerHasAlreadySentRequest("player-3"); }, 10));
    OpenOther("player-3");
    Press(Window(0), "AddFriendButton");
    EXPECT_EQ(Toast(), "UI_SOCIAL_FRIENDS_NOTIFY_ADDFRIEND_EXISTINGREQUEST");
    EXPECT_TRUE(Social()._addFriendRequestButton->interactable());
    Play(1);
    // The toast replaces the sending altogether: the player's own invite count stays at zero.
    EXPECT_EQ(Sent("POST", "/friends/v1/invites/"), 0U);
}

TEST_F(ProfileFriendButtonsTest, ARemovalLeavesTheLocalListOnlyOnceTheBackendEndedTheFriendship) {
    // The backend refuses removals while this holds, ending no friendship.
    auto refuse = std::make_shared<std::atomic<bool>>(false);
    // Sits in front of the friend routes: while refusing, it answers 500 itself, and otherwise it
    // passes the request on so the friendship really ends. The handler holds its own share of the
    // flag, which stays valid for as long as the backend keeps the handler.
    backend.Route("DELETE", "/friends/v1/*", [refuse](const BackendRequest&) {
        BackendResponse answer = JsonReply(500);
        answer.PassOn = !refuse->load();
        return answer;
    });
    // The refused removal has to come first, because it leaves the friendship in place for the
    // second round, and the successful one ends it.
    for (const bool fails : {true, false}) {
        SCOPED_TRACE(fails);
        refuse->store(fails);
        const std::size_t before = Sent("DELETE", "/friends/v1/");
        OpenOther("player-2");
        Press(Window(0), "RemoveFriendButton");
        ASSERT_TRUE(Until([] { return RemoveDialog() != nullptr; }, 5));
        DialogWindow& dialog = *RemoveDialog();
        EXPECT_NE(dialog.Text().find(Engine::TextMarkup::Escape("<b>Two</b>")), std::string::npos)
            << "the name is never read as markup";
        EXPECT_EQ(Sent("DELETE", "/friends/v1/"), before) << "nothing goes before the confirmation";
        // The first button confirms. The window hides before the backend has answered, so the
        // hiding says nothing about whether the removal succeeded.
        dialog.Press(0);
        EXPECT_FALSE(Window(0).Opened()) << "the window hides at once";
        ASSERT_TRUE(Until([&] { return Sent("DELETE", "/friends/v1/") > before; }, 10));
        // Seeing the request does not mean its answer has been handled. This gives the client time
        // to react, so a friend wrongly dropped after the refusal would show.
        Play(2);
        if (fails) {
            EXPECT_TRUE(ListsPlayerTwo()) << "the friendship still exists";
            EXPECT_EQ(friendRoutes->FriendsOf(Me), std::vector<std::string>{"player-2"});
        } else {
            // The local list follows the backend's answer with some delay and is polled, while the
            // backend's own list must already be empty.
            EXPECT_TRUE(Until([] { return !ListsPlayerTwo(); }, 10));
            EXPECT_TRUE(friendRoutes->FriendsOf(Me).empty());
        }
    }
}

} // namespace
} // namespace VT
