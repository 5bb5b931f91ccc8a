/*
 * Checks the way from a press of the play button to a search request and back to what the player
 * sees and hears. Free functions pick the match mode from rating and recent duels, behaviours turn
 * presses into calls on the matchmaking system, and a presenter swaps behaviours as the game mode
 * or the tutorial changes. Fakes log those calls as strings, and a test moves the matchmaking
 * state by hand with FakeSystem::Change. Components start in the first frame that is run, so
 * anything they read at the start has to be set before that.
 */
#include "menu/league/play/GameModePopup.h"
#include "menu/league/play/MatchmakingSystem.h"
#include "menu/league/play/PlayButton.h"
#include "menu/league/play/SearchFeedback.h"
#include "menu/league/play/StartMatchModel.h"

#include "app/Squad.h"
#include "data/messages/ClanData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/time/Clock.h"
#include "profile/facade/PlayerClientDataAdapter.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace VT::MainMenu {
namespace {

using S = PlayButtonState;
using M = MatchmakingState;

// The facade as the behaviours and presenters see it: every call recorded, the state and result set by hand.
class FakeSystem final : public IMatchmakingSystem {
public:
    // The number in a search entry is the match mode, the same one the mode functions return: a
    // duel choice of 7 shows up here as "search 7".
    std::vector<std::string> Calls;
    MatchmakingState State = M::None;
    MatchmakingResult Result = MatchmakingResult::None;
    LatencyQuality Quality = LatencyQuality::Optimal;

    // Moves the state as the real system would. State and result are stored before the event, so a
    // handler that asks for the current result gets the one belonging to the new state. Leaving
    // out the result resets it to None.
    void Change(MatchmakingState next, MatchmakingResult result = MatchmakingResult::None) {
        const MatchmakingState old = State;
        State = next;
        Result = result;
        _event.Invoke(old, next);
    }

    StateChangedEvent& OnStateChanged() override { return _event; }
    void StartSearchShowdownTierOne() override { Calls.push_back("search 4"); }
    void StartSearchShowdownTierThree() override { Calls.push_back("search 6"); }
    void StartSearchShowdown() override { Calls.push_back("search 0"); }
    void SetReady(bool value) override { Calls.push_back(value ? "ready" : "unready"); }
    void StartTutorialMatch() override { Calls.push_back("tutorial"); }
    void StartSearchDuel() override { Calls.push_back("search 7"); }
    void StartSearchDuelPvE() override { Calls.push_back("search 8"); }
    void StartSearchDuelPvEFast() override { Calls.push_back("search 9"); }
    void StartSearchDuelMaster() override { Calls.push_back("search 10"); }
    // Cancelling is just logged; the state stays as it was until the test calls Change.
    void CancelSearch() override { Calls.push_back("cancel"); }
    void CancelSquadSearch() override { Calls.push_back("cancel squad"); }
    MatchmakingState GetCurrentState() override { return State; }
    MatchmakingResult GetCurrentResult() override { return Result; }
    LatencyQuality GetLatencyQuality() override { return Quality; }
    void RestartSearch(bool ignore) override { Calls.push_back(ignore ? "restart ignoring" : "restart"); }

private:
    StateChangedEvent _event;
};

class FakeModel final : public IPlayButtonModel {
public:
    bool Tutorial = false;
    std::int32_t League = 5;
    std::optional<PlaySquad> Squad;
    std::string Self = "me";

    // The squad is stored first and the event carries a pointer to the stored copy, or null when
    // there is no squad. That pointer holds good until the next SetSquad.
    void SetSquad(std::optional<PlaySquad> squad) {
        Squad = std::move(squad);
        _squadChanged.Invoke(Squad ? &*Squad : nullptr);
    }
    Engine::Event<void(const PlaySquad*)>& OnSquadChanged() override { return _squadChanged; }
    Engine::Event<void(bool)>& OnTutorialActive() override { return _tutorial; }
    bool IsTutorialActive() override { return Tutorial; }
    std::int32_t GetCurrentLeagueNumber() override { return League; }
    // No squad and a squad of one both count as alone.
    bool IsPlayerAlone() override { return !Squad || Squad->Players.size() < 2; }
    // Without a squad the player counts as ready. Ids are compared exactly here, while the real
    // model ignores their case.
    bool IsPlayerReady() override {
        return !Squad ||
               std::find(Squad->ReadyPlayers.begin(), Squad->ReadyPlayers.end(), Self) != Squad->ReadyPlayers.end();
    }
    // Compares the counts, not the names.
    bool AreAllPlayersReady() override { return !Squad || Squad->ReadyPlayers.size() == Squad->Players.size(); }
    // Public so that a test can raise it; raising it does not set Tutorial, which has to be
    // changed separately and first.
    Engine::Event<void(bool)> _tutorial;

private:
    Engine::Event<void(const PlaySquad*)> _squadChanged;
};

class FakeButtonView final : public IPlayButtonView {
public:
    // Keeps the whole history, so a test can check the last state or prove that nothing was
    // reported twice.
    std::vector<S> States;
    std::vector<bool> Shine;
    int Blocked = 0;
    Engine::Event<void()> Ready, Unready, Play, Cancel;

