#pragma once

// The rewards screen of a match: place, coins, keys, amulets, rating and league progress, animated by its
// rewards animation; filled in the match from the local avatar, or in the menu from a match report.

#include "core/observables/ObservableField.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/perworld/PerWorld.h"
#include "engine/reflect/HandlerList.h"
#include "match/results/gameover/IGameOverWindow.h"
#include "match/session/MatchResultDataModel.h"

#include <memory>
#include <string>

namespace Engine {
class Button;
class CanvasGroup;
class Image;
class Sprite;
class Text;
class Tween;
} // namespace Engine

namespace VT {

class GameOverNewRewardsAnimation;
class PlayerResultDataView;
class RewardAnimationController;

class GameOverNewRewardsWindow : public Engine::MonoBehaviour, public IGameOverWindow {
public:
    using InstanceField = Nimbra::ObservableField<GameOverNewRewardsWindow, GameOverNewRewardsWindow*>;

    // The live window of this world; none while there is none.
    static GameOverNewRewardsWindow* Instance();
    static void Instance(GameOverNewRewardsWindow* window);
    static InstanceField& InstanceObservation();

    Engine::Ref<Engine::Image> _background;
    Engine::Ref<Engine::CanvasGroup> _teleportingToBackCanvas;
    Engine::Ref<Engine::CanvasGroup> _nextButton;
    Engine::Ref<Engine::Button> _nextButtonControl;
    Engine::Ref<Engine::Text> _nextButtonText;
    Engine::Ref<Engine::GameObject> _skipper;
    Engine::Ref<Engine::Text> _infoText;
    Engine::Ref<GameOverNewRewardsAnimation> _rewardsAnimation;
    Engine::Ref<PlayerResultDataView> _playerResultDataView;
    // The reward pop-up: it comes in as the window is ready (at once when nothing plays).
    Engine::Ref<RewardAnimationController> _rewardPopUp;
    // A window made in the menu becomes Instance only when it is shown: the menu's queue waits while a
    // rewards window is live, and it is the queue that shows this one.
    bool _instanceWhenShown = false;

    Engine::Event<void()> OnShowed;
    Engine::Event<void()> OnReady;
    Engine::Event<void()> OnHided;
    Engine::Event<void()> OnButtonShown;

    // In the match: from the local avatar and the battle rewards.
    void Init(std::shared_ptr<PlayerResultDataModel> playerResultData, IGameOverWindow* resultWindow);
    // From a match report.
    void Init(std::shared_ptr<PlayerResultDataModel> playerResultData, int gameModeType, int coinDelta, int bonusDelta,
              int doublersLeft, bool blockCoins, IGameOverWindow* resultWindow, int topRank);
    void Init(int place, int gameModeType, int ratingDelta, int amuletCount, int coinDelta, int bonusDelta,
              int doublersLeft, bool blockCoins, IGameOverWindow* resultWindow);
    void Show(bool playAnimations, bool showBackground, bool showButtonOnReady, bool showResultExplicit,
              const std::string& infoText);
    void ReplayIdleAnimations();
    std::shared_ptr<Engine::Tween> HideTeleportText();
    std::shared_ptr<Engine::Tween> ShowTeleportText();
    void ShowNextButton();
    void SpinTeleportIcon();
    void ShowInfoText(const std::string& text, bool showIcon);
    void SetBackground(std::shared_ptr<Engine::Sprite> picture);
    // The next button's click.
    void NextClicked();
    IGameOverWindow* ResultWindow() const { return _resultWindow; }

    void AddOnShowed(Handler handler) override { OnShowed.Subscribe(std::move(handler)); }
    void RemoveOnShowed(const Handler& handler) override { OnShowed.Unsubscribe(handler); }
    void AddOnHided(Handler handler) override { OnHided.Subscribe(std::move(handler)); }
    void RemoveOnHided(const Handler& handler) override { OnHided.Unsubscribe(handler); }
    void Show() override { Show(true, false, false, false, ""); }
    void Hide() override;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void ReadyForButton();
    void ReadyForInfo();
    void AnimationCompleted();
    void FlyGoldWon();
    void GoNext();
    static void StoreInstance(GameOverNewRewardsWindow* window);
    static GameOverNewRewardsWindow* PeekInstance();

    // The results window, held through the contract; cleared when that window is destroyed first.
    IGameOverWindow* _resultWindow = nullptr;
    Engine::Ref<Engine::Object> _resultWindowObject;
    bool _nextOnce = false;
    bool _waitingAnimation = false;
    std::string _pendingInfo;

    struct InstanceSlot {
        Engine::Ref<GameOverNewRewardsWindow> Window;
        std::unique_ptr<InstanceField> Field;
    };
    static inline Engine::PerWorld<InstanceSlot> _internalInstance;
};

} // namespace VT
