/*
 * Splits each slot into a view, which knows looks and texts but no chests, and a presenter, which
 * reads the chest and decides. Chest changes travel down from the manager presenter through the
 * panel to one slot presenter and its view; taps travel up from the view's click event to the
 * presenter, which opens a window. The types meet through interfaces and hold each other as
 * borrowed pointers, so the objects must be connected by their Construct methods before chests
 * arrive and must drop their subscriptions when destroyed.
 */
#pragma once

// The home screen's four chest slots: each slot shows the chest of its index, counts its unlock down on the
// server clock and turns a tap into what fits the chest's state; the panel fills the slots from the profile's
// slot list and hands spent keys to the key flight.

#include "core/util/DateTime.h"
#include "data/profile/ChestData.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/di/Inject.h"
#include "engine/reflect/HandlerList.h"
#include "menu/chests/LootboxManagerModel.h"
#include "menu/chests/LootboxWindowHosts.h"
#include "menu/shell/home/MenuUnits.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class GameObject;
class Image;
class Sprite;
class Text;
class Transform;
} // namespace Engine

namespace VT {
class IRegistryDataAdapter;
class IServerTimeInformer;
class ITimerPresenter;
class IRemainTimePresenter;
namespace Shell {
class ILootboxBounceAnimation;
} // namespace Shell
} // namespace VT

namespace VT::MainMenu::AnimatedPointer {
class PointerTarget;
} // namespace VT::MainMenu::AnimatedPointer

namespace VT::MainMenu::Lootbox {

class ILootboxAnimationManagerPresenter;
class ILootboxKeyAnimationPresenter;
using AnimatedPointer::PointerTarget;

// A collaborator on another object, which may be destroyed first when the scene is torn down: its
// subscriptions are removed only while it is there.
class Held {
public:
    // Holds nothing and is not plain, so Alive gives false: an owner that was never constructed
    // skips the unsubscribing.
    Held() = default;
    // Looks behind the interface at run time. If the target is an engine object, its life is
    // followed through the Ref; if the cast gives null, the target is taken as plain and counts as
    // alive from then on, so its owner must keep it longer than the subscriber.
    template <class T>
    explicit Held(T& target) : _object(dynamic_cast<Engine::Object*>(&target)), _plain(_object.Get() == nullptr) {}
    bool Alive() const { return _plain || _object.Get() != nullptr; }

private:
    // Must stay declared before _plain: members are initialised in this order, and _plain is
    // worked out from _object.
    Engine::Ref<Engine::Object> _object;
    bool _plain = false;
};

// What a flying key or amulet lands on.
class IBarPresenter {
public:
    virtual ~IBarPresenter() = default;
    // One call stands for one landed key.
    virtual void UpdateKeyCount() = 0;
};

// The slot's look; a state object's mask may hold several.
enum class ViewState : std::int32_t {
    // Each value is a single bit, so that looks can be joined in a mask; a new look needs a free
    // bit of its own, such as 128.
    Empty = 2,
    NotAssembling = 4,
    NotAcquired = 8,
    Acquired = 16,
    Unlocked = 32,
    Spawning = 64,
};

// Gives an integer for StateView's mask, not a ViewState: NotAcquired | Acquired is 24. For that
// reason a third look cannot be chained on without a cast.
constexpr std::int32_t operator|(ViewState a, ViewState b) {
    return static_cast<std::int32_t>(a) | static_cast<std::int32_t>(b);
}

// One object of the slot and the looks in which it is visible. The default mask 0 shares no bit
// with a look, so such an object is hidden by the first change of look.
struct StateView {
    Engine::Ref<Engine::GameObject> _targetObject;
    std::int32_t _chestState = 0;
};

// What the presenter may ask of a slot's display. The state methods are named after chest states,
// but it is left to the view which of them alter the look.
class ILootboxView {
public:
    virtual ~ILootboxView() = default;
    virtual Engine::Event<void()>& OnClick() = 0;
    virtual Engine::Event<void()>& OnLanguageChanged() = 0;
    virtual void Clear() = 0;
    virtual void SetChestIcon(std::shared_ptr<Engine::Sprite> sprite) = 0;
    virtual void SetHighlight(std::shared_ptr<Engine::Sprite> sprite) = 0;
    virtual void SetGlow(std::shared_ptr<Engine::Sprite> sprite) = 0;
    virtual void SetName(const std::string& name) = 0;
    virtual void KeyFillBarAmount(float fillAmount, bool withAnim, std::function<void()> onComplete) = 0;
    virtual void Acquired() = 0;
    virtual void Unlocked() = 0;
    virtual void Harvested() = 0;
    virtual void NotAssembled() = 0;
    virtual void NotAcquired() = 0;
    virtual void UpdateKeysText(std::int32_t currentKeys, std::int32_t maxKeys) = 0;
    virtual void SetCost(std::int32_t cost) = 0;
    virtual void SetFreeCost() = 0;
    virtual void ShowAnimation(std::int32_t lootboxIndex) = 0;
    virtual void ShowPointer() = 0;
    virtual void PlayBounceAnimation() = 0;
    virtual void UnlockedLootboxClicked() = 0;
    virtual void ResearchingLootboxClicked() = 0;
    virtual void NotAssembledLootboxClicked() = 0;
};

// The scene side of a slot. References to images and texts are tested before use, so a slot laid
// out without one of them still works with the rest. The public events are for outside listeners,
// while the presenter listens to the private _onClick.
class LootboxView : public Engine::MonoBehaviour, public ILootboxView {
public:
    Engine::Ref<Engine::Image> _chestImage;
    Engine::Ref<Engine::Image> _glowImage;
    Engine::Ref<Engine::Image> _glowImage2;
    Engine::Ref<Engine::Image> _keyNeedCountBarFillImage;
    Engine::Ref<Engine::Text> _keyNeedCountText;
    Engine::Ref<Engine::Text> _unlockText;
    Engine::Ref<Engine::Text> _priceText;
    Engine::Ref<Engine::Text> _freeUnlockText;
    Engine::Event<void()> _onChestClickedEvent;
    Engine::Event<void()> _onChestUnlockedEvent;
    Engine::Event<void()> _onUnlockedLootboxClicked;
    Engine::Event<void()> _onResearchingLootboxClicked;
    Engine::Event<void()> _onNotAssembledLootboxClicked;
    // Give an object a single entry with a joined mask. With two entries for the same object the
    // later one decides, because they are applied in list order.
    std::vector<StateView> _stateViewList;
    // Where the tutorial's animated pointer points at the slot.
    Engine::Ref<PointerTarget> _pointerTarget;