    Engine::Event<void()>& OnReadyButtonClicked() override { return Ready; }
    Engine::Event<void()>& OnUnreadyButtonClicked() override { return Unready; }
    Engine::Event<void()>& OnPlayButtonClicked() override { return Play; }
    Engine::Event<void()>& OnCancelButtonClicked() override { return Cancel; }
    void SetViewState(S state) override { States.push_back(state); }
    void BlockInput() override { ++Blocked; }
    void PlayShiningAnimation(bool value) override { Shine.push_back(value); }
};

class FakePopup final : public IGameModePopupPresenter {
public:
    std::int32_t Mode = GameModes::Duel;
    Engine::Event<void(std::int32_t)> Changed;
    Engine::Event<void()> ForceExit;

    // Sets the mode before the event, so a listener that asks for the current mode gets the new
    // one.
    void Choose(std::int32_t mode) {
        Mode = mode;
        Changed.Invoke(mode);
    }
    std::int32_t CurrentGameMode() override { return Mode; }
    Engine::Event<void(std::int32_t)>& OnGameModeChanged() override { return Changed; }
    Engine::Event<void()>& OnForceExitFromSquad() override { return ForceExit; }
    void ChangeGameModeToTeam() override {}
    void OpenWindow() override {}
};

// Answers the latency check as told, or holds it.
class FakeLatencyChecker final : public ILatencyChecker {
public:
    // True passes the check and false refuses it, both at once within the call. When empty, the
    // callback is dropped and not kept, so a held check can't be answered later.
    std::optional<bool> Answer = true;
    void CheckLatency(std::function<void(bool)> onChecked) override {
        if (Answer) {
            onChecked(*Answer);
        }
    }
};

struct PlayFixture : ::testing::Test {
    // The fakes outlive the runtime, whose objects unsubscribe from them as they go.
    FakeSystem system;
    FakeModel model;
    FakeButtonView view;
    FakePopup popup;
    FakeLatencyChecker latency;
    Engine::Runtime runtime{std::make_shared<Engine::ManualClock>()};
    Engine::LogCapture log;
    Engine::GameObject& screen = Engine::GameObject::Create("PlayArea");
    // The components are added here but get their dependencies in the constructor body; none of
    // them starts before a frame is run.
    ShowdownPlayBehaviour* showdown = screen.AddComponent<ShowdownPlayBehaviour>();
    TeamBattlePlayBehaviour* team = screen.AddComponent<TeamBattlePlayBehaviour>();
    DuelPlayBehaviour* duel = screen.AddComponent<DuelPlayBehaviour>();
    TutorialPlayBehaviour* tutorial = screen.AddComponent<TutorialPlayBehaviour>();
    PlayButtonPresenter* presenter = screen.AddComponent<PlayButtonPresenter>();
    // A rating of 1000 with a won last duel leads to mode 7, so a press in the duel is expected to
    // log "search 7".
    DuelRecord record{.Rating = 1000, .LastThreeDuelResults = std::vector<bool>{true}};

