#pragma once

namespace Engine {
class GameObject;
}

namespace VT {
class IServerTimeInformer;
}

namespace VT::MainMenu::Lootbox {

class ChestInfoWindow;
class ILootboxManagerModel;

// The chest information window under the chests unit, with its exact rewards and the store's gem offer
// when the menu has the store.
ChestInfoWindow& AddChestInfoWindow(Engine::GameObject& menuCanvas, Engine::GameObject& unit,
                                    ILootboxManagerModel& manager, IServerTimeInformer& clock);

} // namespace VT::MainMenu::Lootbox
