#pragma once

// The windows' guided side for the menu tutorial: the collection scrolling by itself, single cards and deck
// slots locked and unlocked, the first deck filled and a hint for a player who lingers; the chest opening's
// word on an epic card; a full-screen tap catcher with a countdown.

#include "data/meta/LeagueServerData.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/TaskScheduler.h"
#include "engine/ui/EventSystem.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class CanvasGroup;
class GameObject;
class Graphic;
class Image;
class RectTransform;
class Text;
class Tween;
} // namespace Engine
namespace VT::MainMenuClasses::View::BaseItemClasses {
class CardsContainer;
}
namespace VT::MainMenu {
class CollectionsWindow;
class LeagueWindow;
} // namespace VT::MainMenu
namespace VT::MainMenu::Lootbox {
class BaseRewardItem;
class ChestHarvestWindow;
} // namespace VT::MainMenu::Lootbox
namespace VT::Shell {
class ICollectionsWindowPresenter;
}

namespace VT::MainMenu::Tutorial {

class ITutorialSystemPresenter;
class TutorialSystemPresenter;

class CollectionWindowTutorial : public Engine::MonoBehaviour {
public:
    static constexpr std::string_view StartCards[] = {"200005", "200010"};
    static constexpr float PrepareDelay = 0.3F;
    static constexpr float ScrollDelay = 0.75F;
    static constexpr float ScrollDuration = 2.5F;
    // How long a player may stay in the window before the hint to go on to battle.
    static constexpr float StayedDelay = 4.0F;

    Shell::ICollectionsWindowPresenter* _collectionsWindowPresenter = nullptr;
    ITutorialSystemPresenter* _tutorialSystem = nullptr;
    float _scrollToCardY = 0.0F;
    float _scrollToCardDuration = 0.5F;
    float _scrollToCardDelay = 0.0F;
    Engine::Ref<Engine::RectTransform> _collectionMainTransform;
    std::vector<Engine::Ref<MainMenuClasses::View::BaseItemClasses::CardsContainer>> _containers;
    std::vector<std::function<void()>> _onCollectionSrcollEnd;
    std::vector<std::function<void()>> _onStayedInCollectionWindow;

    void PrepareToScroll();
    void StartScroll();
    void ScrollToCard();
    void ScrollToCardImmediately();
    void SetCardsInteractable(bool value);
    void SetSlotsInteractable(bool value);
    void UnblockSlot(int slotIndex);
    void BlockSlot(int slotIndex);
    void BlockSetDefaultState();
    void UnblockCard(const std::string& cardId) { SetCardInteractable(cardId, true); }
    void BlockCard(const std::string& cardId) { SetCardInteractable(cardId, false); }
    // The stay-in-window hint: a new wait, the same after forgetting that the hint was given, no wait.
    void GoToBattleWindowDelay();
    void GoToBattleWindowDelayRestart();
    void GoToBattleWindowDelayStop();
    void OpenCollectionWindow();
    // Held back by the tutorial until its next step save.
    void FillStartCardSet();

    bool HintShowed() const { return _isHintShowed; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void SetCardInteractable(const std::string& cardId, bool value);
    Engine::Task<> PrepareLater();
    Engine::Task<> WhenInitialized();
    Engine::Task<> StayedWait();
    void HintShown();
    void KillScroll();

    Engine::Ref<CollectionsWindow> _collectionWindow;
    bool _isHintShowed = false;
    std::optional<Engine::TaskHandle> _stayedWait;
    std::shared_ptr<Engine::Tween> _scroll;
};

// On the chest opening window: an epic card from one of the two tutorial chests has the guide speak about it.
class ChestHarvestWindowTutorial : public Engine::MonoBehaviour {
public:
    static constexpr std::string_view TutorialTomes[] = {"400014", "400015"};
    static constexpr float HelperDelay = 2.0F;
    static constexpr std::string_view EpicCardAction = "SetText_EpicCard";

    ITutorialSystemPresenter* _tutorialSystem = nullptr;
    std::vector<std::function<void()>> _blockEpicCardActions;
    std::vector<std::function<void()>> _tutorialIsActive;

    void ActivateRewardListener(bool active);
    void ShowHelper();
    void HideHelper();
    void RewardShowedHandler(const std::string& tomeId, Lootbox::BaseRewardItem& baseRewardItem);

protected:
    void OnDestroy() override;

private:
    Lootbox::ChestHarvestWindow* Window();
    Engine::Task<> ShowHelperLater();

    Engine::Ref<Lootbox::ChestHarvestWindow> _chestHarvestWindow;
    bool _listening = false;
};

// On the league window, with the tutorial's league: while the tutorial runs, the window opens hard on that
// league, its input held until the scroll there has ended or the window closes.
class LeagueWindowTutorial : public Engine::MonoBehaviour {
public:
    DataContainers::LeagueBalance _tutorialLeagueBalance;

    LeagueWindow* Window() const { return _leagueWindow.Get(); }
    // The window's focus: an opening while the tutorial runs is made hard, a closing releases it.
    void WindowFocused(bool opened);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Release();

    Engine::Ref<LeagueWindow> _leagueWindow;
};

// Makes the player wait out a countdown, then takes one tap anywhere: idle and inactive, counting, awaiting
// the tap, and idle again.
class TapCheckerView : public Engine::MonoBehaviour, public Engine::IPointerDownHandler {
public:
    static constexpr float CountdownScaleDuration = 0.1F;
    static constexpr float PromptFadeDuration = 1.0F;
    static constexpr float PromptSettledAlpha = 0.9F;

    Engine::Ref<Engine::CanvasGroup> _tapToContinueGroup;
    Engine::Ref<Engine::Text> _timerText;
    Engine::Ref<Engine::RectTransform> _timerTransform;
    Engine::Ref<Engine::Image> _progressImage;
    std::vector<std::function<void()>> _onPointerDownEvent;

    void Activate(float delay);
    void OnPointerDown(Engine::PointerEventData& eventData) override;

    bool WaitingTap() const { return _isWaitingTap; }

protected:
    void Start() override;
    void FixedUpdate() override;

private:
    void CountdownEnded();

    bool _isWaitingTap = false;
    float _delay = 0.0F;
    std::int32_t _time = 0;
    Engine::Ref<Engine::Graphic> _graphic;
    // An activation before the first frame keeps its graphic catching.
    bool _activated = false;
};

// The content's anchored height that puts the card's middle at the middle of the window's view, within the
// scroll's reach; the current height when the card or the scroll is not there.
float ScrollToCardY(CollectionsWindow& window, std::string_view cardId);

// Puts the tutorial on the collection window under the menu canvas, with the action ids the steps call.
void AddCollectionWindowTutorial(Engine::GameObject& menuCanvas, TutorialSystemPresenter& presenter);
// The chest opening window's, not listening yet.
ChestHarvestWindowTutorial* AddChestHarvestWindowTutorial(Engine::GameObject& menuCanvas,
                                                          ITutorialSystemPresenter& presenter);
void AddLeagueWindowTutorial(Engine::GameObject& menuCanvas);

} // namespace VT::MainMenu::Tutorial
