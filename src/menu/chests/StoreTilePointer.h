#pragma once

namespace Engine {
class GameObject;
}

namespace VT::MainMenu::Lootbox {

// A place for the menu's animated pointer on each store tile made from now on: the daily-offer tip points at
// the first offer not bought.
void AddStoreTilePointer(Engine::GameObject& menuCanvas);

} // namespace VT::MainMenu::Lootbox
