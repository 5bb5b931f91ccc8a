/*
 * Carries out on screen and in sound what the play area's presenters ask for, and binds those
 * views for injection. Clicks leave a view through its events; answers come back as calls such as
 * SetViewState or ShowWindow, so the choice of what happens next is made elsewhere. Scene parts
 * are held as references or looked up as singletons and tested before use, so a missing part
 * leaves out its own effect and not the rest. The longest path is the pop-up's: a tapped mode
 * button plays its animation, the animation's end raises an event, and the window's closing raises
 * another once the window is hidden.
 */
#include "menu/shell/play/PlayViews.h"

#include "app/Squad.h"
#include "app/audio/UISound.h"
#include "core/util/TextFormat.h"
#include "data/localization/Localization.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/di/DiContainer.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "menu/league/play/GameModePopup.h"
#include "menu/league/play/MatchmakingSystem.h"
#include "menu/shell/BadConnectionWindow.h"
#include "menu/shell/BaseTweenAnimations.h"
#include "menu/shell/DialogWindowSystem.h"
#include "menu/shell/IWindowAnimator.h"
#include "menu/shell/MenuNotificationSystem.h"
#include "menu/shell/WarningWindow.h"

#include <cctype>
#include <vector>

namespace VT::MainMenu {

// Invokes all five events on every call, one with true and the others with false, so no group of
// controls keeps what an earlier state gave it. The order is fixed: going from CanCancel to
// CanSearch, the play controls are switched on before the cancel controls go off.
void PlayButtonView::SetViewState(PlayButtonState state) {
    _onCanReadyState.Invoke(state == PlayButtonState::CanReady);
    _onCanUnreadyState.Invoke(state == PlayButtonState::CanUnready);
    _onCanPlayState.Invoke(state == PlayButtonState::CanSearch);
    _onCanCancelState.Invoke(state == PlayButtonState::CanCancel);
    _onMatchFoundState.Invoke(state == PlayButtonState::MatchFound);
}

// The shine is optional, and without one the call does nothing. The pointer is a plain one, so
// whoever sets it must keep the animation alive for as long as this view may be called.
void PlayButtonView::PlayShiningAnimation(bool value) {
    if (!_shiningAnimation) {
        return;
    }
    if (value) {
        _shiningAnimation->Play();
    } else {
        _shiningAnimation->Stop();
    }
}

// Copies the format and swaps each placeholder for its value: "{0:D}:{1:D2}" with 2 and 5 gives
// "2:05". A placeholder whose index is no number or lies beyond the values is copied with its
// braces, so it stays visible in the text.
std::string FormatWholeNumbers(const std::string& format, std::initializer_list<std::int64_t> values) {
    const std::vector<std::int64_t> args(values);
    std::string out;
    for (std::size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        if (c != '{') {
            out += c;
            continue;
        }
        // An opening brace that is never closed ends the parsing: the rest of the format is copied
        // as plain text.
        const std::size_t end = format.find('}', i);
        if (end == std::string::npos) {
            out += format.substr(i);
            break;
        }
        // For "{1:D2}" the spec is "1:D2", the index "1" and the width "D2". Without a colon, find
        // gives npos and substr(0, npos) takes the whole spec as the index.
        const std::string spec = format.substr(i + 1, end - i - 1);
        const std::size_t colon = spec.find(':');
        const std::string index = spec.substr(0, colon);
        std::size_t digits = 0;
        if (colon != std::string::npos) {
            const std::string width = spec.substr(colon + 1);
            // A bare "D" has no digits after it and leaves the minimum at 0, which means no
            // padding.
            if (width.size() > 1 && (width[0] == 'D' || width[0] == 'd')) {
                digits = static_cast<std::size_t>(std::stoul(width.substr(1)));
            }
        }
        std::size_t slot = 0;
        // std::stoul throws both for text that is no number and for one too large; either way the
        // placeholder is kept as written.
        try {
            slot = std::stoul(index);
        } catch (const std::exception&) {
            out += format.substr(i, end - i + 1);
            i = end;
            continue;
        }
        if (slot >= args.size()) {
            out += format.substr(i, end - i + 1);
        } else {
            // The sign is taken off before the padding and put back after it, so the zeros land
            // between sign and digits: -5 with D2 becomes "-05".
            std::string number = std::to_string(args[slot] < 0 ? -args[slot] : args[slot]);
            if (number.size() < digits) {
                number.insert(0, digits - number.size(), '0');
            }
            out += (args[slot] < 0 ? "-" : "") + number;
        }
        // Moves to the closing brace; the loop's own increment then steps past it.
        i = end;
    }
    return out;
}

// 125 seconds give 2 and 5, shown as "2:05" in the default format. The minutes wrap at 60, so 3725
// seconds give the same text.
void SearchTimerView::SetTimeText(std::int64_t seconds) {
    if (Engine::Text* text = _timerText.Get()) {
        text->setText(FormatWholeNumbers(_timerFormat, {seconds / 60 % 60, seconds % 60}));
    }
}

// The tween is built on the first call and kept; later searches restart the same one.
void SearchTimerView::PlayLoadingAnimation() {
    Engine::Transform* marker = _loadingTransform.Get();
    if (!marker) {
        return;
    }
    if (!_rotateTweener) {
        // A turn of -360 degrees ends in the orientation it began with, so with an even speed the
        // jump back at each restart cannot be seen.
        _rotateTweener = Engine::Tweens::LocalRotateTo(*marker, {0.0F, 0.0F, -360.0F}, _rotateSpeed,
                                                       Engine::RotateMode::FastBeyond360);
        _rotateTweener->SetEase(Engine::Ease::Linear);
        _rotateTweener->SetLoops(-1, Engine::LoopType::Restart);
        // Keeps the tween usable after a stop, since the member is restarted and not built anew.
        _rotateTweener->SetAutoKill(false);
        _rotateTweener->Pause();
    }
    _rotateTweener->Restart(true);
}

// Pauses without destroying, so the marker stays at its present angle until the next
// PlayLoadingAnimation takes it back to the start.
void SearchTimerView::StopLoadingAnimation() {
    if (_rotateTweener) {
        _rotateTweener->Pause();
    }
}

// The tween loops without end and would never finish by itself, so it is ended here together with
// the view whose marker it turns.
void SearchTimerView::OnDestroy() {
    if (_rotateTweener) {
        _rotateTweener->Kill(false);
        _rotateTweener.reset();
    }
}

// Must have run before PlayMatchFoundState, which stays silent while this reference is empty.
void MatchmakingSoundView::Awake() {
    _uiSoundPlayer = gameObject().GetComponent<UISoundPlayer>();
}

// The hook may be left unset, as it is in a default PlayScreenHooks; calling an empty
// std::function would throw, hence the test.
void MatchmakingSoundView::PlaySearchSound() {
    if (SearchMatchLoopVolume) {
        SearchMatchLoopVolume(1.0F);
    }
}

// Silences the loop by its volume alone; nothing is stopped, and PlaySearchSound brings it back by
// setting 1.
void MatchmakingSoundView::StopSearchingSound() {
    if (SearchMatchLoopVolume) {
        SearchMatchLoopVolume(0.0F);
    }
}

void MatchmakingSoundView::PlayMatchFoundState() {
    // No sound chosen, none played.
    UISoundPlayer* player = _uiSoundPlayer.Get();
    if (player && !_matchFoundSoundId.empty()) {
        player->Play(_matchFoundSoundId);
    }
}

void LoopSoundDisablerView::Awake() {
    _uISoundPlayer = gameObject().GetComponent<UISoundPlayer>();
}

void LoopSoundDisablerView::StopLoopSound(const std::string& key) {
    if (UISoundPlayer* player = _uISoundPlayer.Get()) {
        player->StopLoop(key);
    }
}

void LatencyCheckerView::ShowConnectionErrorMessage() {
    Shell::DialogWindowSystem* dialogs = Shell::DialogWindowSystem::Current();
    if (!dialogs) {
        return;
    }
    dialogs->Builder()
        .SetType("ConnectBlock")
        .SetCaption(Localization::GetText("ID_TECHWIN_TXT_CONNECT_BLOCK_TITLE"))
        .SetContent(Localization::GetText("ID_TECHWIN_TXT_CONNECT_BLOCK_INFO"))
        .SetButton(Localization::GetText("ID_TECHWIN_BTN_CONNECT_BLOCK_TITLE"), DialogWindowButtonType::Green, nullptr,
                   true)
        .Show();
}

void SearchStopCheckerView::ShowSearchStoppedMessage() {
    if (Shell::WarningWindow* warnings = Shell::WarningWindow::Instance()) {
        warnings->ShowWarning({0.0F, 0.0F, 0.0F}, "<sprite=0> " + Localization::GetText("UI_POPUP_SEARCHCANCELED"),
                              Shell::WarningWindow::WarningType::MESSAGE, "SearchCanceled",
                              Shell::WarningWindow::WarningIcon::NONE);
    }
}

// The animator is known only by its interface, so the object's components are tried one by one and
// the first that implements it is taken. Null is a valid answer: ShowWindow and HideWindow then
// work without animation.
Shell::IWindowAnimator* GameModePopupView::WindowAnimator() const {
    for (Engine::Component* component : gameObject().GetComponents<Engine::Component>()) {
        if (auto* animator = dynamic_cast<Shell::IWindowAnimator*>(component)) {
            return animator;
        }
    }
    return nullptr;
}

// The object is activated first, so the picture is taken and the animation started on an active
// window.
void GameModePopupView::ShowWindow() {
    gameObject().SetActive(true);
    TakeBackground();
    if (Shell::IWindowAnimator* animator = WindowAnimator()) {
        animator->ShowWindow();
    }
}

void GameModePopupView::TakeBackground() {
    Shell::TakeTexture* take = _background.Get();
    const Shell::BlurImageGenerator* generator = Shell::BlurImageGenerator::Instance();
    const Shell::RegisteringPanelController* registry = Shell::RegisteringPanelController::Instance();
    // An empty list is turned away because the layer is the number of open windows less one: one
    // window gives layer 0, two give 1, and none would give -1.
    if (!take || !generator || !generator->Initialized || !registry || registry->OpenedWindowsList().empty()) {
        return;
    }
    // Its stacking layer: the windows open under it, each of which has its own picture.
    take->GetTexture(static_cast<int>(registry->OpenedWindowsList().size()) - 1);
    Shell::BlurChanging* blur = _backgroundBlur.Get();
    if (!blur) {
        return;
    }
    // If the pop-up is opened again within the 0.2 s of the last rise, the old tween would go on
    // writing the same coefficient as the new one.
    if (_backgroundBlurRise) {
        _backgroundBlurRise->Kill();
    }
    blur->_blurCoeff = 0.0F;
    // The tween may outlast the blur component, so its callbacks hold a reference and look it up
    // each time: once it is gone, the getter answers 0 and the setter does nothing.
    const Engine::Ref<Shell::BlurChanging> target(blur);
    _backgroundBlurRise = Engine::Tweens::To(
        [target] {
            const Shell::BlurChanging* live = target.Get();
            return live ? live->_blurCoeff : 0.0F;
        },
        [target](float value) {
            if (Shell::BlurChanging* live = target.Get()) {
                live->_blurCoeff = value;
            }
        },
        BackgroundBlur, BackgroundBlurRise);
}

// Without an animator the window hides at once and reports it has closed.
void GameModePopupView::HideWindow() {
    // With an animator this returns without raising the closed event, so callers must wait for
    // OnClosed and not take the return as the end of the closing.
    if (Shell::IWindowAnimator* animator = WindowAnimator()) {
        animator->HideWindow();
        return;
    }
    // Deactivated before the report, so listeners of OnClosed already find the window hidden.
    gameObject().SetActive(false);
    HandleClose();
}

// Moves the highlight between the two marked modes: from duel to team battle, the team group's
// alpha becomes 1 and the duel's 0. If either mode has no mark, both groups stay as they are. The
// two modes must differ, because the previous one's group is cleared last.
void GameModePopupView::PlayModeChange(std::int32_t newGameMode, std::int32_t previousGameMode) {
    // Training has no mark of its own.
    const std::map<std::int32_t, Engine::Ref<Engine::CanvasGroup>> marks = {{GameModes::Duel, _duelButtonCanvas},
                                                                            {GameModes::TeamBattle, _teamButtonCanvas}};
    const auto next = marks.find(newGameMode);
    const auto previous = marks.find(previousGameMode);
    if (next == marks.end() || previous == marks.end()) {
        return;
    }
    if (Engine::CanvasGroup* group = next->second.Get()) {
        group->setAlpha(1.0F);
    }
    if (Engine::CanvasGroup* group = previous->second.Get()) {
        group->setAlpha(0.0F);
    }
}

void GameModePopupView::ShowNotUnlockedMessage(std::int32_t rating) {
    Shell::WarningWindow* warnings = Shell::WarningWindow::Instance();
    if (!warnings) {
        return;
    }
    const std::string format = Localization::GetText("UI_BATTLE_TEAM_TXT_LOCKED");
    // A rating of 300 becomes "300<sprite=0>" before it goes into the translated text. If that
    // text cannot be filled in, it is shown unfilled.
    const std::string value = std::to_string(rating) + "<sprite=0>";
    warnings->ShowWarning({0.0F, 0.0F, 0.0F}, TryFormatValues(format, value).value_or(format),
                          Shell::WarningWindow::WarningType::MESSAGE, "GameModePopupView",
                          Shell::WarningWindow::WarningIcon::RATING);
}

void GameModePopupView::SetActiveTeamBattleContent(bool teamBattleUnlocked) {
    _teamBattleUnlockedContent.Invoke(teamBattleUnlocked);
    _teamBattleLockedContent.Invoke(!teamBattleUnlocked);
}

// Sound and animation are independent: either one missing leaves the other to play.
void GameModePopupView::PlayTeamBattleUnlockedAnimation() {
    if (UISound* sound = UISound::Instance()) {
        sound->PlayOneShot("ui_unlock_team_battle");
    }
    if (Engine::Animator* animator = _teamBattleUnlockedAnimator.Get()) {
        animator->SetTrigger("Start");
    }
}

// RemoveNotification must use the same key and type as this, or the badge added here would not be
// the one taken away.
void GameModePopupView::AddNotification() {
    if (Shell::IMenuNotificationSystem* badges = Shell::MenuNotificationSystem::Instance()) {
        badges->Add(Shell::MenuNotificationKey::NEW_GAMEMODE, Shell::MenuNotificationType::Express, {}, true);
    }
}

void GameModePopupView::RemoveNotification() {
    if (Shell::IMenuNotificationSystem* badges = Shell::MenuNotificationSystem::Instance()) {
        badges->RemoveAll(Shell::MenuNotificationKey::NEW_GAMEMODE, Shell::MenuNotificationType::Express);
    }
}

void GameModePopupInstaller::InstallBindings() {
    Container().Bind<IGameModePopupModel>().To<GameModePopupModel>().FromComponentOnAsker();
    // The window hides its own object, so it is a child of the object whose model and presenter stay awake.
    Container().Bind<IGameModePopupView>().To<GameModePopupView>().FromComponentInChildren();
    // Bound only if the reference is already set when the bindings are installed, so the builder
    // has to fill it first.
    if (GameModePopupPresenter* presenter = _gameModePopupPresenter.Get()) {
        Container().Bind<IGameModePopupPresenter>().FromInstance(*presenter);
    }
}

void MatchmakingSystemInstaller::InstallBindings() {
    Engine::DiContainer& c = Container();
    c.Bind<ILatencyCheckerView>().FromComponentOnAsker();
    c.Bind<ILoopSoundDisablerView>().FromComponentOnAsker();
    c.Bind<ISearchStopCheckerView>().FromComponentOnAsker();
    c.Bind<IMatchmakingSoundPresenter>().FromComponentOnAsker();
    c.Bind<IMatchmakingSoundView>().FromComponentOnAsker();
    // Both given objects are bound as instances, so all askers share them, while the bindings
    // above are resolved on whichever object asks.
    if (LatencyChecker* checker = _latencyChecker.Get()) {
        c.Bind<ILatencyChecker>().FromInstance(*checker);
    }
    if (MatchmakingSystem* system = _matchmakingSystem.Get()) {
        c.Bind<IMatchmakingSystem>().FromInstance(*system);
    }
}

void PlayButtonInstaller::InstallBindings() {
    Engine::DiContainer& c = Container();
    c.Bind<IPlayButtonModel>().FromComponentOnAsker();
    c.Bind<IPlayButtonView>().FromComponentOnAsker();
    c.Bind<ISearchTimerView>().FromComponentOnAsker();
    c.Bind<IPlayBehaviour>().FromComponentsOnAsker();
    // The squad state the model reads, the live one whenever asked.
    c.Bind<ISquad>().To<SquadAccess>().AsSingle();
}

// Shrinks the button, overshoots and settles, 0.12 s in all; only then is OnModeButtonAnimated
// raised, so whatever waits for that event comes after the tap has been seen.
void GameModePopupView::PlayModeButtonAnimation(Engine::Transform& button) {
    _buttonTapSequnce = Engine::Tweens::NewSequence();
    _buttonTapSequnce->Append(Engine::Tweens::ScaleTo(button, {0.8F, 0.8F, 0.8F}, 0.05F));
    _buttonTapSequnce->Append(Engine::Tweens::ScaleTo(button, {1.1F, 1.1F, 1.1F}, 0.05F));
    _buttonTapSequnce->Append(Engine::Tweens::ScaleTo(button, {1.0F, 1.0F, 1.0F}, 0.02F));
    // Captures a reference and not the bare pointer: if the view is gone by the time the sequence
    // ends, nothing is raised.
    _buttonTapSequnce->OnComplete([self = Engine::Ref<GameModePopupView>(this)] {
        if (GameModePopupView* live = self.Get()) {
            live->_onModeButtonAnimated.Invoke();
        }
    });
}

} // namespace VT::MainMenu
