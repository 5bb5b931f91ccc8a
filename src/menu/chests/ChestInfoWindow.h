#pragma once

// The chest information window: a slot chest's picture, rewards and unlock time, with one button: start
// unlocking (only one chest unlocks at a time) or open now for gems. A chest that becomes unlocked while
// it is shown goes on to the chest opening window.

#include "core/observables/ObservableValue.h"
#include "core/util/DateTime.h"
#include "data/profile/ChestData.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/perworld/PerWorld.h"
#include "engine/reflect/HandlerList.h"
#include "engine/tasks/Task.h"
#include "menu/chests/ChestSlots.h"
#include "menu/shell/RegisteringPanelController.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace Engine {
class Button;
class GameObject;
class Image;
class Text;
} // namespace Engine

namespace VT {
class DialogWindow;
class Matchmaking;
enum class MatchmakingState : std::int32_t;
class IPlayerClientDataAdapter;
class IServerTimeInformer;
namespace DataContainers {
class ChestServerData;
}
namespace Shop {
class ILowCurrencyPresenter;
}
namespace MainMenu {
class ITutorialSystemAccess;
}
namespace Shell {
class IWindowAnimator;
}
} // namespace VT

namespace VT::MainMenu::Lootbox {

class IExactLootboxRewardsPresenter;

// The sounds the information window's scene plays on its hooks: a chest shown while it unlocks, and one opened
// before its time.
namespace ChestInfoSounds {
constexpr const char* Researching = "tome_researching";
constexpr const char* ResearchBoost = "tome_research_boost";
} // namespace ChestInfoSounds

class ChestHarvestButtons : public Engine::MonoBehaviour {
public:
    Engine::Ref<Engine::Button> _acquireButton;
    Engine::Ref<Engine::Button> _unlockButton;
    Engine::Event<void()> OnAcquirePressed;
    Engine::Event<void()> OnUnlockPressed;

    void interactable(bool value);
    void ShowAcquireButton() { Show(true, false); }
    void ShowUnlockButton() { Show(false, true); }
    void HideAllButtons() { Show(false, false); }
    // Drops a start-unlock press still waiting for the connection.
    void ResetButtons();
    // Bound to the buttons.
    void AcquireClicked();
    void UnlockClicked() { OnUnlockPressed.Invoke(); }

private:
    void Show(bool acquire, bool unlock);
    Engine::Task<> WaitConnectionThenAcquire();