    void Construct(ILootboxAnimationManagerPresenter& animationManager, Shell::ILootboxBounceAnimation* bounceAnimator);

    Engine::Event<void()>& OnClick() override { return _onClick; }
    Engine::Event<void()>& OnLanguageChanged() override { return _onLanguageChanged; }
    void Clear() override;
    void SetChestIcon(std::shared_ptr<Engine::Sprite> sprite) override;
    void SetHighlight(std::shared_ptr<Engine::Sprite>) override {}
    void SetGlow(std::shared_ptr<Engine::Sprite> sprite) override;
    void SetName(const std::string&) override {}
    void KeyFillBarAmount(float fillAmount, bool withAnim, std::function<void()> onComplete) override;
    void Acquired() override;
    void Unlocked() override;
    // Keeps the present look; the slot turns empty when Clear is called on it.
    void Harvested() override {}
    void NotAssembled() override { SetLook(ViewState::NotAssembling); }
    void NotAcquired() override { SetLook(ViewState::NotAcquired); }
    void UpdateKeysText(std::int32_t currentKeys, std::int32_t maxKeys) override;
    void SetCost(std::int32_t cost) override;
    void SetFreeCost() override;
    void ShowAnimation(std::int32_t lootboxIndex) override;
    void ShowPointer() override;
    void PlayBounceAnimation() override;
    void UnlockedLootboxClicked() override { _onUnlockedLootboxClicked.Invoke(); }
    void ResearchingLootboxClicked() override { _onResearchingLootboxClicked.Invoke(); }
    void NotAssembledLootboxClicked() override { _onNotAssembledLootboxClicked.Invoke(); }
    // Bound to the slot's button.
    void ButtonPressed();

    // The look set last, which is not quite the chest's state: a harvested chest leaves the
    // earlier look in place.
    ViewState Look() const { return _look; }

protected:
    void OnDestroy() override;

private:
    void SetLook(ViewState look);
    void LanguageChanged() { _onLanguageChanged.Invoke(); }

