/*
 * Carries chest requests from the menu to the manager and brings the outcomes back as events.
 * Callers hold the interfaces: a request such as LootboxUnlock returns nothing, so whoever needs
 * the result subscribes to the matching event. LootboxModel wraps the one chest of a slot and
 * counts as empty while its pointer is null; LootboxManagerModelAdapter repeats three of the
 * manager's events as its own. Construct has to run before a component is used, since the
 * collaborator pointers start out null. HandlersNow freezes an event's handlers for a callback
 * that arrives later.
 */
#pragma once

// The chest slots' model: the one way the menu asks for a slot chest to be acquired, unlocked or opened,
// each a profile operation (held for the tutorial during the hard tutorial); the keys earned in matches are
// spent into the slots as soon as they arrive. The unlocker opens expired chests of a list one at a time.

#include "core/observables/ObservableValue.h"
#include "core/util/DateTime.h"
#include "data/profile/ChestData.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/HandlerList.h"
#include "engine/tasks/Task.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace VT {
// Forward declarations are enough because this header holds these types only through pointers,
// references, Ref or shared_ptr. Code that calls into them has to include their own headers.
class Profile;
class ProfileModel;
class IPlayerClientDataAdapter;
class IRegistryDataAdapter;
class IServerTimeInformer;
namespace Models {
class ChestModel;
}
namespace DataContainers {
class ChestServerData;
}
} // namespace VT

namespace VT::MainMenu {
class ITutorialSystemAccess;
}

namespace VT::MainMenu::Lootbox {

using ChestPtr = std::shared_ptr<Models::ChestModel>;

// The events are handed out by reference, so a listener subscribes directly and has to unsubscribe
// itself before it dies, as LootboxOpeningHelperPresenter does in OnDestroy. Added, removed and
// cleared describe the collection; harvested, unlocked and acquired describe operations on one
// chest.
class ILootboxManagerModel {
public:
    virtual ~ILootboxManagerModel() = default;
    virtual Engine::Event<void(ChestPtr)>& OnLootboxAdded() = 0;
    virtual Engine::Event<void(ChestPtr)>& OnLootboxRemoved() = 0;
    virtual Engine::Event<void()>& OnLootboxCollectionCleared() = 0;
    virtual Engine::Event<void(std::vector<std::int32_t>)>& OnSpendKeys() = 0;
    virtual Engine::Event<void(ChestPtr)>& OnLootboxHarvested() = 0;
    virtual Engine::Event<void(ChestPtr)>& OnLootboxUnlocked() = 0;
    virtual Engine::Event<void(ChestPtr)>& OnLootboxAcquired() = 0;
    // Returns a reference, not a copy. Code that waits between elements needs a vector of its own,
    // which UnlockProcess gets by taking its list by value.
    virtual const std::vector<ChestPtr>& GetChestList() = 0;
    virtual void LootboxHarvest(const ChestPtr& chest, DataContainers::ChestType type) = 0;
    // A lack of gems has no event in this interface; it concerns only the caller, who hears of it
    // through the callback.
    virtual void LootboxUnlock(const ChestPtr& chest, std::function<void(std::int32_t)> onNotEnoughGems,
                               bool withSaveOpeningChest) = 0;
    virtual void LootboxAcquire(const ChestPtr& chest) = 0;
    // LootboxOpeningHelperPresenter points its arrow at a waiting chest only while this returns
    // false.
    virtual bool CheckLootboxOpen() = 0;
};

// Owns the events that the interface hands out, so they end together with this component. A
// listener that may outlive it has to check that it still exists before touching them.
class LootboxManagerModel : public Engine::MonoBehaviour, public ILootboxManagerModel {
public:
    void Construct(IPlayerClientDataAdapter& playerClientDataAdapter, ITutorialSystemAccess& tutorialSystemAccess);

