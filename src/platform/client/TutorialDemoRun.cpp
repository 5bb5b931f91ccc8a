/*
 * Plays both tutorial battles and the menu lessons with simulated touches, then quits the
 * application with an exit code. `Update` is a state machine over `_stage`: battle stages poll
 * `TutorialPlayer`, while menu stages go through `PlayMenuStep`, which follows the tutorial
 * system's step id and lets `TapMenuStep` pick what to touch. A touch put down by `Tap` is lifted
 * by the next `Update`, and `_lastTapTime` spaces the touches of the hero choice and the menu.
 * Waits are bounded per stage, per menu step and by the run's deadline; passing one ends the run
 * through `Finish`, whose line tells where it stood.
 */
#include "platform/client/TutorialDemoRun.h"

#include "app/Application.h"
#include "app/ApplicationStageController.h"
#include "core/lifetime/DontDestroyOnLoadRegistry.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Input.h"
#include "engine/ui/InputField.h"
#include "engine/ui/PointerDriver.h"
#include "engine/ui/Selectable.h"
#include "match/results/rewards/GameOverNewRewardsWindow.h"
#include "match/session/GameSession.h"
#include "match/session/Player.h"
#include "menu/cards/collection/CardButtons.h"
#include "menu/cards/collection/CollectionsWindow.h"
#include "menu/cards/collection/Decks.h"
#include "menu/cards/info/CardInfoWindow.h"
#include "menu/chests/ChestHarvestWindow.h"
#include "menu/chests/ChestInfoWindow.h"
#include "menu/chests/ChestSlots.h"
#include "menu/chests/LoginRewards.h"
#include "menu/league/trophyroad/TrophyRoadWindow.h"
#include "menu/profile/ChangeNameWindow.h"
#include "menu/shell/RegisteringPanelController.h"
#include "menu/shop/purchase/BuyWindow.h"
#include "menu/shop/store/StoreWindow.h"
#include "platform/client/MatchDemoRun.h"
#include "platform/client/TutorialPlayer.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"
#include "profile/persistence/PersistenceManager.h"
#include "tutorial/battle/TutorialTapChecker.h"
#include "tutorial/menu/TutorialActions.h"
#include "tutorial/menu/TutorialSystem.h"

#include <cstdio>
#include <iterator>
#include <memory>