    PlayFixture() {
        showdown->Construct(system, model);
        team->Construct(system, model, latency);
        duel->Construct(system);
        // Reads the fixture's record when called, so a test may change it after construction.
        duel->Record = [this] { return record; };
        tutorial->Construct(system);
        // The presenter gets all four behaviours and works with one at a time, chosen by the
        // pop-up's mode or by an active tutorial.
        presenter->Construct(model, view, {showdown, team, duel, tutorial}, popup);
    }
    // Kept out of the constructor so that a test can first set the mode, the tutorial flag or the
    // squad.
    void Started() { runtime.RunFrames(1, 0.02); }
};

TEST(DuelChoice, PlayButtonModesByRatingAndRecentResults) {
    // Taken once and used for all dates below, so that differences of a single tick are exact.
    const DateTime now = DateTime::UtcNow();
    struct Case {
        std::int64_t Rating;
        // Oldest duel first. No value and an empty list both mean that no duel is known, and both
        // give 8 at rating 100.
        std::optional<std::vector<bool>> Results;
        // Matches already played with bots. At rating 800 with a won duel, 1 gives mode 8 and 2
        // gives mode 7.
        std::int32_t Bots;
        bool BackSinceLastBattle;
        std::int32_t Mode;
    };
    // The rating where the master league begins, handed to the functions as a parameter; from here
    // on the duel mode is 10.
    const std::int64_t master = 3300;
    // The newest result is the last one: at 1800, {false, true} gives 7, while {true, false,
    // false} ends in two losses and gives 8. At 2200 that same triple gives 7, because there the
    // older win counts too. Ratings of 99 and 100 mark the step from mode 9 to mode 8.
    for (const Case& c :
         {Case{99, std::vector<bool>{true}, 5, false, 9}, Case{100, std::nullopt, 5, false, 8},
          Case{100, std::vector<bool>{}, 5, false, 8}, Case{3300, std::vector<bool>{true}, 5, false, 10},
          Case{950, std::vector<bool>{true}, 5, false, 7}, Case{950, std::vector<bool>{false}, 5, false, 8},
          Case{1800, std::vector<bool>{true, false, false}, 5, false, 8},
          Case{1800, std::vector<bool>{false, true}, 5, false, 7}, Case{2200, std::vector<bool>{false}, 5, false, 8},
          Case{2200, std::vector<bool>{true, false, false}, 5, false, 7},
          Case{800, std::vector<bool>{true}, 1, false, 8}, Case{800, std::vector<bool>{true}, 2, false, 7},
          Case{2500, std::vector<bool>{true}, 5, true, 8},
          // The bands' edges: bots alone decide below 900, the last duel below 1500; two lost duels are enough
          // up to 2099.
          Case{899, std::vector<bool>{true}, 1, false, 8}, Case{900, std::vector<bool>{true}, 1, false, 7},
          Case{901, std::vector<bool>{true}, 1, false, 7}, Case{1499, std::vector<bool>{true, false}, 5, false, 8},
          Case{1500, std::vector<bool>{true, false}, 5, false, 7},
          Case{1501, std::vector<bool>{true, false}, 5, false, 7},
          Case{2098, std::vector<bool>{true, false, false}, 5, false, 8},
          Case{2099, std::vector<bool>{true, false, false}, 5, false, 8},
          Case{2100, std::vector<bool>{true, false, false}, 5, false, 7}}) {
        DuelRecord record{.Rating = c.Rating, .LastThreeDuelResults = c.Results, .MatchesWithBots = c.Bots};
        // The app was opened two days after the last battle, which brings mode 8 at 2500 despite
        // the won duel.
        if (c.BackSinceLastBattle) {
            record.LastBattleDateTime = now - TimeSpan::FromDays(2);
            record.LastDateTimeInApp = now;
        }
        EXPECT_EQ(DuelGameMode(record, master), c.Mode) << c.Rating;
    }
    // A bank above the last match counts as a reason for bots from 900 on.
    DuelRecord rich{.Rating = 1000, .LastThreeDuelResults = std::vector<bool>{true}, .LastBank = 50, .LastMatch = 10};
    // The same rating and won duel without the bank lead to mode 7 in PlayFixture, so the bank of
    // 50 against the last match of 10 makes the difference.
    EXPECT_EQ(DuelGameMode(rich, master), 8);
    // Back in the app only when it was opened after the last battle, a tick being enough.
    for (const auto& [ticksBefore, mode] : {std::pair{1, 8}, std::pair{0, 7}, std::pair{-1, 7}}) {
        // With 1 the battle lies one tick before the opening and the mode is 8. With 0 the times
        // are equal and with -1 the battle came later, and both give 7.
        const DuelRecord back{.Rating = 2500,
                              .LastThreeDuelResults = std::vector<bool>{true},
                              .LastBattleDateTime = now - TimeSpan(ticksBefore),
                              .LastDateTimeInApp = now};
        EXPECT_EQ(DuelGameMode(back, master), mode) << ticksBefore << " ticks before";
    }
    // From the master league's bottom on, the duel is never against bots, however the last duels went.
    for (const auto& [rating, pve] : {std::pair{3299, true}, std::pair{3300, false}, std::pair{3301, false}}) {
        // Three losses are the strongest case for bots, so the rating alone decides the answer:
        // 3299 still gets them, 3300 does not.
        const DuelRecord lost{.Rating = rating, .LastThreeDuelResults = std::vector<bool>{false, false, false}};
        EXPECT_EQ(IsPvE(lost, master), pve) << rating;
    }
}

TEST(DuelChoice, StartMatchModesByLeagueAndRating) {
    // The argument is the league number: the two lowest leagues have their own modes, 4 and 6, and
    // league 2 gets 0.
    EXPECT_EQ(FreeForAllGameMode(0), 4);
    EXPECT_EQ(FreeForAllGameMode(1), 6);
    EXPECT_EQ(FreeForAllGameMode(2), 0);
    // These bands are not those of DuelGameMode. Mode 9 ends at 299 instead of 99, and mode 10
    // begins at 2700, with no master rating passed in.
    struct Case {
        std::int64_t Rating;
        std::optional<std::vector<bool>> Results;
        std::int32_t Mode;
    };
    // Oldest first: (loss, win) has a won last duel; below 900 a single result counts its missing one as lost.
    for (const Case& c :
         {Case{299, std::vector<bool>{true}, 9}, Case{300, std::vector<bool>{true}, 8},
          Case{2699, std::vector<bool>{true}, 7}, Case{2700, std::vector<bool>{false}, 10}, Case{1000, std::nullopt, 8},
          Case{1000, std::vector<bool>{true, false}, 8}, Case{1000, std::vector<bool>{false, true}, 7},
          Case{2200, std::vector<bool>{true, false, false}, 7}, Case{2200, std::vector<bool>{false, false, false}, 8},
          Case{2200, std::vector<bool>{false, false}, 8}, Case{2200, std::vector<bool>{false, false, true}, 7},
          Case{2000, std::vector<bool>{true, false, false}, 8},
          // The bands' edges: a lost one of the last two is enough below 900, the last one below 1500; a won
          // third counts from 2100.
          Case{899, std::vector<bool>{false, true}, 8}, Case{900, std::vector<bool>{false, true}, 7},
          Case{901, std::vector<bool>{false, true}, 7}, Case{1499, std::vector<bool>{true, false}, 8},
          Case{1500, std::vector<bool>{true, false}, 7}, Case{1501, std::vector<bool>{true, false}, 7},
          Case{2098, std::vector<bool>{true, false, false}, 8}, Case{2099, std::vector<bool>{true, false, false}, 8},
          Case{2100, std::vector<bool>{true, false, false}, 7}}) {
        // Only rating and results are given, so the expected modes come from these two. At 300 a
        // single win still gives 8, because the missing second result counts as lost; at 2699 a
        // single win gives 7.
        EXPECT_EQ(StartMatchDuelGameMode({.Rating = c.Rating, .LastThreeDuelResults = c.Results}), c.Mode) << c.Rating;
    }
}

TEST(BadConnectionWindow, ASuboptimalLatencyIsIgnoredForADayAfterTheWindowWasSeen) {
    // The current time is passed in, so the limit of a day can be tested without a clock.
    const DateTime now = DateTime::UtcNow();
    EXPECT_TRUE(IgnoresSuboptimalLatency(now - TimeSpan::FromHours(23), now));
    EXPECT_FALSE(IgnoresSuboptimalLatency(now - TimeSpan::FromHours(25), now));
    // A time seen 30 hours ahead gives a negative age, which is below a day and so still ignores
    // the latency.
    EXPECT_TRUE(IgnoresSuboptimalLatency(now + TimeSpan::FromHours(30), now)) << "a time in the future";
}

// The values are pinned because the hash decides who may start in the team battle; a different
// hash would move players to another starting mode.
TEST(GameModePopup, TheUserIdHashSplitsPlayersByItsSignAndParity) {
    EXPECT_EQ(UserIdHash(""), 371857150);
    EXPECT_EQ(UserIdHash("player-1"), -243868997);
    EXPECT_EQ(UserIdHash("a"), 372029373);
    // Negative and odd stays in the duel.
    EXPECT_EQ(UserIdHash("player-1") % 2, -1);
}

TEST_F(PlayFixture, TheDuelModeShowsPlayWithTheShineAndTheTutorialTakesOverWhenActive) {
    Started();
    EXPECT_EQ(presenter->CurrentBehaviour(), duel);
    // The full list is compared, so the start reports its state exactly once.
    EXPECT_EQ(view.States, std::vector<S>{S::CanSearch});
    EXPECT_EQ(view.Shine, std::vector<bool>{true});
    // The flag comes before the event, so the model and the event agree whichever of them the
    // presenter goes by.
    model.Tutorial = true;
    model._tutorial.Invoke(true);
    EXPECT_EQ(presenter->CurrentBehaviour(), tutorial);
    view.Play.Invoke();
    EXPECT_EQ(system.Calls, std::vector<std::string>{"tutorial"});
    EXPECT_EQ(view.Blocked, 1);
}

TEST_F(PlayFixture, ATutorialStageThatTakesThePressStartsNoPlainTutorialMatch) {
    // Set before the start, so the tutorial behaviour is the current one from the first frame.
    model.Tutorial = true;
    Started();
    ASSERT_EQ(presenter->CurrentBehaviour(), tutorial);
    for (const bool takes : {false, true}) {
        system.Calls.clear();
        int asked = 0;
        // The stage returns true when it handles the press itself. It refers to this pass's
        // counter, so a new stage must be set before Search is called in the next pass.
        tutorial->SetBattleStage([&asked, takes] {
            ++asked;
            return takes;
        });
        tutorial->Search();
        // The stage is asked once whether or not it takes the press; when it declines, the plain
        // tutorial match starts.
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(system.Calls, takes ? std::vector<std::string>{} : std::vector<std::string>{"tutorial"}) << takes;
    }
}

TEST_F(PlayFixture, AModeTheButtonCannotPlayIsLoggedAndTheBehaviourStays) {
    Started();
    // The pop-up can offer modes the button has no behaviour for: 3 is its training mode. Such a
    // mode is logged, nothing is thrown, and the duel stays current.
    for (std::int32_t mode : {3, -1}) {
        EXPECT_NO_THROW(popup.Choose(mode));
        EXPECT_TRUE(
            log.Contains(Engine::LogLevel::Error, "Cannot convert " + std::to_string(mode) + " to PlayButtonMode"));
        EXPECT_EQ(presenter->CurrentBehaviour(), duel);
    }
}

TEST_F(PlayFixture, TheDuelFollowsTheSearchAndLeavingItCancelsWhileShowdownDoesNot) {
    Started();
    view.Play.Invoke();
    EXPECT_EQ(system.Calls.back(), "search 7");
    system.Change(M::Preparing);
    system.Change(M::Searching);
    EXPECT_EQ(view.States.back(), S::CanCancel);
    // The state is Searching at this point, so the duel behaviour has a running search to cancel
    // as it is left.
    popup.Choose(GameModes::Deathmatch);
    EXPECT_EQ(system.Calls.back(), "cancel") << "leaving the duel cancels its search";
    EXPECT_EQ(presenter->CurrentBehaviour(), showdown);
    // The fake's cancel does not end the search, so the state is reset by hand before showdown is
    // pressed.
    system.Change(M::None);

    // The league is looked up at the press, so changing it between presses changes the search:
    // league 0 asks for 4, league 1 for 6 and league 5 for 0.
    for (auto [league, call] : {std::pair{0, "search 4"}, std::pair{1, "search 6"}, std::pair{5, "search 0"}}) {
        model.League = league;
        view.Play.Invoke();
        EXPECT_EQ(system.Calls.back(), call);
    }
    system.Change(M::Preparing);
    // Counted before the switch, because the log already holds a "cancel" from leaving the duel.
    const std::size_t calls = system.Calls.size();
    popup.Choose(GameModes::Duel);
    EXPECT_EQ(system.Calls.size(), calls) << "showdown leaves its search running";

    // The search begun under showdown goes on, and the duel behaviour, now current, picks it up
    // and shows the found match.
    system.Change(M::Placing);
    EXPECT_EQ(view.States.back(), S::MatchFound);
    // Counts the whole test: four presses of Play and one found match add up to a single block.
    EXPECT_EQ(view.Blocked, 1);
    system.Change(M::Complete, MatchmakingResult::Failed);
    // A failed match makes the button usable again, so the found state is not final for the duel.
    EXPECT_EQ(view.States.back(), S::CanSearch);
}

// The player's facts the real model reads.
class SelfAdapter final : public PlayerClientDataAdapter {
public:
    std::string Id = "player-1";
    bool Tutorial = false;
    const std::string& UserId() override { return Id; }
    bool TutorialIsActive() override { return Tutorial; }
};

// The real model reads the squad the player is in, its ids matched whatever their case.
TEST(PlayButtonModelTest, TheSquadAsThePlayerSeesIt) {
    // Declared before the runtime, so it is destroyed after the objects that refer to it.
    SelfAdapter adapter;
    Engine::Runtime runtime{std::make_shared<Engine::ManualClock>()};
    VT::Squad* squad = Engine::GameObject::Create("Squad").AddComponent<VT::Squad>();
    PlayButtonModel* model = Engine::GameObject::Create("PlayArea").AddComponent<PlayButtonModel>();
    model->Construct(adapter, *squad);
    for (const bool tutorial : {false, true}) {
        adapter.Tutorial = tutorial;
        EXPECT_EQ(model->IsTutorialActive(), tutorial);
    }
    // The squad component exists but no squad has been set: the player is alone, and nobody is
    // left to wait for.
    EXPECT_TRUE(model->IsPlayerAlone()) << "no squad";
    EXPECT_TRUE(model->IsPlayerReady()) << "no squad";
    EXPECT_TRUE(model->AreAllPlayersReady()) << "no squad";

    struct Case {
        std::vector<std::string> Players;
        std::vector<std::string> Ready;
        bool Alone;
        bool SelfReady;
        bool AllReady;
    };
    // Readiness of the whole squad goes by count: "mate" and "player-2" make two ready ids for two
    // players, so all are ready although the player is not. "PLAYER-1" matches "player-1", but
    // "player-10" does not, so ids are compared in full and without regard to case.
    for (const Case& c : {Case{{"player-1"}, {}, true, false, false},
                          Case{{"player-1"}, {"player-1"}, true, true, true},
                          Case{{"player-1", "mate"}, {"mate"}, false, false, false},
                          Case{{"player-1", "mate"}, {"mate", "PLAYER-1"}, false, true, true},
                          Case{{"player-1", "mate"}, {"mate", "player-2"}, false, false, true},
                          Case{{"player-1", "mate"}, {"player-10"}, false, false, false},
                          Case{{"player-1", "mate", "third"}, {"Player-1", "third"}, false, true, false}}) {
        DataContainers::SquadData record;
        record.Id = "squad-1";
        record.Players = c.Players;
        record.ReadyPlayers = c.Ready;
        squad->SetCurrentSquad(SquadModel::FromRecord(record), adapter.Id);
        // Adds the players and the ready ids to a failure message, since the cases share the same
        // three checks.
        SCOPED_TRACE(testing::PrintToString(c.Players) + " ready " + testing::PrintToString(c.Ready));
        EXPECT_EQ(model->IsPlayerAlone(), c.Alone);
        EXPECT_EQ(model->IsPlayerReady(), c.SelfReady);
        EXPECT_EQ(model->AreAllPlayersReady(), c.AllReady);
    }
}

// Showdown's button waits through a found match; only a search that ended without one offers a new search.
TEST_F(PlayFixture, ShowdownOffersANewSearchOnlyAfterASearchThatFoundNoMatch) {
    // Chosen before the start, so showdown is the first behaviour and no duel state gets into the
    // list.
    popup.Mode = GameModes::Deathmatch;
    Started();
    ASSERT_EQ(presenter->CurrentBehaviour(), showdown);
    struct Case {
        MatchmakingResult Result;
        std::vector<S> States;
    };
    for (const Case& c : {Case{MatchmakingResult::Failed, {S::CanCancel, S::CanSearch}},
                          Case{MatchmakingResult::Closed, {S::CanCancel, S::CanSearch}},
                          Case{MatchmakingResult::Succeed, {S::CanCancel}}}) {
        // Cleared before the reset to None, so the expected lists also prove that this reset
        // reports nothing.
        view.States.clear();
        system.Change(M::None);
        view.Play.Invoke();
        system.Change(M::Preparing);
        // Placing adds no entry either: showdown keeps CanCancel where the duel would show
        // MatchFound. After Succeed the list ends there, and the button stays as it was.
        system.Change(M::Placing);
        system.Change(M::Complete, c.Result);
        EXPECT_EQ(view.States, c.States) << static_cast<int>(c.Result);
    }
}

TEST_F(PlayFixture, TheTeamButtonFollowsTheSquadsReadinessAndFreezesOnceAMatchIsFound) {
    popup.Mode = GameModes::TeamBattle;
    Started();
    EXPECT_EQ(view.States.back(), S::CanSearch) << "alone";
    // The first list holds the players, the second the ready ones: "friend" waits for "me", so the
    // button offers to get ready.
    model.SetSquad(PlaySquad{{"me", "friend"}, {"friend"}});
    EXPECT_EQ(view.States.back(), S::CanReady);
    // The latency check passes here, so the press goes through to the system.
    view.Ready.Invoke();
    EXPECT_EQ(system.Calls.back(), "ready");
    model.SetSquad(PlaySquad{{"me", "friend"}, {"friend", "me"}});
    EXPECT_EQ(view.States.back(), S::CanCancel) << "all ready";
    // The player is ready but two others are not, so readiness can be taken back. With everyone
    // ready the button offered to cancel instead.
    model.SetSquad(PlaySquad{{"me", "friend", "third"}, {"me"}});
    EXPECT_EQ(view.States.back(), S::CanUnready);

    // A refused latency check reports the last state again and sends nothing.
    latency.Answer = false;
    // Counted first, so that a request slipping past the refused check would show.
    const std::size_t calls = system.Calls.size();
    view.Ready.Invoke();
    EXPECT_EQ(system.Calls.size(), calls);
    EXPECT_EQ(view.States.back(), S::CanUnready);

    // A running search outweighs the squad: the button offers to cancel although two of the three
    // players are not ready.
    system.Change(M::Preparing);
    EXPECT_EQ(view.States.back(), S::CanCancel);
    system.Change(M::Placing);
    EXPECT_EQ(view.States.back(), S::MatchFound);
    system.Change(M::Complete, MatchmakingResult::Succeed);
    // Losing the squad would otherwise bring back CanSearch, as for a player who is alone.
    model.SetSquad(std::nullopt);
    EXPECT_EQ(view.States.back(), S::MatchFound) << "frozen after the match was found";
}

TEST_F(PlayFixture, LeavingTheTeamBattleWhileItsSearchRunsCancelsTheSquadSearch) {
    popup.Mode = GameModes::TeamBattle;
    Started();
    // Put into the search by hand, so the log is still empty and the one entry below comes from
    // leaving the mode.
    system.Change(M::Searching);
    popup.Choose(GameModes::Duel);
    // The squad's own cancel is used, not the plain "cancel" sent by the duel.
    EXPECT_EQ(system.Calls, std::vector<std::string>{"cancel squad"});
}

// The feedback presenters on one object.
struct FeedbackTest : ::testing::Test {
    // One view serves all four presenters, so their calls land in one list and their order
    // relative to each other can be checked.
    struct Views final : ISearchTimerView, ISearchStopCheckerView, IMatchmakingSoundView, ILoopSoundDisablerView {
        std::vector<std::string> Calls;
        // Empty until the timer first writes a time. Kept apart from the calls, so that the
        // ticking doesn't fill the list.
        std::optional<std::int64_t> Shown;
        void SetTimeText(std::int64_t seconds) override { Shown = seconds; }
        void PlayLoadingAnimation() override { Calls.push_back("spin"); }
        void StopLoadingAnimation() override { Calls.push_back("stop spin"); }
        void ShowSearchStoppedMessage() override { Calls.push_back("stopped notice"); }
        void PlaySearchSound() override { Calls.push_back("loop on"); }
        void PlayMatchFoundState() override { Calls.push_back("found sound"); }
        void StopSearchingSound() override { Calls.push_back("loop off"); }
        void StopLoopSound(const std::string& key) override { Calls.push_back("end " + key); }
    };
    FakeSystem system;
    Views views;
    Engine::Runtime runtime{std::make_shared<Engine::ManualClock>()};
    Engine::GameObject& screen = Engine::GameObject::Create("PlayArea");

