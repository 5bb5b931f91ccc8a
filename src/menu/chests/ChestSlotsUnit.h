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

void RegisterChestSlotTemplates();

// Places the chest slots, their panel, animations and key flight, and the opening hint on the home screen's
// chest node (its children "ChestSlot0" .. "ChestSlot3"), and hands the panel to the home screen.
void AddChestSlots(Engine::GameObject& chests, ILootboxManagerModel& manager, IServerTimeInformer& clock,
                   ILootboxInfoWindowPresenter& infoWindow, ILootboxHarvestWindowPresenter& harvestWindow);

} // namespace VT::MainMenu::Lootbox