    // Null until Construct; the methods that play or stop animations test it first.
    ILootboxAnimationManagerPresenter* _lootboxAnimationManagerPresenter = nullptr;
    Shell::ILootboxBounceAnimation* _bounceAnimator = nullptr;
    Engine::Event<void()> _onClick;
    Engine::Event<void()> _onLanguageChanged;
    // Only the starting value: the objects in _stateViewList keep the visibility they have in the
    // scene until the first SetLook.
    ViewState _look = ViewState::Empty;
    bool _subscribed = false;
};

// What the panel and the key flight see of a slot. It joins the shell's narrower interface with
// the landing target for keys, so one object serves both.
class ILootboxPresenter : public Shell::ILootboxPresenter, public IBarPresenter {
public:
    virtual bool IsEmpty() const = 0;
    // Empty when the slot holds no chest.
    virtual std::string GUID() const = 0;
    virtual bool IsOpened() const = 0;
    virtual bool IsAcquiring() const = 0;
    virtual bool IsNotAcquiring() const = 0;
    virtual std::string LootboxType() const = 0;
    virtual void Clear() = 0;
    // isNew tells a chest that has just arrived, whose keys are counted up from 0, from one
    // already owned, shown with its keys at once.
    virtual void SetData(bool isNew, ChestPtr chestModel) = 0;
    virtual Engine::Transform* GetTransform() = 0;
    virtual void ShowPointer() = 0;
    virtual void PlayBounceAnimation() = 0;
};

// Ties one slot to one chest at a time. The chest's state is the authority: a tap or the timer's
// end leads to a request, and the look follows when the state event comes back.
class LootboxPresenter : public Engine::MonoBehaviour, public ILootboxPresenter {
public:
    void Construct(ILootboxView& view, ILootboxModel& model, ITimerPresenter& timerPresenter,
                   IServerTimeInformer& serverTimeInformer, IRemainTimePresenter& remainTimePresenter,
                   IRegistryDataAdapter& registryDataAdapter, ILootboxInfoWindowPresenter& infoWindowPresenter,
                   ILootboxHarvestWindowPresenter& harvestWindowPresenter);

    Engine::Event<void()>& OnNotAssembledClicked() override { return _onNotAssembledClicked; }
    bool IsEmpty() const override;
    std::string GUID() const override;
    // Opened means Unlocked, that is, ready to be harvested. A chest already harvested gives
    // false.
    bool IsOpened() const override { return HasState(DataContainers::ChestState::Unlocked); }
    bool IsAcquiring() const override { return HasState(DataContainers::ChestState::Acquired); }
    bool IsNotAcquiring() const override { return HasState(DataContainers::ChestState::NotAcquired); }
    std::string LootboxType() const override;
    void Clear() override;
    void SetData(bool isNew, ChestPtr chestModel) override;
    Engine::Transform* GetTransform() override;
    void UpdateKeyCount() override;
    void ShowPointer() override;
    void PlayBounceAnimation() override;
    void OpenInfoWindowWithTip() override;

    std::int32_t CurrentKeys() const { return _currentKeys; }

protected:
    void OnDestroy() override;

private:
    bool HasState(DataContainers::ChestState state) const;
    void InitView(bool isNew);
    void ChestStateChangedHandler(DataContainers::ChestState oldState, DataContainers::ChestState newState);
    void RunTimer();
    void TimeChangedHandler(TimeSpan remaining);
    void RestartAcquiring();
    void CheckState();
    void SetNotAcquiredView();
    void ClickHandler();
    void UnlockOnTimerEnd();
    void LanguageChanged() {}
    TimeSpan RemainingNow() const;

