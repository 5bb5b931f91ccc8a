#pragma once

// The passive views of the main menu's play area: the play button, the search timer, the matchmaking
// sounds and messages, and the game-mode pop-up.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/di/MonoInstaller.h"
#include "menu/league/play/PlayInterfaces.h"
#include "menu/shell/BlurImageGenerator.h"
#include "menu/shell/RegisteringPanelController.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace Engine {
class Animator;
class CanvasGroup;
class Sequence;
class Text;
class Transform;
class Tweener;
} // namespace Engine

namespace VT {
class UISoundPlayer;
}

namespace VT::Shell {
class IShiningAnimationView;
class IWindowAnimator;
} // namespace VT::Shell

namespace VT::MainMenu {

class LatencyChecker;
class MatchmakingSystem;

class PlayButtonView : public Engine::MonoBehaviour, public IPlayButtonView {
public:
    // One per state; each state change switches its own controls on and the others' off.
    Engine::Event<void(bool)> _onCanReadyState;
    Engine::Event<void(bool)> _onCanUnreadyState;
    Engine::Event<void(bool)> _onCanPlayState;
    Engine::Event<void(bool)> _onCanCancelState;
    Engine::Event<void(bool)> _onMatchFoundState;
    Engine::Event<void()> _onBlockInput;
    Shell::IShiningAnimationView* _shiningAnimation = nullptr;

    Engine::Event<void()>& OnReadyButtonClicked() override { return _onReady; }
    Engine::Event<void()>& OnUnreadyButtonClicked() override { return _onUnready; }
    Engine::Event<void()>& OnPlayButtonClicked() override { return _onPlay; }
    Engine::Event<void()>& OnCancelButtonClicked() override { return _onCancel; }
    void SetViewState(PlayButtonState state) override;
    void BlockInput() override { _onBlockInput.Invoke(); }
    void PlayShiningAnimation(bool value) override;

    void HandleReadyButtonClick() { _onReady.Invoke(); }
    void HandleUnreadyButtonClick() { _onUnready.Invoke(); }
    void HandlePlayButtonClick() { _onPlay.Invoke(); }
    void HandleCancelButtonClick() { _onCancel.Invoke(); }

private:
    Engine::Event<void()> _onReady;
    Engine::Event<void()> _onUnready;
    Engine::Event<void()> _onPlay;
    Engine::Event<void()> _onCancel;
};

// "{n}", "{n:D}" and "{n:Dk}" (at least k digits) replaced by the whole numbers given.
std::string FormatWholeNumbers(const std::string& format, std::initializer_list<std::int64_t> values);

class SearchTimerView : public Engine::MonoBehaviour, public ISearchTimerView {
public:
    // Minutes and seconds of the elapsed time; an hour is not shown.
    std::string _timerFormat = "{0:D}:{1:D2}";
    // Seconds of one full turn of the marker.
    float _rotateSpeed = 1.0F;
    Engine::Ref<Engine::Text> _timerText;
    Engine::Ref<Engine::Transform> _loadingTransform;

    void SetTimeText(std::int64_t seconds) override;
    void PlayLoadingAnimation() override;
    void StopLoadingAnimation() override;
    const std::shared_ptr<Engine::Tweener>& RotateTweener() const { return _rotateTweener; }

protected:
    void OnDestroy() override;

private:
    std::shared_ptr<Engine::Tweener> _rotateTweener;
};

class MatchmakingSoundView : public Engine::MonoBehaviour, public IMatchmakingSoundView {
public:
    std::string _matchFoundSoundId;
    // The menu music's search loop volume; the platform's music system takes it.
    std::function<void(float volume)> SearchMatchLoopVolume;

