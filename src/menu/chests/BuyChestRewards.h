#pragma once

namespace Engine {
class GameObject;
}

namespace VT::MainMenu::Lootbox {

// The approximate rewards of the chest on sale in each of the store's chest buy windows: gold and the cards by
// rarity at the player's league stage, drawn by this unit's rewards presenter into the window the store built.
void AddBuyChestRewards(Engine::GameObject& menuCanvas);

// The same preview under each chest item of the store's tiles, stacked: absent rewards hide and the legendary
// chance is a bare percentage.
void AddStoreChestRewards(Engine::GameObject& menuCanvas);

} // namespace VT::MainMenu::Lootbox
