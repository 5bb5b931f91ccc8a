/*
 * Declares the model, view and presenter of the panel, and the presenter that flies amulets to it.
 * Data goes up from the profile through the model's events to the presenter, which calls the view;
 * presses travel back as view events. The objects given to each Construct are borrowed, not owned.
 */
#pragma once

// The amulet chest panel: kill chests unlock one after another on the server clock, and a ready one opens
// once the amulets collected in matches reach the need count, which opening spends. The panel keeps two
// kill chests requested and shows the next one's countdown, the amulet bar and one of five looks.

#include "core/util/DateTime.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/reflect/HandlerList.h"
#include "engine/tasks/Task.h"
#include "menu/chests/ChestSlots.h"
#include "menu/chests/KeyFlyAnimation.h"
#include "menu/shell/home/MenuUnits.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace Engine {
class GameObject;
class Image;
class Text;
class Transform;
} // namespace Engine

namespace VT {
class Profile;
class ProfileModel;
class IPlayerClientDataAdapter;
class IRegistryDataAdapter;
class IServerTimeInformer;
class ITimerPresenter;
class IRemainTimePresenter;
} // namespace VT

namespace VT::MainMenu::Lootbox {

class ILootboxUnlocker;

// Follows the kill chests and amulets of the current profile and knows nothing of the view. It
// changes the profile only by requests through the adapter, so results come back later through the
// list's own events.
class AmuletLootboxPanelModel : public Engine::MonoBehaviour {
public:
    // The kill chests kept requested.
    static constexpr std::int32_t RequestedChests = 2;

    // Also raised when a first chest arrives in an empty panel, so read it as a change of the
    // offered chest.
    Engine::Event<void()> OnLootboxRemoved;
    // Carries the number of chests in the Unlocked state, counted after the unlocker has finished.
    Engine::Event<void(std::int32_t)> OnUnlockedLootboxCountChanged;
    Engine::Event<void()> OnAmuletLootboxHarvested;
    // Carries the signed change, not the new total.
    Engine::Event<void(std::int32_t)> OnAmuletAdded;
    // The current profile was replaced; the model follows the new one.
    Engine::Event<void()> OnProfileReplaced;

    void Construct(IPlayerClientDataAdapter& profile, IRegistryDataAdapter& registry, IServerTimeInformer& serverTime,
                   ILootboxUnlocker& unlocker);
    // Null while the list is empty; HarvestPressed reads it only after LootboxIsReady has ruled
    // that out.
    const ChestPtr& GetActualLootbox() const { return _actualChestModel; }
    // With no unlocking kill chest, nothing is called.
    void GetDurationForUnlock(std::function<void(TimeSpan)> onResult);
    bool LootboxIsReady() const;
    // True from exactly the need count upwards.
    bool IsEnoughAmulet();
    void UpdateUnlockedLootboxCount();
    // Has to run once the panel's listeners are subscribed, because offering a chest raises an
    // event.
    void FlushData();
    std::int32_t GetAmuletCount();
    // The amulets still missing.
    std::int32_t GetNeedAmuletCount();

protected:
    void OnDestroy() override;

private:
    void ChestItemAdded(ChestPtr chest);
    void ChestItemRemoved(ChestPtr chest);
    void AmuletCountChangedHandler(std::int32_t oldCount, std::int32_t newCount);
    void Follow(std::shared_ptr<ProfileModel> profile);
    void Unfollow();
    Engine::Task<> AnnounceReplacement();
    void CurrentProfileChanged(std::shared_ptr<ProfileModel> oldProfile, std::shared_ptr<ProfileModel> newProfile);

    IPlayerClientDataAdapter* _playerClientDataAdapter = nullptr;
    IRegistryDataAdapter* _registryDataAdapter = nullptr;
    IServerTimeInformer* _serverTimeInformer = nullptr;
    ILootboxUnlocker* _lootboxUnlocker = nullptr;
    // The chest offered for opening, normally the front of the list.
    ChestPtr _actualChestModel;
    // Held so that handlers come off the very profile they were added to; null when nothing is
    // followed.
    std::shared_ptr<ProfileModel> _followed;
    Engine::Ref<Profile> _holder;
    // The pending announcement, kept so that a further replacement can cancel it.
    Engine::TaskHandle _replaced;
};

// Draws what it is told and decides nothing about chests. The parts are assigned from outside, and
// the drawing code skips those left empty.
class AmuletLootboxPanelView : public Engine::MonoBehaviour {
public:
    Engine::Ref<Engine::GameObject> _background;
    Engine::Ref<Engine::GameObject> _backgroundAlternate;
    Engine::Ref<Engine::GameObject> _backgroundUnlocked;
    Engine::Ref<Engine::GameObject> _timerIcon;
    Engine::Ref<Engine::GameObject> _unlockedText1;
    Engine::Ref<Engine::GameObject> _unlockedText2;
    Engine::Ref<Engine::GameObject> _notification;
    Engine::Ref<Engine::Image> _amuletIcon1;
    Engine::Ref<Engine::Image> _amuletIcon2;
    Engine::Ref<Engine::Image> _tomeImage;
    Engine::Ref<Engine::Image> _chainImage;
    Engine::Ref<Engine::Image> _processImage1;
    Engine::Ref<Engine::Text> _progressText1;
    Engine::Ref<Engine::Image> _processImage2;
    Engine::Ref<Engine::Text> _progressText2;
    Engine::Ref<Engine::Text> _timerText;
    // Tints the tome and chain while no chest is unlocked.
    Engine::Color _cooldownColor{0.5F, 0.5F, 0.5F, 1.0F};
    // Sent at each Render, with true when a chest can be opened, even if the value has not
    // changed.
    Engine::Event<void(bool)> _shining;
    Engine::Event<void()> OnSceneLoaded;
    Engine::Event<void()> OnHarvestButtonPress;

