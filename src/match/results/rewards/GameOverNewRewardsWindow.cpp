/*
 * Runs the rewards screen from filling to closing. The two Init overloads that take a result model
 * reduce it to plain numbers and pass them to the third, which feeds the animation. Show then
 * either plays the animation and becomes ready when it completes, or becomes ready at once.
 * OnReady is the meeting point: the next button and the info text wait for it through handlers
 * that remove themselves. The live window is published through an observable slot kept per world.
 */
#include "match/results/rewards/GameOverNewRewardsWindow.h"

#include "app/audio/UISound.h"
#include "data/localization/Localization.h"
#include "data/records/GameModeType.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "match/results/ResultsMenuHooks.h"
#include "match/results/rewards/GameOverNewRewardsAnimation.h"
#include "match/results/rewards/RewardBanners.h"
#include "match/results/views/ResultDataViews.h"
#include "match/session/BattleRewardSystem.h"
#include "match/session/GameSession.h"
#include "match/session/Player.h"
#include "match/session/damage/DamageAgent.h"

namespace VT {

GameOverNewRewardsWindow* GameOverNewRewardsWindow::Instance() {
    return _internalInstance->Window.Get();
}

// Goes through the observable field instead of writing the slot, so that the change passes through
// the object observers use.
void GameOverNewRewardsWindow::Instance(GameOverNewRewardsWindow* window) {
    InstanceObservation().Value(window);
}

GameOverNewRewardsWindow::InstanceField& GameOverNewRewardsWindow::InstanceObservation() {
    InstanceSlot& slot = *_internalInstance;
    // The field is created on first use, once per world. Its owner is null because the value lives
    // in the slot, which the two static callbacks reach by themselves.
    if (!slot.Field) {
        slot.Field = InstanceField::Create(nullptr, &GameOverNewRewardsWindow::StoreInstance,
                                           &GameOverNewRewardsWindow::PeekInstance);
    }
    return *slot.Field;
}

// Writes the slot directly. Calling the Instance setter here would lead back into the field that
// calls this.
void GameOverNewRewardsWindow::StoreInstance(GameOverNewRewardsWindow* window) {
    _internalInstance->Window = window;
}

GameOverNewRewardsWindow* GameOverNewRewardsWindow::PeekInstance() {
    return _internalInstance->Window.Get();
}

void GameOverNewRewardsWindow::Start() {
    if (_nextButtonControl) {
        _nextButtonControl->onClick().AddListener({this, &GameOverNewRewardsWindow::NextClicked});
    }
    // A window with _instanceWhenShown set is published by Show instead, so the flag must be set
    // before Start runs.
    if (!_instanceWhenShown) {
        Instance(this);
    }
}

void GameOverNewRewardsWindow::OnDestroy() {
    if (_nextButtonControl) {
        _nextButtonControl->onClick().RemoveListener({this, &GameOverNewRewardsWindow::NextClicked});
    }
    // Covers a window destroyed in mid-animation, before AnimationCompleted could unsubscribe.
    if (GameOverNewRewardsAnimation* animation = _rewardsAnimation.Get()) {
        animation->OnCompleted.Unsubscribe({this, &GameOverNewRewardsWindow::AnimationCompleted});
    }
    _resultWindow = nullptr;
    _resultWindowObject = nullptr;
    // Clears the slot only if it still names this window, so another window published since then
    // stays registered.
    if (Instance() == this) {
        Instance(nullptr);
    }
}

void GameOverNewRewardsWindow::Init(std::shared_ptr<PlayerResultDataModel> playerResultData,
                                    IGameOverWindow* resultWindow) {
    if (!playerResultData) {
        return;
    }
    const GameSession* session = GameSession::Instance();
    // Live match values come first here and below. The result model fills in where the session,
    // the player or the damage agent is absent.
    const int mode = session ? session->LocalGameModeType.Get() : playerResultData->Mode;
    const Player* me = Player::My();
    const int ratingDelta = me ? me->RatingDelta.Get() : playerResultData->RatingDelta;
    const auto* agent = me ? dynamic_cast<const Gameplay::Model::DamageAgent*>(me->DamageAgent.Get()) : nullptr;
    const int amulets = agent ? agent->AmuletsChange.Get() : playerResultData->AmuletsChange;
    const BattleRewardSystem* rewards = BattleRewardSystem::Instance();
    // Place counts from zero here, so the limit blocks coins for places 0, 1 and 2, the first
    // three. Place 3 is not blocked even when the limit is exceeded.
    const bool blocked = me && me->DailyGoldLimitExceeded && playerResultData->Place < 3;
    // Place becomes one-based here: a stored 0 is passed on as 1. Without a reward system, the
    // coins, bonus and doublers are all 0.
    Init(playerResultData->Place + 1, mode, ratingDelta, amulets, rewards ? rewards->MyCoinsDelta : 0,
         rewards ? rewards->MyBonusCoinsDelta : 0, rewards ? rewards->DoublersLeft : 0, blocked, resultWindow);
    if (_playerResultDataView) {
        _playerResultDataView->SetPlayerResultData(playerResultData);
    }
    if (!GameModeType::IsTeamBattle(mode)) {
        if (const auto& ask = ResultsMenuHooks::Current().GetPlayerRankInTop) {
            // The answer may come after the window is gone, so the callback captures a Ref and
            // tests both the window and its animation. Capturing a bare this could leave a
            // dangling pointer.
            Engine::Ref<GameOverNewRewardsWindow> self(this);
            ask([self](bool, std::int32_t rank) {
                if (GameOverNewRewardsWindow* window = self.Get(); window && window->_rewardsAnimation) {
                    window->_rewardsAnimation->SetTopRank(rank);
                }
            });
        }
    }
}

// Takes the rating and amulet changes straight from the model and asks no live match object. The
// rank is already known, so it is applied directly, except for team battles.
void GameOverNewRewardsWindow::Init(std::shared_ptr<PlayerResultDataModel> playerResultData, int gameModeType,
                                    int coinDelta, int bonusDelta, int doublersLeft, bool blockCoins,
                                    IGameOverWindow* resultWindow, int topRank) {
    if (!playerResultData) {
        return;
    }
    Init(playerResultData->Place + 1, gameModeType, playerResultData->RatingDelta, playerResultData->AmuletsChange,
         coinDelta, bonusDelta, doublersLeft, blockCoins, resultWindow);
    if (_playerResultDataView) {
        _playerResultDataView->SetPlayerResultData(playerResultData);
    }
    if (!GameModeType::IsTeamBattle(gameModeType) && _rewardsAnimation) {
        _rewardsAnimation->SetTopRank(topRank);
    }
}

void GameOverNewRewardsWindow::Init(int place, int gameModeType, int ratingDelta, int amuletCount, int coinDelta,
                                    int bonusDelta, int doublersLeft, bool blockCoins, IGameOverWindow* resultWindow) {
    _resultWindow = resultWindow;
    // The interface pointer alone cannot tell whether its window still exists, so the same object
    // is also held as an engine object. If the cast yields null, GoNext does nothing.
    _resultWindowObject = dynamic_cast<Engine::Object*>(resultWindow);
    if (_nextButtonText) {
        _nextButtonText->setText(Localization::GetText(
            GameModeType::IsTeamBattle(gameModeType) ? "HUD_ENDGAME_BTN_CONTINUE" : "HUD_ENDGAME_BTN_QUIT"));
    }
    if (_rewardsAnimation) {
        _rewardsAnimation->Init(place, gameModeType, ratingDelta, amuletCount, coinDelta, bonusDelta, doublersLeft,
                                blockCoins);
    }
}

void GameOverNewRewardsWindow::Show(bool playAnimations, bool showBackground, bool showButtonOnReady,
                                    bool showResultExplicit, const std::string& infoText) {
    // Subscribed before anything can raise OnReady, because the path without animation raises it
    // inside this same call.
    if (showButtonOnReady) {
        OnReady.Subscribe({this, &GameOverNewRewardsWindow::ReadyForButton});
    }
    if (UISound* sound = UISound::Instance()) {
        sound->PlayOneShot("ui_screentransition_new_screen");
    }
    if (showBackground && _background) {
        _background->gameObject().SetActive(true);
    }
    // Arms the next button for one click. Without this, NextClicked ignores the press.
    if (showResultExplicit) {
        _nextOnce = true;
    }
    if (!infoText.empty()) {
        // Stored because the text is shown only when OnReady comes, after the caller's string may
        // have gone.
        _pendingInfo = infoText;
        OnReady.Subscribe({this, &GameOverNewRewardsWindow::ReadyForInfo});
    }
    gameObject().SetActive(true);
    // Publishes a menu window only if no other is live, so showing it never replaces one already
    // registered.
    if (_instanceWhenShown && !Instance()) {
        Instance(this);
    }
    OnShowed.Invoke();
    GameOverNewRewardsAnimation* animation = _rewardsAnimation.Get();
    if (playAnimations && animation) {
        animation->InitAnimation();
        // Guards against a double subscription when Show is called again before the first run
        // completes; otherwise the completion handler could run twice. Subscribing before
        // PlayAnimation also catches a run that completes immediately.
        if (!_waitingAnimation) {
            animation->OnCompleted.Subscribe({this, &GameOverNewRewardsWindow::AnimationCompleted});
            _waitingAnimation = true;
        }
        animation->PlayAnimation();
        return;
    }
    // Nothing is playing, so there is nothing to skip and the pop-up appears without its own
    // delay.
    if (_skipper) {
        _skipper->SetActive(false);
    }
    if (_rewardPopUp) {
        _rewardPopUp->FastShow();
    }
    OnReady.Invoke();
}

void GameOverNewRewardsWindow::AnimationCompleted() {
    if (_rewardsAnimation) {
        // Detached and unflagged before OnReady is raised, so a handler that calls Show again can
        // subscribe afresh.
        _rewardsAnimation->OnCompleted.Unsubscribe({this, &GameOverNewRewardsWindow::AnimationCompleted});
    }
    _waitingAnimation = false;
    if (_skipper) {
        _skipper->SetActive(false);
    }
    FlyGoldWon();
    if (_rewardPopUp) {
        _rewardPopUp->Show(0);
    }
    OnReady.Invoke();
}

void GameOverNewRewardsWindow::FlyGoldWon() {
    const GameOverNewRewardsAnimation* animation = _rewardsAnimation.Get();
    const auto& won = ResultsMenuHooks::Current().GoldWon;
    if (!animation || !animation->_coinsBannerContent || !won) {
        return;
    }
    // The doubled part counts only where the banner showed it added.
    const bool doubled = animation->BonusDelta() > 0 && !animation->BlockCoins();
    // With 40 coins and a bonus of 40 this gives 80. With the coins blocked, or a bonus of 0, it
    // stays 40.
    const int gold = animation->CoinDelta() + (doubled ? animation->BonusDelta() : 0);
    // A total of zero or less is not reported, so the hook receives only positive amounts.
    if (gold > 0) {
        won(animation->_coinsBannerContent->gameObject(), gold);
    }
}

void GameOverNewRewardsWindow::ReadyForButton() {
    // Removed first, so one Show brings the button in once. A later OnReady does nothing here
    // unless Show subscribes again.
    OnReady.Unsubscribe({this, &GameOverNewRewardsWindow::ReadyForButton});
    ShowNextButton();
}

void GameOverNewRewardsWindow::ReadyForInfo() {
    OnReady.Unsubscribe({this, &GameOverNewRewardsWindow::ReadyForInfo});
    ShowInfoText(_pendingInfo, false);
}

void GameOverNewRewardsWindow::NextClicked() {
    if (!_nextOnce) {
        return;
    }
    // Cleared before moving on, so a second click is ignored until a Show with showResultExplicit
    // arms it again.
    _nextOnce = false;
    GoNext();
}

void GameOverNewRewardsWindow::GoNext() {
    // Both are needed: the raw pointer makes the call, and the Ref shows that the object behind it
    // has not been destroyed.
    if (_resultWindow && _resultWindowObject) {
        _resultWindow->Show();
    }
}

void GameOverNewRewardsWindow::Hide() {
    if (_rewardsAnimation) {
        // The animation is stopped while the object is still active. Listeners of OnHided then
        // find the window already inactive.
        _rewardsAnimation->StopAllAnimation();
    }
    gameObject().SetActive(false);
    OnHided.Invoke();
}

void GameOverNewRewardsWindow::ReplayIdleAnimations() {
    if (_rewardsAnimation) {
        _rewardsAnimation->ReplayIdleAnimations();
    }
}

// Returns null when there is no canvas, so callers must test the tween before chaining or waiting
// on it.
std::shared_ptr<Engine::Tween> GameOverNewRewardsWindow::HideTeleportText() {
    return _teleportingToBackCanvas ? Engine::Tweens::FadeTo(*_teleportingToBackCanvas, 0, 0.2F) : nullptr;
}

std::shared_ptr<Engine::Tween> GameOverNewRewardsWindow::ShowTeleportText() {
    if (_rewardsAnimation) {
        _rewardsAnimation->PlayShowTeleportAnimation();
    }
    return _teleportingToBackCanvas ? Engine::Tweens::FadeTo(*_teleportingToBackCanvas, 1, 0.2F) : nullptr;
}

void GameOverNewRewardsWindow::ShowNextButton() {
    if (_rewardsAnimation) {
        _rewardsAnimation->PlayButtonAnimation();
    }
    // OnButtonShown is raised even when there is no animation, so listeners are not left waiting.
    OnButtonShown.Invoke();
}

void GameOverNewRewardsWindow::SpinTeleportIcon() {
    if (_rewardsAnimation) {
        _rewardsAnimation->PlayTeleportSpin();
    }
}

void GameOverNewRewardsWindow::ShowInfoText(const std::string& text, bool showIcon) {
    if (Engine::Text* info = _infoText.Get()) {
        // The icon is a sprite tag put in front of the text, so it appears only if the label
        // interprets such tags.
        info->setText(showIcon ? "<sprite=0> " + text : text);
        info->gameObject().SetActive(true);
    }
    if (_rewardsAnimation) {
        _rewardsAnimation->PlayShowInfo();
    }
}

void GameOverNewRewardsWindow::SetBackground(std::shared_ptr<Engine::Sprite> picture) {
    if (_background) {
        _background->setSprite(std::move(picture));
    }
}

} // namespace VT