    // Not done in the constructor, because a test may need the system in some state before the
    // presenters start.
    void Add() {
        screen.AddComponent<SearchTimerPresenter>()->Construct(views, system);
        screen.AddComponent<SearchStopChecker>()->Construct(views, system);
        screen.AddComponent<MatchmakingSoundPresenter>()->Construct(views, system);
        auto* loops = screen.AddComponent<LoopSoundDisabler>();
        loops->Construct(views, system);
        loops->SetLoopSounds({"a", "b"});
        runtime.RunFrames(1, 0.02);
    }
};

TEST_F(FeedbackTest, TheTimerCountsWholeSecondsFromPreparingAndTheSoundsFollowTheSearch) {
    Add();
    system.Change(M::Preparing);
    EXPECT_EQ(views.Shown, 0);
    // 75 * 50 is 3750 frames, and at 0.02 seconds each that makes 75 seconds.
    runtime.RunFrames(75 * 50, 0.02);
    EXPECT_EQ(views.Shown, 75);
    // Going from Preparing to Searching restarts nothing: the count stays at 75, and "loop on" and
    // "spin" are each logged once.
    system.Change(M::Searching);
    system.Change(M::Placing);
    // Another 4 seconds pass after the match was found; a timer still running would show 79.
    runtime.RunFrames(200, 0.02);
    EXPECT_EQ(views.Shown, 75) << "the last count stays";
    // The timer starts by applying the state it finds (None) and follows the search after the others.
    EXPECT_EQ(views.Calls, (std::vector<std::string>{"stop spin", "loop on", "spin", "loop off", "found sound", "end a",
                                                     "end b", "stop spin"}));
}

TEST_F(FeedbackTest, ASearchAlreadyRunningShowsNoTimerAndOnlyASystemStopShowsTheNotice) {
    // Set directly and without an event, so the presenters find a search whose beginning they
    // never saw.
    system.State = M::Searching;
    Add();
    runtime.RunFrames(100, 0.02);
    EXPECT_EQ(views.Shown, std::nullopt);
    // A search the player cancelled gives no notice, while the Closed one two steps later does;
    // hence the count of one.
    system.Change(M::Complete, MatchmakingResult::Canceled);
    system.Change(M::None);
    system.Change(M::Complete, MatchmakingResult::Closed);
    EXPECT_EQ(std::count(views.Calls.begin(), views.Calls.end(), "stopped notice"), 1);
}

// The latency checks with a window that is applied or cancelled as told.
struct LatencyTest : ::testing::Test {
    struct Window final : IBadConnectionWindowView, ILatencyCheckerView {
        int Shown = 0;
        int Dialogs = 0;
        // True applies and false cancels, both while Show is still running. When empty, the window
        // stays open and neither callback is called.
        std::optional<bool> Apply;
        void Show(std::function<void(bool)> onApplied, std::function<void()> onCancelled) override {
            ++Shown;
            if (Apply == true) {
                onApplied(true);
            } else if (Apply == false) {
                onCancelled();
            }
        }
        // Counts the error message, which is separate from the window: prohibited latency brings
        // this one and suboptimal latency the other.
        void ShowConnectionErrorMessage() override { ++Dialogs; }
    };
    FakeSystem system;
    Window window;
    Engine::Runtime runtime{std::make_shared<Engine::ManualClock>()};
    Engine::GameObject& screen = Engine::GameObject::Create("PlayArea");
    BadConnectionWindowPresenter* presenter = screen.AddComponent<BadConnectionWindowPresenter>();
    LatencyChecker* checker = screen.AddComponent<LatencyChecker>();