namespace VT::Platform {

namespace {

// Apart from the match's finger script and any test driver.
constexpr int TapFinger = 5;
// Separate from the tap's finger, so `Finish` can end either touch by itself.
constexpr int SwipeFinger = 6;
// How long a tap's effect (a window opening, a page turning) has before the step's next tap.
constexpr double TapPause = 1.0;
// The tutorial chest's card that has a second copy to upgrade, and its new card for the deck.
constexpr const char* UpgradedCard = "200005";
constexpr const char* DeckCard = "200013";
// Also the mark that the name has been typed: the nickname step compares the field's text with it.
constexpr const char* Nickname = "Firstling";
// The second chest's steps, as the first chest's: its slot, its unlock, then its opening.
constexpr const char* SecondTomeStep = "1_3_1_MainMenu_SecondTome";
constexpr const char* UnlockSecondTomeStep = "1_3_2_ChestWindow_UnlockSecondTome";
constexpr const char* OpenSecondTomeStep = "1_3_3_ChestWindow_OpenSecondTome";
// The collection's hint, when the upgrade waits too long: the player goes on as in the upgrade step.
constexpr const char* UpgradeHintStep = "1_5_1_CardsWindow_UpgradeHint";

std::shared_ptr<ProfileModel> TutorialProfile() {
    Profile* holder = Profile::Instance();
    return holder ? holder->CurrentProfile() : nullptr;
}

// -1 without a profile, which is below every state the stages wait for, so a missing profile reads
// as "not there yet".
std::int32_t BigState() {
    const auto profile = TutorialProfile();
    return profile ? profile->TutorialBigState().Value() : -1;
}

// Empty when no presenter exists or it has no step; `PlayMenuStep` taps nothing for an empty id.
std::string StepOf() {
    const MainMenu::Tutorial::TutorialSystemPresenter* presenter =
        MainMenu::Tutorial::TutorialSystemPresenter::Instance();
    return presenter ? presenter->CurrentStepId() : std::string();
}

// True also promises an own player, whose scene `PlayMenuStep` reads right after asking.
bool InLocalBattle() {
    ApplicationStageController* stages = ApplicationStageController::Current();
    return stages && stages->Stage() == ApplicationStage::LocalBattle && !stages->IsTransitioning() && Player::My() &&
           GameSession::Instance();
}

bool ShowsNow(const Engine::GameObject* object) {
    return object && object->activeInHierarchy();
}

// Null is allowed and means no, so lookups that may fail can be passed in directly.
bool Takes(const Engine::Button* button) {
    return button && button->gameObject().activeInHierarchy() && button->interactable();
}

// Everything handed to the backend has gone: no save waits or travels.
bool AllSaved() {
    // A missing persistence manager counts as not saved: the Saved stage then waits until its
    // bound.
    const PersistenceManager* persistence = PersistenceManager::Instance();
    return persistence && persistence->QueuedCount() == 0 && !persistence->HasPendingSave() &&
           !persistence->HasSaveInTransit();
}

} // namespace

TutorialDemoRun& TutorialDemoRun::Create(double deadlineSeconds) {
    Engine::GameObject& object = Engine::GameObject::Create("TutorialDemoRun");
    auto* run = object.AddComponent<TutorialDemoRun>();
    run->DeadlineSeconds = deadlineSeconds;
    // The event is shared and may outlive the run, so the handler keeps a `Ref` and does nothing
    // once the run is gone. It just sets a flag; the SoftTutorial stage acts on it in its own
    // frame.
    MainMenu::Tutorial::TutorialSystemPresenter::OnFinished() += [live = Engine::Ref<TutorialDemoRun>(run)] {
        if (TutorialDemoRun* heard = live.Get()) {
            heard->_finished = true;
        }
    };
    DontDestroyOnLoadRegistry::DontDestroyOnLoad(object);
    return *run;
}

// The function is for the end of the loop: it gives the run's exit code, or 1 if the run has been
// destroyed by then.
std::function<int()> TutorialDemoRun::Launch(double deadlineSeconds) {
    Engine::Ref<TutorialDemoRun> run(&Create(deadlineSeconds));
    return [run] {
        const TutorialDemoRun* live = run.Get();
        return live ? live->ExitCode : 1;
    };
}

std::string TutorialDemoRun::Describe(Stage stage) {
    switch (stage) {
    case Stage::FirstBattle:
        return "first battle (the tutorial host)";
    case Stage::HeroChoice:
        return "hero choice";
    case Stage::Gate:
        return "first battle's gate";
    case Stage::Move:
        return "first battle's move lesson";
    case Stage::FirstCast:
        return "first battle's first cast";
    case Stage::FirstWin:
        return "first battle's win (big state 1)";
    case Stage::MenuTutorial:
        return "menu tutorial";
    case Stage::SecondBattle:
        return "second battle";
    case Stage::SoftTutorial:
        return "soft menu tutorial";
    case Stage::Saved:
        return "tutorial state saved";
    case Stage::Done:
        return "done";
    }
    return "?";
}

// Seconds from the stage's `Enter`. Done's 0 has no effect, since `Finish` has set `_done` by the
// next frame.
double TutorialDemoRun::BoundOf(Stage stage) {
    switch (stage) {
    case Stage::FirstBattle:
        return 120; // the start-up and the tutorial scene's loading
    case Stage::HeroChoice:
    case Stage::Gate:
    case Stage::Move:
    case Stage::FirstCast:
        return 60;
    case Stage::FirstWin:
    case Stage::SecondBattle:
        return 90; // the win, the save and the way back to the menu
    case Stage::MenuTutorial:
    case Stage::SoftTutorial:
        return 240; // bounded per step too
    case Stage::Saved:
        return 60;
    case Stage::Done:
        break;
    }
    return 0;
}

// An empty line changes the stage silently, for a stage whose news `Finish` prints. The clock
// restarts either way.
void TutorialDemoRun::Enter(Stage stage, const std::string& line) {
    if (!line.empty()) {
        std::printf("tutorial run: %s\n", line.c_str());
        std::fflush(stdout);
    }
    _stage = stage;
    _stageStart = Engine::Time::realtimeSinceStartupAsDouble();
}

// Only the first call counts. A tap or swipe still under way is ended here, because `Update`
// returns early from now on and would not lift it.
void TutorialDemoRun::Finish(int code, const std::string& line) {
    if (_done) {
        return;
    }
    _done = true;
    if (_fingerDown) {
        Engine::Input::EndTouch(TapFinger);
    }
    if (_swipeFrame > 0) {
        Engine::Input::EndTouch(SwipeFinger);
    }
    std::printf("tutorial run: %s\n", line.c_str());
    std::fflush(stdout);
    ExitCode = code;
    Engine::Application::Quit();
}

bool TutorialDemoRun::SwipeHeroChoice() {
    // A finger of its own, one move a frame: down, halfway, the end, up.
    const auto [from, to] = TutorialPlayer::HeroChoiceSwipePoints();
    // The counter is the whole state of the gesture: 0 means no swipe, 1 to 3 mean the finger is
    // down. The fourth call lifts it, resets the counter and returns true, so the caller must call
    // in successive frames until then.
    switch (_swipeFrame++) {
    case 0:
        Engine::Input::BeginTouch(SwipeFinger, from);
        return false;
    case 1:
        // The halfway point makes the movement two steps and not one jump: from x 100 to x 300 it
        // passes 200.
        Engine::Input::MoveTouch(SwipeFinger, Engine::Vector2::LerpUnclamped(from, to, 0.5F));
        return false;
    case 2:
        Engine::Input::MoveTouch(SwipeFinger, to);
        return false;
    default:
        Engine::Input::EndTouch(SwipeFinger);
        _swipeFrame = 0;
        return true;
    }
}

// Puts the finger down and leaves it there; the next `Update` lifts it. Callers make at most one
// tap a frame, as there is one finger for it. An object covered by another is touched all the
// same, and `_lastTap` then keeps "name under cover" for the stop line.
void TutorialDemoRun::Tap(const Engine::GameObject& object) {
    std::string top;
    const bool onTop = TutorialPlayer::FirstUnderFinger(object, top);
    _lastTap = object.name() + (onTop ? "" : " under " + top);
    Engine::Input::BeginTouch(TapFinger, Engine::PointerDriver::ScreenPointOf(object));
    _fingerDown = true;
}

void TutorialDemoRun::Update() {
    if (_done) {
        return;
    }
    // Done before the limits and the stages, so a tap lasts one frame and its finger is up before
    // a new one can go down.
    if (_fingerDown) {
        Engine::Input::EndTouch(TapFinger);
        _fingerDown = false;
    }
    const double now = Engine::Time::realtimeSinceStartupAsDouble();
    // The first stage is not entered through `Enter`; its clock starts here.
    if (_stageStart == 0) {
        _stageStart = now;
    }
    if (now - _stageStart > BoundOf(_stage) || now > DeadlineSeconds) {
        // The place named in the stop line depends on the stage: the step in the menu, the choice
        // and the battle's script at the hero choice, the script alone in other battle stages once
        // the own player exists.
        const bool inMenu = _stage == Stage::MenuTutorial || _stage == Stage::SoftTutorial;
        std::string where = inMenu && !_step.empty() ? " step " + _step : "";
        if (_stage == Stage::HeroChoice) {
            where = " (" + TutorialPlayer::DescribeHeroChoice() + "; " + TutorialPlayer::DescribeBattleScript() + ")";
        } else if (!inMenu && _stage != Stage::Saved && Player::My()) {
            where = " (" + TutorialPlayer::DescribeBattleScript() + ")";
        }
        Finish(1, "stopped at " + Describe(_stage) + where + " (still waiting after " +
                      std::to_string(static_cast<int>(now - _stageStart)) + " s)");
        return;
    }
    switch (_stage) {
    case Stage::FirstBattle: {
        const Application* application = Application::Instance();
        if (application && application->InTutorial() && Player::My()) {
            Enter(Stage::HeroChoice, "first battle on the device's host, scene " +
                                         Player::My()->gameObject().scene().name() + ", big state " +
                                         std::to_string(BigState()));
        } else if (BigState() > 0 && MatchDemoRun::InMenu()) {
            // A profile already past state 0 that lands in the menu will not be given the first
            // battle, so the run stops at once and does not wait out the 120 s.
            Finish(1, "stopped at " + Describe(_stage) + ": the profile is no new player's (big state " +
                          std::to_string(BigState()) + ")");
        }
        break;
    }
    case Stage::HeroChoice:
        if (_heroButton == 0 && TutorialPlayer::GateWaiting()) {
            // The battle's script sleeps until the choice is left: a gate already waiting means a new player's
            // choice closed unshown, which the run must not pass over.
            Finish(1, "stopped at hero choice: it closed unshown (" + TutorialPlayer::DescribeHeroChoice() + ")");
        } else if (_heroButton == std::size(TutorialPlayer::HeroChoiceMoves)) {
            // All moves of the list are made by now; what remains is for the window to close.
            if (TutorialPlayer::HeroChoiceClosed()) {
                const Player* mine = Player::My();
                Enter(Stage::Gate,
                      "hero chosen: a hero, a swipe and an arrow to its neighbours, confirmed; avatar wears \"" +
                          (mine ? mine->SkinId.Get() : std::string()) + "\"");
            }
        } else if (_swipeFrame > 0 || ((_heroButton > 0 || TutorialPlayer::HeroChoiceOpened()) &&
                                       now - _lastTapTime >= TapPause && TutorialPlayer::HeroChoiceTakesTaps())) {
            // A tap's button acts on the finger's release, a frame later: the pause lets each move land first.
            const std::string move = TutorialPlayer::HeroChoiceMoves[_heroButton];
            // A swipe already begun comes here in each frame without the pause or the readiness
            // check, which would otherwise leave its finger hanging between two moves.
            if (move == TutorialPlayer::HeroChoiceSwipe) {
                if (SwipeHeroChoice()) {
                    // The index moves on when the swipe has ended, not when it starts. A control
                    // that cannot be found leaves the index too, so the same move is tried next
                    // frame.
                    ++_heroButton;
                    _lastTapTime = now;
                }
            } else if (const Engine::GameObject* control = TutorialPlayer::HeroChoiceControl(move)) {
                Tap(*control);
                ++_heroButton;
                _lastTapTime = now;
            }
        }
        break;
    case Stage::Gate:
        if (TutorialPlayer::GateWaiting()) {
            // The finger is still down when the stage changes; the first `Update` in Move lifts
            // it.
            Tap(Tutorial::TutorialTapChecker::Instance()->gameObject());
            Enter(Stage::Move, "gate tapped: the movement stick comes");
        }
        break;
    case Stage::Move:
        if (TutorialPlayer::MoveMade()) {
            Enter(Stage::FirstCast, "stick dragged: the training dummies come up");
        }
        break;
    case Stage::FirstCast:
        if (TutorialPlayer::FirstCastMade()) {
            Enter(Stage::FirstWin, "lessons' casts made: dummies broken, heal and melee used");
        }
        break;
    case Stage::FirstWin:
        // Called every frame of the stage. The way out is judged by the menu and the saved state,
        // not by this call.
        TutorialPlayer::BotDefeated();
        // Both are needed: a menu reached while the big state is still 0 keeps the stage waiting
        // for the win to arrive in the profile.
        if (MatchDemoRun::InMenu() && BigState() >= 1) {
            Enter(Stage::MenuTutorial, "first battle won: main menu at big state " + std::to_string(BigState()));
        }
        break;
    case Stage::MenuTutorial:
        PlayMenuStep(now);
        break;
    case Stage::SecondBattle:
        TutorialPlayer::BotDefeated();
        if (MatchDemoRun::InMenu() && BigState() >= FinalBigState) {
            // Forgetting the step makes the next id count as new, even if it is the one from
            // before the battle. Otherwise its old clock would go on: a step begun at 300 s and
            // met again at 380 s would be over the 60 s limit at once.
            _step.clear();
            Enter(Stage::SoftTutorial, "second battle won: main menu at big state " + std::to_string(BigState()));
        }
        break;
    case Stage::SoftTutorial:
        // The menu takes no taps under the battle's rewards window: its next button lets the player on.
        if (GameOverNewRewardsWindow* rewards = GameOverNewRewardsWindow::Instance(); rewards && !_rewardsLeft) {
            Engine::Button* next = rewards->_nextButtonControl.Get();
            // A button not yet ready is tried again next frame; `_rewardsLeft` then keeps the
            // press to one.
            if (next && next->gameObject().activeInHierarchy() && next->interactable()) {
                _rewardsLeft = true;
                next->Press();
                std::printf("tutorial run: second battle's rewards window left\n");
                std::fflush(stdout);
            }
        }
        // Looked at before the step is played, so no further tap is made once the tutorial has
        // reported its end.
        if (_finished && MatchDemoRun::InMenu()) {
            Enter(Stage::Saved,
                  "menu tutorial finished at step " + StepOf() + ", big state " + std::to_string(BigState()));
            break;
        }
        PlayMenuStep(now);
        break;
    case Stage::Saved:
        // The success line must wait for this: quitting earlier could leave the last tutorial
        // state unsent.
        if (AllSaved()) {
            const auto profile = TutorialProfile();
            Enter(Stage::Done, "");
            Finish(0, "tutorial done: big state " + std::to_string(BigState()) + ", step \"" +
                          (profile ? profile->UITutorialStep : std::string()) + "\" saved");
        }
        break;
    case Stage::Done:
        break;
    }
}

// The order matters: a change of stage first, then a new step, then the step's time limit, and a
// tap last, so that neither the limit nor the tap works with the previous step's clock or phase.
void TutorialDemoRun::PlayMenuStep(double now) {
    // Limited to the hard part, as the soft tutorial has no battle to go to. It comes before the
    // step's handling because the step id may still be the old one.
    if (_stage == Stage::MenuTutorial && InLocalBattle()) {
        Enter(Stage::SecondBattle,
              "second battle on the device's host, scene " + Player::My()->gameObject().scene().name());
        return;
    }
    if (_stage == Stage::MenuTutorial && BigState() >= FinalBigState && MatchDemoRun::InMenu()) {
        // The hard part never ends at the last big state: only the second battle's win saves it.
        Finish(1, "stopped at " + Describe(_stage) + " step " + _step + ": big state " + std::to_string(BigState()) +
                      " before the second battle");
        return;
    }
    const std::string step = StepOf();
    // A new step gets a fresh clock and phase. Setting `_lastTapTime` gives the menu time to show
    // it: a step seen at 10.0 s gets its first tap at 11.0 s or later.
    if (step != _step) {
        if (!step.empty()) {
            std::printf("tutorial run: step %s (big state %d)\n", step.c_str(), static_cast<int>(BigState()));
            std::fflush(stdout);
        }
        _step = step;
        _stepStart = now;
        _stepPhase = 0;
        _lastTapTime = now;
        _lastTap.clear(); // the stop line names this step's taps only
    }
    // Tighter than the stage's 240 s, so one stuck step is named long before the stage as a whole
    // runs out.
    if (now - _stepStart > 60) {
        Finish(1, "stopped at " + Describe(_stage) + " step " + _step + " (still there after 60 s; last tap: " +
                      (_lastTap.empty() ? std::string("none") : _lastTap) + ")");
        return;
    }
    // Just a true result restarts the pause. After false the step is looked at again next frame,
    // so a control is used soon after it appears.
    if (!_step.empty() && now - _lastTapTime >= TapPause && TapMenuStep(_step)) {
        _lastTapTime = now;
    }
}

bool TutorialDemoRun::TapMenuStep(const std::string& step) {
    using MainMenu::Lootbox::ChestHarvestWindow;
    using MainMenu::Lootbox::ChestInfoWindow;
    // An opening chest's pages come first, whatever step the chest belongs to.
    if (ChestHarvestWindow* opening = ChestHarvestWindow::Instance();
        opening && opening->IsOpen() && opening->IsShowingFinished() && !opening->Blocked) {
        // Without a content or its tap area the search goes on to the windows below.
        Engine::Transform* area = opening->_content ? opening->_content->transform().Find("TapArea") : nullptr;
        if (area) {
            Tap(area->gameObject());
            return true;
        }
    }
    // The start-up's pop-ups, held back through the hard part, come up over the soft steps: the player takes
    // the login reward and closes its window.
    for (MainMenu::LoginRewards::LoginRewardWindowView* login :
         Engine::Object::FindObjectsOfType<MainMenu::LoginRewards::LoginRewardWindowView>()) {
        // The first window that is shown decides: each path after this check returns, so nothing
        // beneath it is tapped.
        if (!login->IsShown()) {
            continue;
        }
        // The reward comes before the close: the close is used when the claim button is hidden or
        // no longer interactable.
        if (Engine::Button* claim = login->_claimButton.Get(); Takes(claim)) {
            Tap(claim->gameObject());
            return true;
        }
        if (Engine::GameObject* close = login->_closeButton.Get(); ShowsNow(close)) {
            Tap(*close);
            return true;
        }
        // Not a tap but the reason for none; the stop line prints it as the last tap.
        _lastTap = "none, the login reward window shows no button";
        return false;
    }
    // The daily quests' progress window, shown while it takes taps.
    if (Engine::GameObject* quests = Engine::GameObject::Find("QuestProgressWindow"); ShowsNow(quests)) {
        const auto* group = quests->GetComponent<Engine::CanvasGroup>();
        Engine::Transform* close = quests->transform().Find("CloseButton");
        // The object can be active while its canvas group lets touches through; the close is
        // tapped only when the group blocks them.
        if (group && group->blocksRaycasts() && close && ShowsNow(&close->gameObject())) {
            Tap(close->gameObject());
            return true;
        }
    }
    // The windows above are served even during a transition, but the steps' own controls wait for
    // a settled menu.
    if (!MatchDemoRun::InMenu()) {
        return false;
    }
    ChestInfoWindow* info = ChestInfoWindow::Instance();
    const bool infoOpen = info && info->IsOpen();
    if (step == "1_0_MainMenu_Welcome") {
        Engine::GameObject* helper = Engine::GameObject::Find("TutorialHelper");
        Engine::Transform* speech = helper ? helper->transform().Find("RightPerson/Speech") : nullptr;
        if (speech && ShowsNow(&speech->gameObject())) {
            Tap(speech->gameObject());
            return true;
        }
    } else if (step == "1_1_MainMenu_FirstTome" || step == "1_3_ChestWindow_OpenTome" || step == SecondTomeStep ||
               step == OpenSecondTomeStep) {
        // The chest's slot opens its window; once unlocked, the window's open-now button opens it.
        Engine::Button* openNow = infoOpen && info->_buttons ? info->_buttons->_unlockButton.Get() : nullptr;
        // Only the two opening steps press this button. The steps named after a tome end with the
        // slot's tap that brings the window up.
        if ((step == "1_3_ChestWindow_OpenTome" || step == OpenSecondTomeStep) && Takes(openNow)) {
            Tap(openNow->gameObject());
            return true;
        }
        // With the window already open the slot is left alone; the step then waits for the button
        // and does not tap beneath the window.
        MainMenu::Lootbox::LootboxView* slot = infoOpen ? nullptr : TutorialPlayer::ChestSlot();
        if (slot && ShowsNow(&slot->gameObject())) {
            Tap(slot->gameObject());
            return true;
        }
    } else if (step == "1_2_ChestWindow_UnlockTome" || step == UnlockSecondTomeStep) {
        // Mind the names: `_acquireButton` is the one that starts the unlock, while
        // `_unlockButton` is the open-now button used above.
        Engine::Button* start = infoOpen && info->_buttons ? info->_buttons->_acquireButton.Get() : nullptr;
        if (Takes(start)) {
            Tap(start->gameObject());
            return true;
        }
    } else if (step == "1_4_MainMenu_CardsTab") {
        if (Engine::GameObject* collection = Engine::GameObject::Find("CollectionButton"); ShowsNow(collection)) {
            Tap(*collection);
            return true;
        }
    } else if (step == "1_5_CardsWindow_UpgradeCard" || step == UpgradeHintStep ||
               step == "1_6_CardsWindow_AddCardToDeck") {
        MainMenu::CollectionsWindow* collection = MainMenu::CollectionsWindow::Instance();
        // The cards are looked up through the creator, so the window must be open and initialized
        // and have one before either card step goes on.
        if (!collection || !collection->Opened() || !collection->Initialized() || !collection->Creator()) {
            return false;
        }
        auto* buttons = collection->gameObject().GetComponent<MainMenu::CardButtonsController>();
        MainMenu::CardInfoWindow* cardInfo = MainMenu::CardInfoWindow::Instance();
        // Null unless the card's window is open, so `cell` also tells whether there is a card on
        // show.
        MainMenu::CardInfoScrollViewCell* cell = cardInfo && cardInfo->Opened ? cardInfo->ActiveCell() : nullptr;
        if (step != "1_6_CardsWindow_AddCardToDeck") {
            // Served from the end backwards: if the card's window shows a ready upgrade button it
            // is tapped, else the card is opened below. The next call, after the pause, finds the
            // button.
            Engine::GameObject* upgrade = cell ? cell->_cardUpgradeButton.Get() : nullptr;
            if (upgrade && Takes(upgrade->GetComponent<Engine::Button>())) {
                Tap(*upgrade);
                return true;
            }
            const auto card = collection->Creator()->GetCardModelView(UpgradedCard);
            if (card && card->Model && buttons && !cell) {
                // Called on the model directly, without a finger, so the card need not be in view.
                // `!cell` keeps an open card from being opened again.
                card->Model->Tap();
                buttons->ShowCardInfo();
                return true;
            }
            return false;
        }
        // The upgrade leaves the card's window open; it is closed first, and the pause passes
        // before the deck is touched.
        if (cardInfo && cardInfo->Opened) {
            cardInfo->HideWindow(true);
            return true;
        }
        // The chest's new card, its use button, then the first slot of the deck.
        const auto card = collection->Creator()->GetCardModelView(DeckCard);
        // `_stepPhase` remembers how far the three moves have come: 0 picks the card, 1 waits for
        // its use button, 2 places it in the deck.
        if (_stepPhase == 0 && card && card->Model) {
            card->Model->Tap();
            _stepPhase = 1;
            return true;
        }
        // The phase goes on only with the tap, so a use button that is not shown yet is waited for
        // until the step's limit.
        if (_stepPhase == 1 && buttons && buttons->_useButton && ShowsNow(buttons->_useButton.Get())) {
            Tap(*buttons->_useButton);
            _stepPhase = 2;
            return true;
        }
        const std::vector<MainMenu::CardSlot*>& slots = collection->SelectedCardSlots();
        if (_stepPhase == 2 && !slots.empty()) {
            Tap(slots[0]->gameObject());
            _stepPhase = 0; // taken again from the card if the step stays
            return true;
        }
    } else if (step == "1_7_MainMenu_Nickname") {
        using MainMenuClasses::Controller::ChangeNameWindowClasses::ChangeNameWindow;
        ChangeNameWindow* names = ChangeNameWindow::Instance();
        Shell::RegisteringPanelController* panels = Shell::RegisteringPanelController::Instance();
        // The name window must be the registering panel's current one before anything is typed.
        // The cast brings both sides to the interface pointer that the panels deal in.
        if (names && panels && panels->CurrentWindow() == static_cast<Shell::IRegisteringWindow*>(names) &&
            names->_inputField && names->_button && names->_inputField->text() != Nickname) {
            Engine::InputField& input = *names->_inputField;
            // Emptied first, so what was in the field does not mix with the nickname. Once the
            // text matches, this branch is passed over and the next call presses the button.
            input.setText({});
            input.ActivateInputField();
            input.ProcessTyping(Nickname);
            return true;
        }
        if (names && names->_button && Takes(names->_button.Get())) {
            Tap(names->_button->gameObject());
            return true;
        }
    } else if (step == "1_9_MainMenu_PlayButton") {
        // The press starts the second battle once the step's save of the next big state is applied.
        if (BigState() < 2) {
            // This also covers a missing profile, whose state is -1.
            _lastTap = "none, the big state is not 2 yet";
            return false;
        }
        Engine::GameObject* play = Engine::GameObject::Find("PlayButton");
        std::string top;
        // Unlike the other menu buttons, this one is tapped only when it is on top under the
        // finger, so a covered button leaves its cover's name for the stop line.
        if (play && TutorialPlayer::FirstUnderFinger(*play, top)) {
            Tap(*play);
            return true;
        }
        // Named in the stop line: what keeps the play button from the finger.
        _lastTap = play ? "none, PlayButton is under " + top : "none, no PlayButton shows";
    } else if (step == "2_3_TrophyRoadWindow_Close") {
        // Inactive objects are searched as well; `IsShown` below decides whether the window
        // counts.
        auto* road = Engine::Object::FindObjectOfType<MainMenu::TrophyRoadWindowView>(true);
        Engine::Transform* close =
            road && road->IsShown() && road->_window ? road->_window->transform().Find("Close") : nullptr;
        const Engine::Button* button = close ? close->GetComponent<Engine::Button>() : nullptr;
        // A Close without a button component is tapped too; one that has a button must be
        // interactable.
        if (close && ShowsNow(&close->gameObject()) && (!button || button->IsInteractable())) {
            Tap(close->gameObject());
            // Added after `Tap`, which overwrites `_lastTap`.
            _lastTap += button ? "" : " (no button of its own)";
            return true;
        }
        _lastTap = close ? "none, the road's Close takes no taps" : "none, no road's Close shows";
    } else if (step == "2_5_StoreWindow_FreeGift") {
        // The gift, its buy window's button, and once bought the window's close.
        Engine::GameObject* window = Engine::GameObject::Find("ChestBuyWindow");
        const bool windowOpen = ShowsNow(window);
        auto* shop = Engine::Object::FindObjectOfType<MainMenu::Tutorial::TutorialShopAction>(true);
        Shop::StoreBundlePresenter* gift = shop ? shop->FreeGift() : nullptr;
        // The phases are 0 for the gift, 1 for its buy button, 2 for the close after the purchase
        // and 3 for done.
        if (_stepPhase == 0 && !windowOpen && gift && ShowsNow(&gift->gameObject())) {
            // The tile's centre, else the first of its buttons that is on top under the finger.
            const Engine::GameObject* place = &gift->gameObject();
            std::string top;
            // If none of the buttons is on top either, `place` stays the tile, and `Tap` records
            // what covers it.
            if (!TutorialPlayer::FirstUnderFinger(*place, top)) {
                for (const Engine::Button* button : gift->gameObject().GetComponentsInChildren<Engine::Button>(false)) {
                    std::string over;
                    if (TutorialPlayer::FirstUnderFinger(button->gameObject(), over)) {
                        place = &button->gameObject();
                        break;
                    }
                }
            }
            Tap(*place);
            _stepPhase = 1;
            return true;
        }
        // The pause has passed since the gift's tap, so a window still closed means the tap did
        // not work. Nothing else matches in this call; the gift is tapped in the next one.
        if (_stepPhase == 1 && !windowOpen) {
            _stepPhase = 0; // the tap opened no buy window: the gift again
        }
        Engine::Transform* buy = windowOpen ? window->transform().Find("BuyButton") : nullptr;
        if (_stepPhase == 1 && buy && Takes(buy->GetComponent<Engine::Button>())) {
            // A finger reaches the button only once nothing is drawn over it.
            std::string top;
            // Returning false keeps phase 1, so the button is tried each frame until the cover
            // goes away or the step's time is up.
            if (!TutorialPlayer::FirstUnderFinger(buy->gameObject(), top)) {
                _lastTap = "none, BuyButton is under " + top;
                return false;
            }
            Tap(buy->gameObject());
            _stepPhase = 2;
            return true;
        }
        auto* chest = windowOpen ? window->GetComponentInChildren<Shop::BuyChestPresenter>(true) : nullptr;
        Engine::Transform* close = windowOpen ? window->transform().Find("CloseButton") : nullptr;
        // The close waits for the purchase to be confirmed by the presenter, not just for the tap
        // on the buy button.
        if (_stepPhase == 2 && chest && chest->IsPurchased() && close && ShowsNow(&close->gameObject())) {
            Tap(close->gameObject());
            // No branch handles phase 3: the run makes no more taps here and waits for the
            // tutorial's next step.
            _stepPhase = 3;
            return true;
        }
    } else if (step == "2_6_StoreWindow_GiftTaken") {
        // The gift's chest has opened (its pages are taken above); the goodbye's tap ends the tutorial.
        if (ChestHarvestWindow* opening = ChestHarvestWindow::Instance(); opening && opening->IsOpen()) {
            return false;
        }
        Engine::GameObject* helper = Engine::GameObject::Find("TutorialHelper");
        Engine::Transform* speech = helper ? helper->transform().Find("RightPerson/Speech") : nullptr;
        if (speech && ShowsNow(&speech->gameObject())) {
            Tap(speech->gameObject());
            return true;
        }
    }
    // Nothing could be tapped: the step is unknown here or its control is not ready. The caller
    // asks again next frame, until the step's 60 s are over.
    return false;
}

} // namespace VT::Platform
