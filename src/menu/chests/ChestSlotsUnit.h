#pragma once

namespace Engine {
class GameObject;
}

namespace VT {
class IServerTimeInformer;
}

namespace VT::MainMenu::Lootbox {

class ILootboxInfoWindowPresenter;
class ILootboxHarvestWindowPresenter;
class ILootboxManagerModel;

struct ChestSlotTemplates {
    static constexpr const char* FlyingKey = "Prefabs/UI/Chests/FlyingKey";
    static constexpr const char* FlyingAmulet = "Prefabs/UI/Chests/FlyingAmulet";
};

// The slots' and the amulet panel's fixed captions.
struct SlotCaptions {
    static constexpr const char* Empty = "UI_CHEST_SLOT_TXT_EMPTY";
    static constexpr const char* Waiting = "UI_CHEST_SLOT_TXT_TAP_TO_UNLOCK";
    static constexpr const char* Ready = "UI_CHEST_SLOT_TXT_OPEN";
    static constexpr const char* AmuletReady = "UI_BATTLE_LOOTBOX_TXT_AMULET_READY";
};

void RegisterChestSlotTemplates();

// Places the chest slots, their panel, animations and key flight, and the opening hint on the home screen's
// chest node (its children "ChestSlot0" .. "ChestSlot3"), and hands the panel to the home screen.
void AddChestSlots(Engine::GameObject& chests, ILootboxManagerModel& manager, IServerTimeInformer& clock,
                   ILootboxInfoWindowPresenter& infoWindow, ILootboxHarvestWindowPresenter& harvestWindow);

} // namespace VT::MainMenu::Lootbox
