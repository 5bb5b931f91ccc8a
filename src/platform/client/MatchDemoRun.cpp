/*
 * Plays one online match from the main menu and back, as a state machine that `Update` advances by
 * at most one stage a frame. `Enter` changes `_stage` and restarts its clock; `Update` measures
 * the wait against that clock and ends the run through `Finish` when a bound or the deadline
 * passes. The profile's figures are read into `_before` ahead of the press of Play and compared at
 * the end, where success needs a new match report both in the profile and in the last valid saved
 * state. `WatchPlaceWindow` runs beside the stages and feeds the Place stage through
 * `_shownPlace`.
 */
#include "platform/client/MatchDemoRun.h"

#include "app/Application.h"
#include "app/ApplicationStageController.h"
#include "app/Matchmaking.h"
#include "app/NetworkManager.h"
#include "core/lifetime/DontDestroyOnLoadRegistry.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"
#include "match/hud/controls/FingerScript.h"
#include "match/results/gameover/GameOverPlaceWindow.h"
#include "match/results/rewards/GameOverNewRewardsWindow.h"
#include "match/results/views/ResultDataViews.h"
#include "match/session/GameSession.h"
#include "match/session/Player.h"
#include "menu/shell/play/PlayViews.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"
#include "profile/persistence/PersistenceManager.h"

#include <cstdio>
#include <memory>