    Engine::TaskHandle _acquireWait;
};

// The gold a chest may hold at its level: "{0} - {1}" round the level's amount, or the amount alone when
// the deviation is the whole amount.
std::string SoftCurrencyRangeText(const DataContainers::ChestServerData& record, std::int32_t level,
                                  const std::string& rangeFormat, const std::string& amountFormat);

class ChestInfoWindow : public Engine::MonoBehaviour,
                        public ILootboxInfoWindowPresenter,
                        public IChestInfoWindow,
                        public Shell::IRegisteringWindow {
public:
    static ChestInfoWindow* Instance() { return _instance->Get(); }
    // The chest kinds of the tutorial, for which the notification prompt is never shown.
    static constexpr const char* TutorialChests[] = {"400014", "400015"};

    Engine::Ref<Engine::GameObject> _content;
    Engine::Ref<ChestHarvestButtons> _buttons;
    Engine::Ref<Engine::GameObject> _loading;
    Engine::Ref<Engine::Image> _chestImage;
    Engine::Ref<Engine::Text> _chestTitle;
    Engine::Ref<Engine::Text> _chestLeague;
    Engine::Ref<Engine::Text> _textInfo;
    Engine::Ref<Engine::Text> _softCurrencyAmountRangeLabel;
    Engine::Ref<Engine::Text> _unlockButtonCostText;
    Engine::Ref<Engine::Text> _unlockButtonText;
    Engine::Ref<Engine::Text> _unlockButtonFreeText;
    std::string _softCurrencyAmountRangeFormat = "{0} - {1}";
    std::string _softCurrencyAmountFormat = "{0}";
    std::string _unlockButtonCostTextFormat = "{0}";
    std::string _unlockingTextInfoFormat;
    std::string _notAcquiredTextInfoFormat;
    std::string _anotherTomeIsOpeningTextInfoFormat;
    Engine::Event<void()> _onTomeResearchStartEvent;
    Engine::Event<void()> _onTomeResearchBoostStartEvent;
    Engine::Event<void()> _onTomeResearchingEvent;
    // Raised where the menu's pointer would point at the window's button.
    Engine::Event<void()> _onShowPointer;
    // Raised by every hide, so that what points into the window stops with it.
    Engine::Event<void()> _onHidden;
    bool CanHideWindow = true;

    // lowCurrency may be absent (a menu without the store): the toast still shows.
    void Construct(ILootboxManagerModel& manager, IServerTimeInformer& serverTime, IPlayerClientDataAdapter& profile,
                   IExactLootboxRewardsPresenter* exactRewards, Shop::ILowCurrencyPresenter* lowCurrency,
                   ITutorialSystemAccess* tutorial);

    void OpenWindow(ChestPtr chest) override;
    void ShowPointer() override { _onShowPointer.Invoke(); }
    bool CanBeHided() const override { return true; }
    void HideWindow() override { HideWindow(true, false); }
    // Asks once per call for permission to send notifications, unless the player said yes already.
    void CheckNotification();
    // Closes the permission prompt when the player is being put into a match.
    void MatchmakingPlacing();

    bool IsOpen() const { return _isInitialized; }
    const ChestPtr& Chest() const { return _chestObservation.Value(); }
    DialogWindow* NotificationPrompt() const { return _tomeNotifiedWindow.Get(); }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void ChestChanged(ChestPtr oldChest, ChestPtr newChest);
    void FillView(const Models::ChestModel& chest);
    void StateChanged(DataContainers::ChestState oldState, DataContainers::ChestState newState);
    Engine::Task<> NotAcquiredView();
    void RestartCountdown();
    Engine::Task<> Countdown();
    void ShowCost(TimeSpan remaining);
    void UnlockCompleted();
    void AcquirePressed();
    void UnlockPressed();
    void NotEnoughGems(std::int32_t missing);
    void LootboxAcquired(ChestPtr chest);
    void ServerTimeUpdated();
    void HideWindow(bool clearChest, bool forced);
    void SetLoading(bool on);
    Shell::IWindowAnimator* Animator() const;
    void StopTasks();
    void MatchmakingStateChanged(VT::Matchmaking* matchmaking, MatchmakingState oldState, MatchmakingState newState);

    static inline Engine::PerWorld<Engine::Ref<ChestInfoWindow>> _instance;
    ObservableValue<ChestPtr> _chestObservation{nullptr};
    std::shared_ptr<DataContainers::ChestServerData> _chestServerData;
    bool _isInitialized = false;
    Shell::IWindowAnimator* _animator = nullptr;
    Engine::Ref<Engine::Object> _animatorObject;
    ITutorialSystemAccess* _tutorial = nullptr;
    Engine::Ref<Engine::Object> _tutorialObject;
    ILootboxManagerModel* _lootboxManagerModel = nullptr;
    IServerTimeInformer* _serverTimeInformer = nullptr;
    IPlayerClientDataAdapter* _profile = nullptr;
    IExactLootboxRewardsPresenter* _exactRewards = nullptr;
    Shop::ILowCurrencyPresenter* _lowCurrency = nullptr;
    Engine::TaskHandle _countdown;
    Engine::TaskHandle _notAcquired;
    Engine::Ref<DialogWindow> _tomeNotifiedWindow;
    Engine::Ref<VT::Matchmaking> _matchmaking;
    ChestPtr _stateChest;
    Held _managerHeld;
    Held _clockHeld;
};

} // namespace VT::MainMenu::Lootbox