    Engine::Event<void(ChestPtr)>& OnLootboxAdded() override { return _onLootboxAdded; }
    Engine::Event<void(ChestPtr)>& OnLootboxRemoved() override { return _onLootboxRemoved; }
    Engine::Event<void()>& OnLootboxCollectionCleared() override { return _onLootboxCollectionCleared; }
    Engine::Event<void(std::vector<std::int32_t>)>& OnSpendKeys() override { return _onSpendKeys; }
    Engine::Event<void(ChestPtr)>& OnLootboxHarvested() override { return _onLootboxHarvested; }
    Engine::Event<void(ChestPtr)>& OnLootboxUnlocked() override { return _onLootboxUnlocked; }
    Engine::Event<void(ChestPtr)>& OnLootboxAcquired() override { return _onLootboxAcquired; }
    const std::vector<ChestPtr>& GetChestList() override;
    void LootboxHarvest(const ChestPtr& chest, DataContainers::ChestType type) override;
    void LootboxUnlock(const ChestPtr& chest, std::function<void(std::int32_t)> onNotEnoughGems,
                       bool withSaveOpeningChest) override;
    void LootboxAcquire(const ChestPtr& chest) override;
    bool CheckLootboxOpen() override;

protected:
    void OnDestroy() override;

private:
    // These three relays turn a change of the followed collection into the menu's own event. The
    // pointer arrives by value and is moved on, which avoids a second reference count change.
    void Added(ChestPtr chest) { _onLootboxAdded.Invoke(std::move(chest)); }
    void Removed(ChestPtr chest) { _onLootboxRemoved.Invoke(std::move(chest)); }
    void Cleared() { _onLootboxCollectionCleared.Invoke(); }
    // Takes the old and the new value, so a gain can be told from a loss: 3 then 5 means two more
    // keys.
    void KeysChanged(std::int32_t oldValue, std::int32_t newValue);
    // Both models are passed, so the handlers can be taken off the outgoing one and put on the
    // incoming one.
    void ProfileChanged(std::shared_ptr<ProfileModel> oldProfile, std::shared_ptr<ProfileModel> newProfile);
    void Follow(std::shared_ptr<ProfileModel> model);

    // Not owned, and null until Construct has run.
    IPlayerClientDataAdapter* _playerClientDataAdapter = nullptr;
    Engine::Ref<Profile> _holder;
    // The shared pointer keeps this model alive even when the profile has already moved on to
    // another one, so there is still a valid object to detach from.
    std::shared_ptr<ProfileModel> _followed;
    ITutorialSystemAccess* _tutorialSystemAccess = nullptr;
    Engine::Event<void(ChestPtr)> _onLootboxAdded;
    Engine::Event<void(ChestPtr)> _onLootboxRemoved;
    Engine::Event<void()> _onLootboxCollectionCleared;
    Engine::Event<void(std::vector<std::int32_t>)> _onSpendKeys;
    Engine::Event<void(ChestPtr)> _onLootboxHarvested;
    Engine::Event<void(ChestPtr)> _onLootboxUnlocked;
    Engine::Event<void(ChestPtr)> _onLootboxAcquired;
};

// One slot's chest, as its presenter asks about it.
class ILootboxModel {
public:
    virtual ~ILootboxModel() = default;
    virtual void Unlock() = 0;
    virtual void SetData(ChestPtr chest) = 0;
    virtual const ChestPtr& GetData() const = 0;
    virtual void Clear() = 0;
    virtual std::string GetName() const = 0;
    virtual bool IsInitialized() const = 0;
    virtual std::string GetGuid() const = 0;
    virtual DataContainers::ChestState GetState() const = 0;
    // Called at once with (current, current), then on every change.
    virtual void BindToState(ValueChangedDelegate<DataContainers::ChestState> handler) = 0;
    // The handler has to compare equal to the one that was bound, that is, the same object and the
    // same method.
    virtual void UnbindFromState(const ValueChangedDelegate<DataContainers::ChestState>& handler) = 0;
    virtual std::shared_ptr<DataContainers::ChestServerData> GetBalance() const = 0;
    virtual std::int32_t GetKeysCount() const = 0;
    virtual std::int32_t GetCycleNeedKeyCount() const = 0;
    // The caller passes in the time, so the model needs no clock and one reading can serve several
    // slots.
    virtual TimeSpan RemainChestUnlockDuration(const DateTime& now) const = 0;
    // Called on changes only.
    virtual void BindToKeysCount(ValueChangedDelegate<std::int32_t> handler) = 0;
    virtual void UnbindFromKeysCount(const ValueChangedDelegate<std::int32_t>& handler) = 0;
    virtual std::int32_t GetCost(TimeSpan time) const = 0;
    virtual bool KeysIsCollected(std::int32_t currentKeys) const = 0;
    virtual std::int32_t GetIndex() const = 0;
    virtual std::string GetLootboxType() const = 0;
};

// A null _data is the whole empty state: Clear produces it, SetData with a null pointer does the
// same, and IsInitialized tests nothing else.
class LootboxModel : public Engine::MonoBehaviour, public ILootboxModel {
public:
    void Construct(ILootboxManagerModel& lootboxManagerModel, IRegistryDataAdapter& registryDataAdapter) {
        _lootboxManagerModel = &lootboxManagerModel;
        _registryDataAdapter = &registryDataAdapter;
    }

