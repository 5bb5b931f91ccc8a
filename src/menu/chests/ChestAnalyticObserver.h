#pragma once

// Turns what happens to the player's chests into "stream_lootbox" analytics: a chest arriving in a slot, as
// the quest chest, the daily gift chest or a kill chest, the start of an unlock, an unlock sped up (or a
// farming chest's), and an opening, each with the chest, where it came from and what the four slots hold.
// It keeps the profile's idle-chest time: since when chests have waited with none unlocking.

#include "data/profile/ChestData.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/reflect/Delegate.h"
#include "engine/tasks/Task.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace VT {
class ProfileModel;
namespace Models {
class ChestModel;
}
} // namespace VT

namespace VT::MainMenu::Lootbox {

class LootboxManagerModelAdapter;

class ChestAnalyticObserver : public Engine::MonoBehaviour {
public:
    using ChestPtr = std::shared_ptr<Models::ChestModel>;

    // The ids of the chests in slots 1 to 4, "0" for an empty slot; a chest outside the slots takes the first
    // empty one, or none when all are taken.
    static std::vector<std::string> GetSlotsIds(const ProfileModel& profile);
    // Where the chest came from, as "slot_placed" gives it.
    static std::string GetSlotPlaced(const ProfileModel& profile, const Models::ChestModel& chest);
    // Whole seconds, halves to even; -1 for a span too long for the field.
    static std::int32_t CorrectTimeLeft(double seconds);
    static bool IsFarmingChest(const std::string& id) { return id == "400001" || id == "400002"; }

protected:
    // The adapter is made with the menu, before analytics may be up: the observer follows it from the start
    // and sends only once analytics, the profile and the server time are there.
    void Awake() override;
    // The arrivals are followed once analytics, the profile and the server time are there; chests already
    // in place then are not reported.
    void Start() override;
    void OnDestroy() override;

private:
    using StateHandler = Engine::Delegate<void(DataContainers::ChestState, DataContainers::ChestState)>;
    using ChestStateHandler = void (ChestAnalyticObserver::*)(const ChestPtr&, DataContainers::ChestState,
                                                              DataContainers::ChestState);

    Engine::Task<> BindEvents();
    void UnbindEvents();
    void OnQuestChestChanged(ChestPtr oldChest, ChestPtr newChest);
    void OnQuestChestStateChanged(const ChestPtr& chest, DataContainers::ChestState oldState,
                                  DataContainers::ChestState newState);
    void OnDailyGiftChestChanged(ChestPtr oldChest, ChestPtr newChest);
    void ChestAddedAnalyticHandler(ChestPtr chest);
    void AmuletChestAddedHandler(ChestPtr chest);
    void ChestRemovedHandler(ChestPtr chest);
    void OnBattleChestStateChanged(const ChestPtr& chest, DataContainers::ChestState oldState,
                                   DataContainers::ChestState newState);
    void AmuletChestStateChangedHandler(const ChestPtr& chest, DataContainers::ChestState oldState,
                                        DataContainers::ChestState newState);
    // Follows the chest's state with a handler bound to it; false when it is followed already.
    bool Watch(const ChestPtr& chest, ChestStateHandler handler);
    void Unwatch(const ChestPtr& chest);

    void LootboxManagerModelInstanceChangedHandler(LootboxManagerModelAdapter* oldAdapter,
                                                   LootboxManagerModelAdapter* newAdapter);
    void Bind(LootboxManagerModelAdapter* adapter, bool on);
    void ChestAcquired(ChestPtr chest);
    void LootboxUnlocked(ChestPtr chest);
    void LootboxHarvested(ChestPtr chest);
    void SendAnalyticWithIdleTimeOffset(const Models::ChestModel& chest);
    void Send(const char* action, const Models::ChestModel& chest, const std::string& timeLeft);
    void ResetIdleChestTime();
    static std::int32_t GetSlotsIndex(const ProfileModel& profile, const Models::ChestModel& chest);
    static bool AnyAcquired(const ProfileModel& profile);
    // The current profile while everything the events need is there; null otherwise.
    static std::shared_ptr<ProfileModel> Ready();

    LootboxManagerModelAdapter* _adapter = nullptr;
    // The profile whose chests are followed, and the state handler of each followed chest.
    std::shared_ptr<ProfileModel> _profile;
    std::map<ChestPtr, StateHandler> _stateCallbacks;
};

} // namespace VT::MainMenu::Lootbox
