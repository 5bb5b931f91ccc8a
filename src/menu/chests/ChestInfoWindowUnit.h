#pragma once

namespace Engine {
class GameObject;
}

namespace VT {
class IServerTimeInformer;
}

namespace VT::MainMenu::Lootbox {

class ChestInfoWindow;
class ExactLootboxRewardsPresenter;
class ILootboxManagerModel;

// The exact rewards of one chest drawn on `rewards`: its gold and its cards by rarity.
ExactLootboxRewardsPresenter& AddExactLootboxRewards(Engine::GameObject& rewards);

// The chest information window under the chests unit, with its exact rewards and the store's gem offer
// when the menu has the store.
ChestInfoWindow& AddChestInfoWindow(Engine::GameObject& menuCanvas, Engine::GameObject& unit,
                                    ILootboxManagerModel& manager, IServerTimeInformer& clock);

} // namespace VT::MainMenu::Lootbox
