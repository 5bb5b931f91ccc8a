/*
 * Shows the local player's final place, plays the ribbon and the battle-end jingle, and decides
 * when the window may close. Init stores the data, Show, ShowTeam or ShowSpectator opens the
 * window, and OnShowed leads to OnWindowShowed, which starts the ribbon. The ribbon's completion
 * event unlocks Tap and the leave button; its hidden event is passed on as OnRibbonHided. A tap,
 * the timer, a scene load or an outside call then ends in OnHided, on which the window switches
 * its object off. The flag _hiding keeps that ending from running twice.
 */
#include "match/results/gameover/GameOverPlaceWindow.h"

#include "app/audio/UISound.h"
#include "data/localization/Localization.h"
#include "data/records/GameModeType.h"
#include "engine/core/GameObject.h"
#include "engine/resources/PlayerPrefs.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "match/flow/HudText.h"
#include "match/flow/InfoPanel.h"
#include "match/results/ResultsMenuHooks.h"
#include "match/results/gameover/GameOverPlaceRibbon.h"
#include "match/session/GameSession.h"
#include "match/session/Player.h"
#include "match/session/PlayerController.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"

namespace VT {

// For place 2 and the default format, the argument starts as "<size=150%>2</size>" and the ending
// is looked up under "HUD_ENDGAME_TXT_YOUPLACED_PLURAL_2". The ending is added after the closing
// tag, so it keeps the normal text size. Both then fill the slot of the outer line.
std::string GameOverPlaceWindow::PlaceLine(std::int32_t place, const std::string& placeFormat) {
    const std::string shown = std::to_string(place);
    std::string argument = HudText::Format(placeFormat, shown);
    const std::string suffixKey = HudText::Format("HUD_ENDGAME_TXT_YOUPLACED_PLURAL_{0}", shown);
    if (Localization::GetKeyExists(suffixKey)) {
        argument += Localization::GetText(suffixKey);
    }
    return HudText::Format(Localization::GetText("HUD_ENDGAME_TXT_YOUPLACED"), argument);
}

void GameOverPlaceWindow::Awake() {
    if (!_canvasGroup) {
        _canvasGroup = gameObject().GetComponent<Engine::CanvasGroup>();
    }
    OnHided.Subscribe({this, &GameOverPlaceWindow::OnWindowHided});
    OnShowed.Subscribe({this, &GameOverPlaceWindow::OnWindowShowed});
    HideLeaveInLocalTutorial();
    // The scene manager's list can outlive this window, so the callback holds a Ref and asks it at
    // each load instead of capturing this.
    Engine::Ref<GameOverPlaceWindow> self(this);
    _sceneLoaded = Engine::SceneManager::sceneLoaded().Add([self](Engine::Scene, Engine::LoadSceneMode) {
        if (GameOverPlaceWindow* window = self.Get()) {
            window->HideInstantly();
        }
    });
}

void GameOverPlaceWindow::Start() {
    if (GameOverPlaceRibbon* ribbon = _placeRibbon.Get()) {
        ribbon->OnAnimationComplete.Subscribe({this, &GameOverPlaceWindow::PlaceRibbonAnimationComplete});
        ribbon->OnHided.Subscribe({this, &GameOverPlaceWindow::PlaceRibbonHided});
    }
    HideLeaveButton();
}

// Mirrors Awake and Start; a handler added there has to be removed here too, or its event could
// call into a destroyed window.
void GameOverPlaceWindow::OnDestroy() {
    if (GameOverPlaceRibbon* ribbon = _placeRibbon.Get()) {
        ribbon->OnAnimationComplete.Unsubscribe({this, &GameOverPlaceWindow::PlaceRibbonAnimationComplete});
        ribbon->OnHided.Unsubscribe({this, &GameOverPlaceWindow::PlaceRibbonHided});
    }
    OnHided.Unsubscribe({this, &GameOverPlaceWindow::OnWindowHided});
    OnShowed.Unsubscribe({this, &GameOverPlaceWindow::OnWindowShowed});
    if (_sceneLoaded) {
        Engine::SceneManager::sceneLoaded().Remove(*_sceneLoaded);
        _sceneLoaded.reset();
    }
}

// Switches the object on, fades it in over one second and then goes one of two ways: OnShowed,
// which starts the ribbon, or straight to the leave button for a spectator.
void GameOverPlaceWindow::FadeIn(bool thenShowed) {
    gameObject().SetActive(true);
    Engine::Ref<GameOverPlaceWindow> self(this);
    auto done = [self, thenShowed] {
        GameOverPlaceWindow* window = self.Get();
        if (!window) {
            return;
        }
        if (thenShowed) {
            window->OnShowed.Invoke();
        } else {
            window->ShowLeaveButton();
        }
    };
    // Without a canvas group the follow-up runs inside this call, so callers must have set their
    // fields before they call FadeIn.
    if (!_canvasGroup) {
        done();
        return;
    }
    Engine::Tweens::FadeTo(*_canvasGroup, 1, 1)->OnComplete(done);
}

// In Deathmatch place 1 gives Win, 3 gives Usual and 4 gives Lose, after one second. In other
// modes place 2 is already Lose, and the jingle starts at once.
std::pair<std::int32_t, float> GameOverPlaceWindow::JingleOfPlace(std::int32_t gameMode, std::int32_t place) {
    using State = ResultsMenuHooks::BattleEndJingleState;
    const auto of = [](State state) { return static_cast<std::int32_t>(state); };
    if (gameMode == GameModeType::Deathmatch) {
        return {of(place == 1 ? State::Win : place <= 3 ? State::Usual : State::Lose), 1.0F};
    }
    return {of(place == 1 ? State::Win : State::Lose), 0.0F};
}

void GameOverPlaceWindow::Show() {
    const GameSession* session = GameSession::Instance();
    const Player* my = Player::My();
    // Player places count from zero, hence the + 1; the stored _place, which counts from one,
    // stands in when there is no local player.
    const auto [jingle, delay] = JingleOfPlace(session ? session->LocalGameModeType.Get() : GameModeType::Deathmatch,
                                               my ? my->Place.Get() + 1 : _place);
    if (_placeText) {
        _placeText->setText(PlaceLine(_place, _placeFormat));
    }
    _teamBattle = false;
    FadeIn(true);
    PlayJingle(jingle, delay);
}

// Skips the fade, since the spectator view has brought the window up before, and raises OnShowed
// directly. _teamBattle must be set first because OnWindowShowed reads it during that call.
void GameOverPlaceWindow::ShowTeam() {
    _teamBattle = true;
    OnShowed.Invoke();
    const Player* my = Player::My();
    using State = ResultsMenuHooks::BattleEndJingleState;
    PlayJingle(static_cast<std::int32_t>(my && my->Place.Get() == 0 ? State::Win : State::Lose), 0);
}

void GameOverPlaceWindow::PlayJingle(std::int32_t state, float delay) {
    // A coroutine needs an active object, so an inactive window plays the jingle without the
    // delay. RunJingle comes back with a delay of 0 and so falls through to the hook.
    if (delay > 0 && gameObject().activeInHierarchy()) {
        StartCoroutine(RunJingle(state, delay));
        return;
    }
    if (const auto& jingle = ResultsMenuHooks::Current().BattleEndJingle) {
        jingle(static_cast<ResultsMenuHooks::BattleEndJingleState>(state));
    }
}

Engine::Task<> GameOverPlaceWindow::RunJingle(std::int32_t state, float delay) {
    co_await Engine::WaitForSeconds(delay);
    PlayJingle(state, 0);
}

void GameOverPlaceWindow::ShowSpectator() {
    if (_placeText) {
        _placeText->setText("");
    }
    // No ribbon runs here, so the flag stays false and Tap does nothing; the leave button is the
    // way out.
    _ribbonAnimationCompleted = false;
    DisableBackgroundButton();
    FadeIn(false);
}

void GameOverPlaceWindow::OnWindowShowed() {
    // Locks Tap again for each run, as the same window may show a second ribbon for the champion.
    _ribbonAnimationCompleted = false;
    if (!_teamBattle) {
        if (InfoPanel* info = InfoPanel::Instance()) {
            info->NotifyPlayerPlace(_place);
        }
    }
    _ribbonVisible = true;
    GameOverPlaceRibbon* ribbon = _placeRibbon.Get();
    if (!ribbon) {
        // With no ribbon to report back, completion is called by hand; otherwise the leave button
        // would not appear and taps would stay locked.
        RibbonAnimationComplete();
        return;
    }
    if (_teamBattle) {
        ribbon->ShowTeam(_place == 1 ? PlaceRibbonType::FirstPlace : PlaceRibbonType::Other, _place, _killer.Get(),
                         _abilityName, _killerKillCount);
    } else {
        ribbon->ShowFFA(_place == 1   ? PlaceRibbonType::FirstPlace
                        : _place <= 3 ? PlaceRibbonType::SecondThirdPlace
                                      : PlaceRibbonType::Other,
                        _place, _killer.Get(), _abilityName, _killerKillCount);
    }
}

void GameOverPlaceWindow::PlaceRibbonAnimationComplete(GameOverPlaceRibbon*) {
    RibbonAnimationComplete();
}

void GameOverPlaceWindow::PlaceRibbonHided(GameOverPlaceRibbon*) {
    RibbonHided();
}

void GameOverPlaceWindow::RibbonAnimationComplete() {
    if (!HideOnTap) {
        ShowLeaveButton();
    }
    _ribbonAnimationCompleted = true;
}

void GameOverPlaceWindow::RibbonHided() {
    // The place text returns only in a window that stays open: one that closes by tap or by timer
    // has no use for it.
    if (!HideOnTap && !_hideAfterTime && _placeText) {
        Engine::Tweens::FadeTo(*_placeText, 1, 1);
    }
    OnRibbonHided.Invoke();
}

// Returns true only when it has switched the button off. A missing session or button gives false,
// and ShowLeaveButton then carries on.
bool GameOverPlaceWindow::HideLeaveInLocalTutorial() {
    const GameSession* session = GameSession::Instance();
    if (!session || session->LocalGameModeType.Get() != GameModeType::LocalTutorial || !_leaveButton) {
        return false;
    }
    _leaveButton->gameObject().SetActive(false);
    return true;
}

void GameOverPlaceWindow::ShowLeaveButton() {
    // The window is made with the scene, before the session names its mode: the mode is asked again here.
    if (HideLeaveInLocalTutorial()) {
        return;
    }
    if (UISound* sound = UISound::Instance()) {
        sound->PlayOneShot("ui_button_app");
    }
    if (Engine::CanvasGroup* leave = _leaveButton.Get()) {
        leave->setInteractable(true);
        leave->setBlocksRaycasts(true);
        Engine::Tweens::FadeTo(*leave, 1, 1);
    }
    if (_buttonBackground) {
        Engine::Tweens::FadeTo(*_buttonBackground, 1, 1);
    }
}

void GameOverPlaceWindow::HideLeaveButton() {
    if (Engine::CanvasGroup* leave = _leaveButton.Get()) {
        // Zero alpha hides the button but does not stop input, so interaction and raycasts are
        // switched off as well.
        leave->setInteractable(false);
        leave->setBlocksRaycasts(false);
        leave->setAlpha(0);
    }
    if (_buttonBackground) {
        _buttonBackground->setAlpha(0);
    }
}

void GameOverPlaceWindow::DisableBackgroundButton() {
    if (Engine::CanvasGroup* background = _backgroundButton.Get()) {
        background->setInteractable(false);
        background->setBlocksRaycasts(false);
    }
}

void GameOverPlaceWindow::Init(std::int32_t place, Player* killer, std::string abilityName,
                               std::int32_t killerKillCount) {
    _place = place;
    _killer = killer;
    _abilityName = std::move(abilityName);
    _killerKillCount = killerKillCount;
}

// With HideOnTap a tap closes the window. Otherwise the first tap only removes the ribbon,
// provided no hide timer runs, and clearing _ribbonVisible makes a second tap do nothing.
void GameOverPlaceWindow::Tap() {
    if (!_ribbonAnimationCompleted || _hiding) {
        return;
    }
    if (HideOnTap) {
        DisableBackgroundButton();
        Hide();
        return;
    }
    if (!_hideAfterTime && _ribbonVisible) {
        DisableBackgroundButton();
        if (const auto& jingle = ResultsMenuHooks::Current().BattleEndJingle) {
            jingle(ResultsMenuHooks::BattleEndJingleState::Finish);
        }
        _ribbonVisible = false;
        if (GameOverPlaceRibbon* ribbon = _placeRibbon.Get()) {
            ribbon->Hide();
        } else {
            // Raises OnRibbonHided even without a ribbon, since the game-over window waits for it
            // to bring the HUD back.
            RibbonHided();
        }
    }
}

void GameOverPlaceWindow::Skip() {
    _ribbonVisible = false;
    if (GameOverPlaceRibbon* ribbon = _placeRibbon.Get()) {
        ribbon->ForceHide();
    }
}

void GameOverPlaceWindow::Hide() {
    if (_hiding) {
        return;
    }
    if (PlayerController* controller = PlayerController::My()) {
        controller->LeavingGameOnClient();
    }
    // Set before the fade below, so a tap or timer during that second cannot start a second hide.
    _hiding = true;
    if (const GameSession* session = GameSession::Instance()) {
        // Stores 1 when the player leaves while the match is still in progress, and 0 in any other
        // state.
        Engine::PlayerPrefs::SetInt(QuickLeaveKey, session->State.Get() == GameSessionState::InProgress ? 1 : 0);
    }
    if (Profile::HardTutorialIsActive() && _canvasGroup) {
        Engine::Ref<GameOverPlaceWindow> self(this);
        Engine::Tweens::FadeTo(*_canvasGroup, 0, 1)->OnComplete([self] {
            if (GameOverPlaceWindow* window = self.Get()) {
                window->OnHided.Invoke();
            }
        });
        return;
    }
    if (_canvasGroup) {
        _canvasGroup->setAlpha(0);
    }
    OnHided.Invoke();
}

void GameOverPlaceWindow::HideInstantly() {
    Engine::CanvasGroup* group = _canvasGroup.Get();
    // The threshold leaves room for float error in a finished fade. A window halfway in, at 0.5,
    // is left alone, as is one already hiding.
    if (!group || group->alpha() < 0.999F || _hiding) {
        return;
    }
    _hiding = true;
    group->setAlpha(0);
    OnHided.Invoke();
}

void GameOverPlaceWindow::SetTimeToHide(float seconds) {
    // The old timer is stopped so that only the latest delay counts. Tap and RibbonHided also read
    // this handle as the sign that the window will close by itself.
    if (_hideAfterTime) {
        StopCoroutine(*_hideAfterTime);
    }
    _hideAfterTime = StartCoroutine(HideAfterTime(seconds));
}

Engine::Task<> GameOverPlaceWindow::HideAfterTime(float seconds) {
    co_await Engine::WaitForSeconds(seconds);
    // Cleared before Hide, so OnHided listeners no longer see a running timer.
    _hideAfterTime.reset();
    Hide();
}

void GameOverPlaceWindow::OnWindowHided() {
    gameObject().SetActive(false);
}

} // namespace VT