    void PlaySearchSound() override;
    void PlayMatchFoundState() override;
    void StopSearchingSound() override;

protected:
    void Awake() override;

private:
    Engine::Ref<UISoundPlayer> _uiSoundPlayer;
};

class LoopSoundDisablerView : public Engine::MonoBehaviour, public ILoopSoundDisablerView {
public:
    void StopLoopSound(const std::string& key) override;

protected:
    void Awake() override;

private:
    Engine::Ref<UISoundPlayer> _uISoundPlayer;
};

// The connection-blocked dialog.
class LatencyCheckerView : public Engine::MonoBehaviour, public ILatencyCheckerView {
public:
    void ShowConnectionErrorMessage() override;
};

// The toast of a search the system stopped.
class SearchStopCheckerView : public Engine::MonoBehaviour, public ISearchStopCheckerView {
public:
    void ShowSearchStoppedMessage() override;
};

class GameModePopupView : public Engine::MonoBehaviour, public IGameModePopupView, public Shell::IRegisteringWindow {
public:
    Engine::Ref<Engine::CanvasGroup> _duelButtonCanvas;
    Engine::Ref<Engine::CanvasGroup> _teamButtonCanvas;
    Engine::Ref<Engine::Animator> _teamBattleUnlockedAnimator;
    Engine::Event<void(bool)> _teamBattleUnlockedContent;
    Engine::Event<void(bool)> _teamBattleLockedContent;
    // The picture of what lies behind the pop-up, and the blur over it that rises as it opens.
    Engine::Ref<Shell::TakeTexture> _background;
    Engine::Ref<Shell::BlurChanging> _backgroundBlur;
    static constexpr float BackgroundBlur = 1.0F;
    static constexpr float BackgroundBlurRise = 0.2F;

    Engine::Event<void(const std::string&)>& OnModeButtonClicked() override { return _onModeButtonClicked; }
    Engine::Event<void()>& OnModeButtonAnimated() override { return _onModeButtonAnimated; }
    Engine::Event<void()>& OnCloseButtonClicked() override { return _onCloseButtonClicked; }
    Engine::Event<void()>& OnClosed() override { return _onClosed; }
    void ShowWindow() override;
    // Also the registry's: the back key closes the pop-up.
    void HideWindow() override;
    bool CanBeHided() const override { return true; }
    void PlayModeChange(std::int32_t newGameMode, std::int32_t previousGameMode) override;
    void ShowNotUnlockedMessage(std::int32_t rating) override;
    void SetActiveTeamBattleContent(bool teamBattleUnlocked) override;
    void PlayTeamBattleUnlockedAnimation() override;
    void AddNotification() override;
    void RemoveNotification() override;

    void HandleModeButton(const std::string& name) { _onModeButtonClicked.Invoke(name); }
    void PlayModeButtonAnimation(Engine::Transform& button);
    void HandleCloseButton() { _onCloseButtonClicked.Invoke(); }
    // The window has finished hiding.
    void HandleClose() { _onClosed.Invoke(); }

private:
    // The window animator of the same object, if any.
    Shell::IWindowAnimator* WindowAnimator() const;
    void TakeBackground();

    std::shared_ptr<Engine::Sequence> _buttonTapSequnce;
    std::shared_ptr<Engine::Tweener> _backgroundBlurRise;
    Engine::Event<void(const std::string&)> _onModeButtonClicked;
    Engine::Event<void()> _onModeButtonAnimated;
    Engine::Event<void()> _onCloseButtonClicked;
    Engine::Event<void()> _onClosed;
};

class GameModePopupModel;
class GameModePopupPresenter;

// Hands the pop-up's presenter to the menu units that open it or follow its mode (the home screen's hub).
class GameModePopupInstaller : public Engine::MonoInstaller {
public:
    Engine::Ref<GameModePopupPresenter> _gameModePopupPresenter;
    void InstallBindings() override;
};

// The matchmaking unit's bindings: its views and sound presenter are the asker's siblings; the latency checker
// and the matchmaking facade are the two instances given.
class MatchmakingSystemInstaller : public Engine::MonoInstaller {
public:
    Engine::Ref<LatencyChecker> _latencyChecker;
    Engine::Ref<MatchmakingSystem> _matchmakingSystem;
    void InstallBindings() override;
};

// The play button unit's bindings: the model, the button's view, the search timer's view and every play
// behaviour, all the asker's siblings; the presenter takes the behaviours in their components' order.
class PlayButtonInstaller : public Engine::MonoInstaller {
public:
    void InstallBindings() override;
};

} // namespace VT::MainMenu
