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
#include "match/session/GameSession.h"
#include "match/session/Player.h"
#include "match/session/PlayerController.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"

namespace VT {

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
    Engine::Ref<GameOverPlaceWindow> self(this);
    _sceneLoaded = Engine::SceneManager::sceneLoaded().Add([self](Engine::Scene, Engine::LoadSceneMode) {
        if (GameOverPlaceWindow* window = self.Get()) {
            window->HideInstantly();
        }
    });
}

void GameOverPlaceWindow::Start() {
    HideLeaveButton();
}

void GameOverPlaceWindow::OnDestroy() {
    OnHided.Unsubscribe({this, &GameOverPlaceWindow::OnWindowHided});
    OnShowed.Unsubscribe({this, &GameOverPlaceWindow::OnWindowShowed});
    if (_sceneLoaded) {
        Engine::SceneManager::sceneLoaded().Remove(*_sceneLoaded);
        _sceneLoaded.reset();
    }
}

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
    if (!_canvasGroup) {
        done();
        return;
    }
    Engine::Tweens::FadeTo(*_canvasGroup, 1, 1)->OnComplete(done);
}

void GameOverPlaceWindow::Show() {
    // The place's jingle belongs to the music player, which the match does not reach; the menu state it
    // switches to follows the hide.
    if (_placeText) {
        _placeText->setText(PlaceLine(_place, _placeFormat));
    }
    _teamBattle = false;
    FadeIn(true);
}

void GameOverPlaceWindow::ShowTeam() {
    _teamBattle = true;
    OnShowed.Invoke();
}

void GameOverPlaceWindow::ShowSpectator() {
    if (_placeText) {
        _placeText->setText("");
    }
    _ribbonAnimationCompleted = false;
    DisableBackgroundButton();
    FadeIn(false);
}

void GameOverPlaceWindow::OnWindowShowed() {
    _ribbonAnimationCompleted = false;
    if (!_teamBattle) {
        if (InfoPanel* info = InfoPanel::Instance()) {
            info->NotifyPlayerPlace(_place);
        }
    }
    _ribbonVisible = true;
    // No ribbon animates on this window: its animation is complete as soon as it shows.
    RibbonAnimationComplete();
}

void GameOverPlaceWindow::RibbonAnimationComplete() {
    if (!HideOnTap) {
        ShowLeaveButton();
    }
    _ribbonAnimationCompleted = true;
}

void GameOverPlaceWindow::RibbonHided() {
    if (!HideOnTap && !_hideAfterTime && _placeText) {
        Engine::Tweens::FadeTo(*_placeText, 1, 1);
    }
    OnRibbonHided.Invoke();
}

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
        _ribbonVisible = false;
        RibbonHided();
    }
}

void GameOverPlaceWindow::Skip() {
    _ribbonVisible = false;
}

void GameOverPlaceWindow::Hide() {
    if (_hiding) {
        return;
    }
    if (PlayerController* controller = PlayerController::My()) {
        controller->LeavingGameOnClient();
    }
    _hiding = true;
    if (const GameSession* session = GameSession::Instance()) {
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
    if (!group || group->alpha() < 0.999F || _hiding) {
        return;
    }
    _hiding = true;
    group->setAlpha(0);
    OnHided.Invoke();
}

void GameOverPlaceWindow::SetTimeToHide(float seconds) {
    if (_hideAfterTime) {
        StopCoroutine(*_hideAfterTime);
    }
    _hideAfterTime = StartCoroutine(HideAfterTime(seconds));
}

Engine::Task<> GameOverPlaceWindow::HideAfterTime(float seconds) {
    co_await Engine::WaitForSeconds(seconds);
    _hideAfterTime.reset();
    Hide();
}

void GameOverPlaceWindow::OnWindowHided() {
    gameObject().SetActive(false);
}

} // namespace VT