    void Unlock() override;
    // Only swaps the pointer and moves no handlers. Unbinding from the earlier chest therefore
    // belongs before this call, and binding to the new one after it.
    void SetData(ChestPtr chest) override { _data = std::move(chest); }
    // Refers to the member itself, so the result changes with the next SetData or Clear; copy the
    // pointer to keep the chest.
    const ChestPtr& GetData() const override { return _data; }
    void Clear() override { _data.reset(); }
    std::string GetName() const override;
    bool IsInitialized() const override { return _data != nullptr; }
    std::string GetGuid() const override;
    DataContainers::ChestState GetState() const override;
    void BindToState(ValueChangedDelegate<DataContainers::ChestState> handler) override;
    void UnbindFromState(const ValueChangedDelegate<DataContainers::ChestState>& handler) override;
    std::shared_ptr<DataContainers::ChestServerData> GetBalance() const override;
    std::int32_t GetKeysCount() const override;
    std::int32_t GetCycleNeedKeyCount() const override;
    TimeSpan RemainChestUnlockDuration(const DateTime& now) const override;
    void BindToKeysCount(ValueChangedDelegate<std::int32_t> handler) override;
    void UnbindFromKeysCount(const ValueChangedDelegate<std::int32_t>& handler) override;
    // Exactly one full cycle of keys: a chest holding twice the need is no longer collecting.
    bool KeysIsCollected(std::int32_t currentKeys) const override;
    std::int32_t GetCost(TimeSpan time) const override;
    std::int32_t GetIndex() const override;
    // The chest kind's name; empty without a record.
    std::string GetLootboxType() const override;

private:
    ChestPtr _data;
    ILootboxManagerModel* _lootboxManagerModel = nullptr;
    IRegistryDataAdapter* _registryDataAdapter = nullptr;
};

// Re-publishes the manager's results to observers outside the menu's wiring.
class LootboxManagerModelAdapter : public Engine::MonoBehaviour {
public:
    // Static, so that observers can subscribe before an adapter exists. The events below need an
    // instance, which this one supplies.
    static Engine::Event<void(LootboxManagerModelAdapter*, LootboxManagerModelAdapter*)>& OnInstanceChanged();

    void Construct(ILootboxManagerModel& lootboxManagerModel);
    Engine::Event<void(ChestPtr)> OnLootboxHarvested;
    Engine::Event<void(ChestPtr)> OnLootboxUnlocked;
    Engine::Event<void(ChestPtr)> OnLootboxAcquired;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    // Each relay has the signature of the manager's event, so it can be subscribed there directly
    // and passes the same chest on unchanged.
    void Harvested(ChestPtr chest) { OnLootboxHarvested.Invoke(std::move(chest)); }
    void Unlocked(ChestPtr chest) { OnLootboxUnlocked.Invoke(std::move(chest)); }
    void Acquired(ChestPtr chest) { OnLootboxAcquired.Invoke(std::move(chest)); }

    ILootboxManagerModel* _lootboxManagerModel = nullptr;
};

class ILootboxUnlocker {
public:
    virtual ~ILootboxUnlocker() = default;
    virtual void UnlockProcess(std::vector<ChestPtr> lootboxList, std::function<void()> onComplete) = 0;
};

// Each run walks its list in order, sending one unlock at a time through the profile facade for a chest whose
// time is up; it goes on once the unlock operation has finished, whether it succeeded or was refused.
class LootboxUnlocker : public Engine::MonoBehaviour, public ILootboxUnlocker {
public:
    void Construct(IServerTimeInformer& serverTimeInformer, IPlayerClientDataAdapter& playerClientDataAdapter) {
        _serverTimeInformer = &serverTimeInformer;
        _playerClientDataAdapter = &playerClientDataAdapter;
    }

    void UnlockProcess(std::vector<ChestPtr> lootboxList, std::function<void()> onComplete) override;

private:
    // A task can outlast the call that started it, so the list and the callback come by value;
    // references to the caller's objects could dangle by the time the next chest is due.
    Engine::Task<> Run(std::vector<ChestPtr> lootboxList, std::function<void()> onComplete);

    IServerTimeInformer* _serverTimeInformer = nullptr;
    IPlayerClientDataAdapter* _playerClientDataAdapter = nullptr;
};

// The handlers of an event as they are now, for a request's callback; empty when there are none.
template <class... A> std::function<void(A...)> HandlersNow(const Engine::Event<void(A...)>& event) {
    // Without handlers the result is an empty function. Test it before calling, because calling an
    // empty std::function throws.
    auto list = event.Snapshot();
    if (!list) {
        return nullptr;
    }
    // The lambda captures the list taken above and not the event: a handler subscribed after the
    // request is left out, and one unsubscribed after it is still called.
    return [list](A... args) {
        for (const auto& handler : *list) {
            // The arguments are passed on without a move. Moving a ChestPtr here would leave a
            // null pointer for the next handler in the list.
            handler(args...);
        }
    };
}

} // namespace VT::MainMenu::Lootbox
