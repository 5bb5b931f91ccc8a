#pragma once

// Turns the chest manager's results into "stream_lootbox" analytics: the start of an unlock, an unlock sped
// up (or a farming chest's), and an opening, each with the chest, where it came from and what the four slots
// hold. It keeps the profile's idle-chest time: since when chests have waited with none unlocking.

#include "engine/core/MonoBehaviour.h"

#include <cstdint>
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
    void OnDestroy() override;

private:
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
};

} // namespace VT::MainMenu::Lootbox