    LatencyTest() {
        // The checker is given the presenter and asks through it, so a suboptimal check reaches
        // the player by way of the window.
        presenter->Construct(window);
        checker->Construct(window, *presenter, system);
    }
};

TEST_F(LatencyTest, TheCheckByQualityAndTheWindowAfterASuboptimalEnd) {
    struct Case {
        LatencyQuality Quality;
        std::optional<bool> Apply;
        std::optional<bool> Checked;
        int Shown;
        int Dialogs;
    };
    for (const Case& c :
         {Case{LatencyQuality::Optimal, std::nullopt, true, 0, 0},
          Case{LatencyQuality::Prohibited, std::nullopt, false, 0, 1},
          Case{LatencyQuality::Suboptimal, true, true, 1, 0}, Case{LatencyQuality::Suboptimal, false, false, 1, 0}}) {
        // Resets counters and answer in place, so the references the components hold to this
        // window stay valid.
        window = {};
        window.Apply = c.Apply;
        system.Quality = c.Quality;
        // Starts empty, so a callback that never ran differs from one that answered false.
        std::optional<bool> checked;
        checker->CheckLatency([&checked](bool value) { checked = value; });
        EXPECT_EQ(checked, c.Checked);
        EXPECT_EQ(window.Shown, c.Shown);
        EXPECT_EQ(window.Dialogs, c.Dialogs);
    }

    // Besides being asked directly, the checker follows the system: a search that ends for its
    // latency opens the window or the message by itself.
    window = {};
    window.Apply = true;
    system.Change(M::Complete, MatchmakingResult::SuboptimalLatency);
    EXPECT_EQ(window.Shown, 1);
    EXPECT_TRUE(system.Calls.empty()) << "the restart waits a frame";
    runtime.RunFrames(2, 0.02);
    // Applying restarts the search with the ignore flag set, which the fake logs as "restart
    // ignoring".
    EXPECT_EQ(system.Calls, std::vector<std::string>{"restart ignoring"});
    // Prohibited latency offers no choice: the error message is shown and no window opens.
    system.Change(M::Complete, MatchmakingResult::ProhibitedLatency);
    EXPECT_EQ(window.Dialogs, 1);

    // Without a window it does not open, and the check passes at once.
    auto* alone = screen.AddComponent<LatencyChecker>();
    // This second presenter never gets its Construct call, so it has no window to open.
    alone->Construct(window, *screen.AddComponent<BadConnectionWindowPresenter>(), system);
    system.Quality = LatencyQuality::Suboptimal;
    std::optional<bool> checked;
    alone->CheckLatency([&checked](bool value) { checked = value; });
    // The answer is there as soon as the call returns; no frame has to run.
    EXPECT_EQ(checked, true);
}

} // namespace
} // namespace VT::MainMenu