namespace VT::Platform {

namespace {

// A negative number brings its own minus from `to_string`, so just the plus is added: 30 gives
// "+30", 0 gives "+0", -12 gives "-12".
std::string Signed(std::int64_t value) {
    return (value >= 0 ? "+" : "") + std::to_string(value);
}

// Null means "not yet" to the caller, which asks again the next frame. The first child named
// "Play" decides: if it is hidden or not interactable, no other button is tried.
Engine::Button* PlayButton() {
    auto* view = Engine::Object::FindObjectOfType<MainMenu::PlayButtonView>();
    if (!view) {
        return nullptr;
    }
    for (Engine::Button* button : view->gameObject().GetComponentsInChildren<Engine::Button>(true)) {
        if (button->gameObject().name() == "Play") {
            return button->gameObject().activeInHierarchy() && button->interactable() ? button : nullptr;
        }
    }
    return nullptr;
}

// Null while the application's holder is not there, which the search stages take as a reason to go
// on waiting.
VT::Matchmaking* Search() {
    ApplicationSingleton* holder = ApplicationSingleton::Instance();
    return holder ? holder->Matchmaking() : nullptr;
}

// The stage alone is not enough: the Place line reads the session's scene, so the session and the
// own player must exist first.
bool InBattle() {
    ApplicationStageController* stages = ApplicationStageController::Current();
    return stages && stages->Stage() == ApplicationStage::RemoteBattle && Player::My() && GameSession::Instance();
}

} // namespace

// The tutorial run asks this too. A loaded application is part of the condition, beyond the stage
// and the transition.
bool MatchDemoRun::InMenu() {
    ApplicationStageController* stages = ApplicationStageController::Current();
    return stages && stages->Stage() == ApplicationStage::MainMenu && !stages->IsTransitioning() &&
           Application::Instance() && Application::Instance()->IsLoaded();
}

MatchDemoRun& MatchDemoRun::Create(double deadlineSeconds) {
    Engine::GameObject& object = Engine::GameObject::Create("MatchDemoRun");
    auto* run = object.AddComponent<MatchDemoRun>();
    run->DeadlineSeconds = deadlineSeconds;
    DontDestroyOnLoadRegistry::DontDestroyOnLoad(object);
    return *run;
}

// The returned function holds a `Ref`, not the component itself: a run destroyed before the end of
// the loop reads as failure, code 1, the same value `ExitCode` has until `Finish` sets it.
std::function<int()> MatchDemoRun::Start(double deadlineSeconds) {
    Engine::Ref<MatchDemoRun> run(&Create(deadlineSeconds));
    return [run] {
        const MatchDemoRun* live = run.Get();
        return live ? live->ExitCode : 1;
    };
}

std::string MatchDemoRun::Describe(Stage stage) {
    switch (stage) {
    case Stage::MainMenu:
        return "main menu (the play button)";
    case Stage::Searching:
        return "searching";
    case Stage::Placed:
        return "placed";
    case Stage::InBattle:
        return "in battle";
    case Stage::Place:
        return "place";
    case Stage::Rewards:
        return "rewards";
    case Stage::BackInMenu:
        return "main menu (back from the battle)";
    case Stage::Stored:
        return "rewards stored";
    case Stage::Done:
        return "done";
    }
    return "?";
}

// Seconds counted from the stage's `Enter`. Done's 0 is not put to the test, since `Finish` is
// called in the same frame and `Update` then returns at once.
double MatchDemoRun::BoundOf(Stage stage) {
    switch (stage) {
    case Stage::MainMenu:
        return 90; // the start-up's report bounds the way there; this, the play button's showing
    case Stage::Searching:
    case Stage::Placed:
        return 30;
    case Stage::InBattle:
        return 60; // the battle's loading and the connection
    case Stage::Place:
        return 180; // the match itself
    case Stage::Rewards:
    case Stage::BackInMenu:
    case Stage::Stored:
        return 90;
    case Stage::Done:
        break;
    }
    return 0;
}

// Without a current profile it returns false and leaves `figures` untouched, so a caller must not
// use them then.
bool MatchDemoRun::ReadFigures(Figures& figures) {
    Profile* holder = Profile::Instance();
    const std::shared_ptr<ProfileModel> profile = holder ? holder->CurrentProfile() : nullptr;
    if (!profile) {
        return false;
    }
    figures.Rating = profile->RealRating().Value();
    figures.Gold = profile->Monet().Value();
    figures.Keys = profile->CurrentChestKeys().Value();
    figures.LastReport = profile->LastProcessedMatchReportId;
    return true;
}

void MatchDemoRun::Enter(Stage stage, const std::string& line) {
    if (!line.empty()) {
        std::printf("match run: %s\n", line.c_str());
        // Flushed line by line, so that a reader of a piped stdout sees the stage when it is
        // reached and not when the buffer fills.
        std::fflush(stdout);
    }
    _stage = stage;
    _stageStart = Engine::Time::realtimeSinceStartupAsDouble();
}

// The first call wins: `_done` keeps a later one from printing a second verdict or changing the
// exit code. The scripted fingers are released before the quit.
void MatchDemoRun::Finish(int code, const std::string& line) {
    if (_done) {
        return;
    }
    _done = true;
    _fingers.Release();
    std::printf("match run: %s\n", line.c_str());
    std::fflush(stdout);
    ExitCode = code;
    Engine::Application::Quit();
}

void MatchDemoRun::Update() {
    if (_done) {
        return;
    }
    const double now = Engine::Time::realtimeSinceStartupAsDouble();
    // The first stage is not entered through `Enter`, so its clock starts with the first frame
    // that gets here.
    if (_stageStart == 0) {
        _stageStart = now;
    }
    // The two limits use different origins: the bound counts from the stage's start, the deadline
    // from the application's start-up. With a deadline of 240, a Place stage entered at 100 s
    // stops at 240 s, after 140 s of its 180.
    if (now - _stageStart > BoundOf(_stage) || now > DeadlineSeconds) {
        Finish(1, "stopped at " + Describe(_stage) + " (still waiting after " +
                      std::to_string(static_cast<int>(now - _stageStart)) + " s)");
        return;
    }
    // Ahead of the switch, so a place noticed in this frame can already move the Place stage on.
    WatchPlaceWindow();
    switch (_stage) {
    case Stage::MainMenu: {
        Engine::Button* play = InMenu() ? PlayButton() : nullptr;
        // The baseline must be read before the press, as the match changes these figures. Without
        // a profile the press waits too.
        if (!play || !ReadFigures(_before)) {
            return;
        }
        // The stage changes before the press, so whatever the press sets off finds the run already
        // in Searching.
        Enter(Stage::Searching, "main menu (rating " + std::to_string(_before.Rating) + ", gold " +
                                    std::to_string(_before.Gold) + ", keys " + std::to_string(_before.Keys) +
                                    "): pressing Play");
        play->Press();
        break;
    }
    case Stage::Searching: {
        const VT::Matchmaking* search = Search();
        if (search && search->State() == MatchmakingState::Searching) {
            Enter(Stage::Placed, "searching (ticket " + search->TicketId + ")");
        } else if (search && search->State() == MatchmakingState::Complete &&
                   search->Result != MatchmakingResult::Succeed) {
            Finish(1, "stopped at searching: the search ended without a match");
        }
        break;
    }
    case Stage::Placed: {
        const VT::Matchmaking* search = Search();
        Application* application = Application::Instance();
        // A match id on the application is the sign of placement and is looked at before the
        // search's result; an ended search without success stops the run here as well.
        if (application && !application->LastGameLiftMatchId.empty()) {
            Enter(Stage::InBattle, "placed in " + application->LastGameLiftMatchId);
        } else if (search && search->State() == MatchmakingState::Complete &&
                   search->Result != MatchmakingResult::Succeed) {
            Finish(1, "stopped at placed: the search ended without a match");
        }
        break;
    }
    case Stage::InBattle:
        if (InBattle()) {
            const VT::NetworkManager* network = Application::Instance()->NetworkManager.Get();
            Enter(Stage::Place,
                  "in battle on " + GameSession::Instance()->gameObject().scene().name() +
                      (network ? ", server " + network->networkAddress + ":" + std::to_string(network->networkPort)
                               : std::string()));
        }
        break;
    case Stage::Place:
        // Called every frame of this stage and the next, so the avatar keeps playing until the
        // rewards' data is there.
        _fingers.Play();
        // `_shownPlace` starts at -1, so a positive value means that a window has shown a place.
        if (_shownPlace > 0) {
            // The place window has shown; the rewards come after it.
            Enter(Stage::Rewards, "");
        }
        break;
    case Stage::Rewards: {
        _fingers.Play();
        GameOverNewRewardsWindow* rewards = GameOverNewRewardsWindow::Instance();
        const PlayerResultDataView* view = rewards ? rewards->_playerResultDataView.Get() : nullptr;
        // A window, view or data still missing keeps the stage waiting. The fingers are lifted
        // here, before the way back to the menu.
        if (const auto result = view ? view->Data() : nullptr) {
            _fingers.Release();
            Enter(Stage::BackInMenu, "rewards shown: rating " + Signed(result->RatingDelta) + ", amulets " +
                                         Signed(result->AmuletsChange) + " (played " +
                                         std::to_string(_fingers.Strokes()) + " strokes of the stick, " +
                                         std::to_string(_fingers.Taps()) + " card taps; walked " +
                                         std::to_string(static_cast<int>(_fingers.Walked())) + " m)");
        }
        break;
    }
    case Stage::BackInMenu:
        if (InMenu()) {
            Enter(Stage::Stored, "main menu");
        }
        break;
    case Stage::Stored: {
        // The menu shows the match's rewards window with its next button: pressed once it shows.
        if (GameOverNewRewardsWindow* rewards = GameOverNewRewardsWindow::Instance(); rewards && !_nextPressed) {
            Engine::Button* next = rewards->_nextButtonControl.Get();
            if (next && next->gameObject().activeInHierarchy() && next->interactable()) {
                _nextPressed = true;
                next->Press();
            }
        }
        Figures after;
        const PersistenceManager* persistence = PersistenceManager::Instance();
        // Stored means all of these at once: a report id other than the one before the match,
        // nothing queued, pending or in transit, and that same id in the last valid state. With
        // "r1" before and "r2" now, a valid state still at "r1" keeps the run waiting.
        if (!ReadFigures(after) || after.LastReport.empty() || after.LastReport == _before.LastReport || !persistence ||
            persistence->QueuedCount() > 0 || persistence->HasPendingSave() || persistence->HasSaveInTransit() ||
            persistence->LastValidState().LastProcessedMatchReportId != after.LastReport) {
            break;
        }
        // Entered without a line, because `Finish` prints the closing one: ratings of 100 before
        // and 130 after read "100 -> 130 (+30)".
        Enter(Stage::Done, "");
        Finish(0, "rewards stored: report " + after.LastReport + ", rating " + std::to_string(_before.Rating) + " -> " +
                      std::to_string(after.Rating) + " (" + Signed(after.Rating - _before.Rating) + "), gold " +
                      std::to_string(_before.Gold) + " -> " + std::to_string(after.Gold) + " (" +
                      Signed(after.Gold - _before.Gold) + "), keys " + std::to_string(_before.Keys) + " -> " +
                      std::to_string(after.Keys) + " (" + Signed(after.Keys - _before.Keys) + ")");
        break;
    }
    case Stage::Done:
        break;
    }
}

void MatchDemoRun::WatchPlaceWindow() {
    for (const GameOverPlaceWindow* window : Engine::Object::FindObjectsOfType<GameOverPlaceWindow>()) {
        const Engine::CanvasGroup* group = window->_canvasGroup.Get();
        // A window counts as shown once more than half opaque. Comparing with `_shownPlace` prints
        // a place once and not every frame: -1 becomes 3 with one line, and later frames with 3
        // stay silent.
        if (group && group->alpha() > 0.5F && window->_place != _shownPlace) {
            _shownPlace = window->_place;
            std::printf("match run: place %d\n", static_cast<int>(_shownPlace));
            std::fflush(stdout);
        }
    }
}

} // namespace VT::Platform