    void Construct(IRegistryDataAdapter& registry, IRemainTimePresenter& remainTime) {
        _registryDataAdapter = &registry;
        _remainTimePresenter = &remainTime;
    }
    void UpdateAmuletCount(std::int32_t count, bool isAnim, std::function<void()> onComplete);
    // These five pairs are the only ones passed to Render. The first number counts the chests the
    // look covers, and true means the last of them still needs amulets.
    void AllCooldown() { Render(0, false); }
    void OneAssembling() { Render(1, true); }
    void OneReady() { Render(1, false); }
    void OneReadySecondAssembling() { Render(2, true); }
    void AllReady() { Render(2, false); }
    void SetRemainTime(TimeSpan remaining);
    void PressHarvestButton() { OnHarvestButtonPress.Invoke(); }

    // The looks rendered, in order, by name.
    const std::vector<std::string>& Looks() const { return _looks; }

protected:
    // Listeners have to be subscribed before this runs, as the event is not repeated and the panel
    // would stay unfilled until the profile is replaced.
    void Start() override { OnSceneLoaded.Invoke(); }

private:
    void Render(int acquired, bool assembling);

    IRegistryDataAdapter* _registryDataAdapter = nullptr;
    IRemainTimePresenter* _remainTimePresenter = nullptr;
    // Whichever of the two bars is in use; empty until the first amulet update or Render.
    Engine::Ref<Engine::Image> _processImage;
    // Grows by one name at each Render and is never trimmed.
    std::vector<std::string> _looks;
};

// Joins model, timer and view, and keeps the two numbers that decide the look. It is also the bar
// that amulet flights aim at and count into.
class AmuletLootboxPanelPresenter : public Engine::MonoBehaviour,
                                    public Shell::IAmuletLootboxPanelPresenter,
                                    public IBarPresenter {
public:
    void Construct(AmuletLootboxPanelModel& model, AmuletLootboxPanelView& view, ITimerPresenter& timer,
                   IRegistryDataAdapter& registry, ILootboxHarvestWindowPresenter& harvestWindow,
                   ILootboxKeyAnimationPresenter& amuletFlight);

    Engine::Event<void()>& OnAmuletIsNotReady() override { return _onAmuletIsNotReady; }
    Engine::Event<void(int)>& OnNeedMoreAmulet() override { return _onNeedMoreAmulet; }
    // Adds a single amulet to the display, so a win of 3 takes three calls.
    void UpdateKeyCount() override;
    Engine::Transform* GetTargetTransform() { return &transform(); }

    std::int32_t AmuletCount() const { return _amuletCount; }

protected:
    void OnDestroy() override;

private:
    void SceneLoaded();
    void LootboxChanged();
    void TimeChanged(TimeSpan remaining);
    void TimerEnded();
    void UnlockedCountChanged(std::int32_t count);
    void HarvestPressed();
    void AmuletAdded(std::int32_t change);
    void Harvested();
    void CheckView();
    void RunTimer();
    std::int32_t Need() const;

    AmuletLootboxPanelModel* _model = nullptr;
    AmuletLootboxPanelView* _view = nullptr;
    ITimerPresenter* _timerPresenter = nullptr;
    IRegistryDataAdapter* _registryDataAdapter = nullptr;
    ILootboxHarvestWindowPresenter* _lootboxHarvestWindowPresenter = nullptr;
    ILootboxKeyAnimationPresenter* _lootboxKeyAnimationPresenter = nullptr;
    // The amulets displayed. It is copied from the model in SceneLoaded, raised by UpdateKeyCount
    // and lowered by Harvested, so it can trail the model's count.
    std::int32_t _amuletCount = 0;
    // The last count received; 0 until the unlocker first answers, which shows the cooldown look.
    std::int32_t _unlockedLootboxCount = 0;
    Engine::Event<void()> _onAmuletIsNotReady;
    Engine::Event<void(int)> _onNeedMoreAmulet;
};

// Flies the amulets won to the panel; a change of 0 or less plays only the start sound.
class LootboxAmuletAnimationPresenter final : public KeyAnimationPresenterBase {
public:
    // The panel supplies the place the amulets fly to. Without it, Fly passes a null target to the
    // view.
    void Construct(ILootboxKeyAnimationView& view, AmuletLootboxPanelPresenter& panel) {
        ConstructView(view);
        _amuletLootboxPanelPresenter = &panel;
    }

protected:
    // Lets an empty win through to Fly, which then still plays its start sound.
    bool PlaysEmpty() const override { return true; }
    void Fly(const std::vector<std::int32_t>& keys) override;

private:
    AmuletLootboxPanelPresenter* _amuletLootboxPanelPresenter = nullptr;
};

} // namespace VT::MainMenu::Lootbox
