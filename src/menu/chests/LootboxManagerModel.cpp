/*
 * Carries the player's chest actions to the player data facade and spreads the results through
 * events. The manager model sends harvest, unlock and acquire either directly or, during the hard
 * tutorial, as requests to the tutorial system, and it follows the chests and keys of whichever
 * profile is current. LootboxModel wraps a single chest and answers with defaults when it has
 * none, the adapter relays the manager's events, and LootboxUnlocker works through a list of
 * chests whose waiting time is over. The manager uses its facade pointers unchecked, so Construct
 * has to come first.
 */
#include "menu/chests/LootboxManagerModel.h"

#include "backend/push/ServerTimeInformer.h"
#include "data/adapter/IRegistryDataAdapter.h"
#include "data/backend/AsyncOperation.h"
#include "data/meta/ChestServerData.h"
#include "engine/tasks/WaitUntil.h"
#include "menu/shell/TutorialSystemAccess.h"
#include "profile/facade/PlayerClientDataAdapter.h"
#include "profile/model/ChestModel.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"
#include "profile/operations/AUpdateProfileOperation.h"

#include <utility>

namespace VT::MainMenu::Lootbox {

void LootboxManagerModel::Construct(IPlayerClientDataAdapter& playerClientDataAdapter,
                                    ITutorialSystemAccess& tutorialSystemAccess) {
    _playerClientDataAdapter = &playerClientDataAdapter;
    _tutorialSystemAccess = &tutorialSystemAccess;
    // The facade reads the current profile: the subscriptions move with it.
    if (Profile* holder = Profile::Instance()) {
        // Remembered so that OnDestroy takes the handler off this same holder instead of asking
        // for the instance again.
        _holder = holder;
        holder->OnCurrentProfileChanged += {this, &LootboxManagerModel::ProfileChanged};
    }
    // The event reports later changes; the profile that is already current has to be picked up by
    // hand.
    Follow(Profile::Current());
}

void LootboxManagerModel::ProfileChanged(std::shared_ptr<ProfileModel>, std::shared_ptr<ProfileModel> newProfile) {
    Follow(std::move(newProfile));
}

// Moves the four subscriptions from one profile to another. The old ones go before _followed is
// overwritten, since afterwards the old model could no longer be reached and would keep calling
// in. Passing the same model again leaves one subscription each, and null just detaches.
void LootboxManagerModel::Follow(std::shared_ptr<ProfileModel> model) {
    if (_followed) {
        auto& chests = _followed->Chests();
        chests.OnElementAdded() -= {this, &LootboxManagerModel::Added};
        chests.OnElementRemoved() -= {this, &LootboxManagerModel::Removed};
        chests.OnCollectionCleared() -= {this, &LootboxManagerModel::Cleared};
        _followed->CurrentChestKeys().OnChanged() -= {this, &LootboxManagerModel::KeysChanged};
    }
    _followed = std::move(model);
    if (_followed) {
        auto& chests = _followed->Chests();
        chests.OnElementAdded() += {this, &LootboxManagerModel::Added};
        chests.OnElementRemoved() += {this, &LootboxManagerModel::Removed};
        chests.OnCollectionCleared() += {this, &LootboxManagerModel::Cleared};
        _followed->CurrentChestKeys().OnChanged() += {this, &LootboxManagerModel::KeysChanged};
    }
}

void LootboxManagerModel::OnDestroy() {
    if (Profile* holder = _holder.Get()) {
        holder->OnCurrentProfileChanged -= {this, &LootboxManagerModel::ProfileChanged};
    }
    Follow(nullptr);
}

// Acts on any change to a count other than zero: 0 to 3 and 5 to 2 both send a spend request,
// while 3 to 3 and 5 to 0 return early. A spend that empties the keys thus does not set off
// another.
void LootboxManagerModel::KeysChanged(std::int32_t oldValue, std::int32_t newValue) {
    if (newValue == oldValue || newValue == 0) {
        return;
    }
    auto handlers = HandlersNow(_onSpendKeys);
    // With no listeners an empty function is passed. A lambda around the empty handlers would look
    // callable to a receiver that tests it.
    _playerClientDataAdapter->PlayerSpendKeys(
        handlers ? [handlers](const std::vector<std::int32_t>& added) { handlers(added); }
                 : std::function<void(const std::vector<std::int32_t>&)>());
}

const std::vector<ChestPtr>& LootboxManagerModel::GetChestList() {
    return _playerClientDataAdapter->Chests().Value();
}

// The chest must not be null, as its GUID is read unchecked. During the hard tutorial the request
// is created and handed over, and when it runs is up to the tutorial system; the same handlers go
// along on either path.
void LootboxManagerModel::LootboxHarvest(const ChestPtr& chest, DataContainers::ChestType type) {
    auto handlers = HandlersNow(_onLootboxHarvested);
    if (_playerClientDataAdapter->HardTutorialIsActive()) {
        _tutorialSystemAccess->AddRequest(
            _playerClientDataAdapter->CreateLootboxHarvestRequest(chest->GUID, type, std::move(handlers)));
    } else {
        _playerClientDataAdapter->LootboxHarvest(chest->GUID, type, std::move(handlers));
    }
}

// The unlock takes the tutorial path when both conditions hold. LootboxModel::Unlock passes false,
// so it goes straight to the facade even during the tutorial.
void LootboxManagerModel::LootboxUnlock(const ChestPtr& chest, std::function<void(std::int32_t)> onNotEnoughGems,
                                        bool withSaveOpeningChest) {
    auto handlers = HandlersNow(_onLootboxUnlocked);
    // Only an unlock that records the opening chest belongs to the tutorial's saves.
    if (withSaveOpeningChest && _playerClientDataAdapter->HardTutorialIsActive()) {
        _tutorialSystemAccess->AddRequest(_playerClientDataAdapter->CreateLootboxUnlockRequest(
            chest->GUID, std::move(onNotEnoughGems), std::move(handlers), true, true));
    } else {
        _playerClientDataAdapter->UnlockChest(chest->GUID, std::move(onNotEnoughGems), std::move(handlers),
                                              withSaveOpeningChest, false);
    }
}

void LootboxManagerModel::LootboxAcquire(const ChestPtr& chest) {
    auto handlers = HandlersNow(_onLootboxAcquired);
    if (_playerClientDataAdapter->HardTutorialIsActive()) {
        _tutorialSystemAccess->AddRequest(
            _playerClientDataAdapter->CreateLootboxAcquireRequest(chest->GUID, std::move(handlers)));
    } else {
        _playerClientDataAdapter->AcquireLootbox(chest->GUID, std::move(handlers));
    }
}

// True as soon as one chest is in the Acquired state. Null entries are skipped, and an empty list
// gives false.
bool LootboxManagerModel::CheckLootboxOpen() {
    for (const ChestPtr& chest : GetChestList()) {
        if (chest && chest->GetState() == DataContainers::ChestState::Acquired) {
            return true;
        }
    }
    return false;
}

void LootboxModel::Unlock() {
    if (_data && _lootboxManagerModel) {
        _lootboxManagerModel->LootboxUnlock(_data, nullptr, false);
    }
}

std::string LootboxModel::GetName() const {
    return _data ? _data->GetChestName() : std::string();
}

std::string LootboxModel::GetGuid() const {
    return _data ? _data->GUID : std::string();
}

DataContainers::ChestState LootboxModel::GetState() const {
    return _data ? _data->GetState() : DataContainers::ChestState::NotAssembled;
}

// Subscribes, then calls the handler once with the current state as both old and new, so the
// caller can draw at once. A handler that ignores equal values would miss that first call.
// BindToKeysCount makes no such call.
void LootboxModel::BindToState(ValueChangedDelegate<DataContainers::ChestState> handler) {
    if (!_data) {
        return;
    }
    _data->State().OnChanged() += handler;
    const DataContainers::ChestState current = _data->GetState();
    handler(current, current);
}

void LootboxModel::UnbindFromState(const ValueChangedDelegate<DataContainers::ChestState>& handler) {
    if (_data) {
        _data->State().OnChanged() -= handler;
    }
}

std::shared_ptr<DataContainers::ChestServerData> LootboxModel::GetBalance() const {
    return _data && _registryDataAdapter ? _registryDataAdapter->GetDataById<DataContainers::ChestServerData>(_data->Id)
                                         : nullptr;
}

std::int32_t LootboxModel::GetKeysCount() const {
    return _data ? _data->GetKeysCount() : 0;
}

// Without a chest the answer is the longest possible time, because zero would read as ready to
// open.
TimeSpan LootboxModel::RemainChestUnlockDuration(const DateTime& now) const {
    return _data ? _data->RemainChestUnlockDuration(now) : TimeSpan::MaxValue();
}

void LootboxModel::BindToKeysCount(ValueChangedDelegate<std::int32_t> handler) {
    if (_data) {
        _data->KeysCount().OnChanged() += std::move(handler);
    }
}

void LootboxModel::UnbindFromKeysCount(const ValueChangedDelegate<std::int32_t>& handler) {
    if (_data) {
        _data->KeysCount().OnChanged() -= handler;
    }
}

std::int32_t LootboxModel::GetCycleNeedKeyCount() const {
    auto controller = _registryDataAdapter ? _registryDataAdapter->GetChestControllerData() : nullptr;
    return controller ? controller->CycleNeedKeyCount : 0;
}

// Integer division sets the range: with a need of 10, 9 keys give 0 and false, 10 to 19 give 1 and
// true, and 20 give 2 and false. The test against 0 comes first to avoid dividing by zero when the
// controller data is absent.
bool LootboxModel::KeysIsCollected(std::int32_t currentKeys) const {
    const std::int32_t need = GetCycleNeedKeyCount();
    return need != 0 && currentKeys / need == 1;
}

std::int32_t LootboxModel::GetCost(TimeSpan time) const {
    return _data ? _data->RemainChestUnlockCost(time) : 0;
}

std::int32_t LootboxModel::GetIndex() const {
    return _data ? _data->ChestIndex : 0;
}

// Returns the GUID of the registry record found by the chest's Id, whereas GetGuid returns that of
// the player's own chest.
std::string LootboxModel::GetLootboxType() const {
    auto record = _data && _registryDataAdapter
                      ? _registryDataAdapter->GetDataById<DataContainers::ChestServerData>(_data->Id)
                      : nullptr;
    return record ? record->GUID : std::string();
}

Engine::Event<void(LootboxManagerModelAdapter*, LootboxManagerModelAdapter*)>&
LootboxManagerModelAdapter::OnInstanceChanged() {
    // A local static is built on first use, so subscribers need not care about initialization
    // order. It is shared by all adapters, and its arguments are the old and the new instance.
    static Engine::Event<void(LootboxManagerModelAdapter*, LootboxManagerModelAdapter*)> event;
    return event;
}

// Announced when it wakes, not when constructed: a menu assembled inactive wakes its observers only when shown,
// and they would miss an announcement made before.
void LootboxManagerModelAdapter::Awake() {
    OnInstanceChanged().Invoke(nullptr, this);
}

void LootboxManagerModelAdapter::Construct(ILootboxManagerModel& lootboxManagerModel) {
    _lootboxManagerModel = &lootboxManagerModel;
    _lootboxManagerModel->OnLootboxHarvested() += {this, &LootboxManagerModelAdapter::Harvested};
    _lootboxManagerModel->OnLootboxUnlocked() += {this, &LootboxManagerModelAdapter::Unlocked};
    _lootboxManagerModel->OnLootboxAcquired() += {this, &LootboxManagerModelAdapter::Acquired};
}

void LootboxManagerModelAdapter::OnDestroy() {
    OnInstanceChanged().Invoke(this, nullptr);
    // The pointer is null when the adapter is destroyed without having been constructed.
    if (_lootboxManagerModel) {
        _lootboxManagerModel->OnLootboxHarvested() -= {this, &LootboxManagerModelAdapter::Harvested};
        _lootboxManagerModel->OnLootboxUnlocked() -= {this, &LootboxManagerModelAdapter::Unlocked};
        _lootboxManagerModel->OnLootboxAcquired() -= {this, &LootboxManagerModelAdapter::Acquired};
    }
}

void LootboxUnlocker::UnlockProcess(std::vector<ChestPtr> lootboxList, std::function<void()> onComplete) {
    StartCoroutine(Run(std::move(lootboxList), std::move(onComplete)));
}

// Both parameters are taken by value and live in the coroutine frame, so chests added or removed
// elsewhere during a wait do not disturb the loop.
Engine::Task<> LootboxUnlocker::Run(std::vector<ChestPtr> lootboxList, std::function<void()> onComplete) {
    Engine::WaitUntil known([this] { return _serverTimeInformer->IsInitialized(); });
    co_await known;
    for (const ChestPtr& chest : lootboxList) {
        if (!chest || chest->GetState() == DataContainers::ChestState::Unlocked) {
            continue;
        }
        // The time is read afresh for each chest, as earlier unlocks may have taken a while. A
        // chest with five seconds left is skipped and not looked at again in this run; at zero or
        // below it is unlocked.
        if (chest->RemainChestUnlockDuration(_serverTimeInformer->Now()) > TimeSpan::Zero()) {
            continue;
        }
        // A refused unlock reports no success: the operation's end, not only its success, lets the run go on.
        auto unlocked = std::make_shared<bool>(false);
        std::shared_ptr<AsyncOperation<bool>> result =
            _playerClientDataAdapter
                ->CreateLootboxUnlockRequest(
                    chest->GUID, nullptr, [unlocked](const ChestPtr&) { *unlocked = true; }, false, false)
                ->Execute();
        // Holds the loop until this unlock has ended, so requests go out one after another. A null
        // operation ends the wait at once.
        Engine::WaitUntil ended([unlocked, result] { return *unlocked || !result || result->IsComplete(); });
        co_await ended;
    }
    // Runs once after the loop, even if the list was empty or an unlock was refused, so it signals
    // the end of the run and not success.
    if (onComplete) {
        onComplete();
    }
}

} // namespace VT::MainMenu::Lootbox