    // True from the end of SetData until Clear.
    bool _isInitialized = false;
    // Keys shown on the slot, not those the chest has: for a new chest it starts at 0 and lags
    // behind while keys are landing.
    std::int32_t _currentKeys = 0;
    ILootboxView* _view = nullptr;
    ILootboxModel* _model = nullptr;
    ITimerPresenter* _timerPresenter = nullptr;
    IServerTimeInformer* _serverTimeInformer = nullptr;
    IRemainTimePresenter* _remainTimePresenter = nullptr;
    IRegistryDataAdapter* _registryDataAdapter = nullptr;
    ILootboxInfoWindowPresenter* _lootboxInfoWindowPresenter = nullptr;
    ILootboxHarvestWindowPresenter* _lootboxHarvestWindowPresenter = nullptr;
    // Tells OnDestroy whether the clock can still be reached.
    Held _clockHeld;
    Engine::Event<void()> _onNotAssembledClicked;
    // The chest whose state event carries this slot's handler. Kept apart from the model's data so
    // that the handler is taken off the same chest it was put on.
    ChestPtr _boundChest;
    // Ends a wait for server time started for a chest no longer shown.
    std::shared_ptr<int> _timerGeneration = std::make_shared<int>(0);
};

class ILootboxPanelView {
public:
    virtual ~ILootboxPanelView() = default;
    // The position in the list is the slot number. Entries are borrowed and may be null, so
    // callers test them.
    virtual const std::vector<ILootboxPresenter*>& GetChestPresenterList() const = 0;
    // The first slot showing the same chest as the given one; two empty slots count as the same.
    virtual std::int32_t GetChestIndex(const ILootboxPresenter& lootboxPresenter) const = 0;
};

class LootboxPanelView : public Engine::MonoBehaviour, public ILootboxPanelView {
public:
    void SetChestPresenterList(std::vector<LootboxPresenter*> presenters);
    const std::vector<ILootboxPresenter*>& GetChestPresenterList() const override {
        return _chestPresenterInterfaceList;
    }
    std::int32_t GetChestIndex(const ILootboxPresenter& lootboxPresenter) const override;

private:
    std::vector<ILootboxPresenter*> _chestPresenterInterfaceList;
};

// Finds slots by content or by number. The searches give null when nothing matches; the two
// overrides narrow the shell's return type to this module's fuller slot interface.
class ILootboxPanelPresenter : public Shell::ILootboxPanelPresenter {
public:
    virtual ILootboxPresenter* FindEmptyChestPresenter() = 0;
    virtual ILootboxPresenter* FindChestPresenter(const std::string& chestGuid) = 0;
    virtual ILootboxPresenter* FindOpenedChest() = 0;
    ILootboxPresenter* FindAcquiringChest() override = 0;
    ILootboxPresenter* FindNotAcquiringChest() override = 0;
    // None for an index outside the slots.
    virtual ILootboxPresenter* GetTome(std::int32_t i) = 0;
    virtual void SetChestData(bool isNew, ChestPtr chestModel) = 0;
    virtual std::int32_t GetTomeIndex(const ILootboxPresenter& tomePresenter) = 0;
};

// Holds no chests itself: each search asks the slots afresh, so its answers follow state changes
// without any bookkeeping.
class LootboxPanelPresenter : public Engine::MonoBehaviour, public ILootboxPanelPresenter, public Engine::IInjectable {
    VT_INJECTABLE(LootboxPanelPresenter);

public:
    void Construct(ILootboxPanelView& view) { _lootboxPanelView = &view; }

    ILootboxPresenter* FindEmptyChestPresenter() override;
    ILootboxPresenter* FindChestPresenter(const std::string& chestGuid) override;
    ILootboxPresenter* FindOpenedChest() override;
    ILootboxPresenter* FindAcquiringChest() override;
    ILootboxPresenter* FindNotAcquiringChest() override;
    ILootboxPresenter* GetTome(std::int32_t i) override;
    void SetChestData(bool isNew, ChestPtr chestModel) override;
    std::int32_t GetTomeIndex(const ILootboxPresenter& tomePresenter) override;

private:
    ILootboxPresenter* FindFirst(const std::function<bool(const ILootboxPresenter&)>& match) const;

    ILootboxPanelView* _lootboxPanelView = nullptr;
};

class ILootboxManagerPresenter {
public:
    virtual ~ILootboxManagerPresenter() = default;
    // Fills the slots from the chest list again.
    virtual void Run() = 0;
};

// Keeps the slots in step with the profile's slot list. Constructed by the assembly before anything else
// follows the chest manager, so that a slot has its chest before the hint looks for it.
class LootboxManagerPresenter : public Engine::MonoBehaviour, public ILootboxManagerPresenter {
public:
    void Construct(ILootboxPanelPresenter& panel, ILootboxManagerModel& manager,
                   ILootboxKeyAnimationPresenter& keyAnimation);
    void Run() override { InitializeLootboxList(); }

protected:
    // The first fill waits for Start and does not happen in Construct. Run does the same work
    // again on request, which is possible because SetData lets go of a slot's earlier chest before
    // binding the next.
    void Start() override { InitializeLootboxList(); }
    void OnDestroy() override;

private:
    void InitializeLootboxList();
    void LootboxAdded(ChestPtr chest);
    void LootboxRemoved(ChestPtr chest);
    void CollectionCleared() {}
    void SpendKeys(std::vector<std::int32_t> keys);

    ILootboxPanelPresenter* _lootboxPanelPresenter = nullptr;
    ILootboxManagerModel* _lootboxManagerModel = nullptr;
    ILootboxKeyAnimationPresenter* _lootboxKeyAnimationPresenter = nullptr;
    // The manager model may be gone before this object at teardown; OnDestroy asks here before it
    // touches the manager's events.
    Held _managerHeld;
};

} // namespace VT::MainMenu::Lootbox
